// The level buffer: counting and reading the level files of a pack built by
// the test, the alien-graphics cache and its name hash and hit-mask bounds.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/debug_switches.h"
#include "play/level_buffer.h"
#include "play/level_fixture.h"
#include "resources/graphic.h"
#include "resources/settings.h"

using namespace LevelFixture;

namespace {

// Turns small packs of level files into level slots and a cache of alien pictures, then checks
// what was read, counted and shared. The name and hit-mask tests call plain functions on hand-made
// bytes and need no fixture. The BufferTest cases write a pack to a temporary directory; fill
// opens it, points Game::pac at it, counts the numbered files and then fills the slots, which the
// test reads back. Slots, counts and the pack pointer are global, so the buffer is retired before
// and after each case.
struct BufferTest : ::testing::Test {
    GraphicsFixture::Screen screen;
    TestSupport::TempDir dir;
    Pac pac;

    void SetUp() override {
        char arg0[] = "test", arg1[] = "--test";
        char* argv[] = {arg0, arg1};
        DebugSwitches::readArguments(2, argv);
        Settings::setInt(Settings::alienBufferCount, 5);
        LevelBuffer::RetireBuffer();
    }
    void TearDown() override {
        LevelBuffer::RetireBuffer();
        // Game::pac points at a member of this fixture and would dangle once the fixture is
        // destroyed.
        Game::pac = nullptr;
    }
    void fill(const GraphicsFixture::Entries& entries) {
        // A failed ASSERT in a helper returns from the helper alone, so the calling test would go
        // on with Game::pac unset and the slots still empty.
        ASSERT_TRUE(openPack(pac, dir, entries));
        Game::pac = &pac;
        LevelBuffer::CountLevelFiles(pac);
        LevelBuffer::FillLevelBuffer(pac);
    }
};

// The hash starts at 0 and becomes h * 31 + byte for each character, so "ab" gives 97 * 31 + 98 =
// 3105. Bytes are read as signed: 0xE9 is 233 unsigned but counts as 233 - 256 = -23.
TEST(LevelNames, HashIsTimes31OverSignedBytes) {
    struct Case {
        const char* name;
        int32_t hash;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 97 * 31 + 98},
        {"\xE9", -23},  // a byte above 127 counts as negative
        {"alien1.tga", 1432467114},
        {"abcdefghijklmnop.tga", -950479256},  // wraps in 32 bits
        {"\xE9t\xE9.tga", 68510206},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelBuffer::nameHash(c.name), c.hash) << c.name;
}

TEST(LevelNames, StemIsAfterTheLastBackslashUpToTheFirstDot) {
    struct Case {
        std::string field;
        const char* stem;
    };
    const Case cases[] = {
        {"C:\\Games\\gfx\\alien1.tga", "alien1"},
        {"alien2.tga", "alien2"},
        {"gfx\\no_extension", "no_extension"},
        {"a.b.tga", "a"},
        {"trailing\\", ""},
        {std::string("\0alien3.tga", 11), ""},
        {std::string(51, 'x'),
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},  // 50 characters at most
    };
    for (const Case& c : cases) {
        // The name field of a level file is 51 bytes wide and zero-padded. A name of 51 characters
        // leaves no closing zero, so the stem must stop by count and cannot rely on a terminator.
        uint8_t field[51] = {};
        std::memcpy(field, c.field.data(), std::min<size_t>(c.field.size(), 51));
        EXPECT_EQ(LevelBuffer::nameStem(field), c.stem) << c.field;
    }
}

// The two cells are 32 pixels wide and begin at x = 448 and x = 480. Each gives left, top, right
// and bottom, measured from the cell's own corner, so pixels at (453, 7) and (468, 12) give 5, 7,
// 20, 12.
TEST(LevelNames, HitMaskBoundsOfTheTwoBulletCells) {
    HitMask mask(576 * 96, 0);
    auto set = [&](int x, int y) { mask[size_t(y) * 576 + size_t(x)] = 1; };
    set(448 + 5, 7);
    set(448 + 20, 12);
    set(480 + 3, 2);
    set(480 + 29, 30);
    int32_t b[8];
    LevelBuffer::hitmaskBounds(&mask, 576, b);
    EXPECT_EQ(std::vector<int32_t>(b, b + 8), (std::vector<int32_t>{5, 7, 20, 12, 3, 2, 29, 30}));
    // Empty cells, a missing mask and a mask too small for the cells give
    // the bounds of an empty cell.
    const std::vector<int32_t> empty = {0, 0, 30, 30, 0, 0, 31, 31};
    // The tiny mask is solid but ten bytes long, so looking up the cells in it would read past its
    // end; the size has to be tested first.
    HitMask none(576 * 96, 0), tiny(10, 1);
    LevelBuffer::hitmaskBounds(&none, 576, b);
    EXPECT_EQ(std::vector<int32_t>(b, b + 8), empty);
    LevelBuffer::hitmaskBounds(nullptr, 576, b);
    EXPECT_EQ(std::vector<int32_t>(b, b + 8), empty);
    LevelBuffer::hitmaskBounds(&tiny, 576, b);
    EXPECT_EQ(std::vector<int32_t>(b, b + 8), empty);
}

