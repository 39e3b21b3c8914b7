// The generator must match the older program bit for bit: the expected words
// below were worked out by hand and with a separate script of the formulas.
#include "resources/random.h"
#include "resources/hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void zeroState() {
    const uint32_t zero[5] = {0, 0, 0, 0, 0};
    RandomSetState(zero);
}

std::vector<uint32_t> state() {
    uint32_t s[5];
    RandomGetState(s);
    return {s[0], s[1], s[2], s[3], s[4]};
}

uint32_t bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

struct SeedCase {
    uint32_t seed;
    std::vector<uint32_t> stateAfterSeed;  // x, y, z, w, v
    std::vector<uint32_t> next;            // the first RandomNext results
};

TEST(Random, KnownSequencesFromSeeds) {
    const SeedCase cases[] = {
        // r = 41, 18467, 6334: y = 41, z = 41 * 18467, w = 41 * (18467 + 6334).
        {1,
         {0, 0x29, 0xB8D9B, 0xF8409, 0},
         {0xFF014960, 0x5C35A3DE, 0x7B7559FD, 0x5C35A736, 0x6E1AFD2F, 0x2EABF9E1}},
        // r = 7584, 19164, 25795.
        {12345,
         {0, 0x1DA0, 0x8A9B580, 0x1452C660, 0},
         {0xFFEDF082, 0x455ACEB3, 0x72C60BFE, 0x455AC840}},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.seed);
        zeroState();
        RandomSeed(c.seed);
        EXPECT_EQ(state(), c.stateAfterSeed);
        for (uint32_t want : c.next) EXPECT_EQ(RandomNext(), want);
    }
}

TEST(Random, SeedKeepsXAndV) {
    const uint32_t s[5] = {7, 100, 200, 300, 9};
    RandomSetState(s);
    RandomSeed(1);
    EXPECT_EQ(state(), (std::vector<uint32_t>{7, 0x29, 0xB8D9B, 0xF8409, 9}));
}

TEST(Random, RangesUseTheUnsignedDifference) {
    zeroState();
    RandomSeed(1);
    EXPECT_EQ(RandomInt(10, 20), 10);                       // 0xFF014960 % 10 = 0
    EXPECT_EQ(RandomInt(-5, 7), -3);                        // 0x5C35A3DE % 12 = 2
    EXPECT_EQ(RandomInt(10, 0), 2071288327);                // d = 2^32 - 10 exceeds v
    EXPECT_EQ(bits(RandomFloat(0.0f, 1.0f)), 0x3EB86B4Eu);  // 0x5C35A736 / 2^32

    zeroState();
    RandomSeed(1);
    for (int i = 0; i < 3; ++i) RandomNext();
    EXPECT_EQ(bits(RandomFloat(-3.0f, 2.5f)), 0xBF826C74u);
}

TEST(Random, EdgeCases) {
    // An empty range answers 0 (not lo) and leaves the state alone.
    zeroState();
    RandomSeed(99);
    std::vector<uint32_t> before = state();
    EXPECT_EQ(RandomInt(5, 5), 0);
    EXPECT_EQ(state(), before);

    // A range of one always answers lo but still steps.
    for (int i = 0; i < 3; ++i) {
        before = state();
        EXPECT_EQ(RandomInt(0, 1), 0);
        EXPECT_NE(state(), before);
    }

    // A one-point float range answers that point and steps.
    before = state();
    EXPECT_EQ(RandomFloat(1.0f, 1.0f), 1.0f);
    EXPECT_NE(state(), before);

    // Unseeded, every step answers 0.
    zeroState();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RandomNext(), 0u);
}

TEST(Random, StateRoundTripReplaysTheSequence) {
    zeroState();
    RandomSeed(4242);
    for (int i = 0; i < 10; ++i) RandomNext();
    uint32_t saved[5];
    RandomGetState(saved);
    std::vector<uint32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(RandomNext());
    RandomSetState(saved);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomNext(), first[size_t(i)]);
}

std::string gTrace;
void traceInto(char kind, uint32_t a, uint32_t b) {
    gTrace += kind + std::to_string(a) + "," + std::to_string(b) + ";";
}

TEST(Random, TraceHookSeesEveryDrawBeforeItsStep) {
    gTrace.clear();
    zeroState();
    RandomSeed(1);
    ResourcesHooks::randomTrace = traceInto;
    RandomInt(5, 5);
    RandomInt(-1, 3);
    RandomFloat(1.5f, 2.0f);
    RandomNext();
    ResourcesHooks::randomTrace = nullptr;
    RandomNext();
    EXPECT_EQ(gTrace, "I5,5;I4294967295,3;F1069547520,1073741824;N0,0;");
}

}  // namespace
