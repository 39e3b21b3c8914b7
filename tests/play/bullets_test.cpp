// Enemy bullets: firing into the pool, motion and life of each kind, rocket
// steering, hits on the ship and its side ships, and drawing.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "audio/sfx.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/level.h"
#include "play/player.h"
#include "recorded_draws.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/hooks.h"

using namespace Bullets;

namespace {

// Adds the flags themselves, so the count is right while active is 0 or 1; slots may be in use
// with gaps between them.
int activeBullets() {
    int n = 0;
    for (const Bullet& b : bullets) n += b.active;
    return n;
}

// The log lives in a function-local static because the random hook is a plain function and cannot
// carry a reference to a test. It persists between tests, so a test clears it before recording.
std::vector<std::pair<int, int>>& intDraws() {
    static std::vector<std::pair<int, int>> gDraws;
    return gDraws;
}

// Matches the signature of ResourcesHooks::randomTrace. It keeps the two arguments of kind 'I'
// draws as a pair, in call order, and drops other kinds.
void traceInts(char kind, uint32_t a, uint32_t b) {
    if (kind == 'I') intDraws().push_back({int(a), int(b)});
}

// Puts the process-wide game state that bullets read into known values before each test and
// restores the settings and graphics afterwards. The helpers below then place single bullets,
// rockets and side ships, so that a test has one variable left to look at.
class BulletsTest : public testing::Test {
protected:
    void SetUp() override {
        // The saves come before any write below, since difficulty, settings and Gfx pointers are
        // shared with other tests in the same run.
        savedDifficulty = Game::difficulty;
        savedFlares = Settings::getInt(Settings::flareEffects);
        savedDetail = Settings::getInt(Settings::collisionDetection);
        savedIntensity = *Settings::byteAt(Settings::bulletIntensity);
        savedRocket = Gfx::rocket;
        savedBeam = Gfx::beam;
        // Gfx now points at members of this object, which dies after the test, so TearDown has to
        // put the old pointers back.
        Gfx::rocket = &rocketSheet;
        Gfx::beam = &beamSheet;
        // The size fits 24-pixel cells: 768 / 24 = 32 columns, one per heading, and 72 / 24 = 3
        // rows of animation. The width also turns up as a rocket's mask stride.
        rocketSheet.width = 768;
        rocketSheet.height = 72;
        Settings::setInt(Settings::flareEffects, 0);
        // Zero leaves hits to the boxes alone, which is what the hit tests count on; the pixel
        // test turns the setting on itself.
        Settings::setInt(Settings::collisionDetection, 0);
        *Settings::byteAt(Settings::bulletIntensity) = 0;
        InitStarTables();
        // A fixed seed makes random draws repeatable; tests that need a spread of outcomes reseed
        // in a loop.
        RandomSeed(99);
        // At scale 1 a bullet moves by its plain speed per update, so distances in the tests are
        // speed times number of updates.
        Game::speedScale = 1.0f;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::phase = Game::Phase::Playing;
        // The clock stands still at this value, so expected deadlines are sums on it, such as
        // 53000 for a respawn three seconds later.
        Game::now = 50000;
        bright = false;
        Level::driftingShots = Level::fastShots = false;
        Level::enemiesFired = false;
        Level::hitsTally = 50;
        for (Player& p : Game::players) p = Player{};
        ship().x = 380;
        ship().y = 550;
        ship().lives = 3;
        ship().powerupSeconds = 20;
        for (auto& t : Enemies::enemies)
            for (Enemy& e : t) e = Enemy{};
        enemy = Enemy{};
        enemy.x = 200;
        enemy.y = 100;
        enemy.sheet = &alienSheet;
        enemy.maskSheet = &alienMask;
        // Two boxes as left, top, right, bottom with inclusive ends. The first serves aimed shots
        // and the second plain ones: 12 to 19 gives a width of 19 - 12 + 1 = 8, and 10 to 21 a
        // height of 12.
        const int32_t bounds[8] = {2, 3, 27, 28, 12, 10, 19, 21};
        for (int i = 0; i < 8; ++i) enemy.maskBounds[i] = bounds[i];
        Level::aliens[0] = Level::AlienGraphics{};
        Level::aliens[0].sheet = &bossSheet;
        // Starting from an empty pool means the first shot lands in slot 0, and later shots follow
        // in firing order.
        ClearEnemyBullets();
        ClearEffects(true);
        ClearDebris();
        ClearFlares();
    }
    void TearDown() override {
        ClearEnemyBullets();
        ClearEffects(true);
        ClearDebris();
        ClearFlares();
        // Unhooks the trace here too, so that no later test's random draws reach the log.
        ResourcesHooks::randomTrace = nullptr;
        Game::difficulty = savedDifficulty;
        Settings::setInt(Settings::flareEffects, savedFlares);
        Settings::setInt(Settings::collisionDetection, savedDetail);
        *Settings::byteAt(Settings::bulletIntensity) = savedIntensity;
        Gfx::rocket = savedRocket;
        Gfx::beam = savedBeam;
        Level::aliens[0] = Level::AlienGraphics{};
        for (Player& p : Game::players) p = Player{};
        for (auto& t : Enemies::enemies)
            for (Enemy& e : t) e = Enemy{};
    }
    static Player& ship() { return Game::players[0]; }
    // A rocket that decides every frame and does not move.
    Bullet& steadyRocket(float x, float y) {
        // Difficulty is set before firing because the rocket takes its speed and life from it at
        // launch. Equal limits of 0 leave no random speed, and the long life outlasts the tests'
        // update loops.
        Game::difficulty.rocketSpeedMin = Game::difficulty.rocketSpeedMax = 0;
        Game::difficulty.rocketLifeMin = 10000;
        const int i = fireRocket(enemy);
        Bullet& b = bullets[i];
        b.x = x;
        b.y = y;
        // With no delay and no wait left, each update makes one steering decision, so a test can
        // count turns by counting updates.
        b.turnDelay = b.turnWait = 0;
        return b;
    }
    // A plain bullet placed with its box's top-left at (x, y).
    Bullet& boxAt(float x, float y, int w = 8, int h = 8) {
        // Fires a real shot first to get a valid slot, then overrides its motion and box. The
        // index is used unchecked, so the pool must have a free slot.
        const int i = fire(enemy, ship(), false, 0);
        Bullet& b = bullets[i];
        b.x = x;
        b.y = y;
        b.vx = b.vy = 0;
        // hitBox holds an offset from the bullet's position, then a width and a height. A zero
        // offset makes the box start exactly at (x, y).
        b.hitBox[0] = b.hitBox[1] = 0;
        b.hitBox[2] = w;
        b.hitBox[3] = h;
        return b;
    }
    // A side ship of player one in enemy slot `index`, settled or not.
    void sideShip(bool right, int index, bool settled) {
        // A side ship is recorded in two places that must agree: the enemy slot with its state,
        // and the ship's flag plus the index of that slot. Both are filled here.
        Enemy& e = Enemies::enemies[0][index];
        e.active = 1;
        e.state = Enemies::State::SideShip;
        e.sideSettled = settled;
        if (right) {
            ship().sideShipRight = 1;
            ship().sideShipRightIndex = index;
        } else {
            ship().sideShipLeft = 1;
            ship().sideShipLeftIndex = index;
        }
    }

