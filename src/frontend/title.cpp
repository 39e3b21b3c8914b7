// The title page: over the star field a bird, two swords and a fighter fly
// together into the game's emblem while the logo drops in from above; then
// the emblem stays alive with turning flares, a pulsing glow and streak
// sparks, and a coloured light sweeps across the logo now and then.
#include "frontend/title.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_intrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "flow/game_phases.h"
#include "flow/promotion.h"
#include "frontend/dialogs.h"
#include "frontend/glow_sums.h"
#include "frontend/menu_buttons.h"
#include "frontend/stars.h"
#include "online/news.h"
#include "platform/platform.h"
#include "play/effects.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"

float gSweepAngle[3] = {0.0f, 130.0f, 241.0f};
bool gTitleStartIntro = true;

namespace {

using GlowSums::spread;
using GlowSums::Sums;
using GlowSums::Tap;

constexpr float kCentreX = 400, kCentreY = 350;

// Intro state.
bool gBird = false, gSwordLeft = false, gSwordRight = false, gFighter = false;
bool gLogo = false, gShake = false, gIdle = false;
float gBirdHalf = 1;
struct Sword {
    float x, y, size, angle, spin;
};
Sword gSwordL = {600, 1300, 20, 50, 110};
Sword gSwordR = {-600, 1300, 20, 310, 110};
float gFighterY = 5500, gFighterSize = 5500;
float gShakeAmount = 0;
float gFlareSize = 1;

// The logo, its glow and the sweep.
int gLogoOffset = 600;
float gLogoSpeed = 0.5f;
int gGlowY = 163;
float gSweepY = 230;
float gGlowAlpha = 50, gGlowSpeed = 1;
float gGlowPulse = 0, gGlowPulseSpeed = 2;
float gFlareAngle[5] = {23, 123, 223, 45, 80};
bool gSweep = false;
float gSweepX = 0, gSweepAlpha = 0, gSweepFade = 6.375f;
int gSweepRed = 255;
float gSweepSpin[3] = {4.2f, 2.2f, 1.2f};

// Each intro sound plays once per intro although its condition holds on
// many frames: a sound's flag is armed at the restart and spent when it plays.
enum Sound { Coming, SwordWhip, BirdWhip, Swoosh, BirdThump, LogoLand, SwordRight, SwordLeft, Metal, kSounds };
bool gArmed[kSounds] = {};

struct Spark {
    bool live;
    float x, y, vx, vy, size;
    int angle;
    int red, green, blue;
    float alpha, fade, life;
};
Spark gSparks[Title::kSparkCount] = {};

bool gHintBlink = false;
int gHintBlinkAt = 0;

void playOnce(Sound sound, int sample, int rate, int volume) {
    if (!gArmed[sound]) return;
    gArmed[sound] = false;
    PlaySampleEx(sample, rate, volume, 0.0f);
}

float wrapDegrees(float a) {
    while (a >= 360) a -= 360;
    while (a < 0) a += 360;
    return a;
}

uint8_t byte(float v) { return uint8_t(std::clamp(int(v), 0, 255)); }

// The sweep, the idle flares, the bird's glow and the sparks are soft
// additive light, several screens of turned pictures a frame, which a
// software renderer draws as textured triangles at great cost. They are
// drawn into a target of a quarter of the screen's size each way and that
// is stretched, smoothed, over the frame: additive light adds the same in
// any order, so the sum lands where each glow would have, and it is
// too soft for the coarser grid to show. The five idle flares, each wider
// than the screen is high and softer still, go into an eighth-size target
// added to the quarter-size one in the same way.
constexpr int kGlowScale = 4, kFlareScale = 8;

// The targets are kept: a software renderer clears a fresh one at great
// cost, and the last stretch is made into a frame-sized picture of its own
// because it would otherwise scale through a scratch surface every frame;
// added to the frame pixel for pixel it is a plain blend. None holds
// alpha, which halves the cost of the adding there.
KeptPicture gGlows, gFlares;
// The even bands and the odd ones (see addLitBands), and the frame's bands
// with the glows added (see addLitBandsHere).
KeptPicture gGlowsStretched[3];

struct GlowPass {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    SDL_Texture* previous = nullptr;
    float scaleX = 1, scaleY = 1;
};

// Points the drawing at a black target of 1/scale of the screen each way,
// kept in kept; leaves the renderer as it is (and the glows go where the
// drawing went before) when there is none to make.
GlowPass beginGlows(KeptPicture& kept, int scale, bool clear = true) {
    GlowPass pass;
    pass.renderer = Graphic::renderer();
    if (!pass.renderer) return pass;
    pass.target = kept.target(800 / scale, 600 / scale, true);
    if (!pass.target) return pass;
    pass.previous = SDL_GetRenderTarget(pass.renderer);
    SDL_GetRenderScale(pass.renderer, &pass.scaleX, &pass.scaleY);
    SDL_SetRenderTarget(pass.renderer, pass.target);
    SDL_SetRenderScale(pass.renderer, 1.0f / float(scale), 1.0f / float(scale));
    if (!clear) return pass;
    // Opaque black: where the target has alpha, each glow's additive blend
    // keeps it, so the target adds its colour, and only its colour, to the frame.
    SDL_SetRenderDrawColor(pass.renderer, 0, 0, 0, 255);
    SDL_RenderClear(pass.renderer);
    return pass;
}

// A software renderer adds pixel by pixel, so the stretched glows cost what
// they cover, and much of the frame around the emblem is dark. There the
// glow target is read back (a small picture) and the glows are stretched and
// added band by band of its rows, each band only over the columns that its
// rows and their neighbours light: black adds nothing, and a linear stretch
// reaches one texel further. (On a GPU adding costs nothing, but reading
// back would wait for it.)
constexpr int kGlowW = 800 / kGlowScale, kGlowH = 600 / kGlowScale, kBandRows = 6;
constexpr int kBands = (kGlowH + kBandRows - 1) / kBandRows;

// Of each row of the glow target, the first lit column and one past the last.
struct LitRows {
    int first[kGlowH], last[kGlowH];
    uint32_t pixels[kGlowH][kGlowW];   // as read back
    SDL_PixelFormat format = SDL_PIXELFORMAT_UNKNOWN;
};
LitRows gLitRows;   // too large for the stack of every caller

int gBandsAdded = 0;
bool gGlowsAddedHere = false;   // the last frame's were

// On a software renderer the glow pass's light is summed here (see
// glow_sums.h) rather than drawn into its target: the sweep and the idle
// flares turned, the bird's glow and the sparks faded. What must still go
// through the renderer goes to the target, which joins the sums when the
// pass ends.
GlowSums::Sums gGlowSums(kGlowW, kGlowH, kGlowScale);
bool gSumming = false;          // this frame's glow pass sums here
bool gTargetDrawn = false;      // and something went to its target all the same
bool gGlowsSummedHere = false;  // the last frame's were

// What must go through the renderer all the same goes to the target.
void rendererDraws() {
    if (gSumming) gTargetDrawn = true;
}

// A target whose pixels are four bytes with eight bits of each colour.
const SDL_PixelFormatDetails* byteColours(SDL_Texture* target) {
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(SDL_PixelFormat(Graphic::textureFormat(target)));
    if (!d || d->bytes_per_pixel != 4 || d->Rbits != 8 || d->Gbits != 8 || d->Bbits != 8) return nullptr;
    return d;
}

void startSums(const GlowPass& pass) {
    gSumming = pass.target && Title::glowsSummedHere && Graphic::softwareRenderer(pass.renderer) &&
               !Layers::drawSink() && byteColours(pass.target);
    gTargetDrawn = false;
    gGlowsSummedHere = false;
    if (gSumming) gGlowSums.clear();
}

// Adds to the sums what the renderer drew into the target (the current one).
bool addTargetToSums(SDL_Renderer* renderer) {
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    SDL_Surface* plain = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_XRGB8888) : nullptr;
    SDL_DestroySurface(read);
    const bool ok = plain && plain->w == gGlowSums.w && plain->h == gGlowSums.h;
    for (int y = 0; ok && y < plain->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(plain->pixels) + y * plain->pitch);
        uint64_t* sums = gGlowSums.lanes.data() + size_t(y) * size_t(gGlowSums.w);
        for (int x = 0; x < plain->w; ++x) sums[x] += spread(row[x] & 0xFFFFFFu);
    }
    SDL_DestroySurface(plain);
    return ok;
}