// Counting tries 01, 02, 03 and stops at the first number that is absent, so 01 and 03 without 02
// count as one.
TEST_F(BufferTest, NumberedFilesCountFromOneWithoutAGap) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        int timeTrials, malfunctions;
    };
    const Case cases[] = {
        {"none", {}, 0, 0},
        {"three of each",
         {"timetrial_01.lvd", "timetrial_02.lvd", "timetrial_03.lvd", "malfunction_01.lvd",
          "malfunction_02.lvd", "malfunction_03.lvd"},
         3,
         3},
        {"a _00 file is not counted",
         {"timetrial_00.lvd", "timetrial_01.lvd", "malfunction_00.lvd"},
         1,
         0},
        {"a gap ends the count",
         {"timetrial_01.lvd", "timetrial_03.lvd", "malfunction_02.lvd"},
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsFixture::Entries entries = {{"placeholder.txt", {1}}};
        for (const std::string& f : c.files) entries.push_back({f, LevelFile().bytes});
        ASSERT_TRUE(openPack(pac, dir, entries));
        // The same pack object is reopened for each case, and the counts must be replaced, not
        // added to: after three of each, the next case expects 1 and 0.
        LevelBuffer::CountLevelFiles(pac);
        EXPECT_EQ(LevelBuffer::timeTrialCount, c.timeTrials);
        EXPECT_EQ(LevelBuffer::malfunctionCount, c.malfunctions);
        EXPECT_EQ(LevelBuffer::CheckTimeTrialLevels(), c.timeTrials > 0);
    }
}

// Slots 0 to 99 belong to campaign levels 1 to 100. Time trials follow from slot 100, and
// malfunction levels come straight after the last time trial read, so with three time trials they
// begin at 103 and slot 105 is unused.
TEST_F(BufferTest, SlotsHoldEachFileOwnBytesInTheirOrder) {
    GraphicsFixture::Entries entries;
    LevelFile full;
    full.type(1);
    for (size_t i = 100000; i < kFull; ++i) full.bytes[i] = 0xAB;
    entries.push_back({campaign(1), full.bytes});
    LevelFile shorter;
    shorter.type(2);
    shorter.bytes.resize(100000);
    entries.push_back({campaign(2), shorter.bytes});
    LevelFile huge;
    huge.bytes.resize(kFull + 500, 0xCD);
    // Level 3 is left out of the pack, yet its slot must still carry the number 3.
    entries.push_back({campaign(4), huge.bytes});
    for (int i = 1; i <= 3; ++i)
        entries.push_back({"timetrial_0" + std::to_string(i) + ".lvd", full.bytes});
    entries.push_back({"timetrial_05.lvd", full.bytes});    // after a gap: not read
    entries.push_back({"malfunction_00.lvd", full.bytes});  // not numbered from 01: not read
    entries.push_back({"malfunction_01.lvd", full.bytes});
    entries.push_back({"malfunction_02.lvd", full.bytes});
    fill(entries);

    // The short file keeps its own length: nothing of level 1's tail.
    EXPECT_EQ(LevelBuffer::slots[0].image.size(), kFull);
    EXPECT_EQ(LevelBuffer::slots[1].image.size(), 100000u);
    EXPECT_EQ(LevelBuffer::slots[1].number, 2);
    // A missing file is an empty level, not a copy of the one before.
    EXPECT_TRUE(LevelBuffer::slots[2].image.empty());
    EXPECT_EQ(LevelBuffer::slots[2].number, 3);
    EXPECT_EQ(LevelBuffer::slots[3].image.size(), kFull);  // cut to the layout's size
    for (int s = 100; s <= 102; ++s) {
        EXPECT_EQ(LevelBuffer::slots[s].kind, LevelBuffer::TimeTrial);
        EXPECT_EQ(LevelBuffer::slots[s].number, s - 99);
    }
    EXPECT_EQ(LevelBuffer::slots[103].kind, LevelBuffer::Malfunction);
    EXPECT_EQ(LevelBuffer::slots[103].number, 1);
    EXPECT_EQ(LevelBuffer::slots[104].number, 2);
    EXPECT_EQ(LevelBuffer::slots[105].number, 0);
    EXPECT_EQ(LevelBuffer::findSlot(LevelBuffer::TimeTrial, 4), -1);
    EXPECT_EQ(LevelBuffer::findSlot(LevelBuffer::Malfunction, 2), 104);
    EXPECT_TRUE(LevelBuffer::CheckTimeTrialLevels());
    EXPECT_FALSE(LevelBuffer::timeTrialUnavailable);
}

