/*
 * Moves and draws two star arrays: deep, projected from depth to the screen, and flat, which falls
 * down the play field. InitStarTables has to run before InitStarDrift, because the drift
 * velocities are read from the sine table it fills. UpdateStarfield and ScrollStars shift the deep
 * stars, and the sprite and pixel renderers then project them without changing them, whereas the
 * flat renderer also moves its stars as it draws. The drift velocities share storage with player
 * 0's star speeds, which also set the pixel count and the background's tint and scroll.
 */
#include "play/stars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL3/SDL_rect.h>

#include "game/game.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/layers.h"
#include "resources/settings.h"

void (*DrawStars)() = DrawStarsSprites;

namespace Stars {
int backgroundImage = 1;
float backgroundScroll = 0.0f;
float sinTable[360];
float cosTable[360];
float driftAngleX = 0, driftAngleY = 0, driftAngleZ = 0;
float driftTurnX = 0, driftTurnY = 0, driftTurnZ = 0;
float driftScaleX = 3, driftScaleY = 3, driftScaleZ = 3;
DeepStar deep[kCount];
FlatStar flat[kCount];

// These return references into player 0's record, so each write to a drift also changes the speed
// that DrawStarsPixelsMoving and DrawTitleBackground read.
float& driftX() { return Game::players[0].starDriftX; }
float& driftY() { return Game::players[0].starSpeedY; }
float& driftZ() { return Game::players[0].starSpeedZ; }

int countInUse() {
    // The range is tested on the float because converting an oversized float to int is undefined.
    // A setting of 2999.7 gives 2999, and 0.5 gives 0.
    const float n = Settings::getFloat(Settings::starCount);
    if (!(n >= 1)) return 0;  // also NaN
    return n >= float(kCount) ? kCount : int(n);
}
}  // namespace Stars

