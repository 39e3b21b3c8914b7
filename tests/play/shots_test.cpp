// Player shots: weapon costs and limits, frame chains, beams and their
// links, and the homing rockets.
#include "play/shots.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/player.h"
#include "play/shot_tables.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/queued_draws.h"

namespace {

// Sets up one player on a frozen clock with empty enemy and shot tables, then fires, launches or
// spawns directly and reads the global tables back. A shot enters through FireWeapon, LaunchRocket
// or SpawnShot, moves on by calls to UpdateShots, and ends in its slot, giving its cost back to
// the player's shotsInFlight. The tests share these globals, so table-driven tests call SetUp
// again for a fresh row. Many of them name slots by number, which works because a new shot takes
// the first free slot of an emptied table.
class ShotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(Game::players, 0, sizeof Game::players);
        std::memset(Enemies::enemies, 0, sizeof Enemies::enemies);
        std::memset(Shots::shots, 0, sizeof Shots::shots);
        // Needed after the memset: zeroed slots would have rocket.target 0, which is a real enemy
        // slot, while ClearShots sets it to -1 for no target.
        ClearShots();
        Shots::shotCount = 0;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::phase = Game::Phase::Playing;
        Game::now = 10000;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::speedScale = 1.0f;
        Settings::setInt(Settings::flareEffects, 0);
        Level::rocketUsed = false;
        // A fixed seed makes the scatter and the choice of rocket targets repeat from run to run.
        RandomSeed(1234);
        Player& p = player();
        p.x = 380;
        p.y = 550;
        p.bullets = 8;
        p.bulletSpeed = 1.0f;
        p.gameSpeed = 50;  // no spread
        p.rockets = 5;
    }
    static Player& player() { return Game::players[0]; }
    // Adds up the flags themselves, so it relies on active being 0 or 1.
    static int activeShots() {
        int n = 0;
        for (const Shot& s : Shots::shots) n += s.active;
        return n;
    }
    // Fills a slot in the first enemy group and returns it, so a caller can set one more field in
    // the same statement. Fields not listed here, such as special, keep their value.
    static Enemy& enemy(int slot, int state, float x, float y) {
        Enemy& e = Enemies::enemies[0][slot];
        e.active = 1;
        e.state = state;
        e.x = x;
        e.y = y;
        e.appearDelay = 0;
        return e;
    }
    // Steps the shots without moving Game::now, so tests count updates, not milliseconds.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) UpdateShots();
    }
};

TEST_F(ShotsTest, EachWeaponSpendsOneUnitPerBarrel) {
    // Barrels counted from the link columns of each weapon's first type.
    const struct {
        int weapon;
        int barrels;
    } rows[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 3}, {5, 1}, {6, 4}, {7, 1}, {8, 3}, {9, 1}};
    for (const auto& row : rows) {
        // Empties the tables and counters again; otherwise the shots of the previous weapon would
        // add to this row's counts.
        SetUp();
        player().weapon = int16_t(row.weapon);
        // With a cost of 1, a shot of three barrels takes three units of the limit, so all the
        // counters below must equal the number of barrels.
        FireWeapon(player().bullets, 1);
        EXPECT_EQ(activeShots(), row.barrels) << "weapon " << row.weapon;
        EXPECT_EQ(Shots::spawnedCount, row.barrels) << "weapon " << row.weapon;
        EXPECT_EQ(player().shotsInFlight, row.barrels) << "weapon " << row.weapon;
        EXPECT_EQ(player().shotsFired, row.barrels) << "weapon " << row.weapon;
        EXPECT_EQ(Shots::shotCount, row.barrels) << "weapon " << row.weapon;
    }
}

// A speed of 50 means no spread. INT32_MIN + 49 is the highest speed from which 50 cannot be
// subtracted in 32 bits: the result would lie one below the range.
TEST_F(ShotsTest, AGameSpeedAtEitherEndOfTheIntRangeStillFires) {
    // A saved game may restore any game speed; the spread is worked out wide.
    for (int32_t speed : {INT32_MIN, INT32_MIN + 49, 0, INT32_MAX}) {
        SCOPED_TRACE(speed);
        SetUp();
        player().gameSpeed = speed;
        FireWeapon(player().bullets, 1);
        EXPECT_EQ(activeShots(), 1);
    }
}

