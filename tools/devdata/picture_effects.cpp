// Light and fire: the flares and stars (white light on black, tinted by the
// game and drawn additively), the explosion sheets, the shield bubble and the
// glowing words and emblem glows of the title and game-over screens.
#include <cmath>
#include <vector>

#include "picture_art.h"

namespace Art {

using namespace Paint;

namespace {

const Rgba kWhite = rgb(1, 1, 1);

enum class Light { Dot, Star, Ring, Burst, Nova, Lens, Puff, Rays, Smoke, Petals, Halo, Embers };

struct FlareLook {
    Light kind;
    int size;
    int points;   // star points, burst rays, rings
    float sharp;  // how thin rays are / how hard a dot is
};

// flare1 .. flare34 (index 0 and 22 unused).
const FlareLook kFlares[35] = {
    {Light::Dot, 64, 0, 2},       {Light::Dot, 128, 0, 2.2f},    {Light::Star, 128, 4, 10},
    {Light::Ring, 128, 1, 0.06f}, {Light::Burst, 128, 16, 6},    {Light::Embers, 128, 6, 0},
    {Light::Nova, 128, 1, 3},     {Light::Star, 128, 6, 12},     {Light::Lens, 128, 3, 2},
    {Light::Dot, 128, 0, 1.3f},   {Light::Star, 128, 4, 30},     {Light::Burst, 128, 24, 9},
    {Light::Puff, 64, 0, 1.6f},   {Light::Ring, 128, 1, 0.025f}, {Light::Star, 128, 8, 16},
    {Light::Smoke, 128, 0, 1},    {Light::Rays, 256, 12, 3},     {Light::Petals, 128, 5, 2},
    {Light::Star, 64, 4, 8},      {Light::Puff, 64, 0, 2.2f},    {Light::Dot, 32, 0, 3},
    {Light::Halo, 128, 0, 2},     {Light::Dot, 64, 0, 2},        {Light::Ring, 128, 2, 0.04f},
    {Light::Dot, 64, 0, 1.6f},    {Light::Puff, 64, 0, 1.6f},    {Light::Star, 128, 6, 20},
    {Light::Puff, 64, 0, 2},      {Light::Burst, 128, 12, 4},    {Light::Lens, 128, 2, 1.5f},
    {Light::Nova, 128, 1, 2},     {Light::Star, 128, 4, 14},     {Light::Rays, 256, 8, 2},
    {Light::Ring, 128, 1, 0.1f},  {Light::Smoke, 128, 0, 2},
};

// A white light shape, 0..1 intensity at (dx, dy) from the centre in units of the radius.
float lightAt(const FlareLook& f, float dx, float dy, uint32_t seed) {
    const float r = std::hypot(dx, dy);
    const float a = std::atan2(dy, dx);
    const float core = std::pow(clamp01(1 - r), f.sharp);
    switch (f.kind) {
        case Light::Dot:
            return core;
        case Light::Halo:
            return std::pow(clamp01(1 - r), 3.f) * 0.7f +
                   std::exp(-std::pow((r - 0.6f) / 0.12f, 2.f)) * 0.4f;
        case Light::Star: {
            float rays = 0;
            for (int k = 0; k < f.points / 2; ++k) {
                const float ang = a + k * 2 * kPi / f.points;
                const float across = std::fabs(std::sin(ang)) * r;
                rays = std::max(rays, std::exp(-across * f.sharp * 3) * clamp01(1 - r));
            }
            return clamp01(rays + std::pow(clamp01(1 - r * 2.2f), 2.f));
        }
        case Light::Ring:
            return std::exp(-std::pow((r - 0.72f) / f.sharp, 2.f)) * clamp01((1 - r) * 8) +
                   0.15f * std::pow(clamp01(1 - r), 2.f);
        case Light::Burst: {
            const float ray = std::pow(std::fabs(std::cos(a * f.points * 0.5f)), f.sharp);
            const float len = 0.55f + 0.45f * noise(a * 3 + 10, 1, seed);
            return clamp01(ray * clamp01(1 - r / len) * 0.9f +
                           std::pow(clamp01(1 - r * 2.5f), 2.f));
        }
        case Light::Nova:
            return clamp01(std::pow(clamp01(1 - r * 2), 2.f) +
                           0.7f * std::exp(-std::pow((r - 0.55f) / 0.08f, 2.f)) +
                           0.2f * std::pow(clamp01(1 - r), f.sharp));
        case Light::Lens: {
            float v = std::pow(clamp01(1 - r * 1.8f), 2.f);
            for (int k = 1; k <= f.points; ++k)
                v += 0.35f / k * std::exp(-std::pow((r - 0.3f * k) / 0.05f, 2.f));
            return clamp01(v * clamp01((1 - r) * 6));
        }
        case Light::Puff: {
            const float n = fbm(dx * 2.5f + 3, dy * 2.5f + 3, seed, 3);
            return clamp01(std::pow(clamp01(1 - r), f.sharp) * (0.6f + 0.8f * n));
        }
        case Light::Smoke: {
            const float n = fbm(dx * 3 + 7, dy * 3 + 7, seed, 4);
            return clamp01(std::pow(clamp01(1 - r), f.sharp) * n * 1.4f);
        }
        case Light::Rays: {
            const float ray =
                std::pow(0.5f + 0.5f * std::cos(a * f.points + 2 * noise(a * 2, 0, seed)), f.sharp);
            return clamp01(ray * std::pow(clamp01(1 - r), 1.2f) * 0.8f +
                           std::pow(clamp01(1 - r * 3), 2.f));
        }
        case Light::Petals: {
            const float petal = 0.45f + 0.3f * std::cos(a * f.points);
            return clamp01(std::pow(clamp01(1 - r / petal), f.sharp) + 0.3f * core);
        }
        case Light::Embers:  // painted by embers()
            return core;
    }
    return 0;
}

// 1 inside, running smoothly to 0 where |v| reaches 1: every light the
// game adds to the screen ends in black before its picture's border, so no
// sprite shows the box it is drawn in.
float fade(float v) { return smooth(0, 0.15f, 1 - std::fabs(v)); }

// Along a streak: full in the middle, rounding off smoothly to black at
// both ends (a larger power, a shorter streak).
float along(float v, float power) { return std::pow(clamp01(1 - v * v), power) * fade(v); }

Canvas lightPicture(int w, int h, const std::function<float(float, float)>& intensity) {
    Canvas c(w, h);
    const int pw = c.pw(), ph = c.ph();
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const float v = clamp01(intensity((x + 0.5f) / pw * 2 - 1, (y + 0.5f) / ph * 2 - 1));
            c.at(x, y) = rgb(1, 1, 1, v);
        }
    return c;
}

// The colour of burning matter by its heat, 0..1: white-hot, then yellow,
// orange and a dull red as it cools. The game tints it, so a tinted spark
// runs from the tint's own colour at its core to a darker, warmer one; no
// channel falls so far that a blue or green tint leaves the cooler bits dark.
Rgba heatColour(float heat) {
    const Rgba white = rgb(1, 1, 1), yellow = rgb(1, 0.88f, 0.62f), orange = rgb(1, 0.66f, 0.4f),
               red = rgb(0.9f, 0.42f, 0.28f);
    if (heat > 0.85f) return white;
    if (heat > 0.6f) return mix(yellow, white, (heat - 0.6f) / 0.25f);
    if (heat > 0.35f) return mix(orange, yellow, (heat - 0.35f) / 0.25f);
    return mix(red, orange, clamp01(heat / 0.35f));
}

// The debris of an explosion, the picture each of its sparks is drawn
// with: a ragged chunk burning white-hot at its middle and cooling to a
// dull red at its torn edge, bulging unevenly so that it looks different
// each way it is turned, and a few smaller burning bits broken off it at
// uneven angles and distances, in a thin haze of smoke.
Canvas embers(int size, int pieces, uint32_t seed) {
    Rng rng(seed);
    // The chunk's outline: lopsided and long, with a torn, rough edge.
    float bulge[3], turn[3];
    const float kBulge[3][2] = {{0.16f, 0.26f}, {0.18f, 0.3f}, {0.05f, 0.1f}};
    for (int k = 0; k < 3; ++k) {
        bulge[k] = rng.uniform(kBulge[k][0], kBulge[k][1]);
        turn[k] = rng.uniform(0, 2 * kPi);
    }
    struct Bit {
        float x, y, r, heat, stretch, angle;
    };
    std::vector<Bit> bits;
    // Most bits fly off to one side, at uneven angles and distances; a few
    // elsewhere. Shards are long, and lie roughly along their flight.
    const float side = rng.uniform(0, 2 * kPi);
    for (int i = 0; i < pieces; ++i) {
        const float a = side + (i % 3 == 2 ? kPi : 0) + rng.uniform(-1.1f, 1.1f);
        const float d = rng.uniform(0.34f, 0.76f);
        bits.push_back({std::cos(a) * d, std::sin(a) * d, rng.uniform(0.03f, 0.07f),
                        rng.uniform(0.55f, 0.95f), rng.uniform(1.2f, 2.6f),
                        a + rng.uniform(-0.5f, 0.5f)});
    }
    Canvas c(size, size);
    const int pw = c.pw(), ph = c.ph();
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const float dx = (x + 0.5f) / float(pw) * 2 - 1, dy = (y + 0.5f) / float(ph) * 2 - 1;
            const float r = std::hypot(dx, dy), th = std::atan2(dy, dx);
            float reach = 1;
            for (int k = 0; k < 3; ++k) reach += bulge[k] * std::cos(float(k + 1) * th + turn[k]);
            reach *=
                0.24f * (0.85f + 0.3f * noise(std::cos(th) * 2 + 4, std::sin(th) * 2 + 4, seed));
            // A torn edge: noise over the picture, not along the rays, so it
            // frays without spikes.
            const float torn = 0.5f * (fbm(dx * 9 + 3, dy * 9 + 3, seed + 7, 3) - 0.5f);
            const float inside = r / std::max(reach, 0.05f) + torn;
            const float flicker = 0.8f + 0.4f * fbm(dx * 6 + 1, dy * 6 + 1, seed + 2, 3);
            float heat =
                std::max(std::pow(clamp01(1 - inside), 0.45f) * flicker, std::exp(-r * r / 0.006f));
            for (const Bit& b : bits) {
                const float px = dx - b.x, py = dy - b.y;
                const float c0 = std::cos(b.angle), s0 = std::sin(b.angle);
                const float u = (px * c0 + py * s0) / b.stretch, v = -px * s0 + py * c0;
                heat = std::max(heat, b.heat * std::exp(-(u * u + v * v) / (b.r * b.r)));
            }
            heat = clamp01(heat);
            // Smoke lit by the burning about the chunk, unevenly.
            const float haze = 0.34f * std::exp(-std::max(inside - 1, 0.f) * 2.5f) *
                               (0.5f + fbm(dx * 3 + 9, dy * 3 + 9, seed + 5, 3));
            const float light = clamp01(heat + haze) * fade(r / 0.95f);
            c.at(x, y) = withAlpha(heatColour(heat), light);
        }
    return c;
}

