// The attack-pattern files: one 3040-byte pattern per file, att001.swd to
// att050.swd, kept in the order found.
#include "play/attack_patterns.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "resources/byte_io.h"
#include "resources/pac.h"

namespace Enemies {

AttackPattern attackPatterns[kPatternCount];
int attackPatternCount = 0;

namespace {
const AttackPattern::Point kZeroPoint{};
}  // namespace

AttackPattern parseAttackPattern(const uint8_t* data, size_t size) {
    // A shorter file reads as if padded with zero bytes; a longer one is cut.
    ByteReader in(data, std::min(size, kPatternFileSize));
    AttackPattern p{};
    for (int32_t& v : p.unused) v = in.i32();
    p.startVx = in.i32();
    p.startVy = in.i32();
    p.unused2 = in.i32();
    p.endKind = in.i32();
    for (AttackPattern::Point& pt : p.points) {
        pt.ax = in.i32();
        pt.ay = in.i32();
        pt.command = in.i32();
        pt.unused = in.i32();
        pt.duration = in.i32();
    }
    p.pointCount = in.i32();
    // The points past the count end the pattern, whatever the file holds there.
    for (int i = std::max(p.pointCount, 0); i < kPatternPoints; ++i)
        p.points[i] = AttackPattern::Point{};
    return p;
}

void LoadAttackPatterns(const Pac& pack) {
    attackPatternCount = 0;
    for (int i = 1; i <= kPatternCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "att%03d.swd", i);
        if (!pack.contains(name)) continue;
        const std::vector<uint8_t> bytes = pack.read(name);
        attackPatterns[attackPatternCount++] = parseAttackPattern(bytes.data(), bytes.size());
    }
    SDL_Log("attack patterns: %d loaded", attackPatternCount);
}

const AttackPattern& patternAt(int p) {
    return attackPatterns[std::clamp(p, 0, kPatternCount - 1)];
}

const AttackPattern::Point& patternPoint(int p, int i) {
    if (p < 0 || p >= kPatternCount || i < 0 || i >= kPatternPoints) return kZeroPoint;
    return attackPatterns[p].points[i];
}

}  // namespace Enemies