// With the limit at 8, a count of 8 stops the shot, while 7 lets both barrels out and ends at 9.
TEST_F(ShotsTest, TheLimitStopsFireButTheMirrorShotsIgnoreIt) {
    player().weapon = Shots::DoubleShot;
    player().shotsInFlight = 8;
    FireWeapon(player().bullets, 1);
    EXPECT_EQ(activeShots(), 0);

    // The check comes before the shot, so one below the limit may overshoot it.
    player().shotsInFlight = 7;
    FireWeapon(player().bullets, 1);
    EXPECT_EQ(activeShots(), 2);
    EXPECT_EQ(player().shotsInFlight, 9);

    // The call the mirror ship uses: a limit of 100 lets it through at 9 in flight, and a cost of
    // 0 leaves both shotsInFlight and shotCount as they were.
    FireWeapon(100, 0);
    EXPECT_EQ(activeShots(), 4);
    EXPECT_EQ(player().shotsInFlight, 9);
    EXPECT_EQ(Shots::shotCount, 2);
}

// The ship's index fields name enemy slots, and sideSettled in that slot decides whether the side
// ship fires. Slot 4 keeps the 0 from SetUp, so the right side adds no shot.
TEST_F(ShotsTest, SettledSideShipsFireTheirOwnShotForFree) {
    player().weapon = Shots::SingleShot;
    player().sideShipLeft = 1;
    player().sideShipLeftIndex = 3;
    player().sideShipRight = 1;
    player().sideShipRightIndex = 4;
    Enemies::enemies[0][3].sideSettled = 1;  // the right one is still flying into place
    FireWeapon(player().bullets, 1);
    ASSERT_EQ(activeShots(), 2);
    const Shot& side = Shots::shots[1];
    EXPECT_EQ(side.type, 48);
    EXPECT_EQ(side.cost, 0);
    // The side ship sits 36 px left of the player; 20 px further is its centre, less half the
    // shot's width: 363.
    EXPECT_FLOAT_EQ(side.x, 380 - 36 + 20 - 1);  // type 48 is 2 px wide
    EXPECT_EQ(player().shotsInFlight, 1);
}

// The start x is the ship's x plus 20, less half the shot's width, plus the barrel's offset. For
// type 18 the spread adds 2.3 upward per unit: 4 gives -19 - 9.2 = -28.2. At 15 the base speed is
// halved first, giving -9.5 - 34.5 = -44.
TEST_F(ShotsTest, SpawnPlacesAndSpeedsTheShot) {
    const struct {
        const char* name;
        int type;
        float speedFactor, spread;
        float x, y, vx, vy;
    } rows[] = {
        {"double shot's second barrel", 1, 1, 0, 100 + 20 - 2 + 8, 550, 0, -5.5f},
        {"faster shots", 0, 2, 0, 118, 550, 0, -11},
        {"a slow type takes no boost", 0, 1, 5, 118, 550, 0, -5.5f},
        {"a fast type is boosted by the spread", 18, 1, 4, 109, 530, 0, -19 - 9.2f},
        {"a wide spread slows it", 18, 1, 15, 109, 530, 0, -9.5f - 34.5f},
        {"a beam starts up the screen", 22, 1, 0, 112, 464, 0, 0},
        {"quad shot drifts right", 4, 1, 0, 122, 550, 0.06f, -7.6f},
    };
    for (const auto& row : rows) {
        SetUp();
        const int slot = SpawnShot(100, 550, 0, row.type, 1, 1, row.speedFactor, row.spread);
        ASSERT_EQ(slot, 0) << row.name;
        const Shot& s = Shots::shots[slot];
        EXPECT_FLOAT_EQ(s.x, row.x) << row.name;
        EXPECT_FLOAT_EQ(s.y, row.y) << row.name;
        EXPECT_FLOAT_EQ(s.vx, row.vx) << row.name;
        EXPECT_FLOAT_EQ(s.vy, row.vy) << row.name;
    }
}

