// The twelve ending pictures of the mission-complete slideshow, 800x600: the
// way home after the last battle, the worm hole, and the strange galaxy on
// the other side. Every scene is painted from a few shared pieces (deep
// space, planets, the fighter, glows) so that they read as one series.
#include <cmath>
#include <string>
#include <vector>

#include "devdata.h"
#include "paint.h"

namespace DevData {
namespace {

using namespace Paint;

// Every scene places its pieces in these 800x600 units. The HD pack calls the same painters inside
// Paint::AtResolution, so positions and sizes are written for this layout and never doubled by
// hand.
constexpr int kW = 800, kH = 600;

// Deep space: a faint nebula of two colours over black, then the stars.
Canvas space(uint32_t seed, Rgba near, Rgba far, float density, int stars) {
    // One seed drives the whole backdrop: the clouds use it as it is, the detail noise uses seed +
    // 9 and the stars seed + 77, so changing it moves everything at once.
    Canvas c(kW, kH, rgb(0, 0, 0));
    shade(c, 0, 0, kW, kH, [&](float x, float y) {
        const float cloud = fbm(x * 0.004f, y * 0.004f, seed, 5);
        const float detail = fbm(x * 0.016f + 3, y * 0.016f, seed + 9, 3);
        // The broad cloud noise decides where there is any nebula; the finer noise only thins it,
        // to half strength at the least.
        const float d = smooth(0.45f, 0.85f, cloud) * (0.5f + 0.5f * detail) * density;
        Rgba col = mix(scaled(far, d), scaled(near, d * 1.3f), smooth(0.55f, 0.9f, detail));
        // A small blue floor keeps the empty sky from being pure black, and the alpha is set
        // outright so that the backdrop is opaque whatever the mix gave.
        col.r += 0.006f;
        col.g += 0.008f;
        col.b += 0.02f;
        col.a = 1;
        return col;
    });
    Rng rng(seed + 77);
    for (int i = 0; i < stars; ++i) {
        // All stars draw from one generator in sequence, so an added or reordered draw changes
        // every star after it.
        const float x = rng.uniform(0, kW), y = rng.uniform(0, kH);
        // The seventh power makes nearly all stars tiny: a draw of 0.5 gives a size of about 0.53,
        // 0.9 about 2.2 and 1 gives 4. Only draws above roughly 0.96 pass the 3.2 below and get a
        // cross of light.
        const float size = std::pow(rng.uniform(0, 1), 7.f) * 3.5f + 0.5f;
        const Rgba tint = mix(hex(0xA8C4FF), hex(0xFFE4C8), rng.uniform(0, 1));
        glow(c, x, y, size + 0.9f, withAlpha(tint, rng.uniform(0.25f, 1)), 1.7f);
        if (size > 3.2f) {
            glowLine(c, x - size * 3, y, x + size * 3, y, 1, withAlpha(tint, 0.4f));
            glowLine(c, x, y - size * 3, x, y + size * 3, 1, withAlpha(tint, 0.4f));
        }
    }
    return c;
}

// A lit ball: lambert shading towards the light, surface noise or bands, a
// rim of atmosphere and an optional ring system.
struct Planet {
    // The scenes fill this struct by position, so a changed field order would silently shift their
    // values.
    float cx, cy, r;
    Rgba light, dark;
    // Above 0 it is the number of radians the stripe wave runs per radius; 18 gives 36 radians
    // from pole to pole, or nearly six light and dark pairs.
    float bands;  // 0: continents of noise
    // Points from the ball towards the light in picture axes, where y grows downwards, so -1 in
    // lightY is light from above. The length does not matter, because planet() normalises it.
    float lightX, lightY;
    uint32_t seed;
    Rgba air;  // the atmosphere's colour (alpha 0: none)
};

// Treats each pixel of the disc as a point on a unit sphere, derives its normal and shades that.
// Nothing is drawn outside the disc except the atmosphere, which goes on last.
void planet(Canvas& c, const Planet& p) {
    // The small term avoids a division by zero for a light of (0, 0), which leaves only the light
    // from the viewer's side.
    const float len = std::hypot(p.lightX, p.lightY) + 1e-6f;
    const float lx = p.lightX / len, ly = p.lightY / len;
    shade(c, int(p.cx - p.r) - 1, int(p.cy - p.r) - 1, int(p.cx + p.r) + 2, int(p.cy + p.r) + 2,
          [&](float x, float y) {
              const float nx = (x - p.cx) / p.r, ny = (y - p.cy) / p.r;
              const float d2 = nx * nx + ny * ny;
              // Besides cutting out the disc, this keeps the square root below from getting a
              // negative number.
              if (d2 > 1) return Rgba{};
              const float nz = std::sqrt(1 - d2);
              float t;
              if (p.bands > 0)
                  t = 0.5f + 0.5f * std::sin(ny * p.bands + 2.5f * fbm(nx * 3, ny * 9, p.seed, 3));
              else
                  t = smooth(0.42f, 0.58f, fbm(nx * 3 + 5, ny * 3 + 5, p.seed, 5));
              // 0.08 keeps the night side faintly visible, and the nz term adds light from the
              // viewer's side: the centre of the disc comes to 0.08 + 0.45 = 0.53 whatever the
              // light's direction.
              const float lit = clamp01(0.08f + std::fmax(0.f, nx * lx + ny * ly + nz * 0.45f));
              Rgba col = scaled(mix(p.light, p.dark, t), lit);
              // Softens the edge by the distance to it in pixels: half a pixel inside gives 0.75,
              // and from two thirds of a pixel inwards the ball is opaque, whatever its radius.
              col.a = clamp01((1 - std::sqrt(d2)) * p.r * 1.5f);
              return col;
          });
    if (p.air.a > 0) {
        // The rim goes all the way round, while the wide haze is shifted 0.6 radii towards the
        // light so that the lit side glows more.
        ring(c, p.cx, p.cy, p.r, 2.5f, p.air, 3);
        glow(c, p.cx + lx * p.r * 0.6f, p.cy + ly * p.r * 0.6f, p.r * 1.15f,
             withAlpha(p.air, p.air.a * 0.25f), 3);
    }
}

// Paints one half of the ring system per call: the upper half with front false, the lower with
// front true. The caller paints the planet between the two calls, so that the ring passes behind
// and then before it.
void rings(Canvas& c, float cx, float cy, float r, float tilt, Rgba col, bool front) {
    shade(c, int(cx - r * 2.2f), int(cy - r * 2.2f * tilt) - 2, int(cx + r * 2.2f),
          int(cy + r * 2.2f * tilt) + 2, [&](float x, float y) {
              // Dividing dy by the tilt as well turns the flattened ellipse back into a circle, so
              // d is the distance in planet radii and the ring lies between 1.35 and 2.15.
              const float dx = (x - cx) / r, dy = (y - cy) / (r * tilt);
              const float d = std::hypot(dx, dy);
              if (d < 1.35f || d > 2.15f || front != (y > cy)) return Rgba{};
              // Two sines of different pitch multiply into uneven stripes; the factor stays
              // between 0.1 and 1, so no gap is quite empty.
              const float stripes = 0.55f + 0.45f * std::sin(d * 55) * std::sin(d * 13 + 1);
              return withAlpha(
                  col, col.a * stripes * smooth(1.35f, 1.45f, d) * (1 - smooth(2.0f, 2.15f, d)));
          });
}

// The player's fighter from behind and above: hull, swept wings, canopy and
// two engine flames. size is the wing span.
void fighter(Canvas& c, float cx, float cy, float size, float flame) {
    // The shape is drawn in units of a hundredth of the wing span: the wing tips lie at -50 and
    // 50, so size 240 makes each unit 2.4 wide.
    const float s = size / 100;
    auto at = [&](float x, float y) { return Pt{cx + x * s, cy + y * s}; };
    // The wide flames go on before the hull, which covers their upper part; the small hot cores at
    // the end go on after it. flame changes only the radius of these wide glows.
    glow(c, cx - 14 * s, cy + 34 * s, 24 * s * flame, withAlpha(hex(0x60A0FF), 0.9f), 1.4f);
    glow(c, cx + 14 * s, cy + 34 * s, 24 * s * flame, withAlpha(hex(0x60A0FF), 0.9f), 1.4f);
    // A light-to-dark fall from nose to tail with narrow vertical glints on top. Dividing by s
    // keeps the glints at the same places on the ship at any size.
    const Shader metal = [&](float x, float y) {
        const float t = clamp01((y - (cy - 40 * s)) / (80 * s));
        Rgba col = mix(hex(0xD8DEE8), hex(0x404858), t);
        return mix(col, hex(0xFFFFFF),
                   0.25f * std::pow(0.5f + 0.5f * std::sin((x - cx) * 0.2f / s), 6.f));
    };
    // Wings come first because their inner edges, at 8 units, lie under the wider hull painted
    // next.
    polygonShaded(c, {at(-50, 22), at(-8, -8), at(-8, 18), at(-46, 30)}, metal);
    polygonShaded(c, {at(50, 22), at(8, -8), at(8, 18), at(46, 30)}, metal);
    polygonShaded(c, {at(0, -46), at(12, -10), at(16, 30), at(-16, 30), at(-12, -10)}, metal);
    polygon(c, {at(-50, 22), at(-46, 30), at(-30, 27)}, hex(0xC02818));
    polygon(c, {at(50, 22), at(46, 30), at(30, 27)}, hex(0xC02818));
    ellipse(c, cx, cy - 14 * s, 5 * s, 12 * s, hex(0x203850), 1.2f);
    ellipse(c, cx - 1.5f * s, cy - 18 * s, 1.6f * s, 4 * s, withAlpha(hex(0xB0E0FF), 0.8f), 1);
    glow(c, cx - 14 * s, cy + 31 * s, 8 * s, hex(0xE0F0FF), 1.5f);
    glow(c, cx + 14 * s, cy + 31 * s, 8 * s, hex(0xE0F0FF), 1.5f);
}

// A lumpy rock: a polygon of jittered radius with a lit noise surface.
void asteroid(Canvas& c, float cx, float cy, float r, uint32_t seed, float lightX) {
    // The same seed sets the outline and the surface noise, so a rock keeps its whole look when it
    // is moved.
    Rng rng(seed);
    std::vector<Pt> pts;
    for (int k = 0; k < 14; ++k) {
        const float a = k * 2 * kPi / 14;
        const float rr = r * rng.uniform(0.72f, 1.05f);
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr * 0.8f});
    }
    polygonShaded(c, pts, [&](float x, float y) {
        const float n = fbm(x * 0.06f, y * 0.06f, seed, 4);
        // With lightX 1 the right edge gets 0.25 + 0.6 = 0.85 and the left edge clamps to 0; the
        // noise added after the clamp then keeps the dark side from going flat black.
        const float lit = clamp01(0.25f + ((x - cx) * lightX - (y - cy) * 0.4f) / r * 0.6f);
        return scaled(mix(hex(0x8A7868), hex(0x2A2420), n), lit + 0.2f * n);
    });
}

