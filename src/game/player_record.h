#pragma once
// The player record: everything the game keeps about one player during one
// game, and the records of the players of the running game.
//
// The saved game copies the fields one by one, and other programs read some
// of them at fixed offsets, so the field order and widths are a file format:
// add nothing, remove nothing, reorder nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

class Graphic;
using HitMask = std::vector<uint8_t>;

// Types of the record: flag is an int32 holding 0 or 1; "ms" fields are
// Game::now times (0 = not running); px are logical screen pixels.
struct Player {
    int32_t inputDevice;  // 0 keyboard, 1 joystick one, 2 joystick two
    float x;              // left edge of the 40 px ship
    float y;              // top edge of the ship
    float mirrorX;        // x steered while the mirror effect runs
    int32_t letterE;      // EXTRA letters collected (flags)
    float speed;          // lateral speed, px per frame
    float bank;           // tilt 0..10, 5 level
    float bankSpare;
    Graphic* sprite;  // 11 columns of 40x27, one per bank step
    HitMask* hitmask;
    int32_t maskWidth;  // row length of the mask (11 x 40)
    int32_t maskHeight;
    int32_t srcRect[4];  // x0, y0, x1, y1 of the frame drawn last
    int32_t shotsFired;  // in shot-cost units
    int32_t shotsHit;
    int32_t lives;
    int32_t levelShipsLost;
    int32_t levelHitsTaken;
    int32_t letterR;
    int64_t score;  // -1 after a score error
    int32_t autofire;
    int32_t autofireKept;  // autofire survives shop visits
    int32_t rocketHoming;
    int64_t stormScore;
    int32_t suckerB;
    int64_t bestStormScore;
    int32_t superAutofire;
    int32_t money;
    int32_t rank;  // 0..32
    int32_t highestRank;
    float perfects;
    int32_t gems;
    int32_t levelBombs;
    float rankMarks;  // mark bits 1..32 held as a number; 63 all six
    int32_t letterX;
    uint8_t badMarkPossible;
    int32_t luckCards;
    int32_t level;      // from 1
    int32_t markRunUp;  // -1 broken
    int32_t markRunDown;
    int32_t levelPickups;
    char letterRunUp;
    char letterRunDown;
    int32_t lastLevel;
    int16_t spareShort;
    int32_t letterA;
    int32_t suckerC;
    int32_t spareFlag;
    int32_t armour;       // 0..2
    int32_t freezeUntil;  // ms
    int32_t letterT;
    int32_t times2Until;  // ms
    int32_t times5Until;  // ms
    int32_t mirrorUntil;  // ms
    int32_t drunkUntil;   // ms
    int32_t scoopUntil;   // ms
    int32_t shieldUntil;  // ms
    int32_t suckerA;
    int32_t shieldFrame;
    int32_t shieldFrameWait;
    int32_t nextAutofireAt;    // ms
    int32_t autofireInterval;  // ms
    int32_t sideShipLeft;
    int32_t sideShipLeftIndex;  // enemy slot
    int32_t sideShipRight;
    int32_t sideShipRightIndex;
    int16_t weapon;   // 0..9
    int16_t bullets;  // most shot-cost units in flight
    int16_t shotsInFlight;
    float bulletSpeed;  // 1.0..2.0
    int32_t powerupSeconds;
    int32_t dying;
    int32_t respawnAt;  // ms
    int32_t hurryUpAt;  // ms
    int32_t levelPurchases;
    float malfunctionAliens;
    int32_t malfunctionToughness;
    int32_t chasersThisLevel;
    int32_t memoryColumns;
    int32_t memoryRows;
    int32_t levelRockets;
    int32_t memoryClears;
    int64_t memoryBonus;
    int32_t levelMarks;
    int32_t shieldGlowR;
    int32_t shieldGlowG;
    int32_t shieldGlowB;
    int32_t shieldGlowStepR;
    int32_t shieldGlowStepG;
    int32_t shieldGlowStepB;
    int32_t spareA;
    int32_t spareB;
    int32_t spareC;
    float flameFrame;
    int32_t risingLevel;
    int32_t bonusLevel;
    int32_t stormFlag;
    int32_t levelGroups;
    int32_t spareD;
    int32_t saveScrambleRow;
    int32_t spareE;
    float swayX;
    float swayY;
    float swayXSpeed;
    float swayXAccel;
    float swayXMax;
    float swayXMin;
    float swayYSpeed;
    float swayYAccel;
    float swayYMax;
    float swayYMin;
    int32_t memoryMoneyMax;
    int32_t spareTriple[3];
    int32_t levelAliens;
    int32_t levelExtraAliens;
    int32_t waveTotal;
    int32_t fewLeft;
    int32_t waveKilled;
    int32_t waveGone;
    int32_t waveCleared;
    int32_t nextWaveAt;  // ms
    int64_t idBonus;
    int32_t levelSetUp;
    float starDriftX;
    float starSpeedY;
    float starSpeedZ;
    float stormStarSpeed;
    float warpAccelFrames;
    float warpCruiseFrames;
    float warpBrakeFrames;
    float warpPhaseFrames;
    float scroll;
    // scroll, warpPhaseFrames, warpBrakeFrames, warpAccelFrames, starSpeedY,
    // starSpeedZ, scrollSpeed, warpCruiseFrames across a bonus stage
    float savedWarp[8];
    float scrollSpeed;
    int32_t warpRequested;
    int32_t shopPending;
    int32_t hurryUpInterval;  // ms
    int32_t warpSkipsLevels;
    int32_t fireReleased;
    int32_t rocketReleased;
    int32_t pauseReleased;
    int32_t profileKeyReleased;
    int32_t resultsShown;
    int32_t resultsWait;
    float pulseWait;
    float pulseSize;
    float pulseStep;
    int32_t perfectPaid;
    int32_t resultsDone;
    int32_t bonusKills;
    int32_t suckerCountB;
    int32_t gemCounterOn;
    int32_t showSecretCount;
    int32_t suckerCountA;
    int32_t blueMoneyOn;
    int32_t suckerCountC;
    int32_t stormMultiplierOn;
    int32_t weaponFloor;
    int32_t medals[100];  // 0..29 are the game's secrets
    int32_t secretsThisGame;
    int64_t perfectBonus;
    int32_t perfectStreak;
    int32_t topStormsInRow;
    int32_t rockets;  // at most 50
    uint8_t alienLock;
    int32_t memoryShown;
    uint8_t centuryStepDone;
    int32_t luckCardOdds;
    int32_t luckCardWait;
    int32_t stormDistance;
    int32_t gameSpeed;  // the game-speed setting of this game
    uint8_t shopMarkDone;
    int32_t markRunCooldown;
    int32_t fireSoundAt;  // ms
    int64_t profileId;    // 0 without a profile
};

