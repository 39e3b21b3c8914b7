// The fan editions' art. Ostrel cuts everything from crystal: flat facets
// lit from the upper left, bright ridges, gold settings and violet light.
// Quessa grows it: round glossy bodies with dark rims, spots and coral
// glows. Each alien keeps the role of the base design it stands in for (a
// broken shell still shows a creature the player knows), but none shares
// its outline.
#include "fan_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "picture_art.h"

namespace FanArt {

using namespace Paint;

namespace {

// The painters below place a point at radius r and angle a as (kC + r sin a, kC - r cos a). As y
// grows downwards, angle 0 points straight up and angles grow clockwise: a = pi / 2 gives (kC + r,
// kC), on the right. ostrelCrescent measures its angles from straight down instead.
constexpr float kC = 64;  // centre of an alien master

// The default of 32 points reads as a smooth curve. The crystal pieces pass 6 or 8 through n,
// because gem() turns each edge of the outline into one facet and a small count gives broad cut
// faces.
std::vector<Pt> oval(float cx, float cy, float rx, float ry, float angle = 0, int n = 32) {
    return ovalPoints(cx, cy, rx, ry, angle, n);
}

// An outline grown by k round a centre (a dark rim drawn under a shape).
std::vector<Pt> grown(const std::vector<Pt>& pts, Pt centre, float k) {
    // Points move in proportion to their distance from the centre, so the rim is widest where the
    // shape reaches farthest. With k = 1.06 a point 20 away lands at 21.2 and shows a rim of 1.2.
    // blob() differs: it adds a constant 1.6.
    std::vector<Pt> out;
    for (const Pt& p : pts)
        out.push_back({centre.x + (p.x - centre.x) * k, centre.y + (p.y - centre.y) * k});
    return out;
}

// Noise that repeats every `period` pixels downwards (the scrolling pictures).
float tiledFbm(float x, float y, float period, float scale, uint32_t seed, int octaves) {
    // Two samples of the same noise, one period apart, are cross-faded. At y = 0 the weight t is 0
    // and the first sample reads row 0; at y = period t is 1 and the second also reads row 0, so
    // the two ends meet. Callers must keep y within 0..period, or the weights leave 0..1.
    const float t = y / period;
    return fbm(x * scale, y * scale, seed, octaves) * (1 - t) +
           fbm(x * scale, (y - period) * scale, seed, octaves) * t;
}

// ---- Ostrel: cut crystal ----

// A cut stone: the outline split into faces round `apex`, each face as light
// as it turns towards the upper left, brighter towards the apex, and a light
// ridge between neighbouring faces.
void gem(Canvas& c, const std::vector<Pt>& pts, Pt apex, Rgba base, float ridge = 0.45f) {
    // The faces are triangles fanned out from the apex, so the apex must see every corner in a
    // straight line. From a point outside the outline, or hidden from a corner, the fan would
    // cover ground beyond the shape. Outlines with notches work as long as this holds, as the star
    // shapes show.
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Pt a = pts[i], b = pts[(i + 1) % n];
        // The vector from the apex to the middle of the edge stands for the way the face leans. It
        // doesn't depend on which way round the points run, so mirrored outlines are lit correctly
        // too.
        const float mx = (a.x + b.x) / 2 - apex.x, my = (a.y + b.y) / 2 - apex.y;
        // The floor of 0.001 keeps the divisions below finite when the middle of an edge falls on
        // the apex.
        const float len = std::max(0.001f, std::hypot(mx, my));
        // This is the dot product with (-0.6, -0.8), a vector of length 1 towards the upper left,
        // so it runs from -1 (turned away) to 1 (turned to the light). A face leaning straight up,
        // (0, -1), scores 0.8.
        const float facing = (-0.6f * mx - 0.8f * my) / len;
        // The brightness runs from 0.30 for a face turned away to 1.14 for one facing the light;
        // the upright face with 0.8 gets 0.72 + 0.336 = 1.056.
        const float k = 0.72f + 0.42f * facing;
        polygonShaded(c, {apex, a, b}, [=](float x, float y) {
            // t is 0 at the apex and 1 at the distance of the edge's middle. The corners lie
            // farther out than that, so the clamp holds them at 1.
            const float t = clamp01(std::hypot(x - apex.x, y - apex.y) / len);
            // The face fades from 1.18 k at the apex to 0.88 k at the edge. The white added next
            // is at most a quarter, and faces turned away from the light get none, because facing
            // is clamped at 0.
            Rgba col = scaled(base, k * (1.18f - 0.3f * t));
            return mix(col, rgb(1, 1, 1), 0.25f * clamp01(facing) * (1 - t));
        });
    }
    // The ridges wait until the faces are finished. Drawn along with them, each would be half
    // covered by the next face, which shares that edge.
    for (size_t i = 0; i < n; ++i)
        line(c, apex.x, apex.y, pts[i].x, pts[i].y, 0.8f,
             withAlpha(mix(base, rgb(1, 1, 1), 0.7f), ridge));
}

// A gold band along a closed outline.
void setting(Canvas& c, const std::vector<Pt>& pts, float width) {
    // Each edge gets a dark gold line and then a light one, less than half as wide and 0.4 higher,
    // so the band looks rounded and lit from above. The modulo joins the last point to the first.
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt a = pts[i], b = pts[(i + 1) % pts.size()];
        line(c, a.x, a.y, b.x, b.y, width, hex(0x8A6018));
        line(c, a.x, a.y - 0.4f, b.x, b.y - 0.4f, width * 0.45f, hex(0xF8DC80));
    }
}

// A glowing core: a small bright stone with light round it.
void core(Canvas& c, float x, float y, float r, Rgba col) {
    // The light has to go under the stone, and its radius is three times the stone's. Callers must
    // leave that much room: a core of radius 10 glows out to 30.
    glow(c, x, y, r * 3, withAlpha(col, 0.55f));
    gem(c, placed({{0, -1}, {0.8f, 0}, {0, 1}, {-0.8f, 0}}, x, y, r), {x, y},
        mix(col, rgb(1, 1, 1), 0.35f), 0.7f);
}

// A blade of crystal from `root` to `tip`, `width` across at its widest.
std::vector<Pt> shard(Pt root, Pt tip, float width, float widest = 0.35f) {
    // (nx, ny) is the blade's direction turned a quarter and cut to half the width. For root (0,
    // 0), tip (0, -10), width 4 and widest 0.35 it is (2, 0), so the side corners are (2, -3.5)
    // and (-2, -3.5). Root and tip must differ, since the length divides.
    const float dx = tip.x - root.x, dy = tip.y - root.y, len = std::hypot(dx, dy);
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const Pt w = {root.x + dx * widest, root.y + dy * widest};
    return {root, {w.x + nx, w.y + ny}, tip, {w.x - nx, w.y - ny}};
}

// The apex sits on the blade's axis at the same fraction as the widest point. Both calls must use
// the same `widest`, so that the four faces meet on the line between the two side corners.
void shardGem(Canvas& c, Pt root, Pt tip, float width, Rgba col, float widest = 0.35f) {
    const std::vector<Pt> s = shard(root, tip, width, widest);
    gem(c, s, {root.x + (tip.x - root.x) * widest, root.y + (tip.y - root.y) * widest}, col);
}

// Shardwing: a diamond body on four long blades that beat.
void ostrelShardwing(Canvas& m, float phase) {
    // In the painters `phase` counts one cycle from 0 to 1. Taking the sine of phase times 2 pi
    // brings the beat back at 1 to where it was at 0, so the last frame runs on into the first.
    const float beat = std::sin(phase * 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        // The two pairs move against each other. At beat 1 the upper blades stand at 1.25 rad and
        // the lower at 1.8, nearly together; at beat -1 they are at 0.65 and 2.2, spread wide.
        // Multiplying by side mirrors the angles, so both sides beat alike.
        const float a1 = side * (0.95f + 0.3f * beat), a2 = side * (2.0f - 0.2f * beat);
        shardGem(m, {kC + side * 6.f, kC - 6}, {kC + 54 * std::sin(a1), kC - 54 * std::cos(a1)}, 14,
                 hex(0xB080FF, 0.85f), 0.3f);
        shardGem(m, {kC + side * 6.f, kC + 8}, {kC + 42 * std::sin(a2), kC - 42 * std::cos(a2)}, 11,
                 hex(0x9060E0, 0.85f), 0.3f);
    }
    // The body comes after the blades because it has to hide their roots, which start 6 to either
    // side of the middle.
    const std::vector<Pt> body = {
        {kC, kC - 34}, {kC + 13, kC - 4}, {kC, kC + 36}, {kC - 13, kC - 4}};
    gem(m, body, {kC, kC - 4}, hex(0x7040D0));
    setting(m, body, 1.6f);
    core(m, kC, kC - 4, 6, hex(0xFFD060));
}

// Prism: a six-sided stone turning about its core, a ring of studs round it.
void ostrelPrism(Canvas& m, float phase) {
    // A sixth of a turn per cycle is enough: each corner ends where its neighbour began, and the
    // six-sided figure looks the same again. gem() lights the points after they are turned, so the
    // light stays in the upper left while the stone moves.
    const float turn = phase * kPi / 3;
    std::vector<Pt> hexagon, inner;
    for (int i = 0; i < 6; ++i) {
        const float a = turn + kPi / 3 * float(i);
        hexagon.push_back({kC + 40 * std::sin(a), kC - 40 * std::cos(a)});
        // The inner stone is turned by a further 30 degrees, so its corners point at the middles
        // of the outer stone's edges and the two sets of facets cross.
        inner.push_back({kC + 18 * std::sin(a + kPi / 6), kC - 18 * std::cos(a + kPi / 6)});
    }
    gem(m, hexagon, {kC, kC}, hex(0x40B8E8));
    setting(m, hexagon, 2.2f);
    gem(m, inner, {kC, kC}, hex(0x90F0FF));
    for (int i = 0; i < 6; ++i) {
        const float a = turn + kPi / 3 * float(i);
        // The stud starts at radius 38, inside the corner at 40, so that it overlaps the gold band
        // and looks fixed to it.
        shardGem(m, {kC + 38 * std::sin(a), kC - 38 * std::cos(a)},
                 {kC + 54 * std::sin(a), kC - 54 * std::cos(a)}, 9, hex(0xFFD870), 0.2f);
    }
    // The front spike shows where it faces.
    shardGem(m, {kC, kC - 30}, {kC, kC - 60}, 10, hex(0xFF6080), 0.25f);
    core(m, kC, kC, 7, hex(0xFFFFFF));
}

// Spire: a long lance head with a tail of loose shards swinging behind.
void ostrelSpire(Canvas& m, float phase) {
    // The tail is drawn before the head, which covers the top of the first shard. The swing grows
    // from 2.25 at the first shard to 9 at the last, and each lags 0.9 rad behind the one above,
    // so a wave runs down the tail. Shards are 14 long but set 12 apart, so they overlap.
    for (int i = 0; i < 4; ++i) {
        const float t = float(i + 1) / 4;
        const float sway = 9 * t * std::sin(phase * 2 * kPi + float(i) * 0.9f);
        const float y = kC + 10 + 12 * float(i);
        shardGem(m, {kC + sway, y}, {kC + sway * 1.3f, y + 14}, 12 - 2 * float(i),
                 hex(0xE05090, 0.9f), 0.5f);
    }
    const std::vector<Pt> head = {{kC, kC - 58},     {kC + 12, kC - 20}, {kC + 24, kC + 6},
                                  {kC + 8, kC + 2},  {kC, kC + 16},      {kC - 8, kC + 2},
                                  {kC - 24, kC + 6}, {kC - 12, kC - 20}};
    gem(m, head, {kC, kC - 14}, hex(0xF060A8));
    setting(m, head, 1.4f);
    core(m, kC, kC - 12, 5, hex(0xFFE0A0));
}

// Crescent: a horned blade whose horns close and open in front of it, cut
// in faces round the hollow it encloses.
void ostrelCrescent(Canvas& m, float phase) {
    // `open` runs from 0 to 1 and moves the horn tips from 1.6 to 1.9 rad either side of straight
    // down. The larger value carries the horns farther round the hollow, so at 1 their tips are
    // closer together.
    const float open = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    const float spread = 1.6f + 0.3f * open;
    const Pt hub = {kC, kC - 8};
    std::vector<Pt> outer, moon;
    for (int i = 0; i <= 12; ++i) {
        // Angles here start from straight down, as the y term adds the cosine. At a = 0 the point
        // is 50 below the hub, in the thick of the blade; beyond pi / 2 the points rise above the
        // hub.
        const float a = -spread + 2 * spread * float(i) / 12;
        outer.push_back({hub.x + 50 * std::sin(a), hub.y + 50 * std::cos(a)});
    }
    // The outline runs along the outer arc and back along the inner one. The way back leaves out
    // both ends, because there the factor f is 0.55 + 0.45 = 1 and the two arcs meet in a sharp
    // tip. At the middle f is 0.55, which makes the blade 22.5 thick.
    moon = outer;
    for (int i = 11; i >= 1; --i) {
        const float a = -spread + 2 * spread * float(i) / 12;
        const float f = 0.55f + 0.45f * (a / spread) * (a / spread);
        moon.push_back(
            {hub.x + (outer[size_t(i)].x - hub.x) * f, hub.y + (outer[size_t(i)].y - hub.y) * f});
    }
    const Rgba base = hex(0xE8A830);
    // gem() doesn't fit here: the hub lies outside the moon, and a fan of triangles from it would
    // fill the hollow. The shader imitates the facets by working out the light for sectors round
    // the hub.
    polygonShaded(m, moon, [=](float x, float y) {
        const float a = std::atan2(x - hub.x, y - hub.y);
        // Rounding the angle to the middle of a 0.4 rad sector makes the light constant within it,
        // like a flat face. An angle of 0.5 falls in sector 1 and is lit as 0.6.
        const float mid = (std::floor(a / 0.4f) + 0.5f) * 0.4f;
        const float facing = -0.6f * std::sin(mid) - 0.8f * std::cos(mid);
        const float r = std::hypot(x - hub.x, y - hub.y) / 50;
        // This splits the blade lengthwise into a dim inner and a bright outer bevel. The limit
        // lies about halfway between the two arcs: 0.78 at the middle, where the blade runs from
        // 0.55 to 1, and closing to 1 towards the horns.
        const float inner = r < 0.78f + 0.22f * (mid / spread) * (mid / spread) ? 0.75f : 1.1f;
        return scaled(base, (0.72f + 0.42f * facing) * inner);
    });
    setting(m, moon, 1.4f);
    for (int side = -1; side <= 1; side += 2) core(m, kC + side * 20.f, kC + 24, 4, hex(0xFF5030));
    core(m, kC, kC + 32, 6, hex(0xFFF0B0));
}

