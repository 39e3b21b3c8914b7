// The attack-pattern files and the visitors that no level names: when each
// comes, in which order its chances are drawn, and what it starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "play/attack_patterns.h"
#include "play/enemies.h"
#include "play/level.h"
#include "play/player.h"
#include "play/visitors.h"
#include "resources/pac.h"
#include "resources/random.h"
#include "support/test_support.h"
#include "resources/hooks.h"

namespace {

using namespace Enemies;
using Bytes = std::vector<uint8_t>;

// ---- Pattern files ----

void put32(Bytes& b, size_t at, int32_t v) {
    // Growing with zeros lets a caller write at an offset beyond the current end without sizing
    // the buffer first.
    if (b.size() < at + 4) b.resize(at + 4, 0);
    // Bytes go out lowest first. The cast to unsigned keeps sign bits out of the shift, so -300 is
    // stored as D4 FE FF FF.
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}

// A pattern file: start velocity, end kind, points of (ax, ay, command,
// duration), the count field, and the whole file padded or cut to `size`.
Bytes patternFile(int vx, int endKind, std::vector<std::vector<int>> points, int count,
                  size_t size = 3040) {
    // The full record is 36 bytes of header, 150 points of 20 bytes and the four-byte count: 36 +
    // 3000 + 4 = 3040.
    Bytes b(3040, 0);
    put32(b, 20, vx);
    put32(b, 24, 512);
    put32(b, 32, endKind);
    for (size_t i = 0; i < points.size(); ++i) {
        put32(b, 36 + 20 * i, points[i][0]);
        put32(b, 36 + 20 * i + 4, points[i][1]);
        put32(b, 36 + 20 * i + 8, points[i][2]);
        // The word at offset 12 of a point stays zero; the duration comes after it, at offset 16.
        put32(b, 36 + 20 * i + 16, points[i][3]);
    }
    put32(b, 3036, count);
    // Bytes added beyond 3040 are 0xEE rather than zero, so a parser that read them would show it
    // in its results.
    b.resize(size, 0xEE);
    return b;
}

TEST(AttackPatternFile, PointsFromTheCountOnAreCleared) {
    struct Row {
        const char* what;
        Bytes file;
        int lastDuration;  // duration of point 149
        int point3;        // duration of point 3
        int count;
    } rows[] = {
        {"count 3 clears a stored point 3",
         patternFile(256, 3, {{1, 2, 0, 10}, {0, 0, 0, 20}, {0, 0, 1, 30}, {5, 5, 6, 40}}, 3), 0, 0,
         3},
        {"count 150 keeps every point",
         patternFile(0, 2, {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 7}}, 150), 0, 7,
         150},
        {"a negative count clears them all",
         patternFile(0, 2, {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 7}}, -5), 0, 0, -5},
    };
    for (Row& r : rows) {
        const AttackPattern p = parseAttackPattern(r.file.data(), r.file.size());
        // The count is kept as stored, -5 included, so code that loops up to pointCount must cope
        // with a negative one.
        EXPECT_EQ(p.pointCount, r.count) << r.what;
        EXPECT_EQ(p.points[3].duration, r.point3) << r.what;
        EXPECT_EQ(p.points[149].duration, r.lastDuration) << r.what;
    }
    Bytes full = patternFile(0, 2, {}, 150);
    // The duration of point 149 starts at 36 + 2980 + 16 = 3032, right before the count at 3036.
    // Count 150 must keep this last point and not clear it.
    put32(full, 36 + 20 * 149 + 16, 99);
    EXPECT_EQ(parseAttackPattern(full.data(), full.size()).points[149].duration, 99);

    // Negative speeds and accelerations have to come back with their sign.
    const Bytes swoop = patternFile(-300, 3, {{12, 8, 0, 70}, {-24, 0, 0, 50}}, 2);
    const AttackPattern p = parseAttackPattern(swoop.data(), swoop.size());
    EXPECT_EQ(p.startVx, -300);
    EXPECT_EQ(p.startVy, 512);
    EXPECT_EQ(p.endKind, 3);
    EXPECT_EQ(p.points[0].ax, 12);
    EXPECT_EQ(p.points[0].ay, 8);
    EXPECT_EQ(p.points[1].ax, -24);
    EXPECT_EQ(p.points[1].duration, 50);
}

