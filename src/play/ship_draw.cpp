/*
 * Draws the player ships with their effects and keeps the animation state between frames.
 * DrawPlayer() chooses the players and sets Game::current, drawCurrent() applies the mirror
 * effect, and DrawShip() paints flame, scoop, hull, glints, warp streaks, shield and countdown
 * bars in that order. The helpers share file-level state: gBarX is set for a ship and moves left
 * with every bar, and gShipX and gShipY must be set before the glints are drawn. Drawing also
 * changes the game, since the warp moves the ships vertically and an expired mirror effect is
 * ended here.
 */
#include "play/ship_draw.h"

#include <algorithm>
#include <cstdint>

#include "game/game.h"
#include "game/game_state.h"
#include "play/hooks.h"
#include "platform/platform.h"
#include "play/flares.h"
#include "play/hud.h"
#include "play/pickups.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/news_setting.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "game/hooks.h"

namespace ShipDraw {
// Compared with a random number from 0 to 100, so 60 starts new streaks on roughly 60 percent of
// calls. At 0 running streaks are not drawn either.
int streakLevel = 0;
}  // namespace ShipDraw

namespace {

// One slot of a fixed pool. A dySpeed of exactly 0 marks a flash that stays in place and fades;
// any other value marks a streak that falls and widens.
struct Streak {
    bool active;
    // Added on both sides of the 40 pixel ship: a dx of 20 gives a sprite 80 wide.
    float dx;  // sideways spread
    float dxSpeed;
    int r, g, b;
    float alpha;
    float fade;     // alpha lost per frame
    float dy;       // vertical offset
    float dySpeed;  // 0 for a flash
};

constexpr int kStreaks = 12;

// Engine glint places by bank column.
constexpr int kGlintP1A[11] = {7, 7, 6, 5, 4, 3, 3, 2, 2, 2, 2};
constexpr int kGlintP1B[11] = {37, 37, 37, 37, 36, 36, 35, 35, 34, 33, 33};
constexpr int kGlintP1C[11] = {19, 19, 19, 19, 20, 20, 21, 21, 21, 23, 23};
// The second ship's glints also shift vertically with the bank, so they have y tables, while the
// first ship uses fixed rows 16 and 20.
constexpr int kGlintP2AX[11] = {8, 8, 7, 6, 5, 5, 5, 4, 5, 5, 5};
constexpr int kGlintP2AY[11] = {4, 4, 4, 4, 4, 4, 3, 3, 3, 2, 2};
constexpr int kGlintP2BX[11] = {33, 34, 34, 34, 34, 33, 33, 32, 31, 31, 30};
constexpr int kGlintP2BY[11] = {2, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5};
constexpr int kGlintP2CX[11] = {8, 8, 7, 6, 5, 5, 5, 5, 5, 5, 5};
constexpr int kGlintP2CY[11] = {21, 21, 21, 21, 21, 22, 22, 22, 22, 23, 23};
constexpr int kGlintP2DX[11] = {33, 33, 34, 33, 33, 33, 33, 32, 32, 31, 31};
constexpr int kGlintP2DY[11] = {23, 23, 22, 22, 22, 22, 21, 21, 21, 21, 21};

// Counted in DrawShip() calls that reach the glints, not in time. A glint restarts when its
// countdown drops below 0, so 300 means every 301st call.
constexpr int kGlintRestart[4] = {300, 200, 200, 300};
// Values above 255 hold the glint at its full brightness for some calls before it starts to fade.
constexpr int kGlintStrength[4] = {1000, 800, 1500, 1300};

// Countdown bar icons in the div sheet, all at source row 182.
struct Icon {
    int sx, w, h;
};
constexpr Icon kScoopIcon = {96, 5, 5};
constexpr Icon kShieldIcon = {80, 6, 6};
constexpr Icon kTimes2Icon = {48, 6, 5};
constexpr Icon kTimes5Icon = {64, 6, 5};
constexpr Icon kDrunkIcon = {32, 5, 8};
constexpr Icon kMirrorIcon = {112, 6, 5};

// Where the next countdown bar goes. DrawShip() sets it anew for each ship.
int gBarX = 0;
// By slot parity and twin; the flares spawned for them follow these cells.
int gFlameX[2][2] = {};
int gScoopX[2][2] = {};
// Earliest time for the next batch of flares. The mirror twin has its own entry, so the first
// ship's batch does not use up the twin's turn in the same frame.
int gFlameAt[2][2] = {};
int gScoopAt[2][2] = {};
int gShipX = 0, gShipY = 0;
int gGlintCountdown[4] = {1000, 1, 1000, 1};
int gGlint[4] = {};
float gShieldAngle = 0;
Streak gStreaks[kStreaks] = {};

// The unsigned comparison keeps the order right when the millisecond clock passes the largest
// signed int. A time equal to now is not yet past.
bool before(int at) { return uint32_t(at) < uint32_t(Game::now); }
bool paused() { return Game::phase == Game::Phase::Paused; }
bool flareEffects() { return Settings::getInt(Settings::flareEffects) != 0; }
// Clamps before the cast, because converting a float outside the byte's range is undefined. The
// shield tint relies on this when its fade exceeds the colour.
uint8_t byteOf(float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); }

