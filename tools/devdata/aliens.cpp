// The alien sprite sheets. Each design is painted once per animation phase on
// a large master, nose up; the sheet's cells are that master turned and
// shrunk, so the sixteen facing frames really are the alien rotated. The
// armoured variants lay steel or gold plates (and spikes) over the same
// creature, so a broken shell shows the alien a player already knows.
#include "aliens.h"

#include <algorithm>
#include <cmath>

namespace Aliens {

using namespace Paint;

namespace {

// Painters, plate() and stamp() all work in these master units, with y growing downwards and the
// nose towards y = 0. A canvas may hold several pixels per unit, which is why the pixel loops
// below multiply or divide by the canvas's k.
constexpr int kMaster = 128;  // master canvas, the alien about 100 px across
constexpr float kC = kMaster / 2.f;

// Forwards to ovalPoints with a default of no tilt and 28 corners, so the painters can leave both
// out.
std::vector<Pt> oval(float cx, float cy, float rx, float ry, float angle = 0, int n = 28) {
    return ovalPoints(cx, cy, rx, ry, angle, n);
}

// A lit body: brighter towards the upper left, darker at the rim.
Shader lit(Rgba base, float cx, float cy, float r, float gloss = 0.35f) {
    // The lambda captures by value because it is returned and runs after lit() has ended;
    // capturing by reference would leave it reading dead parameters.
    return [=](float x, float y) {
        const float d = std::hypot(x - (cx - 0.35f * r), y - (cy - 0.4f * r)) / (1.6f * r);
        // Brightness is 1.25 at the light point and falls evenly to 0.5 at 1.6 r from it, where
        // the clamp holds it. With r = 10 the light point sits 3.5 left of and 4 above the centre,
        // and the darkest tone starts 16 away from it.
        const float k = 1.25f - 0.75f * clamp01(d);
        Rgba c = scaled(base, k);
        // The highlight reaches zero at 0.35 r from its own centre, and squaring it below pulls it
        // into a tighter spot. Halfway out spec is 0.5, so with a gloss of 0.35 about 9 % white is
        // mixed in.
        const float spec =
            clamp01(1 - std::hypot(x - (cx - 0.4f * r), y - (cy - 0.45f * r)) / (0.35f * r));
        return mix(c, rgb(1, 1, 1), spec * spec * gloss);
    };
}

// The light is sized by the longer radius, so the shading runs over the whole length of a narrow
// oval. It follows the centre and not the tilt, which keeps the light coming from the upper left
// on a turned part.
void litOval(Canvas& c, float cx, float cy, float rx, float ry, Rgba base, float angle = 0,
             float gloss = 0.35f) {
    polygonShaded(c, oval(cx, cy, rx, ry, angle), lit(base, cx, cy, std::max(rx, ry), gloss));
}

// ---- the eight designs, nose up on the master, phase 0..1 ----

void paintInsect(Canvas& m, float phase) {
    // Phase covers one full cycle, so sines of phase * 2 pi meet again at 0 and 1 and the
    // animation loops without a jump. The other painters build their main motion the same way.
    const float flap = std::sin(phase * 2 * kPi);
    // Wings first, translucent, beating.
    for (int side = -1; side <= 1; side += 2) {
        // Multiplying by side mirrors the tilt for the other wing. The size of the angle swings
        // between 0.2 and 0.9 radians.
        const float a = side * (0.55f + 0.35f * flap);
        polygon(m, oval(kC + side * 26, kC - 4, 26, 11, a), rgb(0.75f, 0.9f, 1.f, 0.55f));
        polygon(m, oval(kC + side * 22, kC + 10, 20, 8, side * (0.95f + 0.3f * flap)),
                rgb(0.7f, 0.85f, 1.f, 0.5f));
        line(m, kC + side * 6, kC - 4, kC + side * (26 + 22 * std::cos(a)),
             kC - 4 + 22 * std::sin(a), 1.2f, rgb(0.4f, 0.5f, 0.6f, 0.8f));
    }
    // Legs.
    for (int i = 0; i < 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // Adding i shifts each pair of legs by one radian, so the three pairs kick one after
            // another instead of together.
            const float y = kC - 2 + i * 9.f, kick = 4 * std::sin(phase * 2 * kPi + i);
            line(m, kC + side * 8, y, kC + side * 22, y + 6 + kick, 2.2f, hex(0x302010));
        }
    // Abdomen with stripes and a stinger.
    polygon(m, {{kC - 3, kC + 44}, {kC + 3, kC + 44}, {kC, kC + 52}}, hex(0x201008));
    // Painted after the stinger, whose base at kC + 44 lies under the abdomen's lower end at kC +
    // 45, so the two join without a gap and about 7 px of the tip stick out.
    litOval(m, kC, kC + 22, 15, 23, hex(0xF0C020));
    for (int i = 0; i < 3; ++i) {
        const float y = kC + 12 + i * 10.f;
        polygon(m, {{kC - 15, y}, {kC + 15, y}, {kC + 13, y + 4}, {kC - 13, y + 4}}, hex(0x281808));
    }
    // Thorax and head.
    litOval(m, kC, kC - 6, 11, 11, hex(0xC89018));
    litOval(m, kC, kC - 24, 12, 10, hex(0xE0B020));
    ellipse(m, kC - 7, kC - 27, 5, 6, hex(0x20C040));
    ellipse(m, kC + 7, kC - 27, 5, 6, hex(0x20C040));
    // Both glints sit one pixel left of and two above their eye's centre. They are deliberately
    // not mirrored, since they have to agree with the upper-left light of lit().
    ellipse(m, kC - 8, kC - 29, 1.6f, 2, hex(0xE0FFE0));
    ellipse(m, kC + 6, kC - 29, 1.6f, 2, hex(0xE0FFE0));
    // Mandibles and antennae.
    const float bite = 3 * std::sin(phase * 4 * kPi);
    // The bite term has opposite signs on the two sides, so the tips close and part by the same
    // amount: the gap is 16 - 2 * bite, from 10 to 22 px. It runs at twice the speed of the wings.
    line(m, kC - 4, kC - 33, kC - 8 + bite, kC - 40, 2.5f, hex(0x402010));
    line(m, kC + 4, kC - 33, kC + 8 - bite, kC - 40, 2.5f, hex(0x402010));
    line(m, kC - 5, kC - 32, kC - 16, kC - 48, 1.5f, hex(0x302010));
    line(m, kC + 5, kC - 32, kC + 16, kC - 48, 1.5f, hex(0x302010));
    ellipse(m, kC - 16, kC - 48, 2.5f, 2.5f, hex(0xF04020));
    ellipse(m, kC + 16, kC - 48, 2.5f, 2.5f, hex(0xF04020));
}

void paintSaucer(Canvas& m, float phase) {
    // Exhaust glow at the back, then the disc seen from above.
    glow(m, kC, kC + 40, 16, rgb(0.3f, 0.8f, 1.f, 0.8f));
    litOval(m, kC, kC, 46, 46, hex(0x9098A8), 0, 0.5f);
    ring(m, kC, kC, 38, 2.5f, hex(0x505868));
    ring(m, kC, kC, 45, 1.5f, hex(0x384050));
    // Rim lights running round.
    for (int i = 0; i < 12; ++i) {
        // Over a full cycle the ring turns by one lamp spacing, 30 degrees, so the lamps end on
        // the places their neighbours had at the start. Sine for x and minus cosine for y put t =
        // 0 at the nose and run clockwise.
        const float t = 2 * kPi * (float(i) / 12 + phase / 12);
        // Every third lamp is lit, four out of twelve, and the lit group moves one lamp along at
        // each step of int(phase * 6). The seven phases f / 7 give the steps 0, 0, 1, 2, 3, 4, 5.
        // Twelve divides by three, so the pattern closes round the ring.
        const bool on = (i + int(phase * 6)) % 3 == 0;
        const Rgba col = on ? hex(0xFFF060) : hex(0xC03020);
        ellipse(m, kC + 41 * std::sin(t), kC - 41 * std::cos(t), 3.2f, 3.2f, col);
        if (on) glow(m, kC + 41 * std::sin(t), kC - 41 * std::cos(t), 8, rgb(1, 0.9f, 0.4f, 0.6f));
    }
    // Cockpit dome and the front cannon that shows where it faces.
    polygon(m, {{kC - 5, kC - 34}, {kC + 5, kC - 34}, {kC + 3, kC - 56}, {kC - 3, kC - 56}},
            hex(0x404858));
    ellipse(m, kC, kC - 56, 4, 3, hex(0xFF4040));
    litOval(m, kC, kC - 4, 20, 20, hex(0x30C0E0), 0, 0.8f);
    ellipse(m, kC, kC - 4, 8, 7, hex(0x60F070, 0.7f));
    ellipse(m, kC - 2, kC - 7, 3, 3, hex(0x103010));
}

void paintSquid(Canvas& m, float phase) {
    // Tentacles trailing behind, waving.
    for (int i = 0; i < 6; ++i) {
        const float off = (float(i) - 2.5f) * 5.5f;
        // The start equals the formula for nx and ny at t = 0, so the first piece of the chain
        // joins the root without a kink.
        float px = kC + off * 0.6f, py = kC + 10;
        for (int k = 1; k <= 8; ++k) {
            const float t = float(k) / 8;
            // The sway is scaled by t, so the root stays still and the tip swings a full 7 px. The
            // k term delays the wave along the arm, and i sets the arms apart from each other. The
            // spread grows from 0.6 to 1.5 times off.
            const float nx =
                kC + off * (0.6f + 0.9f * t) + 7 * t * std::sin(phase * 2 * kPi + k * 0.7f + i);
            const float ny = kC + 10 + 44 * t;
            line(m, px, py, nx, ny, 5.5f * (1 - t) + 1.5f, mix(hex(0xC040C0), hex(0x702080), t));
            // The next piece starts where this one ended. After the loop px and py therefore hold
            // the tip, which the ellipse below relies on.
            px = nx;
            py = ny;
        }
        ellipse(m, px, py, 1.8f, 1.8f, hex(0xFF90F0));
    }
    // Fins at the front of the mantle and the mantle itself.
    const float fin = 3 * std::sin(phase * 2 * kPi);
    polygon(m, {{kC - 8, kC - 38}, {kC - 26 - fin, kC - 22}, {kC - 10, kC - 14}}, hex(0xA030A0));
    polygon(m, {{kC + 8, kC - 38}, {kC + 26 + fin, kC - 22}, {kC + 10, kC - 14}}, hex(0xA030A0));
    // Painted after the tentacles so that its lower edge at kC + 14 covers their roots at kC + 10.
    polygonShaded(m,
                  {{kC, kC - 50},
                   {kC + 12, kC - 34},
                   {kC + 18, kC - 6},
                   {kC + 16, kC + 14},
                   {kC - 16, kC + 14},
                   {kC - 18, kC - 6},
                   {kC - 12, kC - 34}},
                  lit(hex(0xE050D0), kC, kC - 14, 24));
    for (int i = 0; i < 5; ++i)
        ellipse(m, kC - 8 + (i % 3) * 8.f, kC - 30 + i * 7.f, 2, 2, hex(0xFFB0FF, 0.8f));
    // Big eyes near the tentacle root.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(m, kC + side * 11, kC + 4, 6, 7, hex(0xFFF8E0));
        ellipse(m, kC + side * 11, kC + 2, 3, 4, hex(0x101010));
    }
}

void paintCrab(Canvas& m, float phase) {
    const float snap = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    // Legs, three a side, stepping.
    for (int i = 0; i < 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // Side is part of the sine's argument, so the left and right leg of a pair are two
            // radians apart and do not step in unison. Only the knee and foot move; the hip stays
            // at y.
            const float y = kC + i * 10.f, step = 5 * std::sin(phase * 2 * kPi + i * 2.1f + side);
            const float kx = kC + side * 38, ky = y + step - 4;
            line(m, kC + side * 22, y, kx, ky, 4, hex(0xA03010));
            line(m, kx, ky, kx + side * 6, ky + 14, 3, hex(0x902810));
        }
    // Arms and claws, opening and closing.
    for (int side = -1; side <= 1; side += 2) {
        line(m, kC + side * 18, kC - 12, kC + side * 28, kC - 30, 6, hex(0xC04018));
        const float cx = kC + side * 30, cy = kC - 40;
        litOval(m, cx, cy, 10, 13, hex(0xE05020), side * 0.3f);
        const float open = 0.25f + 0.5f * snap;
        polygon(m, {{cx - 6, cy - 6}, {cx - 10 - side * 4 * open, cy - 22}, {cx - 2, cy - 10}},
                hex(0xF06030));
        polygon(m,
                {{cx + 6, cy - 6},
                 {cx + 10 - side * 4 * open + side * 8 * open, cy - 22},
                 {cx + 2, cy - 10}},
                hex(0xF06030));
    }
    // Shell with bumps and eye stalks.
    litOval(m, kC, kC + 4, 26, 20, hex(0xE05828));
    ring(m, kC, kC + 4, 22, 1.5f, hex(0xA03818, 0.7f));
    for (int i = -1; i <= 1; ++i)
        ellipse(m, kC + i * 10.f, kC + 6 + std::abs(i) * 2.f, 3, 3, hex(0xF8A070));
    for (int side = -1; side <= 1; side += 2) {
        line(m, kC + side * 6, kC - 12, kC + side * 9, kC - 22, 2.5f, hex(0xC04018));
        ellipse(m, kC + side * 9, kC - 23, 4, 4, hex(0x101010));
        ellipse(m, kC + side * 8, kC - 24, 1.3f, 1.3f, hex(0xFFFFFF));
    }
}

void paintManta(Canvas& m, float phase) {
    const float wave = std::sin(phase * 2 * kPi);
    // Tail.
    line(m, kC, kC + 14, kC + 4 * wave, kC + 54, 2.5f, hex(0x104060));
    // Wings as one undulating delta.
    const float tipY = kC + 8 + 10 * wave;
    polygonShaded(m,
                  {{kC, kC - 34},
                   {kC + 14, kC - 22},
                   {kC + 52, tipY},
                   {kC + 30, kC + 10},
                   {kC + 10, kC + 18},
                   {kC - 10, kC + 18},
                   {kC - 30, kC + 10},
                   {kC - 52, tipY},
                   {kC - 14, kC - 22}},
                  lit(hex(0x2090B0), kC, kC - 4, 44, 0.2f));
    // Glowing spots along the wings and the head fins.
    for (int i = 1; i <= 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // The spots lie at a quarter, half and three quarters of the way out and take that
            // share of the tip's movement: while the tip swings 10 px either way, the middle spot
            // swings 5.
            const float t = float(i) / 4;
            ellipse(m, kC + side * 44 * t, kC - 12 + (tipY - kC + 12) * t + 4, 2.2f, 2.2f,
                    hex(0x80FFF0));
            glow(m, kC + side * 44 * t, kC - 12 + (tipY - kC + 12) * t + 4, 6,
                 rgb(0.4f, 1, 0.9f, 0.5f));
        }
    litOval(m, kC, kC - 8, 10, 22, hex(0x40B8D0));
    polygon(m, {{kC - 6, kC - 30}, {kC - 12, kC - 44}, {kC - 2, kC - 32}}, hex(0x1C7090));
    polygon(m, {{kC + 6, kC - 30}, {kC + 12, kC - 44}, {kC + 2, kC - 32}}, hex(0x1C7090));
    ellipse(m, kC - 5, kC - 22, 2.5f, 3, hex(0xFFE040));
    ellipse(m, kC + 5, kC - 22, 2.5f, 3, hex(0xFFE040));
}

void paintEye(Canvas& m, float phase) {
    // Tendrils behind the orb.
    for (int i = 0; i < 5; ++i) {
        // Angles from -0.7 to 0.7 radians, measured from straight down, which is behind the
        // creature. The tendrils start at radius 20, inside the orb of radius 32 that is painted
        // over them next.
        const float a = (float(i) - 2) * 0.35f;
        const float w = 5 * std::sin(phase * 2 * kPi + i);
        line(m, kC + 20 * std::sin(a), kC + 20 * std::cos(a), kC + 44 * std::sin(a) + w,
             kC + 50 * std::cos(a), 3, hex(0x802030));
    }
    // The orb with veins, the iris looking forward.
    litOval(m, kC, kC, 32, 32, hex(0xF0E8E0), 0, 0.5f);
    for (int i = 0; i < 7; ++i) {
        const float a = 2 * kPi * float(i) / 7 + 0.3f;
        line(m, kC + 30 * std::sin(a), kC + 30 * std::cos(a), kC + 17 * std::sin(a + 0.3f),
             kC + 17 * std::cos(a + 0.3f), 1.2f, hex(0xD03030, 0.8f));
    }
    // The absolute cosine runs from 1 through 0 at mid-cycle and back to 1, so the eye narrows to
    // 0.55 and never shuts. The iris half-height 13 * open + 1 goes from 14 down to about 8.
    const float open = 0.55f + 0.45f * std::fabs(std::cos(phase * kPi));  // blinks once per cycle
    litOval(m, kC, kC - 12, 14, 13 * open + 1, hex(0xD02020), 0, 0.2f);
    // The pupil's height follows the lid, so it narrows together with the iris, while its width
    // pulses on its own between 3 and 6.6 px.
    ellipse(m, kC, kC - 12, 6 * (0.8f + 0.3f * std::sin(phase * 2 * kPi)), 6 * open, hex(0x100404));
    ellipse(m, kC - 4, kC - 17, 2.5f, 2 * open, hex(0xFFFFFF));
    // Eyelid ridges.
    ring(m, kC, kC, 32, 2.5f, hex(0x903040));
}

void paintScarab(Canvas& m, float phase) {
    // Legs.
    for (int i = 0; i < 3; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // The step enters the knee and the foot alike, so the two leg pieces stay joined. The
            // legs are the only part of this design that phase moves.
            const float y = kC - 8 + i * 14.f, step = 4 * std::sin(phase * 2 * kPi + i * 2 + side);
            line(m, kC + side * 16, y, kC + side * 32, y - 6 + step, 3, hex(0x203020));
            line(m, kC + side * 32, y - 6 + step, kC + side * 36, y + 8 + step, 2.5f,
                 hex(0x203020));
        }
    // Wing cases, split down the middle, iridescent.
    const Shader shell = [](float x, float y) {
        // The colour depends on the position on the master and not on the light, so the green and
        // blue bands run on across both wing cases. Half plus half a sine keeps the mix share
        // between 0 and 1.
        const float t = 0.5f + 0.5f * std::sin((x * 0.09f + y * 0.05f));
        // Brightness drops by 0.008 per pixel away from the middle line: 1.1 at the seam, 0.94 at
        // 20 px. That rounds the back without using lit().
        return scaled(mix(hex(0x20C070), hex(0x3050E0), t), 1.1f - 0.004f * std::fabs(x - kC) * 2);
    };
    polygonShaded(m, oval(kC - 9, kC + 12, 12, 30, 0.08f), shell);
    polygonShaded(m, oval(kC + 9, kC + 12, 12, 30, -0.08f), shell);
    line(m, kC, kC - 16, kC, kC + 42, 1.5f, hex(0x081810));
    ellipse(m, kC - 8, kC, 3, 8, rgb(1, 1, 1, 0.35f));
    // Head with horns.
    litOval(m, kC, kC - 24, 13, 10, hex(0x186040));
    polygon(m, {{kC - 6, kC - 30}, {kC - 14, kC - 50}, {kC - 1, kC - 33}}, hex(0x308060));
    polygon(m, {{kC + 6, kC - 30}, {kC + 14, kC - 50}, {kC + 1, kC - 33}}, hex(0x308060));
    ellipse(m, kC - 7, kC - 26, 2.5f, 2.5f, hex(0xFF3020));
    ellipse(m, kC + 7, kC - 26, 2.5f, 2.5f, hex(0xFF3020));
}

void paintJelly(Canvas& m, float phase) {
    const float pulse = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    // Trailing threads.
    for (int i = 0; i < 7; ++i) {
        float px = kC + (float(i) - 3) * 6, py = kC + 6;
        for (int k = 1; k <= 6; ++k) {
            const float t = float(k) / 6;
            // As with the squid, the sway grows with t so the threads stay fixed under the bell
            // and swing up to 5 px at the end, while they fan out from 6 to 9 px apart.
            const float nx = kC + (float(i) - 3) * (6 + 3 * t) +
                             5 * t * std::sin(phase * 2 * kPi + k + i * 0.9f);
            const float ny = kC + 6 + 48 * t;
            line(m, px, py, nx, ny, 1.8f, rgb(0.6f, 0.9f, 1, 0.75f - 0.4f * t));
            px = nx;
            py = ny;
        }
    }
    // The bell, wider when it contracts, with a frilled rim and a glowing core.
    const float rx = 30 + 5 * pulse, ry = 30 - 4 * pulse;
    // Width and height move against each other: 35 by 26 at full pulse, 30 by 30 at none. Dividing
    // by the radii makes d zero in the centre and 1 on the rim for either shape, so the bell is
    // thinnest in the middle and nearly opaque at its edge.
    polygonShaded(m, oval(kC, kC - 10, rx, ry), [=](float x, float y) {
        const float d = std::hypot((x - kC) / rx, (y - kC + 10) / ry);
        return rgb(0.95f, 0.45f + 0.3f * d, 0.85f, 0.55f + 0.4f * d);
    });
    for (int i = 0; i < 10; ++i) {
        // Places ten frills in the middle of ten equal slots across the current width, so they
        // spread and close up with the bell. At no pulse the slots are 6 px wide and the first
        // frill is 27 px left of centre.
        const float x = kC - rx + (2 * rx) * (float(i) + 0.5f) / 10;
        ellipse(m, x, kC - 10 + ry * 0.55f, 3.5f, 4, hex(0xF070C0));
    }
    ellipse(m, kC, kC - 14, 10, 9, hex(0xFFF0A0, 0.9f));
    glow(m, kC, kC - 14, 22 + 6 * pulse, rgb(1, 0.8f, 0.5f, 0.7f));
    ellipse(m, kC - 10, kC - 26, 5, 3, rgb(1, 1, 1, 0.5f));
}

// The design number indexes this table, the names and the shot colours alike, so all three must
// keep the same order. The sizes are fixed by kDesignCount: a list that is too short still
// compiles and leaves its last entries empty.
const Painter kPainters[kDesignCount] = {paintInsect, paintSaucer, paintSquid,  paintCrab,
                                         paintManta,  paintEye,    paintScarab, paintJelly};
const char* const kNames[kDesignCount] = {"insect", "saucer", "squid",  "crab",
                                          "manta",  "eye",    "scarab", "jelly"};
// The colour of each design's shots (glow, core).
const uint32_t kShotColour[kDesignCount] = {0xFFC020, 0x40E0FF, 0xFF60F0, 0xFF6020,
                                            0x40FFD0, 0xFF3030, 0x60FF60, 0xFFA0E0};

// Steel or gold plates over the creature's body: banded, riveted, with a hard
// rim, and for the heavy kind spikes standing out of the silhouette.
void plate(Canvas& m, int plating) {
    // Bare creatures leave before the extra outline at the end too. Further down a value other
    // than Armoured takes the gold colours, but spikes are tied to Heavy alone.
    if (plating == Bare) return;
    const Rgba metal = plating == Armoured ? hex(0x98A8C0) : hex(0xE0B048);
    const Rgba seam = plating == Armoured ? hex(0x303848) : hex(0x604010);
    // Solidity is judged on this copy while m is being painted over. Testing m itself would make
    // the result depend on pixels already plated, and so on the scan order.
    Canvas base = m;
    const int k = m.k;  // canvas pixels per master pixel
    for (int py = 0; py < m.ph(); ++py)
        for (int px = 0; px < m.pw(); ++px) {
            Rgba& p = m.at(px, py);
            if (p.a < 0.5f) continue;
            // Only the solid core gets plates; thin parts (wings, legs) stay alive.
            int solid = 0;
            // Looks at nine points on a grid 3 master pixels apart, and all nine must be nearly
            // opaque. A leg 2.2 px wide fails, and so does a pixel close to the rim. Points off
            // the canvas count as empty, and inside() has to come first because it guards at().
            for (int dy = -3 * k; dy <= 3 * k; dy += 3 * k)
                for (int dx = -3 * k; dx <= 3 * k; dx += 3 * k)
                    solid += base.inside(px + dx, py + dy) && base.at(px + dx, py + dy).a > 0.8f;
            if (solid < 9) continue;
            // Back to master pixels, so that seams and rivets keep their size and place whatever
            // the canvas resolution.
            const int x = px / k, y = py / k;
            // The creature's own brightness sets the metal's: factor 0.55 on black, 1.25 on white.
            // This way the rounding and markings underneath still show in the plate.
            const float lum = (p.r + p.g + p.b) / 3;
            Rgba c = scaled(metal, 0.55f + 0.7f * lum);
            if ((y % 11) == 0 || (x % 17) == 0) c = seam;
            // The rivet sits in the middle of a plate, for example at x = 8, y = 5 and again at x
            // = 25, y = 16. Its remainders 5 and 8 are never 0, so it cannot land on a seam.
            if ((y % 11) == 5 && (x % 17) == 8) c = rgb(1, 1, 1);
            // 28 % of the creature's colour is kept, which is what tells the armoured designs
            // apart.
            p = mix(p, c, 0.72f);
        }
    if (plating == Heavy) {
        // Spikes where the silhouette ends, eight round the creature.
        for (int i = 0; i < 8; ++i) {
            // The half step puts the spikes at 22.5, 67.5 degrees and so on, so none points
            // straight ahead or straight back, where it would cover the nose.
            const float a = 2 * kPi * (float(i) + 0.5f) / 8;
            const float dx = std::sin(a), dy = -std::cos(a);
            // The search walks inwards from 56 px. A spike's tip ends at r + 8, so at most 64 from
            // the centre; at these angles that is about 59 px along either axis and still on the
            // 128 px canvas.
            float r = 56;
            auto solidAt = [&](float x, float y) {
                const int px = int(x) * k, py = int(y) * k;
                return base.inside(px, py) && base.at(px, py).a > 0.8f;
            };
            while (r > 6 && !solidAt(kC + dx * r, kC + dy * r)) r -= 1;
            // No solid pixel was met in this direction, so there is nothing to fix a spike to.
            // Translucent wings and glows below 0.8 alpha do not stop the search.
            if (r <= 6) continue;
            // The spike's base is sunk 3 px into the body so no gap shows. It is 8 px wide, and
            // its tip lies 11 px further out from there.
            const float bx = kC + dx * (r - 3), by = kC + dy * (r - 3);
            polygon(m,
                    {{bx - dy * 4, by + dx * 4},
                     {bx + dx * 11, by + dy * 11},
                     {bx + dy * 4, by - dx * 4}},
                    hex(0xF0D070));
        }
    }
    outline(m, scaled(seam, 0.6f));
}

// The order matters: plates need the finished creature to judge what is solid, and the dark
// outline comes last so that it runs round plates and spikes as well.
Canvas master(Painter paint, int plating, float phase) {
    Canvas m(kMaster, kMaster);
    paint(m, phase);
    plate(m, plating);
    outline(m, rgb(0.05f, 0.05f, 0.08f, 0.9f));
    return m;
}

// Premultiplied bilinear sample of the master.
Rgba sample(const Canvas& m, float x, float y) {
    // Pixel centres lie at half coordinates. After the shift x = 10.5 becomes 10 with no fraction
    // and returns pixel 10 unblended.
    x -= 0.5f;
    y -= 0.5f;
    // Floor and not a plain cast, which rounds towards zero: -0.3 has to give -1, or the fraction
    // would turn negative at the left and top edge.
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const float fx = x - float(x0), fy = y - float(y0);
    Rgba acc{};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            // Neighbours off the canvas add nothing, which makes them count as transparent, so the
            // edge fades out instead of repeating its last pixel.
            if (!m.inside(x0 + i, y0 + j) || w <= 0) continue;
            const Rgba p = m.at(x0 + i, y0 + j);
            // Colour is weighted by alpha so that the colour stored in transparent pixels cannot
            // bleed into the rim. The sum stays premultiplied, and stamp() divides it out again.
            acc.r += p.r * p.a * w;
            acc.g += p.g * p.a * w;
            acc.b += p.b * p.a * w;
            acc.a += p.a * w;
        }
    return acc;
}

