// The enemies as drawn each frame: each state's frame of its sheet, clipped,
// the hit flash on the mask sheet, the sparkle of a collected alien and the
// boss in its two halves.
#include "play/enemies.h"

#include <algorithm>

#include "game/game.h"
#include "game/game_state.h"
#include "play/flares.h"
#include "play/level.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"

namespace {

using namespace Enemies;

// Walks the table in play once per frame and sends each live enemy to a drawing routine chosen by
// its state. Sprites end in blitFrame, which clips and queues them, while a sparkling alien spawns
// a flare instead. The results gather in one DrawState, and if it is set at the end, the time of
// the last visible enemy moves forward. Drawing also changes the records: hit flashes and the
// sparkle timer count down here.
struct DrawState {
    bool any = false;
};

// Queues one frame clipped; false when it lies wholly outside the clip.
bool blitFrame(Enemy& e, float x, float y, Graphic* g, int sx, int sy, int w, int h) {
    using namespace Render;
    // Stored before the clip test, so an enemy outside the screen still gets its current source
    // rectangle.
    e.srcRect[0] = sx;
    e.srcRect[1] = sy;
    e.srcRect[2] = sx + w;
    e.srcRect[3] = sy + h;
    const int ix = (int)x, iy = (int)y;
    if (ix >= clipRight || iy >= clipBottom || ix + w <= clipLeft || iy + h <= clipTop)
        return false;
    // A null sheet queues nothing but still counts as drawn.
    if (g) BlitClipped(ix, iy, g, sx, sy, w, h);
    return true;
}

// The sheet to draw: the mask while flashing, and during an armour change now
// and then the sheet from before it.
Graphic* pictureOf(const Enemy& e) {
    const bool flash = e.hitFlash > 0;
    // The old sheet gives way gradually: at morphFrames 25 it shows in about one frame of four, at
    // 0 never.
    if (e.morphFrames > 0 && RandomInt(0, 100) < e.morphFrames)
        return flash ? e.previousMaskSheet : e.previousSheet;
    return flash ? e.maskSheet : e.sheet;
}

bool drawSized(Enemy& e, float x, float y, int sx, int sy, int w, int h) {
    const bool flash = e.hitFlash > 0;
    const bool drawn = blitFrame(e, x, y, flash ? e.maskSheet : e.sheet, sx, sy, w, h);
    // A flash is used up only by visible frames, so a hit outside the clip still flashes on entry.
    if (drawn && flash) e.hitFlash -= 1;
    return drawn;
}

bool draw32(Enemy& e, float x, float y) {
    const bool flash = e.hitFlash > 0;
    Graphic* g = pictureOf(e);
    const bool drawn = blitFrame(e, x, y, g, e.frameX, e.frameY, 32, 32);
    if (drawn && flash) e.hitFlash -= 1;
    return drawn;
}

void sparkleFlare(Enemy& e) {
    const float sizeStep = RandomFloat(0, 5) + 1;
    const float rotation = RandomFloat(0, 359);
    const float spin = RandomFloat(-5, 5);
    // Alpha 600 over 15 frames falls by 40 a frame. Drawing caps it at 255, so the flare stays
    // opaque for eight updates and then fades.
    SpawnFlare(Gfx::flareTable[8], (int)(e.x + 16), (int)e.y + 16, 35, sizeStep, rotation, spin, 0,
               255, 255, 255, 600, 15, 0, -1, 0, 0, nullptr, nullptr, 1);
    e.sparkleTimer -= Game::speedScale;
    if (e.sparkleTimer < 0) e.sparkle = 0;
}

void drawSmall(Enemy& e, DrawState& st) {
    if (e.state == State::BeamedUp) e.hitFlash = 1;
    if (e.sparkle) {
        sparkleFlare(e);
        return;
    }
    float x = e.x;
    if (e.state == State::SideShip) {
        const Player& owner = Game::players[std::clamp(e.sideOwner, 0, 3)];
        // One random bit picks the mirrored place in about half the frames: x 100 is drawn at 668.
        // The record's own x stays unchanged.
        if (owner.mirrorUntil != 0 && (RandomNext() & 64)) x = 768 - e.x;
        // The result is dropped, so a side ship alone does not renew the last-drawn time.
        draw32(e, x, e.y);
        return;
    }
    if (draw32(e, x, e.y)) st.any = true;
}

bool drawBoss(Enemy& e) {
    const int entry = std::clamp((int)e.frame, 0, Level::kAlienKinds - 1);
    const bool flash = e.hitFlash > 0;
    Graphic* g = flash ? Level::aliens[entry].maskSheet : Level::aliens[entry].sheet;
    // The boss's x is its centre - 16, so 112 less gives the left edge of a 256 px picture. The
    // sheet's two halves lie side by side but are drawn one above the other.
    const bool left = blitFrame(e, e.x - 112, e.y, g, 0, 0, 256, 64);
    const bool right = blitFrame(e, e.x - 112, e.y + 64, g, 256, 0, 256, 64);
    // With both halves visible the flash falls by 2 a frame. It can go from 1 to -1, which the > 0
    // tests read as no flash.
    if (flash) e.hitFlash -= (int)left + (int)right;
    return left || right;
}

bool drawGuard(Enemy& e) {
    if (e.hitFlash > 0) {
        const bool drawn = blitFrame(e, e.x, e.y, e.maskSheet, 0, 0, 128, 64);
        if (drawn) {
            e.hitFlash -= 1;
            // The mask leaves 32 multiples of 4, of which 25 lie below 100, so about 78% of drawn
            // flash frames end the flash early.
            if ((RandomNext() & 124) < 100) e.hitFlash = 0;
        }
        return drawn;
    }
    return blitFrame(e, e.x, e.y, e.sheet, e.frameX, e.frameY, 128, 64);
}

void drawEnemy(Enemy& e, DrawState& st) {
    switch (e.state) {
        case State::Formation:
            if (draw32(e, e.x + e.swayOffsetX, e.y + e.swayOffsetY)) st.any = true;
            break;
        case State::Entering:
        case State::Diving:
        case State::Wandering:
        case State::BeamedUp:
        case State::SideShip:
        case State::Rising:
        case State::Unused7:
            drawSmall(e, st);
            break;
        case State::Malfunction:
            if (drawSized(e, e.x, e.y, e.frameX, e.frameY, 64, 64)) st.any = true;
            break;
        case State::HurryUpChaser:
            if (drawSized(e, e.x, e.y, e.frameX, e.frameY, 96, 57)) st.any = true;
            break;
        case State::MoneySucker:
            if (drawSized(e, e.x, e.y, e.frameX, e.frameY, 128, 51)) st.any = true;
            break;
        case State::MoneyShip:
            // The flash frame is taken from the top of the mask sheet, whatever frameY holds.
            if (drawSized(e, e.x, e.y, 0, e.hitFlash > 0 ? 0 : e.frameY, 128, 128)) st.any = true;
            break;
        case State::Boss:
            if (drawBoss(e)) st.any = true;
            break;
        case State::Guard:
            if (drawGuard(e)) st.any = true;
            break;
        default:
            break;
    }
}

}  // namespace

void DrawEnemies() {
    if (Game::mode == Game::Mode::Together) Game::current = 0;
    DrawState st;
    Enemy* table = Enemies::enemies[Enemies::tableInPlay()];
    for (int slot = 0; slot < Enemies::kPerTable; ++slot) {
        Enemy& e = table[slot];
        if (!e.active) continue;
        if (e.state == Enemies::State::Entering && e.appearDelay > 0) continue;
        drawEnemy(e, st);
    }
    if (st.any) Level::lastEnemyDrawnAt = (uint32_t)Game::now;
}