// Kite: a wide four-pointed kite whose wing points flex.
void ostrelKite(Canvas& m, float phase) {
    // Only the height of the wing points changes, by up to 7. The side stones sit at 30 of the 54
    // to the tip and follow with half the flex, so they stay in place on the bending wing.
    const float flex = 7 * std::sin(phase * 2 * kPi);
    const std::vector<Pt> kite = {{kC, kC - 44},      {kC + 54, kC - 6 + flex},
                                  {kC + 14, kC + 10}, {kC, kC + 48},
                                  {kC - 14, kC + 10}, {kC - 54, kC - 6 + flex}};
    gem(m, kite, {kC, kC - 4}, hex(0x30C888));
    setting(m, kite, 1.5f);
    for (int side = -1; side <= 1; side += 2)
        core(m, kC + side * 30.f, kC - 6 + flex * 0.5f, 3.5f, hex(0xD0FFE0));
    core(m, kC, kC - 6, 7, hex(0xFFE070));
}

// Star: five points turning round a staring core.
void ostrelStar(Canvas& m, float phase) {
    // A fifth of a turn brings each point to where the next one started, so the star closes its
    // cycle without a full turn.
    const float turn = phase * 2 * kPi / 5;
    std::vector<Pt> star;
    // Ten corners alternate between radius 56 for the points and 20 for the notches. Starting with
    // an even index puts a point straight up at phase 0.
    for (int i = 0; i < 10; ++i) {
        const float a = turn + kPi / 5 * float(i);
        const float r = i % 2 ? 20.f : 56.f;
        star.push_back({kC + r * std::sin(a), kC - r * std::cos(a)});
    }
    gem(m, star, {kC, kC}, hex(0xD02838));
    setting(m, star, 1.4f);
    ellipse(m, kC, kC, 15, 15, hex(0x200810));
    ellipse(m, kC, kC, 12, 12, hex(0xFFE8A0));
    // The absolute cosine has a period of 1 in phase, so this repeats with the cycle. The pupil is
    // at full height at phase 0 and shrinks to 0.6 of it, a height radius of 3.6, at phase 0.5.
    const float look = 0.6f + 0.4f * std::fabs(std::cos(phase * kPi));
    ellipse(m, kC, kC - 3, 5, 6 * look, hex(0x100408));
    ellipse(m, kC - 3, kC - 6, 2, 2, rgb(1, 1, 1));
}

// Trefoil: three spinning blades on a round hub.
void ostrelTrefoil(Canvas& m, float phase) {
    // A third of a turn takes each blade to the place of the next.
    const float turn = phase * 2 * kPi / 3;
    for (int i = 0; i < 3; ++i) {
        const float a = turn + 2 * kPi / 3 * float(i);
        const float b = a + 0.55f;
        // The corners are uneven on purpose of shape: the tip lies at radius 56, while the
        // shoulder at 40 follows 0.55 rad later, which gives the blade a swept edge on one side.
        // The inner corners at 12 and 14 lie under the hub of radius 17, drawn afterwards.
        const std::vector<Pt> blade = {
            {kC + 12 * std::sin(a - 0.6f), kC - 12 * std::cos(a - 0.6f)},
            {kC + 56 * std::sin(a), kC - 56 * std::cos(a)},
            {kC + 40 * std::sin(b), kC - 40 * std::cos(b)},
            {kC + 14 * std::sin(a + 0.9f), kC - 14 * std::cos(a + 0.9f)}};
        gem(m, blade, {kC + 30 * std::sin(a + 0.2f), kC - 30 * std::cos(a + 0.2f)}, hex(0x4868F0));
        setting(m, blade, 1.2f);
    }
    ellipse(m, kC, kC, 17, 17, hex(0x8A6018));
    gem(m, oval(kC, kC, 15, 15, turn, 8), {kC, kC}, hex(0x90B0FF));
    core(m, kC, kC, 5, hex(0xFFFFFF));
}

// Lantern: a gold cage with a floating core and stones hanging below.
void ostrelLantern(Canvas& m, float phase) {
    // One bob value moves the core, its glow and the hanging stones together, which keeps them in
    // step.
    const float bob = 3 * std::sin(phase * 2 * kPi);
    for (int i = -1; i <= 1; ++i) {
        // The offset of 1 rad for each stone keeps the three from swinging as one. The same sway
        // goes into the thread's lower end and the stone, and the stone starts 2 above that end,
        // so the two don't come apart.
        const float sway = 4 * std::sin(phase * 2 * kPi + float(i));
        line(m, kC + i * 14.f, kC + 22, kC + i * 16.f + sway, kC + 40 + bob, 1.2f, hex(0xC09040));
        shardGem(m, {kC + i * 16.f + sway, kC + 38 + bob}, {kC + i * 16.f + sway, kC + 56 + bob}, 9,
                 hex(0xD0B0FF), 0.3f);
    }
    const std::vector<Pt> cage = {
        {kC, kC - 50}, {kC + 34, kC - 12}, {kC, kC + 26}, {kC - 34, kC - 12}};
    // The fill is 45 per cent opaque, so the cage looks like tinted glass. The glow and the core
    // follow it and the bars, so they shine in front of both.
    polygon(m, cage, hex(0x402070, 0.45f));
    setting(m, cage, 2.4f);
    line(m, kC, kC - 50, kC, kC + 26, 1.6f, hex(0xC09040));
    line(m, kC - 34, kC - 12, kC + 34, kC - 12, 1.6f, hex(0xC09040));
    glow(m, kC, kC - 12 + bob, 30, rgb(1, 0.4f, 0.9f, 0.7f));
    core(m, kC, kC - 12 + bob, 10, hex(0xFF60D0));
}

// ---- Quessa: living shapes ----

// A round glossy body: lit from the upper left, darker towards the rim, a
// soft highlight.
Shader fleshy(Rgba base, float cx, float cy, float r) {
    // The shader copies its values, since it is used after this function has returned. r sets how
    // far the light reaches and need not match the outline being filled.
    return [=](float x, float y) {
        const float d = clamp01(std::hypot(x - cx, y - cy) / r);
        // l measures the distance from a lit point up and to the left of the centre. At the rim on
        // the far side l is held at 1 and d is 1, so the brightness falls to 1.25 - 0.7 - 0.2 =
        // 0.35.
        const float l = clamp01(std::hypot(x - (cx - 0.35f * r), y - (cy - 0.4f * r)) / (1.5f * r));
        Rgba c = scaled(base, 1.25f - 0.7f * l - 0.2f * d * d);
        // The highlight is a spot of radius 0.3 r. Squaring it softens its edge, and it reaches 60
        // per cent near-white at its centre.
        const float spec =
            clamp01(1 - std::hypot(x - (cx - 0.38f * r), y - (cy - 0.42f * r)) / (0.3f * r));
        return mix(c, rgb(1, 1, 0.92f), spec * spec * 0.6f);
    };
}

// The dark oval is larger by 1.6 both ways, so small and large bodies get the same rim. The
// shading ignores the angle, so turned petals and frills are still lit from the upper left.
void blob(Canvas& m, float cx, float cy, float rx, float ry, Rgba base, float angle = 0) {
    polygon(m, oval(cx, cy, rx + 1.6f, ry + 1.6f, angle), scaled(base, 0.25f));
    polygonShaded(m, oval(cx, cy, rx, ry, angle), fleshy(base, cx, cy, std::max(rx, ry)));
}

// The seed is fixed by the caller, so the spots fall in the same places in each frame and don't
// crawl while the creature moves.
void spots(Canvas& m, float cx, float cy, float r, int n, Rgba col, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        // The square root spreads the spots evenly over the area instead of crowding the middle.
        // It gives distances of 0.22 r to 0.77 r, and with the largest spot of 0.12 r added they
        // still end inside the body at 0.89 r.
        const float a = rng.uniform(0, 2 * kPi), d = std::sqrt(rng.uniform(0.05f, 0.6f)) * r;
        const float s = rng.uniform(0.06f, 0.12f) * r;
        ellipse(m, cx + d * std::cos(a), cy + d * std::sin(a), s, s, col);
    }
}

// `open` scales the heights and leaves the widths alone, so smaller values close the lids. The
// outline stays 1 wider than the eye at each value.
void eyeAt(Canvas& m, float x, float y, float r, float open = 1) {
    ellipse(m, x, y, r + 1, r * open + 1, hex(0x102010));
    ellipse(m, x, y, r, r * open, hex(0xFFF4C0));
    ellipse(m, x, y - r * 0.2f, r * 0.5f, r * 0.55f * open, hex(0x101008));
    ellipse(m, x - r * 0.3f, y - r * 0.4f, r * 0.22f, r * 0.22f * open, rgb(1, 1, 1));
}

// Urchin: a round body bristling with spines that pulse in and out.
void quessaUrchin(Canvas& m, float phase) {
    // The pulse goes inside another sine together with an offset per spine, so the lengths vary
    // between 45 and 55 out of step with each other yet still repeat with the cycle.
    const float pulse = std::sin(phase * 2 * kPi);
    for (int i = 0; i < 14; ++i) {
        const float a = 2 * kPi * float(i) / 14 + 0.1f;
        const float r = 50 + 5 * std::sin(pulse + float(i) * 1.7f);
        const float ca = std::cos(a), sa = std::sin(a);
        // Each spine is a triangle whose base, 10 across, lies at radius 22. The body of radius 28
        // is drawn later and hides the bases.
        polygon(m,
                {{kC + 22 * sa - 5 * ca, kC - 22 * ca - 5 * sa},
                 {kC + r * sa, kC - r * ca},
                 {kC + 22 * sa + 5 * ca, kC - 22 * ca + 5 * sa}},
                i % 2 ? hex(0xF08830) : hex(0xF8C040));
    }
    blob(m, kC, kC, 28, 28, hex(0x38A070));
    spots(m, kC, kC, 28, 7, hex(0x205838), 11);
    eyeAt(m, kC - 10, kC - 12, 6, 0.7f + 0.3f * pulse);
    eyeAt(m, kC + 10, kC - 12, 6, 0.7f + 0.3f * pulse);
}

// Seedpod: a fat teardrop that swims on two frills and a forked tail.
void quessaSeedpod(Canvas& m, float phase) {
    // One wave drives both movements: the two tail tips shift the same way while the notch stays
    // put, and the frills turn in mirror image because `side` multiplies their angle.
    const float wave = std::sin(phase * 2 * kPi);
    polygon(m,
            {{kC - 3, kC + 26},
             {kC - 20 - 6 * wave, kC + 58},
             {kC, kC + 44},
             {kC + 20 - 6 * wave, kC + 58},
             {kC + 3, kC + 26}},
            hex(0xE07040));
    for (int side = -1; side <= 1; side += 2)
        blob(m, kC + side * 28.f, kC + 6, 16, 7, hex(0xC8E060), side * (0.5f + 0.25f * wave));
    std::vector<Pt> drop;
    for (int i = 0; i < 32; ++i) {
        const float t = 2 * kPi * float(i) / 32;
        // The maximum with 0 leaves the upper half round, at radius 24, and stretches the lower
        // half. At the very bottom cos t is -1, so r = 24 * 1.55 = 37.2, while the width factor
        // below shrinks to 0.55; together they draw out the drop's lower end.
        const float r = 24 * (1 + 0.55f * std::max(0.f, -std::cos(t)) * std::fabs(std::cos(t)));
        drop.push_back({kC + 22 * std::sin(t) * (1 - 0.45f * std::max(0.f, -std::cos(t))),
                        kC + 2 - r * std::cos(t)});
    }
    polygon(m, grown(drop, {kC, kC}, 1.06f), hex(0x1A3818));
    polygonShaded(m, drop, fleshy(hex(0x70C048), kC, kC, 30));
    for (int i = 0; i < 4; ++i)
        line(m, kC - 14 + i * 9.f, kC - 6, kC - 10 + i * 7.f, kC + 22, 1.5f, hex(0x3C7028, 0.8f));
    eyeAt(m, kC, kC - 22, 7);
}

// Worm: a chain of round segments that wriggles, head first.
void quessaWorm(Canvas& m, float phase) {
    // The chain is drawn from the tail up, so each segment overlaps the one behind it and the head
    // ends on top.
    for (int i = 7; i >= 0; --i) {
        const float t = float(i) / 7;
        // The swing is multiplied by t, which is 0 at the head. The head therefore stays still,
        // and the eyes and the horn can be drawn at fixed places after the loop.
        const float x = kC + 16 * std::sin(phase * 2 * kPi + float(i) * 0.8f) * t;
        const float y = kC - 40 + 86 * t;
        const float r = 15 - 8 * t;
        blob(m, x, y, r, r * 0.85f, i % 2 ? hex(0xA050C0) : hex(0xC870D8));
        if (i > 0)
            for (int side = -1; side <= 1; side += 2)
                line(m, x + side * r * 0.8f, y, x + side * (r + 6), y + 4, 1.6f, hex(0x502860));
    }
    eyeAt(m, kC - 6, kC - 44, 4.5f);
    eyeAt(m, kC + 6, kC - 44, 4.5f);
    polygon(m, {{kC - 5, kC - 54}, {kC, kC - 62}, {kC + 5, kC - 54}}, hex(0xF8C040));
}

// Starfish: five round arms that curl, one reaching ahead.
void quessaStarfish(Canvas& m, float phase) {
    // The curl is small, at most 0.18 rad, but it is added again along the arm. Odd arms start
    // offset by +curl and gain twice that by the outermost ball, 3 curl in total; even arms start
    // at -curl and end at +curl.
    const float curl = 0.18f * std::sin(phase * 2 * kPi);
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * float(i) / 5 + curl * (i % 2 ? 1 : -1);
        // The balls run from the tip inwards, so those nearer the middle lie on top. Their radius
        // grows from 4 at distance 45 to 10.4 at distance 9, and the close spacing makes them read
        // as one tapering arm.
        for (int k = 5; k >= 1; --k) {
            const float d = 9.f * float(k), r = 12 - 1.6f * float(k);
            const float bend = a + curl * float(k) * 0.4f;
            blob(m, kC + d * std::sin(bend), kC - d * std::cos(bend), r, r, hex(0xF07850));
        }
    }
    blob(m, kC, kC, 17, 17, hex(0xF89060));
    spots(m, kC, kC, 17, 6, hex(0xFFE0A0), 23);
    ellipse(m, kC, kC, 6, 6, hex(0x602018));
}

