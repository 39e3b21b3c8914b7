#pragma once
// Saved games: one per profile slot, written at the shop and resumed once.
#include <string>

namespace SaveGame {

constexpr int kSnapshotSize = 694808;   // the decoded size of every save file

extern bool resumePending;    // a logged-in profile's saved game waits to be resumed
extern bool overviewClosed;   // cleared by the profile overview right before it resumes a save

std::string file(int profile);   // the save file of a profile slot
bool save(int profile);          // writes the save; false (and one log line) when it failed
bool exists(int profile);        // the file holds a snapshot that load would accept
void load(int profile);          // restores the snapshot, deletes the file and opens the shop

}  // namespace SaveGame
