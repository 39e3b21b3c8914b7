// The enemies' state machine stepped frame by frame on small levels built
// here, with a seeded generator and the frame clock set by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "audio/music.h"
#include "play/attack_patterns.h"
#include "play/bullets.h"
#include "play/enemies.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/level_fixture.h"
#include "play/player.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"

namespace {

using namespace Enemies;

// Steps the enemies' state machine with UpdateEnemies() and reads the outcome from the enemies
// table, the player records and the bullet pool. A test builds what it needs by hand: put() fills
// one record, setPattern() or Level::current.path supplies the motion, and frames() runs the
// updates. All of this is global state, so SetUp() resets it, and several tests call SetUp() again
// for each row of their table. EnemyDrawTest adds a watch on the draw queue, while WaveTest goes
// through Level::SetUpLevel() from the bytes of a level file instead of placing enemies directly.
class EnemiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandomSeed(7);
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::phase = Game::Phase::Playing;
        // A start well above zero, so that times set by the tests, such as a freeze until 20000,
        // clearly lie ahead of it.
        Game::now = 10000;
        Game::speedScale = 1;
        Game::getReadyEndsAt = 0;
        Game::difficulty = Game::difficultyFor(1);
        for (Player& p : Game::players) std::memset(&p, 0, sizeof p);
        for (Player& p : Game::players) {
            p.lives = 3;
            p.x = 380;
            p.y = 550;
            // Sway offset 0: the formation sway is swayX - 16.
            p.swayX = p.swayXMax = p.swayXMin = 16;
            // With 100 enemies in the wave and a limit of 3, the few-left rule stays out of the
            // way. Tests that want it lower waveTotal to 3.
            p.waveTotal = 100;
            p.fewLeft = 3;
            p.hurryUpInterval = 10000;
        }
        std::memset(&enemies, 0, sizeof enemies);
        std::memset(&Level::current, 0, sizeof Level::current);
        Level::current.type = Level::Formation;
        Level::current.groupCount = 2;
        Level::mirrored = false;
        Level::entryIdleCount = 0;
        Level::chaserRockets = 0;
        std::memset(Level::groupMembers, 0, sizeof Level::groupMembers);
        attackPatternCount = 0;
        std::memset(&attackPatterns, 0, sizeof attackPatterns);
        std::memset(&Sfx::enemyLoops, 0, sizeof Sfx::enemyLoops);
        std::memset(Level::specialFound, 0, sizeof Level::specialFound);
        std::memset(Level::specialCount, 0, sizeof Level::specialCount);
        Render::clipLeft = 0;
        Render::clipTop = 0;
        Render::clipRight = 800;
        Render::clipBottom = 600;
        // Shots of an earlier test or row would otherwise be counted by activeBullets().
        ClearEnemyBullets();
    }

    // Places an enemy whose formation home is where it stands, so a Formation enemy does not drift
    // unless a test moves its home. The whole record is wiped first, so fields a test does not set
    // are zero, apart from the few given values here.
    static Enemy& put(int slot, int state, float x, float y) {
        Enemy& e = enemies[0][slot];
        std::memset(&e, 0, sizeof e);
        e.active = 1;
        e.state = state;
        e.x = e.formationX = x;
        e.y = e.formationY = y;
        // Zero would be a valid slot, so without the -1 the record would count as an escort of
        // enemy 0. For faceOverride zero is a valid facing as well, namely up.
        e.escortOf = -1;
        e.faceOverride = -1;
        e.frameDelay = 3;
        // With the timer at 1, a path point of n frames ends in the nth update; from 0 it takes
        // one more, as the boss test that sets it to 0 shows with 2 frames and three updates.
        e.stepTimer = 1;
        e.shootRate = 2000000000;  // no shots unless a test wants them
        return e;
    }

    // Game::now stands still during these updates, so a freeze or a deadline set against it holds
    // for all n of them.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) UpdateEnemies();
    }

    // Replaces one attack pattern. An enemy put straight into Diving has not gone through the
    // start of a dive, so tests set its vx or vy by hand: 512 here goes with a vy of 2. The caller
    // must pass no more points than p.points can hold.
    static void setPattern(int index, int vx, int vy, int endKind,
                           std::vector<AttackPattern::Point> points) {
        AttackPattern& p = attackPatterns[index];
        std::memset(&p, 0, sizeof p);
        p.startVx = vx;
        p.startVy = vy;
        p.endKind = endKind;
        p.pointCount = (int)points.size();
        for (size_t i = 0; i < points.size(); ++i) p.points[i] = points[i];
        // The count only grows, so that filling a lower index later does not cut off a higher one;
        // SetUp() takes it back to 0.
        attackPatternCount = std::max(attackPatternCount, index + 1);
    }
};

// Facings run clockwise from 0, up, in steps of 22.5 degrees: right is 4, down 8, left 12. The
// velocity (1, -3) lies about 18 degrees to the right of up, nearest to 1. A zero velocity gives
// 0. The bound 0.19891 is the tangent of 11.25 degrees, half a step.
TEST(EnemyFacing, SixteenDirectionsFromTheVelocity) {
    struct Row {
        float vx, vy;
        int facing;
    } rows[] = {
        {0, -1, 0},
        {1, 0, 4},
        {0, 1, 8},
        {-1, 0, 12},
        {0, 0, 0},
        {1, -1, 2},
        {1, 1, 6},
        {-1, 1, 10},
        {-1, -1, 14},
        {1, -3, 1},
        {1, 3, 7},
        {-1, 3, 9},
        {-1, -3, 15},
        {3, -1, 3},
        {3, 1, 5},
        {-3, 1, 11},
        {-3, -1, 13},
        // Exactly on a band's bound: up for a rightward velocity, down for a leftward.
        {1, 0.19891f, 0},
        {-1, 0.19891f, 8},
    };
    for (const Row& r : rows)
        EXPECT_EQ(facingOf(r.vx, r.vy), r.facing) << "velocity " << r.vx << ", " << r.vy;
}

TEST_F(EnemiesTest, AnEntryEndsAtTheArrivalPointByLevelType) {
    struct Row {
        int type;
        int state;  // after the arrival, 0 gone
        int gone;
    } rows[] = {
        {Level::Formation, State::Formation, 0}, {Level::FormationVariant, State::Formation, 0},
        {Level::Rising, State::Rising, 0},       {Level::Bonus, 0, 1},
        {Level::Boss, State::Entering, 0},
    };
    for (const Row& r : rows) {
        // Each row starts from a fresh state, because the row before has left an enemy, a gone
        // count and an emptied group behind.
        SetUp();
        Level::current.type = r.type;
        Level::current.path[0][0] = {0, 0, 0, 0, 10};
        // In a point the third value is the command and the last its length in frames. Command 1
        // marks the arrival here, where nothing follows it; in the next test, where more points
        // follow, the same command is just a stop.
        Level::current.path[0][1] = {0, 0, 1, 0, 100};
        Level::groupMembers[0] = 5;
        Enemy& e = put(0, State::Entering, 300, 50);
        e.vy = 2;
        frames(9);
        EXPECT_EQ(e.state, State::Entering) << "type " << r.type;
        // Nine updates at 2 per frame: 50 + 18 = 68. The tenth ends the first point and reaches
        // the arrival.
        EXPECT_FLOAT_EQ(e.y, 68) << "type " << r.type;
        frames(1);
        if (r.state == 0) {
            EXPECT_EQ(e.active, 0) << "type " << r.type;
        } else {
            EXPECT_EQ(e.active, 1) << "type " << r.type;
            EXPECT_EQ(e.state, r.state) << "type " << r.type;
        }
        // On a bonus level an arriving alien leaves and counts as gone, while the other types keep
        // it. The group's member count goes to 0 in every row, also for the boss level, where the
        // state stays Entering.
        EXPECT_EQ(Game::players[0].waveGone, r.gone) << "type " << r.type;
        EXPECT_EQ(Level::groupMembers[0], 0) << "type " << r.type;
    }
}