// Type 38 scatters its sideways speed, while type 58 flies straight and scatters its starting
// place. The outer bounds check that no shot exceeds the range, the inner ones that the draws
// reach close to both ends; 400 draws make missing an end very unlikely.
TEST_F(ShotsTest, SpreadTypesScatterWithinTheirRange) {
    float minVx = 1e9f, maxVx = -1e9f, minDx = 1e9f, maxDx = -1e9f;
    Game::speedScale = 2.0f;
    for (int i = 0; i < 400; ++i) {
        // Frees the slot before the next spawn, so the loop cannot fill the table.
        ClearShots();
        const int a = SpawnShot(100, 500, 0, 38, 1, 0, 1, 0);  // vx 165
        minVx = std::min(minVx, Shots::shots[a].vx);
        maxVx = std::max(maxVx, Shots::shots[a].vx);
        ClearShots();
        const int b = SpawnShot(100, 500, 0, 58, 1, 0, 1, 0);  // vx 200, 11 px wide
        EXPECT_EQ(Shots::shots[b].vx, 0);
        const float dx = Shots::shots[b].x - (100 + 20 - 5);
        minDx = std::min(minDx, dx);
        maxDx = std::max(maxDx, dx);
    }
    EXPECT_GE(minVx, -2.5f);
    EXPECT_LE(maxVx, 2.5f);
    EXPECT_LT(minVx, -2.0f);
    EXPECT_GT(maxVx, 2.0f);
    EXPECT_GE(minDx, -30.0f);  // 15 px times the step scale
    EXPECT_LE(maxDx, 30.0f);
    EXPECT_LT(minDx, -25.0f);
    EXPECT_GT(maxDx, 25.0f);
}

// Type 0 alternates with type 2. The first change comes in the second update, and from then on a
// frame lasts two updates. The frameType field holds the current picture's type.
TEST_F(ShotsTest, FrameChainsStepEveryOtherFrameAndStandStillWhilePaused) {
    const int slot = SpawnShot(380, 550, 0, 0, 1, 1, 1, 0);
    int seen[6];
    for (int& t : seen) {
        UpdateShots();
        t = Shots::shots[slot].frameType;
    }
    const int expected[6] = {0, 2, 2, 0, 0, 2};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seen[i], expected[i]) << "frame " << i;

    Game::phase = Game::Phase::Paused;
    const float y = Shots::shots[slot].y;
    frames(5);
    EXPECT_EQ(Shots::shots[slot].frameType, 2);
    EXPECT_LT(Shots::shots[slot].y, y);  // it still flies
}

TEST_F(ShotsTest, ShotsEndOffTheScreenAndGiveTheirCostBack) {
    const struct {
        const char* name;
        float x, y;
        int type;
    } rows[] = {
        {"top", 380, -44, 0},     // one step of -5.5 leaves it at (int)-49: still in
        {"left", -48, 300, 16},   // type 16 drifts left by 2
        {"right", 848, 300, 17},  // type 17 drifts right by 2
    };
    for (const auto& row : rows) {
        SetUp();
        const int slot = SpawnShot(row.x, row.y, 0, row.type, 1, 1, 1, 0);
        // SpawnShot centres the shot on a ship, so x is set again to start exactly at the row's
        // place. The left shot then goes from -48 to -50, still in, and is out by -54.
        Shots::shots[slot].x = row.x;
        UpdateShots();
        EXPECT_TRUE(Shots::shots[slot].active) << row.name;
        frames(2);
        EXPECT_FALSE(Shots::shots[slot].active) << row.name;
        EXPECT_EQ(player().shotsInFlight, 0) << row.name;
    }
    // A refund never takes the count below zero.
    const int slot = SpawnShot(380, -48, 0, 0, 1, 3, 1, 0);
    // The spawn counted its cost of 3. Lowering the count to 1 makes the refund larger than what
    // is left: 1 - 3 must end at 0, not -2.
    player().shotsInFlight = 1;
    frames(2);
    EXPECT_FALSE(Shots::shots[slot].active);
    EXPECT_EQ(player().shotsInFlight, 0);
}