    // The shooter handed to the fire functions. It is not part of Enemies::enemies, so it does not
    // take up a slot there.
    Enemy enemy{};
    // Empty sheets whose addresses are what matter: tests compare them to see which graphic a
    // bullet took or was drawn from.
    Graphic alienSheet, alienMask, bossSheet, rocketSheet, beamSheet;
    Game::Difficulty savedDifficulty{};
    Graphic* savedRocket = nullptr;
    Graphic* savedBeam = nullptr;
    int savedFlares = 0, savedDetail = 0;
    uint8_t savedIntensity = 0;
};

// Checks the contract shared by the six fire functions: they return the index of the slot taken,
// or kNone with the pool left as it was.
TEST_F(BulletsTest, EveryFireOperationRefusesAFullPool) {
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        int (*fire)(const Enemy&);
    };
    const Row rows[] = {
        {"plain", [](const Enemy& e) { return fire(e, Game::players[0], true, 0); }},
        {"aimed", [](const Enemy& e) { return fireAimed(e, 1, 1); }},
        {"rocket", [](const Enemy& e) { return fireRocket(e); }},
        {"beam", [](const Enemy&) { return fireBeam(10, 10); }},
        {"boss shot", [](const Enemy& e) { return fireBossShot(e, 0, 1, 1); }},
        {"boss volley", [](const Enemy& e) { return fireBossVolley(e, 0, 1, 1, 2); }},
    };
    for (const Row& r : rows) {
        ClearEnemyBullets();
        // Comparing with i also proves that slots are handed out from the lowest upwards, not just
        // that there is room for kCount.
        for (int i = 0; i < kCount; ++i) ASSERT_EQ(r.fire(enemy), i) << r.name;
        // A copy, not a reference, so that a refused shot overwriting the last slot would show up
        // below.
        const Bullet last = bullets[99];
        EXPECT_EQ(r.fire(enemy), kNone) << r.name;
        EXPECT_EQ(activeBullets(), kCount) << r.name;
        EXPECT_EQ(bullets[99].x, last.x) << r.name;
        bullets[40].active = 0;
        EXPECT_EQ(r.fire(enemy), 40) << r.name;  // the lowest free slot
        // Rockets are left out because turnDelay times their steering; the other kinds must come
        // out with the same 1.0 that clearing gives a slot.
        if (bullets[40].kind != Kind::Rocket) {
            EXPECT_FLOAT_EQ(bullets[40].turnDelay, 1.0f) << r.name;
        }
    }
}

TEST_F(BulletsTest, PlainShotsAreScaledOnceAndDriftOnlyWhereAllowed) {
    Game::difficulty.bulletSpeed = 4;
    Game::speedScale = 0.5f;
    struct Row {
        const char* name;
        int mode;
        bool driftingLevel, fastLevel, drift;
        float vx;  // the caller's
        float enemyX;
        // Drift is random, so rows give a range. It leans towards the ship at x 380, and an enemy
        // at exactly 380 drifts to the right.
        float vxMin, vxMax;  // of the bullet
        float vy;
    };
    const Row rows[] = {
        {"straight", 0, false, false, false, 0.3f, 200, 0.15f, 0.15f, 2},
        {"drift asked, level without drift", 0, false, false, true, 0.3f, 200, 0, 0, 2},
        {"drifting level, enemy left of the ship", 0, true, false, true, 0, 200, 0, 0.75f, 2},
        {"drifting level, enemy right of the ship", 0, true, false, true, 0, 500, -0.75f, 0, 2},
        {"time trial drifts", 6, false, false, true, 0, 380, 0, 0.75f, 2},
        {"faster shots", 0, false, true, false, 0, 200, 0, 0, 2.5f},
    };
    for (const Row& r : rows) {
        // Several seeds sample the random drift; one draw could fall inside the limits by luck.
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            RandomSeed(seed);
            ClearEnemyBullets();
            Game::mode = r.mode;
            Level::driftingShots = r.driftingLevel;
            Level::fastShots = r.fastLevel;
            enemy.x = r.enemyX;
            const Bullet& b = bullets[fire(enemy, ship(), r.drift, r.vx)];
            EXPECT_GE(b.vx, r.vxMin - 1e-6f) << r.name;
            EXPECT_LE(b.vx, r.vxMax + 1e-6f) << r.name;
            EXPECT_FLOAT_EQ(b.vy, r.vy) << r.name;
            // Plain shots leave from a fixed offset of (13, 16) to the enemy's position, hence 100
            // + 16 = 116 for y.
            EXPECT_FLOAT_EQ(b.x, r.enemyX + 13) << r.name;
            EXPECT_FLOAT_EQ(b.y, 116) << r.name;
        }
    }
    // Moving adds the velocity as fired, not scaled again.
    ClearEnemyBullets();
    Game::mode = 0;
    Level::driftingShots = Level::fastShots = false;
    // Still at scale 0.5, so vy is stored as 2 and one update goes from 116 to 118. Scaling again
    // while moving would stop at 117.
    Bullet& b = bullets[fire(enemy, ship(), false, 0.3f)];
    UpdateEnemyBullets();
    EXPECT_FLOAT_EQ(b.y, 118);
    EXPECT_TRUE(Level::enemiesFired);
}