TEST_F(EnemiesTest, EntryPathCommandsStopSparkleAndLeave) {
    Level::current.path[0][0] = {0, 0, 0, 0, 2};
    Level::current.path[0][1] = {0, 0, 1, 0, 5};  // a stop, not the arrival
    Level::current.path[0][2] = {0, 0, 2, 0, 3};  // sparkle
    Level::current.path[0][3] = {0, 0, 6, 0, 1};  // end of path
    Enemy& e = put(0, State::Entering, 300, 50);
    e.vx = 1;
    frames(2);
    // The second update still moves the enemy before it takes up the stop, so it has gone 2 to the
    // right and its speed is 0 afterwards.
    EXPECT_FLOAT_EQ(e.x, 302);
    EXPECT_EQ(e.pointIndex, 1);
    EXPECT_FLOAT_EQ(e.vx, 0);
    EXPECT_EQ(e.faceOverride, 4) << "keeps facing right while stopped";
    frames(5);
    EXPECT_EQ(e.pointIndex, 2);
    EXPECT_EQ(e.sparkle, 1);
    EXPECT_FLOAT_EQ(e.sparkleTimer, 15);
    // Once the sparkle's three frames are over, command 6 takes the enemy out, and it is counted
    // as gone.
    frames(3);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Game::players[0].waveGone, 1);
}

TEST_F(EnemiesTest, PathPointsPastAGroupsEndReadAsZeroNotTheNextGroup) {
    Level::current.path[0][149] = {0, 0, 0, 0, 1};
    // This is the entry right behind group 0's point 149. If index 150 ran on into it, the enemy
    // would get an acceleration of 5 and command 6 would remove it, which is what the checks below
    // rule out.
    Level::current.path[1][0] = {5, 5, 6, 0, 100};  // would end the member's path
    Enemy& e = put(0, State::Entering, 300, 50);
    e.group = 0;
    e.pointIndex = 149;
    // The timer is already past the point's single frame, so the first update moves on beyond the
    // last point.
    e.stepTimer = 5;
    e.vy = 1;
    frames(3);
    EXPECT_EQ(e.active, 1);
    EXPECT_FLOAT_EQ(e.ax, 0);
    EXPECT_FLOAT_EQ(e.vy, 1) << "flies on with its last velocity";
}

TEST_F(EnemiesTest, EnteringMembersWaitTheirDelayAndGapsAreSkipped) {
    Level::current.path[0][0] = {0, 0, 0, 0, 50};
    Enemy& a = put(0, State::Entering, 300, -50);
    Enemy& b = put(1, State::Entering, 300, -50);
    a.appearDelay = 3;
    b.appearDelay = 400;
    a.vy = b.vy = 1;
    frames(3);
    EXPECT_FLOAT_EQ(a.appearDelay, 0);
    EXPECT_FLOAT_EQ(a.y, -50) << "the frame the delay runs out it stays";
    // The frame in which a member's delay runs out sets the idle count back to -150, and one count
    // has already been added to that.
    EXPECT_EQ(Level::entryIdleCount, -150 + 1);
    frames(1);
    EXPECT_FLOAT_EQ(a.y, -49);
    // After more than 100 frames without an arrival, the rest waits no longer
    // than the smallest delay among the waiting members.
    a.active = 0;
    // One more than 100, so that the shortcut for the waiting members applies in the next update.
    Level::entryIdleCount = 101;
    const float before = b.appearDelay;
    frames(1);
    // b is the only member still waiting, so the smallest delay is its own, 396 after four frames,
    // and taking that off lets it start at once.
    EXPECT_FLOAT_EQ(b.appearDelay, 0) << "from " << before;
}

TEST_F(EnemiesTest, FormationEasesHomeAtATwentiethPerFrame) {
    Enemy& e = put(0, State::Formation, 100, 300);
    e.formationX = 200;
    e.formationY = 200;
    frames(1);
    // A twentieth of the way home: 100 of distance gives 5, on both axes and in either direction.
    // At speedScale 2 the step is a tenth of what is left, 95 / 10 = 9.5.
    EXPECT_FLOAT_EQ(e.x, 105);
    EXPECT_FLOAT_EQ(e.y, 295);
    Game::speedScale = 2;
    frames(1);
    EXPECT_FLOAT_EQ(e.x, 105 + 9.5f);
}

TEST_F(EnemiesTest, AttackChanceOneOrZeroNeverDives) {
    setPattern(0, 0, 512, 3, {{0, 0, 0, 0, 5}});
    Enemy& zero = put(0, State::Formation, 100, 100);
    Enemy& one = put(1, State::Formation, 200, 100);
    Enemy& two = put(2, State::Formation, 300, 100);
    zero.attackChance = 0;
    one.attackChance = 1;
    two.attackChance = 2;
    bool twoDived = false;
    for (int i = 0; i < 3000; ++i) {
        UpdateEnemies();
        // The dive lasts five frames and its end kind returns the enemy to the formation, so the
        // state at the end of the loop would not tell; the flag keeps what was seen on the way.
        twoDived = twoDived || two.state == State::Diving;
    }
    EXPECT_EQ(zero.state, State::Formation);
    EXPECT_EQ(one.state, State::Formation);
    EXPECT_TRUE(twoDived);
}

TEST_F(EnemiesTest, APatternEndsByItsEndKindAndTheEnemiesLeft) {
    // Five frames at 2 per frame take y from 100 to 110. End kind 3 then puts the enemy back above
    // the screen at -150, unless few are left. With few left, kinds 2 and 3 turn it into a
    // wanderer on the spot, while kind 0 still returns it to the formation in this frame.
    struct Row {
        int endKind;
        bool few;
        int state;
        float y;  // after the end
    } rows[] = {
        {3, false, State::Formation, -150}, {3, true, State::Wandering, 110},
        {2, false, State::Formation, 110},  {2, true, State::Wandering, 110},
        {0, false, State::Formation, 110},  {0, true, State::Formation, 110},
    };
    for (const Row& r : rows) {
        SetUp();
        // Three enemies in all with fewLeft at 3 meets the few-left rule from the first frame.
        if (r.few) Game::players[0].waveTotal = 3;
        setPattern(0, 0, 512, r.endKind, {{0, 0, 0, 0, 5}});
        Enemy& e = put(0, State::Diving, 300, 100);
        e.vy = 2;
        e.patternEnd = r.endKind;
        frames(4);
        EXPECT_EQ(e.state, State::Diving) << "end kind " << r.endKind << " few " << r.few;
        frames(1);
        EXPECT_EQ(e.state, r.state) << "end kind " << r.endKind << " few " << r.few;
        EXPECT_FLOAT_EQ(e.y, r.y) << "end kind " << r.endKind << " few " << r.few;
        EXPECT_FLOAT_EQ(e.x, 300) << "end kind " << r.endKind << " few " << r.few;
    }
}

TEST_F(EnemiesTest, PatternCommandsStopAndLeave) {
    // The first point ends in the first update, after one step of 1, and the stop begins. It lasts
    // three updates, so the enemy is still there after the third and leaves through command 6 in
    // the fourth.
    setPattern(0, 256, 0, 2, {{0, 0, 0, 0, 1}, {0, 0, 1, 0, 3}, {0, 0, 6, 0, 9}});
    Enemy& e = put(0, State::Diving, 300, 100);
    e.vx = 1;
    frames(2);
    EXPECT_EQ(e.pointIndex, 1);
    EXPECT_FLOAT_EQ(e.vx, 0) << "stopped";
    EXPECT_FLOAT_EQ(e.x, 301);
    frames(1);
    EXPECT_EQ(e.active, 1);
    frames(1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Game::players[0].waveGone, 1);
}

