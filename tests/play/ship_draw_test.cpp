// Ship drawing through the blit layers' queue watcher: bank frames, the
// mirror twin, countdown bars, shield fade, glints and the warp's streaks
// and ship motion.
#include "play/ship_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/pickups.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/queued_draws.h"

namespace {

using Layers::Queued;
using TestSupport::QueuedDraws;

// Stand-in pictures, so each draw can be told by its picture.
struct Pictures {
    // The tests use these for their addresses: a queued request is matched by the picture it
    // points to. The two fighters are not put into Gfx but reach the drawing code through each
    // player's sprite pointer.
    Graphic fighter1, fighter2, div, shield, glint, streak, flash, fire;
    Graphic* saved[7];
    Pictures() {
        saved[0] = Gfx::div;
        saved[1] = Gfx::shieldNew;
        saved[2] = Gfx::flare[10];
        saved[3] = Gfx::flare[23];
        saved[4] = Gfx::flare2Alt;
        saved[5] = Gfx::figterfire2;
        Gfx::div = &div;
        Gfx::shieldNew = &shield;
        Gfx::flare[10] = &glint;
        Gfx::flare[23] = &streak;
        Gfx::flare2Alt = &flash;
        Gfx::figterfire2 = &fire;
    }
    // The pictures die with this object, so the Gfx pointers must go back first. The indices have
    // to pair with those in the constructor.
    ~Pictures() {
        Gfx::div = saved[0];
        Gfx::shieldNew = saved[1];
        Gfx::flare[10] = saved[2];
        Gfx::flare[23] = saved[3];
        Gfx::flare2Alt = saved[4];
        Gfx::figterfire2 = saved[5];
    }
};

// The framework builds a new fixture object for each test, so the pictures are swapped in before
// SetUp runs and swapped back after the test, even when an ASSERT ends it early.
class ShipDrawTest : public ::testing::Test {
protected:
    Pictures pics;
    QueuedDraws draws;

    void SetUp() override {
        std::memset(Game::players, 0, sizeof Game::players);
        std::memset(Pickups::scoopSparks, 0, sizeof Pickups::scoopSparks);
        // Several tests count draws from a fresh start, such as the glint that first shows on the
        // second draw, so state kept between draws must not carry over from another test.
        ShipDraw::reset();
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::phase = Game::Phase::Playing;
        Game::now = 100000;
        Game::duelPointers = false;
        Game::showDemo = false;
        Game::speedScale = 1.0f;
        Settings::setInt(Settings::flareEffects, 0);
        RandomSeed(99);
        // Both slots get a live ship, since the Together and warp tests look at player two as
        // well. powerupSeconds of 20 makes 20000 ms a full countdown bar, and bank 5 selects sheet
        // column 5.
        for (int slot = 0; slot < 2; ++slot) {
            Player& p = Game::players[slot];
            p.x = 300;
            p.y = 550;
            p.bank = 5;
            p.lives = 3;
            p.powerupSeconds = 20;
            p.sprite = slot == 0 ? &pics.fighter1 : &pics.fighter2;
        }
        QueuedDraws::clear();
    }
    static Player& player() { return Game::players[0]; }
    static std::vector<Queued> ship() { return QueuedDraws::of(player().sprite); }
    // The countdown icons and bars, told from the scoop sparks by their rows.
    std::vector<Queued> barParts() {
        // Icons come from source row 182 and the tallest bar starts at row 181 - 22 = 159, so the
        // limit of 150 keeps both.
        std::vector<Queued> out;
        for (const Queued& q : QueuedDraws::of(&pics.div))
            if (q.sy1 >= 150) out.push_back(q);
        return out;
    }
};

// The bank's fraction is cut off, not rounded: 9.99 gives column 9. Columns are 40 pixels wide, so
// bank 10.5 reads from 400 to 440, and the same edges are left in the player's srcRect.
TEST_F(ShipDrawTest, TheBankPicksTheSheetColumn) {
    const struct {
        float bank;
        int column;
    } rows[] = {{0, 0}, {0.9f, 0}, {5, 5}, {9.99f, 9}, {10.5f, 10}};
    for (const auto& row : rows) {
        QueuedDraws::clear();
        player().bank = row.bank;
        DrawPlayer();
        const auto s = ship();
        ASSERT_EQ(s.size(), 1u) << row.bank;
        EXPECT_EQ(s[0].sx1, row.column * 40) << row.bank;
        EXPECT_EQ(s[0].sx2 - s[0].sx1, 40) << row.bank;
        EXPECT_EQ(s[0].sy2, 27) << row.bank;
        EXPECT_EQ(s[0].x1, 300) << row.bank;
        EXPECT_EQ(player().srcRect[0], row.column * 40) << row.bank;
        EXPECT_EQ(player().srcRect[2], row.column * 40 + 40) << row.bank;
    }
}

// The twin mirrors the ship about x 380: 200 and 560 are both 180 away. mirrorX plays no part in
// that; it is the place the ship takes when the time runs out.
TEST_F(ShipDrawTest, TheMirrorTwinFliesAtTheOtherSideAndItsLastFrameShowsNoShip) {
    player().x = 200;
    player().mirrorX = 250;
    player().mirrorUntil = Game::now + 1000;
    DrawPlayer();
    auto s = ship();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].x1, 200);
    EXPECT_EQ(s[1].x1, 560);
    EXPECT_EQ(player().x, 200);

    QueuedDraws::clear();
    // One millisecond past the end. This draw moves the ship to mirrorX and clears the timer but
    // queues no ship; the next one draws it at 250.
    Game::now += 1001;
    DrawPlayer();
    EXPECT_TRUE(ship().empty());
    EXPECT_EQ(player().x, 250);
    EXPECT_EQ(player().mirrorUntil, 0);

    DrawPlayer();
    s = ship();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].x1, 250);
}

