// Stand-in hall of fame: empty tables in memory; nothing is read or written.
#include "records/hiscore.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace Hiscore {

namespace {
Entry gTables[kTables][kEntries];
uint8_t gRecords[5][kRecordsSize];

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
}  // namespace

const char* const kRankNames[33] = {};
const int kRankSpriteY[33] = {};

void load() { }
void save() { }

Entry& entry(int table, int i) {
    return gTables[clampInt(table, 0, kTables - 1)][clampInt(i, 0, kEntries - 1)];
}

uint8_t* records(int table) { return gRecords[clampInt(table, 0, 4)]; }

int64_t fileTimeNow() {
    timespec ts{};
    timespec_get(&ts, TIME_UTC);
    return ((int64_t)ts.tv_sec + 11644473600LL) * 10000000LL + ts.tv_nsec / 100;
}

void fromFileTime(int64_t ticks, uint16_t out[8]) {
    std::memset(out, 0, 8 * sizeof(uint16_t));
    (void)ticks;
}

void formatThousands(int64_t value, char* buffer) {
    char digits[32];
    uint64_t v = value < 0 ? 0 - (uint64_t)value : (uint64_t)value;
    int n = std::snprintf(digits, sizeof digits, "%llu", (unsigned long long)v);
    char* out = buffer;
    if (value < 0) *out++ = '-';
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) *out++ = '.';
        *out++ = digits[i];
    }
    *out = 0;
}

}  // namespace Hiscore