// Batwing: scalloped wings stretched from a small furry body.
void quessaBatwing(Canvas& m, float phase) {
    // The beat reaches a part of the wing more strongly the farther out it lies: in full at the
    // tip, half at the upper bend and a quarter times k along the lower edge, so the point next to
    // the body stays still.
    const float beat = 12 * std::sin(phase * 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        std::vector<Pt> wing = {{kC + side * 8.f, kC - 14},
                                {kC + side * 34.f, kC - 24 - beat * 0.5f},
                                {kC + side * 58.f, kC - 6 - beat}};
        // The lower edge runs back from the tip in points 14 apart, at 52, 38, 24 and 10 from the
        // middle. Before each comes a notch 7 farther out and 10 higher, which makes the scallops.
        for (int k = 3; k >= 0; --k) {
            const float x = kC + side * (10 + 14 * float(k));
            const float y = kC + 18 - beat * 0.25f * float(k);
            wing.push_back({x + side * 7, y - 10});
            wing.push_back({x, y});
        }
        polygonShaded(m, wing, [=](float x, float y) {
            const float v = 0.5f + 0.5f * std::sin((x - kC) * 0.35f);
            return mix(hex(0x2A7898), hex(0x40B0C8), v * clamp01((y - kC + 30) / 50));
        });
        // The wing bones end at the lower points, so these formulas must stay the same as those
        // for x and y in the outline above, or the bones would miss the scallops when the wing
        // beats.
        for (int k = 0; k < 4; ++k)
            line(m, kC + side * 8.f, kC - 12, kC + side * (10 + 14 * float(k)),
                 kC + 18 - beat * 0.25f * float(k), 1.3f, hex(0x103848));
    }
    blob(m, kC, kC, 12, 18, hex(0x604038));
    for (int side = -1; side <= 1; side += 2)
        polygon(
            m,
            {{kC + side * 4.f, kC - 14}, {kC + side * 10.f, kC - 30}, {kC + side * 11.f, kC - 12}},
            hex(0x604038));
    ellipse(m, kC - 5, kC - 8, 3, 3, hex(0xFFA020));
    ellipse(m, kC + 5, kC - 8, 3, 3, hex(0xFFA020));
}

// Triplet: three eyes on stalks from one pulsing bulb.
void quessaTriplet(Canvas& m, float phase) {
    // The pulse runs from 0 to 1 and is used for both the size of the bulb and the strength of its
    // glow, so the bulb is brightest when it is largest.
    const float pulse = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * kPi * float(i) / 3;
        const float ex = kC + 38 * std::sin(a), ey = kC - 38 * std::cos(a);
        // Two lines on one path, 7 and then 4 wide, give the stalk a dark edge of 1.5 on both
        // sides. The inner ends disappear under the bulb, which is drawn last.
        line(m, kC, kC, ex, ey, 7, hex(0x406030));
        line(m, kC, kC, ex, ey, 4, hex(0x80B050));
        blob(m, ex, ey, 15, 15, hex(0xE8E0C0));
        // Adding i inside the cosine makes the eyes narrow at different times. The absolute value
        // repeats once per cycle, and the factor stays between 0.5 and 1.
        const float look = 0.5f + 0.5f * std::fabs(std::cos(phase * kPi + float(i)));
        ellipse(m, ex, ey - 3, 7, 7 * look, hex(0xE04020));
        ellipse(m, ex, ey - 3, 3, 3.5f * look, hex(0x100404));
    }
    blob(m, kC, kC, 16 + 3 * pulse, 16 + 3 * pulse, hex(0x88C050));
    glow(m, kC, kC, 14, rgb(1, 1, 0.6f, 0.5f * pulse));
}

// Nautilus: a coiled shell whose soft arms reach out ahead of it.
void quessaNautilus(Canvas& m, float phase) {
    // The arms are drawn first: they start 20 above the middle, while the shell reaches 30 above
    // it and covers their roots. The term (i - 2) * 4 spreads the tips, from -8 for the first arm
    // to 8 for the last.
    for (int i = 0; i < 5; ++i) {
        const float x0 = kC - 12 + 6 * float(i);
        const float sway = 5 * std::sin(phase * 2 * kPi + float(i));
        line(m, x0, kC - 20, x0 + sway + (float(i) - 2) * 4, kC - 52, 4, hex(0xE08878));
    }
    blob(m, kC, kC + 4, 34, 34, hex(0xF0D8A8));
    // The coil: stripes round the shell's centre, the chambers shrinking inwards.
    std::vector<Pt> spiral;
    for (int k = 0; k <= 60; ++k) {
        const float t = float(k) / 60 * 3.2f * kPi;
        // The radius shrinks by a constant ratio per turn, as in a real shell. Over 1.6 turns it
        // goes from 30 to 30 * exp(-1.61), about 6.
        const float r = 30 * std::exp(-0.16f * t);
        spiral.push_back({kC + 4 + r * std::sin(t), kC + 8 - r * std::cos(t)});
    }
    for (size_t k = 1; k < spiral.size(); ++k)
        line(m, spiral[k - 1].x, spiral[k - 1].y, spiral[k].x, spiral[k].y, 2.2f, hex(0x905830));
    // Each wall starts on the first turn of the spiral, so it must use the same decay of 0.16. As
    // the spiral shrinks the walls grow longer: 4 at the first, about 21.7 at the last.
    for (int k = 0; k < 9; ++k) {
        const float t = float(k) / 9 * 2 * kPi;
        line(m, kC + 4 + 30 * std::exp(-0.16f * t) * std::sin(t),
             kC + 8 - 30 * std::exp(-0.16f * t) * std::cos(t), kC + 4 + 34 * std::sin(t),
             kC + 8 - 34 * std::cos(t), 1.6f, hex(0xC07040, 0.8f));
    }
    eyeAt(m, kC - 16, kC - 22, 5);
    eyeAt(m, kC + 16, kC - 22, 5);
}

// Bloom: a flower of six petals turning round a glowing heart.
void quessaBloom(Canvas& m, float phase) {
    const float open = 0.5f + 0.5f * std::sin(phase * 2 * kPi);
    // With six like petals a sixth of a turn completes the cycle.
    const float turn = phase * kPi / 3;
    for (int i = 0; i < 6; ++i) {
        const float a = turn + kPi / 3 * float(i);
        const float d = 26 + 6 * open;
        // Passing a as the oval's angle points the long side of the petal away from the heart. The
        // petals move out from 26 to 32 and lengthen by 4 as they open.
        blob(m, kC + d * std::sin(a), kC - d * std::cos(a), 12, 22 + 4 * open, hex(0xF060A0), a);
        ellipse(m, kC + (d + 6) * std::sin(a), kC - (d + 6) * std::cos(a), 3, 3,
                hex(0xFFE0F0, 0.8f));
    }
    glow(m, kC, kC, 34, rgb(1, 0.9f, 0.3f, 0.6f));
    blob(m, kC, kC, 16, 16, hex(0xF8D040));
    spots(m, kC, kC, 14, 9, hex(0xB07010), 31);
}

// The first index is the edition and the second the design. Both the order of the rows and the
// order within them matter, because alien() looks painters up by number.
const Aliens::Painter kPainters[kEditionCount][Aliens::kDesignCount] = {
    {ostrelShardwing, ostrelPrism, ostrelSpire, ostrelCrescent, ostrelKite, ostrelStar,
     ostrelTrefoil, ostrelLantern},
    {quessaUrchin, quessaSeedpod, quessaWorm, quessaStarfish, quessaBatwing, quessaTriplet,
     quessaNautilus, quessaBloom},
};
// The entries stand in the same order as kPainters, so that a design's shots match its own
// colours. Moving a painter means moving its colour too.
const uint32_t kShots[kEditionCount][Aliens::kDesignCount] = {
    {0xC080FF, 0x60E8FF, 0xFF60B0, 0xFFC040, 0x40FFA0, 0xFF4050, 0x6080FF, 0xFF80E0},
    {0xFFA030, 0xC0FF40, 0xE080FF, 0xFF8060, 0x40E0FF, 0xFF5020, 0xFFD080, 0xFF60C0},
};

// ---- the fighters ----

struct Projection {
    // The ship is modelled in its own units: x to the right, y from the nose at -1 towards the
    // tail, z towards the viewer. (cx, cy) is the middle in pixels, size the pixels per unit, wide
    // an extra stretch for x, and cosT and sinT hold the angle of bank.
    float cx, cy, size, wide, cosT, sinT;
    // Banking turns the model about its nose-to-tail axis, so y is untouched. Flat parts grow
    // narrower by cosT, and raised ones slide sideways by z * sinT, which is why the cockpit
    // shifts across the hull as the ship rolls.
    Pt at(float x, float y, float z) const {
        return {cx + (x * cosT + z * sinT) * size * wide, cy + y * size};
    }
    std::vector<Pt> poly(std::initializer_list<std::array<float, 3>> pts) const {
        std::vector<Pt> out;
        for (const auto& p : pts) out.push_back(at(p[0], p[1], p[2]));
        return out;
    }
    // x changes its sign before the turn, not after it. The far side then banks with the ship, its
    // z offset moving it the same way as the near side; a mirrored picture would lean both blades
    // symmetrically.
    std::vector<Pt> mirrored(std::initializer_list<std::array<float, 3>> pts) const {
        std::vector<Pt> out;
        for (const auto& p : pts) out.push_back(at(-p[0], p[1], p[2]));
        return out;
    }
};

// Ostrel's fighter: a crystal lance with crescent blades whose tips reach
// forward past the cockpit, gold-edged.
void drawOstrelShip(Canvas& c, const Projection& p, float bank, Rgba hull, Rgba accent) {
    // Banking lights one side and dims the other. Level flight gives both 0.85; at bank 1 the left
    // drops to 0.5 and the right would be 1.2, which the clamp holds at 1.
    const float lightL = clamp01(0.85f - 0.35f * bank), lightR = clamp01(0.85f + 0.35f * bank);
    const std::initializer_list<std::array<float, 3>> blade = {
        {0.1f, -0.2f, 0.05f},  {0.55f, 0.0f, -0.05f},  {1.0f, -0.62f, -0.12f},
        {0.86f, 0.12f, -0.1f}, {0.55f, 0.62f, -0.04f}, {0.12f, 0.5f, 0.05f}};
    for (int side = -1; side <= 1; side += 2) {
        const std::vector<Pt> b = side < 0 ? p.mirrored(blade) : p.poly(blade);
        // The apex has to be mirrored by hand to go with the mirrored outline, since gem() needs
        // it inside the blade.
        const Pt apex = side < 0 ? p.at(-0.5f, 0.12f, 0) : p.at(0.5f, 0.12f, 0);
        gem(c, b, apex, scaled(hull, side < 0 ? lightL : lightR), 0.35f);
        // The constant keeps the gold visible on small ships: it is 0.86 wide at size 13 and 2.84
        // at size 112.
        setting(c, b, 0.6f + 0.02f * p.size);
    }
    // Tail spikes.
    for (int side = -1; side <= 1; side += 2)
        polygon(
            c,
            p.poly(
                {{side * 0.06f, 0.6f, 0.1f}, {side * 0.3f, 0.98f, 0}, {side * 0.12f, 0.8f, 0.1f}}),
            scaled(accent, 0.9f));
    // The lance lies at z = 0.2, above the blades, and is drawn over them, so in a bank it shifts
    // against them and shows depth.
    const std::vector<Pt> lance = p.poly({{0, -1.0f, 0.2f},
                                          {0.16f, -0.35f, 0.2f},
                                          {0.13f, 0.7f, 0.2f},
                                          {0, 0.9f, 0.2f},
                                          {-0.13f, 0.7f, 0.2f},
                                          {-0.16f, -0.35f, 0.2f}});
    gem(c, lance, p.at(0, -0.1f, 0.25f), accent, 0.5f);
    const Pt cp = p.at(0, -0.3f, 0.3f);
    gem(c, placed({{0, -1}, {0.55f, 0}, {0, 1}, {-0.55f, 0}}, cp.x, cp.y, 0.2f * p.size), cp,
        hex(0xFFE080), 0.7f);
    // The added 0.3 keeps the engine light from vanishing at small sizes; at size 13 it makes the
    // radius 1.04 + 0.3 = 1.34.
    const Pt n = p.at(0, 0.88f, 0.2f);
    ellipse(c, n.x, n.y, 0.08f * p.size + 0.3f, 0.06f * p.size + 0.3f, hex(0xFFB0FF), 0.7f);
}

// Quessa's fighter: two round hull pods on a broad wing, the cockpit bulb
// between them, coral fins and glowing pod ends.
void drawQuessaShip(Canvas& c, const Projection& p, float bank, Rgba hull, Rgba accent) {
    const float lightL = clamp01(0.85f - 0.35f * bank), lightR = clamp01(0.85f + 0.35f * bank);
    // The oval is built in ship units and each point is projected, so pods and bulb narrow and
    // shift with the bank. An ellipse drawn directly on the canvas would keep its width.
    auto ovalAt = [&](float x, float y, float z, float rx, float ry) {
        std::vector<Pt> pts;
        for (int i = 0; i < 24; ++i) {
            const float t = 2 * kPi * float(i) / 24;
            pts.push_back(p.at(x + rx * std::cos(t), y + ry * std::sin(t), z));
        }
        return pts;
    };
    // Wing: a broad curved bar from pod to pod.
    const std::vector<Pt> wing = p.poly({{-0.66f, 0.02f, 0},
                                         {0, -0.22f, 0.1f},
                                         {0.66f, 0.02f, 0},
                                         {0.66f, 0.42f, 0},
                                         {0, 0.3f, 0.1f},
                                         {-0.66f, 0.42f, 0}});
    polygon(c, wing, scaled(hull, 0.3f));
    polygonShaded(c, wing, [=](float x, float y) {
        // t runs from 0 at 0.2 units above the ship's middle to 1 at 0.4 below, shading the wing
        // from front to back. Left and right of the centre line take the light of their own side.
        const float t = clamp01((y - p.cy + 0.2f * p.size) / (0.6f * p.size));
        return scaled(hull, (x < p.cx ? lightL : lightR) * (1.05f - 0.4f * t));
    });
    for (int side = -1; side <= 1; side += 2) {
        const float light = side < 0 ? lightL : lightR;
        // Fins at the back of each pod.
        polygon(
            c,
            p.poly(
                {{side * 0.66f, 0.55f, 0}, {side * 1.0f, 0.98f, -0.1f}, {side * 0.62f, 0.85f, 0}}),
            scaled(accent, light));
        const std::vector<Pt> pod = ovalAt(side * 0.62f, 0.15f, 0, 0.2f, 0.78f);
        polygon(c, pod, scaled(hull, 0.25f));
        // fleshy() works in canvas pixels, so the centre is projected first and the radius
        // multiplied by the size.
        const Pt pc = p.at(side * 0.62f, 0.15f, 0);
        polygonShaded(c, pod, fleshy(scaled(hull, light), pc.x, pc.y, 0.6f * p.size));
        // The band reaches 0.19 either side of the pod's middle, a little less than the pod's half
        // width of 0.2.
        const float x0 = side * 0.62f - 0.19f, x1 = side * 0.62f + 0.19f;
        polygon(c, p.poly({{x0, 0.3f, 0}, {x1, 0.3f, 0}, {x1, 0.42f, 0}, {x0, 0.42f, 0}}),
                scaled(accent, light * 0.9f));
        const Pt tip = p.at(side * 0.62f, -0.55f, 0);
        ellipse(c, tip.x, tip.y, 0.09f * p.size + 0.3f, 0.1f * p.size + 0.3f, accent, 0.8f);
        const Pt end = p.at(side * 0.62f, 0.9f, 0);
        ellipse(c, end.x, end.y, 0.1f * p.size + 0.3f, 0.06f * p.size + 0.3f, hex(0xA0FFD0), 0.7f);
    }
    // The bulb comes after both pods and the wing, because it sits highest and overlaps the wing's
    // middle.
    const std::vector<Pt> bulb = ovalAt(0, -0.12f, 0.2f, 0.24f, 0.46f);
    polygon(c, bulb, scaled(hull, 0.25f));
    const Pt bc = p.at(0, -0.12f, 0.2f);
    polygonShaded(c, bulb, fleshy(hull, bc.x, bc.y, 0.45f * p.size));
    const Pt cp = p.at(0, -0.28f, 0.3f);
    ellipse(c, cp.x, cp.y, 0.13f * p.size + 0.3f, 0.2f * p.size, hex(0x402008), 0.8f);
    // The bright patch is moved up and to the left of the dark canopy, in keeping with the light
    // on the hull.
    ellipse(c, cp.x - 0.03f * p.size, cp.y - 0.05f * p.size, 0.07f * p.size + 0.2f, 0.1f * p.size,
            hex(0xFFB040), 0.8f);
}