// Checks that the inclusive bounds set up on the enemy become an offset and a size, and that each
// kind picks its own group of four.
TEST_F(BulletsTest, ShotBoxesComeFromTheMaskBoundsOfTheirCells) {
    const Bullet& plain = bullets[fire(enemy, ship(), false, 0)];
    EXPECT_EQ(plain.kind, Kind::Plain);
    EXPECT_EQ(plain.hitBox[0], 12);
    EXPECT_EQ(plain.hitBox[1], 10);
    EXPECT_EQ(plain.hitBox[2], 8);
    EXPECT_EQ(plain.hitBox[3], 12);
    EXPECT_EQ(plain.sheet, &alienSheet);
    EXPECT_EQ(plain.maskSheet, &alienMask);
    // Aimed shots start 32 right of and 25 below the enemy's position. Their box is 26 by 26, from
    // 27 - 2 + 1 and 28 - 3 + 1.
    const Bullet& aimed = bullets[fireAimed(enemy, 2, 3)];
    EXPECT_EQ(aimed.kind, Kind::Aimed);
    EXPECT_FLOAT_EQ(aimed.x, 232);
    EXPECT_FLOAT_EQ(aimed.y, 125);
    EXPECT_EQ(aimed.hitBox[0], 2);
    EXPECT_EQ(aimed.hitBox[1], 3);
    EXPECT_EQ(aimed.hitBox[2], 26);
    EXPECT_EQ(aimed.hitBox[3], 26);
}

// A shot adds its gun's offset to the boss position, while a volley adds its group's offset and a
// further 48 downwards.
TEST_F(BulletsTest, BossBulletsStartFromTheirGunsAndGroups) {
    Enemy boss{};
    boss.x = 300;
    boss.y = 40;
    boss.specialPoints.kind[0].x[3] = 25;
    boss.specialPoints.kind[0].y[3] = 70;
    boss.specialPoints.kind[0].x[0] = 99;  // gun 10 takes no offset, not gun 0's
    Level::current.groups[2].x = -60;
    Level::current.groups[2].y = 12;
    Game::speedScale = 0.5f;
    // Gun 3 gives 300 + 25 = 325 and 40 + 70 = 110. The velocity (2, 4) is halved by the speed
    // scale.
    const Bullet& shot = bullets[fireBossShot(boss, 3, 2, 4)];
    EXPECT_FLOAT_EQ(shot.x, 325);
    EXPECT_FLOAT_EQ(shot.y, 110);
    EXPECT_FLOAT_EQ(shot.vx, 1);
    EXPECT_FLOAT_EQ(shot.vy, 2);
    EXPECT_EQ(shot.sheet, &bossSheet);
    EXPECT_EQ(shot.hitBox[0], 8);
    EXPECT_EQ(shot.hitBox[2], 16);
    const Bullet& unarmed = bullets[fireBossShot(boss, 10, 0, 0)];
    EXPECT_FLOAT_EQ(unarmed.x, 300);
    // Here the velocity is a direction times a speed times the scale: 0.6 * 5 * 0.5 = 1.5 and 0.8
    // * 5 * 0.5 = 2.
    const Bullet& volley = bullets[fireBossVolley(boss, 2, 0.6f, 0.8f, 5)];
    EXPECT_FLOAT_EQ(volley.x, 240);
    EXPECT_FLOAT_EQ(volley.y, 40 + 12 + 48);
    EXPECT_FLOAT_EQ(volley.vx, 1.5f);
    EXPECT_FLOAT_EQ(volley.vy, 2);
    EXPECT_EQ(volley.hitBox[0], 4);
    EXPECT_EQ(volley.hitBox[3], 24);
    // SetUp and TearDown do not touch the level's groups, so the offset is removed here to keep it
    // out of later tests.
    Level::current.groups[2] = Level::Group{};
}

