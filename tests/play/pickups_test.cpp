// Pickups: the weighted drop with its level gate, rank marks, coin bursts,
// motion with the gem magnet and sucked coins, drawing and collection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"
#include "play/player.h"
#include "recorded_draws.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"

using namespace Pickups;

namespace {

// Makes the input script hold the given keys from time 0, joining them as "0:K1,0:K2". An empty
// list gives an empty script, which releases whatever an earlier call held. The script is read
// from the environment, so a new value has no effect until the reload.
void holdKeys(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    InputScript::reloadFromEnvironment();
}

int activeCount() {
    // Works as a count because active is 0 or 1.
    int n = 0;
    for (const Pickup& p : pickups) n += p.active;
    return n;
}

class PickupsTest : public testing::Test {
protected:
    void SetUp() override {
        for (int k = 0; k < kKinds; ++k) savedWeights[k] = weights[k];
        savedBulletSpeedWeight = Level::bulletSpeedDropWeight;
        savedDetail = Settings::getInt(Settings::collisionDetection);
        // Fixed so that the collection cases do not depend on the stored setting.
        Settings::setInt(Settings::collisionDetection, 0);
        // The magnet answers to the key in this setting, so it has to be the one the magnet test
        // holds down.
        Settings::setInt(Settings::keyDown, LegacyKey::Down);
        for (Player& p : Game::players) p = Player{};
        ship().x = 380;
        ship().y = 550;
        ship().lives = 3;
        ship().level = 1;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::now = 20000;
        Game::speedScale = 1.0f;
        Game::demo = Game::showDemo = false;
        Level::magnetUsed = false;
        RandomSeed(1234);
        ClearPickups();
        holdKeys({});
    }
    void TearDown() override {
        for (int k = 0; k < kKinds; ++k) weights[k] = savedWeights[k];
        Level::bulletSpeedDropWeight = savedBulletSpeedWeight;
        Settings::setInt(Settings::collisionDetection, savedDetail);
        ClearPickups();
        // The reload must follow the unset, or the scripted keys would stay held in later tests.
        unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
    }
    static Player& ship() { return Game::players[0]; }
    // Makes the listed kinds the only ones that can drop. ExtraBulletSpeed is handled apart
    // because its weight lives in Level and not in the weights array.
    static void onlyWeights(const std::vector<std::pair<int, int>>& kinds) {
        for (int& w : weights) w = 0;
        Level::bulletSpeedDropWeight = 0;
        for (auto [kind, w] : kinds) {
            if (kind == Kind::ExtraBulletSpeed) {
                Level::bulletSpeedDropWeight = w;
            } else {
                weights[kind] = w;
            }
        }
    }
    int savedWeights[kKinds] = {};
    int savedBulletSpeedWeight = 0;
    int savedDetail = 0;
};

// The drop weights and the weak-weapon gate together: which kinds can come.
// An empty set means nothing may drop (and the drop must still return).
TEST_F(PickupsTest, WeightsAndGateDecideWhatDrops) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> weights;  // every other weight 0
        int level;
        std::set<int> kinds;
    };
    // The gate shuts at the level itself: single shots stop at 50, double shots at 150 and triple
    // shots at 300, so the rows stand on both sides of each. In the row with weights 500 and 1,
    // the shut gate must leave the money to drop however small its share.
    const Case cases[] = {
        {"one kind", {{Kind::Money50, 7}}, 1, {Kind::Money50}},
        {"only the faster shots, weight 1",
         {{Kind::ExtraBulletSpeed, 1}},
         1,
         {Kind::ExtraBulletSpeed}},
        {"single shot below the gate", {{Kind::SingleShot, 10}}, 49, {Kind::SingleShot}},
        {"single shot at level 50", {{Kind::SingleShot, 10}}, 50, {}},
        {"single shot gated, money not",
         {{Kind::SingleShot, 500}, {Kind::Money10, 1}},
         50,
         {Kind::Money10}},
        {"double shot at level 149", {{Kind::DoubleShot, 3}}, 149, {Kind::DoubleShot}},
        {"double shot at level 150", {{Kind::DoubleShot, 3}}, 150, {}},
        {"triple shot at level 299",
         {{Kind::TripleShot, 3}, {Kind::DoubleShot, 9}},
         299,
         {Kind::TripleShot}},
        {"all weak weapons at level 300",
         {{Kind::SingleShot, 5}, {Kind::DoubleShot, 5}, {Kind::TripleShot, 5}},
         300,
         {}},
        {"no weight at all", {}, 1, {}},
        {"two kinds", {{Kind::LetterE, 4}, {Kind::Freeze, 4}}, 1, {Kind::LetterE, Kind::Freeze}},
    };
    for (const Case& c : cases) {
        onlyWeights(c.weights);
        ship().level = c.level;
        std::set<int> seen;
        // Repeated so that each kind that can come does come: with two kinds of equal weight, 400
        // drops leave practically no chance of missing one. The pool is cleared each time so that
        // it cannot fill up and stop the drops.
        for (int i = 0; i < 400; ++i) {
            ClearPickups();
            DropPickup(300, 100);
            for (const Pickup& p : pickups)
                if (p.active) seen.insert(p.kind);
        }
        EXPECT_EQ(seen, c.kinds) << c.what;
    }
}

