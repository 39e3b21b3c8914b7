// Each picture the title puts together is drawn by the renderer once, into
// a kept picture at the size and angle it shows, and read back once while it
// stays as it is: the renderer's own scaling, turning and tinting, done once.
// Each frame the light is summed on grids of a quarter and an eighth of the
// logical screen each way (as soft as it is, a finer grid would show
// nothing more), stretched smooth to the frame's pixels, and the logo, its
// glow and the resting emblem laid over it in the order the title draws
// them. The picture is premultiplied: where nothing covers the stars behind
// it the light is added to them, where the logo or the emblem covers them it
// hides them as their own draws would.
#include "frontend/composed_title.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstddef>
#include <iterator>
#include <vector>

#include "frontend/compose_rows.h"
#include "resources/graphic.h"
#include "resources/layers.h"

namespace ComposedTitle {
bool enabled = true;
}

namespace {

using ComposedTitle::kParts;

// The pictures' format: four bytes a pixel, alpha the last (ARGB8888 or
// ABGR8888), as the frame's picture is.
SDL_PixelFormat gFormat = SDL_PIXELFORMAT_ARGB8888;

// A picture read back from the renderer, premultiplied (an opaque one with
// its alpha cleared: it is only ever added), with each row's lit columns.
struct Layer {
    KeptPicture kept;
    const Graphic* from = nullptr;
    SDL_PropertiesID texture = 0;
    uint32_t drawings = 0;
    int w = 0, h = 0;
    int litX1 = 0, litX2 = 0, litY1 = 0, litY2 = 0;  // lit texels, ends past the last
    std::vector<uint32_t> px;                        // in gFormat
    std::vector<int> first, end;                     // each row's lit columns
    // A light's pixels spread, with a texel more each side holding the edge's.
    std::vector<uint64_t> padded;
};

// Where each row of l is lit, and the box about all of it.
void findLit(Layer& l) {
    l.first.assign(size_t(l.h), 0);
    l.end.assign(size_t(l.h), 0);
    l.litX1 = l.w, l.litX2 = 0, l.litY1 = l.h, l.litY2 = 0;
    for (int y = 0; y < l.h; ++y) {
        const uint32_t* row = &l.px[size_t(y) * size_t(l.w)];
        int first = l.w, end = 0;
        for (int x = 0; x < l.w; ++x)
            if (row[x]) first = std::min(first, x), end = x + 1;
        l.first[size_t(y)] = std::min(first, end);
        l.end[size_t(y)] = end;
        if (end > 0) {
            l.litX1 = std::min(l.litX1, first), l.litX2 = std::max(l.litX2, end);
            l.litY1 = std::min(l.litY1, y), l.litY2 = y + 1;
        }
    }
}

// recipe's picture of from, read back when it was made afresh; null when
// it cannot be made or read.
Layer* read(Layer& l, Graphic* from, const KeptPicture::Recipe& recipe) {
    SDL_Renderer* r = Graphic::renderer();
    Graphic* kept = from && r ? l.kept.get(from, recipe) : nullptr;
    if (!kept || !kept->texture) return nullptr;
    const SDL_PropertiesID id = SDL_GetTextureProperties(kept->texture);
    if (l.from == from && l.texture == id && l.drawings == kept->drawings) return &l;
    l.from = nullptr;
    SDL_Texture* back = SDL_GetRenderTarget(r);
    SDL_Surface* got =
        SDL_SetRenderTarget(r, kept->texture) ? SDL_RenderReadPixels(r, nullptr) : nullptr;
    SDL_SetRenderTarget(r, back);
    SDL_Surface* pixels = got ? SDL_ConvertSurface(got, gFormat) : nullptr;
    SDL_DestroySurface(got);
    if (!pixels) return nullptr;
    l.w = pixels->w;
    l.h = pixels->h;
    l.px.assign(size_t(l.w) * size_t(l.h), 0);
    for (int y = 0; y < l.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(pixels->pixels) + size_t(y) * size_t(pixels->pitch));
        uint32_t* to = &l.px[size_t(y) * size_t(l.w)];
        for (int x = 0; x < l.w; ++x) {
            const uint32_t p = row[x], a = p >> 24;
            uint32_t q = p & 0xFFFFFF;
            if (!recipe.opaque) {
                q = a << 24;
                for (int shift = 0; shift < 24; shift += 8)
                    q |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
            }
            to[x] = q;
        }
    }
    findLit(l);
    SDL_DestroySurface(pixels);
    l.padded.clear();
    l.from = from;
    l.texture = id;
    l.drawings = kept->drawings;
    return &l;
}

