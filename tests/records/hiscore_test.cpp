// The hall-of-fame store: the file's byte layout, the files it refuses, the
// empty tables, the frozen block and the time and number helpers.
#include "records/hiscore.h"

#include "hiscore_fixture.h"
#include "platform/message_box.h"
#include "resources/settings.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::EnvGuard;
using TestSupport::TempDir;
using namespace HiscoreFixture;

// Plants compressed blocks on disk, loads them, changes entries through references into the one
// block held in memory, and unpacks what a save wrote. The file tests share that block, the frozen
// flag and the note of the last refused file, which HiscoreFile puts back around each test.
// Expected bytes are read at literal offsets, so a changed struct fails here even if it can still
// read its own files. le() builds a number from its highest byte down: the bytes EA 07 give 0x07,
// then 0x07EA, which is 2026.
uint64_t le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

TEST_F(HiscoreFile, SavedBlockHasTheOlderGamesLayoutAndReadsBack) {
    // entry() hands out a reference into the block itself, so these assignments are already what
    // save() will write.
    Hiscore::Entry& trial = Hiscore::entry(Hiscore::TimeTrial, 0);
    std::memcpy(trial.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30);  // full length, no terminator
    trial.score = 0x0102030405060708LL;
    trial.rank = 32;
    trial.level = 4321;
    trial.isNew = 1;
    trial.recordedAt[0] = 2026;
    trial.recordedAt[7] = 999;
    trial.tag = 0xA1B2C3D4u;
    trial.duration = 123456789012LL;
    trial.shotsFired = 5000;
    trial.shotsHit = 2500;
    trial.profileId = 9999999999999LL;
    trial.powerupSeconds = 45;
    Hiscore::Entry& hard = Hiscore::entry(Hiscore::Hard, 2);
    std::memcpy(hard.name, "ACE", 4);
    hard.score = 1234567;
    // The last byte of the fourth record area, which catches a wrong area size as well as a wrong
    // start.
    Hiscore::records(3)[127999] = 0x5A;
    Hiscore::save();

    std::vector<uint8_t> b = inflate(TestSupport::readFile(path));
    // inflate() returns an empty vector when unpacking fails, so this must stop the test before
    // the offsets below are read.
    ASSERT_EQ(b.size(), kBlock);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "KORX");
    EXPECT_EQ(b[4], 0);
    // The block starts with an 8-byte header and five tables of 20 rows of 104 bytes: 8 + 5 * 2080
    // = 10408.
    const size_t t5 = 10416;  // after an eight-byte gap, not at 10408
    EXPECT_EQ(std::string(b.begin() + t5, b.begin() + t5 + 30), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    // The name fills bytes 0 to 0x1D. These two bytes stay zero, which shows that a full-length
    // name puts no terminator behind itself.
    EXPECT_EQ(le(b, t5 + 0x1E, 2), 0u);
    EXPECT_EQ(le(b, t5 + 0x20, 4), 45u);
    EXPECT_EQ(le(b, t5 + 0x28, 8), 0x0102030405060708ULL);
    EXPECT_EQ(le(b, t5 + 0x30, 4), 32u);
    EXPECT_EQ(le(b, t5 + 0x34, 4), 4321u);
    EXPECT_EQ(le(b, t5 + 0x38, 4), 1u);
    EXPECT_EQ(le(b, t5 + 0x3C, 2), 2026u);
    // The date is eight 16-bit parts, so part 7 lies 14 bytes in and the tag follows directly at
    // 0x3C + 16 = 0x4C.
    EXPECT_EQ(le(b, t5 + 0x3C + 14, 2), 999u);
    EXPECT_EQ(le(b, t5 + 0x4C, 4), 0xA1B2C3D4u);
    EXPECT_EQ(le(b, t5 + 0x50, 8), 123456789012ULL);
    EXPECT_EQ(le(b, t5 + 0x58, 4), 5000u);
    EXPECT_EQ(le(b, t5 + 0x5C, 4), 2500u);
    // The last field: 0x60 + 8 = 104, the full row size, so rows follow each other without
    // padding.
    EXPECT_EQ(le(b, t5 + 0x60, 8), 9999999999999ULL);
    // Third table, third row: 8 + 4160 + 208 = 4376.
    const size_t hardRow2 = 8 + 2 * 2080 + 2 * 104;
    EXPECT_EQ(std::string(b.begin() + hardRow2, b.begin() + hardRow2 + 4), std::string("ACE\0", 4));
    EXPECT_EQ(le(b, hardRow2 + 0x28, 8), 1234567u);
    // The record areas start at 20824. Five of 128000 bytes end at 660824, exactly the size of the
    // block.
    EXPECT_EQ(b[20824 + 3 * 128000 + 127999], 0x5A);

    // Wipes the values first, so what is compared below can only have come from the file.
    Hiscore::makeEmpty();
    Hiscore::load();
    const Hiscore::Entry& back = Hiscore::entry(Hiscore::TimeTrial, 0);
    EXPECT_EQ(std::memcmp(back.name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 30), 0);
    EXPECT_EQ(back.score, 0x0102030405060708LL);
    EXPECT_EQ(back.tag, 0xA1B2C3D4u);
    EXPECT_EQ(back.profileId, 9999999999999LL);
    EXPECT_EQ(Hiscore::entry(Hiscore::Hard, 2).score, 1234567);
    EXPECT_EQ(Hiscore::records(3)[127999], 0x5A);
    // A reader of the full-length name gets 30 characters and a terminator.
    char text[31];
    Hiscore::nameText(back, text);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
}

