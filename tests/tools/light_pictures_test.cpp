// The generated install's light pictures, the ones the game adds to the
// screen: every one fades to black at its borders so no sprite shows its
// box, the fireball cells hold nothing outside the fire, a shot's glow as
// the game draws it is light about the shot, and the picture an
// explosion's sparks are drawn with reads as glowing debris, not as a star.
#include "play/shot_tables.h"
#include "play/shots.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/settings.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include "resources/image_decode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kRoot = KORVANTH_GAMEDATA;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    // What the picture adds to the screen at full tint, 0..255.
    float light(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return float(std::max({p[0], p[1], p[2]})) * float(p[3]) / 255.f;
    }
};

bool decode(const std::vector<uint8_t>& bytes, Image& out) {
    return ImageDecode::rgba(bytes.data(), bytes.size(), out.px, out.w, out.h);
}

// Every pack a player can play with: base, HD and the fan editions.
const char* const kPacks[] = {"/data/korvanth.pac", "/data/korvanth-hd.pac",
                              "/ostrelle/data/korvanth.pac", "/quessa/data/korvanth.pac"};

// The brightest pixel of the picture's outermost rows and columns.
float brightestEdge(const Image& img) {
    float most = 0;
    for (int x = 0; x < img.w; ++x)
        most = std::max({most, img.light(x, 0), img.light(x, img.h - 1)});
    for (int y = 0; y < img.h; ++y)
        most = std::max({most, img.light(0, y), img.light(img.w - 1, y)});
    return most;
}

TEST(LightPictures, EveryAdditiveGlowFadesToNothingAtItsEdges) {
    int checked = 0;
    for (const char* file : kPacks) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        for (const GraphicRow& row : kGraphics) {
            if (row.additive != 1 || !pac.contains(row.file)) continue;
            Image img;
            ASSERT_TRUE(decode(pac.read(row.file), img)) << file << " " << row.file;
            EXPECT_LT(brightestEdge(img), 3.f) << file << " " << row.file;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);  // the base and HD packs hold every glow
}

struct CellLight {
    float outside;  // the brightest pixel beyond the cell's inscribed circle
    float rim;      // the mean light between 0.8 and 1 of the circle's radius
};

CellLight cellLight(const Image& img, int x0, int y0, int cell) {
    const float mid = cell / 2.f;
    CellLight out{0, 0};
    int rimPixels = 0;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const float r = std::hypot(x + 0.5f - mid, y + 0.5f - mid) / mid;
            const float v = img.light(x0 + x, y0 + y);
            if (r > 1) out.outside = std::max(out.outside, v);
            if (r > 0.8f && r <= 1) out.rim += v, ++rimPixels;
        }
    out.rim /= float(std::max(rimPixels, 1));
    return out;
}

TEST(LightPictures, FireballCellsAreClearOutsideTheFire) {
    struct Sheet {
        const char* file;
        int cell, columns, frames;  // in base pixels
    };
    const Sheet kSheets[] = {{"explo.tga", 45, 14, 140}, {"expl_small.tga", 32, 5, 13}};
    for (const char* file : {"/data/korvanth.pac", "/data/korvanth-hd.pac"}) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        for (const Sheet& s : kSheets) {
            Image img;
            ASSERT_TRUE(decode(pac.read(s.file), img)) << file << " " << s.file;
            const int k = img.w / (s.cell * s.columns);  // 2 in HD
            for (int f = 0; f < s.frames; ++f) {
                const CellLight c = cellLight(img, (f % s.columns) * s.cell * k,
                                              (f / s.columns) * s.cell * k, s.cell * k);
                EXPECT_LT(c.outside, 3.f) << file << " " << s.file << " frame " << f;
                // The first five frames of each kind are a young fireball
                // well inside its cell: no haze of the fire's billows around it.
                if (s.columns == 14 && f % 14 < 5) {
                    EXPECT_LT(c.rim, 1.f) << file << " " << s.file << " frame " << f;
                }
            }
        }
    }
}

