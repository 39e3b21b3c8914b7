#include "resources/graphic.h"
#include "resources/image_decode.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_intrin.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "resources/pac.h"

namespace HdHooks {
void (*upgrade)(Graphic& graphic, const std::string& name) = nullptr;
std::vector<uint8_t> (*pixels)(const std::string& name, int& width, int& height) = nullptr;
}  // namespace HdHooks

namespace {

SDL_Renderer* gRendererOverride = nullptr;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The formats the renderer makes textures in, ended by an unknown one;
// null when it says none.
const SDL_PixelFormat* rendererFormats(SDL_Renderer* r) {
    return static_cast<const SDL_PixelFormat*>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(r), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
}

SDL_BlendMode customBlend(SDL_BlendFactor src, SDL_BlendFactor dst) {
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD,
                                      src, dst, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode blendFor(int mode) {
    switch (mode) {
    case Graphic::SrcAlphaDstAlpha:
        return customBlend(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_DST_ALPHA);
    case Graphic::Premultiplied:
        return customBlend(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    case Graphic::Darken:
        return customBlend(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    case Graphic::Additive:
        return customBlend(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE);
    case Graphic::Copy:
        return customBlend(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO);
    case Graphic::InvSrcAlphaOne:
        return customBlend(SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE);
    default:
        return customBlend(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
    }
}

// Renderers without custom blending (the software renderer) get the built-in
// mode that gives the same colours on the opaque screen. Darken is a normal
// blend of black; the inverse-alpha mode has no equal and adds instead.
SDL_BlendMode builtinBlendFor(int mode) {
    switch (mode) {
    case Graphic::SrcAlphaDstAlpha: return SDL_BLENDMODE_ADD;
    case Graphic::Premultiplied: return SDL_BLENDMODE_BLEND_PREMULTIPLIED;
    case Graphic::Additive: return SDL_BLENDMODE_ADD;
    case Graphic::Copy: return SDL_BLENDMODE_NONE;
    case Graphic::InvSrcAlphaOne: return SDL_BLENDMODE_ADD;
    default: return SDL_BLENDMODE_BLEND;
    }
}

// Maps a destination corner for the rotating draws: a positive angle turns
// counter-clockwise on the screen (y points down).
SDL_FPoint turn(float px, float py, float cx, float cy, float c, float s) {
    return {cx + (px - cx) * c + (py - cy) * s, cy - (px - cx) * s + (py - cy) * c};
}

// The smallest rectangle of an RGBA picture outside which every pixel is
// clear; empty when all are. Each scan stops at the first pixel that shows,
// so an opaque picture costs a few pixels and a soft glow its clear margin.
Graphic::Rect litBounds(const uint8_t* rgba, int w, int h) {
    auto shows = [&](int x, int y) { return rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] != 0; };
    auto rowShows = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (shows(x, y)) return true;
        return false;
    };
    int top = 0, bottom = h;
    while (top < h && !rowShows(top)) ++top;
    if (top == h) return {0, 0, 0, 0};
    while (!rowShows(bottom - 1)) --bottom;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        int x = 0;
        while (x < left && !shows(x, y)) ++x;
        left = std::min(left, x);
        int end = w;
        while (end > right && !shows(end - 1, y)) --end;
        right = std::max(right, end);
    }
    return {float(left), float(top), float(right - left), float(bottom - top)};
}

// One more draw costs the software renderer about what adding this many
// pixels does (its blend of pixel alpha is several times faster; the title
// measured the same within its noise from 64 to 4,096).
constexpr long kRunCost = 256;

// Groups the rows' lit columns [first, end) into runs, each the smallest
// rectangle around its rows, so that the pixels the runs cover plus cost
// for each run are fewest; false when that takes more runs than there is
// room for. Unlit rows may lie inside a run or between runs.
bool groupRows(const std::vector<int>& first, const std::vector<int>& end, long cost, Graphic::LitRuns& out) {
    const int h = int(first.size());
    auto lit = [&](int y) { return end[size_t(y)] > first[size_t(y)]; };
    // best[j]: the least cost of rows [0, j); start[j]: the first row of the
    // run that ends there, or -1 when row j - 1 is in none.
    std::vector<long> best(size_t(h) + 1, 0);
    std::vector<int> start(size_t(h) + 1, -1);
    for (int j = 1; j <= h; ++j) {
        best[size_t(j)] = best[size_t(j) - 1];
        if (!lit(j - 1)) continue;
        best[size_t(j)] = LONG_MAX;
        int left = INT_MAX, right = INT_MIN;
        for (int i = j - 1; i >= 0; --i) {
            if (!lit(i)) continue;
            left = std::min(left, first[size_t(i)]);
            right = std::max(right, end[size_t(i)]);
            const long area = long(right - left) * (j - i);
            // Taller runs only cover more.
            if (area >= best[size_t(j)]) break;
            const long total = best[size_t(i)] + cost + area;
            if (total < best[size_t(j)]) {
                best[size_t(j)] = total;
                start[size_t(j)] = i;
            }
        }
    }
    int count = 0;
    for (int j = h; j > 0;) j = start[size_t(j)] < 0 ? j - 1 : (++count, start[size_t(j)]);
    if (count > Graphic::LitRuns::kCapacity) return false;
    out.count = count;
    for (int j = h, k = count; j > 0;) {
        const int i = start[size_t(j)];
        if (i < 0) {
            --j;
            continue;
        }
        int left = INT_MAX, right = INT_MIN;
        for (int y = i; y < j; ++y)
            if (lit(y)) {
                left = std::min(left, first[size_t(y)]);
                right = std::max(right, end[size_t(y)]);
            }
        out.runs[--k] = {int16_t(left), int16_t(i), int16_t(right - left), int16_t(j - i)};
        j = i;
    }
    return true;
}

}  // namespace

bool Graphic::drawsLitRuns = true;
uint32_t Graphic::drawsByRuns = 0;
bool Graphic::addsByHand = true;
uint32_t Graphic::addedByHand = 0;

void Graphic::findLitRuns(const void* pixels, int pitch, int w, int h, uint32_t mask, LitRuns& out) {
    out.count = 0;
    if (!pixels || w <= 0 || h <= 0 || w > INT16_MAX || h > INT16_MAX) return;
    std::vector<int> first(size_t(h), 0), end(size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch);
        auto lit = [&](int x) {
            uint32_t p = 0;
            std::memcpy(&p, row + size_t(x) * 4, 4);
            return (p & mask) != 0;
        };
        int a = 0, b = w;
        while (a < w && !lit(a)) ++a;
        while (b > a && !lit(b - 1)) --b;
        first[size_t(y)] = a;
        end[size_t(y)] = b;
    }
    // Fewer, wider runs until they fit; one cost as large as the picture
    // joins every lit row.
    for (long cost = kRunCost;; cost *= 2)
        if (groupRows(first, end, cost, out) || cost > long(w) * h) return;
}

