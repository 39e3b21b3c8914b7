// Game over: the bonus count by steps and delays, the stages up to the
// hall-of-fame check, the table positions, the name typed key by key, the
// inserted entry and the second player.
#include "flow/game_over.h"

#include "game/hint_blink.h"

#include "flow/flow_fixture.h"
#include "platform/legacy_key.h"
#include "flow/hooks.h"
#include "platform/hooks.h"
#include "platform/platform.h"
#include "records/hiscore.h"
#include "resources/settings.h"
#include "support/log_capture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The fakes below are free functions with no object behind them, so the keys they report live
// here; SetUp empties the set so that no key stays down from the test before.
std::set<int> gHeld;
// The player argument is ignored, so one keyboard answers for both name slots. The duel test needs
// the two apart and puts duelKeyDown in its place.
bool fakeKeyDown(int, int key) { return gHeld.count(key) != 0; }

// Derived members are constructed after the base's, so this guard sets the data folder last and
// the files land in data, not in the base's dataFolder. The tests that look for the hiscore file
// rely on that.
struct GameOverTest : FlowFixture::Game {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};

    void SetUp() override {
        // The base goes first because it puts the settings back to their defaults, which would
        // undo the difficulty chosen below. Difficulty 1 makes table 1 the main table of a single
        // game, which is why many tests read that table.
        FlowFixture::Game::SetUp();
        Settings::forgetBaseDataDir();
        Settings::setInt(Settings::difficulty, 1);
        ::Game::savedMode = -1;
        Hiscore::frozen = false;
        Hiscore::makeEmpty();
        GameOver::clearPending();
        GameOver::newGame();
        NameMemory::forgetAll();
        gHeld.clear();
        // The hook is global and outlives the test, so TearDown puts the platform's own function
        // back.
        GameOver::keyDown = fakeKeyDown;
    }
    void TearDown() override {
        GameOver::keyDown = Platform::isPlayerKeyDown;
        Hiscore::makeEmpty();
        Settings::forgetBaseDataDir();
        FlowFixture::Game::TearDown();
    }

    // Table t with the scores 20000, 19000 .. 1000.
    static void fillTable(int t) {
        // Row i holds 20000 - 1000 * i, so a score names its row: 15000 equals row 5 and 1000
        // equals row 19. The names ROW0 to ROW19 show afterwards how far a row has moved.
        for (int i = 0; i < 20; ++i) {
            Hiscore::Entry& e = Hiscore::entry(t, i);
            std::snprintf(e.name, sizeof e.name, "ROW%d", i);
            e.score = 20000 - 1000 * i;
        }
    }

    // Frames with the given keys held, each then released for a frame.
    void press(std::initializer_list<int> keys) {
        // The second frame, with nothing held, is what lets the same key count again at the next
        // press, since a key that stays down types once.
        gHeld = keys;
        frame();
        gHeld.clear();
        frame();
    }

    // Runs the sequence from the hall-of-fame check to the name entry.
    void checkNow() {
        // Raising the flag by hand leaves out the bonus count, so the scores reach the tables
        // exactly as the test set them. update is called directly and not through frame, so
        // neither the clock moves nor a screen is drawn. If nobody earns a place, the phase after
        // this call is Title.
        GameOver::hiscoreCheckDue = true;
        ::Game::phase = ::Game::Phase::GameOver;
        GameOver::update();
    }

    // Gives the medium-font text of the name entry screen from top to bottom, a bar after each
    // line. Spaces queue no glyph, so the words run together, and a character outside A to Z, 0 to
    // 9 and the full stop comes out as a question mark.
    std::string drawnText() {
        TestSupport::QueuedDraws::clear();
        // Drawing this screen can change the key delay, so the value is put back and a look at the
        // text does not alter when the next key is accepted.
        int delay = GameOver::keyDelayFrames;
        GameOver::ScreenNameEntry();
        GameOver::keyDelayFrames = delay;
        // The copy has to be taken before mediumLines, which clears the queue while it measures
        // the font's glyphs.
        std::vector<Layers::Queued> draws = TestSupport::QueuedDraws::all();
        std::string all;
        for (auto& [y, line] : mediumLines(draws)) all += line.text + "|";
        return all;
    }
};

