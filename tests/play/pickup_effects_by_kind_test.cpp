// Pickup effects as a table: the state before, the kind collected, the state
// after, the sounds and voices, and the points shown. A gem raises the gem
// count through the game flow's gem drop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "play/pickup_effects.h"
#include "play/pickup_effects_fixture.h"
#include "play/pickups.h"
#include "play/player.h"

using namespace Pickups;

namespace {

using PickupEffectsFixture::heardSounds;
using PickupEffectsFixture::popupsShown;
using PickupEffectsTest = PickupEffectsFixture::Collecting;

using Setup = std::function<void(Player&)>;
using Check = std::function<void(const Player&, const std::string&)>;

// One case of the table. The loop at the end of the test runs the rows one by one, each from a
// fresh reset, so rows don't depend on each other and can be added, removed or reordered freely.
struct Row {
    // Label streamed into every expectation of the row, so that a failure inside the shared loop
    // tells which case it came from.
    const char* what;
    int kind;
    // Runs after the reset and before the pickup. It needs to set only what differs from the reset
    // state.
    Setup before;
    // Takes the label as its second argument, because the expectations inside the lambda have no
    // other way to name the row.
    Check after;
    // Compared as a whole vector, so order, repeats and extra entries all count. An empty list
    // demands silence, not "don't care".
    std::vector<std::string> heard;
    // The points shown, as text, compared as strictly as the sounds. An empty list means that no
    // popup may appear.
    std::vector<std::string> popups;
};

// For rows that start from the plain reset state. Their expected values then lean on the fixture's
// starting values: "extra bullet" expects 5 bullets without setting a count first.
void none(Player&) {}

// Puts every case through the same steps, so a new effect needs only a new row. The expectations
// are the non-fatal kind, so one failing row doesn't hide the results of those after it.
TEST_F(PickupEffectsTest, EffectsByKind) {
    // Comes to 40000: the clock at 20000 plus 20 seconds in milliseconds. Rows that check against
    // it capture by reference, since EXPECT_EQ binds its arguments to references; the other rows
    // capture nothing.
    const int end = 20000 + 20 * 1000;  // now + powerupSeconds
    const Row rows[] = {
        {"times two",
         Kind::Times2,
         [](Player& p) { p.times5Until = 99; },
         [&](const Player& p, const std::string& w) {
             // The two multipliers exclude each other. The setup leaves 99 in the other timer so
             // that its clearing to 0 can be seen; the times five row does the same the other way
             // round.
             EXPECT_EQ(p.times2Until, end) << w;
             EXPECT_EQ(p.times5Until, 0) << w;
             // The multiplier lives in the game's state and not on the player, so it is checked
             // apart from the timer.
             EXPECT_EQ(Game::scoreMultiplier[0], 2) << w;
         },
         {"times2"},
         {}},
        {"times five",
         Kind::Times5,
         [](Player& p) { p.times2Until = 99; },
         [&](const Player& p, const std::string& w) {
             EXPECT_EQ(p.times5Until, end) << w;
             EXPECT_EQ(p.times2Until, 0) << w;
             EXPECT_EQ(Game::scoreMultiplier[0], 5) << w;
         },
         {"times5"},
         {}},
        {"extra bullet",
         Kind::ExtraBullet,
         none,
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.bullets, 5) << w; },
         {"extrabullet"},
         {}},
        {"extra bullet at 50",
         Kind::ExtraBullet,
         [](Player& p) { p.bullets = 50; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.bullets, 50) << w; },
         {"extrabullet"},
         {"25000"}},
        {"extra speed",
         Kind::ExtraSpeed,
         none,
         [](const Player& p, const std::string& w) { EXPECT_FLOAT_EQ(p.speed, 5.5f) << w; },
         {"extraspeed"},
         {}},
        {"extra speed at the top",
         Kind::ExtraSpeed,
         [](Player& p) { p.speed = 13.0f; },
         [](const Player& p, const std::string& w) { EXPECT_FLOAT_EQ(p.speed, 13.0f) << w; },
         {"extraspeed"},
         {"25000"}},
        {"shield",
         Kind::Shield,
         none,
         [&](const Player& p, const std::string& w) { EXPECT_EQ(p.shieldUntil, end) << w; },
         {"shield", "#shieldHum"},
         {}},
        {"new weapon",
         Kind::QuadShot,
         none,
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.weapon, 3) << w; },
         {"quadshot"},
         {}},
        {"single shot over a strong weapon",
         Kind::SingleShot,
         [](Player& p) { p.weapon = 4; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.weapon, 0) << w; },
         {"#hahaha", "singleshot"},
         {}},
        {"single shot over a very strong weapon",
         Kind::SingleShot,
         [](Player& p) { p.weapon = 7; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.weapon, 0) << w; },
         {"#hahaha", "#hahaha", "singleshot"},
         {}},
        {"the weapon held",
         Kind::DoubleShot,
         [](Player& p) { p.weapon = 1; },
         [](const Player& p, const std::string& w) {
             // Collecting the weapon already held leaves it alone and gives a bullet instead, with
             // the extra bullet's sound. With 50 bullets, as in the next row, it gives 25000
             // points and no sound.
             EXPECT_EQ(p.weapon, 1) << w;
             EXPECT_EQ(p.bullets, 5) << w;
         },
         {"extrabullet"},
         {}},
        {"the weapon held with 50 bullets",
         Kind::TripleShot,
         [](Player& p) { p.weapon = 2, p.bullets = 50; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.bullets, 50) << w; },
         {},
         {"25000"}},
        {"warp",
         Kind::Warp,
         [](Player& p) { p.malfunctionAliens = 7.8f, p.malfunctionToughness = 73; },
         [](const Player& p, const std::string& w) {
             // The setup starts just under the expected values, so this pickup moves 7.8 to 8.0
             // and 73 to 75, besides raising the two warp flags.
             EXPECT_FLOAT_EQ(p.malfunctionAliens, 8.0f) << w;
             EXPECT_EQ(p.malfunctionToughness, 75) << w;
             EXPECT_EQ(p.warpRequested, 1) << w;
             EXPECT_EQ(p.warpSkipsLevels, 1) << w;
         },
         {},
         {}},
        {"scoop",
         Kind::Scoop,
         [](Player&) { scoopHeight = 30; },
         [&](const Player& p, const std::string& w) {
             EXPECT_EQ(p.scoopUntil, end) << w;
             // The height is not a member of the player, which is why the setup ignores its
             // argument. Starting from 30 shows that the pickup sets it back to 0.
             EXPECT_EQ(scoopHeight, 0) << w;
             EXPECT_EQ(scoopSparks[14].delay, 19) << w;
         },
         {"scoop", "#scopeHum"},
         {}},
        {"autofire",
         Kind::AutoFire,
         none,
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.autofire, 1) << w;
             // Equals the current clock, so the first automatic shot is due at once and not after
             // an interval.
             EXPECT_EQ(p.nextAutofireAt, 20000) << w;
         },
         {"autofire"},
         {}},
        {"autofire again",
         Kind::AutoFire,
         [](Player& p) { p.autofire = 1; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.nextAutofireAt, 20000) << w; },
         {"autofire"},
         {"25000"}},
        {"autofire over super autofire",
         Kind::AutoFire,
         [](Player& p) { p.superAutofire = 1, p.nextAutofireAt = 5; },
         [](const Player& p, const std::string& w) {
             // Super autofire outranks the plain one: the pending shot time stays at 5 and the
             // plain flag stays off, and the pickup turns into points.
             EXPECT_EQ(p.nextAutofireAt, 5) << w;
             EXPECT_EQ(p.autofire, 0) << w;
         },
         {"autofire"},
         {"25000"}},
        {"armour",
         Kind::Armour,
         [](Player& p) { p.armour = 1; },
         [](const Player& p, const std::string& w) {
             // Two is the most armour. From 1 the pickup adds one and counts towards the level's
             // tally; in the next row, which starts at 2, it gives 25000 points without a sound.
             EXPECT_EQ(p.armour, 2) << w;
             EXPECT_EQ(Level::armourTally, 15) << w;
         },
         {"armour"},
         {}},
        {"armour at 2",
         Kind::Armour,
         [](Player& p) { p.armour = 2; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.armour, 2) << w; },
         {},
         {"25000"}},
        {"mirror",
         Kind::Mirror,
         none,
         [&](const Player& p, const std::string& w) {
             EXPECT_EQ(p.mirrorUntil, end) << w;
             EXPECT_EQ(p.mirrorX, 380) << w;
         },
         {"mirror"},
         {}},
        {"extra life",
         Kind::ExtraLife,
         none,
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.lives, 4) << w;
             EXPECT_EQ(Level::extraLivesTally, 30) << w;
         },
         {"extralife", "#fanfare1"},
         {}},
        {"extra life with 5 lives",
         Kind::ExtraLife,
         [](Player& p) { p.lives = 5, p.armour = 1; },
         [](const Player& p, const std::string& w) {
             // With 5 lives the pickup falls back to armour, here from 1 to 2, and sounds like
             // armour. When both are full, as in the next row, it pays the large popup of 1000000
             // instead.
             EXPECT_EQ(p.lives, 5) << w;
             EXPECT_EQ(p.armour, 2) << w;
         },
         {"armour"},
         {}},
        {"extra life with 5 lives and 2 armour",
         Kind::ExtraLife,
         [](Player& p) { p.lives = 5, p.armour = 2; },
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.lives, 5) << w;
             EXPECT_EQ(p.armour, 2) << w;
         },
         {},
         {"1000000 big@300"}},
        {"extra time",
         Kind::ExtraTime,
         none,
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.powerupSeconds, 25) << w; },
         {"extratime"},
         {}},
        {"extra time at the most",
         Kind::ExtraTime,
         [](Player& p) { p.powerupSeconds = 60; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.powerupSeconds, 60) << w; },
         {"extratime"},
         {"25000"}},
        {"money",
         Kind::Money50,
         [](Player& p) { p.money = 30; },
         [](const Player& p, const std::string& w) {
             // 30 + 50 = 80. The highest cash value follows the new total.
             EXPECT_EQ(p.money, 80) << w;
             EXPECT_EQ(maxCash, 80) << w;
         },
         {"money", "#coin"},
         {}},
        {"money over the cap",
         Kind::Money200,
         [](Player& p) { p.money = 99900; },
         [](const Player& p, const std::string& w) {
             // 99900 + 200 would be 100100, so the total is held at 100000 and the highest cash
             // value takes the held figure. The 2000 points shown are ten times the 200 collected,
             // not ten times the 100 that didn't fit.
             EXPECT_EQ(p.money, 100000) << w;
             EXPECT_EQ(maxCash, 100000) << w;
         },
         {"money", "#coin"},
         {"2000"}},
        {"doubler with no money",
         Kind::MoneyDoubler,
         none,
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.money, 0) << w;
             // Doubling nothing would be worthless, so with no money the pickup adds 30 seconds
             // instead: 20 becomes 50. In the next row 45 + 30 would be 75 and is held at 60.
             EXPECT_EQ(p.powerupSeconds, 50) << w;
         },
         {"#chaching"},
         {}},
        {"doubler with no money near the most seconds",
         Kind::MoneyDoubler,
         [](Player& p) { p.powerupSeconds = 45; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.powerupSeconds, 60) << w; },
         {"#chaching"},
         {}},
        {"doubler",
         Kind::MoneyDoubler,
         [](Player& p) { p.money = 1234; },
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.money, 2468) << w;
             // The seconds stay at 20, which shows that the time bonus is given only in place of
             // money and not on top of it.
             EXPECT_EQ(p.powerupSeconds, 20) << w;
             EXPECT_EQ(maxCash, 2468) << w;
         },
         {"#chaching"},
         {}},
        {"doubler over the cap",
         Kind::MoneyDoubler,
         [](Player& p) { p.money = 60000; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.money, 100000) << w; },
         {"#chaching"},
         {"200000"}},
        {"doubler at 450,000",
         Kind::MoneyDoubler,
         [](Player& p) { p.money = 450000, p.memoryMoneyMax = 2000000; },
         [](const Player& p, const std::string& w) {
             // From 450000 upwards the money is not doubled. The setup raises the cap to 2000000,
             // so that 900000 would fit and the cap can't be what stops it. The next row, one
             // lower at 449999, doubles to 899998.
             EXPECT_EQ(p.money, 450000) << w;
             // Stays at 0 although the player holds 450000, so this path doesn't update the
             // highest cash value. It also relies on the reset clearing what earlier rows left
             // there.
             EXPECT_EQ(maxCash, 0) << w;
         },
         {"#chaching"},
         {}},
        {"doubler at 449,999",
         Kind::MoneyDoubler,
         [](Player& p) { p.money = 449999, p.memoryMoneyMax = 2000000; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.money, 899998) << w; },
         {"#chaching"},
         {}},
        {"drunk",
         Kind::Drunk,
         none,
         [&](const Player& p, const std::string& w) { EXPECT_EQ(p.drunkUntil, end) << w; },
         {"drunk"},
         {}},
        {"freeze",
         Kind::Freeze,
         none,
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.freezeUntil, 30000) << w; },
         {"freeze"},
         {}},
        {"faster shots",
         Kind::ExtraBulletSpeed,
         none,
         [](const Player& p, const std::string& w) { EXPECT_FLOAT_EQ(p.bulletSpeed, 1.1f) << w; },
         {"extrabullet", "speed"},
         {}},
        {"faster shots at 2.0",
         Kind::ExtraBulletSpeed,
         [](Player& p) { p.bulletSpeed = 2.05f; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.bulletSpeed, 2.0f) << w; },
         {"extrabullet", "speed"},
         {"25000"}},
        {"gem",
         Kind::Diamond,
         [](Player& p) { p.gems = 5; },
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.gems, 6) << w; },
         {"#bell1"},
         {"1000"}},
        {"gem on a bonus level",
         Kind::Diamond,
         [](Player& p) { p.gems = 41, p.bonusLevel = 1, p.waveTotal = 30, p.bonusKills = 3; },
         [](const Player& p, const std::string& w) {
             // The gem counts as a gem only. The kill count of 3 must not move, even with a bonus
             // level and a wave total set.
             EXPECT_EQ(p.gems, 42) << w;
             EXPECT_EQ(p.bonusKills, 3) << w;
         },
         {"#bell1"},
         {"1000"}},
        {"gem 199 on a formation level",
         Kind::Diamond,
         [](Player& p) { p.gems = 198, p.waveTotal = 30, p.bonusKills = 3; },
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.gems, 199) << w;
             EXPECT_EQ(p.bonusKills, 3) << w;
         },
         {"#bell1"},
         {"1000"}},
        {"bad mark",
         Kind::BadMark,
         [](Player& p) { p.rank = 3, p.rankMarks = 63, p.markRunUp = 4, p.markRunDown = 8; },
         [](const Player& p, const std::string& w) {
             // A range and not one value, since the rank after the loss may be 0 or 1 when
             // starting from 3. The row below shows that rank 0 doesn't go negative.
             EXPECT_LE(p.rank, 1) << w;
             EXPECT_GE(p.rank, 0) << w;
             EXPECT_EQ(p.rankMarks, 0) << w;
             // -1 means that no run is in progress. A bad mark ends both directions at once.
             EXPECT_EQ(p.markRunUp, -1) << w;
             EXPECT_EQ(p.markRunDown, -1) << w;
         },
         {"#bell1", "ohno"},
         {}},
        {"bad mark at rank 0",
         Kind::BadMark,
         none,
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.rank, 0) << w; },
         {"#bell1", "ohno"},
         {}},
        {"rank mark continuing both runs",
         Kind::RankMark4,
         [](Player& p) { p.rankMarks = 3, p.markRunUp = 2, p.markRunDown = 8; },
         [](const Player& p, const std::string& w) {
             // Each run field holds the last mark taken. Going up, the next must be double; going
             // down, half. Mark 4 follows 2 upwards and 8 downwards, so both runs move on to 4,
             // and the marks held go from 3 to 7.
             EXPECT_EQ(p.rankMarks, 7) << w;
             EXPECT_EQ(p.markRunUp, 4) << w;
             EXPECT_EQ(p.markRunDown, 4) << w;
             EXPECT_EQ(p.levelMarks, 1) << w;
         },
         {"#bell1", "rankmarker"},
         {"5000"}},
        {"rank mark breaking both runs",
         Kind::RankMark8,
         [](Player& p) { p.markRunUp = 2, p.markRunDown = 32; },
         [](const Player& p, const std::string& w) {
             // Mark 8 fits neither run: after 2 the ascending one needs 4, and after 32 the
             // descending one needs 16. Both are dropped.
             EXPECT_EQ(p.markRunUp, -1) << w;
             EXPECT_EQ(p.markRunDown, -1) << w;
         },
         {"#bell1", "rankmarker"},
         {"5000"}},
        {"ascending run complete",
         Kind::RankMark32,
         [](Player& p) { p.markRunUp = 16; },
         [](const Player& p, const std::string& w) {
             // Mark 32 after 16 finishes the ascending run, and the reward is super autofire,
             // which switches on plain autofire too.
             EXPECT_EQ(p.superAutofire, 1) << w;
             EXPECT_EQ(p.autofire, 1) << w;
             EXPECT_EQ(p.autofireInterval, 25) << w;
             EXPECT_EQ(p.markRunUp, -1) << w;
             // The mark that ends the ascending run also opens a descending one, as 32 is its
             // first step. Mark 1 does the reverse in the next row.
             EXPECT_EQ(p.markRunDown, 32) << w;
         },
         {"#bell1", "rankmarker"},
         {"5000"}},
        {"descending run complete",
         Kind::RankMark1,
         [](Player& p) { p.markRunDown = 2; },
         [](const Player& p, const std::string& w) {
             EXPECT_EQ(p.markRunCooldown, 50) << w;
             EXPECT_EQ(p.markRunUp, 1) << w;
             EXPECT_EQ(p.markRunDown, -1) << w;
         },
         {"#bell1", "rankmarker"},
         {"5000"}},
        {"descending run within the cooldown",
         Kind::RankMark1,
         [](Player& p) { p.markRunDown = 2, p.markRunCooldown = 12; },
         [](const Player& p, const std::string& w) {
             // A cooldown already running is left at 12 and not restarted at 50, yet the finished
             // run is still cleared.
             EXPECT_EQ(p.markRunCooldown, 12) << w;
             EXPECT_EQ(p.markRunDown, -1) << w;
         },
         {"#bell1", "rankmarker"},
         {"5000"}},
        {"power-down",
         Kind::SuckerA,
         [](Player& p) { p.bullets = 6, p.weapon = 2, p.speed = 6.0f; },
         [](const Player& p, const std::string& w) {
             // One step down in everything: a bullet, a weapon level, 0.5 speed and 5 seconds,
             // from 20 to 15. The pickup also sets its own flag and count, which later ones build
             // on.
             EXPECT_EQ(p.bullets, 5) << w;
             EXPECT_EQ(p.weapon, 1) << w;
             EXPECT_FLOAT_EQ(p.speed, 5.5f) << w;
             EXPECT_EQ(p.powerupSeconds, 15) << w;
             EXPECT_EQ(p.suckerA, 1) << w;
             EXPECT_EQ(p.suckerCountA, 1) << w;
         },
         {"sucker"},
         {}},
        {"power-down at its floors",
         Kind::SuckerC,
         [](Player& p) { p.weapon = 1, p.weaponFloor = 1, p.powerupSeconds = 12; },
         [](const Player& p, const std::string& w) {
             // Nothing goes below its floor. The weapon stops at the player's own floor of 1, and
             // the seconds at 10, where 12 - 5 would give 7.
             EXPECT_EQ(p.bullets, 4) << w;
             EXPECT_EQ(p.weapon, 1) << w;
             EXPECT_FLOAT_EQ(p.speed, 5.0f) << w;
             EXPECT_EQ(p.powerupSeconds, 10) << w;
         },
         {"sucker"},
         {}},
        {"third SuckerB",
         Kind::SuckerB,
         [](Player& p) { p.suckerCountB = 2; },
         [](const Player& p, const std::string& w) {
             // The third of this kind wraps its count to 0 and turns the gem counter on, without
             // the usual power-down sound.
             EXPECT_EQ(p.suckerCountB, 0) << w;
             EXPECT_EQ(p.gemCounterOn, 1) << w;
         },
         {},
         {}},
        {"super triple shot",
         Kind::SuckerC,
         [](Player& p) { p.suckerA = p.suckerB = 1; },
         [](const Player& p, const std::string& w) {
             // Holding the other two flags, the third completes the set, and the power-down
             // becomes a large upgrade with a sound of its own.
             EXPECT_EQ(p.weapon, 4) << w;
             EXPECT_EQ(p.bullets, 25) << w;
             EXPECT_FLOAT_EQ(p.speed, 10.0f) << w;
             EXPECT_EQ(p.powerupSeconds, 30) << w;
             // The sum checks all three flags at once: they are used up, so the set has to be
             // collected again from the start.
             EXPECT_EQ(p.suckerA + p.suckerB + p.suckerC, 0) << w;
         },
         {"supertripleshot"},
         {}},
        {"a kind without an effect",
         Kind::BurstMoney10,
         none,
         [](const Player& p, const std::string& w) { EXPECT_EQ(p.money, 0) << w; },
         {},
         {}},
    };
    // The order matters: reset first, then the row's setup, then the pickup. Setting up before the
    // reset would lose the setup, and the reset also has to restore state outside the player, such
    // as tallies and the score multiplier.
    for (const Row& r : rows) {
        reset();
        r.before(ship());
        ApplyPickup(r.kind);
        // Holds for every row, so each pickup is counted once for the level, even one that has no
        // effect or turns into points.
        EXPECT_EQ(ship().levelPickups, 1) << r.what;
        r.after(ship(), r.what);
        EXPECT_EQ(heardSounds, r.heard) << r.what;
        EXPECT_EQ(popupsShown(), r.popups) << r.what;
    }
}

}  // namespace
