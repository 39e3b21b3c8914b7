// The star field's tables, drift and wraps on a seeded generator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

// Works on the star field's numbers alone: no renderer is set up, and the three Graphic members
// are never loaded, so their addresses merely tell which picture a star was given. SetUp seeds the
// generator before InitStarTables fills the tables, which makes the field repeat from run to run.
// The tests then overwrite single stars, drift values or the scroll, run a step and compare.
// UpdateStarfield moves by the stored drift while ScrollStars takes its shift as arguments, and
// the two treat a depth that leaves 0 to 2000 differently.
struct StarField : ::testing::Test {
    Graphic one, two, three;
    void SetUp() override {
        Settings::setDefaults();
        Gfx::star1 = &one;
        Gfx::star2 = &two;
        Gfx::star3 = &three;
        Gfx::stars1 = nullptr;
        RandomSeed(1215);
        Game::players[0] = Player{};
        Game::phase = Game::Phase::Title;
        InitStarTables();
    }
    // The pictures are members and die with the fixture, so the globals must not keep pointing at
    // them.
    void TearDown() override { Gfx::star1 = Gfx::star2 = Gfx::star3 = nullptr; }
};

TEST_F(StarField, TablesHoldEveryStarInsideItsRanges) {
    int big = 0, bigTwo = 0, bigThree = 0;
    for (const Stars::FlatStar& s : Stars::flat) {
        EXPECT_TRUE(s.x >= 0 && s.x <= 800 && s.y >= -550 && s.y <= 600 && s.depth >= 1 &&
                    s.depth <= 16);
    }
    for (const Stars::DeepStar& s : Stars::deep) {
        ASSERT_TRUE(s.depth >= 0 && s.depth <= 2000 && std::fabs(s.x) <= 5000 &&
                    std::fabs(s.y) <= 5000);
        ASSERT_TRUE(s.size >= 1 && s.size <= 100);
        // Size alone separates the two kinds: anything below 60 must carry the first picture.
        if (s.size < 60) {
            EXPECT_EQ(s.sprite, &one);
        } else {
            ++big;
            bigTwo += s.sprite == &two;
            bigThree += s.sprite == &three;
        }
    }
    // Two in a hundred stars are the big ones, in either picture.
    EXPECT_GT(big, 20);
    // Two percent of 3,000 stars is about 60, so the bounds of 20 and 110 leave wide room for
    // chance.
    EXPECT_LT(big, 110);
    EXPECT_GT(bigTwo, 0);
    EXPECT_GT(bigThree, 0);
    // The sum rules out a big star that carries the first picture or none.
    EXPECT_EQ(bigTwo + bigThree, big);
    EXPECT_FLOAT_EQ(Stars::sinTable[90], 1.0f);
    EXPECT_FLOAT_EQ(Stars::cosTable[0], 1.0f);
    // The tables are indexed in whole degrees; the sine of 210 degrees is -0.5 up to float
    // rounding.
    EXPECT_NEAR(Stars::sinTable[210], -0.5f, 1e-6f);
}

TEST_F(StarField, OnlyTheStarsInUseMove) {
    // Fractions are cut, not rounded: 2999.9 gives 2999. Settings outside 0 to 3000 are clamped,
    // and NaN, which has no defined conversion to int, must come out as 0.
    struct Case {
        float setting;
        int inUse;
    } cases[] = {
        {-5, 0},         {0, 0},       {0.5f, 0},    {50, 50},
        {2999.9f, 2999}, {3000, 3000}, {5000, 3000}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::setFloat(Settings::starCount, c.setting);
        EXPECT_EQ(Stars::countInUse(), c.inUse);
        // The second copy is the first star that has to stay still. With all 3,000 in use there is
        // no such star, so the last one is kept to show that it moves.
        const Stars::DeepStar before[2] = {Stars::deep[0],
                                           Stars::deep[c.inUse < 3000 ? c.inUse : 2999]};
        // The drift is set again for each case because UpdateStarfield moves the stars by the
        // values it finds and then replaces them from the turned angles.
        Stars::driftX() = 1;
        Stars::driftY() = 1;
        Stars::driftZ() = 1;
        UpdateStarfield();
        EXPECT_EQ(Stars::deep[0].x != before[0].x, c.inUse > 0);
        if (c.inUse < 3000)
            EXPECT_EQ(Stars::deep[c.inUse].x, before[1].x);
        else
            EXPECT_NE(Stars::deep[2999].x, before[1].x);
    }
}

TEST_F(StarField, MovesWrapIntoTheBox) {
    Settings::setFloat(Settings::starCount, 1);
    Stars::DeepStar& s = Stars::deep[0];
    s = {4999, -4999, 1999, 5, &one};
    // The box is 10000 wide and 2000 deep: 4999 + 3 = 5002 becomes -4998, -4999 - 4 = -5003
    // becomes 4997, and 1999 + 5 = 2004 becomes 4.
    ScrollStars(3, -4, 5);
    EXPECT_FLOAT_EQ(s.x, -4998);
    EXPECT_FLOAT_EQ(s.y, 4997);
    EXPECT_FLOAT_EQ(s.depth, 4);
    ScrollStars(0, 0, -10);
    EXPECT_FLOAT_EQ(s.depth, 1994);
}