// The delays of every count step of one record up to its end.
std::vector<uint32_t> countAll(int players) {
    // The delay is stored before the result is tested, so the closing call, the one that returns
    // false, adds its own 500. A record with nothing to count therefore gives {500} and not an
    // empty list. The guard of 1000 ends a count that would never finish, and the comparison then
    // fails instead of hanging.
    std::vector<uint32_t> delays;
    for (int guard = 0; guard < 1000; ++guard) {
        bool left = GameOver::countBonuses(players);
        delays.push_back(GameOver::countStep);
        if (!left) break;
    }
    return delays;
}

// The round brackets matter: they make n copies of delay, where braces would ask for a list of the
// two values.
std::vector<uint32_t> repeat(int n, uint32_t delay) { return std::vector<uint32_t>(n, delay); }
// Takes the left side by value so that it can grow and be returned; this lets a case spell its
// delays as one run after another.
std::vector<uint32_t> operator+(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(GameOverTest, BonusesCountStepByStep) {
    // The last credit of cash, perfects or hits waits 300 in place of the shorter delay, each rank
    // step waits 300, and the closing call gives 500. With money 5 and rank 1 that is four cash
    // steps of 100, the fifth at 300, the rank at 300, then 500.
    struct Case {
        const char* what;
        // Each unit of money pays 100 and is counted by powers of ten, so the number of steps is
        // the sum of the digits: 12345 takes 1+2+3+4+5 = 15 steps, and 25000000 takes 2+5 = 7.
        int32_t money, rank;
        // The fraction is dropped before the bonus is worked out: 2.7 counts as two perfects of
        // 100000 each.
        float perfects;
        // Hits pay 1000 for each whole per cent, one step per per cent. 4 of 150 is 2.67, so 2
        // steps and 2000; 10 of 5 would be 200 per cent but stops at 100, giving 100 steps and
        // 100000.
        int32_t fired, hit;
        // These need 64 bits: the big cash case pays 2500000000, above the 2147483647 that a
        // signed 32-bit number can hold.
        int64_t cash, rankBonus, perfectBonus, hitBonus;
        std::vector<uint32_t> delays;
    } cases[] = {
        {"nothing ends at once", 0, 0, 0, 0, 0, 0, 0, 0, 0, {500}},
        {"rank 3", 0, 3, 0, 0, 0, 0, 20000 + 30000 + 40000, 0, 0, repeat(3, 300) + repeat(1, 500)},
        {"rank 32", 0, 32, 0, 0, 0, 0, 0, 0, 0, repeat(32, 300) + repeat(1, 500)},
        {"cash by decades", 12345, 0, 0, 0, 0, 1234500, 0, 0, 0,
         repeat(14, 100) + repeat(1, 300) + repeat(1, 500)},
        {"big cash", 25000000, 0, 0, 0, 0, 2500000000LL, 0, 0, 0,
         repeat(6, 100) + repeat(1, 300) + repeat(1, 500)},
        {"two perfects", 0, 0, 2.7f, 0, 0, 0, 0, 200000, 0,
         repeat(1, 150) + repeat(1, 300) + repeat(1, 500)},
        {"two per cent hit", 0, 0, 0, 150, 4, 0, 0, 0, 2000,
         repeat(1, 75) + repeat(1, 300) + repeat(1, 500)},
        {"more hits than shots", 0, 0, 0, 5, 10, 0, 0, 0, 100000,
         repeat(99, 75) + repeat(1, 300) + repeat(1, 500)},
        {"cash before rank", 5, 1, 0, 0, 0, 500, 20000, 0, 0,
         repeat(4, 100) + repeat(2, 300) + repeat(1, 500)},
    };
    // The rank table summed by hand: steps 1..9 = 20000..100000 (540000), 10..16 =
    // 200000..800000 (3500000), 17 = 1000000, 18..21 = 2000000..5000000 (14000000),
    // 22..31 = ten times 10000000, 32 = 50000000.
    cases[2].rankBonus = 540000 + 3500000 + 1000000 + 14000000 + 100000000 + 50000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player& p = ::Game::players[0];
        p.money = c.money;
        p.rank = c.rank;
        p.perfects = c.perfects;
        p.shotsFired = c.fired;
        p.shotsHit = c.hit;
        // The cases share one player record and one bonus record, so begin has to start the sums
        // afresh; otherwise the totals of the case before would show up here.
        GameOver::begin();
        // This call also does the counting, one credit at a time, so the totals below are complete
        // only after it has run.
        EXPECT_EQ(countAll(1), c.delays);
        const GameOver::Bonus& b = GameOver::bonus[0];
        EXPECT_EQ(b.cashBonus, c.cash);
        EXPECT_EQ(b.rankBonus, c.rankBonus);
        EXPECT_EQ(b.perfectBonus, c.perfectBonus);
        EXPECT_EQ(b.hitBonus, c.hitBonus);
        EXPECT_EQ(b.total, c.cash + c.rankBonus + c.perfectBonus + c.hitBonus);
    }
}

