// The heads-up display through the blit layers' queue watcher: the score
// lines of each drawer, the time-trial clock, the column's pieces and the
// timers it ends, the money and bar cadences and the meteor meter.
#include "play/hud.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/hud_fixture.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/port_settings.h"
#include "support/queued_draws.h"

namespace {

using HudFixture::Drawn;
using Layers::Queued;
using TestSupport::QueuedDraws;
using HudTest = HudFixture::Drawing;

// Place, colour row and text must all match exactly; order does not matter and further texts are
// ignored, so this cannot show that nothing else was drawn.
bool has(const std::vector<Drawn>& texts, const Drawn& want) {
    for (const Drawn& d : texts)
        if (d.x == want.x && d.y == want.y && d.row == want.row && d.text == want.text) return true;
    return false;
}

// Lists the texts as "(x,y,rROW)text" for failure messages, since a bare false from has() would
// not tell what was drawn instead.
std::string dump(const std::vector<Drawn>& texts) {
    std::string s;
    for (const Drawn& d : texts)
        s += "(" + std::to_string(d.x) + "," + std::to_string(d.y) + ",r" + std::to_string(d.row) +
             ")" + d.text + " ";
    return s;
}

// Medium-font colour rows are 9 px apart.
constexpr int kRow1 = 9, kRow2 = 18, kRow4 = 36, kRow5 = 45, kRow0 = 0;

// Glyphs are 12 px wide. The single score is centred on 412, so x is 412 - 6 x length: 406 for
// "7", 358 for nine characters. The high score is centred on 436 in the same way. With two
// players, PL1's score starts at 122 whatever its length, while PL2's ends at 720: six characters
// start at 648, one at 708.
TEST_F(HudTest, ScoreLinesSitByTheirTextLengthInEachDrawer) {
    const struct {
        int mode;
        int64_t score0, score1, hiscoreBefore, hiscoreAfter;
        std::vector<Drawn> want;
    } rows[] = {
        {Game::Mode::Single,
         1234567,
         0,
         0,
         1234567,
         {{358, 14, kRow1, "1.234.567"},
          {310, 14, kRow2, "PL1"},
          {382, 2, kRow5, "1.234.567"},
          {286, 2, kRow2, "HISCORE"}}},
        {Game::Mode::Single,
         7,
         0,
         5000,
         5000,
         {{406, 14, kRow1, "7"},
          {358, 14, kRow2, "PL1"},
          {406, 2, kRow5, "5.000"},
          {310, 2, kRow2, "HISCORE"}}},
        {Game::Mode::TimeTrial,
         5,
         0,
         99000,
         99000,
         {{406, 12, kRow1, "5"},
          {358, 12, kRow2, "PL1"},
          {400, 0, kRow5, "99.000"},
          {304, 0, kRow2, "HISCORE"}}},
        {Game::Mode::Turns,
         120,
         45000,
         0,
         45000,
         {{122, 2, kRow1, "120"},
          {80, 2, kRow2, "PL1"},
          {648, 2, kRow1, "45.000"},
          {606, 2, kRow2, "PL2"},
          {400, 2, kRow5, "45.000"}}},
        {Game::Mode::Together,
         3000000,
         9,
         0,
         3000000,
         {{122, 2, kRow1, "3.000.000"},
          {80, 2, kRow2, "PL1"},
          {708, 2, kRow4, "9"},
          {666, 2, kRow2, "PL2"},
          {382, 2, kRow5, "3.000.000"},
          {286, 2, kRow2, "HISCORE"}}},
    };
    for (const auto& row : rows) {
        Game::mode = row.mode;
        // select() picks the drawer from the mode, so it must follow the change of mode and
        // precede the draw.
        Hud::select();
        player(0).score = row.score0;
        player(1).score = row.score1;
        Game::hiscore = row.hiscoreBefore;
        // The watcher gathers draws until cleared; without this a row could match texts left by
        // the row before.
        QueuedDraws::clear();
        Hud::draw();
        const auto texts = medium();
        for (const Drawn& w : row.want)
            EXPECT_TRUE(has(texts, w)) << "mode " << row.mode << " wants " << w.text << " at "
                                       << w.x << "," << w.y << "; got " << dump(texts);
        // Drawing also raises the stored high score when a player has passed it, and the new value
        // shows in that same draw. In the Turns row it is the second player's 45,000 that counts.
        EXPECT_EQ(Game::hiscore, row.hiscoreAfter) << row.mode;
    }
}

// The frames fall at 0, 60, 120 and 180 ms. A flip shows one frame later, so the flip at 0 colours
// frames 1 and 2, and the one at 120 shows on frame 3.
TEST_F(HudTest, TurnsBlinksTheLabelOfThePlayerInTurnOnly) {
    Game::mode = Game::Mode::Turns;
    Hud::select();
    Game::current = 1;
    // The first drawn frame flips the blink on; the second shows it.
    std::vector<int> pl2Rows, pl1Rows;
    for (int frame = 0; frame < 4; ++frame) {
        QueuedDraws::clear();
        Hud::draw();
        // PL1's rows are gathered as well, to prove that the label of the player not in turn keeps
        // its colour.
        for (const Drawn& d : medium()) {
            if (d.text == "PL2") pl2Rows.push_back(d.row);
            if (d.text == "PL1") pl1Rows.push_back(d.row);
        }
        Game::now += 60;  // a flip every 100 ms: on frames 0, 2
    }
    EXPECT_EQ(pl2Rows, (std::vector<int>{kRow2, kRow0, kRow0, kRow2}));
    EXPECT_EQ(pl1Rows, (std::vector<int>{kRow2, kRow2, kRow2, kRow2}));
}

// Seconds are cut, not rounded: 59,999 ms reads 0:59. From 660,000 ms up the clock reads 0:00
// instead of 11:00. The times are unsigned, so an end at 99,999 with the clock at 100,000 would
// wrap to a huge time left; it has to read 0:00 too.
TEST_F(HudTest, TimeTrialClockShowsMinutesAndSecondsAndZeroOnceOver) {
    Game::mode = Game::Mode::TimeTrial;
    Hud::select();
    const struct {
        uint32_t endsAt;
        const char* want;
    } rows[] = {
        {100000 + 181000, "3:01"},
        {100000 + 59999, "0:59"},
        {100000 + 600000, "10:00"},
        {100000 + 659999, "10:59"},
        {100000 + 660000, "0:00"},
        {100000, "0:00"},
        {99999, "0:00"},
        {0xFFFFFFFFu, "0:00"},
    };
    for (const auto& row : rows) {
        Hud::timeTrialEndsAt = row.endsAt;
        QueuedDraws::clear();
        Hud::draw();
        const auto clock = big();
        // One entry means that all glyphs stood side by side on one line; the assert also guards
        // the index below.
        ASSERT_EQ(clock.size(), 1u) << row.want;
        EXPECT_EQ(clock[0].text, row.want);
        // The clock starts at the same x for four and five characters, so it grows to the right.
        EXPECT_EQ(clock[0].x, 328);
        EXPECT_EQ(clock[0].y, 28);
    }
    // No money in the time trial.
    EXPECT_EQ(money(), "");
}

// The first column after a reset builds the text. The next 16 repeat it whatever the money is, and
// the one after those builds it anew, unless refreshMoney() asks for it sooner.
TEST_F(HudTest, MoneyTextIsRebuiltEverySeventeenthColumnOrAfterARefresh) {
    player().money = 100;
    column();
    EXPECT_EQ(money(), "$100");
    EXPECT_TRUE(has(small(), {16, 2, 29, "$100"}));  // 32 - 4 x 4, colour 3
    player().money = 250;
    for (int i = 0; i < 16; ++i) {
        column();
        ASSERT_EQ(money(), "$100") << i;
    }
    column();
    EXPECT_EQ(money(), "$250");
    // One column after a rebuild the old text still stands, so the "$7" further down can come from
    // the refresh alone.
    player().money = 7;
    column();
    EXPECT_EQ(money(), "$250");
    Hud::refreshMoney();
    column();
    EXPECT_EQ(money(), "$7");
    // The right column is indented from 768 and drawn in colour 4.
    player(1).money = 55;
    Hud::refreshMoney();
    column(1, 768, 32);
    EXPECT_TRUE(has(small(), {756, 2, 37, "$55"})) << dump(small());
}

// Drawing a column is also what ends these timers. A multiplier whose own timer is not running
// falls back to 1, and an expired timer is set to zero. An expired double timer resets the
// multiplier even while the fivefold timer runs on, and no icon is drawn for it then.
TEST_F(HudTest, MultiplierAndFreezeTimersEndWhenAColumnIsDrawn) {
    // The fixture's clock as a signed number, for the timer fields.
    const int now = 100000;
    const struct {
        int64_t multiplier;
        int32_t times2, times5;
        // The source x of the icon on the interface sheet, which tells the two multipliers apart.
        int iconSx;  // -1 none
        int64_t after;
        int32_t times2After, times5After;
    } rows[] = {
        {2, now + 500, 0, 16, 2, now + 500, 0},
        {5, 0, now + 500, 32, 5, 0, now + 500},
        {3, 0, 0, -1, 1, 0, 0},
        {0, 0, 0, -1, 1, 0, 0},
        {1, 0, 0, -1, 1, 0, 0},
        {2, now - 1, 0, -1, 1, 0, 0},
        {5, 0, now - 1, -1, 1, 0, 0},
        {5, now - 1, now + 500, -1, 1, 0, now + 500},
        {2, now, 0, 16, 2, now, 0},  // ends only once passed
    };
    for (const auto& row : rows) {
        Game::scoreMultiplier[0] = row.multiplier;
        player().times2Until = row.times2;
        player().times5Until = row.times5;
        column();
        const auto x2 = divAt(16, 0), x5 = divAt(32, 0);
        const int drawn = x2.empty() ? (x5.empty() ? -1 : 32) : 16;
        EXPECT_EQ(drawn, row.iconSx) << row.multiplier << " " << row.times2 << " " << row.times5;
        // Checks the sum, so that both icons at once would fail as well.
        EXPECT_EQ(x2.size() + x5.size(), row.iconSx < 0 ? 0u : 1u);
        for (const Queued& icon : x2) EXPECT_EQ(icon.y1, 68);
        EXPECT_EQ(Game::scoreMultiplier[0], row.after) << row.multiplier;
        EXPECT_EQ(player().times2Until, row.times2After);
        EXPECT_EQ(player().times5Until, row.times5After);
    }

    // Freeze: a running freeze draws its bar by the time left of 10 s.
    player().freezeUntil = now + 5000;
    column();
    auto bar = divAt(0, 64);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(bar[0].sx2 - bar[0].sx1, 21);
    EXPECT_EQ(bar[0].x1, 11);
    EXPECT_EQ(bar[0].y1, 510);
    // One millisecond past its end: the column clears the timer and draws no bar in that same
    // call.
    player().freezeUntil = now - 1;
    column();
    EXPECT_EQ(player().freezeUntil, 0);
    EXPECT_TRUE(divAt(0, 64).empty());
    column();
    EXPECT_TRUE(divAt(0, 64).empty());
}

// Insignia rows are 10 px apart. Ranks 4 to 13 share row 40 and are told apart by one to three
// stars of three kinds: rank 7 has three of the first, rank 8 one of the second. Rank 14 goes on
// at row 50, and 18 to 20 add stars to row 80. Ranks outside 0 to 20 draw nothing.
TEST_F(HudTest, RankShowsInsigniaAndStarsUpToRankTwenty) {
    const struct {
        int rank;
        int insigniaY;  // -1 none
        int stars, starSx;
    } rows[] = {
        {0, 0, 0, 0},   {3, 30, 0, 0},   {4, 40, 0, 0},   {5, 40, 1, 0},   {7, 40, 3, 0},
        {8, 40, 1, 16}, {10, 40, 3, 16}, {11, 40, 1, 32}, {13, 40, 3, 32}, {14, 50, 0, 0},
        {16, 70, 0, 0}, {17, 80, 0, 0},  {18, 80, 1, 32}, {20, 80, 3, 32}, {21, -1, 0, 0},
        {32, -1, 0, 0}, {-1, -1, 0, 0},
    };
    for (const auto& row : rows) {
        player().rank = row.rank;
        column();
        const auto insignia = QueuedDraws::of(&pics.ranks);
        if (row.insigniaY < 0) {
            EXPECT_TRUE(insignia.empty()) << row.rank;
        } else {
            ASSERT_EQ(insignia.size(), 1u) << row.rank;
            EXPECT_EQ(insignia[0].sy1, row.insigniaY) << row.rank;
            EXPECT_EQ(insignia[0].x1, 7);
            EXPECT_EQ(insignia[0].y1, 330);
        }
        std::vector<Queued> stars;
        // Stars come from the same sheet as the other column pieces and are picked out by their
        // source row, 160.
        for (const Queued& q : QueuedDraws::of(&pics.div))
            if (q.sy1 == 160) stars.push_back(q);
        // Asserted before the loop, which indexes as many stars as the table expects.
        ASSERT_EQ((int)stars.size(), row.stars) << row.rank;
        for (int i = 0; i < row.stars; ++i) {
            EXPECT_EQ(stars[i].sx1, row.starSx) << row.rank;
            EXPECT_EQ(stars[i].x1, 8 + 16 * i) << row.rank;
        }
    }
}

// A ship in flight is not a spare: 3 lives show 2 icons, but 3 for the player waiting in Turns. In
// Together both ships fly, so slot 1 loses one although current is 0. At most four icons are
// drawn, and zero lives give none.
TEST_F(HudTest, SpareLivesCountTheShipInPlayOnlyForThePlayerFlying) {
    const struct {
        int mode, current, slot, lives, icons;
    } rows[] = {
        {Game::Mode::Single, 0, 0, 3, 2},   {Game::Mode::Single, 0, 0, 6, 4},
        {Game::Mode::Single, 0, 0, 1, 0},   {Game::Mode::Single, 0, 0, 0, 0},
        {Game::Mode::Turns, 0, 1, 3, 3},    {Game::Mode::Turns, 1, 1, 3, 2},
        {Game::Mode::Together, 0, 1, 3, 2}, {Game::Mode::Together, 0, 1, 9, 4},
    };
    for (const auto& row : rows) {
        Game::mode = row.mode;
        Game::current = row.current;
        player(row.slot).lives = row.lives;
        // The columns mirror each other about the 800 px screen, so the meter's side is 800 - cx.
        const int cx = row.slot == 0 ? 32 : 768;
        column(row.slot, cx, 800 - cx);
        const auto icons = divAt(0, 0);
        ASSERT_EQ((int)icons.size(), row.icons) << row.mode << " slot " << row.slot;
        for (int i = 0; i < row.icons; ++i) {
            EXPECT_EQ(icons[i].x1, cx - 8);
            EXPECT_EQ(icons[i].y1, 22 + 10 * i);
        }
    }
}

// The marks are bits held in a float: bit i is drawn at y 195 + 6 x i, so 5 (bits 0 and 2) gives
// 195 and 207, and 32.9 is cut to 32, which is bit 5 at 225. Not-a-number and 1e20 draw no marks;
// converting either to an integer is undefined in C++, so neither may reach a plain cast. Armour
// shows at most two pieces, and none when negative.
TEST_F(HudTest, MarksArmourAndLettersByTheirFlags) {
    const struct {
        float marks;
        int armour;
        std::vector<int> markYs;
        std::vector<int> armourYs;
    } rows[] = {
        {63, 2, {195, 201, 207, 213, 219, 225}, {240, 252}},
        {5, 1, {195, 207}, {240}},
        {32.9f, 0, {225}, {}},
        {std::numeric_limits<float>::quiet_NaN(), -1, {}, {}},
        {1e20f, 3, {}, {240, 252}},
    };
    for (const auto& row : rows) {
        player().rankMarks = row.marks;
        player().armour = row.armour;
        column();
        std::vector<int> markYs, armourYs;
        for (const Queued& q : QueuedDraws::of(&pics.div)) {
            // Marks are recognised by their 16 x 4 size, armour by its source corner, as both come
            // from the one sheet.
            if (q.sx2 - q.sx1 == 16 && q.sy2 - q.sy1 == 4) markYs.push_back((int)q.y1);
            if (q.sx1 == 96 && q.sy1 == 0) armourYs.push_back((int)q.y1);
        }
        EXPECT_EQ(markYs, row.markYs) << row.marks;
        EXPECT_EQ(armourYs, row.armourYs) << row.armour;
    }
    // X and A stand three places apart, on screen by 63 px (21 each) and on the sheet by 60 px (20
    // each).
    player().letterX = 1;
    player().letterA = 1;
    column();
    const auto letters = QueuedDraws::of(&pics.bonuses);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].y1, 106);
    EXPECT_EQ(letters[0].sy1, 80);
    EXPECT_EQ(letters[1].y1, 169);
    EXPECT_EQ(letters[1].sy1, 140);
    EXPECT_EQ(letters[0].x1, 22);
}

