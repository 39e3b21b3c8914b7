// The game-phase machine: the difficulty block, the start of a game, the end
// of a game, the turn hand-over and the pause with its deadline shifts.
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "play/level.h"

#include "game/game.h"
#include "flow/update_phase.h"
#include "play/enemy.h"
#include "play/hud.h"
#include "play/pickups.h"
#include "play/shots.h"
#include "platform/pacing.h"
#include "platform/platform.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Game::Difficulty;

// One row per field: EASY, NORMAL, HARD, ACE, time trial.
struct DifficultyRow {
    const char* name;
    // Exactly one of the two member pointers is set in a row and the other is null. That is how
    // fieldOf knows whether to read a float or an int.
    float Difficulty::*f;
    int Difficulty::*i;
    // Held as double so that one array serves both kinds of field. The column number is also the
    // index into the blocks array of the test below.
    double want[5];
};

// The field name gives both the label and the member pointer, so the trace text of a row cannot
// drift from the field it reads. The variadic part carries the five values, commas included, into
// the inner braces.
#define FF(field, ...)                                       \
    {                                                        \
#field, &Difficulty::field, nullptr, { __VA_ARGS__ } \
    }
// The same row with the pointers swapped. Picking the wrong macro for a field does not compile,
// because a pointer to a float member does not convert to a pointer to an int member.
#define FI(field, ...)                                       \
    {                                                        \
#field, nullptr, &Difficulty::field, { __VA_ARGS__ } \
    }
// The time trial column repeats NORMAL in every row but the first: gameSpeed takes the HARD value
// there. A change to a NORMAL value therefore needs the same change in the fifth column, if the
// time trial is to follow it.
const DifficultyRow kDifficultyRows[] = {
    FF(gameSpeed, 1.0, 1.0, 1.1666666, 1.3333334, 1.1666666),
    FI(escortChance, 4, 6, 10, 15, 6),
    FI(rocketLifeMin, 200, 200, 210, 220, 200),
    FI(rocketLifeRandom, 200, 225, 230, 235, 225),
    FI(chaserDecay, 170, 130, 115, 95, 130),
    FF(rocketSpeedMin, 2.4, 3.1, 3.3, 3.5, 3.1),
    FF(rocketSpeedMax, 3.2, 3.8, 4.3, 4.8, 3.8),
    FF(rocketWanderChance, 50, 40, 30, 20, 40),
    FF(dropOdds, 18, 28, 38, 48, 28),
    FI(speedStepPer100Levels, 2, 3, 3, 2, 3),
    FF(bulletSpeed, 3.5, 4.3, 5.0, 5.5, 4.3),
    FF(aimedShotTime, 3.0, 2.2, 2.0, 1.8, 2.2),
    FI(chaserHitPoints, 10, 16, 20, 25, 16),
    FI(suckerHitPoints, 300, 350, 450, 600, 350),
    FF(chaserSpeedMax, 3, 4, 5, 6, 4),
    FI(rareAlienHitPoints, 1500, 1750, 2000, 2500, 1750),
    FI(moneyShipHitPoints, 75, 100, 125, 150, 100),
    FF(shipSpeed, 4.2, 4.0, 3.5, 3.0, 4.0),
    FF(shipSpeedStep, 0.8, 0.7, 0.6, 0.5, 0.7),
    FI(hurryUpTime, 50000, 40000, 30000, 20000, 40000),
    FF(meteorDensityGrowth, 0.0014, 0.00145, 0.0015, 0.0017, 0.00145),
    FI(stormDistance, 12090, 14000, 15540, 17000, 14000),
    FI(bonusMeteorChance, 7, 6, 5, 4, 6),
    FI(powerupSecondsMin, 15, 10, 5, 5, 10),
    FI(attackChanceFloor, 300, 200, 190, 180, 200),
    FI(shootRateFloor, 300, 200, 190, 180, 200),
    FI(attackChanceShift, 400, 200, -50, -200, 200),
    FI(shootRateShift, 400, 200, -50, -200, 200),
};
#undef FF
#undef FI

// A row with both pointers null would read through a null member pointer, so new rows have to come
// from the two macros.
double fieldOf(const Difficulty& d, const DifficultyRow& r) {
    return r.f ? (double)(d.*r.f) : (double)(d.*r.i);
}

