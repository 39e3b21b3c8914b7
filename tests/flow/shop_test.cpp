// The shop: what each row does and charges, the automatic exit at 49 credits,
// the rows offered by the best hit percentage, the extra save every 250th
// level, six rank marks at the rank limit, the second player's visit in the
// together mode and F1/F2 with a save that fails.
#include "flow/shop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "flow/demo_ai.h"
#include "flow/shop_rules.h"
#include "flow_fixture.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "records/profiles.h"
#include "support/test_support.h"

namespace {

// Turns key codes into script text, one "0:" entry per key: codes 32 and 13 become "0:32,0:13",
// and an empty list gives empty text, used for no key held. The reload has to follow setenv, or
// the script would still hold the previous keys.
void holdKeys(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    // The last argument makes setenv overwrite. With 0 the first frame's keys would stay in place
    // for the whole test.
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    InputScript::reloadFromEnvironment();
}

// Plays the shop through its real screen function, frame by frame. open enters and runs an idle
// frame, buy presses and releases Return on a row, and untilClosed lets the exit run its course.
// Table tests call SetUp and TearDown around each case on top of the framework's own calls, so
// both must bear being run twice in a row.
struct ShopTest : FlowFixture::Game {
    // Gfx holds plain pointers to these two members, so TearDown has to clear the pointers before
    // the fixture is destroyed.
    Graphic panel, flare;

    void SetUp() override {
        // The base fixture goes first so that the shop's own values below are the ones that
        // remain.
        FlowFixture::Game::SetUp();
        Gfx::butikk3 = &panel;
        Gfx::flare[10] = &flare;
        Settings::setInt(Settings::keyFire, LegacyKey::Space);
        Settings::setInt(Settings::keyUp, LegacyKey::Up);
        ::Game::difficulty = ::Game::difficultyFor(1);
        ::Game::powerupSecondsMax = 45;
        ::Game::inputBlocked = false;
        ::Game::quitRequested = false;
        ::Game::mouseActive = false;
        ::Game::mouseDown = false;
        // Tests that need a profile must call logIn after SetUp, because this line logs it out
        // again.
        ProfileSlot::current = -1;
        Level::markBonusGiven = false;
        Level::rankStepTaken = 0;
        Level::armourTally = 10;
        Level::extraLivesTally = 20;
        ::Game::shopItemCode = 87;
        // This is static and outlives a test. Left true by an earlier visit, it would allow the
        // extra save in a case that expects none.
        Shop::left = false;
        holdKeys({});
        player().money = 1000;
        player().speed = ::Game::difficulty.shipSpeed;
        player().bullets = 4;
        // Any value but -1 serves here: the promotion test expects markRunUp to become -1 and
        // could not see that from a start at -1.
        player().markRunUp = player().markRunDown = 3;
    }
    void TearDown() override {
        holdKeys({});
        unsetenv("KORVANTH_KEYS");
        // Removing the variable is not enough, since the script was read from it earlier. The
        // reload makes the removal take effect.
        InputScript::reloadFromEnvironment();
        ProfileSlot::current = -1;
        // The open block is dropped before the store, so the fields a test logged in with are not
        // written back.
        Profiles::close();
        Profiles::store(0);  // the slot the tests log in goes back to empty
        Gfx::butikk3 = nullptr;
        Gfx::flare[10] = nullptr;
        FlowFixture::Game::TearDown();
    }
    static Player& player(int slot = 0) { return ::Game::players[slot]; }