// The glow pass's light, summed and drawn, as the rows of its target;
// false when it was not summed. (Should the target not read back, what the
// renderer drew there is lost for the frame, not the sums.)
bool finishSums(const GlowPass& pass, LitRows& rows) {
    if (!gSumming) return false;
    gSumming = false;
    const SDL_PixelFormatDetails* d = byteColours(pass.target);
    if (!d) return false;
    static bool told = false;   // once, not every frame
    if (gTargetDrawn && !addTargetToSums(pass.renderer) && !told) {
        told = true;
        SDL_Log("ERROR: The title's glows could not be read back: %s", SDL_GetError());
    }
    const uint32_t colour = d->Rmask | d->Gmask | d->Bmask;
    rows.format = d->format;
    for (int y = 0; y < kGlowH; ++y) {
        uint32_t* row = rows.pixels[y];
        const uint64_t* sums = gGlowSums.lanes.data() + size_t(y) * size_t(kGlowW);
        GlowSums::toPixels(sums, row, kGlowW, d->Rshift, d->Gshift, d->Bshift, d->Amask);
        int first = 0, last = kGlowW;
        while (first < kGlowW && !(row[first] & colour)) ++first;
        while (last > first && !(row[last - 1] & colour)) --last;
        rows.first[y] = first;
        rows.last[y] = last;
    }
    gGlowsSummedHere = true;
    return true;
}

// The pixels of a kept picture with alpha, read back once each time it is made.
struct KeptPixels {
    const Graphic* kept = nullptr;
    uint32_t drawings = 0;
    GlowSums::Picture picture;
};

bool readKept(Graphic* kept, KeptPixels& out) {
    if (out.kept == kept && out.drawings == kept->drawings && out.picture.w > 0) return true;
    out = KeptPixels{};
    SDL_Surface* read = Graphic::readTexture(kept->texture, nullptr);
    SDL_Surface* argb = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    SDL_DestroySurface(read);
    if (!argb) return false;
    GlowSums::setPixels(argb->pixels, argb->w, argb->h, argb->pitch, out.picture);
    SDL_DestroySurface(argb);
    out.kept = kept;
    out.drawings = kept->drawings;
    return true;
}

// Adds kept (its tint in it), faded by a, over (x1, y1)-(x2, y2) to the glow
// pass: to its sums where the renderer would copy it pixel for pixel, else
// through the renderer.
void addGlow(Graphic* kept, KeptPixels& pixels, int x1, int y1, int x2, int y2, uint8_t a) {
    int x = 0, y = 0;
    if (gSumming && kept->alphaMode == Graphic::Additive &&
        Graphic::pixelPlace(*kept, float(x1), float(y1), float(x2), float(y2), x, y) && readKept(kept, pixels)) {
        GlowSums::addFaded(pixels.picture, x, y, a, gGlowSums);
        return;
    }
    rendererDraws();
    DrawGraphicTinted(kept, x1, y1, x2, y2, 255, 255, 255, a, 0);
}

// Reads the current target, which is the glow target; false where that is
// not worth it or fails.
bool readLitRows(SDL_Renderer* renderer, LitRows& rows) {
    if (!Title::glowsInBands || !Graphic::softwareRenderer(renderer)) return false;
    SDL_Surface* read = SDL_RenderReadPixels(renderer, nullptr);
    if (!read) return false;
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(read->format);
    const bool ok = d && d->bytes_per_pixel == 4 && read->w == kGlowW && read->h == kGlowH;
    const uint32_t colour = d ? d->Rmask | d->Gmask | d->Bmask : 0;
    rows.format = read->format;
    for (int y = 0; ok && y < kGlowH; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(read->pixels) + y * read->pitch);
        std::memcpy(rows.pixels[y], row, sizeof rows.pixels[y]);
        int first = 0, last = kGlowW;
        while (first < kGlowW && !(row[first] & colour)) ++first;
        while (last > first && !(row[last - 1] & colour)) --last;
        rows.first[y] = first;
        rows.last[y] = last;
    }
    SDL_DestroySurface(read);
    return ok;
}

// Band k's rows of the glow target, the texels that it shows and those its
// stretch reads (one more each way, so that what it shows is smoothed as in
// a stretch of the whole); false when none of it is lit.
bool litBand(const LitRows& rows, int k, SDL_Rect& shown, SDL_Rect& read) {
    const int top = k * kBandRows, bottom = std::min(kGlowH, top + kBandRows);
    int first = kGlowW, last = 0;
    for (int y = std::max(0, top - 1); y < std::min(kGlowH, bottom + 1); ++y) {
        if (rows.first[y] >= rows.last[y]) continue;
        first = std::min(first, rows.first[y]);
        last = std::max(last, rows.last[y]);
    }
    if (first >= last) return false;
    const int x1 = std::max(0, first - 1), x2 = std::min(kGlowW, last + 1);
    shown = {x1, top, x2 - x1, bottom - top};
    const int rx1 = std::max(0, first - 2), rx2 = std::min(kGlowW, last + 2);
    const int ry1 = std::max(0, top - 1), ry2 = std::min(kGlowH, bottom + 1);
    read = {rx1, ry1, rx2 - rx1, ry2 - ry1};
    return true;
}

SDL_FRect scaled(const SDL_Rect& r, float sx, float sy) {
    return {float(r.x) * sx, float(r.y) * sy, float(r.w) * sx, float(r.h) * sy};
}

// Stretches the lit bands of the glow target into the two copies and adds
// them to the frame (the current target). A band's stretch also writes the
// rows next to it, smoothed only from its own texels: the even bands go to
// one copy and the odd ones to the other, so none spoils what another shows.
void addLitBands(GlowPass& pass, const LitRows& rows, SDL_Texture* const copies[2], int ratioX, int ratioY, float sx,
                 float sy) {
    SDL_Rect shown[kBands], read[kBands];
    bool lit[kBands];
    for (int k = 0; k < kBands; ++k) lit[k] = litBand(rows, k, shown[k], read[k]);
    for (int parity = 0; parity < 2; ++parity) {
        SDL_SetRenderTarget(pass.renderer, copies[parity]);
        SDL_SetRenderScale(pass.renderer, 1, 1);
        for (int k = parity; k < kBands; k += 2) {
            if (!lit[k]) continue;
            const SDL_FRect from = scaled(read[k], 1, 1), to = scaled(read[k], float(ratioX), float(ratioY));
            SDL_RenderTexture(pass.renderer, pass.target, &from, &to);
        }
    }
    SDL_SetRenderTarget(pass.renderer, pass.previous);
    SDL_SetRenderScale(pass.renderer, pass.scaleX, pass.scaleY);
    for (int k = 0; k < kBands; ++k) {
        if (!lit[k]) continue;
        ++gBandsAdded;
        const SDL_FRect from = scaled(shown[k], float(ratioX), float(ratioY));
        const SDL_FRect to = scaled(shown[k], float(ratioX) / sx, float(ratioY) / sy);
        SDL_RenderTexture(pass.renderer, copies[k % 2], &from, &to);
    }
}

// Even the adding of the lit bands costs the software renderer much of a
// frame: it adds pixel by pixel, where a plain copy of a picture in the
// frame's own format is a copy of memory. When the frame is 800x600 pixels,
// four times the glow target, each lit band of the frame is read back, the
// glows are stretched and added to it here, and it is copied back.

constexpr int kFrameW = kGlowW * 4, kFrameH = kGlowH * 4;

