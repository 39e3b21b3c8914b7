// The pictures of the dialogs and the interface sheet they share with the
// play field and the title: the window skin of the sliding dialogs
// (newscreen.png), the interface sheet (div.tga: pointer, markers, button
// slices, frame tiles, tooltip plate, ornaments, medal stars and the play
// field's small pieces) and the medal sheet (medaljer.tga).
#include <cmath>
#include <string>
#include <vector>

#include "picture_art.h"

namespace Art {

using namespace Paint;

// ---- the window skin of the sliding dialogs ----

Canvas windowSkin(int) {
    Canvas c(700, 600);
    const Rgba steel = hex(0x8894B0);
    auto bar = [&](float x, float y, float w, float h, bool vertical) {
        shade(c, int(x), int(y), int(x + w), int(y + h), [&](float px, float py) {
            const float t = vertical ? (px - x) / w : (py - y) / h;
            return scaled(steel, 0.55f + 0.6f * std::sin(t * kPi) * (t < 0.5f ? 1.1f : 0.8f));
        });
    };
    // 4: the body, opaque: the page behind it (the hall of fame's figures,
    // the mission text) must not read through beside the dialog's own text.
    shade(c, 173, 82, 677, 580, [](float x, float y) {
        const float grid = (int(x) % 24 == 0 || int(y) % 24 == 0) ? 0.05f : 0;
        Rgba col = mix(hex(0x14204A), hex(0x060A1C), (y - 82) / 498);
        return mix(col, hex(0x6080FF), grid);
    });
    // 5, 6: rail and top bar.
    bar(249, 68, 424, 13, false);
    bar(249, 45, 417, 21, false);
    fillRect(c, 249, 54, 417, 2, hex(0x60A0FF));
    // 7, 8, 9: the left edge, the left bar and its end.
    bar(158, 153, 15, 424, true);
    bar(138, 153, 18, 371, true);
    shade(c, 138, 525, 156, 575, [&](float x, float y) {
        const float taper = 1 - (y - 525) / 50;
        const float t = (x - 138) / 18;
        if (std::fabs(t - 0.5f) > 0.5f * taper + 0.1f) return Rgba{};
        return scaled(steel, 0.6f + 0.5f * std::sin(t * kPi));
    });
    // 10..14: corners and the bottom and right edges.
    polygonShaded(c, {{174, 576}, {174, 598}, {154, 598}},
                  [&](float, float) { return scaled(steel, 0.8f); });
    bar(174, 580, 500, 14, false);
    polygon(c, {{675, 577}, {696, 598}, {675, 598}}, scaled(steel, 0.7f));
    polygon(c, {{675, 64}, {694, 83}, {675, 83}}, scaled(steel, 0.9f));
    bar(677, 82, 15, 495, true);
    // 1, 2, 3: one header. A slim spar (3) reaches in from the far left,
    // mostly clear so that it never hides what lies under it, and runs into
    // the badge (1), a swept plate with the emblem that carries on to the
    // right as the top bar and the rail; the clasp (2) ties the badge to the
    // left bars. The spar's rows 19..29 meet the badge's left point.
    shade(c, 0, 8, 83, 39, [](float x, float y) {
        const float t = x / 83;              // 0 at the tip, 1 at the badge
        const float half = 0.5f + 4.5f * t;  // the needle thickens toward the badge
        const float d = std::fabs(y - 24) - half;
        const float edge = clamp01(0.6f - d);
        if (edge <= 0) {
            // A faint fin of light above and below the needle.
            const float fin = clamp01(1 - std::fabs(y - 24) / (2 + 12 * t)) * t * t;
            return withAlpha(hex(0x5090FF), 0.22f * fin);
        }
        const float k = 1 - std::fabs(y - 24) / (half + 0.5f);
        return withAlpha(mix(hex(0x46506A), hex(0xD8E4FF), k), edge * (0.25f + 0.75f * t));
    });
    line(c, 2, 24, 83, 24, 0.8f, withAlpha(hex(0xA0C8FF), 0.7f));
    const std::vector<Pt> badge = {{83, 19},  {112, 5},  {204, 5}, {240, 45}, {248, 45},
                                   {248, 81}, {130, 81}, {96, 36}, {83, 29}};
    polygonShaded(c, badge, [&](float x, float y) {
        const float t = clamp01((y - 5) / 76);
        return mix(scaled(steel, 1.15f), scaled(steel, 0.55f),
                   t * 0.8f + 0.1f * std::sin(x * 0.05f));
    });
    std::vector<Pt> plate;  // the dark inlay, inset from the rim
    for (const Pt& p : badge)
        plate.push_back({p.x + (165 - p.x) * 0.09f, p.y + (42 - p.y) * 0.14f});
    polygonShaded(c, plate,
                  [](float, float y) { return mix(hex(0x1C2846), hex(0x0A1022), (y - 8) / 70); });
    // The top bar and the rail run into the badge's right end.
    bar(214, 45, 35, 21, false);
    bar(214, 68, 35, 13, false);
    fillRect(c, 214, 54, 35, 2, hex(0x60A0FF));
    // The emblem: a blue gem in a steel ring.
    glow(c, 160, 40, 30, withAlpha(hex(0x3070FF), 0.45f));
    ellipse(c, 160, 40, 17, 17, hex(0x2858C0), 1.5f);
    ellipse(c, 160, 40, 11, 11, hex(0x4C8CF0), 1.5f);
    ellipse(c, 155, 35, 5, 5, hex(0xC8E0FF), 2);
    ring(c, 160, 40, 19, 2.5f, hex(0xC8D0E0), 1);
    fillRect(c, 88, 24, 50, 1, withAlpha(hex(0xA0C8FF), 0.7f));
    shade(c, 130, 82, 173, 153, [&](float x, float y) {
        const float t = (y - 82) / 71;
        if (x < 130 + 8 * t) return Rgba{};
        const float u = (x - 130) / 43;
        return scaled(steel, 0.5f + 0.45f * (1 - t) + 0.2f * std::sin(u * kPi));
    });
    return c;
}

// ---- the interface sheet ----

namespace {

void pill(Canvas& c, float x, float y, float w, float h, Rgba top, Rgba bottom, Rgba edge) {
    const float r = h / 2;
    shade(c, int(x), int(y), int(x + w), int(y + h), [&](float px, float py) {
        const float qx = std::max(std::fabs(px - (x + w / 2)) - (w / 2 - r), 0.f);
        const float d = std::hypot(qx, py - (y + h / 2)) - r + 0.5f;
        Rgba col = mix(top, bottom, (py - y) / h);
        if (d > -1.2f) col = edge;
        col.a *= clamp01(0.5f - d);
        return col;
    });
}

// A button in three 8-pixel slices: caps at x and x + 16, the middle at x + 8.
void buttonSlices(Canvas& c, int x, int y, Rgba face, bool lit) {
    Canvas strip(40, 15);
    const Rgba top = lit ? mix(face, rgb(1, 1, 1), 0.55f) : mix(face, rgb(1, 1, 1), 0.2f);
    const Rgba bottom = lit ? face : scaled(face, 0.55f);
    pill(strip, 0, 0, 40, 15, top, bottom, lit ? hex(0xFFFFFF) : scaled(face, 0.35f));
    blit(c, crop(strip, 0, 0, 8, 15), x, y);
    blit(c, crop(strip, 16, 0, 8, 15), x + 8, y);
    blit(c, crop(strip, 32, 0, 8, 15), x + 16, y);
}

std::vector<Pt> starPoints(float cx, float cy, float r) {
    std::vector<Pt> pts;
    for (int k = 0; k < 10; ++k) {
        const float a = -kPi / 2 + k * kPi / 5;
        const float rr = k % 2 ? r * 0.42f : r;
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return pts;
}

// The dialog frame: one tile of a large virtual frame, given how far its
// pixels lie from the frame's left, top, right and bottom sides.
void frameTile(Canvas& c, int x, int y, int w, int h, bool left, bool top, bool right,
               bool bottom) {
    shade(c, x, y, x + w, y + h, [&](float px, float py) {
        const float i = px - x, j = py - y;
        const float dl = left ? i : 99, dt = top ? j : 99, dr = right ? w - i : 99,
                    db = bottom ? h - j : 99;
        const float dx = std::min(dl, dr), dy = std::min(dt, db);
        float d = std::min(dx, dy);
        if (dx < 8 && dy < 8) d = 8 - std::hypot(8 - dx, 8 - dy);  // rounded corners
        if (d < 0) return Rgba{};
        if (d < 1.5f) return hex(0x0A0E18);
        if (d < 5)
            return scaled(
                hex(0x98A8C8),
                0.7f + 0.3f * ((dt < dl && dt < dr) || (dl < db && dl < dt) ? 1.f : 0.6f));
        if (d < 6.5f) return hex(0x2A3450);
        return withAlpha(mix(hex(0x182448), hex(0x0A1028), clamp01((d - 6) / 18)), 0.92f);
    });
}

}  // namespace

Canvas interfaceSheet(int) {
    Canvas c(256, 336);
    // Life, score x2 and x5 icons; rank-mark bars; armour.
    {
        Canvas ship(16, 10);
        polygon(ship, {{8, 0}, {10, 4}, {15, 8}, {15, 10}, {1, 10}, {1, 8}, {6, 4}}, hex(0xC8D4E8));
        polygon(ship, {{8, 0}, {9, 3}, {7, 3}}, hex(0xE03828));
        blit(c, ship, 0, 0);
    }
    pill(c, 16, 0, 16, 10, hex(0x60D0FF), hex(0x2070C0), hex(0x103060));
    textBox(c, bold(), "X2", 16, 0, 16, 10, 6, flat(hex(0xFFFFFF)), 1.4f);
    pill(c, 32, 0, 16, 10, hex(0xFF70B0), hex(0xC02060), hex(0x501030));
    textBox(c, bold(), "X5", 32, 0, 16, 10, 6, flat(hex(0xFFFFFF)), 1.4f);
    const uint32_t markColours[6] = {0xD08040, 0xD0D8E8, 0xFFD030, 0x40E060, 0x40A0FF, 0xE060FF};
    for (int bit = 0; bit < 6; ++bit) {
        const float x = 48.f + 16 * (bit / 2), y = 4.f * (bit % 2);
        pill(c, x, y, 16, 4, mix(hex(markColours[bit]), rgb(1, 1, 1), 0.4f), hex(markColours[bit]),
             scaled(hex(markColours[bit]), 0.5f));
    }
    polygonShaded(c, {{97, 0}, {111, 0}, {111, 5}, {104, 11}, {97, 5}}, [](float x, float) {
        return mix(hex(0xE0E8F0), hex(0x606C80), clamp01((x - 97) / 14));
    });
    // Scoop strips: a thin band of light in row 11.
    shade(c, 0, 11, 128, 21, [](float, float y) {
        const float t = std::fabs(y - 16) / 5;
        return rgb(0.6f, 1, 0.8f, clamp01(1 - t) * 0.9f);
    });
    // The mouse pointer.
    {
        Canvas ptr(40, 42);
        const std::vector<Pt> arrow = {{2, 2},   {30, 22}, {18, 24}, {25, 38},
                                       {19, 40}, {12, 27}, {3, 34}};
        polygon(ptr, arrow, hex(0x101828));
        std::vector<Pt> inner;
        for (const Pt& p : arrow)
            inner.push_back({p.x + (12 - p.x) * 0.12f, p.y + (22 - p.y) * 0.1f});
        polygonShaded(ptr, inner, [](float x, float y) {
            return mix(hex(0xFFFFFF), hex(0x80B0F0), clamp01((x + y) / 60));
        });
        blit(c, ptr, 0, 22);
    }
    // Status bars: speed, bullets, power-up time, bullet speed.
    const uint32_t bars[4] = {0x40E060, 0xFFD040, 0x40A0FF, 0xFF5040};
    for (int i = 0; i < 4; ++i) {
        const float y = 22.f + 6 * i, x = i == 3 ? 43.f : 45.f;
        hGradient(c, x, y, 110 - x, 5, scaled(hex(bars[i]), 0.7f),
                  mix(hex(bars[i]), rgb(1, 1, 1), 0.4f));
        fillRect(c, x, y, 110 - x, 1, rgb(1, 1, 1, 0.5f));
    }
    // Boss bar fill columns (low, middle, high health) and the frame piece.
    fillRect(c, 48, 48, 2, 9, hex(0xFF3020));
    fillRect(c, 64, 48, 2, 9, hex(0xFFD020));
    fillRect(c, 80, 48, 2, 9, hex(0x40F040));
    fillRect(c, 48, 57, 8, 13, hex(0x101820, 0.8f));
    fillRect(c, 48, 57, 8, 2, hex(0xC0C8D8));
    fillRect(c, 48, 68, 8, 2, hex(0x808898));
    // Freeze bar.
    hGradient(c, 0, 64, 43, 14, hex(0x4080FF), hex(0xD0F4FF));
    fillRect(c, 0, 64, 43, 1, rgb(1, 1, 1, 0.8f));
    // Milestones: unlit (its red channel drives the greyed copy) and lit; a tick.
    clearRect(c, 0, 78, 20, 12);
    polygonShaded(c, {{5.5f, 79}, {9, 84}, {5.5f, 89}, {2, 84}},
                  [](float, float y) { return mix(hex(0xC06040), hex(0x402020), (y - 79) / 10); });
    polygonShaded(c, {{14, 79}, {18, 84}, {14, 89}, {10, 84}},
                  [](float, float y) { return mix(hex(0xFFFFA0), hex(0xFF9000), (y - 79) / 10); });
    line(c, 22, 85, 25, 87.5f, 1.6f, hex(0x40FF40));
    line(c, 25, 87.5f, 29.5f, 81.5f, 1.6f, hex(0x40FF40));
    // Buttons: dialog styles 6 (64), 5 and 7 (96); menu styles 1..3 (0, 24, 48).
    buttonSlices(c, 64, 57, hex(0x7040C0), false);
    buttonSlices(c, 64, 72, hex(0x7040C0), true);
    buttonSlices(c, 96, 120, hex(0x2080A0), false);
    buttonSlices(c, 96, 135, hex(0x2080A0), true);
    buttonSlices(c, 96, 150, hex(0xA04020), false);
    buttonSlices(c, 96, 165, hex(0xA04020), true);
    buttonSlices(c, 0, 254, hex(0x3060C0), false);
    buttonSlices(c, 0, 269, hex(0x3060C0), true);
    buttonSlices(c, 24, 254, hex(0x30A050), false);
    buttonSlices(c, 24, 269, hex(0x30A050), true);
    buttonSlices(c, 48, 254, hex(0xC05020), false);
    buttonSlices(c, 48, 269, hex(0xC05020), true);
    // Stars: bronze, silver, gold.
    const uint32_t starColours[3] = {0xD08040, 0xD8E0F0, 0xFFD030};
    for (int i = 0; i < 3; ++i) {
        polygonShaded(c, starPoints(i * 16 + 8.f, 168, 7.5f), [&](float, float y) {
            return mix(mix(hex(starColours[i]), rgb(1, 1, 1), 0.5f),
                       scaled(hex(starColours[i]), 0.7f), (y - 160) / 15);
        });
    }
    // Tooltip plate: left cap, middle, right cap.
    {
        Canvas plate(40, 11);
        pill(plate, 0, 0, 40, 11, hex(0x303C58, 0.95f), hex(0x141C30, 0.95f), hex(0xA0B0D0));
        blit(c, crop(plate, 0, 0, 8, 11), 0, 175);
        blit(c, crop(plate, 16, 0, 8, 11), 8, 175);
        blit(c, crop(plate, 32, 0, 8, 11), 16, 175);
    }
    // Meteor-storm speed gauge: slices from green (low) to red (high), and its base.
    for (int row = 160; row <= 174; ++row)
        fillRect(c, 48, float(row), 16, 1, mix(hex(0xFF3020), hex(0x40FF40), (row - 160) / 14.f));
    fillRect(c, 48, 176, 16, 6, hex(0x8090A8));
    fillRect(c, 48, 176, 16, 1, hex(0xE0E8F0));
    // Countdown bar column.
    for (int row = 159; row <= 181; ++row)
        fillRect(c, 64, float(row), 2, 1, mix(hex(0xFF4020), hex(0x40FF80), (row - 159) / 22.f));
    // Countdown icons: drunk, x2, x5, shield, scoop, mirror.
    ellipse(c, 34.5f, 186, 2.5f, 3.8f, hex(0x90E030), 0.8f);
    fillRect(c, 48, 182, 6, 5, hex(0x30C0FF));
    fillRect(c, 64, 182, 6, 5, hex(0xFF4080));
    ring(c, 83, 185, 2.3f, 1.2f, hex(0x60B0FF), 0.8f);
    polygon(c, {{96, 182}, {101, 182}, {98.5f, 187}}, hex(0x80FF40));
    fillRect(c, 112, 182, 2.5f, 5, hex(0xC0C0FF));
    fillRect(c, 115, 182, 2.5f, 5, hex(0x8080E0));
    // The background flash: a soft white glow.
    shade(c, 128, 158, 160, 190, [](float x, float y) {
        const float d = std::hypot(x - 144, y - 174) / 16;
        return rgb(1, 1, 1, std::pow(clamp01(1 - d), 1.5f));
    });
    // Dialog frame tiles.
    frameTile(c, 0, 190, 32, 32, true, true, false, false);
    frameTile(c, 32, 190, 16, 32, false, true, false, false);
    frameTile(c, 48, 190, 32, 32, false, true, true, false);
    frameTile(c, 0, 222, 32, 32, true, false, false, true);
    frameTile(c, 32, 222, 16, 32, false, false, false, true);
    frameTile(c, 48, 222, 32, 32, false, false, true, true);
    frameTile(c, 80, 190, 32, 16, false, false, true, false);
    frameTile(c, 80, 206, 32, 16, true, false, false, false);
    frameTile(c, 112, 190, 32, 32, false, false, false, false);
    // Luck cards: a clover, and a golden one for the tenth.
    for (int k = 0; k < 2; ++k) {
        const float x = 80.f + 32 * k;
        const Rgba face = k ? hex(0xFFD040) : hex(0xF0F0E8);
        fillRect(c, x, 254, 19, 20, hex(0x202020));
        fillRect(c, x + 1, 255, 17, 18, face);
        for (int leaf = 0; leaf < 4; ++leaf) {
            const float a = leaf * kPi / 2 + kPi / 4;
            ellipse(c, x + 9.5f + std::cos(a) * 3.2f, 263 + std::sin(a) * 3.2f, 2.8f, 2.8f,
                    hex(0x20A040), 0.8f);
        }
        line(c, x + 9.5f, 264, x + 11.5f, 270, 1, hex(0x207030));
    }
    // Load indicator: a spinning disc.
    ring(c, 110, 298, 11, 3, hex(0xE0E8FF), 1);
    ellipse(c, 110, 298, 4, 4, hex(0x80A0FF), 1);
    polygon(c, {{110, 286}, {116, 292}, {110, 294}}, hex(0xFFFFFF));
    // Heading ornaments: wings pointing away from the heading.
    for (int side = 0; side < 2; ++side) {
        Canvas orn(48, 44);
        for (int k = 0; k < 4; ++k) {
            const float y0 = 10.f + k * 7, len = 44.f - k * 8;
            polygonShaded(
                orn, {{46, 22}, {46 - len, y0}, {46 - len + 6, y0 + 5}, {46, 26}},
                [&](float x, float) { return mix(hex(0x8090B0), hex(0xFFE090), clamp01(x / 48)); });
        }
        ellipse(orn, 43, 24, 4, 4, hex(0xFF4030), 1);
        if (side == 1) {
            Canvas flipped(48, 44);
            for (int j = 0; j < orn.ph(); ++j)
                for (int i = 0; i < orn.pw(); ++i) flipped.at(orn.pw() - 1 - i, j) = orn.at(i, j);
            orn = flipped;
        }
        blit(c, orn, side * 48, 286);
    }
    return c;
}

Canvas medals(int) {
    const uint32_t metals[7] = {0xC07838, 0xC8CCD8, 0xF0C030, 0xE0F0FF,
                                0xE03048, 0x30C060, 0x3070E0};
    const uint32_t ribbons[7] = {0x2040A0, 0xA02020, 0x208040, 0x802080,
                                 0xE0E0E0, 0xE0A020, 0x20A0C0};
    Canvas c(448, 140);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 7; ++i) {
            Canvas cell(64, 70);
            const Rgba metal = hex(metals[i]), ribbon = hex(ribbons[i]);
            polygon(cell, {{20, 0}, {44, 0}, {40, 30}, {24, 30}}, ribbon);
            polygon(cell, {{27, 0}, {37, 0}, {35, 30}, {29, 30}}, mix(ribbon, rgb(1, 1, 1), 0.6f));
            if (row == 1) glow(cell, 32, 46, 30, withAlpha(hex(0xFFE080), 0.7f));
            shade(cell, 8, 22, 56, 70, [&](float x, float y) {
                return sphere((x - 32) / 22, (y - 46) / 22, metal, 0.6f);
            });
            ring(cell, 32, 46, 18, 1.5f, scaled(metal, 0.6f), 0.8f);
            std::vector<Pt> starPts;
            for (int k = 0; k < 10; ++k) {
                const float a = -kPi / 2 + k * kPi / 5;
                const float r = k % 2 ? 5.5f : 13;
                starPts.push_back({32 + std::cos(a) * r, 47 + std::sin(a) * r});
            }
            polygon(cell, starPts, mix(metal, rgb(1, 1, 1), row == 1 ? 0.7f : 0.45f));
            blit(c, cell, i * 64, row * 70);
        }
    return c;
}

}  // namespace Art
