// The level flow frame by frame on a seeded generator and a test-driven
// clock: the end of each level type, get ready, the warp and its
// malfunction, the once-per-level latch, the pause and turns mode.
#include "flow_fixture.h"

#include "audio/sfx.h"
#include "flow/shop.h"
#include "flow/slideshow.h"
#include "resources/layers.h"
#include "play/pickups.h"

namespace {

using FlowFixture::Line;

// Inside this struct the plain name Game means the base fixture, so the game's own state has to be
// written ::Game. The tests share a rhythm: set the state by hand, run one frame() or a known
// number of them, then read the globals back.
struct LevelFlow : FlowFixture::Game {
    Player& p() { return ::Game::players[0]; }
    // Marks the wave as cleared and puts the next wave's time 1 ms in the past, so the next
    // frame() already handles the end of the level instead of waiting for a deadline.
    void clearWave() {
        p().waveCleared = 1;
        p().nextWaveAt = ::Game::now - 1;
    }
    // Frames until the phase is `phase`, at most `limit`; -1 when it never came.
    int framesUntil(int phase, int limit) {
        // The phase is tested after each frame, so the result is the number of frames run. A phase
        // that already holds at the call still costs one frame and returns 1.
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (::Game::phase == phase) return i;
        }
        return -1;
    }
};

TEST_F(LevelFlow, FormationLevelsGoStraightToTheNextGetReady) {
    for (int type : {Level::Formation, Level::FormationVariant}) {
        SCOPED_TRACE(type);
        // Starts the second level type from the same state as the first. Without it that pass
        // would begin on level 6 with one level already counted, and the expected 6 and 1 would
        // fail.
        SetUp();
        Level::current.type = type;
        clearWave();
        frame();
        EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
        EXPECT_EQ(p().level, 6);
        EXPECT_EQ(p().warpRequested, 0);
        EXPECT_EQ(p().shopPending, 0);
        EXPECT_EQ(::Game::levelsPlayed, 1);
        EXPECT_TRUE(Level::advanced);
        // bonusAt may drop by 100 to 1499 from 20000, so any value from 18501 to 19900 passes.
        EXPECT_GE(::Game::bonusAt, 20000 - 1499);
        EXPECT_LE(::Game::bonusAt, 20000 - 100);
        EXPECT_EQ(::Game::getReadyEndsAt, (uint32_t)::Game::now + 2000);
    }
}

TEST_F(LevelFlow, WarpLevelsRequestAWarpWithTheShopAndAHarderMalfunction) {
    for (int type : {Level::Rising, Level::Boss}) {
        SCOPED_TRACE(type);
        SetUp();
        Level::current.type = type;
        p().malfunctionAliens = 7.8f;
        p().malfunctionToughness = 59;
        clearWave();
        frame();
        // Clearing the wave only records the request here. The phase stays Playing and the level
        // stays 5, because the level number moves on at the end of the warp.
        EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
        EXPECT_EQ(p().warpRequested, 1);
        EXPECT_EQ(p().shopPending, 1);
        EXPECT_EQ(p().level, 5);
        EXPECT_FLOAT_EQ(p().malfunctionAliens, 8.0f);
        EXPECT_EQ(p().malfunctionToughness, 60);
        EXPECT_TRUE(::Game::inputBlocked);
        EXPECT_EQ(::Game::inputBlockedUntil, ::Game::now + 500);
        // The next frame starts the warp, and the level end is not earned again.
        frame();
        EXPECT_EQ(::Game::phase, ::Game::Phase::WarpOut);
        EXPECT_EQ(p().warpRequested, 0);
        EXPECT_FLOAT_EQ(p().warpAccelFrames, 100.0f);
        EXPECT_TRUE(Gameplay::warpStarted);
        EXPECT_FLOAT_EQ(p().malfunctionAliens, 8.0f);
    }
}

