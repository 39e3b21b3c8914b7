// The auto-play pilot: the look-ahead against moving boxes, the fire
// intervals and boost steps on a test-driven clock, the shop's human pace,
// and whole steering decisions against a bullet, divers under the scoop and
// the drunk attract demo.
#include "flow/demo_ai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "game/game.h"
#include "game/game_state.h"
#include "flow/meteor_storm.h"
#include "play/bullets.h"
#include "play/enemy.h"
#include "play/player.h"
#include "play/shots.h"

namespace {

using DemoAI::Threat;

// Fixture for the pilot. The ship is a record of its own that is handed to each call, while
// bullets, enemies, phase and clock are the global ones and are set afresh for every test. Time
// stands still unless a test moves it.
struct Pilot : ::testing::Test {
    Player p{};

    void SetUp() override {
        DemoAI::reset();
        // A fixed seed makes the pilot's random choices the same on each run.
        DemoAI::seed(12345);
        Game::now = 100000;
        Game::phase = Game::Phase::Playing;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::demo = true;
        Game::showDemo = false;
        Game::speedScale = 1.0f;
        for (Bullets::Bullet& b : Bullets::bullets) b = Bullets::Bullet{};
        // Only table 0 is emptied, which is the one these tests put their enemies in.
        for (Enemy& e : Enemies::enemies[0]) e = Enemy{};
        p = Player{};
        p.x = 380.0f;
        p.y = 540.0f;
        p.speed = 10.0f;
        p.lives = 3;
    }
    void TearDown() override {
        // The demo flags are global, so they are lowered again for the tests that follow.
        Game::demo = Game::showDemo = false;
        DemoAI::reset();
    }
    // The boost the schedule has reached after the given seconds of play.
    void playFor(int seconds) {
        // A dying ship is steered once per second, which moves the boost schedule on without any
        // dodging or drifting. The loop includes both ends, so 0 seconds still makes one call. The
        // clock stays at the new time, and later calls add to it.
        Player dying{};
        dying.dying = 1;
        const int start = Game::now;
        for (int s = 0; s <= seconds; ++s) {
            Game::now = start + s * 1000;
            bool l = false, r = false;
            DemoAI::steer(dying, l, r, -1.0f);
        }
    }
    // Uses slot 0 each time, so a second call replaces the first bullet. The hit box is 8 px
    // square, measured from the bullet's position.
    Bullets::Bullet& bulletAt(float x, float y, float vx, float vy) {
        Bullets::Bullet& b = Bullets::bullets[0];
        b.active = 1;
        b.kind = Bullets::Kind::Plain;
        b.x = x;
        b.y = y;
        b.vx = vx;
        b.vy = vy;
        b.hitBox[0] = 0;
        b.hitBox[1] = 0;
        b.hitBox[2] = 8;
        b.hitBox[3] = 8;
        return b;
    }
    // Returns the enemy itself, so that a test can turn the diver into a formation enemy or a side
    // ship.
    Enemy& diverAt(int slot, float x, float y) {
        Enemy& e = Enemies::enemies[0][slot];
        e.active = 1;
        e.state = Enemies::State::Diving;
        e.x = x;
        e.y = y;
        e.vy = 4.0f;
        return e;
    }
};

TEST_F(Pilot, FirstHitOverMovingSpans) {
    // The ship at (300, 500): its padded box is 296..344 across, 496..531 down.
    struct Case {
        // The frame is the first one with a hit, and 61 means none within 60 frames. A target of
        // -1 stands for no goal, in which case dir decides the movement and -1 is to the left.
        const char* what;
        std::vector<Threat> threats;
        float step;
        int dir;
        float target, deadZone;
        int frame;
    };
    // Threats start moving after frame 1, but the ship takes its first step in it. The falling
    // bullet's bottom edge is 408 + 9 x 10 = 498 in frame 10, past 496. The ship's right edge is
    // 344 + 12 x 5 = 404 in frame 12, past 400. At the left wall the ship stops at 64 and its
    // padded edge at 60, so a box ending at 60 is missed and one ending at 61 is hit.
    const Case cases[] = {
        {"no threat", {}, 5, 0, -1, 0, 61},
        {"overlapping now", {{310, 510, 320, 520, 0, 0}}, 5, 0, -1, 0, 1},
        {"a falling bullet enters the top after nine frames",
         {{310, 400, 318, 408, 0, 10}},
         5,
         0,
         -1,
         0,
         10},
        {"a falling bullet that passes beside", {{400, 400, 408, 408, 0, 10}}, 5, 0, -1, 0, 61},
        {"a bullet falling away below", {{310, 540, 318, 548, 0, 3}}, 5, 0, -1, 0, 61},
        {"a shot flying across covers both of its positions",
         {{500, 505, 510, 515, -20, 0}},
         5,
         0,
         -1,
         0,
         9},
        {"the ship runs into a still box", {{400, 500, 410, 510, 0, 0}}, 5, 0, 600, 0, 12},
        {"the dead zone keeps the ship still", {{345, 500, 350, 510, 0, 0}}, 5, 0, 302, 5, 61},
        {"without it the ship steps into the box", {{345, 500, 350, 510, 0, 0}}, 5, 0, 302, 0, 1},
        {"the wall stops the ship short of a box", {{40, 500, 60, 510, 0, 0}}, 10, -1, -1, 0, 61},
        {"the wall stop still meets a box one pixel nearer",
         {{40, 500, 61, 510, 0, 0}},
         10,
         -1,
         -1,
         0,
         24},
    };
    // The ship is 40 by 27 px, and the padding adds 4 px on each side.
    p.x = 300.0f;
    p.y = 500.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemoAI::setThreats(c.threats.data(), int(c.threats.size()));
        EXPECT_EQ(DemoAI::firstHit(p, c.step, c.dir, c.target, c.deadZone), c.frame);
    }
}