TEST(Difficulty, BlockForEverySettingAndTheTimeTrial) {
    // Catches a row lost in an edit, which would otherwise shrink the coverage without a failure.
    // Raise the number together with the table.
    ASSERT_EQ(std::size(kDifficultyRows), 28u);
    Difficulty blocks[5] = {Game::difficultyFor(0), Game::difficultyFor(1), Game::difficultyFor(2),
                            Game::difficultyFor(3), Game::timeTrialDifficulty()};
    for (const DifficultyRow& r : kDifficultyRows) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << r.name << " column " << c);
            // The tolerance is for the float fields: a value such as 1.1666666 or 0.00145 changes
            // slightly when it is stored as a float. The integer fields have to match exactly,
            // since their smallest difference is 1.
            EXPECT_NEAR(fieldOf(blocks[c], r), r.want[c], 1e-6);
        }
    }
}

TEST(Difficulty, SettingOutsideRangeKeepsTheBlock) {
    // Loads HARD first, so that its hurryUpTime of 30000 can serve as the mark of an untouched
    // block.
    ASSERT_TRUE(Game::fillDifficulty(2));
    // The valid settings are 0 to 3, so -1 and 4 are the nearest values on either side.
    for (int bad : {-1, 4, 1000}) {
        EXPECT_FALSE(Game::fillDifficulty(bad));
        EXPECT_EQ(Game::difficulty.hurryUpTime, 30000);
    }
}

// A fake play clock in 100-ns ticks.
int64_t gFakeTicks = 0;
// A plain function, because playClockNow is called to get the time. Tests move the clock by
// writing gFakeTicks, and it stands still in between.
int64_t fakeClock() { return gFakeTicks; }
// One millisecond is 10,000 ticks of 100 ns, so 7000 ms come to 70,000,000 ticks.
constexpr int64_t kTicksPerMs = 10000;

// The game keeps its state in globals, so each test would otherwise start from whatever the one
// before it left. The fixture puts the globals these tests depend on into a known state and swaps
// the play clock for the fake one.
class PhasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::setDefaults();
        Settings::frozen = true;
        // No profile is logged in by default. The profile test at the end sets slot 0 itself and
        // puts -1 back.
        ProfileSlot::current = -1;
        Gameplay::playClockNow = fakeClock;
        // Starts far from zero, which leaves room for the test that sets the clock back by 60,000
        // ms, or 600,000,000 ticks: the time stays positive there.
        gFakeTicks = 1'000'000'000;
        Game::showDemo = false;
        Game::demo = false;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        // A base other than 0, so that a deadline counted from now cannot be mistaken for 0, the
        // value of a deadline that does not run.
        Game::now = 50000;
        Game::phase = Game::Phase::Title;
        Hud::timeTrialEndsAt = 0;
        // Zeroes both player slots, deadlines and lives included. The cast to void* keeps
        // compilers from warning about memset on a class type.
        std::memset((void*)Game::players, 0, sizeof Game::players);
    }
    // Without this, later tests in the same process would go on reading the fake clock.
    void TearDown() override { Gameplay::playClockNow = Hiscore::fileTimeNow; }

    // The mode has to be set before the call, because StartGame is not told it and works from the
    // global.
    static void startIn(int mode) {
        Game::mode = mode;
        Gameplay::StartGame(true);
    }
    static int64_t totalPlayTime() { return *Settings::int64At(Settings::totalPlayTime); }
};

TEST_F(PhasesTest, StartEndsInGetReadyWithFreshState) {
    // This value and the next two are deliberately stale, so the checks below can pass only if the
    // start really resets them.
    Game::messageUntil = 123;
    Game::levelsPlayed = 9;
    Game::powerupSecondsMax = 60;
    startIn(Game::Mode::Single);
    EXPECT_EQ(Game::phase, Game::Phase::GetReady);
    // The deadline is unsigned while now is signed; the cast keeps the comparison between equal
    // types.
    EXPECT_EQ(Game::getReadyEndsAt, (uint32_t)Game::now + 2000);
    EXPECT_TRUE(Game::inputBlocked);
    EXPECT_EQ(Game::inputBlockedUntil, Game::now + 500);
    EXPECT_EQ(Game::messageUntil, 0u);
    EXPECT_EQ(Game::levelsPlayed, 0);
    EXPECT_EQ(Game::powerupSecondsMax, 45);
    // 40000 is the hurryUpTime of NORMAL, the difficulty in force after the default settings of
    // SetUp.
    EXPECT_EQ(Game::players[0].hurryUpAt, Game::now + 40000);
    EXPECT_EQ(Game::players[0].lives, 3);
    EXPECT_EQ(Music::musicKind, MusicKind::Main);
    EXPECT_FALSE(Game::duelPointers);
    EXPECT_EQ(Settings::getInt(Settings::gamesPlayed), 1);
}