TEST_F(EnemiesTest, APatternIndexOutsideTheTableReadsAZeroPoint) {
    setPattern(0, 0, 512, 0, {{0, 0, 0, 0, 50}});
    // One index below the table and two far beyond the single pattern that was set. A zero point
    // has no command and no length, so the dive ends at once, and with patternEnd 0 from put() the
    // enemy returns to the formation.
    for (int pattern : {-1, 50, 1000}) {
        Enemy& e = put(0, State::Diving, 300, 100);
        e.pattern = pattern;
        e.stepTimer = 0;
        frames(1);
        EXPECT_EQ(e.state, State::Formation) << "pattern " << pattern;
    }
}

TEST_F(EnemiesTest, EscortsAreTakenFromJustBelowTheLeader) {
    // An escort must be less than 60 to either side of the leader and from 17 to 59 below it. The
    // rows sit on both sides of each limit: 59 is taken and 60 is not, 17 is taken and 16 is not.
    struct Row {
        int dx, dy;
        bool taken;
    } rows[] = {
        {0, 17, true},    {59, 59, true}, {-59, 17, true}, {0, 59, true},   {60, 30, false},
        {-60, 30, false}, {0, 16, false}, {0, 60, false},  {0, -20, false},
    };
    // At 100 every candidate in range joins, which leaves position as the thing that decides.
    Game::difficulty.escortChance = 100;
    // The leader's shootRate is halved, and the floor must lie below the result: 200 becomes 100,
    // which a floor of 50 does not touch.
    Game::difficulty.shootRateFloor = 50;
    setPattern(0, 0, 512, 0, {{0, 0, 0, 0, 30}});
    Enemy& leader = put(0, State::Formation, 300, 100);
    leader.attackChance = 2;
    leader.hitPoints = 4;
    leader.shootRate = 200;
    int slot = 1;
    // The candidates keep attackChance 0 from put(), so none of them dives on its own, and a
    // Diving state below can only come from the leader.
    for (const Row& r : rows) put(slot++, State::Formation, 300.0f + r.dx, 100.0f + r.dy);
    // The start of the dive is random, so this waits for it. The aliens already stand at their
    // homes and keep their distances to the leader meanwhile.
    for (int i = 0; i < 200 && leader.state == State::Formation; ++i) UpdateEnemies();
    ASSERT_EQ(leader.state, State::Diving);
    slot = 1;
    for (const Row& r : rows) {
        const Enemy& o = enemies[0][slot++];
        EXPECT_EQ(o.state == State::Diving, r.taken) << r.dx << ", " << r.dy;
        EXPECT_EQ(o.escortOf, r.taken ? 0 : -1) << r.dx << ", " << r.dy;
    }
    EXPECT_EQ(leader.escortLeader, 1);
    // Leading doubles the hit points, 4 to 8, and halves the shootRate. The old values are kept
    // and must come back when the dive ends, as checked further down.
    EXPECT_FLOAT_EQ(leader.hitPoints, 8);
    EXPECT_EQ(leader.shootRate, 100);
    // The escorts fly the leader's pattern; once it ends the leader is restored.
    for (int i = 0; i < 40 && leader.state == State::Diving; ++i) UpdateEnemies();
    EXPECT_EQ(leader.state, State::Formation);
    EXPECT_FLOAT_EQ(leader.hitPoints, 4);
    EXPECT_EQ(leader.shootRate, 200);
    EXPECT_EQ(leader.escortLeader, 0);
    EXPECT_EQ(enemies[0][1].state, State::Formation);
    EXPECT_EQ(enemies[0][1].escortOf, -1);
}

TEST_F(EnemiesTest, FewLeftTurnsTheFormationIntoWanderers) {
    Game::players[0].waveTotal = 3;
    Enemy& e = put(0, State::Formation, 300, 100);
    // The enemy is set up as a leader with saved values. Leaving the formation for good has to
    // undo the leader's bonus just as the end of a dive does.
    e.escortLeader = 1;
    e.savedHitPoints = 2;
    e.hitPoints = 4;
    e.savedShootRate = 300;
    frames(1);
    EXPECT_EQ(e.state, State::Wandering);
    EXPECT_FLOAT_EQ(e.hitPoints, 2);
    // The saved rate is restored but not below the difficulty's floor, so the expectation follows
    // whatever difficultyFor(1) gives.
    EXPECT_EQ(e.shootRate, std::max(300, Game::difficulty.shootRateFloor));
    EXPECT_GE(e.vy, 1);
    EXPECT_LT(e.vy, 3) << "alien kind 1 falls slowly";
}

TEST_F(EnemiesTest, ARisingEnemyWeavesAndClimbsFasterUntilItLeavesTheTop) {
    Enemy& e = put(0, State::Rising, 300, 200);
    e.weaveTimer = 0.5f;
    e.weavePeriod = 10;
    e.weaveAccel = 0.1f;
    e.weaveSpeed = 1;
    e.riseSpeed = 2;
    e.riseAccel = 0.2f;
    struct Step {
        float x, y, weaveSpeed, weaveTimer, riseSpeed, riseAccel;
    };
    // Each value moves with the speed from before the frame: x goes from 300 to 301 by weaveSpeed
    // 1, and then the speed drops to 0.9. The rise goes 200 - 2 = 198 and then 198 - 2.2 = 195.8,
    // while riseAccel shrinks by a factor of 1.05 per frame.
    const Step steps[] = {
        // The timer runs out in the first frame: reloaded, the weave turns.
        {301, 198, 0.9f, 10, 2.2f, 0.2f / 1.05f},
        {301.9f, 195.8f, 0.8f, 9, 2.2f + 0.2f / 1.05f, 0.2f / 1.05f / 1.05f},
    };
    for (const Step& st : steps) {
        frames(1);
        EXPECT_FLOAT_EQ(e.x, st.x);
        EXPECT_FLOAT_EQ(e.y, st.y);
        EXPECT_FLOAT_EQ(e.weaveSpeed, st.weaveSpeed);
        EXPECT_FLOAT_EQ(e.weaveTimer, st.weaveTimer);
        EXPECT_FLOAT_EQ(e.riseSpeed, st.riseSpeed);
        EXPECT_FLOAT_EQ(e.riseAccel, st.riseAccel);
    }
    // The sign was turned when the timer ran out in the first frame. The reloaded timer stands at
    // 9, so it has not turned back.
    EXPECT_FLOAT_EQ(e.weaveAccel, -0.1f);
    // Frozen it holds still; above the top it leaves the wave.
    Game::players[0].freezeUntil = Game::now + 1000;
    frames(1);
    EXPECT_FLOAT_EQ(e.y, 195.8f);
    Game::players[0].freezeUntil = 0;
    // One step of 3 from here takes the enemy to -133, past the top limit for leaving.
    e.y = -130;
    e.riseSpeed = 3;
    frames(1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Game::players[0].waveGone, 1);
}