// An alien of the new galaxy, seen far off: a crescent body lit from below
// by its own engines, and glowing eyes.
void alien(Canvas& c, float cx, float cy, float size, Rgba eye) {
    // Here size is half the width, since the tips lie at -20 and 20 units; for fighter() it is the
    // full span.
    const float s = size / 20;
    glow(c, cx, cy + 4 * s, 22 * s, withAlpha(eye, 0.25f), 2);
    polygonShaded(c,
                  {{cx - 20 * s, cy - 4 * s},
                   {cx, cy - 10 * s},
                   {cx + 20 * s, cy - 4 * s},
                   {cx + 12 * s, cy + 6 * s},
                   {cx, cy + 2 * s},
                   {cx - 12 * s, cy + 6 * s}},
                  [&](float, float y) {
                      return mix(hex(0x9098A8), hex(0x30242C),
                                 clamp01((y - cy + 10 * s) / (16 * s)));
                  });
    glow(c, cx - 5 * s, cy - 3 * s, 4 * s, eye, 1.6f);
    glow(c, cx + 5 * s, cy - 3 * s, 4 * s, eye, 1.6f);
}

// The last battle's wreck: a burning mothership breaking apart.
Canvas wreck() {
    Canvas c = space(401, hex(0xFF7030), hex(0x401060), 0.7f, 900);
    glow(c, 470, 300, 330, withAlpha(hex(0xFF8030), 0.55f), 2.2f);
    Rng rng(402);
    // Both halves use one outline, turned opposite ways about its own origin and then moved: the
    // first to (360, 300), the second to (510, 340).
    for (int k = 0; k < 2; ++k) {
        const float dx = k == 0 ? -60.f : 90.f, rot = k == 0 ? -0.25f : 0.35f;
        std::vector<Pt> hull;
        for (Pt p : std::vector<Pt>{{-150, -30}, {40, -50}, {120, -10}, {60, 40}, {-140, 30}})
            hull.push_back({420 + dx + p.x * std::cos(rot) - p.y * std::sin(rot),
                            300 + p.x * std::sin(rot) + p.y * std::cos(rot) + k * 40});
        polygonShaded(c, hull, [&](float x, float y) {
            const float n = fbm(x * 0.05f, y * 0.05f, 403 + k, 4);
            return mix(hex(0x505868), hex(0x181C24), n + (y - 300) / 200);
        });
    }
    for (int i = 0; i < 26; ++i) {
        const float x = rng.uniform(300, 620), y = rng.uniform(230, 380);
        glow(c, x, y, rng.uniform(8, 40),
             withAlpha(mix(hex(0xFFF0A0), hex(0xFF5010), rng.uniform(0, 1)), 0.9f), 1.8f);
    }
    for (int i = 0; i < 60; ++i) {
        const float a = rng.uniform(0, 2 * kPi), d = rng.uniform(80, 330);
        const float x = 460 + std::cos(a) * d, y = 300 + std::sin(a) * d * 0.7f;
        fillRect(c, x, y, rng.uniform(2, 7), rng.uniform(1, 4), hex(0x303440));
    }
    fighter(c, 150, 480, 90, 1.0f);
    return c;
}