// Each letter keeps its own frame of ten, and all step together. After a reset the first step
// comes with the fifth call, later ones with each seventh.
TEST_F(HudTest, LetterIconsStepEverySeventhFrameButNotWhilePaused) {
    player().letterE = 1;
    player().letterA = 1;
    // Draws a fresh column and turns the source x of its two letters into frame numbers, at 20 px
    // a frame. It indexes two entries, so both letters must be owned.
    auto frames = [&] {
        column();
        const auto l = QueuedDraws::of(&pics.bonuses);
        return std::vector<int>{(int)l[0].sx1 / 20, (int)l[1].sx1 / 20};
    };
    EXPECT_EQ(frames(), (std::vector<int>{1, 5}));
    for (int i = 0; i < 4; ++i) Hud::animateIcons();
    EXPECT_EQ(frames(), (std::vector<int>{1, 5}));
    Hud::animateIcons();
    EXPECT_EQ(frames(), (std::vector<int>{2, 6}));
    Game::phase = Game::Phase::Paused;
    // Paused calls must not count towards the seven. Had these 50 counted, the sixth call after
    // the pause would already step, since 56 is a multiple of seven.
    for (int i = 0; i < 50; ++i) Hud::animateIcons();
    EXPECT_EQ(frames(), (std::vector<int>{2, 6}));
    Game::phase = Game::Phase::Playing;
    for (int i = 0; i < 6; ++i) Hud::animateIcons();
    EXPECT_EQ(frames(), (std::vector<int>{2, 6}));
    Hud::animateIcons();
    EXPECT_EQ(frames(), (std::vector<int>{3, 7}));
    // Three steps: 3 goes to 6, and 7 goes through 8 and 9 to 0.
    for (int i = 0; i < 21; ++i) Hud::animateIcons();
    EXPECT_EQ(frames(), (std::vector<int>{6, 0}));  // 9 wraps to 0
}