namespace {

using Stars::deep;
using Stars::flat;

bool paused() { return Game::phase == Game::Phase::Paused; }

// The drift moves a star that leaves the depth range to the far side of
// it: past the viewer it starts again at the back, past the back at the
// viewer. The warp's shifts keep the rest of the step (wrapDepth).
float recycleDepth(float depth) {
    if (depth > 2000) return 0;
    if (depth < 0) return 2000;
    return depth;
}
// A 0..2000 depth and a -5000..5000 plane coordinate, wrapped once.
float wrapDepth(float depth) {
    if (depth > 2000) return depth - 2000;
    if (depth < 0) return depth + 2000;
    return depth;
}
float wrapPlane(float v) {
    // One correction is enough while a step is at most 10000: 5003 becomes -4997. A longer step
    // could stay outside the range.
    if (v > 5000) return v - 10000;
    if (v < -5000) return v + 10000;
    return v;
}

// The drift velocity follows the sine of its angle; a full turn picks a
// new turning rate.
void turnDrift(float& angle, float& turn, float& drift) {
    angle += turn;
    // The order matters: a tiny negative angle plus 360 can round to exactly 360, which the next
    // test brings back to 0. Otherwise a backward turn wraps to just under 360 and keeps its rate.
    if (angle < 0) angle += 360;
    if (angle >= 360) {
        angle -= 360;
        turn = RandomFloat(-5, 5) / 25;
    }
    // The angle is cut to whole degrees, so 90.7 reads entry 90 and gives a drift of 1. The
    // velocity therefore stays within -1..1.
    drift = Stars::sinTable[std::clamp(int(angle), 0, 359)];
}

void startDrift(float& angle, float& turn, float& scale, float& drift) {
    angle = RandomFloat(0, 360);
    turn = RandomFloat(-5, 5) / 25;
    scale = 3;
    drift = Stars::sinTable[std::clamp(int(angle), 0, 359)];
}

void fillDeepStar(Stars::DeepStar& s) {
    s.depth = RandomFloat(0, 2000);
    s.x = RandomFloat(-5000, 5000);
    s.y = RandomFloat(-5000, 5000);
    // One draw picks the size band: about half the stars are small, and about 2 in 100 reach the
    // largest band, which takes an extra draw for its sprite.
    const int k = RandomInt(0, 100);
    s.sprite = Gfx::star1;
    if (k < 50)
        s.size = RandomFloat(1, 8);
    else if (k < 70)
        s.size = RandomFloat(8, 12);
    else if (k < 90)
        s.size = RandomFloat(12, 16);
    else if (k < 98)
        s.size = RandomFloat(16, 60);
    else {
        s.size = RandomFloat(60, 100);
        s.sprite = RandomInt(0, 2) == 1 ? Gfx::star3 : Gfx::star2;
    }
}

// The pixels go out in one call per shade: a frame holds a few hundred of
// them, and one call and one colour change each cost more than the drawing.
// Within a shade the stars keep their order; the farther shades go first,
// so where two stars fall on one pixel the nearer one shows.
void drawPixelStars(int count) {
    // Static storage keeps the large buffers off the stack. They hold kCount entries, so count
    // must not exceed that; both callers cap it.
    static SDL_FPoint points[Stars::kCount];
    static SDL_FPoint byShade[Stars::kCount];
    static uint8_t shades[Stars::kCount];
    int perShade[256] = {};
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Stars::DeepStar& s = deep[i];
        // Depth 0 is an ordinary value, since recycleDepth restarts stars there, and it would
        // otherwise divide by zero.
        const double z = s.depth == 0 ? 0.1 : double(s.depth);
        // Perspective about the centre 400, 300: a star at x 400 lands at 500 from depth 300 but
        // at 420 from depth 1500.
        const int x = int(double(s.x) * 75.0 / z + 400.0);
        const int y = int(double(s.y) * 75.0 / z + 300.0);
        if (x <= Render::clipLeft || x >= Render::clipRight || y <= Render::clipTop ||
            y >= Render::clipBottom)
            continue;
        // Depth 0 gives shade 255, 1000 gives 155 and 2000 gives 55. The clamp also keeps the
        // value usable as an index into perShade.
        const int shade = std::clamp(255 - int(s.depth * 0.1f), 0, 255);
        points[n] = {float(x), float(y)};
        shades[n] = uint8_t(shade);
        ++perShade[shade];
        ++n;
    }
    // A counting sort: start holds the first slot of each shade. With two stars of shade 55 and
    // three of shade 60, shade 55 starts at 0 and shade 60 at 2.
    int start[256];
    for (int b = 0, at = 0; b < 256; ++b) {
        start[b] = at;
        at += perShade[b];
    }
    // A second copy advances as the slots fill, because the drawing loop still needs the original
    // starts.
    int next[256];
    std::copy(start, start + 256, next);
    for (int k = 0; k < n; ++k) byShade[next[shades[k]]++] = points[k];
    for (int b = 0; b < 256; ++b) {
        if (perShade[b] == 0) continue;
        const float v = float(b) / 255.0f;
        Platform::drawPixels(byShade + start[b], perShade[b], v / 2, v / 2, v, 1);
    }
}

bool fullWidthPhase(int phase) {
    switch (phase) {
        case 1:
        case Game::Phase::Title:
        case Game::Phase::GameOver:
        case 7:
        case Game::Phase::NameEntry:
        case Game::Phase::InputConfig:
        case Game::Phase::MissionComplete:
            return true;
        default:
            return false;
    }
}

// An image number outside 1..5 yields null; DrawTitleBackground then draws nothing but still
// advances the scroll.
Graphic* backgroundPicture() {
    switch (Stars::backgroundImage) {
        case 1:
            return Gfx::stars1;
        case 2:
            return Gfx::stars2;
        case 3:
            return Gfx::stars3;
        case 4:
            return Gfx::stars4;
        case 5:
            return Gfx::stars5;
        default:
            return nullptr;
    }
}

// The two copies change only with the phase's width and the tint, yet
// drawn as tinted stretches over the frame's edge a software renderer
// scales each into a scratch surface of its own every frame. So the
// picture is kept at its shown size and tint, and copied.
KeptPicture gBackground;

