// SDL's software renderer costs what each draw covers, pixel by pixel, and
// so does OpenGL where it runs on the processor (Mesa's llvmpipe: virtual
// machines, remote desktops, no driver for the graphics chip). The title
// drawn at full size would cost either many play frames. Two things cut it:
//
// The light (the sweep, the idle flares, the bird's glow and the sparks) is
// several screens of soft turned pictures a frame. On every renderer it
// goes to a target of a quarter of the screen's size each way, stretched,
// smoothed, over the frame: additive light adds the same in any order, so
// the sum lands where each glow would have, and it is too soft for the
// coarser grid to show. The five idle flares, each wider than the screen is
// high and softer still, go to an eighth-size target added to the
// quarter-size one the same way.
//
// On the software renderer, drawn stretched, tinted or turned, a picture is
// scaled through a scratch surface (and turned as triangles) every frame.
// While the emblem rests its parts keep their size and angle, and a spark
// keeps its size, turn and tint for its life: each is kept as a picture at
// its shown size, angle and tint, only its lit part, and copied upright,
// faded where it fades. The emblem's turned parts and the logo's glow are
// mostly clear boxes, which any renderer pays for pixel by pixel: there too
// only their kept lit parts are drawn, and on a renderer other than the
// software one only the bands of rows where they are lit (lit_bands.h),
// as is the light's add, read back small each frame to find where it is lit.
#include "frontend/software_title.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_intrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/lit_bands.h"
#include "frontend/title.h"
#include "resources/graphic.h"
#include "resources/layers.h"

namespace SoftwareTitle {
bool enabled = true;
}

namespace {

bool onSoftware() {
    return SoftwareTitle::enabled && Graphic::softwareRenderer(Graphic::renderer());
}

constexpr int kLightScale = 4, kFlareScale = 8;

struct Pass {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;  // null: the light goes where the drawing went
    SDL_Texture* previous = nullptr;
    float scaleX = 1, scaleY = 1;
};

// The targets are kept: a software renderer clears a fresh one at great
// cost. They hold no alpha, which halves the cost of the adding.
KeptPicture gLight, gFlares;
// The light stretched to the frame's size: a stretched add goes through a
// scratch surface the size of the frame each time, an add pixel for pixel
// is a plain blend.
KeptPicture gStretched;
Pass gLightPass, gFlarePass;
bool gWasSmall = false;

// Points the drawing at the black target kept in kept, 1/scale of the
// screen each way; with the switch off, or when there is no target to
// make, leaves the drawing where it is.
Pass begin(KeptPicture& kept, int scale) {
    SDL_Renderer* r = Graphic::renderer();
    if (!SoftwareTitle::enabled || !r) return {};
    SDL_Texture* target = kept.target(800 / scale, 600 / scale, true);
    if (!target) return {};
    Pass pass{r, target, SDL_GetRenderTarget(r)};
    SDL_GetRenderScale(r, &pass.scaleX, &pass.scaleY);
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderScale(r, 1.0f / float(scale), 1.0f / float(scale));
    // Opaque black: the additive blend keeps it opaque, so the target adds
    // its colour, and only its colour, to the frame.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    return pass;
}

// Even as a plain add of a copy of the frame's size, the light costs the
// software renderer more than a play frame: it adds pixel by pixel through
// its generic loop. Onto the frame itself at its own scale, the part of the
// frame the light reaches is read back, the light stretched and added to it
// here, and that part copied back, which is a copy of memory.
constexpr int kLightW = 800 / kLightScale, kLightH = 600 / kLightScale;
KeptPicture gFrameCopy;
bool gByHand = false;

// A pixel's four bytes, each in 16 bits of its own, in the order they lie in.
uint64_t spread(uint32_t p) {
    uint64_t v = p;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & 0x00FF00FF00FF00FFull;
}

// A linear stretch by four samples texel m at pixels 4m - 2 to 4m + 5: of
// pixels 4m to 4m + 3 in eighths, 3, 1, 0, 0 of texel m - 1, 5, 7, 7, 5 of
// texel m and 0, 0, 1, 3 of texel m + 1. Adds to the pixels of to, four
// bytes each, each byte held at 255, n texels stretched, those of texels
// from its second on (each byte in 16 bits weighed twice in eighths: see
// spread), the first and last only reached.
void addStretchedRow(const uint64_t* texels, uint8_t* to, int n) {
    int m = 0;
#ifdef SDL_SSE2_INTRINSICS
    // Four pixels at a time, two to a register.
    const __m128i a = _mm_set_epi16(1, 1, 1, 1, 3, 3, 3, 3),
                  b = _mm_set_epi16(7, 7, 7, 7, 5, 5, 5, 5);
    const __m128i c = _mm_set_epi16(5, 5, 5, 5, 7, 7, 7, 7),
                  d = _mm_set_epi16(3, 3, 3, 3, 1, 1, 1, 1);
    const __m128i half = _mm_set1_epi16(32);
    for (; m < n; ++m) {
        const __m128i before = _mm_set1_epi64x(int64_t(texels[m]));
        const __m128i at = _mm_set1_epi64x(int64_t(texels[m + 1]));
        const __m128i after = _mm_set1_epi64x(int64_t(texels[m + 2]));
        const __m128i low =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(before, a), _mm_mullo_epi16(at, b)), half);
        const __m128i high =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(at, c), _mm_mullo_epi16(after, d)), half);
        const __m128i light = _mm_packus_epi16(_mm_srli_epi16(low, 6), _mm_srli_epi16(high, 6));
        auto* at4 = reinterpret_cast<__m128i*>(to + size_t(m) * 16);
        _mm_storeu_si128(at4, _mm_adds_epu8(_mm_loadu_si128(at4), light));
    }