// The interval is 200 ms divided by the boost in whole numbers, so boost 3 gives 66. The seconds
// add up from row to row, and the last row shows that boost 4 is the highest.
TEST_F(Pilot, FireIntervalShrinksWithTheBoost) {
    DemoAI::startGame();
    const struct {
        int seconds, boost;
        unsigned interval;
    } steps[] = {{0, 1, 200}, {30, 2, 100}, {30, 3, 66}, {30, 4, 50}, {30, 4, 50}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.boost);
        playFor(s.seconds);
        ASSERT_EQ(DemoAI::boost(), s.boost);
        // A yes from mayFire starts a new interval, so asking counts as firing. One millisecond
        // before the end the answer is no, at the end it is yes, and a second question at the same
        // time is refused. The refusal itself does not start the wait again.
        EXPECT_TRUE(DemoAI::mayFire());
        Game::now += int(s.interval) - 1;
        EXPECT_FALSE(DemoAI::mayFire());
        Game::now += 1;
        EXPECT_TRUE(DemoAI::mayFire());
        EXPECT_FALSE(DemoAI::mayFire());
    }
}

TEST_F(Pilot, BoostStepsEveryThirtySecondsAndScalesTheStepOutsideTheStorms) {
    DemoAI::startGame();
    // A dying ship is enough here, since the test needs the schedule and the weapon but no
    // steering.
    Player first{};
    first.weapon = 6;
    first.dying = 1;
    bool l = false, r = false;
    DemoAI::steer(first, l, r, -1.0f);
    EXPECT_EQ(first.weapon, 0);  // the pilot flies the first weapon kind
    // The clock has not moved since the first steer call, so this is also the moment the schedule
    // counts from.
    const int start = Game::now;
    const struct {
        // The times lie just before and on each step: 29999 ms still has boost 1 and 30000 has
        // boost 2. After 90 seconds nothing more is added.
        int at, boost;
    } schedule[] = {{29999, 1}, {30000, 2}, {59999, 2}, {60000, 3}, {90000, 4}, {150000, 4}};
    for (const auto& s : schedule) {
        Game::now = start + s.at;
        DemoAI::steer(first, l, r, -1.0f);
        EXPECT_EQ(DemoAI::boost(), s.boost) << s.at;
    }
    first.weapon = 3;
    DemoAI::steer(first, l, r, -1.0f);
    EXPECT_EQ(first.weapon, 3);                     // only the first call of a game sets it
    EXPECT_FLOAT_EQ(DemoAI::shipStep(8.0f), 8.0f);  // boost 4: x 4 x 0.25
    // At boost 4 the normal step and the storm step are both 8, so these checks alone could not
    // tell the two rules apart. The checks at boost 1 below do: 8 x 1 x 0.25 = 2 in normal play,
    // but the full 8 in the gem drop.
    for (int phase : {Game::Phase::MeteorStorm, Game::Phase::GemDrop}) {
        Game::phase = phase;
        EXPECT_FLOAT_EQ(DemoAI::shipStep(8.0f), 8.0f);
    }
    // A new game takes the boost back to 1 at once, without waiting for a steer call.
    DemoAI::startGame();
    Game::phase = Game::Phase::Playing;
    EXPECT_EQ(DemoAI::boost(), 1);
    EXPECT_FLOAT_EQ(DemoAI::shipStep(8.0f), 2.0f);
    Game::phase = Game::Phase::GemDrop;
    EXPECT_FLOAT_EQ(DemoAI::shipStep(8.0f), 8.0f);
}

