/*
 * Fires, moves, ends and draws the player's shots and homing rockets, all held in one fixed pool.
 * FireWeapon and LaunchRocket fill slots; after that UpdateShots and DrawShots walk the active
 * ones once per frame and branch on frameType, where kRocketType means a rocket and a table type
 * means a weapon shot. Weapon shots step through a chain of types from ShotTables, and the type -1
 * ends them. Each spawn raises the owner's shotsInFlight by its cost and freeing the slot lowers
 * it again, which is what limits the rate of fire. Spawn serials let a link to another slot be
 * recognised as stale once that slot has been reused.
 */
#include "play/shots.h"

#include <algorithm>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/level.h"
#include "play/player.h"
#include "play/shot_tables.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Shots {
Shot shots[kSlots];
int spawnedCount = 0;
int shotCount = 0;
}  // namespace Shots

namespace {

using namespace Shots;

// Heading h (1..32) points (kDirX[h], kDirY[h]): 1 up, 9 right, 17 down,
// 25 left, in steps of 11.25 degrees. Written out, so both devices of a
// duel step rockets by the same bits.
const float kDirX[33] = {
    0.0f,        0.0000000f,  0.1950903f,  0.3826834f,  0.5555702f,  0.7071068f,  0.8314696f,
    0.9238795f,  0.9807853f,  1.0000000f,  0.9807853f,  0.9238795f,  0.8314696f,  0.7071068f,
    0.5555702f,  0.3826834f,  0.1950903f,  0.0000000f,  -0.1950903f, -0.3826834f, -0.5555702f,
    -0.7071068f, -0.8314696f, -0.9238795f, -0.9807853f, -1.0000000f, -0.9807853f, -0.9238795f,
    -0.8314696f, -0.7071068f, -0.5555702f, -0.3826834f, -0.1950903f,
};
// Screen y grows downwards, so up is -1. Entry 0 repeats heading 1.
const float kDirY[33] = {
    -1.0f,       -1.0000000f, -0.9807853f, -0.9238795f, -0.8314696f, -0.7071068f, -0.5555702f,
    -0.3826834f, -0.1950903f, 0.0000000f,  0.1950903f,  0.3826834f,  0.5555702f,  0.7071068f,
    0.8314696f,  0.9238795f,  0.9807853f,  1.0000000f,  0.9807853f,  0.9238795f,  0.8314696f,
    0.7071068f,  0.5555702f,  0.3826834f,  0.1950903f,  0.0000000f,  -0.1950903f, -0.3826834f,
    -0.5555702f, -0.7071068f, -0.8314696f, -0.9238795f, -0.9807853f,
};

// Desired heading by where the target lies: index (above) x 8 + (below) x 4
// + (right) x 2 + (left). Only the four diagonals name a heading.
const int kTowards[12] = {0, 0, 0, 0, 0, 21, 13, 0, 0, 29, 5, 0};

// Last serial handed out. ClearShots leaves it running, so a serial remembered from before a clear
// does not match a shot spawned soon after it.
uint32_t gSerial = 0;

// Every candidate entry of the weighted rocket target: at most 16 per enemy.
int gCandidates[Enemies::kPerTable * 16];

// Compared as unsigned, so a tick count that has gone negative as an int still sorts after the
// smaller positive ones. Equal times are not before.
bool before(int at, int now) { return uint32_t(at) < uint32_t(now); }
bool paused() { return Game::phase == Game::Phase::Paused; }
bool flareEffects() { return Settings::getInt(Settings::flareEffects) != 0; }
// In Together mode the players share enemy table 0; otherwise each player slot has its own table.
int tableOf(int player) {
    if (Game::mode == Game::Mode::Together) return 0;
    return std::clamp(player, 0, Enemies::kTables - 1);
}
Player& ownerOf(const Shot& s) { return Game::players[std::clamp(s.owner, 0, 3)]; }

uint32_t nextSerial() {
    if (++gSerial == 0) gSerial = 1;  // 0 never names a shot
    return gSerial;
}

int freeSlot() {
    for (int i = 0; i < kSlots; ++i)
        if (!shots[i].active) return i;
    return kNoSlot;
}

bool validType(int t) { return t >= 0 && t < ShotTables::kTypes; }

// An enemy a rocket may steer at: alive, on screen and not carried off.
bool steerable(const Enemy& e) {
    return e.active && e.appearDelay < 1 && e.state != Enemies::State::BeamedUp &&
           e.state != Enemies::State::SideShip;
}

// Makes the enemy available to other rockets again. The range test matters because weapon shots
// carry the target -1.
void unlockTarget(const Shot& s) {
    const int t = s.rocket.target;
    if (t >= 0 && t < Enemies::kPerTable) Enemies::enemies[tableOf(s.owner)][t].special = 0;
}

// Only active is cleared: links, serials and the beam flag stay readable, and updateShot relies on
// that when it ends linked shots after freeing the slot. The floor at 0 covers a counter that was
// reset while shots were still in flight.
void freeSlotAt(Shot& s) {
    s.active = 0;
    Player& p = ownerOf(s);
    p.shotsInFlight = int16_t(std::max(0, p.shotsInFlight - s.cost));
}

// The end of a rocket that has run out of fuel. It burns out with sound, explosion and flare, and
// gives up its lock on the target.
void explodeRocket(Shot& s) {
    unlockTarget(s);
    freeSlotAt(s);
    const int hz = RandomInt(35000, 44100);
    PlaySampleEx(Sfx::explo1, hz, VolumeAtY(int(s.y)), PanAt(int(s.x)));
    SpawnExplosion(s.x, s.y, 24, 24, 150, 0, 1, 50, 100, 255, 50, 100, 255);
    const float grow = RandomFloat(0, 5) + 30;
    const float rotation = RandomFloat(0, 359);
    const int r = RandomInt(0, 50) + 128;
    const int b = RandomInt(0, 50) + 128;
    SpawnFlare(Gfx::flare[4], int(s.x), int(s.y), 16, grow, rotation, 0, 0, r, 255, b, 600, 10, 0,
               -1, 0, 0, nullptr, nullptr, 1);
}

int wrapHeading(int h) {
    if (h < 1) return 32;
    if (h > 32) return 1;
    return h;
}

// Turns at most one heading step, 11.25 degrees, the shorter way round. A target above and to the
// right gives index 8 + 2 = 10, so heading 5; from heading 1 that is 4 steps clockwise against 28,
// so the rocket goes to 2. Exactly opposite headings, 16 steps each way, are decided by a coin
// toss.
void turnRocket(Shot& s, const Enemy& target) {
    const int index =
        (target.y < s.y) * 8 + (s.y < target.y) * 4 + (target.x > s.x) * 2 + (target.x < s.x);
    const int desired = kTowards[index];
    int& h = s.rocket.heading;
    if (desired == h) return;
    const int cw = ((desired - h) % 32 + 32) % 32;
    const int ccw = ((h - desired) % 32 + 32) % 32;
    if (cw == ccw)
        h += RandomInt(0, 100) < 50 ? -1 : 1;
    else
        h += cw < ccw ? 1 : -1;
    h = wrapHeading(h);
}

void updateRocket(Shot& s, float step) {
    s.rocket.fuel -= step;
    if (s.rocket.fuel < 0) {
        explodeRocket(s);
        return;
    }
    Enemy* table = Enemies::enemies[tableOf(s.owner)];
    const Enemy* steer = nullptr;
    const int t = s.rocket.target;
    // The stored target is never replaced, even when its enemy is gone, so that explodeRocket
    // still unlocks the slot that LaunchRocket locked.
    if (t >= 0 && t < Enemies::kPerTable && table[t].active) steer = &table[t];
    if (!steer) {
        // A lost target: chase the first free enemy for this frame only.
        for (int i = 0; i < Enemies::kPerTable && !steer; ++i)
            if (steerable(table[i]) && !table[i].special) steer = &table[i];
        // With no substitute either, this points at the inactive target, which fails the steerable
        // test below, and the rocket keeps its heading.
        if (!steer && t >= 0 && t < Enemies::kPerTable) steer = &table[t];
    }
    if (!paused()) {
        // Counted in whole frames, not by step: both wait and delay start as whole numbers, and a
        // fractional decrement could jump over the exact 0 tested next.
        s.rocket.frameWait -= 1;
        if (s.rocket.frameWait == 0) {
            s.rocket.animFrame = (s.rocket.animFrame + 1) % 3;
            s.rocket.frameWait = s.rocket.frameDelay;
        }
    }
    // The test is below 0, not at 0: with a delay of 1 and a step of 1 the wait runs 1, 0, -1, so
    // the rocket turns on every second update.
    s.rocket.turnWait -= step;
    if (s.rocket.turnWait < 0) {
        s.rocket.turnWait = s.rocket.turnDelay;
        if (steer && steerable(*steer)) turnRocket(s, *steer);
    }
    const int h = wrapHeading(s.rocket.heading);
    s.x += kDirX[h] * s.rocket.speed * step;
    s.y += kDirY[h] * s.rocket.speed * step;
}

// Advances the picture chain, then moves the shot, then decides whether it has ended. A pause
// stops the chain but not the movement here.
void updateShot(int slot, float step) {
    Shot& s = shots[slot];
    if (!paused() && validType(s.frameType)) {
        // A beam takes a new frame on each update whatever the game speed; other shots wait for
        // frameTimer, which at a step of 1 means every second update.
        if (s.beam) {
            s.frameType = ShotTables::nextFrame[s.frameType];
        } else {
            s.frameTimer -= step;
            if (s.frameTimer < 0) {
                s.frameTimer = 1.0f;
                s.frameType = ShotTables::nextFrame[s.frameType];
            }
        }
    }
    s.x += s.vx * step;
    s.y += s.vy * step;
    const bool chainEnded = !validType(s.frameType);
    if (int(s.y) < -50 || int(s.x) < -50 || int(s.x) > 850 || chainEnded) {
        freeSlotAt(s);
        s.x = 0;
        s.y = 0;
        // Only a beam whose chain has run out takes its linked shots with it; leaving the screen
        // ends just the shot itself.
        if (s.beam && chainEnded) endLinkedShots(slot);
    }
}

// Negates the table angle and brings it back to a positive one: 90 becomes -90, then 270.
float glowDegrees(int type) {
    const float d = -ShotTables::glowAngle[type];
    return d < 0 ? d + 360 : d;
}

Graphic* glowPicture(int kind) {
    if (kind == 2) return Gfx::flareLaser;
    if (kind == 1) return Gfx::flareStreakBig;
    return Gfx::flareStreak;
}

void drawRocket(Shot& s) {
    const int h = wrapHeading(s.rocket.heading);
    const float step = Game::speedScale;
    if (flareEffects() && !paused()) {
        // A smaller step widens the range, so smoke puffs become rarer per frame when the game
        // runs in finer steps. A step of 0 must not reach the division.
        const int hi = step > 0 ? int(1 / step) : 1;
        if (RandomInt(0, hi) == 0) {
            const float size = RandomFloat(14, 20);
            const float shrink = -RandomFloat(0.8f, 1.6f);
            const float rotation = RandomFloat(0, 359);
            const float life = RandomFloat(1, 2) * 10;
            // Starts the puff 6 px behind the rocket's centre, which lies 12 px into its 24 px
            // picture.
            SpawnFlare(Gfx::flare[19], int(s.x - kDirX[h] * 6 + 12), int(s.y - kDirY[h] * 6 + 12),
                       size, shrink, rotation, 0, 0, 0, 255, 255, 255, life, 0, -1, -0.01f, 0,
                       nullptr, nullptr, 1);
        }
    }
    const int anim = std::clamp(s.rocket.animFrame, 0, 2);
    // The sheet has one 24 px column per heading and one row per animation frame: heading 9 with
    // frame 2 reads from (192, 48).
    s.srcRect[0] = (h - 1) * 24;
    s.srcRect[1] = anim * 24;
    s.srcRect[2] = s.srcRect[0] + 24;
    s.srcRect[3] = s.srcRect[1] + 24;
    QueueBlitRect(s.x, s.y, Gfx::rocket, s.srcRect);
}

void drawBeam(const Shot& s, int t, bool glow) {
    // A height of 0 would keep y from ever moving in the loop below.
    if (s.h <= 0) return;
    const int x = int(s.x);
    // Stacks the picture upwards from the shot to the top of the clip area. With y 100, height 40
    // and clipTop 0 the tiles lie at 100, 60, 20 and -20, the last one partly clipped.
    for (int y = int(s.y); y + s.h > Render::clipTop && y < Render::clipBottom; y -= s.h) {
        BlitClipped(x, y, Gfx::weaponsBig, s.srcRect[0], s.srcRect[1], s.srcRect[2] - s.srcRect[0],
                    s.srcRect[3] - s.srcRect[1]);
        if (!glow) continue;
        const float cx = s.x + s.w / 2.0f;
        const float cy = float(y) + s.h / 2.0f + ShotTables::glowY[t];
        // Drawn anew for each tile and frame, so the glow flickers in width: a glowW of 40 gives
        // values from -20 up to about 20.
        const int halfW = RandomInt(0, ShotTables::glowW[t]) - ShotTables::glowW[t] / 2;
        const int alpha = RandomInt(128, 255);
        const int halfH = ShotTables::glowH[t];
        QueueSpriteRotatedLow(Gfx::flareLaser, cx - halfW, cy - halfH, cx + halfW, cy + halfH,
                              uint8_t(ShotTables::glowR[t]), uint8_t(ShotTables::glowG[t]),
                              uint8_t(ShotTables::glowB[t]), uint8_t(alpha), 0, glowDegrees(t));
    }
}

// The source rectangle follows the current frame, while w and h keep the size of the spawned type,
// so the glow is centred by the spawn size.
void drawShot(Shot& s) {
    const int t = s.frameType;
    if (!validType(t)) return;
    s.srcRect[0] = ShotTables::sx[t];
    s.srcRect[1] = ShotTables::sy[t];
    s.srcRect[2] = ShotTables::sx[t] + ShotTables::w[t];
    s.srcRect[3] = ShotTables::sy[t] + ShotTables::h[t];
    const bool glow = flareEffects() && ShotTables::glow[t];
    if (s.beam) {
        drawBeam(s, t, glow);
        return;
    }
    QueueBlitRect(s.x, s.y, Gfx::weaponsBig, s.srcRect);
    if (!glow) return;
    const float cx = s.x + s.w / 2.0f;
    const float cy = s.y + s.h / 2.0f + ShotTables::glowY[t];
    const int halfW = ShotTables::glowW[t];
    const int halfH = ShotTables::glowH[t];
    QueueSpriteRotatedLow(glowPicture(ShotTables::glowKind[t]), cx - halfW, cy - halfH, cx + halfW,
                          cy + halfH, uint8_t(ShotTables::glowR[t]), uint8_t(ShotTables::glowG[t]),
                          uint8_t(ShotTables::glowB[t]), 255, 0, glowDegrees(t));
}

// Side ships: left then right, each only once settled beside the ship.
void fireSideShips(const Player& p, float spread) {
    const Enemy* table = Enemies::enemies[tableOf(Game::current)];
    // Side ships have their own weapon entries: weapon 0 maps to entry 16, which fires type 48
    // with damage 1.
    const int entry = Shots::kSideShipWeapon[std::clamp<int>(p.weapon, 0, 9)];
    const struct {
        int32_t flag, index;
        float dx;
    } sides[2] = {{p.sideShipLeft, p.sideShipLeftIndex, -36},
                  {p.sideShipRight, p.sideShipRightIndex, 36}};
    for (const auto& side : sides) {
        if (!side.flag) continue;
        if (!table[std::clamp(side.index, 0, Enemies::kPerTable - 1)].sideSettled) continue;
        spawnedCount = 0;
        // The cost of 0 keeps side-ship shots out of the owner's in-flight limit.
        SpawnShot(p.x + side.dx, p.y, Game::current, Shots::kWeaponShot[entry],
                  Shots::kWeaponDamage[entry], 0, p.bulletSpeed, spread);
    }
}

}  // namespace

