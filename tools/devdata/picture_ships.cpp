// Ships and what they fire: the player's fighter in its bank steps, its
// exhaust flame, the shot sheet, the rocket, the beam column and the special
// visitors (mothership, money ship, money sucker, guard), and the title
// emblem's fighter.
#include <array>
#include <cmath>

#include "picture_art.h"

namespace Art {

using namespace Paint;

namespace {

// Scales first, then turns, then moves to (cx, cy), so sx and sy act along the shape's own axes. A
// negative sx mirrors the shape, which the wing loops rely on. With y pointing down, a positive
// angle turns clockwise: (0, -8) at 90 degrees lands 8 to the right of the centre.
std::vector<Pt> place(const std::vector<Pt>& pts, float cx, float cy, float sx, float sy,
                      float angle = 0) {
    std::vector<Pt> out;
    const float c = std::cos(angle), s = std::sin(angle);
    for (const Pt& p : pts) {
        const float x = p.x * sx, y = p.y * sy;
        out.push_back({cx + x * c - y * s, cy + x * s + y * c});
    }
    return out;
}

// Captures by value, so the returned shader stays valid after its arguments are gone. The metal is
// lit from the left of its middle: at light 1 it peaks at 1.15 where t is 0.35, drops to 0.87 at
// the left edge and about 0.63 at the right.
Shader metal(Rgba base, float cx, float halfWidth, float light) {
    return [=](float x, float y) {
        // Maps cx - halfWidth to 0 and cx + halfWidth to 1; points beyond either end take the
        // shade of that end.
        const float t = clamp01(0.5f + (x - cx) / (2 * halfWidth));
        const float k =
            light * (0.65f + 0.5f * (1 - std::fabs(t - 0.35f) * 1.6f)) + 0.04f * std::sin(y * 1.7f);
        return scaled(base, k);
    };
}

// The player's fighter seen from above, turned about its long axis by `bank`
// (-1 hard left .. 1 hard right). Outline in unit coordinates, nose up.
void drawFighter(Canvas& c, float cx, float cy, float size, float bank, Rgba hull, Rgba accent,
                 bool detail, float wide = 1) {
    // Full bank is 0.9 radians, about 52 degrees, so the wings narrow to about 62 percent of their
    // level span and never turn edge-on.
    const float turn = bank * 0.9f;  // radians about the long axis
    const float cosT = std::cos(turn), sinT = std::sin(turn);
    // Looks straight down after the roll, so depth only shows as a sideways shift: a part with a
    // larger z slides further when banked. The y coordinate is untouched, which keeps the ship
    // equally long in every bank step.
    auto proj = [&](float x, float y, float z) {
        return Pt{cx + (x * cosT + z * sinT) * size * wide, cy + y * size};
    };
    auto poly = [&](std::initializer_list<std::array<float, 3>> pts) {
        std::vector<Pt> out;
        for (const auto& p : pts) out.push_back(proj(p[0], p[1], p[2]));
        return out;
    };
    // The lighting swaps sides with the roll: at bank -1 the left is 1 after clamping and the
    // right 0.5, at bank 1 the reverse. Level flight gives both sides 0.85.
    const float lightL = clamp01(0.85f - 0.35f * bank), lightR = clamp01(0.85f + 0.35f * bank);
    // Wings with a little dihedral, drawn far side first.
    auto leftWing = poly({{-0.12f, -0.05f, 0.05f},
                          {-0.95f, 0.38f, -0.12f},
                          {-0.98f, 0.56f, -0.12f},
                          {-0.15f, 0.5f, 0.05f}});
    auto rightWing = poly({{0.12f, -0.05f, 0.05f},
                           {0.95f, 0.38f, -0.12f},
                           {0.98f, 0.56f, -0.12f},
                           {0.15f, 0.5f, 0.05f}});
    auto leftTip = poly({{-0.8f, 0.28f, -0.1f},
                         {-0.98f, 0.3f, -0.12f},
                         {-0.98f, 0.6f, -0.12f},
                         {-0.86f, 0.6f, -0.1f}});
    auto rightTip = poly(
        {{0.8f, 0.28f, -0.1f}, {0.98f, 0.3f, -0.12f}, {0.98f, 0.6f, -0.12f}, {0.86f, 0.6f, -0.1f}});
    // Each wing's gradient is centred half a size out from the middle and reaches a full size
    // either way, so one wing only uses part of the ramp and shows no hard step.
    const float wingHalf = size;
    polygonShaded(c, leftWing, metal(hull, cx - size * 0.5f, wingHalf, lightL));
    polygonShaded(c, rightWing, metal(hull, cx + size * 0.5f, wingHalf, lightR));
    polygon(c, leftTip, scaled(accent, lightL));
    polygon(c, rightTip, scaled(accent, lightR));
    // Tail fins.
    polygon(c,
            poly({{-0.1f, 0.55f, 0.1f},
                  {-0.42f, 0.86f, 0.0f},
                  {-0.38f, 0.96f, 0.0f},
                  {-0.08f, 0.9f, 0.1f}}),
            scaled(accent, lightL * 0.9f));
    polygon(
        c,
        poly(
            {{0.1f, 0.55f, 0.1f}, {0.42f, 0.86f, 0.0f}, {0.38f, 0.96f, 0.0f}, {0.08f, 0.9f, 0.1f}}),
        scaled(accent, lightR * 0.9f));
    // Fuselage.
    auto body = poly({{0, -1.0f, 0.1f},
                      {0.1f, -0.7f, 0.18f},
                      {0.2f, -0.1f, 0.2f},
                      {0.22f, 0.6f, 0.2f},
                      {0.16f, 0.92f, 0.2f},
                      {-0.16f, 0.92f, 0.2f},
                      {-0.22f, 0.6f, 0.2f},
                      {-0.2f, -0.1f, 0.2f},
                      {-0.1f, -0.7f, 0.18f}});
    // The fuselage's upper points sit at z = 0.2, so the shading axis moves by the same roll term
    // that proj applies to them. Left at cx, the highlight would slip off the body when the ship
    // banks.
    const float mid = cx + 0.2f * sinT * size;
    polygonShaded(c, body, [=](float x, float y) {
        const float t = (x - mid) / (0.22f * size);
        // Falls off with the square of the distance from the axis for a rounded look, with a
        // little extra light on the left: 0.95 in the middle, 0.78 at t = -1 and 0.6 at t = 1,
        // less a slight darkening towards the tail. The floor of 0.3 below keeps the rim from
        // going black.
        const float k =
            0.95f - 0.35f * t * t + 0.18f * clamp01(-t) - 0.05f * clamp01((y - cy) / size);
        return scaled(hull, std::max(0.3f, k * 1.08f));
    });
    // Cockpit canopy with a glint.
    const Pt cp = proj(0, -0.38f, 0.25f);
    // The fixed 0.4 added to the radius matters at small sizes: at size 13 it lifts 1.3 to 1.7,
    // while at size 118 it hardly shows.
    ellipse(c, cp.x, cp.y, 0.1f * size + 0.4f, 0.24f * size, hex(0x102040), 0.8f);
    ellipse(c, cp.x - 0.03f * size, cp.y - 0.06f * size, 0.05f * size + 0.2f, 0.12f * size,
            hex(0x60B0FF), 0.8f);
    // The extra glint and panel lines scale with size. At size 13 a panel line is only 0.26 wide,
    // at 118 it is about 2.4, so the caller decides whether they are worth drawing.
    if (detail) {
        ellipse(c, cp.x - 0.04f * size, cp.y - 0.1f * size, 0.025f * size, 0.05f * size,
                hex(0xE0F4FF), 0.6f);
        line(c, proj(-0.5f, 0.3f, 0).x, cy + 0.3f * size, proj(-0.16f, 0.1f, 0.05f).x,
             cy + 0.1f * size, size * 0.02f, scaled(hull, 0.5f));
        line(c, proj(0.5f, 0.3f, 0).x, cy + 0.3f * size, proj(0.16f, 0.1f, 0.05f).x,
             cy + 0.1f * size, size * 0.02f, scaled(hull, 0.5f));
    }
    // Accent stripe on the nose and the engine nozzles.
    polygon(c, poly({{0, -0.98f, 0.12f}, {0.07f, -0.76f, 0.18f}, {-0.07f, -0.76f, 0.18f}}), accent);
    // The nozzles go on last, over the rear edge of the fuselage at y = 0.92, and share its height
    // of 0.2 so that they stay on it in a bank.
    const Pt n1 = proj(-0.09f, 0.92f, 0.2f), n2 = proj(0.09f, 0.92f, 0.2f);
    ellipse(c, n1.x, n1.y, 0.06f * size + 0.3f, 0.05f * size + 0.3f, hex(0xFFD070), 0.7f);
    ellipse(c, n2.x, n2.y, 0.06f * size + 0.3f, 0.05f * size + 0.3f, hex(0xFFD070), 0.7f);
}

}  // namespace

// Player 0 gets the first pair of colours and any other number the second. Both share
// fighterSheet, so the two sheets have the same cells and differ only in colour.
Canvas fighter(int player) {
    const Rgba hull = player == 0 ? hex(0xC8D4E8) : hex(0xD8D0B8);
    const Rgba accent = player == 0 ? hex(0xE03828) : hex(0x28B050);
    return fighterSheet(hull, accent, 1.4f);
}

Canvas fighterSheet(Rgba hull, Rgba accent, float wide) {
    Canvas c(440, 27);
    // The finer lines only where there are the pixels for them.
    const bool detail = c.k > 1;
    for (int col = 0; col < 11; ++col) {
        // Column 5 is level flight, column 0 hard left and column 10 hard right; column 7 gives
        // 0.4. The float divisor is needed, since integer division would leave only -1, 0 and 1.
        const float bank = (col - 5) / 5.f;
        inCell(c, col * 40, 0, 40, 27, [&](Canvas& cell) {
            drawFighter(cell, 20, 13.2f, 13.f, bank, hull, accent, detail, wide);
        });
    }
    return c;
}

// Ten flame frames of 16 by 25 in a row. The argument is unused and is there so that the function
// fits the picture table's painter type. Each frame takes its length and sideways sway from its
// own number, and the shader then works in cell coordinates with the nozzle at the top.
Canvas fighterFire(int) {
    Canvas c(160, 25);
    for (int f = 0; f < 10; ++f) {
        const float len = 13 + 8 * noise(f * 0.9f, 1.3f, 77) + 3 * std::sin(f * 1.9f);
        const float wob = (noise(f * 1.7f, 4.1f, 78) - 0.5f) * 1.6f;
        inCell(c, f * 16, 0, 16, 25, [&](Canvas& cell) {
            shade(cell, 0, 0, 16, 25, [&](float x, float y) {
                const float t = y / len;  // 0 at the nozzle
                // The flame leaves the nozzle narrow, swells and then tapers: half is 2.52 at t =
                // 0, 3.5 at t = 1/6 and 0 at t = 1.
                const float half = 4.2f * (1 - t) * (0.6f + 0.4f * std::sqrt(clamp01(t * 6)));
                // The sway is multiplied by t, so the flame stays fixed to the nozzle at x = 8 and
                // only its tip wanders.
                const float d = std::fabs(x - 8 - wob * t);
                // Points past the tip must leave here, because half turns negative beyond t = 1.
                // The extra 1 leaves room for the soft edge below.
                if (t >= 1 || d > half + 1) return Rgba{};
                // A ramp one unit wide centred on the outline: full cover half a unit inside it,
                // none half a unit outside.
                const float edge = clamp01(half + 0.5f - d);
                // The 0.01 keeps the division finite near the tip, where half shrinks to 0.
                const float heat = clamp01(1 - t * 1.1f) * clamp01(1 - d / (half + 0.01f) * 0.6f);
                Rgba col = mix(hex(0xFF3000), hex(0xFFE080), heat);
                // White only enters above a heat of 0.6 and reaches 80 percent at full heat, so
                // the core near the nozzle glows white while the rest stays between red and
                // yellow.
                col = mix(col, hex(0xFFFFFF), clamp01(heat - 0.6f) * 2);
                return withAlpha(col, edge * clamp01(1.15f - t));
            });
        });
    }
    return c;
}

namespace {

// Every rectangle the shot table reads, with the look of its shot.
const ShotCell kShotCells[] = {
    {32, 0, 4, 10, Shot::Pellet, 0xFFF0A0, 0},
    {48, 0, 4, 10, Shot::Pellet, 0xFFF0A0, 0},
    {32, 15, 4, 10, Shot::Pellet, 0xFFC860, 1},
    {48, 15, 4, 10, Shot::Pellet, 0xFFC860, 1},
    {80, 0, 6, 10, Shot::Bolt, 0xFF9030, 0},
    {80, 15, 6, 10, Shot::Bolt, 0xFF6020, 1},
    {112, 0, 4, 10, Shot::Pellet, 0x80F0FF, 0},
    {112, 15, 4, 10, Shot::Pellet, 0x40C0FF, 1},
    {96, 0, 8, 10, Shot::Slant, 0x80F0FF, -1},
    {128, 0, 8, 10, Shot::Slant, 0x80F0FF, 1},
    {96, 15, 8, 10, Shot::Slant, 0x40C0FF, -1},
    {128, 15, 8, 10, Shot::Slant, 0x40C0FF, 1},
    {32, 31, 10, 12, Shot::Orb, 0x90FF60, -1},
    {64, 31, 10, 12, Shot::Orb, 0x90FF60, 1},
    {48, 31, 8, 12, Shot::Orb, 0xD0FF80, 0},
    {48, 46, 8, 12, Shot::Orb, 0xA0FF70, 0},
    {32, 46, 9, 11, Shot::Orb, 0x70E050, -1},
    {64, 46, 9, 12, Shot::Orb, 0x70E050, 1},
    {176, 0, 22, 41, Shot::Plasma, 0x9070FF, 0},
    {208, 0, 22, 41, Shot::Plasma, 0xB080FF, 1},
    {0, 0, 32, 78, Shot::BigPlasma, 0xFF50E0, 0},
    {144, 0, 32, 78, Shot::BigPlasma, 0xFF80F0, 1},
    {240, 0, 16, 100, Shot::Laser, 0xFF3040, 0},
    {256, 0, 16, 100, Shot::Laser, 0xFF5060, 1},
    {272, 0, 16, 100, Shot::Laser, 0xFF3040, 2},
    {288, 0, 16, 100, Shot::Laser, 0xFF7080, 3},
    {304, 0, 21, 50, Shot::Fireball, 0xFF8020, 0},
    {336, 0, 21, 51, Shot::Fireball, 0xFF8020, 1},
    {368, 0, 21, 50, Shot::Fireball, 0xFF8020, 2},
    {400, 0, 22, 52, Shot::Fireball, 0xFF8020, 3},
    {432, 0, 22, 52, Shot::Fireball, 0xFF8020, 4},
    {304, 52, 11, 25, Shot::Fireball, 0xFFA040, 0},
    {320, 52, 11, 25, Shot::Fireball, 0xFFA040, 1},
    {336, 52, 11, 25, Shot::Fireball, 0xFFA040, 2},
    {352, 52, 11, 25, Shot::Fireball, 0xFFA040, 3},
    {368, 52, 11, 25, Shot::Fireball, 0xFFA040, 4},
    {176, 46, 8, 50, Shot::Laser, 0x40FFC0, 0},
    {192, 46, 8, 50, Shot::Laser, 0x60FFD0, 1},
    {208, 46, 8, 50, Shot::Laser, 0x40FFC0, 2},
    {224, 46, 8, 50, Shot::Laser, 0x80FFE0, 3},
    {80, 46, 11, 20, Shot::Plasma, 0x9070FF, 0},
    {112, 46, 16, 39, Shot::BigPlasma, 0xFF60E8, 0},
    {128, 46, 16, 39, Shot::BigPlasma, 0xFF90F0, 1},
    {48, 76, 4, 6, Shot::Pellet, 0xFFFFFF, 0},
    {32, 76, 5, 6, Shot::Pellet, 0xE0FF90, 0},
    {64, 76, 5, 6, Shot::Pellet, 0xE0FF90, 0},
    {96, 31, 4, 5, Shot::Pellet, 0x90E0FF, 0},
    {128, 31, 4, 5, Shot::Pellet, 0x90E0FF, 0},
    {48, 61, 12, 5, Shot::Twin, 0xFFE070, 0},
    {48, 68, 12, 5, Shot::Twin, 0xFFB040, 1},
    {32, 61, 2, 5, Shot::Needle, 0xFFFFA0, 0},
    {32, 68, 2, 5, Shot::Needle, 0xFFD060, 1},
    {464, 0, 26, 68, Shot::Arrow, 0xFFD040, 0},
    {496, 0, 26, 68, Shot::Arrow, 0xFFE890, 1},
};

// Paints one table entry in coordinates local to its cell. What s.frame means depends on the
// style: for Slant and Orb it is a side, -1 to 1, for Laser a phase, for Fireball part of the
// noise seed and for Arrow a brightness step. The other styles do not read it, so their variants
// differ by colour, size or place in the sheet.
void paintShot(Canvas& cell, const ShotCell& s) {
    const float w = float(s.w), h = float(s.h), cx = w / 2;
    const Rgba col = hex(s.colour);
    switch (s.style) {
        case Shot::Pellet:
            ellipse(cell, cx, h / 2, w / 2 - 0.2f, h / 2 - 0.2f, scaled(col, 0.7f), 0.8f);
            ellipse(cell, cx, h * 0.42f, std::max(0.6f, w / 4), h / 3,
                    mix(col, hex(0xFFFFFF), 0.7f), 0.8f);
            break;
        case Shot::Bolt:
            polygon(cell, {{cx, 0}, {w, h * 0.45f}, {cx + 1, h}, {cx - 1, h}, {0, h * 0.45f}}, col);
            ellipse(cell, cx, h * 0.4f, 1.2f, h * 0.3f, hex(0xFFFFE0), 0.8f);
            break;
        case Shot::Slant: {
            // The top moves 3 towards the side of lean and the bottom 3 the other way. In an 8
            // wide cell lean 1 runs from x = 7 at the top to x = 1 at the bottom, and -1 is its
            // mirror image.
            const float lean = float(s.frame);
            polygon(cell,
                    {{cx + lean * 3 - 1.5f, 0},
                     {cx + lean * 3 + 1.5f, 0},
                     {cx - lean * 3 + 1.5f, h},
                     {cx - lean * 3 - 1.5f, h}},
                    scaled(col, 0.8f));
            line(cell, cx + lean * 2.5f, 1.5f, cx - lean * 2.5f, h - 1.5f, 1.0f, hex(0xFFFFFF));
            break;
        }
        case Shot::Orb:
            // Only the faint halo shifts by half a unit to the side; the solid core stays centred,
            // which makes the left and right orbs look slightly lopsided.
            ellipse(cell, cx + s.frame * 0.5f, h / 2, w / 2 - 0.5f, h / 2 - 0.5f,
                    withAlpha(col, 0.55f), 1.5f);
            ellipse(cell, cx, h / 2, w / 3, h / 3, col, 1);
            ellipse(cell, cx - 0.8f, h / 2 - 1, w / 6, h / 6, hex(0xFFFFFF), 0.8f);
            break;
        case Shot::Plasma:
        case Shot::BigPlasma: {
            // Seeding from the cell's place in the sheet gives two frames of equal size different
            // noise: the large pair at x = 0 and x = 144 gets 0 and 1008. Moving a cell therefore
            // also changes its texture.
            const uint32_t seed = uint32_t(s.x * 7 + s.y);
            shade(cell, 0, 0, s.w, s.h, [&](float x, float y) {
                // The centre lies 40 percent down the cell. The distance below weighs ny more
                // heavily above it than beneath, which gives a blunt head and a longer tail.
                const float nx = (x - cx) / (w / 2), ny = (y - h * 0.4f) / (h * 0.55f);
                const float wob = fbm(x * 0.25f, y * 0.12f, seed, 3) * 0.5f;
                const float d =
                    std::sqrt(nx * nx + ny * ny * (ny > 0 ? 0.7f : 1.3f)) + wob * 0.35f - 0.12f;
                if (d >= 1) return Rgba{};
                Rgba c = mix(col, hex(0xFFFFFF), clamp01(1 - d * 1.6f));
                // Opaque up to d = 0.6, then fading to nothing at d = 1, where the early return
                // takes over, so the outline has no visible step.
                return withAlpha(c, clamp01((1 - d) * 2.5f));
            });
            break;
        }
        case Shot::Laser:
            shade(cell, 0, 0, s.w, s.h, [&](float x, float y) {
                const float d = std::fabs(x - cx) / (w / 2);
                // Ripples between 0.6 and 1 along the beam. Each frame moves the wave 1.6 radians,
                // about 4.6 units upwards; four frames add up to 6.4, close to a full turn of
                // 6.28, so the loop closes almost without a jump.
                const float pulse = 0.8f + 0.2f * std::sin(y * 0.35f + s.frame * 1.6f);
                // The white core fades out at about 45 percent of the half width, 3.6 units from
                // the centre of a 16 wide laser.
                const float core = clamp01(1 - d * 2.2f);
                Rgba c = mix(col, hex(0xFFFFFF), core);
                return withAlpha(c, clamp01((1 - d) * 1.6f) * pulse);
            });
            break;
        case Shot::Fireball: {
            const float r = w * 0.42f;
            // Mixing in the width gives the large and the small fireballs different flicker for
            // the same frame number.
            const uint32_t seed = uint32_t(s.frame * 13 + s.w);
            shade(cell, 0, 0, s.w, s.h, [&](float x, float y) {
                const float headY = r + 0.5f;
                const float dy = y - headY;
                // Below the head's centre the half width shrinks in a straight line from r to 0 at
                // the bottom of the cell. This needs a cell taller than headY, which holds for the
                // tall, narrow fireball cells in the table.
                const float spread = dy > 0 ? r * (1 - dy / (h - headY)) : r;
                // The sideways jitter grows with the distance below the head, so the tail flickers
                // while the head keeps its place.
                const float dx = std::fabs(
                    x - cx + (noise(y * 0.3f, float(s.frame), seed) - 0.5f) * 3 * clamp01(dy / h));
                // The upper half is a plain circle and the lower half is measured against the
                // tapering width. The minimum of 0.5 prevents a division by zero at the tail's
                // end.
                const float d = dy > 0 ? dx / std::max(0.5f, spread) : std::hypot(x - cx, dy) / r;
                if (d >= 1) return Rgba{};
                const float heat = clamp01(1 - d) * clamp01(1 - dy / h);
                Rgba c = mix(hex(0xC01000), col, clamp01(heat * 2));
                c = mix(c, hex(0xFFF8D0), clamp01(heat * 2 - 0.9f));
                return withAlpha(c, clamp01((1 - d) * 3) * clamp01(1.2f - dy / h));
            });
            break;
        }
        case Shot::Needle:
            // Order matters: the colour fills the whole cell first and the white then covers the
            // top two rows as a bright tip.
            fillRect(cell, 0, 0, w, h, col);
            fillRect(cell, 0, 0, w, 2, hex(0xFFFFFF));
            break;
        case Shot::Twin:
            ellipse(cell, 2.5f, h / 2, 2, h / 2 - 0.3f, col, 0.8f);
            ellipse(cell, w - 2.5f, h / 2, 2, h / 2 - 0.3f, col, 0.8f);
            break;
        case Shot::Arrow:
            polygon(cell,
                    {{cx, 0},
                     {w - 1, h * 0.35f},
                     {cx + 4, h * 0.3f},
                     {cx + 3, h},
                     {cx - 3, h},
                     {cx - 4, h * 0.3f},
                     {1, h * 0.35f}},
                    scaled(col, 0.85f));
            polygon(cell,
                    {{cx, 3},
                     {cx + 3, h * 0.3f},
                     {cx + 1.5f, h - 4},
                     {cx - 1.5f, h - 4},
                     {cx - 3, h * 0.3f}},
                    mix(col, hex(0xFFFFFF), 0.6f + 0.2f * s.frame));
            break;
    }
}

}  // namespace

Canvas weapons(int) { return weaponsOf(paintShot); }

// Keeps the sheet's layout apart from its look: a different painter can redraw the shots and every
// rectangle stays where kShotCells puts it. A new entry must fit inside 672 by 100, and the 100
// high lasers already use the full height.
Canvas weaponsOf(ShotPainter paint) {
    Canvas c(672, 100);
    for (const ShotCell& s : kShotCells)
        inCell(c, s.x, s.y, s.w, s.h, [&](Canvas& cell) { paint(cell, s); });
    return c;
}

// One column for each of 32 headings and one row for each of 3 flame lengths, in cells of 24 by
// 24. Column 0 points up and the heading turns clockwise by 11.25 degrees per column, so column 8
// points right.
Canvas rocket(int) {
    Canvas c(768, 72);
    for (int h = 0; h < 32; ++h)
        for (int f = 0; f < 3; ++f) {
            const float a = h * 11.25f * kPi / 180;
            inCell(c, h * 24, f * 24, 24, 24, [&](Canvas& cell) {
                // The flame is 3.5, 5 or 6.5 long from row to row. Flame and fins are drawn before
                // the hull, which then covers their inner edges.
                const float flame = 3.5f + f * 1.5f;
                polygon(cell,
                        place({{-1.6f, 6.5f}, {1.6f, 6.5f}, {0, 6.5f + flame}}, 12, 12, 1, 1, a),
                        hex(0xFFA030));
                polygon(
                    cell,
                    place({{-0.7f, 6.5f}, {0.7f, 6.5f}, {0, 6.5f + flame * 0.6f}}, 12, 12, 1, 1, a),
                    hex(0xFFF0C0));
                polygon(cell, place({{-2, 2}, {-5, 7}, {-2, 6}}, 12, 12, 1, 1, a), hex(0xA02020));
                polygon(cell, place({{2, 2}, {5, 7}, {2, 6}}, 12, 12, 1, 1, a), hex(0xA02020));
                polygonShaded(
                    cell,
                    place({{0, -8}, {2, -5}, {2, 6.5f}, {-2, 6.5f}, {-2, -5}}, 12, 12, 1, 1, a),
                    [&](float x, float y) {
                        // Turns the pixel back by the heading to find how far it lies across the
                        // hull, so the bright side turns with the rocket. The left edge at -2 gets
                        // 1.04 and the right edge at 2 gets 0.56, whatever the heading.
                        const float side = (x - 12) * std::cos(a) + (y - 12) * std::sin(a);
                        return scaled(hex(0xD8DCE0), 0.8f - side * 0.12f);
                    });
                polygon(cell, place({{0, -8}, {1.6f, -5.5f}, {-1.6f, -5.5f}}, 12, 12, 1, 1, a),
                        hex(0xFF3020));
            });
        }
    return c;
}

Canvas beam(int) {
    Canvas c(64, 70);
    // The beam is symmetric about x = 32. The white core fills the inner third of the half width,
    // the bands vary between 0.5 and 1, and the squared falloff brings the alpha to 0 at the sides
    // so that the column has no hard edge.
    shade(c, 0, 0, 64, 70, [](float x, float y) {
        const float d = std::fabs(x - 32) / 32;
        const float band = 0.75f + 0.25f * std::sin(y * 0.55f) * std::sin(x * 0.2f + y * 0.1f);
        const float core = clamp01(1 - d * 3);
        Rgba col = mix(hex(0x30FF60), hex(0xF0FFF0), core);
        return withAlpha(col, clamp01((1 - d) * (1 - d) * 1.4f) * band);
    });
    return c;
}

namespace {

// A saucer-shaped mothership, lights running round with the frame.
void drawMothership(Canvas& c, float cx, float cy, int frame) {
    ellipse(c, cx, cy + 8, 44, 14, hex(0x301018), 1);
    ellipse(c, cx, cy + 5, 46, 15, hex(0x502030), 1);
    // The box must enclose the whole ellipse, which spans 46 to either side and from cy - 10 to cy
    // + 20; a tighter box would cut the hull off straight.
    shade(c, int(cx - 46), int(cy - 12), int(cx + 47), int(cy + 22), [&](float x, float y) {
        const float nx = (x - cx) / 46, ny = (y - cy - 5) / 15;
        // This is the squared distance, so the factor of 20 in the alpha softens only the
        // outermost 2.5 percent of the radius, about one unit at the sides.
        const float d = nx * nx + ny * ny;
        if (d > 1) return Rgba{};
        const float k = 0.55f + 0.45f * (1 - ny) * 0.6f + 0.15f * fbm(x * 0.2f, y * 0.3f, 31, 3);
        return withAlpha(scaled(hex(0x9A5060), k), clamp01((1 - d) * 20));
    });
    ellipse(c, cx, cy - 4, 20, 13, hex(0x281020), 1);
    ellipse(c, cx, cy - 5, 18, 12, hex(0xC03040), 1);
    ellipse(c, cx - 5, cy - 9, 8, 5, hex(0xFF9090), 2);
    for (int i = 0; i < 8; ++i) {
        // The eight lamps make one full turn in 24 frames, so the last frame leads back into the
        // first. The flat 40 by 10 orbit gives the tilted view.
        const float a = (i / 8.f + frame / 24.f) * 2 * kPi;
        const float lx = cx + std::cos(a) * 40, ly = cy + 6 + std::sin(a) * 10;
        // Lamps on the far part of the orbit are left out, since they would otherwise be painted
        // over the dome.
        if (std::sin(a) < -0.2f) continue;
        // Every third lamp is lit and the pattern steps with the frame. It repeats after 3 frames,
        // which divides 24, so it joins up at the loop as well.
        const bool lit = (i + frame) % 3 == 0;
        ellipse(c, lx, ly, 2.2f, 1.6f, lit ? hex(0xFFFF80) : hex(0xFF4020), 0.8f);
        if (lit) glow(c, lx, ly, 6, withAlpha(hex(0xFFE060), 0.6f));
    }
    glow(c, cx, cy + 19, 14, withAlpha(hex(0xFF3060), 0.5f + 0.3f * std::sin(frame * 0.8f)));
}

}  // namespace

// The 24 frames run down the columns first, 8 to a column: frame 10 sits in column 1, row 2, at
// (96, 114). The rows use 456 of the 512 lines.
Canvas mothership(int) {
    Canvas c(288, 512);
    for (int f = 0; f < 24; ++f)
        inCell(c, (f / 8) * 96, (f % 8) * 57, 96, 57,
               [&](Canvas& cell) { drawMothership(cell, 48, 27, f); });
    return c;
}

Canvas moneyship(int) {
    Canvas c(128, 1280);
    const Font& f = font("DejaVuSans-Bold.ttf");
    for (int fr = 0; fr < 10; ++fr)
        inCell(c, 0, fr * 128, 128, 128, [&](Canvas& cell) {
            // A golden carrier with a coin for a hull.
            polygon(cell, {{8, 70}, {40, 46}, {40, 92}}, hex(0xB08020));
            polygon(cell, {{120, 70}, {88, 46}, {88, 92}}, hex(0xB08020));
            polygon(cell, {{4, 66}, {10, 60}, {10, 84}, {4, 78}}, hex(0xFFE070));
            polygon(cell, {{124, 66}, {118, 60}, {118, 84}, {124, 78}}, hex(0xFFE070));
            // Painted after the side fins so that the coin, which spans x from 18 to 110, hides
            // their inner edges at 40 and 88.
            shade(cell, 14, 14, 114, 114, [&](float x, float y) {
                const float d = std::hypot(x - 64, y - 64) / 46;
                if (d > 1) return Rgba{};
                // The outer 18 percent of the radius carries 24 milled ridges. The count must stay
                // a whole number, or a seam would show on the left where atan2 jumps from pi to
                // -pi.
                const float rim =
                    d > 0.82f
                        ? 0.75f + 0.25f * std::sin((std::atan2(y - 64, x - 64) + fr * 0.2f) * 24)
                        : 1;
                const float k =
                    (1.1f - 0.45f * d) * rim + 0.2f * clamp01((64 - y) / 46 - (x - 64) / 92);
                return withAlpha(scaled(hex(0xF0B830), k), clamp01((1 - d) * 46));
            });
            ring(cell, 64, 64, 36, 2, hex(0x805010), 1);
            // The dark sign lies one unit right of and below the light one drawn over it, which
            // makes the sign look raised.
            text(cell, f, "$", 64, 82, 34, hex(0x704008));
            text(cell, f, "$", 63, 81, 34, hex(0xFFF2A0));
            for (int i = 0; i < 6; ++i) {
                const float a = (i / 6.f + fr / 10.f) * 2 * kPi;
                // Lit and unlit lamps alternate and swap with each frame. Six lamps and ten frames
                // are both even, so the alternation holds around the ring and across the loop.
                const bool lit = (i + fr) % 2 == 0;
                const float lx = 64 + std::cos(a) * 42, ly = 64 + std::sin(a) * 42;
                ellipse(cell, lx, ly, 3, 3, lit ? hex(0xFFFFFF) : hex(0xC06010), 1);
                if (lit) glow(cell, lx, ly, 8, withAlpha(hex(0xFFF0A0), 0.7f));
            }
        });
    return c;
}

Canvas moneysucker(int) {
    Canvas c(128, 561);
    for (int fr = 0; fr < 11; ++fr) {
        // The mouth opens and closes once in 11 frames, with open running between 0 and 1. It
        // starts half open in frame 0.
        const float open = 0.5f + 0.5f * std::sin(fr / 11.f * 2 * kPi);
        inCell(c, 0, fr * 51, 128, 51, [&](Canvas& cell) {
            // A wide green bug with a funnel mouth that gulps coins.
            for (int side = -1; side <= 1; side += 2) {
                // Twice the mouth's rate, so the wings beat two full times per loop, moving the
                // tips by up to 4 either way.
                const float flap = std::sin(fr / 11.f * 4 * kPi) * 4;
                polygon(
                    cell,
                    place({{10, -4}, {58, -14 - flap}, {60, 4}, {14, 8}}, 64, 22, float(side), 1),
                    hex(0x3A7A30, 0.95f));
                // The vein's outer end subtracts the same flap as the wing's tip, so it stays on
                // the wing throughout the beat.
                line(cell, 64 + side * 14, 20, 64 + side * 56, 10 - flap, 1.2f, hex(0x90E070));
            }
            shade(cell, 26, 4, 102, 44, [&](float x, float y) {
                const float nx = (x - 64) / 36, ny = (y - 22) / 17;
                const float d = nx * nx + ny * ny;
                if (d > 1) return Rgba{};
                const float k =
                    0.7f + 0.5f * (1 - ny) * 0.5f + 0.25f * fbm(x * 0.15f, y * 0.2f, 57, 3);
                return withAlpha(scaled(hex(0x50A040), k), clamp01((1 - d) * 25));
            });
            ellipse(cell, 48, 15, 6, 5, hex(0xFFFFFF), 1);
            ellipse(cell, 80, 15, 6, 5, hex(0xFFFFFF), 1);
            ellipse(cell, 49, 16, 3, 3, hex(0xD02020), 1);
            ellipse(cell, 79, 16, 3, 3, hex(0xD02020), 1);
            // The dark mouth grows from 12 by 4 to 16 by 10 and the gold inside it from 8 by 2 to
            // 11 by 6. The glow below fades to nothing when the mouth is shut.
            ellipse(cell, 64, 33, 12 + 4 * open, 4 + 6 * open, hex(0x200808), 1);
            ellipse(cell, 64, 35, 8 + 3 * open, 2 + 4 * open, hex(0xE0A020), 1.5f);
            glow(cell, 64, 36, 14, withAlpha(hex(0xFFD040), 0.4f * open));
        });
    }
    return c;
}

Canvas guard(int) {
    Canvas c(128, 640);
    for (int fr = 0; fr < 10; ++fr) {
        const float beat = std::sin(fr / 10.f * 2 * kPi);
        inCell(c, 0, fr * 64, 128, 64, [&](Canvas& cell) {
            // An armoured guardian: shield plates for wings, a glowing core.
            for (int side = -1; side <= 1; side += 2) {
                // The upper outer corner rises by 4 while the lower one drops by 2 at the top of
                // the beat, so the plates spread and close. The points describe the right-hand
                // plate; place mirrors them for the left.
                const std::vector<Pt> plate = {
                    {12, -10}, {60, -24 - beat * 4}, {62, 8}, {40, 24 + beat * 2}, {14, 12}};
                polygonShaded(cell, place(plate, 64, 32, float(side), 1), [&](float x, float y) {
                    // The shader receives cell coordinates, not plate coordinates. Taking the
                    // absolute distance from x = 64 lights both plates alike without a mirrored
                    // version.
                    const float k = 0.6f + 0.4f * clamp01(1 - std::fabs(x - 64) / 62) +
                                    0.1f * std::sin(y * 0.8f);
                    return scaled(hex(0x7080A8), k);
                });
                line(cell, 64 + side * 16, 22, 64 + side * 58, -8 - beat * 4 + 32, 1.5f,
                     hex(0xC8D8FF));
            }
            // Drawn over the plates so that the hull hides their inner edges, 12 to 14 units from
            // the centre line. Its highlight lies at x = 60, a little left of the middle.
            polygonShaded(cell, {{64, 2}, {80, 14}, {78, 50}, {64, 62}, {50, 50}, {48, 14}},
                          [](float x, float) {
                              return scaled(hex(0x9098C0),
                                            0.7f + 0.4f * clamp01(1 - std::fabs(x - 60) / 16));
                          });
            ellipse(cell, 64, 30, 8, 10, hex(0x202040), 1);
            ellipse(cell, 64, 30, 6, 8, mix(hex(0x40A0FF), hex(0xE0F8FF), 0.5f + 0.5f * beat), 1);
            glow(cell, 64, 30, 18, withAlpha(hex(0x60C0FF), 0.5f + 0.2f * beat));
        });
    }
    return c;
}

// Both variants start from the same drawing on the same canvas, so the shadow lines up with the
// fighter when they are placed at the same spot. Size 118 leaves at least 10 units around the
// ship, room for the blur to spread.
Canvas logoFighter(int shadow) {
    Canvas c(256, 256);
    drawFighter(c, 128, 128, 118, 0, hex(0xD0DAEA), hex(0xD83020), true);
    if (!shadow) return c;
    // The ship is flattened to one dark colour before the blur, so only its outline softens and no
    // hull colours bleed into the shadow.
    return blurred(silhouette(c, rgb(0, 0, 0, 0.85f)), 3);
}

}  // namespace Art