TEST_F(HiscoreFile, BytesNoFieldOwnsSurviveALoadAndSave) {
    std::vector<uint8_t> raw = rawBlock(kBlock);
    raw[5] = 0x11;      // unused header bytes
    raw[10408] = 0x22;  // the gap before the time-trial table
    raw[10415] = 0x23;
    raw[12496] = 0x33;     // the spare area
    raw[8 + 0x1E] = 0x44;  // an entry's unused bytes
    raw[8 + 0x24] = 0x55;
    raw[4] = 0x66;  // cleared at the next save
    ASSERT_TRUE(TestSupport::writeFile(path, deflate(raw)));
    Hiscore::load();
    // Proves that the planted file was accepted. After a refusal the save would write a fresh
    // block and the comparison below would mean nothing.
    EXPECT_EQ(Hiscore::entry(0, 0).score, 77);
    Hiscore::save();
    std::vector<uint8_t> b = inflate(TestSupport::readFile(path));
    ASSERT_EQ(b.size(), kBlock);
    EXPECT_EQ(b[4], 0);
    // Byte 4 is left out of this list because the save clears it.
    for (size_t at : {5, 10408, 10415, 12496, 8 + 0x1E, 8 + 0x24}) EXPECT_EQ(b[at], raw[at]) << at;
}