namespace Shots {

void endShot(int slot) {
    if (slot < 0 || slot >= kSlots || !shots[slot].active) return;
    freeSlotAt(shots[slot]);
}

void endLinkedShots(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    const Shot& s = shots[slot];
    const int a = s.linkA, b = s.linkB;
    const uint32_t serialA = s.linkSerialA, serialB = s.linkSerialB;
    if (holds(a, serialA)) endShot(a);
    if (holds(b, serialB)) endShot(b);
}

// Serial 0 stands for no shot and never matches, so unset links and cleared slots fail here.
bool holds(int slot, uint32_t serial) {
    return slot >= 0 && slot < kSlots && shots[slot].active && serial != 0 &&
           shots[slot].serial == serial;
}

}  // namespace Shots

void FireWeapon(int maxInFlight, int cost) {
    // The spread is drawn before the in-flight check, so a refused shot uses up a random number
    // too. A gameSpeed of 150 gives a spread of up to 5; the 64-bit subtraction keeps very low
    // speeds from overflowing.
    const int spreadSlot = Game::mode == Game::Mode::Together ? 0 : Game::current;
    // A game speed restored from a saved game may lie anywhere in the int range.
    const float spread =
        RandomFloat(0, float(int64_t(Game::players[spreadSlot].gameSpeed) - 50) / 20.0f);
    Player& p = Game::players[Game::current];
    // Tested once per trigger, while each linked barrel adds its own cost later, so the count may
    // pass maxInFlight.
    if (p.shotsInFlight >= maxInFlight) return;
    const int weapon = std::clamp<int>(p.weapon, 0, 9);
    spawnedCount = 0;
    SpawnShot(p.x, p.y, Game::current, kWeaponShot[weapon], kWeaponDamage[weapon], cost,
              p.bulletSpeed, spread);
    // Limits the sound, not the shots: after one at time 1000 the next can play from 1051 on.
    if (spawnedCount > 0 && before(p.fireSoundAt, Game::now)) {
        p.fireSoundAt = Game::now + 50;
        PlaySampleEx(Sfx::weapon[weapon], Sfx::weaponFrequency[weapon], Sfx::weaponVolume[weapon],
                     PanAt(int(p.x)));
    }
    fireSideShips(p, spread);
}

