// The running game's clocks and hit percentage.
#include "play/game_stats.h"

#include "records/hiscore_numbers.h"

#include <climits>
#include <cmath>

namespace GameStats {

int64_t fastestWave = kNoTime;
int64_t fastestStorm = kNoTime;
int64_t waveStart = 0;
int64_t stormStart = 0;

int hitPercentOf(int hits, int shots) {
    double q = (double)hits / (double)shots * 100.0;
    // A double outside int's range must not reach the cast, whose result would be undefined: 5 / 0
    // gives infinity and 0 / 0 gives NaN, both caught here, while 2 / 3 becomes 66.
    if (!std::isfinite(q) || q >= 2147483648.0 || q <= -2147483649.0) return INT_MIN;
    return (int)q;
}

// ---- clocks ----

void resetClocks() {
    fastestWave = kNoTime;
    fastestStorm = kNoTime;
}

void waveClockStart() { waveStart = Hiscore::fileTimeNow(); }

void waveClockStop() {
    const int64_t elapsed = Hiscore::fileTimeNow() - waveStart;
    // kNoTime is just under 100 seconds of ticks, so a longer wave leaves the field unrecorded.
    if (elapsed < fastestWave) fastestWave = elapsed;
}

void stormClockStart() { stormStart = Hiscore::fileTimeNow(); }

void stormClockStop() {
    const int64_t elapsed = Hiscore::fileTimeNow() - stormStart;
    if (elapsed < fastestStorm) fastestStorm = elapsed;
}

}  // namespace GameStats