#endif
    static constexpr uint64_t kBefore[4] = {3, 1, 0, 0}, kAt[4] = {5, 7, 7, 5},
                              kAfter[4] = {0, 0, 1, 3};
    for (; m < n; ++m)
        for (int k = 0; k < 4; ++k) {
            const uint64_t v = texels[m] * kBefore[k] + texels[m + 1] * kAt[k] +
                               texels[m + 2] * kAfter[k] + 0x0020002000200020ull;
            uint8_t* p = to + size_t(m) * 16 + size_t(k) * 4;
            for (int byte = 0; byte < 4; ++byte)
                p[byte] = uint8_t(std::min(255, p[byte] + int((v >> (16 * byte + 6)) & 255)));
        }
}

// Reads back part of the frame, the current target, has write change it
// (four bytes a pixel, eight bits a colour) and copies it back, which costs
// copies of memory where the renderer's own add goes pixel by pixel through
// its generic loop. write(frame, details) says whether it wrote; false, with
// nothing drawn, where it did not or this cannot be done.
template <typename Write>
bool rewriteFrame(SDL_Renderer* r, const SDL_Rect& part, Write write) {
    SDL_Surface* frame = SDL_RenderReadPixels(r, &part);
    const SDL_PixelFormatDetails* d = frame ? SDL_GetPixelFormatDetails(frame->format) : nullptr;
    SDL_Texture* copy =
        d ? gFrameCopy.target(800, 600, !SDL_ISPIXELFORMAT_ALPHA(frame->format)) : nullptr;
    const bool done = copy && Graphic::textureFormat(copy) == frame->format &&
                      d->bytes_per_pixel == 4 && d->Rbits == 8 && d->Gbits == 8 && d->Bbits == 8 &&
                      frame->w == part.w && frame->h == part.h && write(frame, d);
    if (done) {
        SDL_UpdateTexture(copy, &part, frame->pixels, frame->pitch);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_NONE);
        const SDL_FRect to{float(part.x), float(part.y), float(part.w), float(part.h)};
        SDL_RenderTexture(r, copy, &to, &to);
    }
    SDL_DestroySurface(frame);
    return done;
}

