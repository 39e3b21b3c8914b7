// Stand-in game-phase machine: a started game sits in its get-ready phase
// and shows the game screen until the player's session ends.
#include "flow/game_phases.h"

#include "app/game.h"
#include "audio/music.h"

namespace Game {
int phase = Phase::Title;
int mode = Mode::Single;
int savedMode = -1;
int current = 0;
}  // namespace Game

namespace Gameplay {

// NORMAL until a game start fills the block.
Difficulty difficulty = {
    1.0f, 6, 200, 225, 130, 3.1f, 3.8f, 40.0f, 28.0f, 3, 4.3f, 2.2f, 16, 350,
    4.0f, 1750, 100, 4.0f, 0.7f, 40000, 0.00145f, 14000, 6, 10, 200, 200, 200, 200,
};
float speedScale = 1.0f;
bool showFrameRate = false;
bool duelPointers = false;
bool showDemo = false;
bool demo = false;

void StartGame(bool newGame) {
    (void)newGame;
    duelPointers = Game::mode == Game::Mode::Together;
    Game::phase = Game::Phase::GetReady;
    Game::musicKind = Game::MusicGame;   // the level music of a started game
    PlayMusicTrack("korvanth");
}

void showGameOver() { Game::phase = Game::Phase::Title; }

}  // namespace Gameplay