TEST_F(GameOverTest, TwoRecordsCountTogetherAtTheShorterDelay) {
    ::Game::mode = ::Game::Mode::Together;
    ::Game::players[0].rank = 1;
    ::Game::players[1].money = 3;
    // Player one is done at step 2, yet the count goes on until player two is done as well at step
    // 4. Of the two delays at step 2, 500 and 100, the shorter one wins.
    GameOver::begin();
    // Step 1: rank (300) and cash (100); 2: done (500) and cash; 3: the last credit (300).
    EXPECT_EQ(countAll(2), (std::vector<uint32_t>{100, 100, 300, 500}));
    // Rank 1 pays 20000, and player two's 3 of money pays 300; neither record takes in the other's
    // credit.
    EXPECT_EQ(GameOver::bonus[0].total, 20000);
    EXPECT_EQ(GameOver::bonus[1].total, 300);
}

TEST_F(GameOverTest, StagesRunFromTheCountToTheNameEntryAndAddTheBonus) {
    // Table 1 belongs to the difficulty set in SetUp, and its best score of 20000 is what the
    // bonus has to lift the player past.
    fillTable(1);
    Player& p = ::Game::players[0];
    p.score = 14500;
    p.rank = 1;  // 20000 bonus: 34500 goes above row 0's 20000
    p.lives = 0;
    GameOver::begin();
    EXPECT_EQ(::Game::phase, ::Game::Phase::GameOver);
    std::vector<::Game::Screen> seen;
    // At 16 ms a frame the limit is 32 seconds of game time, so a stage that never ends fails the
    // test instead of hanging it.
    for (int i = 0; i < 2000 && ::Game::phase == ::Game::Phase::GameOver; ++i) {
        frame();
        // A screen is noted when it differs from the one before, so the list holds the order of
        // the stages and not how long they last. The name entry screen is still caught, because it
        // is already set in the frame whose phase change ends the loop.
        if (seen.empty() || seen.back() != ::Game::screen) seen.push_back(::Game::screen);
    }
    EXPECT_EQ(seen,
              (std::vector<::Game::Screen>{GameOver::ScreenBonuses, GameOver::ScreenGameOverZoom,
                                           GameOver::ScreenBlank, GameOver::ScreenNameEntry}));
    // 14500 + 20000: the bonus was added to the score exactly once, and before the table position
    // was looked up.
    EXPECT_EQ(p.score, 34500);
    EXPECT_EQ(::Game::phase, ::Game::Phase::NameEntry);
    EXPECT_EQ(GameOver::entryTable[0], 1);
    EXPECT_EQ(GameOver::entryPos[0], 0);
    EXPECT_TRUE(GameOver::voiceSaid);
}

