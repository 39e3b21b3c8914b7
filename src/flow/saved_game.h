#pragma once
// Saved games: one per profile slot.
#include <string>

namespace SaveGame {

extern bool resumePending;    // a logged-in profile's saved game waits to be resumed

std::string file(int profile);   // the save file of a profile slot
void load(int profile);          // restores the snapshot and opens the shop

}  // namespace SaveGame
