#pragma once
// The online hall of fame: the play statistics of each game, the tags of new
// hall-of-fame entries, and the signed submission of this month's best
// entries to the game's web site, in the background after a game or on
// demand from the title.
#include <cstdint>
#include <string>

#include "play/online_hof_stats.h"
#include "records/hiscore.h"

namespace OnlineHof {

enum Status : int { None = 0, Sending = 1, Accepted = 2, Refused = 3, Unreachable = 4 };

// The smallest score sent, per table.
inline constexpr int64_t kMinScore[6] = {100000000, 10000000, 100000, 100000, 1000000, 10000000};

// Tags a new entry right after it is inserted, with the player's statistics.
void recordEntry(int table, int player, Hiscore::Entry& entry);

// Stores the entry's tag and, for a tag other than 0, the statistics under it.
void signEntry(int table, Hiscore::Entry& entry, const HofStats::Stats& stats);
// HMAC-SHA256 of text under the entry-tag key, 64 lower-case hex characters.
std::string sign(const std::string& text);

bool available();
// Collects and sends on this thread; true when at least one was accepted.
bool submitAll();
// After a game's name entry: sends on the "hofsubmit" worker.
void submitInBackground();
// The background submission's status line at height y.
void drawStatus(int y);
bool clockWrong();
// The online table's page in the browser; a table outside 0..5 is table 1.
void openPage(int table);

// What the submission reads from outside, replaceable for tests. A null
// member keeps the real one.
struct Seams {
    int64_t (*unixTime)() = nullptr;                       // device clock, s since 1970 UTC
    bool (*randomFill)(void* out, size_t size) = nullptr;  // the random device
    uint32_t (*ticks)() = nullptr;                         // ms ticks of the status line
    void (*openUrl)(const char* url) = nullptr;
    std::string (*waveId)() = nullptr;  // the wave pack in force
};
void setSeams(const Seams& seams);

// For tests: the status words, a status set by hand (since = now), the
// offer of the online hall of fame (the game never withdraws it), and a
// fresh start of everything above, after any background submission ended.
int status();
bool sending();
int lastStatus();
void setStatus(int status);
void setAvailable(bool on);
void reset();

}  // namespace OnlineHof