// The bounds follow from 21000 plus a draw from -2000 up to but not including 6000: the lowest sum
// is 19000 and the highest 26999. The 300 seeds sample that range.
TEST_F(PhasesTest, BonusAtStaysInItsRange) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        RandomSeed(seed);
        startIn(Game::Mode::Single);
        ASSERT_GE(Game::bonusAt, 19000);
        ASSERT_LE(Game::bonusAt, 26999);
    }
}

// The first draws of a start: the malfunction bound, then each slot's
// scramble row.
TEST_F(PhasesTest, StartDrawsInOrder) {
    struct Case {
        int mode;
        // Tells whether player two's slot draws a scramble row as well, which happens in the modes
        // with two players.
        bool secondRow;
    };
    for (Case c : {Case{Game::Mode::Single, false}, Case{Game::Mode::Turns, true},
                   Case{Game::Mode::Together, true}, Case{Game::Mode::TimeTrial, false}}) {
        SCOPED_TRACE(c.mode);
        // The same state is loaded twice: once to make the expected draws here, and once more so
        // that StartGame repeats them. An extra draw placed before these in the start would shift
        // the results and fail the test.
        const uint32_t state[5] = {4242, 17, 99, 123456, 7};
        RandomSetState(state);
        int bonus = RandomInt(-2000, 6000);
        int row0 = RandomInt(0, 10);
        int row1 = RandomInt(0, 10);
        RandomSetState(state);
        // A mark outside the range of the draw. If the slot still holds -7 after the start,
        // nothing was drawn for it.
        Game::players[1].saveScrambleRow = -7;
        startIn(c.mode);
        EXPECT_EQ(Game::bonusAt, 21000 + bonus);
        EXPECT_EQ(Game::players[0].saveScrambleRow, row0);
        EXPECT_EQ(Game::players[1].saveScrambleRow, c.secondRow ? row1 : -7);
    }
}

TEST_F(PhasesTest, PlayerSlotsAndHurryUpByMode) {
    startIn(Game::Mode::Together);
    EXPECT_TRUE(Game::duelPointers);
    EXPECT_EQ(Game::players[0].x, 246.0f);
    EXPECT_EQ(Game::players[1].x, 512.0f);
    EXPECT_EQ(Game::players[0].hurryUpAt, Game::now + 40000);
    // A second start on top of the first. Player two receives his lives here, at the start of the
    // game, and not when his first turn comes.
    startIn(Game::Mode::Turns);
    EXPECT_EQ(Game::current, 0);
    EXPECT_EQ(Game::players[1].lives, 3);
}

TEST_F(PhasesTest, AutoPlayStartsStrong) {
    Game::demo = true;
    // Cleared so that the check for true further down proves that the start set it.
    Game::demoStarted = false;
    startIn(Game::Mode::Single);
    // The flag matters during the start; it is switched off before the checks so that it does not
    // stay on.
    Game::demo = false;
    const Player& p = Game::players[0];
    EXPECT_TRUE(Game::demoStarted);
    EXPECT_EQ(p.lives, 10);
    EXPECT_EQ(p.bullets, 50);
    EXPECT_EQ(p.armour, 2);
    EXPECT_EQ(p.gameSpeed, 200);
    // The weapon is checked as a range from 0 to 7, while the other fields of the auto play have
    // fixed values.
    EXPECT_GE(p.weapon, 0);
    EXPECT_LE(p.weapon, 7);
}

// A resumed game skips the get ready: the level is set up at once and play
// runs until the saved game takes over.
TEST_F(PhasesTest, ResumeSavedGameGoesStraightToPlay) {
    // Called without a normal start before it. Phase, deadline and level set-up checked below must
    // all come from this one call.
    Gameplay::ResumeSavedGame();
    EXPECT_EQ(Game::phase, Game::Phase::Playing);
    EXPECT_EQ(Game::getReadyEndsAt, 0u);
    EXPECT_FALSE(Gameplay::getReadyShown);
    EXPECT_EQ(Game::players[0].levelSetUp, 1);
}

