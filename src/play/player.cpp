// The player records and their life cycle: the start values of a new game
// and the respawn of a destroyed ship.
#include "play/player.h"

#include "game/game.h"
#include "audio/sfx.h"
#include "game/debug_switches.h"
#include "game/game_state.h"
#include "play/online_hof_stats.h"
#include "play/enemies.h"
#include "play/enemy.h"
#include "play/level.h"
#include "flow/game_phases.h"
#include "play/level_buffer.h"
#include "play/pickups.h"
#include "resources/gfx.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/key_bindings.h"

#include <algorithm>
#include <cstring>

namespace {

// A captured alien flying beside the ship is let go: its slot in the first
// enemy table is freed and its graphic handed back.
void letSideShipGo(int32_t& flag, int32_t index) {
    // A zero flag means no ship flies on this side, so the index is not looked at and a second
    // call changes nothing.
    if (!flag) return;
    // Forces the index into the table, for example -1 becomes slot 0, so the reference below stays
    // inside the array.
    const int slot = std::clamp(index, 0, Enemies::kPerTable - 1);
    Enemy& e = Enemies::enemies[0][slot];
    // The reference e stays bound to the slot, so the sheet handed back below is the one the slot
    // holds after this call.
    Enemies::endEnemy(0, slot);
    e.sideSettled = 0;
    LevelBuffer::ReleaseAlien(e.sheet);
    flag = 0;
}

// Together mode puts slot 0 at 246 and any other slot at 512. The other modes use 380, the middle
// of the steering field from 64 to 696, where the mirror twin at 760 - x would coincide with the
// ship.
void placeShip(Player& p, int slot) {
    p.y = 550.0f;
    if (Game::mode == Game::Mode::Together)
        p.x = slot == 0 ? 246.0f : 512.0f;
    else
        p.x = 380.0f;
}

// The values every new game starts with, apart from those that depend on the
// mode, the demo or the slot.
void setStartValues(Player& p) {
    // Speed and storm distance come from the difficulty in force now, so it has to be chosen
    // before a player is initialised.
    const Game::Difficulty& d = Game::difficulty;
    p.letterE = p.letterR = p.letterX = p.letterA = p.letterT = 0;
    p.speed = d.shipSpeed;
    // 5 is level flight. Steering moves the bank between 0 and 10, and the control step brings it
    // back to 5.
    p.bank = 5.0f;
    p.bankSpare = 1.0f;
    p.maskWidth = 440;
    p.maskHeight = 27;
    p.shotsFired = p.shotsHit = 0;
    p.lives = 3;
    p.levelShipsLost = 0;
    p.autofire = p.autofireKept = 0;
    p.rocketHoming = 0;
    p.stormScore = -1;
    p.suckerA = p.suckerB = p.suckerC = 0;
    p.bestStormScore = -1;
    p.superAutofire = 0;
    p.money = 0;
    p.rank = p.highestRank = 0;
    p.perfects = 0.0f;
    p.gems = 0;
    p.rankMarks = 0.0f;
    p.badMarkPossible = 0;
    p.luckCards = 0;
    p.markRunUp = p.markRunDown = -1;
    p.letterRunUp = p.letterRunDown = ' ';
    p.spareShort = 0;
    p.armour = 0;
    // For the effect timers zero means "not running": drawing and control test for non-zero before
    // they look at the deadline.
    p.freezeUntil = p.times2Until = p.times5Until = 0;
    p.mirrorUntil = p.drunkUntil = p.scoopUntil = p.shieldUntil = 0;
    p.autofireInterval = 100;
    p.sideShipLeft = p.sideShipRight = 0;
    p.weapon = 0;
    // A lost ship takes one bullet away while at least 6 are left, so losses alone bring 8 down to
    // 5 and no lower.
    p.bullets = 8;
    p.shotsInFlight = 0;
    p.bulletSpeed = 1.0f;
    p.powerupSeconds = 20;
    p.dying = 0;
    p.malfunctionAliens = 3.0f;
    p.malfunctionToughness = 8;
    p.chasersThisLevel = 0;
    p.memoryColumns = p.memoryRows = 4;
    p.memoryClears = 0;
    p.memoryBonus = 25000;
    p.shieldGlowR = 200;
    p.shieldGlowG = 100;
    p.shieldGlowB = 150;
    p.shieldGlowStepR = -3;
    p.shieldGlowStepG = 27;
    p.shieldGlowStepB = 9;
    p.spareA = 5;
    p.spareB = 1;
    p.spareC = 0;
    p.flameFrame = 0.0f;
    p.risingLevel = p.bonusLevel = 0;
    p.stormFlag = 0;
    p.levelGroups = 0;
    p.spareD = p.spareE = 0;
    p.memoryMoneyMax = 99990;
    p.spareTriple[0] = 100;
    p.spareTriple[1] = 0;
    p.spareTriple[2] = 100;
    p.levelAliens = p.levelExtraAliens = 0;
    p.waveTotal = p.fewLeft = p.waveKilled = p.waveGone = 0;
    p.waveCleared = 0;
    p.nextWaveAt = 0;
    p.idBonus = 0;
    p.levelSetUp = 0;
    p.starDriftX = 0.0f;
    p.starSpeedY = 5.0f;
    p.starSpeedZ = 0.0f;
    p.stormStarSpeed = 0.0f;
    p.warpAccelFrames = p.warpCruiseFrames = p.warpBrakeFrames = 0.0f;
    p.warpPhaseFrames = 100.0f;
    p.scroll = 0.0f;
    std::fill(std::begin(p.savedWarp), std::end(p.savedWarp), 0.0f);
    // Has to follow the fill, which would otherwise wipe it. It matches the 100 given to
    // warpPhaseFrames.
    p.savedWarp[1] = 100.0f;
    p.scrollSpeed = 0.0f;
    p.warpRequested = p.shopPending = 0;
    p.warpSkipsLevels = 0;
    p.resultsShown = 0;
    p.resultsWait = 4;
    p.pulseWait = 1.0f;
    p.pulseSize = 20.0f;
    p.pulseStep = 0.3f;
    p.perfectPaid = p.resultsDone = 0;
    p.bonusKills = 0;
    p.suckerCountA = p.suckerCountB = p.suckerCountC = 0;
    p.gemCounterOn = p.showSecretCount = p.blueMoneyOn = p.stormMultiplierOn = 0;
    p.weaponFloor = 0;
    std::fill(std::begin(p.medals), std::end(p.medals), 0);
    p.secretsThisGame = 0;
    p.perfectBonus = 10000;
    p.perfectStreak = 0;
    p.topStormsInRow = 0;
    p.rockets = 0;
    p.alienLock = 0;
    p.centuryStepDone = 0;
    p.luckCardOdds = 20;
    p.luckCardWait = 3;
    p.stormDistance = d.stormDistance;
    p.gameSpeed = Settings::getInt(Settings::gameSpeed);
    p.shopMarkDone = 0;
    p.markRunCooldown = 0;
    p.fireSoundAt = 0;
}

}  // namespace