Canvas turningHome() {
    Canvas c = space(601, hex(0x3070FF), hex(0x102060), 0.9f, 1300);
    glow(c, 640, 130, 60, withAlpha(hex(0xFFF4D8), 1), 1.3f);  // the home sun, far ahead
    glow(c, 640, 130, 260, withAlpha(hex(0xFFD890), 0.25f), 2.5f);
    // Five faint lines on one path, 2 to 6 wide, overlap into a beam that is strongest along its
    // middle.
    for (int i = 0; i < 5; ++i)
        glowLine(c, 400, 560, 640, 130, 2.f + i, withAlpha(hex(0x4080FF), 0.03f));
    fighter(c, 400, 430, 240, 1.3f);
    return c;
}

Canvas gasGiant() {
    Canvas c = space(301, hex(0xC08040), hex(0x302010), 0.5f, 1000);
    const Planet p{520, 280, 170,   hex(0xF0C890), hex(0x905830),
                   18,  -1,  -0.4f, 302,           rgb(1, 0.85f, 0.6f, 0.5f)};
    // Far half of the ring, planet, near half: this order makes the ring go round the ball.
    rings(c, p.cx, p.cy, p.r, 0.28f, rgb(0.85f, 0.75f, 0.6f, 0.8f), false);
    planet(c, p);
    rings(c, p.cx, p.cy, p.r, 0.28f, rgb(0.9f, 0.8f, 0.65f, 0.85f), true);
    planet(c, {160, 120, 26, hex(0xC8C8D0), hex(0x505058), 0, -1, -0.4f, 303, rgb(0, 0, 0, 0)});
    fighter(c, 180, 470, 70, 1);
    return c;
}

