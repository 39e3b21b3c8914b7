// The meteor storm's pictures: the rock sheet (grey stone, so that the
// storm's red, green or blue tint shows on it) and the bonus meteors, each
// kind a glowing crystal of its own colour that no rock resembles.
#include <algorithm>
#include <cmath>

#include "picture_art.h"
#include "resources/meteor_rocks.h"

namespace Art {

using namespace Paint;

namespace {

// A jagged grey stone filling its box: lumpy outline, craters and a hard
// light from the upper left. The edge is sharp so that the hit mask follows
// what the player sees.
void stone(Canvas& cell, uint32_t seed) {
    const float w = float(cell.w), h = float(cell.h);
    const float cx = w / 2, cy = h / 2, rx = w / 2 - 1, ry = h / 2 - 1;
    shade(cell, 0, 0, cell.w, cell.h, [&](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        const float a = std::atan2(ny, nx);
        const float lump =
            0.78f + 0.22f * noise(std::cos(a) * 2.5f + 7, std::sin(a) * 2.5f + 7, seed);
        const float d = std::hypot(nx, ny) / lump;
        if (d >= 1) return Rgba{};
        const float nz = std::sqrt(std::max(0.0f, 1 - d * d));
        const float light = clamp01(-0.55f * nx / lump - 0.5f * ny / lump + 0.65f * nz);
        const float grain = fbm(x * 0.12f, y * 0.12f, seed + 3, 4);
        const float crater = clamp01((noise(x * 0.07f, y * 0.07f, seed + 11) - 0.68f) * 5);
        const float v = (0.22f + 0.7f * light) * (0.75f + 0.35f * grain) * (1 - 0.4f * crater);
        Rgba c = rgb(v, v, v * 1.02f);
        c.a = clamp01((1 - d) * std::min(w, h) * 0.8f);
        return c;
    });
}

struct BonusLook {
    const char* label;
    uint32_t core, rim;
};

// $50, $100, $250, 1000, 5000 and 10000 points: one hue each.
const BonusLook kBonusLooks[6] = {
    {"$50", 0xFFE040, 0xB07000},  {"$100", 0x90FF40, 0x308000}, {"$250", 0x30FFC0, 0x007050},
    {"1000", 0x40C8FF, 0x0040A0}, {"5000", 0xC070FF, 0x4010A0}, {"10000", 0xFF50C0, 0x900040},
};

// A faceted crystal with a halo; frame f of 10 turns its sparkle round.
void crystal(Canvas& cell, const BonusLook& look, int f) {
    const Rgba core = hex(look.core), rim = hex(look.rim);
    const float cx = 32, cy = 18.5f;
    const float pulse = 0.75f + 0.25f * std::sin(f / 10.f * 2 * kPi);
    glow(cell, cx, cy, 30, withAlpha(core, 0.5f * pulse), 1.6f);
    polygonShaded(cell,
                  {{cx - 27, cy},
                   {cx - 12, cy - 15},
                   {cx + 12, cy - 15},
                   {cx + 27, cy},
                   {cx + 12, cy + 15},
                   {cx - 12, cy + 15}},
                  [&](float x, float y) {
                      const float t = clamp01((y - (cy - 15)) / 30);
                      const float facet = std::fabs(std::fmod(x - cx + 60, 24.f) - 12) / 12;
                      return mix(mix(core, rgb(1, 1, 1), 0.35f * (1 - t)), rim,
                                 t * 0.7f + facet * 0.15f);
                  });
    // The sparkle travels along the top edge.
    const float sx = cx - 20 + 40 * (f / 9.f);
    glow(cell, sx, cy - 11, 7, rgb(1, 1, 1, 0.9f), 2.5f);
    textBox(cell, bold(), look.label, 7, 11, 52, 16, 10, flat(rgb(0, 0, 0, 0.85f)), 1.2f);
    textBox(cell, bold(), look.label, 6, 10, 52, 16, 10, flat(rgb(1, 1, 1)), 1.2f);
}

}  // namespace

Canvas stormRocks(int) {
    Canvas c(624, 717);
    for (int i = 0; i < MeteorRocks::kCount; ++i) {
        const MeteorRocks::Frame& b = MeteorRocks::kFrames[i];
        Canvas cell(b.w, b.h);
        stone(cell, uint32_t(i * 29 + 5));
        blit(c, cell, b.x, b.y);
    }
    return c;
}

Canvas stormBonuses(int) {
    Canvas c(384, 370);
    for (int k = 0; k < 6; ++k)
        for (int f = 0; f < 10; ++f) {
            Canvas cell(64, 37);
            crystal(cell, kBonusLooks[k], f);
            blit(c, cell, k * 64, f * 37);
        }
    return c;
}

}  // namespace Art