Graphic::~Graphic() { release(); }

SDL_Renderer* Graphic::renderer() {
    return gRendererOverride ? gRendererOverride : Platform::renderer();
}

void Graphic::useRenderer(SDL_Renderer* r) { gRendererOverride = r; }

bool Graphic::load(const Pac& pac, const std::string& name) {
    std::vector<uint8_t> bytes = pac.read(name);
    if (bytes.empty()) {
        SDL_Log("ERROR: Could not create %s graphics", name.c_str());
        return false;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    const char* reason = "";
    if (!ImageDecode::rgba(bytes.data(), bytes.size(), pixels, w, h, &reason)) {
        SDL_Log("ERROR: Could not load %s file: %s", name.c_str(), reason);
        return false;
    }
    width = w;
    height = h;
    SDL_Renderer* r = renderer();
    SDL_Texture* made = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h)
                          : nullptr;
    if (made && !SDL_UpdateTexture(made, nullptr, pixels.data(), 4 * w)) {
        SDL_DestroyTexture(made);
        made = nullptr;
    }
    if (!made) {
        SDL_Log("ERROR: No %dx%d texture for %s: %s", w, h, name.c_str(), SDL_GetError());
    } else {
        SDL_SetTextureScaleMode(made, SDL_SCALEMODE_LINEAR);
        if (texture) SDL_DestroyTexture(texture);
        texture = made;
        litTexels = litBounds(pixels.data(), w, h);
    }
    scaleX = scaleY = 1.0f;
    if (!made) return false;
    if (HdHooks::upgrade) HdHooks::upgrade(*this, name);
    return true;
}

bool Graphic::replaceTexture(const uint8_t* rgba, int w, int h) {
    SDL_Renderer* r = renderer();
    SDL_Texture* made = (r && rgba && w > 0 && h > 0)
        ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h)
        : nullptr;
    if (made && !SDL_UpdateTexture(made, nullptr, rgba, 4 * w)) {
        SDL_DestroyTexture(made);
        made = nullptr;
    }
    if (!made) {
        SDL_Log("ERROR: No %dx%d texture: %s", w, h, SDL_GetError());
        return false;
    }
    SDL_ScaleMode mode = SDL_SCALEMODE_LINEAR;
    if (texture) SDL_GetTextureScaleMode(texture, &mode);
    SDL_SetTextureScaleMode(made, mode);
    if (texture) SDL_DestroyTexture(texture);
    texture = made;
    litTexels = litBounds(rgba, w, h);
    return true;
}

bool Graphic::loadPixels(const uint8_t* rgba, int w, int h) {
    if (!replaceTexture(rgba, w, h)) return false;
    width = w;
    height = h;
    scaleX = scaleY = 1.0f;
    return true;
}

bool Graphic::loadHdPixels(const uint8_t* rgba, int w, int h) {
    if (width <= 0 || height <= 0) return false;
    if (!replaceTexture(rgba, w, h)) return false;
    scaleX = float(w) / float(width);
    scaleY = float(h) / float(height);
    return true;
}

