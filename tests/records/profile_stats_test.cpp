// Profile statistics: the overview's texts and numbers, the records a game
// leaves in the profile, and the write guard that keeps auto play, the
// attract demo and cheated games out of them.
#include "records/records_fixture.h"

#include "records/hiscore.h"

#include <climits>
#include <functional>
#include <string>

namespace {

using Profiles::Block;
using RecordsFixture::getDouble;
using RecordsFixture::setDouble;
using RecordsFixture::setInt;
using RecordsFixture::setInt64;

// Checks both directions of the profile statistics: formatters turn stored fields into a shared
// text and number, and recorders move a finished game's counters into the profile. makeProfile()
// prepares slot 0, the test sets the game's globals, calls one function and reads the fields back.
// Counters are emptied once they have been added, which lets a game be saved more than once
// without counting twice. Since text, number and counters are globals, the tables set them anew
// for each row.
constexpr int64_t kSecond = 10000000;  // 100-ns ticks
// 10,000 ticks make a millisecond, so 5050 * kMs is stored as 50,500,000 and shown as 5.050 s.
constexpr int64_t kMs = 10000;
constexpr int64_t kDay = 86400 * kSecond;

// An empty type of its own gives these tests their suite name while keeping the records fixture's
// set-up and clean-up.
struct Stats : RecordsFixture::Records {};

struct FormatCase {
    const char* what;
    std::function<void()> fill;  // on the open block of slot 0
    void (*format)(int);
    const char* text;
    int64_t value;  // INT64_MIN: the formatter leaves it
};

TEST_F(Stats, FormattersGiveTheOverviewsTextsAndNumbers) {
    // Times are split from whole ticks: 3723 s is 1 h (3600), 2 min (120) and 3 s. A level of 44
    // min is 26,400,000,000 ticks, above the mark of 9,999,999,999, and so reads as no time. A
    // storm of 15 min is 9,000,000,000 ticks, below that mark, yet its text is blanked as well;
    // its number still holds the real 900,000 ms.
    const FormatCase cases[] = {
        {"play time of 59 s", [] { setInt64(Block::playTime, 59 * kSecond); },
         ProfileStats::playTime, "59 SECONDS", INT64_MIN},
        {"play time of 2 min 5 s", [] { setInt64(Block::playTime, 125 * kSecond); },
         ProfileStats::playTime, " 2 M,  5 SEC", INT64_MIN},
        {"play time of 1 h 2 min 3 s", [] { setInt64(Block::playTime, 3723 * kSecond); },
         ProfileStats::playTime, " 1H,  2M,  3SEC", INT64_MIN},
        {"play time of one day", [] { setInt64(Block::playTime, kDay); }, ProfileStats::playTime,
         "1D, 0H, 0M, 0SEC", INT64_MIN},
        // Whole days count as days, not as a date of 30-day months.
        {"play time of 40 days", [] { setInt64(Block::playTime, 40 * kDay + 61 * kSecond); },
         ProfileStats::playTime, "40D, 0H, 1M, 1SEC", INT64_MIN},
        {"play time of 400 days", [] { setInt64(Block::playTime, 400 * kDay); },
         ProfileStats::playTime, "400D, 0H, 0M, 0SEC", INT64_MIN},
        {"hidden play time",
         [] {
             // The large play time is there to be suppressed: with hidden statistics none of it
             // may reach the text.
             setInt64(Block::playTime, 400 * kDay);
             setInt(Block::statsHidden, 1);
         },
         ProfileStats::playTime, " 0 SECONDS", INT64_MIN},
        {"no level timed", [] {}, ProfileStats::fastestLevel, "--.--- SEC", 9999999999LL},
        {"level in 5.050 s", [] { setInt64(Block::fastestWaveTime, 5050 * kMs); },
         ProfileStats::fastestLevel, "5.050 SEC", 5050},
        {"level in 1 min 5.050 s", [] { setInt64(Block::fastestWaveTime, 65050 * kMs); },
         ProfileStats::fastestLevel, "1 M, 5.050 SEC", 65050},
        {"level in 44 min", [] { setInt64(Block::fastestWaveTime, 44 * 60 * kSecond); },
         ProfileStats::fastestLevel, "--.--- SEC", 9999999999LL},  // past the no-time mark
        {"no storm timed", [] {}, ProfileStats::fastestMeteorStorm, "--.--- SEC", 99999},
        {"storm in 12.345 s", [] { setInt64(Block::fastestStormTime, 12345 * kMs); },
         ProfileStats::fastestMeteorStorm, "12.345 SEC", 12345},
        {"storm in 15 min", [] { setInt64(Block::fastestStormTime, 15 * 60 * kSecond); },
         ProfileStats::fastestMeteorStorm, "--.--- SEC", 15 * 60000},
        {"hit ratio without shots", [] { setInt(Block::shotsHit, 5); }, ProfileStats::hitRatio,
         "0 %", INT64_MIN},
        {"hit ratio of 1 in 3",
         [] {
             // 1 of 3 is 33.3 %, shown without its fraction. The row before has hits but no shots
             // and must give 0 % and not divide by zero.
             setInt(Block::shotsFired, 3);
             setInt(Block::shotsHit, 1);
         },
         ProfileStats::hitRatio, "33 %", INT64_MIN},
        {"perfect ratio without bonus levels", [] {}, ProfileStats::perfectRatio, "0 %", INT64_MIN},
        {"best score", [] { setInt64(Block::bestScore, 5000000); }, ProfileStats::bestScore,
         "5.000.000", 5000000},
        {"hidden best score",
         [] {
             // 2 hides as 1 does in the play time row, so the field is tested for being set and
             // not for one value. The number is hidden along with the text.
             setInt64(Block::bestScore, 5000000);
             setInt(Block::statsHidden, 2);
         },
         ProfileStats::bestScore, "0", 0},
        // The lowest score a file can hold: one character longer than any
        // positive one.
        {"best score of INT64_MIN", [] { setInt64(Block::bestScore, INT64_MIN); },
         ProfileStats::bestScore, "-9.223.372.036.854.775.808", INT64_MIN},
        {"storm score leaves the number", [] { setInt64(Block::bestStormScore, 1234); },
         ProfileStats::meteorScore, "1.234", INT64_MIN},
        {"secrets found",
         [] {
             // Flags 0, 7 and 29 lie inside the counted range of 30, both ends included, which
             // gives 3. Flag 30 is one past it and would make it 4.
             uint8_t* found = &Profiles::byteAt(Block::secretFound);
             found[0] = found[7] = found[29] = 1;
             found[30] = 1;  // the flags past 30 are not secrets of the count
         },
         ProfileStats::secretsFound, "3 OUT OF 30", 3},
        // The most money of a game is carried whole past the int32 range.
        {"most money of 3,000,000,000", [] { setDouble(Block::mostMoney, 3e9); },
         ProfileStats::mostMoney, "3000000000", 3000000000LL},
        {"best rank", [] { setInt(Block::bestRank, 14); }, ProfileStats::rank, "KORVANTH KNIGHT",
         INT64_MIN},
        {"negative best rank from a file", [] { setInt(Block::bestRank, -7); }, ProfileStats::rank,
         "ENSIGN", INT64_MIN},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile(c.fill);
        // A value left at INT64_MIN means the formatter didn't touch the number; several give a
        // text alone.
        ProfileStats::value = INT64_MIN;
        std::strcpy(ProfileStats::text, "before");
        c.format(0);
        EXPECT_STREQ(ProfileStats::text, c.text);
        EXPECT_EQ(ProfileStats::value, c.value);
    }
}

TEST_F(Stats, AnotherProfilesHighRecordsShowAsQuestionMarks) {
    struct Case {
        const char* what;
        bool other;
        std::function<void()> fill;
        void (*format)(int);
        const char* text;
    } cases[] = {
        {"rank 21 of another", true,
         [] {
             // Limit and rank are set together, since a rank above its limit would be reset to 0
             // and show as ENSIGN.
             setInt(Block::rankLimit, 21);
             setInt(Block::bestRank, 21);
         },
         ProfileStats::rank, "KORVANTH CHAMPION"},
        {"rank 22 of another", true,
         [] {
             // One rank higher than the row before: 21 of another profile still shows its name, 22
             // doesn't.
             setInt(Block::rankLimit, 22);
             setInt(Block::bestRank, 22);
         },
         ProfileStats::rank, "???"},
        {"rank 22 of one's own", false,
         [] {
             // The same data as the row before with just the flag changed, so the question marks
             // depend on whose profile it is and not on the rank alone.
             setInt(Block::rankLimit, 22);
             setInt(Block::bestRank, 22);
         },
         ProfileStats::rank, "KORVANTH GOD"},
        {"99,999 money of another", true, [] { setDouble(Block::mostMoney, 99999); },
         ProfileStats::mostMoney, "99999"},
        {"100,000 money of another", true, [] { setDouble(Block::mostMoney, 100000); },
         ProfileStats::mostMoney, "???"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile(c.fill);
        // A global that outlives the row, so it is set for one's own profile as well.
        showingOther = c.other;
        c.format(0);
        EXPECT_STREQ(ProfileStats::text, c.text);
    }
}

TEST_F(Stats, NoProfileLeavesTheLastResultsExceptTheEmptiedTexts) {
    struct Case {
        void (*format)(int);
        const char* text;
    } cases[] = {
        {ProfileStats::bestScore, "kept"},    {ProfileStats::fastestLevel, "kept"},
        {ProfileStats::rank, "kept"},         {ProfileStats::mostMoney, "kept"},
        {ProfileStats::levelsPlayed, "kept"}, {ProfileStats::playTime, ""},
        {ProfileStats::hitRatio, ""},         {ProfileStats::perfectRatio, ""},
    };
    for (const Case& c : cases) {
        // Marks both results before the call: 77 and "kept" still standing afterwards show that
        // slot -1 wrote nothing, while the last three formatters do empty the text.
        ProfileStats::value = 77;
        std::strcpy(ProfileStats::text, "kept");
        c.format(-1);
        EXPECT_STREQ(ProfileStats::text, c.text);
        EXPECT_EQ(ProfileStats::value, 77);
    }
    // With no slot this returns the shared number as it stands, the 77 from the loop, so a caller
    // can't take it for a score of the profile.
    EXPECT_EQ(ProfileStats::level100Score(-1), 77);
    EXPECT_EQ(ProfileStats::medals(-1), 0);
    EXPECT_FALSE(ProfileStats::tenthLuckFound(-1));
}

// The fastest level pays longer power-ups: 60 s from 2 s, 90 s from 1 s.
TEST_F(Stats, FastestLevelSetsTheExtraTimeCap) {
    // Both limits include their own value: 2000 ms earns 60 s, 2001 ms doesn't. The row of 1 min
    // 0.5 s catches a test of the seconds part alone, where 0.5 would look like a record. Hiding
    // the statistics costs something once a time exists: the cap falls to 30.
    struct Case {
        const char* what;
        int64_t ticks;
        bool hidden;
        int mode;
        int cap;
    } cases[] = {
        {"no level timed", GameStats::kNoTime, false, 0, 45},
        {"2.001 s", 2001 * kMs, false, 0, 45},
        {"exactly 2 s", 2000 * kMs, false, 0, 60},
        {"exactly 1 s", 1000 * kMs, false, 0, 90},
        {"1 min 0.5 s", 60500 * kMs, false, 0, 45},
        {"1 s in a time trial", 1000 * kMs, false, Game::Mode::TimeTrial, 45},
        {"hidden statistics", 1000 * kMs, true, 0, 30},
        {"hidden without a time", GameStats::kNoTime, true, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile([&] {
            setInt64(Block::fastestWaveTime, c.ticks);
            setInt(Block::statsHidden, c.hidden);
        });
        Game::mode = c.mode;
        // Earlier rows change the cap, and a row that expects 45 would otherwise see the last
        // one's 60 or 90.
        Game::powerupSecondsMax = 45;
        // Formatting the text has this side effect: showing the fastest level is also what sets
        // the cap.
        ProfileStats::fastestLevel(0);
        EXPECT_EQ(Game::powerupSecondsMax, c.cap);
    }
}

TEST_F(Stats, ImpossibleBestRankIsResetAndSavedEvenInAutoPlay) {
    makeProfile([] {
        // One rank above the limit, the smallest case that counts as impossible.
        setInt(Block::rankLimit, 24);
        setInt(Block::bestRank, 25);
    });
    // Auto play normally blocks writing to the profile. Repairing a bad value isn't a record, so
    // it goes through all the same.
    Game::demo = true;
    ProfileStats::rank(0);
    EXPECT_STREQ(ProfileStats::text, "ENSIGN");
    EXPECT_EQ(ProfileStats::highestRank, 0);
    EXPECT_EQ(intOf(Block::bestRank), 0);
    // The rank is what gets corrected; raising the limit to fit it would make the bad value valid.
    EXPECT_EQ(intOf(Block::rankLimit), 24);
}

TEST_F(Stats, RecordersKeepTheBetterValue) {
    makeProfile([] {
        setInt64(Block::bestScore, 1000);
        setInt(Block::highestLevel, 30);
        setInt(Block::bestHitPercent, 50);
        setInt64(Block::fastestWaveTime, 500 * kMs);
    });
    ProfileStats::bestGameScore(0, 999);
    // One score just below the stored best and one level just above it: the first must be ignored
    // and the second taken.
    ProfileStats::highestLevelReached(0, 31);
    ProfileStats::bestHitPercent(0, GameStats::hitPercentOf(5, 0));  // no shots: never a best
    ProfileStats::fastestWaveTime(0, 0);                             // outside 1..9,999,999,998
    // The better time comes first, so a recorder that simply kept the latest call would end at 450
    // ms.
    ProfileStats::fastestWaveTime(0, 400 * kMs);
    ProfileStats::fastestWaveTime(0, 450 * kMs);
    // 5,000,000,000 doesn't fit an int32, and a double holds it exactly, so it can be compared
    // without a tolerance below.
    ProfileStats::mostMoneyHeld(0, 5000000000LL);
    EXPECT_EQ(int64Of(Block::bestScore), 1000);
    EXPECT_EQ(intOf(Block::highestLevel), 31);
    EXPECT_EQ(intOf(Block::bestHitPercent), 50);
    EXPECT_EQ(int64Of(Block::fastestWaveTime), 400 * kMs);
    // getDouble() reads the open block, so the slot is opened around it and closed again.
    Profiles::open(0);
    EXPECT_EQ(getDouble(Block::mostMoney), 5e9);
    Profiles::close();
}

TEST_F(Stats, HitPercentagesTruncateAndAZeroDivisorIsTheLowestInt) {
    EXPECT_EQ(GameStats::hitPercentOf(1, 3), 33);
    // 200 / 3 is 66.67; rounding would give 67.
    EXPECT_EQ(GameStats::hitPercentOf(2, 3), 66);
    EXPECT_EQ(GameStats::hitPercentOf(3, 3), 100);
    // Dividing an integer by zero is undefined in C++, so the case has to be caught first. The
    // lowest int then loses against any stored percentage, which is how a game without shots never
    // becomes a best.
    EXPECT_EQ(GameStats::hitPercentOf(0, 0), INT_MIN);
    EXPECT_EQ(GameStats::hitPercentOf(7, 0), INT_MIN);
}

// A game of mode 0 that ends at level 1 adds its levels and shots but no
// game; from level 26 on it also records its hit percentage.
TEST_F(Stats, GameOverMovesTheGamesCountersIntoTheProfile) {
    // One row for each side of the two level limits, then the modes that keep less. A time trial
    // stores its score in a field of its own and adds no levels; two players in turns leave no
    // score at all.
    struct Case {
        const char* what;
        int mode;
        int level;
        int gamesPlayed;
        int hitPercent;
        int levelsPlayed;
        int64_t bestScore;
        int64_t bestTrialScore;
    } cases[] = {
        {"mode 0 at level 1", Game::Mode::Single, 1, 0, 0, 7, 4000, 0},
        {"mode 0 at level 25", Game::Mode::Single, 25, 1, 0, 7, 4000, 0},
        {"mode 0 at level 26", Game::Mode::Single, 26, 1, 40, 7, 4000, 0},
        {"time trial", Game::Mode::TimeTrial, 26, 0, 0, 0, 0, 4000},
        {"two players in turns", Game::Mode::Turns, 26, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeProfile();
        Game::mode = c.mode;
        Player& p = player();
        // Clears what the last row left in the player before the fields this game needs are set.
        p = Player{};
        p.level = c.level;
        p.score = 4000;
        p.rank = 3;
        p.shotsFired = 50;
        p.shotsHit = 20;
        // Marks one game as waiting to be counted. It drops to 0 when the game is counted; at
        // level 1 and in the other modes it stays 1.
        ProfileStats::gameToCount = 1;
        // Filled again for every row because gameOver() empties what it has moved.
        Game::levelsPlayed = 7;
        Shots::shotCount = 50;
        Hits::hitCount = 20;
        Pickups::maxCash = 600;
        GameStats::fastestWave = 3 * kSecond;
        ProfileStats::gameOver();
        EXPECT_EQ(intOf(Block::gamesPlayed), c.gamesPlayed);
        // 20 hits from 50 shots make 40 %, recorded at level 26 but not at 25.
        EXPECT_EQ(intOf(Block::bestHitPercent), c.hitPercent);
        EXPECT_EQ(intOf(Block::levelsPlayed), c.levelsPlayed);
        EXPECT_EQ(int64Of(Block::bestScore), c.bestScore);
        EXPECT_EQ(int64Of(Block::bestTrialScore), c.bestTrialScore);
        EXPECT_EQ(intOf(Block::highestLevel), c.mode == Game::Mode::Single ? c.level : 0);
        // In the other modes the field must still say "no time", though the game did have a
        // fastest wave of 3 s.
        EXPECT_EQ(int64Of(Block::fastestWaveTime),
                  c.mode == Game::Mode::Single ? 3 * kSecond : GameStats::kNoTime);
        // Every mode moves its shots, hits and money.
        EXPECT_EQ(intOf(Block::shotsFired), 50);
        EXPECT_EQ(intOf(Block::shotsHit), 20);
        Profiles::open(0);
        EXPECT_EQ(RecordsFixture::getDouble(Block::mostMoney), 600.0);
        Profiles::close();
        // Emptied in every mode, as the shots and hits were moved in every mode; left standing,
        // they would be added again by the next save.
        EXPECT_EQ(Shots::shotCount, 0);
        EXPECT_EQ(Hits::hitCount, 0);
        EXPECT_EQ(ProfileStats::gameToCount, c.gamesPlayed ? 0 : 1);
    }
}

TEST_F(Stats, SavingTwiceAddsOnlyWhatWasPlayedBetween) {
    makeProfile();
    Player& p = player();
    p.level = 30;
    Game::levelsPlayed = 4;
    Shots::shotCount = 10;
    Hits::hitCount = 5;
    Level::bonusLevelsPlayed = 2;
    Game::perfectBonusLevels = 1;
    ProfileStats::gameToCount = 1;
    ProfileStats::saveAll(false);  // the profile hotkey: no game counted yet
    EXPECT_EQ(intOf(Block::gamesPlayed), 0);
    // The first save emptied the counter, so this is one further level: 4 + 1 gives 5. Shots
    // likewise give 10 + 3 = 13.
    Game::levelsPlayed = 1;
    Shots::shotCount = 3;
    ProfileStats::saveAll(true);
    EXPECT_EQ(intOf(Block::levelsPlayed), 5);
    EXPECT_EQ(intOf(Block::shotsFired), 13);
    // No hit, bonus level or perfect one was added between the saves, so their first amounts stay;
    // a counter that wasn't emptied would show double here.
    EXPECT_EQ(intOf(Block::shotsHit), 5);
    EXPECT_EQ(intOf(Block::bonusLevels), 2);
    EXPECT_EQ(intOf(Block::perfectBonusLevels), 1);
    EXPECT_EQ(intOf(Block::gamesPlayed), 1);
    // A repeated final save finds no game waiting and leaves the count at 1.
    ProfileStats::saveAll(true);
    EXPECT_EQ(intOf(Block::gamesPlayed), 1);
}

TEST_F(Stats, WithoutAProfileOnlyThePlayCountersEmpty) {
    // No slot to write to. Levels, shots and hits are emptied all the same, so a profile logged in
    // later doesn't inherit them.
    ProfileSlot::current = -1;
    Game::levelsPlayed = 4;
    Shots::shotCount = 10;
    Hits::hitCount = 5;
    Level::bonusLevelsPlayed = 2;
    Game::perfectBonusLevels = 1;
    ProfileStats::gameToCount = 1;
    player().level = 30;
    ProfileStats::gameOver();
    EXPECT_EQ(Game::levelsPlayed, 0);
    EXPECT_EQ(Shots::shotCount, 0);
    EXPECT_EQ(Hits::hitCount, 0);
    // The bonus counters and the waiting game are kept, unlike the three above: these are cleared
    // when they are moved into a profile, and there was none.
    EXPECT_EQ(Level::bonusLevelsPlayed, 2);
    EXPECT_EQ(Game::perfectBonusLevels, 1);
    EXPECT_EQ(ProfileStats::gameToCount, 1);
}

TEST_F(Stats, WriteGuardKeepsTheProfileAsItWas) {
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"auto play", [] { Game::demo = true; }},
        {"attract demo", [] { Game::showDemo = true; }},
        {"cheated game", [] { cheat(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A best score of 10 is easily beaten by the 9,000,000 below, so just the guard can keep
        // it.
        makeProfile([] { setInt64(Block::bestScore, 10); });
        // Compares memory and disk separately: a block changed without saving, or a file written
        // on its own, would each be caught.
        const std::vector<uint8_t> before = blockOf();
        const std::vector<uint8_t> file = fileOf();
        // If there were no file, two empty reads would be equal and the later comparison would
        // prove nothing.
        ASSERT_FALSE(file.empty());
        // Comes after makeProfile(), so the profile and its file are complete before writing is
        // barred.
        c.set();
        EXPECT_FALSE(ProfileStats::gameMayWrite());
        Player& p = player();
        p.level = 40;
        p.score = 9000000;
        p.rank = 12;
        Game::levelsPlayed = 39;
        Shots::shotCount = 100;
        ProfileStats::gameToCount = 1;
        ProfileStats::gameOver();
        // These two are called directly because they can record in the middle of a game, where
        // gameOver() isn't there to check for them.
        ProfileStats::tenthLuckCard(0);
        ProfileStats::level100(0, 300000000);
        EXPECT_EQ(blockOf(), before);
        EXPECT_EQ(fileOf(), file);
        // The game still sees what it earned.
        EXPECT_EQ(p.showSecretCount, 1);
        // Lifts the guard before the next row, so that each reason has to block writing by itself.
        Game::demo = Game::showDemo = false;
        DebugSwitches::resetSwitches();
    }
    EXPECT_TRUE(ProfileStats::gameMayWrite());
}

// The bonus-level medal: at least 500 bonus levels, more than 74 % perfect.
TEST_F(Stats, BonusLevelMedalNeedsFiveHundredLevelsAndSeventyFivePercent) {
    struct Case {
        int bonus, perfect;
        bool medal;
    } cases[] = {
        {1000, 749, false},
        {1000, 750, true},
        {499, 499, false},
        {500, 375, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perfect << " of " << c.bonus);
        makeProfile([&] {
            setInt(Block::bonusLevels, c.bonus);
            setInt(Block::perfectBonusLevels, c.perfect);
        });
        ProfileStats::bonusLevelMedal(0);
        // Compares the whole medals field, so a different medal given by mistake would fail too.
        EXPECT_EQ(intOf(Block::medals), c.medal ? ProfileStats::Medal::BonusLevels : 0);
    }
}

TEST_F(Stats, ClocksKeepTheShortestWaveAndStorm) {
    GameStats::resetClocks();
    EXPECT_EQ(GameStats::fastestWave, GameStats::kNoTime);
    EXPECT_EQ(GameStats::fastestStorm, GameStats::kNoTime);
    // Moves the start 30 s into the past, which gives a known duration without waiting for it.
    GameStats::waveStart = Hiscore::fileTimeNow() - 30 * kSecond;
    GameStats::waveClockStop();
    const int64_t first = GameStats::fastestWave;
    // The measured time is the 30 s plus whatever passes between the two clock reads, so it is
    // never below; 10 s are allowed for a slow machine.
    EXPECT_GE(first, 30 * kSecond);
    EXPECT_LT(first, 40 * kSecond);
    // A slower wave of 60 s must leave the record alone, down to the exact tick.
    GameStats::waveStart = Hiscore::fileTimeNow() - 60 * kSecond;
    GameStats::waveClockStop();
    EXPECT_EQ(GameStats::fastestWave, first);
    // Started and stopped at once, this wave takes next to nothing and has to replace the 30 s,
    // which also shows that waveClockStart() sets a new start.
    GameStats::waveClockStart();
    GameStats::waveClockStop();
    EXPECT_LT(GameStats::fastestWave, first);
    GameStats::stormClockStart();
    GameStats::stormClockStop();
    // The storm has its own start and record: it began at kNoTime, untouched by the waves above.
    EXPECT_LT(GameStats::fastestStorm, kSecond);
}

}  // namespace
