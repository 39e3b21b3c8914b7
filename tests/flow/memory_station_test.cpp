// The memory station played in process: deals, card effects, the countdown,
// burning time, board growth, time-up and the pause shift.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "flow/bonus_stage.h"
#include "flow/flow_fixture.h"
#include "flow/gem_drop.h"
#include "flow/memory_station.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/effects.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"

namespace {

using Specials::Card;
using Specials::MemoryState;

std::vector<std::string> gVoices;
void recordVoice(const char* name) { gVoices.push_back(name); }

MemoryState& st() { return Specials::memoryState(); }

// Source x of the cursor's animation frames in the card sheet.
float kCursorX(int frame) {
    const float sx[6] = {0, 0, 64, 128, 64, 0};
    return sx[frame];
}

int typeCount(int type) {
    int n = 0;
    for (int c = 0; c < st().columns; ++c)
        for (int r = 0; r < st().rows; ++r)
            if (st().board[c][r].present && st().board[c][r].type == type) ++n;
    return n;
}

struct MemoryTest : FlowFixture::Game {
    Graphic blocks;

    void SetUp() override {
        FlowFixture::Game::SetUp();
        Gfx::memoryblocks = &blocks;
        Settings::setInt(Settings::flareEffects, 0);
        Specials::setMemoryVoiceWatch(recordVoice);
        gVoices.clear();
        ::Game::mouseDown = ::Game::mouseRightDown = false;
        ::Game::mouseUp = true;
        ::Game::mouseActive = false;
        ::Game::mouseIdleFrames = 0;
        ::Game::inputBlocked = false;
        ::Game::difficulty = ::Game::difficultyFor(1);
        ::Game::powerupSecondsMax = 45;
        Pickups::maxCash = 0;
        Player& p = me();
        p.lives = 3;
        p.memoryColumns = p.memoryRows = 4;
        p.memoryBonus = 25000;
        p.memoryMoneyMax = 99990;
        p.powerupSeconds = 20;
        p.bullets = 4;
        p.waveTotal = 30;
        p.waveKilled = 12;
        p.waveGone = 3;
    }
    void TearDown() override {
        Specials::setMemoryVoiceWatch(nullptr);
        Gfx::memoryblocks = nullptr;
        FlowFixture::Game::TearDown();
    }

    static Player& me() { return ::Game::players[0]; }

    // One update of the stage at the current clock.
    static void step() { Gameplay::UpdatePhase(); }
    static void wait(int ms) {
        for (int t = 0; t < ms; t += 10) {
            ::Game::now += 10;
            step();
        }
    }

    // A started stage whose intro is over.
    void start() {
        Specials::startMemoryStation();
        ASSERT_EQ(::Game::phase, ::Game::Phase::MemoryStation);
        ::Game::now += 3001;
        step();
        ASSERT_FALSE(st().intro);
        gVoices.clear();
    }

    // Only the given cards lie on the board, face down.
    static void lay(const std::vector<std::pair<int, int>>& cells, const std::vector<int>& types) {
        for (int c = 0; c < st().columns; ++c)
            for (int r = 0; r < st().rows; ++r) st().board[c][r].present = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            Card& k = st().board[cells[i].first][cells[i].second];
            k.present = 1;
            k.faceDown = 1;
            k.type = types[i];
        }
    }

    // Turns the card at (c, r) with the left button.
    static void click(int c, int r) {
        st().cursorCol = c;
        st().cursorRow = r;
        ::Game::mouseDown = true;
        ::Game::mouseUp = false;
        ::Game::now += 1;
        step();
        ::Game::mouseDown = false;
        ::Game::mouseUp = true;
    }

    // Plays one card type to its effect, with a leftover pair so that the
    // board is not cleared by it.
    static void play(int type, bool single) {
        if (single) {
            lay({{0, 0}, {2, 0}, {3, 0}}, {type, 23, 23});
            click(0, 0);
        } else {
            lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {type, type, 23, 23});
            click(0, 0);
            click(1, 0);
        }
        wait(500);
    }
};

