#include "resources/graphic.h"
#include "resources/image_decode.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "content/hd_edition.h"
#include "platform/platform.h"
#include "resources/pac.h"

namespace {

SDL_Renderer* gRendererOverride = nullptr;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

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
    }
    scaleX = scaleY = 1.0f;
    if (!made) return false;
    HdEdition::upgrade(*this, name);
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

Graphic::Rect Graphic::texRect(float x, float y, float w, float h) const {
    return {x * scaleX, y * scaleY, w * scaleX, h * scaleY};
}

void Graphic::applyBlend() {
    if (!texture) return;
    if (SDL_SetTextureBlendMode(texture, blendFor(alphaMode))) return;
    SDL_SetTextureBlendMode(texture, builtinBlendFor(alphaMode));
}

namespace {

// Blend, colour and alpha modulation of one draw; the modulation is also
// returned for the quads, whose vertex colours carry it.
SDL_FColor prepare(Graphic& g, float alphaMod) {
    g.applyBlend();
    float r = g.tinted ? g.tintR : 1.0f, gr = g.tinted ? g.tintG : 1.0f, b = g.tinted ? g.tintB : 1.0f;
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    SDL_GetTextureBlendMode(g.texture, &mode);
    if (g.alphaMode == Graphic::Darken && mode == SDL_BLENDMODE_BLEND) r = gr = b = 0.0f;
    const float a = clamp01(alphaMod);
    SDL_SetTextureColorModFloat(g.texture, r, gr, b);
    SDL_SetTextureAlphaModFloat(g.texture, a);
    return {r, gr, b, a};
}

void drawQuad(Graphic& g, SDL_FColor colour, const Graphic::Rect& src, SDL_FPoint tl, SDL_FPoint tr,
              SDL_FPoint bl) {
    float tw = 0, th = 0;
    SDL_GetTextureSize(g.texture, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    const float u1 = src.x / tw, v1 = src.y / th;
    const float u2 = (src.x + src.w) / tw, v2 = (src.y + src.h) / th;
    const SDL_FPoint br{tr.x + bl.x - tl.x, tr.y + bl.y - tl.y};
    const SDL_Vertex v[4] = {
        {tl, colour, {u1, v1}},
        {tr, colour, {u2, v1}},
        {br, colour, {u2, v2}},
        {bl, colour, {u1, v2}},
    };
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(Graphic::renderer(), g.texture, v, 4, kIndices, 6);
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

void Graphic::stretchAlphaRect(float sx1, float sy1, float sx2, float sy2,
                               float dx1, float dy1, float dx2, float dy2,
                               float alphaArg, float degrees) {
    if (!texture) return;
    float a = tinted ? alphaArg * alpha : (alphaArg < 0.0f ? 1.0f : alphaArg);
    const SDL_FColor colour = prepare(*this, a);
    // An unturned, unmirrored quad is a plain stretch, which a software
    // renderer draws many times faster than two textured triangles.
    if (std::fmod(degrees, 360.0f) == 0.0f && dx2 > dx1 && dy2 > dy1) {
        const Rect t = texRect(sx1, sy1, sx2 - sx1, sy2 - sy1);
        const SDL_FRect src{t.x, t.y, t.w, t.h};
        const SDL_FRect dst{dx1, dy1, dx2 - dx1, dy2 - dy1};
        SDL_RenderTexture(Graphic::renderer(), texture, &src, &dst);
        return;
    }
    const float cx = (dx1 + dx2) * 0.5f, cy = (dy1 + dy2) * 0.5f;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    drawQuad(*this, colour, texRect(sx1, sy1, sx2 - sx1, sy2 - sy1), turn(dx1, dy1, cx, cy, c, s),
             turn(dx2, dy1, cx, cy, c, s), turn(dx1, dy2, cx, cy, c, s));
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