TEST(AttackPatternFile, ShortFilesArePaddedAndLongOnesCut) {
    // Cut inside point 1: its duration reads as zero; the count is zero too.
    const Bytes shortFile = patternFile(256, 3, {{1, 2, 0, 10}, {0, 0, 0, 20}}, 2, 36 + 20 + 10);
    const AttackPattern s = parseAttackPattern(shortFile.data(), shortFile.size());
    // The 66 bytes still hold the whole header, so the start velocity survives although the count
    // is lost.
    EXPECT_EQ(s.startVx, 256);
    EXPECT_EQ(s.pointCount, 0);
    EXPECT_EQ(s.points[0].duration, 0) << "count 0 clears point 0";

    // The count is read at its fixed offset 3036, not from the end of the file, so the 960 extra
    // bytes change nothing.
    const Bytes longFile = patternFile(256, 3, {{1, 2, 0, 10}}, 1, 4000);
    const AttackPattern l = parseAttackPattern(longFile.data(), longFile.size());
    EXPECT_EQ(l.pointCount, 1);
    EXPECT_EQ(l.points[0].duration, 10);

    // A null pointer with size 0 is a valid call and gives an all-zero record.
    const AttackPattern none = parseAttackPattern(nullptr, 0);
    EXPECT_EQ(none.endKind, 0);
    EXPECT_EQ(none.pointCount, 0);
}

void tarAdd(Bytes& tar, const std::string& name, const Bytes& data) {
    // A tar header is one block of 512 bytes with the name at offset 0. The name is copied without
    // a length check, so it has to fit the 100 bytes of that field.
    Bytes h(512, 0);
    std::memcpy(h.data(), name.data(), name.size());
    char size[13];
    // Tar stores the size as octal text: eleven digits and a closing zero byte, so 3040 becomes
    // 00000005740.
    std::snprintf(size, sizeof size, "%011o", unsigned(data.size()));
    std::memcpy(h.data() + 124, size, 12);
    h[156] = '0';
    // The checksum covers the other header fields, so it is sealed after they are filled in.
    TestSupport::sealTarHeader(h.data());
    tar.insert(tar.end(), h.begin(), h.end());
    tar.insert(tar.end(), data.begin(), data.end());
    // Entries start on block borders: a 3040-byte file is padded to 3072, and an empty one adds
    // only its header.
    tar.resize((tar.size() + 511) / 512 * 512, 0);
}

// Files 1, 3 and 4 land in slots 0, 1 and 2, so a slot index is not the file's number less one.
// The upper-case name is found like the others, and number 51 is not loaded.
TEST(AttackPatternFile, MissingNumbersCloseUpTheList) {
    TestSupport::TempDir dir;
    Bytes tar;
    tarAdd(tar, "att001.swd", patternFile(1, 3, {{0, 0, 0, 5}}, 1));
    tarAdd(tar, "ATT003.SWD", patternFile(3, 2, {{0, 0, 0, 5}}, 1));
    tarAdd(tar, "att004.swd", {});
    tarAdd(tar, "att051.swd", patternFile(51, 2, {}, 0));
    // Two zero blocks mark the end of a tar archive.
    tar.resize(tar.size() + 1024, 0);
    ASSERT_TRUE(TestSupport::writeFile(dir.file("p.tar"), tar));
    Pac pack;
    ASSERT_TRUE(pack.open(dir.file("p.tar")));
    // The stale 77 shows that the empty file really overwrites its slot and does not just count
    // it.
    attackPatterns[2].endKind = 77;
    LoadAttackPatterns(pack);
    EXPECT_EQ(attackPatternCount, 3);
    EXPECT_EQ(attackPatterns[0].startVx, 1);
    EXPECT_EQ(attackPatterns[1].startVx, 3);
    EXPECT_EQ(attackPatterns[2].endKind, 0) << "an empty file takes an all-zero record";

    // Loading from a pack that was never opened sets the count back to 0 and does not keep the
    // earlier patterns.
    Pac empty;
    LoadAttackPatterns(empty);
    EXPECT_EQ(attackPatternCount, 0);
}