// The scores line names the players of this game only: player two's record
// still holds the score of an earlier game of two.
TEST_F(GameOverTest, TheScoresLineNamesOnlyThePlayersOfThisGame) {
    struct Case {
        int mode;
        const char* line;
    };
    const Case cases[] = {
        {::Game::Mode::Single, "game over: player one scores 1200 with a bonus of 0"},
        {::Game::Mode::TimeTrial, "game over: player one scores 1200 with a bonus of 0"},
        {::Game::Mode::Turns,
         "game over: player one scores 1200 with a bonus of 0, player two 7700 with 0"},
        {::Game::Mode::Together,
         "game over: player one scores 1200 with a bonus of 0, player two 7700 with 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        GameOver::newGame();
        ::Game::mode = c.mode;
        ::Game::players[0].score = 1200;
        ::Game::players[1].score = 7700;
        // Made anew for each mode, so a line logged in the case before cannot satisfy this one.
        TestSupport::LogCapture log;
        GameOver::begin();
        std::vector<std::string> said;
        // Runs to the first frame that logs the scores. All matching lines of that frame are kept,
        // so a line written twice in it fails the comparison too.
        for (int i = 0; i < 2000 && said.empty(); ++i) {
            frame();
            for (const std::string& l : log.lines)
                if (l.rfind("game over:", 0) == 0) said.push_back(l);
        }
        EXPECT_EQ(said, std::vector<std::string>{c.line});
    }
}

TEST_F(GameOverTest, SpaceSkipsTheCountAndTheStage) {
    ::Game::players[0].money = 123456;
    // Counted out, this money would take 1+2+3+4+5+6 = 21 credits, so two frames are far too few
    // to finish without the skip.
    GameOver::begin();
    gHeld = {LegacyKey::Space};
    frame();  // held while input is blocked: only arms the latch
    EXPECT_EQ(GameOver::stage, 1);
    ::Game::inputBlocked = false;
    // The key has to be seen up for a frame before it can act, as the earlier press only armed the
    // latch.
    gHeld.clear();
    frame();
    gHeld = {LegacyKey::Space};
    frame();
    // Skipping forfeits nothing: the cash still left is credited in one go, 123456 * 100, and the
    // same press also moves on to the next stage.
    EXPECT_EQ(GameOver::bonus[0].cashLeft, 0);
    EXPECT_EQ(GameOver::bonus[0].cashBonus, 12345600);
    EXPECT_EQ(GameOver::stage, 2);
    ::Game::inputBlocked = false;
    frame();  // still held: no second skip
    EXPECT_EQ(GameOver::stage, 2);
}

TEST_F(GameOverTest, TablePositions) {
    struct Case {
        const char* what;
        int mode, difficulty;
        int64_t score, storm;
        bool qualifies;
        // A table of 100 means no difficulty table was chosen, and -1 means no row. In a time
        // trial pos can be set while table stays 100. meteorPos is the row in the storm list: 3000
        // equals row 17 and so goes in there. A storm place makes the check true in a single game,
        // but not in the time trial case.
        int table, pos, meteorPos;
    } cases[] = {
        {"equal goes above", ::Game::Mode::Single, 1, 15000, 0, true, 1, 5, -1},
        {"between rows", ::Game::Mode::Single, 1, 15001, 0, true, 1, 5, -1},
        {"equal to the last row", ::Game::Mode::Single, 1, 1000, 0, true, 1, 19, -1},
        {"below the last row", ::Game::Mode::Single, 1, 999, 0, false, 100, -1, -1},
        {"no score", ::Game::Mode::Single, 0, 0, 0, false, 100, -1, -1},
        {"storm score alone", ::Game::Mode::Single, 1, 10, 3000, true, 100, -1, 17},
        {"negative difficulty", ::Game::Mode::Single, -1, 50000, 0, false, 100, -1, -1},
        {"too large difficulty", ::Game::Mode::Single, 4, 50000, 0, false, 100, -1, -1},
        {"time trial", ::Game::Mode::TimeTrial, 3, 19999, 0, true, 100, 1, -1},
        {"time trial storm alone", ::Game::Mode::TimeTrial, 1, 0, 3000, false, 100, -1, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Positions found for the case before must not linger, or a case that expects -1 could
        // meet an old row. All six tables are filled, so a lookup in the wrong one still finds
        // scores to compare with.
        Hiscore::makeEmpty();
        for (int t = 0; t < 6; ++t) fillTable(t);
        GameOver::clearPending();
        ::Game::mode = c.mode;
        Settings::setInt(Settings::difficulty, c.difficulty);
        ::Game::players[0].score = c.score;
        ::Game::players[0].bestStormScore = c.storm;
        EXPECT_EQ(GameOver::checkHiscore(0), c.qualifies);
        EXPECT_EQ(GameOver::entryTable[0], c.table);
        EXPECT_EQ(GameOver::entryPos[0], c.pos);
        EXPECT_EQ(GameOver::meteorEntryPos[0], c.meteorPos);
    }
}

TEST_F(GameOverTest, ANewBestCopiesTheLevelRecords) {
    // A value to recognise in the copied block. The fixture does not reset the level records, so
    // the last line of the test puts it back to 0.
    Level::records[7].money = 4242;
    ::Game::players[0].score = 100;
    // The tables are empty, so 100 is enough for first place. The records then go to slot 1 for
    // difficulty 1, and to slot 4 in a time trial.
    ASSERT_TRUE(GameOver::checkHiscore(0));
    EXPECT_EQ(std::memcmp(Hiscore::records(1), Level::records, sizeof Level::records), 0);
    ::Game::mode = ::Game::Mode::TimeTrial;
    GameOver::clearPending();
    ASSERT_TRUE(GameOver::checkHiscore(0));
    EXPECT_EQ(std::memcmp(Hiscore::records(4), Level::records, sizeof Level::records), 0);
    Level::records[7].money = 0;
}

TEST_F(GameOverTest, TheHintBlinksEvery450MsOnTheNameEntryAndTheBonusScreen) {
    // The blink state is global and not part of the fixture's reset, so it is saved here and
    // restored at the end.
    const bool savedBlink = hintBlink;
    const uint32_t savedAt = hintBlinkAt;
    const struct {
        const char* name;
        void (*screen)();
    } screens[] = {{"name entry", GameOver::ScreenNameEntry}, {"bonuses", GameOver::ScreenBonuses}};
    for (const auto& c : screens) {
        SCOPED_TRACE(c.name);
        hintBlink = false;
        hintBlinkAt = (uint32_t)::Game::now;
        const int delay = GameOver::keyDelayFrames;
        struct Step {
            int after;
            bool shown;
        };
        // The hint flips only when more than 450 ms have passed, and the time of the flip starts
        // the next wait. At 450 it is still off, at 451 it comes on, 300 later it is unchanged,
        // and 151 after that, again 451 in all, it goes off.
        const Step steps[] = {{450, false}, {1, true}, {300, true}, {151, false}};
        for (const Step& st : steps) {
            ::Game::now += st.after;
            // The screen is called without frame, so the clock moves by the table's amounts alone
            // and not by a further 16 ms.
            c.screen();
            EXPECT_EQ(hintBlink, st.shown) << "after " << st.after << " ms more";
        }
        GameOver::keyDelayFrames = delay;
        TestSupport::QueuedDraws::clear();
    }
    hintBlink = savedBlink;
    hintBlinkAt = savedAt;
}

TEST_F(GameOverTest, TypedNameIsEnteredKeyByKey) {
    ::Game::players[0].score = 5000;
    checkNow();
    ASSERT_EQ(::Game::phase, ::Game::Phase::NameEntry);
    using K = int;
    const struct Step {
        std::vector<K> keys;
        const char* name;  // entryName's typed part after the step
    } script[] = {
        {{LegacyKey::Space}, ""},  // no leading space
        {{LegacyKey::J}, "J"},
        {{LegacyKey::O, LegacyKey::Space}, "JO"},  // the first scanned key of the held ones
        {{LegacyKey::Backspace}, "J"},
        {{LegacyKey::Kp7}, "J7"},
        {{LegacyKey::Space}, "J7 "},
        {{LegacyKey::Left}, "J7 "},    // clicks, types nothing
        {{LegacyKey::Minus}, "J7 "},   // not a typing key
        {{LegacyKey::Period}, "J7 "},  // not among the scanned keys
    };
    for (int i = 0; i < 30; ++i) frame();  // the entry's key delay runs out
    for (const Step& s : script) {
        // With O and Space both down O alone is typed, and the second frame does not bring in the
        // Space either, since nothing new was pressed.
        gHeld = std::set<int>(s.keys.begin(), s.keys.end());
        frame();
        frame();  // a held key types once
        gHeld.clear();
        frame();
        // Positions from the cursor on hold underscores as filler, so the text is cut at the
        // cursor.
        std::string typed(GameOver::entryName, GameOver::cursor);
        EXPECT_EQ(typed, s.name);
        for (int i = 0; i < 10; ++i) frame();  // the Backspace delay
    }
    press({LegacyKey::Return});
    EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
    // The table was empty, so 5000 takes row 0. The stored name is padded with blanks to 30
    // characters, which hides the typed trailing space; the remembered name below shows that it
    // was removed.
    const Hiscore::Entry& e = Hiscore::entry(1, 0);
    EXPECT_EQ(std::string(e.name, 30), "J7                            ");
    // The name is remembered, without its trailing space, for the slot's
    // next game.
    char buffer[31] = {};
    EXPECT_EQ(NameMemory::recall(0, buffer), 2);
    EXPECT_STREQ(buffer, "J7");
}

TEST_F(GameOverTest, ANameStopsAtTwentyNineCharacters) {
    ::Game::players[0].score = 5000;
    checkNow();
    for (int i = 0; i < 30; ++i) frame();
    // The letter keys have consecutive codes, so i % 26 walks A to Z and starts over. 26 letters
    // and then A, B, C fill the 29 places, and the last six presses change nothing.
    for (int i = 0; i < 35; ++i) press({LegacyKey::A + i % 26});
    EXPECT_EQ(GameOver::cursor, 29);
    // The last position is never typed over; its underscore turns into the closing blank of the
    // stored name.
    EXPECT_EQ(GameOver::entryName[29], '_');
    EXPECT_EQ(GameOver::entryName[30], 0);
    press({LegacyKey::Return});
    const Hiscore::Entry& e = Hiscore::entry(1, 0);
    EXPECT_EQ(std::string(e.name, 30), "ABCDEFGHIJKLMNOPQRSTUVWXYZABC ");
    char text[31];
    Hiscore::nameText(e, text);
    EXPECT_EQ(std::strlen(text), 30u);
}

TEST_F(GameOverTest, InsertedEntryCarriesTheGame) {
    fillTable(0);
    // insertEntry does not set this field from the player, so finding 77 one row lower shows that
    // the whole row was moved and not just its name and score.
    Hiscore::entry(0, 4).tag = 77;
    Player& p = ::Game::players[1];
    p.lastLevel = 123;
    p.rank = 9;
    p.powerupSeconds = 33;
    p.shotsFired = 800;
    p.shotsHit = 400;
    p.profileId = 5551234;
    // 31 bytes are the 30 characters and the closing zero. The underscore inside the name becomes
    // a blank just as the filler does.
    std::memcpy(GameOver::entryName, "AL_ICE________________________", 31);
    // The arguments are table, row, player and score. 16500 lies between row 3 with 17000 and row
    // 4 with 16000, so row 4 keeps the table in order.
    GameOver::insertEntry(0, 4, 1, 16500);
    const Hiscore::Entry& e = Hiscore::entry(0, 4);
    EXPECT_EQ(std::string(e.name, 30), "AL ICE                        ");
    EXPECT_EQ(e.score, 16500);
    EXPECT_EQ(e.level, 123);
    EXPECT_EQ(e.rank, 9);
    EXPECT_EQ(e.powerupSeconds, 33);
    EXPECT_EQ(e.shotsFired, 800);
    EXPECT_EQ(e.shotsHit, 400);
    EXPECT_EQ(e.profileId, 5551234);
    EXPECT_EQ(e.isNew, 1);
    EXPECT_EQ(e.duration, Gameplay::gameDuration());
    // The time comes from the clock, so just its range can be checked.
    EXPECT_GE(e.recordedAt[0], 2024);
    EXPECT_GE(e.recordedAt[1], 1);
    EXPECT_LE(e.recordedAt[1], 12);
    EXPECT_LE(e.recordedAt[2], 6);
    // The rows below moved down with every byte; the last row fell out.
    EXPECT_STREQ(Hiscore::entry(0, 5).name, "ROW4");
    EXPECT_EQ(Hiscore::entry(0, 5).tag, 77u);
    EXPECT_STREQ(Hiscore::entry(0, 19).name, "ROW18");
    EXPECT_STREQ(Hiscore::entry(0, 3).name, "ROW3");
}

TEST_F(GameOverTest, OnlyPlayerTwoQualifiesInTogetherMode) {
    fillTable(1);
    ::Game::mode = ::Game::Mode::Together;
    ::Game::players[0].score = 10;
    ::Game::players[1].score = 18000;
    checkNow();
    ASSERT_EQ(::Game::phase, ::Game::Phase::NameEntry);
    // Player one's 10 lies below the last row's 1000, so the entry starts directly with slot 1,
    // and the current player follows it.
    EXPECT_EQ(GameOver::nameSlot, 1);
    EXPECT_EQ(::Game::current, 1);
    std::string text = drawnText();
    EXPECT_NE(text.find("ENTERYOURNAMEPLAYERTWO"), std::string::npos) << text;
    for (int i = 0; i < 30; ++i) frame();
    press({LegacyKey::Z});
    press({LegacyKey::Return});
    EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
    // 18000 equals row 2 and goes above it. The old row 2 moves to row 3 and keeps its mark of not
    // being new.
    EXPECT_EQ(Hiscore::entry(1, 2).score, 18000);
    EXPECT_EQ(Hiscore::entry(1, 2).name[0], 'Z');
    EXPECT_EQ(Hiscore::entry(1, 2).isNew, 1);
    EXPECT_EQ(Hiscore::entry(1, 3).isNew, 0);
    EXPECT_EQ(::Game::hiscoreTable, 1);
    EXPECT_TRUE(TestSupport::fileExists(data.file(Hiscore::kFileName)));
}

TEST_F(GameOverTest, BothPlayersEnterTheirNamesInTurn) {
    fillTable(2);
    Settings::setInt(Settings::difficulty, 2);
    ::Game::mode = ::Game::Mode::Turns;
    ::Game::players[0].score = 15000;
    ::Game::players[1].score = 15000;
    checkNow();
    // Both scores equal row 5 at the first check. Player one's name is stored before player two's
    // place is settled, so B takes row 5, A slips to row 6 and the old ROW5 to row 7.
    EXPECT_EQ(GameOver::nameSlot, 0);
    EXPECT_NE(drawnText().find("PLAYERONE"), std::string::npos);
    for (int i = 0; i < 30; ++i) frame();
    press({LegacyKey::A});
    press({LegacyKey::Return});
    ASSERT_EQ(::Game::phase, ::Game::Phase::NameEntry);
    EXPECT_EQ(GameOver::nameSlot, 1);
    for (int i = 0; i < 100; ++i) frame();
    press({LegacyKey::B});
    press({LegacyKey::Return});
    EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
    // Against the updated table the second equal score goes above the first.
    EXPECT_EQ(Hiscore::entry(2, 5).name[0], 'B');
    EXPECT_EQ(Hiscore::entry(2, 6).name[0], 'A');
    EXPECT_EQ(Hiscore::entry(2, 7).score, 15000);
    EXPECT_STREQ(Hiscore::entry(2, 7).name, "ROW5");
}

TEST_F(GameOverTest, EscapeAbandonsTheEntries) {
    ::Game::players[0].score = 5000;
    ::Game::players[0].bestStormScore = 700;
    checkNow();
    for (int i = 0; i < 30; ++i) frame();
    press({LegacyKey::Q});
    press({LegacyKey::Escape});
    EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
    // Both the main table and the storm list had a place waiting, and Escape drops the two
    // together: nothing is stored and no file is written.
    EXPECT_EQ(Hiscore::entry(1, 0).score, 0);
    EXPECT_EQ(Hiscore::entry(4, 0).score, 0);
    EXPECT_FALSE(TestSupport::fileExists(data.file(Hiscore::kFileName)));
}

// A duel's name entry: player one types on the host, player two on the
// guest. The keys held on each device, as the platform gives them by player.
std::set<int> gOn[2];
// A negative player asks for either device. Numbers above 1 are turned away before the array is
// read, as it has just two sets.
bool duelKeyDown(int player, int key) {
    if (player < 0) return gOn[0].count(key) || gOn[1].count(key);
    return player <= 1 && gOn[player].count(key) != 0;
}
bool duelRuns() { return true; }
// strnlen keeps the read inside the array even when a name fills it without a closing zero.
// Trimming the blanks lets a padded entry and a plain ROW5 be compared in the same way.
std::string nameAt(int table, int row) {
    const Hiscore::Entry& e = Hiscore::entry(table, row);
    std::string name(e.name, strnlen(e.name, sizeof e.name));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}
bool notGuest() { return false; }

TEST_F(GameOverTest, InADuelEachNameIsTypedOnItsPlayersDeviceAndNoKeyLosesAnEntry) {
    constexpr int kHost = 0, kGuest = 1;
    struct Press {
        int device;
        int key;
    };
    // In the first case the guest's keys do nothing while slot 0 is open, so A is stored in row 5;
    // the host's keys then do nothing in slot 1, and C goes in above A. In the other two cases one
    // entry is given up, so a single row is added and ROW5 moves down to row 6.
    struct Case {
        const char* what;
        std::vector<Press> presses;
        const char* first;   // the name in row 5 of the table, "" for none
        const char* second;  // in row 6
    } cases[] = {
        {"the other device's keys type, confirm and leave neither entry",
         {{kGuest, LegacyKey::Kp4},
          {kGuest, LegacyKey::Kp6},
          {kGuest, LegacyKey::Return},
          {kGuest, LegacyKey::Escape},
          {kHost, LegacyKey::A},
          {kHost, LegacyKey::Return},
          {kHost, LegacyKey::B},
          {kHost, LegacyKey::Return},
          {kHost, LegacyKey::Escape},
          {kGuest, LegacyKey::C},
          {kGuest, LegacyKey::Return}},
         "C",
         "A"},
        {"player one's Escape leaves player two's entry to come",
         {{kHost, LegacyKey::Escape}, {kGuest, LegacyKey::C}, {kGuest, LegacyKey::Return}},
         "C",
         "ROW5"},
        {"player two's Escape keeps player one's entry",
         {{kHost, LegacyKey::A}, {kHost, LegacyKey::Return}, {kGuest, LegacyKey::Escape}},
         "A",
         "ROW5"},
    };
    // These hooks are global and TearDown does not restore them, so they are saved here and put
    // back at the end of the test. The key hook needs no such care, because TearDown resets it.
    const PlatformHooks::Duel noDuel = PlatformHooks::duel;
    bool (*const guest)() = FlowHooks::duelGuest;
    PlatformHooks::duel.active = duelRuns;
    FlowHooks::duelGuest = notGuest;
    GameOver::keyDown = duelKeyDown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hiscore::makeEmpty();
        fillTable(2);
        Settings::setInt(Settings::difficulty, 2);
        GameOver::clearPending();
        ::Game::mode = ::Game::Mode::Together;
        ::Game::players[0].score = 15000;
        ::Game::players[1].score = 15000;
        checkNow();
        ASSERT_EQ(GameOver::nameSlot, 0);
        for (int i = 0; i < 100; ++i) frame();
        for (const Press& p : c.presses) {
            // Held for one frame on one device, then released for 101, which outlasts the key
            // delay, also the one that follows when the second player's entry opens.
            gOn[p.device] = {p.key};
            frame();
            gOn[p.device].clear();
            for (int i = 0; i < 101; ++i) frame();
        }
        EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
        EXPECT_EQ(nameAt(2, 5), c.first);
        EXPECT_EQ(nameAt(2, 6), c.second);
        EXPECT_TRUE(TestSupport::fileExists(data.file(Hiscore::kFileName)));
        // Removed so that the next case has to write the file itself to pass the check above.
        std::remove(data.file(Hiscore::kFileName).c_str());
    }
    PlatformHooks::duel = noDuel;
    FlowHooks::duelGuest = guest;
}

TEST_F(GameOverTest, StormScoreGoesIntoTheStormList) {
    fillTable(4);
    ::Game::players[0].score = 5;
    ::Game::players[0].bestStormScore = 12000;
    // 12000 equals row 8 of the storm list, and 5 is enough for the empty main table. One typed
    // name serves both entries.
    checkNow();
    for (int i = 0; i < 30; ++i) frame();
    press({LegacyKey::S});
    press({LegacyKey::Return});
    EXPECT_EQ(Hiscore::entry(4, 8).score, 12000);
    EXPECT_EQ(Hiscore::entry(4, 8).name[0], 'S');
    EXPECT_EQ(Hiscore::entry(1, 0).score, 5);
    EXPECT_EQ(::Game::hiscoreTable, 1);  // the main table was looked at last
}

TEST_F(GameOverTest, AutoPlayAndCheatedGamesNeverEnter) {
    ::Game::players[0].score = 5000;
    ::Game::demo = true;
    // In an empty table 5000 would take first place, so it is the demo flag alone that sends the
    // game straight to the title with no position set.
    checkNow();
    EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
    EXPECT_EQ(GameOver::entryPos[0], -1);
    ::Game::demo = false;
}

}  // namespace
