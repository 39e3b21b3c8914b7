// The meteor storm frame by frame on a seeded generator and a test-driven
// clock: the reward of a finished run, the crash, the rock limit, a gem
// meteor handing over to the gem drop, the throttle and the steering targets.
#include "flow_fixture.h"

#include "flow/gem_drop.h"
#include "flow/meteor_storm.h"
#include "play/pickups.h"

namespace {

using Specials::Meteor;
using Specials::MeteorKind::Bonus;
using Specials::MeteorKind::Gem;
using Specials::MeteorKind::Rock;

// The tests share one path: flying() brings the storm past its countdown to an empty sky, place()
// sets a meteor, and a single frame() gives the outcome. Time is written to ::Game::now by hand,
// so a deadline is passed in one jump.
struct Storm : FlowFixture::Game {
    Graphic rocks, bonuses, gems;

    void SetUp() override {
        FlowFixture::Game::SetUp();
        // These globals borrow the fixture's own members, so TearDown nulls them before the
        // members are destroyed.
        Gfx::meteors = &rocks;
        Gfx::meteorbonuses = &bonuses;
        Gfx::diamantbig = &gems;
        ::Game::difficulty = ::Game::difficultyFor(1);
        ::Game::speedScale = 1.0f;
        Player& q = p();
        // A rock placed at 370, 530 spans 370 to 434 across and 530 to 567 down, so it covers this
        // point and touches the ship.
        q.x = 380;
        q.y = 540;
        q.money = 100;
        // Far above the largest payout in the table below, 50000, so the limit cuts nothing until
        // a test lowers it.
        q.memoryMoneyMax = 10000000;
        q.stormDistance = 14000;
        Pickups::maxCash = 0;
    }
    void TearDown() override {
        Gfx::meteors = Gfx::meteorbonuses = Gfx::diamantbig = nullptr;
        FlowFixture::Game::TearDown();
    }
    Player& p() { return ::Game::players[0]; }
    Specials::StormState& s() { return Specials::stormState(); }