Canvas asteroidBelt() {
    Canvas c = space(1, hex(0x806040), hex(0x201830), 0.6f, 900);
    glow(c, 760, 80, 340, withAlpha(hex(0xFFE0B0), 0.35f), 2.2f);
    Rng rng(2);
    for (int i = 0; i < 46; ++i) {
        const float t = rng.uniform(0, 1);
        // One t drives both coordinates, so the rocks follow a slanting band from (-50, 180) to
        // (850, 440), up to 70 off it; those near its ends are cut by the picture's edges.
        const float x = t * 900 - 50, y = 180 + t * 260 + rng.uniform(-70, 70);
        // Squaring favours small rocks: a draw of 0.5 gives a radius of 15, and the largest reach
        // 45.
        const float r = std::pow(rng.uniform(0, 1), 2.f) * 40 + 5;
        asteroid(c, x, y, r, uint32_t(10 + i), 1);
    }
    asteroid(c, 130, 500, 120, 99, 1);
    fighter(c, 470, 330, 60, 1);
    return c;
}

Canvas nebula() {
    Canvas c = space(11, hex(0x40E0FF), hex(0x4010A0), 1.8f, 1100);
    shadeAdd(c, 0, 0, kW, kH, [](float x, float y) {
        const float d = std::hypot(x - 420, (y - 300) * 1.3f);
        const float n = fbm(x * 0.01f, y * 0.01f, 12, 5);
        return withAlpha(mix(hex(0x60F0FF), hex(0xA040FF), n),
                         smooth(0.45f, 0.8f, n) * std::exp(-d / 260) * 0.7f);
    });
    glow(c, 430, 300, 18, hex(0xFFFFFF), 1.2f);
    glow(c, 430, 300, 120, withAlpha(hex(0x80FFFF), 0.5f), 2);
    fighter(c, 600, 450, 110, 1);
    return c;
}