// Every deal holds at least one pair of face-down cards on boards from 4 x 4
// to 8 x 8, uses only the deck's types, and lays the board out centred.
TEST_F(MemoryTest, EveryDealHoldsAPair) {
    const std::set<int> deck(Specials::kCardTypes, Specials::kCardTypes + Specials::kDeckSize);
    for (int size = 4; size <= 8; ++size) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            RandomSeed(seed * 7919u);
            me().memoryColumns = me().memoryRows = size;
            Specials::startMemoryStation();
            bool pair = false;
            for (int type = 0; type <= 38; ++type) pair = pair || typeCount(type) >= 2;
            EXPECT_TRUE(pair) << "size " << size << " seed " << seed;
            for (int c = 0; c < size; ++c)
                for (int r = 0; r < size; ++r) {
                    const Card& k = st().board[c][r];
                    EXPECT_TRUE(k.present && k.faceDown);
                    EXPECT_TRUE(k.type == 0 || deck.count(k.type)) << k.type;
                    EXPECT_EQ(k.x, 400 - 32 * size + 64 * c);
                    EXPECT_EQ(k.y, 300 - 32 * size + 64 * r);
                }
        }
    }
}

// A board size from a damaged record stays inside the 8 x 8 board.
TEST_F(MemoryTest, BoardSizeFromStateStaysOnTheBoard) {
    struct Case {
        int columns, rows, wantColumns, wantRows;
    } cases[] = {{0, 0, 4, 4}, {-3, 6, 4, 6}, {99, 8, 8, 8}, {8, 100000, 8, 8}, {5, 5, 5, 5}};
    for (const Case& c : cases) {
        me().memoryColumns = c.columns;
        me().memoryRows = c.rows;
        Specials::startMemoryStation();
        EXPECT_EQ(st().columns, c.wantColumns) << c.columns;
        EXPECT_EQ(st().rows, c.wantRows) << c.rows;
        EXPECT_EQ(me().memoryColumns, c.wantColumns);
        EXPECT_EQ(me().memoryRows, c.wantRows);
    }
}

TEST_F(MemoryTest, StartCalmsTheFieldAndSetsTheTimeLimit) {
    struct Case {
        int powerupSeconds, limitMs;
    } cases[] = {{20, 30000}, {45, 67000}, {199, 298000}, {200, 300000}, {900, 300000}};
    for (const Case& c : cases) {
        me().powerupSeconds = c.powerupSeconds;
        me().starSpeedY = 80;
        me().bonusLevel = 1;
        Effects::popups[3].active = 1;
        Specials::startMemoryStation();
        EXPECT_EQ(st().timeUp - uint32_t(::Game::now), uint32_t(c.limitMs)) << c.powerupSeconds;
        EXPECT_EQ(me().starSpeedY, 5.0f);
        EXPECT_EQ(me().savedWarp[4], 80.0f);
        EXPECT_EQ(me().bonusKills, 30);
        EXPECT_EQ(Effects::popups[3].active, 0);
        EXPECT_EQ(st().countdown, 11);
        EXPECT_EQ(st().turned, -1);
    }
}