    // The storm started and its flight under way, with an empty sky.
    void flying() {
        // One frame runs on each side of startsAt, because the flight begins only once the clock
        // has passed it. The sky is cleared last, since meteors already spawn during the
        // countdown.
        Specials::startMeteorStorm();
        frame();  // a frame of the countdown
        ::Game::now = int(s().startsAt) + 1;
        s().introUntil = 0;
        frame();
        clearSky();
    }
    void clearSky() {
        // The rock count is kept apart from the active flags, so both have to be reset.
        for (int i = 0; i < Specials::kMeteorSlots; ++i) Specials::meteorSlots()[i].active = 0;
        s().meteorsFalling = 0;
        s().meteorsAllowed = 0.5f;  // nothing new spawns
        ::Game::difficulty.meteorDensityGrowth = 0;
    }
    // A still meteor over the ship (or at x, y).
    Meteor& place(int slot, int kind, float x, float y, int srcX = 0) {
        Meteor& m = Specials::meteorSlots()[slot];
        m = Meteor{};
        m.active = 1;
        m.kind = kind;
        m.x = x;
        m.y = y;
        m.srcX = srcX;
        m.width = kind == Gem ? 80 : 64;
        m.height = kind == Gem ? 51 : 37;
        m.rect[2] = m.width;
        m.rect[3] = m.height;
        // A frame moves a meteor by fallSpeed + drift + speed, times the speed scale. With drift
        // 1.5 and speed 5 this gives -6.5 and a sum of 0. The speed is read at the call, so set it
        // before placing.
        m.fallSpeed = -(s().drift + s().speed);  // stays where it is this frame
        return m;
    }
    int active(int kind) {
        int n = 0;
        for (int i = 0; i < Specials::kMeteorSlots; ++i) {
            const Meteor& m = Specials::meteorSlots()[i];
            // A cleared slot keeps its old kind, so the flag has to be tested as well.
            n += m.active && m.kind == kind;
        }
        return n;
    }
};

TEST_F(Storm, AFinishedStormPaysTheRowOfItsSpeedPercentage) {
    struct Case {
        // The percentages beside the rows are fast / (slow + fast) of these two counts: 199 of 200
        // is 99.5 and 98 of 99 is 98.99.
        int slow, fast;  // frames before the last one, which is fast
        bool slowed, drunk;
        int64_t points;  // before the multiplier
        int credits;
        uint32_t resultsMs;
    };
    // The drunk rows pay twice the sober points and credits, except at 98.99 per cent, where pay
    // and time are those of the sober 99.5 row.
    const Case cases[] = {
        {0, 99, false, false, 10000000, 25000, 10000},  // 100 per cent, never slowed
        {0, 99, true, false, 5000000, 5000, 8000},      // slowed once: not the top row
        {1, 199, false, false, 5000000, 5000, 8000},    // 99.5
        {1, 98, false, false, 1000000, 1000, 3000},     // 98.99
        {1, 19, false, false, 1000000, 1000, 3000},     // 95
        {1, 4, false, false, 1000000, 0, 3000},         // 80
        {0, 99, false, true, 20000000, 50000, 10000},  {0, 99, true, true, 10000000, 10000, 8000},
        {1, 98, false, true, 5000000, 5000, 8000},     {1, 4, false, true, 2000000, 0, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.slow << "/" << c.fast << " slowed " << c.slowed << " drunk " << c.drunk);
        // Run again for each row, so that money, distance and storm state do not carry over.
        SetUp();
        ::Game::scoreMultiplier[0] = 2;
        // Far enough ahead to outlast the clock jump in flying().
        p().drunkUntil = c.drunk ? ::Game::now + 99999 : 0;
        flying();
        // Read after flying(), so that only the last frame is measured.
        const int64_t score = p().score;
        s().slowFrames = c.slow;
        s().fastFrames = c.fast;
        s().slowed = c.slowed;
        s().speed = 15.0f;    // 510 points a frame
        s().distance = 2.0f;  // the last frame of the flight
        frame();
        EXPECT_EQ(::Game::phase, ::Game::Phase::MeteorResults);
        EXPECT_EQ(s().distance, 0.0f);
        // The multiplier covers flight and reward alike: the first row gives 2 * (510 + 10000000)
        // = 20001020. The credits are paid without it.
        EXPECT_EQ(p().score - score, 2 * (510 + c.points));
        EXPECT_EQ(p().money, 100 + c.credits);
        // The results reuse introUntil as their own deadline.
        EXPECT_EQ(s().introUntil - uint32_t(::Game::now), c.resultsMs);
        EXPECT_EQ(p().stormDistance, 14000 + 134);
    }
}

TEST_F(Storm, StormMoneyStopsAtTheMemoryLimitAndTheResultsReturnToPlay) {
    p().memoryMoneyMax = 3000;
    flying();
    s().distance = 2.0f;
    frame();
    // The score ends above 5000000, and the rows paying that much bring at least 5000 credits, so
    // 100 plus the reward passes 3000 and is cut.
    EXPECT_EQ(p().money, 3000);
    EXPECT_EQ(Pickups::maxCash, 3000);
    EXPECT_EQ(p().topStormsInRow, 1);
    ::Game::now += 10001;
    // 10001 ms outlasts even the longest results time in the table, 10000, so this frame ends them
    // whichever row was paid.
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    EXPECT_EQ(p().bestStormScore, p().stormScore);
    EXPECT_GT(p().stormScore, 5000000);
}

TEST_F(Storm, ACrashPaysNothingKeepsTheDistanceAndShowsThePointsSoFar) {
    p().topStormsInRow = 3;
    flying();
    // Far from the end, so that only the crash can stop the run.
    s().distance = 2000.0f;
    place(0, Rock, 370, 530);
    const int64_t score = p().score;
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::MeteorResults);
    // A crash leaves 1 here where a finished run leaves 0.
    EXPECT_EQ(s().distance, 1.0f);
    EXPECT_EQ(p().money, 100);
    EXPECT_EQ(p().topStormsInRow, 0);
    // Flight pays 34 points per unit of speed: 5 gives 170, as 15 gives the 510 of the finished
    // run.
    EXPECT_EQ(p().score - score, 170);  // the frame's flight at speed 5, no reward
    EXPECT_EQ(s().introUntil - uint32_t(::Game::now), 3000u);

