// The game's shared state and the difficulty blocks.
#include "game/game_state.h"
#include "game/player_record.h"

namespace Game {
int phase = Phase::Title;
int mode = Mode::Single;
int savedMode = -1;
int modeBeforeDuel = -1;
int current = 0;
Player players[4] = {};

namespace {

// Columns EASY, NORMAL, HARD, ACE.
constexpr Difficulty kDifficulty[4] = {
    {1.0f, 4,    200, 200,  170,  2.4f,  3.2f,    50.0f, 18.0f, 2,  3.5f, 3.0f, 10,  300,
     3.0f, 1500, 75,  4.2f, 0.8f, 50000, 0.0014f, 12090, 7,     15, 300,  300,  400, 400},
    {1.0f, 6,    200, 225,  130,  3.1f,  3.8f,     40.0f, 28.0f, 3,  4.3f, 2.2f, 16,  350,
     4.0f, 1750, 100, 4.0f, 0.7f, 40000, 0.00145f, 14000, 6,     10, 200,  200,  200, 200},
    {1.1666666f, 10,   210, 230,  115,  3.3f,  4.3f,    30.0f, 38.0f, 3, 5.0f, 2.0f, 20,  450,
     5.0f,       2000, 125, 3.5f, 0.6f, 30000, 0.0015f, 15540, 5,     5, 190,  190,  -50, -50},
    {1.3333334f, 15,   220, 235,  95,   3.5f,  4.8f,    20.0f, 48.0f, 2, 5.5f, 1.8f, 25,   600,
     6.0f,       2500, 150, 3.0f, 0.5f, 20000, 0.0017f, 17000, 4,     5, 180,  180,  -200, -200},
};
constexpr float kTimeTrialSpeed = 1.1666666f;

}  // namespace

// Starts as the NORMAL row, so the block holds usable tuning even before fillDifficulty runs.
Difficulty difficulty = kDifficulty[1];
float speedScale = 1.0f;
bool showFrameRate = false;
bool duelPointers = false;
bool showDemo = false;
bool demo = false;
bool demoStarted = false;

// Multipliers start at 1, the neutral factor; 0 would wipe out whatever is multiplied by it.
int64_t scoreMultiplier[4] = {1, 1, 1, 1};
int bonusAt = 0;
int levelsPlayed = 0;
int64_t hiscore = 0;
int powerupSecondsMax = 45;
int perfectBonusLevels = 0;

uint32_t getReadyEndsAt = 0;
uint32_t getReadyUntil = 0;
uint32_t messageUntil = 0;
uint32_t blinkUntil = 0;
uint32_t hotkeyUntil = 0;
uint32_t rewardMessageUntil = 0;

bool pLatch = false;
int pausedPhase = Game::Phase::Playing;
uint32_t lastFrameAt = 0;

// Clamps instead of failing: -1 gives the EASY row and 7 the ACE row. The caller gets a copy, so
// changing it leaves both the table and Game::difficulty alone.
Difficulty difficultyFor(int setting) {
    if (setting < 0) setting = 0;
    if (setting > 3) setting = 3;
    return kDifficulty[setting];
}

// Only gameSpeed differs from NORMAL, 1.1666666 instead of 1.0; changing the NORMAL row therefore
// changes the time trial too.
Difficulty timeTrialDifficulty() {
    Difficulty d = kDifficulty[1];
    d.gameSpeed = kTimeTrialSpeed;
    return d;
}

// Unlike difficultyFor, this refuses a bad setting: 4 returns false and leaves the previous block
// in force, so the caller has to look at the answer.
bool fillDifficulty(int setting) {
    if (setting < 0 || setting > 3) return false;
    difficulty = kDifficulty[setting];
    return true;
}

}  // namespace Game