// Draws one icon with its bar and moves gBarX 7 to the left, so bars line up in the order of the
// calls.
void countdownBar(const Player& p, int until, const Icon& icon) {
    const int baseY = int(p.y + 25);
    BlitClipped(gBarX - 9, baseY + 2, Gfx::div, icon.sx, 182, icon.w, icon.h);
    gBarX -= 7;
    const float remaining = float(until - Game::now);
    // The max avoids a division by zero when the power-up time is 0. With 20 seconds and 10 left,
    // the height is 10000 / 20000 * 22 = 11.
    const float full = float(std::max(1, p.powerupSeconds)) * 1000;
    // Kept inside the sheet: a timer set past the power-up time would reach above it.
    const int h = std::min(181, int(remaining / full * 22.0f));
    // The cast truncates towards zero, so a timer that has just run out still gives 0 and a bar
    // one row high. The place to the left is already taken up by then.
    if (h < 0) return;
    BlitClipped(gBarX, baseY - h, Gfx::div, 64, 181 - h, 2, h + 1);
}

// Gives the flares both the present x and the address of the cell, so the cell must outlive this
// call; callers pass file-level storage.
void spawnFlames(const Player& p, int* cell, bool one) {
    for (int i = 0; i < 5; ++i) {
        const int y = int(p.y) + 26 + RandomInt(0, 8);
        const float size = RandomFloat(20, 28);
        const float shrink = one ? -RandomFloat(1.2f, 3.6f) : -RandomFloat(0.8f, 2.6f);
        const float rotation = RandomFloat(0, 359);
        const float spin = RandomFloat(0, 30) - 15;
        const int direction = RandomInt(170, 190);
        const int green = one ? RandomInt(0, 150) : RandomInt(0, 100);
        const int blue = one ? RandomInt(0, 55) : RandomInt(0, 150);
        const float life = RandomFloat(1, 2) * 3;
        const float speed = RandomFloat(7.2f, 15);
        SpawnFlare(Gfx::flare[one ? 12 : 25], *cell, y, size, shrink, rotation, spin, direction,
                   255, green, blue, 255, life, speed, -1, -0.01f, 0, cell, nullptr, 1);
    }
}

void drawFlame(Player& p, int parity, int twin) {
    const bool one = Game::current == 0;
    if (flareEffects()) {
        if (!paused() && before(gFlameAt[parity][twin])) {
            // The test is strict: a batch at 1000 sets 1002, and the next can come at 1003 at the
            // earliest.
            gFlameAt[parity][twin] = Game::now + 2;
            spawnFlames(p, &gFlameX[parity][twin], one);
        }
        // Returns even when no batch was due, so the sprite flame below never mixes with the
        // flares.
        return;
    }
    if (!paused()) {
        // Cycles through ten frames, each 16 wide in the sheet. It advances once per drawn ship,
        // so twice a frame while the mirror twin is shown.
        p.flameFrame += 1;
        if (p.flameFrame >= 10) p.flameFrame = 0;
    }
    BlitClipped(int(p.x) + 12, int(p.y) + 21, Gfx::figterfire2, int(p.flameFrame) * 16, 0, 16, 25);
}