// The timers are set in another order than the one expected, so the row order comes from the
// drawing code. Parts arrive as icon and bar pairs. A quarter of 22 is 5.5, cut to 5; that bar
// runs from y 570 to 576, and since the lower edge is the same for each, bars grow upward.
TEST_F(ShipDrawTest, CountdownBarsStandSevenPixelsApartInTheirOrder) {
    Player& p = player();
    p.drunkUntil = Game::now + 5000;    // a quarter: 5 px
    p.shieldUntil = Game::now + 20000;  // full: 22 px
    p.scoopUntil = Game::now + 10000;   // half: 11 px
    DrawPlayer();
    const auto parts = barParts();
    ASSERT_EQ(parts.size(), 6u);
    const struct {
        int iconSx, iconX, barX, barH;
    } expected[3] = {{96, 294, 296, 11}, {80, 287, 289, 22}, {32, 280, 282, 5}};
    for (int i = 0; i < 3; ++i) {
        const Queued& icon = parts[2 * i];
        const Queued& bar = parts[2 * i + 1];
        EXPECT_EQ(icon.sx1, expected[i].iconSx) << i;
        EXPECT_EQ(icon.sy1, 182) << i;
        EXPECT_EQ(icon.x1, expected[i].iconX) << i;
        EXPECT_EQ(icon.y1, 577) << i;
        EXPECT_EQ(bar.x1, expected[i].barX) << i;
        EXPECT_EQ(bar.sx1, 64) << i;
        EXPECT_EQ(bar.sy1, 181 - expected[i].barH) << i;
        EXPECT_EQ(bar.y2 - bar.y1, expected[i].barH + 1) << i;
        EXPECT_EQ(bar.y1, 575 - expected[i].barH) << i;
    }

    // A side ship on the left moves the bars to its other side.
    QueuedDraws::clear();
    p.sideShipLeft = 1;
    DrawPlayer();
    EXPECT_EQ(barParts()[0].x1, 300 - 29 - 9);
}