void drawShip(Canvas& c, int edition, float cx, float cy, float size, float bank, Rgba hull,
              Rgba accent, float wide) {
    // Full bank, +1 or -1, turns the ship by 0.9 rad, where flat parts still keep about 62 per
    // cent of their width.
    const float turn = bank * 0.9f;
    const Projection p{cx, cy, size, wide, std::cos(turn), std::sin(turn)};
    if (edition == Ostrel)
        drawOstrelShip(c, p, bank, hull, accent);
    else
        drawQuessaShip(c, p, bank, hull, accent);
}

struct ShipColours {
    // Ostrel's ships use `hull` for the blades and `accent` for the lance; Quessa's use `hull` for
    // wing, pods and bulb and `accent` for fins, bands and pod tips.
    uint32_t hull, accent;
};
// The first index is the edition, the second the player's number, 0 or 1.
const ShipColours kShips[kEditionCount][2] = {
    {{0x9870E8, 0xE8C870}, {0x60A8F0, 0xF0E0A0}},
    {{0x88C8A0, 0xF0A020}, {0xB0B8C8, 0xE04070}},
};
// The stretch is limited by the cell of the ship sheet: at size 13 the half widths are 16.9 and
// 18.2, and the cell leaves 20 on each side.
const float kWide[kEditionCount] = {1.3f, 1.4f};

// ---- emblem pieces ----

// Ostrel's emblem: an eight-pointed crystal star, its long points cut in
// two faces, with a gold ring and stone at its heart.
void drawCompass(Canvas& c, float cx, float cy, float s, bool ink) {
    // The first pass draws the four long points at even i, the second the four short ones at odd
    // i, so the short points lie on top where they cross near the middle.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = pass; i < 8; i += 2) {
            const float a = kPi / 4 * float(i);
            const float r = i % 2 ? 0.62f * s : 0.98f * s, w = i % 2 ? 0.16f * s : 0.2f * s;
            const Pt tip = {cx + r * std::sin(a), cy - r * std::cos(a)};
            // l and rr lie to the left and right of the centre, at right angles to the point. With
            // the centre and the tip they split the point into two triangles, lit on one side and
            // dark on the other.
            const Pt l = {cx + w * std::sin(a - kPi / 2), cy - w * std::cos(a - kPi / 2)};
            const Pt rr = {cx + w * std::sin(a + kPi / 2), cy - w * std::cos(a + kPi / 2)};
            // Ink mode draws the bare shape in white. halo() reads just the coverage of such a
            // picture, so facets and gold would be wasted on it.
            if (ink) {
                polygon(c, {{cx, cy}, l, tip, rr}, rgb(1, 1, 1));
                continue;
            }
            const Rgba col = i % 2 ? hex(0xC050D0) : hex(0x7038D8);
            polygon(c, {{cx, cy}, l, tip}, scaled(mix(col, rgb(1, 1, 1), 0.3f), 1.1f));
            polygon(c, {{cx, cy}, tip, rr}, scaled(col, 0.6f));
            line(c, cx, cy, tip.x, tip.y, 1.2f, hex(0xFFF0C0, 0.8f));
            setting(c, {{cx, cy}, l, tip, rr}, 2.2f);
        }
    if (ink) {
        ring(c, cx, cy, 0.34f * s, 0.08f * s, rgb(1, 1, 1));
        return;
    }
    ring(c, cx, cy, 0.34f * s, 0.07f * s, hex(0xA07018));
    ring(c, cx, cy, 0.34f * s, 0.03f * s, hex(0xFFE090));
    gem(c, oval(cx, cy, 0.2f * s, 0.2f * s, kPi / 8, 8), {cx - 0.03f * s, cy - 0.04f * s},
        hex(0xFF70C8), 0.6f);
}

// Quessa's emblem: a round shield of twelve petals, its face a coral Q whose
// bowl rings the shield, so the fighter that lands in its middle leaves all
// of the letter in view. Gold rims the petals: the title lays a red light
// behind every emblem, and teal and green would sink into it.
void drawBloomShield(Canvas& c, float cx, float cy, float s, bool ink) {
    // The petals sit at 0.58 s with their long side pointing outwards, so with the gold rim they
    // reach 0.86 s and stay within the emblem.
    for (int i = 0; i < 12; ++i) {
        const float a = kPi / 6 * float(i);
        const float px = cx + 0.58f * s * std::sin(a), py = cy - 0.58f * s * std::cos(a);
        if (ink) {
            polygon(c, oval(px, py, 0.13f * s, 0.26f * s, a), rgb(1, 1, 1));
            continue;
        }
        // Three ovals of falling size leave a gold rim outside and a dark line inside it before
        // the glossy petal itself.
        polygon(c, oval(px, py, 0.15f * s, 0.28f * s, a), hex(0xFFE098));
        polygon(c, oval(px, py, 0.13f * s, 0.26f * s, a), hex(0x0C2418));
        polygonShaded(c, oval(px, py, 0.115f * s, 0.245f * s, a),
                      fleshy(i % 2 ? hex(0x68E8C0) : hex(0xB8F070), px, py, 0.25f * s));
    }
    if (ink) {
        ellipse(c, cx, cy, 0.56f * s, 0.56f * s, rgb(1, 1, 1));
        return;
    }
    ellipse(c, cx, cy, 0.57f * s, 0.57f * s, hex(0xFFE098));
    ellipse(c, cx, cy, 0.55f * s, 0.55f * s, hex(0x0C2418));
    polygonShaded(c, oval(cx, cy, 0.52f * s, 0.52f * s, 0, 48),
                  fleshy(hex(0x206858), cx, cy, 0.52f * s));
    // The letter: its bowl a thick ring, its tail a slanted stroke across the
    // ring's lower right, both outlined dark on the shield.
    const Shader coral = [=](float x, float y) {
        const float t = clamp01(((y - cy) + 0.3f * (x - cx)) / s * 0.9f + 0.5f);
        return mix(hex(0xFF9858), hex(0xC83020), t);
    };
    // The tail starts about 0.34 s from the middle, at the inner side of the bowl, and ends about
    // 0.76 s out, across the petals.
    const Pt t0 = {cx + 0.2f * s, cy + 0.28f * s}, t1 = {cx + 0.46f * s, cy + 0.6f * s};
    // `grow` widens the stroke on both sides and lengthens it at both ends by the same amount. The
    // dark outline is therefore the same stroke drawn with 0.025, and the letter itself with 0.
    auto tail = [&](float grow) {
        const float dx = t1.x - t0.x, dy = t1.y - t0.y, len = std::hypot(dx, dy);
        const float nx = -dy / len * (0.07f + grow) * s, ny = dx / len * (0.07f + grow) * s;
        const float ex = dx / len * grow * s, ey = dy / len * grow * s;
        return std::vector<Pt>{{t0.x + nx - ex, t0.y + ny - ey},
                               {t1.x + nx + ex, t1.y + ny + ey},
                               {t1.x - nx + ex, t1.y - ny + ey},
                               {t0.x - nx - ex, t0.y - ny - ey}};
    };
    ring(c, cx, cy, 0.4f * s, 0.15f * s, hex(0x200808));
    polygon(c, tail(0.025f), hex(0x200808));
    // The letter is put together on canvases of its own. Ring and tail are first joined into one
    // mask, then the gradient is cut to it, and the bevel follows. Beveling the parts singly would
    // leave an edge where the tail crosses the bowl.
    Canvas shape(c.w, c.h), letter(c.w, c.h);
    ring(shape, cx, cy, 0.4f * s, 0.11f * s, rgb(1, 1, 1));
    polygon(shape, tail(0), rgb(1, 1, 1));
    shade(letter, 0, 0, c.w, c.h, coral);
    clipTo(letter, shape);
    bevel(letter, 2, hex(0xFFE8C0, 0.9f), 0.45f);
    blit(c, letter, 0, 0);
}

// Ostrel's blade: a long crystal shard on a crescent guard.
void drawLance(Canvas& c, float cx, float cy, float s, bool ink) {
    // s is half the height: the tip stands at cy - s and the pommel ends at cy + 0.99 s, so the
    // weapon fills the size its caller asks for.
    const std::vector<Pt> blade = {{cx, cy - s},
                                   {cx + 0.09f * s, cy - 0.6f * s},
                                   {cx + 0.06f * s, cy + 0.4f * s},
                                   {cx - 0.06f * s, cy + 0.4f * s},
                                   {cx - 0.09f * s, cy - 0.6f * s}};
    std::vector<Pt> guard;
    // The guard is a closed band: the outer arc from left to right, then the inner arc back. In
    // the middle the arcs lie at 0.38 s and 0.42 s below the centre, so the band is 0.04 s thick
    // there.
    for (int i = 0; i <= 12; ++i) {
        const float a = -1.1f + 2.2f * float(i) / 12;
        guard.push_back({cx + 0.36f * s * std::sin(a), cy + 0.56f * s - 0.18f * s * std::cos(a)});
    }
    for (int i = 12; i >= 0; --i) {
        const float a = -1.1f + 2.2f * float(i) / 12;
        guard.push_back({cx + 0.26f * s * std::sin(a), cy + 0.5f * s - 0.08f * s * std::cos(a)});
    }
    const std::vector<Pt> grip = {{cx - 0.04f * s, cy + 0.46f * s},
                                  {cx + 0.04f * s, cy + 0.46f * s},
                                  {cx + 0.04f * s, cy + 0.84f * s},
                                  {cx - 0.04f * s, cy + 0.84f * s}};
    if (ink) {
        polygon(c, blade, rgb(1, 1, 1));
        polygon(c, guard, rgb(1, 1, 1));
        polygon(c, grip, rgb(1, 1, 1));
        ellipse(c, cx, cy + 0.9f * s, 0.09f * s, 0.09f * s, rgb(1, 1, 1));
        return;
    }
    gem(c, blade, {cx, cy - 0.55f * s}, hex(0xB090FF), 0.6f);
    line(c, cx, cy - 0.97f * s, cx, cy + 0.38f * s, 1.2f, hex(0xF0E8FF, 0.8f));
    // The gold darkens from the guard's highest line, 0.38 s below the centre, over the next 0.2
    // s. x plays no part, so that parameter has no name.
    polygonShaded(c, guard, [=](float, float y) {
        return mix(hex(0xFFE890), hex(0x9A6010), clamp01((y - cy - 0.38f * s) / (0.2f * s)));
    });
    polygon(c, grip, hex(0x301848));
    // The five windings run from 0.54 s to 0.80 s, inside the grip, and drop by 0.02 s from left
    // to right so that they look wound.
    for (int i = 0; i < 5; ++i) {
        const float v = cy + (0.54f + i * 0.065f) * s;
        line(c, cx - 0.04f * s, v, cx + 0.04f * s, v + 0.02f * s, 0.015f * s, hex(0xA07018));
    }
    gem(c, oval(cx, cy + 0.9f * s, 0.09f * s, 0.09f * s, 0, 6), {cx, cy + 0.9f * s}, hex(0xFF60C0),
        0.6f);
}