// Fills the record in two layers: setStartValues() writes the common values, then the lines after
// it replace those that depend on the demo, the mode or the test switch.
void InitPlayer(int slot) {
    // Wraps the slot into 0 to 3, so 5 becomes 1 and the array accesses stay in range.
    slot &= 3;
    Player& p = Game::players[slot];
    Game::scoreMultiplier[slot] = 1;
    // Slots 2 and 3 have no device setting of their own.
    p.inputDevice = slot < 2 ? KeyBindings::device(slot) : 0;
    placeShip(p, slot);
    p.sprite = slot == 0 ? Gfx::fighter1 : Gfx::fighter2;
    p.hitmask = slot == 0 ? Gfx::fighter1Hitmask : Gfx::fighter2Hitmask;
    p.level = Game::showDemo ? RandomInt(1, 8) : DebugSwitches::startLevel();
    p.score = 0;
    HofStats::resetStats(slot);
    // Must run before the weapon, bullet and rocket lines below, because it sets weapon 0, 8
    // bullets and 0 rockets.
    setStartValues(p);
    p.weapon = Game::showDemo ? (int16_t)RandomInt(0, 3) : 0;
    // Comes after the demo's random weapon, so in a time trial weapon 9 wins.
    if (Game::mode == Game::Mode::TimeTrial) {
        p.weapon = 9;
        p.bullets = 10;
    }
    if (DebugSwitches::testMode()) p.rockets = 10;
    p.profileId = Gameplay::currentProfileId();
}

