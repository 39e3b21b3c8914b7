#pragma once
// Game over: the bonus count, the hall-of-fame check and the name entry.
namespace Game {
extern int hiscoreTable;      // 0..3 by difficulty, 4 meteor storm, 5 time trial
}  // namespace Game

namespace GameOver {

void newGame();               // a game starts
void clearPending();          // no entry waits for a name
void begin();                 // enters the game-over phase
void update();                // a frame of phase GameOver
void updateNameEntry();       // a frame of phase NameEntry

}  // namespace GameOver