// A link is a slot number together with the serial of the shot it was made for. A slot can be
// reused, so ending a link requires both to match; the number alone could end a stranger's shot.
TEST_F(ShotsTest, ABeamEndsWithItsChainAndFreesOnlyTheShotsStillLinkedToIt) {
    player().weapon = Shots::Laser;
    FireWeapon(player().bullets, 1);
    ASSERT_EQ(activeShots(), 1);
    Shot& beam = Shots::shots[0];
    // A laser starts without partners, and -1 marks an empty link.
    EXPECT_EQ(beam.linkA, -1);
    EXPECT_EQ(beam.linkB, -1);

    // Forge links: slot 1 still holds the shot linked to the beam, slot 2
    // was freed and taken by an unrelated shot of another player.
    SpawnShot(100, 550, 0, 0, 1, 1, 1, 0);
    SpawnShot(100, 550, 1, 0, 1, 1, 1, 0);
    beam.linkA = 1;
    beam.linkSerialA = Shots::shots[1].serial;
    beam.linkB = 2;
    // No shot in slot 2 has this serial, which is how a link looks once its slot has gone to
    // another shot.
    beam.linkSerialB = Shots::shots[2].serial + 1000;
    EXPECT_EQ(player().shotsInFlight, 2);
    EXPECT_EQ(Game::players[1].shotsInFlight, 1);

    frames(3);  // types 22, 23, 24, 50
    EXPECT_TRUE(beam.active);
    // The fourth update runs past the last type of the chain. The other two shots have risen just
    // 22 px, from 550 to 528, so the edge of the screen cannot be what ends slot 1. Its refund and
    // the beam's take the count from 2 to 0.
    UpdateShots();
    EXPECT_FALSE(beam.active);
    EXPECT_FALSE(Shots::shots[1].active);
    EXPECT_TRUE(Shots::shots[2].active);
    EXPECT_EQ(player().shotsInFlight, 0);
    EXPECT_EQ(Game::players[1].shotsInFlight, 1);
}

// Spawning type 9 also spawns its two partners, so one call fills slots 0 to 2 and counts three
// units.
TEST_F(ShotsTest, EndingLinkedShotsLeavesReusedAndMissingSlotsAlone) {
    const int triple = SpawnShot(380, 550, 0, 9, 3, 1, 1, 0);  // links types 14 and 15
    const Shot& t = Shots::shots[triple];
    ASSERT_EQ(t.linkA, 1);
    ASSERT_EQ(t.linkB, 2);
    EXPECT_TRUE(Shots::holds(t.linkA, t.linkSerialA));

    // Barrel B leaves the screen and a new shot takes its slot.
    Shots::endShot(t.linkB);
    EXPECT_EQ(player().shotsInFlight, 2);
    EXPECT_EQ(SpawnShot(380, 550, 0, 0, 1, 1, 1, 0), 2);

    Shots::endShot(triple);
    // Runs after the triple shot itself has ended, so the links in a finished slot must stay
    // readable until then. Slot 1 still matches its serial and ends; slot 2 now holds a newer shot
    // and stays.
    Shots::endLinkedShots(triple);
    EXPECT_FALSE(Shots::shots[1].active);
    EXPECT_TRUE(Shots::shots[2].active);
    EXPECT_EQ(player().shotsInFlight, 1);

    // Slot numbers outside the table, -1 and kSlots, are ignored, so callers may pass an empty
    // link without checking it. The unchanged count shows that nothing was refunded.
    Shots::endShot(-1);
    Shots::endShot(Shots::kSlots);
    Shots::endLinkedShots(-1);
    EXPECT_EQ(player().shotsInFlight, 1);
}