// ---- Visitors ----

struct Draw {
    char kind;
    uint32_t a, b;
    bool operator==(const Draw&) const = default;
};
// Global because recordDraw is called through a plain function pointer and has nowhere else to
// find its list; SetUp empties it.
std::vector<Draw> gDraws;
void recordDraw(char kind, uint32_t a, uint32_t b) { gDraws.push_back({kind, a, b}); }

Draw drawInt(int lo, int hi) { return {'I', uint32_t(lo), uint32_t(hi)}; }

// The starting position is one where a chaser is due at once: the deadline of 1000 lies far behind
// the clock at 50000, on a formation level with the wave uncleared. Tests with several rows call
// SetUp again before each, so whatever a row changes has to be reset there.
class VisitorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RandomSeed(11);
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::phase = Game::Phase::Playing;
        Game::now = 50000;
        Game::speedScale = 1;
        Game::difficulty = Game::difficultyFor(1);
        // The difficulty is rebuilt on each SetUp, which undoes the hit points a test wrote into
        // it; the decay is then pinned to 50 for the chaser test.
        Game::difficulty.chaserDecay = 50;
        for (Player& p : Game::players) {
            std::memset(&p, 0, sizeof p);
            p.lives = 3;
            p.level = 20;
            p.waveTotal = 10;
            p.hurryUpAt = 1000;
            p.hurryUpInterval = 30000;
        }
        std::memset(&enemies, 0, sizeof enemies);
        Level::current.type = Level::Formation;
        Level::chaserRockets = 1;
        std::memset(Level::chaserRocketX, 0, sizeof Level::chaserRocketX);
        // Both bonuses have a fraction on purpose: the expected hit points further down use 2 and
        // 5, so just the whole part may count.
        Level::hitPointBonus = 2.5f;
        Level::specialHitPointBonus = 5.5f;
        // These two remember the last guard and the bonus alien's next time between calls, so they
        // would carry over from one test to the next.
        rareAlienLevel = 0;
        setBonusAlienAt(0);
        gDraws.clear();
    }
    // Clears the hook even if an ASSERT left a test before it did so itself.
    void TearDown() override { ResourcesHooks::randomTrace = nullptr; }

    static int countState(int table, int state) {
        int n = 0;
        // A freed slot keeps its old state, so the active flag has to be tested as well.
        for (const Enemy& e : enemies[table]) n += e.active && e.state == state;
        return n;
    }
    static void freeAll() {
        // Only the flag is cleared; the states stay in the slots.
        for (auto& table : enemies)
            for (Enemy& e : table) e.active = 0;
    }
};