void drawScoop(const Player& p, int parity, int twin) {
    countdownBar(p, p.scoopUntil, kScoopIcon);
    const bool one = Game::current == 0;
    if (flareEffects()) {
        // The countdown bar is already drawn at this point and stays visible during a pause.
        if (paused() || !before(gScoopAt[parity][twin])) return;
        gScoopAt[parity][twin] = Game::now + 5;
        int* cell = &gScoopX[parity][twin];
        const int y = int(p.y) + RandomInt(0, 8);
        const float grow = RandomFloat(6, 6.5f);
        int r = 0, g = 0, b = 0;
        if (one) {
            r = RandomInt(0, 255);
            g = RandomInt(100, 255);
        } else {
            g = RandomInt(100, 255);
            b = RandomInt(0, 255);
        }
        const float life = RandomFloat(2.7f, 3) * 7;
        const float speed = RandomFloat(4.5f, 5);
        SpawnFlare(Gfx::flareScoop, *cell, y, 5.0f, grow, 0, 0, 0, r, g, b, 1000, life, speed, -1,
                   0, 0, cell, nullptr, 0);
        return;
    }
    const int x = int(p.x), y = int(p.y);
    for (Pickups::ScoopSpark& s : Pickups::scoopSparks) {
        // A spark is drawn on the call that brings its wait to 0. A new wait of 1 shows it again
        // on the next call, a wait of 2 skips one.
        if (--s.blinkWait > 0) continue;
        s.blinkWait = RandomInt(0, 2) + 1;
        const int h = int(s.height);
        // The beam is two halves that meet near the ship's middle. As h grows they get wider and
        // start higher, and the right half takes the last h columns of its 128 wide strip so that
        // its outer edge stays whole.
        BlitClipped(x + 20 - h, y - 2 * h, Gfx::div, s.column, 11, h, 10);
        BlitClipped(x + 19, y - 2 * h, Gfx::div, s.column + 128 - h, 11, h, 10);
    }
}

void glintSprite(int cx, int cy, int half, int r, int g, int b, int alpha) {
    QueueSpriteRotated(Gfx::flare[10], float(cx - half), float(cy - half), float(cx + half),
                       float(cy + half), uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(alpha), 0,
                       1.0f);
}

// Takes `step` off a glint's strength; the old strength.
int fadeGlint(int i, int step) {
    const int old = gGlint[i];
    gGlint[i] = std::max(0, old - step);
    return old;
}

// Runs the countdowns of all four glints, but fades and draws just the pair of the current player.
// The column must be 0 to 10, the size of the offset tables.
void drawGlints(int column) {
    for (int i = 0; i < 4; ++i) {
        if (--gGlintCountdown[i] < 0) {
            gGlintCountdown[i] = kGlintRestart[i];
            gGlint[i] = kGlintStrength[i];
        }
    }
    // During a pause the glints are neither drawn nor faded, though the countdowns above have
    // already moved.
    if (paused()) return;
    const int x = gShipX, y = gShipY;
    if (Game::current == 0) {
        if (gGlint[0] > 0) {
            const int old = fadeGlint(0, 100);
            // The limit of 356 keeps alpha within a byte, as 355 - 100 is 255. From 1000 the glint
            // stays at 255 until the strength is 300, then shows 200, 100 and 0.
            const int a = old < 356 ? gGlint[0] : 255;
            glintSprite(x + kGlintP1A[column], y + 16, 5, 255, 0, 0, a);
            glintSprite(x + kGlintP1B[column], y + 16, 5, 255, 0, 0, a);
        }
        if (gGlint[1] > 0) {
            const int old = fadeGlint(1, 200);
            // The same idea with steps of 200 and half the brightness: 800 gives 127, 127, 100 and
            // 0.
            const int a = old < 456 ? gGlint[1] / 2 : 127;
            glintSprite(x + kGlintP1C[column], y + 20, 10, 0, 255, 0, a);
        }
    } else if (Game::current == 1) {
        if (gGlint[2] > 0) {
            const int old = fadeGlint(2, 100);
            const int a = old < 356 ? gGlint[2] : 255;
            glintSprite(x + kGlintP2AX[column], y + kGlintP2AY[column], 5, 255, 0, 0, a);
            glintSprite(x + kGlintP2BX[column], y + kGlintP2BY[column], 5, 255, 0, 0, a);
        }
        if (gGlint[3] > 0) {
            const int old = fadeGlint(3, 200);
            const int a = old < 456 ? gGlint[3] : 255;
            glintSprite(x + kGlintP2CX[column], y + kGlintP2CY[column], 10, 255, 0, 128, a);
            glintSprite(x + kGlintP2DX[column], y + kGlintP2DY[column], 10, 255, 0, 128, a);
        }
    }
}