// A rocket's target must not outlive it in the slot: a plain shot that kept the 7 would look like
// a rocket still holding that enemy. Both ways of freeing a slot are tried, reuse by a spawn and
// ClearShots.
TEST_F(ShotsTest, AShotInAFormerRocketSlotLocksNothing) {
    enemy(7, Enemies::State::Formation, 300, 100);
    LaunchRocket(0);
    ASSERT_TRUE(Shots::shots[0].active);
    EXPECT_EQ(Shots::shots[0].rocket.target, 7);
    EXPECT_EQ(Enemies::enemies[0][7].special, 1);
    Shots::endShot(0);
    EXPECT_EQ(SpawnShot(380, 550, 0, 0, 1, 1, 1, 0), 0);
    EXPECT_EQ(Shots::shots[0].rocket.target, -1);

    // Unlocks the enemy by hand, since a rocket passes over one whose special is set. The plain
    // shot still holds slot 0, so this rocket goes to slot 1.
    Enemies::enemies[0][7].special = 0;
    LaunchRocket(0);
    ASSERT_EQ(Shots::shots[1].frameType, Shots::kRocketType);
    ClearShots();
    for (const Shot& s : Shots::shots) {
        EXPECT_EQ(s.rocket.target, -1);
        EXPECT_FALSE(s.active);
    }
}

// The rocket starts 9 px right of the ship's x and 8 px above its y, heading straight up, and
// costs nothing against the shot limit. Input is blocked for 500 ms, from 10000 to 10500.
TEST_F(ShotsTest, ARocketLaunchLocksItsTargetAndBlocksFire) {
    enemy(2, Enemies::State::Diving, 300, 100);
    LaunchRocket(0);
    const Shot& r = Shots::shots[0];
    ASSERT_TRUE(r.active);
    EXPECT_EQ(r.frameType, Shots::kRocketType);
    EXPECT_EQ(r.cost, 0);
    EXPECT_FLOAT_EQ(r.x, 389);
    EXPECT_FLOAT_EQ(r.y, 542);
    EXPECT_EQ(r.rocket.heading, 1);
    EXPECT_EQ(r.rocket.fuel, 300);
    EXPECT_EQ(r.damage, 200);
    EXPECT_EQ(player().rockets, 4);
    EXPECT_EQ(player().levelRockets, 1);
    EXPECT_TRUE(Game::inputBlocked);
    EXPECT_EQ(Game::inputBlockedUntil, 10500);
    EXPECT_TRUE(Level::rocketUsed);

    // Its only target is locked now: a second rocket finds none and costs nothing.
    LaunchRocket(0);
    EXPECT_EQ(activeShots(), 1);
    EXPECT_EQ(player().rockets, 4);
}

// With no enemy it may chase, a launch does nothing at all: no shot, no rocket spent and no input
// block. The delay and the lock are set after the helper returns, because it clears appearDelay.
TEST_F(ShotsTest, RocketsPassOverWhatTheyMayNotChase) {
    enemy(0, Enemies::State::BeamedUp, 300, 100);
    enemy(1, Enemies::State::SideShip, 300, 100);
    enemy(2, Enemies::State::Entering, 300, 100).appearDelay = 1;
    enemy(3, Enemies::State::Formation, 300, 100).special = 1;
    LaunchRocket(0);
    EXPECT_EQ(activeShots(), 0);
    EXPECT_EQ(player().rockets, 5);
    EXPECT_FALSE(Game::inputBlocked);
}

// The special flag stays 0 for these two kinds, so a second rocket can pick the same enemy. An
// ordinary enemy would be locked by the first.
TEST_F(ShotsTest, BossesAndGuardsStayUnlockedAndAreChasedByEveryRocket) {
    for (int state : {Enemies::State::Boss, Enemies::State::Guard}) {
        SetUp();
        enemy(5, state, 300, 100);
        LaunchRocket(0);
        LaunchRocket(0);
        EXPECT_EQ(Shots::shots[0].rocket.target, 5);
        EXPECT_EQ(Shots::shots[1].rocket.target, 5);
        EXPECT_EQ(Enemies::enemies[0][5].special, 0);
    }
}