TEST_F(VisitorsTest, TheChaserComesWhenTheHurryUpRunsOut) {
    struct Row {
        const char* what;
        int mode, type, cleared;
        int hurryUpAt;  // of the player whose deadline counts
        bool comes;
    } rows[] = {
        {"deadline passed", Game::Mode::Single, Level::Formation, 0, 49999, true},
        {"deadline now", Game::Mode::Single, Level::Formation, 0, 50000, false},
        {"bonus level", Game::Mode::Single, Level::Bonus, 0, 1000, false},
        {"boss level", Game::Mode::Single, Level::Boss, 0, 1000, false},
        {"time trial", Game::Mode::TimeTrial, Level::Formation, 0, 1000, false},
        {"wave cleared", Game::Mode::Single, Level::Formation, 1, 1000, false},
        {"rising level", Game::Mode::Turns, Level::Rising, 0, 1000, true},
        {"together: slot 0's deadline", Game::Mode::Together, Level::Formation, 0, 1000, true},
    };
    for (const Row& r : rows) {
        SetUp();
        Game::mode = r.mode;
        Level::current.type = r.type;
        Game::players[0].waveCleared = r.cleared;
        Game::players[0].hurryUpAt = r.hurryUpAt;
        spawnHurryUpChaser();
        EXPECT_EQ(countState(0, State::HurryUpChaser), r.comes ? 1 : 0) << r.what;
    }
    // In mode Together player 1's own deadline does not count.
    SetUp();
    Game::mode = Game::Mode::Together;
    Game::current = 1;
    // Player 1 is current and overdue, but slot 0 still has 10000 to go, so nothing may come yet.
    Game::players[0].hurryUpAt = 60000;
    Game::players[1].hurryUpAt = 1000;
    spawnHurryUpChaser();
    EXPECT_EQ(countState(0, State::HurryUpChaser), 0);
    Game::players[0].hurryUpAt = 1000;
    spawnHurryUpChaser();
    EXPECT_EQ(countState(0, State::HurryUpChaser), 1);
    EXPECT_EQ(Game::players[0].hurryUpAt, Game::now + 10000) << "slot 0 is re-armed";
    // Together, the chaser counts as one more enemy in both players' waves, 10 + 1 = 11, while the
    // chaser count goes to the current player alone.
    EXPECT_EQ(Game::players[0].waveTotal, 11);
    EXPECT_EQ(Game::players[1].waveTotal, 11);
    EXPECT_EQ(Game::players[1].chasersThisLevel, 1) << "the count is the current player's";
}

TEST_F(VisitorsTest, TheChaserRecordAndItsRearm) {
    Game::difficulty.chaserHitPoints = 40;
    Game::difficulty.chaserSpeedMax = 3;
    spawnHurryUpChaser();
    const Enemy& e = enemies[0][0];
    ASSERT_EQ(e.active, 1);
    EXPECT_EQ(e.state, State::HurryUpChaser);
    // It enters from beyond either edge: 800 is just past the right one, and -288 is its own mask
    // width to the left of the screen.
    EXPECT_TRUE((e.x == 800 && e.directionMode == 1) || (e.x == -288 && e.directionMode == 0));
    EXPECT_FLOAT_EQ(e.y, 20);
    // The speed is drawn from 2 up to, but not including, chaserSpeedMax.
    EXPECT_GE(e.speed, 2);
    EXPECT_LT(e.speed, 3);
    EXPECT_EQ(e.points, 2500);
    EXPECT_FLOAT_EQ(e.hitPoints, 42) << "whole hit-point bonus plus the difficulty's";
    EXPECT_EQ(e.hitmask, nullptr);
    EXPECT_EQ(e.maskStride, 288);
    EXPECT_EQ(Game::players[0].waveTotal, 11);
    EXPECT_EQ(Game::players[0].hurryUpAt, Game::now + 10000);
    // The interval drops from 30000 to 10000, so chasers after the first follow more quickly.
    EXPECT_EQ(Game::players[0].hurryUpInterval, 10000);
    // A full table: nothing, and the deadline stays passed for the next frame.
    SetUp();
    // With each slot active there is no room, and the function must return before it touches the
    // deadline.
    for (Enemy& x : enemies[0]) x.active = 1;
    spawnHurryUpChaser();
    EXPECT_EQ(Game::players[0].hurryUpAt, 1000);
}