TEST_F(PickupsTest, GameWeightsNeverDropWarpOrGatedWeapons) {
    ResetPickupWeights();
    Level::bulletSpeedDropWeight = 0;
    // Level 300 shuts the gate on the three weak weapons, and the faster shots are out because
    // their weight is 0 here. Warp has to be absent through the game's own weights.
    ship().level = 300;
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        ClearPickups();
        DropPickup(300, 100);
        seen.insert(pickups[0].kind);
    }
    for (int kind :
         {Kind::Warp, Kind::SingleShot, Kind::DoubleShot, Kind::TripleShot, Kind::ExtraBulletSpeed})
        EXPECT_EQ(seen.count(kind), 0u) << kind;
    // Guards against the checks above passing merely because hardly anything dropped.
    EXPECT_GT(seen.size(), 25u);
}

TEST_F(PickupsTest, DroppedPickupFallsFromNearTheKill) {
    onlyWeights({{Kind::Money10, 1}});
    for (int i = 0; i < 50; ++i) {
        ClearPickups();
        DropPickup(300, 100);
        const Pickup& p = pickups[0];
        ASSERT_EQ(p.active, 1);
        EXPECT_EQ(p.collectable, 1);
        // The drop is scattered by -3 to +2 pixels around the kill's x of 300, while y is kept
        // exactly.
        EXPECT_GE(p.x, 297);
        EXPECT_LE(p.x, 302);
        EXPECT_EQ(p.y, 100);
        EXPECT_GE(p.vy, 1.2f);
        EXPECT_LT(p.vy, 1.8f);
        EXPECT_GE(p.frame, 2);
        EXPECT_LE(p.frame, 6);
        EXPECT_EQ(p.frameDelay, p.frameWait);
        EXPECT_EQ(p.srcY, 600);
        // The rectangle stays at the first 20 x 20 picture although the frame starts between 2 and
        // 6; drawing adds the frame's offset later.
        const int rect[4] = {0, 600, 20, 620};
        EXPECT_EQ(std::vector<int>(p.srcRect, p.srcRect + 4), std::vector<int>(rect, rect + 4));
    }
}

TEST_F(PickupsTest, FullPoolDropsNothingAndTakesTheLowestFreeSlot) {
    onlyWeights({{Kind::Money10, 1}});
    // The five drops beyond the pool's size must be ignored without overwriting a pickup in play.
    for (int i = 0; i < kCount + 5; ++i) DropPickup(300, 100);
    EXPECT_EQ(activeCount(), kCount);
    EXPECT_EQ(firstFreeSlot(), -1);
    // Slot 37 is now the only free one, so the gem has to land there.
    pickups[37].active = 0;
    DropDiamond(10, 10);
    EXPECT_EQ(pickups[37].kind, Kind::Diamond);
}

TEST_F(PickupsTest, RankMarksFallByTheirValue) {
    const std::pair<int, float> speeds[] = {
        {Kind::RankMark1, 1.5f}, {Kind::RankMark2, 3.0f},  {Kind::RankMark4, 4.0f},
        {Kind::RankMark8, 5.0f}, {Kind::RankMark16, 6.0f}, {Kind::RankMark32, 7.0f},
        {Kind::BadMark, 10.0f},
    };
    int bad = 0, plainBad = 0;
    std::set<int> kinds;
    for (int i = 0; i < 1400; ++i) {
        ClearPickups();
        // Even rounds pass the flag that allows bad marks, so each setting gets 700 drops. They
        // are counted apart to show that bad marks come only with the flag.
        DropRankMark(100, 50, i % 2 == 0);
        const Pickup& m = pickups[0];
        kinds.insert(m.kind);
        // The mark starts 22 to the right of the given x, 100 + 22.
        EXPECT_EQ(m.x, 122);
        for (auto [kind, vy] : speeds) {
            if (m.kind != kind) continue;
            EXPECT_EQ(m.vy, vy) << kind;
        }
        if (m.kind == Kind::BadMark) (i % 2 == 0 ? bad : plainBad) += 1;
    }
    // The loop above skips a kind without a listed speed, so this also makes sure that the seven
    // kinds turned up.
    EXPECT_EQ(kinds.size(), 7u);
    EXPECT_EQ(plainBad, 0) << "no bad mark without the flag";
    // One in 35 of 700 drops is 20.
    EXPECT_GT(bad, 5);
    EXPECT_LT(bad, 45);
}