// Adds light (the light target read back) stretched over the frame, the
// current target; false, with nothing drawn, where that cannot be done here.
bool addByHand(SDL_Renderer* r, SDL_Surface* light) {
    float sx = 1, sy = 1;
    int w = 0, h = 0;
    Graphic::pixelScale(sx, sy);
    if (!light || light->w != kLightW || light->h != kLightH || SDL_GetRenderTarget(r) || sx != 1 ||
        sy != 1 || !SDL_GetCurrentRenderOutputSize(r, &w, &h) || w != 800 || h != 600 ||
        SDL_RenderClipEnabled(r))
        return false;
    const SDL_PixelFormatDetails* lit = SDL_GetPixelFormatDetails(light->format);
    if (!lit || lit->bytes_per_pixel != 4) return false;
    // Where the light is lit, whole texels, and one more each way, which a
    // linear stretch reaches from there.
    const uint32_t colour = lit->Rmask | lit->Gmask | lit->Bmask;
    int x1 = kLightW, y1 = kLightH, x2 = -1, y2 = -1;
    for (int y = 0; y < kLightH; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(light->pixels) + size_t(y) * size_t(light->pitch));
        for (int x = 0; x < kLightW; ++x) {
            if (!(row[x] & colour)) continue;
            x1 = std::min(x1, x), x2 = std::max(x2, x);
            y1 = std::min(y1, y), y2 = std::max(y2, y);
        }
    }
    if (x2 < 0) return true;  // black adds nothing
    x1 = std::max(0, x1 - 1), x2 = std::min(kLightW - 1, x2 + 1);
    y1 = std::max(0, y1 - 1), y2 = std::min(kLightH - 1, y2 + 1);
    const SDL_Rect part{4 * x1, 4 * y1, 4 * (x2 + 1 - x1), 4 * (y2 + 1 - y1)};
    return rewriteFrame(r, part, [&](SDL_Surface* frame, const SDL_PixelFormatDetails* d) {
        SDL_Surface* added = SDL_ConvertSurface(light, frame->format);
        if (!added) return false;
        // The light's bytes in the frame's order, its alpha cleared so the
        // frame's stays, a texel past each edge holding the edge's.
        const uint32_t mask = d->Rmask | d->Gmask | d->Bmask;
        static uint64_t spreadRows[kLightH][kLightW + 2];
        for (int ty = y1 - 1; ty <= y2 + 1; ++ty) {
            const int from = std::clamp(ty, 0, kLightH - 1);
            const auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(added->pixels) + size_t(from) * size_t(added->pitch));
            uint64_t* to = spreadRows[from];
            for (int x = x1 - 1; x <= x2 + 1; ++x)
                to[x + 1] = spread(row[std::clamp(x, 0, kLightW - 1)] & mask);
        }
        SDL_DestroySurface(added);
        // Down the frame the weights go as they do across.
        static constexpr int kBefore[4] = {1, 1, 0, 0}, kWeight[4] = {5, 7, 1, 3};
        uint64_t texels[kLightW + 2];
        for (int y = part.y; y < part.y + part.h; ++y) {
            const int top = std::clamp(y / 4 - kBefore[y % 4], 0, kLightH - 1);
            const int bottom = std::min(y / 4 - kBefore[y % 4] + 1, kLightH - 1);
            const uint64_t keep = uint64_t(8 - kWeight[y % 4]), take = uint64_t(kWeight[y % 4]);
            for (int x = x1 - 1; x <= x2 + 1; ++x)
                texels[x + 1] = spreadRows[top][x + 1] * keep + spreadRows[bottom][x + 1] * take;
            uint8_t* row =
                static_cast<uint8_t*>(frame->pixels) + size_t(y - part.y) * size_t(frame->pitch);
            addStretchedRow(texels + x1, row, x2 + 1 - x1);
        }
        return true;
    });
}