    TestSupport::QueuedDraws::clear();
    frame();
    const std::vector<Layers::Queued> drawn = TestSupport::QueuedDraws::all();
    std::map<float, FlowFixture::Line> lines = mediumLines(drawn);
    // Indexing a missing key makes an empty line, so a text that was not drawn fails here as a
    // mismatch.
    EXPECT_EQ(lines[278].text, "METEORSTORMBONUS");
    EXPECT_EQ(lines[300].text, std::to_string(p().stormScore) + "POINTS");

    ::Game::now += 3001;
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    EXPECT_EQ(p().stormDistance, 14000);
    EXPECT_EQ(p().money, 100);
}

TEST_F(Storm, OnlyRocksCountTowardTheRocksAllowedAtOnce) {
    for (int chance : {0, 100}) {
        SCOPED_TRACE(chance);
        SetUp();
        ::Game::difficulty.bonusMeteorChance = chance;
        Specials::startMeteorStorm();
        // Twelve frames are more than four rocks need, so the count of 4 shows the limit and not a
        // lack of time.
        for (int i = 0; i < 12; ++i) frame();  // before the flight: meteors wait above
        const int specials = active(Bonus) + active(Gem);
        if (chance == 0) {
            EXPECT_EQ(active(Rock), 4);
            EXPECT_EQ(s().meteorsFalling, 4);
        } else {
            EXPECT_EQ(specials, 12);
            EXPECT_EQ(s().meteorsFalling, 0);
        }
    }
    // A bonus meteor leaving the screen leaves the rock count alone.
    SetUp();
    flying();
    // Set by hand with no rock in the sky, so a wrong decrement would show as 1.
    s().meteorsFalling = 2;
    // It moves 5 + 1.5 + 5 = 11.5 down in the frame, from 599 to 610.5.
    place(5, Bonus, 100, 599).fallSpeed = 5;
    frame();
    EXPECT_EQ(Specials::meteorSlots()[5].active, 0);
    EXPECT_EQ(s().meteorsFalling, 2);
}

TEST_F(Storm, BonusMeteorsPayMoneyOrPoints) {
    struct Case {
        int srcX, money;
        int64_t points;
    };
    // srcX selects the prize: 0 and 128 add 50 and 250 credits to the starting 100, while 256 and
    // 320 give points, which the multiplier of 3 raises.
    const Case cases[] = {{0, 150, 0}, {128, 350, 0}, {256, 100, 3 * 5000}, {320, 100, 3 * 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.srcX);
        SetUp();
        ::Game::scoreMultiplier[0] = 3;
        flying();
        const int64_t score = p().score, storm = p().stormScore;
        place(0, Bonus, 370, 530, c.srcX);
        frame();
        EXPECT_EQ(::Game::phase, ::Game::Phase::MeteorStorm);
        EXPECT_EQ(Specials::meteorSlots()[0].active, 0);
        EXPECT_EQ(p().money, c.money);
        EXPECT_EQ(p().score - score, c.points + 3 * 170);
        EXPECT_EQ(p().stormScore - storm, c.points + 3 * 170);
    }
}