// The master turned clockwise by `degrees` and shrunk into a size x size cell
// at (cx, cy) of the sheet, 3 x 3 samples per canvas pixel.
void stamp(Canvas& sheet, const Canvas& m, int cx, int cy, int size, float degrees) {
    // The loop runs over the target and looks up the source, so the turned picture has no holes.
    // At 90 degrees a point on the right of the cell (u > 0, v = 0) reads the master above its
    // centre, so the nose ends up on the right.
    const float a = degrees * kPi / 180, ca = std::cos(a), sa = std::sin(a);
    // Master units per cell unit: 1.96 for a 64 cell, 3.92 for a 32 one. The factor 0.98 enlarges
    // the picture slightly, so an unturned cell shows about 125 of the 128 master pixels.
    const float k = float(kMaster) / float(size) * 0.98f;
    const int n = sheet.k;  // canvas pixels per sheet pixel
    const float mk = float(m.k);
    // There is no bounds check on the sheet here, so callers must pass a cell that lies wholly
    // inside it.
    for (int y = 0; y < size * n; ++y)
        for (int x = 0; x < size * n; ++x) {
            Rgba acc{};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const float u =
                        ((float(x) + (float(i) + 0.5f) / 3) / float(n) - size / 2.f) * k;
                    const float v =
                        ((float(y) + (float(j) + 0.5f) / 3) / float(n) - size / 2.f) * k;
                    // Inverse rotation: from the cell back into the upright master.
                    const Rgba s =
                        sample(m, (kC + u * ca + v * sa) * mk, (kC - u * sa + v * ca) * mk);
                    acc.r += s.r;
                    acc.g += s.g;
                    acc.b += s.b;
                    acc.a += s.a;
                }
            // A pixel that caught nothing is left as it was, which also avoids dividing by zero
            // below.
            if (acc.a <= 0) continue;
            // Colour is divided by the summed alpha and alpha by the nine samples. If one opaque
            // red sample out of nine hits, the result is full red at alpha 0.11, not a dark red.
            // The pixel is replaced and not blended, so cells must not overlap.
            sheet.at(cx * n + x, cy * n + y) = {acc.r / acc.a, acc.g / acc.a, acc.b / acc.a,
                                                acc.a / 9};
        }
}

}  // namespace