// Quessa's blade: a curved leaf with a midrib and veins on a wrapped stem.
void drawLeafBlade(Canvas& c, float cx, float cy, float s, bool ink) {
    // The outline goes down the right edge and back up the left. The sine makes the width 0 at
    // both ends, and the factor 0.6 + 0.4 t moves the widest part below the middle.
    std::vector<Pt> leaf;
    for (int i = 0; i <= 20; ++i) {
        const float t = float(i) / 20, y = cy - s + 1.42f * s * t;
        const float w = 0.17f * s * std::sin(t * kPi) * (0.6f + 0.4f * t);
        // The second term bends the whole leaf sideways by up to 0.05 s. The left edge, the
        // shading and the midrib repeat it, so a change to the curve has to be made in all of
        // these places.
        leaf.push_back({cx + w + 0.05f * s * std::sin(t * kPi * 1.3f), y});
    }
    for (int i = 20; i >= 0; --i) {
        const float t = float(i) / 20, y = cy - s + 1.42f * s * t;
        const float w = 0.17f * s * std::sin(t * kPi) * (0.6f + 0.4f * t);
        leaf.push_back({cx - w + 0.05f * s * std::sin(t * kPi * 1.3f), y});
    }
    const std::vector<Pt> stem = {{cx - 0.045f * s, cy + 0.4f * s},
                                  {cx + 0.045f * s, cy + 0.4f * s},
                                  {cx + 0.04f * s, cy + 0.86f * s},
                                  {cx - 0.04f * s, cy + 0.86f * s}};
    if (ink) {
        polygon(c, leaf, rgb(1, 1, 1));
        polygon(c, stem, rgb(1, 1, 1));
        ellipse(c, cx, cy + 0.42f * s, 0.2f * s, 0.06f * s, rgb(1, 1, 1));
        ellipse(c, cx, cy + 0.9f * s, 0.08f * s, 0.08f * s, rgb(1, 1, 1));
        return;
    }
    // The centre for growing is put near the leaf's own middle, 0.3 s above the weapon's, so the
    // dark rim comes out about even at tip and base.
    polygon(c, grown(leaf, {cx, cy - 0.3f * s}, 1.04f), hex(0x102010));
    polygonShaded(c, leaf, [=](float x, float y) {
        // t is worked back from y, and `side` is the distance from the midrib, about -1 at the
        // left edge and 1 at the right. The leaf gets darker downwards and to the right, with a
        // light sheen on the upper left.
        const float t = clamp01((y - cy + s) / (1.42f * s));
        const float side = (x - cx - 0.05f * s * std::sin(t * kPi * 1.3f)) / (0.17f * s);
        Rgba col = mix(hex(0xC8F070), hex(0x308850), clamp01(t * 0.8f + 0.3f * side + 0.2f));
        return mix(col, hex(0xFFFFE0), 0.35f * clamp01(-side) * (1 - t));
    });
    // The midrib is a chain of short upright strokes. 0.071 s is one twentieth of the leaf's 1.42
    // s, so each stroke ends at the height where the next begins.
    for (int i = 1; i < 20; ++i) {
        const float t = float(i) / 20, y = cy - s + 1.42f * s * t;
        const float mx = cx + 0.05f * s * std::sin(t * kPi * 1.3f);
        line(c, mx, y, mx, y + 0.071f * s, 0.018f * s, hex(0x205028));
        if (i % 3 == 0) {
            // The veins use 0.14 where the outline has 0.17, so they stop short of the edge at
            // each height.
            const float w = 0.14f * s * std::sin(t * kPi) * (0.6f + 0.4f * t);
            line(c, mx, y, mx + w, y - 0.06f * s, 0.01f * s, hex(0x305828, 0.8f));
            line(c, mx, y, mx - w, y - 0.06f * s, 0.01f * s, hex(0x305828, 0.8f));
        }
    }
    ellipse(c, cx, cy + 0.42f * s, 0.2f * s, 0.06f * s, hex(0xE07030), 1.5f);
    polygon(c, stem, hex(0x5A3418));
    for (int i = 0; i < 6; ++i) {
        const float v = cy + (0.48f + i * 0.065f) * s;
        line(c, cx - 0.045f * s, v, cx + 0.045f * s, v + 0.025f * s, 0.02f * s, hex(0xF0A040));
    }
    blob(c, cx, cy + 0.9f * s, 0.08f * s, 0.08f * s, hex(0xF06040));
}

// A white halo of an ink picture, as the additive glows want it.
Canvas halo(const Canvas& ink, int radius, float gain) {
    // Blurring thins the white out, so the gain lifts it again: with 1.3, parts that kept about 77
    // per cent or more come out fully opaque. The clamp keeps the result within range.
    const Canvas soft = blurred(ink, radius);
    Canvas c(soft.w, soft.h);
    for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = rgb(1, 1, 1, clamp01(soft.px[i].a * gain));
    return c;
}

// `size` is the full width; the drawing functions count from the middle outwards and take half of
// it.
void drawEmblem(Canvas& c, int edition, float cx, float cy, float size, bool ink) {
    if (edition == Ostrel)
        drawCompass(c, cx, cy, size / 2, ink);
    else
        drawBloomShield(c, cx, cy, size / 2, ink);
}

void drawBlade(Canvas& c, int edition, float cx, float cy, float size, bool ink) {
    if (edition == Ostrel)
        drawLance(c, cx, cy, size / 2, ink);
    else
        drawLeafBlade(c, cx, cy, size / 2, ink);
}

// ---- Ostrel's craft: bosses, mothership, money ships and the guard ----

// A ring of n points round (cx, cy), turned by `turn`, alternating between
// radii r1 and r2 (a star when they differ), squashed to `squash` vertically.
std::vector<Pt> starPoints(float cx, float cy, int n, float r1, float r2, float turn,
                           float squash = 1) {
    // For a regular star n must be even, with n / 2 points. With an odd n the last and the first
    // corner both get r1, which makes a lopsided stone, as the rock pickup uses. Equal radii give
    // a plain polygon for any n.
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        const float a = turn + 2 * kPi * float(i) / float(n), r = i % 2 ? r2 : r1;
        pts.push_back({cx + r * std::sin(a), cy - r * std::cos(a) * squash});
    }
    return pts;
}

// Hive: a crown of amber prisms round a violet heart, four blade wings beating.
void ostrelHiveBoss(Canvas& b, float phase) {
    const float cx = 128, cy = 60, beat = std::sin(phase * 2 * kPi);
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 2; ++i) {
            // The lower pair of wings hangs 0.45 rad farther round and is 15 per cent shorter. The
            // beat adds up to 0.12 rad outwards on both sides, since `side` multiplies the whole
            // angle.
            const float a = side * (1.2f + 0.45f * float(i) + 0.12f * beat);
            shardGem(b, {cx + side * 20.f, cy - 6 + 14.f * float(i)},
                     {cx + 118 * std::sin(a) * (1 - 0.15f * float(i)),
                      cy - 70 * std::cos(a) + 10.f * float(i)},
                     22 - 6 * float(i), hex(i ? 0x9868E0 : 0xB890FF, 0.9f), 0.3f);
        }
    for (int i = 0; i < 7; ++i) {
        // The half step centres the seven prisms about straight up: i = 3 gives 0, while i = 0 and
        // i = 6 give -1.35 and 1.35 rad.
        const float a = kPi * (0.5f + float(i)) / 7 - kPi / 2;
        shardGem(b, {cx + 30 * std::sin(a), cy - 22 * std::cos(a)},
                 {cx + 58 * std::sin(a), cy - 52 * std::cos(a)}, 14, hex(0xE8A830), 0.3f);
    }
    // The heart follows the wings and the crown, to cover their roots. Equal radii turn
    // starPoints() into a hexagon here, and the turn of pi / 6 sets it on a flat side.
    const std::vector<Pt> heart = starPoints(cx, cy + 6, 6, 40, 40, kPi / 6, 0.9f);
    gem(b, heart, {cx - 4, cy + 2}, hex(0x7040D0));
    setting(b, heart, 2.4f);
    shardGem(b, {cx, cy + 30}, {cx, cy + 62}, 16, hex(0xFF6090), 0.25f);
    core(b, cx, cy + 4, 9 + 2 * beat, hex(0xFFE070));
}

// Mothership: a wide cut lens whose rim of lights runs round.
void ostrelMotherBoss(Canvas& b, float phase) {
    const float cx = 128, cy = 58;
    const std::vector<Pt> lens = starPoints(cx, cy, 10, 118, 104, 0, 0.42f);
    gem(b, lens, {cx - 10, cy - 6}, hex(0x5060C8));
    setting(b, lens, 2.6f);
    const std::vector<Pt> dome = starPoints(cx, cy - 2, 8, 46, 46, kPi / 8, 0.7f);
    gem(b, dome, {cx - 6, cy - 10}, hex(0x60D8F0));
    setting(b, dome, 1.8f);
    for (int i = 0; i < 12; ++i) {
        // In one cycle the lights move on by three places of twelve. As every third light is lit,
        // the pattern then matches the one at phase 0, though no light has gone all the way round.
        const float t = 2 * kPi * (float(i) + phase * 3) / 12;
        const float x = cx + 92 * std::sin(t), y = cy + 34 * std::cos(t);
        // Lights with a cosine below -0.3 are on the far, upper side of the rim and are left out,
        // so the ring seems to pass behind the dome.
        if (std::cos(t) < -0.3f) continue;
        const bool on = (i + int(phase * 12)) % 3 == 0;
        core(b, x, y, on ? 4.5f : 3, on ? hex(0xFFF0A0) : hex(0xC050D0));
    }
    for (int side = -1; side <= 1; side += 2)
        shardGem(b, {cx + side * 50.f, cy + 30}, {cx + side * 58.f, cy + 64}, 12, hex(0xE8A830),
                 0.3f);
    core(b, cx, cy + 42, 7, hex(0xFF5080));
}

// Kraken: a violet star whose arms trail chains of small stones.
void ostrelKrakenBoss(Canvas& b, float phase) {
    const float cx = 128, cy = 40;
    for (int i = 0; i < 6; ++i) {
        // The six arms start symmetrically, from -65 to 65 in steps of 26, and spread by up to 1.9
        // times that on the way down.
        const float base = (float(i) - 2.5f) * 26;
        Pt prev = {cx + base * 0.8f, cy + 10};
        for (int k = 1; k <= 5; ++k) {
            const float t = float(k) / 5;
            // The swing grows with t, so the arm is calm at the body and moves by up to 10 at its
            // end. The offset of 0.7 per stone sends a wave along the arm, and i keeps the arms
            // out of step.
            const float x = cx + base * (1 + 0.9f * t) +
                            10 * t * std::sin(phase * 2 * kPi + float(k) * 0.7f + float(i));
            const float y = cy + 20 + 12 * float(k);
            // Each stone hangs from the one above on a gold thread.
            line(b, prev.x, prev.y, x, y, 1.6f, hex(0xD8A840));
            gem(b, starPoints(x, y, 4, 9 - 4 * t, 7 - 3 * t, 0), {x - 1, y - 1},
                hex(k % 2 ? 0xD050C0 : 0xFFB0E0));
            // The next thread starts where this stone hangs, which keeps the chain closed while it
            // swings.
            prev = {x, y};
        }
    }
    // Ten alternating corners make a five-pointed star, flattened to 0.6 of its height. It is
    // drawn after the arms and hides where they start.
    const std::vector<Pt> body = starPoints(cx, cy, 10, 70, 34, 0, 0.6f);
    gem(b, body, {cx - 6, cy - 4}, hex(0xA030B0));
    setting(b, body, 2);
    for (int side = -1; side <= 1; side += 2)
        core(b, cx + side * 22.f, cy + 6 + 2 * std::sin(phase * 2 * kPi), 6, hex(0x80FFF0));
}

// Fortress: a wall of tall prisms on a gold-set keel, its guns glowing in turn.
void ostrelFortressBoss(Canvas& b, float phase) {
    const float cx = 128, cy = 56;
    const std::vector<Pt> keel = {{cx - 112, cy - 10},
                                  {cx + 112, cy - 10},
                                  {cx + 80, cy + 30},
                                  {cx, cy + 44},
                                  {cx - 80, cy + 30}};
    gem(b, keel, {cx, cy + 4}, hex(0x9A3828));
    setting(b, keel, 2.4f);
    for (int i = -4; i <= 4; ++i) {
        // The prisms are tallest in the middle and fall off evenly: 48 at i = 0, 34 at i = -4 and
        // 4.
        const float x = cx + float(i) * 24, h = 34 + 14 * float(4 - std::abs(i)) / 4;
        shardGem(b, {x, cy + 6}, {x, cy - h}, 16, hex(i % 2 ? 0xE05838 : 0xF09048), 0.35f);
    }
    for (int i = -2; i <= 2; ++i) {
        const float x = cx + float(i) * 30;
        shardGem(b, {x, cy + 26}, {x, cy + 62}, 10, hex(0xE8C060), 0.3f);
        // The phase is cut into four steps, and in alternate steps the guns at even and at odd
        // places glow. The test against 0 also works for negative i, where the remainder may be
        // -1.
        if ((i + int(phase * 4)) % 2 == 0) core(b, x, cy + 58, 5, hex(0xFFB040));
    }
    core(b, cx, cy + 8, 8, hex(0xFF4030));
}

// Ostrel's mothership: a violet gem saucer with a gold rim of running lights.
void ostrelMothership(Canvas& c, float cx, float cy, int frame) {
    const std::vector<Pt> hull = starPoints(cx, cy + 4, 12, 46, 40, 0, 0.36f);
    gem(c, hull, {cx - 6, cy}, hex(0x6848C8));
    setting(c, hull, 1.6f);
    const std::vector<Pt> dome = starPoints(cx, cy - 4, 6, 18, 18, kPi / 6, 0.8f);
    gem(c, dome, {cx - 3, cy - 8}, hex(0xF070C0));
    for (int i = 0; i < 8; ++i) {
        // The lights go once round in 24 frames. `lit` moves in steps of three frames, and 24
        // divides by 3, so the sheet closes without a jump.
        const float a = (float(i) / 8 + float(frame) / 24) * 2 * kPi;
        // The ones on the far side, where the sine is below -0.2, are hidden behind the hull.
        if (std::sin(a) < -0.2f) continue;
        const bool lit = (i + frame) % 3 == 0;
        core(c, cx + std::cos(a) * 36, cy + 8 + std::sin(a) * 8, lit ? 2.4f : 1.6f,
             lit ? hex(0xFFF0A0) : hex(0x60D8FF));
    }
    shardGem(c, {cx, cy + 14}, {cx, cy + 26}, 8, hex(0xE8A830), 0.3f);
}

// Ostrel's money ship: a gold-set citrine cut in a star, its points turning.
void ostrelMoneyship(Canvas& c, int frame) {
    // The 16 alternating corners make eight points, pi / 4 apart. Ten frames turn the star by just
    // that, so frame 10 would equal frame 0. The inner octagon turns the other way by the same
    // angle and closes too.
    const float turn = float(frame) / 10 * kPi / 4;
    const std::vector<Pt> star = starPoints(64, 64, 16, 54, 38, turn);
    gem(c, star, {58, 58}, hex(0xF0B830));
    setting(c, star, 2);
    const std::vector<Pt> inner = starPoints(64, 64, 8, 24, 24, -turn);
    gem(c, inner, {60, 60}, hex(0xFFE890));
    setting(c, inner, 1.4f);
    core(c, 64, 64, 8, hex(0xFFFFFF));
}

// Ostrel's money sucker: a flat green crystal with a gold maw that opens.
void ostrelMoneysucker(Canvas& c, int frame) {
    const float open = 0.5f + 0.5f * std::sin(float(frame) / 11 * 2 * kPi);
    // The wings flap twice for one opening of the maw; both are whole numbers of waves over the 11
    // frames, so the sheet repeats.
    const float flap = 4 * std::sin(float(frame) / 11 * 4 * kPi);
    for (int side = -1; side <= 1; side += 2)
        shardGem(c, {64 + side * 16.f, 20}, {64 + side * 60.f, 6 - flap}, 12, hex(0x40C890, 0.9f),
                 0.3f);
    const std::vector<Pt> body = {{64, 2}, {92, 14}, {84, 38}, {64, 48}, {44, 38}, {36, 14}};
    gem(c, body, {60, 16}, hex(0x30A070));
    setting(c, body, 1.4f);
    for (int side = -1; side <= 1; side += 2) core(c, 64 + side * 12.f, 16, 3, hex(0xFF5060));
    // The maw is a dark hexagon whose radius goes from 6 closed to 12 open. Being redrawn with its
    // gold band at each size, it keeps the same line width throughout.
    const std::vector<Pt> maw = starPoints(64, 34, 6, 6 + 6 * open, 6 + 6 * open, 0, 0.6f);
    gem(c, maw, {64, 34}, hex(0x201020));
    setting(c, maw, 1.2f);
}

