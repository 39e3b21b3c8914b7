#pragma once
// The enemies' attack patterns: the routes a formation alien dives along,
// loaded from the pack files att001.swd..att050.swd once per edition.
#include <cstddef>
#include <cstdint>

class Pac;

// The image of one pattern file: 3040 bytes, little-endian int32 fields.
struct AttackPattern {
    struct Point {
        int32_t ax, ay;   // px per frame per frame x 256
        int32_t command;  // 1 stop, 6 leave the play
        int32_t unused;
        int32_t duration;  // frames; 0 ends the pattern
    };
    int32_t unused[5];
    int32_t startVx, startVy;  // px per frame x 256
    int32_t unused2;
    int32_t endKind;  // 3 re-enter from above, else return home
    Point points[150];
    int32_t pointCount;  // the loader clears the points from here on
};
static_assert(sizeof(AttackPattern::Point) == 20);
static_assert(offsetof(AttackPattern, startVx) == 20);
static_assert(offsetof(AttackPattern, endKind) == 32);
static_assert(offsetof(AttackPattern, points) == 36);
static_assert(offsetof(AttackPattern, pointCount) == 3036);
static_assert(sizeof(AttackPattern) == 3040);

namespace Enemies {

inline constexpr int kPatternCount = 50;
inline constexpr int kPatternPoints = 150;
inline constexpr size_t kPatternFileSize = 3040;

extern AttackPattern attackPatterns[kPatternCount];
extern int attackPatternCount;  // records the last load filled, 0..50

void LoadAttackPatterns(const Pac& pack);
// One file's bytes as a record: cut or zero-padded to 3040 bytes, the
// points from the point count on cleared.
AttackPattern parseAttackPattern(const uint8_t* data, size_t size);
// Pattern p (clamped to 0..49); its point i, an all-zero point past 149.
const AttackPattern& patternAt(int p);
const AttackPattern::Point& patternPoint(int p, int i);

}  // namespace Enemies