struct StretchTaps {
    Tap columns[kFrameW], lines[kFrameH];
    // Whether inside the edges every four columns from 4m on take texels
    // m - 1 and m, then m and m + 1, with the weights of columns 4 to 7.
    bool periodic = true;
    StretchTaps() {
        for (int x = 0; x < kFrameW; ++x) columns[x] = GlowSums::tapAt(x, kGlowW, kFrameW);
        for (int y = 0; y < kFrameH; ++y) lines[y] = GlowSums::tapAt(y, kGlowH, kFrameH);
        for (int x = 4; x < kFrameW - 4; ++x) {
            const Tap& t = columns[x];
            const Tap& like = columns[4 + x % 4];
            periodic = periodic && t.weight == like.weight && t.first == like.first + x / 4 - 1 &&
                       t.second == t.first + 1;
        }
    }
};

// One row of texels stretched over the frame's columns x1 to x2 (x1 a
// multiple of four), each texel's parts times weights in eighths.
void stretchRow(const StretchTaps& taps, const uint64_t* texels, uint64_t* row, int x1, int x2) {
    auto one = [&](int x) {
        const Tap& u = taps.columns[x];
        row[x] = texels[u.first] * uint64_t((128 - u.weight) >> 4) + texels[u.second] * uint64_t(u.weight >> 4);
    };
    int x = x1;
#ifdef SDL_SSE2_INTRINSICS
    if (taps.periodic && x1 % 4 == 0) {
        for (; x < x2 && x < 4; ++x) one(x);
        // Four columns at a time, two to a register.
        const Tap* q = taps.columns + 4;
        auto keep = [&](int j) { return short((128 - q[j].weight) >> 4); };
        auto take = [&](int j) { return short(q[j].weight >> 4); };
        const __m128i keepLow = _mm_set_epi16(keep(1), keep(1), keep(1), keep(1), keep(0), keep(0), keep(0), keep(0));
        const __m128i takeLow = _mm_set_epi16(take(1), take(1), take(1), take(1), take(0), take(0), take(0), take(0));
        const __m128i keepHigh = _mm_set_epi16(keep(3), keep(3), keep(3), keep(3), keep(2), keep(2), keep(2), keep(2));
        const __m128i takeHigh = _mm_set_epi16(take(3), take(3), take(3), take(3), take(2), take(2), take(2), take(2));
        const int end = std::min(x2, kFrameW - 4);
        for (; x + 4 <= end; x += 4) {
            const int m = x / 4;
            const __m128i before = _mm_set1_epi64x(int64_t(texels[m - 1]));
            const __m128i at = _mm_set1_epi64x(int64_t(texels[m]));
            const __m128i after = _mm_set1_epi64x(int64_t(texels[m + 1]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                             _mm_add_epi16(_mm_mullo_epi16(before, keepLow), _mm_mullo_epi16(at, takeLow)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + 2),
                             _mm_add_epi16(_mm_mullo_epi16(at, keepHigh), _mm_mullo_epi16(after, takeHigh)));
        }
    }
#endif
    for (; x < x2; ++x) one(x);
}

// A pixel's bytes back from the quarters of a word (see spread) that hold
// them weighed twice by eighths (at a stretch of four every weight is whole
// eighths), 6 bits of fraction each.
uint32_t gather(uint64_t v) {
    v = (v >> 6) & 0x00FF00FF00FF00FFull;
    v |= v >> 8;
    return (uint32_t(v) & 0xFFFF) | uint32_t(v >> 32) << 16;
}

// Adds to n pixels of the frame (in) the blend of two stretched rows into
// out, each byte held at 255. Each stretched pixel's four 16-bit parts hold
// at most 255 * 8, so with weights in eighths every sum fits its part.
void addBlendedRow(const uint64_t* a, const uint64_t* b, int keep, int take, const uint32_t* in, uint32_t* out,
                   int n) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    // Four pixels at a time: their sixteen parts weighed, packed to bytes and added.
    const __m128i k = _mm_set1_epi16(short(keep)), t = _mm_set1_epi16(short(take));
    auto blend = [&](int at) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(pa, k), _mm_mullo_epi16(pb, t)), 6);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i glow = _mm_packus_epi16(blend(x), blend(x + 2));
        const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_adds_epu8(was, glow));
    }
#endif
    for (; x < n; ++x) {
        out[x] = Graphic::addBytes(in[x], gather(a[x] * uint64_t(keep) + b[x] * uint64_t(take)));
    }
}

// Stretches band shown of the glow target (in its texels) as SDL's linear
// stretch of the whole would, and adds it to the frame's pixels of the band
// into out, colour only, each byte held at 255 (as SDL's additive blend does).
void addStretchedBand(const LitRows& rows, const SDL_Rect& shown, uint32_t colour, const uint8_t* frame, int pitch,
                      uint8_t* out, int outPitch) {
    static const StretchTaps taps;
    static uint64_t stretched[kBandRows + 2][kFrameW];
    static uint64_t texels[kGlowW];
    const int x1 = shown.x * 4, x2 = (shown.x + shown.w) * 4;
    const int y1 = shown.y * 4, y2 = (shown.y + shown.h) * 4;
    const int top = taps.lines[y1].first, bottom = taps.lines[y2 - 1].second;
    const int from = taps.columns[x1].first, to = taps.columns[x2 - 1].second + 1;
    for (int t = top; t <= bottom; ++t) {
        for (int c = from; c < to; ++c) texels[c] = spread(rows.pixels[t][c] & colour);
        stretchRow(taps, texels, stretched[t - top], x1, x2);
    }
    const int n = x2 - x1;
    for (int y = y1; y < y2; ++y) {
        const Tap& v = taps.lines[y];
        const uint64_t* a = stretched[v.first - top] + x1;
        const uint64_t* b = stretched[v.second - top] + x1;
        const int keep = (128 - v.weight) >> 4, take = v.weight >> 4;
        const auto* in = reinterpret_cast<const uint32_t*>(frame + size_t(y - y1) * size_t(pitch));
        auto* to = reinterpret_cast<uint32_t*>(out + size_t(y - y1) * size_t(outPitch));
        addBlendedRow(a, b, keep, take, in, to, n);
    }
}

struct LitBand {
    const LitRows* rows;
    SDL_Rect shown;
    uint32_t colour;
};

void addBand(const void* context, const uint8_t* was, int wasPitch, uint8_t* to, int toPitch) {
    const LitBand& b = *static_cast<const LitBand*>(context);
    addStretchedBand(*b.rows, b.shown, b.colour, was, wasPitch, to, toPitch);
}

// The lit bands added to the frame here, through copy (frame-sized, in the
// frame's format); false, with nothing drawn, where that cannot be done.
bool addLitBandsHere(GlowPass& pass, const LitRows& rows, SDL_Texture* copy) {
    const auto format = SDL_PixelFormat(Graphic::textureFormat(copy));
    if (!Graphic::sameColourLayout(format, rows.format)) return false;
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(rows.format);
    const uint32_t colour = d->Rmask | d->Gmask | d->Bmask;
    SDL_SetRenderTarget(pass.renderer, pass.previous);
    SDL_SetRenderScale(pass.renderer, pass.scaleX, pass.scaleY);
    bool first = true;
    for (int k = 0; k < kBands; ++k) {
        LitBand band{&rows, {}, colour};
        SDL_Rect read;
        if (!litBand(rows, k, band.shown, read)) continue;
        const SDL_Rect at{band.shown.x * 4, band.shown.y * 4, band.shown.w * 4, band.shown.h * 4};
        const Graphic::Rewrite done = Graphic::rewriteTarget(copy, at, format, addBand, &band);
        // The frame's format shows in the first band read, before anything
        // is drawn: one the copy does not share leaves it all to the renderer.
        if (done == Graphic::Rewrite::Unread && first) return false;
        first = false;
        gBandsAdded += done == Graphic::Rewrite::Done;
    }
    return true;
}