void Graphic::release() {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

void Graphic::setTextureQuality(bool linear) {
    if (texture) SDL_SetTextureScaleMode(texture, linear ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST);
}

void Graphic::setAlphaMode(int mode) {
    if (mode >= 0 && mode <= 6) alphaMode = mode;
}

void Graphic::setBlitColor(float r, float g, float b, float a) {
    if (r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f) {
        tinted = false;
        return;
    }
    tintR = clamp01(r);
    tintG = clamp01(g);
    tintB = clamp01(b);
    alpha = clamp01(a);
    tinted = true;
}

Graphic::Rect Graphic::litRect() const {
    if (litTexels.w < 0 || litTexels.h < 0 || scaleX <= 0 || scaleY <= 0) return {0, 0, float(width), float(height)};
    return {litTexels.x / scaleX, litTexels.y / scaleY, litTexels.w / scaleX, litTexels.h / scaleY};
}

Graphic::Rect Graphic::texRect(float x, float y, float w, float h) const {
    return {x * scaleX, y * scaleY, w * scaleX, h * scaleY};
}

uint32_t Graphic::applyBlend() {
    if (!texture) return SDL_BLENDMODE_INVALID;
    const SDL_BlendMode custom = blendFor(alphaMode);
    if (SDL_SetTextureBlendMode(texture, custom)) return custom;
    const SDL_BlendMode builtin = builtinBlendFor(alphaMode);
    return SDL_SetTextureBlendMode(texture, builtin) ? builtin : SDL_BLENDMODE_INVALID;
}

namespace {

// Blend, colour and alpha modulation of one draw; the modulation is also
// returned for the quads, whose vertex colours carry it.
SDL_FColor prepare(Graphic& g, float alphaMod) {
    const SDL_BlendMode mode = g.applyBlend();
    float r = g.tinted ? g.tintR : 1.0f, gr = g.tinted ? g.tintG : 1.0f, b = g.tinted ? g.tintB : 1.0f;
    if (g.alphaMode == Graphic::Darken && mode == SDL_BLENDMODE_BLEND) r = gr = b = 0.0f;
    const float a = clamp01(alphaMod);
    SDL_SetTextureColorModFloat(g.texture, r, gr, b);
    SDL_SetTextureAlphaModFloat(g.texture, a);
    return {r, gr, b, a};
}

// A software renderer fills a textured triangle over its whole bounding
// box, so a long thin picture turned across the screen (a streak, a sword)
// costs the square of its length. It is cut across its length into pieces
// about as long as it is wide: the same mapping, far smaller boxes.
constexpr int kMostPieces = 16;

void drawQuad(Graphic& g, SDL_FColor colour, const Graphic::Rect& src, SDL_FPoint tl, SDL_FPoint tr,
              SDL_FPoint bl) {
    const float tw = float(g.texture->w), th = float(g.texture->h);
    if (tw <= 0 || th <= 0) return;
    const float u1 = src.x / tw, v1 = src.y / th;
    const float u2 = (src.x + src.w) / tw, v2 = (src.y + src.h) / th;
    const SDL_FPoint br{tr.x + bl.x - tl.x, tr.y + bl.y - tl.y};
    const float across = std::hypot(tr.x - tl.x, tr.y - tl.y), down = std::hypot(bl.x - tl.x, bl.y - tl.y);
    const float shorter = std::min(across, down);
    const int pieces = shorter >= 1 ? std::clamp(int(std::max(across, down) / shorter), 1, kMostPieces) : 1;
    // Pieces k run from edge point k to k + 1 of the two long sides, a to b.
    const bool alongRows = across >= down;
    const SDL_FPoint a0 = tl, a1 = alongRows ? tr : bl, b0 = alongRows ? bl : tr, b1 = br;
    SDL_Vertex v[2 * (kMostPieces + 1)];
    int indices[6 * kMostPieces];
    for (int k = 0; k <= pieces; ++k) {
        const float t = float(k) / float(pieces);
        const SDL_FPoint a{a0.x + (a1.x - a0.x) * t, a0.y + (a1.y - a0.y) * t};
        const SDL_FPoint b{b0.x + (b1.x - b0.x) * t, b0.y + (b1.y - b0.y) * t};
        const float u = alongRows ? u1 + (u2 - u1) * t : u1, w = alongRows ? v1 : v1 + (v2 - v1) * t;
        const float uFar = alongRows ? u : u2, wFar = alongRows ? v2 : w;
        v[2 * k] = {a, colour, {u, w}};
        v[2 * k + 1] = {b, colour, {uFar, wFar}};
    }
    for (int k = 0; k < pieces; ++k) {
        // Each piece as the whole quad: top left, top right, bottom right;
        // top left, bottom right, bottom left.
        const int a = 2 * k, b = 2 * k + 1, aNext = 2 * k + 2, bNext = 2 * k + 3;
        const int rows[6] = {a, aNext, bNext, a, bNext, b}, columns[6] = {a, b, bNext, a, bNext, aNext};
        std::copy(alongRows ? rows : columns, (alongRows ? rows : columns) + 6, indices + 6 * k);
    }
    SDL_RenderGeometry(Graphic::renderer(), g.texture, v, 2 * (pieces + 1), indices, 6 * pieces);
}

// The part of the current target a draw can reach, in render coordinates:
// the viewport (drawing clips to it), within the clip rectangle if one is set.
bool visibleArea(SDL_FRect& area) {
    SDL_Renderer* r = Graphic::renderer();
    SDL_Rect view{};
    if (!r || !SDL_GetRenderViewport(r, &view)) return false;
    area = {0, 0, float(view.w), float(view.h)};
    SDL_Rect clip{};
    if (SDL_RenderClipEnabled(r) && SDL_GetRenderClipRect(r, &clip)) {
        const float x1 = std::max(area.x, float(clip.x)), y1 = std::max(area.y, float(clip.y));
        const float x2 = std::min(area.x + area.w, float(clip.x + clip.w));
        const float y2 = std::min(area.y + area.h, float(clip.y + clip.h));
        area = {x1, y1, std::max(0.0f, x2 - x1), std::max(0.0f, y2 - y1)};
    }
    return true;
}

// One axis of clipToVisible: [from, from + size) of the source drawn to
// [at, at + length), cut to what reaches [lo, hi), on whole texels with one
// texel to spare each side, so filtering at the edge sees what it saw before.
bool clipAxis(float& from, float& size, float& at, float& length, float lo, float hi) {
    if (at >= hi || at + length <= lo) return false;
    if (at >= lo && at + length <= hi) return true;
    const float perTexel = length / size;
    const float first = std::max(from, std::floor(from + (lo - at) / perTexel) - 1.0f);
    const float last = std::min(from + size, std::ceil(from + (hi - at) / perTexel) + 1.0f);
    if (last <= first) return false;
    at += (first - from) * perTexel;
    length = (last - first) * perTexel;
    from = first;
    size = last - first;
    return true;
}

// Cuts a plain stretch to the part of the target it can reach. A software
// renderer makes and clears a scratch surface the size of the whole
// destination for a tinted or blended stretch, which for a picture drawn
// thousands of pixels wide (the intro's fighter) is hundreds of megabytes a
// draw. False when nothing of it would show.
bool clipToVisible(SDL_FRect& src, SDL_FRect& dst) {
    SDL_FRect area{};
    if (!visibleArea(area)) return true;
    if (src.w <= 0 || src.h <= 0) return false;
    return clipAxis(src.x, src.w, dst.x, dst.w, area.x, area.x + area.w) &&
           clipAxis(src.y, src.h, dst.y, dst.h, area.y, area.y + area.h);
}

// The scratch copy of the target that an add by hand goes back through.
KeptPicture gAddCopy;

bool powerOfTwo(float v) {
    int e = 0;
    return v > 0 && std::frexp(v, &e) == 0.5f;
}

// A draw of src (texels) to dst (render coordinates) that goes pixel for
// pixel, as the software renderer cuts both to whole pixels: texel (tex.x
// + i, tex.y + j) lands on pixel (atX + i, atY + j). The render scale must
// be a power of two, so that a part of it placed by pixels lands on the
// very pixels it would have. False where the draw is not such.
struct PixelForPixel {
    SDL_Rect tex;
    int atX, atY;
    float sx, sy;
};

bool pixelForPixel(const Graphic& g, const SDL_FRect& src, const SDL_FRect& dst, PixelForPixel& out) {
    Graphic::pixelScale(out.sx, out.sy);
    const float tw = float(g.texture->w), th = float(g.texture->h);
    if (!powerOfTwo(out.sx) || !powerOfTwo(out.sy) || src.x < 0 || src.y < 0 || src.x + src.w > tw ||
        src.y + src.h > th)
        return false;
    out.tex = {int(src.x), int(src.y), int(src.w), int(src.h)};
    out.atX = int(dst.x * out.sx);
    out.atY = int(dst.y * out.sy);
    return int(dst.w * out.sx) == out.tex.w && int(dst.h * out.sy) == out.tex.h;
}

// A run of the picture within the texels drawn; false when none of it is.
bool runWithin(const Graphic::LitRuns::Run& run, const SDL_Rect& tex, SDL_Rect& out) {
    const int x1 = std::max(tex.x, int(run.x)), x2 = std::min(tex.x + tex.w, run.x + run.w);
    const int y1 = std::max(tex.y, int(run.y)), y2 = std::min(tex.y + tex.h, run.y + run.h);
    out = {x1, y1, x2 - x1, y2 - y1};
    return x2 > x1 && y2 > y1;
}

SDL_BlendMode blendOf(SDL_Texture* texture) {
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(texture, &mode);
    return mode;
}

// The runs of g that src holds, drawn where that shows what the whole draw
// would: pixel for pixel, with a blend that leaves a pixel alone where the
// source is zero, or (onto clear) onto a target that is clear there. False
// where not.
bool drawLitRuns(Graphic& g, const SDL_FRect& src, const SDL_FRect& dst, bool ontoClear) {
    SDL_Renderer* r = Graphic::renderer();
    if (!g.litRuns || !Graphic::drawsLitRuns || !r) return false;
    const SDL_BlendMode mode = blendOf(g.texture);
    const bool keeps = mode == SDL_BLENDMODE_BLEND || mode == SDL_BLENDMODE_BLEND_PREMULTIPLIED ||
                       mode == SDL_BLENDMODE_ADD || mode == SDL_BLENDMODE_ADD_PREMULTIPLIED;
    PixelForPixel p{};
    if ((!keeps && !ontoClear) || !pixelForPixel(g, src, dst, p)) return false;
    for (int i = 0; i < g.litRuns->count; ++i) {
        SDL_Rect t;
        if (!runWithin(g.litRuns->runs[i], p.tex, t)) continue;
        const SDL_FRect from{float(t.x), float(t.y), float(t.w), float(t.h)};
        const SDL_FRect to{float(p.atX + t.x - p.tex.x) / p.sx, float(p.atY + t.y - p.tex.y) / p.sy,
                           float(t.w) / p.sx, float(t.h) / p.sy};
        SDL_RenderTexture(r, g.texture, &from, &to);
    }
    ++Graphic::drawsByRuns;
    return true;
}

// Adds n pixels of a picture without alpha to n of the target (under) into
// to, its colour bytes each held at 255 as the renderer's add holds them;
// the target's alpha stays, and a spare byte of a target without alpha ends
// zero, as the renderer leaves both.
void addPixels(const uint32_t* from, const uint32_t* under, uint32_t* to, int n, uint32_t colour, uint32_t alpha) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i c = _mm_set1_epi32(int(colour)), a = _mm_set1_epi32(int(alpha));
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
        const __m128i f = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_adds_epu8(_mm_and_si128(t, c), f), _mm_and_si128(t, a)));
    }