TEST_F(EnemiesTest, AGuardCrossesAtItsOwnSpeedWhateverTheFrameStepAndStopsItsHumLeaving) {
    struct Case {
        const char* what;
        int direction;
        float x, after;
        bool leaves;
    };
    // The edge rows start at 899 and -99, still on the way out, and end their step of 3 at 902 and
    // -102, where the guard is removed.
    const Case cases[] = {
        {"to the right", 0, 100, 103, false},
        {"to the left", 1, 100, 97, false},
        {"off the right edge", 0, 899, 902, true},
        {"off the left edge", 1, -99, -102, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Game::speedScale = 2;                             // not applied to the guard
        Game::players[0].freezeUntil = Game::now + 1000;  // nor does a freeze stop it
        Enemy& e = put(0, State::Guard, c.x, 50);
        e.speed = 3;
        e.directionMode = c.direction;
        // A made-up loop handle: the check below asks just whether it has become 0, which it must
        // when the guard leaves and must not before.
        Sfx::enemyLoops[0][0] = 7;
        frames(1);
        EXPECT_EQ(e.active == 0, c.leaves);
        EXPECT_EQ(Sfx::enemyLoops[0][0] == 0, c.leaves);
        if (!c.leaves) {
            EXPECT_FLOAT_EQ(e.x, c.after);
        }
        Sfx::enemyLoops[0][0] = 0;
    }
}

TEST_F(EnemiesTest, TheFormationStepRunsWholeAfterTheWanderSwitch) {
    // Far right of the screen it comes back from above as a wanderer, and y
    // still moves a twentieth of the way toward its place this frame.
    Enemy& e = put(0, State::Formation, 1000, 100);
    e.formationY = 2100;
    frames(1);
    EXPECT_EQ(e.state, State::Wandering);
    // The enemy is placed at a random height from -100 to -50 and then moves a twentieth toward
    // 2100: 0.95 * y + 105. That puts it between 10 and 57.5; without the easing it would still be
    // above the screen.
    EXPECT_GE(e.y, 0.95f * -100 + 105);
    EXPECT_LE(e.y, 0.95f * -50 + 105);
}

TEST_F(EnemiesTest, TheFewLeftRuleAlsoTakesADiveBegunThisFrame) {
    setPattern(0, 0, 512, 2, {{0, 0, 0, 0, 50}});
    Game::players[0].waveTotal = 3;
    // One row, far apart: no escorts; every other one starts a dive on average.
    for (int i = 0; i < 12; ++i) put(i, State::Formation, 40.0f + 60 * i, 100).attackChance = 2;
    frames(1);
    // Those that went into Diving in this same update must be caught as well as those that stayed
    // in the formation, so all twelve are checked after a single frame.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(enemies[0][i].state, State::Wandering) << i;
}

TEST_F(EnemiesTest, AnEnemyTheWarpCarriesOffTakesItsEnteringStepThatFrame) {
    Game::players[0].scroll = 1;
    Game::players[0].scrollSpeed = 1;
    // The scroll of 1 pushes the enemy from 699 past the lower limit. Its record is freed, yet the
    // rest of the frame still uses it, so the delay goes from 5 to 4.
    Enemy& e = put(0, State::Entering, 300, 699);
    e.appearDelay = 5;
    frames(1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.state, State::Entering);
    EXPECT_FLOAT_EQ(e.appearDelay, 4) << "the Entering step ran once more";
}

TEST_F(EnemiesTest, WanderersWrapToTheTopButLeaveDuringTheWarp) {
    Enemy& e = put(0, State::Wandering, 300, 614);
    e.vy = 2;
    frames(1);
    // 614 + 2 passes the bottom limit, and the wanderer comes in again above the top instead of
    // being counted as gone.
    EXPECT_FLOAT_EQ(e.y, -50);
    EXPECT_EQ(e.active, 1);

    Enemy& side = put(1, State::Wandering, 900, 100);
    side.driftX = 1;
    frames(1);
    EXPECT_FLOAT_EQ(side.x, -32) << "past the right edge it comes in on the left";

    Enemy& w = put(2, State::Wandering, 300, 614);
    w.vy = 2;
    Game::players[0].scroll = 1;
    // A scrollSpeed of 0 keeps the warp from moving the enemy, so its own step past the bottom
    // decides. A non-zero scroll is enough to make it leave instead of wrapping.
    Game::players[0].scrollSpeed = 0;
    frames(1);
    EXPECT_EQ(w.active, 0);
    EXPECT_EQ(Game::players[0].waveGone, 1);
}

TEST_F(EnemiesTest, TheWarpScrollClearsEnemiesBelowTheScreen) {
    Game::players[0].scroll = 1;
    Game::players[0].scrollSpeed = 3;
    Enemy& e = put(0, State::Malfunction, 300, 690);
    e.turnTimer = e.turnStep = 1000;
    Sfx::enemyLoops[0][0] = 7;
    frames(1);
    // With scrollSpeed 3 the enemy moves by 6 in one update and stays; the next one takes it
    // beyond 700. This exit skips the gone count, unlike the wanderer's above.
    EXPECT_FLOAT_EQ(e.y, 696);
    frames(1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Sfx::enemyLoops[0][0], 0) << "its loop sound stops";
    EXPECT_EQ(Game::players[0].waveGone, 0) << "not counted as gone";
}

TEST_F(EnemiesTest, SideShipsSlideOnePixelPerFrameWhateverTheStep) {
    // If the step were scaled, three updates would give 7.5 instead of 3, so this value would show
    // in every position below.
    Game::speedScale = 2.5f;
    Game::players[0].x = 300;
    Game::players[0].y = 550;
    Enemy& e = put(0, State::SideShip, 300, 545);
    e.side = 1;
    e.sideOffsetX = 36;
    frames(3);
    // The offset grows by 1 per update from 36 to 39, y climbs from 545 to 548 toward the player's
    // 550, and x is the player's 300 plus the offset.
    EXPECT_EQ(e.sideOffsetX, 39);
    EXPECT_FLOAT_EQ(e.y, 548);
    EXPECT_FLOAT_EQ(e.x, 339);
    EXPECT_EQ(e.sideSettled, 0);
    frames(2);
    // Both slides have arrived by now, the offset at 40 and y at 550. From then on the ship keeps
    // that offset from the player: 100 + 40 = 140.
    EXPECT_EQ(e.sideSettled, 1);
    Game::players[0].x = 100;
    frames(1);
    EXPECT_FLOAT_EQ(e.x, 140);
}

TEST_F(EnemiesTest, TheChaserLeavesOnTheSideItMovesTo) {
    struct Row {
        int directionMode;
        float x;
        bool gone;
    } rows[] = {
        {0, -288, false}, {0, 869.5f, true}, {0, 500, false},
        {1, 800, false},  {1, -69.5f, true}, {1, -20, false},
    };
    for (const Row& r : rows) {
        SetUp();
        Enemy& e = put(3, State::HurryUpChaser, r.x, 20);
        e.directionMode = r.directionMode;
        e.speed = 1;
        Sfx::enemyLoops[0][3] = 9;
        // A marker value that must survive while the chaser flies. When it leaves, the next
        // hurry-up is set to now plus the player's interval of 10000.
        Game::players[0].hurryUpAt = 12345;
        frames(1);
        EXPECT_EQ(e.active == 0, r.gone) << r.directionMode << " at " << r.x;
        EXPECT_EQ(Sfx::enemyLoops[0][3] == 0, r.gone) << r.directionMode << " at " << r.x;
        EXPECT_EQ(Game::players[0].hurryUpAt, r.gone ? Game::now + 10000 : 12345);
    }
}

TEST_F(EnemiesTest, TheChaserReleasesRocketsAsItPassesTheirPlaces) {
    Level::chaserRockets = 3;
    Level::chaserRocketX[0] = 100;
    Level::chaserRocketX[1] = 300;
    Level::chaserRocketX[2] = 500;
    Enemy& e = put(0, State::HurryUpChaser, 250, 20);
    e.speed = 100;
    frames(1);
    // A released rocket's place is set to 0. The first update releases just the one at 100,
    // although a speed of 100 takes the chaser from 250 past 300; that one follows in the next
    // update.
    EXPECT_EQ(Level::chaserRocketX[0], 0);
    EXPECT_EQ(Level::chaserRocketX[1], 300);
    frames(1);
    EXPECT_EQ(Level::chaserRocketX[1], 0);
    EXPECT_EQ(Level::chaserRocketX[2], 500);
    e.directionMode = 1;
    e.x = 450;
    // Puts a place back on the side still ahead: going left from 450, 500 lies behind and is
    // released, while 400 has yet to be reached.
    Level::chaserRocketX[0] = 400;
    frames(1);
    EXPECT_EQ(Level::chaserRocketX[2], 0) << "moving left it has passed 500";
    EXPECT_EQ(Level::chaserRocketX[0], 400);
}

TEST_F(EnemiesTest, FrozenEnemiesStandStillExceptTheBoss) {
    // The formation alien, the diver and the chaser each have somewhere to go, so standing still
    // can only come from the freeze. The boss moves on by its vy of 1.
    Game::players[0].freezeUntil = 20000;
    Enemy& f = put(0, State::Formation, 100, 300);
    f.formationX = 200;
    Enemy& d = put(1, State::Diving, 300, 100);
    d.vy = 2;
    Enemy& c = put(2, State::HurryUpChaser, 400, 20);
    c.speed = 2;
    Enemy& b = put(3, State::Boss, 400, 250);
    b.vy = 1;
    frames(1);
    EXPECT_FLOAT_EQ(f.x, 100);
    EXPECT_FLOAT_EQ(d.y, 100);
    EXPECT_FLOAT_EQ(c.x, 400);
    EXPECT_FLOAT_EQ(b.y, 251);
}

TEST_F(EnemiesTest, BeamedUpAliensFlyOffAndAreNotCountedAgain) {
    Enemy& e = put(0, State::BeamedUp, 300, -25);
    e.beamVy = -3;
    // The value 1 lies long before Game::now and still holds the alien: it is enough that it is
    // not zero.
    Game::getReadyEndsAt = 1;
    frames(1);
    EXPECT_FLOAT_EQ(e.y, -25) << "get ready holds it";
    Game::getReadyEndsAt = 0;
    Game::players[0].freezeUntil = 20000;
    frames(1);
    EXPECT_FLOAT_EQ(e.y, -28) << "a freeze does not";
    // The next step to -31 takes it out at the top. waveGone stays 0, since a beamed-up alien must
    // not be counted a second time.
    frames(1);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Game::players[0].waveGone, 0);
}

