#pragma once
// The statistics of the running game that the profile's records take in
// (records/profile_stats.h): the clocks of the shortest wave and meteor
// storm, which play stops as a wave is cleared, and the hit percentage.
#include <cstdint>

namespace GameStats {

inline constexpr int64_t kNoTime = 999999999;  // a fastest time not yet recorded

extern int64_t fastestWave;   // this game's shortest wave, 100-ns ticks
extern int64_t fastestStorm;  // this game's shortest meteor storm
extern int64_t waveStart;     // file times at which the clocks started
extern int64_t stormStart;

// hits / shots x 100, truncated; INT32_MIN for a zero divisor, which no
// record that keeps the larger value ever takes.
int hitPercentOf(int hits, int shots);

// Clocks.
void resetClocks();
void waveClockStart();
void waveClockStop();
void stormClockStart();
void stormClockStop();

}  // namespace GameStats