// An enemy in formation has weight 1. Against it a weight of 8 should win 8/9 of the launches,
// about 0.889, and a boss 16/17, about 0.941. With 1700 launches the random deviation stays well
// inside the tolerance of 0.04.
TEST_F(ShotsTest, RocketTargetsAreWeightedByKind) {
    const struct {
        int state;
        int weight;
    } rows[] = {{Enemies::State::MoneyShip, 8},
                {Enemies::State::Malfunction, 8},
                {Enemies::State::Boss, 16}};
    for (const auto& row : rows) {
        int special = 0;
        const int launches = 1700;
        enemy(0, Enemies::State::Formation, 300, 100);
        enemy(1, row.state, 300, 100);
        for (int i = 0; i < launches; ++i) {
            ClearShots();
            // Both locks are lifted before a launch; otherwise the enemy chosen last time could be
            // out of the draw and the shares would be wrong.
            Enemies::enemies[0][0].special = 0;
            Enemies::enemies[0][1].special = 0;
            LaunchRocket(0);
            special += Shots::shots[0].rocket.target == 1;
        }
        const double share = double(special) / launches;
        const double expected = row.weight / double(row.weight + 1);
        EXPECT_NEAR(share, expected, 0.04) << "state " << row.state;
    }
}

// Headings run clockwise from 1, straight up, to 32, with 9 to the right. A rocket aims at the
// middle of the target's quadrant and turns one step the shorter way. Below left is 21: from 1
// that is 20 steps clockwise but 12 the other way, so it turns to 32.
TEST_F(ShotsTest, RocketsTurnOneStepTowardTheTargetQuadrant) {
    const struct {
        const char* name;
        float tx, ty;  // target, the rocket sits at (389, 542)
        int heading;   // before the turn
        int turned;
    } rows[] = {
        {"above right", 600, 100, 1, 2},
        {"above left", 100, 100, 1, 32},
        {"below right", 600, 590, 1, 2},
        {"below left", 100, 590, 1, 32},
        {"above right, from the left", 600, 100, 25, 26},
        {"already on course", 600, 100, 5, 5},
        {"wraps past 32", 600, 100, 32, 1},
    };
    for (const auto& row : rows) {
        SetUp();
        enemy(0, Enemies::State::Formation, row.tx, row.ty);
        LaunchRocket(0);
        Shots::shots[0].rocket.heading = row.heading;
        Shots::shots[0].rocket.turnWait = 0;  // turns in this frame
        UpdateShots();
        EXPECT_EQ(Shots::shots[0].rocket.heading, row.turned) << row.name;
    }
}