TEST_F(EnemiesTest, MalfunctionAliensWrapOnEverySide) {
    // Directions divide the full turn into 40 steps clockwise from 0, up: 10 is right, 20 down and
    // 30 left. Each row starts half a pixel inside a limit, crosses it with a step of 1 and
    // reappears on the other side.
    struct Row {
        int direction;
        float x, y;
        float wx, wy;
    } rows[] = {
        {10, 919.5f, 150, -120, 150},
        {30, -119.5f, 150, 910, 150},
        {20, 300, 719.5f, 300, -120},
        {0, 300, -119.5f, 300, 710},
    };
    for (const Row& r : rows) {
        SetUp();
        Enemy& e = put(0, State::Malfunction, r.x, r.y);
        e.direction = r.direction;
        e.speed = e.speedY = e.speedFactor = 1;
        // A long timer, so that the alien does not turn during the frame under test.
        e.turnTimer = e.turnStep = 1000;
        frames(1);
        EXPECT_NEAR(e.x, r.wx, 1e-3) << "direction " << r.direction;
        EXPECT_NEAR(e.y, r.wy, 1e-3) << "direction " << r.direction;
    }
}

TEST_F(EnemiesTest, WanderersTurnAwayFromTheEdges) {
    // Read with mode 1 as turning back through the 40 directions, 3 as turning on and 2 as
    // straight ahead, every row turns away from the edge. Direction 15 is down and to the right:
    // at x 750 it turns on toward down and left, mode 3, and at y 200 it turns back toward up,
    // mode 1. At 300, 130 no edge is near, so it flies straight.
    struct Row {
        int direction;
        float x, y;
        int mode;
    } rows[] = {
        {15, 750, 130, 3}, {5, 750, 130, 1}, {25, 10, 130, 1}, {35, 10, 130, 3},  {25, 300, 200, 3},
        {15, 300, 200, 1}, {5, 300, 50, 3},  {35, 300, 50, 1}, {15, 300, 130, 2},
    };
    for (const Row& r : rows) {
        SetUp();
        Enemy& e = put(0, State::MoneyShip, r.x, r.y);
        e.direction = r.direction;
        // Half a frame is left, so the choice of the new mode falls into the first update.
        e.turnTimer = 0.5f;
        e.turnStep = e.turnStepReload = 1000;
        frames(1);
        EXPECT_EQ(e.directionMode, r.mode)
            << "direction " << r.direction << " at " << r.x << ", " << r.y;
    }
}

TEST_F(EnemiesTest, TheBossFliesHomeThenLoopsFromIt) {
    Level::current.type = Level::Boss;
    Level::current.groupCount = 2;
    // Kind 4 is the group whose path leads the boss home, and kind 5 the one whose path it then
    // repeats.
    Level::current.groups[0].kind = 4;
    Level::current.groups[1].kind = 5;
    Level::current.groups[1].vx = 3;
    Level::current.path[0][0] = {0, 0, 0, 0, 2};
    Level::current.path[1][0] = {0, 0, 0, 0, 2};
    Level::alienFiles = 1;
    Enemy& b = put(0, State::Boss, 300, 50);
    b.vy = 1;
    // Starting from 0, the point of 2 frames takes three updates, so y goes from 50 to 53, and
    // that spot becomes home.
    b.stepTimer = 0;
    b.group = 0;
    frames(3);
    EXPECT_EQ(bossIndex, 0);
    EXPECT_EQ(b.group, 1) << "the path home ends on the loop path";
    EXPECT_FLOAT_EQ(b.homeX, 300);
    EXPECT_FLOAT_EQ(b.homeY, 53);
    // Taken over from the loop group's vx as it stands, without scaling. Three more updates at 3
    // would leave the boss to the right of 300, so the check on x shows that it is put back.
    EXPECT_FLOAT_EQ(b.vx, 3);
    frames(3);
    EXPECT_FLOAT_EQ(b.x, 300) << "the loop's end puts it back at home";
    EXPECT_FLOAT_EQ(b.y, 53);
    EXPECT_FLOAT_EQ(b.vx, 3);
}

TEST_F(EnemiesTest, TheBossEasesHomeAfterCommandSeven) {
    Level::current.type = Level::Boss;
    Level::current.groups[1].kind = 5;
    Level::current.groups[1].vy = 2;
    // A point without length, so that command 7 is reached in the first update.
    Level::current.path[1][0] = {0, 0, 0, 0, 0};
    Level::current.path[1][1] = {0, 0, 7, 0, 5};
    Enemy& b = put(0, State::Boss, 400, 300);
    b.homeX = 300;
    b.homeY = 100;
    b.group = 1;
    b.vx = -2;
    frames(1);
    EXPECT_EQ(b.bossReturning, 1);
    EXPECT_FLOAT_EQ(b.vx, 2);
    frames(1);
    // The first update still moved the boss by -2, to 398. From then on 96 percent of the distance
    // to home remains after each frame: 98 * 0.96 = 94.08, so x is 394.08.
    EXPECT_FLOAT_EQ(b.x, 300 + 98 * 0.96f);
    for (int i = 0; i < 400 && b.bossReturning; ++i) UpdateEnemies();
    EXPECT_EQ(b.bossReturning, 0);
    EXPECT_FLOAT_EQ(b.x, 300);
    EXPECT_FLOAT_EQ(b.y, 100);
    EXPECT_FLOAT_EQ(b.vy, 2) << "off again on the loop path";
}