// The limits are not symmetrical, as a bullet's position is its top-left corner. Going down it
// lives at 598 and ends at 602; going up it lives at -32, when a 32-pixel cell has just gone, and
// ends at -36.
TEST_F(BulletsTest, BulletsEndWhenTheyLeaveTheScreenOnAnySide) {
    struct Row {
        const char* name;
        float x, y, vx, vy;
        int framesAlive;  // updates after which it is still in play; the next one ends it
    };
    const Row rows[] = {
        {"down past the bottom", 100, 590, 0, 4, 2},
        {"up past the top", 100, -20, 0, -4, 3},
        {"left past the edge", -20, 300, -4, 0, 3},
        {"right past the edge", 790, 300, 4, 0, 2},
    };
    for (const Row& r : rows) {
        ClearEnemyBullets();
        Bullet& b = bullets[fireAimed(enemy, 0, 0)];
        b.x = r.x, b.y = r.y, b.vx = r.vx, b.vy = r.vy;
        for (int i = 0; i < r.framesAlive; ++i) UpdateEnemyBullets();
        EXPECT_TRUE(b.active) << r.name;
        UpdateEnemyBullets();
        EXPECT_FALSE(b.active) << r.name;
    }
    // A volley fired from above the screen flies into it and is kept.
    Bullet& b = bullets[fireBossVolley(enemy, 0, 0, 1, 4)];
    // This is well beyond the -32 where the upward shot was still alive, yet the volley must
    // survive. Thirty updates at 4 a step bring it to -100 + 120 = 20.
    b.y = -100;
    for (int i = 0; i < 30; ++i) UpdateEnemyBullets();
    EXPECT_TRUE(b.active);
    EXPECT_FLOAT_EQ(b.y, 20);
}

// Covers two kinds of animation: a two-state blink for plain shots and a looping frame count for
// boss bullets.
TEST_F(BulletsTest, ShotsBlinkEveryOtherStepAndBossBulletsAnimate) {
    Bullet& b = bullets[fire(enemy, ship(), false, 0)];
    // Slots start with differing phases, so it is fixed here to make the sequence predictable. The
    // flips then fall on the second, fourth and sixth updates.
    b.phase = 0;
    std::vector<int> phases;
    for (int i = 0; i < 6; ++i) {
        UpdateEnemyBullets();
        phases.push_back(int(b.phase));
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 0, 0, 1}));

    struct Row {
        const char* name;
        bool volley;
        int frames;
    };
    for (const Row& r : {Row{"volley", true, 6}, Row{"shot", false, 4}}) {
        ClearEnemyBullets();
        // Zero speed keeps the bullet on screen while its frames are counted. Gun 10 adds no
        // offset, so no boss data is needed.
        Bullet& c = r.volley ? bullets[fireBossVolley(enemy, 0, 0, 0, 0)]
                             : bullets[fireBossShot(enemy, 10, 0, 0)];
        c.y = 300;
        c.frameDelay = c.frameWait = 0;  // one frame per step
        std::vector<int> frames, want;
        for (int i = 0; i < r.frames; ++i) {
            UpdateEnemyBullets();
            frames.push_back(c.frame);
            want.push_back((i + 1) % r.frames);  // back to 0 after the last frame
        }
        EXPECT_EQ(frames, want) << r.name;
    }
}

// A beam has no pixel mask, only its 64 by 70 box, and its life is counted in updates: it stays
// put for four and the fifth removes it.
TEST_F(BulletsTest, ABeamStandsForFourStepsThenVanishes) {
    Bullet& b = bullets[fireBeam(300, 130)];
    EXPECT_EQ(b.hitmask, nullptr);
    EXPECT_EQ(b.hitBox[2], 64);
    EXPECT_EQ(b.hitBox[3], 70);
    for (int i = 0; i < 4; ++i) UpdateEnemyBullets();
    EXPECT_TRUE(b.active);
    EXPECT_FLOAT_EQ(b.x, 300);
    EXPECT_FLOAT_EQ(b.y, 130);
    UpdateEnemyBullets();
    EXPECT_FALSE(b.active);
}

// A non-zero scroll on the ship replaces the bullets' own motion. Both move by scrollSpeed *
// speedScale = 6 * 0.5 = 3, so the aimed shot's sideways speed of 3 leaves x at 232.
TEST_F(BulletsTest, DuringTheWarpBulletsOnlyScrollDown) {
    Bullet& b = bullets[fireAimed(enemy, 3, 1)];
    Bullet& r = steadyRocket(500, 100);
    // Taken before the update to show that a rocket's life does not run down while scrolling.
    const float life = r.life;
    ship().scroll = 10;
    ship().scrollSpeed = 6;
    Game::speedScale = 0.5f;
    UpdateEnemyBullets();
    EXPECT_FLOAT_EQ(b.x, 232);
    EXPECT_FLOAT_EQ(b.y, 128);
    EXPECT_FLOAT_EQ(r.y, 103);
    EXPECT_FLOAT_EQ(r.life, life);
}

// Headings run from 1 to 32 clockwise with 1 pointing up, so the launch heading 17 is straight
// down. Ten updates at speed 3 move it 30 down with x unchanged, and the eleventh ends it with one
// explosion.
TEST_F(BulletsTest, RocketsLiveTheirLifeAnywhereThenExplode) {
    Game::difficulty.rocketLifeMin = 10;
    Game::difficulty.rocketLifeRandom = 0;
    Game::difficulty.rocketSpeedMin = Game::difficulty.rocketSpeedMax = 3;
    Bullet& b = bullets[fireRocket(enemy)];
    EXPECT_EQ(b.kind, Kind::Rocket);
    EXPECT_EQ(b.heading, 17);
    EXPECT_FLOAT_EQ(b.x, 232);
    EXPECT_FLOAT_EQ(b.y, 125);
    EXPECT_FLOAT_EQ(b.life, 10);
    EXPECT_EQ(b.hitmask, Gfx::rocketHitmask);
    EXPECT_EQ(b.maskStride, 768);
    b.x = 900;         // off the screen: only its life ends it
    ship().lives = 0;  // no target: it flies straight
    for (int i = 0; i < 10; ++i) UpdateEnemyBullets();
    EXPECT_TRUE(b.active);
    EXPECT_FLOAT_EQ(b.y, 125 + 30);
    EXPECT_FLOAT_EQ(b.x, 900);
    UpdateEnemyBullets();
    EXPECT_FALSE(b.active);
    int explosions = 0;
    for (const auto& e : Effects::explosions) explosions += e.active;
    EXPECT_EQ(explosions, 1);
}