TEST_F(VisitorsTest, EveryChaserBringsOneRocketMoreAndEveryEighthAMoneyShip) {
    // The decay starts from SetUp's 50, falls to 42 and then 40, and stays there.
    const int decay[] = {42, 40, 40};
    // Seventeen rounds reach the eighth chaser twice and take one step beyond, which shows the
    // count starting over.
    for (int k = 1; k <= 17; ++k) {
        freeAll();
        // Each chaser moves the deadline 10000 ahead while the clock stands still, so it is put
        // back into the past for the next round.
        Game::players[0].hurryUpAt = 0;
        spawnHurryUpChaser();
        ASSERT_EQ(countState(0, State::HurryUpChaser), 1) << "chaser " << k;
        int rockets = 0;
        for (int j = 0; j < 8; ++j) {
            const int x = Level::chaserRocketX[j];
            // Chaser k fills the first k rocket slots, up to all eight. A position of 0 means an
            // empty slot, which the range from 128 to 671 keeps distinct from a rocket.
            if (j < std::min(k, 8)) {
                EXPECT_GE(x, 128) << "chaser " << k;
                EXPECT_LE(x, 671) << "chaser " << k;
            }
            rockets += x != 0;
        }
        EXPECT_EQ(rockets, std::min(k, 8)) << "chaser " << k;
        EXPECT_EQ(countState(0, State::MoneyShip), k == 8 || k == 16 ? 1 : 0) << "chaser " << k;
        if (k <= 3) {
            EXPECT_EQ(Game::difficulty.chaserDecay, decay[k - 1]) << "chaser " << k;
        }
        // The slots are emptied so that the next round counts its own rockets only. The number of
        // rockets per chaser is not reset and keeps growing.
        for (int j = 0; j < 8; ++j) Level::chaserRocketX[j] = 0;
    }
    // The money ships at 8 and 16 set the count to 0, and chaser 17 makes it 1.
    EXPECT_EQ(Game::players[0].chasersThisLevel, 1);
}

TEST_F(VisitorsTest, TheMoneyShipRecord) {
    Game::difficulty.chaserHitPoints = 40;
    Game::difficulty.moneyShipHitPoints = 18;
    // Seven chasers have already come, so this call brings the eighth: the chaser takes slot 0 and
    // the money ship slot 1.
    Game::players[0].chasersThisLevel = 7;
    Sfx::enemyLoops[0][1] = 0;
    spawnHurryUpChaser();
    const Enemy& m = enemies[0][1];
    ASSERT_EQ(m.state, State::MoneyShip);
    EXPECT_EQ(m.points, 25000);
    EXPECT_FLOAT_EQ(m.y, -110);
    EXPECT_GE(m.x, 100);
    EXPECT_LE(m.x, 399);
    EXPECT_GE(m.direction, 18);
    EXPECT_LE(m.direction, 22);
    // The ship's own 18 plus the whole part of the 2.5 bonus.
    EXPECT_FLOAT_EQ(m.hitPoints, 20);
    // The chaser has 40 + 2 = 42 hit points, which gives a scale of 8.4. The timer below divides
    // the ship's own 20 by it: 20 / 8.4 * 0.25 is about 0.6.
    EXPECT_FLOAT_EQ(m.frameDelayScale, 42.0f / 5) << "from the chaser's hit points";
    EXPECT_FLOAT_EQ(m.frameTimer, 20 / (42.0f / 5) * 0.25f);
    EXPECT_EQ(m.lastFrame, 9);
    // Chaser and ship each add one to the wave: 10 + 2 = 12.
    EXPECT_EQ(Game::players[0].waveTotal, 12);
    EXPECT_EQ(Game::players[0].chasersThisLevel, 0);
}

