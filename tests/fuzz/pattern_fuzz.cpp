// The attack-pattern reader on any bytes: the record it makes must end at
// its point count, and every point a dive can read must be in the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "play/attack_patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AttackPattern p = Enemies::parseAttackPattern(data, size);
    for (int i = p.pointCount < 0 ? 0 : p.pointCount; i < Enemies::kPatternPoints; ++i) {
        const AttackPattern::Point& pt = p.points[i];
        if (pt.ax || pt.ay || pt.command || pt.unused || pt.duration) std::abort();
    }
    Enemies::attackPatterns[0] = p;
    for (int i = -2; i < Enemies::kPatternPoints + 2; ++i)
        (void)Enemies::patternPoint(0, i).duration;
    return 0;
}