// The widths are worked out on the first column, kept for the next 14, and worked out again on the
// one after.
TEST_F(HudTest, BarsAreRecomputedEveryFifteenthColumn) {
    // Top shop speed 3 + 16 x 0.25 = 7.
    player().speed = 3.5f;
    // The bullet bar is full at 50: 25 gives 22 of its 44 px, and the 100 set later gives no more
    // than 44.
    player().bullets = 25;
    player().powerupSeconds = 30;
    // At 1.0 this bar is absent; at 1.5 it gets 22 px plus its fixed 8.
    player().bulletSpeed = 1.0f;
    auto widths = [&] {
        std::vector<int> w;
        // Each bar has its own source row, and the last also starts at another x. A missing bar is
        // reported as width 0.
        for (int sy : {22, 28, 34, 40}) {
            const auto b = divAt(sy == 40 ? 43 : 45, sy);
            w.push_back(b.empty() ? 0 : (int)(b[0].sx2 - b[0].sx1));
        }
        return w;
    };
    column();
    // Speed is measured against the top of 7: 3.5 / 7 x 45 = 22.5, cut to 22, plus 6 fixed pixels.
    // Powerup time does the same with 30 of 60 s.
    EXPECT_EQ(widths(), (std::vector<int>{22 + 6, 22 + 1 + 6, 22 + 6, 0}));
    player().speed = 7.0f;
    player().bullets = 100;
    player().powerupSeconds = 60;
    player().bulletSpeed = 1.5f;
    for (int i = 0; i < 14; ++i) {
        column();
        ASSERT_EQ(widths(), (std::vector<int>{28, 29, 28, 0})) << i;
    }
    column();
    EXPECT_EQ(widths(), (std::vector<int>{45 + 6, 44 + 1 + 6, 45 + 6, 22 + 8}));
    const auto bulletSpeed = divAt(43, 40);
    ASSERT_EQ(bulletSpeed.size(), 1u);
    EXPECT_EQ(bulletSpeed[0].x1, 5);
    EXPECT_EQ(bulletSpeed[0].y1, 293);
}