// The wanted heading depends on the quadrant the ship is in, not on the exact angle: 5, 13, 21 and
// 29 are the four diagonals. From 17 the rocket takes the shorter way round, so 16 or 18 comes
// first.
TEST_F(BulletsTest, RocketsTurnOneStepPerDecisionTowardsTheShipsQuadrant) {
    // Without wandering, each turn is a pure chase decision.
    Game::difficulty.rocketWanderChance = 0;
    struct Row {
        const char* name;
        float shipX, shipY;
        int first;  // heading after one decision from 17
        int wanted;
    };
    const Row rows[] = {
        {"right and above", 500, 100, 16, 5},
        {"right and below", 500, 500, 16, 13},
        {"left and below", 300, 500, 18, 21},
        {"left and above", 300, 100, 18, 29},
    };
    for (const Row& r : rows) {
        ClearEnemyBullets();
        ship().x = r.shipX;
        ship().y = r.shipY;
        Bullet& b = steadyRocket(400, 300);
        UpdateEnemyBullets();
        EXPECT_EQ(b.heading, r.first) << r.name;
        int previous = b.heading;
        for (int i = 0; i < 40; ++i) {
            UpdateEnemyBullets();
            // Adding 32 before the remainder keeps it from going negative. A result of 1 is one
            // step clockwise, 31 one step back, and a crossing between 32 and 1 still counts as a
            // single step.
            const int d = (b.heading - previous + 32) % 32;
            EXPECT_TRUE(d == 0 || d == 1 || d == 31) << r.name;
            previous = b.heading;
        }
        EXPECT_EQ(b.heading, r.wanted) << r.name;
    }
}

// A ship at the same height gives the rocket no diagonal to settle on. Fifteen single steps take
// it from 17 to 32, and from there it goes back and forth across the wrap.
TEST_F(BulletsTest, ARocketLevelWithTheShipSwingsBetweenHeadings32And1) {
    Game::difficulty.rocketWanderChance = 0;
    ship().x = 100;
    ship().y = 300;
    Bullet& b = steadyRocket(400, 300);
    for (int i = 0; i < 15; ++i) UpdateEnemyBullets();
    EXPECT_EQ(b.heading, 32);
    std::vector<int> headings;
    for (int i = 0; i < 4; ++i) {
        UpdateEnemyBullets();
        headings.push_back(b.heading);
    }
    EXPECT_EQ(headings, (std::vector<int>{1, 32, 1, 32}));
    // The aim can be 0, outside the 1 to 32 used for headings, so a change to the steering must
    // not treat it as a heading to reach.
    EXPECT_EQ(rocketAim(400, 300, 400, 100), 0);  // straight above
}

// Headings 21 and 5 are 16 steps apart both ways, so the direction is drawn at random. Over thirty
// seeds both neighbours of 21 have to appear.
TEST_F(BulletsTest, AHeadingOppositeTheWantedOneTurnsEitherWay) {
    Game::difficulty.rocketWanderChance = 0;
    ship().x = 500;
    ship().y = 100;  // wanted 5; 21 is as far one way as the other
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        RandomSeed(seed);
        ClearEnemyBullets();
        Bullet& b = steadyRocket(400, 300);
        // Set after firing, since launching a rocket gives it heading 17.
        b.heading = 21;
        UpdateEnemyBullets();
        seen.insert(b.heading);
    }
    EXPECT_EQ(seen, (std::set<int>{20, 22}));
}

// The upper end of the wander draw falls by the homing value: 102 - 25 = 77.
TEST_F(BulletsTest, HomingUpgradesNarrowTheWanderDrawAndDeadShipsAreNotChased) {
    Game::difficulty.rocketWanderChance = 40;
    struct Row {
        int homing;
        int hi;
    };
    for (const Row& r : {Row{0, 102}, Row{25, 77}}) {
        ClearEnemyBullets();
        ship().rocketHoming = r.homing;
        steadyRocket(400, 300);
        intDraws().clear();
        // Hooked up after the rocket is fired, so draws made at launch stay out of the log and the
        // first entry belongs to the steering decision.
        ResourcesHooks::randomTrace = traceInts;
        UpdateEnemyBullets();
        ResourcesHooks::randomTrace = nullptr;
        ASSERT_FALSE(intDraws().empty()) << r.homing;
        EXPECT_EQ(intDraws()[0], std::make_pair(0, r.hi)) << r.homing;
    }
    // A dying ship or one without lives is not chased: the heading stays.
    for (int dying : {1, 0}) {
        ClearEnemyBullets();
        ship().dying = dying;
        ship().lives = dying ? 3 : 0;
        ship().x = 100;
        Bullet& b = steadyRocket(400, 300);
        // The ship stands to the left, so a chase would turn the rocket to 18 at once. The wander
        // chance is still 40, so ten updates at 17 show that without a target it does not wander
        // either.
        for (int i = 0; i < 10; ++i) UpdateEnemyBullets();
        EXPECT_EQ(b.heading, 17) << dying;
    }
}