// From 5 to 21 is 16 steps in both directions, so neither way is shorter and a random draw
// decides. Trying 40 seeds must show both results.
TEST_F(ShotsTest, AHalfTurnEitherWayIsAFairCoin) {
    bool left = false, right = false;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SetUp();
        enemy(0, Enemies::State::Formation, 100, 590);  // below left: heading 21
        LaunchRocket(0);
        // Seeded after the launch, so that the draws spent on choosing a target do not shift the
        // one for the turn.
        RandomSeed(seed);
        Shots::shots[0].rocket.heading = 5;
        Shots::shots[0].rocket.turnWait = 0;
        UpdateShots();
        const int h = Shots::shots[0].rocket.heading;
        EXPECT_TRUE(h == 4 || h == 6) << h;
        left |= h == 4;
        right |= h == 6;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(ShotsTest, ARocketFliesItsHeadingAndExplodesWhenItsFuelIsSpent) {
    enemy(0, Enemies::State::Formation, 389, -5000);  // straight above: no turn
    LaunchRocket(0);
    Shot& r = Shots::shots[0];
    // Puts the next turn out of reach, so the rocket keeps the heading the test gives it: 10 px up
    // per update at 1, 10 px right at 9.
    r.rocket.turnWait = 1e9f;
    UpdateShots();
    EXPECT_FLOAT_EQ(r.x, 389);
    EXPECT_FLOAT_EQ(r.y, 532);
    r.rocket.heading = 9;
    UpdateShots();
    EXPECT_FLOAT_EQ(r.x, 399);
    EXPECT_FLOAT_EQ(r.y, 532);
    // These bring the updates to 300, all of the fuel; the next one ends the rocket. At heading 9
    // that is far more travel than the screen is wide, so a rocket, unlike a plain shot, is not
    // ended at the side. Its end also unlocks the target for other rockets.
    frames(298);
    EXPECT_TRUE(r.active);  // 300 frames of fuel
    EXPECT_EQ(Enemies::enemies[0][0].special, 1);
    UpdateShots();
    EXPECT_FALSE(r.active);
    EXPECT_EQ(Enemies::enemies[0][0].special, 0);
}

// The fallback just steers: it neither changes the rocket's target nor locks the new enemy. The
// side ship in slot 3 is passed over; steering at it, above left, would have turned the heading to
// 32 instead of 2.
TEST_F(ShotsTest, ARocketWhoseTargetDiedSteersAtTheFirstFreeEnemy) {
    enemy(0, Enemies::State::Formation, 100, 100);
    LaunchRocket(0);
    Enemies::enemies[0][0] = Enemy{};
    enemy(3, Enemies::State::SideShip, 100, 100);
    enemy(4, Enemies::State::Formation, 700, 100);  // above right
    Shots::shots[0].rocket.turnWait = 0;
    UpdateShots();
    EXPECT_EQ(Shots::shots[0].rocket.heading, 2);
    EXPECT_EQ(Shots::shots[0].rocket.target, 0);
    EXPECT_EQ(Enemies::enemies[0][4].special, 0);
}

TEST_F(ShotsTest, DrawingRecordsTheFramesTheHitTestsRead) {
    Graphic weapons, rocket;
    Graphic* saved[2] = {Gfx::weaponsBig, Gfx::rocket};
    // The sheets are replaced by local ones, whose addresses tell the beam's draws from the
    // rocket's. The old pointers are put back at the end, because the local sheets are gone after
    // the test.
    Gfx::weaponsBig = &weapons;
    Gfx::rocket = &rocket;
    {
        TestSupport::QueuedDraws draws;
        SpawnShot(380, 550, 0, 22, 10, 1, 1, 0);  // a beam at y 464, 100 px tiles
        enemy(0, Enemies::State::Formation, 700, 100);
        LaunchRocket(0);
        Shots::shots[1].rocket.heading = 9;
        Shots::shots[1].rocket.animFrame = 2;
        DrawShots();
        const auto tiles = TestSupport::QueuedDraws::of(&weapons);
        ASSERT_EQ(tiles.size(), 6u);  // 464, 364, 264, 164, 64 and the cut -36
        EXPECT_EQ(tiles[0].y1, 464);
        // The sixth tile would start at -36, so it is cut at the top of the screen: it is drawn
        // from y 0 and its source begins 36 px down.
        EXPECT_EQ(tiles[5].y1, 0);
        EXPECT_EQ(tiles[5].sy1, 36);
        // The recorded rectangle is the whole 100 px tile, not the cut one that was drawn last.
        const int beamRect[4] = {240, 0, 256, 100};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Shots::shots[0].srcRect[i], beamRect[i]);
        // Cells are 24 px square, with the heading choosing the column and animFrame the row:
        // heading 9 gives (9 - 1) * 24 = 192, and frame 2 gives 2 * 24 = 48.
        const int rocketRect[4] = {192, 48, 216, 72};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Shots::shots[1].srcRect[i], rocketRect[i]);
        ASSERT_EQ(TestSupport::QueuedDraws::of(&rocket).size(), 1u);
    }
    Gfx::weaponsBig = saved[0];
    Gfx::rocket = saved[1];
}

}  // namespace
