// Screens and their furniture: the play-field borders, the star backgrounds,
// the title emblem pieces and wordmark, the promotion emblems, the shop panel,
// the sliding window skin, the interface sheet and the two splash pictures.
#include <cmath>
#include <string>

#include "picture_art.h"

namespace Art {

using namespace Paint;

namespace {

// Noise that repeats every `period` pixels downwards (the scrolling pictures).
float tiledFbm(float x, float y, float period, float scale, uint32_t seed, int octaves) {
    const float t = y / period;
    return fbm(x * scale, y * scale, seed, octaves) * (1 - t) + fbm(x * scale, (y - period) * scale, seed, octaves) * t;
}

std::vector<Pt> place(const std::vector<Pt>& pts, float cx, float cy, float s, float angle = 0, float mirror = 1) {
    std::vector<Pt> out;
    const float c = std::cos(angle), sn = std::sin(angle);
    for (const Pt& p : pts) {
        const float x = p.x * s * mirror, y = p.y * s;
        out.push_back({cx + x * c - y * sn, cy + x * sn + y * c});
    }
    return out;
}

}  // namespace

// ---- emblem pieces ----

void drawBirdShape(Canvas& c, float cx, float cy, float size, const Shader& fill) {
    const float s = size / 2;
    // A heraldic eagle: raised wings with a row of long feathers along their
    // lower edge, a round head with a hooked beak and a fanned tail.
    const std::vector<Pt> wing = {{0.1f, -0.22f}, {0.42f, -0.7f}, {0.7f, -0.86f}, {0.98f, -0.8f}, {0.9f, -0.56f},
                                  {0.96f, -0.5f}, {0.84f, -0.3f}, {0.9f, -0.22f}, {0.74f, -0.06f}, {0.76f, 0.02f},
                                  {0.58f, 0.1f}, {0.56f, 0.2f}, {0.38f, 0.2f}, {0.14f, 0.1f}};
    polygonShaded(c, place(wing, cx, cy, s), fill);
    polygonShaded(c, place(wing, cx, cy, s, 0, -1), fill);
    polygonShaded(c, place({{0, -0.42f}, {0.17f, -0.28f}, {0.2f, 0.1f}, {0.13f, 0.42f}, {0, 0.5f}, {-0.13f, 0.42f},
                            {-0.2f, 0.1f}, {-0.17f, -0.28f}},
                           cx, cy, s),
                  fill);
    ellipse(c, cx, cy - 0.52f * s, 0.14f * s, 0.14f * s, fill(cx, cy - 0.52f * s), 1.5f);
    polygonShaded(c, place({{0.08f, -0.62f}, {0.3f, -0.56f}, {0.24f, -0.46f}, {0.2f, -0.5f}, {0.1f, -0.46f}}, cx, cy, s), fill);
    polygonShaded(c, place({{-0.1f, 0.42f}, {-0.34f, 0.9f}, {-0.12f, 0.8f}, {0, 0.96f}, {0.12f, 0.8f}, {0.34f, 0.9f}, {0.1f, 0.42f}},
                           cx, cy, s),
                  fill);
}

void drawSwordShape(Canvas& c, float cx, float cy, float size, float angle, bool glowOnly) {
    const float s = size / 2;
    const Shader white = flat(rgb(1, 1, 1));
    const std::vector<Pt> blade = {{0, -1}, {0.07f, -0.86f}, {0.07f, 0.42f}, {-0.07f, 0.42f}, {-0.07f, -0.86f}};
    const std::vector<Pt> guard = {{-0.34f, 0.42f}, {0.34f, 0.42f}, {0.28f, 0.5f}, {-0.28f, 0.5f}};
    const std::vector<Pt> grip = {{-0.04f, 0.5f}, {0.04f, 0.5f}, {0.04f, 0.84f}, {-0.04f, 0.84f}};
    if (glowOnly) {
        polygonShaded(c, place(blade, cx, cy, s, angle), white);
        polygonShaded(c, place(guard, cx, cy, s, angle), white);
        polygonShaded(c, place(grip, cx, cy, s, angle), white);
        ellipse(c, cx - std::sin(angle) * 0.9f * s, cy + std::cos(angle) * 0.9f * s, 0.08f * s, 0.08f * s, rgb(1, 1, 1));
        return;
    }
    const float ca = std::cos(angle), sa = std::sin(angle);
    polygonShaded(c, place(blade, cx, cy, s, angle), [&](float x, float y) {
        const float across = ((x - cx) * ca + (y - cy) * sa) / (0.07f * s);
        return mix(hex(0xF8FCFF), hex(0x707C90), clamp01(across * 0.5f + 0.5f));
    });
    polygon(c, place({{0, -0.97f}, {0.012f, -0.86f}, {0.012f, 0.4f}, {-0.012f, 0.4f}, {-0.012f, -0.86f}}, cx, cy, s, angle), hex(0x9098B0));
    polygonShaded(c, place(guard, cx, cy, s, angle), [&](float, float y) {
        return mix(hex(0xFFE890), hex(0xA06810), clamp01((y - cy) / s * 2 - 0.84f));
    });
    polygon(c, place(grip, cx, cy, s, angle), hex(0x402018));
    for (int i = 0; i < 5; ++i) {
        const float v = 0.54f + i * 0.065f;
        polygon(c, place({{-0.045f, v}, {0.045f, v + 0.02f}, {0.045f, v + 0.035f}, {-0.045f, v + 0.015f}}, cx, cy, s, angle), hex(0x805030));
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
        return mix(mix(hex(0xFF6050), hex(0x801018), t), hex(0xFFC0A0), 0.15f * sheen);
    };
}

Canvas bird(int size) {
    Canvas c(size, size);
    const float s = float(size);
    Canvas shape(size, size);
    drawBirdShape(shape, s / 2, s / 2, s * 0.92f, crimsonMetal(s / 2, s * 0.92f));
    Canvas rim = silhouette(shape, hex(0xFFD060));
    blit(c, blurred(silhouette(shape, rgb(0, 0, 0, 0.7f)), std::max(1, size / 80)), size / 80, size / 60);
    blit(c, blurred(rim, 1), 0, 0);
    blit(c, shape, 0, 0);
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

Canvas border(int difficulty) {
    const uint32_t accents[4] = {0x30E060, 0x3090FF, 0xFF9020, 0xFF2030};
    const Rgba accent = hex(accents[difficulty & 3]);
    Canvas c(128, 480);
    for (int strip = 0; strip < 2; ++strip) {
        const float x0 = strip * 64.f;
        // The rail lies on the side that faces the play field.
        const float railX = strip == 0 ? x0 + 58 : x0 + 6;
        shade(c, int(x0), 0, int(x0) + 64, 480, [&](float x, float y) {
            const int panel = int(y) / 60;
            const float py = std::fmod(y, 60.f);
            const float lx = x - x0;
            const float bevel = (py < 2 ? 1.3f : (py > 57 ? 0.6f : 1.f));
            const float grain = tiledFbm(x, y, 480, 0.15f, 9, 3);
            float k = (0.32f + 0.12f * std::sin(lx / 64 * kPi) + 0.08f * grain) * bevel;
            k *= 0.9f + 0.1f * float((panel * 7 + strip * 3) % 4) / 3;
            Rgba col = scaled(hex(0x8890A8), k);
            // Rivets in the panel corners.
            for (float rx : {10.f, 54.f})
                for (float ry : {8.f, 52.f}) {
                    const float d = std::hypot(lx - rx, py - ry);
                    if (d < 2.2f) col = scaled(hex(0xC0C8D8), 0.9f - (lx - rx + py - ry) * 0.08f);
                }
            const float rail = std::exp(-std::pow((x - railX) / 2.2f, 2.f));
            col = mix(col, accent, rail * (0.7f + 0.3f * std::sin(y / 480 * 16 * kPi)));
            // A dark recess along the outer side.
            const float outer = strip == 0 ? lx : 64 - lx;
            if (outer < 4) col = scaled(col, 0.5f + outer * 0.12f);
            return col;
        });
    }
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
        Rgba col = mix(scaled(a, 0.6f * density), scaled(b, 0.9f * density), smooth(0.5f, 0.9f, detail * cloud * 1.4f));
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
                glowLine(c, x - size * 2.5f, y + dy, x + size * 2.5f, y + dy, 1.1f, withAlpha(tint, 0.35f));
                glowLine(c, x, y + dy - size * 2.5f, x, y + dy + size * 2.5f, 1.1f, withAlpha(tint, 0.35f));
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
        Rgba col = t < 0.48f ? mix(hex(0xFFFFFF), hex(0x8894A8), t / 0.48f) : mix(hex(0x402830), hex(0xE0E4F0), (t - 0.48f) / 0.52f);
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

void bevelPanel(Canvas& c, float x, float y, float w, float h, Rgba face, float depth = 3) {
    fillRect(c, x, y, w, h, scaled(face, 1.4f));
    fillRect(c, x + depth, y + depth, w - depth, h - depth, scaled(face, 0.5f));
    vGradient(c, x + depth, y + depth, w - 2 * depth, h - 2 * depth, scaled(face, 1.05f), scaled(face, 0.8f));
}

void inset(Canvas& c, float x, float y, float w, float h, Rgba glass) {
    fillRect(c, x - 2, y - 2, w + 4, h + 4, hex(0x05080F));
    fillRect(c, x - 2, y + h, w + 4, 2, hex(0x6878A0));
    fillRect(c, x + w, y - 2, 2, h + 4, hex(0x6878A0));
    vGradient(c, x, y, w, h, glass, scaled(glass, 0.5f));
}

void led(Canvas& c, float x, float y, Rgba col) {
    ellipse(c, x, y, 4, 4, hex(0x101010), 1);
    ellipse(c, x, y, 2.6f, 2.6f, scaled(col, 0.5f), 1);
    ellipse(c, x - 0.8f, y - 0.8f, 1, 1, mix(col, rgb(1, 1, 1), 0.5f), 1);
}

}  // namespace

Canvas shopPanel(int) {
    Canvas c(800, 564);
    // The console.
    shade(c, 0, 0, 800, 522, [](float x, float y) {
        const float grain = fbm(x * 0.01f, y * 0.01f, 71, 4);
        const float k = 0.35f + 0.2f * grain - 0.1f * (y / 522);
        return scaled(hex(0x6A7890), k);
    });
    for (int i = 0; i < 8; ++i) fillRect(c, 0, i * 66.f + 2, 800, 1, hex(0x9AA8C0, 0.25f));
    fillRect(c, 0, 0, 800, 3, hex(0xB0C0E0));
    fillRect(c, 0, 519, 800, 3, hex(0x202838));
    // Item picture window, description screen and status lines.
    bevelPanel(c, 60, 20, 296, 228, hex(0x50607A));
    inset(c, 75, 33, 264, 198, hex(0x0A1424));
    bevelPanel(c, 92, 262, 354, 196, hex(0x50607A));
    inset(c, 104, 278, 330, 170, hex(0x0C1A2C));
    bevelPanel(c, 100, 466, 560, 50, hex(0x485870));
    inset(c, 110, 472, 540, 40, hex(0x081018));
    // The item list and the money display.
    bevelPanel(c, 450, 80, 270, 424, hex(0x50607A));
    inset(c, 460, 96, 250, 400, hex(0x0A1628));
    for (int i = 0; i < 24; ++i) fillRect(c, 462, 100 + i * 16.f, 246, 1, hex(0x2A4060, 0.5f));
    bevelPanel(c, 520, 30, 200, 44, hex(0x50607A));
    inset(c, 530, 40, 180, 24, hex(0x102010));
    textBox(c, bold(), "SHOP", 40, 470, 50, 40, 14, flat(hex(0xFFD060)));
    textBox(c, bold(), "ITEMS", 460, 80, 250, 16, 9, flat(hex(0xC8D8F0)));
    textBox(c, bold(), "CREDITS", 380, 38, 130, 28, 11, flat(hex(0xC8D8F0)));
    // Indicator lights where the shop's glints flash.
    led(c, 378, 262, hex(0xFF3020));
    led(c, 399, 262, hex(0x30FF40));
    led(c, 349, 118, hex(0xFF3020));
    led(c, 349, 137, hex(0x30FF40));
    led(c, 481, 108 - 20, hex(0xFF3020));
    led(c, 504, 108 - 20, hex(0x30FF40));
    led(c, 674, 86 - 20, hex(0xFF3020));
    led(c, 697, 86 - 20, hex(0x30FF40));
    // The save-hint strip and its sparkle cells (brighter from left to right).
    vGradient(c, 0, 523, 800, 22, hex(0x30405C), hex(0x141C2C));
    fillRect(c, 0, 523, 800, 1, hex(0x90A0C0));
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
    for (int i = 0; i < 3; ++i) ring(c, 400, 260, 120.f + i * 9, 2.5f - i * 0.6f, hex(0xC0D8FF, 0.8f - i * 0.2f), 1.5f);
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