TEST_F(PickupsTest, MissingRankMarkIsOneThePlayerLacks) {
    struct Case {
        float held;
        std::set<int> kinds;
    };
    // rankMarks is the sum of the values held, and 63 = 1 + 2 + 4 + 8 + 16 + 32 is the full set.
    // 63 - 4 lacks only the 4, so just that mark can come, and 1 + 32 lacks the four between. With
    // nothing missing, any of the six may drop.
    const Case cases[] = {
        {63 - 4, {Kind::RankMark4}},
        {1 + 32, {Kind::RankMark2, Kind::RankMark4, Kind::RankMark8, Kind::RankMark16}},
        {63,
         {Kind::RankMark1, Kind::RankMark2, Kind::RankMark4, Kind::RankMark8, Kind::RankMark16,
          Kind::RankMark32}},
    };
    for (const Case& c : cases) {
        ship().rankMarks = c.held;
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) {
            ClearPickups();
            DropMissingRankMark(200, 100);
            seen.insert(pickups[0].kind);
            EXPECT_EQ(pickups[0].y, 122);
        }
        EXPECT_EQ(seen, c.kinds) << c.held;
    }
}

// Coin counts: e = 30..44 coins, 0.85 e when small, 0.6 e when blue and small.
TEST_F(PickupsTest, CoinBurstCountsAndValues) {
    struct Case {
        int blue, small, blueMoneyOn;
        int least, most;
        bool all200;
    };
    // The limits are the products with the fraction cut off: 0.85 x 30 = 25.5 gives 25 and 0.85 x
    // 44 = 37.4 gives 37, while 0.6 gives 18 and 26. Coins are 200s only when the burst is blue
    // and blueMoneyOn is set, so the last row, which is not blue, stays mixed.
    const Case cases[] = {
        {0, 0, 0, 30, 44, false}, {0, 1, 0, 25, 37, false}, {1, 1, 0, 18, 26, false},
        {1, 1, 1, 18, 26, true},  {1, 0, 1, 30, 44, true},  {0, 0, 1, 30, 44, false},
    };
    for (const Case& c : cases) {
        ship().blueMoneyOn = c.blueMoneyOn;
        int least = 1000, most = 0;
        std::set<int> kinds;
        // Sixty seeds vary the burst size. The checks only need the counts to stay within the
        // limits and to differ, not to reach either end.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            RandomSeed(seed);
            ClearPickups();
            DropCoinBurst(400, 200, c.blue, c.small);
            const int n = activeCount();
            least = std::min(least, n);
            most = std::max(most, n);
            for (const Pickup& p : pickups) {
                if (!p.active) continue;
                kinds.insert(p.kind);
                EXPECT_EQ(p.burstFast, c.blue && c.small);
                EXPECT_EQ(p.burstTime, 10.0f);
            }
        }
        const std::string row =
            std::to_string(c.blue) + std::to_string(c.small) + std::to_string(c.blueMoneyOn);
        EXPECT_GE(least, c.least) << row;
        EXPECT_LE(most, c.most) << row;
        EXPECT_GT(most, least) << row;
        if (c.all200) {
            EXPECT_EQ(kinds, std::set<int>{Kind::BurstMoney200}) << row;
        } else {
            EXPECT_EQ(kinds, (std::set<int>{38, 39, 40, 41})) << row;
        }
    }
}

TEST_F(PickupsTest, CoinBurstStopsAtTheEndOfThePool) {
    // Leaves five free slots at the very end, far fewer than the 30 coins a large burst has at
    // least. The burst must fill them and stop there instead of running past the array.
    for (int k = 0; k < kCount - 5; ++k) pickups[k].active = 1;
    DropCoinBurst(400, 200, 0, 0);
    EXPECT_EQ(activeCount(), kCount);
}

