// Screens and their furniture: the play-field borders, the star backgrounds,
// the title emblem pieces and wordmark, the promotion emblems, the shop panel,
// the sliding window skin, the interface sheet and the two splash pictures.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "picture_art.h"

namespace Art {

using namespace Paint;

namespace {

// Noise that repeats every `period` pixels downwards (the scrolling pictures).
float tiledFbm(float x, float y, float period, float scale, uint32_t seed, int octaves) {
    const float t = y / period;
    return fbm(x * scale, y * scale, seed, octaves) * (1 - t) +
           fbm(x * scale, (y - period) * scale, seed, octaves) * t;
}

}  // namespace

// ---- emblem pieces ----

void drawBirdShape(Canvas& c, float cx, float cy, float size, const Shader& fill) {
    const float s = size / 2;
    // A heraldic eagle: raised wings with a row of long feathers along their
    // lower edge, a round head with a hooked beak and a fanned tail.
    const std::vector<Pt> wing = {{0.1f, -0.22f},  {0.42f, -0.7f}, {0.7f, -0.86f}, {0.98f, -0.8f},
                                  {0.9f, -0.56f},  {0.96f, -0.5f}, {0.84f, -0.3f}, {0.9f, -0.22f},
                                  {0.74f, -0.06f}, {0.76f, 0.02f}, {0.58f, 0.1f},  {0.56f, 0.2f},
                                  {0.38f, 0.2f},   {0.14f, 0.1f}};
    polygonShaded(c, placed(wing, cx, cy, s), fill);
    polygonShaded(c, placed(wing, cx, cy, s, 0, -1), fill);
    polygonShaded(c,
                  placed({{0, -0.42f},
                          {0.17f, -0.28f},
                          {0.2f, 0.1f},
                          {0.13f, 0.42f},
                          {0, 0.5f},
                          {-0.13f, 0.42f},
                          {-0.2f, 0.1f},
                          {-0.17f, -0.28f}},
                         cx, cy, s),
                  fill);
    ellipse(c, cx, cy - 0.52f * s, 0.14f * s, 0.14f * s, fill(cx, cy - 0.52f * s), 1.5f);
    polygonShaded(
        c,
        placed({{0.08f, -0.62f}, {0.3f, -0.56f}, {0.24f, -0.46f}, {0.2f, -0.5f}, {0.1f, -0.46f}},
               cx, cy, s),
        fill);
    polygonShaded(c,
                  placed({{-0.1f, 0.42f},
                          {-0.34f, 0.9f},
                          {-0.12f, 0.8f},
                          {0, 0.96f},
                          {0.12f, 0.8f},
                          {0.34f, 0.9f},
                          {0.1f, 0.42f}},
                         cx, cy, s),
                  fill);
}

void drawSwordShape(Canvas& c, float cx, float cy, float size, float angle, bool glowOnly) {
    const float s = size / 2;
    const Shader white = flat(rgb(1, 1, 1));
    const std::vector<Pt> blade = {
        {0, -1}, {0.07f, -0.86f}, {0.07f, 0.42f}, {-0.07f, 0.42f}, {-0.07f, -0.86f}};
    const std::vector<Pt> guard = {{-0.34f, 0.42f}, {0.34f, 0.42f}, {0.28f, 0.5f}, {-0.28f, 0.5f}};
    const std::vector<Pt> grip = {{-0.04f, 0.5f}, {0.04f, 0.5f}, {0.04f, 0.84f}, {-0.04f, 0.84f}};
    if (glowOnly) {
        polygonShaded(c, placed(blade, cx, cy, s, angle), white);
        polygonShaded(c, placed(guard, cx, cy, s, angle), white);
        polygonShaded(c, placed(grip, cx, cy, s, angle), white);
        ellipse(c, cx - std::sin(angle) * 0.9f * s, cy + std::cos(angle) * 0.9f * s, 0.08f * s,
                0.08f * s, rgb(1, 1, 1));
        return;
    }
    const float ca = std::cos(angle), sa = std::sin(angle);
    polygonShaded(c, placed(blade, cx, cy, s, angle), [&](float x, float y) {
        const float across = ((x - cx) * ca + (y - cy) * sa) / (0.07f * s);
        return mix(hex(0xF8FCFF), hex(0x707C90), clamp01(across * 0.5f + 0.5f));
    });
    polygon(
        c,
        placed({{0, -0.97f}, {0.012f, -0.86f}, {0.012f, 0.4f}, {-0.012f, 0.4f}, {-0.012f, -0.86f}},
               cx, cy, s, angle),
        hex(0x9098B0));
    polygonShaded(c, placed(guard, cx, cy, s, angle), [&](float, float y) {
        return mix(hex(0xFFE890), hex(0xA06810), clamp01((y - cy) / s * 2 - 0.84f));
    });
    polygon(c, placed(grip, cx, cy, s, angle), hex(0x402018));
    for (int i = 0; i < 5; ++i) {
        const float v = 0.54f + i * 0.065f;
        polygon(
            c,
            placed({{-0.045f, v}, {0.045f, v + 0.02f}, {0.045f, v + 0.035f}, {-0.045f, v + 0.015f}},
                   cx, cy, s, angle),
            hex(0x805030));
    }
    const float px = cx - sa * 0.9f * s, py = cy + ca * 0.9f * s;
    ellipse(c, px, py, 0.085f * s, 0.085f * s, hex(0xA06810), 1);
    ellipse(c, px, py, 0.055f * s, 0.055f * s, hex(0xE02030), 1);
    ellipse(c, px - 0.02f * s, py - 0.02f * s, 0.02f * s, 0.02f * s, hex(0xFFB0B0), 1);
}

namespace {

Shader crimsonMetal(float cy, float size) {
    return [=](float x, float y) {
        const float t = clamp01((y - (cy - size / 2)) / size);
        const float sheen = 0.5f + 0.5f * std::sin(x * 0.05f + y * 0.03f);
        return mix(mix(hex(0xF04838), hex(0x700C18), t), hex(0xFFC0A0), 0.12f * sheen);
    };
}

// The lower half of a small round feather at (x, y): an arc from its left
// to its right side through the bottom, tipped outwards by `side`.
void scallop(Canvas& c, float x, float y, float r, float side, Rgba col, float width) {
    Pt prev{};
    for (int k = 0; k <= 8; ++k) {
        const float a = kPi * float(k) / 8 + side * 0.35f;
        const Pt p = {x - r * std::cos(a), y + r * std::sin(a)};
        if (k) line(c, prev.x, prev.y, p.x, p.y, width, col);
        prev = p;
    }
}

// The eagle's plumage, drawn over its silhouette and kept inside it: long
// flight feathers fanned from the wing's root to the tips of its lower edge,
// rows of small coverts along the wing's top, breast scales and tail quills.
void drawPlumage(Canvas& c, float cx, float cy, float s) {
    const Rgba seam = hex(0x3A0610, 0.85f), shaft = hex(0xFF9878, 0.55f);
    // The wing's lower edge: a tip, then the notch before the next tip.
    const Pt edge[] = {{0.7f, -0.86f}, {0.98f, -0.8f}, {0.9f, -0.56f},  {0.96f, -0.5f},
                       {0.84f, -0.3f}, {0.9f, -0.22f}, {0.74f, -0.06f}, {0.76f, 0.02f},
                       {0.58f, 0.1f},  {0.56f, 0.2f},  {0.38f, 0.2f}};
    const Pt root = {0.2f, -0.08f};
    for (float side : {1.f, -1.f}) {
        auto at = [&](Pt p) { return Pt{cx + side * p.x * s, cy + p.y * s}; };
        const Pt r = at(root);
        for (int f = 0; f + 2 < int(std::size(edge)); f += 2) {
            const Pt a = at(edge[f]), tip = at(edge[f + 1]), b = at(edge[f + 2]);
            polygonShaded(c, {r, a, tip, b}, [=](float x, float y) {
                const float t =
                    clamp01(std::hypot(x - r.x, y - r.y) / std::hypot(tip.x - r.x, tip.y - r.y));
                return mix(hex(0x7A1020), hex(0xF04A38), t * t);
            });
            line(c, r.x, r.y, tip.x, tip.y, 0.012f * s, shaft);
            line(c, r.x, r.y, b.x, b.y, 0.018f * s, seam);
            // A half-length feather between each pair, lighter at its end.
            const Pt m = {(tip.x + b.x) / 2, (tip.y + b.y) / 2};
            line(c, (r.x + m.x) / 2, (r.y + m.y) / 2, m.x, m.y, 0.01f * s, hex(0x5A0818, 0.6f));
        }
        // Coverts: rows of small scalloped feathers along the top of the wing,
        // each edged dark below and lit along its rim.
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 7 - row; ++i) {
                const float t = (float(i) + 0.5f * float(row)) / 6;
                const Pt p = at(
                    {0.2f + 0.48f * t + 0.05f * float(row), -0.2f - 0.5f * t + 0.1f * float(row)});
                const float rr = (0.07f - 0.025f * t) * s;
                scallop(c, p.x, p.y, rr, side, seam, 0.022f * s);
                scallop(c, p.x, p.y - 0.02f * s, rr * 0.85f, side, hex(0xFF9070, 0.7f), 0.01f * s);
            }
    }
    // Breast feathers: rows of scallops down the body, offset row by row.
    for (int row = 0; row < 6; ++row) {
        const float y = cy + (-0.26f + 0.11f * float(row)) * s;
        const int n = row < 4 ? 3 : 2;
        for (int i = 0; i < n; ++i) {
            const float x = cx + (float(i) - float(n - 1) / 2) * 0.11f * s;
            scallop(c, x, y, 0.055f * s, 1, seam, 0.018f * s);
            scallop(c, x, y - 0.018f * s, 0.045f * s, 1, shaft, 0.009f * s);
        }
    }
    // Tail quills.
    for (int i = -3; i <= 3; ++i) {
        const float t = float(i) / 3;
        line(c, cx + 0.05f * t * s, cy + 0.46f * s, cx + 0.3f * t * s,
             cy + (0.92f - 0.1f * std::fabs(t)) * s, 0.016f * s, seam);
    }
}

// The head seen from the side, facing right: a brow over a gold eye and a
// hooked gold beak with its gape.
void drawHead(Canvas& c, float cx, float cy, float s) {
    const float hx = cx, hy = cy - 0.52f * s;
    polygonShaded(
        c,
        placed({{0.08f, -0.62f}, {0.3f, -0.56f}, {0.24f, -0.46f}, {0.2f, -0.5f}, {0.1f, -0.46f}},
               cx, cy, s),
        [=](float, float y) {
            return mix(hex(0xFFF0A0), hex(0xB07010), clamp01((y - hy + 0.1f * s) / (0.16f * s)));
        });
    line(c, cx + 0.11f * s, cy - 0.52f * s, cx + 0.22f * s, cy - 0.51f * s, 0.012f * s,
         hex(0x402008));
    ellipse(c, hx + 0.04f * s, hy - 0.01f * s, 0.045f * s, 0.04f * s, hex(0x200408), 1);
    ellipse(c, hx + 0.04f * s, hy - 0.01f * s, 0.034f * s, 0.03f * s, hex(0xFFC030), 1);
    ellipse(c, hx + 0.047f * s, hy - 0.01f * s, 0.016f * s, 0.02f * s, hex(0x100004), 1);
    ellipse(c, hx + 0.03f * s, hy - 0.022f * s, 0.008f * s, 0.008f * s, rgb(1, 1, 1), 1);
    line(c, hx - 0.04f * s, hy - 0.07f * s, hx + 0.1f * s, hy - 0.045f * s, 0.02f * s,
         hex(0x3A0610));
}

Canvas bird(int size) {
    Canvas c(size, size);
    const float s = float(size);
    Canvas shape(size, size);
    drawBirdShape(shape, s / 2, s / 2, s * 0.92f, crimsonMetal(s / 2, s * 0.92f));
    Canvas body = shape;
    drawPlumage(body, s / 2, s / 2, s * 0.46f);
    drawHead(body, s / 2, s / 2, s * 0.46f);
    clipTo(body, shape);
    // A raised plate lit from the upper left, with a gold rim light on the
    // edges that face the light.
    bevel(body, std::max(2, size / 64), hex(0xFFE0A0, 0.85f), 0.55f);
    const Canvas shadow = blurred(silhouette(shape, rgb(0, 0, 0, 0.7f)), std::max(1, size / 80));
    blit(c, shadow, size / 80, size / 60);
    blit(c, blurred(silhouette(shape, hex(0xFFD060)), 1), 0, 0);
    blit(c, body, 0, 0);
    return c;
}

}  // namespace