// Light that falls off steeply from the middle of its picture, by `across`
// and `along` of the half width and half height to 1/e. A shot's glow is
// this picture stretched over a box about the shot; an outline of such
// light comes to a point above and below the shot in any box, where a
// column of light squashed into a wide box shows a flat top and bottom.
Canvas pointedGlow(int w, int h, float across, float along) {
    auto falloff = [](float d, float reach) {
        const float soft = reach * 0.15f;  // rounds the peak off
        return std::exp(-(std::sqrt(d * d + soft * soft) - soft) / reach);
    };
    return lightPicture(w, h, [&](float dx, float dy) {
        return falloff(dx, across) * falloff(dy, along) * fade(dx) * fade(dy);
    });
}

}  // namespace

Canvas flare(int number) {
    const FlareLook& f = kFlares[number < 0 || number > 34 ? 1 : number];
    if (f.kind == Light::Embers) return embers(f.size, f.points, uint32_t(number) * 31u);
    return lightPicture(f.size, f.size, [&](float dx, float dy) {
        return lightAt(f, dx, dy, uint32_t(number) * 31u) * fade(std::hypot(dx, dy));
    });
}

Canvas namedFlare(int kind) {
    auto gauss = [](float v, float w) { return std::exp(-(v * v) / (w * w)); };
    switch (kind) {
        case 0:  // planet glow: a wide corona with soft rays
            return lightPicture(256, 256, [](float dx, float dy) {
                const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                const float rays =
                    0.25f * (0.5f + 0.5f * std::cos(a * 14 + 3 * noise(a * 3, 0, 5)));
                return std::pow(clamp01(1 - r), 1.6f) * (0.75f + rays);
            });
        case 1:
            return flare(9);
        case 2:  // atmosphere: a bright rim fading outwards
            return lightPicture(256, 256, [](float dx, float dy) {
                const float r = std::hypot(dx, dy);
                return clamp01((r < 0.62f ? std::pow(r / 0.62f, 4.f)
                                          : std::pow(clamp01((1 - r) / 0.38f), 1.5f)) *
                               0.9f);
            });
        case 3:  // a horizontal line of light
            return lightPicture(256, 32, [&](float dx, float dy) {
                return gauss(dy, 0.35f) * std::pow(clamp01(1 - std::fabs(dx)), 0.7f) * fade(dx);
            });
        case 4:  // scoop: an upward column
            return lightPicture(32, 128, [&](float dx, float dy) {
                return gauss(dx, 0.45f) * clamp01(1 - std::fabs(dy)) * 1.1f * fade(dx);
            });
        case 5:  // streak: a small shot's glow, in a box of 128 x 48 about it; 5 and 8
                 // screen pixels to 1/e keep the light close about the shot
            return pointedGlow(32, 256, 5.0f / 64, 8.0f / 24);
        case 6:  // big streak: the glow of plasma and fireballs, in boxes of 48 x 48 to
                 // 128 x 160 about them
            return pointedGlow(64, 256, 0.2f, 0.26f);
        case 7:  // the guard's beam glow: a column with a white-hot core
            return lightPicture(128, 128, [&](float dx, float dy) {
                return clamp01((gauss(dx, 0.12f) + 0.5f * gauss(dx, 0.45f)) * along(dy, 0.8f));
            });
        case 8:  // laser glow
            return lightPicture(32, 128, [&](float dx, float dy) {
                return clamp01((gauss(dx, 0.2f) + 0.35f * gauss(dx, 0.6f)) * along(dy, 0.8f) *
                               fade(dx));
            });
        case 9:  // bomb flash
            return flare(4);
        case 10:  // shock ring
            return lightPicture(256, 256, [&](float dx, float dy) {
                const float r = std::hypot(dx, dy);
                return (gauss(r - 0.85f, 0.07f) + 0.25f * gauss(r - 0.7f, 0.2f) * clamp01(1 - r)) *
                       fade(r);
            });
        default:  // shock ring with sparks in it
            return lightPicture(256, 256, [&](float dx, float dy) {
                const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                const float sparks = std::pow(noise(a * 20, r * 6, 17), 6.f) * 3 *
                                     clamp01(1 - std::fabs(r - 0.8f) * 5);
                return clamp01(gauss(r - 0.82f, 0.05f) + sparks) * fade(r);
            });
    }
}