// Ostrel's guard: two kite shields of crystal round a blue stone.
void ostrelGuard(Canvas& c, int frame) {
    const float beat = std::sin(float(frame) / 10 * 2 * kPi);
    for (int side = -1; side <= 1; side += 2) {
        // Just the upper outer corner moves with the beat, so the shields flex while their inner
        // edges stay by the stone.
        const std::vector<Pt> shield = {{64 + side * 10.f, 8},
                                        {64 + side * 58.f, 2 - 4 * beat},
                                        {64 + side * 50.f, 40},
                                        {64 + side * 14.f, 56}};
        gem(c, shield, {64 + side * 32.f, 24}, hex(0x8878D8));
        setting(c, shield, 1.4f);
    }
    // With four corners and two radii starPoints() gives an upright diamond: 28 up and down, 14 to
    // the sides.
    const std::vector<Pt> heart = starPoints(64, 32, 4, 28, 14, 0);
    gem(c, heart, {62, 28}, hex(0x5090F0));
    setting(c, heart, 1.6f);
    core(c, 64, 32, 6 + beat, hex(0xC0F0FF));
}

// Ostrel's shots: every shot of the sheet a cut stone in its own colour,
// a chain of stones for a beam, a star for plasma, a spear for an arrow.
void ostrelShot(Canvas& cell, const Art::ShotCell& s) {
    const float w = float(s.w), h = float(s.h), cx = w / 2;
    const Rgba col = mix(hex(s.colour), rgb(1, 1, 1), 0.15f);
    // `lean` moves the top corner right and the bottom one left by the same amount, which slants
    // the stone round its middle. The side corners sit a little above the middle, so the longer
    // facets point down.
    auto rhomb = [&](float x, float y, float rw, float rh, float lean) {
        const std::vector<Pt> pts = {{x + lean, y - rh},
                                     {x + rw, y - rh * 0.2f},
                                     {x - lean, y + rh},
                                     {x - rw, y - rh * 0.2f}};
        gem(cell, pts, {x - rw * 0.2f, y - rh * 0.3f}, col, 0.6f);
    };
    switch (s.style) {
        case Art::Shot::Pellet:
        case Art::Shot::Bolt:
        case Art::Shot::Needle:
            rhomb(cx, h / 2, cx, h / 2, 0);
            break;
        case Art::Shot::Slant:
            // Frame 0 stands upright. The width is cut to 0.7 of the cell's half, leaving room for
            // the slant: at frame 1 the top corner is at 1.6 cx, still inside the 2 cx of the
            // cell.
            rhomb(cx, h / 2, cx * 0.7f, h / 2, float(s.frame) * cx * 0.6f);
            break;
        case Art::Shot::Twin:
            rhomb(2.5f, h / 2, 2.5f, h / 2, 0);
            rhomb(w - 2.5f, h / 2, 2.5f, h / 2, 0);
            break;
        case Art::Shot::Orb: {
            const float r = std::min(w, h) / 2 - 0.3f;
            gem(cell, starPoints(cx, h / 2, 6, r, r, float(s.frame) * 0.3f), {cx - 1, h / 2 - 1},
                col, 0.6f);
            break;
        }
        case Art::Shot::Plasma:
        case Art::Shot::BigPlasma: {
            // The radius is held to 0.4 h because the centre lies at 0.42 h; a star of the
            // greatest size then ends 0.02 h below the top edge.
            const float r = std::min(w, h * 0.8f) / 2;
            glow(cell, cx, h * 0.42f, r * 1.1f, withAlpha(col, 0.5f));
            gem(cell, starPoints(cx, h * 0.42f, 8, r, r * 0.4f, float(s.frame) * 0.4f),
                {cx, h * 0.42f}, col, 0.7f);
            core(cell, cx, h * 0.42f, r * 0.25f, rgb(1, 1, 1));
            break;
        }
        case Art::Shot::Laser:
            // Stones strung along the beam, their light running with the frame.
            for (float y = w * 0.7f; y < h; y += w * 1.3f) {
                // The light wave is made by width: k runs between 0.6 and 1 down the beam. Each
                // stone is 1.3 w high, the same as the step between them, so the stones touch at
                // their tips and the beam has no gaps.
                const float k = 0.8f + 0.2f * std::sin(y * 0.3f + float(s.frame) * 1.6f);
                rhomb(cx, y, cx * 0.8f * k, w * 0.65f, 0);
            }
            break;
        case Art::Shot::Fireball:
            // The trail starts with the farthest and smallest spark, at 0.96 h, and comes up to
            // 0.62 h. The remainder gives each a lean of -1, 0 or 1 that changes with the frame,
            // so the tail flickers.
            for (int i = 3; i >= 1; --i)
                rhomb(cx, h * (0.45f + 0.17f * float(i)), w * 0.22f * (1 - 0.2f * float(i)),
                      h * 0.07f, float((s.frame + i) % 3 - 1));
            shardGem(cell, {cx, h * 0.6f}, {cx, 0.5f}, w * 0.85f, col, 0.6f);
            break;
        case Art::Shot::Arrow:
            // The tip is at the top, as arrows fly upwards in the cell. The two barbs start at 0.3
            // h and sweep back to 0.5 h, ending 1 inside the cell's edges.
            shardGem(cell, {cx, h}, {cx, 0}, w * 0.4f, col, 0.3f);
            for (int side = -1; side <= 1; side += 2)
                shardGem(cell, {cx, h * 0.3f}, {cx + float(side) * (w / 2 - 1), h * 0.5f}, 4,
                         hex(0xE8C060), 0.3f);
            break;
    }
}

// Ostrel's pickups: cut stones in each pickup's colour with its label, coins
// and letters as gold-set diamonds that turn, bombs as dark prisms, the rock
// as a raw crystal with a trail.
void ostrelBonus(Canvas& cell, const Art::BonusIcon& b, int f) {
    const Rgba col = hex(b.colour);
    // The label is drawn twice, a dark copy one pixel right and down and then the white one, so it
    // stays readable on stones of light and dark colours.
    auto label = [&](float x, float wide, float cap) {
        textBox(cell, bold(), b.label, x + 1, 5, wide, 11, cap, flat(hex(0x101018)), 1.2f);
        textBox(cell, bold(), b.label, x, 4, wide, 11, cap, flat(hex(0xFFFFFF)), 1.2f);
    };
    // Labels of more than two letters get smaller type to fit the stone. The length is read for
    // each look, so the label has to be a real string even if it is empty.
    const float cap = std::string(b.label).size() > 2 ? 5.5f : 8;
    switch (b.look) {
        case Art::BonusIcon::Orb: {
            // The round stone doesn't turn; its apex wanders from 7 to 13 and back over ten
            // frames, and the facets' light moves with it.
            const float lx = 10 + 3 * std::cos(float(f) / 10 * 2 * kPi);
            const std::vector<Pt> stone = starPoints(10, 10, 8, 9.6f, 9.6f, kPi / 8);
            gem(cell, stone, {lx, 8}, col, 0.55f);
            setting(cell, stone, 0.9f);
            label(2, 15, cap);
            break;
        }
        case Art::BonusIcon::Coin:
        case Art::BonusIcon::Letter: {
            // The stone turns by changing its width: k scales the side corners about x = 10, while
            // top and bottom stay where they are.
            const float k = Art::spinWidth(f);
            const std::vector<Pt> stone = {
                {10, 0.5f}, {10 + 9.5f * k, 10}, {10, 19.5f}, {10 - 9.5f * k, 10}};
            gem(cell, stone, {10 - 2 * k, 8}, col, 0.5f);
            setting(cell, stone, 0.8f);
            // The label is left out once the stone is nearly edge-on. It narrows with k, and at
            // 0.45 just 6.3 pixels would be left for it.
            if (k > 0.45f) {
                const Rgba ink = b.look == Art::BonusIcon::Letter ? hex(0x700818) : hex(0x402004);
                textBox(cell, bold(), b.label, 10 - 7 * k, 4, 14 * k, 12,
                        std::string(b.label).size() > 2 ? 5 : 8, flat(ink), 1.2f);
            }
            break;
        }
        case Art::BonusIcon::Bomb: {
            const std::vector<Pt> prism = starPoints(10, 11.5f, 6, 8, 8, 0);
            gem(cell, prism, {9, 10}, hex(0x403058), 0.5f);
            setting(cell, prism, 0.8f);
            shardGem(cell, {12, 5}, {16, 1.5f}, 2.5f, hex(0xE8C060), 0.3f);
            // The spark at the end of the fuse changes its radius between 3, 4 and 5 over the
            // frames.
            glow(cell, 16.5f, 2, 3 + float(f % 3), withAlpha(hex(0xFFC040), 0.9f));
            // A bomb without a label shows a star instead of a blank face.
            textBox(cell, bold(), *b.label ? b.label : "*", 4, 6, 12, 11, 7, flat(col), 1.2f);
            break;
        }
        case Art::BonusIcon::Rock:
            // Two embers trail up and to the right, at (11.5, 8) and (15, 4), and are drawn first
            // so that the rock covers the nearer one.
            for (int i = 1; i <= 2; ++i)
                gem(cell,
                    starPoints(8 + 3.5f * float(i), 12 - 4 * float(i), 4, 2.5f, 2, 0.3f * float(f)),
                    {8 + 3.5f * float(i), 12 - 4 * float(i)}, hex(0xFF9040), 0.5f);
            gem(cell, starPoints(8, 13, 5, 6.5f, 5, 0.2f * float(f)), {7, 12}, hex(0xC07040), 0.5f);
            break;
    }
}

// Ostrel's boss shots: a six-cut stone that flashes, and for the volley a
// three-bladed shard spinning.
void ostrelBossShots(Canvas& s, uint32_t colour) {
    const Rgba col = hex(colour);
    for (int f = 0; f < 4; ++f) {
        // The four frames stand side by side, 32 apart. Odd frames are larger, 7.5 against 6, and
        // a fifth lighter, which makes the stone flash.
        const float cx = 32 * f + 16.f, cy = 80, r = 6 + float(f % 2) * 1.5f;
        glow(s, cx, cy, 12, withAlpha(col, 0.45f));
        gem(s, starPoints(cx, cy, 6, r, r, float(f) * 0.25f), {cx - 1, cy - 1},
            mix(col, rgb(1, 1, 1), 0.2f * float(f % 2)), 0.7f);
    }
    for (int f = 0; f < 6; ++f) {
        // The places of the volley's frames come from tables in Aliens, and 16 is added to get
        // from a corner to the middle.
        const float cx = Aliens::kVolleyX[f] + 16.f, cy = Aliens::kVolleyY[f] + 16.f;
        glow(s, cx, cy, 12, withAlpha(col, 0.45f));
        for (int k = 0; k < 3; ++k) {
            // Each frame turns the shot by pi / 9, or 20 degrees. Six frames make 120 degrees, the
            // angle between two blades, so the spin has no break.
            const float a = kPi / 9 * float(f) + 2 * kPi / 3 * float(k);
            shardGem(s, {cx, cy}, {cx + 11 * std::sin(a), cy - 11 * std::cos(a)}, 6, col, 0.35f);
        }
        core(s, cx, cy, 2.5f, rgb(1, 1, 1));
    }
}

// Ostrel's rocket: a crystal lance on two shards swept back from its waist, a violet flame of
// light behind it; `a` turns it from nose-up, `f` is the flame's frame.
void ostrelRocket(Canvas& cell, float a, int f) {
    const float ca = std::cos(a), sa = std::sin(a);
    // `at` turns points given nose-up about (0, 0) and moves them to the middle of the 24-pixel
    // cell. For a = pi / 2 the nose (0, -10) lands at (22, 12), pointing right. It takes the
    // points by value because it changes them.
    auto at = [&](std::vector<Pt> pts) {
        for (Pt& p : pts) p = {12 + p.x * ca - p.y * sa, 12 + p.x * sa + p.y * ca};
        return pts;
    };
    const float flame = 3 + float(f) * 1.6f;
    // The glow sits at (0, 6) in the rocket's own frame, with the turn written out; the small core
    // further down does the same for (0, -5.5).
    glow(cell, 12 - 6 * sa, 12 + 6 * ca, 4 + float(f), withAlpha(hex(0xC080FF), 0.7f));
    polygon(cell, at({{-2.6f, 5.5f}, {0, 5 + flame}, {2.6f, 5.5f}, {0, 3}}), hex(0xB070FF));
    polygon(cell, at({{-0.8f, 4}, {0, 4 + flame * 0.6f}, {0.8f, 4}}), hex(0xF0E0FF));
    for (int side = -1; side <= 1; side += 2) {
        const std::vector<Pt> fin =
            at(shard({float(side) * 1.5f, -0.5f}, {float(side) * 6.5f, 3}, 3.2f, 0.35f));
        // Taking the root as apex leaves two faces without area, so the fin shows just the two
        // along its outer edges.
        gem(cell, fin, fin[0], hex(0xE8C060), 0.5f);
    }
    const std::vector<Pt> body = at(shard({0, 5}, {0, -10}, 7, 0.45f));
    // The apex is turned along with the body, but gem() lights the finished points. The rocket is
    // therefore lit from the upper left in each of its headings.
    gem(cell, body, at({{-0.6f, -1.5f}})[0], hex(0xB8A8F0), 0.6f);
    core(cell, 12 + 5.5f * sa, 12 - 5.5f * ca, 1.1f, hex(0xFF80D0));
}

// Ostrel's beam: a column of crystal links in violet light, two links to
// the picture so that beams stacked end to end run on unbroken.
Canvas ostrelBeam() {
    Canvas c(64, 70);
    // The light column starts above the canvas and ends below it, so its fading ends fall outside
    // and stacked beams show no dim seam.
    glowLine(c, 32, -20, 32, 90, 30, withAlpha(hex(0x8060FF), 0.5f));
    // Links stand at 0, 35 and 70, each 35 high. The first and the last are cut in half by the
    // canvas edges, and these halves complete each other when one picture follows another.
    for (int i = 0; i < 3; ++i) {
        const float y = 35 * float(i);
        const std::vector<Pt> link = {{32, y - 17.5f}, {44, y - 6}, {40, y + 9},
                                      {32, y + 17.5f}, {24, y + 9}, {20, y - 6}};
        gem(c, link, {29, y - 3}, hex(0x9C88FF), 0.6f);
    }
    glowLine(c, 32, 0, 32, 70, 5, withAlpha(hex(0xF0E8FF), 0.8f));
    return c;
}