// A bullet: an orb (aimed) or a falling drop (plain), brighter on the blink frame.
void bullet(Canvas& c, uint32_t colour, bool aimed, bool blink) {
    // The centre is fixed for a 32 x 32 canvas, the cell size sheetOf() passes in. The widest glow
    // has a radius of 11 and so stays inside it.
    const float cx = 16, cy = 16;
    const Rgba col = hex(colour);
    if (aimed) {
        ellipse(c, cx, cy, 6, 6, scaled(col, blink ? 1.2f : 0.9f));
        ellipse(c, cx, cy, 3.5f, 3.5f, blink ? rgb(1, 1, 1) : mix(col, rgb(1, 1, 1), 0.6f));
        glow(c, cx, cy, 11, withAlpha(col, 0.6f));
    } else {
        polygon(c, {{cx, cy - 9}, {cx + 4, cy + 2}, {cx, cy + 8}, {cx - 4, cy + 2}},
                scaled(col, blink ? 1.2f : 0.85f));
        ellipse(c, cx, cy + 2, 2, 4, blink ? rgb(1, 1, 1) : mix(col, rgb(1, 1, 1), 0.5f));
        glow(c, cx, cy + 1, 10, withAlpha(col, 0.5f));
    }
}

// A number out of range falls back to the nearest design, so 99 yields "jelly" and not a read past
// the table.
const char* designName(int design) { return kNames[std::clamp(design, 0, kDesignCount - 1)]; }