Canvas star(int kind) {
    if (kind == 1)
        return lightPicture(32, 32, [](float dx, float dy) {
            const float r = std::hypot(dx, dy);
            return clamp01(
                std::pow(clamp01(1 - r), 2.5f) +
                0.5f * std::exp(-std::fabs(dx) * 20) * clamp01(1 - std::fabs(dy)) * 0.5f +
                0.5f * std::exp(-std::fabs(dy) * 20) * clamp01(1 - std::fabs(dx)) * 0.5f);
        });
    const FlareLook f =
        kind == 2 ? FlareLook{Light::Star, 64, 4, 18} : FlareLook{Light::Star, 64, 6, 14};
    return lightPicture(64, 64, [&](float dx, float dy) { return lightAt(f, dx, dy, 3); });
}

Canvas sparks(int) {
    Canvas c(64, 64);
    Rng rng(404);
    for (int i = 0; i < 14; ++i) {
        const float x = rng.uniform(6, 58), y = rng.uniform(6, 58), r = rng.uniform(2, 7);
        glow(c, x, y, r, kWhite, 2);
        glowLine(c, x - r * 1.5f, y, x + r * 1.5f, y, 1, withAlpha(kWhite, 0.6f));
        glowLine(c, x, y - r * 1.5f, x, y + r * 1.5f, 1, withAlpha(kWhite, 0.6f));
    }
    return c;
}