// A time trial started on EASY: the 54 fps cap of the setting, the NORMAL
// block at 7/6 speed, and the player's own setting back after the game,
// however it ends.
TEST_F(PhasesTest, TimeTrialOnEasyAndItsEnds) {
    // Both ways out have to put the settings back. The loop runs a full game for each, and the
    // second pass sets EASY again so that it does not lean on the first.
    for (bool viaTitle : {false, true}) {
        SCOPED_TRACE(viaTitle ? "return to title" : "game over");
        Settings::setInt(Settings::difficulty, 0);
        startIn(Game::Mode::TimeTrial);
        EXPECT_EQ(Platform::frameNs(), Pacing::periodFor(54));
        // The speed is that of HARD, but shipSpeed on the next line is 4.0 as on NORMAL; on HARD
        // it would be 3.5. Together the two tell the time trial block from both.
        EXPECT_NEAR(Game::difficulty.gameSpeed, 1.1666666, 1e-6);
        EXPECT_EQ(Game::difficulty.shipSpeed, 4.0f);
        // During the trial the stored setting itself is changed from 0 to 1, and gameSpeed to 70.
        // This is why the ends of the game must restore them.
        EXPECT_EQ(Settings::getInt(Settings::difficulty), 1);
        EXPECT_EQ(Settings::getInt(Settings::gameSpeed), 70);
        EXPECT_EQ(Game::players[0].weapon, 9);
        EXPECT_EQ(Game::players[0].gameSpeed, 70);
        EXPECT_EQ(Pickups::weights[Pickups::kDrunk], 10);
        EXPECT_EQ(Pickups::weights[0], 0);
        EXPECT_EQ(Pickups::weights[7], 90);  // kept from the program's start
        EXPECT_EQ(Music::musicKind, MusicKind::TimeTrial);
        // A running end time, so that the check after the game shows that it was replaced.
        Hud::timeTrialEndsAt = Game::now + 181000;
        if (viaTitle)
            Gameplay::ReturnToTitle();
        else
            Gameplay::showGameOver();
        EXPECT_EQ(Settings::getInt(Settings::difficulty), 0);
        EXPECT_EQ(Settings::getInt(Settings::gameSpeed), 60);
        EXPECT_EQ(Hud::timeTrialEndsAt, 0xFFFFFFFFu);  // never passes
    }
}

TEST_F(PhasesTest, GameOverByModeAndLives) {
    struct Case {
        // The slot whose turn it is and the lives of both slots, as they stand before the call.
        int mode, current, lives0, lives1;
        bool over;
        // The call is more than a question: in a Turns game it can also pass the turn, so the slot
        // is checked after it.
        int currentAfter;
    };
    // Single and TimeTrial look at slot 0, where three lives in the other slot do not help.
    // Together goes on while either slot has a life. Mode 3 is not over even with no lives at all.
    const Case cases[] = {
        {Game::Mode::Single, 0, 1, 0, false, 0},
        {Game::Mode::Single, 0, 0, 3, true, 0},
        {Game::Mode::TimeTrial, 0, -1, 3, true, 0},
        {Game::Mode::Turns, 0, 0, 2, false, 1},  // the turn goes to player two
        {Game::Mode::Turns, 0, 2, 0, false, 0},
        {Game::Mode::Turns, 1, 0, 0, true, 1},
        {Game::Mode::Together, 0, 0, 1, false, 0},
        {Game::Mode::Together, 0, 0, 0, true, 0},
        {3, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " lives " << c.lives0 << "/" << c.lives1);
        Game::mode = c.mode;
        Game::current = c.current;
        // Set for every row, so that no row depends on the phase the previous one left behind.
        Game::phase = Game::Phase::Playing;
        Game::players[0].lives = c.lives0;
        Game::players[1].lives = c.lives1;
        EXPECT_EQ(Gameplay::gameOver(), c.over);
        EXPECT_EQ(Game::current, c.currentAfter);
    }
}