// The target is chosen at launch among the players with lives. Many seeds are needed to see both
// indices, and once player one has no lives only index 1 may appear.
TEST_F(BulletsTest, InTheTogetherModeRocketsChaseAShipWithLives) {
    Game::mode = Game::Mode::Together;
    Game::players[1].lives = 3;
    std::set<int> targets;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandomSeed(seed);
        ClearEnemyBullets();
        targets.insert(bullets[fireRocket(enemy)].target);
    }
    EXPECT_EQ(targets, (std::set<int>{0, 1}));
    ship().lives = 0;
    targets.clear();
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandomSeed(seed);
        ClearEnemyBullets();
        targets.insert(bullets[fireRocket(enemy)].target);
    }
    EXPECT_EQ(targets, (std::set<int>{1}));
}

// The division is on whole seconds: 24 / 5 gives 4 and so 4000 ms, while 4 / 5 gives 0, which sets
// the end of the shield to the current time.
TEST_F(BulletsTest, AnArmourHitGivesAShieldOfAFifthOfThePowerUpSeconds) {
    struct Row {
        int seconds;
        int shieldMs;
    };
    for (const Row& r : {Row{20, 4000}, Row{24, 4000}, Row{25, 5000}, Row{4, 0}}) {
        ClearEnemyBullets();
        // Debris would pile up over the rows, and each hit is expected to leave exactly 501
        // pieces.
        ClearDebris();
        ship().armour = 2;
        ship().shieldUntil = 0;
        ship().levelHitsTaken = 0;
        ship().powerupSeconds = r.seconds;
        // The 8 by 8 box lies wholly inside the ship's box, so the hit does not hinge on an edge.
        boxAt(390, 555);
        EnemyBulletsVsShip();
        EXPECT_EQ(ship().armour, 1) << r.seconds;
        EXPECT_EQ(ship().shieldUntil, 50000 + r.shieldMs) << r.seconds;
        EXPECT_EQ(ship().levelHitsTaken, 1) << r.seconds;
        EXPECT_EQ(ship().dying, 0) << r.seconds;
        EXPECT_EQ(Effects::debrisCount, 501) << r.seconds;
        EXPECT_EQ(activeBullets(), 0) << r.seconds;
    }
}

// The first bullet sets the ship dying, yet the second is still removed in the same call and does
// not cost another ship. A ship that is dying before the call, in contrast, lets bullets through.
TEST_F(BulletsTest, WithoutArmourTheShipIsLostOnceForTwoBullets) {
    ship().scoopUntil = ship().mirrorUntil = ship().drunkUntil = 0;
    ship().scoopUntil = 60000;
    ship().drunkUntil = 61000;
    boxAt(390, 555);
    boxAt(400, 560);
    EnemyBulletsVsShip();
    EXPECT_EQ(activeBullets(), 0);  // both removed
    EXPECT_EQ(ship().dying, 1);
    EXPECT_EQ(ship().respawnAt, 53000);
    EXPECT_EQ(ship().levelShipsLost, 1);
    EXPECT_EQ(ship().scoopUntil, 0);
    EXPECT_EQ(ship().drunkUntil, 0);
    EXPECT_EQ(Level::hitsTally, 52);
    EXPECT_EQ(ship().lives, 3);  // the respawn takes the life
    // Two bullets against armour cost one unit.
    ship() = Player{};
    ship().x = 380, ship().y = 550, ship().lives = 3, ship().armour = 2;
    boxAt(390, 555);
    boxAt(400, 560);
    EnemyBulletsVsShip();
    EXPECT_EQ(ship().armour, 1);
    EXPECT_EQ(activeBullets(), 0);
}

// Each row has a single reason for the ship to be out of reach. The bullet must stay in play and
// the one unit of armour must remain.
TEST_F(BulletsTest, ShieldedDyingOrLostShipsLetBulletsThrough) {
    struct Row {
        const char* name;
        int shieldUntil, dying, lives;
    };
    const Row rows[] = {{"shield", 52000, 0, 3}, {"dying", 0, 1, 3}, {"no lives", 0, 0, 0}};
    for (const Row& r : rows) {
        ClearEnemyBullets();
        ship().shieldUntil = r.shieldUntil;
        ship().dying = r.dying;
        ship().lives = r.lives;
        ship().armour = 1;
        boxAt(390, 555);
        EnemyBulletsVsShip();
        EXPECT_EQ(activeBullets(), 1) << r.name;
        EXPECT_EQ(ship().armour, 1) << r.name;
    }
}

// Touching edges do not count as overlap: a box at 372 with width 8 ends at 380, where the ship
// starts, and misses; at 373 it shares one column and hits.
TEST_F(BulletsTest, BoxesMustOverlapStrictly) {
    struct Row {
        const char* name;
        float x, y;
        bool hit;
    };
    // The ship's box is (380, 550)-(420, 577); the bullet's is 8 x 8.
    const Row rows[] = {
        {"touching the left edge", 372, 560, false},  {"one pixel in on the left", 373, 560, true},
        {"touching the right edge", 420, 560, false}, {"one pixel in on the right", 419, 560, true},
        {"touching the top", 400, 542, false},        {"touching the bottom", 400, 577, false},
    };
    for (const Row& r : rows) {
        ClearEnemyBullets();
        // Restored for each row, since a hit uses up the armour and may start a shield that would
        // hide the next one.
        ship().armour = 1;
        ship().shieldUntil = 0;
        boxAt(r.x, r.y);
        EnemyBulletsVsShip();
        EXPECT_EQ(ship().armour == 0, r.hit) << r.name;
    }
}