TEST_F(PickupsTest, BurstCoinsSlowDownAndBecomeMoney) {
    DropCoinBurst(400, 200, 0, 0);
    // burstTime starts at 10 and the speed scale is 1, so after ten updates the coins are still
    // burst coins. The eleventh turns them into ordinary money that falls straight down at a new
    // speed from 1 up to 2.
    for (int f = 0; f < 10; ++f) UpdatePickups();
    for (const Pickup& p : pickups) {
        if (!p.active) continue;
        EXPECT_GE(p.kind, Kind::BurstMoney10);
    }
    UpdatePickups();
    for (const Pickup& p : pickups) {
        if (!p.active) continue;
        EXPECT_GE(p.kind, Kind::Money10);
        EXPECT_LE(p.kind, Kind::Money200);
        EXPECT_EQ(p.vx, 0);
        EXPECT_GE(p.vy, 1);
        EXPECT_LT(p.vy, 2);
    }
}

TEST_F(PickupsTest, FallingPickupsLeaveBelowTheScreenAndWrapOnTheRight) {
    // One step takes this coin from 629.5 to 630.5, far enough below the screen to free its slot.
    // The other, past 900 on the right, comes back at -100.
    placeFalling(0, Kind::Money10, 100, 629.5f, 1.0f);
    placeFalling(1, Kind::Money10, 901, 100, 0);
    UpdatePickups();
    EXPECT_EQ(pickups[0].active, 0);
    EXPECT_EQ(pickups[1].x, -100);
}

TEST_F(PickupsTest, WarpOnlyScrollsPickupsDown) {
    placeFalling(0, Kind::Money10, 100, 100, 1.0f);
    // The sideways speed and the fall speed of 1 must both be ignored during a warp: y grows by
    // scrollSpeed alone, 100 + 7.
    pickups[0].vx = 3;
    ship().scroll = 10;
    ship().scrollSpeed = 7;
    UpdatePickups();
    EXPECT_EQ(pickups[0].x, 100);
    EXPECT_EQ(pickups[0].y, 107);
}

// The magnet pulls a gem at most one step of s per frame and stops at the
// ship's x + 14.
TEST_F(PickupsTest, MagnetPullsGemsToTheShip) {
    struct Case {
        int device;
        bool held;
        float gemX, s;
        float after;
    };
    // The ship is at 380, so gems are drawn to 394. From 390 a step of 1 gives 391; from 393.5 it
    // would pass the target and is cut to 394; from 400 a step of 2 gives 398. Without the key, or
    // with input device 3, the gem keeps its x.
    const Case cases[] = {
        {0, true, 390, 1.0f, 391},  {0, true, 393.5f, 1.0f, 394}, {0, true, 400, 2.0f, 398},
        {0, false, 390, 1.0f, 390}, {3, true, 390, 1.0f, 390},
    };
    for (const Case& c : cases) {
        ClearPickups();
        DropDiamond(c.gemX, 100);
        // Read after the drop, so the fall can be checked whatever speed the gem was given. The
        // magnet must not change it.
        const float y = pickups[0].y, vy = pickups[0].vy;
        ship().inputDevice = c.device;
        Game::speedScale = c.s;
        holdKeys(c.held ? std::vector<int>{LegacyKey::Down} : std::vector<int>{});
        Level::magnetUsed = false;
        UpdatePickups();
        EXPECT_FLOAT_EQ(pickups[0].x, c.after) << c.gemX << " s " << c.s;
        EXPECT_FLOAT_EQ(pickups[0].y, y + vy * c.s);
        EXPECT_FALSE(Level::magnetUsed) << "no profile is logged in";
    }
}