// A refused condition must return before any random number is drawn, since a stray draw would
// shift all later ones. The money has to exceed 750, so 751 is the first sum that reaches the
// draws.
TEST_F(VisitorsTest, TheBonusAlienTestsItsConditionsInOrder) {
    struct Row {
        const char* what;
        int type, money, cleared;
        uint32_t after;  // gBonusAlienAt
        bool staleSucker;
        std::vector<Draw> draws;  // the first draws, in order
    } rows[] = {
        {"bonus level", Level::Bonus, 5000, 0, 0, false, {}},
        {"boss level", Level::Boss, 5000, 0, 0, false, {}},
        {"750 money", Level::Formation, 750, 0, 0, false, {}},
        {"wave cleared", Level::Formation, 5000, 1, 0, false, {}},
        {"751 money", Level::Formation, 751, 0, 0, false, {drawInt(0, 40000), drawInt(3, 10)}},
    };
    for (const Row& r : rows) {
        SetUp();
        Level::current.type = r.type;
        Game::players[0].money = r.money;
        Game::players[0].waveCleared = r.cleared;
        // The hook is set after SetUp and removed right after the call, so the list holds the
        // draws of the spawn alone.
        ResourcesHooks::randomTrace = recordDraw;
        spawnBonusAlien();
        ResourcesHooks::randomTrace = nullptr;
        // The length is asserted first because the loop below indexes gDraws.
        ASSERT_GE(gDraws.size(), r.draws.size()) << r.what;
        for (size_t i = 0; i < r.draws.size(); ++i)
            EXPECT_EQ(gDraws[i], r.draws[i]) << r.what << " draw " << i;
        if (r.draws.empty()) {
            EXPECT_TRUE(gDraws.empty()) << r.what;
        }
        // Even the row that draws expects no alien: passing the conditions only earns the chance,
        // and SetUp's seed does not grant it.
        EXPECT_EQ(countState(0, State::MoneySucker), 0) << r.what;
    }
}

// A generator state; seeding sets only some of the words, so the search
// keeps whole states.
struct State5 {
    uint32_t w[5];
    bool found = false;
    // Leaves the stored words unchanged, so one state can replay the same draws many times.
    void use() const { RandomSetState(w); }
};

// A state under which the bonus alien's chances all come up, with much money.
State5 luckyState() {
    State5 s;
    RandomSeed(1);
    for (int i = 0; i < 100000; ++i) {
        // The state is saved before the draws are made, so restoring it makes the spawn draw the
        // same lucky numbers.
        RandomGetState(s.w);
        const int draw = RandomInt(0, 40000);
        // Repeats the spawn's draws in its order, for 40,000,000 money: 40000000 / 1340 = 29850
        // plus 3 to 10, to be beaten by a number up to 40000. If the spawn's order or bounds
        // change, this search has to change with it.
        const int odds = 40000000 / 1340 + RandomInt(3, 10);
        if (draw < odds && RandomFloat(0, 200) < 7) {
            s.found = true;
            return s;
        }
    }
    // Reached only when no try succeeded; found is then still false, and callers have to check it.
    return s;
}

TEST_F(VisitorsTest, TheBonusAlienComesAtMostEveryTwoMinutes) {
    const State5 seed = luckyState();
    ASSERT_TRUE(seed.found);
    // Must equal the sum used in luckyState, or the odds no longer match the state it found.
    Game::players[0].money = 40000000;
    Game::difficulty.suckerHitPoints = 30;
    seed.use();
    spawnBonusAlien();
    ASSERT_EQ(countState(0, State::MoneySucker), 1);
    const Enemy& e = enemies[0][0];
    EXPECT_EQ(e.points, 50000);
    // Twice the whole part of the 5.5 special bonus plus the difficulty's 30, 40 in all.
    EXPECT_FLOAT_EQ(e.hitPoints, 2 * 5 + 30);
    EXPECT_GE(e.y, 200);
    EXPECT_LE(e.y, 349);
    EXPECT_TRUE((e.x == 870 && e.directionMode == 1) || (e.x == -70 && e.directionMode == 0));
    EXPECT_EQ(e.hitRect[2], 128);
    EXPECT_EQ(e.hitRect[3], 50);
    EXPECT_EQ(bonusAlienAt(), (uint32_t)Game::now + 120000);
    EXPECT_EQ(Game::players[0].waveTotal, 11);

    // Killed: its freed slot still holds state 11 and blocks the next, even
    // once the two minutes have passed.
    enemies[0][0].active = 0;
    // 130000 is beyond the wait of 120000, so time no longer stands in the way and only the old
    // state can.
    Game::now += 130000;
    seed.use();
    spawnBonusAlien();
    EXPECT_EQ(countState(0, State::MoneySucker), 0);
    // Taking the 130000 off again gives the time of the first spawn: a refused call does not move
    // the deadline.
    EXPECT_EQ(bonusAlienAt(), (uint32_t)Game::now - 130000 + 120000);

    // Another spawn reuses the slot; then the next may come.
    enemies[0][0].state = State::Formation;
    seed.use();
    spawnBonusAlien();
    EXPECT_EQ(countState(0, State::MoneySucker), 1);

    // Before the two minutes are over it does not.
    enemies[0][0].state = State::Formation;
    // Slot and state are both out of the way here, so only the time can refuse.
    enemies[0][0].active = 0;
    Game::now += 1000;
    seed.use();
    spawnBonusAlien();
    EXPECT_EQ(countState(0, State::MoneySucker), 0);
}

