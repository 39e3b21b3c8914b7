#pragma once
// Pickups: the bonus items that fall from killed aliens, their drop weights,
// and the sparks of the scoop beam.
#include <cstdint>

// A weighted random pickup falling from (x, y).
void DropPickup(float x, float y);
// A rank mark at (x, y); with badMarkPossible the bad mark can come.
void DropRankMark(float x, float y, bool badMarkPossible);
// A rank mark the current player lacks.
void DropMissingRankMark(int x, int y);
void DropCoinBurst(int x, int y, int blue, int small);
void DropDiamond(float x, float y);
// The money the bonus alien sucked falls back.
void ReleaseSuckedMoney();
// The lowest active pickup below limitY + 32 between x 70 and 730.
bool FindLowestPickup(float limitY, float& x, float& y);
// Turns pickup slot `slot` into a coin of money kind `money` (29..32) and
// picture kind `kind` (42..45) flying from (x, y) to Pickups::suckAt.
void SuckCoin(int slot, int money, int kind, float x, float y);

void UpdatePickups();
void DrawPickups();
// The pickups that the ship of Game::current collects.
void PickupsVsShip();

namespace Pickups {

inline constexpr int kKinds = 36;   // kinds 0..35 drop by these weights
inline constexpr int kGemBomb = 19;
inline constexpr int kMoneyBomb = 26;
inline constexpr int kExtraLife = 27;
inline constexpr int kMoneyDoubler = 33;
inline constexpr int kDrunk = 34;

extern int weights[kKinds];   // drop weight of each kind
extern int64_t maxCash;       // most money held at once this game

inline constexpr int kCount = 150;
struct Point {
    float x, y;
};
// Where sucked coins fly to: the money-sucking alien's mouth.
extern Point suckAt;
// The lowest free pickup slot, -1 when the pool is full.
int firstFreeSlot();

void removeCollectable();     // every collectable pickup goes; sucked coins stay

// One spark of the scoop beam, falling toward the ship.
struct ScoopSpark {
    float height;       // above the ship
    int32_t delay;      // frames before it moves
    float speed;        // height lost per frame
    int32_t column;     // source column of its strips in the div sheet
    int32_t blinkWait;  // drawn frames until it shows again
};
inline constexpr int kScoopSparks = 15;
extern ScoopSpark scoopSparks[kScoopSparks];
extern float scoopHeight;

// One frame of the scoop beam's sparks.
void advanceScoopSparks();
// No pickup was drawn inside the play field in the last frame.
extern bool noneInView;
}  // namespace Pickups

void ClearPickups();
void ResetPickupWeights();    // the game start's weights