// A screen of the window's size showing the game's 800x600 as the game
// does, letterboxed, drawn by the software renderer.
struct ShownScreen {
    int w, h;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    ShownScreen(int width, int height) : w(width), h(height) {
        surface = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) return;
        SDL_SetRenderLogicalPresentation(renderer, 800, 600, SDL_LOGICAL_PRESENTATION_LETTERBOX);
        Graphic::useRenderer(renderer);
    }
    void clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    ~ShownScreen() {
        Graphic::useRenderer(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_DestroySurface(surface);
    }
    // The brightest channel of every pixel, row by row.
    std::vector<uint8_t> brightest() const {
        SDL_FlushRenderer(renderer);
        std::vector<uint8_t> out(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < w; ++x)
                out[size_t(y) * size_t(w) + size_t(x)] =
                    std::max({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
        }
        return out;
    }
    ShownScreen(const ShownScreen&) = delete;
    ShownScreen& operator=(const ShownScreen&) = delete;
};

struct GlowShape {
    int width = 0;    // columns of the outline at 30/255
    int flatTop = 0;  // of them, those whose top lies within 1 px of the highest row
    float near = 0;   // share of the light within the shot's width either side of it
};

// The glow of one shot of type t as the game draws it: the shot's slot
// drawn by DrawShots with no shot sheet loaded (so only the glow shows),
// flushed additively onto black.
GlowShape drawnGlow(ShownScreen& screen, Graphic& picture, int type) {
    screen.clear();
    Graphic** target = ShotTables::glowKind[type] == 1 ? &Gfx::flareStreakBig : &Gfx::flareStreak;
    Graphic* const kept[2] = {*target, Gfx::weaponsBig};
    *target = &picture;
    Gfx::weaponsBig = nullptr;
    Settings::setInt(Settings::flareEffects, 1);
    for (Shot& s : Shots::shots) s = Shot{};
    Shot& s = Shots::shots[0];
    s.active = 1;
    s.frameType = s.type = s.firstType = type;
    s.w = ShotTables::w[type];
    s.h = ShotTables::h[type];
    s.x = 400 - s.w / 2.0f;
    s.y = 300 - s.h / 2.0f;
    s.linkA = s.linkB = -1;
    s.rocket.target = -1;
    DrawShots();
    FlushAllLayers();
    *target = kept[0];
    Gfx::weaponsBig = kept[1];
    const int screenW = screen.w, screenH = screen.h;
    const float k = float(screenW) / 800;
    const float nearFrom = (s.x - float(s.w)) * k, nearTo = (s.x + 2.0f * float(s.w)) * k;
    s = Shot{};
    const std::vector<uint8_t> light = screen.brightest();
    GlowShape out;
    int left = screenW, right = -1, highest = screenH;
    std::vector<int> top(size_t(screenW), screenH);
    double total = 0, near = 0;
    for (int y = 0; y < screenH; ++y)
        for (int x = 0; x < screenW; ++x) {
            const uint8_t v = light[size_t(y) * size_t(screenW) + size_t(x)];
            total += v;
            if (x + 0.5f >= nearFrom && x + 0.5f <= nearTo) near += v;
            if (v < 30) continue;
            left = std::min(left, x), right = std::max(right, x);
            top[size_t(x)] = std::min(top[size_t(x)], y);
            highest = std::min(highest, y);
        }
    if (right < left) return out;
    out.width = right - left + 1;
    for (int x = left; x <= right; ++x) out.flatTop += top[size_t(x)] <= highest + 1 ? 1 : 0;
    out.near = total > 0 ? float(near / total) : 0;
    return out;
}

// Every shot that glows with the streak pictures, drawn at the window's two
// sizes: the outline of its light comes to a point above the shot rather
// than running flat along the top of its box, and most of its light stays
// close about the shot.
TEST(LightPictures, ShotGlowsAreLightAboutTheShot) {
    const struct { int w, h; } kScreens[] = {{800, 600}, {1200, 900}};
    for (const char* file : {"/data/korvanth.pac", "/data/korvanth-hd.pac"}) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        for (const auto& size : kScreens) {
            ShownScreen screen(size.w, size.h);
            ASSERT_NE(screen.renderer, nullptr);
            Graphic pictures[2];
            for (int kind = 0; kind < 2; ++kind) {
                ASSERT_TRUE(
                    pictures[kind].load(pac, kind ? "flare_streak_big.tga" : "flare_streak.tga"))
                    << file;
                pictures[kind].setAlphaMode(Graphic::AlphaMode::Additive);
            }
            for (int type = 0; type < ShotTables::kTypes; ++type) {
                if (!ShotTables::glow[type] || ShotTables::beam[type] ||
                    ShotTables::glowKind[type] > 1 || ShotTables::w[type] <= 0)
                    continue;
                SCOPED_TRACE(std::string(file) + " type " + std::to_string(type) + " at " +
                             std::to_string(size.w));
                const GlowShape g = drawnGlow(screen, pictures[ShotTables::glowKind[type]], type);
                ASSERT_GT(g.width, 0);
                EXPECT_LE(g.flatTop * 3, g.width) << g.flatTop << " of " << g.width;
                EXPECT_GT(g.near, 0.5f);
            }
        }
    }
}

// The spark picture, measured about its middle.
struct SparkMeasure {
    float coreShare;  // the middle's light against the brightest pixel
    float axisShare;  // share of the light off the core within 10 degrees of the axes
    int fragments;    // separate bright pieces away from the core
};