TEST_F(HiscoreFile, RefusedFilesFallBackToTheImportThenToEmptyTables) {
    TempDir old;
    std::string oldPath = old.file(Hiscore::kFileName);
    std::vector<uint8_t> goodOld = rawBlock(kBlock);
    // Replaces the 77 that rawBlock() sets, so the imported file can be told from the main one,
    // whose cases carry 77.
    goodOld[8 + 0x28] = 99;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;  // empty: no file
    } cases[] = {
        {"missing", {}},
        {"one byte short", deflate(rawBlock(kBlock - 1))},
        {"one byte long", deflate(rawBlock(kBlock + 1))},
        {"wrong magic", deflate(rawBlock(kBlock, "KORY"))},
        {"not compressed", rawBlock(kBlock)},
        {"cut short",
         [] {
             // Half a stream never reaches its end mark, so unpacking fails although the header is
             // valid.
             std::vector<uint8_t> f = deflate(rawBlock(kBlock));
             f.resize(f.size() / 2);
             return f;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before left both files in place, and this round must start without an import
        // to fall back on.
        std::remove(path.c_str());
        std::remove(oldPath.c_str());
        if (!c.file.empty()) {
            ASSERT_TRUE(TestSupport::writeFile(path, c.file));
        }
        // Without this the tables would already be empty, and a load that cleared nothing would
        // pass too.
        Hiscore::entry(1, 1).score = 5;  // whatever the tables held before
        Hiscore::loadFrom(path.c_str(), {oldPath.c_str()});
        for (int t = 0; t < Hiscore::kTables; ++t)
            for (int i = 0; i < Hiscore::kEntries; ++i) {
                const Hiscore::Entry& e = Hiscore::entry(t, i);
                // An empty row holds a single space as its name, not an empty string, so comparing
                // two bytes checks the space and its terminator.
                ASSERT_EQ(std::string(e.name, 2), std::string(" \0", 2)) << t << " " << i;
                ASSERT_EQ(e.score, 0);
                ASSERT_EQ(e.recordedAt[0], 0);
                ASSERT_EQ(e.rank, 0);
                ASSERT_EQ(e.level, 0);
            }
        // With the older game's file in place it is imported instead, and
        // only the next save writes the new file.
        ASSERT_TRUE(TestSupport::writeFile(oldPath, deflate(goodOld)));
        // Taken before the import, to show that loading leaves the refused file untouched on disk.
        std::vector<uint8_t> before = TestSupport::readFile(path);
        Hiscore::loadFrom(path.c_str(), {oldPath.c_str()});
        EXPECT_EQ(Hiscore::entry(0, 0).score, 99);
        EXPECT_EQ(TestSupport::readFile(path), before);
    }
}

TEST_F(HiscoreFile, FrozenBlockWritesNothing) {
    // Three bytes that no save could produce, so any write at all shows up.
    ASSERT_TRUE(TestSupport::writeFile(path, {1, 2, 3}));
    Hiscore::frozen = true;
    Hiscore::entry(0, 0).score = 1000;
    Hiscore::save();
    EXPECT_EQ(TestSupport::readFile(path), (std::vector<uint8_t>{1, 2, 3}));
    Hiscore::frozen = false;
    // The same call once the flag is down, which proves that the flag was what held back the first
    // save.
    Hiscore::save();
    EXPECT_EQ(inflate(TestSupport::readFile(path)).size(), kBlock);
}

TEST_F(HiscoreFile, UnpackTakesOnlyAWholeBlockWithItsMagic) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        bool accepted;
    } cases[] = {
        {"660,823 bytes", deflate(rawBlock(kBlock - 1)), false},
        {"660,824 bytes", deflate(rawBlock(kBlock)), true},
        {"660,825 bytes", deflate(rawBlock(kBlock + 1)), false},
        {"wrong magic", deflate(rawBlock(kBlock, "XROK")), false},
        {"raw block", rawBlock(kBlock), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hiscore::makeEmpty();
        // Unlike loadFrom(), a refused unpack() must leave the held block as it was. The 31
        // survives a refusal and is overwritten by an accepted block, whose row there is zero.
        Hiscore::entry(4, 3).score = 31;  // marks the block held before
        EXPECT_EQ(Hiscore::unpack(c.data.data(), c.data.size()), c.accepted);
        EXPECT_EQ(Hiscore::entry(0, 0).score, c.accepted ? 77 : 0);
        EXPECT_EQ(Hiscore::entry(4, 3).score, c.accepted ? 0 : 31);
    }
}

TEST_F(HiscoreFile, PackedCopyCarriesTheBlockEvenWhileFrozen) {
    // The last row of the last table and the first byte of the last record area, so both far parts
    // of the block are covered.
    Hiscore::entry(Hiscore::TimeTrial, 19).score = 424242;
    Hiscore::records(4)[0] = 9;
    Hiscore::frozen = true;  // the guest never sends, but the host's flag must not matter
    std::vector<uint8_t> bytes = Hiscore::packed();
    ASSERT_FALSE(bytes.empty());
    std::vector<uint8_t> raw = inflate(bytes);
    ASSERT_EQ(raw.size(), kBlock);
    EXPECT_EQ(std::string(raw.begin(), raw.begin() + 4), "KORX");
    Hiscore::makeEmpty();
    ASSERT_TRUE(Hiscore::unpack(bytes.data(), bytes.size()));
    EXPECT_EQ(Hiscore::entry(Hiscore::TimeTrial, 19).score, 424242);
    EXPECT_EQ(Hiscore::records(4)[0], 9);
    // Packing and unpacking work in memory and leave the data folder alone.
    EXPECT_FALSE(TestSupport::fileExists(path));
}