// Joins the design's name and the plating's suffix: design 3 with plating 2 gives "crab_heavy".
// Both numbers are clamped, so different bad values can share one stem.
std::string stem(int design, int plating) {
    static const char* const kSuffix[kPlatingCount] = {"", "_armour", "_heavy"};
    return std::string(designName(design)) + kSuffix[std::clamp(plating, 0, kPlatingCount - 1)];
}

// The clamp has to come first, since design indexes both tables directly.
Canvas sheet(int design, int plating) {
    design = std::clamp(design, 0, kDesignCount - 1);
    return sheetOf(kPainters[design], plating, kShotColour[design]);
}

Canvas sheetOf(Painter paint, int plating, uint32_t shotColour, BulletPainter shots) {
    // The cells fill the sheet without overlap: seven 64 px frames up to x = 448, the four shots
    // up to 512, the small frames in two columns up to 576, and sixteen facing frames along y =
    // 64. Moving one means moving its neighbours.
    Canvas s(576, 96);
    // Wanderer frames: seven phases, facing down, 64 x 64; the six formation
    // frames are the first six of them, small.
    const int formX[6] = {512, 512, 512, 544, 544, 544}, formY[6] = {0, 32, 64, 0, 32, 64};
    // Phases run from 0 to 6/7. Phase 1 would look like phase 0 again and make the loop stall for
    // a frame.
    for (int f = 0; f < 7; ++f) {
        const Canvas m = master(paint, plating, float(f) / 7);
        stamp(s, m, 64 * f, 0, 64, 180);
        if (f < 6) stamp(s, m, formX[f], formY[f], 32, 180);
    }
    // Facing frames: the creature turned in steps of 22.5 degrees.
    const Canvas still = master(paint, plating, 0.25f);
    // Frame 0 points up, 4 right, 8 down and 12 left, as stamp() turns clockwise.
    for (int i = 0; i < 16; ++i) stamp(s, still, 32 * i, 64, 32, 22.5f * float(i));
    // The first two are the aimed shot in the column at 448, the last two the plain one at 480;
    // odd numbers are the blink frame, 32 px lower.
    for (int i = 0; i < 4; ++i) {
        // Each shot gets a canvas of its own, so a painter can work from the cell's own origin and
        // cannot spill into neighbouring frames.
        Canvas cell(32, 32);
        shots(cell, shotColour, i < 2, i % 2 == 1);
        blit(s, cell, i < 2 ? 448 : 480, i % 2 * 32);
    }
    return s;
}