Canvas logoBird(int) { return bird(256); }
Canvas logoSword(int) {
    Canvas c(256, 256);
    drawSwordShape(c, 128, 128, 250, 0, false);
    return c;
}

Canvas promotionBird(int) {
    Canvas c(512, 512);
    glow(c, 256, 256, 250, withAlpha(hex(0xFF40E0), 0.35f), 2);
    ring(c, 256, 256, 236, 6, hex(0xFFD060, 0.9f), 2);
    ring(c, 256, 256, 224, 2, hex(0xFFD060, 0.7f), 1.5f);
    blit(c, bird(440), 36, 36);
    return c;
}

Canvas promotionSword(int) {
    Canvas c(512, 512);
    glow(c, 256, 256, 250, withAlpha(hex(0xFFFFFF), 0.3f), 2);
    Canvas glowInk(512, 512);
    drawSwordShape(glowInk, 256, 256, 470, kPi / 4, true);
    drawSwordShape(glowInk, 256, 256, 470, -kPi / 4, true);
    blit(c, silhouette(blurred(glowInk, 8), rgb(1, 0.85f, 0.5f, 0.8f)), 0, 0);
    drawSwordShape(c, 256, 256, 470, kPi / 4, false);
    drawSwordShape(c, 256, 256, 470, -kPi / 4, false);
    return c;
}