int SpawnShot(float x, float y, int owner, int type, float damage, int cost, float speedFactor,
              float spread) {
    if (!validType(type)) return kNoSlot;
    // Up to a spread of 10 the table speed counts in full, then it fades: half at 15, nothing from
    // 20 on. The boost replaces it with upward speed for types that stand still or climb faster
    // than 7.5. With vy -12.5, speedFactor 1 and spread 5 the result is -12.5 - 5 = -17.5.
    const float u = spread / 10;
    const float k = u < 1 ? 1.0f : std::max(0.0f, 2 - u);
    const float tvy = ShotTables::vy[type];
    const float tvx = ShotTables::vx[type];
    const float boost = tvy == 0 ? spread : std::max(0.0f, -7.5f - tvy) / 5 * spread;
    // Found before any counter changes, so a full pool costs the owner nothing.
    const int slot = freeSlot();
    if (slot == kNoSlot) return kNoSlot;

    ++spawnedCount;
    Player& p = Game::players[std::clamp(owner, 0, 3)];
    p.shotsInFlight = int16_t(p.shotsInFlight + cost);
    shotCount += cost;
    p.shotsFired += cost;

    Shot& s = shots[slot];
    s = Shot{};
    s.owner = owner;
    s.cost = int16_t(cost);
    s.w = ShotTables::w[type];
    s.h = ShotTables::h[type];
    s.vy = tvy * k * speedFactor - boost;
    s.vx = k * speedFactor * tvx;
    // Centres the picture 20 px right of x, then applies the type's offset: x 100, width 9 and
    // offset 0 give 116, as the halving is done in integers.
    s.x = x + 20 - s.w / 2 - ShotTables::xOffset[type];
    s.y = y - ShotTables::yOffset[type];
    s.beam = ShotTables::beam[type];
    s.damage = damage;
    s.frameType = s.firstType = s.type = type;
    s.active = 1;
    s.frameTimer = 1.0f;
    s.rocket.target = kNoSlot;
    s.serial = nextSerial();
    // Must be set by hand: the zeroed Shot would link to slot 0, a real slot. The same holds for
    // the rocket target above.
    s.linkA = s.linkB = kNoSlot;
    // The hit tests may read the picture before the first draw.
    s.srcRect[0] = ShotTables::sx[type];
    s.srcRect[1] = ShotTables::sy[type];
    s.srcRect[2] = ShotTables::sx[type] + s.w;
    s.srcRect[3] = ShotTables::sy[type] + s.h;

    // Values in this range code a random speed and bypass k and speedFactor: 164 gives a vx
    // between -2 and 2. Above 170 the start is shifted instead, so 190 moves it by up to 10 px
    // either way, times the step scale.
    if (tvx > 160 && tvx < 170) {
        s.vx = (tvx - 160) * -0.5f + RandomFloat(0, tvx - 160);
    } else if (tvx > 170) {
        s.x += ((tvx - 170) * -0.5f + RandomFloat(0, tvx - 170)) * Game::speedScale;
        s.vx = 0;
    }

    const float flashSize = ShotTables::flashSize[type] * RandomFloat(1, 2);
    const float flashLife = RandomFloat(2, 4);
    // Adding yOffset back puts the flash at the y passed in, not at the shot's own top edge.
    SpawnFlare(Gfx::flareTable[7], int(s.x) + s.w / 2, ShotTables::yOffset[type] + int(s.y),
               flashSize, 0, 0, 0, 0, ShotTables::flashR[type], ShotTables::flashG[type],
               ShotTables::flashB[type], ShotTables::flashA[type], flashLife, 0, -1, 0, 0, nullptr,
               nullptr, 1);

    // The recursion spawns the extra barrels, each with its own cost and flash. This slot is
    // already active, so they cannot take it. The serial is copied at once, while the linked slot
    // surely holds that shot.
    if (ShotTables::linkA[type] != 0) {
        const int a =
            SpawnShot(x, y, owner, ShotTables::linkA[type], damage, cost, speedFactor, spread);
        shots[slot].linkA = a;
        if (a != kNoSlot) shots[slot].linkSerialA = shots[a].serial;
    }
    if (ShotTables::linkB[type] != 0) {
        const int b =
            SpawnShot(x, y, owner, ShotTables::linkB[type], damage, cost, speedFactor, spread);
        shots[slot].linkB = b;
        if (b != kNoSlot) shots[slot].linkSerialB = shots[b].serial;
    }
    return slot;
}