// Points the drawing back where it went before the pass and adds the
// pass's target there, stretched smooth over the screen. On the software
// renderer by hand where it can be done, else through a copy the size of
// the frame kept in stretched, if given; any other renderer stretches as
// it adds, and a read-back would only make it wait for the drawing.
void end(Pass& pass, KeptPicture* stretched) {
    if (!pass.target) return;
    SDL_Renderer* r = pass.renderer;
    // Elsewhere the add costs what it covers, and the light, read back
    // small, shows where it reaches: the sparks and flares leave much of
    // the frame dark, and where they are faintest (two levels at most) the
    // add shows nothing to the eye.
    LitBands::Bands found;
    const LitBands::Bands* bands = nullptr;
    if (!Graphic::softwareRenderer(r)) {
        if (stretched && LitBands::read(found, r, pass.target, kLightScale, 2)) bands = &found;
        stretched = nullptr;
    }
    SDL_Surface* light = stretched && !pass.previous ? SDL_RenderReadPixels(r, nullptr) : nullptr;
    SDL_SetRenderTarget(r, pass.previous);
    SDL_SetRenderScale(r, pass.scaleX, pass.scaleY);
    gByHand = light && addByHand(r, light);
    SDL_DestroySurface(light);
    if (gByHand) {
        pass = Pass{};
        return;
    }
    SDL_SetTextureScaleMode(pass.target, SDL_SCALEMODE_LINEAR);
    const SDL_FRect screen{0, 0, 800, 600};
    if (bands) {
        SDL_SetTextureBlendMode(pass.target, SDL_BLENDMODE_ADD);
        float w = 0, h = 0;
        SDL_GetTextureSize(pass.target, &w, &h);
        LitBands::draw(*bands, r, pass.target, {0, 0, w, h}, screen);
        pass = Pass{};
        return;
    }
    SDL_Texture* added = pass.target;
    float sx = 1, sy = 1;
    Graphic::pixelScale(sx, sy);
    SDL_Texture* copy = stretched ? stretched->target(int(800 * sx), int(600 * sy), true) : nullptr;
    if (copy) {
        SDL_SetTextureBlendMode(pass.target, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(r, copy);
        SDL_RenderTexture(r, pass.target, nullptr, nullptr);
        SDL_SetRenderTarget(r, pass.previous);
        added = copy;
    }
    SDL_SetTextureBlendMode(added, SDL_BLENDMODE_ADD);
    SDL_RenderTexture(r, added, nullptr, &screen);
    pass = Pass{};
}

// The logo's glow is kept without alpha (its alpha in its colour), 800 x
// 400, and added over the frame each frame at its pulse, which the renderer
// does through its generic loop, about a fifth of the title's frame. Here
// the part of the frame it reaches is read back, the glow's lit pixels
// added to it and the part copied back. Its pixels are read back once, in
// the frame's format, with where each row is lit.
struct GlowPixels {
    SDL_PropertiesID texture = 0;  // what they were read from
    uint32_t drawings = 0;
    SDL_PixelFormat format = SDL_PIXELFORMAT_UNKNOWN;
    SDL_Surface* pixels = nullptr;  // colour only: the frame's alpha stays
    std::vector<int> first, end;    // each row's lit columns
};
GlowPixels gGlowPixels;
bool gGlowByHand = false;

// The pixels of g's texture in format, with their lit columns; false when
// they cannot be read.
bool readGlow(SDL_Renderer* r, const Graphic& g, SDL_PixelFormat format) {
    GlowPixels& k = gGlowPixels;
    const SDL_PropertiesID id = SDL_GetTextureProperties(g.texture);
    if (k.pixels && k.texture == id && k.drawings == g.drawings && k.format == format) return true;
    SDL_DestroySurface(k.pixels);
    k = GlowPixels{};
    SDL_Texture* back = SDL_GetRenderTarget(r);
    SDL_Surface* read =
        SDL_SetRenderTarget(r, g.texture) ? SDL_RenderReadPixels(r, nullptr) : nullptr;
    SDL_SetRenderTarget(r, back);
    SDL_Surface* pixels = read ? SDL_ConvertSurface(read, format) : nullptr;
    SDL_DestroySurface(read);
    const SDL_PixelFormatDetails* d = pixels ? SDL_GetPixelFormatDetails(format) : nullptr;
    if (!d) {
        SDL_DestroySurface(pixels);
        return false;
    }
    const uint32_t colour = d->Rmask | d->Gmask | d->Bmask;
    k.first.assign(size_t(pixels->h), 0);
    k.end.assign(size_t(pixels->h), 0);
    for (int y = 0; y < pixels->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels->pixels) +
                                                size_t(y) * size_t(pixels->pitch));
        int first = pixels->w, end = 0;
        for (int x = 0; x < pixels->w; ++x) {
            row[x] &= colour;
            if (row[x]) first = std::min(first, x), end = x + 1;
        }
        k.first[size_t(y)] = std::min(first, end);
        k.end[size_t(y)] = end;
    }
    k.texture = id;
    k.drawings = g.drawings;
    k.format = format;
    k.pixels = pixels;
    return true;
}