// Light summed in whole levels, four a texel as the bytes of a pixel lie
// (the last, alpha, none), on a grid of scale x scale logical px.
struct Grid {
    int scale = 4, w = 0, h = 0;
    std::vector<uint16_t> sum;
    int y1 = 0, y2 = 0;  // rows reached this frame, ends past the last
};
Grid gLight{4, 800 / 4, 600 / 4, {}, 0, 0}, gFlares{8, 800 / 8, 600 / 8, {}, 0, 0};

void clearGrid(Grid& g) {
    if (g.sum.empty()) g.sum.assign(size_t(g.w) * size_t(g.h) * 4, 0);
    if (g.y2 > g.y1)
        std::fill(g.sum.begin() + std::ptrdiff_t(g.y1) * g.w * 4,
                  g.sum.begin() + std::ptrdiff_t(g.y2) * g.w * 4, uint16_t(0));
    g.y1 = g.h;
    g.y2 = 0;
}

// Narrows [from, to) to the i with lo <= v0 + dv * i < hi.
void narrow(float v0, float dv, float lo, float hi, float& from, float& to) {
    if (std::fabs(dv) < 1e-6f) {
        if (v0 < lo || v0 >= hi) to = from;
        return;
    }
    float a = (lo - v0) / dv, b = (hi - v0) / dv;
    if (dv < 0) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

// Adds src over the box (x1, y1)-(x2, y2) turned by degrees about its centre
// to the grid, tinted and faded: as a renderer draws a turned quad, each
// texel of the grid takes the picture smoothed at its centre.
void addTurned(Grid& g, const Layer& src, float x1, float y1, float x2, float y2,
               const uint8_t (&tint)[3], uint8_t alpha, float degrees) {
    const float bw = x2 - x1, bh = y2 - y1;
    if (bw == 0 || bh == 0 || src.litX2 <= src.litX1) return;
    const float s = float(g.scale), cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
    const float tw = float(src.w), th = float(src.h), ku = tw / bw, kv = th / bh;
    // The texel (u, v) of the picture grid texel (i, j) falls on, the
    // picture's texels centred on whole numbers: affine in i and j.
    const float uI = s * c * ku, uJ = -s * sn * ku, vI = s * sn * kv, vJ = s * c * kv;
    const float u0 = ((cx - x1) + (0.5f * s - cx) * c - (0.5f * s - cy) * sn) * ku - 0.5f;
    const float v0 = ((cy - y1) + (0.5f * s - cx) * sn + (0.5f * s - cy) * c) * kv - 0.5f;
    // Inside the quad, and near enough a lit texel for the smoothing to reach it.
    const float uLo = std::max(-0.5f, float(src.litX1) - 1),
                uHi = std::min(tw - 0.5f, float(src.litX2));
    const float vLo = std::max(-0.5f, float(src.litY1) - 1),
                vHi = std::min(th - 0.5f, float(src.litY2));
    // Each lane's tint and fade in 65536ths, held under 65536.
    uint16_t weight[4] = {};
    for (int k = 0; k < 3; ++k)
        weight[k] = uint16_t(std::min(65535u, uint32_t(tint[k]) * alpha * 65536u / 65025u));
    if (!(weight[0] | weight[1] | weight[2])) return;
    // In 16ths of 16ths of a texel; the padded texels start a texel up and left.
    constexpr float kFixed = 65536.0f;
    const int32_t dU = int32_t(uI * kFixed), dV = int32_t(vI * kFixed);
    const int32_t uMax = int32_t((tw + 0.5f) * kFixed), vMax = int32_t((th + 0.5f) * kFixed);
    for (int j = 0; j < g.h; ++j) {
        const float ua = u0 + uJ * float(j), va = v0 + vJ * float(j);
        float from = 0, to = float(g.w);
        narrow(ua, uI, uLo, uHi, from, to);
        narrow(va, vI, vLo, vHi, from, to);
        const int i1 = std::max(0, int(std::ceil(from))), i2 = std::min(g.w, int(std::ceil(to)));
        if (i2 <= i1) continue;
        g.y1 = std::min(g.y1, j);
        g.y2 = std::max(g.y2, j + 1);
        ComposeRows::addSmoothed(
            src.padded.data(), src.w, int32_t((ua + uI * float(i1) + 1.0f) * kFixed),
            int32_t((va + vI * float(i1) + 1.0f) * kFixed), dU, dV, uMax, vMax, weight,
            &g.sum[(size_t(j) * size_t(g.w) + size_t(i1)) * 4], i2 - i1);
    }
}

// The grid's light, each level held at 255, a pixel of four bytes in 16
// bits a byte, a texel past each row's end holding the last.
void spreadRows(const Grid& g, std::vector<uint64_t>& out) {
    out.assign(size_t(g.w + 1) * size_t(g.h), 0);
    for (int j = g.y1; j < g.y2; ++j) {
        const uint16_t* sum = &g.sum[size_t(j) * size_t(g.w) * 4];
        uint64_t* to = &out[size_t(j) * size_t(g.w + 1)];
        for (int i = 0; i < g.w; ++i)
            to[i] = uint64_t(std::min<uint16_t>(sum[4 * i], 255)) |
                    uint64_t(std::min<uint16_t>(sum[4 * i + 1], 255)) << 16 |
                    uint64_t(std::min<uint16_t>(sum[4 * i + 2], 255)) << 32;
        to[g.w] = to[g.w - 1];
    }
}

// Where each of n pixels takes its two texels of `from` and its weight of
// the second, in 256ths: a smooth stretch, each pixel sampling at its centre.
void taps(int from, int n, std::vector<int>& at, std::vector<uint32_t>& weight) {
    at.resize(size_t(n));
    weight.resize(size_t(n));
    for (int d = 0; d < n; ++d) {
        const float u = (float(d) + 0.5f) * float(from) / float(n) - 0.5f;
        int i = int(std::floor(u));
        float f = u - float(i);
        if (i < 0) i = 0, f = 0;
        if (i >= from - 1) i = from - 1, f = 0;
        at[size_t(d)] = i;
        weight[size_t(d)] = uint32_t(f * 256.0f + 0.5f);
    }
}

// The eighth-size grid stretched smooth onto the quarter-size one.
void addFlares() {
    if (gFlares.y2 <= gFlares.y1) return;
    std::vector<uint64_t> rows;
    spreadRows(gFlares, rows);
    std::vector<int> atX, atY;
    std::vector<uint32_t> wX, wY;
    taps(gFlares.w, gLight.w, atX, wX);
    taps(gFlares.h, gLight.h, atY, wY);
    const size_t stride = size_t(gFlares.w + 1);
    for (int j = 0; j < gLight.h; ++j) {
        const int top = atY[size_t(j)], bottom = std::min(top + 1, gFlares.h - 1);
        if (bottom < gFlares.y1 || top >= gFlares.y2) continue;
        gLight.y1 = std::min(gLight.y1, j);
        gLight.y2 = std::max(gLight.y2, j + 1);
        uint16_t* sum = &gLight.sum[size_t(j) * size_t(gLight.w) * 4];
        for (int i = 0; i < gLight.w; ++i) {
            const size_t x = size_t(atX[size_t(i)]);
            const uint64_t t = ComposeRows::lerp(rows[size_t(top) * stride + x],
                                                 rows[size_t(top) * stride + x + 1], wX[size_t(i)]);
            const uint64_t b =
                ComposeRows::lerp(rows[size_t(bottom) * stride + x],
                                  rows[size_t(bottom) * stride + x + 1], wX[size_t(i)]);
            const uint64_t v = ComposeRows::lerp(t, b, wY[size_t(j)]);
            for (int k = 0; k < 3; ++k)
                sum[size_t(i) * 4 + size_t(k)] =
                    uint16_t(sum[size_t(i) * 4 + size_t(k)] + ((v >> (16 * k)) & 0xFF));
        }
    }
}

// A layer placed on the frame at (x, y), its own pixels, faded to a.
struct Placed {
    const Layer* layer = nullptr;
    int x = 0, y = 0;
    uint8_t a = 255;
    bool pulses = false;  // faded afresh each frame
};

// The parts above the last that pulses keep their pictures, places and
// fades while the emblem rests: laid over one another once, they are one
// layer each frame.
struct Merged {
    Layer layer;
    int count = 0;
    Placed parts[kParts];
    SDL_PropertiesID textures[kParts] = {};
    uint32_t drawings[kParts] = {};
    Placed placed;
};
Merged gMerged;

void merge(Placed* parts, int n) {
    Merged& m = gMerged;
    bool same = m.count == n;
    for (int i = 0; same && i < n; ++i) {
        const Placed &p = parts[i], &was = m.parts[i];
        same = was.layer == p.layer && was.x == p.x && was.y == p.y && was.a == p.a &&
               m.textures[i] == p.layer->texture && m.drawings[i] == p.layer->drawings;
    }
    if (!same) {
        int x1 = parts[0].x, y1 = parts[0].y, x2 = x1, y2 = y1;
        for (int i = 0; i < n; ++i) {
            const Placed& p = parts[i];
            x1 = std::min(x1, p.x), y1 = std::min(y1, p.y);
            x2 = std::max(x2, p.x + p.layer->w), y2 = std::max(y2, p.y + p.layer->h);
        }
        Layer& l = m.layer;
        l.w = x2 - x1;
        l.h = y2 - y1;
        l.px.assign(size_t(l.w) * size_t(l.h), 0);
        for (int i = 0; i < n; ++i) {
            const Placed& p = parts[i];
            const Layer& from = *p.layer;
            for (int y = 0; y < from.h; ++y) {
                const int first = from.first[size_t(y)], end = from.end[size_t(y)];
                if (end > first)
                    ComposeRows::over(
                        &from.px[size_t(y) * size_t(from.w) + size_t(first)],
                        &l.px[size_t(p.y - y1 + y) * size_t(l.w) + size_t(p.x - x1 + first)],
                        end - first, p.a);
            }
            m.parts[i] = p;
            m.textures[i] = from.texture;
            m.drawings[i] = from.drawings;
        }
        findLit(l);
        m.count = n;
        m.placed = {&l, x1, y1, 255, false};
    }
    parts[0] = m.placed;
}

// The frame's state.
bool gOn = false, gComposed = false, gLogged = false;
int gW = 800, gH = 600;
float gScaleX = 1, gScaleY = 1;
KeptPicture gTarget;
SDL_Texture* gTexture = nullptr;
std::vector<uint32_t> gFrame, gStretched;
// The frame's tiles of kTile x kTile px anything reaches.
constexpr int kTile = 32;
std::vector<uint8_t> gLitTiles;
Layer gLightPictures[12];
int gNextLight = 0;
Layer gLogo, gGlow, gParts[kParts];
Placed gLogoPlaced, gGlowPlaced, gPlaced[kParts];
int gPlacedCount = 0;
// Where what the frame draws later goes under the resting emblem (logical
// px, empty when x2 <= x1): the emblem's parts there are a picture of their
// own, queued in the emblem's layer.
float gUnderX1 = 0, gUnderY1 = 0, gUnderX2 = 0, gUnderY2 = 0;
KeptPicture gAboveTarget;
std::vector<uint32_t> gAbove;

Layer* lightPicture(Graphic* g) {
    Layer* slot = nullptr;
    for (Layer& l : gLightPictures)
        if (l.from == g) slot = &l;
    if (!slot) {
        slot = &gLightPictures[gNextLight];
        gNextLight = (gNextLight + 1) % int(std::size(gLightPictures));
    }
    Layer* l = read(*slot, g, {g->width, g->height, 0, 0, 0, 255, 255, 255, 255, true});
    if (l && l->padded.empty()) {
        const int pw = l->w + 2, ph = l->h + 2;
        l->padded.resize(size_t(pw) * size_t(ph));
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                l->padded[size_t(y) * size_t(pw) + size_t(x)] = ComposeRows::spread(
                    l->px[size_t(std::clamp(y - 1, 0, l->h - 1)) * size_t(l->w) +
                          size_t(std::clamp(x - 1, 0, l->w - 1))]);
    }
    return l;
}

// SDL's software renderer draws into a surface of the window's (or the one
// it was made for) and lays a premultiplied picture over it a pixel at a
// time through its generic loop, about a fifth of a play frame. There the
// picture is put together straight onto that surface, once what was asked
// for before it is drawn; the renderer draws the rest of the frame over it.
// The first pixel of part there, or null where that cannot be done.
SDL_Surface* gScreen = nullptr;

uint8_t* onScreen(SDL_Renderer* r, const SDL_Rect& part, int& pitch) {
    gScreen = nullptr;
    if (!Graphic::softwareRenderer(r) || SDL_GetRenderTarget(r) || gScaleX != 1 || gScaleY != 1 ||
        SDL_RenderClipEnabled(r) || SDL_RenderViewportSet(r))
        return nullptr;
    SDL_Window* window = SDL_GetRenderWindow(r);
    SDL_Surface* screen =
        window ? SDL_GetWindowSurface(window)
               : static_cast<SDL_Surface*>(SDL_GetPointerProperty(
                     SDL_GetRendererProperties(r), SDL_PROP_RENDERER_SURFACE_POINTER, nullptr));
    // Its bytes lie as the picture's, alpha or not.
    const bool blueFirst = gFormat == SDL_PIXELFORMAT_ARGB8888;
    SDL_FRect at{};
    if (!screen ||
        (screen->format != (blueFirst ? SDL_PIXELFORMAT_XRGB8888 : SDL_PIXELFORMAT_XBGR8888) &&
         screen->format != gFormat) ||
        !SDL_GetRenderLogicalPresentationRect(r, &at))
        return nullptr;
    const int x = part.x + int(at.x), y = part.y + int(at.y);
    if (x < 0 || y < 0 || x + part.w > screen->w || y + part.h > screen->h ||
        !SDL_FlushRenderer(r) || !SDL_LockSurface(screen))
        return nullptr;
    gScreen = screen;
    pitch = screen->pitch;
    return static_cast<uint8_t*>(screen->pixels) + size_t(y) * size_t(pitch) + size_t(x) * 4;
}

// The pixel a logical edge lands on as the renderer puts it there: SDL's
// software renderer cuts the px to whole ones, OpenGL rounds them. Off by
// one, the logo's edges show at the window sizes that scale it by a fraction.
bool gCutsToWhole = false;
int px(float v, float scale) {
    const float p = v * scale;
    return int(std::floor(gCutsToWhole ? p : p + 0.5f));
}

// The emblem's parts over the box kept under them, premultiplied, queued in
// the layer the emblem is drawn in when it flies in; left out where that
// cannot be done.
void queueAbove(int x, int y, int w, int h) {
    SDL_Texture* t = gAboveTarget.target(w, h, false, gFormat);
    if (!t || Graphic::textureFormat(t) != uint32_t(gFormat) ||
        !SDL_UpdateTexture(t, nullptr, gAbove.data(), w * int(sizeof(uint32_t))))
        return;
    SDL_SetTextureScaleMode(
        t, gScaleX == 1 && gScaleY == 1 ? SDL_SCALEMODE_NEAREST : SDL_SCALEMODE_LINEAR);
    Graphic& g = gAboveTarget.picture;
    g.alphaMode = Graphic::Premultiplied;
    QueueSpriteRotated(&g, float(x) / gScaleX, float(y) / gScaleY, float(x + w) / gScaleX,
                       float(y + h) / gScaleY, 255, 255, 255, 255, 0, 0);
}

void logOnce(const char* what) {
    if (gLogged) return;
    gLogged = true;
    SDL_Log("title: drawn as it asks, %s: %s", what, SDL_GetError());
}

// What the steps of a frame's composing hand on to one another.
struct Compose {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;  // the box put together
    std::vector<uint64_t> light;
    std::vector<int> atX, atY;
    std::vector<uint32_t> wX, wY;
    bool lit = false;
    int ax1 = 0, ax2 = 0, ay1 = 0, ay2 = 0;  // the box above the emblem
    bool above = false;
    int aw = 0;
    uint8_t* frame = nullptr;  // the screen's pixels, when composed straight onto them
    int pitch = 0;
    int tilesX = 0, tilesY = 0;
    size_t rowW = 0;
};

// The parts above the last that pulses, laid over one another once.
void mergeStillParts() {
    int still = 0;
    for (int i = 0; i < gPlacedCount; ++i)
        if (gPlaced[i].pulses) still = i + 1;
    if (gPlacedCount - still > 1) {
        merge(gPlaced + still, gPlacedCount - still);
        gPlacedCount = still + 1;
    }
}

// Widens the box [x1, x2) x [y1, y2) to take in p's lit pixels.
void widenToLit(const Placed& p, int& x1, int& x2, int& y1, int& y2) {
    if (!p.layer || p.layer->litX2 <= p.layer->litX1) return;
    x1 = std::min(x1, p.x + p.layer->litX1), x2 = std::max(x2, p.x + p.layer->litX2);
    y1 = std::min(y1, p.y + p.layer->litY1), y2 = std::max(y2, p.y + p.layer->litY2);
}

// The rows and columns anything reaches.
void reachOfAll(Compose& c) {
    int x1 = gW, x2 = 0, y1 = gH, y2 = 0;
    auto reach = [&](const Placed& p) { widenToLit(p, x1, x2, y1, y2); };
    c.lit = gLight.y2 > gLight.y1;
    if (c.lit) {
        spreadRows(gLight, c.light);
        taps(gLight.w, gW, c.atX, c.wX);
        taps(gLight.h, gH, c.atY, c.wY);
        x1 = 0, x2 = gW;
        for (int y = 0; y < gH; ++y) {
            const int top = c.atY[size_t(y)];
            if (std::min(top + 1, gLight.h - 1) < gLight.y1 || top >= gLight.y2) continue;
            y1 = std::min(y1, y), y2 = std::max(y2, y + 1);
        }
    }
    reach(gLogoPlaced);
    reach(gGlowPlaced);
    for (int i = 0; i < gPlacedCount; ++i) reach(gPlaced[i]);
    c.x1 = x1, c.x2 = x2, c.y1 = y1, c.y2 = y2;
}

// The part of the box kept under the emblem that the emblem reaches.
void boxAboveEmblem(Compose& c) {
    int ax1 = gW, ax2 = 0, ay1 = gH, ay2 = 0;
    if (gUnderX2 > gUnderX1 && gUnderY2 > gUnderY1)
        for (int i = 0; i < gPlacedCount; ++i) widenToLit(gPlaced[i], ax1, ax2, ay1, ay2);
    ax1 = std::max({ax1, 0, px(gUnderX1, gScaleX)}),
    ax2 = std::min({ax2, gW, px(gUnderX2, gScaleX)});
    ay1 = std::max({ay1, 0, px(gUnderY1, gScaleY)}),
    ay2 = std::min({ay2, gH, px(gUnderY2, gScaleY)});
    c.above = ax2 > ax1 && ay2 > ay1;
    c.aw = c.above ? ax2 - ax1 : 0;
    if (c.above) gAbove.assign(size_t(c.aw) * size_t(ay2 - ay1), 0);
    c.ax1 = ax1, c.ax2 = ax2, c.ay1 = ay1, c.ay2 = ay2;
}

// Where the light has faded to nothing, a good part of the frame, the
// picture is clear: its tiles with nothing in them are not drawn, which
// on OpenGL on the processor costs what the draws cover.
void clearTiles(Compose& c) {
    c.tilesX = (gW + kTile - 1) / kTile, c.tilesY = (gH + kTile - 1) / kTile;
    gLitTiles.assign(size_t(c.tilesX) * size_t(c.tilesY), 0);
}

// The grid's lit rows stretched across the frame, each frame row then
// between two of them.
void stretchLitRows(Compose& c) {
    const int x1 = c.x1, x2 = c.x2;
    c.rowW = size_t(x2 - x1);
    const size_t rowW = c.rowW;
    if (c.lit) {
        gStretched.resize(size_t(gLight.h + 1) * rowW);
        std::fill(gStretched.end() - std::ptrdiff_t(rowW), gStretched.end(), 0u);
        const size_t stride = size_t(gLight.w + 1);
        for (int j = gLight.y1; j < gLight.y2; ++j)
            ComposeRows::stretch(&c.light[size_t(j) * stride], c.atX.data() + x1, c.wX.data() + x1,
                                 &gStretched[size_t(j) * rowW], x2 - x1);
    }
}

// A grid row the light does not reach: the clear one past the last.
uint32_t* stretched(int j, size_t rowW) {
    return &gStretched[size_t(j >= gLight.y1 && j < gLight.y2 ? j : gLight.h) * rowW];
}

// The tiles of frame row y, pixel x at row[x - x1], that are not clear.
void markLitTiles(const Compose& c, int y, const uint32_t* row) {
    const int x1 = c.x1, x2 = c.x2;
    uint8_t* tiles = &gLitTiles[size_t(y / kTile) * size_t(c.tilesX)];
    for (int tx = x1 / kTile; tx * kTile < x2; ++tx) {
        const int from = std::max(x1, tx * kTile), to = std::min(x2, (tx + 1) * kTile);
        if (!tiles[tx]) tiles[tx] = !ComposeRows::clear(row + (from - x1), to - from);
    }
}

// Frame row y: the light, then the logo, its glow and the emblem's parts
// over it, the emblem's part above the kept box into that box; and, off
// the screen, which of its tiles are lit.
void composeRow(const Compose& c, int y) {
    const int x1 = c.x1, x2 = c.x2, ax1 = c.ax1, ax2 = c.ax2, ay1 = c.ay1, ay2 = c.ay2;
    uint8_t* const frame = c.frame;
    // Pixel x of the row at row[x - x1].
    uint32_t* row = frame ? reinterpret_cast<uint32_t*>(frame + size_t(y - c.y1) * size_t(c.pitch))
                          : &gFrame[size_t(y) * size_t(gW) + size_t(x1)];
    if (!frame) std::fill(row, row + (x2 - x1), 0u);
    if (c.lit) {
        const int top = c.atY[size_t(y)], bottom = std::min(top + 1, gLight.h - 1);
        if (bottom >= gLight.y1 && top < gLight.y2)
            ComposeRows::between(stretched(top, c.rowW), stretched(bottom, c.rowW), c.wY[size_t(y)],
                                 row, x2 - x1, frame != nullptr);
    }
    // p's pixels of the row over columns [from, to) onto `to`'s, pixel
    // x at onto[x - at].
    auto each = [&](const Placed& p, auto op, int from, int to, uint32_t* onto, int at) {
        if (!p.layer || y < p.y || y >= p.y + p.layer->h || to <= from) return;
        const Layer& l = *p.layer;
        const int ly = y - p.y;
        const int first = std::max(l.first[size_t(ly)], from - p.x),
                  end = std::min(l.end[size_t(ly)], to - p.x);
        if (end > first)
            op(&l.px[size_t(ly) * size_t(l.w) + size_t(first)], onto + (p.x + first - at),
               end - first, p.a);
    };
    each(gLogoPlaced, ComposeRows::over, x1, x2, row, x1);
    each(gGlowPlaced, ComposeRows::add, x1, x2, row, x1);
    const bool split = c.above && y >= ay1 && y < ay2;
    for (int i = 0; i < gPlacedCount; ++i) {
        if (!split) {
            each(gPlaced[i], ComposeRows::over, x1, x2, row, x1);
            continue;
        }
        each(gPlaced[i], ComposeRows::over, x1, ax1, row, x1);
        each(gPlaced[i], ComposeRows::over, ax1, ax2, &gAbove[size_t(y - ay1) * size_t(c.aw)], ax1);
        each(gPlaced[i], ComposeRows::over, ax2, x2, row, x1);
    }
    if (!frame) markLitTiles(c, y, row);
}

// Scaled, the pixels about a tile smooth into it: a tile beside a lit
// one is drawn too.
void spreadLitTiles(const Compose& c) {
    const int tilesX = c.tilesX, tilesY = c.tilesY;
    const std::vector<uint8_t> lit = gLitTiles;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            for (int ny = std::max(0, ty - 1); ny <= std::min(tilesY - 1, ty + 1); ++ny)
                for (int nx = std::max(0, tx - 1); nx <= std::min(tilesX - 1, tx + 1); ++nx)
                    gLitTiles[size_t(ty) * size_t(tilesX) + size_t(tx)] |=
                        lit[size_t(ny) * size_t(tilesX) + size_t(nx)];
}

// Each run of lit tiles along a row of them, within the part put together.
void drawLitRuns(const Compose& c, SDL_Renderer* r) {
    const int x1 = c.x1, x2 = c.x2, y1 = c.y1, y2 = c.y2;
    for (int ty = y1 / kTile; ty * kTile < y2; ++ty) {
        const uint8_t* tiles = &gLitTiles[size_t(ty) * size_t(c.tilesX)];
        const int top = std::max(y1, ty * kTile), bottom = std::min(y2, (ty + 1) * kTile);
        for (int tx = x1 / kTile; tx * kTile < x2;) {
            if (!tiles[tx]) {
                ++tx;
                continue;
            }
            const int left = std::max(x1, tx * kTile);
            while (tx * kTile < x2 && tiles[tx]) ++tx;
            const int right = std::min(x2, tx * kTile);
            const SDL_FRect from{float(left), float(top), float(right - left), float(bottom - top)};
            const SDL_FRect to{float(left) / gScaleX, float(top) / gScaleY,
                               float(right - left) / gScaleX, float(bottom - top) / gScaleY};
            SDL_RenderTexture(r, gTexture, &from, &to);
        }
    }
}

}  // namespace