TEST_F(EnemiesTest, TheBossEngineStaysWithinItsBounds) {
    Level::current.type = Level::Boss;
    Level::bossLoopLow = 15000;
    Level::bossLoopHigh = 30000;
    Level::bossLoopFrequency = 20000;
    Level::bossLoopStep = 100;
    Enemy& b = put(0, State::Boss, 300, 100);
    (void)b;
    // The bounds are checked after each update, and a value equal to a bound is allowed. From
    // 20000 the lower bound is fifty steps of 100 away, so 5000 updates give the frequency time to
    // run into a limit.
    for (int i = 0; i < 5000; ++i) {
        UpdateEnemies();
        ASSERT_GE(Level::bossLoopFrequency, 15000);
        ASSERT_LE(Level::bossLoopFrequency, 30000);
    }
}

TEST_F(EnemiesTest, TheBossFrameStaysOnTheLevelsSheets) {
    Level::current.type = Level::Boss;
    // With no sheet at all the frame must stay 0, although a frameDelay of 0 leaves no pause
    // between frames.
    Level::alienFiles = 0;
    Enemy& b = put(0, State::Boss, 300, 100);
    b.frameLoop = 1;
    b.frameDelay = 0;
    for (int i = 0; i < 20; ++i) {
        UpdateEnemies();
        ASSERT_EQ(b.frame, 0.0f);
    }
    Level::alienFiles = 3;
    b.frameLoop = 0;
    float highest = 0;
    for (int i = 0; i < 20; ++i) {
        UpdateEnemies();
        highest = std::max(highest, b.frame);
        ASSERT_GE(b.frame, 0.0f);
    }
    // Three sheets allow the frames 0 to 2. Reaching 2 shows that the animation does use the last
    // sheet and does not merely stay low.
    EXPECT_EQ(highest, 2.0f);
}

TEST_F(EnemiesTest, IdleFramesCountOnlyWhileNothingMoves) {
    struct Row {
        const char* what;
        int state;
        int phase;
        int freezeUntil;
        int idle;  // after four frames
    } rows[] = {
        {"a money ship alone", State::MoneyShip, Game::Phase::Playing, 0, 4},
        {"a formation alien", State::Formation, Game::Phase::Playing, 0, 0},
        {"outside the play", State::MoneyShip, Game::Phase::WarpOut, 0, 0},
        {"during a freeze", State::MoneyShip, Game::Phase::Playing, 20000, 0},
    };
    for (const Row& r : rows) {
        SetUp();
        idleFrames = 0;
        // The count also looks at movement left over from the update before, which may belong to
        // the previous row. SetUp() does not reset idleFrames, so it is zeroed again after this
        // frame.
        frames(1);  // clears what an earlier frame left moved
        idleFrames = 0;
        Game::phase = r.phase;
        Game::players[0].freezeUntil = r.freezeUntil;
        Enemy& e = put(0, r.state, 300, 100);
        e.turnTimer = e.turnStep = e.turnStepReload = 1000;
        frames(4);
        EXPECT_EQ(idleFrames, r.idle) << r.what;
    }
}

TEST_F(EnemiesTest, TheWaveClearsWhenKilledAndGoneReachTheTotal) {
    Player& p = Game::players[0];
    p.waveTotal = 2;
    p.waveKilled = 1;
    // One killed and now one gone make the total of 2, so the wave is cleared and the next is due
    // in 3000.
    enemyGone(0);
    EXPECT_EQ(p.waveCleared, 1);
    EXPECT_EQ(p.nextWaveAt, Game::now + 3000);
    Game::now += 500;
    // With the total raised to 3, the second gone enemy reaches it again, 500 later. The time of
    // the next wave must stay as first set and not be pushed back.
    p.waveTotal = 3;
    enemyGone(0);
    EXPECT_EQ(p.nextWaveAt, Game::now - 500 + 3000) << "set once";

    SetUp();
    Game::mode = Game::Mode::Together;
    Game::players[1].waveTotal = 1;
    // In the together mode a gone enemy counts for both players, but each is compared with its own
    // total: player two's is 1 and is reached, player one's is still 100.
    enemyGone(1);
    EXPECT_EQ(Game::players[0].waveGone, 1);
    EXPECT_EQ(Game::players[1].waveGone, 1);
    EXPECT_EQ(Game::players[1].waveCleared, 1);
    EXPECT_EQ(Game::players[0].waveCleared, 0);
}

TEST_F(EnemiesTest, EndingAnEnemyStopsItsLoopAndKeepsTheRest) {
    Enemy& e = put(4, State::MoneySucker, 300, 200);
    Sfx::enemyLoops[0][4] = 3;
    endEnemy(0, 4);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(Sfx::enemyLoops[0][4], 0);
    EXPECT_EQ(e.state, State::MoneySucker) << "a freed record keeps its state";
    endEnemy(0, 150);  // outside the table: nothing
    endEnemy(-1, 0);

    Game::players[0].hurryUpInterval = 4000;
    rearmHurryUp();
    EXPECT_EQ(Game::players[0].hurryUpAt, Game::now + 4000);
    Game::mode = Game::Mode::Together;
    // The current player is the second, yet the interval and the deadline belong to player one in
    // this mode.
    Game::current = 1;
    Game::players[0].hurryUpInterval = 6000;
    rearmHurryUp();
    EXPECT_EQ(Game::players[0].hurryUpAt, Game::now + 6000);
}

TEST_F(EnemiesTest, TheSuckerTakesMoneyAndFlees) {
    Player& p = Game::players[0];
    p.money = 40;
    Enemy& e = put(0, State::MoneySucker, 300, 200);
    e.speed = 1;
    // How fast the money goes depends on random movement, so the loop waits for directionMode 3,
    // the flight, with a limit instead of a fixed number of frames.
    for (int i = 0; i < 2000 && e.directionMode != 3; ++i) UpdateEnemies();
    EXPECT_EQ(e.directionMode, 3) << "it flees once the player is poor";
    EXPECT_LT(p.money, 40);
    // Remembered at the moment of flight: from here on the sucker must not take any more.
    const int money = p.money;
    for (int i = 0; i < 400 && e.active; ++i) UpdateEnemies();
    EXPECT_EQ(e.active, 0) << "leaves off the top";
    EXPECT_EQ(p.money, money);
    EXPECT_EQ(p.waveGone, 1);
}

// ---- Shots ----

int activeBullets(int kind) {
    int n = 0;
    for (const Bullets::Bullet& b : Bullets::bullets) n += b.active && b.kind == kind;
    return n;
}

TEST_F(EnemiesTest, EnteringAliensShootOnceOnScreenAndNotOnBonusLevels) {
    struct Row {
        int type;
        float y;
        int shots;
    } rows[] = {
        {Level::Formation, -9, 1},
        {Level::Formation, -10, 0},
        {Level::Bonus, 100, 0},
        {Level::Rising, 100, 1},
    };
    for (const Row& r : rows) {
        SetUp();
        Level::current.type = r.type;
        Level::current.path[0][0] = {0, 0, 0, 0, 50};
        Enemy& e = put(0, State::Entering, 300, r.y);
        e.shootRate = 1;  // RandomFloat(0, 1) is always below 2
        frames(1);
        EXPECT_EQ(activeBullets(Bullets::Kind::Plain), r.shots)
            << "type " << r.type << " y " << r.y;
    }
    // SetUp() clears the shots at the start of a row, so what is left is the one from the last
    // row. It starts 13 to the right of the alien's x.
    Bullets::Bullet* shot = nullptr;
    for (Bullets::Bullet& b : Bullets::bullets)
        if (b.active) shot = &b;
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->x, 313);
}

