// The shop's own pictures: one 264x198 display per item for sale, the
// secret screen's panel and the 31 secret pictures shown on it. The shop
// loads them from the pack by name when the cursor or a purchase asks.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "devdata.h"
#include "paint.h"

namespace DevData {
namespace {

using namespace Paint;

// ---- shared pieces ----

// Deep space with a soft nebula and a scatter of stars.
void backdrop(Canvas& c, uint32_t seed, Rgba near, Rgba far) {
    // Below a cloud value of 0.45 the sky is plain far colour at 18% strength, and above 0.85 it
    // is the near colour at 55%, so the nebula shows as patches, not an even haze. The last mix
    // darkens towards the bottom edge by up to 35%. Alpha is set after the mixes, so none of them
    // can leave the sky translucent.
    shade(c, 0, 0, c.w, c.h, [&](float x, float y) {
        const float cloud = fbm(x * 0.012f, y * 0.012f, seed, 4);
        const float glowK = smooth(0.45f, 0.85f, cloud);
        Rgba col = mix(scaled(far, 0.18f), scaled(near, 0.55f), glowK);
        col = mix(col, rgb(0.01f, 0.015f, 0.04f), 0.35f * (y / c.h));
        col.a = 1;
        return col;
    });
    // The star field has a generator of its own, seeded from the argument, so pictures given
    // different seeds get different stars.
    Rng rng(seed * 7 + 3);
    // The number of stars follows the canvas area: a 264x198 shop display gets 201 and a 420x206
    // secret picture gets 332.
    const int stars = c.w * c.h / 260;
    for (int i = 0; i < stars; ++i) {
        const float x = rng.uniform(0, float(c.w)), y = rng.uniform(0, float(c.h));
        // The fifth power keeps most stars tiny: a draw of 0.5 gives a size of about 0.57, and
        // only a draw near 1 comes close to the top size of 2.7.
        const float size = std::pow(rng.uniform(0, 1), 5.f) * 2.2f + 0.5f;
        glow(c, x, y, size + 0.6f,
             withAlpha(mix(hex(0xA0C0FF), hex(0xFFE8C8), rng.uniform(0, 1)), rng.uniform(0.3f, 1)),
             1.6f);
    }
}

// A fighter seen from above, nose up.
void fighter(Canvas& c, float cx, float cy, float s, Rgba hull, Rgba accent) {
    // The ship is described in units of s around its centre: the nose is at y = -1, the tail at
    // about 0.96 and the wing tips at x = -0.98 and 0.98. So s is roughly half the ship's length
    // in pixels, and s = 44 gives a ship about 86 pixels long.
    auto at = [&](float x, float y) { return Pt{cx + x * s, cy + y * s}; };
    polygon(c, {at(-0.12f, -0.1f), at(-0.95f, 0.38f), at(-0.98f, 0.58f), at(-0.15f, 0.5f)},
            scaled(hull, 0.8f));
    polygon(c, {at(0.12f, -0.1f), at(0.95f, 0.38f), at(0.98f, 0.58f), at(0.15f, 0.5f)},
            scaled(hull, 1.0f));
    polygon(c, {at(-0.8f, 0.3f), at(-0.98f, 0.3f), at(-0.98f, 0.6f), at(-0.86f, 0.6f)}, accent);
    polygon(c, {at(0.8f, 0.3f), at(0.98f, 0.3f), at(0.98f, 0.6f), at(0.86f, 0.6f)}, accent);
    polygon(c, {at(-0.1f, 0.55f), at(-0.42f, 0.86f), at(-0.38f, 0.96f), at(-0.08f, 0.9f)},
            scaled(accent, 0.8f));
    polygon(c, {at(0.1f, 0.55f), at(0.42f, 0.86f), at(0.38f, 0.96f), at(0.08f, 0.9f)},
            scaled(accent, 0.8f));
    // The hull is painted after the wings and tail fins because it has to cover their inner edges.
    // Cockpit, nose cap and engine glows then go on top of it.
    polygonShaded(
        c,
        {at(0, -1.0f), at(0.1f, -0.7f), at(0.2f, -0.1f), at(0.22f, 0.6f), at(0.16f, 0.92f),
         at(-0.16f, 0.92f), at(-0.22f, 0.6f), at(-0.2f, -0.1f), at(-0.1f, -0.7f)},
        [&](float x, float) {
            // t runs from -1 to 1 across the widest part of the hull. Brightness is 1.05 on the
            // centre line, 0.8 at the left edge and 0.65 at the right, which makes the flat
            // outline look round.
            const float t = (x - cx) / (0.22f * s);
            return scaled(hull, std::max(0.35f, 1.05f - 0.4f * t * t + 0.15f * clamp01(-t)));
        });
    ellipse(c, cx, cy - 0.38f * s, 0.1f * s, 0.24f * s, hex(0x102040), 0.8f);
    ellipse(c, cx - 0.03f * s, cy - 0.44f * s, 0.05f * s, 0.12f * s, hex(0x60B0FF), 0.8f);
    polygon(c, {at(0, -0.98f), at(0.07f, -0.76f), at(-0.07f, -0.76f)}, accent);
    glow(c, cx - 0.09f * s, cy + 0.95f * s, 0.12f * s, hex(0xFFD070), 1.5f);
    glow(c, cx + 0.09f * s, cy + 0.95f * s, 0.12f * s, hex(0xFFD070), 1.5f);
}

// One place for the ship's colours, so the fighter looks the same in each picture that shows it,
// whatever its size.
void standardFighter(Canvas& c, float cx, float cy, float s) {
    fighter(c, cx, cy, s, hex(0xC8D4E8), hex(0xE03828));
}

// A shot of light: a glow with a white-hot core.
void bolt(Canvas& c, float x0, float y0, float x1, float y1, float width, Rgba col) {
    // The wide glow goes down first and the narrow core over it. The core is 55% white, so the
    // shot keeps a hint of its colour even at its brightest.
    glowLine(c, x0, y0, x1, y1, width * 3, withAlpha(col, 0.7f), 1.8f);
    line(c, x0, y0, x1, y1, width, mix(col, rgb(1, 1, 1), 0.55f));
}

// Six glows are strung from top to top + length, turning from pale yellow to red while their size
// shrinks to 30%. With length 46 they sit 9.2 pixels apart. A negative length makes the flame
// point up the picture, which lessSpeedArt relies on.
void flame(Canvas& c, float cx, float top, float length, float width) {
    for (int k = 0; k < 6; ++k) {
        const float t = k / 5.f;
        glow(c, cx, top + t * length, width * (1 - 0.7f * t),
             withAlpha(mix(hex(0xFFF0B0), hex(0xFF4010), t), 0.8f), 1.5f);
    }
}

// The display frame and the caption band along the bottom.
void frameAndCaption(Canvas& c, const char* caption, Rgba tint) {
    // Positions are worked out from the canvas size. On a 198 pixel high display the caption band
    // covers y = 168 to 198, so item art should keep its important parts above that.
    const float w = float(c.w), h = float(c.h);
    vGradient(c, 0, h - 30, w, 30, withAlpha(scaled(tint, 0.35f), 0.85f),
              withAlpha(rgb(0, 0, 0), 0.9f));
    fillRect(c, 0, h - 30, w, 1, withAlpha(mix(tint, rgb(1, 1, 1), 0.4f), 0.9f));
    textBox(c, bold(), caption, 6, h - 28, w - 12, 26, 12, flat(mix(tint, rgb(1, 1, 1), 0.65f)));
    const Rgba rim = hex(0x8090B0), dark = hex(0x101420);
    // Light top and left edges with dark bottom and right ones make the display look raised. The
    // dark strips are painted last and so win the two corners where light and dark meet.
    fillRect(c, 0, 0, w, 2, rim);
    fillRect(c, 0, 0, 2, h, rim);
    fillRect(c, 0, h - 2, w, 2, dark);
    fillRect(c, w - 2, 0, 2, h, dark);
    // Corner brackets of the display glass.
    for (int sx : {0, 1})
        for (int sy : {0, 1}) {
            // For a 264x198 display the brackets start at x = 6 or 248 and y = 6 or 152. The extra
            // 8 below moves the bar to the outer side, so each bracket opens towards the middle
            // and the lower pair ends 6 pixels above the caption band.
            const float x = sx ? w - 16 : 6, y = sy ? h - 46 : 6;
            fillRect(c, x, sy ? y + 8 : y, 10, 2, withAlpha(tint, 0.8f));
            fillRect(c, sx ? x + 8 : x, y, 2, 10, withAlpha(tint, 0.8f));
        }
}

void orb(Canvas& c, float cx, float cy, float r, Rgba col) {
    glow(c, cx, cy, r * 2.2f, withAlpha(col, 0.5f), 2);
    // Each pixel in the box is treated as a point on a sphere: nx and ny are its offset in radii,
    // and nz is the height that completes a unit normal. The d2 test must come before the square
    // root, which would otherwise get a negative number in the corners of the box.
    shade(c, int(cx - r), int(cy - r), int(cx + r + 1), int(cy + r + 1), [&](float x, float y) {
        const float nx = (x - cx) / r, ny = (y - cy) / r, d2 = nx * nx + ny * ny;
        if (d2 > 1) return Rgba{};
        const float nz = std::sqrt(1 - d2);
        // The light comes from the upper left and towards the viewer. Both this vector and the one
        // for the highlight are about one unit long, so the results stay close to the 0 to 1 range
        // before clamping.
        const float light = clamp01(-0.5f * nx - 0.55f * ny + 0.67f * nz);
        const float spec = std::pow(clamp01(-0.4f * nx - 0.45f * ny + 0.8f * nz), 20.f);
        Rgba o = mix(scaled(col, 0.3f + 0.9f * light), rgb(1, 1, 1), spec * 0.7f);
        // Opacity is full until the last 25th of the radius and then falls to zero, which softens
        // the rim. For a radius of 44 that is a fade of about 1.8 pixels.
        o.a = clamp01((1 - std::sqrt(d2)) * 25);
        return o;
    });
}

// ---- the items ----

void speedArt(Canvas& c) {
    // The remainders scatter the speed streaks without a random generator: streak 1 starts at y =
    // 20 + 13 and is 30 + 37 pixels long.
    for (int i = 0; i < 14; ++i) {
        const float x = 20 + i * 17.f, len = 30 + (i * 37 % 50);
        glowLine(c, x, 20.f + (i * 53 % 40), x, 20.f + (i * 53 % 40) + len, 1.2f,
                 rgb(0.6f, 0.8f, 1, 0.5f));
    }
    // The flames start at y = 118, just inside the tail that ends near 120, and are painted before
    // the ship so that the hull hides where they begin.
    flame(c, 132 - 6, 118, 46, 12);
    flame(c, 132 + 6, 118, 46, 12);
    standardFighter(c, 132, 78, 44);
    // The right-hand chevrons start at x = 196, 212 and 228. The left-hand ones reuse x, which
    // itself grows by 16, so they subtract 32 for each step to move outwards: 56, 40 and 24.
    for (int k = 0; k < 3; ++k) {
        const float x = 196 + k * 16.f;
        polygon(c, {{x, 60}, {x + 12, 78}, {x, 96}, {x + 5, 78}}, hex(0x60E0FF));
        polygon(c,
                {{x - 140 - k * 32.f, 60},
                 {x - 152 - k * 32.f, 78},
                 {x - 140 - k * 32.f, 96},
                 {x - 145 - k * 32.f, 78}},
                hex(0x60E0FF));
    }
}

void lessSpeedArt(Canvas& c) {
    standardFighter(c, 132, 84, 44);
    // Retro thrusters firing forward and a brake gauge.
    flame(c, 100, 40, -22, 8);
    // The negative length sends this flame from y = 40, level with the nose, up to y = 18, against
    // the direction of flight.
    flame(c, 164, 40, -22, 8);
    ring(c, 214, 60, 28, 4, hex(0x40506A));
    for (int k = 0; k <= 8; ++k) {
        // The nine ticks run from 0.8 pi to 2.2 pi. As y grows downwards, that goes from the lower
        // left over the top to the lower right, like a speedometer. The first three are green, and
        // the needle at 0.95 pi points among them to show a low speed.
        const float a = kPi * (0.8f + k * 0.175f);
        line(c, 214 + std::cos(a) * 20, 60 + std::sin(a) * 20, 214 + std::cos(a) * 26,
             60 + std::sin(a) * 26, 1.5f, k < 3 ? hex(0x40FF60) : hex(0xA0B0C0));
    }
    line(c, 214, 60, 214 + std::cos(kPi * 0.95f) * 22, 60 + std::sin(kPi * 0.95f) * 22, 2.5f,
         hex(0xFF5030));
    ellipse(c, 214, 60, 4, 4, hex(0xD0D8E8));
}

void bulletArt(Canvas& c) {
    for (int k = 0; k < 3; ++k) {
        const float x = 80 + k * 52.f, y = 50 + k * 8.f;
        vGradient(c, x - 12, y + 30, 24, 70, hex(0xE8B040), hex(0x805010));
        fillRect(c, x - 12, y + 30, 5, 70, rgb(1, 0.95f, 0.7f, 0.5f));
        // The bullet's tip is the upper half of a full ellipse centred on the top of the case. It
        // is painted after the case, so the metal joins without a gap.
        ellipse(c, x, y + 30, 12, 30, hex(0xD0D8E0));
        ellipse(c, x - 4, y + 20, 3, 12, rgb(1, 1, 1, 0.7f));
        fillRect(c, x - 13, y + 96, 26, 6, hex(0x604010));
    }
    glow(c, 210, 60, 26, hex(0xFFE070), 2);
    textBox(c, bold(), "+1", 186, 40, 48, 40, 20, flat(hex(0xFFF0C0)));
}

void shotsArt(Canvas& c, int count, float spread, float width, Rgba col) {
    const float cx = 132, shipY = 130;
    for (int i = 0; i < count; ++i) {
        // t spreads the shots evenly from -0.5 to 0.5 around the ship's centre line. A single shot
        // is handled apart because count - 1 would be zero in the division.
        const float t = count == 1 ? 0 : (i / float(count - 1) - 0.5f);
        for (int row = 0; row < 3; ++row) {
            const float y0 = shipY - 38 - row * 34.f;
            // The offset grows with each row, so the shots fan out as they climb. With two shots
            // and a spread of 18 they sit 9, 16.2 and 23.4 pixels from the centre, and each bolt
            // also leans outwards by 3.6 pixels.
            const float dx = t * spread * (1 + row * 0.8f);
            bolt(c, cx + dx, y0, cx + dx + t * spread * 0.4f, y0 - 18, width, col);
        }
    }
    standardFighter(c, cx, shipY, 34);
}

void autofireArt(Canvas& c, bool super) {
    // A gun housing with its feed and a stream of bolts.
    const Rgba col = super ? hex(0xFF60FF) : hex(0xFFB040);
    // Each bolt is 8 pixels long. Steps of 10 for the super version make an almost unbroken stream
    // of nine, while steps of 18 leave clear gaps between five. The barrel is painted later and
    // covers the start of the lowest bolt, so the shots seem to leave the muzzle.
    for (int k = 0; k < (super ? 9 : 5); ++k)
        bolt(c, 132, 92 - k * (super ? 10.f : 18.f), 132, 84 - k * (super ? 10.f : 18.f), 3, col);
    vGradient(c, 104, 100, 56, 54, hex(0x8090A8), hex(0x303848));
    fillRect(c, 104, 100, 56, 3, hex(0xC0D0E8));
    fillRect(c, 126, 86, 12, 16, hex(0x505868));
    for (int k = 0; k < 4; ++k) fillRect(c, 108, 108 + k * 10.f, 48, 3, hex(0x202632));
    ellipse(c, 146, 146, 4, 4, super ? hex(0xFF40FF) : hex(0x40FF60));
    if (super) {
        line(c, 60, 40, 84, 70, 2, hex(0xFFE0FF));
        line(c, 84, 70, 72, 80, 2, hex(0xFFE0FF));
        line(c, 72, 80, 96, 116, 2, hex(0xFFE0FF));
        glowLine(c, 60, 40, 96, 116, 6, rgb(1, 0.4f, 1, 0.35f));
        textBox(c, bold(), "x4", 186, 60, 50, 40, 20, flat(hex(0xFFC0FF)));
    }
}

void armourArt(Canvas& c) {
    for (int k = 0; k < 2; ++k) {
        const float cx = 98 + k * 70.f, cy = 84;
        std::vector<Pt> hexagon;
        for (int i = 0; i < 6; ++i)
            hexagon.push_back({cx + 34 * std::cos(i * kPi / 3 + kPi / 6),
                               cy + 34 * std::sin(i * kPi / 3 + kPi / 6)});
        // The shading runs along the diagonal, light at the upper left and dark at the lower
        // right. The clamp matters near the rim, where t passes 0.5 on either side.
        polygonShaded(c, hexagon, [&](float x, float y) {
            const float t = ((x - cx) + (y - cy)) / 68;
            return mix(hex(0xD0DCEC), hex(0x485468), clamp01(0.5f + t));
        });
        ring(c, cx, cy, 22, 3, hex(0x304058));
        // The hexagon's corners are turned by 30 degrees and the rivets are not, so each rivet
        // lands in the middle of a side instead of in a corner.
        for (int i = 0; i < 6; ++i)
            ellipse(c, cx + 28 * std::cos(i * kPi / 3), cy + 28 * std::sin(i * kPi / 3), 2, 2,
                    hex(0x202838));
    }
    ring(c, 132, 84, 80, 3, rgb(0.4f, 0.8f, 1, 0.6f), 3);
    textBox(c, bold(), "MAX 2", 190, 130, 64, 24, 11, flat(hex(0xA0E0FF)));
}

void plasmaArt(Canvas& c, Rgba col, bool kori) {
    standardFighter(c, 132, 140, 30);
    // The orbs get smaller as they fly away from the ship: radii 12, 10 and 8 for the kori
    // version, otherwise 10, 8 and 6. The kori rings below are centred on y = 66, the middle orb.
    for (int k = 0; k < 3; ++k) orb(c, 132, 96 - k * 30.f, kori ? 12 - k * 2.f : 10 - k * 2.f, col);
    if (kori) {
        ring(c, 132, 66, 34, 2, withAlpha(col, 0.7f), 2);
        ring(c, 132, 66, 46, 1.5f, withAlpha(col, 0.4f), 2);
    }
}

void lifeArt(Canvas& c) {
    // The hangar: a bay with a fresh fighter on its pad.
    vGradient(c, 30, 40, 204, 110, hex(0x303A50), hex(0x141A28));
    for (int k = 0; k < 5; ++k) fillRect(c, 36 + k * 40.f, 44, 30, 4, hex(0xFFD040, 0.8f));
    ellipse(c, 132, 128, 60, 12, hex(0x506080), 1);
    ring(c, 132, 128, 60, 2, hex(0x60C0FF));
    standardFighter(c, 132, 98, 36);
    textBox(c, bold(), "1 UP", 180, 52, 60, 30, 16, flat(hex(0x60FF80)));
}

void fireballArt(Canvas& c) {
    standardFighter(c, 132, 140, 30);
    for (int k = 0; k < 4; ++k) {
        // k / 2 is meant as whole-number division: it puts shots in pairs, left then right, with
        // the second pair twice as far out. The offsets are -15.6, 15.6, -31.2 and 31.2 while y
        // climbs from 96 to 36.
        const float x = 132 + (k % 2 ? 26.f : -26.f) * (k / 2 + 1) * 0.6f, y = 96 - k * 20.f;
        glow(c, x, y + 14, 14, rgb(1, 0.3f, 0.05f, 0.6f), 1.4f);
        glow(c, x, y, 16, hex(0xFF8020), 1.6f);
        glow(c, x, y, 8, hex(0xFFF0A0), 1.6f);
    }
}

void secretArt(Canvas& c) {
    orb(c, 132, 80, 44, hex(0x8040FF));
    textBox(c, bold(), "?", 102, 44, 60, 72, 56, flat(hex(0xF0E0FF)));
    // Eight rays, 45 degrees apart, start 8 pixels outside the orb's radius of 44 so that they
    // stay separate from it.
    for (int k = 0; k < 8; ++k) {
        const float a = k * kPi / 4;
        glowLine(c, 132 + std::cos(a) * 52, 80 + std::sin(a) * 52, 132 + std::cos(a) * 70,
                 80 + std::sin(a) * 70, 1.5f, rgb(0.8f, 0.6f, 1, 0.6f));
    }
}

void rankArt(Canvas& c) {
    const uint32_t colours[6] = {0xFF3030, 0xFF9020, 0xFFE030, 0x30E040, 0x3080FF, 0xB040FF};
    for (int k = 0; k < 6; ++k) {
        // Starting at minus a quarter turn puts the first gem, the red one, at the top. The rest
        // follow clockwise in the order of the colour table.
        const float a = -kPi / 2 + k * kPi / 3;
        const float x = 132 + std::cos(a) * 46, y = 82 + std::sin(a) * 46;
        glow(c, x, y, 22, withAlpha(hex(colours[k]), 0.5f));
        polygon(c, {{x, y - 14}, {x + 12, y}, {x, y + 14}, {x - 12, y}}, hex(colours[k]));
        polygon(c, {{x, y - 14}, {x + 12, y}, {x, y}}, rgb(1, 1, 1, 0.35f));
    }
    ring(c, 132, 82, 22, 3, hex(0xFFD060));
    polygon(c,
            {{132, 66},
             {138, 78},
             {150, 80},
             {140, 88},
             {144, 100},
             {132, 92},
             {120, 100},
             {124, 88},
             {114, 80},
             {126, 78}},
            hex(0xFFE080));
}

void timeArt(Canvas& c) {
    // An hourglass with glowing sand.
    polygon(c, {{100, 30}, {164, 30}, {136, 84}, {164, 138}, {100, 138}, {128, 84}},
            rgb(0.6f, 0.8f, 1, 0.25f));
    polygon(c, {{110, 40}, {154, 40}, {134, 80}, {130, 80}}, hex(0xFFD060, 0.9f));
    polygon(c, {{116, 128}, {148, 128}, {140, 110}, {124, 110}}, hex(0xFFD060, 0.9f));
    line(c, 132, 80, 132, 112, 1.5f, hex(0xFFE890));
    // The end caps are painted last because they hide the glass's top and bottom edges at y = 30
    // and 138.
    fillRect(c, 94, 24, 76, 8, hex(0xA07840));
    fillRect(c, 94, 136, 76, 8, hex(0xA07840));
    textBox(c, bold(), "+5 SEC", 176, 70, 80, 30, 13, flat(hex(0xFFE8A0)));
}

void laserArt(Canvas& c) {
    standardFighter(c, 132, 140, 30);
    glowLine(c, 132, 112, 132, 4, 10, rgb(1, 0.2f, 0.2f, 0.6f), 1.6f);
    line(c, 132, 112, 132, 4, 3, hex(0xFFE0E0));
    for (int k = 0; k < 5; ++k) glow(c, 132, 20.f + k * 20, 8, rgb(1, 0.6f, 0.6f, 0.5f));
    // An alien cut in two by the beam.
    polygon(c, {{96, 30}, {126, 24}, {126, 46}, {100, 48}}, hex(0x60C040));
    // The two halves leave a 12 pixel gap from x = 126 to 138, with the beam at x = 132 running
    // through its middle.
    polygon(c, {{138, 24}, {168, 30}, {164, 48}, {138, 46}}, hex(0x60C040));
}

void rocketArt(Canvas& c) {
    // A rack of missiles, two of them homing in.
    fillRect(c, 40, 120, 184, 10, hex(0x505868));
    // The missile bodies and fins end at y = 120, the top edge of the rack, so the five appear to
    // stand on it.
    for (int k = 0; k < 5; ++k) {
        const float x = 56 + k * 38.f;
        vGradient(c, x - 6, 80, 12, 40, hex(0xE0E4EC), hex(0x808898));
        polygon(c, {{x - 6, 80}, {x, 66}, {x + 6, 80}}, hex(0xE03828));
        polygon(c, {{x - 6, 112}, {x - 12, 120}, {x - 6, 120}}, hex(0x404858));
        polygon(c, {{x + 6, 112}, {x + 12, 120}, {x + 6, 120}}, hex(0x404858));
    }
    for (int k = 0; k < 2; ++k) {
        const float x = 90 + k * 90.f;
        for (int i = 0; i < 12; ++i)
            glow(c, x - 30 + i * 2.5f - k * 20, 60 - i * 3.f + k * 5, 4, rgb(1, 0.8f, 0.5f, 0.4f));
        glow(c, x, 24 + k * 8, 8, hex(0xFFB040));
    }
    textBox(c, bold(), "x10", 190, 134, 60, 26, 12, flat(hex(0xFFD0A0)));
}

void alienLockArt(Canvas& c) {
    // A crosshair locked on an alien.
    polygon(c, {{132, 56}, {160, 74}, {152, 100}, {112, 100}, {104, 74}}, hex(0x50B030));
    ellipse(c, 120, 78, 6, 6, hex(0xFFF040));
    ellipse(c, 144, 78, 6, 6, hex(0xFFF040));
    ring(c, 132, 80, 44, 2.5f, hex(0xFF3030));
    ring(c, 132, 80, 28, 1.5f, rgb(1, 0.2f, 0.2f, 0.7f));
    // The four ticks reach from 34 to 56 pixels out, so they cross the outer ring at 44 and stay
    // clear of the inner one at 28.
    for (int k = 0; k < 4; ++k) {
        const float a = k * kPi / 2;
        line(c, 132 + std::cos(a) * 34, 80 + std::sin(a) * 34, 132 + std::cos(a) * 56,
             80 + std::sin(a) * 56, 2.5f, hex(0xFF3030));
    }
    textBox(c, bold(), "LOCKED", 178, 130, 76, 24, 11, flat(hex(0xFF8080)));
}

// One row of the shop's table. The file name is both the pack entry's name and the key that
// paintShopPicture looks up, tint colours the nebula as well as the frame, and art picks the case
// in shopPicture.
struct ShopPicture {
    const char* file;
    const char* caption;
    uint32_t tint;
    int art;
};

// A row's position counts too: both users derive the backdrop seed from it, so moving a row
// changes that item's sky. The size 20 is repeated in the loops of paintShopPicture and
// addShopPictures and must change along with it. A row left unfilled would have a null file name,
// which must not be compared with a string.
const ShopPicture kShopPictures[20] = {
    {"shop_speed.jpg", "EXTRA SPEED", 0x40C0FF, 0},
    {"shop_bullet.jpg", "EXTRA BULLET", 0xFFC040, 1},
    {"shop_doubleshot.jpg", "DOUBLE SHOT", 0x40FF80, 2},
    {"shop_lessspeed.jpg", "LESS SPEED", 0x80A0C0, 3},
    {"shop_tripleshot.jpg", "TRIPLE SHOT", 0x40FFC0, 4},
    {"shop_quad.jpg", "QUAD SHOT", 0x60FF60, 5},
    {"shop_autofire.jpg", "AUTO FIRE UNIT", 0xFFA040, 6},
    {"shop_supertriple.jpg", "SUPER TRIPLE", 0xFFE040, 7},
    {"shop_armour.jpg", "SHIP ARMOUR", 0xA0C0E0, 8},
    {"shop_plasma.jpg", "PLASMA", 0xC060FF, 9},
    {"shop_extralife.jpg", "EXTRA LIFE", 0x60FF80, 10},
    {"shop_fireballs.jpg", "FIRE BALLS", 0xFF7020, 11},
    {"shop_secret.jpg", "GAME SECRET", 0xA060FF, 12},
    {"shop_rank.jpg", "RANK MARKER", 0xFFD060, 13},
    {"shop_extratime.jpg", "EXTRA TIME", 0xFFE080, 14},
    {"shop_laser.jpg", "LASER BEAM", 0xFF4040, 15},
    {"shop_koriplasma.jpg", "KOR.I.PLASMA", 0x40F0FF, 16},
    {"shop_rocketpack.jpg", "ROCKET PACK", 0xFF9050, 17},
    {"shop_alienlock.jpg", "ALIEN LOCK", 0xFF5050, 18},
    {"shop_autofire_super.jpg", "SUPER AUTOFIRE", 0xFF60FF, 19},
};

// Builds one display from back to front: sky, item art, then frame and caption. The order matters
// because each layer paints over the one before.
Canvas shopPicture(const ShopPicture& p, uint32_t seed) {
    Canvas c(264, 198);
    const Rgba tint = hex(p.tint);
    backdrop(c, seed, tint, hex(0x203060));
    switch (p.art) {
        case 0:
            speedArt(c);
            break;
        case 1:
            bulletArt(c);
            break;
        case 2:
            shotsArt(c, 2, 18, 2.5f, hex(0x40FF80));
            break;
        case 3:
            lessSpeedArt(c);
            break;
        case 4:
            shotsArt(c, 3, 60, 2.5f, hex(0x40FFC0));
            break;
        case 5:
            shotsArt(c, 4, 90, 2.5f, hex(0x60FF60));
            break;
        case 6:
            autofireArt(c, false);
            break;
        case 7:
            // The super triple reuses the three-shot picture with half the spread of the plain
            // triple shot and bolts twice as thick, 5 pixels against 2.5.
            shotsArt(c, 3, 30, 5, hex(0xFFE040));
            break;
        case 8:
            armourArt(c);
            break;
        case 9:
            plasmaArt(c, hex(0xC060FF), false);
            break;
        case 10:
            lifeArt(c);
            break;
        case 11:
            fireballArt(c);
            break;
        case 12:
            secretArt(c);
            break;
        case 13:
            rankArt(c);
            break;
        case 14:
            timeArt(c);
            break;
        case 15:
            laserArt(c);
            break;
        case 16:
            plasmaArt(c, hex(0x40F0FF), true);
            break;
        case 17:
            rocketArt(c);
            break;
        case 18:
            alienLockArt(c);
            break;
        // Art number 19 lands here, and so would a number without a case of its own. A new row
        // therefore needs its own case, or it will quietly show the super autofire picture.
        default:
            autofireArt(c, true);
            break;
    }
    // The frame comes last so that its rim and caption stay readable over art that reaches the
    // edges, such as the lower part of the ring in lifeArt.
    frameAndCaption(c, p.caption, tint);
    return c;
}

// ---- the secret screen ----

// 578x433: a console with a title band at (0, 13) 169x28 that the shop
// stretches, the picture window where the secret is shown (45, 147) 488x236
// and four sparkle lamps in its corners.
Canvas secretScreen() {
    Canvas c(578, 433);
    // Brightness lies around 0.45, raised by up to a quarter by the noise and lowered by 0.15 from
    // top to bottom, which gives the panel an uneven, lit-from-above surface.
    shade(c, 0, 0, 578, 433, [](float x, float y) {
        const float grain = fbm(x * 0.02f, y * 0.02f, 913, 3);
        Rgba col = scaled(hex(0x4A3A78), 0.45f + 0.25f * grain - 0.15f * (y / 433));
        col.a = 1;
        return col;
    });
    fillRect(c, 0, 0, 578, 3, hex(0xC0B0F0));
    fillRect(c, 0, 0, 3, 433, hex(0xA090D0));
    fillRect(c, 0, 430, 578, 3, hex(0x140C28));
    fillRect(c, 575, 0, 3, 433, hex(0x140C28));
    // The title band: a glowing streak the shop stretches across the top.
    hGradient(c, 0, 13, 169, 28, hex(0x8040FF, 0.0f), hex(0xC080FF, 0.95f));
    // The bright line is on the band's first row and the dark one on its last, 13 + 28 - 1 = 40,
    // so the whole relief stays inside the piece that gets stretched.
    fillRect(c, 0, 13, 169, 1, hex(0xF0E0FF, 0.8f));
    fillRect(c, 0, 40, 169, 1, hex(0x301060, 0.8f));
    textBox(c, bold(), "S E C R E T   S C R E E N", 190, 12, 370, 30, 14, flat(hex(0xF0E0FF)));
    textBox(c, bold(), "THE OLD PILOTS SAY", 40, 60, 498, 22, 11, flat(hex(0xC8B8F0)));
    line(c, 40, 90, 538, 90, 1, hex(0x8070C0, 0.7f));
    // The picture window.
    fillRect(c, 41, 143, 496, 244, hex(0x05030C));
    // The light strips are at the bottom and right here, the reverse of the panel's outer edge, so
    // the window looks sunk into the console.
    fillRect(c, 41, 387, 496, 2, hex(0x9080D0));
    fillRect(c, 537, 143, 2, 246, hex(0x9080D0));
    // The window itself sits inside the dark surround with a margin of 4 pixels on each side. Its
    // place and size have to match the area where the shop draws the secret.
    vGradient(c, 45, 147, 488, 236, hex(0x180C30), hex(0x06040C));
    // Corner lamps where the sparkles turn.
    for (auto [x, y] : {std::pair{16.f, 126.f}, {562.f, 127.f}, {16.f, 409.f}, {562.f, 409.f}}) {
        ellipse(c, x, y, 7, 7, hex(0x100820));
        ellipse(c, x, y, 4.5f, 4.5f, hex(0xC080FF));
        glow(c, x, y, 12, rgb(0.8f, 0.5f, 1, 0.5f));
    }
    textBox(c, bold(), "PRESS FIRE TO RETURN TO THE SHOP", 40, 398, 498, 22, 9,
            flat(hex(0xB0A0E0)));
    return c;
}

// A hint of each secret, in the words of the fleet's old hands.
const char* const kSecretHints[31] = {
    "CLEAR A WAVE WITHOUT LOSING A SHIP",
    "CATCH EVERY LETTER OF THE WORD EXTRA",
    "SHOOT THE MONEY SHIP BEFORE IT ESCAPES",
    "FINISH A LEVEL WITH EVERY SHOT ON TARGET",
    "LET THE SUCKERS TAKE NOTHING FROM YOU",
    "CATCH THREE GEMS IN A ROW",
    "HOLD FIFTY BULLETS AT ONCE",
    "SCOOP AN ALIEN WITH THE TRACTOR BEAM",
    "BUY A RANK MARKER WHEN ALL SIX ARE YOURS",
    "FIRE WITH SUPER AUTOFIRE FROM A PICKUP",
    "TAKE NO HIT IN A WHOLE BOSS FIGHT",
    "SURVIVE A WARP MALFUNCTION",
    "DOUBLE YOUR MONEY WITH ONE PICKUP",
    "CLEAR THE MEMORY STATION IN ONE TRY",
    "FLY THE WHOLE METEOR STORM UNTOUCHED",
    "FIND THE MONEY DOUBLER",
    "DESTROY A WHOLE GROUP OF ATTACKERS",
    "KEEP A SHIELD UP THROUGH A DIVE",
    "RIDE THE TIMES FIVE MULTIPLIER",
    "SHOOT A SIDE SHIP DOWN",
    "FREEZE THE SWARM AND CLEAR IT",
    "TWO PERFECT BONUS WAVES IN A ROW",
    "DRINK THE DRUNKEN PICKUP AND LIVE",
    "MIRROR FLIGHT: STEER THE WRONG WAY",
    "REACH THE TWENTY FIRST RANK",
    "WIPE THE SHIELDS IN THE SHOP",
    "CLEAR A WAVE WITHOUT FIRING A ROCKET",
    "FILL THE ROCKET BAY TO FIFTY",
    "CATCH THE BIG GEM OF THE GEM DROP",
    "FIND ALL THIRTY SECRETS IN ONE GAME",
    "THE PLANETS ARE CALLING YOU HOME",
};

// Takes n from 0 to 30 and does not check it, although it indexes the hint table directly. The
// number shown to the player is n + 1.
Canvas secretPicture(int n) {
    Canvas c(420, 206);
    const uint32_t nebulae[6] = {0x8040FF, 0x40A0FF, 0xFF6040, 0x40FFA0, 0xFF40A0, 0xFFC040};
    const Rgba tint = hex(nebulae[n % 6]);
    backdrop(c, 500 + uint32_t(n) * 17, tint, hex(0x102040));
    // A planet or moon on one side, its light from the nebula.
    Rng rng(900 + uint32_t(n));
    // Odd numbers put the planet on the right and even ones on the left. The text start further
    // down tests the same condition the other way round, so the two must be changed together to
    // keep the words off the planet.
    const float px = n % 2 ? rng.uniform(300, 380) : rng.uniform(40, 120);
    // The values come from one generator in sequence, so adding, removing or reordering a draw
    // changes the planets of the existing pictures.
    const float py = rng.uniform(60, 120), pr = rng.uniform(30, 58);
    const Rgba land = mix(tint, hex(0x806040), rng.uniform(0.3f, 0.8f));
    shade(c, int(px - pr), int(py - pr), int(px + pr + 1), int(py + pr + 1), [&](float x, float y) {
        const float nx = (x - px) / pr, ny = (y - py) / pr, d2 = nx * nx + ny * ny;
        if (d2 > 1) return Rgba{};
        const float nz = std::sqrt(1 - d2);
        // The light comes from the upper right here, unlike in orb. The 0.15 added below keeps the
        // night side faintly visible against the sky.
        const float light = clamp01(0.6f * nx - 0.4f * ny + 0.6f * nz);
        const float surface = fbm(x * 0.08f, y * 0.08f, 40 + uint32_t(n), 3);
        Rgba o = scaled(mix(land, scaled(land, 0.5f), surface), 0.15f + 0.95f * light);
        // The edge fades over the last 30th of the radius, which is 1 to 2 pixels for the sizes
        // drawn above.
        o.a = clamp01((1 - std::sqrt(d2)) * 30);
        return o;
    });
    ring(c, px, py, pr + 2, 3, withAlpha(mix(tint, rgb(1, 1, 1), 0.5f), 0.35f), 4);
    // The secret's number and its hint.
    char number[24];
    std::snprintf(number, sizeof number, "SECRET %02d", n + 1);
    const float textX = n % 2 ? 20 : 150;
    textBox(c, bold(), number, textX, 30, 250, 40, 24, flat(mix(tint, rgb(1, 1, 1), 0.7f)));
    // The hint box is 20 pixels wider than the number's box and starts 10 further left, so both
    // share a centre at textX + 125. The thin rule below is centred there as well.
    textBox(c, font("DejaVuSans.ttf"), kSecretHints[n], textX - 10, 116, 270, 34, 12,
            flat(hex(0xE8E8F8)));
    fillRect(c, textX + 20, 80, 210, 1, withAlpha(tint, 0.8f));
    return c;
}

// Turns a zero-based index into a one-based name with two digits: 0 gives secret_01.jpg and 30
// gives secret_31.jpg. Lookup and packing both call it, so their names cannot drift apart.
std::string secretName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "secret_%02d.jpg", n + 1);
    return name;
}

}  // namespace

