// Enemy bullets: one pool of 100 for every kind the aliens fire, moved,
// tested against the ship and drawn once per frame.
#include "play/bullets.h"

#include <algorithm>
#include <cmath>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/effects.h"
#include "play/enemies.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/port_settings.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Bullets {

// Slots are reused without a full reset, and some fields change meaning with the kind. For plain
// and aimed shots turnDelay times the picture and phase (0 or 1) picks the cell; for a rocket
// turnDelay is the pause between turns; for a beam phase is the time left.
Bullet bullets[kCount];
bool bright = false;

// sin and -cos of (h - 1) x 11.25 degrees: heading 1 is up, 9 right, 17 down, 25 left.
const float kRocketX[33] = {
    0.0f,        0.0f,        0.1950903f,  0.3826834f,  0.5555702f,  0.7071068f,  0.8314696f,
    0.9238795f,  0.9807853f,  1.0f,        0.9807853f,  0.9238795f,  0.8314696f,  0.7071068f,
    0.5555702f,  0.3826834f,  0.1950903f,  0.0f,        -0.1950903f, -0.3826834f, -0.5555702f,
    -0.7071068f, -0.8314696f, -0.9238795f, -0.9807853f, -1.0f,       -0.9807853f, -0.9238795f,
    -0.8314696f, -0.7071068f, -0.5555702f, -0.3826834f, -0.1950903f,
};
// Entry 0 is zero in both tables, so real headings index them directly as 1 to 32.
const float kRocketY[33] = {
    0.0f,        -1.0f,       -0.9807853f, -0.9238795f, -0.8314696f, -0.7071068f, -0.5555702f,
    -0.3826834f, -0.1950903f, 0.0f,        0.1950903f,  0.3826834f,  0.5555702f,  0.7071068f,
    0.8314696f,  0.9238795f,  0.9807853f,  1.0f,        0.9807853f,  0.9238795f,  0.8314696f,
    0.7071068f,  0.5555702f,  0.3826834f,  0.1950903f,  0.0f,        -0.1950903f, -0.3826834f,
    -0.5555702f, -0.7071068f, -0.8314696f, -0.9238795f, -0.9807853f,
};