TEST_F(Pilot, ShopCursorMovesAtAHumanPaceAndBuysAfterItRested) {
    Game::phase = Game::Phase::Shop;
    std::set<int> gaps;
    int last = Game::now;
    // The first step is allowed without a wait, and the first interval is measured from it.
    ASSERT_TRUE(DemoAI::shopStep());
    // The loop counts cursor moves, not milliseconds. The clock advances by 1 ms per question, so
    // each measured wait is exact.
    for (int steps = 0; steps < 40;) {
        Game::now += 1;
        if (!DemoAI::shopStep()) continue;
        const int gap = Game::now - last;
        EXPECT_GE(gap, 300);
        EXPECT_LE(gap, 450);
        gaps.insert(gap);
        last = Game::now;
        ++steps;
    }
    EXPECT_GT(gaps.size(), 5u);  // drawn, not fixed

    // The last cursor move was at this moment, and shopStep is not called again, so the rest time
    // runs on undisturbed through the rows.
    const int moved = Game::now;
    // Buying needs both conditions: at least 800 ms since the last move and a shop that is ready.
    // At 799 ms a ready shop is not enough, and at 2000 ms a long rest does not help when it is
    // not ready.
    const struct {
        int after;
        bool ready, buys;
    } cases[] = {{0, true, false},  {799, true, false}, {800, false, false},
                 {800, true, true}, {2000, true, true}, {2000, false, false}};
    for (const auto& c : cases) {
        Game::now = moved + c.after;
        DemoAI::shopWantsFire(c.ready);
        EXPECT_EQ(DemoAI::shopMayBuy(), c.buys) << c.after << " " << c.ready;
    }
}

TEST_F(Pilot, ABulletAimedAtTheShipIsDodged) {
    diverAt(10, 100, 100).state = Enemies::State::Formation;  // not a threat, keeps the wave alive
    // The bullet covers 396 to 404 and the ship 380 to 420, so it falls straight onto the middle
    // of the ship.
    bulletAt(396, 300, 0, 6);
    bool left = false, right = false;
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_EQ(DemoAI::threatCount(), 1);
    // Exactly one direction is pressed. The plan then holds the place the ship is dodging to,
    // where -1 would mean no dodge.
    EXPECT_TRUE(left != right);
    EXPECT_GE(DemoAI::plan(), 0.0f);

    // Flown on: the ship moves by the pilot's presses, the bullet falls, and
    // they never touch.
    Bullets::Bullet& b = Bullets::bullets[0];
    // Sixty frames at 6 px take the bullet from 300 to 660, well below the ship's lower edge at
    // 567, so the whole pass is covered.
    for (int frame = 0; frame < 60; ++frame) {
        left = right = false;
        DemoAI::steer(p, left, right, -1.0f);
        // The movement is worked out here with the pilot's own step size and with the walls at 64
        // and 696, since steer only sets the presses and does not move the ship.
        const float step = DemoAI::shipStep(std::min(p.speed, 14.0f));
        if (left) p.x = std::max(p.x - step, 64.0f);
        if (right) p.x = std::min(p.x + step, 696.0f);
        b.y += b.vy;
        // The boxes are compared without padding, so this checks real contact and not the wider
        // margin the pilot plans with.
        const bool touch = b.x + 8 > p.x && b.x < p.x + 40 && b.y + 8 > p.y && b.y < p.y + 27;
        ASSERT_FALSE(touch) << "frame " << frame << " ship " << p.x;
    }
}