// Points the drawing back where it went before the pass, adding nothing.
void leaveGlows(GlowPass& pass) {
    SDL_SetRenderTarget(pass.renderer, pass.previous);
    SDL_SetRenderScale(pass.renderer, pass.scaleX, pass.scaleY);
    pass.target = nullptr;
}

// Adds the glows to what the drawing went to before and points it back
// there; through frame-sized copies kept in stretched (two), if given.
void endGlows(GlowPass& pass, KeptPicture* stretched) {
    if (!pass.target) return;
    if (stretched) {
        gBandsAdded = 0;
        gGlowsAddedHere = false;
    }
    LitRows& rows = gLitRows;
    const bool summed = stretched && finishSums(pass, rows);
    const bool bands = stretched && (summed ? Title::glowsInBands : readLitRows(pass.renderer, rows));
    SDL_SetRenderTarget(pass.renderer, pass.previous);
    SDL_SetRenderScale(pass.renderer, pass.scaleX, pass.scaleY);
    SDL_SetTextureScaleMode(pass.target, SDL_SCALEMODE_LINEAR);
    SDL_SetTextureBlendMode(pass.target, SDL_BLENDMODE_NONE);
    float sx = 1, sy = 1;
    Graphic::pixelScale(sx, sy);
    const int w = int(800 * sx), h = int(600 * sy);
    // Here only onto the frame itself at its own scale, where a band of the
    // screen is a band of pixels to read.
    if (bands && w == kFrameW && h == kFrameH && !pass.previous && sx == 1 && sy == 1 && Title::glowsAddedHere) {
        // In the frame's own format, so the bands go back as copies of memory.
        const bool frameOpaque = !SDL_ISPIXELFORMAT_ALPHA(SDL_PixelFormat(Graphic::drawnFormat()));
        SDL_Texture* frameCopy = stretched[2].streamed(w, h, frameOpaque);
        if (frameCopy && addLitBandsHere(pass, rows, frameCopy)) {
            gGlowsAddedHere = true;
            pass.target = nullptr;
            return;
        }
    }
    // What follows adds the target: it takes the sums' place.
    if (summed) SDL_UpdateTexture(pass.target, nullptr, rows.pixels, int(sizeof rows.pixels[0]));
    SDL_Texture* copy = stretched ? stretched[0].target(w, h, true) : nullptr;
    SDL_Texture* odd = copy && bands && w % kGlowW == 0 && h % kGlowH == 0 ? stretched[1].target(w, h, true) : nullptr;
    if (odd) {
        SDL_Texture* const copies[2] = {copy, odd};
        for (SDL_Texture* c : copies) SDL_SetTextureBlendMode(c, SDL_BLENDMODE_ADD);
        addLitBands(pass, rows, copies, w / kGlowW, h / kGlowH, sx, sy);
        pass.target = nullptr;
        return;
    }
    SDL_Texture* added = pass.target;
    if (copy) {
        SDL_SetRenderTarget(pass.renderer, copy);
        SDL_RenderTexture(pass.renderer, pass.target, nullptr, nullptr);
        SDL_SetRenderTarget(pass.renderer, pass.previous);
        added = copy;
    }
    SDL_SetTextureBlendMode(added, SDL_BLENDMODE_ADD);
    const SDL_FRect screen{0, 0, 800, 600};
    SDL_RenderTexture(pass.renderer, added, nullptr, &screen);
    pass.target = nullptr;
}

void restartIntro() {
    for (Spark& s : gSparks) s.live = false;
    gBird = true;
    gSwordLeft = gSwordRight = gFighter = gLogo = gShake = gIdle = false;
    gBirdHalf = 1;
    gShakeAmount = 0;
    gLogoOffset = 600;
    gLogoSpeed = 0.5f;
    gSwordL = {600, 1300, 20, 50, 110};
    gSwordR = {-600, 1300, 20, 310, 110};
    gFighterY = gFighterSize = 5500;
    gTitleStartIntro = false;
    gFlareSize = 1;
    gGlowAlpha = 50;
    gGlowSpeed = RandomFloat(1, 4) / 1.5f;
    PlaySampleEx(Sfx::zoom, 54000, 200, 0.0f);
    for (bool& armed : gArmed) armed = true;
}

void startSweep(int red) {
    gSweep = true;
    gSweepX = 0;
    gSweepAlpha = 0;
    gSweepFade = 6.375f;
    gSweepRed = red;
    for (float& spin : gSweepSpin) spin = RandomFloat(-10, 10);
}

// While the emblem rests its parts keep their size and angle, yet drawn
// stretched, tinted or turned a software renderer scales each through a
// scratch surface (and turns it as textured triangles) every frame, at more
// than the cost of the whole play field. Each resting part is kept as a
// picture at its shown size, angle, tint and alpha, and copied upright. The
// swords' glows pulse: each is kept turned and tinted, and from that a faded
// copy is made each frame, which a software renderer copies many times
// faster than it blends a faded picture.
enum KeptPart {
    LeftGlow, LeftGlowFaded, LeftSword, RightGlow, RightGlowFaded, RightSword,
    Bird, FarShadow, NearShadow, Fighter, LogoGlow, kKeptParts
};
KeptPicture gKept[kKeptParts], gTrimmed[kKeptParts];

struct Placed {
    Graphic* g;
    float x1, y1, x2, y2;
    uint8_t r, gr, b, a;
    float degrees;
};

// The lit part of a kept picture on whole logical px: the rest of it is
// clear, so a faded copy of only that part, in its place, draws the same.
Graphic::Rect litPart(const Graphic& kept) {
    const Graphic::Rect lit = kept.litRect();
    const float x1 = std::max(0.0f, std::floor(lit.x)), y1 = std::max(0.0f, std::floor(lit.y));
    const float x2 = std::min(float(kept.width), std::ceil(lit.x + lit.w));
    const float y2 = std::min(float(kept.height), std::ceil(lit.y + lit.h));
    if (x2 <= x1 || y2 <= y1) return {0, 0, 0, 0};
    return {x1, y1, x2 - x1, y2 - y1};
}

// The lit part of a kept picture placed with its top left at (x, y), faded
// to alpha a through a kept copy of that part, and (x, y) moved to where
// that goes; null (and (x, y) as they were) when there is none.
Graphic* fadedPart(KeptPicture& copy, Graphic* kept, uint8_t a, bool opaque, float& x, float& y) {
    const Graphic::Rect lit = litPart(*kept);
    if (lit.w <= 0 || lit.h <= 0) return nullptr;
    Graphic* faded = copy.get(kept, {int(lit.w), int(lit.h), 0, 0, 0, 255, 255, 255, a, opaque, lit, true});
    if (!faded) return nullptr;
    x += lit.x;
    y += lit.y;
    return faded;
}

// Where and how to queue g over (x1, y1)-(x2, y2) turned by degrees: its
// kept picture while it rests at a whole size, else g itself.
Placed place(KeptPart part, bool resting, Graphic* g, float x1, float y1, float x2, float y2, uint8_t r,
             uint8_t gr, uint8_t b, uint8_t a, float degrees) {
    const Placed as = {g, x1, y1, x2, y2, r, gr, b, a, degrees};
    const float w = x2 - x1, h = y2 - y1;
    if (!resting || w <= 0 || h <= 0 || w != std::floor(w) || h != std::floor(h)) return as;
    const float rad = degrees * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    // A turned part gets a clear margin, so its smoothed edge is not cut.
    const bool turned = degrees != 0;
    const int boxW = turned ? int(std::ceil(w * c + h * s)) + 2 : int(w);
    const int boxH = turned ? int(std::ceil(w * s + h * c)) + 2 : int(h);
    Graphic* kept = gKept[part].get(g, {boxW, boxH, w, h, degrees, r, gr, b, a, false, {}, true});
    if (!kept) return as;
    float cx = (x1 + x2) * 0.5f - float(boxW) * 0.5f, cy = (y1 + y2) * 0.5f - float(boxH) * 0.5f;
    // A turned sword is thin across a wide box: only its lit part is drawn.
    if (Graphic* trimmed = fadedPart(gTrimmed[part], kept, 255, false, cx, cy)) kept = trimmed;
    return {kept, cx, cy, cx + float(kept->width), cy + float(kept->height), 255, 255, 255, 255, 0};
}