TEST_F(LevelFlow, TimeTrialWarpLevelsGoOnWithoutAWarp) {
    ::Game::mode = ::Game::Mode::TimeTrial;
    // The same boss level that asks for a warp in single play goes on to level 6 in this very
    // frame, with a get ready of 1000 ms instead of 2000.
    Level::current.type = Level::Boss;
    clearWave();
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
    EXPECT_EQ(p().level, 6);
    EXPECT_EQ(::Game::getReadyEndsAt, (uint32_t)::Game::now + 1000);
}

TEST_F(LevelFlow, WarpWaitsForThePickupsToLeave) {
    // Sets the request directly, skipping the level end. It has to survive the first frame, while
    // pickups are in view, for the second frame to start the warp.
    p().warpRequested = 1;
    Pickups::noneInView = false;
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    Pickups::noneInView = true;
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::WarpOut);
}

TEST_F(LevelFlow, SideShipsStayOnlyWithTheAlienLock) {
    for (uint8_t lock : {0, 1}) {
        SCOPED_TRACE(lock);
        // Each pass needs fresh ships, since the pass without the lock gives both of them up.
        SetUp();
        p().warpRequested = 1;
        p().sideShipLeft = p().sideShipRight = 1;
        // The indexes 3 and 4 are also the second index of the hum table below; its first index 0
        // is the player.
        p().sideShipLeftIndex = 3;
        p().sideShipRightIndex = 4;
        Sfx::enemyLoops[0][3] = 5;  // caught visitors with their hum
        Sfx::enemyLoops[0][4] = 6;
        p().alienLock = lock;
        p().freezeUntil = ::Game::now + 5000;
        frame();
        // The lock value doubles as the expected flag: 0 means both ships are gone, 1 means both
        // are kept. The freeze ends either way.
        EXPECT_EQ(p().sideShipLeft, lock);
        EXPECT_EQ(p().sideShipRight, lock);
        EXPECT_EQ(p().freezeUntil, 0);
        // A side ship left behind stops humming; a kept one goes on.
        EXPECT_EQ(Sfx::enemyLoops[0][3] != 0, lock != 0);
        EXPECT_EQ(Sfx::enemyLoops[0][4] != 0, lock != 0);
        // In the pass with the lock both hums are still set here, and the table is global, so they
        // are cleared by hand before anything else runs.
        Sfx::enemyLoops[0][3] = Sfx::enemyLoops[0][4] = 0;
    }
}

TEST_F(LevelFlow, BonusLevelShowsItsResultsThenWarps) {
    Level::current.type = Level::Bonus;
    p().bonusLevel = 1;
    p().waveTotal = 10;
    // As many kills as the wave had enemies makes the level perfect, which adds the perfect bonus
    // and its 4000 ms to the time measured below.
    p().bonusKills = 10;
    clearWave();
    frame();
    EXPECT_EQ(p().resultsDone, 1);
    // Taken after the frame that opens the results, so the bounds below measure the results alone.
    uint32_t resultsFrom = (uint32_t)::Game::now;
    EXPECT_EQ(::Game::rewardMessageUntil, resultsFrom + 4000);
    int frames = framesUntil(::Game::Phase::WarpOut, 2000);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(p().resultsShown, 10);
    EXPECT_EQ(::Game::perfectBonusLevels, 1);
    EXPECT_EQ(p().bonusLevel, 0);
    EXPECT_EQ(p().shopPending, 1);
    // Ten counts, a second, the perfect bonus and its 4000 ms.
    EXPECT_GT((uint32_t)::Game::now - resultsFrom, 5000u);
    EXPECT_LT((uint32_t)::Game::now - resultsFrom, 6000u);
}