TEST_F(Pilot, NoThreatNoDodge) {
    diverAt(10, 100, 100).state = Enemies::State::Formation;
    // The given presses stand when nothing threatens.
    bool left = true, right = false;
    // The two flags are read as well as written: a press already given is kept, and no drift goal
    // is chosen while there is one.
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(DemoAI::plan(), -1.0f);
    EXPECT_EQ(DemoAI::wanderGoal(), -1.0f);
    // Without presses the ship drifts to a goal near itself.
    left = false;
    DemoAI::steer(p, left, right, -1.0f);
    // The goal lies within 160 px to either side, and choosing it is not a dodge, so the plan
    // stays at -1.
    EXPECT_GE(DemoAI::wanderGoal(), p.x - 160);
    EXPECT_LE(DemoAI::wanderGoal(), p.x + 160);
    EXPECT_EQ(DemoAI::plan(), -1.0f);
}

TEST_F(Pilot, WithTheScoopOnDiversAreTargetsNotThreats) {
    diverAt(3, 500, 300);
    diverAt(4, 200, 420);  // the lowest diver above the ship
    // This enemy is lower than both divers, but it is not diving. It must be passed over for as
    // long as a diver can be caught.
    Enemy& formation = diverAt(5, 600, 480);
    formation.state = Enemies::State::Formation;
    bool left = false, right = false;
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_EQ(DemoAI::threatCount(), 2);  // the scoop is off: both divers threaten

    p.scoopUntil = Game::now + 5000;
    left = false;
    // The presses start the wrong way round, so the result shows that the chase overrides them.
    right = true;
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_EQ(DemoAI::threatCount(), 0);
    // The goal is 200 + 16 - 20 = 196, left of the ship at 380.
    EXPECT_TRUE(left);  // under the diver at 200: its centre 216 less half the ship
    EXPECT_FALSE(right);
    EXPECT_TRUE(DemoAI::scooping(p));
    // The scoop still has time left here, so it is the dying state alone that ends the scooping.
    p.dying = 1;
    EXPECT_FALSE(DemoAI::scooping(p));
    p.dying = 0;

    // Without divers or wanderers the lowest other enemy above is chased.
    Enemies::enemies[0][3].active = Enemies::enemies[0][4].active = 0;
    // With both divers gone the formation enemy at 600 is the one left. Its goal of 596 lies to
    // the right of the ship at 400.
    p.x = 400.0f;
    left = false;
    right = false;
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_TRUE(right);  // 600 + 16 - 20 = 596
}