// ---- backgrounds ----

namespace {

// The side panels' plates from the top down (480 rows in all, so the strip
// tiles as it scrolls) and what each carries.
enum class Fit : uint8_t { Hatch, Vents, Pipes, Lamps };
struct SidePlate {
    int height;
    Fit fit;
};
const SidePlate kSidePlates[] = {{96, Fit::Hatch}, {52, Fit::Vents},  {116, Fit::Pipes},
                                 {40, Fit::Lamps}, {104, Fit::Hatch}, {72, Fit::Vents}};

// A bolt head at (bx, by): lit from the upper left, with a dark socket.
float boltAt(float x, float y, float bx, float by, Rgba& col) {
    const float d = std::hypot(x - bx, y - by);
    if (d > 2.6f) return 0;
    col = d > 1.9f ? hex(0x10141C) : scaled(hex(0xB8C0D0), 1.05f - (x - bx + y - by) * 0.18f);
    return 1;
}

// One pixel of a side strip; u runs from the screen's edge (0) to the play
// field (64), py down the plate.
Rgba sidePanelAt(float u, float y, const SidePlate& plate, float py, int index, Rgba accent) {
    const float grain = tiledFbm(u * 0.4f, y, 480, 0.35f, 9, 3);
    const float brushed = tiledFbm(u * 3.0f, y, 480, 0.08f, 17, 2);
    // The screen's edge: a dark frame; the field side: the light rail.
    if (u < 4) return scaled(hex(0x2A3040), 0.35f + u * 0.1f);
    if (u >= 56) {
        const float seg = std::fmod(y + 8, 40.f);
        const float lit = seg > 4 ? 1.f : 0.f;
        const float core = std::exp(-std::pow((u - 60) / 1.2f, 2.f)) * lit;
        Rgba col = scaled(hex(0x161A24), 0.8f + 0.3f * std::exp(-std::pow((u - 60) / 3.f, 2.f)));
        if (u < 57) col = hex(0x505A70);
        return mix(col, mix(accent, rgb(1, 1, 1), core * 0.35f),
                   clamp01(core * 1.1f + 0.25f * lit * std::exp(-std::pow((u - 60) / 2.6f, 2.f))));
    }
    // A conduit beside the rail, clamped at every joint.
    if (u >= 49) {
        const float across = (u - 52.5f) / 3.5f;
        float k = 0.25f + 0.45f * std::sqrt(clamp01(1 - across * across)) - 0.15f * across;
        if (py < 6 || py > plate.height - 6) k = 0.55f - 0.2f * across;
        return scaled(hex(0x8A94A8), k + 0.05f * brushed);
    }
    // The plate: brushed metal, bevelled at its joints and sides.
    const float px = u - 4;  // 0..45
    float k = 0.42f + 0.1f * std::sin(px / 45 * kPi) + 0.07f * grain + 0.05f * brushed;
    k *= 0.94f + 0.06f * float((index * 5) % 3);
    if (py < 1.5f || px < 1.5f) k *= 1.45f;
    if (py > plate.height - 1.5f || px > 43.5f) k *= 0.45f;
    Rgba col = scaled(hex(0x7C869C), k);
    Rgba bolt;
    for (float bx : {4.5f, 40.5f})
        for (float by : {4.5f, float(plate.height) - 4.5f})
            if (boltAt(px, py, bx, by, bolt)) return bolt;
    const float h = float(plate.height);
    switch (plate.fit) {
        case Fit::Hatch: {
            // A recessed hatch with a handle and a status lamp.
            const float x0 = 9, x1 = 36, y0 = 11, y1 = h - 11;
            if (px >= x0 && px <= x1 && py >= y0 && py <= y1) {
                const float e = std::min({px - x0, x1 - px, py - y0, y1 - py});
                if (e < 1) return scaled(col, px - x0 < 1 || py - y0 < 1 ? 0.35f : 1.5f);
                col = scaled(col, 0.78f);
                if (std::fabs(px - 22.5f) < 7 && std::fabs(py - (y1 - 9)) < 1.5f)
                    return scaled(hex(0xA8B0C0), 0.9f);
                const float lamp = std::hypot(px - 22.5f, py - (y0 + 8));
                if (lamp < 3)
                    return lamp < 2 ? mix(accent, rgb(1, 1, 1), clamp01(0.6f - lamp * 0.3f))
                                    : hex(0x0C0E14);
                // Stencilled stripes across its top.
                if (py > y0 + 14 && py < y0 + 20 && std::fmod(px + py, 6.f) < 3)
                    return mix(col, hex(0xC8A030), 0.55f);
            }
            return col;
        }
        case Fit::Vents: {
            if (px > 7 && px < 38 && py > 8 && py < h - 8) {
                const float row = std::fmod(py - 8, 6.f);
                if (row < 3) return scaled(hex(0x080A10), 1 + 0.6f * (row > 2 ? 1 : 0));
                if (row < 4) return scaled(col, 1.35f);
            }
            return col;
        }
        case Fit::Pipes: {
            for (float cxp : {13.f, 30.f}) {
                const float across = (px - cxp) / 4.5f;
                if (std::fabs(across) < 1) {
                    const bool clamp = std::fmod(py, 38.f) < 5;
                    const float k2 =
                        clamp ? 0.7f - 0.25f * across
                              : 0.3f + 0.6f * std::sqrt(1 - across * across) - 0.2f * across;
                    return scaled(clamp ? hex(0x9098A8) : hex(0x708AA8), k2 + 0.05f * brushed);
                }
                if (std::fabs(across) < 1.4f) return scaled(col, 0.55f);
            }
            return col;
        }
        case Fit::Lamps: {
            for (int n = 0; n < 3; ++n) {
                const float lx = 11 + n * 11.5f, d = std::hypot(px - lx, py - h / 2);
                if (d < 4.2f) {
                    if (d > 3.2f) return hex(0x0A0C12);
                    const float on = n == index % 3 ? 1.f : 0.45f;
                    return mix(scaled(accent, 0.4f + 0.6f * on), rgb(1, 1, 1),
                               clamp01((1.6f - d) * 0.4f) * on);
                }
            }
            return col;
        }
    }
    return col;
}

}  // namespace