TEST_F(BufferTest, WithoutTimeTrialFilesTheTimeTrialIsUnavailable) {
    fill({{campaign(1), LevelFile().bytes}});
    EXPECT_FALSE(LevelBuffer::CheckTimeTrialLevels());
    EXPECT_TRUE(LevelBuffer::timeTrialUnavailable);
}

TEST_F(BufferTest, LevelsNamingOnePictureShareItsLoadedSheet) {
    GraphicsFixture::Entries entries;
    addAlien(entries, "bug");
    addAlien(entries, "crab");
    LevelFile a, b;
    // The directory is dropped and the letters keep their case, so the id is the hash of
    // "Bug.tga". The pack holds bug.tga, so finding the file has to ignore case.
    a.alienName(0, "C:\\gfx\\Bug.tga");
    a.alienName(1, "crab.tga");
    a.memberPoints(0, 150);
    a.extraPoints(0, 2500);
    // Entries 0 and 1 of this level have no name. Its alien count is still 1, because named
    // entries are counted and not the highest index.
    b.alienName(2, "gfx\\Bug.tga");
    entries.push_back({campaign(1), a.bytes});
    entries.push_back({campaign(2), b.bytes});
    fill(entries);

    // The entry that loads a picture owns it. A sharer copies the pointers, keeps loaded false and
    // usage 0, and raises the owner's usage instead.
    const LevelBuffer::Alien& owner = LevelBuffer::slots[0].aliens[0];
    const LevelBuffer::Alien& shared = LevelBuffer::slots[1].aliens[2];
    EXPECT_EQ(owner.sheetName, "Bug.tga");
    EXPECT_EQ(owner.maskName, "Bug_mask.tga");
    EXPECT_EQ(owner.hitmaskName, "Bug");
    EXPECT_EQ(owner.id, LevelBuffer::nameHash("Bug.tga"));
    EXPECT_EQ(owner.entryA, 150.0f);
    EXPECT_EQ(owner.entryB, 2500.0f);
    EXPECT_EQ(LevelBuffer::slots[0].alienCount, 2);
    EXPECT_EQ(LevelBuffer::slots[1].alienCount, 1);
    ASSERT_TRUE(owner.loaded);
    ASSERT_NE(owner.sheet, nullptr);
    EXPECT_EQ(owner.sheet->width, 576);
    ASSERT_NE(owner.hitmask, nullptr);
    EXPECT_EQ(owner.hitmask->size(), 576u * 96u);
    EXPECT_EQ(owner.usage, 2);  // its own load, and the level that shares it
    EXPECT_FALSE(shared.loaded);
    EXPECT_EQ(shared.usage, 0);
    EXPECT_EQ(shared.sheet, owner.sheet);
    EXPECT_EQ(shared.hitmask, owner.hitmask);
    EXPECT_EQ(LevelBuffer::aliensBuffered(), 2);
    EXPECT_EQ(LevelBuffer::levelsFullyBuffered(), 1);
    // The first two arguments name the entry that is asking, which the search skips.
    EXPECT_EQ(LevelBuffer::FindLoadedAlien(1, 2, owner.id), &LevelBuffer::slots[0].aliens[0]);
    EXPECT_EQ(LevelBuffer::FindLoadedAlien(0, 0, owner.id), nullptr);  // never the entry itself
}