namespace ComposedTitle {

bool begin() {
    gOn = false;
    gComposed = false;
    gPlacedCount = 0;
    gUnderX1 = gUnderY1 = gUnderX2 = gUnderY2 = 0;
    gLogoPlaced = gGlowPlaced = Placed{};
    clearGrid(gLight);
    clearGrid(gFlares);
    SDL_Renderer* r = Graphic::renderer();
    if (!enabled || !r) return false;
    Graphic::pixelScale(gScaleX, gScaleY);
    gCutsToWhole = Graphic::softwareRenderer(r);
    gW = px(800, gScaleX);
    gH = px(600, gScaleY);
    if (gW <= 0 || gH <= 0) return false;
    // OpenGL keeps its pictures red first: one of those goes up as it lies,
    // one blue first is turned a pixel at a time, on Mesa's software driver
    // a sixth of a play frame at 800 x 600.
    const char* name = SDL_GetRendererName(r);
    const bool redFirst =
        name && (std::strcmp(name, "opengl") == 0 || std::strcmp(name, "opengles2") == 0);
    gTexture = gTarget.target(gW, gH, false, redFirst ? SDL_PIXELFORMAT_ABGR8888 : 0);
    const auto format = SDL_PixelFormat(gTexture ? Graphic::textureFormat(gTexture) : 0);
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) {
        logOnce("no picture of the frame's size in four bytes with alpha last");
        return false;
    }
    gFormat = format;
    if (!SDL_SetTextureBlendMode(gTexture, SDL_BLENDMODE_BLEND_PREMULTIPLIED)) {
        logOnce("no premultiplied blend");
        return false;
    }
    gFrame.resize(size_t(gW) * size_t(gH));
    gOn = true;
    return true;
}