namespace {

const uint32_t kExploHot[10] = {0xFFF0B0, 0xD0F0FF, 0xE0FFD0, 0xF8D8FF, 0xFFD0C0,
                                0xFFFFD0, 0xD0FFFF, 0xFFFFFF, 0xFFD8F0, 0xF0FFB0};
const uint32_t kExploMid[10] = {0xFF8010, 0x3080FF, 0x40E030, 0xA040FF, 0xFF2010,
                                0xFFD020, 0x20D0E0, 0xA0A8C0, 0xFF50B0, 0xA0E000};
const uint32_t kExploEdge[10] = {0x801000, 0x001060, 0x004010, 0x300060, 0x500000,
                                 0x704000, 0x003040, 0x303040, 0x500030, 0x304000};

// One frame t (0..1) of an explosion, drawn as light (the game adds it to
// the screen): a white flash, a fireball of several billowing lobes whose
// heat runs from white through the kind's colours to its dark edge as it
// swells and burns hollow, a shock ring running out, and sparks and embers
// thrown clear that outlive the fire.
void fireball(Canvas& cell, float cx, float cy, float maxR, float t, int kind, uint32_t seed) {
    const Rgba hot = hex(kExploHot[kind]), mid = hex(kExploMid[kind]), edge = hex(kExploEdge[kind]);
    const Rgba white = rgb(1, 1, 1);
    Rng rng(seed * 31 + 5);
    struct Lobe {
        float angle, reach, size;
    };
    Lobe lobes[6];
    for (Lobe& l : lobes)
        l = {rng.uniform(0, 2 * kPi), rng.uniform(0.25f, 0.55f), rng.uniform(0.45f, 0.7f)};
    const float grow = std::sqrt(t);
    const float r = maxR * (0.35f + 0.6f * grow);
    const float heat = std::pow(1 - t, 1.3f);
    // The fire: the nearest lobe decides the body; billows are cells of
    // noise that turn cooler at their borders, so each puff reads on its own.
    shadeAdd(cell, 0, 0, cell.w, cell.h, [&](float x, float y) {
        const float dx = (x - cx) / r, dy = (y - cy) / r;
        // Unclamped, so the guard below still knows how far outside the fire it is.
        float body = 1 - std::hypot(dx, dy) / 0.6f;
        for (const Lobe& l : lobes) {
            const float lx = dx - std::cos(l.angle) * l.reach * (0.4f + grow);
            const float ly = dy - std::sin(l.angle) * l.reach * (0.4f + grow);
            body = std::max(body, 1 - std::hypot(lx, ly) / (l.size * (0.7f + 0.3f * grow)));
        }
        // Nothing outside the lobes: the billows only roughen their edges.
        if (body < -0.2f) return Rgba{};
        const float billow = fbm(dx * 3.2f + t * 2, dy * 3.2f - t * 1.5f, seed, 4);
        body = body + (billow - 0.5f) * 0.55f;
        if (body <= 0) return Rgba{};
        // Burning hollow: from the middle outwards once the flash is past.
        const float hollow = clamp01((body - t * t * 1.1f) * 3 + 0.4f - t * 0.4f);
        const float temp = clamp01(body * 1.4f * heat + billow * 0.35f * heat);
        Rgba col = temp > 0.75f  ? mix(hot, white, (temp - 0.75f) / 0.25f)
                   : temp > 0.4f ? mix(mid, hot, (temp - 0.4f) / 0.35f)
                                 : mix(edge, mid, temp / 0.4f);
        const float light =
            clamp01(body * 2.2f) * hollow * (0.25f + 0.75f * heat) * (0.75f + 0.5f * billow);
        return withAlpha(col, clamp01(light));
    });
    // The flash of the first frames.
    if (t < 0.3f)
        glow(cell, cx, cy, maxR * (0.35f + t * 1.8f), withAlpha(white, 1 - t / 0.3f), 1.6f);
    // The shock ring.
    if (t > 0.04f && t < 0.5f) {
        const float rr = maxR * (0.3f + 1.1f * t);
        const float a = 0.45f * (1 - t / 0.5f);
        shadeAdd(cell, 0, 0, cell.w, cell.h, [&](float x, float y) {
            const float d = std::hypot(x - cx, y - cy) - rr;
            return withAlpha(mix(hot, white, 0.5f), a * std::exp(-d * d / 1.6f));
        });
    }
    // Sparks flung out along straight lines, and slow embers.
    for (int i = 0; i < 9; ++i) {
        const float angle = rng.uniform(0, 2 * kPi), speed = rng.uniform(0.6f, 1.05f);
        const float far = maxR * speed * (0.2f + 0.8f * std::pow(t, 0.6f));
        const float tail = maxR * 0.22f * (1 - t);
        const float fade = clamp01(1.2f - t * 1.1f) * (t < 0.05f ? 0 : 1);
        const float ux = std::cos(angle), uy = std::sin(angle);
        glowLine(cell, cx + ux * far, cy + uy * far, cx + ux * (far - tail), cy + uy * (far - tail),
                 1.3f, withAlpha(mix(hot, white, 0.6f), fade), 1.5f);
    }
    for (int i = 0; i < 7; ++i) {
        const float angle = rng.uniform(0, 2 * kPi), speed = rng.uniform(0.3f, 0.7f);
        const float far = maxR * speed * grow;
        const float fade = clamp01(t * 3) * clamp01(1.15f - t);
        glow(cell, cx + std::cos(angle) * far, cy + std::sin(angle) * far, 1.8f,
             withAlpha(hot, fade * 0.9f), 1.2f);
    }
}

// The light of a cell dies away before the circle the cell holds: the
// farthest sparks and lobes never end on the cell's border.
void keepInsideCell(Canvas& cell) {
    const float mid = cell.w / 2.f;
    for (int y = 0; y < cell.ph(); ++y)
        for (int x = 0; x < cell.pw(); ++x) {
            const float d =
                std::hypot((x + 0.5f) / float(cell.k) - mid, (y + 0.5f) / float(cell.k) - mid);
            cell.at(x, y).a *= smooth(0, 3, mid - d);
        }
}

}  // namespace