TEST_F(Pilot, InTheStormRocksThreatenAndBonusMeteorsAreChased) {
    Game::phase = Game::Phase::MeteorStorm;
    Specials::StormState& storm = Specials::stormState();
    // A start time 1 ms in the past means that the storm is already running.
    storm.startsAt = uint32_t(Game::now - 1);
    storm.drift = 0.0f;
    storm.speed = 5.0f;
    Specials::Meteor* slots = Specials::meteorSlots();
    // All slots are emptied first, so the four meteors below are the only ones that can be counted
    // or chased.
    for (int i = 0; i < Specials::kMeteorSlots; ++i) slots[i] = Specials::Meteor{};
    auto meteor = [&](int slot, int kind, float x, float y) {
        Specials::Meteor& m = slots[slot];
        m.active = 1;
        m.kind = kind;
        m.x = x;
        m.y = y;
        m.width = m.height = 32;
        m.fallSpeed = 3.0f;
    };
    meteor(0, Specials::MeteorKind::Rock, 390, 300);
    meteor(1, Specials::MeteorKind::Bonus, 600, 200);  // the lowest bonus or gem meteor
    meteor(2, Specials::MeteorKind::Gem, 100, 100);
    meteor(3, Specials::MeteorKind::Rock, 390, 580);  // already below the ship
    bool left = true, right = false;
    DemoAI::steer(p, left, right, -1.0f);
    // Of the two rocks only the one above the ship counts. The rock at 580 has passed the ship at
    // 540, and bonus and gem meteors are no threat.
    EXPECT_EQ(DemoAI::threatCount(), 1);
    EXPECT_TRUE(right);  // toward 600 + 16 - 20
    EXPECT_FALSE(left);
    // Puts the ship exactly on the goal, so the next call drifts about it and does not chase.
    p.x = 596.0f;
    DemoAI::steer(p, left, right, -1.0f);
    // Under it, the ship drifts about within 24 px of the target.
    EXPECT_GE(DemoAI::wanderGoal(), 596.0f - 24.0f);
    EXPECT_LE(DemoAI::wanderGoal(), 596.0f + 24.0f);
    // A direction is pressed only when the drift goal is more than 5 px away. Closer than that the
    // ship rests, which keeps it from shaking to and fro.
    EXPECT_EQ(right, DemoAI::wanderGoal() > 596.0f + 5.0f);
    EXPECT_EQ(left, DemoAI::wanderGoal() < 596.0f - 5.0f);

    // The throttle is on at storm speed 5 and off at 6.
    EXPECT_TRUE(DemoAI::meteorThrottle());
    storm.speed = 6.0f;
    EXPECT_FALSE(DemoAI::meteorThrottle());
    // SetUp does not touch the meteor slots, so the test empties them itself to leave none for
    // later tests.
    for (int i = 0; i < Specials::kMeteorSlots; ++i) slots[i] = Specials::Meteor{};
}

TEST_F(Pilot, DrunkAttractDemoPressesTheOppositeWay) {
    // The attract demo is marked by showDemo and not by demo, which is why the two flags are
    // swapped here.
    Game::demo = false;
    Game::showDemo = true;
    bulletAt(396, 300, 0, 6);
    bool soberLeft = false, soberRight = false;
    // The sober decision comes first and serves as the measure. ASSERT is used because without one
    // clear direction there is nothing to turn round.
    DemoAI::steer(p, soberLeft, soberRight, -1.0f);
    ASSERT_TRUE(soberLeft != soberRight);

    // Drops the plan of the sober call, so the drunk one decides afresh. Ship, bullet and clock
    // are unchanged, which leaves the drink as the difference.
    DemoAI::reset();
    p.drunkUntil = Game::now + 3000;
    bool left = false, right = false;
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_EQ(left, soberRight);
    EXPECT_EQ(right, soberLeft);
}

TEST_F(Pilot, EmptyWaveHoldsTheShipStill) {
    // A side ship is active in the table but does not count as part of the wave, so the field is
    // taken as empty even with it at the player's own place.
    Enemy& side = diverAt(2, 380, 540);
    side.state = Enemies::State::SideShip;
    // The press given here is taken back, unlike in the test with a living wave, where a given
    // press stands. No drift goal is chosen either.
    bool left = true, right = false;
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    EXPECT_EQ(DemoAI::wanderGoal(), -1.0f);
}

TEST_F(Pilot, ADyingShipDropsItsPlans) {
    diverAt(10, 100, 100).state = Enemies::State::Formation;
    bulletAt(396, 300, 0, 6);
    bool left = false, right = false;
    DemoAI::steer(p, left, right, -1.0f);
    // Makes sure that a dodge is under way, since the check for a dropped plan would otherwise
    // prove nothing.
    ASSERT_GE(DemoAI::plan(), 0.0f);
    p.dying = 1;
    left = right = false;
    // The bullet is still falling towards the ship, yet the plan goes back to -1 and nothing is
    // pressed, because the dying state comes before any threat.
    DemoAI::steer(p, left, right, -1.0f);
    EXPECT_EQ(DemoAI::plan(), -1.0f);
    EXPECT_FALSE(left || right);
}

}  // namespace
