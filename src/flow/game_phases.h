#pragma once
// The game-phase machine: phase and mode values, the difficulty block and
// the operations that begin and end a game.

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

extern int phase;             // 5 (title) at program start
extern int mode;
extern int savedMode;         // the player's mode while the attract demo runs, else -1
extern int current;           // the player whose turn is active

}  // namespace Game

namespace Gameplay {

// Tuning of one game, filled at its start from the difficulty setting.
struct Difficulty {
    float gameSpeed;
    int escortChance;
    int rocketLifeMin;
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
    int hurryUpTime;
    float meteorDensityGrowth;
    int stormDistance;
    int bonusMeteorChance;
    int powerupSecondsMin;
    int attackChanceFloor;
    int shootRateFloor;
    int attackChanceShift;
    int shootRateShift;
};
static_assert(sizeof(Difficulty) == 28 * 4);

extern Difficulty difficulty;
extern float speedScale;      // step scale of all motion
extern bool showFrameRate;    // the frame counter overlay is drawn
extern bool duelPointers;     // two ships in play
extern bool showDemo;         // the title's attract demo runs
extern bool demo;             // auto play

void StartGame(bool newGame);
bool UpdatePhase();           // false ends the main loop
void showGameOver();
void initTables();

}  // namespace Gameplay