// The worm hole opening: a whirl of light that bends the stars into it.
Canvas wormHole() {
    Canvas c = space(91, hex(0x8040FF), hex(0x100830), 0.6f, 1200);
    shadeAdd(c, 0, 0, kW, kH, [](float x, float y) {
        const float dx = x - 400, dy = (y - 280) * 1.25f;
        // The 1 keeps the logarithm below finite at the very centre.
        const float r = std::hypot(dx, dy) + 1;
        const float a = std::atan2(dy, dx);
        // The angle plus the logarithm of the radius makes a spiral of three arms. The angle's
        // factor must stay a whole number, or a seam would show to the left of the centre, where
        // atan2 jumps by a full turn.
        const float swirl = 0.5f + 0.5f * std::sin(a * 3 + std::log(r) * 6);
        const float fall = std::exp(-r / 170) * smooth(8, 60, r);
        return withAlpha(mix(hex(0x8060FF), hex(0x60F0FF), swirl),
                         fall * (0.3f + 0.9f * swirl * swirl));
    });
    // The black throat is flattened by about the same 1.25 as the whirl, and covers its middle
    // before the bright ring is set round it.
    ellipse(c, 400, 280, 34, 27, rgb(0, 0, 0), 12);
    ring(c, 400, 280, 40, 3, withAlpha(hex(0xC0F0FF), 0.8f), 4);
    fighter(c, 520, 480, 120, 1.4f);
    return c;
}

// Inside the worm hole: light streaks racing past towards the centre.
Canvas tunnel() {
    Canvas c(kW, kH, rgb(0, 0, 0));
    shade(c, 0, 0, kW, kH, [](float x, float y) {
        const float r = std::hypot(x - 400, y - 300);
        // 500 is the distance from the centre to a corner, so the darkest tone is reached just
        // there.
        return mix(hex(0x180830), hex(0x000008), clamp01(r / 500));
    });
    Rng rng(71);
    for (int i = 0; i < 260; ++i) {
        const float a = rng.uniform(0, 2 * kPi);
        // No streak starts within 30 of the centre, which is left to the white glow; the longest
        // end at 620, beyond the corners.
        const float r0 = rng.uniform(30, 200), r1 = r0 + rng.uniform(80, 420);
        const Rgba col = mix(hex(0x8070FF), hex(0x70FFF0), rng.uniform(0, 1));
        glowLine(c, 400 + std::cos(a) * r0, 300 + std::sin(a) * r0, 400 + std::cos(a) * r1,
                 300 + std::sin(a) * r1, rng.uniform(1, 3),
                 withAlpha(col, rng.uniform(0.2f, 0.7f)));
    }
    glow(c, 400, 300, 90, withAlpha(hex(0xFFFFFF), 0.8f), 2);
    fighter(c, 400, 420, 160, 1.5f);
    return c;
}

// Out on the other side: an unknown spiral galaxy fills the sky.
Canvas galaxy() {
    Canvas c = space(81, hex(0xFF80C0), hex(0x201040), 0.4f, 1400);
    shadeAdd(c, 0, 0, kW, kH, [](float x, float y) {
        // Stretching dy by 2.2 shows the disc as if tilted away from the viewer.
        const float dx = x - 430, dy = (y - 250) * 2.2f;
        const float r = std::hypot(dx, dy) + 1;
        const float a = std::atan2(dy, dx);
        // Two spiral arms, again with a whole factor on the angle to hide the seam. The cube
        // narrows them: halfway between crest and gap only 0.125 is left.
        const float arm = std::pow(0.5f + 0.5f * std::cos(2 * (a - std::log(r) * 2.2f)), 3.f);
        const float n = fbm(x * 0.03f, y * 0.03f, 82, 3);
        const float core = std::exp(-r / 40);
        const float body = std::exp(-r / 230) * (0.25f + 0.9f * arm * (0.5f + n));
        return withAlpha(mix(hex(0xA0B0FF), hex(0xFFE0C0), core + 0.3f * (1 - arm)),
                         clamp01(body + core));
    });
    fighter(c, 170, 480, 80, 0.8f);
    return c;
}