// Counts are padded with zeros to a fixed number of digits: 7 rockets read "07", level 12 reads
// "0012". In the left column the texts are centred on 32 at 8 px a glyph, so "ROCKETS" starts at
// 32 - 28 = 4.
TEST_F(HudTest, ColumnTextsAndTheClipTheColumnDrawsIn) {
    player().rockets = 7;
    player().lastLevel = 12;
    player().showSecretCount = 1;
    player().secretsThisGame = 3;
    player().gemCounterOn = 1;
    player().gems = 45;
    // This clip would cut off the whole left column. The column must open it for its own drawing,
    // or the texts below would be missing, and then put the caller's clip back.
    Render::clipLeft = 100;
    Render::clipRight = 700;
    column();
    EXPECT_EQ(Render::clipLeft, 100);
    EXPECT_EQ(Render::clipRight, 700);
    // The fixture does not reset the clip, so the full screen width is restored here for the tests
    // that follow.
    Render::clipLeft = 0;
    Render::clipRight = 800;
    const auto texts = small();
    // Small-font colour rows: 8 x colour + 5.
    for (const Drawn& want : std::vector<Drawn>{{4, 310, 29, "ROCKETS"},
                                                {24, 318, 29, "07"},
                                                {20, 554, 13, "003"},
                                                {20, 569, 21, "045"},
                                                {12, 580, 29, "LEVEL"},
                                                {16, 589, 29, "0012"}})
        EXPECT_TRUE(has(texts, want)) << want.text << " in " << dump(texts);
    column(1, 768, 32);
    EXPECT_FALSE(has(small(), {744, 310, 37, "ROCKETS"}));  // slot 1 has none
    // With rockets the label appears at the very place checked just above, which shows that the
    // earlier check looked at the right spot.
    player(1).rockets = 50;
    column(1, 768, 32);
    EXPECT_TRUE(has(small(), {744, 310, 37, "ROCKETS"})) << dump(small());
    EXPECT_TRUE(has(small(), {760, 318, 37, "50"}));
}