namespace {

// The white mask sheet, the hit flash: the solid pixels of the sheet (those
// of its hit mask) in white, written as a plain TGA. Hard edges keep it to
// two kinds of pixel, which the pack deflates many times faster than soft ones.
std::vector<uint8_t> whiteMaskTga(const Canvas& c) {
    const std::vector<uint8_t> solid = hitMask(c);
    const int w = c.pw(), h = c.ph();
    // The 18 byte header of an uncompressed true-colour TGA without a palette. Width and height
    // are stored low byte first, so 576 becomes 0x40, 0x02. The sizes are canvas pixels, to match
    // the one mask entry per pixel that follows.
    std::vector<uint8_t> out = {0,          0,
                                2,          0,
                                0,          0,
                                0,          0,
                                0,          0,
                                0,          0,
                                uint8_t(w), uint8_t(w >> 8),
                                uint8_t(h), uint8_t(h >> 8),
                                32,         0x28};  // top-left origin, 8 alpha bits
    // All four bytes of a pixel are equal, so the file's blue-green-red-alpha order needs no
    // attention here. Empty pixels are fully transparent.
    for (uint8_t s : solid) out.insert(out.end(), 4, s ? 255 : 0);
    return out;
}

}  // namespace

// Adds the picture and its flash mask under one stem, and the raw hit mask on request. Flash and
// hit mask both come from hitMask(), so the white shape matches the pixels that count as solid.
void addSheet(DevData::PackEntries& pack, const std::string& name, const Canvas& c,
              bool withHitMask) {
    pack.push_back({name + ".tga", encodeTga(c)});
    pack.push_back({name + "_mask.tga", whiteMaskTga(c)});
    if (withHitMask) pack.push_back({name + ".hma", hitMask(c)});
}

