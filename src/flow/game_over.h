#pragma once
// Game over: the bonus count, the hall-of-fame check and the name entry.
namespace Game {
extern int hiscoreTable;      // 0..3 by difficulty, 4 meteor storm, 5 time trial
}  // namespace Game

namespace GameOver {

void newGame();               // a game starts
void clearPending();          // no entry waits for a name
void begin();                 // enters the game-over phase

}  // namespace GameOver