void LaunchRocket(int player) {
    const int slot = freeSlot();
    if (slot == kNoSlot) return;
    Enemy* table = Enemies::enemies[tableOf(player)];
    int count = 0;
    for (int i = 0; i < Enemies::kPerTable; ++i) {
        const Enemy& e = table[i];
        // Enemies another rocket has locked, or that have yet to appear, are no candidates.
        if (!e.active || e.appearDelay >= 1 || e.special) continue;
        int weight = 1;
        switch (e.state) {
            case Enemies::State::Malfunction:
            case Enemies::State::HurryUpChaser:
            case Enemies::State::MoneySucker:
            case Enemies::State::MoneyShip:
                weight = 8;
                break;
            case Enemies::State::Boss:
            case Enemies::State::Guard:
                weight = 16;
                break;
            case Enemies::State::BeamedUp:
            case Enemies::State::SideShip:
                weight = 0;
                break;
            default:
                break;
        }
        // An enemy is entered once per unit of weight, so a boss beside four ordinary enemies
        // holds 16 of 20 entries. The array has room for 16 per enemy; a larger weight needs a
        // larger array.
        for (int n = 0; n < weight; ++n) gCandidates[count++] = i;
    }
    // Returns before the stock is touched, so a launch without a target uses no rocket.
    if (count == 0) return;
    const int target = gCandidates[RandomInt(0, count)];
    Enemy& e = table[target];
    // Any number of rockets may chase the big ones.
    if (e.state != Enemies::State::Boss && e.state != Enemies::State::Guard) e.special = 1;

    Player& p = Game::players[std::clamp(player, 0, 3)];
    Game::blockInput(500);
    // The stock is not tested here; the caller has to know that a rocket is left.
    p.rockets -= 1;
    p.levelRockets += 1;
    Level::rocketUsed = true;

    Shot& s = shots[slot];
    s = Shot{};
    s.active = 1;
    s.x = p.x + 9;
    s.y = p.y - 8;
    s.rocket.animFrame = 0;
    // Delay and first wait are drawn separately, so rockets launched together need not animate in
    // step.
    s.rocket.frameDelay = float(RandomInt(0, 3) + 4);
    s.rocket.frameWait = float(RandomInt(0, 3) + 3);
    s.rocket.turnDelay = s.rocket.turnWait = 1.0f;
    s.rocket.fuel = 300;
    s.rocket.target = target;
    s.owner = player;
    s.beam = 0;
    s.damage = 200;
    // This value lies outside the shot tables and is what sends the slot to updateRocket and
    // drawRocket. The cost stays 0 from the reset, so a rocket never counts towards shotsInFlight.
    s.frameType = kRocketType;
    s.type = s.firstType = kRocketType;
    s.rocket.speed = 10;
    s.rocket.heading = 1;
    s.w = s.h = 24;
    s.linkA = s.linkB = kNoSlot;
    s.serial = nextSerial();
    s.srcRect[2] = s.srcRect[3] = 24;
    PlaySampleEx(Sfx::rocket, 32000, 255, PanAt(int(s.x)));
}

void UpdateShots() {
    const float step = Game::speedScale;
    for (int i = 0; i < kSlots; ++i) {
        Shot& s = shots[i];
        if (!s.active) continue;
        if (s.frameType == kRocketType)
            updateRocket(s, step);
        else
            updateShot(i, step);
    }
}

void DrawShots() {
    for (Shot& s : shots) {
        if (!s.active) continue;
        if (s.frameType == kRocketType)
            drawRocket(s);
        else
            drawShot(s);
    }
}

// Costs are dropped, not given back, and the enemies' special marks are left as they are. Zeroed
// serials make holds fail for every slot until it is filled again.
void ClearShots() {
    for (Shot& s : shots) {
        s.active = 0;
        s.cost = 0;
        s.beam = 0;
        s.rocket.target = kNoSlot;
        s.linkA = s.linkB = kNoSlot;
        s.serial = s.linkSerialA = s.linkSerialB = 0;
    }
}