TEST_F(PhasesTest, SwitchPlayersHandsOverTheTurn) {
    Game::mode = Game::Mode::Turns;
    Game::phase = Game::Phase::Playing;
    // Loads NORMAL, from which the hand-over takes the 40000 ms of the incoming player's hurry-up.
    Game::fillDifficulty(1);
    Game::players[1].level = 4;
    Gameplay::switchPlayers();
    EXPECT_EQ(Game::current, 1);
    EXPECT_EQ(Game::phase, Game::Phase::NextPlayerReady);
    // Two separate deadlines start at the hand-over: this one after 1500 ms and the second one,
    // checked next, after 5000 ms.
    EXPECT_EQ(Game::getReadyEndsAt, (uint32_t)Game::now + 1500);
    EXPECT_EQ(Gameplay::getReady2EndsAt, (uint32_t)Game::now + 5000);
    EXPECT_EQ(Game::players[1].hurryUpAt, Game::now + 40000);

    // A player who left in a warp comes back warping.
    Game::players[0].warpRequested = 1;
    // Set to 1 so that the check below shows that the switch back clears it.
    Game::players[0].sideShipLeft = 1;
    // The first switch left the phase at NextPlayerReady, so it is put back before the turn
    // returns.
    Game::phase = Game::Phase::Playing;
    Gameplay::switchPlayers();
    EXPECT_EQ(Game::current, 0);
    EXPECT_EQ(Game::phase, Game::Phase::WarpOut);
    // The request is used up by the switch. If it stayed, the next hand-over to this player would
    // start a warp again.
    EXPECT_EQ(Game::players[0].warpRequested, 0);
    EXPECT_EQ(Game::players[0].sideShipLeft, 0);
    EXPECT_EQ(Game::players[0].warpAccelFrames, Game::players[0].warpPhaseFrames);
    EXPECT_TRUE(Gameplay::warpStarted);

    // After the game is over the call does nothing to the turn: player one keeps it, although a
    // switch from Playing would pass it on.
    Game::phase = Game::Phase::GameOver;
    Gameplay::switchPlayers();
    EXPECT_EQ(Game::current, 0);
}

// Leaving a warp malfunction: the outgoing player's wanderers go, his side
// ships stay, and he comes back warping.
TEST_F(PhasesTest, SwitchInAMalfunctionClearsTheWanderers) {
    Game::mode = Game::Mode::Turns;
    Game::phase = Game::Phase::WarpMalfunction;
    Enemy* table = Enemies::enemies[0];
    // Every slot is reset first, so leftovers of other tests cannot take part in the clearing.
    for (int i = 0; i < Enemies::kPerTable; ++i) table[i] = Enemy{};
    table[3].active = 1;
    table[3].state = Enemies::State::Malfunction;
    // A link to another slot. It must be cut to -1 along with the wanderer, or it would still name
    // slot 7.
    table[3].escortOf = 7;
    table[4].active = 1;
    table[4].state = Enemies::State::SideShip;
    Gameplay::switchPlayers();
    EXPECT_EQ(table[3].active, 0);
    EXPECT_EQ(table[3].escortOf, -1);
    EXPECT_EQ(table[3].faceOverride, -1);
    EXPECT_EQ(table[4].active, 1);
    // This is the flag that the switch back turns into WarpOut, as the test above shows, so the
    // malfunction resumes as a warp.
    EXPECT_EQ(Game::players[0].warpRequested, 1);
    EXPECT_EQ(Game::current, 1);
}

// The play field empties for a bonus stage, but captured side ships stay;
// a game start empties it wholly.
TEST_F(PhasesTest, ClearingTheFieldKeepsSideShipsForABonusStage) {
    Enemy* table = Enemies::enemies[0];
    // The same two enemies go through both ways of clearing. Slot 0 must end up cleared either
    // way; slot 1 differs.
    for (bool forBonus : {true, false}) {
        SCOPED_TRACE(forBonus);
        for (int i = 0; i < Enemies::kPerTable; ++i) table[i] = Enemy{};
        table[0].active = 1;
        table[0].state = Enemies::State::Formation;
        table[0].bomb = 1;
        table[1].active = 1;
        table[1].state = Enemies::State::SideShip;
        if (forBonus)
            Gameplay::clearEntitiesForBonus();
        else
            startIn(Game::Mode::Single);
        EXPECT_EQ(table[0].active, 0);
        EXPECT_EQ(table[0].bomb, 0);
        // A cleared slot holds working values here, 500 and a delay of 4 frames, and not zeros.
        EXPECT_EQ(table[0].shootRate, 500);
        EXPECT_EQ(table[0].frameDelay, 4.0f);
        EXPECT_EQ(table[1].active, forBonus ? 1 : 0);
    }
}