    // Enters the shop and runs its first frame with no key held.
    void open(int slot = 0) {
        // Reset comes before enter so that each visit starts from a clean shop. The idle frame
        // then lets a key in the next frame count as a new press.
        Shop::reset();
        Shop::enter(slot);
        shopFrame();
    }
    // One shop frame with the keys held; input blocks end as the dispatcher ends them.
    void shopFrame(const std::vector<int>& keys = {}) {
        ::Game::now += 16;
        // The unsigned comparison keeps tick values with the top bit set above the small ones,
        // where a signed one would take them as negative.
        if ((uint32_t)::Game::now >= (uint32_t)::Game::inputBlockedUntil)
            ::Game::inputBlocked = false;
        holdKeys(keys);
        Shop::screen();
    }
    // Return on a row, then let go.
    void buy(int row) {
        // The cursor is set directly, so a row can be tried without travelling to it and even when
        // it is too dear to stop on. The second, idle frame releases Return; without it the next
        // buy would look like the same key still held.
        Shop::setCursor(row);
        shopFrame({LegacyKey::Return});
        shopFrame();
    }
    // Frames until the panel has slid out and the shop has been left.
    void untilClosed() {
        // The limit of 400 frames, 6400 ms of game time, ends the loop when the shop stays open.
        // Callers therefore check the phase afterwards, and some count on it staying Shop.
        for (int i = 0; i < 400 && ::Game::phase == ::Game::Phase::Shop; ++i) shopFrame();
    }
};

// Logs profile 0 in with a fresh block holding the given fields (key, value).
void logIn(const std::vector<std::pair<uint32_t, int>>& fields) {
    // Closing first gives a blank block, so fields that are not passed don't keep values from an
    // earlier login. The block is stored before slot 0 becomes current, so the shop finds it
    // complete.
    Profiles::close();
    for (auto [key, value] : fields) Profiles::intAt(key) = value;
    Profiles::store(0);
    ProfileSlot::current = 0;
}

// Opens the slot anew instead of trusting a block already loaded, and closes it again so that no
// open block is left for the next logIn.
int profileInt(uint32_t key) {
    Profiles::open(0);
    const int v = Profiles::intAt(key);
    Profiles::close();
    return v;
}

// The panel's rows show the price each row charges, in one column.
TEST(ShopRows, EachRowShowsItsPriceInOneColumn) {
    const struct {
        int row;
        const char* text;
    } kCases[] = {
        {0, "      EXIT SHOP      "},  {1, "EXTRA SPEED        50"},  {13, "GAME SECRET      1000"},
        {14, "RANK MARKER      1250"}, {19, "ALIEN LOCK      15000"}, {21, "CLEAR SHIELDS  500000"},
    };
    for (const auto& c : kCases) EXPECT_STREQ(Shop::rowText(c.row), c.text) << c.row;
    // Starts at 1 because row 0, the exit, has no price to parse.
    for (int row = 1; row < Shop::kRows; ++row) {
        const std::string text = Shop::rowText(row);
        EXPECT_EQ(text.size(), 21u) << row;
        // The price is whatever follows the last space, so "RANK MARKER      1250" yields 1250
        // despite the space inside the name.
        EXPECT_EQ(std::stoi(text.substr(text.find_last_of(' ') + 1)), ShopRules::kPrices[row])
            << row;
    }
}

// The purchase goes through a key press and the screen here, not straight to the rules. With
// 600000 credits every row is affordable, so a charge of 0 comes from a limit, a missing profile
// or a missing picture, not from the price.
TEST_F(ShopTest, EachRowAppliesItsRuleAndChargesOnlyWhatItSells) {
    const float base = ::Game::difficulty.shipSpeed, step = ::Game::difficulty.shipSpeedStep;
    struct Case {
        const char* what;
        int row;
        std::function<void(Player&)> given;
        std::function<bool(const Player&)> effect;
        int charge;
    };
    // Weapon rows replace what is fitted, even with a lower number: quad turns weapon 5 into 3 for
    // 300. Only owning the same weapon is shown as a refusal.
    const std::vector<Case> cases = {
        {"speed up", 1, [](Player&) {}, [&](const Player& p) { return p.speed == base + step; },
         50},
        {"speed at its top", 1, [&](Player& p) { p.speed = base + 16 * step; },
         [&](const Player& p) { return p.speed == base + 16 * step; }, 0},
        {"bullet", 2, [](Player& p) { p.bullets = 49; },
         [](const Player& p) { return p.bullets == 50; }, 75},
        {"bullets full", 2, [](Player& p) { p.bullets = 50; },
         [](const Player& p) { return p.bullets == 50; }, 0},
        {"double shot", 3, [](Player&) {}, [](const Player& p) { return p.weapon == 1; }, 100},
        {"double shot owned", 3, [](Player& p) { p.weapon = 1; },
         [](const Player& p) { return p.weapon == 1; }, 0},
        {"less speed", 4, [&](Player& p) { p.speed = base + 2 * step; },
         [&](const Player& p) { return std::fabs(p.speed - (base + step)) < 1e-4f; }, 150},
        {"less speed at the base", 4, [](Player&) {},
         [&](const Player& p) { return p.speed == base; }, 0},
        {"quad replaces plasma", 6, [](Player& p) { p.weapon = 5; },
         [](const Player& p) { return p.weapon == 3; }, 300},
        {"autofire", 7, [](Player&) {}, [](const Player& p) { return p.autofire == 1; }, 400},
        {"autofire under super autofire", 7, [](Player& p) { p.superAutofire = 1; },
         [](const Player& p) { return p.superAutofire == 1; }, 0},
        {"armour", 9, [](Player& p) { p.armour = 1; },
         [](const Player& p) { return p.armour == 2 && Level::armourTally == 15; }, 600},
        {"armour full", 9, [](Player& p) { p.armour = 2; },
         [](const Player& p) { return p.armour == 2 && Level::armourTally == 10; }, 0},
        {"life", 11, [](Player& p) { p.lives = 4; },
         [](const Player& p) { return p.lives == 5 && Level::extraLivesTally == 30; }, 800},
        {"hangar full", 11, [](Player& p) { p.lives = 5; },
         [](const Player& p) { return p.lives == 5 && Level::extraLivesTally == 20; }, 0},
        {"first rank mark", 14, [](Player&) {},
         [](const Player& p) { return (int)p.rankMarks == 0x20; }, 1250},
        {"last rank mark", 14, [](Player& p) { p.rankMarks = 0x3E; },
         [](const Player& p) { return (int)p.rankMarks == 0x3F; }, 1250},
        {"six marks pay a bonus once", 14, [](Player& p) { p.rankMarks = 63; },
         [](const Player& p) {
             // The bonus costs 1250 but is not counted as a purchase, which is why the loop leaves
             // row 14 out of its count check.
             return p.score == 1000000 && p.levelPurchases == 0 && p.badMarkPossible;
         },
         1250},
        {"six marks after the bonus", 14,
         [](Player& p) {
             p.rankMarks = 63;
             Level::markBonusGiven = true;
         },
         [](const Player& p) { return p.score == 0; }, 0},
        {"extra time", 15, [](Player& p) { p.powerupSeconds = 40; },
         [](const Player& p) { return p.powerupSeconds == 45; }, 1500},
        {"extra time at its top", 15, [](Player& p) { p.powerupSeconds = 45; },
         [](const Player& p) { return p.powerupSeconds == 45; }, 0},
        {"laser", 16, [](Player&) {}, [](const Player& p) { return p.weapon == 7; }, 2000},
        {"kor.i.plasma", 17, [](Player&) {}, [](const Player& p) { return p.weapon == 8; }, 3000},
        {"rockets fill to fifty", 18, [](Player& p) { p.rockets = 45; },
         [](const Player& p) { return p.rockets == 50; }, 5000},
        {"rockets full", 18, [](Player& p) { p.rockets = 50; },
         [](const Player& p) { return p.rockets == 50; }, 0},
        {"alien lock", 19, [](Player&) {}, [](const Player& p) { return p.alienLock == 1; }, 15000},
        {"alien lock owned", 19, [](Player& p) { p.alienLock = 1; },
         [](const Player& p) { return p.alienLock == 1; }, 0},
        {"super autofire", 20, [](Player&) {},
         [](const Player& p) {
             // The owned case after this one sets only superAutofire and expects the interval to
             // stay 0, which shows that a refused purchase applies none of these effects.
             return p.superAutofire == 1 && p.autofire == 1 && p.autofireInterval == 25;
         },
         30000},
        {"super autofire owned", 20, [](Player& p) { p.superAutofire = 1; },
         [](const Player& p) { return p.autofireInterval == 0; }, 0},
        {"clear shields without a profile", 21, [](Player&) {},
         [](const Player& p) { return p.levelPurchases == 0; }, 0},
        {"game secret without its screen", 13, [](Player&) {},
         [](const Player&) { return !Shop::secretOpen(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Player& p = player();
        p.money = 600000;
        c.given(p);
        // The player is prepared before the shop opens, so the first frame already works with the
        // case's values.
        open();
        buy(c.row);
        EXPECT_TRUE(c.effect(p));
        EXPECT_EQ(600000 - p.money, c.charge);
        // For the other rows a charge and a count go together: either both happen or neither does.
        if (c.row != 14) {
            EXPECT_EQ(p.levelPurchases, c.charge ? 1 : 0);
        }
        // The dearest sale in the table takes 30000 and leaves 570000, far above the 49 credits at
        // which the shop closes itself.
        EXPECT_FALSE(Shop::leaving());
        TearDown();
    }
}

// The balance after the key press decides. 99 - 50 leaves 49 and closes, 100 - 50 leaves 50 and
// stays. At 49 even a purchase that fails closes the shop, while 60 credits, too few for a bullet
// at 75, keep it open.
TEST_F(ShopTest, MoneyAtMost49ClosesTheShop) {
    struct Case {
        const char* what;
        int money;
        int row;
        bool closes;
    };
    const Case cases[] = {
        {"a purchase leaves 49", 99, 1, true},
        {"a purchase leaves 50", 100, 1, false},
        {"a refused purchase at 49 or less", 49, 2, true},
        {"a row too dear with more than 49", 60, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        player().money = c.money;
        open();
        buy(c.row);
        EXPECT_EQ(Shop::leaving(), c.closes);
        // In the cases that stay open this runs all 400 frames, which also shows that the shop
        // doesn't close late.
        untilClosed();
        EXPECT_EQ(::Game::phase != ::Game::Phase::Shop, c.closes);
        if (c.closes) {
            EXPECT_EQ(player().level, 6);
            EXPECT_TRUE(Shop::left);
            EXPECT_EQ(player().shopPending, 0);
        }
        TearDown();
    }
}

// Two separate presses are needed: the first moves from row 5 to row 0, the second leaves. The
// idle frame between them is what makes the second one a new press.
TEST_F(ShopTest, EscapeGoesToTheExitRowAndThenLeaves) {
    open();
    Shop::setCursor(5);
    shopFrame({LegacyKey::Escape});
    EXPECT_EQ(Shop::cursor(), 0);
    EXPECT_FALSE(Shop::leaving());
    shopFrame({LegacyKey::Escape});  // still held: one action per press
    EXPECT_FALSE(Shop::leaving());
    shopFrame();
    shopFrame({LegacyKey::Escape});
    EXPECT_TRUE(Shop::leaving());
}

// With 60 credits row 1 at 50 is within reach and row 2 is not, so the second Up has no effect.
TEST_F(ShopTest, TheCursorNeverStopsOnARowThePlayerCannotPay) {
    player().money = 60;
    open();
    shopFrame({LegacyKey::Up});
    EXPECT_EQ(Shop::cursor(), 1);
    shopFrame();
    shopFrame({LegacyKey::Up});
    EXPECT_EQ(Shop::cursor(), 1);  // EXTRA BULLET costs 75
    ::Game::mouseActive = true;
    ::Game::mouseX = 500;
    ::Game::mouseY = 502 - 2 * 380 / 22 - 1;  // over row 2
    // The pointer's y is 467: 2 * 380 / 22 truncates to 34, and 502 - 34 - 1 gives 467. Pointing
    // at a row that is too dear sends the cursor to the exit, where the key press had left it on
    // row 1.
    shopFrame();
    EXPECT_EQ(Shop::cursor(), 0);
}

// Auto play lifts a code below 86 up to 86, whatever the game mode, but doesn't lower 87. Without
// auto play 83 stays as it is.
TEST_F(ShopTest, RowsOfferedFollowTheItemCodeAndAutoPlay) {
    struct Case {
        int code;
        int mode;
        bool demo;
        int expectCode;
    };
    const Case cases[] = {
        {83, ::Game::Mode::Single, false, 83},
        {83, ::Game::Mode::TimeTrial, true, 86},
        {84, ::Game::Mode::Single, true, 86},
        {87, ::Game::Mode::Single, true, 87},
    };
    for (const Case& c : cases) {
        SetUp();
        ::Game::mode = c.mode;
        ::Game::demo = c.demo;
        ::Game::shopItemCode = c.code;
        open();
        shopFrame();
        EXPECT_EQ(::Game::shopItemCode, c.expectCode);
        ::Game::demo = false;
        TearDown();
    }
    // 18 rows are rows 0 to 17, ending with weapon 8. 22 rows reach row 21, clear shields.
    EXPECT_EQ(Shop::rowsOffered(83), 18);
    EXPECT_EQ(Shop::rowsOffered(87), 22);
}

// The steps lie at 70, 80 and 90 percent: 69 keeps code 83, 70 gives 84, 80 gives 85 and 90 gives
// 86. With statsHidden set, even 95 percent raises nothing.
TEST_F(ShopTest, ItemCodeRisesWithTheBestHitPercentage) {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env("KORVANTH_DATA", data.path().c_str());
    struct Case {
        int percent;
        int hidden;
        int expect;
    };
    const Case cases[] = {{69, 0, 83}, {70, 0, 84}, {80, 0, 85}, {90, 0, 86}, {95, 1, 83}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        SetUp();
        // The login has to stand between SetUp, which logs out, and open, whose frames work out
        // the item code.
        logIn({{Profiles::Block::bestHitPercent, c.percent},
               {Profiles::Block::statsHidden, c.hidden}});
        ::Game::shopItemCode = 83;
        open();
        shopFrame();
        EXPECT_EQ(::Game::shopItemCode, c.expect);
        TearDown();
    }
}

// The level just finished counts, so 249 and 499 qualify, being one short of a multiple of 250,
// and 250 itself does not. A store of 2 becomes 3, and 5 stays at 5.
TEST_F(ShopTest, EveryTwoHundredFiftiethLevelGivesOneExtraSavePerVisit) {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env("KORVANTH_DATA", data.path().c_str());
    struct Case {
        const char* what;
        int level;
        bool leftBefore;
        int saves;
        int expect;
    };
    const Case cases[] = {
        {"after level 249", 249, true, 2, 3},
        {"at most five", 499, true, 5, 5},
        {"not before a shop was left", 249, false, 2, 2},
        {"other levels", 250, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        logIn({{Profiles::Block::savesLeft, c.saves}});
        player().level = c.level;
        // Set after SetUp, which clears it. Only with it true does level 249 add a save.
        Shop::left = c.leftBefore;
        open();
        // The stored profile and the shop's own count are checked separately, since the bonus has
        // to reach both.
        EXPECT_EQ(profileInt(Profiles::Block::savesLeft), c.expect);
        EXPECT_EQ(Shop::savesLeft(), c.expect);
        // The together mode's second visit and the promotion enter again: no second bonus.
        open();
        EXPECT_EQ(profileInt(Profiles::Block::savesLeft), c.expect);
        TearDown();
    }
}

// Rank 20 is the limit: 5 becomes 6, 19 becomes 20, and 20 stays. The marks are used up and the
// score reaches 1000000 in all three cases, so only the rank and the level tell a promotion from a
// visit at the limit.
TEST_F(ShopTest, SixMarksPromoteBelowTheRankLimitAndPayAtIt) {
    struct Case {
        int rank;
        int expectRank;
        bool promoted;
    };
    const Case cases[] = {{5, 6, true}, {19, 20, true}, {20, 20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        SetUp();
        player().rank = c.rank;
        // Both ranks start equal so that a promotion has to raise the highest rank as well.
        player().highestRank = c.rank;
        player().rankMarks = 63;
        open();
        // Nothing is bought; Return on row 0 starts the exit, and the marks are settled on the way
        // out.
        buy(0);
        untilClosed();
        EXPECT_EQ(player().rank, c.expectRank);
        EXPECT_EQ(player().highestRank, c.expectRank);
        EXPECT_EQ((int)player().rankMarks, 0);
        EXPECT_EQ(player().markRunUp, -1);
        EXPECT_EQ(player().score, 1000000);
        // Promoted, the ceremony goes on to the next level; at the limit it starts at once.
        EXPECT_EQ(player().level, c.promoted ? 5 : 6);
        TearDown();
    }
}

// Player two gets a visit only with at least 50 credits and a life left. 49 credits fail by one,
// and 500 credits don't help with 0 lives.
TEST_F(ShopTest, TogetherModeHandsTheShopToPlayerTwo) {
    struct Case {
        const char* what;
        int money;
        int lives;
        bool secondVisit;
    };
    const Case cases[] = {
        {"player two can pay", 50, 2, true},
        {"player two is poor", 49, 2, false},
        {"player two is out", 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ::Game::mode = ::Game::Mode::Together;
        player(1).money = c.money;
        player(1).lives = c.lives;
        player(0).shopPending = player(1).shopPending = 1;
        open(0);
        buy(0);
        // When player two does get a visit, the phase stays Shop and this loop runs on into that
        // visit until its frame limit.
        untilClosed();
        EXPECT_EQ(player(0).shopPending, 0);
        // Player two's flag is cleared in every case, whether the visit was given or skipped.
        EXPECT_EQ(player(1).shopPending, 0);
        EXPECT_EQ(::Game::phase == ::Game::Phase::Shop, c.secondVisit);
        EXPECT_EQ(Shop::player, c.secondVisit ? 1 : 0);
        if (c.secondVisit) {
            EXPECT_EQ(Shop::cursor(), 0);
            buy(0);
            untilClosed();
            EXPECT_NE(::Game::phase, ::Game::Phase::Shop);
        }
        // The level moves on once for the pair, after the last visit, so two visits still end at
        // 6.
        EXPECT_EQ(player(0).level, 6);
        TearDown();
    }
}

// Both save keys must leave everything as it was when nothing can be written: no quit, the same
// phase, the profile still logged in and no save used up.
TEST_F(ShopTest, AFailedSaveKeepsTheGameInTheShop) {
    TestSupport::TempDir data;
    // A file where the data folder should be: nothing can be written below it.
    TestSupport::writeText(data.file("blocked"), "x");
    TestSupport::EnvGuard env("KORVANTH_DATA", data.file("blocked").c_str());
    for (int key : {LegacyKey::F1, LegacyKey::F2}) {
        SCOPED_TRACE(key);
        SetUp();
        logIn({{Profiles::Block::savesLeft, 3}});
        open();
        // An ASSERT, because the later check for an unchanged 3 would mean nothing if the visit
        // had not started with 3.
        ASSERT_EQ(Shop::savesLeft(), 3);
        shopFrame();
        shopFrame({key});
        EXPECT_TRUE(Shop::saveFailed());
        EXPECT_FALSE(::Game::quitRequested);
        EXPECT_EQ(::Game::phase, ::Game::Phase::Shop);
        EXPECT_EQ(ProfileSlot::current, 0);
        EXPECT_EQ(profileInt(Profiles::Block::savesLeft), 3);
        TearDown();
    }
}

}  // namespace

// Without a profile the secret is drawn from 0 to 29 and differs from the two before it. At
// planetStage 2 the fixed secret 30 is given each time, unless statsHidden is set, which brings
// the draw back.
TEST_F(ShopTest, GameSecretChoosesBySecretsShownAndPlanetStage) {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env("KORVANTH_DATA", data.path().c_str());
    player().money = 5000;
    open();
    std::vector<int> shown;
    for (int i = 0; i < 20; ++i) {
        // Twenty purchases at 1000 credits fit into 5000 only because none is charged while the
        // secret screen has no picture.
        buy(13);
        shown.push_back(Shop::secretShown());
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(shown[i], 0);
        EXPECT_LT(shown[i], 30);
        // The guards also keep the unsigned index from wrapping round at i - 1 and i - 2.
        if (i >= 1) {
            EXPECT_NE(shown[i], shown[i - 1]);
        }
        if (i >= 2) {
            EXPECT_NE(shown[i], shown[i - 2]);
        }
    }
    logIn({{Profiles::Block::planetStage, 2}});
    for (int i = 0; i < 3; ++i) {
        buy(13);
        EXPECT_EQ(Shop::secretShown(), 30);
    }
    // A secret's medal lies 50 above its number, so secret 30 would have marked medal 80.
    EXPECT_EQ(player().medals[80], 0);  // the given secret marks no medal
    // planetStage is passed again because logIn starts from a blank block. Without it the draw
    // would prove nothing about statsHidden.
    logIn({{Profiles::Block::planetStage, 2}, {Profiles::Block::statsHidden, 1}});
    buy(13);
    EXPECT_LT(Shop::secretShown(), 30);
    EXPECT_EQ(player().medals[Shop::secretShown() + 50], 1);  // a drawn one is marked sold
    // Without the secret screen's picture nothing was sold.
    EXPECT_EQ(player().money, 5000);
}

TEST_F(ShopTest, ThePilotBuysTheDearestUsefulRowAndGivesUpOnWhatItCannotHave) {
    // 1000 credits: GAME SECRET is the last row it can pay, but without the
    // secret screen's picture it sells nothing, so the pilot turns to FIRE
    // BALLS (990), whose purchase leaves 10 credits and closes the shop.
    ::Game::demo = true;
    // A fixed seed makes the pilot's random choices the same on every run.
    DemoAI::seed(5);
    ::Game::shopItemCode = 83;  // auto play sees at least the rows up to SUPER AUTOFIRE
    player().money = 1000;
    open();
    // No keys are passed, so every move comes from the pilot. The limit of 3000 frames, 48 seconds
    // of game time, keeps a pilot that never leaves from hanging the test.
    for (int i = 0; i < 3000 && ::Game::phase == ::Game::Phase::Shop; ++i) shopFrame();
    ::Game::demo = false;
    EXPECT_NE(::Game::phase, ::Game::Phase::Shop);
    EXPECT_EQ(player().weapon, 6);
    EXPECT_EQ(player().money, 10);
    // Each row has its own bit in the mask. Bit 13 shows that the pilot has given up on the
    // secret, which otherwise would stay its dearest choice.
    EXPECT_TRUE(Shop::demoSkip() & (1u << 13));
    EXPECT_EQ(::Game::shopItemCode, 86);
}