#endif
    for (; x < n; ++x) to[x] = Graphic::addBytes(under[x] & colour, from[x] & colour) | (under[x] & alpha);
}

// As addPixels, each byte of the picture first times the tint's byte in the
// same place over 255.
void addTintedPixels(const uint32_t* from, const uint32_t* under, uint32_t* to, int n, const uint8_t (&tint)[4],
                     uint32_t colour, uint32_t alpha) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i c = _mm_set1_epi32(int(colour)), a = _mm_set1_epi32(int(alpha)), zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi16(1);
    const __m128i m = _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
    auto tinted = [&](__m128i parts) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(parts, m), one);
        v = _mm_add_epi16(v, _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(v, 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + x));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i f =
            _mm_and_si128(_mm_packus_epi16(tinted(_mm_unpacklo_epi8(p, zero)), tinted(_mm_unpackhi_epi8(p, zero))), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_or_si128(_mm_adds_epu8(_mm_and_si128(t, c), f), _mm_and_si128(t, a)));
    }
#endif
    for (; x < n; ++x) {
        uint32_t f = 0;
        for (int k = 0; k < 4; ++k) f |= Graphic::timesOver255((from[x] >> (8 * k)) & 0xFF, tint[k]) << (8 * k);
        to[x] = Graphic::addBytes(under[x] & colour, f & colour) | (under[x] & alpha);
    }
}

// The part of a picture that the last add by hand read back, kept while the
// picture stays as it was: a kept picture is added frame after frame.
struct AddedPicture {
    SDL_PropertiesID texture = 0;
    uint32_t drawings = 0;
    SDL_Rect part{};
    SDL_Surface* pixels = nullptr;
};
AddedPicture gAdded;

// One part of a picture added by hand: its pixels from (fromX, fromY) on,
// tinted by tint (one byte each of a pixel's) where tinted.
struct AddedPart {
    const SDL_Surface* picture;
    int fromX, fromY, w, h;
    const uint8_t (*tint)[4];
    bool tinted;
    uint32_t colour, alpha;
};

void addPart(const void* context, const uint8_t* was, int wasPitch, uint8_t* to, int toPitch) {
    const AddedPart& a = *static_cast<const AddedPart*>(context);
    for (int y = 0; y < a.h; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a.picture->pixels) +
                                                             size_t(a.fromY + y) * size_t(a.picture->pitch)) +
                           a.fromX;
        const auto* under = reinterpret_cast<const uint32_t*>(was + size_t(y) * size_t(wasPitch));
        auto* out = reinterpret_cast<uint32_t*>(to + size_t(y) * size_t(toPitch));
        if (a.tinted) addTintedPixels(from, under, out, a.w, *a.tint, a.colour, a.alpha);
        else addPixels(from, under, out, a.w, a.colour, a.alpha);
    }
}

SDL_Surface* addedPixels(const Graphic& g, const SDL_Rect& part) {
    const SDL_PropertiesID id = SDL_GetTextureProperties(g.texture);
    if (gAdded.pixels && gAdded.texture == id && gAdded.drawings == g.drawings && SDL_RectsEqual(&gAdded.part, &part))
        return gAdded.pixels;
    SDL_DestroySurface(gAdded.pixels);
    gAdded = {id, g.drawings, part, Graphic::readTexture(g.texture, &part)};
    return gAdded.pixels;
}