// What each card type does to the player when its pair (or the single card)
// is taken. Multiplier 2 shows which awards are multiplied.
TEST_F(MemoryTest, CardEffects) {
    struct Case {
        const char* name;
        int type;
        void (*setUp)(Player&);
        int64_t score;  // points added
        void (*check)(Player&);
    } cases[] = {
        {"100 points", 4, [](Player&) {}, 200, [](Player&) {}},
        {"10000 points", 6, [](Player&) {}, 20000, [](Player&) {}},
        {"life", 12, [](Player& p) { p.lives = 3; }, 0,
         [](Player& p) {
             EXPECT_EQ(p.lives, 4);
             EXPECT_EQ(p.armour, 0);
         }},
        {"armour at five lives", 12,
         [](Player& p) {
             p.lives = 5;
             p.armour = 1;
         },
         0,
         [](Player& p) {
             EXPECT_EQ(p.lives, 5);
             EXPECT_EQ(p.armour, 2);
         }},
        {"points at five lives and full armour", 12,
         [](Player& p) {
             p.lives = 5;
             p.armour = 2;
         },
         2000000,
         [](Player& p) {
             EXPECT_EQ(p.lives, 5);
             EXPECT_EQ(p.armour, 2);
         }},
        {"money doubler", 7, [](Player& p) { p.money = 1500; }, 0,
         [](Player& p) {
             EXPECT_EQ(p.money, 3000);
             EXPECT_EQ(Pickups::maxCash, 3000);
         }},
        {"money doubler at the cap", 7, [](Player& p) { p.money = 60000; }, 399960,
         [](Player& p) { EXPECT_EQ(p.money, 99990); }},
        {"money doubler malfunction", 7,
         [](Player& p) {
             p.money = 450000;
             p.memoryMoneyMax = 1000006;
         },
         0, [](Player& p) { EXPECT_EQ(p.money, 450000); }},
        {"money 50", 8, [](Player& p) { p.money = 100; }, 0,
         [](Player& p) { EXPECT_EQ(p.money, 150); }},
        {"money over the cap", 10, [](Player& p) { p.money = 99900; }, 400,
         [](Player& p) { EXPECT_EQ(p.money, 99990); }},
        {"rank mark 32", 13, [](Player& p) { p.rankMarks = 1; }, 10000,
         [](Player& p) { EXPECT_EQ(p.rankMarks, 33.0f); }},
        {"rank mark 1 held", 18, [](Player& p) { p.rankMarks = 1; }, 10000,
         [](Player& p) { EXPECT_EQ(p.rankMarks, 1.0f); }},
        {"extra bullet", 19, [](Player& p) { p.bullets = 4; }, 0,
         [](Player& p) { EXPECT_EQ(p.bullets, 5); }},
        {"extra bullet at the limit", 19, [](Player& p) { p.bullets = 50; }, 50000,
         [](Player& p) { EXPECT_EQ(p.bullets, 50); }},
        {"gem pair", 27, [](Player& p) { p.gems = 10; }, 1000,
         [](Player& p) { EXPECT_EQ(p.gems, 12); }},
        {"pair without effect", 23, [](Player&) {}, 0, [](Player&) {}},
        {"letter held again", 31, [](Player& p) { p.letterE = 1; }, 200,
         [](Player& p) { EXPECT_EQ(p.letterE, 1); }},
        {"last letter gives a life", 35,
         [](Player& p) {
             p.letterE = p.letterX = p.letterT = p.letterR = 1;
             p.lives = 2;
         },
         0,
         [](Player& p) {
             EXPECT_EQ(p.lives, 3);
             EXPECT_EQ(p.letterE + p.letterX + p.letterT + p.letterR + p.letterA, 0);
         }},
        {"last letter with everything full", 33,
         [](Player& p) {
             p.letterE = p.letterX = p.letterR = p.letterA = 1;
             p.lives = 5;
             p.armour = 2;
         },
         2000000, [](Player& p) { EXPECT_EQ(p.letterT, 0); }},
        {"extra time", 37, [](Player& p) { p.powerupSeconds = 20; }, 0,
         [](Player& p) { EXPECT_EQ(p.powerupSeconds, 25); }},
        {"extra time at the cap", 37, [](Player& p) { p.powerupSeconds = 45; }, 50000,
         [](Player& p) { EXPECT_EQ(p.powerupSeconds, 45); }},
        {"times five", 3, [](Player& p) { p.times2Until = 5; }, 0,
         [](Player& p) {
             EXPECT_EQ(::Game::scoreMultiplier[0], 5);
             EXPECT_EQ(p.times2Until, 0);
             EXPECT_GT(p.times5Until, ::Game::now);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        Player& p = me();
        p.lives = 3;
        p.armour = 0;
        p.money = 0;
        p.memoryMoneyMax = 99990;
        p.bullets = 4;
        p.powerupSeconds = 20;
        p.rankMarks = 0;
        p.gems = 0;
        p.letterE = p.letterX = p.letterT = p.letterR = p.letterA = 0;
        Pickups::maxCash = 0;
        ::Game::scoreMultiplier[0] = 2;
        c.setUp(p);
        const int64_t before = p.score;
        play(c.type, false);
        EXPECT_EQ(p.score - before, c.score);
        EXPECT_EQ(typeCount(c.type), c.type == 23 ? 2 : 0);
        c.check(p);
        EXPECT_EQ(::Game::phase, ::Game::Phase::MemoryStation);
    }
}

// A gem pair that crosses a hundred hands the stage to the gem drop at
// once, without the stage's exit; crossing into the thousands makes it super.
TEST_F(MemoryTest, GemPairCrossingStartsTheGemDrop) {
    struct Case {
        int gems, after;
        bool super;
    } cases[] = {{98, 100, false}, {99, 101, false}, {1099, 101, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gems);
        Specials::resetGemDrop();
        me().starSpeedY = 40;
        start();
        me().gems = c.gems;
        const int64_t before = me().score;
        lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {24, 24, 23, 23});
        click(0, 0);
        click(1, 0);
        wait(200);
        EXPECT_EQ(::Game::phase, ::Game::Phase::GemDrop);
        EXPECT_EQ(me().gems, c.after);
        EXPECT_EQ(Specials::superGemDrop(), c.super);
        EXPECT_EQ(me().score, before);
        EXPECT_EQ(me().starSpeedY, 5.0f);  // the gem drop keeps the calm field
        EXPECT_EQ(me().waveCleared, 0);
    }
    Specials::resetGemDrop();
}

// Single cards act alone; turned second they are free and leave the first
// card open.
TEST_F(MemoryTest, SingleCards) {
    start();
    uint32_t limit = st().timeUp;
    play(1, true);
    EXPECT_EQ(limit - st().timeUp, 15000u);
    EXPECT_EQ(me().memoryShown, 0);

    limit = st().timeUp;
    st().countdown = 4;
    play(11, true);
    EXPECT_EQ(st().timeUp - limit, 10000u);
    EXPECT_EQ(st().countdown, 11);

    for (int luck : {0, 9, 10}) {
        me().luckCards = luck;
        me().memoryMoneyMax = 99990;
        play(38, true);
        EXPECT_EQ(me().luckCards, luck == 10 ? 10 : luck + 1);
        EXPECT_EQ(me().memoryMoneyMax, luck == 9 ? 1000006 : 99990) << luck;
    }

    // Second card of a try: taken away after its show, the try not counted.
    st().timeUp = uint32_t(::Game::now) + 60000;
    lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}}, {4, 1, 4, 23, 5, 5});
    click(0, 0);
    click(1, 0);
    EXPECT_EQ(me().memoryShown, 0);
    wait(400);
    EXPECT_EQ(st().board[1][0].present, 0);
    EXPECT_EQ(st().board[0][0].faceDown, 0);  // still open
    const int64_t before = me().score;
    click(2, 0);  // completes the pair of 4s
    EXPECT_EQ(me().memoryShown, 1);
    wait(200);
    EXPECT_EQ(me().score - before, 100);
}

