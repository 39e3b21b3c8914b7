// The pickup pool: drops, motion, drawing and collection.
#include "play/pickups.h"

#include <cmath>
#include <cstdlib>

#include "game/game.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "play/hits.h"
#include "play/level.h"
#include "flow/game_phases.h"
#include "play/pickup_effects.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/key_bindings.h"

namespace Pickups {

namespace {
constexpr int kKept = -1;  // the game start leaves the weight as it is
constexpr int kStartWeights[kKinds] = {
    45, 45, 45, 45, 45, 111, 50, kKept, kKept, kKept, kKept, kKept, 85,  85, 85, 0, 140, 20,
    60, 35, 50, 25, 35, 35,  35, 5,     25,    10,    15,    300,   150, 75, 30, 8, 40,  15,
};

// Source y of drop kinds 0..36 in Gfx::bonuses.
constexpr int kSrcY[kDropKinds] = {
    60,  80, 100, 120, 140, 20,  460, 160, 180, 280, 300, 40,  340, 320, 360, 240, 380, 400, 260,
    420, 0,  500, 520, 540, 560, 660, 440, 200, 480, 600, 580, 620, 640, 220, 700, 680, 720,
};

// The rank marks: higher marks fall faster, the bad mark fastest.
constexpr float kMarkVy[7] = {1.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 10.0f};
constexpr int kMarkSrcY[7] = {100, 80, 60, 40, 20, 0, 120};
constexpr int kMarkType[7] = {Kind::RankMark1,  Kind::RankMark2,  Kind::RankMark4, Kind::RankMark8,
                              Kind::RankMark16, Kind::RankMark32, Kind::BadMark};

constexpr int kBonusesStride = 200, kBonusesHeight = 740;
constexpr int kMarksStride = 200, kMarksHeight = 140;
constexpr int kGemsStride = 64, kGemsHeight = 143;

Player& current() { return Game::players[Game::current & 3]; }

int weightOf(int kind) { return kind < kKinds ? weights[kind] : Level::bulletSpeedDropWeight; }

// Whether the level gate can ever let this kind through.
bool gatePassable(int kind, int level) {
    if (kind == Kind::SingleShot) return level <= 49;
    if (kind == Kind::DoubleShot) return level <= 149;
    if (kind == Kind::TripleShot) return level <= 299;
    return true;
}

bool gateAccepts(int kind, int level) {
    if (kind == Kind::SingleShot) return RandomInt(0, 50) >= level;
    if (kind == Kind::DoubleShot) return RandomInt(0, 150) >= level;
    if (kind == Kind::TripleShot) return RandomInt(0, 300) >= level;
    return true;
}

void setCell(Pickup& p, Graphic* sheet, HitMask* mask, int stride, int height, int srcX, int srcY,
             int w, int h, int frames) {
    p.sheet = sheet;
    p.hitmask = mask;
    p.maskStride = stride;
    p.maskHeight = height;
    p.srcX = srcX;
    p.srcY = srcY;
    p.w = w;
    p.h = h;
    p.frames = frames;
    p.srcRect[0] = srcX;
    p.srcRect[1] = srcY;
    p.srcRect[2] = srcX + w;
    p.srcRect[3] = srcY + h;
}

// A fresh slot at (x, y), still without its picture.
Pickup& start(int slot, int kind, float x, float y) {
    Pickup& p = pickups[slot];
    p = Pickup{};
    p.collectable = 1;
    p.active = 1;
    p.kind = kind;
    p.x = x;
    p.y = y;
    return p;
}

void setBonusCell(Pickup& p, int dropKind) {
    setCell(p, Gfx::bonuses, Gfx::bonusesHitmask, kBonusesStride, kBonusesHeight, 0,
            kSrcY[dropKind], 20, 20, 10);
}

void setTiming(Pickup& p, float delay) { p.frameDelay = p.frameWait = delay; }

void placeMark(int slot, int entry, float x, float y) {
    Pickup& p = start(slot, kMarkType[entry], x, y);
    setCell(p, Gfx::marks, Gfx::marksHitmask, kMarksStride, kMarksHeight, 0, kMarkSrcY[entry], 20,
            20, 10);
    p.vy = kMarkVy[entry];
}

// The plain money kind 29..32 of a coin worth `value`.
int moneyKindOf(int value) {
    return value == 10    ? Kind::Money10
           : value == 50  ? Kind::Money50
           : value == 100 ? Kind::Money100
                          : Kind::Money200;
}

int coinValue(int r) { return r < 41 ? 10 : r < 68 ? 50 : r < 88 ? 100 : 200; }

bool magnetHeldBy(int slot) {
    const Player& p = Game::players[slot];
    if (p.dying) return false;
    if (!IsMagnetDown(slot)) return false;
    if (Game::mode == Game::Mode::Single && Gameplay::currentProfileId() != 0 && !Game::showDemo)
        Level::magnetUsed = true;
    return true;
}

void pullTowards(Pickup& g, float targetX, float s) {
    if (g.x < targetX) {
        g.x = std::fmin(g.x + s, targetX);
    } else if (g.x > targetX) {
        g.x = std::fmax(g.x - s, targetX);
    }
}

void moveGem(Pickup& g, float s) {
    if (Game::mode == Game::Mode::Together) {
        for (int slot = 0; slot < 2; ++slot)
            if (magnetHeldBy(slot)) pullTowards(g, Game::players[slot].x + 14, s);
    } else if (magnetHeldBy(Game::current & 3)) {
        pullTowards(g, current().x + 14, s);
    }
    g.y += g.vy * s;
}

void moveBurstCoin(Pickup& c, float s) {
    c.x += c.vx * s;
    c.y += c.vy * s;
    c.vx /= 1 + 0.02f * s;
    c.vy /= 1 + 0.02f * s;
    c.burstTime -= s;
    if (c.burstTime >= 0) return;
    c.kind -= 9;
    c.vx = 0;
    c.vy = (c.burstFast ? RandomFloat(1, 6) : RandomFloat(0, 1)) + 1;
}

// Returns false once the coin has reached the alien.
bool moveSuckedCoin(Pickup& c, float s) {
    const float dx = c.x - suckAt.x;
    const float dy = c.y - suckAt.y;
    const float v = c.vx == 0 ? 1.0f : c.vx;
    c.x -= dx / v * s;
    c.y -= dy / v * s;
    c.vx /= 1 + 0.025f * s;
    return !(std::fabs(dx) < 40 && std::fabs(dy) < 30);
}

void animate(Pickup& p, float s) {
    p.frameWait -= s;
    if (p.frameWait >= 0) return;
    p.frameWait = p.frameDelay;
    p.frame += 1;
    if (p.frame >= p.frames) p.frame = 0;
}

void update(Pickup& p, const Player& pl, float s) {
    if (pl.scroll > 0) {
        p.y += pl.scrollSpeed * s;
    } else if (p.kind == Kind::Diamond) {
        moveGem(p, s);
    } else if (p.kind >= Kind::BurstMoney10 && p.kind <= Kind::BurstMoney200) {
        moveBurstCoin(p, s);
    } else if (p.kind >= Kind::SuckedMoney10 && p.kind <= Kind::SuckedMoney200) {
        if (!moveSuckedCoin(p, s)) {
            p.active = 0;
            return;
        }
    } else {
        p.x += p.vx * s;
        p.y += p.vy * s;
    }
    animate(p, s);
    if (p.y > 630) {
        p.active = 0;
    } else if (p.x > 900) {
        p.x = -100;
    }
}

bool strictlyOverlap(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

}  // namespace

// Kinds 7..11 start the program at 90, 90, 130, 130, 65.
int weights[kKinds] = {
    45, 45, 45, 45, 45, 111, 50, 90, 90, 130, 130, 65,  85,  85, 85, 0, 140, 20,
    60, 35, 50, 25, 35, 35,  35, 5,  25, 10,  15,  300, 150, 75, 30, 8, 40,  15,
};
int64_t maxCash = 0;
Pickup pickups[kCount] = {};
Point suckAt = {0, 0};
bool noneInView = true;
ScoopSpark scoopSparks[kScoopSparks] = {};
float scoopHeight = 0;

int firstFreeSlot() {
    for (int k = 0; k < kCount; ++k)
        if (!pickups[k].active) return k;
    return -1;
}

void removeCollectable() {
    for (Pickup& p : pickups)
        if (p.collectable) p.active = 0;
}

// Only kinds that have weight and that the gate can pass take part, so the
// draw always ends; with none of them there is nothing to drop.
int chooseKind(bool withRandom) {
    const int level = current().level;
    bool eligible[kDropKinds] = {};
    int total = 0;
    for (int k = 0; k < kDropKinds; ++k) {
        eligible[k] =
            weightOf(k) > 0 && gatePassable(k, level) && (withRandom || k != Kind::RandomBonus);
        if (eligible[k]) total += weightOf(k);
    }
    if (total == 0) return -1;
    for (;;) {
        int a = RandomInt(0, total - 1);
        int kind = -1;
        for (int k = 0; k < kDropKinds; ++k) {
            if (!eligible[k]) continue;
            if (weightOf(k) < a) {
                a -= weightOf(k);
                continue;
            }
            kind = k;
            break;
        }
        if (kind >= 0 && gateAccepts(kind, level)) return kind;
    }
}

void placeFalling(int slot, int kind, float x, float y, float vy) {
    Pickup& p = start(slot, kind, x, y);
    setBonusCell(p, kind);
    p.vy = vy;
}

void restartScoopSparks() {
    for (int k = 0; k < kScoopSparks; ++k) {
        scoopSparks[k].height = 0;
        scoopSparks[k].delay = 5 + k;
        scoopSparks[k].blinkWait = 2;
    }
    scoopHeight = 0;
}

void advanceScoopSparks() {
    if (current().scoopUntil == 0) return;
    for (ScoopSpark& spark : scoopSparks) {
        if (spark.delay != 0) {
            --spark.delay;
            continue;
        }
        spark.height -= spark.speed;
        if (spark.height <= 0) {
            spark.speed = RandomFloat(0.2f, 1.3f);
            spark.height = scoopHeight;
            spark.column = 0;
        }
    }
    if (scoopHeight < 45) scoopHeight += 1;
}

}  // namespace Pickups

using namespace Pickups;

void DropPickup(float x, float y) {
    const int slot = firstFreeSlot();
    if (slot < 0) return;
    const int kind = chooseKind(true);
    if (kind < 0) return;
    const float px = x + float(RandomInt(0, 6) - 3);
    const float vy = RandomFloat(1.2f, 1.8f);
    placeFalling(slot, kind, px, y, vy);
    Pickup& p = pickups[slot];
    setTiming(p, RandomFloat(3, 7));
    p.frame = float(RandomInt(0, 5) + 2);
}

void DropRankMark(float x, float y, bool badMarkPossible) {
    const int slot = firstFreeSlot();
    if (slot < 0) return;
    int entry;
    if (badMarkPossible && RandomInt(0, 5) == 0) {
        entry = RandomInt(0, 7);
    } else {
        entry = RandomInt(0, 6);
    }
    placeMark(slot, entry, x + 22, y);
    setTiming(pickups[slot], 6);
}

void DropMissingRankMark(int x, int y) {
    const int slot = firstFreeSlot();
    if (slot < 0) return;
    const int held = int(current().rankMarks);
    int missing[6];
    int count = 0;
    for (int entry = 0; entry < 6; ++entry)
        if (!(held & (1 << entry))) missing[count++] = entry;
    if (count == 0)
        for (int entry = 0; entry < 6; ++entry) missing[count++] = entry;
    const int entry = missing[RandomInt(0, count)];
    placeMark(slot, entry, float(x + 22), float(y + 22));
    setTiming(pickups[slot], 6);
    pickups[slot].frame = float(RandomInt(0, 9));
}

void DropCoinBurst(int x, int y, int blue, int small) {
    const int e = RandomInt(0, 15) + 30;
    int count = e;
    if (blue && small) {
        count = int(float(e) * 0.6f);
    } else if (small) {
        count = int(float(e) * 0.85f);
    }
    const bool allBlue = blue && current().blueMoneyOn;
    int slot = 0;
    int placed = 0;
    while (placed < count) {
        const int n = RandomInt(0, 6) + 6;
        int angle = RandomInt(0, 360);
        const int step = 360 / n;
        for (int k = 0; k <= n && placed < count; ++k) {
            while (slot < kCount && pickups[slot].active) ++slot;
            if (slot >= kCount) return;
            const int value = allBlue ? 200 : coinValue(RandomInt(0, 100));
            const int money = moneyKindOf(value);
            Pickup& c = start(slot, money + 9, float(x), float(y));
            setBonusCell(c, money);
            const float speed = RandomFloat(2, 8);
            const double radians = double(angle) * 3.14159265358979 / 180.0;
            c.vx = speed * float(std::sin(radians));
            c.vy = speed * float(std::cos(radians));
            c.burstTime = 10.0f;
            c.burstFast = uint8_t(blue && small ? 1 : 0);
            c.frame = float(RandomInt(0, 10));
            setTiming(c, RandomFloat(3, 7));
            ++placed;
            angle = (angle + step) % 360;
        }
    }
}

void DropDiamond(float x, float y) {
    const int slot = firstFreeSlot();
    if (slot < 0) return;
    Pickup& g = start(slot, Kind::Diamond, x, y);
    g.vy = RandomFloat(0.5f, 1.2f);
    const int colour = RandomInt(0, 4);
    setCell(g, Gfx::diamant, Gfx::diamantHitmask, kGemsStride, kGemsHeight, colour * 16, 0, 16, 13,
            11);
    g.frame = float(RandomInt(0, 11));
    setTiming(g, 5);
}

void DropMeteorStormBonus() {
    const int slot = firstFreeSlot();
    if (slot < 0) return;
    const int kind = RandomInt(0, 100) < 50 ? Kind::Times2 : Kind::Times5;
    const float x = float(RandomInt(64, 720));
    const float vy = RandomFloat(1, 2);
    placeFalling(slot, kind, x, -300, vy);
    setTiming(pickups[slot], 5);
}

void SuckCoin(int slot, int money, int kind, float x, float y) {
    if (slot < 0 || slot >= kCount) return;
    if (money < Kind::Money10 || money > Kind::Money200) return;
    Pickup& c = start(slot, kind, x, y);
    setBonusCell(c, money);
    c.collectable = 0;
    c.vx = RandomFloat(100, 200);
    setTiming(c, 5);
}

void ReleaseSuckedMoney() {
    for (Pickup& p : pickups) {
        if (!p.active) continue;
        if (p.kind >= Kind::SuckedMoney10 && p.kind <= Kind::SuckedMoney200) {
            p.kind -= 13;
            p.collectable = 1;
            p.vx = 0;
            p.vy = RandomFloat(0, 1) + 1;
            p.frame = float(RandomInt(0, 10));
            setTiming(p, RandomFloat(3, 7));
        } else if ((p.kind >= Kind::Money10 && p.kind <= Kind::Money200) ||
                   (p.kind >= Kind::BurstMoney10 && p.kind <= Kind::BurstMoney200)) {
            p.collectable = 1;
        }
    }
}

bool FindLowestPickup(float limitY, float& x, float& y) {
    const Pickup* best = nullptr;
    for (const Pickup& p : pickups) {
        if (!p.active || !(p.x > 70 && p.x < 730) || !(p.y < limitY + 32)) continue;
        if (!best || p.y > best->y) best = &p;
    }
    if (!best) return false;
    x = best->x;
    y = best->y;
    return true;
}

bool IsMagnetDown(int player) {
    if (Game::demo) return RandomInt(0, 100) < 50;
    if (player < 0 || player > 3) return false;
    const int device = Game::players[player].inputDevice;
    if (device == 1 || device == 2) return Platform::joystickAxisY(device - 1) > 40767;
    if (device == 0) return Platform::heldKeyDown(KeyBindings::value(Settings::keyDown, player));
    return false;
}

void UpdatePickups() {
    const Player& pl = current();
    const float s = Game::speedScale;
    for (Pickup& p : pickups)
        if (p.active) update(p, pl, s);
}

void DrawPickups() {
    noneInView = true;
    for (const Pickup& p : pickups) {
        if (!p.active || !p.sheet) continue;
        const int f = int(p.frame);
        int rect[4];
        if (p.kind == Kind::Diamond) {
            rect[0] = p.srcX;
            rect[1] = p.srcY + f * p.h;
        } else {
            rect[0] = p.srcX + f * p.w;
            rect[1] = p.srcY;
        }
        rect[2] = rect[0] + p.w;
        rect[3] = rect[1] + p.h;
        QueueBlitRect(p.x, p.y, p.sheet, rect);
        const int ix = int(p.x), iy = int(p.y);
        const bool inside = strictlyOverlap(ix, iy, ix + p.w, iy + p.h, Render::clipLeft,
                                            Render::clipTop, Render::clipRight, Render::clipBottom);
        if (inside && Game::mode != Game::Mode::TimeTrial) noneInView = false;
    }
}

void PickupsVsShip() {
    const Player& pl = current();
    if (pl.dying || pl.lives <= 0 || pl.scroll >= 50) return;
    int sx = int(pl.x);
    const int sy = int(pl.y);
    if (pl.mirrorUntil != 0 && (RandomNext() & 0x100)) sx = 760 - int(pl.x);
    const int detail = Settings::getInt(Settings::collisionDetection);
    for (Pickup& p : pickups) {
        if (!p.collectable || !p.active) continue;
        const int ix = int(p.x), iy = int(p.y);
        if (!strictlyOverlap(ix, iy, ix + p.w, iy + p.h, sx, sy, sx + 40, sy + 27)) continue;
        if (!Hits::masksTouch(ix, iy, ix + p.w, iy + p.h, sx, sy, sx + 40, sy + 27, p.hitmask,
                              pl.hitmask, p.srcRect, pl.srcRect, p.maskStride, pl.maskWidth,
                              p.maskHeight, pl.maskHeight, detail))
            continue;
        p.active = 0;
        ApplyPickup(p.kind);
    }
}

void ClearPickups() {
    for (Pickup& p : pickups) {
        p.collectable = 1;
        p.active = 0;
    }
}

void ResetPickupWeights() {
    for (int k = 0; k < kKinds; ++k)
        if (kStartWeights[k] != kKept) weights[k] = kStartWeights[k];
    maxCash = 0;
}
