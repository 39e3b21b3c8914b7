// Pixel collisions, score awards, kills and the wave-clear rules.
#include "play/hits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/enemies.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/player.h"
#include "play/shots.h"
#include "game/profile_slot.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

// A sheet of 8 x 4 mask bytes holding two 4 x 4 frames side by side; rows
// are given top down as strings, '#' solid.
HitMask sheet(const std::vector<std::string>& rows) {
    // The rows are joined in order into one byte per pixel, so sheet pixel (x, y) is byte y * 8 +
    // x. The '#' at column 4 of row 3 in kRows, for instance, is byte 28.
    HitMask m;
    for (const std::string& r : rows) {
        for (char c : r) {
            m.push_back(c == '#' ? 1 : 0);
        }
    }
    return m;
}

// With one side solid everywhere, a result depends on the boxes, the tested area and the other
// side's mask alone.
const HitMask kSolid = sheet({"########", "########", "########", "########"});
// Frame 1 (columns 4..7) is solid only in its bottom row, frame 0 only in
// its second row.
const HitMask kRows = sheet({"........", "####....", "........", "....####"});
// Frame 0 is solid only in its last column, frame 1 only in its second.
const HitMask kCols = sheet({"...#.#..", "...#.#..", "...#.#..", "...#.#.."});
const HitMask kEmpty;
// Source rectangles are left, top, right, bottom in sheet pixels, with right and bottom exclusive:
// kFrame1 covers columns 4 to 7 of rows 0 to 3.
constexpr int kFrame0[4] = {0, 0, 4, 4};
constexpr int kFrame1[4] = {4, 0, 8, 4};
// Row 4 starts at byte 4 * 8 = 32, exactly where the 32-byte mask ends, while row -4 of the next
// rectangle would start at byte -32.
constexpr int kBelowSheet[4] = {0, 4, 4, 8};
constexpr int kAboveSheet[4] = {0, -4, 4, 0};

// One call of masksTouch. A's source rectangle, stride and height stay the same in all rows; B's
// vary.
struct TouchCase {
    const char* name;
    int ax, ay;  // A's 4 x 4 box on screen
    int bx, by;  // B's 4 x 4 box on screen
    // Held as pointers so that a row can pass null as well as an empty mask; both count as a hit,
    // even for boxes that lie apart.
    const HitMask* maskA;
    const HitMask* maskB;
    const int* rectB;
    // These describe B's whole sheet, not its frame. The row past the mask's end gives height 9,
    // so its rectangle down to row 8 fits the stated height and the mask's length has to reject
    // it.
    int strideB, heightB;
    int detail;
    bool touch;
};

