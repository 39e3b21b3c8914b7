#pragma once
// The hall of fame: six tables of 20 entries, best first, kept in memory for
// the whole run and stored zlib-compressed as one 660824-byte block in the
// older game's layout (so its file imports unchanged).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "records/hiscore_numbers.h"

namespace Hiscore {

inline constexpr int kNameLength = 30;  // the stored name has no terminator at full length

// One entry as the game uses it; the file's 104-byte record is read and
// written field by field through the bounded reader and writer.
struct Entry {
    char name[kNameLength];  // NUL-padded, no terminator at 30 characters
    uint8_t unused1e[2];
    int32_t powerupSeconds;
    uint8_t unused24[4];
    int64_t score;
    int32_t rank;  // 0..32; readers show others as 0
    int32_t level;
    int32_t isNew;           // inserted during this run
    uint16_t recordedAt[8];  // UTC year, month, day of week, day, h, m, s, ms
    uint32_t tag;
    int64_t duration;  // 100-ns ticks
    int32_t shotsFired;
    int32_t shotsHit;
    int64_t profileId;  // 0 without a profile
};

// The record's offsets in the file.
namespace EntryAt {
inline constexpr size_t name = 0x00;
inline constexpr size_t unused1e = 0x1E;
inline constexpr size_t powerupSeconds = 0x20;
inline constexpr size_t unused24 = 0x24;
inline constexpr size_t score = 0x28;
inline constexpr size_t rank = 0x30;
inline constexpr size_t level = 0x34;
inline constexpr size_t isNew = 0x38;
inline constexpr size_t recordedAt = 0x3C;
inline constexpr size_t tag = 0x4C;
inline constexpr size_t duration = 0x50;
inline constexpr size_t shotsFired = 0x58;
inline constexpr size_t shotsHit = 0x5C;
inline constexpr size_t profileId = 0x60;
inline constexpr size_t size = 0x68;
}  // namespace EntryAt
// The in-memory record mirrors the file's, so the field order above is the
// file's order.
static_assert(sizeof(Entry) == EntryAt::size);
static_assert(offsetof(Entry, powerupSeconds) == EntryAt::powerupSeconds);
static_assert(offsetof(Entry, score) == EntryAt::score);
static_assert(offsetof(Entry, rank) == EntryAt::rank);
static_assert(offsetof(Entry, isNew) == EntryAt::isNew);
static_assert(offsetof(Entry, recordedAt) == EntryAt::recordedAt);
static_assert(offsetof(Entry, tag) == EntryAt::tag);
static_assert(offsetof(Entry, duration) == EntryAt::duration);
static_assert(offsetof(Entry, shotsHit) == EntryAt::shotsHit);
static_assert(offsetof(Entry, profileId) == EntryAt::profileId);

enum Table : int { Easy = 0, Normal = 1, Hard = 2, Ace = 3, MeteorStorm = 4, TimeTrial = 5 };

inline constexpr int kTables = 6;
inline constexpr int kEntries = 20;
inline constexpr int kRecordAreas = 5;
inline constexpr int kRecordsSize = 128000;

// The block's layout.
namespace BlockAt {
inline constexpr size_t magic = 0;
inline constexpr size_t clearedByte = 4;
inline constexpr size_t tables = 8;  // tables 0..4, 2080 bytes each
inline constexpr size_t tableSize = kEntries * EntryAt::size;
inline constexpr size_t timeTrial = 10416;  // table 5, after an 8-byte gap
inline constexpr size_t spare = 12496;
inline constexpr size_t records = 20824;  // areas 0..4, 128000 bytes each
inline constexpr size_t size = 660824;
}  // namespace BlockAt
static_assert(BlockAt::tables + 5 * BlockAt::tableSize + 8 == BlockAt::timeTrial);
static_assert(BlockAt::timeTrial + BlockAt::tableSize + 8328 == BlockAt::records);
static_assert(BlockAt::records + kRecordAreas * kRecordsSize == BlockAt::size);

inline constexpr char kMagic[4] = {'K', 'O', 'R', 'X'};
inline constexpr const char* kFileName = "korvanth_132.his";

struct CivilTime {
    int32_t year, month, day, hour, minute, second, millisecond;
};

extern bool frozen;  // a duel guest holds the host's block: nothing is saved

void load();  // from the data folder, else the older game's, else empty
void save();  // an error box when the file cannot be written
// The same with the folders given (the data folder's, then the older game's).
void loadFrom(const char* path, const std::vector<const char*>& importPaths);
bool saveTo(const char* path);
void makeEmpty();

// Table 0..5, i 0..19; numbers outside are clamped, so a bad table or row
// never reaches past the block.
Entry& entry(int table, int i);
// Puts e into the table at the first row whose score it reaches (equal
// scores go above), the rows below one down; the row, or -1 when it is
// below the whole table or the table is none of the six.
int insert(int table, const Entry& e);
uint8_t* records(int area);  // area 0..4 (clamped), 128000 bytes

// The whole block in the file's layout, and back.
void encode(std::vector<uint8_t>& out);
bool decode(const uint8_t* data, size_t size);
std::vector<uint8_t> packed();  // compressed; empty on failure
bool unpack(const unsigned char* data, unsigned long long length);

// The name of an entry as text: at most 30 characters, terminated.
void nameText(const Entry& e, char out[kNameLength + 1]);

CivilTime fromFileTime(long long ticks);

extern const char* const kRankNames[33];
extern const int kRankSpriteY[33];

}  // namespace Hiscore