// Two different cards turn back after 450 ms; a pair goes after 150 ms.
TEST_F(MemoryTest, ShowTimes) {
    start();
    lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {4, 5, 4, 5});
    click(0, 0);
    click(1, 0);
    EXPECT_EQ(me().memoryShown, 1);
    wait(440);
    EXPECT_EQ(st().board[1][0].faceDown, 0);
    wait(20);
    EXPECT_EQ(st().board[0][0].faceDown, 1);
    EXPECT_EQ(st().board[1][0].faceDown, 1);
    click(0, 0);
    click(2, 0);
    wait(140);
    EXPECT_EQ(st().board[2][0].present, 1);
    wait(20);
    EXPECT_EQ(st().board[2][0].present, 0);
}

// Each number is said once in its one-second window, counting down in
// order; the number is kept but not said while time is being burnt.
TEST_F(MemoryTest, CountdownWindows) {
    struct Case {
        int left;
        int before;
        bool burning;
        const char* voice;  // null: none
        int after;
    } cases[] = {
        {10500, 11, false, "ten", 10},   {10999, 11, false, "ten", 10},
        {10001, 11, false, "ten", 10},   {10000, 11, false, nullptr, 11},
        {11000, 11, false, nullptr, 11}, {9500, 11, false, nullptr, 11},
        {9500, 10, false, "nine", 9},    {5200, 6, false, "five", 5},
        {1999, 2, false, "one", 1},      {999, 1, false, nullptr, 11},
        {1, 1, false, nullptr, 11},      {500, 2, false, nullptr, 2},
        {7300, 8, true, nullptr, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        start();
        lay({{0, 0}, {1, 0}}, {23, 23});
        st().countdown = c.before;
        st().timeUp = uint32_t(::Game::now) + uint32_t(c.left);
        st().killTimeAt = uint32_t(::Game::now) + 100;  // no burn in this frame
        ::Game::mouseRightDown = c.burning;
        step();
        ::Game::mouseRightDown = false;
        EXPECT_EQ(st().countdown, c.after);
        if (c.voice) {
            ASSERT_EQ(gVoices.size(), 1u);
            EXPECT_EQ(gVoices[0], c.voice);
        } else {
            EXPECT_TRUE(gVoices.empty());
        }
    }
}

// Holding the right button burns a second every 25 ms or more, paying
// 100..1000 unmultiplied points each time, and can burn the limit away.
TEST_F(MemoryTest, BurningTime) {
    start();
    ::Game::scoreMultiplier[0] = 5;
    const uint32_t limit = st().timeUp;
    ::Game::mouseRightDown = true;
    std::vector<int64_t> paid;
    for (int frame = 0; frame < 10; ++frame) {
        const int64_t before = me().score;
        ::Game::now += 16;
        step();
        if (me().score != before) paid.push_back(me().score - before);
    }
    // Frames 16 ms apart: a burn in every second frame.
    EXPECT_EQ(limit - st().timeUp, 5000u);
    ASSERT_EQ(paid.size(), 5u);
    for (int64_t p : paid) {
        EXPECT_GE(p, 100);
        EXPECT_LE(p, 1000);
        EXPECT_EQ(p % 100, 0);
    }
    // The limit exactly now: the burn waits.
    st().timeUp = uint32_t(::Game::now) + 30;
    ::Game::now += 30;
    st().killTimeAt = 0;
    step();
    EXPECT_EQ(st().timeUp, uint32_t(::Game::now));
    // Burning past the limit ends the stage without the clear bonus.
    const int64_t score = me().score;
    for (int frame = 0; frame < 6 && ::Game::phase == ::Game::Phase::MemoryStation; ++frame) {
        ::Game::now += 30;
        step();
    }
    ::Game::mouseRightDown = false;
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    EXPECT_LE(me().score - score, 1000);
    EXPECT_EQ(me().memoryClears, 0);
    EXPECT_EQ(me().memoryBonus, 25000);
}

// The time-up exit counts the wave as done, restores the warp and blocks input.
TEST_F(MemoryTest, TimeUpFinishesTheWave) {
    me().starSpeedY = 40;
    start();
    st().timeUp = uint32_t(::Game::now) + 5;
    ::Game::now += 10;
    step();
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    EXPECT_EQ(me().waveCleared, 1);
    EXPECT_EQ(me().nextWaveAt, ::Game::now + 3000);
    EXPECT_EQ(me().waveKilled, 30);
    EXPECT_EQ(me().waveGone, 0);
    EXPECT_EQ(me().starSpeedY, 40.0f);
    EXPECT_TRUE(::Game::inputBlocked);
    EXPECT_EQ(::Game::inputBlockedUntil, ::Game::now + 500);
}

// Every second cleared board grows the board by a column and a row, up to
// 8 x 8; each clear pays the raised bonus after the ending.
TEST_F(MemoryTest, BoardGrowsFromFourToEight) {
    const int sizes[] = {4, 5, 5, 6, 6, 7, 7, 8, 8, 8, 8};
    int64_t bonus = 25000;
    for (int clear = 0; clear < 11; ++clear) {
        SCOPED_TRACE(clear);
        start();
        EXPECT_EQ(st().columns, clear == 0 ? 4 : sizes[clear - 1]);
        lay({{0, 0}, {1, 0}}, {23, 23});
        click(0, 0);
        click(1, 0);
        wait(200);
        EXPECT_TRUE(st().cleared);
        EXPECT_EQ(::Game::phase, ::Game::Phase::MemoryStation);
        const int64_t before = me().score;
        wait(3000);
        EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
        bonus += 25000;
        EXPECT_EQ(me().score - before, bonus);
        EXPECT_EQ(me().memoryColumns, sizes[clear]);
        EXPECT_EQ(me().memoryRows, sizes[clear]);
        EXPECT_EQ(me().waveCleared, 1);
        me().waveCleared = 0;
        me().nextWaveAt = 0;
    }
}

// The MEMORY STATION pickup starts the stage from a wave; once it is over
// the interrupted level ends as after a cleared wave and the next one comes.
TEST_F(MemoryTest, TokenFromAWaveLeadsBackToTheLevels) {
    ::Game::phase = ::Game::Phase::Playing;
    ::Game::rewardMessageUntil = 0;
    ApplyPickup(Pickups::Kind::MemoryStation);
    ASSERT_EQ(::Game::phase, ::Game::Phase::MemoryStation);
    EXPECT_EQ(::Music::musicKind, ::MusicKind::MemoryStation);
    frame(3001);  // past the intro
    EXPECT_EQ(::Game::screen, &Specials::memoryScreen);
    st().timeUp = uint32_t(::Game::now) + 5;
    frame();
    ASSERT_EQ(::Game::phase, ::Game::Phase::Playing);
    for (int f = 0; f < 200 && ::Game::phase == ::Game::Phase::Playing; ++f) frame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
    EXPECT_EQ(me().level, 6);
}

// A board whose remaining cards form no pair counts as cleared.
TEST_F(MemoryTest, OnlySinglesLeftIsCleared) {
    start();
    lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {4, 4, 5, 6});
    click(0, 0);
    click(1, 0);
    wait(200);
    EXPECT_TRUE(st().cleared);
}