Canvas explosion(int) {
    Canvas c(630, 450);
    for (int kind = 0; kind < 10; ++kind)
        for (int f = 0; f < 14; ++f) {
            Canvas cell(45, 45, rgb(0, 0, 0, 0));
            fireball(cell, 22.5f, 22.5f, 21, f / 13.f, kind, uint32_t(kind * 7 + 1));
            keepInsideCell(cell);
            blit(c, cell, f * 45, kind * 45);
        }
    return c;
}

Canvas explosionSmall(int) {
    Canvas c(160, 96);
    for (int f = 0; f < 13; ++f) {
        Canvas cell(32, 32);
        fireball(cell, 16, 16, 15, f / 12.f, 0, 99);
        keepInsideCell(cell);
        blit(c, cell, (f % 5) * 32, (f / 5) * 32);
    }
    return c;
}

// An energy bubble, white light that the game tints and turns: a bright
// rim brightest where the bubble is seen edge-on, a honeycomb of thin cell
// walls that fades towards the middle, and two brighter arcs on one side so
// the turning shows.
Canvas shield(int) {
    return lightPicture(128, 128, [](float dx, float dy) {
        const float r = std::hypot(dx, dy);
        if (r > 1) return 0.f;
        const float rim = std::exp(-std::pow((r - 0.9f) / 0.045f, 2.f)) +
                          0.35f * std::exp(-std::pow((r - 0.9f) / 0.14f, 2.f));
        const float fresnel = r < 0.9f ? std::pow(r / 0.9f, 4.f) : 1.f;
        // Hexagon walls: distance to the nearest cell centre against the
        // second nearest on a hexagonal lattice.
        const float cellSize = 0.19f;
        const float qx = dx / cellSize, qy = dy / (cellSize * 0.866f);
        const int row = int(std::floor(qy));
        float best = 9, second = 9;
        for (int j = row - 1; j <= row + 2; ++j)
            for (int i = int(std::floor(qx)) - 1; i <= int(std::floor(qx)) + 2; ++i) {
                const float px = (float(i) + (j & 1 ? 0.5f : 0.f)) * cellSize,
                            py = float(j) * cellSize * 0.866f;
                const float d = std::hypot(dx - px, dy - py);
                if (d < best)
                    second = best, best = d;
                else if (d < second)
                    second = d;
            }
        const float wall = std::exp(-std::pow((second - best) / 0.018f, 2.f));
        const float arcs = std::exp(-std::pow((r - 0.82f) / 0.03f, 2.f)) *
                           clamp01(std::cos(std::atan2(dy, dx) * 2 - 0.6f) * 2 - 1.2f);
        const float inner = 0.06f + 0.1f * fresnel;
        // The glow outside the rim dies away before the picture's circle.
        const float outer = smooth(0.01f, 0.1f, 1 - r);
        return clamp01(inner + rim * 0.95f + wall * (0.1f + 0.45f * fresnel) + arcs * 0.7f) * outer;
    });
}