void addLight(int grid, Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
              uint8_t b, uint8_t a, float degrees) {
    if (!g) return;
    const Layer* src = gOn ? lightPicture(g) : nullptr;
    if (!src) {
        DrawGraphicTinted(g, int(x1), int(y1), int(x2), int(y2), r, gr, b, a, degrees);
        return;
    }
    // The grid's bytes lie as a pixel's.
    const bool blueFirst = gFormat == SDL_PIXELFORMAT_ARGB8888;
    addTurned(grid >= 8 ? gFlares : gLight, *src, x1, y1, x2, y2,
              {blueFirst ? b : r, gr, blueFirst ? r : b}, a, degrees);
}

void placeLogo(Graphic* logo, int x, int y, int w, int h, Graphic* glow, float gx1, float gy1,
               float gx2, float gy2, uint8_t red, uint8_t pulse) {
    const Layer* l =
        gOn ? read(gLogo, logo,
                   {w, h, 0, 0, 0, 255, 255, 255, 255, false, {0, 0, float(w), float(h)}})
            : nullptr;
    // The glow is only ever added: kept with its alpha in its colour, over black.
    const int gw = int(gx2 - gx1), gh = int(gy2 - gy1);
    const Layer* lit =
        l && glow ? read(gGlow, glow, {gw, gh, 0, 0, 0, red, 0, 0, 255, true}) : nullptr;
    if (!l || (glow && !lit)) {
        BlitClipped(x, y, logo, 0, 0, w, h);
        if (glow) QueueSprite(glow, gx1, gy1, gx2, gy2, red, 0, 0, pulse, 0);
        return;
    }
    gLogoPlaced = {l, px(float(x), gScaleX), px(float(y), gScaleY), 255};
    if (lit) gGlowPlaced = {lit, px(gx1, gScaleX), px(gy1, gScaleY), pulse};
}