// Adds n pixels of from, each byte first times the tint's byte in the same
// place over 255, to those of to, each byte held at 255, as the renderer's
// modulated add rounds.
void addTinted(const uint32_t* from, uint32_t* to, int n, const uint8_t (&tint)[4]) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i m =
        _mm_setr_epi16(tint[0], tint[1], tint[2], tint[3], tint[0], tint[1], tint[2], tint[3]);
    auto tinted = [&](__m128i parts) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(parts, m), one);
        v = _mm_add_epi16(v, _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(v, 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        const __m128i f = _mm_packus_epi16(tinted(_mm_unpacklo_epi8(p, zero)),
                                           tinted(_mm_unpackhi_epi8(p, zero)));
        auto* at = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), f));
    }
#endif
    for (; x < n; ++x) {
        uint32_t out = 0;
        for (int k = 0; k < 4; ++k) {
            uint32_t v = ((from[x] >> (8 * k)) & 0xFF) * tint[k] + 1;
            v = (v + (v >> 8)) >> 8;
            out |= uint32_t(std::min(255u, ((to[x] >> (8 * k)) & 0xFF) + v)) << (8 * k);
        }
        to[x] = out;
    }
}

// The logo glow's draw, in the renderer's place where it can be done: pixel
// for pixel onto the frame itself, added, not faded.
bool addGlowByHand(const Graphic& g, const SDL_FRect& src, const SDL_FRect& dst) {
    SDL_Renderer* r = Graphic::renderer();
    float sx = 1, sy = 1;
    int w = 0, h = 0;
    Graphic::pixelScale(sx, sy);
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    uint8_t tintR = 0, tintG = 0, tintB = 0, alpha = 0;
    if (!onSoftware() || !r || SDL_GetRenderTarget(r) || sx != 1 || sy != 1 ||
        SDL_RenderClipEnabled(r) || !SDL_GetCurrentRenderOutputSize(r, &w, &h) ||
        !SDL_GetTextureBlendMode(g.texture, &mode) || mode != SDL_BLENDMODE_ADD ||
        !SDL_GetTextureColorMod(g.texture, &tintR, &tintG, &tintB) ||
        !SDL_GetTextureAlphaMod(g.texture, &alpha) || alpha != 255 ||
        SDL_ISPIXELFORMAT_ALPHA(SDL_PixelFormat(Graphic::textureFormat(g.texture))) ||
        src.w != dst.w || src.h != dst.h || src.x != std::floor(src.x) ||
        src.y != std::floor(src.y) || dst.x != std::floor(dst.x) || dst.y != std::floor(dst.y) ||
        src.w != std::floor(src.w) || src.h != std::floor(src.h))
        return false;
    // Texel (tx, ty) lands on pixel (tx + dx, ty + dy); what of it lands on the frame.
    const int dx = int(dst.x - src.x), dy = int(dst.y - src.y);
    const int x1 = std::max({int(src.x), -dx, 0}),
              x2 = std::min({int(src.x + src.w), w - dx, g.width});
    int y1 = std::max({int(src.y), -dy, 0}), y2 = std::min({int(src.y + src.h), h - dy, g.height});
    if (x2 <= x1 || y2 <= y1) return true;
    gGlowByHand = rewriteFrame(
        r, {x1 + dx, y1 + dy, x2 - x1, y2 - y1},
        [&](SDL_Surface* frame, const SDL_PixelFormatDetails* d) {
            if (!readGlow(r, g, frame->format)) return false;
            const GlowPixels& k = gGlowPixels;
            if (k.pixels->w != g.width || k.pixels->h != g.height) return false;
            uint8_t tint[4] = {};  // each byte of a pixel's
            tint[d->Rshift / 8] = tintR;
            tint[d->Gshift / 8] = tintG;
            tint[d->Bshift / 8] = tintB;
            for (int y = y1; y < y2; ++y) {
                const int first = std::max(x1, k.first[size_t(y)]),
                          end = std::min(x2, k.end[size_t(y)]);
                if (first >= end) continue;
                const auto* from = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(k.pixels->pixels) +
                    size_t(y) * size_t(k.pixels->pitch));
                auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) +
                                                       size_t(y - y1) * size_t(frame->pitch));
                addTinted(from + first, to + (first - x1), end - first, tint);
            }
            return true;
        });
    return gGlowByHand;
}