// A kept part faded to alpha a through a kept copy of its own.
Placed fade(KeptPart part, const Placed& p, uint8_t a) {
    Placed faded = p;
    faded.a = a;
    const bool kept = p.degrees == 0 && p.r == 255 && p.gr == 255 && p.b == 255 && p.a == 255;
    if (!kept) return faded;
    float x = p.x1, y = p.y1;
    if (Graphic* g = fadedPart(gKept[part], p.g, a, false, x, y)) {
        faded = {g, x, y, x + float(g->width), y + float(g->height), 255, 255, 255, 255, 0};
    }
    return faded;
}

void queueEmblemPart(const Placed& p) {
    QueueSpriteRotated(p.g, p.x1, p.y1, p.x2, p.y2, p.r, p.gr, p.b, p.a, 0, p.degrees);
}

void drawBird() {
    if (!gBird) return;
    const float h = gBirdHalf, s = gShakeAmount;
    queueEmblemPart(place(Bird, h == 180 && s == 0, Gfx::korvanthLogoBird, kCentreX - h + s, kCentreY - h + s,
                          kCentreX + h - s, kCentreY + h - s, 255, 255, 255, 255, 0));
    gBirdHalf = h * 1.1f;
    if (gBirdHalf > 180) {
        gBirdHalf = 180;
        gSwordLeft = true;
        playOnce(BirdThump, Sfx::thump, 24000, 255);
        playOnce(BirdWhip, Sfx::whip, 32000, 200);
    }
}

// One sword flying in from below, turning, until it rests beside the bird.
// side is -1 for the left sword (its glow box is shifted left) and +1 for the right.
void drawSword(Sword& w, int side, float drawnAngle) {
    const float cx = w.x + kCentreX, cy = w.y + kCentreY, z = w.size, s = gShakeAmount;
    const float dx = 34.0f * float(side);
    const float glow = std::min(gGlowAlpha * 1.2f, 255.0f);
    const bool resting = w.spin == 0 && s == 0;
    const float glowHalf = (z - s) + 57, swordHalf = z - s;
    const Placed turnedGlow = place(side < 0 ? LeftGlow : RightGlow, resting, Gfx::korvanthLogoSwordGlow,
                                    cx + dx - glowHalf, cy - glowHalf, cx + dx + glowHalf, cy + glowHalf, 255, 64, 0,
                                    255, drawnAngle);
    queueEmblemPart(fade(side < 0 ? LeftGlowFaded : RightGlowFaded, turnedGlow, byte(glow)));
    queueEmblemPart(place(side < 0 ? LeftSword : RightSword, resting, Gfx::korvanthLogoSword, cx + dx - swordHalf,
                          cy - swordHalf, cx + dx + swordHalf, cy + swordHalf, 255, 255, 255, 255, drawnAngle));
}

void restOrFly(Sword& w, float restX) {
    if (w.size >= 230) {
        w.size = 230;
        w.x = restX;
        w.y = 5;
        w.spin = 0;
    } else {
        w.x *= 0.87f;
        w.y *= 0.8f;
        w.spin *= 0.85f;
        w.size *= 1.1f;
    }
}

void drawSwordLeft() {
    if (!gSwordLeft) return;
    drawSword(gSwordL, -1, wrapDegrees(gSwordL.angle + gSwordL.spin));
    if (gSwordL.size > 180) {
        gSwordRight = true;
        playOnce(SwordWhip, Sfx::whip, 32000, 200);
    }
    if (gSwordL.size > 160) playOnce(SwordLeft, Sfx::sword, 34000, 200);
    restOrFly(gSwordL, 18);
}

void drawSwordRight() {
    if (!gSwordRight) return;
    drawSword(gSwordR, 1, wrapDegrees(gSwordR.angle - gSwordR.spin));
    if (gSwordR.size > 188) {
        gFighter = true;
        playOnce(Swoosh, Sfx::swoosh, -1, 255);
    }
    if (gSwordR.size > 160) playOnce(SwordRight, Sfx::sword, 34000, 200);
    restOrFly(gSwordR, -18);
}

void drawFighter() {
    if (!gFighter) return;
    const float y = gFighterY, f = gFighterSize;
    const float x1 = kCentreX - f - 84, y1 = kCentreY + y - f - 134, x2 = kCentreX + f + 84, y2 = kCentreY + y + f + 34;
    const bool resting = y == 0 && f == 0;
    queueEmblemPart(place(FarShadow, resting, Gfx::korvanthLogoFightershadow, x1 + 15, y1 + 15, x2 + 15, y2 + 15, 255,
                          255, 255, 140, 0));
    queueEmblemPart(place(NearShadow, resting, Gfx::korvanthLogoFightershadow, kCentreX - f - 75 + 8,
                          kCentreY + y - f - 125 + 8, kCentreX + f + 75 + 8, kCentreY + y + f + 25 + 8, 255, 255, 255,
                          200, 0));
    queueEmblemPart(place(Fighter, resting, Gfx::korvanthLogoFighter, x1, y1, x2, y2, 255, 255, 255, 255, 0));
    gFlareSize = std::min(gFlareSize * 1.2f, 300.0f);
    if (gFighterY <= 0) return;
    gFighterY *= 0.8f;
    gFighterSize *= 0.8f;
    if (gFighterY < 5) {
        gShakeAmount = 100;
        gShake = true;
        gFighterY = gFighterSize = 0;
        playOnce(Metal, Sfx::metal, -1, 255);
    }
    if (gFighterY < 10) gLogo = true;
}

void shake() {
    if (!gShake) return;
    gShakeAmount *= 0.6f;
    if (gShakeAmount < 1) {
        gShakeAmount = 0;
        gShake = false;
        gIdle = true;
    }
}

// A software renderer turns each flare as two textured triangles, each
// through a scratch surface as large as the glow target it goes to, at a
// fifth of the frame's cost. Those targets are small, a quarter or an eighth
// of the screen each way, so there the flares are turned here instead: each
// target pixel takes the nearest pixel of each flare under its centre,
// added, as the triangles do, and the sum goes to the target in one upload.

// The pixels of a kept flare, read back once each time it is made.
struct FlarePixels {
    const Graphic* kept = nullptr;
    uint32_t drawings = 0;
    int w = 0, h = 0;
    std::vector<uint64_t> lanes;   // blue, green and red of each, spread (see spread)
};
FlarePixels gFlarePixels[5];
bool gFlaresTurnedHere = false;   // the last frame's were

bool readFlare(Graphic* kept, FlarePixels& out) {
    if (out.kept == kept && out.drawings == kept->drawings && !out.lanes.empty()) return true;
    out = FlarePixels{};
    SDL_Surface* read = Graphic::readTexture(kept->texture, nullptr);
    SDL_Surface* plain = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_XRGB8888) : nullptr;
    SDL_DestroySurface(read);
    if (!plain) return false;
    out.w = plain->w;
    out.h = plain->h;
    out.lanes.resize(size_t(out.w) * size_t(out.h));
    for (int y = 0; y < out.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(plain->pixels) + y * plain->pitch);
        for (int x = 0; x < out.w; ++x) out.lanes[size_t(y) * size_t(out.w) + size_t(x)] = spread(row[x] & 0xFFFFFFu);
    }
    SDL_DestroySurface(plain);
    out.kept = kept;
    out.drawings = kept->drawings;
    return true;
}

struct TurnedFlare {
    const FlarePixels* pixels;
    float x1, y1, x2, y2, degrees;
    int weight[3] = {256, 256, 256};   // of red, green and blue, in 256ths
};