void placePart(Part part, Graphic* g, float x1, float y1, float x2, float y2, uint8_t r, uint8_t gr,
               uint8_t b, uint8_t a, float degrees) {
    const float w = x2 - x1, h = y2 - y1, cx = (x1 + x2) * 0.5f, cy = (y1 + y2) * 0.5f;
    const Layer* l = nullptr;
    int boxW = int(std::lround(w)), boxH = int(std::lround(h));
    if (gOn && g && part >= 0 && part < kParts && w > 0 && h > 0) {
        // A turned part gets a clear margin, so its smoothed edge is not cut,
        // a px wider where that puts the box on whole px.
        if (degrees != 0) {
            const float rad = degrees * 3.14159265f / 180.0f;
            const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
            auto side = [](float across, float centre) {
                const int n = int(std::ceil(across)) + 2;
                return centre - float(n) * 0.5f != std::floor(centre - float(n) * 0.5f) ? n + 1 : n;
            };
            boxW = side(w * c + h * s, cx);
            boxH = side(w * s + h * c, cy);
        }
        l = read(gParts[part], g, {boxW, boxH, w, h, degrees, r, gr, b, 255});
    }
    if (!l || gPlacedCount >= kParts) {
        QueueSpriteRotated(g, x1, y1, x2, y2, r, gr, b, a, 0, degrees);
        return;
    }
    gPlaced[gPlacedCount++] = {l, px(cx - float(boxW) * 0.5f, gScaleX),
                               px(cy - float(boxH) * 0.5f, gScaleY), a,
                               part == LeftGlow || part == RightGlow};
}