TEST_F(BufferTest, PreloadingStopsAtTheBufferCountAndAFailedLoadOwnsNothing) {
    // Entry 0 uses up one of the two places although its load fails. If successes alone were
    // counted, "three" would be preloaded as the second.
    Settings::setInt(Settings::alienBufferCount, 2);
    GraphicsFixture::Entries entries;
    addAlien(entries, "one");
    addAlien(entries, "nomask", false);
    addAlien(entries, "three");
    LevelFile a;
    a.alienName(0, "nomask.tga");
    a.alienName(1, "one.tga");
    a.alienName(2, "three.tga");
    entries.push_back({campaign(1), a.bytes});
    fill(entries);
    const LevelBuffer::Slot& s = LevelBuffer::slots[0];
    // The missing hit mask leaves its entry empty: no picture half loaded.
    EXPECT_FALSE(s.aliens[0].loaded);
    EXPECT_EQ(s.aliens[0].sheet, nullptr);
    EXPECT_TRUE(s.aliens[1].loaded);
    EXPECT_FALSE(s.aliens[2].loaded);  // past the buffer count: loaded on demand
    EXPECT_EQ(s.aliens[2].sheet, nullptr);
    // A direct load is not held to the buffer count and starts the usage at 1. The bad calls
    // below, with a missing hit mask, entry 6 or slot -1, return false.
    EXPECT_TRUE(LevelBuffer::LoadAlienNow(0, 2));
    EXPECT_TRUE(s.aliens[2].loaded);
    EXPECT_EQ(s.aliens[2].usage, 1);
    EXPECT_FALSE(LevelBuffer::LoadAlienNow(0, 0));
    EXPECT_FALSE(LevelBuffer::LoadAlienNow(0, 6));
    EXPECT_FALSE(LevelBuffer::LoadAlienNow(-1, 0));
}

TEST_F(BufferTest, HoldAndReleaseMoveTheUsageOfTheOwner) {
    GraphicsFixture::Entries entries;
    addAlien(entries, "bug");
    LevelFile a;
    a.alienName(0, "bug.tga");
    entries.push_back({campaign(1), a.bytes});
    fill(entries);
    LevelBuffer::Alien& owner = LevelBuffer::slots[0].aliens[0];
    ASSERT_TRUE(owner.loaded);
    struct Case {
        int32_t before;
        bool hold;
        int32_t after;
    };
    // Holding adds 200. Releasing takes off 98, and a result below 0 becomes 5: 300 gives 202, 98
    // gives exactly 0, and 97 gives -1 and so 5.
    const Case cases[] = {
        {50, false, 5}, {300, false, 202}, {98, false, 0},
        {97, false, 5}, {0, false, 5},     {1, true, 201},
    };
    for (const Case& c : cases) {
        owner.usage = c.before;
        if (c.hold)
            LevelBuffer::HoldAlien(owner.sheet);
        else
            LevelBuffer::ReleaseAlien(owner.sheet);
        EXPECT_EQ(owner.usage, c.after) << c.before << (c.hold ? " held" : " released");
    }
    // A picture the cache does not own, or none, changes nothing.
    owner.usage = 40;
    Graphic other;
    LevelBuffer::HoldAlien(&other);
    LevelBuffer::ReleaseAlien(nullptr);
    EXPECT_EQ(owner.usage, 40);
}

TEST_F(BufferTest, RetiringEmptiesTheSlotsButKeepsPicturesAlive) {
    GraphicsFixture::Entries entries;
    addAlien(entries, "bug");
    LevelFile a;
    a.alienName(0, "bug.tga");
    entries.push_back({campaign(1), a.bytes});
    fill(entries);
    // Taken before the buffer is retired, because retiring empties the entry.
    Graphic* sheet = LevelBuffer::slots[0].aliens[0].sheet;
    ASSERT_NE(sheet, nullptr);
    LevelBuffer::RetireBuffer();
    EXPECT_EQ(LevelBuffer::slots[0].number, 0);
    EXPECT_TRUE(LevelBuffer::slots[0].image.empty());
    EXPECT_EQ(LevelBuffer::slots[0].alienCount, 0);
    EXPECT_EQ(LevelBuffer::aliensBuffered(), 0);
    // The object lives on without its texture, so a pointer held elsewhere
    // stays valid.
    EXPECT_EQ(sheet->texture, nullptr);
    EXPECT_EQ(sheet->width, 576);
}

}  // namespace
