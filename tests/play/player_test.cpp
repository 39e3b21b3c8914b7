// The player record's layout, the start values of a new game and what a lost
// ship costs.
#include "audio/sfx.h"
#include "play/player.h"

#include "game/game.h"
#include "game/game_state.h"
#include "play/enemy.h"
#include "play/pickups.h"
#include "play/player_fixture.h"
#include "resources/gfx.h"
#include "resources/random.h"
#include "resources/settings.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// One row sets the compiler's figures for a field beside those a saved game holds, so a mismatch
// can be reported by the field's name.
struct FieldRow {
    const char* name;
    size_t offset, width;          // as compiled
    size_t wantOffset, wantWidth;  // the saved-game layout
};

// The compiler measures the first pair, while the expected pair is typed by hand: deriving both
// from Player would make the comparison pass for whatever layout came out. Renaming a field stops
// the table from building.
#define F(field, off, width) \
    { #field, offsetof(Player, field), sizeof(Player::field), off, width }

// Every field in its order: natural alignment, 8-byte pointers.
const FieldRow kPlayerLayout[] = {
    F(inputDevice, 0, 4),
    F(x, 4, 4),
    F(y, 8, 4),
    F(mirrorX, 12, 4),
    F(letterE, 16, 4),
    F(speed, 20, 4),
    F(bank, 24, 4),
    F(bankSpare, 28, 4),
    F(sprite, 32, 8),
    F(hitmask, 40, 8),
    F(maskWidth, 48, 4),
    F(maskHeight, 52, 4),
    F(srcRect, 56, 16),
    F(shotsFired, 72, 4),
    F(shotsHit, 76, 4),
    F(lives, 80, 4),
    F(levelShipsLost, 84, 4),
    F(levelHitsTaken, 88, 4),
    F(letterR, 92, 4),
    F(score, 96, 8),
    F(autofire, 104, 4),
    F(autofireKept, 108, 4),
    F(rocketHoming, 112, 4),
    F(stormScore, 120, 8),
    F(suckerB, 128, 4),
    F(bestStormScore, 136, 8),
    F(superAutofire, 144, 4),
    F(money, 148, 4),
    F(rank, 152, 4),
    F(highestRank, 156, 4),
    F(perfects, 160, 4),
    F(gems, 164, 4),
    F(levelBombs, 168, 4),
    F(rankMarks, 172, 4),
    F(letterX, 176, 4),
    F(badMarkPossible, 180, 1),
    F(luckCards, 184, 4),
    F(level, 188, 4),
    F(markRunUp, 192, 4),
    F(markRunDown, 196, 4),
    F(levelPickups, 200, 4),
    F(letterRunUp, 204, 1),
    F(letterRunDown, 205, 1),
    F(lastLevel, 208, 4),
    F(spareShort, 212, 2),
    F(letterA, 216, 4),
    F(suckerC, 220, 4),
    F(spareFlag, 224, 4),
    F(armour, 228, 4),
    F(freezeUntil, 232, 4),
    F(letterT, 236, 4),
    F(times2Until, 240, 4),
    F(times5Until, 244, 4),
    F(mirrorUntil, 248, 4),
    F(drunkUntil, 252, 4),
    F(scoopUntil, 256, 4),
    F(shieldUntil, 260, 4),
    F(suckerA, 264, 4),
    F(shieldFrame, 268, 4),
    F(shieldFrameWait, 272, 4),
    F(nextAutofireAt, 276, 4),
    F(autofireInterval, 280, 4),
    F(sideShipLeft, 284, 4),
    F(sideShipLeftIndex, 288, 4),
    F(sideShipRight, 292, 4),
    F(sideShipRightIndex, 296, 4),
    F(weapon, 300, 2),
    F(bullets, 302, 2),
    F(shotsInFlight, 304, 2),
    F(bulletSpeed, 308, 4),
    F(powerupSeconds, 312, 4),
    F(dying, 316, 4),
    F(respawnAt, 320, 4),
    F(hurryUpAt, 324, 4),
    F(levelPurchases, 328, 4),
    F(malfunctionAliens, 332, 4),
    F(malfunctionToughness, 336, 4),
    F(chasersThisLevel, 340, 4),
    F(memoryColumns, 344, 4),
    F(memoryRows, 348, 4),
    F(levelRockets, 352, 4),
    F(memoryClears, 356, 4),
    F(memoryBonus, 360, 8),
    F(levelMarks, 368, 4),
    F(shieldGlowR, 372, 4),
    F(shieldGlowG, 376, 4),
    F(shieldGlowB, 380, 4),
    F(shieldGlowStepR, 384, 4),
    F(shieldGlowStepG, 388, 4),
    F(shieldGlowStepB, 392, 4),
    F(spareA, 396, 4),
    F(spareB, 400, 4),
    F(spareC, 404, 4),
    F(flameFrame, 408, 4),
    F(risingLevel, 412, 4),
    F(bonusLevel, 416, 4),
    F(stormFlag, 420, 4),
    F(levelGroups, 424, 4),
    F(spareD, 428, 4),
    F(saveScrambleRow, 432, 4),
    F(spareE, 436, 4),
    F(swayX, 440, 4),
    F(swayY, 444, 4),
    F(swayXSpeed, 448, 4),
    F(swayXAccel, 452, 4),
    F(swayXMax, 456, 4),
    F(swayXMin, 460, 4),
    F(swayYSpeed, 464, 4),
    F(swayYAccel, 468, 4),
    F(swayYMax, 472, 4),
    F(swayYMin, 476, 4),
    F(memoryMoneyMax, 480, 4),
    F(spareTriple, 484, 12),
    F(levelAliens, 496, 4),
    F(levelExtraAliens, 500, 4),
    F(waveTotal, 504, 4),
    F(fewLeft, 508, 4),
    F(waveKilled, 512, 4),
    F(waveGone, 516, 4),
    F(waveCleared, 520, 4),
    F(nextWaveAt, 524, 4),
    F(idBonus, 528, 8),
    F(levelSetUp, 536, 4),
    F(starDriftX, 540, 4),
    F(starSpeedY, 544, 4),
    F(starSpeedZ, 548, 4),
    F(stormStarSpeed, 552, 4),
    F(warpAccelFrames, 556, 4),
    F(warpCruiseFrames, 560, 4),
    F(warpBrakeFrames, 564, 4),
    F(warpPhaseFrames, 568, 4),
    F(scroll, 572, 4),
    F(savedWarp, 576, 32),
    F(scrollSpeed, 608, 4),
    F(warpRequested, 612, 4),
    F(shopPending, 616, 4),
    F(hurryUpInterval, 620, 4),
    F(warpSkipsLevels, 624, 4),
    F(fireReleased, 628, 4),
    F(rocketReleased, 632, 4),
    F(pauseReleased, 636, 4),
    F(profileKeyReleased, 640, 4),
    F(resultsShown, 644, 4),
    F(resultsWait, 648, 4),
    F(pulseWait, 652, 4),
    F(pulseSize, 656, 4),
    F(pulseStep, 660, 4),
    F(perfectPaid, 664, 4),
    F(resultsDone, 668, 4),
    F(bonusKills, 672, 4),
    F(suckerCountB, 676, 4),
    F(gemCounterOn, 680, 4),
    F(showSecretCount, 684, 4),
    F(suckerCountA, 688, 4),
    F(blueMoneyOn, 692, 4),
    F(suckerCountC, 696, 4),
    F(stormMultiplierOn, 700, 4),
    F(weaponFloor, 704, 4),
    F(medals, 708, 400),
    F(secretsThisGame, 1108, 4),
    F(perfectBonus, 1112, 8),
    F(perfectStreak, 1120, 4),
    F(topStormsInRow, 1124, 4),
    F(rockets, 1128, 4),
    F(alienLock, 1132, 1),
    F(memoryShown, 1136, 4),
    F(centuryStepDone, 1140, 1),
    F(luckCardOdds, 1144, 4),
    F(luckCardWait, 1148, 4),
    F(stormDistance, 1152, 4),
    F(gameSpeed, 1156, 4),
    F(shopMarkDone, 1160, 1),
    F(markRunCooldown, 1164, 4),
    F(fireSoundAt, 1168, 4),
    F(profileId, 1176, 8),
};
#undef F

// EXPECT rather than ASSERT lets the walk go on after a mismatch, so an inserted field shows as a
// run of shifted offsets that starts at the first name reported.
TEST(PlayerLayout, EveryFieldAtItsOffsetAndWidth) {
    size_t end = 0;
    for (const FieldRow& r : kPlayerLayout) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.offset, r.wantOffset);
        EXPECT_EQ(r.width, r.wantWidth);
        // Greater is allowed as well as equal because alignment leaves gaps: badMarkPossible ends
        // at 180 + 1 = 181, while luckCards starts at 184.
        EXPECT_GE(r.offset, end);  // in declaration order, no overlap
        end = r.offset + r.width;
    }
    // The last row ends at 1176 + 8 = 1184, a multiple of the 8-byte alignment, so no padding
    // follows. A field appended after it leaves the rows above untouched and shows up here.
    EXPECT_EQ(sizeof(Player), 1184u);
}

