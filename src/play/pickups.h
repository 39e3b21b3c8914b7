#pragma once
// Pickups: the bonus items that fall from killed aliens, and the sparks of
// the scoop beam.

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

namespace Pickups {
// One frame of the scoop beam's sparks.
void advanceScoopSparks();
}  // namespace Pickups
