// The running game's clocks and hit percentage.
#include "play/game_stats.h"

#include "records/hiscore_numbers.h"

#include <climits>
#include <cmath>

namespace ProfileStats {

int64_t fastestWave = kNoTime;
int64_t fastestStorm = kNoTime;
int64_t gWaveStart = 0;
int64_t gStormStart = 0;

int hitPercentOf(int hits, int shots) {
    double q = (double)hits / (double)shots * 100.0;
    if (!std::isfinite(q) || q >= 2147483648.0 || q <= -2147483649.0) return INT_MIN;
    return (int)q;
}

// ---- clocks ----

void resetClocks() {
    fastestWave = kNoTime;
    fastestStorm = kNoTime;
}

void waveClockStart() { gWaveStart = Hiscore::fileTimeNow(); }

void waveClockStop() {
    const int64_t elapsed = Hiscore::fileTimeNow() - gWaveStart;
    if (elapsed < fastestWave) fastestWave = elapsed;
}

void stormClockStart() { gStormStart = Hiscore::fileTimeNow(); }

void stormClockStop() {
    const int64_t elapsed = Hiscore::fileTimeNow() - gStormStart;
    if (elapsed < fastestStorm) fastestStorm = elapsed;
}

}  // namespace ProfileStats