namespace {

// Frame cells of the boss volley in the first alien sheet.
constexpr int kVolleyX[6] = {0, 0, 0, 32, 32, 32};
// The six frames run down one column and then the next. Frame 4 is (32, 32), which drawBossBullet
// shifts by 512 to the sheet cell at (544, 32).
constexpr int kVolleyY[6] = {0, 32, 64, 0, 32, 64};

// The plain and aimed bullet cells of an alien sheet.
constexpr int kPlainCellX = 480;
// Both kinds have a second cell 32 px lower, which drawShot picks by phase.
constexpr int kAimedCellX = 448;

// Timers and rocket moves are scaled by this on each update. Shots have it multiplied into vx and
// vy when fired, so a shot in flight keeps the scale of its launch.
float step() { return Game::speedScale; }
bool paused() { return Game::phase == Game::Phase::Paused; }
bool flaresOn() { return Settings::getInt(Settings::flareEffects) != 0; }
int bulletIntensity() { return *Settings::byteAt(Settings::bulletIntensity); }

Player& playerAt(int slot) { return Game::players[std::clamp(slot, 0, 3)]; }
bool alive(const Player& p) { return p.lives > 0 && !p.dying; }

// Hands out the first free slot, already marked active, or kNone when the pool is full, in which
// case the shot is dropped. Apart from turnDelay the slot still holds its last bullet's values, so
// the caller must set whatever its kind reads.
int take() {
    for (int i = 0; i < kCount; ++i) {
        if (bullets[i].active) continue;
        bullets[i].turnDelay = 1.0f;
        bullets[i].active = 1;
        return i;
    }
    return kNone;
}

// Stores edges, not a size: (480, 0, 32, 32) becomes 480, 0, 512, 32. hitBox differs: setBox keeps
// width and height.
void setRect(int32_t rect[4], int x, int y, int w, int h) {
    rect[0] = x;
    rect[1] = y;
    rect[2] = x + w;
    rect[3] = y + h;
}

void setBox(Bullet& b, int x, int y, int w, int h) {
    b.hitBox[0] = x;
    b.hitBox[1] = y;
    b.hitBox[2] = w;
    b.hitBox[3] = h;
}

// The box of a bullet cell is where its hit mask has pixels: bounds are
// left, top, right, bottom offsets inside the 32 x 32 cell.
void setBoxFromBounds(Bullet& b, const int32_t bounds[4]) {
    // The bounds include their last pixel, hence the + 1: left 12 and right 19 make a width of 8.
    // Reversed bounds, as an empty range would have, end as 0 and not as a negative size.
    setBox(b, bounds[0], bounds[1], std::max(0, bounds[2] - bounds[0] + 1),
           std::max(0, bounds[3] - bounds[1] + 1));
}

// The bullet takes its own copy of these references, so drawing and hit tests do not go back to
// the enemy that fired it.
void fromEnemy(Bullet& b, const Enemy& e) {
    b.sheet = e.sheet;
    b.maskSheet = e.maskSheet;
    b.hitmask = e.hitmask;
    b.maskStride = e.maskStride;
    b.maskHeight = e.maskHeight;
}

// Boss bullets use cells of the level's first alien sheet, whatever sheet the boss itself is drawn
// from.
void fromFirstAlien(Bullet& b) {
    const Level::AlienGraphics& a = Level::aliens[0];
    b.sheet = a.sheet;
    b.maskSheet = a.maskSheet;
    b.hitmask = a.hitmask;
    b.maskStride = a.stride;
    b.maskHeight = a.height;
}

// Slot i becomes a plain or aimed shot of `enemy` at (x, y).
int fillShot(int i, const Enemy& enemy, int kind, float x, float y, float vx, float vy) {
    // Expects a slot from take and a velocity already scaled by step. phase is left as it was, so
    // the picture starts on whichever cell the slot last had.
    Bullet& b = bullets[i];
    fromEnemy(b, enemy);
    b.kind = kind;
    b.x = x;
    b.y = y;
    b.vx = vx;
    b.vy = vy;
    const bool plain = kind == Kind::Plain;
    // maskBounds holds two sets of four offsets: the aimed cell's first, the plain cell's from
    // index 4.
    setBoxFromBounds(b, plain ? &enemy.maskBounds[4] : &enemy.maskBounds[0]);
    setRect(b.srcRect, plain ? kPlainCellX : kAimedCellX, 0, 32, 32);
    return i;
}

// Meant for single steps past either end: 33 becomes 1 and 0 becomes 32.
int wrapHeading(int h) {
    if (h > 32) return 1;
    if (h < 1) return 32;
    return h;
}

// Turns the rocket by at most one heading, 11.25 degrees, per call. A larger rocketHoming narrows
// the range of the first draw, so the rocket wanders more often instead of following. The two
// wandering draws are independent: both may succeed and cancel out.
void steer(Bullet& b, const Player& target) {
    const float chance = Game::difficulty.rocketWanderChance;
    if (RandomInt(0, 102 - target.rocketHoming) < int(chance)) {
        if (RandomInt(0, 100) < 33) b.heading = wrapHeading(b.heading - 1);
        if (RandomInt(0, 100) > 66) b.heading = wrapHeading(b.heading + 1);
        return;
    }
    const int want = rocketAim(b.x, b.y, target.x, target.y);
    if (b.heading == want) return;
    // a counts the steps clockwise to the wanted heading and c the steps the other way, both
    // brought into one turn of 32. From 29 to 5, a is -24 + 32 = 8 and c is 24, so the rocket
    // turns clockwise to 30. From 21 to 5 both are 16, and chance decides.
    int a = want - b.heading, c = b.heading - want;
    if (a < 0) a += 32;
    if (c < 0) c += 32;
    int turn;
    if (a == c)
        turn = RandomInt(0, 100) > 49 ? 1 : -1;
    else
        turn = a < c ? 1 : -1;
    b.heading = wrapHeading(b.heading + turn);
}

void beep(Bullet& b, const Player& target) {
    b.beepWait -= step();
    if (b.beepWait >= 0) return;
    const float dx = b.x - target.x, dy = b.y - target.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    // The nearer the rocket, the faster and louder it beeps: at 80 px the next beep waits 80 x
    // 0.125 + 2 = 12 and the volume is (500 - 80) / 3 = 140. From 500 px on the volume is 0.
    b.beepWait = d * 0.125f + 2.0f;
    PlaySampleEx(Sfx::ping2, -1, int(std::max(0.0f, 500 - d) / 3), PanAt(int(b.x)));
}

// The end of a rocket whose life ran out. One that strikes the ship is only deactivated by
// EnemyBulletsVsShip and does not come through here.
void explodeRocket(Bullet& b) {
    b.active = 0;
    const int hz = RandomInt(38000, 44100);
    PlaySampleEx(Sfx::explo1, hz, VolumeAtY(int(b.y)), PanAt(int(b.x)));
    SpawnExplosion(b.x, b.y, 24, 24, 0, 0, 0, 100, 255, 100, 100, 255, 100);
    const int green = RandomInt(0, 100) + 128;
    SpawnFlare(Gfx::flare[4], int(b.x) + 12, int(b.y) + 12, 90, -2, 0, 0, 0, 0, green, 255, 600, 10,
               0, -1, 0, Flares::Kind::Free, nullptr, nullptr, 0);
}

void updateRocket(Bullet& b) {
    const float s = step();
    b.life -= s;
    if (b.life < 0) {
        explodeRocket(b);
        return;
    }
    if (!paused()) {
        // The value before the decrement is tested, and the count goes down by 1 and not by step.
        // A frameDelay of 4 therefore shows each frame for 5 updates.
        const float was = b.frameWait;
        b.frameWait -= 1;
        if (was <= 0) {
            b.frame = (b.frame + 1) % 3;
            b.frameWait = b.frameDelay;
        }
    }
    const Player& target = playerAt(b.target);
    b.turnWait -= s;
    if (b.turnWait < 0) {
        b.turnWait = b.turnDelay;
        // With the target dead the turn timer goes on, but the rocket holds its last heading and
        // falls silent.
        if (alive(target)) steer(b, target);
    }
    if (alive(target)) beep(b, target);
    const int h = std::clamp(b.heading, 0, 32);
    b.x += kRocketX[h] * b.speed * s;
    b.y += kRocketY[h] * b.speed * s;
}

// Shared by both boss kinds: a volley cycles through frames 0 to 5, a single shot through 0 to 3.
void animateBossBullet(Bullet& b) {
    b.frameWait -= step();
    if (b.frameWait < 0) {
        b.frameWait = b.frameDelay;
        const int last = b.kind == Kind::BossVolley ? 5 : 3;
        b.frame = b.frame >= last ? 0 : b.frame + 1;
    }
    // Only at intensity 2, and then on about half of the calls, does the bullet leave a flare.
    if (bulletIntensity() != 2 || (RandomNext() & 0x40) != 0) return;
    const int red = RandomInt(128, 256);
    const int green = RandomInt(0, 256);
    const int alpha = b.kind == Kind::BossVolley ? 200 : 300;
    SpawnFlare(Gfx::flareTable[12], int(b.x) + 16, int(b.y) + 16, 40, -2, 0, 0, 0, red, green, 0,
               alpha, 6, 0, -1, 0, Flares::Kind::Free, nullptr, nullptr, 0);
}

// A bullet that has left the screen and is moving away from it is done.
// Only the bottom edge was ever tested, so aimed shots and volleys flying
// up or sideways stayed in the pool for good.
bool leftScreen(const Bullet& b) {
    if (b.y > 600) return true;
    // The cell is 32 px wide and high, so at -32 it is wholly outside. The direction counts here:
    // a shot at y -40 with vy 3 is still on its way in and must be kept.
    if (b.y < -32 && b.vy <= 0) return true;
    if (b.x < -32 && b.vx <= 0) return true;
    if (b.x > 800 && b.vx >= 0) return true;
    return false;
}

void moveShot(Bullet& b) {
    if (!paused()) {
        // turnDelay is the picture timer here. At a step of 1 it goes 1, 0, -1, so the cell
        // changes on every second update; phase then goes from 1 to 0, or from 0 through -1 back
        // to 1.
        b.turnDelay -= step();
        if (b.turnDelay < 0) {
            b.turnDelay = 1.0f;
            b.phase -= 1.0f;
            if (b.phase < 0) b.phase += 2.0f;
        }
    }
    // No step here: the firing methods have already multiplied it into the velocity.
    b.x += b.vx;
    b.y += b.vy;
    if (leftScreen(b)) b.active = 0;
}

void updateBullet(Bullet& b) {
    Level::enemiesFired = true;
    const Player& p = playerAt(Game::current);
    // While the current player's level scrolls, bullets are only carried along with it: lifetimes,
    // steering, animation and the test for leaving the screen all wait.
    if (p.scroll > 0) {
        b.y += p.scrollSpeed * step();
        return;
    }
    switch (b.kind) {
        case Kind::Rocket:
            updateRocket(b);
            return;
        case Kind::BossVolley:
        case Kind::BossShot:
            if (!paused()) animateBossBullet(b);
            break;
        case Kind::Beam:
            if (paused()) break;
            // fireBeam starts phase at 5 and the beam ends once it is below 1. At a step of 1 that
            // is the fifth update, as the fourth leaves exactly 1. A beam does not move, so it
            // returns before moveShot.
            b.phase -= step();
            if (b.phase < 1.0f) b.active = 0;
            return;
        default:
            break;
    }
    moveShot(b);
}

// Side ship `right` of p, taken out by a bullet.
void destroySideShip(Player& p, bool right, float sx, float sy) {
    // A side ship is a record in the enemy tables. In Together mode table 0 serves all players;
    // otherwise each slot has its own. sideShipSettled must choose table and index in the same
    // way.
    const int table = Game::mode == Game::Mode::Together ? 0 : std::clamp(Game::current, 0, 3);
    const int index = std::clamp(right ? p.sideShipRightIndex : p.sideShipLeftIndex, 0, 149);
    Enemy& side = Enemies::enemies[table][index];
    LevelBuffer::ReleaseAlien(side.sheet);
    (right ? p.sideShipRight : p.sideShipLeft) = 0;
    Enemies::endEnemy(table, index);
    // Cleared with the player's flag, so that the record does not count as a settled side ship
    // when it is used again.
    side.sideSettled = 0;
    const int hz = RandomInt(35000, 44100);
    PlaySampleEx(Sfx::explo1, hz, 255, PanAt(int(sx)));
    // sx is the ship's own position, so the explosion is moved 32 px to the side that was lost.
    SpawnExplosion(right ? sx + 32 : sx - 32, sy, 32, 32, 0, 0, 0, 255, 255, 255, 255, 255, 255);
}

// True only for a side ship that is held and settled. Until it settles, bullets are not tested
// against its own box, but it can still be lost in place of the ship.
bool sideShipSettled(const Player& p, bool right) {
    if (!(right ? p.sideShipRight : p.sideShipLeft)) return false;
    const int table = Game::mode == Game::Mode::Together ? 0 : std::clamp(Game::current, 0, 3);
    const int index = std::clamp(right ? p.sideShipRightIndex : p.sideShipLeftIndex, 0, 149);
    return Enemies::enemies[table][index].sideSettled != 0;
}

// Edges that only touch do not meet: a box ending at 32 misses one that starts at 32.
bool boxesMeet(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

void drawBossBullet(Bullet& b) {
    int sx, sy;
    const int f = std::max(0, b.frame);
    if (b.kind == Kind::BossVolley) {
        const int k = std::min(f, 5);
        sx = 512 + kVolleyX[k];
        sy = kVolleyY[k];
        // srcRect also tells the pixel test which mask cell to read. It follows the drawn frame,
        // except in bright mode, where it stays on the first cell while the picture goes on
        // changing.
        if (bright)
            setRect(b.srcRect, 512, 0, 32, 32);
        else
            setRect(b.srcRect, sx, sy, 32, 32);
    } else {
        sx = 32 * std::min(f, 3);
        sy = 64;
        setRect(b.srcRect, sx, sy, 32, 32);
    }
    if (b.sheet) BlitClipped(int(b.x), int(b.y), b.sheet, sx, sy, 32, 32);
}

void drawBeam(const Bullet& b, int glow) {
    if (!flaresOn()) {
        if (Gfx::beam) BlitClipped(int(b.x), int(b.y), Gfx::beam, 0, 0, 64, 70);
        return;
    }
    if (!Gfx::flareStreakGuard) return;
    // The streak reaches 48 px past the 64 px beam on both sides, and glow widens it while dimming
    // it: at glow 32 it is 160 + 64 = 224 px wide and the last colour value is 223.
    QueueSpriteRotatedLow(Gfx::flareStreakGuard, b.x - 48 - glow, b.y, b.x + 112 + glow, b.y + 70,
                          200, 255, 200, uint8_t(255 - glow), 0, 0);
}

void drawRocket(Bullet& b) {
    // The sheet has a column per heading and a row per frame. Heading 0 would give column -1, so
    // the clamp starts at 1, unlike the one in updateRocket.
    const int h = std::clamp(b.heading, 1, 32);
    const int sx = (h - 1) * 24, sy = std::clamp(b.frame, 0, 2) * 24;
    setRect(b.srcRect, sx, sy, 24, 24);
    if (Gfx::rocket) BlitClipped(int(b.x), int(b.y), Gfx::rocket, sx, sy, 24, 24);
    if (!flaresOn() || paused()) return;
    const float s = step();
    // Smaller steps mean more calls for the same flight, so the odds grow to keep the trail about
    // as dense: a step of 0.5 gives 2. A step of 0 must not be divided by.
    const int odds = s > 0 ? int(1 / s) : 1;
    if (RandomInt(0, odds) != 0) return;
    // The flare sits 6 px behind the middle of the 24 px picture: heading 9, to the right, at x
    // 100 puts it at 100 + 12 - 6 = 106.
    SpawnFlare(Gfx::flare[27], int(b.x + 12 - kRocketX[h] * 6), int(b.y + 12 - kRocketY[h] * 6), 24,
               -1, 0, 0, 0, 100, 255, 100, 200, 8, 0, -1, 0, Flares::Kind::Free, nullptr, nullptr,
               0);
}

void drawShot(Bullet& b) {
    const int sx = b.kind == Kind::Plain ? kPlainCellX : kAimedCellX;
    const int sy = int(b.phase) == 1 ? 32 : 0;
    setRect(b.srcRect, sx, sy, 32, 32);
    if (bright) {
        // Bright shots flicker: they are drawn on every second call, and each time from the other
        // of the two sheets, so the whole pattern takes four calls.
        b.drawToggle ^= 1;
        if (b.drawToggle == 1) {
            b.sheetToggle ^= 1;
            Graphic* g = b.sheetToggle ? b.maskSheet : b.sheet;
            if (g) BlitClipped(int(b.x), int(b.y), g, sx, sy, 32, 32);
        }
    } else {
        if (b.sheet) BlitClipped(int(b.x), int(b.y), b.sheet, sx, sy, 32, 32);
        if (bulletIntensity() == 2 && !paused() && (RandomNext() & 3) != 0) {
            const float h = float(b.hitBox[3]);
            // The flare follows the hit box, not the cell: a box 8 px high gives a size between 4
            // and 16.
            const float size = RandomFloat(h / 2, 2 * h);
            SpawnFlare(Gfx::flareTable[12], int(b.x) + b.hitBox[0] + b.hitBox[2] / 2,
                       int(b.y) + b.hitBox[1] + b.hitBox[3] / 2, size, -1, 0, 0, 0,
                       Level::colour[0], Level::colour[1], Level::colour[2], 250, 4, 0, -1, 0,
                       Flares::Kind::Free, nullptr, nullptr, 0);
        }
    }
    if (PortSettings::clearBullets() && Gfx::flareTable[12]) {
        const float cx = b.x + b.hitBox[0] + b.hitBox[2] / 2.0f;
        const float cy = b.y + b.hitBox[1] + b.hitBox[3] / 2.0f;
        // The marker is a square centred on the hit box with 1.8 times its longer side: a box of
        // 10 x 8 gives half = 9, thus 18 px.
        const float half = 0.9f * float(std::max(b.hitBox[2], b.hitBox[3]));
        QueueSprite(Gfx::flareTable[12], cx - half, cy - half, cx + half, cy + half, 255, 255, 255,
                    208, 0);
    }
}

}  // namespace

// With both coordinates different, the answer is just the diagonal of the target's quadrant, not
// the exact angle. A rocket at (100, 100) with its target at (300, 500) gets 13, down and right;
// steer then approaches that heading step by step.
int rocketAim(float rx, float ry, float tx, float ty) {
    if (tx == rx || ty == ry) return 0;
    if (tx > rx) return ty < ry ? 5 : 13;
    return ty > ry ? 21 : 29;
}

int fire(const Enemy& enemy, const Player& player, bool drift, float vx) {
    const float s = step();
    const int i = take();
    if (i == kNone) return kNone;
    float bvx = 0;
    // With drift set, vx is ignored: the shot falls straight down unless the mode or the level
    // lets it drift, and then it gets a random sideways speed towards the player's side.
    if (!drift) {
        bvx = vx * s;
    } else if (Game::mode == Game::Mode::TimeTrial || Level::driftingShots) {
        bvx = enemy.x <= player.x ? RandomFloat(0, 1.5f) * s : RandomFloat(-1.5f, 0) * s;
    }
    float vy = Game::difficulty.bulletSpeed * s;
    if (Level::fastShots) vy *= 1.25f;
    return fillShot(i, enemy, Kind::Plain, enemy.x + 13, enemy.y + 16, bvx, vy);
}

// The caller supplies the full velocity; neither the difficulty's bullet speed nor fastShots is
// applied here.
int fireAimed(const Enemy& enemy, float vx, float vy) {
    const int i = take();
    if (i == kNone) return kNone;
    const float s = step();
    return fillShot(i, enemy, Kind::Aimed, enemy.x + 32, enemy.y + 25, vx * s, vy * s);
}

int fireRocket(const Enemy& enemy) {
    const int i = take();
    if (i == kNone) return kNone;
    Bullet& b = bullets[i];
    b.kind = Kind::Rocket;
    b.x = enemy.x + 32;
    b.y = enemy.y + 25;
    b.vx = b.vy = 0;
    b.frame = 0;
    b.frameDelay = float(RandomInt(0, 3) + 4);
    b.frameWait = float(RandomInt(0, 3) + 3);
    // Replaces the 1.0 that take put into turnDelay. The random interval stays with this rocket
    // for its whole flight.
    b.turnDelay = b.turnWait = float(RandomInt(0, 5) + 3);
    b.beepWait = 1.0f;
    const auto& d = Game::difficulty;
    b.life = float(RandomInt(0, d.rocketLifeRandom) + d.rocketLifeMin);
    if (Game::mode == Game::Mode::Together) {
        int t = RandomInt(0, 2);
        // If the drawn player has no lives left, the other one of the two becomes the target. The
        // choice is made once, at launch.
        if (Game::players[t].lives <= 0) t = 1 - t;
        b.target = t;
    } else {
        b.target = Game::current;
    }
    b.heading = 17;
    b.speed = RandomFloat(d.rocketSpeedMin, d.rocketSpeedMax);
    b.sheet = b.maskSheet = Gfx::rocket;
    b.hitmask = Gfx::rocketHitmask;
    b.maskStride = Gfx::rocket ? Gfx::rocket->width : 0;
    b.maskHeight = Gfx::rocket ? Gfx::rocket->height : 0;
    setBox(b, 0, 0, 24, 24);
    // The column of heading 17, the straight-down start: (17 - 1) x 24 = 384.
    setRect(b.srcRect, 16 * 24, 0, 24, 24);
    if (flaresOn()) {
        const int red = RandomInt(0, 55);
        const int green = RandomInt(200, 255);
        const int blue = RandomInt(0, 55);
        const float life = RandomFloat(10, 20);
        SpawnFlare(Gfx::flare[4], int(b.x) + 12, int(b.y) + 12, 60, -2, 0, 0, 0, red, green, blue,
                   500, life, 0, -1, 0, Flares::Kind::Free, nullptr, nullptr, 0);
    }
    PlaySampleEx(Sfx::rocket, 32000, 255, PanAt(int(b.x)));
    return i;
}

int fireBeam(float x, float y) {
    const int i = take();
    if (i == kNone) return kNone;
    Bullet& b = bullets[i];
    b.kind = Kind::Beam;
    b.x = x;
    b.y = y;
    b.vx = b.vy = 0;
    b.sheet = b.maskSheet = Gfx::beam;
    // A beam has no mask of its own; its hit box is the whole 64 x 70 picture.
    b.hitmask = nullptr;
    b.maskStride = 64;
    b.maskHeight = 70;
    setBox(b, 0, 0, 64, 70);
    setRect(b.srcRect, 0, 0, 64, 70);
    b.phase = 5.0f;
    return i;
}

int fireBossShot(const Enemy& boss, int gun, float vx, float vy) {
    const int i = take();
    if (i == kNone) return kNone;
    Bullet& b = bullets[i];
    // A gun number outside 0 to 9 fires from the boss's corner instead of reading past the gun
    // points.
    const bool armed = gun >= 0 && gun < 10;
    b.kind = Kind::BossShot;
    b.x = boss.x + (armed ? boss.specialPoints.kind[0].x[gun] : 0);
    b.y = boss.y + (armed ? boss.specialPoints.kind[0].y[gun] : 0);
    const float s = step();
    b.vx = vx * s;
    b.vy = vy * s;
    fromFirstAlien(b);
    setBox(b, 8, 8, 16, 16);
    // A fixed start, so a shot never takes over a frame count left in its slot.
    b.frame = 0;
    // With no delay the picture moves on at each update that has a step above 0.
    b.frameDelay = b.frameWait = 0;
    setRect(b.srcRect, 0, 64, 32, 32);
    SpawnFlare(Gfx::flareTable[9], int(b.x) + 16, int(b.y) + 16, 60, -3, 0, 0, 0, 255, 200, 100,
               400, 15, 0, -1, 0, Flares::Kind::Free, nullptr, nullptr, 0);
    const int hz = RandomInt(28000, 32000);
    PlaySampleEx(Sfx::bigsmall, hz, 255, PanAt(int(b.x)));
    return i;
}

int fireBossVolley(const Enemy& boss, int group, float vx, float vy, float speed) {
    const int i = take();
    if (i == kNone) return kNone;
    Bullet& b = bullets[i];
    const Level::Group& g = Level::current.groups[std::clamp(group, 0, Level::kMaxGroups - 1)];
    b.kind = Kind::BossVolley;
    b.x = boss.x + float(g.x);
    // The shot starts 48 px below the group's corner: a boss at y 20 with a group at y 100 fires
    // from 168.
    b.y = boss.y + float(g.y) + 64 - 16;
    const float s = step();
    b.vx = vx * speed * s;
    b.vy = vy * speed * s;
    fromFirstAlien(b);
    setBox(b, 4, 4, 24, 24);
    b.frame = 0;
    // Random delays keep the shots of one volley from changing frames together.
    b.frameDelay = float(RandomInt(0, 3) + 1);
    b.frameWait = float(RandomInt(0, 3) + 1);
    setRect(b.srcRect, 512, 0, 32, 32);
    return i;
}

void fireSound(const Enemy& enemy, int bullet) {
    if (bullet < 0 || bullet >= kCount) return;
    const Bullet& b = bullets[bullet];
    // Silent for a bullet that is off the screen. The null test is needed as well: an enemy
    // without a sheet would otherwise match an alien entry that has none.
    if (!(b.x > 0 && b.x < 800 && b.y > 0 && b.y < 600) || !enemy.sheet) return;
    int sample;
    // The sheet tells which of the level's first three aliens fired; an enemy with any other sheet
    // makes no sound.
    if (enemy.sheet == Level::aliens[0].sheet)
        sample = Sfx::alienShoot10;
    else if (enemy.sheet == Level::aliens[1].sheet)
        sample = Sfx::alienShoot12;
    else if (enemy.sheet == Level::aliens[2].sheet)
        sample = Sfx::alienShoot5;
    else
        return;
    PlaySampleEx(sample, -1, VolumeAtY(int(b.y)), PanAt(std::clamp(int(b.x), 0, 599)));
}

// Armour takes the hit if there is any: one point goes and a short shield starts. Otherwise the
// ship begins to die. The caller must have dealt with side ships and a running shield, as neither
// is checked here.
void hitShip(Player& player, int slot, float x, float y) {
    if (player.armour > 0) {
        SpawnDebris(x + 20, y + 13, 500, 255, 0, 0);
        // The shield lasts a fifth of the power-up time, cut to whole seconds: 17 gives 3, so 3000
        // is added to the clock. The sum is unsigned because the clock may wrap.
        player.shieldUntil =
            int32_t(uint32_t(Game::now) + uint32_t(player.powerupSeconds / 5) * 1000u);
        player.armour -= 1;
        player.levelHitsTaken += 1;
        PlaySampleEx(Sfx::explo2, -1, 255, PanAt(int(x)));
        Sfx::shieldChannel = PlayLoopEx(Sfx::shieldChannel, Sfx::shieldHum, -1, 180, 0);
        return;
    }
    PlaySampleEx(Sfx::explo4, -1, 255, 0);
    PlaySampleEx(Sfx::explo4, -1, 255, 0);
    const bool blue = slot == 1;
    const int r = blue ? 50 : 255, g = blue ? 100 : 200, b = blue ? 255 : 50;
    SpawnExplosionLarge(x, y, 32, 32, 0, 0, r, g, b);
    SpawnExplosionBig(x, y, 32, 32, 0, 0, r, g, b, 1);
    SpawnDebris(x + 20, y + 13, 750, 255, 255, 255);
    player.levelShipsLost += 1;
    // From here on EnemyBulletsVsShip ignores this ship, so it cannot be hit twice while dying.
    // lives is not changed here.
    player.dying = 1;
    player.respawnAt = int32_t(uint32_t(Game::now) + 3000u);
    // The running effects end with the ship, and their looping sounds have to be stopped along
    // with them.
    player.scoopUntil = 0;
    player.mirrorUntil = 0;
    player.drunkUntil = 0;
    Sfx::shieldChannel = StopLoop(Sfx::shieldChannel);
    Sfx::scoopChannel = StopLoop(Sfx::scoopChannel);
    Level::hitsTally += 2;
}

}  // namespace Bullets