namespace {

// Light-coloured words with a soft glow behind them.
Canvas glowingWord(int w, int h, const char* word, float cap, float glowRadius) {
    Canvas ink(w, h);
    text(ink, font("DejaVuSans-Bold.ttf"), word, w / 2.f, h / 2.f + cap / 2, cap, kWhite);
    Canvas soft = blurred(ink, int(glowRadius));
    Canvas c(w, h);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = rgb(1, 1, 1, clamp01(soft.px[i].a * 1.6f + ink.px[i].a));
    return c;
}

}  // namespace

Canvas pauseWord(int) { return glowingWord(350, 60, "P A U S E D", 34, 4); }

Canvas gameOverWord(int) {
    Canvas c(512, 512);
    const Font& f = font("DejaVuSans-Bold.ttf");
    Canvas shadow(512, 512);
    text(shadow, f, "GAME", 256, 240, 92, rgb(0, 0, 0, 0.9f));
    text(shadow, f, "OVER", 256, 360, 92, rgb(0, 0, 0, 0.9f));
    blit(c, blurred(shadow, 6), 6, 8);
    const Shader metalText = [](float, float y) {
        const float t = std::fmod(y, 120.f) / 120.f;
        return mix(hex(0xFFFFFF), hex(0x9098A8), clamp01(std::fabs(t - 0.45f) * 2.2f));
    };
    textShaded(c, f, "GAME", 256, 240, 92, metalText);
    textShaded(c, f, "OVER", 256, 360, 92, metalText);
    return c;
}