// A pause moves the time limit and a running show by the paused time.
TEST_F(MemoryTest, PauseShiftsTheStageClocks) {
    start();
    lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {4, 5, 4, 5});
    click(0, 0);
    click(1, 0);
    const uint32_t left = st().timeUp - uint32_t(::Game::now);
    const uint32_t show = st().showUntil - uint32_t(::Game::now);
    Gameplay::Pause();
    for (int frame = 0; frame < 100; ++frame) {
        ::Game::now += 100;
        step();
    }
    Gameplay::Resume();
    EXPECT_EQ(::Game::phase, ::Game::Phase::MemoryStation);
    EXPECT_EQ(st().timeUp - uint32_t(::Game::now), left);
    EXPECT_EQ(st().showUntil - uint32_t(::Game::now), show);
    step();
    EXPECT_EQ(st().board[1][0].faceDown, 0);  // the show is still on
}

// Holds the keys for the frames that follow (the frame counter stays 0).
void holdKeys(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    InputScript::reloadFromEnvironment();
}

// The cursor keys move one cell per press, a held key once, and stop at
// the edges of the board; shown cards hold the cursor still.
TEST_F(MemoryTest, KeysMoveTheCursor) {
    Settings::setInt(Settings::keyLeft, LegacyKey::Left);
    Settings::setInt(Settings::keyRight, LegacyKey::Right);
    Settings::setInt(Settings::keyUp, LegacyKey::Up);
    Settings::setInt(Settings::keyDown, LegacyKey::Down);
    start();
    lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {4, 5, 4, 5});
    struct Press {
        int key;
        int frames;  // held for this many frames, then let go for one
        int col, row;
    } presses[] = {
        {LegacyKey::Right, 3, 1, 0}, {LegacyKey::Right, 1, 2, 0}, {LegacyKey::Right, 1, 3, 0},
        {LegacyKey::Right, 1, 3, 0}, {LegacyKey::Down, 2, 3, 1},  {LegacyKey::Down, 1, 3, 2},
        {LegacyKey::Up, 1, 3, 1},    {LegacyKey::Left, 1, 2, 1},  {LegacyKey::Up, 1, 2, 0},
        {LegacyKey::Up, 1, 2, 0},
    };
    for (const Press& p : presses) {
        holdKeys({p.key});
        for (int f = 0; f < p.frames; ++f) {
            ::Game::now += 16;
            step();
        }
        holdKeys({});
        ::Game::now += 16;
        step();
        EXPECT_EQ(st().cursorCol, p.col) << p.key;
        EXPECT_EQ(st().cursorRow, p.row) << p.key;
    }
    click(0, 0);
    click(1, 0);  // two different cards on show
    st().cursorCol = 1;
    holdKeys({LegacyKey::Right});
    ::Game::now += 16;
    step();
    holdKeys({});
    unsetenv("KORVANTH_KEYS");
    InputScript::reloadFromEnvironment();
    EXPECT_EQ(st().cursorCol, 1);
}