TEST_F(PickupsTest, SuckedCoinsFlyToTheAlienAndCanBeReleased) {
    suckAt = {600, 300};
    // The sucked kinds run in the same order as the money kinds, so the hundred is two past
    // SuckedMoney10. The release relies on this pairing to give back the right coin.
    SuckCoin(3, Kind::Money100, Kind::SuckedMoney10 + 2, 380, 550);
    SuckCoin(4, Kind::Money10, Kind::SuckedMoney10, 100, 100);
    ASSERT_EQ(pickups[3].collectable, 0);
    ASSERT_EQ(pickups[3].srcY, 620);
    float lastDistance = 1e9f;
    for (int f = 0; f < 20; ++f) {
        UpdatePickups();
        // Horizontal and vertical distance added together, 220 + 250 = 470 at the start. It must
        // shrink in each of the 20 frames, so the coin may not stall or circle.
        const float d = std::abs(pickups[3].x - suckAt.x) + std::abs(pickups[3].y - suckAt.y);
        EXPECT_LT(d, lastDistance);
        lastDistance = d;
    }
    // Puts the coin 10 right of and 5 below the ship's corner, well inside its box, so that only
    // the cleared collectable flag can keep it from being picked up.
    ship().x = pickups[3].x - 10;
    ship().y = pickups[3].y - 5;
    PickupsVsShip();
    EXPECT_EQ(pickups[3].active, 1) << "a sucked coin cannot be collected";
    ReleaseSuckedMoney();
    EXPECT_EQ(pickups[3].kind, Kind::Money100);
    EXPECT_EQ(pickups[4].kind, Kind::Money10);
    EXPECT_EQ(pickups[3].collectable, 1);
    EXPECT_EQ(pickups[3].vx, 0);
    // Taken after the release, which sets a new fall speed. From here x must stay and y must grow
    // by exactly that speed.
    const float x4 = pickups[4].x, y4 = pickups[4].y, vy4 = pickups[4].vy;
    UpdatePickups();
    EXPECT_EQ(pickups[4].x, x4) << "a released coin falls and does not fly on";
    EXPECT_FLOAT_EQ(pickups[4].y, y4 + vy4);
}

TEST_F(PickupsTest, SuckedCoinIsGoneAtTheAlien) {
    suckAt = {600, 300};
    SuckCoin(0, Kind::Money10, Kind::SuckedMoney10, 380, 550);
    int frames = 0;
    // The frame limit turns a coin that never arrives into a failure instead of an endless loop.
    while (pickups[0].active && frames < 1000) {
        UpdatePickups();
        ++frames;
    }
    EXPECT_EQ(pickups[0].active, 0);
    EXPECT_LT(frames, 1000);
}

// Collection by the ship's 40 x 27 box (strict overlap), and not while the
// ship is dying, has no lives, or warps.
TEST_F(PickupsTest, ShipCollectsWhatItTouches) {
    struct Case {
        const char* what;
        float x, y;
        int dying, lives;
        float scroll;
        bool collected;
    };
    // The ship's box runs from 380 to 420 and from 550 to 577, and a coin is 20 wide. At x 360 the
    // coin ends at 380 and only touches; at 361 it overlaps by one pixel. At x 420 or y 577 it
    // again only touches. A warp blocks collection from a scroll of 50, so 49 still collects.
    const Case cases[] = {
        {"overlapping", 390, 540, 0, 3, 0, true},
        {"touching the left edge only", 360, 550, 0, 3, 0, false},
        {"one pixel inside on the left", 361, 550, 0, 3, 0, true},
        {"right of the ship", 420, 550, 0, 3, 0, false},
        {"below the ship", 390, 577, 0, 3, 0, false},
        {"ship dying", 390, 550, 1, 3, 0, false},
        {"no lives", 390, 550, 0, 0, 0, false},
        {"warping", 390, 550, 0, 3, 50, false},
        {"early in a warp", 390, 550, 0, 3, 49, true},
    };
    for (const Case& c : cases) {
        ClearPickups();
        placeFalling(5, Kind::Freeze, c.x, c.y, 1);
        ship().dying = c.dying;
        ship().lives = c.lives;
        ship().scroll = c.scroll;
        ship().levelPickups = 0;
        PickupsVsShip();
        EXPECT_EQ(pickups[5].active == 0, c.collected) << c.what;
        EXPECT_EQ(ship().levelPickups, c.collected ? 1 : 0) << c.what;
    }
}

TEST_F(PickupsTest, SeveralPickupsInOneFrame) {
    // Two pickups overlap the ship and the third is far away, so a single call must take both and
    // not stop at the first.
    placeFalling(0, Kind::Money10, 390, 550, 1);
    placeFalling(1, Kind::Money50, 395, 555, 1);
    placeFalling(2, Kind::Money10, 100, 100, 1);
    PickupsVsShip();
    EXPECT_EQ(pickups[0].active + pickups[1].active + pickups[2].active, 1);
    EXPECT_EQ(ship().levelPickups, 2);
}