TEST_F(HiscoreFile, RefusedFileIsKeptBesideTheNewOneAtTheNextSave) {
    const std::vector<uint8_t> bad = deflate(rawBlock(kBlock, "KORY"));
    ASSERT_TRUE(TestSupport::writeFile(path, bad));
    Hiscore::load();
    // The load leaves it where it is; only the save moves it aside.
    EXPECT_EQ(TestSupport::readFile(path), bad);
    EXPECT_FALSE(TestSupport::fileExists(path + ".bad"));
    // Changed after the refusal, as in a game played on empty tables before the first save.
    Hiscore::entry(1, 0).score = 50;
    Hiscore::save();
    EXPECT_EQ(TestSupport::readFile(path + ".bad"), bad);
    EXPECT_EQ(inflate(TestSupport::readFile(path)).size(), kBlock);
    // A good file read back makes no further copy.
    std::remove((path + ".bad").c_str());
    // A successful load forgets the earlier refusal. If it were remembered, this save would move
    // the good file aside.
    Hiscore::load();
    Hiscore::save();
    EXPECT_FALSE(TestSupport::fileExists(path + ".bad"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HiscoreFile, FailedWriteShowsTheBoxAndKeepsTheEntries) {
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_TRUE(SDL_CreateDirectory(path.c_str()));
    Hiscore::entry(2, 0).score = 64;
    Hiscore::save();
    // Must stop the test when no box was recorded, since boxes[0] is read next.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Could not open/create KorVanth Hiscore file");
    EXPECT_EQ(Hiscore::entry(2, 0).score, 64);
    ASSERT_TRUE(SDL_RemovePath(path.c_str()));
    // The retry works from the entries still in memory and adds no second box.
    Hiscore::save();
    EXPECT_EQ(boxes.size(), 1u);
    // Row 0 of table 2: 8 + 4160 + 40 = 4208. One byte is enough, as 64 fits in the lowest one.
    EXPECT_EQ(inflate(TestSupport::readFile(path))[8 + 2 * 2080 + 0x28], 64);
}

TEST(HiscoreRows, OutOfRangeTablesAndRowsStayInsideTheBlock) {
    Hiscore::makeEmpty();
    // Addresses are compared, not contents, because empty rows would look equal anyway. Too low an
    // index gives the first table or row, too high a one the last: table 99 becomes 5, row 20
    // becomes 19.
    EXPECT_EQ(&Hiscore::entry(-1, 0), &Hiscore::entry(0, 0));
    EXPECT_EQ(&Hiscore::entry(99, 0), &Hiscore::entry(5, 0));
    EXPECT_EQ(&Hiscore::entry(2, -3), &Hiscore::entry(2, 0));
    EXPECT_EQ(&Hiscore::entry(2, 20), &Hiscore::entry(2, 19));
    EXPECT_EQ(Hiscore::records(-1), Hiscore::records(0));
    EXPECT_EQ(Hiscore::records(7), Hiscore::records(4));
}

TEST(HiscoreTime, FileTimesSplitIntoCivilDates) {
    // File times count steps of 100 ns from the start of 1601, and this many lie before 1970. One
    // second is therefore 10,000,000 steps, and the 7,890,000 added below are 789 ms. The dates
    // cover the leap day of 2000 and 1 March 1900, a year without one.
    constexpr long long kUnixAt = 116444736000000000LL;
    constexpr long long kSecond = 10000000LL;
    struct Case {
        long long ticks;
        Hiscore::CivilTime want;
    } cases[] = {
        {0, {1601, 1, 1, 0, 0, 0, 0}},
        {kUnixAt, {1970, 1, 1, 0, 0, 0, 0}},
        {kUnixAt + 1797338096LL * kSecond + 7890000, {2026, 12, 15, 12, 34, 56, 789}},
        {kUnixAt + 951868799LL * kSecond, {2000, 2, 29, 23, 59, 59, 0}},
        {kUnixAt - 2203891200LL * kSecond, {1900, 3, 1, 0, 0, 0, 0}},
        // A duration of 25 h 1 min 2 s: callers read only h, m and s.
        {(25LL * 3600 + 62) * kSecond, {1601, 1, 2, 1, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        Hiscore::CivilTime t = Hiscore::fromFileTime(c.ticks);
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(t.year, c.want.year);
        EXPECT_EQ(t.month, c.want.month);
        EXPECT_EQ(t.day, c.want.day);
        EXPECT_EQ(t.hour, c.want.hour);
        EXPECT_EQ(t.minute, c.want.minute);
        EXPECT_EQ(t.second, c.want.second);
        EXPECT_EQ(t.millisecond, c.want.millisecond);
    }
    Hiscore::CivilTime now = Hiscore::fromFileTime(Hiscore::fileTimeNow());
    // Just a lower bound, so the test depends on the machine's clock not being set before 2024.
    EXPECT_GE(now.year, 2024);
}

TEST(HiscoreText, ThousandsAreSeparatedByPoints) {
    struct Case {
        long long value;
        const char* want;
    } cases[] = {
        {0, "0"},
        {100, "100"},
        {999, "999"},
        {1000, "1.000"},
        {5000000, "5.000.000"},
        {1000000000000LL, "1.000.000.000.000"},
        {9223372036854775807LL, "9.223.372.036.854.775.807"},
        {-1000, "-1.000"},
        {INT64_MIN, "-9.223.372.036.854.775.808"},
    };
    for (const Case& c : cases) {
        // The longest case is INT64_MIN with 19 digits, six points and a minus sign: 26
        // characters, so the constant must be at least 27. That value has no positive counterpart
        // in 64 signed bits, so simply negating it would overflow.
        char out[Hiscore::kThousandsSize];
        Hiscore::formatThousands(c.value, out, sizeof out);
        EXPECT_STREQ(out, c.want);
    }
}

// A buffer shorter than the text gets its start and a terminator, and not one
// byte past its size.
TEST(HiscoreText, ThousandsNeverWritePastTheSizeGiven) {
    const std::string whole = "-9.223.372.036.854.775.808";
    // Runs from 0 to 27, where 27 is the first size that holds the text and its terminator.
    for (size_t size = 0; size <= whole.size() + 1; ++size) {
        SCOPED_TRACE(size);
        // Larger than the biggest size passed in, so at least 13 marked bytes follow the part that
        // may be written.
        char out[40];
        std::memset(out, '#', sizeof out);
        Hiscore::formatThousands(INT64_MIN, out, size);
        for (size_t i = size; i < sizeof out; ++i) ASSERT_EQ(out[i], '#') << i;
        // With size 0 not even a terminator may be written, so the buffer cannot be read as a
        // string. With size 5 the text is cut to "-9.2".
        if (size > 0) {
            EXPECT_EQ(std::string(out), whole.substr(0, size - 1));
        }
    }
}

TEST(HiscoreText, RankNamesAndInsigniaRows) {
    EXPECT_STREQ(Hiscore::kRankNames[0], "ENSIGN");
    EXPECT_STREQ(Hiscore::kRankNames[13], "ADMIRAL 3 GOLD STARS");
    EXPECT_STREQ(Hiscore::kRankNames[18], "KORVANTH GRANDMASTER 1 GOLD STAR");
    // The double space is part of the expected text.
    EXPECT_STREQ(Hiscore::kRankNames[32], "KORVANTH GOD  SOL RANK");
    // Pairs of rank and picture row. The rows are multiples of 13, but several ranks share one, so
    // the row cannot be worked out from the rank: rank 13 gives 52, not 169.
    const int want[][2] = {{0, 0},   {3, 39},   {4, 52},   {13, 52},  {14, 65},
                           {16, 91}, {17, 104}, {20, 104}, {21, 117}, {32, 260}};
    for (const auto& w : want) EXPECT_EQ(Hiscore::kRankSpriteY[w[0]], w[1]) << w[0];
}

}  // namespace
