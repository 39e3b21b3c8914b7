#pragma once
// Pickups: the bonus items that fall from killed aliens, their drop weights,
// their motion and collection, and the sparks of the scoop beam.
#include <cstdint>
#include <vector>

class Graphic;
using HitMask = std::vector<uint8_t>;

// One slot of the pickup pool.
struct Pickup {
    int32_t collectable;  // 0 for coins being sucked away
    int32_t active;
    int32_t srcX, srcY;  // frame 0 in the sheet
    int32_t h, w;        // 20 x 20; gems 13 high, 16 wide
    int32_t frames;      // 10; gems 11
    float frame;
    float frameDelay, frameWait;  // frame steps between frames, and the countdown
    int32_t kind;                 // Pickups::Kind
    Graphic* sheet;
    HitMask* hitmask;
    int32_t maskStride, maskHeight;
    int32_t srcRect[4];  // x0, y0, x1, y1 of frame 0
    float x, y;
    float vx, vy;       // a sucked coin's vx is its approach divisor
    float burstTime;    // frame steps of outward flight left
    uint8_t burstFast;  // a burst coin falls fast afterwards
};

// A weighted random pickup falling from (x, y).
void DropPickup(float x, float y);
// A rank mark at (x, y); with badMarkPossible the bad mark can come.
void DropRankMark(float x, float y, bool badMarkPossible);
// A rank mark the current player lacks.
void DropMissingRankMark(int x, int y);
// Coins flying out in rings from (x, y): the boss drops blue and small, the
// money ship neither, the money-sucking alien blue only.
void DropCoinBurst(int x, int y, int blue, int small);
void DropDiamond(float x, float y);
// A score multiplier falling from above the screen (meteor storm).
void DropMeteorStormBonus();
// The money the bonus alien sucked falls back.
void ReleaseSuckedMoney();
// The lowest active pickup below limitY + 32 between x 70 and 730.
bool FindLowestPickup(float limitY, float& x, float& y);
// Turns pickup slot `slot` into a coin of money kind `money` (29..32) and
// picture kind `kind` (42..45) flying from (x, y) to Pickups::suckAt.
void SuckCoin(int slot, int money, int kind, float x, float y);
// The player (slot) holds the gem magnet control.
bool IsMagnetDown(int player);

void UpdatePickups();
void DrawPickups();
// The pickups that the ship of Game::current collects.
void PickupsVsShip();

void ClearPickups();
void ResetPickupWeights();  // the game start's weights

namespace Pickups {

namespace Kind {
inline constexpr int LetterE = 0, LetterX = 1, LetterT = 2, LetterR = 3, LetterA = 4;
inline constexpr int RandomBonus = 5, MemoryStation = 6, Times2 = 7, Times5 = 8;
inline constexpr int ExtraBullet = 9, ExtraSpeed = 10, Shield = 11;
inline constexpr int SingleShot = 12, DoubleShot = 13, TripleShot = 14, Warp = 15;
inline constexpr int Scoop = 16, QuadShot = 17, AutoFire = 18, GemBomb = 19;
inline constexpr int MeteorStorm = 20, Armour = 21, SuckerA = 22, SuckerB = 23, SuckerC = 24;
inline constexpr int Mirror = 25, MoneyBomb = 26, ExtraLife = 27, ExtraTime = 28;
inline constexpr int Money10 = 29, Money50 = 30, Money100 = 31, Money200 = 32;
inline constexpr int MoneyDoubler = 33, Drunk = 34, Freeze = 35, ExtraBulletSpeed = 36;
inline constexpr int BurstMoney10 = 38, BurstMoney200 = 41;
inline constexpr int SuckedMoney10 = 42, SuckedMoney200 = 45;
inline constexpr int Diamond = 46;
inline constexpr int RankMark1 = 48, RankMark2 = 49, RankMark4 = 50, RankMark8 = 51;
inline constexpr int RankMark16 = 52, RankMark32 = 53;
inline constexpr int BadMark = 64;
}  // namespace Kind

inline constexpr int kKinds = 36;      // kinds 0..35 drop by these weights
inline constexpr int kDropKinds = 37;  // kind 36 by Level::bulletSpeedDropWeight
inline constexpr int kGemBomb = Kind::GemBomb;
inline constexpr int kMoneyBomb = Kind::MoneyBomb;
inline constexpr int kExtraLife = Kind::ExtraLife;
inline constexpr int kMoneyDoubler = Kind::MoneyDoubler;
inline constexpr int kDrunk = Kind::Drunk;

extern int weights[kKinds];  // drop weight of each kind
extern int64_t maxCash;      // most money held at once this game

inline constexpr int kCount = 150;
extern Pickup pickups[kCount];

struct Point {
    float x, y;
};
// Where sucked coins fly to: the money-sucking alien's mouth.
extern Point suckAt;
// No pickup was drawn inside the play field in the last frame.
extern bool noneInView;

// One spark running down the scoop beam.
struct ScoopSpark {
    float height;       // above the ship
    int32_t delay;      // frames before it moves
    float speed;        // height lost per frame
    int32_t column;     // source column in Gfx::div, always 0
    int32_t blinkWait;  // drawn frames until it shows again
};
static_assert(sizeof(ScoopSpark) == 20);
inline constexpr int kScoopSparks = 15;
extern ScoopSpark scoopSparks[kScoopSparks];
extern float scoopHeight;  // where the sparks start; grows while the scoop runs

// The lowest free pickup slot, -1 when the pool is full.
int firstFreeSlot();

void removeCollectable();  // every collectable pickup goes; sucked coins stay

// A kind by the drop weights and the weak-weapon gate of the current
// player's level; -1 when no kind can come. RandomBonus only with `withRandom`.
int chooseKind(bool withRandom);

// Puts a plain falling pickup of drop kind 0..36 into slot `slot`.
void placeFalling(int slot, int kind, float x, float y, float vy);

// The sparks start again from the ship.
void restartScoopSparks();
// One frame of the scoop beam's sparks.
void advanceScoopSparks();
}  // namespace Pickups