void drawBackgroundCopies(Graphic& picture, float left, float right, uint8_t red, uint8_t green,
                          uint8_t blue) {
    // The copies meet at the scroll position: at 150 they span -450..150 and 150..750, which
    // together cover the 600 rows of the screen.
    const float scroll = Stars::backgroundScroll;
    const KeptPicture::Recipe recipe{int(right - left), 600, 0, 0, 0, red, green, blue};
    if (Graphic* kept = gBackground.get(&picture, recipe)) {
        const float w = float(kept->width), h = float(kept->height);
        kept->stretchAlphaRect(0, 0, w, h, left, scroll - 600, right, scroll, 1, 0);
        kept->stretchAlphaRect(0, 0, w, h, left, scroll, right, scroll + 600, 1, 0);
        return;
    }
    // Without a kept picture the tint is set on the source itself, so it must go back to white
    // after both copies or later draws would inherit it.
    picture.setBlitColor(float(red) / 255, float(green) / 255, float(blue) / 255, 1);
    const float w = float(picture.width), h = float(picture.height);
    picture.stretchAlphaRect(0, 0, w, h, left, scroll - 600, right, scroll, 1, 0);
    picture.stretchAlphaRect(0, 0, w, h, left, scroll, right, scroll + 600, 1, 0);
    picture.setBlitColor(1, 1, 1, 1);
}

// One flat star of the play field: its warp streak, the star, its fall.
void drawFlatStar(Stars::FlatStar& s, float v, bool malfunction) {
    // Up to speed 30 both factors are 1 and the star is white. At 120, f is 0.25 and g 0.75, so
    // green and blue fade and the streak reddens sooner than the star.
    const float f = std::min(1.0f / (v / 30.0f), 1.0f);
    const float g = std::min(f + 0.5f, 1.0f);
    const float length = 0.25f * v;
    float angle = 0;
    if (malfunction) {
        // About one star in twenty is left out of a malfunction frame, which makes the field
        // flicker. The early return also skips its movement.
        if (RandomInt(0, 100) >= 95) return;
        angle = RandomFloat(0, 360);
    }
    const float scale = 0.09f / (s.depth / 1.2f) + 0.057f;
    // The scale test admits depths below about 4, and the first test asks for more speed the
    // deeper the star is: at depth 2 a streak appears above roughly 11.9.
    if (Gfx::flareStreak && (1.4f / s.depth) * (v / 8.3f) > 1 && scale > 0.084f) {
        Graphic& streak = *Gfx::flareStreak;
        const float hw = float(streak.width) / 2, hh = float(streak.height) / 2;
        streak.setBlitColor(1, f, f, 1);
        streak.stretchAlphaRect(0, 0, float(streak.width), float(streak.height),
                                s.x - length / 2 + hw, s.y - 8 * length + hh, s.x + length / 2 + hw,
                                s.y + 3 * length + hh, 1, angle + 180);
    }
    if (Gfx::star2) {
        Graphic& star = *Gfx::star2;
        if (malfunction) {
            const float r = 0.5f + RandomFloat(0, 0.5f);
            const float b = 0.2f + RandomFloat(0, 0.4f);
            star.setBlitColor(r, 0, b, 1 - s.depth / 16);
        } else {
            star.setBlitColor(1, g, g, 1);
        }
        star.blitAlphaRectFx(0, 0, float(star.width), float(star.height), short(int(s.x)),
                             short(int(s.y)), angle, scale, std::min(1 / s.depth + 0.177f, 1.0f));
    }
    if (malfunction) {
        // In a malfunction the stars recede as well. From 0.1 it takes about 275 draws to pass 16,
        // where the tint's alpha has reached zero, so the jump to a new place is not seen.
        s.depth += 0.058f;
        if (s.depth > 16) {
            s.x = RandomFloat(0, 800);
            s.y = RandomFloat(-150, 600);
            s.depth = 0.1f;
        }
    }
    // The fall depends on depth alone, about 1.16 at depth 1 and 0.07 at 16; v affects just the
    // tint and streak. A malfunction adds it twice, as the phase is then not Paused.
    const float fall = (1.4f / s.depth) * 0.83f;
    if (malfunction) s.y += fall;
    if (!paused()) s.y += fall;
    if (s.y > 640) {
        s.y = -50;
        s.x = RandomFloat(0, 800);
        s.depth = RandomFloat(1, 16);
    }
}

}  // namespace

