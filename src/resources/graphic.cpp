#include "resources/graphic.h"
#include "resources/image_decode.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"
#include "resources/pac.h"
#include "resources/hooks.h"

namespace {

SDL_Renderer* gRendererOverride = nullptr;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The formats the renderer makes textures in, ended by an unknown one;
// null when it says none.
const SDL_PixelFormat* rendererFormats(SDL_Renderer* r) {
    return static_cast<const SDL_PixelFormat*>(SDL_GetPointerProperty(
        SDL_GetRendererProperties(r), SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
}

SDL_BlendMode customBlend(SDL_BlendFactor src, SDL_BlendFactor dst) {
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst,
                                      SDL_BLENDOPERATION_ADD);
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
        case Graphic::SrcAlphaDstAlpha:
            return SDL_BLENDMODE_ADD;
        case Graphic::Premultiplied:
            return SDL_BLENDMODE_BLEND_PREMULTIPLIED;
        case Graphic::Additive:
            return SDL_BLENDMODE_ADD;
        case Graphic::Copy:
            return SDL_BLENDMODE_NONE;
        case Graphic::InvSrcAlphaOne:
            return SDL_BLENDMODE_ADD;
        default:
            return SDL_BLENDMODE_BLEND;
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
    auto shows = [&](int x, int y) {
        return rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] != 0;
    };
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

}  // namespace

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
    SDL_Texture* made =
        r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h) : nullptr;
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
    if (ResourcesHooks::hdUpgrade) ResourcesHooks::hdUpgrade(*this, name);
    return true;
}