// The strip of a side panel the HUD writes its words and numbers on (the
// panel scrolls under them, so it runs the whole height): smoked glass laid
// over the panel, which shows through it dimly (its highlights held down
// hardest), with a lit bevel on its outer side and a shadow on its inner
// one. Columns from the panel's outer edge, the same on both halves.
void hudStrip(Canvas& c, Rgba smoke, float seeThrough) {
    const float knee = 0.21f;
    const float from = 1, to = 60;
    for (int y = 0; y < c.ph(); ++y)
        for (int x = 0; x < c.pw(); ++x) {
            const float lx = (float(x) + 0.5f) / float(c.k);
            const float u = lx < 64 ? lx : 128 - lx;
            Rgba& p = c.at(x, y);
            if (u >= from - 1 && u < from)
                p = mix(p, rgb(0.55f, 0.6f, 0.7f), 0.5f);
            else if (u >= to && u < to + 1)
                p = scaled(p, 0.35f);
            else if (u >= from && u < to) {
                Rgba q = mix(smoke, p, seeThrough + 0.04f * (to - u) / (to - from));
                const float l = 0.299f * q.r + 0.587f * q.g + 0.114f * q.b;
                if (l > knee) q = scaled(q, (knee + (l - knee) * 0.25f) / l);
                p = withAlpha(q, 1);
            }
        }
}