void InitStarTables() {
    // The draw order is fixed: the network duel replays it on both devices.
    for (int i = 0; i < Stars::kCount; ++i) {
        flat[i].y = RandomFloat(-550, 600);
        flat[i].x = RandomFloat(0, 800);
        flat[i].depth = RandomFloat(1, 16);
        fillDeepStar(deep[i]);
    }
    for (int d = 0; d < 360; ++d) {
        const float a = float(d) * 0.017453292f;
        Stars::sinTable[d] = std::sin(a);
        Stars::cosTable[d] = std::cos(a);
    }
}

void InitStarDrift() {
    Stars::driftX() = RandomFloat(1, 8);
    Stars::driftY() = RandomFloat(1, 8);
    Stars::driftZ() = RandomFloat(1, 8);
    startDrift(Stars::driftAngleX, Stars::driftTurnX, Stars::driftScaleX, Stars::driftX());
    startDrift(Stars::driftAngleY, Stars::driftTurnY, Stars::driftScaleY, Stars::driftY());
    startDrift(Stars::driftAngleZ, Stars::driftTurnZ, Stars::driftScaleZ, Stars::driftZ());
    DrawStars = Settings::getInt(Settings::starStyle) != 0 ? DrawStarsPixels : DrawStarsSprites;
}

// Differs from the choice in InitStarDrift for a nonzero style: here it is the pixel renderer that
// depends on speed.
void SelectStarsAfterToggle() {
    DrawStars =
        Settings::getInt(Settings::starStyle) != 0 ? DrawStarsPixelsMoving : DrawStarsSprites;
}

void UpdateStarfield() {
    const int count = Stars::countInUse();
    // The velocities are read once and turned after the loop, so all stars in a step move alike
    // and the new values count from the next call.
    const float dx = Stars::driftX(), dy = Stars::driftY(), dz = Stars::driftZ();
    for (int i = 0; i < count; ++i) {
        Stars::DeepStar& s = deep[i];
        s.depth = recycleDepth(s.depth + dz);
        s.x = wrapPlane(s.x + dx);
        s.y = wrapPlane(s.y + dy);
    }
    turnDrift(Stars::driftAngleX, Stars::driftTurnX, Stars::driftX());
    turnDrift(Stars::driftAngleY, Stars::driftTurnY, Stars::driftY());
    turnDrift(Stars::driftAngleZ, Stars::driftTurnZ, Stars::driftZ());
}

// Applies one shift to the stars in use and leaves the drift angles alone. Keep depth shifts
// within 2000 and plane shifts within 10000, since each coordinate is wrapped once.
void ScrollStars(float x, float y, float depth) {
    const int count = Stars::countInUse();
    for (int i = 0; i < count; ++i) {
        Stars::DeepStar& s = deep[i];
        s.depth = wrapDepth(s.depth + depth);
        s.x = wrapPlane(s.x + x);
        s.y = wrapPlane(s.y + y);
    }
}