bool Graphic::replaceTexture(const uint8_t* rgba, int w, int h) {
    SDL_Renderer* r = renderer();
    SDL_Texture* made =
        (r && rgba && w > 0 && h > 0)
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
    if (texture)
        SDL_SetTextureScaleMode(texture, linear ? SDL_SCALEMODE_LINEAR : SDL_SCALEMODE_NEAREST);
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
    if (litTexels.w < 0 || litTexels.h < 0 || scaleX <= 0 || scaleY <= 0)
        return {0, 0, float(width), float(height)};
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
    float r = g.tinted ? g.tintR : 1.0f, gr = g.tinted ? g.tintG : 1.0f,
          b = g.tinted ? g.tintB : 1.0f;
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
    const float across = std::hypot(tr.x - tl.x, tr.y - tl.y),
                down = std::hypot(bl.x - tl.x, bl.y - tl.y);
    const float shorter = std::min(across, down);
    const int pieces =
        shorter >= 1 ? std::clamp(int(std::max(across, down) / shorter), 1, kMostPieces) : 1;
    // Pieces k run from edge point k to k + 1 of the two long sides, a to b.
    const bool alongRows = across >= down;
    const SDL_FPoint a0 = tl, a1 = alongRows ? tr : bl, b0 = alongRows ? bl : tr, b1 = br;
    SDL_Vertex v[2 * (kMostPieces + 1)];
    int indices[6 * kMostPieces];
    for (int k = 0; k <= pieces; ++k) {
        const float t = float(k) / float(pieces);
        const SDL_FPoint a{a0.x + (a1.x - a0.x) * t, a0.y + (a1.y - a0.y) * t};
        const SDL_FPoint b{b0.x + (b1.x - b0.x) * t, b0.y + (b1.y - b0.y) * t};
        const float u = alongRows ? u1 + (u2 - u1) * t : u1,
                    w = alongRows ? v1 : v1 + (v2 - v1) * t;
        const float uFar = alongRows ? u : u2, wFar = alongRows ? v2 : w;
        v[2 * k] = {a, colour, {u, w}};
        v[2 * k + 1] = {b, colour, {uFar, wFar}};
    }
    for (int k = 0; k < pieces; ++k) {
        // Each piece as the whole quad: top left, top right, bottom right;
        // top left, bottom right, bottom left.
        const int a = 2 * k, b = 2 * k + 1, aNext = 2 * k + 2, bNext = 2 * k + 3;
        const int rows[6] = {a, aNext, bNext, a, bNext, b},
                  columns[6] = {a, b, bNext, a, bNext, aNext};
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

// A stretch of g as stretchAlphaRect draws it.
void stretch(Graphic& g, float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
             float dx2, float dy2, float alphaArg, float degrees) {
    if (!g.texture) return;
    const float a = g.tinted ? alphaArg * g.alpha : (alphaArg < 0.0f ? 1.0f : alphaArg);
    const SDL_FColor colour = prepare(g, a);
    // An unturned, unmirrored quad is a plain stretch, which a software
    // renderer draws many times faster than two textured triangles.
    if (std::fmod(degrees, 360.0f) == 0.0f && dx2 > dx1 && dy2 > dy1) {
        const Graphic::Rect t = g.texRect(sx1, sy1, sx2 - sx1, sy2 - sy1);
        SDL_FRect src{t.x, t.y, t.w, t.h};
        SDL_FRect dst{dx1, dy1, dx2 - dx1, dy2 - dy1};
        if (clipToVisible(src, dst)) SDL_RenderTexture(Graphic::renderer(), g.texture, &src, &dst);
        return;
    }
    const float cx = (dx1 + dx2) * 0.5f, cy = (dy1 + dy2) * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    drawQuad(g, colour, g.texRect(sx1, sy1, sx2 - sx1, sy2 - sy1), turn(dx1, dy1, cx, cy, c, s),
             turn(dx2, dy1, cx, cy, c, s), turn(dx1, dy2, cx, cy, c, s));
}

}  // namespace

void Graphic::stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                               float dx2, float dy2, float alphaArg, float degrees) {
    stretch(*this, sx1, sy1, sx2, sy2, dx1, dy1, dx2, dy2, alphaArg, degrees);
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

uint32_t Graphic::textureFormat(SDL_Texture* texture) {
    // Read from the texture itself: each SDL call looks the texture up first.
    return texture ? uint32_t(texture->format) : uint32_t(SDL_PIXELFORMAT_UNKNOWN);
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
    if (!SDL_GetRenderLogicalPresentation(r, &w, &h, &mode) ||
        mode == SDL_LOGICAL_PRESENTATION_DISABLED || w <= 0 || h <= 0)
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
Graphic::Rect litInBox(const Graphic& from, const Graphic::Rect& part, const Graphic::Rect& at,
                       float degrees, int w, int h) {
    const Graphic::Rect lit = from.litRect();
    const float texelW = from.scaleX > 0 ? 1 / from.scaleX : 1,
                texelH = from.scaleY > 0 ? 1 / from.scaleY : 1;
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
            const SDL_FPoint q =
                turn(at.x + (px - part.x) * kx, at.y + (py - part.y) * ky, cx, cy, c, s);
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

SDL_Texture* KeptPicture::target(int w, int h, bool opaque, uint32_t format) {
    return keep(w, h, opaque, format);
}

SDL_Texture* KeptPicture::keep(int w, int h, bool opaque, uint32_t format) {
    SDL_Renderer* r = Graphic::renderer();
    if (!r || w <= 0 || h <= 0) return nullptr;
    drawn_ = false;
    ++picture.drawings;
    const bool reused = picture.texture && renderer_ == r &&
                        rendererId_ == SDL_GetRendererProperties(r) && pixelW_ == w &&
                        pixelH_ == h && opaque_ == opaque && format_ == format;
    if (reused) return picture.texture;
    forget();
    SDL_PixelFormat chosen = targetFormat(r, opaque);
    if (const SDL_PixelFormat* formats = format ? rendererFormats(r) : nullptr)
        for (int i = 0; formats[i] != SDL_PIXELFORMAT_UNKNOWN; ++i)
            if (uint32_t(formats[i]) == format) chosen = formats[i];
    SDL_Texture* made = SDL_CreateTexture(r, chosen, SDL_TEXTUREACCESS_TARGET, w, h);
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
    format_ = format;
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
    const bool same = drawn_ && picture.texture && renderer_ == r &&
                      rendererId_ == SDL_GetRendererProperties(r) && from_ == from &&
                      sourceId_ == source && sourceDrawings_ == from->drawings &&
                      recipe_ == recipe && pixelW_ == w && pixelH_ == h;
    if (!same && !make(from, recipe, w, h)) return nullptr;
    picture.alphaMode = from->alphaMode;
    return &picture;
}

bool KeptPicture::make(Graphic* from, const Recipe& recipe, int w, int h) {
    SDL_Renderer* r = Graphic::renderer();
    SDL_Texture* made = keep(w, h, recipe.opaque);
    if (!made) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, made);
    SDL_SetRenderScale(r, 1, 1);
    const float dw =
        (recipe.drawnW > 0 ? recipe.drawnW : float(recipe.w)) * float(w) / float(recipe.w);
    const float dh =
        (recipe.drawnH > 0 ? recipe.drawnH : float(recipe.h)) * float(h) / float(recipe.h);
    const float x = (float(w) - dw) * 0.5f, y = (float(h) - dh) * 0.5f;
    const Graphic::Rect part = recipe.part.w > 0 && recipe.part.h > 0
                                   ? recipe.part
                                   : Graphic::Rect{0, 0, float(from->width), float(from->height)};
    // A copy over the whole box leaves nothing of the last picture to clear.
    const auto format = SDL_PixelFormat(Graphic::textureFormat(from->texture));
    const bool sourceOpaque = !SDL_ISPIXELFORMAT_ALPHA(format);
    const bool copied = !recipe.opaque || sourceOpaque;
    const bool cleared = recipe.degrees != 0 || dw < float(w) || dh < float(h) || !copied;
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
    stretch(*from, part.x, part.y, part.x + part.w, part.y + part.h, x, y, x + dw, y + dh, 1,
            recipe.degrees);
    from->alphaMode = mode;
    from->tinted = tinted;
    from->tintR = tint[0];
    from->tintG = tint[1];
    from->tintB = tint[2];
    from->alpha = tint[3];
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
