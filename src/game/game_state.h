#pragma once
// The game's shared state that every folder above reads: the phase and
// mode values and the current ones, the difficulty block of the game being
// played and its counters, deadlines and pause state. The operations that
// change them are the game-phase machine's (flow/game_phases.h).
#include <cstdint>

namespace Game {

namespace Phase {
inline constexpr int Paused = 0;
inline constexpr int Playing = 2;
inline constexpr int Title = 5;
inline constexpr int GameOver = 6;
inline constexpr int Shop = 9;
inline constexpr int MeteorStorm = 10;
inline constexpr int MemoryStation = 11;
inline constexpr int GetReady = 12;
inline constexpr int WarpOut = 13;
inline constexpr int NameEntry = 15;
inline constexpr int WarpMalfunction = 16;
inline constexpr int MeteorResults = 17;
inline constexpr int GemDrop = 18;
inline constexpr int Promotion = 20;
inline constexpr int NextPlayerReady = 22;
inline constexpr int InputConfig = 23;
inline constexpr int MissionComplete = 25;
inline constexpr int Manual = 64;
inline constexpr int Jukebox = 65;
}  // namespace Phase

namespace Mode {
inline constexpr int Single = 0;
inline constexpr int Turns = 1;
inline constexpr int Together = 2;
inline constexpr int TimeTrial = 6;
}  // namespace Mode

extern int phase;  // 5 (title) at program start
extern int mode;
extern int savedMode;  // the player's mode while the attract demo runs, else -1
// The mode chosen on this device before a network duel's game, -1 when none
// runs: a duel is no mode the title's Space repeats.
extern int modeBeforeDuel;
extern int current;  // the player whose turn is active

// Tuning of one game, filled at its start from the difficulty setting.
struct Difficulty {
    float gameSpeed;    // copied every frame into speedScale
    int escortChance;   // per cent
    int rocketLifeMin;  // frame steps
    int rocketLifeRandom;
    int chaserDecay;
    float rocketSpeedMin;
    float rocketSpeedMax;
    float rocketWanderChance;
    float dropOdds;
    int speedStepPer100Levels;
    float bulletSpeed;
    float aimedShotTime;
    int chaserHitPoints;
    int suckerHitPoints;
    float chaserSpeedMax;
    int rareAlienHitPoints;
    int moneyShipHitPoints;
    float shipSpeed;
    float shipSpeedStep;
    int hurryUpTime;  // ms
    float meteorDensityGrowth;
    int stormDistance;
    int bonusMeteorChance;  // per cent
    int powerupSecondsMin;
    int attackChanceFloor;
    int shootRateFloor;
    int attackChanceShift;
    int shootRateShift;
};
static_assert(sizeof(Difficulty) == 28 * 4);

// The block of a difficulty setting (0 EASY .. 3 ACE, clamped), and of the
// time trial: NORMAL at 7/6 speed.
Difficulty difficultyFor(int setting);
Difficulty timeTrialDifficulty();
// Fills Game::difficulty for the setting; outside 0..3 it keeps its
// contents and the answer is false.
bool fillDifficulty(int setting);

extern Difficulty difficulty;
extern float speedScale;    // step scale of all motion
extern bool showFrameRate;  // the frame counter overlay is drawn
extern bool duelPointers;   // two ships in play (mode Together)
extern bool showDemo;       // the title's attract demo runs
extern bool demo;           // auto play
extern bool demoStarted;    // auto play started a game

extern int64_t scoreMultiplier[4];  // per player slot
extern int bonusAt;                 // upper bound of the warp-malfunction roll
extern int levelsPlayed;
extern int64_t hiscore;  // the score to beat shown by the HUD
extern int powerupSecondsMax;
extern int perfectBonusLevels;

// Deadlines and text end times, Game::now ms compared unsigned; 0 = none.
extern uint32_t getReadyEndsAt;
extern uint32_t getReadyUntil;
extern uint32_t messageUntil;
extern uint32_t blinkUntil;
extern uint32_t hotkeyUntil;
extern uint32_t rewardMessageUntil;

// Pause state shared with the paused frame and the hotkeys.
extern bool pLatch;           // the P key latch
extern int pausedPhase;       // the phase a resume returns to
extern uint32_t lastFrameAt;  // ms of the last paused frame

}  // namespace Game
