// The attack-pattern files.
#include "play/attack_patterns.h"

#include <algorithm>

namespace Enemies {

AttackPattern attackPatterns[kPatternCount];
int attackPatternCount = 0;

namespace {
const AttackPattern::Point kZeroPoint{};
}  // namespace

void LoadAttackPatterns(const Pac& pack) { (void)pack; }

AttackPattern parseAttackPattern(const uint8_t* data, size_t size) {
    (void)data;
    (void)size;
    return AttackPattern{};
}

const AttackPattern& patternAt(int p) { return attackPatterns[std::clamp(p, 0, kPatternCount - 1)]; }

const AttackPattern::Point& patternPoint(int p, int i) {
    if (p < 0 || p >= kPatternCount || i < 0 || i >= kPatternPoints) return kZeroPoint;
    return attackPatterns[p].points[i];
}

}  // namespace Enemies