// The last row and column of an overlap are left out of the test. Boxes at 0 and 2 share pixels 2
// and 3 each way, which leaves pixel (2, 2) to touch; an overlap one pixel wide or high leaves
// nothing.
TEST(HitsMasksTouch, Table) {
    const TouchCase cases[] = {
        {"full overlap", 0, 0, 0, 0, &kSolid, &kSolid, kFrame0, 8, 4, 1, true},
        {"two-pixel overlap", 0, 0, 2, 2, &kSolid, &kSolid, kFrame0, 8, 4, 1, true},
        {"one-pixel-wide overlap", 0, 0, 3, 0, &kSolid, &kSolid, kFrame0, 8, 4, 1, false},
        {"one-pixel-high overlap", 0, 0, 0, 3, &kSolid, &kSolid, kFrame0, 8, 4, 1, false},
        {"no overlap at all", 0, 0, 10, 10, &kSolid, &kSolid, kFrame0, 8, 4, 1, false},
        // B one row up: its frame-1 bottom row is the overlap's last row,
        // which is never tested; likewise its frame-0 last column.
        {"touch only in the last row", 0, 0, 0, -1, &kSolid, &kRows, kFrame1, 8, 4, 1, false},
        {"touch only in the last column", 0, 0, -1, 0, &kSolid, &kCols, kFrame0, 8, 4, 1, false},
        {"touch in a tested column", 0, 0, -1, 0, &kSolid, &kCols, kFrame1, 8, 4, 1, true},
        // B two rows up: frame 0's second row is the overlap's first row.
        {"touch in a tested row", 0, 2, 0, 1, &kSolid, &kRows, kFrame0, 8, 4, 1, true},
        {"empty mask hits", 0, 0, 10, 10, &kSolid, &kEmpty, kFrame0, 8, 4, 1, true},
        {"null mask hits", 0, 0, 10, 10, nullptr, &kSolid, kFrame0, 8, 4, 1, true},
        {"detail 0 hits", 0, 0, 10, 10, &kSolid, &kRows, kFrame0, 8, 4, 0, true},
        // The frame lies outside the mask's bytes: they are skipped, not read.
        {"rows past the mask's end", 0, 0, 0, 0, &kSolid, &kSolid, kBelowSheet, 8, 9, 1, false},
        {"rows before the mask's start", 0, 0, 0, 0, &kSolid, &kSolid, kAboveSheet, 8, 4, 1, false},
        // The overlap would run below the sheet's height.
        {"overlap past the sheet height", 0, 0, 0, 0, &kSolid, &kSolid, kFrame0, 8, 1, 1, false},
    };
    for (const TouchCase& c : cases) {
        // Each box goes in as two corners, hence the + 4. After the two source rectangles come
        // both strides, then both heights; the bare 8 and 4 are A's.
        const bool got = Hits::masksTouch(c.ax, c.ay, c.ax + 4, c.ay + 4, c.bx, c.by, c.bx + 4,
                                          c.by + 4, c.maskA, c.maskB, kFrame0, c.rectB, 8,
                                          c.strideB, 4, c.heightB, c.detail);
        EXPECT_EQ(got, c.touch) << c.name;
    }
}

// Both calls share boxes and masks and differ in B's source rectangle alone, so the change of
// result must come from the frame chosen.
TEST(HitsMasksTouch, SourceRectangleSelectsTheFrame) {
    // Frame 0 of kRows has only its second row; frame 1 only its last row.
    // A box overlapping rows 0..2 fully sees frame 0's row but not frame 1's.
    EXPECT_TRUE(
        Hits::masksTouch(0, 0, 4, 4, 0, 0, 4, 4, &kSolid, &kRows, kFrame0, kFrame0, 8, 8, 4, 4, 1));
    EXPECT_FALSE(
        Hits::masksTouch(0, 0, 4, 4, 0, 0, 4, 4, &kSolid, &kRows, kFrame0, kFrame1, 8, 8, 4, 4, 1));
}

// ---- Scoring, kills and the wave ----

using Enemies::enemies;
namespace St = Enemies::State;