// ---- bosses ----

namespace {

// Boss numbers index this list, the painters and the shot colours further down, so the order has
// to match in all three.
const char* const kBossNames[kBossCount] = {"hive", "mothership", "kraken", "fortress"};

// The boss, 256 x 128, facing down towards the player. `phase` animates it.
void paintHive(Canvas& b, float phase) {
    // Unlike the aliens, bosses are painted facing down and never go through stamp(), so larger y
    // is nearer the player and the head is drawn last.
    const float cx = 128, cy = 58;
    const float flap = std::sin(phase * 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        polygon(b, oval(cx + side * 70, cy - 10, 62, 22, side * (-0.25f + 0.12f * flap)),
                rgb(0.7f, 0.9f, 1, 0.55f));
        polygon(b, oval(cx + side * 60, cy + 16, 48, 16, side * (0.25f + 0.1f * flap)),
                rgb(0.65f, 0.85f, 1, 0.5f));
    }
    for (int i = 0; i < 4; ++i)
        for (int side = -1; side <= 1; side += 2)
            line(b, cx + side * 20, cy + i * 10.f, cx + side * 52,
                 cy + 20 + i * 12.f + 4 * std::sin(phase * 6 + i), 4, hex(0x302010));
    // Abdomen behind (up), thorax, head towards the player.
    litOval(b, cx, cy - 22, 30, 34, hex(0xE8B820));
    for (int i = 0; i < 4; ++i)
        polygon(b,
                {{cx - 28, cy - 44 + i * 12.f},
                 {cx + 28, cy - 44 + i * 12.f},
                 {cx + 27, cy - 39 + i * 12.f},
                 {cx - 27, cy - 39 + i * 12.f}},
                hex(0x281808));
    litOval(b, cx, cy + 18, 24, 18, hex(0xC89018));
    litOval(b, cx, cy + 44, 26, 20, hex(0xE0B020));
    for (int side = -1; side <= 1; side += 2) {
        ellipse(b, cx + side * 14, cy + 48, 9, 10, hex(0x20C040));
        glow(b, cx + side * 14, cy + 48, 12 + 4 * flap, rgb(0.3f, 1, 0.4f, 0.5f));
        line(b, cx + side * 8, cy + 62, cx + side * (18 - 4 * flap), cy + 76, 5, hex(0x402010));
    }
    ellipse(b, cx, cy + 18, 6, 6, hex(0xFF4020));
}

void paintMothership(Canvas& b, float phase) {
    const float cx = 128, cy = 62;
    // Reaches from x = 8 to 248 on the 256 px canvas, which leaves room for the outline added
    // later.
    litOval(b, cx, cy, 120, 50, hex(0x8890A0), 0, 0.4f);
    polygonShaded(b, oval(cx, cy + 6, 100, 34), lit(hex(0x606878), cx, cy, 100, 0.2f));
    for (int i = 0; i < 16; ++i) {
        // The same scheme as the small saucer with sixteen lamps: one spacing per cycle. Here y
        // uses plus cosine, so t = 0 is at the bottom and the lamps run anticlockwise.
        const float t = 2 * kPi * (float(i) / 16 + phase / 16);
        const bool on = (i + int(phase * 8)) % 4 == 0;
        const float x = cx + 110 * std::sin(t), y = cy + 44 * std::cos(t);
        ellipse(b, x, y, 4, 4, on ? hex(0xFFF060) : hex(0xB02818));
        if (on) glow(b, x, y, 10, rgb(1, 0.9f, 0.3f, 0.6f));
    }
    for (int side = -1; side <= 1; side += 2) {
        litOval(b, cx + side * 60, cy + 30, 12, 10, hex(0x505868));
        line(b, cx + side * 60, cy + 36, cx + side * 64, cy + 58, 5, hex(0x303440));
    }
    litOval(b, cx, cy - 4, 40, 28, hex(0x30B0E0), 0, 0.8f);
    glow(b, cx, cy + 2, 30 + 8 * std::sin(phase * 2 * kPi), rgb(0.4f, 1, 0.8f, 0.45f));
    ellipse(b, cx, cy + 40, 14, 8, hex(0xFF5030));
}

void paintKraken(Canvas& b, float phase) {
    const float cx = 128, cy = 44;
    for (int i = 0; i < 8; ++i) {
        const float base = (float(i) - 3.5f) * 14;
        float px = cx + base, py = cy + 20;
        for (int k = 1; k <= 10; ++k) {
            const float t = float(k) / 10;
            // The arms fan out to 2.2 times their root spacing and sway up to 12 px at the tip.
            // The outermost reach about 120 px from the centre, just inside the canvas, so there
            // is little room to widen either number.
            const float nx =
                cx + base * (1 + 1.2f * t) + 12 * t * std::sin(phase * 2 * kPi + k * 0.6f + i);
            const float ny = cy + 20 + 62 * t;
            line(b, px, py, nx, ny, 11 * (1 - t) + 2, mix(hex(0xB030A0), hex(0x601870), t));
            if (k % 3 == 0) ellipse(b, nx, ny, 2, 2, hex(0xFFB0F0));
            px = nx;
            py = ny;
        }
    }
    litOval(b, cx, cy, 56, 38, hex(0xD048C0));
    for (int i = 0; i < 9; ++i)
        ellipse(b, cx - 40 + i * 10.f, cy - 20 + (i % 2) * 8.f, 3, 3, hex(0xFFB0FF, 0.8f));
    for (int side = -1; side <= 1; side += 2) {
        ellipse(b, cx + side * 22, cy + 18, 11, 12, hex(0xFFF8E0));
        ellipse(b, cx + side * 22, cy + 20 + 2 * std::sin(phase * 2 * kPi), 5, 7, hex(0x101010));
    }
}

void paintFortress(Canvas& b, float phase) {
    const float cx = 128, cy = 54;
    const float snap = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 3; ++i)
            line(b, cx + side * 50, cy - 10 + i * 16.f, cx + side * 100, cy - 20 + i * 20.f, 7,
                 hex(0x902810));
        line(b, cx + side * 40, cy + 20, cx + side * 66, cy + 56, 10, hex(0xC04018));
        litOval(b, cx + side * 72, cy + 70, 20, 14, hex(0xE05020), side * 0.4f);
        polygon(b,
                {{cx + side * 62, cy + 76},
                 {cx + side * (58 - 10 * snap), cy + 100},
                 {cx + side * 72, cy + 82}},
                hex(0xF06030));
        polygon(b,
                {{cx + side * 80, cy + 76},
                 {cx + side * (86 + 10 * snap), cy + 100},
                 {cx + side * 74, cy + 82}},
                hex(0xF06030));
    }
    litOval(b, cx, cy, 66, 42, hex(0xD05028));
    ring(b, cx, cy, 56, 3, hex(0x903018));
    for (int i = -2; i <= 2; ++i) {
        litOval(b, cx + i * 22.f, cy + 30, 8, 8, hex(0x707888));
        line(b, cx + i * 22.f, cy + 34, cx + i * 24.f, cy + 52, 4, hex(0x404858));
        // Lights every other gun and swaps the groups at each step: guns -2, 0 and 2 first, then
        // -1 and 1. Comparing with 0 matters, since the remainder of a negative odd number is -1
        // in C++.
        if ((i + int(phase * 4)) % 2 == 0)
            glow(b, cx + i * 24.f, cy + 52, 8, rgb(1, 0.6f, 0.2f, 0.7f));
    }
    for (int side = -1; side <= 1; side += 2)
        ellipse(b, cx + side * 14, cy - 4, 6, 6, hex(0x101010));
}

