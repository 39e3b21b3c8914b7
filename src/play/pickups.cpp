// Stand-in pickups: nothing drops yet. Filled in by the pickups code.
#include "play/pickups.h"

void DropPickup(float, float) { }
void DropRankMark(float, float, bool) { }
void DropMissingRankMark(int, int) { }
void DropCoinBurst(int, int, int, int) { }
void DropDiamond(float, float) { }
void ReleaseSuckedMoney() { }
bool FindLowestPickup(float, float&, float&) { return false; }

namespace Pickups {
void advanceScoopSparks() { }
}  // namespace Pickups