// The software renderer adds pixel by pixel through its generic loop, at
// many times the cost of a copy of memory. An add of a picture without
// alpha, tinted or not but not faded, pixel for pixel at the target's own
// scale, is done here: the picture's runs and the target under them are
// read back, added into scratch, a copy in its format, and that part copied
// back. False, with nothing drawn, where that cannot be done.
bool addByHand(Graphic& g, const SDL_FRect& src, const SDL_FRect& dst, const SDL_FColor& tint, KeptPicture& scratch) {
    SDL_Renderer* r = Graphic::renderer();
    if (!g.litRuns || !Graphic::addsByHand || !Graphic::softwareRenderer(r) || blendOf(g.texture) != SDL_BLENDMODE_ADD)
        return false;
    // As the renderer rounds a tint to bytes.
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    if (byte(tint.a) != 255 || SDL_RenderClipEnabled(r)) return false;
    const auto format = SDL_PixelFormat(Graphic::textureFormat(g.texture));
    PixelForPixel p{};
    int w = 0, h = 0;
    if (SDL_ISPIXELFORMAT_ALPHA(format) || !pixelForPixel(g, src, dst, p) || p.sx != 1 || p.sy != 1 ||
        !SDL_GetCurrentRenderOutputSize(r, &w, &h))
        return false;
    const auto shown = SDL_PixelFormat(Graphic::drawnFormat());
    SDL_Texture* copy = scratch.streamed(w, h, !SDL_ISPIXELFORMAT_ALPHA(shown));
    if (!copy || Graphic::textureFormat(copy) != shown) return false;
    SDL_Surface* picture = addedPixels(g, p.tex);
    if (!picture || picture->w != p.tex.w || picture->h != p.tex.h || !Graphic::sameColourLayout(picture->format, shown))
        return false;
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(shown);
    const uint32_t colour = d->Rmask | d->Gmask | d->Bmask;
    uint8_t bytes[4] = {};   // the tint of each byte of a pixel
    bytes[d->Rshift / 8] = uint8_t(byte(tint.r));
    bytes[d->Gshift / 8] = uint8_t(byte(tint.g));
    bytes[d->Bshift / 8] = uint8_t(byte(tint.b));
    const bool tinted = (bytes[d->Rshift / 8] & bytes[d->Gshift / 8] & bytes[d->Bshift / 8]) != 255;
    bool first = true;
    for (int i = 0; i < g.litRuns->count; ++i) {
        SDL_Rect t;
        if (!runWithin(g.litRuns->runs[i], p.tex, t)) continue;
        // The part of the run on the target.
        SDL_Rect at{p.atX + t.x - p.tex.x, p.atY + t.y - p.tex.y, t.w, t.h};
        const SDL_Rect target{0, 0, w, h};
        if (!SDL_GetRectIntersection(&at, &target, &at)) continue;
        const AddedPart part{picture, at.x - p.atX, at.y - p.atY, at.w, at.h, &bytes, tinted, colour, d->Amask};
        // The target reads back in its own format, or nothing is drawn at all.
        if (Graphic::rewriteTarget(copy, at, shown, addPart, &part) == Graphic::Rewrite::Unread && first) return false;
        first = false;
    }
    ++Graphic::addedByHand;
    return true;
}

}  // namespace

void Graphic::blitAlphaRect(float sx1, float sy1, float sx2, float sy2, float x, float y) {
    if (!texture) return;
    prepare(*this, tinted ? alpha : 1.0f);
    const float w = sx2 - sx1, h = sy2 - sy1;
    const Rect t = texRect(sx1, sy1, w, h);
    const SDL_FRect src{t.x, t.y, t.w, t.h};
    const SDL_FRect dst{x, y, w, h};
    SDL_RenderTexture(renderer(), texture, &src, &dst);
}

namespace {

// A stretch of g as stretchAlphaRect draws it; onto clear, the pixels of
// the target under it are all zero.
void stretch(Graphic& g, float sx1, float sy1, float sx2, float sy2, float dx1, float dy1, float dx2, float dy2,
             float alphaArg, float degrees, bool ontoClear) {
    if (!g.texture) return;
    const float a = g.tinted ? alphaArg * g.alpha : (alphaArg < 0.0f ? 1.0f : alphaArg);
    const SDL_FColor colour = prepare(g, a);
    // An unturned, unmirrored quad is a plain stretch, which a software
    // renderer draws many times faster than two textured triangles.
    if (std::fmod(degrees, 360.0f) == 0.0f && dx2 > dx1 && dy2 > dy1) {
        const Graphic::Rect t = g.texRect(sx1, sy1, sx2 - sx1, sy2 - sy1);
        SDL_FRect src{t.x, t.y, t.w, t.h};
        SDL_FRect dst{dx1, dy1, dx2 - dx1, dy2 - dy1};
        if (clipToVisible(src, dst) && !addByHand(g, src, dst, colour, gAddCopy) &&
            !drawLitRuns(g, src, dst, ontoClear))
            SDL_RenderTexture(Graphic::renderer(), g.texture, &src, &dst);
        return;
    }
    const float cx = (dx1 + dx2) * 0.5f, cy = (dy1 + dy2) * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    drawQuad(g, colour, g.texRect(sx1, sy1, sx2 - sx1, sy2 - sy1), turn(dx1, dy1, cx, cy, c, s),
             turn(dx2, dy1, cx, cy, c, s), turn(dx1, dy2, cx, cy, c, s));
}

}  // namespace

void Graphic::stretchAlphaRect(float sx1, float sy1, float sx2, float sy2,
                               float dx1, float dy1, float dx2, float dy2,
                               float alphaArg, float degrees) {
    stretch(*this, sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, alphaArg, degrees, false);
}

void Graphic::blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short x, short y,
                              float degrees, float scale, float alphaArg) {
    if (!texture || alphaArg <= 0.0f || scale == 0.0f) return;
    const SDL_FColor colour = prepare(*this, tinted ? alphaArg * alpha : alphaArg);
    const float w = sx2 - sx1, h = sy2 - sy1;
    const float cx = x + w * 0.5f, cy = y + h * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad) * scale, s = std::sin(rad) * scale;
    drawQuad(*this, colour, texRect(sx1, sy1, w, h), turn(x, y, cx, cy, c, s),
             turn(x + w, y, cx, cy, c, s), turn(x, y + h, cx, cy, c, s));
}

