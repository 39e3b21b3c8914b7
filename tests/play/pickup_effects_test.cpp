// Pickup effects: the reward weights the suckers raise, the letter runs, the
// random bonus and the bombs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "play/pickup_effects_fixture.h"
#include "play/pickups.h"
#include "play/player.h"
#include "resources/random.h"

using namespace Pickups;

namespace {

using PickupEffectsFixture::heardSounds;
using PickupEffectsFixture::popupsShown;
using PickupEffectsTest = PickupEffectsFixture::Collecting;

// The first SuckerB adds one to the money doubler, the extra life and the gem bomb (14 to 15, 10
// to 11, 44 to 45) and leaves the money bomb at 35. The second adds nothing to the doubler at 15
// or the gem bomb at 45, so those values act as caps.
TEST_F(PickupEffectsTest, SuckersRaiseTheRewardWeights) {
    weights[kMoneyDoubler] = 14;
    weights[kMoneyBomb] = 35;
    weights[kExtraLife] = 10;
    weights[kGemBomb] = 44;
    ApplyPickup(Kind::SuckerB);
    EXPECT_EQ(weights[kMoneyDoubler], 15);
    EXPECT_EQ(weights[kMoneyBomb], 35);
    EXPECT_EQ(weights[kExtraLife], 11);
    EXPECT_EQ(weights[kGemBomb], 45);
    ApplyPickup(Kind::SuckerB);
    EXPECT_EQ(weights[kMoneyDoubler], 15);
    EXPECT_EQ(weights[kGemBomb], 45);
    ApplyPickup(Kind::SuckerA);
    EXPECT_EQ(weights[kGemBomb], 45) << "only SuckerB raises the gem bomb";
}

// E X T R A in order with 5 lives and 2 armour: the super word, then the
// complete set, whose popup goes lower.
TEST_F(PickupEffectsTest, LetterRuns) {
    struct Case {
        const char* what;
        std::vector<int> letters;
        int lives, armour;
        std::vector<std::string> popups;
        int livesAfter, armourAfter;
        // The last letter reached in the run E X T R A and in the reverse run A R T X E, or a
        // space when there is no run. After E, X, T runUp is 'T'; an R straight after E, X breaks
        // the run and puts it back to a space.
        char runUp, runDown;
    };
    using namespace Kind;
    // With 2 lives and no armour the word must fill the ship to 5 and 2, leaving one popup at the
    // upper height, 300. The five letters out of order give just one life, 3 to 4, and no popup.
    const Case cases[] = {
        {"EXTRA, full ship",
         {LetterE, LetterX, LetterT, LetterR, LetterA},
         5,
         2,
         {"5000000 big@300", "1000000 big@350"},
         5,
         2,
         ' ',
         ' '},
        {"EXTRA, lives missing",
         {LetterE, LetterX, LetterT, LetterR, LetterA},
         2,
         0,
         {"1000000 big@300"},
         5,
         2,
         ' ',
         ' '},
        {"ARTXE, full ship",
         {LetterA, LetterR, LetterT, LetterX, LetterE},
         5,
         2,
         {"5000000 big@300", "1000000 big@350"},
         5,
         2,
         ' ',
         ' '},
        {"all five out of order",
         {LetterX, LetterE, LetterA, LetterT, LetterR},
         3,
         0,
         {},
         4,
         0,
         ' ',
         ' '},
        {"broken word", {LetterE, LetterX, LetterR}, 3, 0, {}, 3, 0, ' ', ' '},
        {"the start of EXTRA", {LetterE, LetterX, LetterT}, 3, 0, {}, 3, 0, 'T', ' '},
        {"the start of ARTXE", {LetterA, LetterR}, 3, 0, {}, 3, 0, ' ', 'R'},
    };
    for (const Case& c : cases) {
        reset();
        ship().lives = c.lives;
        ship().armour = c.armour;
        for (int k : c.letters) ApplyPickup(k);
        EXPECT_EQ(popupsShown(), c.popups) << c.what;
        EXPECT_EQ(ship().lives, c.livesAfter) << c.what;
        EXPECT_EQ(ship().armour, c.armourAfter) << c.what;
        EXPECT_EQ(ship().letterRunUp, c.runUp) << c.what;
        EXPECT_EQ(ship().letterRunDown, c.runDown) << c.what;
        // Each row uses distinct letters, so the held counts add up to the number collected, 3 for
        // the broken word. The fifth letter completes the set and clears them to 0.
        const bool complete = c.letters.size() == 5;
        EXPECT_EQ(
            ship().letterE + ship().letterX + ship().letterT + ship().letterR + ship().letterA,
            complete ? 0 : int(c.letters.size()))
            << c.what;
    }
}

// A repeated letter is voiced again but is held only once.
TEST_F(PickupEffectsTest, LetterVoicesUntilTheSetIsComplete) {
    ApplyPickup(Kind::LetterT);
    ApplyPickup(Kind::LetterT);
    EXPECT_EQ(heardSounds, (std::vector<std::string>{"t", "t"}));
    EXPECT_EQ(ship().letterT, 1);
}

TEST_F(PickupEffectsTest, RandomBonusAppliesAnotherKindAndNeverItself) {
    for (int& w : weights) w = 0;
    // The faster shots keep their drop weight outside the weights array, so the loop above does
    // not clear it.
    Level::bulletSpeedDropWeight = 0;
    weights[Kind::RandomBonus] = 50;
    ApplyPickup(Kind::RandomBonus);
    EXPECT_EQ(ship().levelPickups, 1) << "nothing else can come";
    // The bonus still outweighs Money50 by 50 to 1, so getting the money shows that its own weight
    // is left out of the draw. The count goes from 1 to 3: one for the bonus, one for the money.
    weights[Kind::Money50] = 1;
    ApplyPickup(Kind::RandomBonus);
    EXPECT_EQ(ship().money, 50);
    EXPECT_EQ(ship().levelPickups, 3) << "a random bonus counts twice";
}

// The bombs destroy what is in play but spare money ships, bosses, guards,
// side ships, beamed-up ships and enemies not yet on the screen.
TEST_F(PickupEffectsTest, BombsAndTheirExceptions) {
    using namespace Enemies::State;
    struct Alien {
        int state;
        float appearDelay;
        bool destroyed;
    };
    const Alien aliens[] = {
        {Formation, 0, true},   {Diving, 0.5f, true},   {Wandering, 0, true},
        {Malfunction, 0, true}, {MoneySucker, 0, true}, {Entering, 3.0f, false},
        {MoneyShip, 0, false},  {Boss, 0, false},       {Guard, 0, false},
        {SideShip, 0, false},   {BeamedUp, 0, false},
    };
    for (bool moneyBomb : {false, true}) {
        reset();
        // On a bonus level the bomb must credit the full waveTotal of 40 as bonusKills, not just
        // the five aliens it destroys here.
        ship().bonusLevel = 1;
        ship().waveTotal = 40;
        int slot = 0;
        for (const Alien& a : aliens) {
            Enemy& e = Enemies::enemies[0][slot++];
            e.active = 1;
            e.state = a.state;
            e.appearDelay = a.appearDelay;
            e.hitPoints = 10;
            // slot has already moved on, so the aliens stand at x 50, 100 and so on up to 550.
            e.x = float(50 * slot);
            e.y = 100;
        }
        // A coin in flight to a sucker, put in a high slot because drops take the lowest free one
        // and so stay clear of it.
        SuckCoin(140, Kind::Money10, Kind::SuckedMoney10, 380, 550);
        ApplyPickup(moneyBomb ? Kind::MoneyBomb : Kind::GemBomb);
        slot = 0;
        for (const Alien& a : aliens) {
            const Enemy& e = Enemies::enemies[0][slot++];
            EXPECT_EQ(e.active == 0, a.destroyed) << moneyBomb << " state " << a.state;
        }
        int gems = 0, money = 0, marks = 0;
        for (const Pickup& p : pickups) {
            if (!p.active) continue;
            gems += p.kind == Kind::Diamond;
            // Relies on the money kinds being numbered in one unbroken row; the rank marks below
            // are counted the same way.
            money += p.kind >= Kind::Money10 && p.kind <= Kind::Money200;
            marks += (p.kind >= Kind::RankMark1 && p.kind <= Kind::RankMark32) ||
                     p.kind == Kind::BadMark;
        }
        EXPECT_EQ(pickups[140].kind, Kind::Money10) << "the sucked coin is let go";
        EXPECT_EQ(pickups[140].collectable, 1);
        EXPECT_EQ(marks, 1) << moneyBomb;
        if (moneyBomb) {
            EXPECT_EQ(gems, 0);
            // The extra one is the released coin in slot 140, which is also the single money
            // pickup after a gem bomb.
            EXPECT_EQ(money, 3 + 1);
        } else {
            EXPECT_EQ(gems, 3 + 5);
            EXPECT_EQ(money, 1);
        }
        EXPECT_EQ(ship().levelBombs, 1);
        EXPECT_EQ(ship().bonusKills, 40);
        // The whole list is compared, so the bomb's sound must come before the voice and the
        // destroyed aliens must add no sound of their own.
        EXPECT_EQ(heardSounds,
                  (std::vector<std::string>{moneyBomb ? "#moneyBomb" : "#gemBomb", "bomb"}));
        EXPECT_TRUE(popupsShown().empty()) << "the bomb pays no points";
    }
}

}  // namespace