// A money stone of Ostrel: a six-sided crystal pointed at both ends,
// turning about its upright axis (phase 0..1) as its light moves across.
void moneyStone(Canvas& c, float cx, float cy, float w, float h, Rgba col, float phase,
                float ridge) {
    // The width follows the turn but doesn't drop below 0.3, so the stone keeps a visible body
    // when edge-on at phase 0.5. The absolute cosine repeats once per cycle.
    const float k = 0.3f + 0.7f * std::fabs(std::cos(phase * kPi));
    const float hw = w / 2 * k, hh = h / 2;
    const std::vector<Pt> stone = {
        {cx, cy - hh}, {cx + hw, cy - hh * 0.38f}, {cx + hw, cy + hh * 0.38f},
        {cx, cy + hh}, {cx - hw, cy + hh * 0.38f}, {cx - hw, cy - hh * 0.38f}};
    // The apex moves sideways by at most 0.55 of the current half width. That keeps it inside the
    // stone, which gem() needs.
    const float shift = std::sin(phase * 2 * kPi) * hw * 0.55f;
    gem(c, stone, {cx + shift, cy - hh * 0.15f}, mix(col, rgb(1, 1, 1), 0.12f), ridge);
    // A glint on the upper facets, brightest when the stone faces the light.
    const float gx = cx - hw * 0.35f + shift * 0.5f, gy = cy - hh * 0.45f, g = h * 0.14f * k;
    // The minimum of 1.5 matters for the small stones: with h = 12.5 and k = 0.3 the radius would
    // be about 0.5.
    glow(c, gx, gy, std::max(1.5f, g), rgb(1, 1, 1, 0.9f));
}

Canvas ostrelGems() {
    const uint32_t colours[4] = {0xFF3048, 0x30E070, 0x3878FF, 0xFFC828};
    // Four columns of 16 and 11 rows of 13 fill the sheet: 64 by 143. The stone is 12 by 12.5, so
    // it fits its cell with a quarter pixel to spare above and below.
    Canvas c(64, 143);
    for (int col = 0; col < 4; ++col)
        for (int f = 0; f < 11; ++f)
            moneyStone(c, float(col) * 16 + 8, float(f) * 13 + 6.5f, 12, 12.5f, hex(colours[col]),
                       float(f) / 11, 0.25f);
    return c;
}

Canvas ostrelBigGems() {
    // The colours come in another order than on the sheet of small gems: green, blue and red here,
    // red, green, blue and yellow there.
    const uint32_t colours[3] = {0x30E070, 0x3878FF, 0xFF3048};
    Canvas c(240, 561);
    for (int col = 0; col < 3; ++col)
        for (int f = 0; f < 11; ++f)
            Art::inCell(c, col * 80, f * 51, 80, 51, [&](Canvas& cell) {
                // The light has a radius of 32, more than half the cell's height of 51, which is
                // why each stone is drawn in a cell of its own instead of straight onto the sheet.
                glow(cell, 40, 25.5f, 32, withAlpha(hex(colours[col]), 0.35f));
                moneyStone(cell, 40, 25.5f, 50, 46, hex(colours[col]), float(f) / 11, 0.5f);
            });
    return c;
}

// Ostrel's marks: four-pointed crystal stars set in gold that turn, the
// value cut in their middle; the bad mark a smoky stone crossed in red.
Canvas ostrelMarks() {
    const uint32_t colours[7] = {0xE060FF, 0x40A0FF, 0x40E060, 0xFFD030,
                                 0xD0D8E8, 0xD08040, 0x403848};
    // There are six labels for seven rows. The last row is the bad mark, so the test for row 6
    // must come before a label is looked up.
    const char* labels[6] = {"32", "16", "8", "4", "2", "1"};
    Canvas c(200, 140);
    for (int row = 0; row < 7; ++row)
        for (int f = 0; f < 10; ++f)
            Art::inCell(c, f * 20, row * 20, 20, 20, [&](Canvas& cell) {
                const float k = Art::spinWidth(f);
                std::vector<Pt> star = starPoints(10, 10, 8, 9.8f, 5.6f, 0);
                // The star is built once at full width and then squeezed about x = 10, so its
                // points keep their heights while it turns.
                for (Pt& p : star) p.x = 10 + (p.x - 10) * k;
                gem(cell, star, {10 - 2 * k, 8}, hex(colours[row]), 0.5f);
                setting(cell, star, 0.6f);
                if (row == 6) {
                    line(cell, 10 - 3 * k, 7, 10 + 3 * k, 13, 1.5f, hex(0xFF2020));
                    line(cell, 10 + 3 * k, 7, 10 - 3 * k, 13, 1.5f, hex(0xFF2020));
                } else if (k > 0.5f) {
                    textBox(cell, bold(), labels[row], 10 - 6 * k, 5, 12 * k, 10, 5.5f,
                            flat(hex(0x101018)), 1.3f);
                }
            });
    return c;
}

// The order has to match that of the shot colours below; ostrelBoss() uses one index for both.
const Aliens::Painter kOstrelBosses[Aliens::kBossCount] = {ostrelHiveBoss, ostrelMotherBoss,
                                                           ostrelKrakenBoss, ostrelFortressBoss};
const uint32_t kOstrelBossShots[Aliens::kBossCount] = {0xFFD060, 0x80E8FF, 0xFF80E0, 0xFFA040};

// ---- the side panels ----

// Ostrel: dark violet stone veined with gold, crystal studs in the
// difficulty's colour and a lit crystal rail along the play field.
Rgba ostrelSide(float u, float y, Rgba accent) {
    // u counts from the strip's outer edge at 0 to the play field at 64; y is the row. The first
    // three columns are a dark edge that lightens inwards.
    if (u < 3) return scaled(hex(0x140A20), 0.5f + u * 0.15f);
    const float veins = tiledFbm(u, y, 480, 0.05f, 401, 4);
    // This is 1 where the noise crosses 0.5 and falls off to both sides, which turns a cloudy
    // field into thin lines. The lower limit of 0.95 used below lets in noise within 0.025 of 0.5.
    const float ridge = 1 - std::fabs(2 * veins - 1);
    // The sine lifts the brightness from 0.8 at the edge to 1.05 at u = 28, so the stone seems to
    // bulge.
    Rgba col = scaled(mix(hex(0x2A1840), hex(0x483068), tiledFbm(u, y, 480, 0.02f, 402, 3)),
                      0.8f + 0.25f * std::sin(u / 56 * kPi));
    col = mix(col, hex(0xD8B060), smooth(0.95f, 0.995f, ridge) * 0.55f);
    // Gold inlay lines down the strip.
    for (float lx : {8.f, 46.f})
        if (std::fabs(u - lx) < 1.2f)
            return mix(hex(0xF0D080), hex(0x806020), std::fabs(u - lx) / 1.2f);
    // Diamond studs, every 60 rows, each cut in four faces.
    const float sy = std::fmod(y, 60.f) - 30, sx = u - 27;
    // d is a diamond-shaped distance: 1 on the outline of a stud 11 wide and 15 high, measured
    // from its middle. The rows repeat every 60, which divides 480, so studs also meet where the
    // strip wraps.
    const float d = std::fabs(sx) / 11 + std::fabs(sy) / 15;
    if (d < 1) {
        if (d > 0.82f) return hex(0xC89840);
        // The four faces get the products of a left-right and an up-down factor: 1.15 upper left,
        // 0.69 upper right, 0.75 lower left and 0.45 lower right.
        const float face = (sx < 0 ? 1.f : 0.6f) * (sy < 0 ? 1.15f : 0.75f);
        return mix(scaled(accent, face), rgb(1, 1, 1), 0.35f * (1 - d) * (sx < 0 && sy < 0));
    }
    // Outside the stud its colour spills onto the stone, from 35 per cent at the outline down to
    // none at d = 1.35.
    if (d < 1.35f) col = mix(col, accent, 0.35f * (1.35f - d) / 0.35f);
    // The rail: a crystal rod in the accent colour between gold edges.
    if (u >= 54) {
        if (u < 56) return hex(0xE8C060);
        // The rod fills u from 56 to 64 with its middle at 60, so this runs from -1 to 1. Squared
        // in the shading, it makes the flat strip look round.
        const float across = (u - 60) / 4;
        const float shine = 0.5f + 0.5f * std::sin(y * 0.25f);
        return mix(scaled(accent, 0.35f + 0.5f * (1 - across * across)), rgb(1, 1, 1),
                   0.3f * shine * (1 - std::fabs(across)));
    }
    return col;
}

// Quessa: a living hull, ribs of dark green shell over a membrane with
// veins, pods along the ribs glowing in the difficulty's colour and a vine
// along the play field.
Rgba quessaSide(float u, float y, Rgba accent) {
    if (u < 3) return scaled(hex(0x081810), 0.5f + u * 0.15f);
    const float veins = tiledFbm(u, y, 480, 0.08f, 501, 4);
    // The veins use the same trick as Ostrel's gold: the noise is folded at 0.5 and just the top
    // of the ridge is kept.
    const float vein = smooth(0.93f, 0.99f, 1 - std::fabs(2 * veins - 1));
    Rgba col = mix(hex(0x183828), hex(0x2C5438), tiledFbm(u, y, 480, 0.03f, 502, 3));
    col = mix(col, scaled(accent, 0.6f), vein * 0.3f);
    // Ribs every 40 rows: round, lit from above.
    const float ry = std::fmod(y + 480 - 5 * std::sin(u / 56 * kPi), 40.f);
    // ry is the row within a rib's 40, bent by up to 5 rows in the middle of the strip. Adding 480
    // first keeps the value positive at the top, where the bend would take it below 0 and the
    // remainder would be negative.
    if (ry < 12) {
        const float t = (ry - 6) / 6;
        // The height of a half circle over the rib gives it a round profile; subtracting 0.3 t
        // then makes the upper edge lighter than the lower one.
        const float bulge = std::sqrt(clamp01(1 - t * t));
        col = scaled(hex(0x4A6840), 0.35f + 0.8f * bulge - 0.3f * t);
        // A pod on each rib.
        const float pd = std::hypot(u - 26, (ry - 6) * 1.2f);
        // The pod is 6 to each side and, with y stretched by 1.2, 5 rows up and down, so it stays
        // within the 12 rows of the rib.
        if (pd < 6) {
            const float k = 1 - pd / 6;
            return mix(scaled(accent, 0.5f + 0.5f * k), rgb(1, 1, 0.9f), k * k * 0.7f);
        }
    } else if (std::hypot(u - 26, ry - 6) < 12) {
        col = mix(col, accent, 0.25f * (1 - std::hypot(u - 26, ry - 6) / 12));
    }
    // The vine: a round stem along the field, with a glowing core.
    if (u >= 52) {
        // The wobble repeats every 80 rows, six times in 480, so the vine joins up where the strip
        // wraps.
        const float wob = 1.5f * std::sin(y * kPi / 40);
        const float across = (u - 58 - wob) / 5;
        // The square root below needs `across` to be within -1..1. Columns beside the stem fall
        // through to a darkened hull, which sets the vine off.
        if (std::fabs(across) < 1) {
            Rgba v = scaled(hex(0x5A8838),
                            0.45f + 0.6f * std::sqrt(1 - across * across) - 0.2f * across);
            return mix(v, accent, 0.5f * std::exp(-across * across * 6));
        }
        return scaled(col, 0.6f);
    }
    return col;
}

// ---- the backdrops ----

struct Sky {
    uint32_t a, b, c;  // deep, middle and bright colour of the gas
};
// Five palettes per edition; starfield() picks one by the number of the picture.
const Sky kSkies[kEditionCount][5] = {
    {{0x180830, 0x7028A0, 0xE8B060},
     {0x200818, 0xA02870, 0xF0C0F0},
     {0x081028, 0x3050C0, 0xD0A0FF},
     {0x180818, 0x803080, 0xFFD080},
     {0x100820, 0x5020A0, 0x80E0FF}},
    {{0x041810, 0x108060, 0xC0F060},
     {0x0C1808, 0x508020, 0xFFB040},
     {0x041418, 0x107080, 0x80FFE0},
     {0x140C08, 0x805020, 0xFFD080},
     {0x081010, 0x206858, 0xF07060}},
};

}  // namespace

Aliens::Painter alien(int edition, int design) {
    // Both indexes are clamped, so a number out of range gives the nearest entry instead of
    // reading outside the table.
    return kPainters[std::clamp(edition, 0, kEditionCount - 1)]
                    [std::clamp(design, 0, Aliens::kDesignCount - 1)];
}

uint32_t shotColour(int edition, int design) {
    return kShots[std::clamp(edition, 0, kEditionCount - 1)]
                 [std::clamp(design, 0, Aliens::kDesignCount - 1)];
}

Canvas fighter(int edition, int player) {
    // The edition is used as an index as it comes and must be a valid one; for the player just the
    // lowest bit counts.
    const ShipColours& s = kShips[edition][player & 1];
    Canvas c(440, 27);
    for (int col = 0; col < 11; ++col) {
        // The 11 columns go from full bank one way, -1 in column 0, through level flight in column
        // 5 to full bank the other way, 1 in column 10.
        const float bank = float(col - 5) / 5.f;
        Canvas cell(40, 27);
        drawShip(cell, edition, 20, 13.2f, 13.f, bank, hex(s.hull), hex(s.accent), kWide[edition]);
        blit(c, cell, col * 40, 0);
    }
    return c;
}

Canvas logoFighter(int edition, int shadow) {
    // Lighter than in play, so the ship stands out in front of the emblem.
    const ShipColours s =
        edition == Ostrel ? ShipColours{0xE0D8FF, 0xF0C858} : ShipColours{0xB8F0D0, 0xF8A028};
    Canvas c(256, 256);
    // Quessa's ship lands in the bowl of the emblem's letter, so it is drawn
    // smaller and lower in its box, on the emblem's middle.
    if (edition == Ostrel)
        drawShip(c, edition, 128, 128, 112, 0, hex(s.hull), hex(s.accent), 1.05f);
    else
        drawShip(c, edition, 120, 186, 64, 0, hex(s.hull), hex(s.accent), 1.05f);
    // A non-zero `shadow` gives the blurred dark outline in place of the ship. It is made from the
    // same drawing, so both pictures line up when laid over one another.
    if (!shadow) return c;
    return blurred(silhouette(c, rgb(0, 0, 0, 0.85f)), 3);
}

Canvas emblem(int edition) {
    Canvas shape(256, 256), c(256, 256);
    // The emblem goes on a canvas of its own because its silhouette is needed twice before it is
    // drawn itself. Size 236 leaves 10 pixels on each side for the shadow, which is moved by (3,
    // 4) and blurred.
    drawEmblem(shape, edition, 128, 128, 236, false);
    blit(c, blurred(silhouette(shape, rgb(0, 0, 0, 0.7f)), 3), 3, 4);
    // The coloured edge goes over the shadow and under the emblem, so that just its blurred fringe
    // shows round the shape.
    blit(c, blurred(silhouette(shape, edition == Ostrel ? hex(0xFFD060) : hex(0xF0A040)), 1), 0, 0);
    blit(c, shape, 0, 0);
    return c;
}