// A 10 s pause keeps every running deadline's remaining time and is left
// out of the game's duration; deadlines that do not run stay 0.
TEST_F(PhasesTest, PauseShiftsDeadlinesAndLeavesOutThePausedTime) {
    startIn(Game::Mode::Single);
    // Set by hand, because the start ends in GetReady and the pause has to return to Playing.
    Game::phase = Game::Phase::Playing;
    Player& p = Game::players[0];
    p.times2Until = Game::now + 3000;
    p.shieldUntil = Game::now + 1000;
    p.drunkUntil = 0;
    p.freezeUntil = -5;              // not running
    p.respawnAt = Game::now + 2000;  // not shifted
    Game::messageUntil = (uint32_t)Game::now + 700;
    Game::getReadyEndsAt = (uint32_t)Game::now + 800;  // not shifted
    Hud::timeTrialEndsAt = (uint32_t)Game::now + 90000;
    // Both clocks are noted, since the frame time and the play clock are independent here and the
    // test has to move each by the same 10 s.
    const int32_t start = Game::now;
    const int64_t startTicks = gFakeTicks;

    Gameplay::Pause();
    EXPECT_EQ(Game::phase, Game::Phase::Paused);
    EXPECT_TRUE(Game::pLatch);
    // If the second call recorded the phase again, pausedPhase would become Paused and Resume
    // would never get back to play.
    Gameplay::Pause();  // a second pause changes nothing
    EXPECT_EQ(Game::pausedPhase, Game::Phase::Playing);
    for (int frame = 0; frame < 600; ++frame) {  // 10 s of ~16.7 ms frames
        // Computed from the start and not added up, so rounding does not gather: the steps are 16
        // or 17 ms, and frame 599 lands on exactly 10000.
        Game::now = start + (frame + 1) * 10000 / 600;
        // Runs once per paused frame, as the deadlines follow the clock in small steps. The sum of
        // the steps must come to the full 10 s.
        Gameplay::shiftPausedDeadlines();
    }
    gFakeTicks = startTicks + 10000 * kTicksPerMs;
    Gameplay::Resume();
    EXPECT_EQ(Game::phase, Game::Phase::Playing);
    // Now is start + 10000, so the deadline has gone from start + 3000 to start + 13000 and the
    // 3000 ms remain.
    EXPECT_EQ(p.times2Until, Game::now + 3000);
    EXPECT_EQ(p.shieldUntil, Game::now + 1000);
    EXPECT_EQ(p.drunkUntil, 0);
    EXPECT_EQ(p.freezeUntil, -5);
    EXPECT_EQ(p.respawnAt, start + 2000);
    EXPECT_EQ(Game::messageUntil, (uint32_t)Game::now + 700);
    EXPECT_EQ(Game::getReadyEndsAt, (uint32_t)start + 800);
    EXPECT_EQ(Hud::timeTrialEndsAt, (uint32_t)Game::now + 90000);

    gFakeTicks += 5000 * kTicksPerMs;
    int64_t before = totalPlayTime();
    Gameplay::showGameOver();
    // The clock ran 15 s since the start. Taking off the 10 s pause leaves the 5 s played after
    // it, as no ticks passed before the pause.
    EXPECT_EQ(Gameplay::gameDuration(), 5000 * kTicksPerMs);
    EXPECT_EQ(totalPlayTime() - before, 5000 * kTicksPerMs);
}

TEST_F(PhasesTest, ResumeRemovesBeamsOnly) {
    Game::phase = Game::Phase::Playing;
    Gameplay::Pause();
    // The table is filled after the pause has begun, so what happens to the shots can be put down
    // to Resume.
    for (Shot& s : Shots::shots) s = Shot{};
    Shots::shots[0].active = 1;
    Shots::shots[0].beam = 1;
    Shots::shots[1].active = 1;
    Gameplay::Resume();
    EXPECT_EQ(Shots::shots[0].active, 0);
    EXPECT_EQ(Shots::shots[1].active, 1);
    // A resume without a recorded pause start adds no paused time.
    int64_t before = Gameplay::shopClock();
    Gameplay::Resume();
    EXPECT_EQ(Gameplay::shopClock(), before);
}