// The drift puts a star that leaves the depth range at the other end of it;
// the warp's shift carries the rest of its step over.
TEST_F(StarField, DepthLeavingTheRangeByDriftOrShift) {
    Settings::setFloat(Settings::starCount, 1);
    const struct {
        const char* what;
        bool drift;  // UpdateStarfield, else ScrollStars
        float depth, step, after;
    } kCases[] = {
        {"drift past the back", true, 1999, 5, 0},
        {"drift past the viewer", true, 3, -5, 2000},
        {"drift to the back itself", true, 1995, 5, 2000},
        {"drift to the viewer itself", true, 5, -5, 0},
        {"drift inside", true, 1000, 2.5f, 1002.5f},
        {"shift past the back", false, 1999, 5, 4},
        {"shift past the viewer", false, 4, -10, 1994},
    };
    // Drifting from 1999 by 5 reaches 2004 and restarts at 0, where the shift would give 4. Both
    // ends belong to the range, so a drift that stops exactly on 2000 or 0 is left there.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Stars::DeepStar& s = Stars::deep[0];
        s = {0, 0, c.depth, 5, &one};
        if (c.drift) {
            Stars::driftX() = Stars::driftY() = 0;
            Stars::driftZ() = c.step;
            UpdateStarfield();
        } else {
            ScrollStars(0, 0, c.step);
        }
        EXPECT_FLOAT_EQ(s.depth, c.after);
    }
}

TEST_F(StarField, DriftAnglesWrapAndOnlyAFullTurnDrawsANewRate) {
    // With no star in use, the update changes only the angles, the rates and the drift.
    Settings::setFloat(Settings::starCount, 0);
    // X passes 360 upwards: 359.9 + 0.15 leaves 0.05 and a new rate is drawn. Y falls below 0 to
    // 359.95 and keeps its rate. Z reaches 90.3, which reads table entry 90, a sine of 1.
    Stars::driftAngleX = 359.9f;
    Stars::driftTurnX = 0.15f;
    Stars::driftAngleY = 0.05f;
    Stars::driftTurnY = -0.1f;
    Stars::driftAngleZ = 90.2f;
    Stars::driftTurnZ = 0.1f;
    UpdateStarfield();
    EXPECT_NEAR(Stars::driftAngleX, 0.05f, 1e-3f);
    EXPECT_NE(Stars::driftTurnX, 0.15f);
    EXPECT_LE(std::fabs(Stars::driftTurnX), 0.2f);
    EXPECT_FLOAT_EQ(Stars::driftX(), 0.0f);
    EXPECT_NEAR(Stars::driftAngleY, 359.95f, 1e-3f);
    EXPECT_FLOAT_EQ(Stars::driftTurnY, -0.1f);
    EXPECT_FLOAT_EQ(Stars::driftY(), Stars::sinTable[359]);
    EXPECT_FLOAT_EQ(Stars::driftZ(), 1.0f);
}

TEST_F(StarField, TheDriftStartsAndPicksTheMenuRenderer) {
    for (int style : {0, 1}) {
        Settings::setInt(Settings::starStyle, style);
        InitStarDrift();
        EXPECT_EQ(DrawStars, style ? &DrawStarsPixels : &DrawStarsSprites);
        EXPECT_FLOAT_EQ(Stars::driftScaleY, 3.0f);
        EXPECT_LE(std::fabs(Stars::driftTurnY), 0.2f);
        EXPECT_FLOAT_EQ(Stars::driftY(), Stars::sinTable[int(Stars::driftAngleY)]);
        // After a toggle, style 1 gets the moving pixel renderer instead of the plain one
        // InitStarDrift chose; style 0 keeps the sprites.
        SelectStarsAfterToggle();
        EXPECT_EQ(DrawStars, style ? &DrawStarsPixelsMoving : &DrawStarsSprites);
    }
}

TEST_F(StarField, TheBackgroundScrollsWithTheSpeedUnlessOffOrPaused) {
    struct Case {
        int setting, phase;
        float speed, before, after;
    } cases[] = {
        {1, Game::Phase::Playing, 100, 590, 595},
        {1, Game::Phase::Playing, 40, 10, 12},
        {0, Game::Phase::Playing, 100, 100, 100},
        {1, Game::Phase::Paused, 100, 100, 100},
    };
    for (const Case& c : cases) {
        Settings::setInt(Settings::background, c.setting);
        Game::phase = c.phase;
        Game::players[0].starSpeedY = c.speed;
        Stars::backgroundScroll = c.before;
        // Gfx::stars1 is null in this fixture, and the scroll has to advance regardless, by a
        // twentieth of the speed: 100 adds 5.
        DrawTitleBackground();
        EXPECT_FLOAT_EQ(Stars::backgroundScroll, c.after);
    }
    Settings::setInt(Settings::background, 1);
    Game::phase = Game::Phase::Playing;
    Game::players[0].starSpeedY = 300;
    Stars::backgroundScroll = 590;
    DrawTitleBackground();  // 590 + 15 wraps past 600
    EXPECT_FLOAT_EQ(Stars::backgroundScroll, 5);
}

}  // namespace