Canvas emblemFlare(int edition) {
    Canvas ink(256, 256);
    // It is drawn at 220 instead of 236, as the blur of radius 10 needs a wider margin.
    drawEmblem(ink, edition, 128, 128, 220, true);
    return halo(ink, 10, 1.3f);
}

Canvas blade(int edition) {
    Canvas c(256, 256);
    drawBlade(c, edition, 128, 128, 250, false);
    return c;
}

Canvas bladeGlow(int edition) {
    Canvas ink(256, 256);
    // The weapon shrinks from 250 to 200 here to leave room for the blur. Its thin shapes lose
    // more to the blur than the emblem does, and the gain is 1.8 instead of 1.3.
    drawBlade(ink, edition, 128, 128, 200, true);
    return halo(ink, 9, 1.8f);
}

Canvas wordmark(int edition) {
    const int w = 693, h = 110;
    const char* name = edition == Ostrel ? "OSTREL" : "QUESSA";
    // The two lines of text are kept apart as masks: each gets its own shadow and rim, but the
    // large one is filled by a shader and the small one by a flat colour.
    Canvas ink(w, h), small(w, h);
    textBox(ink, bold(), name, 60, 26, 573, 74, 60, flat(rgb(1, 1, 1)));
    textBox(small, bold(), "K O R V A N T H", 180, 2, 333, 24, 17, flat(rgb(1, 1, 1)));
    Canvas c(w, h);
    for (const Canvas* part : {&ink, &small}) {
        blit(c, blurred(silhouette(*part, rgb(0, 0, 0, 0.9f)), 3), 3, 4);
        Canvas rim = silhouette(*part, edition == Ostrel ? hex(0x6A4810) : hex(0x0C2818));
        // The outline is applied twice, so the second pass goes round the result of the first and
        // the rim gets wider.
        for (int i = 0; i < 2; ++i)
            outline(rim, edition == Ostrel ? hex(0x281008) : hex(0x041008), 0.2f);
        blit(c, rim, 0, 0);
    }
    // Both branches are wrapped in Shader because two lambdas have different types and the
    // conditional needs a common one.
    const Shader face =
        edition == Ostrel ? Shader([](float x, float y) {
            // Cut faces: light and dark bands slanting across the letters.
            const float t = clamp01((y - 30) / 76);
            // The bands are 46 units long along the slant, the first half bright and the second at
            // 0.82.
            const float band = std::fmod(x * 0.6f + y * 1.4f, 46.f) < 23 ? 1.f : 0.82f;
            Rgba col = mix(hex(0xF0E0FF), hex(0x7030C0), t);
            col = mix(col, hex(0xFFD070), smooth(0.55f, 0.8f, t) * 0.6f);
            return scaled(col, band);
        })
                          : Shader([](float x, float y) {
                                // Glossy: a light top lip and a coral glow low in the letters.
                                const float t = clamp01((y - 30) / 76);
                                Rgba col = mix(hex(0xD8FFC0), hex(0x20A070), smooth(0, 0.5f, t));
                                col = mix(col, hex(0xF08040), smooth(0.55f, 1, t));
                                // The light lip is a narrow bell curve about t = 0.12, near y = 39
                                // in the text, and it varies gently along x.
                                return mix(col, rgb(1, 1, 1),
                                           0.3f * std::exp(-std::pow((t - 0.12f) / 0.06f, 2.f)) *
                                               (0.6f + 0.4f * std::sin(x * 0.03f)));
                            });
    const Rgba smallInk = edition == Ostrel ? hex(0xF0D080) : hex(0xF0B060);
    for (size_t i = 0; i < c.px.size(); ++i) {
        const int x = int(i % size_t(c.pw())), y = int(i / size_t(c.pw()));
        if (small.px[i].a > 0) over(c, x, y, withAlpha(smallInk, small.px[i].a));
        if (ink.px[i].a <= 0) continue;
        Rgba f = face(float(x) / float(c.k), float(y) / float(c.k));
        // The colour comes from the shader but the opacity from the mask, so the soft edges of the
        // letters are kept.
        f.a = ink.px[i].a;
        over(c, x, y, f);
    }
    return c;
}

Canvas border(int edition, int difficulty) {
    const uint32_t accents[kEditionCount][4] = {{0x60F0C0, 0xA070FF, 0xFFB040, 0xFF3070},
                                                {0x80F060, 0x40D0F0, 0xFFA030, 0xFF4040}};
    // Masking with 3 keeps the difficulty within the four colours: 4 would give the first again.
    // The edition has to be valid.
    const Rgba accent = hex(accents[edition][difficulty & 3]);
    Canvas c(128, 480);
    shade(c, 0, 0, 128, 480, [&](float x, float y) {
        const bool right = x >= 64;
        // Counting from the outer edge on both sides mirrors the strips, so that the rail or the
        // vine lies next to the play field left and right.
        const float u = right ? 128 - x : x;
        // The right strip runs in another phase, so the two sides differ.
        const float yy = right ? std::fmod(y + 200, 480.f) : y;
        const Rgba col = edition == Ostrel ? ostrelSide(u, yy, accent) : quessaSide(u, yy, accent);
        return withAlpha(col, 1);
    });
    // Each edition's own panel shows through more, so its pattern stays its own.
    Art::hudStrip(c, edition == Ostrel ? hex(0x100818) : hex(0x06100A),
                  edition == Ostrel ? 0.45f : 0.55f);
    return c;
}

// Ostrel's skies hang with curtains of light (ridged, stretched noise);
// Quessa's drift with soft clouds of gas and the round bubbles of spores.
// The gas is smooth, so it is worked out for every other pixel and spread
// over the picture.
Canvas starfield(int edition, int n) {
    // Pictures are numbered from 1, and after five the palettes start again. The seed uses the
    // full number, so picture 6 has the colours of picture 1 but other clouds and stars.
    const Sky& sky = kSkies[edition][(n - 1) % 5];
    const Rgba a = hex(sky.a), b = hex(sky.b), bright = hex(sky.c);
    const uint32_t seed = 7000u + uint32_t(edition) * 100u + uint32_t(n);
    Canvas gas(400, 300, rgb(0, 0, 0));
    shade(gas, 0, 0, 400, 300, [&](float gx, float gy) {
        // The gas is worked out in the coordinates of the full picture, so the period of 600 below
        // is the full height and the finished picture joins top to bottom.
        const float x = gx * 2, y = gy * 2;
        Rgba col;
        if (edition == Ostrel) {
            const float warp = tiledFbm(x, y, 600, 0.004f, seed, 3);
            // Stretching x by 3 and y by 0.35 draws the noise out into tall curtains. The period
            // has to shrink with y: 600 * 0.35 = 210. The sideways shift by `warp` doesn't break
            // the join, since warp repeats over the height itself.
            const float bands = tiledFbm(x * 3 + warp * 900, y * 0.35f, 210, 0.004f, seed + 1, 4);
            // The folded noise is raised to the sixth power, which leaves narrow folds of light:
            // noise of 0.5 gives 1, but 0.4 gives just 0.26.
            const float curtain = std::pow(1 - std::fabs(2 * bands - 1), 6.f);
            const float veil = smooth(0.35f, 0.85f, warp);
            col = mix(scaled(a, 0.5f + 0.4f * veil), scaled(b, 0.7f), veil * 0.5f);
            col = mix(col, scaled(bright, 0.8f), curtain * veil * 0.6f);
        } else {
            const float cloud = tiledFbm(x, y, 600, 0.005f, seed, 5);
            const float detail = tiledFbm(x, y, 600, 0.02f, seed + 3, 3);
            const float d = smooth(0.4f, 0.85f, cloud) * (0.55f + 0.45f * detail);
            col = scaled(a, 0.7f);
            col = mix(col, scaled(b, 0.75f), d);
            // The cube keeps the bright colour to the thickest gas: at d = 1 it makes up 80 per
            // cent, at d = 0.5 just 10.
            col = mix(col, scaled(bright, 0.7f), d * d * d * 0.8f);
        }
        return withAlpha(col, 1);
    });
    Canvas c(800, 600, rgb(0, 0, 0));
    blitScaled(c, gas, 0, 0, 800, 600);
    // Bubbles and stars draw from one generator in turn, so changing the number of bubbles or the
    // values taken for each moves the stars that follow.
    Rng rng(seed + 9);
    if (edition == Quessa)
        for (int i = 0; i < 9; ++i) {
            const float x = rng.uniform(40, 760), y = rng.uniform(0, 600), r = rng.uniform(14, 46);
            // Each bubble is drawn three times, one picture height apart. One that crosses an edge
            // then goes on at the opposite one: at y = 590 with r = 30 the copy at -10 supplies
            // the part that is cut off below.
            for (float dy : {-600.f, 0.f, 600.f}) {
                glow(c, x, y + dy, r, withAlpha(b, 0.18f), 1.2f);
                ring(c, x, y + dy, r, 1.4f, withAlpha(mix(b, bright, 0.5f), 0.35f), 1.5f);
                ellipse(c, x - r * 0.35f, y + dy - r * 0.4f, r * 0.18f, r * 0.12f,
                        withAlpha(bright, 0.25f), 2);
            }
        }
    for (int i = 0; i < 900; ++i) {
        const float x = rng.uniform(0, 800), y = rng.uniform(0, 600);
        // The sixth power makes most stars tiny: a draw of 0.5 gives about 0.65, and 1 gives 4.
        const float size = std::pow(rng.uniform(0, 1), 6.f) * 3.4f + 0.6f;
        const Rgba tint = mix(hex(0xFFFFFF), bright, rng.uniform(0, 0.6f));
        const float light = rng.uniform(0.3f, 1);
        for (float dy : {-600.f, 0.f, 600.f}) {
            glow(c, x, y + dy, size + 0.8f, withAlpha(tint, light), 1.6f);
            // Sizes above 3 need a draw above about 0.94, so roughly one star in eighteen gets
            // rays. A line through the middle makes two of them, hence 2 lines for four points and
            // 3 for six.
            if (size > 3) {
                // Ostrel's bright stars sparkle in four points, Quessa's in six.
                const int rays = edition == Ostrel ? 2 : 3;
                for (int k = 0; k < rays; ++k) {
                    const float t =
                        kPi / float(rays) * float(k) + (edition == Ostrel ? kPi / 4 : 0);
                    glowLine(c, x - std::cos(t) * size * 3, y + dy - std::sin(t) * size * 3,
                             x + std::cos(t) * size * 3, y + dy + std::sin(t) * size * 3, 1.1f,
                             withAlpha(tint, 0.4f));
                }
            }
        }
    }
    return c;
}

Canvas ostrelBoss(int boss, int frame) {
    boss = std::clamp(boss, 0, Aliens::kBossCount - 1);
    // The painter gets the frame as a fraction of the cycle, and the shots are added by their own
    // function in the colour that belongs to this boss.
    return Aliens::bossSheetOf(kOstrelBosses[boss], float(frame) / Aliens::kBossFrames,
                               kOstrelBossShots[boss], ostrelBossShots);
}

Canvas ostrelCraft(int kind) {
    switch (kind) {
        case Mothership: {
            // The 24 frames fill three columns of eight, downwards first: frame 9 is in the second
            // column, second row. They take up 456 of the 512 rows.
            Canvas c(288, 512);
            for (int f = 0; f < 24; ++f)
                Art::inCell(c, (f / 8) * 96, (f % 8) * 57, 96, 57,
                            [&](Canvas& cell) { ostrelMothership(cell, 48, 27, f); });
            return c;
        }
        case Moneyship: {
            Canvas c(128, 1280);
            for (int f = 0; f < 10; ++f)
                Art::inCell(c, 0, f * 128, 128, 128,
                            [&](Canvas& cell) { ostrelMoneyship(cell, f); });
            return c;
        }
        case Moneysucker: {
            Canvas c(128, 561);
            for (int f = 0; f < 11; ++f)
                Art::inCell(c, 0, f * 51, 128, 51,
                            [&](Canvas& cell) { ostrelMoneysucker(cell, f); });
            return c;
        }
        case Shots:
            return Art::weaponsOf(ostrelShot);
        case Pickups:
            return Art::bonusesOf(ostrelBonus);
        case Rockets: {
            // There is one column for each of 32 headings and one row for each of three flame
            // pictures. A step is 360 / 32 = 11.25 degrees, so column 0 points up and column 8 to
            // the right.
            Canvas c(768, 72);
            for (int h = 0; h < 32; ++h)
                for (int f = 0; f < 3; ++f)
                    Art::inCell(c, h * 24, f * 24, 24, 24, [&](Canvas& cell) {
                        ostrelRocket(cell, float(h) * 11.25f * kPi / 180, f);
                    });
            return c;
        }
        case Beam:
            return ostrelBeam();
        case Gems:
            return ostrelGems();
        case BigGems:
            return ostrelBigGems();
        case Marks:
            return ostrelMarks();
        // Kinds not named above end up here and give the sheet of the guard, ten frames of 128 by
        // 64.
        default: {
            Canvas c(128, 640);
            for (int f = 0; f < 10; ++f)
                Art::inCell(c, 0, f * 64, 128, 64, [&](Canvas& cell) { ostrelGuard(cell, f); });
            return c;
        }
    }
}

// Ostrel's alien shots: the aimed shot a four-pointed star stone, the plain
// one a falling icicle of crystal; both flash on the blink frame.
void ostrelBullet(Canvas& cell, uint32_t colour, bool aimed, bool blink) {
    const Rgba col = mix(hex(colour), rgb(1, 1, 1), blink ? 0.45f : 0.1f);
    if (aimed) {
        glow(cell, 16, 16, 12, withAlpha(hex(colour), 0.55f));
        // The star has its points pi / 2 apart, so a turn of pi / 4 on the blink frame swaps the
        // upright cross for a diagonal one.
        gem(cell, starPoints(16, 16, 8, 8.5f, 4.4f, blink ? kPi / 4 : 0), {15, 15}, col, 0.6f);
        core(cell, 16, 16, 1.6f, rgb(1, 1, 1));
    } else {
        glow(cell, 16, 15, 10, withAlpha(hex(colour), 0.5f));
        // The outline is slightly uneven, with the long tip at the bottom and the apex just left
        // of the middle, so the facets differ and it looks like a natural splinter.
        gem(cell, {{16, 27}, {12, 12}, {14.5f, 5}, {17.5f, 4}, {20, 11}}, {15.5f, 14},
            mix(col, rgb(1, 1, 1), 0.3f), 0.6f);
        glowLine(cell, 16, 7, 16, 23, 2.5f, withAlpha(col, 0.6f));
        core(cell, 16, 3.5f, 1.2f, rgb(1, 1, 1));
    }
}

}  // namespace FanArt