// The pointer moves the cursor only from strictly inside a card, and an
// idle mouse is let go after 200 frames.
TEST_F(MemoryTest, MouseMovesTheCursor) {
    start();
    ::Game::mouseActive = true;
    const Card& k = st().board[2][3];
    ::Game::mouseX = k.x + 10;
    ::Game::mouseY = k.y + 63;
    ::Game::now += 1;
    step();
    EXPECT_EQ(st().cursorCol, 2);
    EXPECT_EQ(st().cursorRow, 3);
    ::Game::mouseX = k.x;  // on the edge: no card holds it
    st().cursorCol = 0;
    step();
    EXPECT_EQ(st().cursorCol, 0);
    ::Game::mouseIdleFrames = 200;
    step();
    EXPECT_FALSE(::Game::mouseActive);
}

// The board, its texts and the cursor as the screen draws them.
TEST_F(MemoryTest, ScreenDrawsCardsTextsAndCursor) {
    start();
    lay({{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {13, 13, 5, 5});
    click(0, 0);
    st().cursorCol = 1;
    const int frame = st().cursorFrame;
    TestSupport::QueuedDraws::clear();
    Specials::memoryScreen();
    const std::vector<Layers::Queued> draws = TestSupport::QueuedDraws::all();
    std::vector<std::pair<float, float>> cells;  // source x, y at the board's top row
    for (const Layers::Queued& q : TestSupport::QueuedDraws::of(&blocks))
        if (q.y1 == 172) cells.push_back({q.sx1, q.sy1});
    const std::vector<std::pair<float, float>> want = {
        {64, 192}, {0, 0}, {0, 0}, {0, 0}, {kCursorX(frame), 320}};
    EXPECT_EQ(cells, want);
    // The fixture reads glyphs it knows; the colon comes back as "?".
    std::map<float, FlowFixture::Line> text = mediumLines(draws);
    EXPECT_EQ(text[156].text, "TIMELEFT?26");
    EXPECT_EQ(text[156].colour, 1);
    EXPECT_EQ(text[434].text, "PAIRLEFT?2TRIES?0");
}

}  // namespace