using PlayerTest = PlayerFixture::NewGame;

// Mode and slot together choose the start x: 380 in the modes where one ship flies, 246 and 512
// for the pair in Together. TimeTrial differs in weapon and bullets, 9 and 10 instead of 0 and 8.
// The picture follows the slot alone, so slot 1 gets the second fighter in Turns too.
TEST_F(PlayerTest, StartValuesByModeAndSlot) {
    struct Case {
        int mode, slot;
        float x;
        int weapon, bullets;
    };
    const Case cases[] = {
        {Game::Mode::Single, 0, 380, 0, 8},     {Game::Mode::Turns, 1, 380, 0, 8},
        {Game::Mode::Together, 0, 246, 0, 8},   {Game::Mode::Together, 1, 512, 0, 8},
        {Game::Mode::TimeTrial, 0, 380, 9, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " slot " << c.slot);
        Game::mode = c.mode;
        Game::players[c.slot].levelHitsTaken = 7;  // kept across games
        // The fixture has zeroed the records, so a score of 0 proves something only if another
        // value stood there before. The multiplier lives outside the Player record, in an array
        // with the same slot index, and has to be reset as well.
        Game::players[c.slot].score = 99;
        Game::scoreMultiplier[c.slot] = 5;
        InitPlayer(c.slot);
        const Player& p = Game::players[c.slot];
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, 550.0f);
        EXPECT_EQ(p.weapon, c.weapon);
        EXPECT_EQ(p.bullets, c.bullets);
        EXPECT_EQ(p.sprite, c.slot == 0 ? Gfx::fighter1 : Gfx::fighter2);
        EXPECT_EQ(p.hitmask, c.slot == 0 ? Gfx::fighter1Hitmask : Gfx::fighter2Hitmask);
        EXPECT_EQ(p.levelHitsTaken, 7);
        EXPECT_EQ(p.score, 0);
        EXPECT_EQ(Game::scoreMultiplier[c.slot], 1);
        EXPECT_EQ(p.lives, 3);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.speed, 4.0f);           // NORMAL ship speed
        EXPECT_EQ(p.stormDistance, 14000);  // NORMAL storm distance
        EXPECT_EQ(p.stormScore, -1);
        EXPECT_EQ(p.bestStormScore, -1);
        EXPECT_EQ(p.markRunUp, -1);
        EXPECT_EQ(p.letterRunDown, ' ');
        EXPECT_EQ(p.memoryBonus, 25000);
        EXPECT_EQ(p.perfectBonus, 10000);
        EXPECT_EQ(p.savedWarp[1], 100.0f);
        EXPECT_EQ(p.spareTriple[2], 100);
        EXPECT_EQ(p.gameSpeed, Settings::getInt(Settings::gameSpeed));
        EXPECT_EQ(p.profileId, 0);
    }
}