// A state under which the guard's two chances come up.
State5 guardState() {
    State5 s;
    RandomSeed(1);
    // The first chance is 20 in 60000 and the second 500 in 20001, together about one in 120,000
    // tries, hence the high limit.
    for (int i = 0; i < 4000000; ++i) {
        RandomGetState(s.w);
        // The second number is drawn only after the first chance came up, which keeps the search
        // in step with the spawn.
        if (!(RandomFloat(0, 60000) < 20)) continue;
        if (RandomInt(0, 20000) >= 19501) {
            s.found = true;
            return s;
        }
    }
    return s;
}

TEST_F(VisitorsTest, TheGuardComesFromLevelSixteenTenLevelsApart) {
    const State5 seed = guardState();
    ASSERT_TRUE(seed.found);
    struct Row {
        const char* what;
        int mode, level, lastGuard, type, cleared;
        bool comes;
    } rows[] = {
        {"level 16", Game::Mode::Single, 16, 0, Level::Formation, 0, true},
        {"level 15", Game::Mode::Single, 15, 0, Level::Formation, 0, false},
        {"9 levels after the last", Game::Mode::Single, 25, 16, Level::Formation, 0, false},
        {"10 levels after the last", Game::Mode::Single, 26, 16, Level::Formation, 0, true},
        {"time trial", Game::Mode::TimeTrial, 30, 0, Level::Formation, 0, false},
        {"wave cleared", Game::Mode::Single, 30, 0, Level::Formation, 1, false},
        {"bonus level", Game::Mode::Single, 30, 0, Level::Bonus, 0, false},
        {"boss level", Game::Mode::Single, 30, 0, Level::Boss, 0, false},
    };
    for (const Row& r : rows) {
        SetUp();
        Game::mode = r.mode;
        Game::players[0].level = r.level;
        Game::players[0].waveCleared = r.cleared;
        rareAlienLevel = r.lastGuard;
        Level::current.type = r.type;
        Game::difficulty.rareAlienHitPoints = 100;
        // Has to follow SetUp, which seeds the generator anew.
        seed.use();
        spawnRareAlien();
        EXPECT_EQ(countState(0, State::Guard), r.comes ? 1 : 0) << r.what;
        if (!r.comes) continue;
        const Enemy& g = enemies[0][0];
        EXPECT_EQ(rareAlienLevel, r.level) << r.what;
        EXPECT_EQ(g.points, 10000000) << r.what;
        // Ten times the whole part of 5.5 plus the difficulty's 100 makes 150.
        EXPECT_FLOAT_EQ(g.hitPoints, 10 * 5 + 100) << r.what;
        EXPECT_GE(g.speed, 0.3f) << r.what;
        EXPECT_LT(g.speed, 1.0f) << r.what;
        EXPECT_EQ(g.hitRect[3], 64) << r.what;
    }
    // A guard slot, free or not, blocks the next.
    SetUp();
    // Slot 5 is inactive and SetUp's level 20 meets the other conditions, so the leftover state
    // alone holds the guard back.
    enemies[0][5].state = State::Guard;
    seed.use();
    spawnRareAlien();
    EXPECT_EQ(countState(0, State::Guard), 0);
}

}  // namespace