// Paints a single picture on demand by its exact pack name and hands back the plain canvas, not an
// encoded file. For an unknown name it returns false and leaves out untouched, so a caller can go
// on to try another source.
bool paintShopPicture(const std::string& file, Paint::Canvas& out) {
    for (int i = 0; i < 20; ++i)
        if (file == kShopPictures[i].file) {
            // The seed formula has to stay equal to the one in addShopPictures, or a picture
            // painted here would have a different sky from the packed one.
            out = shopPicture(kShopPictures[i], 300 + uint32_t(i) * 11);
            return true;
        }
    if (file == "secretscreen_new.tga") {
        out = secretScreen();
        return true;
    }
    for (int n = 0; n < 31; ++n)
        if (file == secretName(n)) {
            out = secretPicture(n);
            return true;
        }
    return false;
}

// Appends 52 entries to the pack: 20 item displays, the panel and 31 secrets. It paints and
// encodes each one afresh and leaves the entries already in the pack alone.
void addShopPictures(PackEntries& pack) {
    for (int i = 0; i < 20; ++i)
        pack.push_back({kShopPictures[i].file,
                        encodeJpg(shopPicture(kShopPictures[i], 300 + uint32_t(i) * 11))});
    // The encoder has to suit the extension in the name: the panel is stored as TGA, while the
    // item and secret pictures are JPG.
    pack.push_back({"secretscreen_new.tga", encodeTga(secretScreen())});
    for (int n = 0; n < 31; ++n) pack.push_back({secretName(n), encodeJpg(secretPicture(n))});
}

}  // namespace DevData