bool Graphic::pixelPlace(const Graphic& g, float x1, float y1, float x2, float y2, int& x, int& y) {
    if (!g.texture || x2 <= x1 || y2 <= y1) return false;
    const Rect t = g.texRect(0, 0, float(g.width), float(g.height));
    SDL_FRect src{t.x, t.y, t.w, t.h};
    SDL_FRect dst{x1, y1, x2 - x1, y2 - y1};
    PixelForPixel p{};
    if (!clipToVisible(src, dst) || !pixelForPixel(g, src, dst, p)) return false;
    x = p.atX - p.tex.x;
    y = p.atY - p.tex.y;
    return true;
}

uint32_t Graphic::textureFormat(SDL_Texture* texture) {
    // Read from the texture itself: each SDL call looks the texture up first.
    return texture ? uint32_t(texture->format) : uint32_t(SDL_PIXELFORMAT_UNKNOWN);
}

uint32_t Graphic::addBytes(uint32_t a, uint32_t b) {
    // The carries out of each byte's low seven bits, and its top bits, say
    // which bytes overflow; those are set to 255.
    const uint32_t sum = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    const uint32_t high = (a | b) & 0x80808080u, both = a & b & 0x80808080u;
    const uint32_t carry = (sum & high) | both;
    return (sum ^ high) | ((carry >> 7) * 0xFFu);
}

uint32_t Graphic::timesOver255(uint32_t x, uint32_t y) {
    // As the renderer does it, in 16 bits.
    uint32_t v = (x * y + 1) & 0xFFFF;
    v = (v + (v >> 8)) & 0xFFFF;
    return v >> 8;
}

Graphic::Rewrite Graphic::rewriteTarget(SDL_Texture* copy, const SDL_Rect& at, uint32_t format, Rewriter write,
                                        const void* context) {
    SDL_Renderer* r = renderer();
    SDL_Surface* was = r && copy ? SDL_RenderReadPixels(r, &at) : nullptr;
    if (!was || was->format != SDL_PixelFormat(format) || was->w != at.w || was->h != at.h) {
        SDL_DestroySurface(was);
        return Rewrite::Unread;
    }
    void* locked = nullptr;
    int pitch = 0;
    const bool written = SDL_LockTexture(copy, &at, &locked, &pitch);
    if (written) {
        write(context, static_cast<const uint8_t*>(was->pixels), was->pitch, static_cast<uint8_t*>(locked), pitch);
        SDL_UnlockTexture(copy);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(copy, 255, 255, 255);
        SDL_SetTextureAlphaMod(copy, 255);
        const SDL_FRect to{float(at.x), float(at.y), float(at.w), float(at.h)};
        SDL_RenderTexture(r, copy, &to, &to);
    }
    SDL_DestroySurface(was);
    return written ? Rewrite::Done : Rewrite::Skipped;
}

SDL_Surface* Graphic::readTexture(SDL_Texture* texture, const SDL_Rect* part) {
    SDL_Renderer* r = renderer();
    SDL_Texture* back = r ? SDL_GetRenderTarget(r) : nullptr;
    if (!r || !texture || !SDL_SetRenderTarget(r, texture)) return nullptr;
    SDL_Surface* read = SDL_RenderReadPixels(r, part);
    SDL_SetRenderTarget(r, back);
    return read;
}

uint32_t Graphic::drawnFormat() {
    SDL_Renderer* r = renderer();
    if (!r) return SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* target = SDL_GetRenderTarget(r)) return textureFormat(target);
    const SDL_PixelFormat* formats = rendererFormats(r);
    return formats ? formats[0] : SDL_PIXELFORMAT_UNKNOWN;
}

bool Graphic::sameColourLayout(uint32_t a, uint32_t b) {
    const SDL_PixelFormatDetails* da = SDL_GetPixelFormatDetails(SDL_PixelFormat(a));
    const SDL_PixelFormatDetails* db = SDL_GetPixelFormatDetails(SDL_PixelFormat(b));
    return da && db && da->bytes_per_pixel == 4 && db->bytes_per_pixel == 4 && da->Rmask == db->Rmask &&
           da->Gmask == db->Gmask && da->Bmask == db->Bmask && (da->Rmask | da->Gmask | da->Bmask) != 0;
}

bool Graphic::softwareRenderer(SDL_Renderer* r) {
    const char* name = r ? SDL_GetRendererName(r) : nullptr;
    return name && std::strcmp(name, SDL_SOFTWARE_RENDERER) == 0;
}

void Graphic::pixelScale(float& sx, float& sy) {
    sx = sy = 1.0f;
    SDL_Renderer* r = renderer();
    if (!r) return;
    SDL_GetRenderScale(r, &sx, &sy);
    int w = 0, h = 0;
    SDL_RendererLogicalPresentation mode = SDL_LOGICAL_PRESENTATION_DISABLED;
    if (!SDL_GetRenderLogicalPresentation(r, &w, &h, &mode) || mode == SDL_LOGICAL_PRESENTATION_DISABLED || w <= 0 ||
        h <= 0)
        return;
    SDL_FRect shown{};
    if (!SDL_GetRenderLogicalPresentationRect(r, &shown) || shown.w <= 0 || shown.h <= 0) return;
    sx *= shown.w / float(w);
    sy *= shown.h / float(h);
}

