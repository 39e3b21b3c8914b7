// SDL's software renderer costs what each draw covers, pixel by pixel, and
// the title as it is drawn on other renderers would cost it many play
// frames. Two things keep it within a few:
//
// The light (the sweep, the idle flares, the bird's glow and the sparks) is
// several screens of soft turned pictures a frame, and the renderer turns a
// picture as textured triangles. It goes to a target of a quarter of the
// screen's size each way, stretched, smoothed, over the frame: additive
// light adds the same in any order, so the sum lands where each glow would
// have, and it is too soft for the coarser grid to show. The five idle
// flares, each wider than the screen is high and softer still, go to an
// eighth-size target added to the quarter-size one the same way.
//
// Drawn stretched, tinted or turned, a picture is scaled through a scratch
// surface (and turned as triangles) every frame. While the emblem rests its
// parts keep their size and angle, and a spark keeps its size, turn and
// tint for its life: each is kept as a picture at its shown size, angle and
// tint, only its lit part, and copied upright, faded where it fades.
#include "frontend/software_title.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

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
// screen each way; on any renderer but the software one, or when there is
// no target to make, leaves the drawing where it is.
Pass begin(KeptPicture& kept, int scale) {
    SDL_Renderer* r = Graphic::renderer();
    if (!SoftwareTitle::enabled || !Graphic::softwareRenderer(r)) return {};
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

// Points the drawing back where it went before the pass and adds the
// pass's target there, stretched smooth over the screen (through a copy
// the size of the frame kept in stretched, if given).
void end(Pass& pass, KeptPicture* stretched) {
    if (!pass.target) return;
    SDL_Renderer* r = pass.renderer;
    SDL_SetRenderTarget(r, pass.previous);
    SDL_SetRenderScale(r, pass.scaleX, pass.scaleY);
    SDL_SetTextureScaleMode(pass.target, SDL_SCALEMODE_LINEAR);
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
    const SDL_FRect screen{0, 0, 800, 600};
    SDL_RenderTexture(r, added, nullptr, &screen);
    pass = Pass{};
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
// top left placed so that its centre is (cx, cy). Null when none can be made.
Graphic* keptTurned(KeptPicture& kept, KeptPicture& lit, KeptPicture* faded, Graphic* g, float w,
                    float h, float cx, float cy, uint8_t r, uint8_t gr, uint8_t b, uint8_t a,
                    float degrees, float& x, float& y) {
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // A turned picture gets a clear margin, so its smoothed edge is not cut.
    const bool turned = degrees != 0;
    const int boxW = turned ? int(std::ceil(w * c + h * s)) + 2 : int(w);
    const int boxH = turned ? int(std::ceil(w * s + h * c)) + 2 : int(h);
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
KeptPicture gLogoGlow;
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

void queueEmblemPart(Part part, bool resting, Graphic* g, float x1, float y1, float x2, float y2,
                     uint8_t r, uint8_t gr, uint8_t b, uint8_t a, float degrees) {
    const float w = x2 - x1, h = y2 - y1;
    if (resting && onSoftware() && w > 0 && h > 0 && w == std::floor(w) && h == std::floor(h)) {
        float x = 0, y = 0;
        if (Graphic* kept =
                keptTurned(gParts[part], gLitParts[part], &gFadedParts[part], g, w, h,
                           (x1 + x2) * 0.5f, (y1 + y2) * 0.5f, r, gr, b, a, degrees, x, y)) {
            // Alpha other than the glows' pulse stays in the picture.
            QueueSpriteRotated(kept, x, y, x + float(kept->width), y + float(kept->height), 255,
                               255, 255, 255, 0, 0);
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
    Graphic* kept =
        onSoftware() ? gLogoGlow.get(g, {w, h, 0, 0, 0, red, 0, 0, 255, true}) : nullptr;
    if (kept)
        QueueSprite(kept, x1, y1, x2, y2, pulse, pulse, pulse, 255, 0);
    else
        QueueSprite(g, x1, y1, x2, y2, red, 0, 0, pulse, 0);
}

void drawSpark(int slot, Graphic* g, float x, float y, float half, uint8_t r, uint8_t gr, uint8_t b,
               uint8_t a, float degrees) {
    const int x1 = int(x - half), y1 = int(y - half), x2 = int(x + half), y2 = int(y + half);
    float at = 0, atY = 0;
    // Kept at the spark's own size, which stays while its box on whole px
    // changes as it flies.
    Graphic* kept = slot >= 0 && slot < Title::kSparkCount && onSoftware()
                        ? keptTurned(gSparks[slot], gLitSparks[slot], nullptr, g, 2 * half,
                                     2 * half, float(x1 + x2) * 0.5f, float(y1 + y2) * 0.5f, r, gr,
                                     b, 255, degrees, at, atY)
                        : nullptr;
    if (kept) {
        DrawGraphicTinted(kept, int(at), int(atY), int(at) + kept->width, int(atY) + kept->height,
                          255, 255, 255, a, 0);
        return;
    }
    DrawGraphicTinted(g, x1, y1, x2, y2, r, gr, b, a, degrees);
}

void reset() { enabled = true; }

}  // namespace SoftwareTitle