// The lit part of a kept picture on whole logical px: the rest of it is
// clear, so a copy of only that part, in its place, draws the same.
Graphic::Rect litPart(const Graphic& kept) {
    const Graphic::Rect lit = kept.litRect();
    const float x1 = std::max(0.0f, std::floor(lit.x)), y1 = std::max(0.0f, std::floor(lit.y));
    const float x2 = std::min(float(kept.width), std::ceil(lit.x + lit.w));
    const float y2 = std::min(float(kept.height), std::ceil(lit.y + lit.h));
    if (x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
    return {x1, y1, x2 - x1, y2 - y1};
}

// The lit part of a kept picture placed with its top left at (x, y), faded
// to alpha a, through a kept copy of that part, and (x, y) moved to where
// that goes; null (and (x, y) as they were) when there is none.
Graphic* fadedPart(KeptPicture& copy, Graphic* kept, uint8_t a, float& x, float& y) {
    const Graphic::Rect lit = litPart(*kept);
    if (lit.w <= 0 || lit.h <= 0) return nullptr;
    Graphic* faded =
        copy.get(kept, {int(lit.w), int(lit.h), 0, 0, 0, 255, 255, 255, a, false, lit});
    if (!faded) return nullptr;
    x += lit.x;
    y += lit.y;
    return faded;
}

// g turned by degrees and tinted, kept in kept in a box that holds it
// whole, then only its lit part faded by a through part (and faded); its
// top left placed so that its centre is (cx, cy), on whole px with onGrid.
// Null when none can be made.
Graphic* keptTurned(KeptPicture& kept, KeptPicture& lit, KeptPicture* faded, Graphic* g, float w,
                    float h, float cx, float cy, uint8_t r, uint8_t gr, uint8_t b, uint8_t a,
                    float degrees, bool onGrid, float& x, float& y) {
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // A turned picture gets a clear margin, so its smoothed edge is not cut,
    // a px wider where that puts the box on whole px: the picture is turned
    // into it where it would land on the frame, and copied texel for pixel.
    const bool turned = degrees != 0;
    auto side = [&](float across, float centre) {
        const int n = int(std::ceil(across)) + 2;
        return onGrid && centre - float(n) * 0.5f != std::floor(centre - float(n) * 0.5f) ? n + 1
                                                                                          : n;
    };
    const int boxW = turned ? side(w * c + h * s, cx) : int(w);
    const int boxH = turned ? side(w * s + h * c, cy) : int(h);
    Graphic* picture = kept.get(g, {boxW, boxH, w, h, degrees, r, gr, b, 255});
    if (!picture) return nullptr;
    x = cx - float(boxW) * 0.5f;
    y = cy - float(boxH) * 0.5f;
    // A turned sword or streak is thin across a wide box: only its lit part is drawn.
    if (Graphic* trimmed = fadedPart(lit, picture, 255, x, y)) picture = trimmed;
    if (faded && a != 255) {
        if (Graphic* f = fadedPart(*faded, picture, a, x, y)) picture = f;
    }
    return picture;
}

KeptPicture gParts[SoftwareTitle::kParts], gLitParts[SoftwareTitle::kParts],
    gFadedParts[SoftwareTitle::kParts];
KeptPicture gLogoGlow, gLitLogoGlow;
KeptPicture gSparks[Title::kSparkCount], gLitSparks[Title::kSparkCount];

}  // namespace