TEST_F(EnemiesTest, ALeaderFiresThreeAndItsEscortsNone) {
    // A pattern without velocity keeps both aliens in place, so the shots' x tells who fired:
    // leader and escort share x 100, but three shots are expected and not four.
    setPattern(0, 0, 0, 0, {{0, 0, 0, 0, 50}});
    Enemy& leader = put(0, State::Diving, 100, 100);
    leader.escortLeader = 1;
    leader.shootRate = 1;
    Enemy& escort = put(1, State::Diving, 100, 130);
    escort.escortOf = 0;
    escort.shootRate = 1;
    frames(1);
    ASSERT_EQ(activeBullets(Bullets::Kind::Plain), 3);
    float vx[3];
    int n = 0;
    for (const Bullets::Bullet& b : Bullets::bullets)
        if (b.active) {
            vx[n++] = b.vx;
            EXPECT_FLOAT_EQ(b.x, 113) << "all from the leader";
        }
    // The order in the pool is not part of the check. Sorted, the three shots fan out as -0.3, 0
    // and 0.3.
    std::sort(vx, vx + 3);
    EXPECT_FLOAT_EQ(vx[0], -0.3f);
    EXPECT_FLOAT_EQ(vx[1], 0);
    EXPECT_FLOAT_EQ(vx[2], 0.3f);
}

TEST_F(EnemiesTest, TogetherAimedShotsGoForTheShipThatStillFlies) {
    Game::mode = Game::Mode::Together;
    Game::players[0].x = 100;
    Game::players[0].lives = 0;
    Game::players[1].x = 700;
    Game::players[1].y = 550;
    // The enemy hovers between the two ships, so the sign of vx tells which one it aims at: the
    // ship on the left, with no lives, would give a negative value.
    Enemy& e = put(0, State::Malfunction, 400, 100);
    e.shootRate = 1;
    e.turnTimer = e.turnStep = 1000;
    frames(20);
    int aimed = 0;
    for (const Bullets::Bullet& b : Bullets::bullets) {
        if (!b.active || b.kind != Bullets::Kind::Aimed) continue;
        ++aimed;
        EXPECT_GT(b.vx, 0) << "toward the ship on the right";
        EXPECT_GT(b.vy, 0);
    }
    EXPECT_GE(aimed, 10);
}

TEST_F(EnemiesTest, TheBossFiresItsVolleysOnCommandTwo) {
    Level::current.type = Level::Boss;
    Level::current.groupCount = 3;
    Level::current.groups[2].kind = 6;
    Level::current.groups[2].memberCount = 3;
    Level::current.groups[2].members[0] = {3, 4, 0, 50, 0, 0, 0, 0};
    Level::current.groups[2].members[1] = {0, 0, 0, 0, 0, 0, 0, 0};
    Level::current.groups[2].members[2] = {-2, 0, 0, 0, 0, 0, 0, 0};
    // The volley group is looked for by its kind within groupCount, 3. If group 5 were found too,
    // its four members would raise the number of shots above three.
    Level::current.groups[5].kind = 6;  // past the level's groups: stale
    Level::current.groups[5].memberCount = 4;
    Level::current.path[0][0] = {0, 0, 0, 0, 0};
    Level::current.path[0][1] = {0, 0, 2, 0, 30};
    Enemy& b = put(0, State::Boss, 300, 100);
    frames(1);
    // The point before has no length, so command 2 fires in the first update. Each member gives a
    // direction brought to the common speed 50 / 10 = 5: (3, 4) has length 5 and stays, and (-2,
    // 0) becomes (-5, 0).
    ASSERT_EQ(activeBullets(Bullets::Kind::BossVolley), 3);
    std::vector<std::pair<float, float>> v;
    for (const Bullets::Bullet& x : Bullets::bullets)
        if (x.active) v.push_back({x.vx, x.vy});
    std::sort(v.begin(), v.end());
    // Speed: the first member's hit points / 10; a zero direction stays zero.
    EXPECT_FLOAT_EQ(v[0].first, -5);
    EXPECT_FLOAT_EQ(v[1].first, 0);
    EXPECT_FLOAT_EQ(v[1].second, 0);
    EXPECT_FLOAT_EQ(v[2].first, 3);
    EXPECT_FLOAT_EQ(v[2].second, 4);
    (void)b;
}

// ---- Drawing ----

struct Drawn {
    float x, y, sx, sy, sw, sh;
    Graphic* g;
};
// Global, because record() is a plain function that is handed to the queue and has no fixture to
// write to.
std::vector<Drawn> gDrawn;

void record(const Layers::Queued& q) {
    // The queue gives two corners of the source; kept as width and height they show directly how
    // much was clipped off.
    gDrawn.push_back({q.x1, q.y1, q.sx1, q.sy1, q.sx2 - q.sx1, q.sy2 - q.sy1, q.g});
}

class EnemyDrawTest : public EnemiesTest {
protected:
    void SetUp() override {
        EnemiesTest::SetUp();
        gDrawn.clear();
        Layers::setQueueWatch(record);
        Render::clipLeft = 0;
        Render::clipTop = 0;
        Render::clipRight = 800;
        Render::clipBottom = 600;
        // Zero, so that a test can tell whether drawing has set it to Game::now.
        Level::lastEnemyDrawnAt = 0;
    }
    void TearDown() override {
        Layers::setQueueWatch(nullptr);
        // Queued entries point to sheet and mask, which end with this fixture, so the queue has to
        // be emptied first.
        DiscardLayers(true);
    }
    Graphic sheet, mask;
};

TEST_F(EnemyDrawTest, FramesAreClippedFlashedAndCounted) {
    Enemy& f = put(0, State::Formation, 100, 100);
    f.sheet = &sheet;
    f.maskSheet = &mask;
    f.swayOffsetX = 5;
    f.swayOffsetY = 2;
    f.frameX = 512;
    f.frameY = 32;
    f.hitFlash = 1;
    Enemy& cut = put(1, State::Diving, -10, 50);
    cut.sheet = &sheet;
    cut.frameX = 64;
    cut.frameY = 64;
    Enemy& off = put(2, State::Diving, -40, 50);
    off.sheet = &sheet;
    Enemy& waiting = put(3, State::Entering, 200, 50);
    waiting.sheet = &sheet;
    waiting.appearDelay = 5;
    DrawEnemies();
    // Two of the four are drawn: the one at x -40 lies wholly beyond the left edge with its width
    // of 32, and the one with an appearDelay has not come in yet.
    ASSERT_EQ(gDrawn.size(), 2u);
    EXPECT_EQ(gDrawn[0].g, &mask) << "flashing draws the mask sheet";
    EXPECT_FLOAT_EQ(gDrawn[0].x, 105);
    EXPECT_FLOAT_EQ(gDrawn[0].y, 102);
    EXPECT_FLOAT_EQ(gDrawn[0].sx, 512);
    EXPECT_FLOAT_EQ(gDrawn[0].sy, 32);
    // The draw uses the flash up, so a hit shows the mask for as many draws as hitFlash says, here
    // one.
    EXPECT_EQ(f.hitFlash, 0);
    EXPECT_FLOAT_EQ(gDrawn[1].x, 0) << "cut at the left edge";
    // Ten columns lie left of the screen, so the source starts at 64 + 10 = 74 and 32 - 10 = 22
    // remain. srcRect keeps the full 64 to 96, untouched by the clipping.
    EXPECT_FLOAT_EQ(gDrawn[1].sx, 74);
    EXPECT_FLOAT_EQ(gDrawn[1].sw, 22);
    EXPECT_EQ(cut.srcRect[0], 64) << "the unclipped source is kept";
    EXPECT_EQ(cut.srcRect[2], 96);
    EXPECT_EQ(Level::lastEnemyDrawnAt, (uint32_t)Game::now);
}