// The first and one past the last i at which from + i * step lies in [0, 1).
void insideRange(float from, float step, int count, int& first, int& end) {
    if (step == 0) {
        if (from < 0 || from >= 1) end = first;
        return;
    }
    float a = (0 - from) / step, b = (1 - from) / step;
    if (a > b) std::swap(a, b);
    // Clamped first: a step near nothing puts the ends far past any int.
    const float limit = float(count) + 1;
    first = std::max(first, int(std::ceil(std::clamp(a, -1.0f, limit))));
    end = std::min(end, std::min(count, int(std::ceil(std::clamp(b, -1.0f, limit)))));
}

// A texel's lanes weighed by 256ths, each lane its own weight.
uint64_t weighed(uint64_t t, const int (&weight)[3]) {
    constexpr uint64_t kBlue = 0xFFFF, kGreen = kBlue << 16, kRed = kBlue << 32;
    const uint64_t v = (t & kRed) * uint64_t(weight[0]) + (t & kGreen) * uint64_t(weight[1]) +
                       (t & kBlue) * uint64_t(weight[2]);
    return (v >> 8) & 0x00FF00FF00FF00FFull;
}

// Adds one flare, placed over (x1, y1)-(x2, y2) (swapped corners mirror it)
// and turned about its centre, to the sums of each channel.
void addTurnedFlare(const TurnedFlare& f, Sums& sums) {
    const float w = f.x2 - f.x1, h = f.y2 - f.y1;
    if (w == 0 || h == 0) return;
    const float cx = (f.x1 + f.x2) * 0.5f, cy = (f.y1 + f.y2) * 0.5f;
    const float rad = f.degrees * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const int tw = f.pixels->w, th = f.pixels->h;
    const uint64_t* texels = f.pixels->lanes.data();
    const bool plain = f.weight[0] == 256 && f.weight[1] == 256 && f.weight[2] == 256;
    const float scale = float(sums.scale);
    // From the screen to the flare's own axes, in parts of its width and
    // height; along a row in texels, 16 bits of them fraction.
    const float du = c * scale / w, dv = s * scale / h;
    const float dx0 = 0.5f * scale - cx;
    const auto fixed = [](float v) { return int32_t(std::lround(v * 65536.0f)); };
    const int32_t stepX = fixed(du * float(tw)), stepY = fixed(dv * float(th));
    for (int j = 0; j < sums.h; ++j) {
        const float dy = (float(j) + 0.5f) * scale - cy;
        const float u0 = (dx0 * c - dy * s) / w + 0.5f, v0 = (dx0 * s + dy * c) / h + 0.5f;
        int first = 0, end = sums.w;
        insideRange(u0, du, sums.w, first, end);
        insideRange(v0, dv, sums.w, first, end);
        if (first >= end) continue;
        int32_t tx = fixed((u0 + float(first) * du) * float(tw)), ty = fixed((v0 + float(first) * dv) * float(th));
        uint64_t* row = sums.lanes.data() + size_t(j) * size_t(sums.w);
        for (int i = first; i < end; ++i, tx += stepX, ty += stepY) {
            // Rounding at the ends of the range may step a hair outside.
            const int x = std::clamp(tx >> 16, 0, tw - 1), y = std::clamp(ty >> 16, 0, th - 1);
            const uint64_t t = texels[size_t(y) * size_t(tw) + size_t(x)];
            row[i] += plain ? t : weighed(t, f.weight);
        }
    }
}

// Puts the sums, each held at 255, into target (their size, 8 bits a
// channel) in place of all it holds; false, with nothing changed, where the
// format does not allow it.
bool uploadFlareSums(SDL_Texture* target, const Sums& sums) {
    const auto format = SDL_PixelFormat(Graphic::textureFormat(target));
    const SDL_PixelFormatDetails* d = SDL_GetPixelFormatDetails(format);
    if (!d || d->bytes_per_pixel != 4 || d->Rbits != 8 || d->Gbits != 8 || d->Bbits != 8) return false;
    static std::vector<uint32_t> pixels;
    pixels.resize(sums.lanes.size());
    GlowSums::toPixels(sums.lanes.data(), pixels.data(), int(pixels.size()), d->Rshift, d->Gshift, d->Bshift, d->Amask);
    return SDL_UpdateTexture(target, nullptr, pixels.data(), int(sizeof(uint32_t)) * sums.w);
}

// Turns the flares into the pass's target, or into the glow pass's sums
// while it sums (the eighth-size ones stretched as the renderer stretches
// their target); false, with nothing drawn, where they must go through the
// renderer.
bool turnFlaresHere(const GlowPass& pass, const TurnedFlare* flares, int count, int scale) {
    static_assert(kFlareScale == 2 * kGlowScale);
    if (scale == kGlowScale && gSumming) {
        for (int k = 0; k < count; ++k) addTurnedFlare(flares[k], gGlowSums);
        return true;
    }
    static Sums sums[2] = {{800 / kFlareScale, 600 / kFlareScale, kFlareScale},
                           {800 / kGlowScale, 600 / kGlowScale, kGlowScale}};
    Sums& to = sums[scale == kFlareScale ? 0 : 1];
    to.clear();
    for (int k = 0; k < count; ++k) addTurnedFlare(flares[k], to);
    if (scale == kFlareScale && gSumming) {
        GlowSums::addDoubled(to, gGlowSums);
        return true;
    }
    return uploadFlareSums(pass.target, to);
}

// The sweep's flares are tinted and faded anew each frame: they are kept at
// their pictures' own size with their alpha in their colour, and the tint
// and fade are weights of the turning here.
KeptPicture gSweepPictures[2];
FlarePixels gSweepPixels[2];
bool gSweepTurnedHere = false;   // the last frame's was

struct SweepFlare {
    Graphic* g;
    float half;
    int red;
    uint8_t alpha;
    float angle;
};

// The sweep's flares turned into the glow pass's target, which they are the
// first to go to; false, with nothing drawn, where they must go through the
// renderer.
bool turnSweepHere(const GlowPass& pass, const SweepFlare (&flares)[3], float x, float y) {
    if (!pass.target || !Title::flaresTurnedHere || !Graphic::softwareRenderer(pass.renderer)) return false;
    TurnedFlare turned[3];
    int count = 0;
    for (const SweepFlare& f : flares) {
        if (f.alpha == 0 || f.red <= 0 || !f.g) continue;
        const int slot = f.g == Gfx::flare[5] ? 0 : 1;
        const KeptPicture::Recipe recipe{f.g->width * kGlowScale, f.g->height * kGlowScale, 0, 0, 0,
                                         255, 255, 255, 255, true};
        Graphic* kept = gSweepPictures[slot].get(f.g, recipe);
        if (!kept || !readFlare(kept, gSweepPixels[slot])) return false;
        TurnedFlare& t = turned[count++];
        t = {&gSweepPixels[slot], float(int(x - f.half)), float(int(y - f.half)), float(int(x + f.half)),
             float(int(y + f.half)), f.angle};
        t.weight[0] = (std::min(f.red, 255) * int(f.alpha) * 256 + 32512) / 65025;
        t.weight[1] = t.weight[2] = 0;
    }
    // What is queued for the target (its clearing) is done before the
    // upload takes its place.
    SDL_FlushRenderer(pass.renderer);
    return count == 0 || turnFlaresHere(pass, turned, count, kGlowScale);
}