const Painter kBossPainters[kBossCount] = {paintHive, paintMothership, paintKraken, paintFortress};
const uint32_t kBossShot[kBossCount] = {0x60FF60, 0x40E0FF, 0xFF60F0, 0xFF8020};

}  // namespace

// Frames count from 0 in code but from 1 in the name, so boss 0, frame 0 is "boss_hive_1". Only
// the boss number is clamped.
std::string bossStem(int boss, int frame) {
    return std::string("boss_") + kBossNames[std::clamp(boss, 0, kBossCount - 1)] + "_" +
           std::to_string(frame + 1);
}

Canvas bossSheet(int boss, int frame) {
    boss = std::clamp(boss, 0, kBossCount - 1);
    // The cast comes before the division, as whole numbers would give phase 0 for each frame below
    // kBossFrames.
    return bossSheetOf(kBossPainters[boss], float(frame) / kBossFrames, kBossShot[boss]);
}

void bossShots(Canvas& s, uint32_t shotColour) {
    const Rgba col = hex(shotColour);
    // Shot frames: a pulsing ball.
    for (int f = 0; f < 4; ++f) {
        // Four 32 px cells along the bottom row, starting at y = 64. The radius alternates between
        // 5 and 6.5, and the glow of 13 stays within the 16 px from centre to cell edge.
        const float cx = 32 * f + 16.f, cy = 80, r = 5 + float(f % 2) * 1.5f;
        ellipse(s, cx, cy, r + 2, r + 2, scaled(col, 0.9f));
        ellipse(s, cx, cy, r - 1, r - 1, mix(col, rgb(1, 1, 1), 0.7f));
        glow(s, cx, cy, 13, withAlpha(col, 0.5f));
    }
    // Volley frames: a spinning four-pointed star.
    for (int f = 0; f < 6; ++f) {
        // Each frame turns the star by 15 degrees, so six frames make a quarter turn. A
        // four-pointed star then looks as it did at the start, and the spin loops smoothly.
        const float cx = kVolleyX[f] + 16.f, cy = kVolleyY[f] + 16.f, a = kPi / 12 * float(f);
        std::vector<Pt> star;
        for (int k = 0; k < 8; ++k) {
            // Even corners lie on the outer radius and odd ones on the inner, 45 degrees apart.
            // Walking them in order traces the star's edge without crossing it.
            const float r = k % 2 ? 3.5f : 10.f, t = a + kPi / 4 * float(k);
            star.push_back({cx + r * std::sin(t), cy - r * std::cos(t)});
        }
        polygon(s, star, mix(col, rgb(1, 1, 1), 0.3f));
        ellipse(s, cx, cy, 3, 3, rgb(1, 1, 1));
        glow(s, cx, cy, 12, withAlpha(col, 0.5f));
    }
}

// The body is 128 high and the sheet only 96, so it is stored as two halves side by side: the
// upper at x = 0, the lower at x = 256. Whoever draws the boss has to stack them again.
Canvas bossSheetOf(Painter paint, float phase, uint32_t shotColour, BossShots shots) {
    Canvas body(256, 128);
    paint(body, phase);
    // Outlined while still in one piece; doing it after the cut could draw a dark line along the
    // seam between the halves.
    outline(body, rgb(0.05f, 0.05f, 0.08f, 0.9f));
    Canvas s(576, 96);
    blit(s, crop(body, 0, 0, 256, 64), 0, 0);
    blit(s, crop(body, 0, 64, 256, 64), 256, 0);
    // The painter draws straight onto the sheet, with no cell of its own to hold it in. It has to
    // keep to the space the halves leave free: the row below y = 64 and the strip right of x =
    // 512.
    shots(s, shotColour);
    return s;
}

}  // namespace Aliens
