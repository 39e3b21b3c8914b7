#pragma once
// The hall of fame: six tables of 20 entries, best first.
#include <cstddef>
#include <cstdint>

namespace Hiscore {

// One entry; the member layout matches the 104-byte record of the file.
struct Entry {
    char name[30];
    uint8_t unused1e[2];
    int32_t powerupSeconds;
    uint8_t unused24[4];
    int64_t score;
    int32_t rank;
    int32_t level;
    int32_t isNew;
    uint16_t recordedAt[8];   // UTC year, month, day of week, day, h, m, s, ms
    uint32_t tag;
    int64_t duration;         // 100-ns ticks
    int32_t shotsFired;
    int32_t shotsHit;
    int64_t profileId;
};
static_assert(sizeof(Entry) == 104);
static_assert(offsetof(Entry, powerupSeconds) == 0x20);
static_assert(offsetof(Entry, score) == 0x28);
static_assert(offsetof(Entry, recordedAt) == 0x3C);
static_assert(offsetof(Entry, tag) == 0x4C);
static_assert(offsetof(Entry, profileId) == 0x60);

inline constexpr int kTables = 6;
inline constexpr int kEntries = 20;
inline constexpr int kRecordsSize = 128000;

void load();
void save();
Entry& entry(int table, int i);            // table 0..5, i 0..19 (clamped)
uint8_t* records(int table);               // table 0..4 (clamped)
int64_t fileTimeNow();                     // 100-ns ticks since 1601-01-01 UTC
void fromFileTime(int64_t ticks, uint16_t out[8]);
void formatThousands(int64_t value, char* buffer);  // "5.000.000"

extern const char* const kRankNames[33];
extern const int kRankSpriteY[33];

}  // namespace Hiscore