// The side panels: a column of armoured plates with hatches, vents, pipes
// and lamps, a conduit, and the rail of lights in the difficulty's colour
// along the play field. The left strip is mirrored into the right one.
Canvas border(int difficulty) {
    const uint32_t accents[4] = {0x30E060, 0x3090FF, 0xFF9020, 0xFF2030};
    const Rgba accent = hex(accents[difficulty & 3]);
    Canvas c(128, 480);
    shade(c, 0, 0, 128, 480, [&](float x, float y) {
        const bool right = x >= 64;
        // The right strip's plates run in another order, so the two sides differ.
        const float u = right ? 128 - x : x;
        const float yy = right ? std::fmod(y + 212, 480.f) : y;
        float top = 0;
        int index = 0;
        while (index + 1 < int(std::size(kSidePlates)) &&
               yy >= top + float(kSidePlates[index].height))
            top += float(kSidePlates[index++].height);
        const Rgba lit = sidePanelAt(u, yy, kSidePlates[index], yy - top, index, accent);
        return withAlpha(lit, 1);
    });
    hudStrip(c, hex(0x0A0E16), 0.3f);
    return c;
}

Canvas starfield(int n) {
    const uint32_t nebulaA[5] = {0x3020A0, 0xA02818, 0x108060, 0x8020A0, 0x103070};
    const uint32_t nebulaB[5] = {0xC040C0, 0xFF9030, 0x30C0E0, 0xFF6090, 0x4060C0};
    const Rgba a = hex(nebulaA[(n - 1) % 5]), b = hex(nebulaB[(n - 1) % 5]);
    Canvas c(800, 600, rgb(0, 0, 0));
    const uint32_t seed = uint32_t(n) * 1000u;
    shade(c, 0, 0, 800, 600, [&](float x, float y) {
        const float cloud = tiledFbm(x, y, 600, 0.0045f, seed, 5);
        const float detail = tiledFbm(x, y, 600, 0.018f, seed + 50, 3);
        const float density = smooth(0.42f, 0.8f, cloud) * (0.55f + 0.45f * detail);
        Rgba col = mix(scaled(a, 0.6f * density), scaled(b, 0.9f * density),
                       smooth(0.5f, 0.9f, detail * cloud * 1.4f));
        col.r += 0.01f;
        col.g += 0.01f;
        col.b += 0.025f;
        col.a = 1;
        return col;
    });
    Rng rng(seed + 7);
    for (int i = 0; i < 1400; ++i) {
        const float x = rng.uniform(0, 800), y = rng.uniform(0, 600);
        const float size = std::pow(rng.uniform(0, 1), 6.f) * 3.2f + 0.6f;
        const float bright = rng.uniform(0.3f, 1);
        const Rgba tint = mix(hex(0xA0C0FF), hex(0xFFE0C0), rng.uniform(0, 1));
        for (float dy : {-600.f, 0.f, 600.f}) {
            glow(c, x, y + dy, size + 0.8f, withAlpha(tint, bright), 1.6f);
            if (size > 3.1f) {
                glowLine(c, x - size * 2.5f, y + dy, x + size * 2.5f, y + dy, 1.1f,
                         withAlpha(tint, 0.35f));
                glowLine(c, x, y + dy - size * 2.5f, x, y + dy + size * 2.5f, 1.1f,
                         withAlpha(tint, 0.35f));
            }
        }
    }
    return c;
}