void DrawStarsSprites() {
    const int count = Stars::countInUse();
    for (int i = 0; i < count; ++i) {
        const Stars::DeepStar& s = deep[i];
        if (!s.sprite) continue;
        const float z = s.depth == 0 ? 1 : s.depth;
        // The size shrinks linearly to nothing at depth 2000 and is cut to a whole number: size 12
        // at depth 1000 gives 6/25, or 0.24. Results of 0 and 1 fall under the cutoff below.
        const float scale = float(int(s.size * (1 - z / 2000))) / 25;
        if (scale <= 0.05f) continue;
        Graphic& g = *s.sprite;
        const float x = s.x * 75 / z + 400, y = s.y * 75 / z + 300;
        const float w = float(g.width), h = float(g.height);
        // Off-screen stars are skipped before their place is narrowed to
        // the drawer's short coordinates.
        const float reach = std::max(w, h) * scale;
        if (x < -reach || x > 800 + reach || y < -reach || y > 600 + reach) continue;
        // Alpha falls with depth, from 155/255 near the viewer to 0 at 2000, so stars fade in at
        // the back.
        g.setBlitColor(0.5f, 0.75f, 1, float(155 - int(z * 0.0775f)) / 255);
        // Unturned, so a plain stretch about the star's centre: a software
        // renderer draws that several times faster than two triangles.
        const float cx = float(short(int(x - w / 2))) + w / 2,
                    cy = float(short(int(y - h / 2))) + h / 2;
        const float hw = w * scale / 2, hh = h * scale / 2;
        g.stretchAlphaRect(0, 0, w, h, cx - hw, cy - hh, cx + hw, cy + hh, 1, 0);
    }
    // The tint stays with the shared pictures, so it is reset for whoever draws them next.
    for (Graphic* g : {Gfx::star1, Gfx::star2, Gfx::star3})
        if (g) g->setBlitColor(1, 1, 1, 1);
}

void DrawStarsPixels() { drawPixelStars(Stars::countInUse()); }

void DrawStarsPixelsMoving() {
    const float v = Game::players[0].starSpeedY;
    if (v >= 8) return;
    // At speed 3, 3000 stars become 2970. A negative speed raises the count instead, to 3010 at
    // -1, which is why the call below caps it.
    const int count = int(float(Stars::countInUse()) * (1 - v / 300));
    if (count < 1) return;
    drawPixelStars(std::min(count, Stars::kCount));
}

void DrawStarsFlat() {
    const Player& p = Game::players[std::clamp(Game::current, 0, 3)];
    const float v = p.starSpeedY;
    const bool malfunction = Game::phase == Game::Phase::WarpMalfunction;
    const int count = Stars::countInUse();
    for (int i = 0; i < count; ++i) drawFlatStar(flat[i], v, malfunction);
    if (Gfx::star2) Gfx::star2->setBlitColor(1, 1, 1, 1);
    if (Gfx::flareStreak) Gfx::flareStreak->setBlitColor(1, 1, 1, 1);
}

void DrawTitleBackground() {
    if (Settings::getInt(Settings::background) != 1) return;
    Graphic* picture = backgroundPicture();
    const float v = Game::players[0].starSpeedY;
    if (picture) {
        const bool full = fullWidthPhase(Game::phase);
        const float left = full ? 0.0f : 64.0f, right = full ? 800.0f : 736.0f;
        int red = 60, green = 0, blue = 50;
        if (Game::phase != Game::Phase::WarpMalfunction) {
            const int brightness = Settings::getInt(Settings::backgroundBrightness);
            // Heat begins at speed 33 and adds red while taking green and blue: brightness 100 at
            // speed 60 gives 110, 90, 90. Capping it at 255 keeps the sum from overflowing.
            const int heat = v > 30 ? int((v - 30) / 3) : 0;
            red = std::clamp(brightness + std::min(heat, 255), 0, 255);
            green = blue = std::clamp(brightness - heat, 0, 255);
        }
        drawBackgroundCopies(*picture, left, right, uint8_t(red), uint8_t(green), uint8_t(blue));
    }
    // Pausing stops the scroll after the picture is drawn, so the background stays visible but
    // still.
    if (paused()) return;
    float scroll = Stars::backgroundScroll + v / 20;
    scroll = std::fmod(scroll, 600.0f);
    // fmod keeps the sign of its argument, so a negative speed needs this step to return to
    // 0..600.
    if (scroll < 0) scroll += 600;
    Stars::backgroundScroll = scroll;
}