// The "LEVEL" text marks which columns were drawn: 12 is the left one, 748 the right. During a
// storm only the storm player's column stays, which is current in Turns and stormPlayer in
// Together. Together also hides the other side through the results and while the meter is away
// from its rest at 550. A player number out of range leaves no column.
TEST_F(HudTest, TwoPlayerDrawersLeaveTheMeterSideToTheStorm) {
    const struct {
        int mode, phase, current, stormPlayer;
        float meterY;
        std::vector<int> levelXs;  // "LEVEL" of each drawn column
    } rows[] = {
        {Game::Mode::Turns, Game::Phase::Playing, 0, 0, 550, {12, 748}},
        {Game::Mode::Together, Game::Phase::Playing, 0, 0, 550, {12, 748}},
        {Game::Mode::Turns, Game::Phase::MeteorStorm, 1, 0, 550, {748}},
        {Game::Mode::Turns, Game::Phase::MeteorResults, 1, 0, 550, {12, 748}},
        {Game::Mode::Together, Game::Phase::MeteorResults, 1, 0, 550, {12}},
        {Game::Mode::Together, Game::Phase::Playing, 0, 1, 500, {748}},
        {Game::Mode::Together, Game::Phase::MeteorStorm, 0, 7, 550, {}},
        {Game::Mode::Turns, Game::Phase::MeteorStorm, -1, 0, 550, {}},
    };
    for (const auto& row : rows) {
        Game::mode = row.mode;
        Game::phase = row.phase;
        Game::current = row.current;
        Hud::stormPlayer = row.stormPlayer;
        Hud::meteorMeterY = row.meterY;
        // The drawer depends on the mode, so it is chosen again for each row before drawing.
        Hud::select();
        QueuedDraws::clear();
        Hud::draw();
        std::vector<int> xs;
        for (const Drawn& d : small())
            if (d.text == "LEVEL") xs.push_back(d.x);
        EXPECT_EQ(xs, row.levelXs) << row.mode << " phase " << row.phase;
    }
}