// The fade takes 255 - remaining / 19.7 off green and blue, stopping at 0, and leaves red at 255.
// At 1000 ms that is about 204, more than either colour has. At 5000 ms the formula would already
// take off 1.2, beyond the tolerance of 1, so that row pins where the fade starts.
TEST_F(ShipDrawTest, TheShieldTurnsRedInItsLastFiveSeconds) {
    const struct {
        int remaining;
        int green, blue;
    } rows[] = {
        {20000, 200, 150},
        {5000, 200, 150},  // the fade starts below 5000 ms
        {3000, 97, 47},    // 255 - 3000 / 19.7 = 102.7 off both
        {1000, 0, 0},
    };
    for (const auto& row : rows) {
        QueuedDraws::clear();
        Player& p = player();
        p.shieldUntil = Game::now + row.remaining;
        // Set again for each row because a draw moves the glow on: the shield is drawn with 200,
        // and the step then leaves 227.
        p.shieldGlowG = 200;
        p.shieldGlowB = 150;
        p.shieldGlowStepG = 27;
        p.shieldGlowStepB = 9;
        DrawPlayer();
        const auto s = QueuedDraws::of(&pics.shield);
        ASSERT_EQ(s.size(), 1u) << row.remaining;
        EXPECT_EQ(s[0].r, 255) << row.remaining;
        EXPECT_NEAR(s[0].gr, row.green, 1) << row.remaining;
        EXPECT_NEAR(s[0].b, row.blue, 1) << row.remaining;
        EXPECT_EQ(s[0].x1, 294);
        EXPECT_EQ(s[0].y1, 540);
        EXPECT_EQ(s[0].x2, 344);
        EXPECT_EQ(s[0].y2, 590);
        EXPECT_EQ(p.shieldGlowG, 227);
    }
    // The tint bounces at 255 and stands still while paused.
    Player& p = player();
    // The step is still 27 from the last row, so 240 + 27 = 267 is held at 255 and the step
    // changes sign. Without the pause the next draw would give 228.
    p.shieldGlowG = 240;
    DrawPlayer();
    EXPECT_EQ(p.shieldGlowG, 255);
    EXPECT_EQ(p.shieldGlowStepG, -27);
    Game::phase = Game::Phase::Paused;
    DrawPlayer();
    EXPECT_EQ(p.shieldGlowG, 255);
}

TEST_F(ShipDrawTest, TheGreenGlintShinesAfterItsFirstCountdown) {
    DrawPlayer();
    EXPECT_TRUE(QueuedDraws::of(&pics.glint).empty());
    DrawPlayer();  // the countdown of 1 passes 0: strength 800
    const auto g = QueuedDraws::of(&pics.glint);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].gr, 255);
    EXPECT_EQ(g[0].a, 127);
    EXPECT_EQ(g[0].x1, 300 + 20 - 10);  // column 5 centres it at x + 20
    EXPECT_EQ(g[0].y1, 550 + 20 - 10);
    EXPECT_EQ(g[0].x2 - g[0].x1, 20);
    EXPECT_EQ(g[0].degrees, 1.0f);
}

// Frames are 16 pixels wide and the frame moves on before it is drawn, so the first draw shows
// frame 1. The ninth shows frame 9 at 144, the tenth wraps to 0, and twelve draws end on frame 2.
TEST_F(ShipDrawTest, WithoutFlaresTheFlameFrameTurnsOverAndRestsWhilePaused) {
    for (int i = 0; i < 12; ++i) DrawPlayer();
    EXPECT_EQ(player().flameFrame, 2);
    const auto fire = QueuedDraws::of(&pics.fire);
    ASSERT_EQ(fire.size(), 12u);
    EXPECT_EQ(fire[0].sx1, 16);
    EXPECT_EQ(fire[8].sx1, 144);
    EXPECT_EQ(fire[9].sx1, 0);
    EXPECT_EQ(fire[0].x1, 312);
    EXPECT_EQ(fire[0].y1, 571);
    Game::phase = Game::Phase::Paused;
    DrawPlayer();
    EXPECT_EQ(player().flameFrame, 2);
}

// Either condition is enough alone: first dying with 3 lives left, then no lives with dying
// cleared. The running shield must not be drawn either.
TEST_F(ShipDrawTest, ADeadShipIsNotDrawn) {
    player().dying = 1;
    player().shieldUntil = Game::now + 1000;
    DrawPlayer();
    EXPECT_TRUE(QueuedDraws::all().empty());
    player().dying = 0;
    player().lives = 0;
    DrawPlayer();
    EXPECT_TRUE(QueuedDraws::all().empty());
}

