// The pacing step over a fake clock: deadlines on a fixed grid, no drift, and
// a restart one period after a stall instead of a burst of frames.
#include "platform/pacing.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

constexpr uint64_t kPeriod = 16666666;

// The frame driver's loop on a fake clock: each frame works `work` ns, then
// sleeps until its deadline. Returns the tick at which each frame ended.
struct FakeDriver {
    uint64_t now = 1000000000;
    uint64_t deadline = now + kPeriod;
    std::vector<uint64_t> ends;

    void frame(uint64_t work) {
        now += work;
        now += Pacing::sleepFor(now, deadline);
        ends.push_back(now);
        deadline = Pacing::nextDeadline(now, deadline, kPeriod);
    }
};

TEST(Pacing, FramesEndOnAFixedGridWhateverTheirWork) {
    FakeDriver d;
    uint64_t start = d.deadline;
    const uint64_t works[] = {1000000, 16000000, 0, 9000000, 16666666, 3000000};
    for (int i = 0; i < 600; ++i) d.frame(works[i % 6]);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(d.ends[i], start + (uint64_t)i * kPeriod) << "frame " << i;
}

TEST(Pacing, ShortLatenessIsCaughtUpWithoutLosingTheGrid) {
    FakeDriver d;
    uint64_t start = d.deadline;
    d.frame(3 * kPeriod);  // three periods late: still within the limit
    for (int i = 0; i < 10; ++i) d.frame(0);
    // The late frames run back to back until the grid is reached again.
    EXPECT_EQ(d.ends[0], start + 2 * kPeriod);
    EXPECT_EQ(d.ends[1], start + 2 * kPeriod);
    EXPECT_EQ(d.ends[2], start + 2 * kPeriod);
    EXPECT_EQ(d.ends[3], start + 3 * kPeriod);
    EXPECT_EQ(d.ends.back(), start + 10 * kPeriod);
}

TEST(Pacing, StallRestartsTheDeadlineOnePeriodAfterIt) {
    FakeDriver d;
    d.frame(0);
    d.frame(1000000000);  // a one-second stall
    uint64_t stallEnd = d.ends.back();
    EXPECT_EQ(d.deadline, stallEnd + kPeriod);
    d.frame(2000000);
    EXPECT_EQ(d.ends.back(), stallEnd + kPeriod);  // not hurried
    d.frame(0);
    EXPECT_EQ(d.ends.back(), stallEnd + 2 * kPeriod);
}

TEST(Pacing, ResynchronisesOnlyWhenMoreThanFourPeriodsBehind) {
    const uint64_t deadline = 500 * kPeriod;
    const uint64_t next = deadline + kPeriod;
    struct Case {
        uint64_t now, expected;
    } cases[] = {
        {deadline - 5, next},                              // early: plain advance
        {next + 4 * kPeriod, next},                        // exactly at the limit: kept
        {next + 4 * kPeriod + 1, next + 5 * kPeriod + 1},  // one tick beyond: now + period
        {next + 100 * kPeriod, next + 101 * kPeriod},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pacing::nextDeadline(c.now, deadline, kPeriod), c.expected) << c.now;
    EXPECT_EQ(Pacing::sleepFor(100, 250), 150u);
    EXPECT_EQ(Pacing::sleepFor(250, 250), 0u);
    EXPECT_EQ(Pacing::sleepFor(300, 250), 0u);
}

TEST(Pacing, PeriodForRates) {
    struct Case {
        int fps;
        uint64_t period;
    } cases[] = {
        {60, 16666666}, {54, 18518518}, {1, 1000000000}, {1000000000, 1}, {1000000001, 0},
        {INT_MAX, 0},   {0, 0},         {-1, 0},         {INT_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Pacing::periodFor(c.fps), c.period) << c.fps;
}

TEST(Pacing, ZeroPeriodNeverWaits) {
    uint64_t deadline = 1000;
    for (uint64_t now = 2000; now < 2010; ++now) {
        EXPECT_EQ(Pacing::sleepFor(now, deadline), 0u);
        deadline = Pacing::nextDeadline(now, deadline, 0);
        EXPECT_LE(deadline, now);
    }
}

}  // namespace