// The play time goes into the settings total once per game, and a clock
// set back adds nothing.
TEST_F(PhasesTest, PlayTimeAddedOnceAndNeverNegative) {
    startIn(Game::Mode::Single);
    gFakeTicks += 7000 * kTicksPerMs;
    int64_t before = totalPlayTime();
    Gameplay::showGameOver();
    // The second way out follows the first for the same game. Adding the time in both would give
    // 14,000 ms.
    Gameplay::ReturnToTitle();
    EXPECT_EQ(totalPlayTime() - before, 7000 * kTicksPerMs);

    startIn(Game::Mode::Single);
    // The clock now stands 60 s before the start of this game, so the elapsed time is negative and
    // must not be taken off the total.
    gFakeTicks -= 60000 * kTicksPerMs;
    before = totalPlayTime();
    Gameplay::ReturnToTitle();
    EXPECT_EQ(totalPlayTime(), before);

    // A total from a damaged settings file at the limit stays as it was.
    startIn(Game::Mode::Single);
    *Settings::int64At(Settings::totalPlayTime) = INT64_MAX - 5;
    // Another 10,000,000 ticks would overflow the total. The distance of 5 to the limit also tells
    // a kept value from one clamped to INT64_MAX.
    gFakeTicks += 1000 * kTicksPerMs;
    Gameplay::showGameOver();
    EXPECT_EQ(totalPlayTime(), INT64_MAX - 5);
}

TEST_F(PhasesTest, ClocksForSaveAndLoad) {
    startIn(Game::Mode::Single);
    gFakeTicks += 1234;
    // The result is in ticks and not in milliseconds.
    EXPECT_EQ(Gameplay::endPlayClockForSave(), 1234);
    // The time already played is handed in, and the clock counts on from it: 99999 plus one tick
    // gives 100000.
    Gameplay::startPlayClockForLoad(99999);
    gFakeTicks += 1;
    EXPECT_EQ(Gameplay::shopClock(), 100000);
}

TEST_F(PhasesTest, ReturnToTitleLeavesTheGame) {
    startIn(Game::Mode::Single);
    // Values other than the resting ones, 0 and 100, which the return to the title has to restore.
    Game::players[0].warpAccelFrames = 12.0f;
    Game::players[0].warpPhaseFrames = 5.0f;
    Game::showDemo = true;
    Gameplay::ReturnToTitle();
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_FALSE(Game::showDemo);
    EXPECT_EQ(Game::demoAt, Game::now + 120000);
    EXPECT_EQ(Game::players[0].warpAccelFrames, 0.0f);
    EXPECT_EQ(Game::players[0].warpPhaseFrames, 100.0f);
    EXPECT_EQ(Music::musicKind, MusicKind::Title);
    EXPECT_TRUE(Game::inputBlocked);
}

TEST_F(PhasesTest, HurryUpGoesToTheShipThatHasIt) {
    Game::fillDifficulty(3);
    struct Case {
        // The slot is the one expected to receive the deadline; it need not be the current one, as
        // the Together row shows.
        int mode, current, slot;
    };
    for (Case c : {Case{Game::Mode::Single, 0, 0}, Case{Game::Mode::Turns, 1, 1},
                   Case{Game::Mode::Together, 1, 0}}) {
        SCOPED_TRACE(c.mode);
        // Wiped for each case, so a deadline from an earlier case cannot satisfy the check.
        std::memset((void*)Game::players, 0, sizeof Game::players);
        Game::mode = c.mode;
        Game::current = c.current;
        Level::startHurryUp();
        EXPECT_EQ(Game::players[c.slot].hurryUpInterval, 20000);
        EXPECT_EQ(Game::players[c.slot].hurryUpAt, Game::now + 20000);
    }
    // With this mode no ship gets the hurry-up, so slot 0 keeps its zero.
    Game::mode = 3;
    std::memset((void*)Game::players, 0, sizeof Game::players);
    Level::startHurryUp();
    EXPECT_EQ(Game::players[0].hurryUpAt, 0);
}

}  // namespace