Canvas wordmark(int) {
    const int w = 693, h = 110;
    Canvas c(w, h);
    Canvas ink(w, h);
    textBox(ink, bold(), "KORVANTH", 4, 4, 685, 102, 84, flat(rgb(1, 1, 1)));
    // Dark rim and drop shadow, then a chrome face with a red core line.
    blit(c, blurred(silhouette(ink, rgb(0, 0, 0, 0.9f)), 3), 3, 4);
    Canvas rim = silhouette(ink, hex(0x301010));
    for (int i = 0; i < 2; ++i) outline(rim, hex(0x200808), 0.2f);
    blit(c, rim, 0, 0);
    Canvas face(w, h);
    shade(face, 0, 0, w, h, [](float x, float y) {
        const float t = clamp01((y - 13) / 84);
        Rgba col = t < 0.48f ? mix(hex(0xFFFFFF), hex(0x8894A8), t / 0.48f)
                             : mix(hex(0x402830), hex(0xE0E4F0), (t - 0.48f) / 0.52f);
        col = mix(col, hex(0xFF3020), std::exp(-std::pow((t - 0.5f) / 0.05f, 2.f)) * 0.8f);
        col = mix(col, rgb(1, 1, 1), 0.15f * std::pow(0.5f + 0.5f * std::sin(x * 0.02f), 8.f));
        return col;
    });
    for (size_t i = 0; i < c.px.size(); ++i) {
        Rgba f = face.px[i];
        f.a = ink.px[i].a;
        over(c, int(i % size_t(c.pw())), int(i / size_t(c.pw())), f);
    }
    return c;
}

// ---- the shop panel ----

namespace {

// A frame with cut corners: a light outer lip, a dark gap and a face lit
// from above, the way the console's bezels are pressed.
void bezel(Canvas& c, float x, float y, float w, float h, Rgba face, float cut = 7) {
    auto box = [](float x0, float y0, float x1, float y1, float k) {
        return std::vector<Pt>{{x0 + k, y0}, {x1 - k, y0}, {x1, y0 + k}, {x1, y1 - k},
                               {x1 - k, y1}, {x0 + k, y1}, {x0, y1 - k}, {x0, y0 + k}};
    };
    polygon(c, box(x - 1, y - 1, x + w + 1, y + h + 1, cut + 1), hex(0x06080C));
    polygon(c, box(x, y, x + w, y + h, cut), scaled(face, 1.5f));
    polygon(c, box(x + 1.5f, y + 1.5f, x + w, y + h, cut - 0.5f), scaled(face, 0.45f));
    polygonShaded(
        c, box(x + 1.5f, y + 1.5f, x + w - 1.5f, y + h - 1.5f, cut - 1),
        [&](float, float py) { return scaled(face, 1.1f - 0.35f * clamp01((py - y) / h)); });
}

// A screen set into a bezel: dark glass with faint scan lines, a sheen in
// its upper left and a glow along its rim.
void screenGlass(Canvas& c, float x, float y, float w, float h, Rgba glass) {
    fillRect(c, x - 2, y - 2, w + 4, h + 4, hex(0x020306));
    fillRect(c, x - 2, y + h, w + 4, 1.5f, hex(0x7888A8, 0.8f));
    shade(c, int(x), int(y), int(x + w), int(y + h), [&](float px, float py) {
        const float v = (py - y) / h, u = (px - x) / w;
        Rgba col = mix(glass, scaled(glass, 0.45f), v);
        const float rim = std::min({px - x, x + w - px, py - y, y + h - py});
        col = mix(col, scaled(glass, 2.2f), 0.35f * std::exp(-rim / 2.5f));
        if (std::fmod(py - y, 3.f) < 1) col = scaled(col, 0.88f);
        const float sheen = clamp01(1 - (u + v * 1.6f) * 2.2f) * 0.12f;
        return withAlpha(mix(col, rgb(0.8f, 0.9f, 1), sheen), 1);
    });
}

// An engraved name plate: a dark recess with light letters and a shadow.
void namePlate(Canvas& c, const char* label, float x, float y, float w, float h, float cap,
               Rgba ink) {
    fillRect(c, x, y, w, h, hex(0x0A0E16));
    fillRect(c, x, y + h - 1, w, 1, hex(0x8090B0, 0.6f));
    textBox(c, bold(), label, x + 1, y + 1, w, h, cap, flat(hex(0x000000, 0.8f)));
    textBox(c, bold(), label, x, y, w, h, cap, flat(ink));
}

void led(Canvas& c, float x, float y, Rgba col) {
    ellipse(c, x, y, 4.2f, 4.2f, hex(0x06070A), 1);
    ellipse(c, x, y, 3, 3, scaled(col, 0.45f), 1);
    glow(c, x, y, 3.4f, withAlpha(col, 0.5f), 1.5f);
    ellipse(c, x - 0.9f, y - 0.9f, 1, 1, mix(col, rgb(1, 1, 1), 0.6f), 1);
}

void rivetRow(Canvas& c, float x0, float x1, float y, float step) {
    for (float x = x0; x <= x1; x += step) {
        ellipse(c, x, y, 2.2f, 2.2f, hex(0x0C1018), 1);
        ellipse(c, x - 0.3f, y - 0.3f, 1.6f, 1.6f, hex(0x9AA4B8), 1);
        ellipse(c, x - 0.8f, y - 0.8f, 0.6f, 0.6f, hex(0xE0E8F0), 1);
    }
}

}  // namespace