namespace {

// One property per kept picture on its renderer's properties, so the
// renderer's end reaches it.
void keptName(const KeptPicture* kept, char (&name)[48]) {
    SDL_snprintf(name, sizeof name, "korvanth.kept.%p", static_cast<const void*>(kept));
}

// The renderer's own first texture format (for a software renderer the
// screen's, so a copy to the screen converts nothing), or the first of its
// formats that is the same with alpha, for a picture with clear parts (a
// screen has none of its own), or without, for an opaque picture.
SDL_PixelFormat targetFormat(SDL_Renderer* r, bool opaque) {
    const SDL_PixelFormat* formats = rendererFormats(r);
    if (!formats || formats[0] == SDL_PIXELFORMAT_UNKNOWN) return SDL_PIXELFORMAT_ARGB8888;
    const SDL_PixelFormatDetails* first = SDL_GetPixelFormatDetails(formats[0]);
    if (!first || (first->Amask == 0) == opaque) return formats[0];
    for (int i = 0; formats[i] != SDL_PIXELFORMAT_UNKNOWN; ++i) {
        const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(formats[i]);
        if (d && d->bits_per_pixel == first->bits_per_pixel && (d->Amask == 0) == opaque &&
            d->Rmask == first->Rmask && d->Gmask == first->Gmask && d->Bmask == first->Bmask)
            return formats[i];
    }
    if (opaque) return formats[0];
    for (int i = 0; formats[i] != SDL_PIXELFORMAT_UNKNOWN; ++i)
        if (SDL_ISPIXELFORMAT_ALPHA(formats[i])) return formats[i];
    return SDL_PIXELFORMAT_ARGB8888;
}

// Where the lit part of part of from lands when part is drawn to at (box px),
// turned by degrees about at's centre: its bounds, on whole px with one to
// spare, within the w x h box. A stretch smooths over a source texel more
// each side, so the lit part is widened by that first.
Graphic::Rect litInBox(const Graphic& from, const Graphic::Rect& part, const Graphic::Rect& at, float degrees, int w,
                       int h) {
    const Graphic::Rect lit = from.litRect();
    const float texelW = from.scaleX > 0 ? 1 / from.scaleX : 1, texelH = from.scaleY > 0 ? 1 / from.scaleY : 1;
    const float x1 = std::max(part.x, lit.x - texelW), y1 = std::max(part.y, lit.y - texelH);
    const float x2 = std::min(part.x + part.w, lit.x + lit.w + texelW);
    const float y2 = std::min(part.y + part.h, lit.y + lit.h + texelH);
    if (x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
    const float kx = at.w / part.w, ky = at.h / part.h;
    const float cx = at.x + at.w * 0.5f, cy = at.y + at.h * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    float left = float(w), top = float(h), right = 0, bottom = 0;
    for (float px : {x1, x2})
        for (float py : {y1, y2}) {
            const SDL_FPoint q = turn(at.x + (px - part.x) * kx, at.y + (py - part.y) * ky, cx, cy, c, s);
            left = std::min(left, q.x);
            right = std::max(right, q.x);
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
    left = std::max(0.0f, std::floor(left) - 1);
    top = std::max(0.0f, std::floor(top) - 1);
    right = std::min(float(w), std::ceil(right) + 1);
    bottom = std::min(float(h), std::ceil(bottom) + 1);
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

// The runs of part of from (logical px) copied pixel for pixel over the
// whole of a w x h box: from's runs within it, moved to the box's corner.
// False when from has none or the copy is not such.
bool runsOfCopy(const Graphic& from, const Graphic::Rect& part, const Graphic::Rect& at, float degrees, int w, int h,
                Graphic::LitRuns& out) {
    if (!from.litRuns || degrees != 0 || at.x != 0 || at.y != 0 || at.w != float(w) || at.h != float(h)) return false;
    const Graphic::Rect t = from.texRect(part.x, part.y, part.w, part.h);
    if (t.w != float(w) || t.h != float(h) || t.x != std::floor(t.x) || t.y != std::floor(t.y)) return false;
    const int tx = int(t.x), ty = int(t.y);
    out.count = 0;
    for (int i = 0; i < from.litRuns->count; ++i) {
        const Graphic::LitRuns::Run& run = from.litRuns->runs[i];
        const int x1 = std::max(tx, int(run.x)), x2 = std::min(tx + w, run.x + run.w);
        const int y1 = std::max(ty, int(run.y)), y2 = std::min(ty + h, run.y + run.h);
        if (x2 > x1 && y2 > y1)
            out.runs[out.count++] = {int16_t(x1 - tx), int16_t(y1 - ty), int16_t(x2 - x1), int16_t(y2 - y1)};
    }
    return true;
}

bool sameRuns(const Graphic::LitRuns& a, const Graphic::LitRuns& b) {
    return a.count == b.count && std::memcmp(a.runs, b.runs, sizeof a.runs[0] * size_t(a.count)) == 0;
}

}  // namespace

KeptPicture::~KeptPicture() { forget(); }

void KeptPicture::rendererGone(void* renderer, void* kept) {
    auto* k = static_cast<KeptPicture*>(kept);
    if (k->renderer_ != renderer) return;
    // The renderer takes its textures with it.
    k->picture.texture = nullptr;
    k->renderer_ = nullptr;
    k->drawn_ = false;
}

void KeptPicture::own(SDL_Renderer* r) {
    char name[48];
    keptName(this, name);
    renderer_ = r;
    rendererId_ = SDL_GetRendererProperties(r);
    SDL_SetPointerPropertyWithCleanup(rendererId_, name, this, rendererGone, r);
}

void KeptPicture::forget() {
    drawn_ = false;
    if (!renderer_) return;
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    picture.texture = nullptr;
    char name[48];
    keptName(this, name);
    SDL_ClearProperty(SDL_GetRendererProperties(renderer_), name);
    renderer_ = nullptr;
}

SDL_Texture* KeptPicture::target(int w, int h, bool opaque) {
    bool reused = false;
    clearOutsideRuns_ = false;
    return keep(w, h, opaque, reused);
}

SDL_Texture* KeptPicture::streamed(int w, int h, bool opaque) {
    bool reused = false;
    clearOutsideRuns_ = false;
    return keep(w, h, opaque, reused, true);
}

SDL_Texture* KeptPicture::keep(int w, int h, bool opaque, bool& reused, bool streaming) {
    SDL_Renderer* r = Graphic::renderer();
    reused = false;
    if (!r || w <= 0 || h <= 0) return nullptr;
    drawn_ = false;
    ++picture.drawings;
    picture.litRuns = nullptr;
    reused = picture.texture && renderer_ == r && rendererId_ == SDL_GetRendererProperties(r) && pixelW_ == w &&
             pixelH_ == h && opaque_ == opaque && streaming_ == streaming;
    if (reused) return picture.texture;
    forget();
    const SDL_TextureAccess access = streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_TARGET;
    SDL_Texture* made = SDL_CreateTexture(r, targetFormat(r, opaque), access, w, h);
    if (!made) {
        SDL_Log("ERROR: No %dx%d picture to keep: %s", w, h, SDL_GetError());
        return nullptr;
    }
    own(r);
    picture.texture = made;
    picture.width = w;
    picture.height = h;
    picture.scaleX = picture.scaleY = 1.0f;
    picture.litTexels = {0, 0, -1, -1};
    pixelW_ = w;
    pixelH_ = h;
    opaque_ = opaque;
    streaming_ = streaming;
    return made;
}

Graphic* KeptPicture::get(Graphic* from, const Recipe& recipe) {
    SDL_Renderer* r = Graphic::renderer();
    if (!from || !from->texture || !r || recipe.w <= 0 || recipe.h <= 0) return nullptr;
    float sx = 1, sy = 1;
    Graphic::pixelScale(sx, sy);
    // The software renderer cuts a destination's size to whole pixels the same way.
    const int w = int(float(recipe.w) * sx), h = int(float(recipe.h) * sy);
    const uint32_t source = SDL_GetTextureProperties(from->texture);
    const bool same = drawn_ && picture.texture && renderer_ == r && rendererId_ == SDL_GetRendererProperties(r) &&
                      from_ == from && sourceId_ == source && sourceDrawings_ == from->drawings && recipe_ == recipe &&
                      pixelW_ == w && pixelH_ == h;
    if (!same && !make(from, recipe, w, h)) return nullptr;
    picture.alphaMode = from->alphaMode;
    return &picture;
}

bool KeptPicture::make(Graphic* from, const Recipe& recipe, int w, int h) {
    SDL_Renderer* r = Graphic::renderer();
    bool reused = false;
    SDL_Texture* made = keep(w, h, recipe.opaque, reused);
    const bool clearOutside = reused && clearOutsideRuns_;
    clearOutsideRuns_ = false;
    if (!made) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, made);
    SDL_SetRenderScale(r, 1, 1);
    const float dw = (recipe.drawnW > 0 ? recipe.drawnW : float(recipe.w)) * float(w) / float(recipe.w);
    const float dh = (recipe.drawnH > 0 ? recipe.drawnH : float(recipe.h)) * float(h) / float(recipe.h);
    const float x = (float(w) - dw) * 0.5f, y = (float(h) - dh) * 0.5f;
    const Graphic::Rect part = recipe.part.w > 0 && recipe.part.h > 0
        ? recipe.part : Graphic::Rect{0, 0, float(from->width), float(from->height)};
    // A copy over the whole box leaves nothing of the last picture to clear.
    const auto format = SDL_PixelFormat(Graphic::textureFormat(from->texture));
    const bool sourceOpaque = !SDL_ISPIXELFORMAT_ALPHA(format);
    const bool copied = !recipe.opaque || sourceOpaque;
    // A copy of part of a picture with runs copies only those, onto a box
    // that is clear outside them: cleared unless the last copy left it so.
    Graphic::LitRuns runs;
    const bool runsKnown = Graphic::drawsLitRuns && runsOfCopy(*from, part, {x, y, dw, dh}, recipe.degrees, w, h, runs);
    const bool ontoClear = runsKnown && copied;
    const bool cleared = ontoClear ? !(clearOutside && sameRuns(runs, runs_))
                                   : recipe.degrees != 0 || dw < float(w) || dh < float(h) || !copied;
    if (cleared) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, recipe.opaque ? 255 : 0);
        SDL_RenderClear(r);
    }
    // Copied as it is, colour and alpha, through the recipe's tint and fade
    // (an opaque picture from one with alpha is blended over its black
    // instead, and one without alpha fades by its colour); the source's own
    // drawing state is put back.
    const int mode = from->alphaMode;
    const bool tinted = from->tinted;
    const float tint[4] = {from->tintR, from->tintG, from->tintB, from->alpha};
    const float fade = recipe.a / 255.0f, colourFade = recipe.opaque && sourceOpaque ? fade : 1.0f;
    from->alphaMode = copied ? Graphic::Copy : Graphic::Normal;
    from->setBlitColor(recipe.r / 255.0f * colourFade, recipe.g / 255.0f * colourFade,
                       recipe.b / 255.0f * colourFade, colourFade == 1.0f ? fade : 1.0f);
    stretch(*from, part.x, part.y, part.x + part.w, part.y + part.h, x, y, x + dw, y + dh, 1, recipe.degrees,
            ontoClear);
    from->alphaMode = mode;
    from->tinted = tinted;
    from->tintR = tint[0];
    from->tintG = tint[1];
    from->tintB = tint[2];
    from->alpha = tint[3];
    if (runsKnown) {
        runs_ = runs;
        picture.litRuns = &runs_;
        clearOutsideRuns_ = ontoClear;
    } else if (recipe.learnRuns && Graphic::drawsLitRuns && Graphic::softwareRenderer(r)) {
        learnRuns(r);
    }
    SDL_SetRenderTarget(r, previous);
    SDL_ScaleMode scale = SDL_SCALEMODE_LINEAR;
    SDL_GetTextureScaleMode(from->texture, &scale);
    SDL_SetTextureScaleMode(made, scale);
    picture.width = recipe.w;
    picture.height = recipe.h;
    picture.scaleX = float(w) / float(recipe.w);
    picture.scaleY = float(h) / float(recipe.h);
    picture.tinted = false;
    picture.litTexels = litInBox(*from, part, {x, y, dw, dh}, recipe.degrees, w, h);
    from_ = from;
    sourceId_ = SDL_GetTextureProperties(from->texture);
    sourceDrawings_ = from->drawings;
    ++picture.drawings;
    recipe_ = recipe;
    drawn_ = true;
    return true;
}

// Reads the kept picture back from the current target, which is its own.
void KeptPicture::learnRuns(SDL_Renderer* r) {
    SDL_Surface* read = SDL_RenderReadPixels(r, nullptr);
    if (!read) return;
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(read->format);
    if (d && d->bits_per_pixel == 32 && SDL_LockSurface(read)) {
        Graphic::findLitRuns(read->pixels, read->pitch, read->w, read->h, d->Rmask | d->Gmask | d->Bmask | d->Amask,
                             runs_);
        picture.litRuns = &runs_;
        SDL_UnlockSurface(read);
    }
    SDL_DestroySurface(read);
}