// Bounces a shield tint channel between 0 and 255.
void bounce(int32_t& value, int32_t& step) {
    // Stops at the limit and turns round: 235 with step 27 would be 262, so it becomes 255 and the
    // step -27.
    value += step;
    if (value > 255) {
        value = 255;
        step = -step;
    } else if (value < 0) {
        value = 0;
        step = -step;
    }
}

void drawShield(Player& p) {
    countdownBar(p, p.shieldUntil, kShieldIcon);
    const int remaining = p.shieldUntil - Game::now;
    // In the last five seconds green and blue drain away and the bubble turns red. With 2500 ms
    // left the fade is about 128, and at 0 it reaches 255.
    const float fade = remaining < 5000 ? 255 - remaining / 19.7f : 0;
    const int x = int(p.x), y = int(p.y);
    QueueSpriteRotated(Gfx::shieldNew, float(x - 6), float(y - 10), float(x + 44), float(y + 40),
                       255, byteOf(p.shieldGlowG - fade), byteOf(p.shieldGlowB - fade), 255, 0,
                       gShieldAngle);
    if (paused()) return;
    // Turn and tint advance once per drawn ship and stand still during a pause.
    gShieldAngle += 2.5f;
    if (gShieldAngle >= 360) gShieldAngle -= 360;
    bounce(p.shieldGlowG, p.shieldGlowStepG);
    bounce(p.shieldGlowB, p.shieldGlowStepB);
}

void drawTimers(const Player& p) {
    if (p.times2Until) countdownBar(p, p.times2Until, kTimes2Icon);
    if (p.times5Until) countdownBar(p, p.times5Until, kTimes5Icon);
    if (p.drunkUntil) countdownBar(p, p.drunkUntil, kDrunkIcon);
    if (p.mirrorUntil) countdownBar(p, p.mirrorUntil, kMirrorIcon);
}

// The current player's ship with the mirror rules: the frame in which the
// effect runs out shows no ship and puts the ship back at the steered x.
void drawCurrent() {
    Player& p = Game::players[Game::current];
    if (!p.mirrorUntil) {
        DrawShip(false);
        return;
    }
    if (before(p.mirrorUntil)) {
        p.x = p.mirrorX;
        p.mirrorUntil = 0;
        p.spareFlag = 0;
        return;
    }
    DrawShip(false);
    // DrawShip() reads its position from the record, so x is swapped for the twin and then put
    // back. The twin of a ship at 200 appears at 560; 760 is the sum of the field's two edges, so
    // the twin stays inside it too.
    const float x = p.x;
    p.x = 760 - x;
    DrawShip(true);
    p.x = x;
}

// Draws each active streak first and advances it afterwards, scaled by s, so a pause shows it
// unchanged.
void drawStreaks(float x, float y, float s) {
    const bool still = paused();
    for (Streak& k : gStreaks) {
        if (!k.active) continue;
        if (k.dySpeed != 0) {
            QueueSprite(Gfx::flare[23], x - k.dx, y - 70 + k.dy, x + 40 + k.dx, y + 57 + k.dy,
                        uint8_t(k.r), uint8_t(k.g), uint8_t(k.b), byteOf(k.alpha), 0);
            if (still) continue;
            k.dy += k.dySpeed * s;
            // Fading usually sets the lifetime: alpha 60 with a fade of 8 at normal scale ends
            // after eight calls. A streak that falls below 600 ends earlier.
            k.alpha -= k.fade * s;
            if (k.alpha < 0) k.active = false;
            k.dx += k.dxSpeed * s;
            if (int(k.dy) + y > 600) k.active = false;
        } else {
            QueueSprite(Gfx::flare2Alt, x - k.dx, y - 90, x + 40 + k.dx, y + 50, uint8_t(k.r),
                        uint8_t(k.g), uint8_t(k.b), byteOf(k.alpha), 0);
            if (still) continue;
            k.alpha -= k.fade * s;
            if (k.alpha < 0) k.active = false;
        }
    }
}