TEST_F(LevelFlow, GetReadyLastsTwoSecondsFromItsFirstFrame) {
    ::Game::phase = ::Game::Phase::GetReady;
    // 0 makes the first frame do the level's set-up, which replaces the 500 ms end with 2000 ms.
    // The flag then stops later frames from doing it again; otherwise the end would keep moving
    // away and Playing would never come.
    p().levelSetUp = 0;
    ::Game::getReadyEndsAt = (uint32_t)::Game::now + 500;  // the first frame sets its own
    frame();
    uint32_t first = (uint32_t)::Game::now;
    EXPECT_EQ(p().levelSetUp, 1);
    EXPECT_TRUE(Gameplay::getReadyShown);
    EXPECT_EQ(::Game::getReadyEndsAt, first + 2000);
    EXPECT_EQ(::Game::getReadyUntil, first + 2000);
    int frames = framesUntil(::Game::Phase::Playing, 500);
    ASSERT_GT(frames, 0);
    // The phase changes in the first frame strictly past the end, so the clock may overshoot it by
    // up to 16 ms but may not equal it.
    EXPECT_GT((uint32_t)::Game::now, first + 2000);
    EXPECT_LE((uint32_t)::Game::now, first + 2016);
    EXPECT_EQ(::Game::getReadyEndsAt, 0u);
    EXPECT_FALSE(Gameplay::getReadyShown);
}

TEST_F(LevelFlow, GetReadyTextsByMode) {
    struct Case {
        int mode;
        const char* ready;
        const char* level;
    };
    const Case cases[] = {
        {::Game::Mode::Single, "GETREADY", "LEVEL5"},
        {::Game::Mode::Together, "GETREADYPLAYERS", "LEVEL5"},
        {::Game::Mode::TimeTrial, "GETREADY", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ready);
        SetUp();
        ::Game::mode = c.mode;
        ::Game::duelPointers = c.mode == ::Game::Mode::Together;
        ::Game::players[1] = p();
        ::Game::phase = ::Game::Phase::GetReady;
        ::Game::getReadyEndsAt = (uint32_t)::Game::now + 2000;
        ::Game::now += 16;
        // Only the update runs here, with the clock moved by hand just before; drawing follows as
        // a separate step through drawFrame().
        Gameplay::UpdatePhase();
        ASSERT_EQ(::Game::screen, &Gameplay::ScreenGame);
        // The lines are keyed by their y: 250 holds the get ready text and 275 the level. The
        // expected texts are written without spaces.
        std::map<float, Line> text = mediumLines(drawFrame());
        EXPECT_EQ(text[250].text, c.ready);
        // A row that was not drawn counts as an empty text, which is what the time trial expects.
        EXPECT_EQ(text.count(275) ? text[275].text : "", c.level);
    }
}

TEST_F(LevelFlow, TurnsModeGetReadyOfPlayerTwo) {
    ::Game::mode = ::Game::Mode::Turns;
    ::Game::players[1] = p();
    ::Game::players[1].level = 7;
    ::Game::current = 1;
    ::Game::phase = ::Game::Phase::NextPlayerReady;
    uint32_t at = (uint32_t)::Game::now;
    ::Game::getReadyEndsAt = at + 1500;
    // This later time decides when play begins. The two ends differ so that the bounds below show
    // which one is used: at + 1500 would bring Playing far too early.
    Gameplay::getReady2EndsAt = at + 5000;
    frame();
    std::map<float, Line> text = mediumLines(drawFrame());
    EXPECT_EQ(text[250].text, "GETREADYPLAYER2");
    // Level 7 belongs to player two, while player one is still on 5, so the text must come from
    // the current player.
    EXPECT_EQ(text[275].text, "LEVEL7");
    EXPECT_EQ(::Game::getReadyUntil, (uint32_t)::Game::now + 2000);
    int frames = framesUntil(::Game::Phase::Playing, 1000);
    ASSERT_GT(frames, 0);
    EXPECT_GT((uint32_t)::Game::now, at + 5000);
    EXPECT_LE((uint32_t)::Game::now, at + 5016);
    EXPECT_EQ(::Game::current, 1);
}