TEST_F(Storm, AGemMeteorCrossingAHundredStartsTheGemDropWithoutResults) {
    // 97 + 5 = 102 crosses the hundred; 90 + 5 = 95 does not, and the storm flies on.
    for (int gems : {97, 90}) {
        SCOPED_TRACE(gems);
        SetUp();
        p().gems = gems;
        p().bestStormScore = 0;
        flying();
        place(0, Gem, 360, 530, 160);
        const int64_t score = p().score;
        frame();
        EXPECT_EQ(p().gems, gems + 5);
        EXPECT_EQ(p().score - score, 10000 + 170);
        if (gems == 97) {
            EXPECT_EQ(::Game::phase, ::Game::Phase::GemDrop);
            // The results, which otherwise take over the best score, are skipped, so the handover
            // has to do it.
            EXPECT_EQ(p().bestStormScore, p().stormScore);
            EXPECT_GT(p().bestStormScore, 0);
        } else {
            EXPECT_EQ(::Game::phase, ::Game::Phase::MeteorStorm);
            EXPECT_EQ(p().bestStormScore, 0);
        }
    }
}

TEST_F(Storm, TheThrottleSpeedsUpOnlyInFlightAndSlowingSpoilsThePerfectRun) {
    Specials::startMeteorStorm();
    frame();
    Specials::meteorThrottle(true, true);
    Specials::meteorThrottle(false, true);
    EXPECT_FLOAT_EQ(Specials::meteorSpeed(), 5.0f);  // not yet in flight
    EXPECT_FALSE(s().slowed);
    ::Game::now = int(s().startsAt) + 1;
    // The clock alone opens the throttle, with no frame in between. 200 calls are enough to reach
    // the ceiling at 15, which may be overshot by less than 0.1.
    for (int i = 0; i < 200; ++i) Specials::meteorThrottle(true, true);
    EXPECT_GE(Specials::meteorSpeed(), 15.0f);
    EXPECT_LT(Specials::meteorSpeed(), 15.1f);
    EXPECT_FALSE(s().slowed);
    Specials::meteorThrottle(false, false);
    EXPECT_FALSE(s().slowed);
    for (int i = 0; i < 200; ++i) Specials::meteorThrottle(false, true);
    EXPECT_EQ(Specials::meteorSpeed(), 0.0f);
    EXPECT_TRUE(s().slowed);
}

TEST_F(Storm, TheMultiplierIsAtLeastOneInFlight) {
    ::Game::scoreMultiplier[0] = 0;
    flying();
    EXPECT_EQ(::Game::scoreMultiplier[0], 1);
}

TEST_F(Storm, TargetsAndTheFallingRecordsFollowTheMeteors) {
    Specials::startMeteorStorm();
    clearSky();
    EXPECT_EQ(Specials::meteorTargetX(), -1.0f);
    place(0, Rock, 100, 300);  // bottom 337, centre 132
    place(1, Rock, 200, 400);  // bottom 437: the lowest that counts
    place(2, Rock, 300, 520);  // bottom 557: past the ship's line
    place(3, Rock, 20, 450);   // centre 52: outside the lanes
    place(4, Gem, 600, -60);   // bottom below 0
    // Only slots 0 and 1 qualify. The lower one wins, and its centre 200 + 32 = 232 comes back.
    EXPECT_EQ(Specials::meteorTargetX(), 232.0f);

    Specials::Falling out[30];
    Specials::meteorSlots()[1].vx = 0.25f;
    // The second argument caps the records written: three of the five active meteors.
    EXPECT_EQ(Specials::fallingMeteors(out, 3), 3);
    EXPECT_EQ(out[1].x, 200.0f);
    EXPECT_EQ(out[1].height, 37.0f);
    EXPECT_EQ(out[1].dx, 0.0f);  // nothing moves before the flight
    EXPECT_EQ(out[1].dy, 0.0f);
    ::Game::now = int(s().startsAt) + 1;
    ::Game::speedScale = 2.0f;
    Specials::meteorSlots()[1].fallSpeed = 2.0f;
    EXPECT_EQ(Specials::fallingMeteors(out, 30), 5);
    EXPECT_FLOAT_EQ(out[1].dx, 0.5f);
    // Own fall, drift and storm speed add up before the scale: 8.5 * 2 = 17.
    EXPECT_FLOAT_EQ(out[1].dy, (2.0f + 1.5f + 5.0f) * 2.0f);
    // The gem still above the screen is recorded too, although it is no steering target.
    EXPECT_EQ(out[4].kind, Gem);
}

}  // namespace