// Takes back part of the upgrades but stops at floors, so repeated losses cannot push the speed or
// power-up time below the difficulty's minimum.
void ApplyLossPenalties(Player& p) {
    const Game::Difficulty& d = Game::difficulty;
    p.alienLock = 0;
    p.superAutofire = 0;
    p.autofireInterval = 100;
    if (p.bullets >= 6) p.bullets -= 1;
    if (p.weapon > 0) p.weapon -= 1;
    p.speed = std::max(p.speed - d.shipSpeedStep, d.shipSpeed);
    p.powerupSeconds = std::max(p.powerupSeconds - 5, d.powerupSecondsMin);
    // Halves what lies above 1.0: a speed of 2.0 becomes 1.5, then 1.25. The outer max lifts a
    // value that was below 1.0.
    p.bulletSpeed = std::max(1.0f, (p.bulletSpeed - 1.0f) * 0.5f + 1.0f);
}

// Takes one life and puts the ship back according to the mode, then handles the end of the game or
// the new shield. The life has to be taken first, since the check for lives further down reads the
// reduced count.
void Respawn(Player& player, int slot) {
    // In the demo a destroyed ship ends the show, before a life or any upgrade is taken.
    if (Game::showDemo) {
        Gameplay::ReturnToTitle();
        return;
    }
    switch (Game::mode) {
        case Game::Mode::Single:
        case Game::Mode::TimeTrial:
            player.x = 380.0f;
            player.y = 550.0f;
            player.dying = 0;
            player.lives -= 1;
            player.autofire = 0;
            // The time trial shares the placement and the lost life but keeps its weapon and
            // speed.
            if (Game::mode == Game::Mode::Single) ApplyLossPenalties(player);
            break;
        case Game::Mode::Turns:
            player.dying = 0;
            player.lives -= 1;
            player.autofire = 0;
            ApplyLossPenalties(player);
            {
                // A last ship lost hands the turn over inside gameOver() already;
                // a second switch would give it straight back.
                int before = Game::current;
                if (!Gameplay::gameOver() && Game::current == before) Gameplay::switchPlayers();
            }
            // Game::current is read again because the turn may have changed hands: the ship placed
            // is that of the player now in turn, not necessarily the one passed in.
            Game::players[Game::current & 3].x = 380.0f;
            Game::players[Game::current & 3].y = 550.0f;
            break;
        case Game::Mode::Together:
            placeShip(player, slot);
            player.dying = 0;
            player.lives -= 1;
            player.autofire = 0;
            ApplyLossPenalties(player);
            // Captured ships stay with a player who has lives left and are let go with the last
            // one.
            if (player.lives <= 0) {
                letSideShipGo(player.sideShipLeft, player.sideShipLeftIndex);
                letSideShipGo(player.sideShipRight, player.sideShipRightIndex);
            }
            break;
        default:
            break;
    }
    // These pickup weights are written after every respawn outside the demo, whatever the mode.
    Pickups::weights[Pickups::kGemBomb] = 35;
    Pickups::weights[Pickups::kMoneyBomb] = 25;
    Pickups::weights[Pickups::kExtraLife] = 10;
    Pickups::weights[Pickups::kMoneyDoubler] = 8;
    if (Gameplay::gameOver()) Gameplay::showGameOver();
    // Uses the current player rather than the parameter, so after a change of turns the shield
    // goes to the player coming in.
    Player& now = Game::players[Game::current & 3];
    if (now.lives > 0) {
        // A mode outside 0 to 6 falls back to entry 0, which keeps the lookup inside the seven
        // shield times.
        int mode = Game::mode >= 0 && Game::mode <= 6 ? Game::mode : 0;
        now.shieldUntil = Game::now + kRespawnShieldMs[mode];
        // The returned channel is stored so that the control step can stop the hum when the shield
        // runs out.
        Sfx::shieldChannel = PlayLoopEx(Sfx::shieldChannel, Sfx::shieldHum, -1, 180, 0.0f);
    }
}