// Drawing the second ship must not leave the game's current player changed. Other parts are queued
// too, so the order is read from the two fighter pictures.
TEST_F(ShipDrawTest, TogetherDrawsPlayerTwoFirstAndLeavesPlayerOneCurrent) {
    Game::duelPointers = true;
    Game::mode = Game::Mode::Together;
    Game::players[1].x = 500;
    DrawPlayer();
    std::vector<const Graphic*> order;
    for (const Queued& q : QueuedDraws::all())
        if (q.g == &pics.fighter1 || q.g == &pics.fighter2) order.push_back(q.g);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &pics.fighter2);
    EXPECT_EQ(order[1], &pics.fighter1);
    EXPECT_EQ(Game::current, 0);
}

// The warp counts are set in slot 0 alone, yet both ships move. Speeding up lifts them 0.5 a draw:
// 79 draws reach 510.5, and ten more stop at 510. Cruising holds that height. Braking lowers them
// 0.85 a draw: 47 draws reach 549.95, and the next is held at 550.
TEST_F(ShipDrawTest, TheWarpLiftsTheShipsAndBringsThemBack) {
    Player& p = player();
    p.warpAccelFrames = 100;
    for (int i = 0; i < 79; ++i) DrawPlayer();
    EXPECT_FLOAT_EQ(p.y, 550 - 79 * 0.5f);
    EXPECT_EQ(ShipDraw::streakLevel, 60);
    for (int i = 0; i < 10; ++i) DrawPlayer();
    EXPECT_FLOAT_EQ(p.y, 510);
    for (const Player& other : Game::players) EXPECT_FLOAT_EQ(other.y, 510);

    p.warpAccelFrames = 0;
    p.warpCruiseFrames = 90;
    DrawPlayer();
    EXPECT_FLOAT_EQ(p.y, 510);
    EXPECT_EQ(ShipDraw::streakLevel, 30);

    p.warpCruiseFrames = 0;
    p.warpBrakeFrames = 100;
    for (int i = 0; i < 47; ++i) DrawPlayer();
    EXPECT_NEAR(p.y, 510 + 47 * 0.85f, 0.01);
    for (int i = 0; i < 2; ++i) DrawPlayer();
    EXPECT_FLOAT_EQ(p.y, 550);

    // A malfunction pulls them down, not below 550, and shows no streaks.
    p.warpBrakeFrames = 0;
    p.y = 540;
    Game::phase = Game::Phase::WarpMalfunction;
    ShipDraw::streakLevel = 60;
    QueuedDraws::clear();
    // Here the fall is 1.2 a draw: 540 + 8 * 1.2 = 549.6, and the ninth step would pass 550.
    for (int i = 0; i < 8; ++i) DrawPlayer();
    EXPECT_NEAR(p.y, 549.6f, 1e-3);
    DrawPlayer();
    EXPECT_FLOAT_EQ(p.y, 550);
    EXPECT_TRUE(QueuedDraws::of(&pics.streak).empty());
}

// Streaks need three draws to appear: one sets the level, one starts them, and the third queues
// them at their start position. x1 + x2 is twice a streak's centre, so 640 puts it at 320, the
// middle of the 40-pixel ship.
TEST_F(ShipDrawTest, StreaksStartAtTheShipAndFallByTheirSpeed) {
    Player& p = player();
    p.warpCruiseFrames = 300;  // streak level 100: every frame starts the free streaks
    DrawPlayer();              // sets the level
    QueuedDraws::clear();
    DrawPlayer();  // starts them
    EXPECT_TRUE(QueuedDraws::of(&pics.streak).empty());
    DrawPlayer();
    const auto first = QueuedDraws::of(&pics.streak);
    ASSERT_FALSE(first.empty());
    for (const Queued& q : first) {
        EXPECT_EQ(q.y1, 550 - 70);
        EXPECT_EQ(q.y2, 550 + 57);
        EXPECT_FLOAT_EQ(q.x1 + q.x2, 2 * 300 + 40);  // spread evenly about the ship
    }
    for (const Queued& q : QueuedDraws::of(&pics.flash)) EXPECT_EQ(q.y1, 550 - 90);
    QueuedDraws::clear();
    DrawPlayer();
    const auto next = QueuedDraws::of(&pics.streak);
    // More streaks may have started meanwhile, so the count can grow. The loop pairs entries by
    // index and relies on the earlier ones keeping their places at the front.
    ASSERT_GE(next.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        const float fell = next[i].y1 - first[i].y1;
        EXPECT_TRUE(fell == 2 || fell == 3 || fell == 4) << fell;
    }
}

}  // namespace