namespace SoftwareTitle {

void beginLight() {
    gLightPass = begin(gLight, kLightScale);
    gWasSmall = gLightPass.target != nullptr;
}

void endLight() {
    endFlares();
    end(gLightPass, &gStretched);
}

void beginFlares() {
    if (gLightPass.target) gFlarePass = begin(gFlares, kFlareScale);
}

void endFlares() { end(gFlarePass, nullptr); }

bool lightWasSmall() { return gWasSmall; }

bool lightWasAddedByHand() { return gWasSmall && gByHand; }

void queueEmblemPart(Part part, bool resting, Graphic* g, float x1, float y1, float x2, float y2,
                     uint8_t r, uint8_t gr, uint8_t b, uint8_t a, float degrees) {
    const float w = x2 - x1, h = y2 - y1;
    if (resting && enabled && Graphic::renderer() && w > 0 && h > 0 && w == std::floor(w) &&
        h == std::floor(h)) {
        // The glows pulse, a new alpha each frame. The software renderer
        // blends a picture faded in advance faster than it fades one as it
        // draws; any other renderer fades as it draws at no cost, and a
        // faded copy would be a second draw each frame.
        const bool software = onSoftware();
        float x = 0, y = 0;
        if (Graphic* kept = keptTurned(
                gParts[part], gLitParts[part], software ? &gFadedParts[part] : nullptr, g, w, h,
                (x1 + x2) * 0.5f, (y1 + y2) * 0.5f, r, gr, b, a, degrees, !software, x, y)) {
            kept->drawnByHand = software ? nullptr : LitBands::drawKept;
            QueueSpriteRotated(kept, x, y, x + float(kept->width), y + float(kept->height), 255,
                               255, 255, software ? 255 : a, 0, 0);
            return;
        }
    }
    QueueSpriteRotated(g, x1, y1, x2, y2, r, gr, b, a, 0, degrees);
}

void queueLogoGlow(Graphic* g, float x1, float y1, float x2, float y2, uint8_t red, uint8_t pulse) {
    // The glow is only ever added: kept with its alpha in its colour (over
    // black, which a software renderer adds about twice as fast), each
    // frame's pulse dims that colour.
    const int w = int(x2 - x1), h = int(y2 - y1);
    Graphic* kept = enabled && Graphic::renderer()
                        ? gLogoGlow.get(g, {w, h, 0, 0, 0, red, 0, 0, 255, true})
                        : nullptr;
    gGlowByHand = false;
    if (kept && onSoftware()) {
        kept->drawnByHand = addGlowByHand;
        QueueSprite(kept, x1, y1, x2, y2, pulse, pulse, pulse, 255, 0);
    } else if (kept) {
        // Any other renderer adds it as it draws, the cost what it covers:
        // only its lit part, a band about the logo.
        float x = x1, y = y1;
        if (Graphic* lit = fadedPart(gLitLogoGlow, kept, 255, x, y)) kept = lit;
        kept->drawnByHand = LitBands::drawKept;
        QueueSprite(kept, x, y, x + float(kept->width), y + float(kept->height), pulse, pulse,
                    pulse, 255, 0);
    } else {
        QueueSprite(g, x1, y1, x2, y2, red, 0, 0, pulse, 0);
    }
}

bool logoGlowWasAddedByHand() { return gGlowByHand; }

void drawSpark(int slot, Graphic* g, float x, float y, float half, uint8_t r, uint8_t gr, uint8_t b,
               uint8_t a, float degrees) {
    const int x1 = int(x - half), y1 = int(y - half), x2 = int(x + half), y2 = int(y + half);
    float at = 0, atY = 0;
    // Kept at the spark's own size, which stays while its box on whole px
    // changes as it flies.
    Graphic* kept = slot >= 0 && slot < Title::kSparkCount && onSoftware()
                        ? keptTurned(gSparks[slot], gLitSparks[slot], nullptr, g, 2 * half,
                                     2 * half, float(x1 + x2) * 0.5f, float(y1 + y2) * 0.5f, r, gr,
                                     b, 255, degrees, false, at, atY)
                        : nullptr;
    if (kept) {
        DrawGraphicTinted(kept, int(at), int(atY), int(at) + kept->width, int(atY) + kept->height,
                          255, 255, 255, a, 0);
        return;
    }
    DrawGraphicTinted(g, x1, y1, x2, y2, r, gr, b, a, degrees);
}

void reset() {
    enabled = true;
    LitBands::forgetKept();
}

}  // namespace SoftwareTitle