Canvas skull(int) {
    Canvas ink(256, 256);
    const Rgba w = kWhite;
    ellipse(ink, 128, 104, 78, 74, w, 1.5f);
    polygon(ink, {{78, 140}, {178, 140}, {168, 196}, {88, 196}}, w);
    for (int i = 0; i < 5; ++i) fillRect(ink, 92 + i * 15.f, 190, 11, 24, w);
    // Eyes, nose and the gaps between the teeth are holes.
    Canvas holes(256, 256);
    ellipse(holes, 98, 118, 21, 24, w, 2);
    ellipse(holes, 158, 118, 21, 24, w, 2);
    polygon(holes, {{128, 140}, {138, 164}, {118, 164}}, w);
    for (int i = 0; i < 4; ++i) fillRect(holes, 102 + i * 15.f, 192, 4, 22, w);
    for (size_t i = 0; i < ink.px.size(); ++i) ink.px[i].a *= 1 - holes.px[i].a;
    Canvas c = blurred(ink, 6);
    for (size_t i = 0; i < c.px.size(); ++i)
        c.px[i] = rgb(1, 1, 1, clamp01(c.px[i].a * 0.7f + ink.px[i].a * 0.75f));
    return c;
}

Canvas logoGlow(int) {
    return lightPicture(512, 256, [](float dx, float dy) {
        const float r = std::hypot(dx, dy * 1.8f);
        return clamp01(std::pow(clamp01(1 - r), 1.8f) +
                       0.35f * std::exp(-dy * dy * 40) * clamp01(1 - std::fabs(dx)));
    });
}

Canvas birdFlare(int) {
    Canvas ink(256, 256);
    drawBirdShape(ink, 128, 128, 220, [](float, float) { return rgb(1, 1, 1); });
    Canvas soft = blurred(ink, 10);
    Canvas c(256, 256);
    for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = rgb(1, 1, 1, clamp01(soft.px[i].a * 1.3f));
    return c;
}

Canvas swordGlow(int) {
    Canvas ink(256, 256);
    drawSwordShape(ink, 128, 128, 200, 0, true);
    Canvas soft = blurred(ink, 9);
    Canvas c(256, 256);
    for (size_t i = 0; i < c.px.size(); ++i) c.px[i] = rgb(1, 1, 1, clamp01(soft.px[i].a * 1.8f));
    return c;
}

}  // namespace Art