SparkMeasure measureSpark(const Image& img) {
    const float mid = img.w / 2.f;
    float brightest = 0, core = 0, axis = 0, total = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const float v = img.light(x, y);
            const float dx = x + 0.5f - mid, dy = y + 0.5f - mid, r = std::hypot(dx, dy) / mid;
            brightest = std::max(brightest, v);
            if (r < 0.06f) core = std::max(core, v);
            if (r < 0.2f) continue;
            const float deg = std::fmod(std::atan2(std::fabs(dy), std::fabs(dx)) * 57.2958f, 90.f);
            total += v;
            if (deg < 10 || deg > 80) axis += v;
        }
    // Bright pieces: 4-connected runs of pixels above a third of the
    // brightest, outside the core.
    std::vector<int> seen(img.px.size() / 4, 0);
    int fragments = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            auto bright = [&](int px, int py) {
                return std::hypot(px + 0.5f - mid, py + 0.5f - mid) / mid > 0.25f &&
                       img.light(px, py) > brightest / 3;
            };
            if (seen[size_t(y * img.w + x)] || !bright(x, y)) continue;
            ++fragments;
            std::vector<int> stack = {y * img.w + x};
            seen[size_t(y * img.w + x)] = 1;
            while (!stack.empty()) {
                const int at = stack.back();
                stack.pop_back();
                const int px = at % img.w, py = at / img.w;
                const int next[4][2] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
                for (const auto& n : next)
                    if (n[0] >= 0 && n[1] >= 0 && n[0] < img.w && n[1] < img.h &&
                        !seen[size_t(n[1] * img.w + n[0])] && bright(n[0], n[1])) {
                        seen[size_t(n[1] * img.w + n[0])] = 1;
                        stack.push_back(n[1] * img.w + n[0]);
                    }
            }
        }
    return {core / std::max(brightest, 1.f), axis / std::max(total, 1.f), fragments};
}

// An explosion's sparks use the fifth entry of the flare table.
TEST(LightPictures, ExplosionSparksAreGlowingDebris) {
    for (const char* file : {"/data/korvanth.pac", "/data/korvanth-hd.pac"}) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        Image img;
        ASSERT_TRUE(decode(pac.read("flare5.tga"), img)) << file;
        const SparkMeasure m = measureSpark(img);
        EXPECT_GT(m.coreShare, 0.9f) << file << ": a white-hot core";
        // Light spread over every direction (a four-point star keeps most
        // of it on its axes, 2/9 of an even spread), in more pieces than a
        // star has rays.
        EXPECT_LT(m.axisShare, 0.35f) << file;
        EXPECT_GE(m.fragments, 6) << file;
    }
}

// The light of the spark picture in rings about its middle: how much, and
// how white (the weakest channel against the strongest, weighted by light).
struct Ring {
    float light = 0, whiteness = 0;
};

Ring ringAbout(const Image& img, float from, float to) {
    const float mid = img.w / 2.f;
    double light = 0, white = 0;
    int pixels = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) {
            const float r = std::hypot(x + 0.5f - mid, y + 0.5f - mid) / mid;
            if (r < from || r >= to) continue;
            const uint8_t* p = &img.px[(size_t(y) * size_t(img.w) + size_t(x)) * 4];
            const float v = img.light(x, y);
            const int most = std::max({p[0], p[1], p[2]}), least = std::min({p[0], p[1], p[2]});
            light += v;
            white += most > 0 ? v * float(least) / float(most) : 0;
            ++pixels;
        }
    return {float(light / std::max(pixels, 1)), float(white / std::max(light, 1e-6))};
}

// How far the spark's light reaches in each of 72 directions: the last
// point on the ray whose light is above an eighth of the brightest.
std::vector<float> outline(const Image& img) {
    const float mid = img.w / 2.f;
    float brightest = 0;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x) brightest = std::max(brightest, img.light(x, y));
    std::vector<float> reach(72, 0);
    for (int a = 0; a < 72; ++a) {
        const float th = float(a) * 5 / 57.2958f;
        for (float r = 0; r < mid; r += 0.5f) {
            const int x = int(mid + std::cos(th) * r), y = int(mid + std::sin(th) * r);
            if (img.light(x, y) > brightest / 8) reach[size_t(a)] = r / mid;
        }
    }
    return reach;
}

// Burning debris, not a flower: the light cools from a white-hot middle to
// a dimmer, warmer edge, and the outline is ragged: turned by any share of
// a full turn (a half, a third, ... a ninth) it does not fall on itself, as
// spokes of equal length at equal angles would.
TEST(LightPictures, ExplosionSparksCoolFromAHotCoreWithARaggedOutline) {
    for (const char* file : {"/data/korvanth.pac", "/data/korvanth-hd.pac"}) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        Image img;
        ASSERT_TRUE(decode(pac.read("flare5.tga"), img)) << file;
        const Ring core = ringAbout(img, 0, 0.08f), body = ringAbout(img, 0.15f, 0.3f),
                   edge = ringAbout(img, 0.35f, 0.6f);
        EXPECT_GT(core.light, body.light) << file;
        EXPECT_GT(body.light, edge.light) << file;
        EXPECT_GT(core.whiteness, 0.9f) << file;
        EXPECT_LT(body.whiteness, core.whiteness - 0.15f) << file;
        EXPECT_LT(edge.whiteness, 0.6f) << file;
        const std::vector<float> reach = outline(img);
        float mean = 0;
        for (float r : reach) mean += r / 72;
        for (int k = 2; k <= 9; ++k) {
            float apart = 0;
            for (int a = 0; a < 72; ++a)
                apart += std::fabs(reach[size_t(a)] - reach[size_t((a + 72 / k) % 72)]) / 72;
            EXPECT_GT(apart, 0.1f * mean) << file << ": turned by 1/" << k;
        }
    }
}

}  // namespace