void drawSweep(const GlowPass& pass) {
    const float x = gSweepX, y = gSweepY;
    const uint8_t a = byte(gSweepAlpha);
    const SweepFlare flares[3] = {
        {Gfx::flare[5], 400, gSweepRed, a, gSweepAngle[0]},
        {Gfx::flare[8], 560, gSweepRed / 2, byte(gSweepAlpha * 0.25f), gSweepAngle[1]},
        {Gfx::flare[8], 720, gSweepRed / 4, byte(gSweepAlpha * 0.125f), gSweepAngle[2]},
    };
    gSweepTurnedHere = turnSweepHere(pass, flares, x, y);
    for (const SweepFlare& f : flares) {
        if (gSweepTurnedHere || f.alpha == 0 || f.red <= 0) continue;   // additive: nothing to see
        rendererDraws();
        DrawGraphicTinted(f.g, int(x - f.half), int(y - f.half), int(x + f.half), int(y + f.half),
                          byte(float(f.red)), 0, 0, f.alpha, f.angle);
    }
    for (int k = 0; k < 3; ++k) gSweepAngle[k] = wrapDegrees(gSweepAngle[k] + gSweepSpin[k]);
    gSweepX += 10;
    gSweepAlpha += gSweepFade;
    if (gSweepAlpha > 255) {
        gSweepAlpha = 255;
        gSweepFade = -6.375f;
    } else if (gSweepAlpha < 0) {
        gSweepAlpha = 0;
        gSweepFade = 0;
    }
    if (gSweepX > 800) gSweep = false;
}

void moveLogo(const GlowPass& pass) {
    if (gLogo) {
        gLogoOffset -= int(gLogoSpeed);
        gLogoSpeed *= 1.05f;
        if (gLogoOffset < 0) {
            gLogoOffset = 0;
            gLogoSpeed = 0;
            playOnce(LogoLand, Sfx::thumpBig, -1, 255);
            startSweep(255);
        }
        if (gLogoOffset < 500) playOnce(Coming, Sfx::coming, 32000, 255);
    }
    gGlowY = 155 - gLogoOffset;
    gSweepY = float(gGlowY - 40);
    if (!gLogo) return;
    if (gSweep) drawSweep(pass);
    else if (RandomInt(0, 900) == 1) startSweep(255);
}

// Queued once the drawing is back on the frame, so the glow's kept picture
// is made at the frame's scale.
void queueLogo() {
    if (!gLogo) return;
    BlitClipped(53, 50 - gLogoOffset, Gfx::newlogo3, 0, 0, 693, 110);
    const float y = float(gGlowY - 200);
    const uint8_t red = byte(float(gSweepRed)), pulse = byte(gGlowPulse);
    // The glow is only ever added: it is kept with its alpha in its colour,
    // and each frame's pulse dims that colour.
    Graphic* glow = gKept[LogoGlow].get(Gfx::newlogo3GlowDranvik, {800, 400, 0, 0, 0, red, 0, 0, 255, true, {}, true});
    if (glow) QueueSprite(glow, 0, y, 800, y + 400, pulse, pulse, pulse, 255, 0);
    else QueueSprite(Gfx::newlogo3GlowDranvik, 0, y, 800, y + 400, red, 0, 0, pulse, 0);

}

void startSpark() {
    for (Spark& s : gSparks) {
        if (s.live) continue;
        s.live = true;
        s.x = kCentreX;
        s.y = kCentreY;
        s.alpha = RandomFloat(100, 150);
        s.fade = RandomFloat(2, 5);
        s.red = 255;
        s.green = RandomInt(0, 100);
        s.blue = RandomInt(0, 100);
        s.life = RandomFloat(100, 200);
        s.size = RandomFloat(50, 200);
        s.angle = RandomInt(0, 359);
        const float v = RandomFloat(2, 12);
        const int a = std::clamp(s.angle, 0, 359);
        s.vx = Stars::sinTable[a] * v;
        s.vy = -Stars::cosTable[a] * v;
        return;
    }
}

// A spark's size, turn and tint stay for its life, only its place and fade
// change: its turned picture is kept, and each frame is a faded copy of it
// rather than a turned quad.
KeptPicture gSparkPictures[Title::kSparkCount], gSparkParts[Title::kSparkCount];
KeptPixels gSparkPixels[Title::kSparkCount];

void drawSpark(int i, const Spark& s) {
    const int x1 = int(s.x - s.size), y1 = int(s.y - s.size), x2 = int(s.x + s.size), y2 = int(s.y + s.size);
    const float degrees = float(360 - s.angle), side = 2 * s.size;
    const float rad = degrees * 3.14159265f / 180.0f;
    const int box = int(std::ceil(side * (std::fabs(std::cos(rad)) + std::fabs(std::sin(rad))))) + 2;
    Graphic* kept = gSparkPictures[i].get(Gfx::flareStreak, {box, box, side, side, degrees, byte(float(s.red)),
                                                              byte(float(s.green)), byte(float(s.blue)), 255,
                                                              false, {}, true});
    if (!kept) {
        rendererDraws();
        DrawGraphicTinted(Gfx::flareStreak, x1, y1, x2, y2, byte(float(s.red)), byte(float(s.green)),
                          byte(float(s.blue)), byte(s.alpha), degrees);
        return;
    }
    float cx = float((x1 + x2 - box) / 2), cy = float((y1 + y2 - box) / 2);
    // The streak is thin: only the lit part of its turned box is blended.
    if (Graphic* trimmed = fadedPart(gSparkParts[i], kept, 255, false, cx, cy)) kept = trimmed;
    addGlow(kept, gSparkPixels[i], int(cx), int(cy), int(cx) + kept->width, int(cy) + kept->height, byte(s.alpha));
}

void sparks() {
    if (RandomInt(0, 100) <= 29) startSpark();
    for (Spark& s : gSparks) {
        if (!s.live) continue;
        s.life -= 1;
        if (s.life < 0) {
            s.live = false;
            continue;
        }
        s.alpha = std::max(s.alpha - s.fade, 0.0f);
        s.x += s.vx;
        s.y += s.vy;
    }
    // A spark keeps flying after it has faded out, and soon leaves the
    // screen: such sparks add nothing to the additive picture, so they are
    // not sent to the renderer at all.
    for (int i = 0; i < Title::kSparkCount; ++i) {
        const Spark& s = gSparks[i];
        if (s.live && byte(s.alpha) > 0 && s.x + s.size > 0 && s.x - s.size < 800 && s.y + s.size > 0 &&
            s.y - s.size < 600)
            drawSpark(i, s);
    }
}

// The flares keep their size and tint once the emblem rests, and only turn.
// A software renderer turns a picture as textured triangles, and for a
// tinted, faded one blends every pixel through a scratch surface; each is
// kept at the size it covers, with its tint and fade in its colour, so the
// triangles only copy and the adding needs no alpha.
KeptPicture gFlarePictures[5];
KeptPicture gBirdGlow;
KeptPixels gBirdGlowPixels;