// The code under test works on global tables, so SetUp puts a known world into them. Table tests
// call SetUp again for each row, before they set anything of their own, since it would overwrite
// their values. A global that SetUp does not cover has to be put back by the test that changes it.
class HitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random draws behind a kill repeat from run to run.
        RandomSeed(7);
        for (auto& table : enemies)
            for (Enemy& e : table) e = Enemy{};
        for (auto& row : Enemies::alienIndex)
            for (int16_t& k : row) k = 0;
        for (Shot& s : Shots::shots) s = Shot{};
        for (int i = 0; i < 4; ++i) {
            Game::players[i] = Player{};
            // The tractor beam tests measure from this height: an alien at y 500 is within the
            // cone, one at 400 is too high.
            Game::players[i].y = 550;
            Game::players[i].lives = 3;
            // Large enough that a few kills do not clear the wave; tests about clearing set a
            // smaller total.
            Game::players[i].waveTotal = 100;
            // The first completed id set pays this amount, and each completed set doubles it for
            // the next.
            Game::players[i].idBonus = 2000;
            Game::scoreMultiplier[i] = 1;
        }
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        // Far enough from zero that times in the past, such as now - 45001, stay positive when
        // stored unsigned.
        Game::now = 100000;
        ProfileSlot::current = -1;
        Game::showDemo = false;
        Game::difficulty = Game::difficultyFor(1);
        Game::difficulty.dropOdds = 1000000;  // no drops in the way
        // Attack and shoot chances fall with each kill but stop at these floors; 1 leaves room to
        // see the full steps before the stop.
        Game::difficulty.attackChanceFloor = 1;
        Game::difficulty.shootRateFloor = 1;
        // A used rocket keeps the no-rocket reward out of the scores. This matters where a test
        // clears the wave in passing, as 141 kills against a total of 100 do in the escort test.
        Level::rocketUsed = true;
        Level::enemiesFired = false;
        // The wait for a wave without drawn enemies starts from zero here, so it cannot clear the
        // wave in tests about other rules.
        Level::lastEnemyDrawnAt = uint32_t(Game::now);
        for (int i = 0; i < Level::kSetCount; ++i)
            Level::groupKills[i] = Level::groupMembers[i] = Level::idKills[i] =
                Level::idMembers[i] = 0;
        Enemies::idleFrames = 0;
        Settings::setInt(Settings::collisionDetection, 1);
        Hits::hitCount = 0;
        Hits::resetThrottles();
    }
    static Player& p() { return Game::players[0]; }
    // Fills a slot of table 0 in place and returns a reference into the global table, so a test
    // can set further fields before the call and read the outcome after it. Fields not set here
    // keep what the slot already held, which after SetUp is the cleared state.
    static Enemy& enemy(int slot, int state, float x, float y, float hitPoints = 10) {
        Enemy& e = enemies[0][slot];
        e.active = 1;
        e.state = state;
        e.x = x;
        e.y = y;
        e.hitRect[2] = e.hitRect[3] = 32;
        e.hitPoints = e.maxHitPoints = hitPoints;
        // -1 stands for no leader. Zero would not do, because slot 0 is a valid leader.
        e.escortOf = -1;
        e.attackChance = 500;
        e.shootRate = 500;
        return e;
    }
    // A 4 x 4 shot at (x, y); the weapons mask is missing, so boxes decide.
    static Shot& shot(int slot, float x, float y, float damage, bool beam = false) {
        // Like enemy(), this writes straight into the global table; calling it again with the slot
        // of a spent shot reloads that slot.
        Shot& s = Shots::shots[slot];
        s.active = 1;
        s.owner = 0;
        s.damage = damage;
        s.x = x;
        s.y = y;
        s.w = s.h = 4;
        s.beam = beam ? 1 : 0;
        s.cost = 1;
        s.linkA = s.linkB = -1;
        s.rocket.target = -1;
        // A spent shot lowers this count, so the helper has to raise it as firing would.
        p().shotsInFlight = int16_t(p().shotsInFlight + 1);
        return s;
    }
};

// An award of 250,000,000 is still accepted; one point more turns the score into -1 and records
// the caller's code. In this table the code is recorded in exactly the rows that end at -1.
TEST_F(HitsTest, AddScoreTable) {
    const struct {
        int64_t score, award;
        int64_t want;
        bool error;
    } cases[] = {
        {0, 100, 100, false},
        {100, 250'000'000, 250'000'100, false},
        {0, 250'000'001, -1, true},
        {-1, 5, 4, false},                          // -1 is not sticky
        {INT64_MAX - 5, 10, INT64_MAX - 5, false},  // overflow keeps the score
        {10, -20, 10, false},                       // a negative result too
        {-1, -1, -1, true},
    };
    for (const auto& c : cases) {
        p().score = c.score;
        // Cleared for each row, or the 33 from a refused award would still stand when a good row
        // is checked.
        Hits::scoreError = 0;
        Hits::addScore(0, c.award, 33);
        EXPECT_EQ(p().score, c.want) << c.score << " + " << c.award;
        EXPECT_EQ(Hits::scoreError, c.error ? 33 : 0) << c.score << " + " << c.award;
    }
}