// Offsets that outside readers rely on.
static_assert(offsetof(Player, x) == 0x004);
static_assert(offsetof(Player, speed) == 0x014);
static_assert(offsetof(Player, shotsFired) == 0x048);
static_assert(offsetof(Player, shotsHit) == 0x04C);
static_assert(offsetof(Player, lives) == 0x050);
static_assert(offsetof(Player, score) == 0x060);
static_assert(offsetof(Player, autofire) == 0x068);
static_assert(offsetof(Player, autofireKept) == 0x06C);
static_assert(offsetof(Player, rocketHoming) == 0x070);
static_assert(offsetof(Player, bestStormScore) == 0x088);
static_assert(offsetof(Player, superAutofire) == 0x090);
static_assert(offsetof(Player, money) == 0x094);
static_assert(offsetof(Player, rank) == 0x098);
static_assert(offsetof(Player, level) == 0x0BC);
static_assert(offsetof(Player, armour) == 0x0E4);
static_assert(offsetof(Player, times2Until) == 0x0F0);
static_assert(offsetof(Player, times5Until) == 0x0F4);
static_assert(offsetof(Player, scoopUntil) == 0x100);
static_assert(offsetof(Player, autofireInterval) == 0x118);
static_assert(offsetof(Player, weapon) == 0x12C);
static_assert(offsetof(Player, bullets) == 0x12E);
static_assert(offsetof(Player, bulletSpeed) == 0x134);
static_assert(offsetof(Player, powerupSeconds) == 0x138);
static_assert(offsetof(Player, memoryMoneyMax) == 0x1E0);
static_assert(offsetof(Player, starDriftX) == 0x21C);
static_assert(offsetof(Player, starSpeedY) == 0x220);
static_assert(offsetof(Player, starSpeedZ) == 0x224);
static_assert(offsetof(Player, profileKeyReleased) == 0x280);
static_assert(offsetof(Player, gemCounterOn) == 0x2A8);
static_assert(offsetof(Player, showSecretCount) == 0x2AC);
static_assert(offsetof(Player, blueMoneyOn) == 0x2B4);
static_assert(offsetof(Player, stormMultiplierOn) == 0x2BC);
static_assert(offsetof(Player, medals) == 0x2C4);
static_assert(offsetof(Player, secretsThisGame) == 0x454);
static_assert(offsetof(Player, alienLock) == 0x46C);

namespace Game {
extern Player players[4];  // slot 0 player one, slot 1 player two
extern int current;        // the player whose turn and level are active
}  // namespace Game