// The demo takes its level and weapon from the shared random generator. Putting the generator back
// to the same state and drawing again by hand pins the order and the ranges: an extra draw before
// these two, or the two swapped, would shift the numbers.
TEST_F(PlayerTest, TitleDemoDrawsLevelThenWeapon) {
    Game::showDemo = true;
    const uint32_t state[5] = {11, 22, 33, 44, 55};
    RandomSetState(state);
    InitPlayer(0);
    RandomSetState(state);
    int level = RandomInt(1, 8);
    int weapon = RandomInt(0, 3);
    EXPECT_EQ(Game::players[0].level, level);
    EXPECT_EQ(Game::players[0].weapon, weapon);
}

// Weapon and bullets lose 1, power-up time 5 and ship speed 0.7, held at the floors 0, 5, 10 and
// 4.0. Shot speed goes halfway back to 1.0 instead: 1.6 becomes 1 + 0.6 / 2 = 1.3. In the floor
// rows plain subtraction would go too low: 12 - 5 = 7 and 4.3 - 0.7 = 3.6.
TEST_F(PlayerTest, LossPenalties) {
    struct Case {
        const char* what;
        int weapon, bullets, powerupSeconds;
        float speed, bulletSpeed;
        int wantWeapon, wantBullets, wantPowerup;
        float wantSpeed, wantBulletSpeed;
    };
    // NORMAL: ship speed 4.0, step 0.7, power-up floor 10.
    const Case cases[] = {
        {"weapon 1 drops to 0", 1, 8, 20, 4.0f, 1.0f, 0, 7, 15, 4.0f, 1.0f},
        {"weapon 0 stays", 0, 8, 20, 4.0f, 1.0f, 0, 7, 15, 4.0f, 1.0f},
        {"shot speed halfway back", 3, 8, 20, 5.4f, 1.6f, 2, 7, 15, 4.7f, 1.3f},
        {"power-up floor", 0, 8, 12, 4.0f, 1.0f, 0, 7, 10, 4.0f, 1.0f},
        {"5 bullets stay", 0, 5, 20, 4.0f, 1.0f, 0, 5, 15, 4.0f, 1.0f},
        {"6 bullets become 5", 0, 6, 20, 4.0f, 1.0f, 0, 5, 15, 4.0f, 1.0f},
        {"speed floor", 0, 8, 20, 4.3f, 1.0f, 0, 7, 15, 4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p{};
        p.weapon = (int16_t)c.weapon;
        p.bullets = (int16_t)c.bullets;
        p.powerupSeconds = c.powerupSeconds;
        p.speed = c.speed;
        p.bulletSpeed = c.bulletSpeed;
        // These three have no column because their outcome is the same in each row. They start
        // away from it, the interval at 25 instead of 100, so that the reset is visible.
        p.alienLock = 1;
        p.superAutofire = 1;
        p.autofireInterval = 25;
        ApplyLossPenalties(p);
        EXPECT_EQ(p.weapon, c.wantWeapon);
        EXPECT_EQ(p.bullets, c.wantBullets);
        EXPECT_EQ(p.powerupSeconds, c.wantPowerup);
        // The tolerance is needed because 5.4f - 0.7f need not equal the literal 4.7f bit for bit.
        EXPECT_NEAR(p.speed, c.wantSpeed, 1e-5);
        EXPECT_NEAR(p.bulletSpeed, c.wantBulletSpeed, 1e-6);
        EXPECT_EQ(p.alienLock, 0);
        EXPECT_EQ(p.superAutofire, 0);
        EXPECT_EQ(p.autofireInterval, 100);
    }
}

// A ship lost in play: which penalties apply and which shield follows.
TEST_F(PlayerTest, RespawnBySingleAndTimeTrial) {
    struct Case {
        int mode;
        int wantWeapon, wantShieldMs;
    };
    // Both modes cost a ship and the autofire. Single also lowers the weapon from 3 to 2 and gives
    // the longer shield; TimeTrial leaves the weapon alone and gives half the shield time.
    const Case cases[] = {
        {Game::Mode::Single, 2, 3000},
        {Game::Mode::TimeTrial, 3, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Game::mode = c.mode;
        // The mode must be set before this call, which reads it for the start values. The call
        // also undoes the previous case, giving 3 lives again. The weapon it picks, 9 in
        // TimeTrial, is replaced below so that both cases start alike.
        InitPlayer(0);
        Player& p = Game::players[0];
        p.weapon = 3;
        p.autofire = 1;
        p.dying = 1;
        p.x = 100.0f;
        Pickups::weights[Pickups::kExtraLife] = 1;
        Respawn(p, 0);
        EXPECT_EQ(p.lives, 2);
        EXPECT_EQ(p.dying, 0);
        EXPECT_EQ(p.autofire, 0);
        EXPECT_EQ(p.x, 380.0f);
        EXPECT_EQ(p.weapon, c.wantWeapon);
        // The shield's end is a point on the game clock, not a duration: with now at 100000 the
        // cases expect 103000 and 101500.
        EXPECT_EQ(p.shieldUntil, Game::now + c.wantShieldMs);
        EXPECT_EQ(Pickups::weights[Pickups::kExtraLife], 10);
        EXPECT_EQ(Game::phase, Game::Phase::Playing);
    }
}

// A caught side ship is recorded at two ends: a flag and a table index in the Player, and active
// and sideSettled in the enemy. Respawn has to clear both ends and the hum, or the enemy would
// stay in the table with no ship holding it.
TEST_F(PlayerTest, LastShipInTogetherLetsSideShipsGo) {
    Game::mode = Game::Mode::Together;
    InitPlayer(0);
    InitPlayer(1);
    Enemy* table = Enemies::enemies[0];
    // The fixture does not touch the enemy table, so enemies from earlier tests are cleared out
    // here.
    for (int i = 0; i < Enemies::kPerTable; ++i) table[i] = Enemy{};
    table[5].active = table[5].sideSettled = 1;
    table[149].active = table[149].sideSettled = 1;
    Player& p = Game::players[1];
    p.sideShipLeft = 1;
    p.sideShipLeftIndex = 5;
    p.sideShipRight = 1;
    p.sideShipRightIndex = 900;  // held out of range: the last slot
    Sfx::enemyLoops[0][5] = 3;   // caught visitors keep their hum
    Sfx::enemyLoops[0][149] = 4;
    p.lives = 1;
    p.dying = 1;
    Respawn(p, 1);
    EXPECT_EQ(Sfx::enemyLoops[0][5], 0);
    EXPECT_EQ(Sfx::enemyLoops[0][149], 0);
    EXPECT_EQ(p.x, 512.0f);
    EXPECT_EQ(p.sideShipLeft, 0);
    EXPECT_EQ(p.sideShipRight, 0);
    EXPECT_EQ(table[5].active, 0);
    EXPECT_EQ(table[5].sideSettled, 0);
    EXPECT_EQ(table[149].active, 0);
    EXPECT_EQ(Game::phase, Game::Phase::Playing);  // player one still flies
}

}  // namespace