// A settled side ship is lost both to bullets in its own range beside the ship and to bullets on
// the ship itself. With both present the left one goes first; one still flying in takes no hit in
// its range.
TEST_F(BulletsTest, SideShipsTakeTheHitsMeantForTheShip) {
    struct Row {
        const char* name;
        bool left, right, settled;
        float x;  // bullet box x (y inside the ship's rows)
        bool leftAfter, rightAfter;
        bool shipHit;
    };
    const Row rows[] = {
        {"bullet in the left ship's range", true, false, true, 350, false, false, false},
        {"bullet in the right ship's range", false, true, true, 440, false, false, false},
        {"left ship still flying in", true, false, false, 350, true, false, false},
        {"bullet on the ship: left ship instead", true, true, true, 398, false, true, false},
        {"bullet on the ship: right ship instead", false, true, true, 398, false, false, false},
        {"no side ship", false, false, true, 398, false, false, true},
    };
    for (const Row& r : rows) {
        ClearEnemyBullets();
        ClearEffects(true);
        ship().sideShipLeft = ship().sideShipRight = 0;
        ship().armour = 1;
        ship().shieldUntil = 0;
        for (Enemy& e : Enemies::enemies[0]) e = Enemy{};
        if (r.left) sideShip(false, 7, r.settled);
        if (r.right) sideShip(true, 9, r.settled);
        // Non-zero loop values stand for a playing sound, so the checks below can tell whether
        // removal stopped it.
        Sfx::enemyLoops[0][7] = r.left ? 3 : 0;  // a caught visitor's hum
        Sfx::enemyLoops[0][9] = r.right ? 4 : 0;
        boxAt(r.x, 560, 4, 4);
        EnemyBulletsVsShip();
        EXPECT_EQ(ship().sideShipLeft != 0, r.leftAfter) << r.name;
        EXPECT_EQ(ship().sideShipRight != 0, r.rightAfter) << r.name;
        // A destroyed side ship takes its loop sound with it.
        if (r.left) {
            EXPECT_EQ(Sfx::enemyLoops[0][7] != 0, r.leftAfter) << r.name;
        }
        if (r.right) {
            EXPECT_EQ(Sfx::enemyLoops[0][9] != 0, r.rightAfter) << r.name;
        }
        Sfx::enemyLoops[0][7] = Sfx::enemyLoops[0][9] = 0;
        if (r.left) {
            EXPECT_EQ(Enemies::enemies[0][7].active != 0, r.leftAfter) << r.name;
        }
        EXPECT_EQ(ship().armour == 0, r.shipHit) << r.name;
        // A bullet is used up exactly when something took the hit; for the side ship still flying
        // in it stays in play.
        const bool taken = (r.left && !r.leftAfter) || (r.right && !r.rightAfter) || r.shipHit;
        EXPECT_EQ(activeBullets(), taken ? 0 : 1) << r.name;
    }
}

TEST_F(BulletsTest, ThePixelTestReadsTheMaskWhereTheHitBoxLies) {
    // An alien sheet mask with pixels only in the plain bullet cell, columns
    // 12..19 and rows 10..21 of the cell at (480, 0); a solid ship mask.
    HitMask sheetMask(576 * 96, 0);
    for (int y = 10; y <= 21; ++y)
        for (int x = 492; x <= 499; ++x) sheetMask[y * 576 + x] = 1;
    HitMask shipMask(440 * 27, 1);
    // The mask goes on the enemy before firing, because the collision check is given no enemy and
    // works from what the bullet took at launch.
    enemy.hitmask = &sheetMask;
    enemy.maskStride = 576;
    enemy.maskHeight = 96;
    ship().hitmask = &shipMask;
    ship().maskWidth = 440;
    ship().maskHeight = 27;
    // Picks one 40 by 27 cell of the 440-wide ship mask, the same size as the ship's box.
    ship().srcRect[0] = 200, ship().srcRect[1] = 0, ship().srcRect[2] = 240, ship().srcRect[3] = 27;
    Settings::setInt(Settings::collisionDetection, 1);
    struct Row {
        const char* name;
        float y;
        bool hit;
    };
    // The box spans y + 10 .. y + 22; the ship's top is 550.
    const Row rows[] = {{"box five rows into the ship", 535, true},
                        {"cell over the ship, box above it", 525, false}};
    for (const Row& r : rows) {
        ClearEnemyBullets();
        ship().armour = 1;
        ship().shieldUntil = 0;
        Bullet& b = bullets[fire(enemy, ship(), false, 0)];
        // The box begins 12 columns into the cell, at 390. In the first row the overlap starts at
        // cell row 550 - 535 = 15, where the mask is set; reading from the cell's corner without
        // the box offset would find empty columns and miss.
        b.x = 378;
        b.y = r.y;
        b.vy = 0;
        EnemyBulletsVsShip();
        EXPECT_EQ(ship().armour == 0, r.hit) << r.name;
    }
    ship().hitmask = nullptr;
}

// Rockets leave a kind, position and box in thirty slots, so stale values would show. Phases are
// the exception to a uniform reset: both values must occur across the pool, which keeps shots from
// blinking in step.
TEST_F(BulletsTest, ClearingEmptiesEverySlot) {
    for (int i = 0; i < 30; ++i) fireRocket(enemy);
    ClearEnemyBullets();
    std::set<int> phases;
    for (const Bullet& b : bullets) {
        EXPECT_FALSE(b.active);
        EXPECT_EQ(b.kind, Kind::Plain);
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.hitBox[2], 0);
        EXPECT_FLOAT_EQ(b.turnDelay, 1.0f);
        phases.insert(int(b.phase));
    }
    EXPECT_EQ(phases, (std::set<int>{0, 1}));
}