// The meter moves by one step with each column drawn, not by the clock, so the test drives the
// slide through repeated columns.
TEST_F(HudTest, MeteorMeterSlidesInAndOutOnTheOtherSide) {
    // One millisecond ahead of the fixture's clock: the meter shows now and is gone when the clock
    // reaches this time.
    Hud::meteorMeterUntil = 100001;
    Hud::meteorMeterY = 550;
    Hud::meteorMeterStep = 35;
    Hud::meteorMeterIn = true;
    Hud::meteorMeterValue = 2000;
    player().stormDistance = 4550;  // 10 distance units a pixel
    column(0, 32, 768);
    auto meter = QueuedDraws::of(&pics.meter);
    ASSERT_EQ(meter.size(), 1u);  // the marker, at 200 - 550 + 67, is still above the screen
    EXPECT_EQ(meter[0].x1, 736);
    EXPECT_EQ(meter[0].y1, 0);  // clipped at the top: 550 px of it above the screen
    EXPECT_EQ(meter[0].sy1, 550);
    // The step is taken first and shrunk after: 550 - 35 = 515, then 35 x 0.935 = 32.725 for the
    // next column.
    EXPECT_FLOAT_EQ(Hud::meteorMeterY, 515.0f);
    EXPECT_FLOAT_EQ(Hud::meteorMeterStep, 35.0f * 0.935f);

    // Sliding in ends once the step is spent.
    for (int i = 0; i < 400; ++i) column();
    const float settled = Hud::meteorMeterY;
    EXPECT_GT(settled, 0.0f);
    EXPECT_LT(settled, 40.0f);
    // One more column shows that the meter has truly stopped and is not still creeping.
    column();
    EXPECT_FLOAT_EQ(Hud::meteorMeterY, settled);
    meter = QueuedDraws::of(&pics.meter);
    ASSERT_EQ(meter.size(), 2u);
    EXPECT_EQ(meter[1].y1, 200 - (int)settled + 67);
    EXPECT_EQ(meter[1].sy1, 619);  // the left column's marker

    // Sliding out speeds up from its small step until the meter has left.
    Hud::meteorMeterIn = false;
    // The step must not be zero here, because sliding out grows the step that is there.
    Hud::meteorMeterStep = 0.02f;
    column();
    EXPECT_FLOAT_EQ(Hud::meteorMeterY, settled + 0.02f);
    for (int i = 0; i < 400; ++i) column();
    // The meter has to be fully off the screen, yet the growing step must stop once it is, or 400
    // columns would carry it far beyond 1,000.
    EXPECT_GE(Hud::meteorMeterY, 600.0f);
    EXPECT_LT(Hud::meteorMeterY, 1000.0f);
    column();
    EXPECT_TRUE(QueuedDraws::of(&pics.meter).empty());

    // The right column's marker, and nothing once the time is up.
    Hud::meteorMeterY = 100;
    player(1).stormDistance = 4550;
    column(1, 768, 32);
    meter = QueuedDraws::of(&pics.meter);
    ASSERT_EQ(meter.size(), 2u);
    EXPECT_EQ(meter[1].sy1, 600);
    // The right column puts the meter on the left edge: its centre at 32 less 32 px.
    EXPECT_EQ(meter[1].x1, 0);
    Game::now = 100001;
    column();
    EXPECT_TRUE(QueuedDraws::of(&pics.meter).empty());
}

// The single drawer is recognised by the "5" at (406, 14); the two-player drawer would start the
// score at x 122.
TEST_F(HudTest, ResumedGamesAndUnknownModesUseTheSingleDrawer) {
    Game::mode = Game::Mode::Together;
    Hud::select();
    // Overrides the drawer although the mode still says Together, and must therefore come after
    // select().
    Hud::useSingle();
    player().score = 5;
    QueuedDraws::clear();
    Hud::draw();
    EXPECT_TRUE(has(medium(), {406, 14, kRow1, "5"})) << dump(medium());
    // A mode outside the known ones must still leave a usable drawer.
    Game::mode = 4;
    Hud::select();
    QueuedDraws::clear();
    Hud::draw();
    EXPECT_TRUE(has(medium(), {406, 14, kRow1, "5"}));
    // No large digits means that the time-trial drawer, with its clock, was not the one chosen.
    EXPECT_TRUE(big().empty());
}

}  // namespace
