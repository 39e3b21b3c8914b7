#pragma once
// Saved games: one per profile slot, written at the shop and resumed once.
// The file is a zlib stream of a fixed 694,808-byte snapshot of the whole
// game: the four player records, the four enemy tables, the level records and
// a tail of game-wide counters and difficulty values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/flow_state.h"  // Game::resumePending, overviewClosed

namespace SaveGame {

constexpr int kSnapshotSize = 694808;  // the decoded size of every save file
constexpr int kPlayersAt = 16;
constexpr int kPlayerRecord = 1240;
constexpr int kEnemiesAt = 4976;
constexpr int kEnemyRecord = 936;
constexpr int kEnemyTable = 150 * kEnemyRecord;
constexpr int kLevelsAt = 566576;
constexpr int kLevelRecord = 32;
constexpr int kTailAt = 694576;
constexpr int kEndMarkerAt = 694652;
constexpr int32_t kEndMarker = 12345;
constexpr int kModeAt = 694784;

std::string file(int profile);  // the save file of a profile slot
bool save(int profile);         // writes the save; false (and one log line) when it failed
bool exists(int profile);       // the file holds a snapshot that load would accept
void load(int profile);         // restores the snapshot, deletes the file and opens the shop

// The reader and writer on bytes in hand (tests and the fuzz target use them).
std::vector<uint8_t> snapshot();  // the image of the current state, as save stores it
// Decodes a save file's bytes; false unless they hold exactly one snapshot.
bool unpack(const uint8_t* data, size_t size, std::vector<uint8_t>& image);
// Lays a snapshot over the live players, enemies, level records and tail,
// after checking every value that indexes a table; false (and nothing
// changed) when the image is refused. The file, the profile and the shop are
// left to load.
bool restore(const std::vector<uint8_t>& image);

}  // namespace SaveGame
