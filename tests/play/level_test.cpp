// The level file parse and the wave set-up, on small level images put
// straight into the level slots (and one pack for the on-demand sheet load).
#include <gtest/gtest.h>

#include <numeric>

#include "game/game.h"
#include "audio/music.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/level_fixture.h"
#include "play/player.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"

using namespace LevelFixture;

namespace {

Graphic gSheets[6], gMasks[6];
HitMask gHitmasks[6];

struct LevelTest : ::testing::Test {
    void SetUp() override {
        char arg0[] = "test", arg1[] = "--test";
        char* argv[] = {arg0, arg1};
        DebugSwitches::readArguments(2, argv);
        LevelBuffer::RetireBuffer();
        LevelBuffer::timeTrialCount = 0;
        // Zeroed bytes make the enemy slots inactive. Spawning takes free slots from the front, so
        // tests can expect the first member at index 0.
        std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
        std::memset(&Game::players, 0, sizeof Game::players);
        for (Player& p : Game::players) {
            p.lives = 3;
            p.level = 1;
        }
        Game::mode = Game::Mode::Single;
        Game::phase = Game::Phase::GetReady;
        Game::current = 0;
        // The load indicator is timed from this clock: the on-demand test expects it to last until
        // 1000 + 650 = 1650.
        Game::now = 1000;
        Music::musicKind = 1;  // game music already playing
        Game::difficulty = Game::Difficulty{};
        // The shift is added to a member's stored shoot rate and the floor is applied to the sum,
        // so a stored 150 becomes 350 and a sum below 200 is raised to 200.
        Game::difficulty.shootRateShift = 200;
        Game::difficulty.shootRateFloor = 200;
        Game::difficulty.attackChanceShift = 200;
        Game::difficulty.attackChanceFloor = 200;
        Game::speedScale = 1.0f;
        Level::hitPointBonus = 0;
        Level::specialHitPointBonus = 0;
        // Wanderer positions and malfunction counts are drawn at random; a fixed seed makes the
        // draws repeat from run to run.
        RandomSeed(1234);
    }
    void TearDown() override { LevelBuffer::RetireBuffer(); }

    // Puts an image into the slot of its level and gives the slot's alien
    // entries loaded stand-in sheets for the kinds named.
    static LevelBuffer::Slot& put(int slot, int kind, int number, const LevelFile& file,
                                  int aliens = 0) {
        // Slot index and level number are separate, and the caller must keep them in step:
        // campaign level n goes in slot n - 1, time trial n in slot 99 + n, and malfunction levels
        // after the last time trial.
        LevelBuffer::Slot& s = LevelBuffer::slots[slot];
        s.kind = int16_t(kind);
        s.number = number;
        s.image = file.bytes;
        s.alienCount = aliens;
        for (int j = 0; j < aliens; ++j) {
            LevelBuffer::Alien& a = s.aliens[j];
            a.sheetName = "alien" + std::to_string(j) + ".tga";
            a.id = LevelBuffer::nameHash(a.sheetName);
            // The entry counts as the owner of a loaded sheet, so the level can be set up without
            // opening a pack.
            a.loaded = true;
            a.usage = 1;
            a.sheet = &gSheets[j];
            a.maskSheet = &gMasks[j];
            a.hitmask = &gHitmasks[j];
            // The numbers differ from entry to entry: bounds[4] of entry 1 is 14, which later
            // shows whose bounds an enemy received.
            for (int b = 0; b < 8; ++b) a.bounds[b] = 10 * j + b;
        }
        return s;
    }

    // One formation level: group 0 at (100, -40) with `members` members.
    static LevelFile formation(int type, int members) {
        LevelFile f;
        f.type(type);
        f.groupCount(1);
        f.groupHeader(0, 100, -40, 30, 10, members, 256, 512, 3, 0);
        // A group record has room for 50 members; a 51st would be written over the header of the
        // next group.
        for (int m = 0; m < members && m < 50; ++m)
            f.member(0, m, 50, 60 + m, 1, 2, 150, 5, 400, 10);
        f.pathLength(0, 2);
        f.point(0, 0, 128, -256, 0, 40);
        f.point(0, 1, 0, 0, 1, 100);
        f.animation(0, 6, 1);
        return f;
    }