Canvas strangeWorld() {
    Canvas c = space(21, hex(0x40FF90), hex(0x102018), 0.6f, 900);
    // The centre lies below the picture, so only the cap from y = 340 down shows, as a curved
    // horizon under the fighter.
    planet(c, {420, 760, 420, hex(0x70D090), hex(0x304828), 0, 0.3f, -1, 22,
               rgb(0.5f, 1, 0.7f, 0.7f)});
    planet(c, {180, 150, 50, hex(0xE090F0), hex(0x502060), 0, 0.5f, -1, 23, rgb(1, 0.6f, 1, 0.4f)});
    planet(c, {650, 110, 28, hex(0xF0E0A0), hex(0x605020), 0, 0.5f, -1, 24, rgb(0, 0, 0, 0)});
    fighter(c, 400, 300, 70, 0.6f);
    return c;
}

Canvas newEnemies() {
    Canvas c = space(101, hex(0xFF3020), hex(0x200808), 0.8f, 1000);
    Rng rng(102);
    for (int i = 0; i < 34; ++i) {
        // The swarm's centres stay at or above y = 330, clear of the fighter, whose nose reaches
        // up to about 420.
        const float x = rng.uniform(40, 760), y = rng.uniform(60, 330);
        alien(c, x, y, rng.uniform(8, 22), withAlpha(hex(0xFF4020), 1));
    }
    fighter(c, 400, 480, 130, 1);
    return c;
}

Canvas regroup() {
    Canvas c = space(111, hex(0x30A0FF), hex(0x101830), 0.8f, 1000);
    const float xs[3] = {260, 400, 540}, ys[3] = {380, 320, 380};
    for (int i = 0; i < 3; ++i) fighter(c, xs[i], ys[i], i == 1 ? 130.f : 90.f, 1.1f);
    Rng rng(112);
    for (int i = 0; i < 12; ++i) {
        const float x = rng.uniform(60, 740), y = rng.uniform(60, 200);
        alien(c, x, y, rng.uniform(8, 14), withAlpha(hex(0xFF5030), 1));
        // Painted after the fighters, so the lines start on top of the leader's hull and fan out
        // to each alien.
        glowLine(c, 400, 300, x, y, 1.2f, withAlpha(hex(0x80C0FF), 0.25f));
    }
    return c;
}

// The last picture stays up under turning rays: one bright far sun.
Canvas farSun() {
    Canvas c = space(121, hex(0xFFD080), hex(0x101020), 0.3f, 700);
    glow(c, 400, 300, 40, hex(0xFFFFFF), 1.2f);
    glow(c, 400, 300, 280, withAlpha(hex(0xFFC070), 0.5f), 2.4f);
    return c;
}

struct Ending {
    const char* file;
    Canvas (*paint)();
};

// By file name; the slideshow shows them in its own order.
const Ending kEndings[] = {
    {"ending_0.jpg", asteroidBelt}, {"ending_1.jpg", nebula},   {"ending_2.jpg", strangeWorld},
    {"ending_3.jpg", gasGiant},     {"ending_4.jpg", wreck},    {"ending_6.jpg", turningHome},
    {"ending_7.jpg", tunnel},       {"ending_8.jpg", galaxy},   {"ending_9.jpg", wormHole},
    {"ending_10.jpg", newEnemies},  {"ending_11.jpg", regroup}, {"ending_12.jpg", farSun},
};

}  // namespace

// Matches the full name exactly and leaves out untouched when it returns false, so paintByName can
// hand the same canvas to its next painter. The resolution is whatever the calling thread has set.
bool paintEndingPicture(const std::string& file, Paint::Canvas& out) {
    for (const Ending& e : kEndings)
        if (file == e.file) {
            out = e.paint();
            return true;
        }
    return false;
}

// Paints and encodes one picture after the other, so the entries always follow the table's order.
void addEndingPictures(PackEntries& pack) {
    for (const Ending& e : kEndings) pack.push_back({e.file, encodeFor(e.file, e.paint())});
}

}  // namespace DevData