// The product of points and multiplier decides, not the points alone: 150 x 5 pays 750 and
// 99,999,999 still pays, but 10,000,000 x 10 = 100,000,000 pays nothing. The enemy dies either
// way.
TEST_F(HitsTest, KillPointsOnlyInRange) {
    const struct {
        int64_t points, multiplier, want;
    } cases[] = {
        {150, 1, 150},       {150, 5, 750}, {99'999'999, 1, 99'999'999},
        {10'000'000, 10, 0},  // a guard's points under x10 pay nothing
        {0, 1, 0},
    };
    for (const auto& c : cases) {
        // Has to come before the multiplier is set, because SetUp puts it back to 1.
        SetUp();
        Game::scoreMultiplier[0] = c.multiplier;
        enemy(3, St::Diving, 100, 100).points = c.points;
        shot(0, 110, 110, 50);
        PlayerShotsVsEnemies();
        EXPECT_EQ(enemies[0][3].active, 0);
        EXPECT_EQ(p().score, c.want) << c.points << " x " << c.multiplier;
    }
}

// The sway moves the 32 px box from 100..132 to 150..182, so the shot at 160 hits and takes 30 hit
// points down to 10. A second hit of 20 then kills.
TEST_F(HitsTest, HitWithoutKillAndKill) {
    Enemy& e = enemy(5, St::Formation, 100, 100, 30);
    e.swayOffsetX = 50;     // the box follows the sway
    shot(0, 110, 110, 20);  // at the unswayed place: misses
    shot(1, 160, 110, 20);
    PlayerShotsVsEnemies();
    EXPECT_EQ(Shots::shots[0].active, 1);
    EXPECT_EQ(Shots::shots[1].active, 0);
    EXPECT_FLOAT_EQ(e.hitPoints, 10);
    EXPECT_EQ(e.hitFlash, 5);
    EXPECT_EQ(p().shotsHit, 1);
    EXPECT_EQ(Hits::hitCount, 1);
    // Two shots were fired and one was spent; the miss is still flying.
    EXPECT_EQ(p().shotsInFlight, 1);
    EXPECT_EQ(e.attackChance, 500);  // an ordinary hit is no aggression event
    // Slot 1 was freed by its hit and is loaded again, while shot 0 flies on and misses once more.
    shot(1, 160, 110, 20);
    PlayerShotsVsEnemies();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(p().waveKilled, 1);
    // The killing hit counts as a hit too, on top of being counted as a kill.
    EXPECT_EQ(Hits::hitCount, 2);
}