// The shop's console. The game draws into it at fixed places: the item's
// picture into the upper left screen, its description into the screen
// below, the ship's state into the bottom screen, the item list into the
// tall right screen and the credits beside the top of it; the glints flash
// on the lamps, and the save hint runs along the strip under the console
// with its sparkle cells below that.
Canvas shopPanel(int) {
    Canvas c(800, 564);
    const Rgba steel = hex(0x56647C);
    shade(c, 0, 0, 800, 522, [](float x, float y) {
        const float grain = fbm(x * 0.012f, y * 0.012f, 71, 4);
        const float brushed = fbm(x * 0.6f, y * 0.02f, 72, 2);
        float k = 0.3f + 0.14f * grain + 0.05f * brushed - 0.08f * (y / 522);
        // Seams between the console's plates.
        for (float sy : {256.f, 460.f})
            if (std::fabs(y - sy) < 1) k *= y < sy ? 0.4f : 1.6f;
        if (std::fabs(x - 446) < 1 && y > 256) k *= x < 446 ? 0.4f : 1.6f;
        return withAlpha(scaled(hex(0x6A7890), k), 1);
    });
    vGradient(c, 0, 0, 800, 4, hex(0xC8D4EC), hex(0x566078));
    vGradient(c, 0, 514, 800, 8, hex(0x1A2030), hex(0x06080C));
    for (float x = 0; x < 800; x += 16)
        polygon(c, {{x, 514}, {x + 8, 514}, {x + 4, 522}, {x - 4, 522}}, hex(0xC09020, 0.5f));
    rivetRow(c, 14, 40, 12, 26);
    rivetRow(c, 740, 790, 12, 25);
    rivetRow(c, 12, 440, 250, 38);
    rivetRow(c, 12, 96, 462, 28);

    // The item picture, its description and the ship's state (left), the
    // item list and the credits (right).
    bezel(c, 60, 20, 296, 228, steel);
    screenGlass(c, 75, 33, 264, 198, hex(0x0C1A30));
    bezel(c, 92, 262, 354, 196, steel);
    screenGlass(c, 104, 278, 330, 170, hex(0x0C1E2E));
    // The screens leave a few pixels around the longest line written on them.
    bezel(c, 100, 465, 344, 57, steel, 5);
    screenGlass(c, 110, 471, 324, 48, hex(0x0A1410));
    bezel(c, 448, 80, 288, 432, steel);
    screenGlass(c, 458, 116, 268, 390, hex(0x0A1628));
    for (int i = 0; i < 24; ++i) fillRect(c, 460, 121 + i * 16.f, 264, 1, hex(0x2A4868, 0.35f));
    bezel(c, 520, 30, 216, 44, steel, 5);
    screenGlass(c, 530, 40, 196, 24, hex(0x102418));

    namePlate(c, "ITEMS", 470, 83, 110, 14, 9, hex(0xD8E4F8));
    namePlate(c, "CREDITS", 400, 40, 112, 24, 11, hex(0xD8E4F8));
    namePlate(c, "SHOP", 18, 470, 74, 40, 15, hex(0xFFD060));
    namePlate(c, "SUPPLY", 364, 120, 74, 16, 9, hex(0xA8B8D0));
    namePlate(c, "DEPOT", 364, 140, 74, 16, 9, hex(0xA8B8D0));
    // A cable loom down the gap between the screens.
    for (int k = 0; k < 3; ++k) {
        const float x = 372 + k * 9.f;
        vGradient(c, x, 164, 6, 90, hex(k == 1 ? 0x803020 : 0x283850), hex(0x101420));
        fillRect(c, x + 1, 164, 1.5f, 90, hex(0xFFFFFF, 0.15f));
    }
    // The lamps the shop's glints flash on.
    led(c, 378, 262, hex(0xFF3020));
    led(c, 399, 262, hex(0x30FF40));
    led(c, 349, 118, hex(0xFF3020));
    led(c, 349, 137, hex(0x30FF40));
    fillRect(c, 464, 102, 256, 11, hex(0x0A0E16));
    led(c, 481, 108, hex(0xFF3020));
    led(c, 504, 108, hex(0x30FF40));
    led(c, 674, 86, hex(0xFF3020));
    led(c, 697, 86, hex(0x30FF40));

    // The save-hint strip and its sparkle cells (brighter from left to right).
    vGradient(c, 0, 523, 800, 22, hex(0x26324A), hex(0x0C1220));
    fillRect(c, 0, 523, 800, 1, hex(0x90A0C0));
    fillRect(c, 0, 544, 800, 1, hex(0x04060A));
    for (int k = 0; k < 16; ++k) {
        const float v = k / 15.f;
        Canvas cell(16, 18);
        glow(cell, 8, 9, 8, rgb(0.6f, 0.8f, 1, v), 1.5f);
        glowLine(cell, 1, 9, 15, 9, 1.2f, rgb(1, 1, 1, v * 0.8f));
        glowLine(cell, 8, 1, 8, 17, 1.2f, rgb(1, 1, 1, v * 0.8f));
        blit(c, cell, 117 + 16 * k, 546);
    }
    return c;
}

