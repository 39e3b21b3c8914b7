// The shop's purchase rules without its screen: the price against the
// money, each item kind's limit and effect, and what a purchase charges.
#include "flow/shop_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/level.h"
#include "records/profiles.h"

namespace {

using ShopRules::Sale;

// The fixture pins the static Game, ProfileSlot and Level values around a purchase. SetUp is
// written so that it can run again in mid-test: the table test calls it before each case, so
// nothing bought in one case reaches the next.
struct ShopRulesTest : ::testing::Test {
    void SetUp() override {
        Game::mode = Game::Mode::Single;
        // A blank player clears purchases, marks and score together, so the checks can expect
        // exact totals such as one purchase or a score of 1000000.
        Game::players[0] = Player{};
        Game::difficulty = Game::difficultyFor(1);
        Game::powerupSecondsMax = 45;
        Game::showDemo = false;
        for (int64_t& m : Game::scoreMultiplier) m = 1;
        // With -1 no profile is logged in, the state the clear shields case needs to end as Done
        // without a charge.
        ProfileSlot::current = -1;
        Level::markBonusGiven = false;
        // The tallies start above zero so that both outcomes show: armour sold moves 10 to 15 and
        // a refusal leaves 10, while a life moves the other tally from 20 to 30.
        Level::armourTally = 10;
        Level::extraLivesTally = 20;
    }
};

// Every Refused case holds at least the row's price, so it is the limit and not the money that
// stops the sale.
TEST_F(ShopRulesTest, APurchaseChecksThePriceThenTheLimitAndChargesOnlyASale) {
    const float base = Game::difficulty.shipSpeed, step = Game::difficulty.shipSpeedStep;
    struct Case {
        const char* what;
        int row;
        int money;
        // Prepares the player after the speed has been set to the base, so a case may override it.
        std::function<void(Player&)> given;
        // Counted also raises levelPurchases. Done and Secret leave it at 0.
        Sale sale;
        // Kept apart from the sale because Done alone doesn't settle it: the mark bonus charges
        // 1250, clear shields without a profile 0.
        int charge;
        std::function<bool(const Player&)> effect;
    };
    const auto none = [](Player&) {};
    // Prices are tried at the exact amount and one credit below, as with 50 and 49 for speed.
    // Limits are tried at the last step that fits and at the top: bullets go from 49 to 50, then
    // are refused at 50. Extra time from 40 stops at 45, and rockets from 45 stop at 50. Rank
    // marks fill from the high bit down, so 0x20 gains 0x10 and becomes 0x30.
    const std::vector<Case> cases = {
        {"speed at its price", 1, 50, none, Sale::Counted, 50,
         [&](const Player& p) { return p.speed == base + step; }},
        {"speed a credit short", 1, 49, none, Sale::TooDear, 0,
         [&](const Player& p) { return p.speed == base; }},
        {"speed at its top", 1, 1000, [&](Player& p) { p.speed = base + 16 * step; }, Sale::Refused,
         0, [&](const Player& p) { return p.speed == base + 16 * step; }},
        {"less speed", 4, 1000, [&](Player& p) { p.speed = base + step; }, Sale::Counted, 150,
         [&](const Player& p) { return std::fabs(p.speed - base) < 1e-4f; }},
        {"less speed at the base", 4, 1000, none, Sale::Refused, 0,
         [&](const Player& p) { return p.speed == base; }},
        {"the fiftieth bullet", 2, 1000, [](Player& p) { p.bullets = 49; }, Sale::Counted, 75,
         [](const Player& p) { return p.bullets == 50; }},
        {"bullets full", 2, 1000, [](Player& p) { p.bullets = 50; }, Sale::Refused, 0,
         [](const Player& p) { return p.bullets == 50; }},
        {"a weapon", 12, 990, none, Sale::Counted, 990,
         [](const Player& p) { return p.weapon == 6; }},
        {"a weapon a credit short", 12, 989, none, Sale::TooDear, 0,
         [](const Player& p) { return p.weapon == 0; }},
        {"the weapon fitted", 10, 1000, [](Player& p) { p.weapon = 5; }, Sale::Refused, 0,
         [](const Player& p) { return p.weapon == 5; }},
        {"autofire", 7, 400, none, Sale::Counted, 400,
         [](const Player& p) { return p.autofire == 1; }},
        {"autofire under super autofire", 7, 1000, [](Player& p) { p.superAutofire = 1; },
         Sale::Refused, 0, [](const Player& p) { return p.autofire == 0; }},
        {"the second armour", 9, 600, [](Player& p) { p.armour = 1; }, Sale::Counted, 600,
         [](const Player& p) { return p.armour == 2 && Level::armourTally == 15; }},
        {"armour full", 9, 1000, [](Player& p) { p.armour = 2; }, Sale::Refused, 0,
         [](const Player& p) { return p.armour == 2 && Level::armourTally == 10; }},
        {"the fifth life", 11, 800, [](Player& p) { p.lives = 4; }, Sale::Counted, 800,
         [](const Player& p) { return p.lives == 5 && Level::extraLivesTally == 30; }},
        {"hangar full", 11, 1000, [](Player& p) { p.lives = 5; }, Sale::Refused, 0,
         [](const Player& p) { return p.lives == 5 && Level::extraLivesTally == 20; }},
        {"extra time", 15, 1500, [](Player& p) { p.powerupSeconds = 40; }, Sale::Counted, 1500,
         [](const Player& p) { return p.powerupSeconds == 45; }},
        {"extra time at its top", 15, 5000, [](Player& p) { p.powerupSeconds = 45; }, Sale::Refused,
         0, [](const Player& p) { return p.powerupSeconds == 45; }},
        {"rockets fill to fifty", 18, 5000, [](Player& p) { p.rockets = 45; }, Sale::Counted, 5000,
         [](const Player& p) { return p.rockets == 50; }},
        {"rockets full", 18, 9000, [](Player& p) { p.rockets = 50; }, Sale::Refused, 0,
         [](const Player& p) { return p.rockets == 50; }},
        {"alien lock", 19, 15000, none, Sale::Counted, 15000,
         [](const Player& p) { return p.alienLock == 1; }},
        {"alien lock owned", 19, 20000, [](Player& p) { p.alienLock = 1; }, Sale::Refused, 0,
         [](const Player& p) { return p.alienLock == 1; }},
        {"super autofire", 20, 30000, none, Sale::Counted, 30000,
         [](const Player& p) {
             return p.superAutofire == 1 && p.autofire == 1 && p.autofireInterval == 25;
         }},
        {"a rank mark", 14, 1250, [](Player& p) { p.rankMarks = 0x20; }, Sale::Counted, 1250,
         [](const Player& p) { return (int)p.rankMarks == 0x30; }},
        {"six marks pay their bonus", 14, 1250, [](Player& p) { p.rankMarks = 63; }, Sale::Done,
         1250, [](const Player& p) { return p.score == 1000000 && p.levelPurchases == 0; }},
        {"six marks after the bonus", 14, 1250,
         [](Player& p) {
             // The same 63 marks pay 1000000 while the flag is false, so the flag alone turns this
             // case into a refusal.
             p.rankMarks = 63;
             Level::markBonusGiven = true;
         },
         Sale::Refused, 0, [](const Player& p) { return p.score == 0; }},
        {"the secret is the screen's", 13, 1000, none, Sale::Secret, 0,
         [](const Player& p) { return p.levelPurchases == 0; }},
        {"the secret a credit short", 13, 999, none, Sale::TooDear, 0,
         [](const Player& p) { return p.levelPurchases == 0; }},
        {"clear shields without a profile", 21, 500000, none, Sale::Done, 0,
         [](const Player& p) { return p.levelPurchases == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, not once per case, so it is called here by hand.
        // Without it the tallies and the bonus flag would carry over.
        SetUp();
        Player& p = Game::players[0];
        // The base speed has to be in place before the case's own preparation, since the speed
        // cases count their steps from it.
        p.speed = base;
        c.given(p);
        p.money = c.money;
        EXPECT_EQ(ShopRules::purchase(c.row, p, 0), c.sale);
        EXPECT_EQ(c.money - p.money, c.charge);
        // The Done and Secret cases check for a count of 0 in their own effect functions.
        if (c.sale == Sale::Counted) {
            EXPECT_EQ(p.levelPurchases, 1);
        }
        EXPECT_TRUE(c.effect(p));
    }
}

}  // namespace