// Each of the two kills lowers the survivors' chances by their own steps, so both steps must show
// after a single call. Lower values mean bolder enemies.
TEST_F(HitsTest, KillsMakeTheRestBolder) {
    enemy(0, St::Diving, 100, 100);
    enemy(1, St::Diving, 300, 100);
    Enemy& rest = enemy(2, St::Formation, 500, 100);
    rest.attackChanceStep = 30;
    rest.shootRateStep = 200;
    Enemy& floored = enemy(3, St::Formation, 600, 100);
    floored.attackChance = 40;
    floored.attackChanceStep = 30;
    shot(0, 110, 110, 50);
    shot(1, 310, 110, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(rest.attackChance, 500 - 2 * 30);
    EXPECT_EQ(rest.shootRate, 500 - 2 * 200);
    // Without the floor, 40 - 30 - 30 would give -20.
    EXPECT_EQ(floored.attackChance, 1);  // held at the floor
}

// An alien with index 2 survives a shot that far exceeds its hit points: it takes the sheet of
// aliens[1], its index drops to 0, and no points are paid. With the index at 0 the next shot kills
// it and pays its 300.
TEST_F(HitsTest, ArmourTurnsAnAlienIntoTheKindBelow) {
    // An invented address that serves purely as an identity to compare; nothing may read through
    // it.
    Graphic* sheetB = reinterpret_cast<Graphic*>(0x1000);
    Level::aliens[1].sheet = sheetB;
    Enemy& e = enemy(4, St::Diving, 100, 100, 10);
    e.points = 300;
    Enemies::alienIndex[0][4] = 2;
    shot(0, 110, 110, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(e.active, 1);
    // The 50 damage is absorbed whole by the change of kind, so the hit points stay at 10.
    EXPECT_FLOAT_EQ(e.hitPoints, 10);
    EXPECT_EQ(e.sheet, sheetB);
    EXPECT_EQ(e.shotCooldown, 100);
    EXPECT_EQ(Enemies::alienIndex[0][4], 0);
    EXPECT_EQ(p().score, 0);
    shot(0, 110, 110, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(p().score, 300);
    // SetUp does not reset this table, so the invented pointer has to be taken out here before
    // other tests run.
    Level::aliens[1].sheet = nullptr;
}

// Index 2 would save the alien from an ordinary shot of the same damage; the rocket frame type
// skips that step and kills with one hit.
TEST_F(HitsTest, RocketBreaksArmourAtOnce) {
    enemy(4, St::Diving, 100, 100, 10);
    Enemies::alienIndex[0][4] = 2;
    shot(0, 110, 110, 50).frameType = Shots::kRocketType;
    PlayerShotsVsEnemies();
    EXPECT_EQ(enemies[0][4].active, 0);
}

// The window's edges count as inside: 17 and 239 hit, 16 and 240 miss, as does depth 112. A boss
// loses a tenth of the shot's damage, 30 giving 3, and 5 giving 1 rather than a half.
TEST_F(HitsTest, BossWindowAndDamage) {
    // The window is 17..239 by 17..111 from (x - 128, y) = (272, 100); the
    // 4 x 4 shot's centre lies 2 px inside its corner.
    const struct {
        float cx, cy, damage;
        float lost;
    } cases[] = {
        {272 + 17, 100 + 17, 30, 3},   {272 + 16, 100 + 17, 30, 0},
        {272 + 239, 100 + 111, 30, 3}, {272 + 240, 100 + 60, 30, 0},
        {272 + 100, 100 + 112, 30, 0}, {272 + 100, 100 + 60, 5, 1},  // at least one point a hit
    };
    for (const auto& c : cases) {
        SetUp();
        Enemy& boss = enemy(0, St::Boss, 400, 100, 1000);
        // The window is judged by the shot's centre, so half of its 4 px size is taken off to
        // place that centre on (cx, cy).
        shot(0, c.cx - 2, c.cy - 2, c.damage);
        PlayerShotsVsEnemies();
        EXPECT_FLOAT_EQ(boss.hitPoints, 1000 - c.lost) << c.cx << "," << c.cy;
        // A shot that misses the window must fly on, not be used up by the boss.
        EXPECT_EQ(Shots::shots[0].active, c.lost > 0 ? 0 : 1) << c.cx << "," << c.cy;
    }
}

// The beam's centre x, 374, falls within 289..511, but its y of 502 is far below the window's end
// at 211, so its own height cannot be what decides. The tenth rule still holds: 40 takes 4.
TEST_F(HitsTest, BeamHitsTheBossAtDepthSixty) {
    Enemy& boss = enemy(0, St::Boss, 400, 100, 1000);
    shot(0, 372, 500, 40, true);  // the beam's centre lies far below the window
    PlayerShotsVsEnemies();
    EXPECT_FLOAT_EQ(boss.hitPoints, 996);
}

// The shot's centre is 100 px across and 52 px down in the window, and 50 damage takes 5 of the
// boss's 2 hit points. The multiplier applies before the thousandfold: 200 x 2 x 1000 = 400,000.
TEST_F(HitsTest, BossKillPaysAThousandTimesItsPoints) {
    Enemy& boss = enemy(0, St::Boss, 400, 100, 2);
    boss.points = 200;
    Game::scoreMultiplier[0] = 2;
    shot(0, 370, 150, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(boss.active, 0);
    EXPECT_EQ(p().score, 200 * 2 * 1000);
    EXPECT_EQ(p().waveKilled, 1);
}

// Each enemy hit halves what the beam has left: 8, 4 and 2 are dealt and 1 remains. Slot 0 takes
// the full damage although it is the farthest above the beam's own y.
TEST_F(HitsTest, BeamDealsFullHalfAndQuarterDamage) {
    Enemy& a = enemy(0, St::Formation, 100, 100, 100);
    Enemy& b = enemy(1, St::Formation, 100, 200, 100);
    Enemy& c = enemy(2, St::Formation, 100, 300, 100);
    Shot& beam = shot(0, 110, 400, 8, true);
    PlayerShotsVsEnemies();
    EXPECT_FLOAT_EQ(a.hitPoints, 92);
    EXPECT_FLOAT_EQ(b.hitPoints, 96);
    EXPECT_FLOAT_EQ(c.hitPoints, 98);
    // Unlike an ordinary shot, the beam is not spent by what it hits.
    EXPECT_EQ(beam.active, 1);
    EXPECT_FLOAT_EQ(beam.damage, 1);
}

// Shooting a leader takes its escorts along, and each counts as a kill. Two escorts pay 10,000 and
// five pay 50,000, which is also the ceiling for 6 and 140; the multiplier of 3 then applies. No
// enemy here has points, so the score is the bonus alone.
TEST_F(HitsTest, EscortBonus) {
    const struct {
        int escorts;
        int64_t bonus;
    } cases[] = {{2, 10000}, {5, 50000}, {6, 50000}, {140, 50000}};
    for (const auto& c : cases) {
        SetUp();
        Game::scoreMultiplier[0] = 3;
        Enemy& leader = enemy(0, St::Diving, 100, 100);
        leader.escortLeader = 1;
        // The escorts sit far from the shot, so they can die through their link to slot 0 and not
        // by being hit.
        for (int i = 1; i <= c.escorts; ++i) enemy(i, St::Diving, 400, 300).escortOf = 0;
        shot(0, 110, 110, 50);
        PlayerShotsVsEnemies();
        EXPECT_EQ(p().score, c.bonus * 3) << c.escorts;
        EXPECT_EQ(p().waveKilled, 1 + c.escorts) << c.escorts;
        EXPECT_EQ(enemies[0][c.escorts].active, 0) << c.escorts;
    }
}

// An escort shot alone pays 2,500 and gives up its link, while its leader stays in play.
TEST_F(HitsTest, EscortShotOnItsOwn) {
    enemy(0, St::Formation, 500, 100).escortLeader = 1;
    Enemy& escort = enemy(1, St::Diving, 100, 100);
    escort.escortOf = 0;
    shot(0, 110, 110, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(p().score, 2500);
    EXPECT_EQ(enemies[0][0].active, 1);
    EXPECT_EQ(escort.escortOf, -1);
}

// With two members counted, the second kill completes group 3 and pays 10,000. With the count at
// zero the same two kills pay nothing.
TEST_F(HitsTest, GroupBonusNeedsTheWholeGroupWhileEntering) {
    for (bool oneArrived : {false, true}) {
        SetUp();
        Level::groupMembers[3] = oneArrived ? 0 : 2;  // an arrival zeroes the count
        enemy(0, St::Entering, 100, 100).group = 3;
        enemy(1, St::Entering, 300, 100).group = 3;
        shot(0, 110, 110, 50);
        shot(1, 310, 110, 50);
        PlayerShotsVsEnemies();
        EXPECT_EQ(p().score, oneArrived ? 0 : 10000) << oneArrived;
    }
}

// Each set has one member, so each kill completes a set: 2,000, 4,000 and 8,000 are paid, and
// 16,000 waits for the next.
TEST_F(HitsTest, IdBonusDoublesPerCompletedSet) {
    p().risingLevel = 1;
    for (int set = 0; set < 3; ++set) {
        Level::idMembers[set] = 1;
        enemy(set, St::Rising, 100 + 150 * set, 100).idSet = set;
        shot(set, 110 + 150 * set, 110, 50);
    }
    enemy(3, St::Rising, 600, 100).idSet = 300;  // outside the counted sets
    shot(3, 610, 110, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(p().score, 2000 + 4000 + 8000);
    EXPECT_EQ(p().idBonus, 16000);
}

// The blast deals 100 to the others: 50 hit points die, 250 become 150. The second bomb dies in it
// without setting off a blast of its own, which would leave the tough enemy at 50. Chasers and
// enemies still waiting to appear are spared.
TEST_F(HitsTest, BombChainDoesNotRecurse) {
    Enemy& bomb = enemy(0, St::Formation, 100, 100);
    bomb.bomb = 1;
    bomb.points = 100;
    Enemy& weak = enemy(1, St::Diving, 300, 300, 50);
    Enemy& tough = enemy(2, St::Diving, 400, 300, 250);
    Enemy& chaser = enemy(3, St::HurryUpChaser, 500, 300, 50);
    Enemy& otherBomb = enemy(4, St::Formation, 600, 300, 50);
    otherBomb.bomb = 1;
    Enemy& waiting = enemy(5, St::Entering, 700, 300, 50);
    waiting.appearDelay = 1.0f;
    shot(0, 110, 110, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(bomb.active, 0);
    EXPECT_EQ(weak.active, 0);
    EXPECT_EQ(otherBomb.active, 0);
    EXPECT_EQ(tough.active, 1);
    EXPECT_FLOAT_EQ(tough.hitPoints, 150);  // once, not again for the second bomb
    EXPECT_EQ(chaser.active, 1);
    EXPECT_FLOAT_EQ(chaser.hitPoints, 50);
    EXPECT_FLOAT_EQ(waiting.hitPoints, 50);
    // The bomb alien and its two victims.
    EXPECT_EQ(p().waveKilled, 3);
    EXPECT_EQ(p().score, 100);  // the bomb alien's own points
}

// The shot lands 50 px in from the ship's corner, outside the 32 px hitRect the helper sets, so
// this state must be tested against a larger box.
TEST_F(HitsTest, MoneyShipKillCountsOnce) {
    enemy(0, St::MoneyShip, 100, 100, 10);
    enemy(1, St::MoneyShip, 400, 300, 10);
    shot(0, 150, 150, 50);
    PlayerShotsVsEnemies();
    EXPECT_EQ(enemies[0][0].active, 0);
    EXPECT_EQ(p().waveKilled, 1);
}

// Kills and lost enemies add up against the total: after the first kill 1 + 1 is short of 3, after
// the second 2 + 1 reaches it and the next wave is set 3,000 ms ahead.
TEST_F(HitsTest, CountKillClearsTheWaveOnce) {
    p().waveTotal = 3;
    p().waveGone = 1;
    Hits::countKill(0);
    EXPECT_EQ(p().waveCleared, 0);
    EXPECT_EQ(p().nextWaveAt, 0);
    Hits::countKill(0);
    EXPECT_EQ(p().waveCleared, 1);
    EXPECT_EQ(p().nextWaveAt, Game::now + 3000);
    // The clock moves on so that a wrongly repeated clear would show as a later time.
    Game::now += 500;
    Hits::countKill(0);
    EXPECT_EQ(p().nextWaveAt, Game::now - 500 + 3000);  // set once
}

// In this mode each kill also counts as gone for the other ship, so kills plus gone follow the
// shared wave: ship 0 has 1 + 2 = 3 after three kills.
TEST_F(HitsTest, TogetherKillRaisesTheOtherShipsGoneCount) {
    Game::mode = Game::Mode::Together;
    Hits::countKill(0);
    Hits::countKill(1);
    Hits::countKill(1);
    EXPECT_EQ(Game::players[0].waveKilled, 1);
    EXPECT_EQ(Game::players[0].waveGone, 2);
    EXPECT_EQ(Game::players[1].waveGone, 1);
}

// The reward is ten rockets up to a limit of 50: 12 becomes 22 and 45 stops at 50. A player
// already at 50 gets 50,000 points instead.
TEST_F(HitsTest, NoRocketWaveReward) {
    const struct {
        int rockets, wantRockets;
        int64_t wantScore;
    } cases[] = {{45, 50, 0}, {12, 22, 0}, {50, 50, 50000}};
    for (const auto& c : cases) {
        SetUp();
        // SetUp sets both flags the other way round, which withholds the reward.
        Level::rocketUsed = false;
        Level::enemiesFired = true;
        p().waveTotal = 1;
        p().rockets = c.rockets;
        Hits::countKill(0);
        EXPECT_EQ(p().rockets, c.wantRockets) << c.rockets;
        EXPECT_EQ(p().score, c.wantScore) << c.rockets;
    }
}

// Two separate ways to end a stuck wave, each with a strict limit: 600 idle frames are not enough
// but 601 are, and likewise 45,000 and 45,001 ms without a drawn enemy. The first keeps a pending
// shop visit, the second drops it.
TEST_F(HitsTest, WaveClearsAfterIdleFramesOrWithoutEnemiesDrawn) {
    p().waveTotal = 10;
    p().waveKilled = 4;
    p().waveGone = 2;
    p().shopPending = 1;
    Enemies::idleFrames = 600;
    CheckWaveCleared();
    EXPECT_EQ(p().waveCleared, 0);
    Enemies::idleFrames = 601;
    CheckWaveCleared();
    // The kill count is filled up to total minus gone, 10 - 2 = 8, so the sums agree with a
    // cleared wave.
    EXPECT_EQ(p().waveKilled, 8);
    EXPECT_EQ(p().waveCleared, 1);
    EXPECT_EQ(p().nextWaveAt, Game::now + 3000);
    EXPECT_EQ(p().shopPending, 1);

    // Puts the idle frame count back to zero, so that the time since the last drawn enemy is all
    // that can clear the wave.
    SetUp();
    p().waveTotal = 10;
    p().shopPending = 1;
    Level::lastEnemyDrawnAt = uint32_t(Game::now - 45000);
    CheckWaveCleared();
    EXPECT_EQ(p().waveCleared, 0);
    Level::lastEnemyDrawnAt = uint32_t(Game::now - 45001);
    CheckWaveCleared();
    EXPECT_EQ(p().waveCleared, 1);
    EXPECT_EQ(p().shopPending, 0);
    // The time is renewed on clearing, so the wait starts over.
    EXPECT_EQ(Level::lastEnemyDrawnAt, uint32_t(Game::now));
}

// Slots are taken in order: the first alien fills side 0, the second side 1, and the third finds
// both taken and is beamed up.
TEST_F(HitsTest, TractorBeamFillsBothSidesThenBeamsUp) {
    p().x = 380;
    p().scoopUntil = Game::now + 8000;
    for (int i = 0; i < 3; ++i) enemy(i, St::Formation, 385, 500);  // inside the cone
    enemy(3, St::Formation, 100, 500);                              // beside it
    enemy(4, St::Formation, 385, 400);                              // too high
    TractorBeam();
    EXPECT_EQ(enemies[0][0].state, St::SideShip);
    EXPECT_EQ(enemies[0][0].side, 0);
    EXPECT_EQ(enemies[0][1].state, St::SideShip);
    EXPECT_EQ(enemies[0][1].side, 1);
    EXPECT_EQ(p().sideShipLeftIndex, 0);
    EXPECT_EQ(p().sideShipRightIndex, 1);
    EXPECT_EQ(enemies[0][2].state, St::BeamedUp);
    EXPECT_EQ(enemies[0][3].state, St::Formation);
    EXPECT_EQ(enemies[0][4].state, St::Formation);
    // The one beamed-up alien pays this; the two that became side ships add nothing.
    EXPECT_EQ(p().score, 2500);
}

// The alien stands inside the cone, so what holds the beam back is scoopUntil, left at zero.
TEST_F(HitsTest, TractorBeamNeedsTheScoop) {
    p().x = 380;
    enemy(0, St::Formation, 385, 500);
    TractorBeam();
    EXPECT_EQ(enemies[0][0].state, St::Formation);
}

}  // namespace