namespace {

// A game started and ended with a profile logged in changes only the fields
// the game records: name, id, password and bytes no field names stay.
TEST_F(PhasesTest, AGameWithAProfileChangesOnlyWhatItRecords) {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env("KORVANTH_DATA", data.path().c_str());
    // Pairs of field offset and length in bytes. A field that a game newly records has to be added
    // here, or the byte comparison fails on it.
    const uint32_t kRecorded[][2] = {
        {Profiles::Block::playTime, 8},        {Profiles::Block::savesLeft, 4},
        {Profiles::Block::settingsCopy, 1592}, {Profiles::Block::gamesPlayed, 4},
        {Profiles::Block::levelsPlayed, 4},    {Profiles::Block::highestLevel, 4},
        {Profiles::Block::bestScore, 8},       {Profiles::Block::shotsFired, 4},
        {Profiles::Block::shotsHit, 4},        {Profiles::Block::bestHitPercent, 4},
        {Profiles::Block::mostMoney, 8},       {Profiles::Block::bestRank, 4},
        {Profiles::Block::fastestWaveTime, 8}, {Profiles::Block::bestTrialScore, 8},
    };
    // The field offsets include kBase while the index into the snapshots starts at 0, so kBase is
    // taken off. The end of each range is exclusive.
    auto recorded = [&](size_t at) {
        for (const auto& f : kRecorded)
            if (at >= f[0] - Profiles::kBase && at < f[0] - Profiles::kBase + f[1]) return true;
        return false;
    };
    for (uint8_t easy : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(easy));
        // Comes after the environment variable is set, so that the data directory is looked up
        // anew and the profile goes into the temporary one.
        Settings::forgetBaseDataDir();
        Profiles::reset();
        const uint32_t savedIterations = Profiles::passwordIterations;
        // A low count keeps the password work short. The old value is put back at the end of the
        // pass.
        Profiles::passwordIterations = 20;
        ASSERT_EQ(Profiles::newSlot(), 1);
        Profiles::setDefaults();
        std::memcpy(&Profiles::byteAt(Profiles::Block::name), "PILOT", 5);
        Profiles::byteAt(Profiles::Block::easy) = easy;
        Profiles::intAt(Profiles::Block::gamesPlayed) = 4;
        // A value other than zero, so that clearing or rebuilding the block would show up as a
        // difference.
        Profiles::byteAt(Profiles::kBase + 0x2000) = 0x77;  // no field's byte
        Profiles::setPassword("pw");
        // Taken after the password is set and before the slot is stored, so the stored password
        // belongs to the bytes that must not change.
        std::vector<uint8_t> before(&Profiles::byteAt(Profiles::kBase),
                                    &Profiles::byteAt(Profiles::kBase) + Profiles::kSize);
        Profiles::store(0);
        Profiles::save(0);
        ProfileSlot::current = 0;
        const int savedDifficulty = Settings::getInt(Settings::difficulty);
        const int savedSpeed = Settings::getInt(Settings::gameSpeed);
        // HARD at speed 70 differs from what an easy profile forces, so the checks can tell a
        // forced value from a kept one.
        Settings::setInt(Settings::difficulty, 2);
        Settings::setInt(Settings::gameSpeed, 70);
        const int savedTable = Game::hiscoreTable;
        Game::hiscoreTable = 4;

        startIn(Game::Mode::Single);
        // An easy profile plays EASY at game speed 50 and shows table 0,
        // whatever the settings said; any other keeps them.
        EXPECT_EQ(Settings::getInt(Settings::difficulty), easy ? 0 : 2);
        EXPECT_EQ(Settings::getInt(Settings::gameSpeed), easy ? 50 : 70);
        EXPECT_EQ(Game::players[0].gameSpeed, easy ? 50 : 70);
        EXPECT_EQ(Game::hiscoreTable, easy ? 0 : 4);
        EXPECT_FLOAT_EQ(Game::difficulty.gameSpeed, easy ? 1.0f : 1.1666666f);
        // The globals go back before the game ends. The settings copy inside the profile is one of
        // the recorded fields, so this does not disturb the comparison.
        Game::hiscoreTable = savedTable;
        Settings::setInt(Settings::difficulty, savedDifficulty);
        Settings::setInt(Settings::gameSpeed, savedSpeed);
        gFakeTicks += 7000 * kTicksPerMs;
        Gameplay::showGameOver();
        Gameplay::ReturnToTitle();

        Profiles::open(0);
        std::vector<uint8_t> after(&Profiles::byteAt(Profiles::kBase),
                                   &Profiles::byteAt(Profiles::kBase) + Profiles::kSize);
        EXPECT_EQ(int64_t(Profiles::int64At(Profiles::Block::playTime)), 7000 * kTicksPerMs);
        Profiles::close();
        for (size_t at = 0; at < before.size(); ++at)
            if (!recorded(at)) {
                // An ASSERT, so the first differing byte ends the test with its offset in hex and
                // does not start a flood of failures.
                ASSERT_EQ(after[at], before[at]) << "byte 0x" << std::hex << at;
            }
        EXPECT_TRUE(Profiles::checkPassword(0, "pw"));
        ProfileSlot::current = -1;
        Profiles::reset();
        Profiles::passwordIterations = savedIterations;
        Settings::forgetBaseDataDir();
    }
}

}  // namespace