// Sets a phase, heading or frame by hand and checks the source cell each leads to. The rocket's is
// (9 - 1) * 24 = 192 across and 2 * 24 = 48 down; the boss shot's column is 3 * 32 = 96.
TEST_F(BulletsTest, EachKindDrawsItsCell) {
    Render::clipLeft = 0, Render::clipTop = 0, Render::clipRight = 800, Render::clipBottom = 600;
    Bullet& plain = bullets[fire(enemy, ship(), false, 0)];
    plain.phase = 1;
    Bullet& aimed = bullets[fireAimed(enemy, 0, 0)];
    aimed.phase = 0;
    Bullet& rocket = bullets[fireRocket(enemy)];
    rocket.heading = 9;
    rocket.frame = 2;
    Bullet& volley = bullets[fireBossVolley(enemy, 0, 0, 0, 0)];
    volley.frame = 4;
    Bullet& shot = bullets[fireBossShot(enemy, 10, 0, 0)];
    shot.frame = 3;
    fireBeam(100, 200);
    RecordedDraws::Recorder rec;
    DrawEnemyBullets();
    const auto draws = rec.take();
    // Stops the test on a wrong count, since the loop below indexes six draws. They come in slot
    // order, which is firing order here.
    ASSERT_EQ(draws.size(), 6u);
    struct Cell {
        Graphic* g;
        int sx, sy, w, h;
    };
    const Cell want[] = {
        {&alienSheet, 480, 32, 32, 32},  {&alienSheet, 448, 0, 32, 32},
        {&rocketSheet, 192, 48, 24, 24}, {&bossSheet, 544, 32, 32, 32},
        {&bossSheet, 96, 64, 32, 32},    {&beamSheet, 0, 0, 64, 70},
    };
    const Bullet* order[] = {&plain, &aimed, &rocket, &volley, &shot};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(draws[i].g, want[i].g) << i;
        EXPECT_EQ(int(draws[i].sx1), want[i].sx) << i;
        EXPECT_EQ(int(draws[i].sy1), want[i].sy) << i;
        EXPECT_EQ(int(draws[i].sx2 - draws[i].sx1), want[i].w) << i;
        EXPECT_EQ(int(draws[i].sy2 - draws[i].sy1), want[i].h) << i;
        // The beam has no entry in order, so the stored source rectangle is compared for the first
        // five.
        if (i < 5) {
            EXPECT_EQ(order[i]->srcRect[0], want[i].sx) << i;  // kept for the pixel test
            EXPECT_EQ(order[i]->srcRect[1], want[i].sy) << i;
        }
    }
}

// No update runs between the draws, so drawing itself moves the flash on. The cycle is four draws
// long: one sheet, nothing, the other sheet, nothing.
TEST_F(BulletsTest, TheBrightStyleFlashesBetweenSheetAndMask) {
    bright = true;
    fire(enemy, ship(), false, 0);
    RecordedDraws::Recorder rec;
    std::vector<Graphic*> drawn;
    for (int i = 0; i < 6; ++i) {
        DrawEnemyBullets();
        const auto draws = rec.take();
        drawn.push_back(draws.empty() ? nullptr : draws[0].g);
    }
    // Shown every other frame, alternately from the mask and the sheet.
    EXPECT_EQ(drawn[1], nullptr);
    EXPECT_EQ(drawn[3], nullptr);
    EXPECT_EQ(drawn[5], nullptr);
    ASSERT_NE(drawn[0], nullptr);
    ASSERT_NE(drawn[2], nullptr);
    // Which of the two comes first is left open; what counts is that they alternate.
    EXPECT_NE(drawn[0], drawn[2]);
    EXPECT_EQ(drawn[0], drawn[4]);
    EXPECT_TRUE(drawn[0] == &alienSheet || drawn[0] == &alienMask);
    EXPECT_TRUE(drawn[2] == &alienSheet || drawn[2] == &alienMask);
}

TEST_F(BulletsTest, WithFlaresOnBeamsAreOneWideningGlowPerFrame) {
    Graphic streak;
    Graphic* saved = Gfx::flareStreakGuard;
    Gfx::flareStreakGuard = &streak;
    Settings::setInt(Settings::flareEffects, 1);
    fireBeam(100, 200);
    // Placed 70 below the first, one beam height, so the two form an unbroken column.
    fireBeam(100, 270);
    RecordedDraws::Recorder rec;
    DrawEnemyBullets();
    const auto draws = rec.take();
    ASSERT_EQ(draws.size(), 2u);
    // The widening is random, so it is worked back from the first draw: the left edge is 100 - 48
    // - r. Later checks use the same r for both beams, since a differing value would leave a step
    // in the column.
    const float r = 52 - draws[0].x1;  // x - 48 - r
    EXPECT_GE(r, 0);
    EXPECT_LT(r, 32);
    for (const auto& d : draws) {
        EXPECT_EQ(d.layer, Layers::LayerId::RotatedLow);
        EXPECT_FLOAT_EQ(d.x1, 52 - r);
        // The right edge is 100 + 64 + 48 + r, so the glow grows evenly on both sides while its
        // height stays 70. A wider glow is also fainter, by one alpha level per whole pixel of r.
        EXPECT_FLOAT_EQ(d.x2, 212 + r);
        EXPECT_FLOAT_EQ(d.y2 - d.y1, 70);
        EXPECT_EQ(d.a, 255 - int(r));
        EXPECT_EQ(d.gr, 255);
    }
    Gfx::flareStreakGuard = saved;
}

}  // namespace