void end() {
    if (!gOn) return;
    gOn = false;
    addFlares();
    mergeStillParts();
    Compose c;
    reachOfAll(c);
    boxAboveEmblem(c);
    c.x1 = std::max(c.x1, 0), c.y1 = std::max(c.y1, 0), c.x2 = std::min(c.x2, gW),
    c.y2 = std::min(c.y2, gH);
    if (c.x2 <= c.x1 || c.y2 <= c.y1) {
        gComposed = true;
        return;
    }
    SDL_Renderer* r = Graphic::renderer();
    const SDL_Rect part{c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1};
    c.frame = onScreen(r, part, c.pitch);
    clearTiles(c);
    stretchLitRows(c);
    for (int y = c.y1; y < c.y2; ++y) composeRow(c, y);
    if (c.above) queueAbove(c.ax1, c.ay1, c.aw, c.ay2 - c.ay1);
    if (c.frame) {
        SDL_UnlockSurface(gScreen);
        gComposed = true;
        return;
    }
    SDL_UpdateTexture(gTexture, &part, &gFrame[size_t(c.y1) * size_t(gW) + size_t(c.x1)],
                      gW * int(sizeof(uint32_t)));
    const bool scaled = gScaleX != 1 || gScaleY != 1;
    SDL_SetTextureScaleMode(gTexture, scaled ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST);
    if (scaled) spreadLitTiles(c);
    drawLitRuns(c, r);
    gComposed = true;
}

void underEmblem(float x1, float y1, float x2, float y2) {
    if (gUnderX2 <= gUnderX1 || gUnderY2 <= gUnderY1) {
        gUnderX1 = x1, gUnderY1 = y1, gUnderX2 = x2, gUnderY2 = y2;
        return;
    }
    gUnderX1 = std::min(gUnderX1, x1), gUnderY1 = std::min(gUnderY1, y1);
    gUnderX2 = std::max(gUnderX2, x2), gUnderY2 = std::max(gUnderY2, y2);
}

bool composed() { return gComposed; }

void reset() {
    enabled = true;
    gOn = gComposed = false;
}

}  // namespace ComposedTitle