// Fills every free slot in one go, so the chance tested by the caller decides on a whole batch and
// not on one streak. Each field is set anew, since a slot keeps the values of its last use.
void startStreaks(const Player& w) {
    for (Streak& k : gStreaks) {
        if (k.active) continue;
        k.active = true;
        k.dy = 0;
        // 15 of the 128 possible values give a flash, about 12 percent.
        if ((RandomNext() & 127) <= 14) {
            k.dx = float(RandomInt(80, 130));
            k.dxSpeed = 0;
            k.r = RandomInt(0, 256);
            k.g = RandomInt(0, 256);
            k.b = RandomInt(0, 256);
            k.dySpeed = 0;
            k.alpha = 255;
            k.fade = float(RandomInt(5, 15));
            continue;
        }
        // While the warp accelerates, streaks start wider and a little brighter than at other
        // times.
        if (w.warpAccelFrames > 0) {
            k.dx = float(RandomInt(15, 50));
            k.alpha = 60;
        } else {
            k.dx = float(RandomInt(1, 30));
            k.alpha = 50;
        }
        k.dxSpeed = float(RandomInt(2, 6));
        k.r = RandomInt(100, 255);
        k.g = RandomInt(100, 255);
        k.b = RandomInt(100, 255);
        k.dySpeed = float(RandomInt(2, 5));
        k.fade = float(RandomInt(1, 8));
    }
}

// Moves every player record, not just the ship being drawn, so both stay level. The sign of dy
// decides whether limit is the upper or the lower stop.
void moveShips(float dy, float limit) {
    for (Player& p : Game::players)
        p.y = dy < 0 ? std::max(limit, p.y + dy) : std::min(limit, p.y + dy);
}

void drawExhaustGlow(float x, float y) {
    // Stacks 15 rectangles that each reach 8 further up and down, with alpha falling from 250 to
    // 40 of 255. The random edges change on every call and make the glow flicker.
    for (int k = 0; k < 15; ++k) {
        const float alpha = (250 - 15 * k) / 255.0f;
        const int left = RandomInt(0, 8);
        const int top = RandomInt(0, 8);
        const int right = RandomInt(0, 8);
        const int bottom = RandomInt(0, 8);
        float r = 0, g = 0, b = 0;
        if (Game::current == 0) {
            r = RandomInt(0, 256) / 255.0f;
        } else {
            g = RandomInt(0, 128) / 255.0f;
            b = RandomInt(0, 256) / 255.0f;
        }
        Platform::drawRect(x + k - left, y - 8 * k - top, x + 40 + k + right,
                           y + 27 + 8 * k + bottom, r, g, b, alpha);
    }
}

}  // namespace

namespace ShipDraw {

void reset() {
    gBarX = 0;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            gFlameX[i][j] = gScoopX[i][j] = gFlameAt[i][j] = gScoopAt[i][j] = 0;
    gShipX = gShipY = 0;
    // Has to match the initial values of gGlintCountdown, so that a new game shows the same glint
    // timing as a fresh start.
    const int countdown[4] = {1000, 1, 1000, 1};
    for (int i = 0; i < 4; ++i) {
        gGlintCountdown[i] = countdown[i];
        gGlint[i] = 0;
    }
    gShieldAngle = 0;
    for (Streak& k : gStreaks) k = Streak{};
    ShipDraw::streakLevel = 0;
}

}  // namespace ShipDraw