using namespace Bullets;

void ClearEnemyBullets() {
    for (Bullet& b : bullets) {
        b.active = 0;
        b.x = b.y = 0;
        b.vx = b.vy = 0;
        b.kind = Kind::Plain;
        setBox(b, 0, 0, 0, 0);
        b.turnDelay = 1.0f;
        // fillShot does not set phase, so this random start is what keeps shots from different
        // slots from blinking together.
        b.phase = float(RandomInt(0, 2));
    }
}

void UpdateEnemyBullets() {
    for (Bullet& b : bullets)
        if (b.active) updateBullet(b);
}

// Tests only the current player's ship, so Game::current must be set first. Each bullet meets the
// settled side ships by box alone, then the ship by box and by pixels.
void EnemyBulletsVsShip() {
    const int slot = std::clamp(Game::current, 0, 3);
    Player& p = Game::players[slot];
    if (p.dying || p.lives <= 0) return;
    const bool shielded = p.shieldUntil != 0;
    const bool god = DebugSwitches::god();
    // A shielded ship lets bullets pass through. Only together with the god switch does the loop
    // go on, to catch them.
    if (shielded && !god) return;

    float sx = p.x;
    // A mirrored ship is tested at its reflected place on about half of the calls. 760 is the 800
    // px screen less the 40 px ship, so x 100 reflects to 660.
    if (p.mirrorUntil != 0 && (RandomNext() & 0x100) != 0) sx = 760 - p.x;
    const float sy = p.y;
    const int ix = int(sx), iy = int(sy);
    bool hit = false;  // one hit per call takes effect
    const int detail = Settings::getInt(Settings::collisionDetection);

    for (Bullet& b : bullets) {
        if (!b.active) continue;
        const int bx0 = int(b.x) + b.hitBox[0], by0 = int(b.y) + b.hitBox[1];
        const int bx1 = bx0 + b.hitBox[2], by1 = by0 + b.hitBox[3];
        for (const bool right : {false, true}) {
            if (!b.active || !sideShipSettled(p, right)) continue;
            // The side boxes overlap the ship's by 4 px. A bullet touching both side ships is used
            // up by the left one, which is tested first.
            const int left = right ? ix + 36 : ix - 36;
            if (!boxesMeet(bx0, by0, bx1, by1, left, iy, left + 40, iy + 27)) continue;
            b.active = 0;
            // Later bullets that touch in the same call still vanish, but cost nothing more.
            if (!hit) destroySideShip(p, right, sx, sy);
            hit = true;
        }
        if (!b.active || !boxesMeet(bx0, by0, bx1, by1, ix, iy, ix + 40, iy + 27)) continue;
        // The pixel test reads the mask from the corner of its box, so the
        // frame is taken from where the hit box lies inside it.
        const int boxRect[4] = {b.srcRect[0] + b.hitBox[0], b.srcRect[1] + b.hitBox[1],
                                b.srcRect[0] + b.hitBox[0] + b.hitBox[2],
                                b.srcRect[1] + b.hitBox[1] + b.hitBox[3]};
        // srcRect was set when the bullet was fired or last drawn, so the pixels compared are
        // normally those of the frame on the screen.
        if (!Hits::masksTouch(bx0, by0, bx1, by1, ix, iy, ix + 40, iy + 27, b.hitmask, p.hitmask,
                              boxRect, p.srcRect, b.maskStride, p.maskWidth, b.maskHeight,
                              p.maskHeight, detail))
            continue;
        if (god) {
            if (!shielded) continue;  // invulnerable: the bullet flies on
            b.active = 0;
            if (!hit) Bullets::shieldCatch(sx, sy);
        } else if (!p.sideShipLeft && !p.sideShipRight) {
            b.active = 0;
            if (!hit) hitShip(p, slot, sx, sy);
        } else {
            b.active = 0;
            // A hit on the ship itself costs a side ship first, settled or not: the left one while
            // it is held, else the right.
            if (!hit) destroySideShip(p, !p.sideShipLeft, sx, sy);
        }
        hit = true;
    }
}

// Drawing also renews srcRect, which the next hit test reads, so the two must keep agreeing on the
// cell.
void DrawEnemyBullets() {
    int glow = -1;  // one random widening for every beam of the frame
    for (Bullet& b : bullets) {
        if (!b.active) continue;
        switch (b.kind) {
            case Kind::BossVolley:
            case Kind::BossShot:
                drawBossBullet(b);
                break;
            case Kind::Beam:
                // Drawn at the first beam met, so a frame without beams, or with flares off, takes
                // no random number for it.
                if (glow < 0 && flaresOn()) glow = RandomInt(0, 32);
                drawBeam(b, std::max(glow, 0));
                break;
            case Kind::Rocket:
                drawRocket(b);
                break;
            default:
                drawShot(b);
                break;
        }
    }
}

namespace Bullets {

// Looks and sounds like a hit on armour, but costs no armour and starts no shield.
void shieldCatch(float x, float y) {
    SpawnDebris(x + 20, y + 13, 500, 255, 0, 0);
    PlaySampleEx(Sfx::explo2, -1, 255, PanAt(int(x)));
}

}  // namespace Bullets