// ---- splash pictures ----

Canvas makerSplash(int) {
    Canvas c(800, 600, rgb(0, 0, 0));
    shade(c, 0, 0, 800, 600, [](float x, float y) {
        const float d = std::hypot(x - 400, y - 280) / 520;
        return scaled(hex(0x1A2440), clamp01(1 - d));
    });
    // An emblem: a ringed planet rising behind a horizon line.
    glow(c, 400, 260, 170, withAlpha(hex(0x4070FF), 0.5f), 2);
    shade(c, 300, 160, 500, 360, [](float x, float y) {
        const float nx = (x - 400) / 90, ny = (y - 260) / 90;
        const float d2 = nx * nx + ny * ny;
        if (d2 > 1) return Rgba{};
        const float nz = std::sqrt(1 - d2);
        const float l = clamp01(-0.5f * nx - 0.5f * ny + 0.7f * nz);
        return withAlpha(mix(hex(0x101838), hex(0x80B0FF), l), clamp01((1 - std::sqrt(d2)) * 60));
    });
    for (int i = 0; i < 3; ++i)
        ring(c, 400, 260, 120.f + i * 9, 2.5f - i * 0.6f, hex(0xC0D8FF, 0.8f - i * 0.2f), 1.5f);
    text(c, bold(), "PRESENTS", 400, 470, 22, hex(0xC8D4F0));
    fillRect(c, 250, 490, 300, 2, hex(0x4060A0));
    return c;
}

Canvas titleSplash(int) {
    Canvas c = starfield(1);
    // A large planet low on the horizon.
    shade(c, 0, 380, 800, 600, [](float x, float y) {
        const float nx = (x - 400) / 560, ny = (y - 1000) / 560;
        const float d2 = nx * nx + ny * ny;
        if (d2 > 1) return Rgba{};
        const float n = fbm(x * 0.01f, y * 0.02f, 5, 5);
        const float rim = std::exp(-std::pow((std::sqrt(d2) - 1) / 0.01f, 2.f));
        Rgba col = mix(hex(0x102040), hex(0x4070A0), n * (1 - (y - 440) / 300));
        col = mix(col, hex(0x80C0FF), rim);
        return withAlpha(col, clamp01((1 - std::sqrt(d2)) * 400));
    });
    glow(c, 400, 440, 420, withAlpha(hex(0x3080FF), 0.25f), 3);
    Canvas ship = logoFighter(0);
    Canvas shadow = logoFighter(1);
    blitScaled(c, shadow, 290, 210, 240, 240, 0.6f);
    blitScaled(c, ship, 280, 200, 240, 240);
    glow(c, 390, 440, 30, withAlpha(hex(0xFFB040), 0.9f));
    glow(c, 410, 440, 30, withAlpha(hex(0xFFB040), 0.9f));
    blit(c, wordmark(0), 53, 60);
    text(c, bold(), "DEVELOPMENT PICTURES", 400, 570, 11, hex(0x8090B0));
    return c;
}

}  // namespace Art