// Without duelPointers one ship is drawn, that of Game::current. With it the storm shows the
// player whose run it is, and other phases show both.
void DrawPlayer() {
    if (!Game::duelPointers) {
        drawCurrent();
        return;
    }
    if (Game::phase == Game::Phase::MeteorStorm) {
        // The clamp keeps the index on the two duel players, and Game::current stays changed after
        // the call.
        Game::current = std::clamp(Hud::stormPlayer, 0, 1);
        if (Game::current == 0)
            DrawShip(false);
        else
            drawCurrent();
        return;
    }
    // Player 1 comes first, so player 0 lies on top where they overlap and Game::current is 0
    // afterwards.
    Game::current = 1;
    drawCurrent();
    Game::current = 0;
    drawCurrent();
}

// Needs a valid Game::current, which is used as an index without a mask.
void DrawShip(bool twin) {
    Player& p = Game::players[Game::current];
    const int parity = Game::current & 1;
    const int cell = twin ? 1 : 0;
    // A captured ship on the left needs the space beside the hull, so the bars start further out.
    // In the shop and the storm they keep the near position.
    const bool sideBar = p.sideShipLeft && Game::phase != Game::Phase::Shop &&
                         Game::phase != Game::Phase::MeteorStorm;
    gBarX = int(p.x) + (sideBar ? -29 : 3);
    // A dying or lost ship gets no warp update from here either, as that hangs on the drawing
    // below.
    if (!p.dying && p.lives > 0) {
        const int x = int(p.x), y = int(p.y);
        // The cells are refreshed before the flame and scoop, which take their starting x from
        // them.
        gFlameX[parity][cell] = x + 19 + RandomInt(0, 2);
        gScoopX[parity][cell] = x + 19;
        drawFlame(p, parity, cell);
        if (p.scoopUntil) drawScoop(p, parity, cell);

        // The double modulo maps any bank to 0 to 10, even a negative one: -1 becomes 10, where a
        // plain % would give a column left of the sheet.
        const int column = ((int(p.bank) % 11) + 11) % 11;
        p.srcRect[0] = column * 40;
        p.srcRect[1] = 0;
        p.srcRect[2] = column * 40 + 40;
        p.srcRect[3] = 27;
        BlitClipped(x, y, p.sprite, column * 40, 0, 40, 27);
        gShipX = x;
        gShipY = y;
        drawGlints(column);
        // This can change p.y, so the shield and the bars below use the moved position.
        ShipDraw::drawWarpStreaks(p.x, p.y);
        if (p.shieldUntil) drawShield(p);
        drawTimers(p);
    }
    if (Game::showDemo) {
        if (GameHooks::drawTitleHints) GameHooks::drawTitleHints();
        if (*NewsSetting::setting() == 2) PlayHooks::drawNewsLine();
    }
}

namespace ShipDraw {

void drawWarpStreaks(float x, float y) {
    // With two duel ships player 0's warp counters drive the effect for both.
    const Player& w = Game::players[Game::duelPointers ? 0 : Game::current];
    const float s = Game::speedScale;
    const bool malfunction = Game::phase == Game::Phase::WarpMalfunction;
    // Uses the level left by the previous call; the new one is worked out further down.
    if (streakLevel > 0 && !malfunction) drawStreaks(x, y, s);
    const bool start = RandomInt(0, 100) < streakLevel;
    if (start && !paused() && !malfunction) startStreaks(w);

    // Rebuilt from zero on every call, so the level lasts no longer than the warp counters that
    // feed it.
    streakLevel = 0;
    // In a malfunction the ships sink back to 550, and no streaks or glow are shown.
    if (malfunction) moveShips(1.2f * s, 550);
    if (!paused()) {
        if (w.warpAccelFrames > 0) {
            streakLevel = 60;
            moveShips(-0.5f * s, 510);
        }
        if (w.warpBrakeFrames > 0) {
            streakLevel = int(0.25f * w.warpCruiseFrames);
            moveShips(0.85f * s, 550);
        }
        // Comes last and so overrides the levels above: with 90 cruise frames, braking sets 22 and
        // this line makes it 30.
        if (w.warpCruiseFrames > 0) streakLevel = int(w.warpCruiseFrames / 3);
    }
    // The glow needs a level of 11, which cruising reaches at 33 frames, while 32 frames give 10.
    if (!paused() && !malfunction && streakLevel >= 11) drawExhaustGlow(x, y);
}

}  // namespace ShipDraw