TEST_F(LevelFlow, NextLevelCountsOncePerLevelOutsideTimeTrial) {
    struct Case {
        int mode;
        int levels;
    };
    const Case cases[] = {{::Game::Mode::Single, 1}, {::Game::Mode::TimeTrial, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetUp();
        ::Game::mode = c.mode;
        // The second call stands for a repeated level end. Single play ignores it and stays on 6,
        // while the time trial counts both and reaches 7.
        Gameplay::nextLevel();
        Gameplay::nextLevel();
        EXPECT_EQ(p().level, 5 + c.levels);
        EXPECT_EQ(::Game::levelsPlayed, c.levels);
    }
}

TEST_F(LevelFlow, BonusAtFallsAndRestartsLow) {
    ::Game::bonusAt = 2050;
    // A drop of 100 to 1499 from 2050 would leave 551 to 1950. The value has to land in 2300 to
    // 3999 instead, so this shows the restart whatever the generator draws.
    Gameplay::nextLevel();
    EXPECT_GE(::Game::bonusAt, 2300);
    EXPECT_LT(::Game::bonusAt, 4000);
}

TEST_F(LevelFlow, WarpRunsAccelerationCruiseAndBrakingThenTheNextLevel) {
    ::Game::phase = ::Game::Phase::WarpOut;
    p().warpAccelFrames = 100.0f;
    p().money = 10;
    struct Mark {
        int frame;
        float accel, cruise, brake;
    };
    // Each stage hands over within the frame that uses up its count: frame 100 ends the
    // acceleration and already sets 200 cruise frames, and frame 300 sets 100 braking frames.
    // Frame 400, run after the loop, ends the warp.
    const Mark marks[] = {
        {1, 99, 0, 0}, {100, 0, 200, 0}, {101, 0, 199, 0}, {300, 0, 0, 100}, {399, 0, 0, 1},
    };
    int n = 0;
    for (const Mark& m : marks) {
        // n carries on from mark to mark, so this runs just the frames in between: 99 from mark 1
        // to mark 100, then a single one to 101.
        while (n < m.frame) {
            frame();
            ++n;
        }
        SCOPED_TRACE(m.frame);
        EXPECT_EQ(::Game::phase, ::Game::Phase::WarpOut);
        EXPECT_FLOAT_EQ(p().warpAccelFrames, m.accel);
        EXPECT_FLOAT_EQ(p().warpCruiseFrames, m.cruise);
        EXPECT_FLOAT_EQ(p().warpBrakeFrames, m.brake);
        if (m.frame == 100) {
            // The stars gain 2.15 a frame, from 5 to 220 at the end of the acceleration.
            EXPECT_NEAR(p().starSpeedY, 5.0f + 100 * 2.15f, 0.01f);
        }
        if (m.frame == 300) {
            EXPECT_EQ(p().waveCleared, 1);
            EXPECT_EQ(p().nextWaveAt, ::Game::now + 1500);
        }
    }
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
    EXPECT_EQ(p().level, 6);
    EXPECT_FALSE(Gameplay::warpStarted);
    EXPECT_FLOAT_EQ(p().starSpeedY, 5.0f);
    EXPECT_EQ(p().shopPending, 0);
}

TEST_F(LevelFlow, WarpEndRemovesEveryEnemyButTheSideShips) {
    ::Game::phase = ::Game::Phase::WarpOut;
    // One braking frame left makes the next frame() the end of the warp, without running the 399
    // frames before it.
    p().warpBrakeFrames = 1.0f;
    Enemy* table = Enemies::enemies[0];
    table[0].active = 1;
    // The state is what sets this entry apart from the other two, and it alone saves the enemy.
    table[0].state = Enemies::State::SideShip;
    table[1].active = 1;
    table[2].active = 1;
    frame();
    EXPECT_EQ(table[0].active, 1);
    EXPECT_EQ(table[1].active, 0);
    EXPECT_EQ(table[2].active, 0);
}

TEST_F(LevelFlow, AWarpPickupSkipsUpToFourLevelsAtTheWarpEnd) {
    struct Case {
        const char* what;
        int mode, type;
        int level;  // after the warp end and the next-level step
    };
    // The skip and the normal step to the next level happen in the same frame: 5 + 4 + 1 = 10 with
    // the skip, 5 + 1 = 6 without.
    const Case cases[] = {
        {"formation levels", ::Game::Mode::Single, Level::Formation, 5 + 4 + 1},
        {"a boss level in play skips none", ::Game::Mode::Single, Level::Boss, 5 + 1},
        {"the time trial skips past a boss level", ::Game::Mode::TimeTrial, Level::Boss, 5 + 4 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ::Game::mode = c.mode;
        Level::current.type = c.type;
        p().warpSkipsLevels = 1;
        ::Game::phase = ::Game::Phase::WarpOut;
        p().warpBrakeFrames = 1.0f;
        frame();
        EXPECT_EQ(p().level, c.level);
        // The pickup is used up even on the boss level, where it skipped nothing.
        EXPECT_EQ(p().warpSkipsLevels, 0);
        EXPECT_EQ(p().shopPending, 0) << "no money for the shop";
        EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
    }
}

// Counts how often the slideshow asks whether to stop, which can be more than once a show, so the
// test checks for above 0 rather than for 1. It lives outside the test because the lambda that
// raises it captures nothing.
int gSlideshowRuns = 0;

TEST_F(LevelFlow, TheWarpEndOfEveryHundredthLevelShowsTheSlideshow) {
    // The slideshow's own loop is the slideshow tests' business: here it ends
    // at its first frame, and only whether it ran is counted.
    static const Slideshow::Io io = {
        [] { return 0; },
        [](int) { return false; },
        [] { return false; },
        [] { return false; },
        [](const char*) -> Graphic* { return nullptr; },
        [](Graphic*, float) {},
        [] {},
        [] {
            // Answering true at once ends the show's loop, which would otherwise go on, as the
            // clock stands still and no key is ever down.
            ++gSlideshowRuns;
            return true;
        },
    };
    // The music and clip values are globals that outlive the test, so they are kept here and put
    // back after the last case.
    const int savedKind = ::Music::musicKind;
    const std::string savedSong = ::Music::currentSong;
    const int savedLeft = Render::clipLeft, savedRight = Render::clipRight;
    Slideshow::setIo(&io);
    struct Case {
        const char* what;
        int level, mode;
        bool autoPlay, shown;
    };
    // The level that counts is the one being left: 100 and 300 show it, while 99 does not,
    // although the flow then moves on to 100. Auto play and both ships together rule it out even
    // on a hundredth level.
    const Case cases[] = {
        {"level 100", 100, ::Game::Mode::Single, false, true},
        {"level 300", 300, ::Game::Mode::Turns, false, true},
        {"level 99", 99, ::Game::Mode::Single, false, false},
        {"level 101", 101, ::Game::Mode::Single, false, false},
        {"level 100 in auto play", 100, ::Game::Mode::Single, true, false},
        {"level 100 with both ships", 100, ::Game::Mode::Together, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ::Game::mode = c.mode;
        ::Game::demo = c.autoPlay;
        p().level = c.level;
        ::Game::phase = ::Game::Phase::WarpOut;
        p().warpBrakeFrames = 1.0f;
        gSlideshowRuns = 0;
        frame();
        EXPECT_EQ(gSlideshowRuns > 0, c.shown);
        EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady) << "the flow goes on to the next level";
    }
    ::Game::demo = false;
    // Takes the test's functions out again, so that a later show does not end at its first frame.
    Slideshow::setIo(nullptr);
    Render::clipLeft = savedLeft;
    Render::clipRight = savedRight;
    ::Music::musicKind = savedKind;
    ::Music::currentSong = savedSong;
}

TEST_F(LevelFlow, MalfunctionComesOnceTheWarpHasPassedStarSpeed120) {
    LevelBuffer::malfunctionCount = 1;
    ::Game::bonusAt = 1;  // the roll always draws 0
    ::Game::phase = ::Game::Phase::WarpOut;
    p().warpAccelFrames = 100.0f;
    p().waveTotal = 30;
    // The stars start at 5 and gain 2.15 a frame: 118.95 after 53 frames, 121.1 after 54. The
    // limit of 100 keeps the search within the acceleration.
    int frames = framesUntil(::Game::Phase::WarpMalfunction, 100);
    // 54 frames of acceleration pass 120; the next frame's roll fires.
    EXPECT_EQ(frames, 55);
    // The roll also draws a new bonusAt, which may fall in either of two separate ranges.
    EXPECT_TRUE((::Game::bonusAt >= 6000 && ::Game::bonusAt < 18000) ||
                (::Game::bonusAt >= 20000 && ::Game::bonusAt < 28000))
        << ::Game::bonusAt;
    EXPECT_EQ(::Game::blinkUntil, (uint32_t)::Game::now + 2000);
    // The malfunction breaks the warp off: no acceleration is left, the stars stop moving down and
    // their z speed turns to -5.
    EXPECT_FLOAT_EQ(p().warpAccelFrames, 0.0f);
    EXPECT_FLOAT_EQ(p().starSpeedY, 0.0f);
    EXPECT_FLOAT_EQ(p().starSpeedZ, -5.0f);
    EXPECT_EQ(p().warpRequested, 0);
}

TEST_F(LevelFlow, NoMalfunctionWithoutItsLevelFiles) {
    LevelBuffer::malfunctionCount = 0;
    ::Game::bonusAt = 1;
    ::Game::phase = ::Game::Phase::WarpOut;
    p().warpAccelFrames = 100.0f;
    // The roll would succeed here too, and 120 frames run well past the 54 that bring the stars
    // over 120, so -1 can be put down to the missing level files.
    EXPECT_EQ(framesUntil(::Game::Phase::WarpMalfunction, 120), -1);
}

TEST_F(LevelFlow, ClearedMalfunctionWaveWarpsOn) {
    ::Game::phase = ::Game::Phase::WarpMalfunction;
    clearWave();
    frame();
    // A cleared malfunction wave takes the same two steps as a boss level: the request in one
    // frame, then in the next a new warp with its full 100 frames of acceleration.
    EXPECT_EQ(p().warpRequested, 1);
    EXPECT_EQ(p().shopPending, 1);
    frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::WarpOut);
    EXPECT_FLOAT_EQ(p().warpAccelFrames, 100.0f);
}

TEST_F(LevelFlow, PausedFramesShiftTheDeadlinesButNotTheGetReadyEnd) {
    uint32_t at = (uint32_t)::Game::now;
    ::Game::messageUntil = at + 1000;
    ::Game::getReadyEndsAt = at + 1500;
    p().shieldUntil = (int)(at + 3000);
    Gameplay::Pause();
    // Each paused frame moves the deadlines by the time it took: 100 frames of 50 ms turn at +
    // 1000 into at + 6000 and at + 3000 into at + 8000.
    for (int i = 0; i < 100; ++i) frame(50);  // 5 s paused
    EXPECT_EQ(::Game::phase, ::Game::Phase::Paused);
    EXPECT_EQ(::Game::screen, &Gameplay::ScreenGame);
    EXPECT_EQ(::Game::messageUntil, at + 6000);
    EXPECT_EQ((uint32_t)p().shieldUntil, at + 8000);
    EXPECT_EQ(::Game::getReadyEndsAt, at + 1500);
    Gameplay::Resume();
    // Resuming returns to the phase that was running when the pause began.
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
}

TEST_F(LevelFlow, PausedShopKeepsTheShopScreen) {
    ::Game::phase = ::Game::Phase::Shop;
    Gameplay::Pause();
    frame();
    // The paused frame picks its screen by the phase it interrupted: the shop here, the game
    // screen when play was paused.
    EXPECT_EQ(::Game::screen, &Shop::screen);
}

}  // namespace