TEST_F(PickupsTest, LowestPickupInTheLanes) {
    placeFalling(0, Kind::Money10, 100, 300, 1);
    placeFalling(1, Kind::Money10, 200, 500, 1);
    placeFalling(2, Kind::Money10, 65, 560, 1);   // outside the lanes
    placeFalling(3, Kind::Money10, 300, 582, 1);  // past limit + 32
    float x = 0, y = 0;
    // The limit of 550 reaches to 582, where the last coin is already out. Of the two that remain,
    // the one at y 500 is lower than the one at 300, and its position comes back through x and y.
    ASSERT_TRUE(FindLowestPickup(550, x, y));
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 500);
    ClearPickups();
    EXPECT_FALSE(FindLowestPickup(550, x, y));
}

TEST_F(PickupsTest, DrawingQueuesFramesAndTellsWhetherAnyIsInView) {
    struct Case {
        int mode;
        float y;
        bool noneInView;
    };
    // A pickup at y 605 lies below the clip's bottom edge of 600. In the time trial noneInView is
    // expected to be true even for one in the middle of the screen.
    const Case cases[] = {
        {Game::Mode::Single, 100, false},
        {Game::Mode::Single, 605, true},
        {Game::Mode::TimeTrial, 100, true},
    };
    // The clip is shared by whatever draws, so it is saved here and put back at the end.
    const int clip[4] = {Render::clipLeft, Render::clipTop, Render::clipRight, Render::clipBottom};
    Render::clipLeft = 0, Render::clipTop = 0, Render::clipRight = 800, Render::clipBottom = 600;
    RecordedDraws::Recorder recorder;
    Graphic sheet;
    for (const Case& c : cases) {
        ClearPickups();
        Game::mode = c.mode;
        placeFalling(0, Kind::Money10, 100, c.y, 1);
        pickups[0].sheet = &sheet;
        pickups[0].frame = 3;
        DrawPickups();
        EXPECT_EQ(noneInView, c.noneInView) << c.mode << " " << c.y;
        // Takes away this row's draws so that the list checked below holds only those of the last
        // call.
        recorder.take();
    }
    ClearPickups();
    DropDiamond(100, 100);
    // A gem's frames are 13 high, so frame 2 starts at 2 x 13 = 26 while srcX stays 32. The coin's
    // frame 3 moves sideways instead, 3 x 20 = 60 to 80, and keeps its row at 600.
    pickups[0].frame = 2;
    pickups[0].srcX = 32;
    pickups[0].sheet = &sheet;
    placeFalling(1, Kind::Money10, 200, 100, 1);
    pickups[1].frame = 3;
    pickups[1].sheet = &sheet;
    placeFalling(2, Kind::Money10, 300, 100, 1);  // a picture that did not load
    DrawPickups();
    const auto queued = recorder.take();
    // Three pickups are active but only two are queued, because the one without a sheet must be
    // skipped. The checks by index also need the draws to follow slot order.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].sx1, 32);
    EXPECT_EQ(queued[0].sy1, 26) << "gem frames are stacked";
    EXPECT_EQ(queued[1].sx1, 60) << "other frames lie side by side";
    EXPECT_EQ(queued[1].sy1, 600);
    EXPECT_EQ(queued[1].sx2, 80);
    Render::clipLeft = clip[0], Render::clipTop = clip[1], Render::clipRight = clip[2];
    Render::clipBottom = clip[3];
}

TEST_F(PickupsTest, ScoopSparksRestartAndRunDownTheBeam) {
    ship().scoopUntil = 0;
    restartScoopSparks();
    for (int k = 0; k < kScoopSparks; ++k) {
        // Each spark waits one frame longer than the one before, so they set off down the beam one
        // after another.
        EXPECT_EQ(scoopSparks[k].delay, 5 + k);
        EXPECT_EQ(scoopSparks[k].blinkWait, 2);
    }
    // scoopUntil is 0, long before the current time, so this call must leave the delays alone.
    advanceScoopSparks();
    EXPECT_EQ(scoopSparks[0].delay, 5) << "nothing moves without the scoop";
    ship().scoopUntil = Game::now + 1000;
    // Sixty frames are enough for the longest delay to run out and for the beam to grow to its
    // full height of 45, which no spark may pass.
    for (int f = 0; f < 60; ++f) advanceScoopSparks();
    EXPECT_EQ(scoopHeight, 45);
    for (const ScoopSpark& s : scoopSparks) {
        EXPECT_EQ(s.delay, 0);
        EXPECT_LE(s.height, 45);
    }
}

}  // namespace