TEST_F(EnemyDrawTest, SideShipsAndSparklesDoNotCountAsDrawn) {
    Enemy& side = put(0, State::SideShip, 300, 550);
    side.sheet = &sheet;
    Enemy& spark = put(1, State::Diving, 200, 100);
    spark.sheet = &sheet;
    spark.sparkle = 1;
    spark.sparkleTimer = 0.5f;
    DrawEnemies();
    EXPECT_EQ(gDrawn.size(), 1u);
    // One draw was queued and the time is still the fixture's 0, so neither a side ship nor a
    // sparkling alien marks an enemy as seen.
    EXPECT_EQ(Level::lastEnemyDrawnAt, 0u);
    EXPECT_EQ(spark.sparkle, 0) << "its sparkle ran out";
}

TEST_F(EnemyDrawTest, TheBossIsDrawnInTwoHalves) {
    Level::aliens[0].sheet = &sheet;
    Enemy& b = put(0, State::Boss, 300, 100);
    DrawEnemies();
    ASSERT_EQ(gDrawn.size(), 2u);
    // 188 is 300 + 16 - 128: the 256 wide picture is centred on a 32 wide box at x. The second
    // half is taken from source x 256 onward.
    EXPECT_FLOAT_EQ(gDrawn[0].x, 188);
    EXPECT_FLOAT_EQ(gDrawn[0].sx, 0);
    EXPECT_FLOAT_EQ(gDrawn[1].y, 164);
    EXPECT_FLOAT_EQ(gDrawn[1].sx, 256);
    EXPECT_FLOAT_EQ(gDrawn[1].sw, 256);
    (void)b;
    // The table is global, while the sheet belongs to this fixture and ends with it.
    Level::aliens[0].sheet = nullptr;
}

// ---- A wave from its set-up ----

namespace Wave {

// These live at namespace scope because the buffer slot keeps pointers to them beyond the function
// that fills it.
Graphic gSheet, gMask;
HitMask gHitmask;

class WaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char arg0[] = "test", arg1[] = "--test";
        char* argv[] = {arg0, arg1};
        DebugSwitches::readArguments(2, argv);
        // Drops slots filled by an earlier test, so that putLevel() starts with an empty buffer.
        LevelBuffer::RetireBuffer();
        std::memset(&enemies, 0, sizeof enemies);
        std::memset(&Game::players, 0, sizeof Game::players);
        for (Player& p : Game::players) {
            p.lives = 3;
            p.level = 1;
            p.x = 380;
            p.y = 550;
        }
        Game::mode = Game::Mode::Single;
        Game::phase = Game::Phase::GetReady;
        Game::current = 0;
        Game::now = 1000;
        Music::musicKind = 1;  // the game music plays already
        Game::difficulty = Game::difficultyFor(1);
        Game::speedScale = 1;
        Game::getReadyEndsAt = 0;
        Level::hitPointBonus = 0;
        Level::specialHitPointBonus = 0;
        ClearEnemyBullets();
        RandomSeed(99);
        // A swoop down past the ship that re-enters from above.
        std::memset(&attackPatterns, 0, sizeof attackPatterns);
        AttackPattern& a = attackPatterns[0];
        a.startVy = 512;
        a.endKind = 3;
        a.points[0] = {12, 8, 0, 0, 70};
        a.points[1] = {-24, 0, 0, 0, 50};
        a.points[2] = {0, 16, 0, 0, 90};
        a.pointCount = 3;
        attackPatternCount = 1;
    }
    void TearDown() override { LevelBuffer::RetireBuffer(); }

    // Two groups of five entering from above the centre, one after the other.
    static void putLevel() {
        LevelFixture::LevelFile f;
        f.type(Level::Formation);
        f.groupCount(2);
        for (int g = 0; g < 2; ++g) {
            f.groupHeader(g, 0, -40, 10 + 100 * g, 10, 5, 0, 512, g, 0);
            for (int m = 0; m < 5; ++m)
                f.member(g, m, -100 + 50 * m, 60 + 40 * g, 1, 1, 100, 5, 300, 10);
            f.pathLength(g, 2);
            f.point(g, 0, 0, 0, 0, 40);
            f.point(g, 1, 0, 0, 1, 100);
        }
        f.alienName(0, "alien0.tga");
        f.animation(0, 6, 1);
        // Filled by hand as a campaign slot that has already been loaded. The number matches the
        // level 1 that SetUp() gives the players, and the alien's name and hash match the name
        // written into the level bytes, so that SetUpLevel() can find both.
        LevelBuffer::Slot& s = LevelBuffer::slots[0];
        s.kind = LevelBuffer::Campaign;
        s.number = 1;
        s.image = f.bytes;
        s.alienCount = 1;
        LevelBuffer::Alien& a = s.aliens[0];
        a.sheetName = "alien0.tga";
        a.id = LevelBuffer::nameHash(a.sheetName);
        a.loaded = true;
        a.usage = 1;
        a.sheet = &gSheet;
        a.maskSheet = &gMask;
        a.hitmask = &gHitmask;
    }
};

TEST_F(WaveTest, AWaveEntersFormsUpSwaysDivesAndShoots) {
    // The slot must be filled before SetUpLevel(), which builds the wave from it: two groups of
    // five make the total of 10.
    putLevel();
    Level::SetUpLevel();
    Player& p = Game::players[0];
    ASSERT_EQ(p.waveTotal, 10);
    Game::phase = Game::Phase::Playing;
    // Sway is measured from 16, so limits of 40 and -8 allow offsets of 24 to either side. The
    // checks for beyond 20 and -20 therefore ask for nearly the full swing both ways.
    p.swayXMax = 40;
    p.swayXMin = -8;
    p.swayXSpeed = 0.5f;

    bool formed[10] = {}, dived[10] = {};
    int firstMove[10];
    for (int& f : firstMove) f = -1;
    float swayLow = 1e9f, swayHigh = -1e9f;
    bool shot = false;
    for (int frame = 0; frame < 3000; ++frame) {
        UpdateEnemies();
        UpdateEnemyBullets();
        for (int i = 0; i < 10; ++i) {
            const Enemy& e = enemies[0][i];
            ASSERT_EQ(e.active, 1) << "enemy " << i << " frame " << frame;
            // Being above the line y -56 is taken as waiting; the first frame below it is noted as
            // the member's start, and -1 means it has not started yet.
            if (firstMove[i] < 0 && e.y > -56) firstMove[i] = frame;
            formed[i] = formed[i] || e.state == State::Formation;
            dived[i] = dived[i] || e.state == State::Diving;
            // Offsets are collected just while an alien is in the formation, so those of entering
            // and diving aliens do not enter the range.
            if (e.state == State::Formation) {
                swayLow = std::min(swayLow, e.swayOffsetX);
                swayHigh = std::max(swayHigh, e.swayOffsetX);
            }
        }
        for (const Bullets::Bullet& b : Bullets::bullets) shot = shot || b.active;
        // Unlike frames(), this loop moves the clock, 16 per update, so 3000 updates cover 48000
        // on it.
        Game::now += 16;
    }
    int dives = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(formed[i]) << "enemy " << i;
        dives += dived[i];
    }
    EXPECT_GE(dives, 3);
    EXPECT_TRUE(shot);
    EXPECT_LT(swayLow, -20) << "the formation sways";
    EXPECT_GT(swayHigh, 20);
    // The members of a group follow each other, and the second group the first.
    for (int i = 1; i < 10; ++i) EXPECT_GT(firstMove[i], firstMove[i - 1]) << "enemy " << i;
    // Dives re-enter from above, and no player shots are fired here, so all ten must still be
    // present and none counted as gone.
    EXPECT_EQ(p.waveGone, 0);
}

}  // namespace Wave

}  // namespace