    static int active(int table) {
        int n = 0;
        for (const Enemy& e : Enemies::enemies[table]) n += e.active ? 1 : 0;
        return n;
    }
};

// The record is copied out as raw bytes, so the test pins the offset and width of each field.
// Reordering the struct would fail here even if the code still compiled.
TEST_F(LevelTest, RecordFieldsSitAtTheirFixedOffsets) {
    Player& p = Game::players[0];
    p.level = 7;
    p.score = 0x0102030405060708ll;
    p.money = 0x11121314;
    p.shotsFired = 0x21222324;
    p.weapon = 0x0109;  // low byte only
    p.levelPickups = 0x233;
    p.levelPurchases = 4;
    // The tallies are turned back into counts: (50 - 20) / 10 = 3 extra lives, (62 - 50) / 2 = 6
    // hits and (20 - 10) / 5 = 2 for the armour.
    Level::extraLivesTally = 20 + 10 * 3;
    Level::hitsTally = 50 + 2 * 6;
    Level::armourTally = 10 + 5 * 2;
    p.levelHitsTaken = 8;
    p.levelMarks = 9;
    p.rank = 12;
    p.levelBombs = 13;
    p.levelRockets = 14;
    // 1119 frames at 70 to the second make 15 whole seconds; the 69 left over are dropped.
    Level::frameCounter = 70 * 15 + 69;
    Level::records[7] = Level::Record{};
    // writeRecord must leave these four bytes alone, so they get a value that zeroing or copying a
    // field would disturb.
    std::memset(Level::records[7].unused, 0xEE, 4);
    Level::writeRecord(p);
    uint8_t bytes[32];
    std::memcpy(bytes, &Level::records[7], 32);
    struct Field {
        const char* name;
        int offset, width;
        uint64_t value;
    };
    const Field fields[] = {
        {"score", 0, 8, 0x0102030405060708ull},
        {"money", 8, 4, 0x11121314},
        {"shots fired", 12, 4, 0x21222324},
        {"weapon", 16, 1, 0x09},
        {"pickups", 17, 1, 0x33},
        {"purchases", 18, 1, 4},
        {"extra lives", 19, 1, 3},
        {"hits taken", 20, 1, 6},
        {"armour gained", 21, 1, 2},
        {"armour hits", 22, 1, 8},
        {"marks", 23, 1, 9},
        {"rank", 24, 1, 12},
        {"bombs", 25, 1, 13},
        {"rockets", 26, 1, 14},
        {"seconds", 27, 1, 15},
        {"not written", 28, 4, 0xEEEEEEEE},
    };
    int covered = 0;
    for (const Field& f : fields) {
        uint64_t v = 0;
        // Bytes are joined lowest first, the order a little-endian machine keeps them in.
        for (int i = 0; i < f.width; ++i) v |= uint64_t(bytes[f.offset + i]) << (8 * i);
        EXPECT_EQ(v, f.value) << f.name;
        covered += f.width;
    }
    // The widths are 8 + 4 + 4, twelve single bytes and the 4 unwritten ones, so the table
    // accounts for the whole record.
    EXPECT_EQ(covered, 32);
    // Levels past the table share its last record.
    p.level = 5000;
    Level::writeRecord(p);
    EXPECT_EQ(Level::records[3999].score, p.score);
    // A number below the table is clamped to record 0, so a negative level cannot index in front
    // of the array.
    EXPECT_EQ(&Level::recordFor(-5), &Level::records[0]);
}

// The counts are kept as the file gives them, 30 groups and 60 members, although 25 groups and 50
// members are what gets read. Code that loops over the parsed level has to apply the caps itself.
TEST_F(LevelTest, ParseConvertsTheSixteenthsAndCapsEveryCount) {
    LevelFile f;
    f.type(6);
    f.groupCount(30);  // only 25 are read
    f.extra(0, 2, 3, 40, 500, 7);
    f.groupHeader(0, -100, -40, 30, 10, 60, -512, 384, 7, 4);  // 60 members: 50 are read
    for (int m = 0; m < 50; ++m) f.member(0, m, m, 2 * m, 1 + m % 6, 3, 150, 5, 400, 10);
    // Group 24 is the last one inside the cap, so it shows that reading does not stop too early.
    f.groupHeader(24, 5, 6, 0, 0, 1, 0, 0, 0, 9);
    f.member(24, 0, 11, 12, 2, 1, 1, 1, 1, 1);
    // A path has room for 150 points of 20 bytes, 3000 bytes in all, and the next group's path
    // starts right behind it. Reading 200 points would take 50 from group 1.
    f.pathLength(0, 200);  // only 150 are read
    for (int k = 0; k < 150; ++k) f.point(0, k, 64, -128, k == 149 ? 6 : 0, k);
    f.pathLength(1, 1);
    f.point(1, 0, 2560, 0, 1, 100);
    f.animation(0, 6, 1);
    f.animation(49, 3, 0);
    Level::parse(f.bytes.data(), f.bytes.size());
    const Level::Data& d = Level::current;
    EXPECT_EQ(d.type, 6);
    EXPECT_EQ(d.groupCount, 30);
    EXPECT_EQ(d.extras[0].alienKind, 3);
    EXPECT_EQ(d.extras[0].shootRateStep, 7);
    EXPECT_EQ(d.groups[0].x, -100);
    EXPECT_EQ(d.groups[0].memberCount, 60);
    // Velocities and path values are stored in 256ths: -512 / 256 = -2.0 and 384 / 256 = 1.5, and
    // below 64 and -128 become 0.25 and -0.5.
    EXPECT_EQ(d.groups[0].vx, -2.0f);
    EXPECT_EQ(d.groups[0].vy, 1.5f);
    EXPECT_EQ(d.groups[0].idSet, 7);
    EXPECT_EQ(d.groups[0].kind, 4);
    EXPECT_EQ(d.groups[0].members[49].y, 98);
    EXPECT_EQ(d.groups[0].members[49].alienKind, 2);
    EXPECT_EQ(d.groups[24].kind, 9);
    EXPECT_EQ(d.groups[24].members[0].x, 11);
    EXPECT_EQ(d.path[0][0].ax, 0.25f);
    EXPECT_EQ(d.path[0][0].ay, -0.5f);
    EXPECT_EQ(d.path[0][149].command, 6);
    EXPECT_EQ(d.path[0][149].duration, 149);
    // Each group's path is its own: group 0's extra points never run into group 1's.
    EXPECT_EQ(d.path[1][0].ax, 10.0f);
    EXPECT_EQ(d.path[1][0].command, 1);
    EXPECT_EQ(d.animations[0].frameCount, 6);
    EXPECT_EQ(d.animations[0].pingPong, 1);
    EXPECT_EQ(d.animations[49].frameCount, 3);
}

TEST_F(LevelTest, NameIsCopiedWhole) {
    struct Case {
        int length;
        int copied;  // characters found after the length byte
    };
    // One length byte is followed by room for 87 characters. A length of 127 is kept but brings
    // just those 87. From 128 up the byte is negative when read as signed, and the name is taken
    // as empty.
    const Case cases[] = {{0, 0}, {35, 35}, {87, 87}, {127, 87}, {128, 0}, {255, 0}};
    for (const Case& c : cases) {
        LevelFile f;
        f.name(c.length, 'N');
        // Level::current still holds the name of the case before, so the cases of 128 and 255 also
        // need the old characters wiped.
        Level::parse(f.bytes.data(), f.bytes.size());
        uint8_t area[88];
        // The 88-byte name record is split over two members of 36 and 52 bytes, so it is put
        // together again before the characters are counted.
        std::memcpy(area, Level::current.name, 36);
        std::memcpy(area + 36, Level::current.secondName, 52);
        int found = 0;
        for (int i = 1; i < 88; ++i) found += area[i] == 'N' ? 1 : 0;
        EXPECT_EQ(area[0], c.length < 128 ? c.length : 0) << c.length;
        EXPECT_EQ(found, c.copied) << c.length;
    }
}

TEST_F(LevelTest, ShortFilesReadZeroForEveryFieldNotWhollyInside) {
    LevelFile f = formation(1, 5);
    f.groupCount(3);
    f.groupHeader(1, 7, 8, 9, 10, 4, 0, 0, 0, 0);
    f.groupHeader(2, 1, 1, 1, 1, 4, 0, 0, 0, 0);
    f.name(5, 'A');
    // A full level first, so that a short one could only show its bytes by mistake.
    LevelFile full = f;
    full.groupCount(3);
    Level::parse(full.bytes.data(), full.bytes.size());
    // Confirms that the earlier parse really left 4 members in group 2; without that, the zero
    // expected below would prove nothing.
    ASSERT_EQ(Level::current.groups[2].memberCount, 4);

    // Cut inside group 1's member count: its first four fields are there.
    std::vector<uint8_t> cut(f.bytes.begin(), f.bytes.begin() + 108 + 1636 + 18);
    // Group 1 starts at byte 108 + 1636 = 1744. The 18 bytes after that hold x, y, delay and step
    // whole and two of the four bytes of the member count, so the count must read as 0 and not as
    // half a number.
    Level::parse(cut.data(), cut.size());
    const Level::Data& d = Level::current;
    EXPECT_EQ(d.groups[0].memberCount, 5);
    EXPECT_EQ(d.groups[0].members[4].x, 50);
    EXPECT_EQ(d.groups[1].x, 7);
    EXPECT_EQ(d.groups[1].delayStep, 10);
    EXPECT_EQ(d.groups[1].memberCount, 0);
    EXPECT_EQ(d.groups[2].memberCount, 0);
    EXPECT_EQ(d.groups[2].x, 0);
    EXPECT_EQ(d.pathLength[0], 0);
    EXPECT_EQ(d.path[0][0].duration, 0);
    EXPECT_EQ(d.name[0], 0);
    EXPECT_EQ(d.animations[0].frameCount, 0);

    // Cut inside the group count.
    Level::parse(cut.data(), 6);
    // Six bytes hold the whole type and half of the group count.
    EXPECT_EQ(Level::current.type, 1);
    EXPECT_EQ(Level::current.groupCount, 0);
    // A null image of length 0 is accepted and gives a level of type 0.
    Level::parse(nullptr, 0);
    EXPECT_EQ(Level::current.type, 0);
}

TEST_F(LevelTest, LevelNumberChoosesTheFile) {
    // Each file carries its number in the unused extra record.
    auto marked = [](int n) {
        LevelFile f;
        f.extra(4, n, 0, 0, 0, 0);
        return f;
    };
    for (int n = 1; n <= 100; ++n) put(n - 1, LevelBuffer::Campaign, n, marked(n));
    for (int n = 1; n <= 3; ++n) put(99 + n, LevelBuffer::TimeTrial, n, marked(1000 + n));
    put(103, LevelBuffer::Malfunction, 1, marked(2001));
    put(104, LevelBuffer::Malfunction, 2, marked(2002));
    // No pack is counted in this test, so the count is set by hand to match the three slots. The
    // time-trial number wraps by it.
    LevelBuffer::timeTrialCount = 3;
    struct Case {
        int mode, phase, number, file;
    };
    // Campaign numbers wrap at 100: 250 gives (250 - 1) % 100 + 1 = 50, and 200 gives 100, not 0.
    // Time trials wrap at their count of 3, so 8 gives 7 % 3 + 1 = 2. Phase 16 picks a malfunction
    // file in mode 0 and mode 6 alike.
    const Case cases[] = {
        {0, 12, 1, 1},    {0, 12, 100, 100}, {0, 12, 101, 1},  {0, 12, 200, 100},
        {0, 12, 250, 50}, {1, 12, 345, 45},  {6, 12, 1, 1001}, {6, 12, 3, 1003},
        {6, 12, 4, 1001}, {6, 12, 8, 1002},  {0, 16, 2, 2002}, {6, 16, 1, 2001},
    };
    for (const Case& c : cases) {
        Game::mode = c.mode;
        Game::phase = c.phase;
        Level::number = c.number;
        Level::Load();
        EXPECT_EQ(Level::current.extras[4].count, c.file)
            << "mode " << c.mode << " level " << c.number;
    }
    // A level with no slot leaves the level loaded before in place.
    Game::mode = 0;
    Game::phase = 12;
    Level::number = 5;
    Level::Load();
    Game::phase = 16;
    Level::number = 3;
    // Malfunction numbers do not wrap: there are two files, so number 3 finds no slot.
    Level::Load();
    EXPECT_EQ(Level::current.extras[4].count, 5);
    Game::phase = 12;
    Game::mode = 6;
    // With a count of 0 there is nothing to wrap by, and a remainder by zero is undefined, so this
    // case must be caught before the sum.
    LevelBuffer::timeTrialCount = 0;
    Level::number = 1;
    Level::Load();
    EXPECT_EQ(Level::current.extras[4].count, 5);
}

TEST_F(LevelTest, CenturyStepRaisesTheDifficultyEveryHundredLevels) {
    put(0, LevelBuffer::Campaign, 1, formation(1, 1));
    put(99, LevelBuffer::Campaign, 100, formation(1, 1));
    struct Case {
        int level;
        int shiftBefore, shiftAfter;
        bool steps;
    };
    // The step falls on the level after a full hundred, 101 or 201, but not on level 1. It takes
    // 50 off both shifts and stops at -500: -480 becomes -500, not -530, and -600 is lifted to
    // -500.
    const Case cases[] = {
        {101, 200, 150, true},   {201, 200, 150, true},   {1, 200, 200, false},
        {100, 200, 200, false},  {102, 200, 200, false},  {101, -480, -500, true},
        {101, -500, -500, true}, {101, -600, -500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Player& p = Game::players[0];
        p.level = c.level;
        p.centuryStepDone = 0;
        p.gameSpeed = 60;
        Game::difficulty.attackChanceShift = c.shiftBefore;
        Game::difficulty.shootRateShift = c.shiftBefore;
        Game::difficulty.gameSpeed = 1.0f;
        Game::difficulty.bulletSpeed = 4.3f;
        Game::difficulty.speedStepPer100Levels = 3;
        Level::hitPointBonus = 0;
        Level::specialHitPointBonus = 0;
        Level::bulletSpeedDropWeight = 0;
        // Level 102 asks for slot 1, which is empty here. The level parsed before stays in place,
        // and the checks below look at the difficulty step alone.
        Level::SetUpLevel();
        EXPECT_EQ(Game::difficulty.attackChanceShift, c.shiftAfter);
        EXPECT_EQ(Game::difficulty.shootRateShift, c.shiftAfter);
        // With a step of 3, the player's speed goes from 60 to 63 and the difficulty's from 1.0 to
        // 1.12. The bullet speed rises by 2.5 per cent: 4.3 * 1.025 = 4.4075.
        EXPECT_FLOAT_EQ(Game::difficulty.gameSpeed, c.steps ? 1.12f : 1.0f);
        EXPECT_FLOAT_EQ(Game::difficulty.bulletSpeed, c.steps ? 4.4075f : 4.3f);
        EXPECT_EQ(p.gameSpeed, c.steps ? 63 : 60);
        EXPECT_EQ(Level::hitPointBonus, c.steps ? 1.0f : 0.0f);
        EXPECT_EQ(Level::specialHitPointBonus, c.steps ? 5.0f : 0.0f);
        EXPECT_EQ(p.centuryStepDone, c.steps ? 1 : 0);
        EXPECT_EQ(Level::bulletSpeedDropWeight, c.steps ? 60 : 0);
    }
}

TEST_F(LevelTest, LevelTypeSetsTheLevelFlags) {
    struct Case {
        int type, level;
        bool drifting, fast, rocketUsed, enemiesFired;
        int rising, bonus;
        bool delayChain;
    };
    // A type 1 level has drifting shots by level 551 and fast ones too by 851. Type 6 is a stage
    // ahead, drifting at level 1 and fast by 551, while type 2 still has no fast shots at 851.
    // Type 3 starts with rocketUsed set and enemiesFired clear.
    const Case cases[] = {
        {1, 1, false, false, false, true, 0, 0, true},
        {1, 551, true, false, false, true, 0, 0, true},
        {1, 851, true, true, false, true, 0, 0, true},
        {2, 1, false, false, false, true, 1, 0, false},
        {2, 851, true, false, false, true, 1, 0, false},
        {3, 1, false, false, true, false, 0, 1, true},
        {6, 1, true, false, false, true, 0, 0, true},
        {6, 551, true, true, false, true, 0, 0, true},
        {0, 1, false, false, false, false, 7, 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
        // Level 851 is read from slot 850 % 100 = 50, which holds campaign level 51.
        put((c.level - 1) % 100, LevelBuffer::Campaign, (c.level - 1) % 100 + 1,
            formation(c.type, 3));
        Player& p = Game::players[0];
        p.level = c.level;
        p.centuryStepDone = 1;
        // 7 is neither 0 nor 1, so it shows whether the two fields were written: types 1, 2, 3 and
        // 6 set them, and type 0 leaves both alone.
        p.risingLevel = p.bonusLevel = 7;
        Level::SetUpLevel();
        EXPECT_EQ(Level::driftingShots, c.drifting);
        EXPECT_EQ(Level::fastShots, c.fast);
        EXPECT_EQ(Level::rocketUsed, c.rocketUsed);
        EXPECT_EQ(Level::enemiesFired, c.enemiesFired);
        EXPECT_EQ(p.risingLevel, c.rising);
        EXPECT_EQ(p.bonusLevel, c.bonus);
        EXPECT_EQ(p.waveTotal, 3);
        const Enemy* e = Enemies::enemies[0];
        EXPECT_EQ(e[0].appearDelay, 30.0f);
        // Where delays add up, the third member waits 30 + 2 * 10 = 50. In a type 2 level it waits
        // 30, like the first.
        EXPECT_EQ(e[2].appearDelay, c.delayChain ? 50.0f : 30.0f);
    }
    // The time trial never counts the rocket or the enemies' fire.
    Game::mode = Game::Mode::TimeTrial;
    Music::musicKind = 2;
    put(100, LevelBuffer::TimeTrial, 1, formation(1, 3));
    LevelBuffer::timeTrialCount = 1;
    Game::players[0].level = 1;
    Level::SetUpLevel();
    EXPECT_TRUE(Level::rocketUsed);
    EXPECT_FALSE(Level::enemiesFired);
    EXPECT_EQ(Level::flareIndex, 1);  // the time-trial look of level 1
    EXPECT_EQ(Level::explosionSize, 100);
}

TEST_F(LevelTest, MembersSpawnFromTheirRecordsAndMirrorPastHundred) {
    LevelFile f = formation(1, 0);
    f.groupHeader(0, 100, -40, 30, 10, 6, 256, 512, 3, 0);
    // x, y, kind, hp, shoot rate, its step, attack chance, its step
    f.member(0, 0, 50, 60, 2, 3, 150, 5, 400, 10);   // ordinary
    f.member(0, 1, 50, 60, 1, 1, 150, 5, 0, 0);      // a bomb
    f.member(0, 2, 50, 60, 1, 1, 150, 5, 3500, 1);   // exactly 35000
    f.member(0, 3, 50, 60, 1, 1, -900, 5, -900, 1);  // floors
    f.member(0, 4, 50, 60, 0, 1, 150, 5, 400, 1);    // kinds outside 1..6
    f.member(0, 5, 50, 60, 9, 1, INT32_MAX, 5, INT32_MAX, 1);
    LevelBuffer::Slot& s = put(0, LevelBuffer::Campaign, 1, f, 2);
    s.aliens[1].entryA = 80000;  // kind 2's points, clamped to 50000
    Level::hitPointBonus = 2.7f;

    struct Case {
        int level;
        float formationX, x, vx, ax;
    };
    // File positions count from x = 400, and the entry point is moved 16 left and up: 400 + 100 -
    // 16 = 484. A mirrored level negates the stored x, giving 400 - 100 - 16 = 284, and turns vx
    // and ax round; y values stay. Level 201 is back to normal.
    const Case cases[] = {
        {1, 450, 484, 1.0f, 0.5f}, {101, 350, 284, -1.0f, -0.5f}, {201, 450, 484, 1.0f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
        Game::players[0].level = c.level;
        // A 1 here does not hold back the step at 201: the shifts of 150 and the bonus of 3
        // checked after the loop include it.
        Game::players[0].centuryStepDone = 1;
        // SetUpLevel lowers the shifts on a hundred step, so they are set again on each pass;
        // otherwise the steps would add up.
        Game::difficulty.attackChanceShift = Game::difficulty.shootRateShift = 200;
        Level::hitPointBonus = 2.7f;
        Level::SetUpLevel();
        const Enemy* e = Enemies::enemies[0];
        EXPECT_EQ(Level::mirrored, c.level == 101);
        EXPECT_EQ(e[0].formationX, c.formationX);
        EXPECT_EQ(e[0].x, c.x);
        EXPECT_EQ(e[0].vx, c.vx);
        EXPECT_EQ(e[0].ax, c.ax);
        EXPECT_EQ(e[0].y, -56.0f);
        EXPECT_EQ(e[0].vy, 2.0f);
        EXPECT_EQ(e[0].ay, -1.0f);
        EXPECT_EQ(e[0].formationY, 60.0f);
    }
    const Enemy* e = Enemies::enemies[0];
    // 2.7 + 1 = 3.7, and the fraction is dropped before the bonus is added, so member 0 ends with
    // 3 + 3 = 6 hit points.
    const int bonus = 3;  // 2.7 + the step at 201
    EXPECT_EQ(e[0].state, Enemies::State::Entering);
    EXPECT_EQ(e[0].sheet, &gSheets[1]);
    EXPECT_EQ(e[0].hitmask, &gHitmasks[1]);
    EXPECT_EQ(e[0].maskBounds[4], 14);
    EXPECT_EQ(e[0].hitRect[2], 32);
    // Kinds count from 1, so kind 2 takes its sheet, bounds and points from entry 1 of the slot.
    EXPECT_EQ(e[0].points, 50000);
    EXPECT_EQ(Enemies::alienIndex[0][0], 1);
    EXPECT_EQ(e[0].hitPoints, float(3 + bonus));
    EXPECT_EQ(e[0].shootRate, 150 + 150);  // shifts 150 after the step at 201
    EXPECT_EQ(e[0].attackChance, 400 + 150);
    EXPECT_EQ(e[0].curveRate, 400.0f / 512.0f);
    EXPECT_EQ(e[0].frameLoop, 1);
    EXPECT_EQ(e[0].idSet, 3);
    // The bomb's attack chance of 0 takes neither the shift nor the floor. The stored 3500 of the
    // next member becomes 35000, also without the shift of 150.
    EXPECT_TRUE(e[1].bomb);
    EXPECT_EQ(e[1].attackChance, 0);
    EXPECT_EQ(e[2].attackChance, 35000);
    // -900 + 150 = -750 lies below the floor of 200.
    EXPECT_EQ(e[3].shootRate, 200);
    EXPECT_EQ(e[3].attackChance, 200);
    // Kinds 0 and 9 have no entry to take a sheet or points from, but the members still spawn and
    // count in the wave of 6.
    for (int i : {4, 5}) {
        EXPECT_EQ(e[i].sheet, nullptr) << i;
        EXPECT_EQ(e[i].points, 0) << i;
        EXPECT_EQ(Enemies::alienIndex[0][i], 0) << i;
    }
    EXPECT_EQ(e[5].shootRate, INT32_MAX);  // no signed overflow on the shift
    EXPECT_EQ(e[5].attackChance, INT32_MAX);
    EXPECT_EQ(Level::groupMembers[0], 6);
    EXPECT_EQ(Level::idMembers[3], 6);
    EXPECT_EQ(Game::players[0].waveTotal, 6);
    EXPECT_EQ(Game::players[0].levelAliens, 6);
}

TEST_F(LevelTest, IdSetsAreCountedOnlyInsideTheirRange) {
    LevelFile f;
    f.type(1);
    // Ids 0 to 254 are counted. -1 and INT32_MIN would index in front of the array if they were
    // used unchecked.
    const int32_t ids[] = {-1, 0, 254, 255, 100000, INT32_MIN};
    f.groupCount(6);
    for (int g = 0; g < 6; ++g) {
        f.groupHeader(g, 0, 0, 0, 0, 2, 0, 0, ids[g], 0);
        f.member(g, 0, 0, 0, 1, 1, 1, 1, 1, 1);
        f.member(g, 1, 0, 0, 1, 1, 1, 1, 1, 1);
    }
    put(0, LevelBuffer::Campaign, 1, f);
    Level::idMembers[255] = 0;
    Level::SetUpLevel();
    EXPECT_EQ(Level::idMembers[0], 2);
    EXPECT_EQ(Level::idMembers[254], 2);
    // Two counted groups of two members make 4, so the other four groups left no count anywhere,
    // though their members still join the wave of 12.
    EXPECT_EQ(std::accumulate(std::begin(Level::idMembers), std::end(Level::idMembers), 0), 4);
    EXPECT_EQ(Enemies::enemies[0][0].idSet, -1);  // kept for the kill code, which checks it too
    EXPECT_EQ(Game::players[0].waveTotal, 12);
}

TEST_F(LevelTest, FullTablesSpawnOnlyWhatFits) {
    struct Case {
        const char* name;
        int type;
        int taken;  // side ships already in the table
        int wave;
    };
    const Case cases[] = {
        {"members stop when the table is full", 1, 147, 3},
        {"no room at all", 1, 150, 0},
        {"a boss without a free slot", 4, 150, 0},
        {"a boss", 4, 149, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(&Enemies::enemies, 0, sizeof Enemies::enemies);
        for (int i = 0; i < c.taken; ++i) {
            // Spread over the table, so the spawns must look past taken slots.
            Enemy& e = Enemies::enemies[0][i];
            e.active = 1;
            e.state = Enemies::State::SideShip;
        }
        // Spread the free slots over the table, so the spawns must look past taken ones.
        for (int k = 0; k < 150 - c.taken; ++k) {
            // With 147 taken, the three free slots move from the end of the table to indices 3, 56
            // and 109.
            std::swap(Enemies::enemies[0][(k * 53 + 3) % 150], Enemies::enemies[0][c.taken + k]);
        }
        LevelFile f = formation(c.type, 10);
        f.extra(0, 5, 1, 10, 300, 1);  // wanderers too; none fit past the members
        put(0, LevelBuffer::Campaign, 1, f);
        Level::SetUpLevel();
        // Of the ten members in the file, three fit beside 147 side ships. The wave total counts
        // the enemies spawned, not the ones the file asks for.
        EXPECT_EQ(Game::players[0].waveTotal, c.wave);
        EXPECT_EQ(active(0), std::min(150, c.taken + c.wave));
    }
}

TEST_F(LevelTest, WanderersUseTheAnimationOfTheirOwnRecord) {
    LevelFile f = formation(1, 2);
    f.extra(0, 2, 1, 30, 300, 1);
    f.extra(1, 1, 40, 10, 300, 1);  // a kind outside 1..6
    f.extra(3, 1, 2, 20, 300, 1);
    f.extra(4, 9, 1, 1, 1, 1);  // record 4 never spawns
    f.animation(0, 6, 1);
    f.animation(1, 4, 0);
    f.animation(3, 7, 1);
    LevelBuffer::Slot& s = put(0, LevelBuffer::Campaign, 1, f, 2);
    s.aliens[0].entryB = 900000;  // clamped to 200000
    Level::specialHitPointBonus = 5;
    Level::SetUpLevel();
    const Enemy* e = Enemies::enemies[0];
    // Two members, then 2 + 1 + 1 wanderers from records 0, 1 and 3. They follow in record order:
    // record 0 fills e[2] and e[3], record 1 fills e[4] and record 3 fills e[5].
    ASSERT_EQ(Game::players[0].waveTotal, 2 + 4);
    EXPECT_EQ(Game::players[0].levelExtraAliens, 4);
    const Enemy& w0 = e[2];
    EXPECT_EQ(w0.state, Enemies::State::Malfunction);
    EXPECT_EQ(w0.y, -110.0f);
    EXPECT_GE(w0.x, 200.0f);
    EXPECT_LT(w0.x, 600.0f);
    // 30 from the record plus the special bonus of 5. Ordinary members use hitPointBonus instead.
    EXPECT_EQ(w0.hitPoints, 35.0f);
    EXPECT_EQ(w0.points, 200000);
    EXPECT_EQ(w0.hitRect[2], 64);
    EXPECT_EQ(w0.lastFrame, 5);
    EXPECT_EQ(e[4].sheet, nullptr);
    EXPECT_EQ(e[4].points, 0);
    EXPECT_EQ(e[4].lastFrame, 3);  // record 1's animation, not the kind's
    EXPECT_EQ(e[4].frameLoop, 0);
    EXPECT_EQ(e[5].sheet, &gSheets[1]);
    EXPECT_EQ(e[5].lastFrame, 6);
    EXPECT_EQ(active(0), 6);
}

TEST_F(LevelTest, FrameCountsAtTheEndsOfTheIntRangeGiveALastFrame) {
    struct Case {
        int32_t frames, last;
    };
    // The last frame is the count minus 1. INT32_MIN - 1 would overflow, so that count is kept as
    // it is.
    const Case cases[] = {
        {6, 5}, {1, 0}, {0, -1}, {INT32_MAX, INT32_MAX - 1}, {INT32_MIN, INT32_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        for (Enemy& e : Enemies::enemies[0]) e = Enemy{};
        LevelFile f = formation(1, 1);
        f.extra(0, 1, 1, 30, 300, 1);
        f.animation(0, c.frames, 1);
        put(0, LevelBuffer::Campaign, 1, f, 2);
        Level::SetUpLevel();
        EXPECT_EQ(Enemies::enemies[0][1].lastFrame, c.last) << "wanderer";
        // The malfunction aliens replace the wave from index 0, so e[0] is checked below, where
        // the wanderer stood at index 1 behind its single member.
        Game::players[0].malfunctionAliens = 1;
        Level::spawnMalfunctionAliens(0);
        EXPECT_EQ(Enemies::enemies[0][0].lastFrame, c.last) << "malfunction alien";
    }
}

TEST_F(LevelTest, BossTakesGroupZeroAndOnlyTheLevelsOwnSpecialPoints) {
    LevelFile f;
    f.type(4);
    f.groupCount(3);
    f.extra(0, 0, 0, 500, 10, 2);
    f.groupHeader(0, 20, 30, 0, 0, 0, 512, -256, 0, 4);
    f.groupHeader(1, -60, 70, 0, 0, 0, 0, 0, 0, 7);
    f.groupHeader(2, 10, 10, 0, 0, 0, 0, 0, 0, 9);
    f.groupHeader(3, 99, 99, 0, 0, 0, 0, 0, 0, 8);  // past the group count: never used
    f.pathLength(0, 1);
    f.point(0, 0, 256, 512, 0, 10);
    f.extraPoints(0, 5000);
    LevelBuffer::Slot& s = put(0, LevelBuffer::Campaign, 1, f, 1);
    // The boss's points come from the slot's entry and not from the 5000 in the image: 30000000 is
    // clamped to 20000000.
    s.aliens[0].entryB = 30000000;
    Level::specialHitPointBonus = 5;
    Level::SetUpLevel();
    const Enemy& b = Enemies::enemies[0][0];
    EXPECT_EQ(b.state, Enemies::State::Boss);
    // 400 + 20 - 16 = 404 and 30 - 16 = 14, the same offsets as for an ordinary member.
    EXPECT_EQ(b.x, 404.0f);
    EXPECT_EQ(b.y, 14.0f);
    EXPECT_EQ(b.vx, 2.0f);
    EXPECT_EQ(b.vy, -1.0f);
    EXPECT_EQ(b.ax, 1.0f);
    // The record's 500 plus 100 for a special bonus of 5, so one point of bonus is worth 20 here,
    // against 1 for a wanderer.
    EXPECT_EQ(b.hitPoints, 600.0f);
    EXPECT_EQ(b.points, 20000000);
    // The stored 10 is lifted to the floor of 200. The shift is not added, as that would give 210.
    EXPECT_EQ(b.shootRate, 200);
    EXPECT_EQ(b.shootRateStep, 2);
    // Group kinds 7, 8 and 9 become special points of index 0, 1 and 2. The kind 8 group lies past
    // the group count, so index 1 stays empty.
    EXPECT_EQ(Level::specialCount[0], 1);
    EXPECT_EQ(Level::specialCount[1], 0);
    EXPECT_EQ(Level::specialCount[2], 1);
    EXPECT_EQ(Level::specialFound[1], 0);
    EXPECT_EQ(b.specialPoints.active[0][0], 1);
    EXPECT_EQ(b.specialPoints.kind[0].x[0], -60.0f);
    // 70 + 48 = 118, while x is taken over unchanged.
    EXPECT_EQ(b.specialPoints.kind[0].y[0], 118.0f);
    EXPECT_EQ(Game::players[0].waveTotal, 1);
}

TEST_F(LevelTest, SetUpResetsTheLevelStateAndPicksTheLook) {
    put(24, LevelBuffer::Campaign, 25, formation(1, 1));
    put(25, LevelBuffer::Campaign, 26, formation(1, 1));
    put(2, LevelBuffer::Campaign, 3, formation(1, 1));
    struct Case {
        int level;
        int flare, size, background, red;
    };
    // 25 lies on the border of two rows and in neither: the colour stays.
    const Case cases[] = {{3, 15, 100, 1, 100}, {25, 0, 150, 1, 100}, {26, 5, 150, 2, 255}};
    // The order of the cases matters: level 25 keeps the red of 100 that level 3 set just before
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Player& p = Game::players[0];
        p.level = c.level;
        p.fewLeft = 0;
        Level::groupKills[7] = 3;
        // Left-over kills that a new level must not inherit. Index 255 lies past the ids that are
        // counted, and it has to be cleared as well.
        Level::idKills[255] = 4;
        Level::frameCounter = 99;
        Level::SetUpLevel();
        EXPECT_EQ(Level::flareIndex, c.flare);
        EXPECT_EQ(Level::explosionSize, c.size);
        EXPECT_EQ(Stars::backgroundImage, c.background);
        EXPECT_EQ(Level::colour[0], c.red);
        EXPECT_EQ(Level::groupKills[7], 0);
        EXPECT_EQ(Level::idKills[255], 0);
        EXPECT_EQ(Level::frameCounter, 0);
        // The value is drawn at random, so a range is checked; the 0 set above lies outside it and
        // would show a missing draw.
        EXPECT_GE(p.fewLeft, 2);
        EXPECT_LE(p.fewLeft, 5);
        EXPECT_EQ(p.lastLevel, c.level);
        EXPECT_EQ(Level::setUpLevel, c.level);
        EXPECT_EQ(p.levelGroups, 1);
    }
}

TEST_F(LevelTest, OnDemandLoadEvictsTheLeastUsedSheetOutsideTheLevel) {
    GraphicsFixture::Screen screen;
    TestSupport::TempDir dir;
    Pac pac;
    GraphicsFixture::Entries entries;
    addAlien(entries, "wanted");
    ASSERT_TRUE(openPack(pac, dir, entries));
    Game::pac = &pac;

    LevelFile f = formation(1, 1);
    LevelBuffer::Slot& want = put(0, LevelBuffer::Campaign, 1, f);
    // put was given no aliens, so this entry is named but not loaded, and Level::Load has to fetch
    // its sheet from the pack.
    want.alienCount = 1;
    want.aliens[0].sheetName = "wanted.tga";
    want.aliens[0].maskName = "wanted_mask.tga";
    want.aliens[0].hitmaskName = "wanted";
    // Other slots: usage 3, 1, 1 (the last of equal scores goes) and a side
    // ship's sheet of usage 0 that must be spared.
    LevelBuffer::Slot& a = put(10, LevelBuffer::Campaign, 11, f, 3);
    a.aliens[0].usage = 3;
    a.aliens[1].usage = 1;
    a.aliens[2].usage = 1;
    LevelBuffer::Slot& b = put(11, LevelBuffer::Campaign, 12, f, 4);
    b.aliens[0].loaded = false;  // shares slot 10's third sheet
    b.aliens[0].sheet = &gSheets[2];
    b.aliens[0].usage = 0;
    b.aliens[1].loaded = b.aliens[2].loaded = false;
    b.aliens[1].sheet = b.aliens[2].sheet = nullptr;
    b.aliens[3].usage = 0;
    // Usage 0 would make this the first sheet to go, but the enemy at index 5, the side ship left
    // to player 0, still uses it.
    Enemies::enemies[0][5].sheet = &gSheets[3];
    Game::players[0].sideShipLeft = 1;
    Game::players[0].sideShipLeftIndex = 5;
    // Level::aliens can still point at a sheet from an earlier level, and evicting that sheet has
    // to clear this pointer too.
    Level::aliens[4].sheet = &gSheets[2];

    Level::number = 1;
    Level::Load();
    EXPECT_FALSE(a.aliens[2].loaded);
    EXPECT_EQ(a.aliens[2].sheet, nullptr);
    EXPECT_EQ(b.aliens[0].sheet, nullptr);  // its sharer lost it too
    EXPECT_EQ(Level::aliens[4].sheet, nullptr);
    EXPECT_TRUE(a.aliens[1].loaded);
    EXPECT_TRUE(b.aliens[3].loaded);  // a side ship's sheet stays
    EXPECT_TRUE(want.aliens[0].loaded);
    EXPECT_EQ(want.aliens[0].usage, 1);
    ASSERT_NE(Level::aliens[0].sheet, nullptr);
    EXPECT_EQ(Level::aliens[0].sheet, want.aliens[0].sheet);
    EXPECT_EQ(Level::aliens[0].stride, 576);
    EXPECT_EQ(Level::loadIndicatorUntil, 1650u);

    // A second load of the same level shares what is now loaded.
    Level::Load();
    EXPECT_EQ(want.aliens[0].usage, 2);
    // The pack is local to this test, and this fixture's TearDown does not reset the pointer.
    Game::pac = nullptr;
}

TEST_F(LevelTest, MalfunctionAliensReplaceTheTableButNotItsSideShips) {
    LevelFile f = formation(1, 4);
    f.animation(0, 5, 1);
    put(0, LevelBuffer::Campaign, 1, f, 2);
    Level::SetUpLevel();
    ASSERT_EQ(active(0), 4);
    Enemies::enemies[0][9].active = 1;
    // The wave has to be cleared by state: wiping the whole table would take this side ship with
    // it.
    Enemies::enemies[0][9].state = Enemies::State::SideShip;
    Game::players[0].malfunctionAliens = 4;
    Game::players[0].malfunctionToughness = 3;
    Game::players[0].waveTotal = 0;
    Level::spawnMalfunctionAliens(0);
    // The side ship is active as well, so it is taken off the count.
    int n = active(0) - 1;
    EXPECT_GE(n, 2);  // RandomInt(1, 4) + 1
    EXPECT_LE(n, 4);
    EXPECT_EQ(Game::players[0].waveTotal, n);
    EXPECT_TRUE(Enemies::enemies[0][9].active);
    for (int i = 0; i < n; ++i) {
        const Enemy& e = Enemies::enemies[0][i];
        EXPECT_EQ(e.state, Enemies::State::Malfunction);
        EXPECT_EQ(e.points, 5000);
        EXPECT_EQ(e.lastFrame, 4);
        EXPECT_TRUE(e.sheet == &gSheets[0] ||
                    e.sheet == &gSheets[1]);  // only the files the level names
        EXPECT_GE(e.hitPoints, 7.0f);
        EXPECT_LT(e.hitPoints, 10.0f);
    }
    // No toughness or count to draw from, and a table that does not exist.
    Game::players[0].malfunctionAliens = 0;
    Game::players[0].malfunctionToughness = -4;
    Level::spawnMalfunctionAliens(0);
    // A count of 0 still gives one alien, and with the side ship that makes two. The aliens of the
    // first call are gone.
    EXPECT_EQ(active(0), 1 + 1);
    // Coming back without touching memory outside the tables is the whole check, so the index must
    // be tested before it is used.
    Level::spawnMalfunctionAliens(7);
    Level::spawnMalfunctionAliens(-1);
}

TEST_F(LevelTest, SuperAutofireIntervalFollowsTheGameSpeed) {
    put(0, LevelBuffer::Campaign, 1, formation(1, 1));
    struct Case {
        int gameSpeed, interval;
    };
    // ((speed - 50) / -400 x 1.75 + 1) x 30, at least 5.
    const Case cases[] = {{60, 28}, {50, 30}, {10, 35}, {150, 16}, {250, 5}};
    // Results are cut to whole numbers: speed 60 gives -0.025 * 1.75 + 1 = 0.95625, times 30 is
    // 28.69, so 28. Speed 250 gives 0.125 * 30 = 3.75, which is raised to 5.
    for (const Case& c : cases) {
        // The current player is 0, so players 1 and 2 show that the flag decides who gets a new
        // interval, not whose turn it is.
        Game::players[1].superAutofire = 1;
        Game::players[1].gameSpeed = c.gameSpeed;
        Game::players[1].autofireInterval = 100;
        Game::players[2].autofireInterval = 100;  // no super autofire: unchanged
        Level::SetUpLevel();
        EXPECT_EQ(Game::players[1].autofireInterval, c.interval) << c.gameSpeed;
        EXPECT_EQ(Game::players[2].autofireInterval, 100);
    }
}

TEST_F(LevelTest, TogetherSetsUpBothShipsOnTheSharedTable) {
    Game::mode = Game::Mode::Together;
    Game::current = 1;
    put(4, LevelBuffer::Campaign, 5, formation(1, 4));
    for (int i = 0; i < 2; ++i) {
        Game::players[i].level = 5;
        // 9 lies outside the 2 to 5 that a draw gives, so a fresh draw would show.
        Game::players[i].fewLeft = 9;
        Game::players[i].waveKilled = 3;
        Game::players[i].risingLevel = 1;
    }
    Game::players[1].lives = 0;
    Game::players[1].lastLevel = 2;
    Level::SetUpLevel();
    EXPECT_EQ(Game::current, 0);
    // Both ships fight one wave in table 0. The totals are given to both players, and table 1
    // stays empty.
    EXPECT_EQ(active(0), 4);
    EXPECT_EQ(active(1), 0);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Player& p = Game::players[i];
        EXPECT_EQ(p.waveTotal, 4);
        EXPECT_EQ(p.levelAliens, 4);
        EXPECT_EQ(p.waveKilled, 0);
        EXPECT_EQ(p.fewLeft, 9);  // kept in this mode
        EXPECT_EQ(p.risingLevel, 0);
        EXPECT_EQ(p.idBonus, 2000);
    }
    EXPECT_EQ(Game::players[0].lastLevel, 5);
    EXPECT_EQ(Game::players[1].lastLevel, 2);  // no lives left: not moved on
}

}  // namespace