void idleEffects(bool insideGlows) {
    const int m = int(gFlareSize);
    struct Piece {
        Graphic* g;
        int x1, y1, x2, y2;
        float turn;
    };
    // The third piece has its corners swapped, so it turns mirrored.
    const Piece pieces[5] = {
        {Gfx::flareAtmos, 380 - m, 280 - m, 420 + m, 320 + m, 1.2f},
        {Gfx::star1, 360 - m, 260 - m, 440 + m, 320 + m, 2.0f},
        {Gfx::star3, 420 - m, 320 - m, 380 + m, 280 + m, 3.2f},
        {Gfx::star2, 400 - m, 300 - m, 400 + m, 300 + m, -4.5f},
        {Gfx::flare[10], 340 - m, 240 - m, 460 + m, 360 + m, 5.2f},
    };
    // Only inside the quarter-size pass: drawn straight to the frame the
    // flares keep the frame's sharpness.
    const bool here = insideGlows && Title::flaresTurnedHere && Graphic::softwareRenderer(Graphic::renderer());
    GlowPass flares = insideGlows ? beginGlows(gFlares, kFlareScale, !here) : GlowPass{};
    Graphic* kept[5] = {};
    for (int k = 0; k < 5; ++k) {
        const Piece& p = pieces[k];
        const KeptPicture::Recipe recipe{std::abs(p.x2 - p.x1), std::abs(p.y2 - p.y1), 0, 0, 0, 255, 0, 0, 128, true};
        kept[k] = gFlarePictures[k].get(p.g, recipe);
    }
    TurnedFlare turned[5];
    bool ready = here && flares.target;
    for (int k = 0; ready && k < 5; ++k) {
        const Piece& p = pieces[k];
        ready = kept[k] && readFlare(kept[k], gFlarePixels[k]);
        turned[k] = {&gFlarePixels[k], float(p.x1), float(p.y1), float(p.x2), float(p.y2), gFlareAngle[k]};
    }
    gFlaresTurnedHere = ready && turnFlaresHere(flares, turned, 5, kFlareScale);
    if (!gFlaresTurnedHere) {
        if (here && flares.target) {
            SDL_SetRenderDrawColor(flares.renderer, 0, 0, 0, 255);
            SDL_RenderClear(flares.renderer);
        }
        for (int k = 0; k < 5; ++k) {
            const Piece& p = pieces[k];
            if (kept[k]) {
                // The first one goes onto the pass's fresh black, where a plain
                // copy of an opaque picture adds the same, without a scratch surface.
                if (k == 0 && flares.target) kept[k]->setAlphaMode(Graphic::Copy);
                DrawGraphicTinted(kept[k], p.x1, p.y1, p.x2, p.y2, 255, 255, 255, 255, gFlareAngle[k]);
            } else
                DrawGraphicTinted(p.g, p.x1, p.y1, p.x2, p.y2, 255, 0, 0, 128, gFlareAngle[k]);
        }
    }
    if (gFlaresTurnedHere && gSumming) {
        leaveGlows(flares);
    } else {
        rendererDraws();
        endGlows(flares, nullptr);
    }
    for (int k = 0; k < 5; ++k) gFlareAngle[k] = wrapDegrees(gFlareAngle[k] + pieces[k].turn);
    // The bird's glow is kept at the size it covers, its tint in it, so
    // only its fade is left to each frame.
    Graphic* birdGlow = gBirdGlow.get(Gfx::korvanthLogoBirdFlare, {460, 460, 0, 0, 0, 255, 0, 0, 255, false, {}, false});
    if (birdGlow) {
        addGlow(birdGlow, gBirdGlowPixels, 170, 125, 630, 585, byte(gGlowAlpha));
    } else {
        rendererDraws();
        DrawGraphicTinted(Gfx::korvanthLogoBirdFlare, 170, 125, 630, 585, 255, 0, 0, byte(gGlowAlpha), 0);
    }
    gGlowAlpha += gGlowSpeed;
    if (gGlowAlpha > 255 || gGlowAlpha < 50) {
        gGlowAlpha = std::clamp(gGlowAlpha, 50.0f, 255.0f);
        gGlowSpeed = -gGlowSpeed;
    }
    if (RandomInt(0, 200) == 2) gGlowSpeed = -RandomFloat(1, 4) / 1.5f;
    sparks();
}

void pulseLogoGlow() {
    gGlowPulse += gGlowPulseSpeed;
    if (gGlowPulse >= 255) {
        gGlowPulse = 255;
        gGlowPulseSpeed = -gGlowPulseSpeed;
    } else if (gGlowPulse < 150) {
        gGlowPulse = 150;
        gGlowPulseSpeed = -gGlowPulseSpeed;
    }
}

}  // namespace

void ScreenTitle() {
    if (Game::savedMode != -1) {
        Game::mode = Game::savedMode;
        Game::savedMode = -1;
    }
    Promotion::congratulations = false;
    // No black fill of its own: the frame driver has just cleared the frame
    // to the same opaque black, so a second fill would only cost time.
    DrawTitleBackground();
    DrawStars();
    DrawTitleExtra();
    const bool dialog = DialogIsOpen();
    if (gTitleStartIntro && !dialog) News::askAtTitle();
    if (DialogIsOpen()) {
        Game::infoPageSince = Game::now;
        Game::infoPageTimeout = 60000;
    } else if (gTitleStartIntro) {
        restartIntro();
    }
    const bool glows = gLogo || gIdle;
    GlowPass pass = glows ? beginGlows(gGlows, kGlowScale) : GlowPass{};
    startSums(pass);
    moveLogo(pass);
    if (gIdle) idleEffects(pass.target != nullptr);
    endGlows(pass, gGlowsStretched);
    queueLogo();
    drawSwordLeft();
    drawSwordRight();
    drawBird();
    drawFighter();
    shake();
    pulseLogoGlow();
    DrawTitleHints();
    if (*News::setting() == 2) News::drawLine();
    HideMenuButtons(MenuButtons::kPanel);
    DrawMenuButtons(MenuButtons::kBar);
}

void RestartTitleSweep() {
    gSweep = true;
    gSweepX = 0;
    gSweepAlpha = 0;
    gSweepFade = 6.375f;
    // Only the first of three draws is kept; the others count towards the
    // sum that keeps the sweep from being too dark to see.
    int sum = 0;
    do {
        gSweepRed = RandomInt(0, 255);
        const int second = RandomInt(0, 255);
        const int third = RandomInt(0, 255);
        sum = gSweepRed + second + third;
    } while (sum < 50);
    for (float& spin : gSweepSpin) spin = RandomFloat(-10, 10);
}

void DrawTitleHints() {
    if (uint32_t(Game::now) - uint32_t(gHintBlinkAt) > 450) {
        gHintBlink = !gHintBlink;
        gHintBlinkAt = Game::now;
    }
    if (DialogIsOpen()) return;
    if (Platform::touchInput()) {
        DrawTextMedium(Game::infoPage == 0 ? "TAP THE EMBLEM TO PLAY" : "TAP START TO PLAY", Text::kCentre, 558, 5);
        return;
    }
    if (!gHintBlink) return;
    const int device = Settings::getInt(Settings::inputDevice);
    const bool joystick = device == 1 || device == 2;
    DrawTextMedium(joystick ? "PRESS FIRE TO PLAY" : "PRESS SPACE TO PLAY", Text::kCentre, 558, 5);
}

namespace Title {

int liveSparks() {
    int n = 0;
    for (const Spark& s : gSparks) n += s.live;
    return n;
}
bool idle() { return gIdle; }
int logoOffset() { return gLogoOffset; }
bool sweeping() { return gSweep; }
int sweepRed() { return gSweepRed; }
int glowBandsAdded() { return gBandsAdded; }
bool glowsInBands = true;
bool flaresTurnedHere = true;
bool glowsAddedHere = true;
bool glowsWereAddedHere() { return gGlowsAddedHere; }
bool flaresWereTurnedHere() { return gFlaresTurnedHere; }
bool glowsSummedHere = true;
bool glowsWereSummedHere() { return gGlowsSummedHere; }
bool sweepWasTurnedHere() { return gSweepTurnedHere; }

void reset() {
    gTitleStartIntro = true;
    gBird = gSwordLeft = gSwordRight = gFighter = gLogo = gShake = gIdle = false;
    for (Spark& s : gSparks) s = Spark{};
    for (bool& armed : gArmed) armed = false;
    gSweep = false;
    gSweepRed = 255;
    const float angles[3] = {0, 130, 241}, spins[3] = {4.2f, 2.2f, 1.2f};
    for (int k = 0; k < 3; ++k) {
        gSweepAngle[k] = angles[k];
        gSweepSpin[k] = spins[k];
    }
    const float flares[5] = {23, 123, 223, 45, 80};
    std::copy(flares, flares + 5, gFlareAngle);
    gLogoOffset = 600;
    gGlowY = 163;
    gSweepY = 230;
    gGlowPulse = 0;
    gGlowPulseSpeed = 2;
    gHintBlink = false;
    gHintBlinkAt = 0;
    gBandsAdded = 0;
    glowsInBands = true;
    flaresTurnedHere = true;
    glowsAddedHere = true;
    glowsSummedHere = true;
    gGlowsSummedHere = false;
    gSumming = false;
    gFlaresTurnedHere = false;
    gSweepTurnedHere = false;
    gGlowsAddedHere = false;
}

}  // namespace Title
