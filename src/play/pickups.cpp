// Stand-in pickups: nothing drops yet. Filled in by the pickups code; the
// drop weights and their game-start reset are here already.
#include "play/pickups.h"

void DropPickup(float, float) { }
void DropRankMark(float, float, bool) { }
void DropMissingRankMark(int, int) { }
void DropCoinBurst(int, int, int, int) { }
void DropDiamond(float, float) { }
void ReleaseSuckedMoney() { }
bool FindLowestPickup(float, float&, float&) { return false; }
// No pickup pool yet: every slot counts as free and a sucked coin shows nothing.
void SuckCoin(int, int, int, float, float) { }
void UpdatePickups() { }
void DrawPickups() { }
void PickupsVsShip() { }

namespace Pickups {

namespace {
constexpr int kKept = -1;   // the game start leaves the weight as it is
constexpr int kStartWeights[kKinds] = {
    45, 45, 45, 45, 45, 111, 50, kKept, kKept, kKept, kKept, kKept,
    85, 85, 85, 0, 140, 20, 60, 35, 50, 25, 35, 35,
    35, 5, 25, 10, 15, 300, 150, 75, 30, 8, 40, 15,
};
}  // namespace

// Kinds 7..11 start the program at 90, 90, 130, 130, 65.
int weights[kKinds] = {
    45, 45, 45, 45, 45, 111, 50, 90, 90, 130, 130, 65,
    85, 85, 85, 0, 140, 20, 60, 35, 50, 25, 35, 35,
    35, 5, 25, 10, 15, 300, 150, 75, 30, 8, 40, 15,
};
int64_t maxCash = 0;
Point suckAt = {0, 0};

int firstFreeSlot() { return 0; }
ScoopSpark scoopSparks[kScoopSparks] = {};
float scoopHeight = 0;

void removeCollectable() { }
bool noneInView = true;
void advanceScoopSparks() { }

}  // namespace Pickups

void ClearPickups() { }

void ResetPickupWeights() {
    for (int k = 0; k < Pickups::kKinds; ++k)
        if (Pickups::kStartWeights[k] != Pickups::kKept)
            Pickups::weights[k] = Pickups::kStartWeights[k];
    Pickups::maxCash = 0;
}
