#pragma once
// The gem drop bonus stage.
namespace Specials {

// Adds gems to the counter of Game::current; true when a gem drop is due.
bool addGems(int count, bool announce);
// Starts the stage for Game::current.
void startGemDrop();

// Centre x of the lowest gem worth catching, -1 when none.
float gemTargetX();

void gemDropFrame();
void gemDropScreen();

}  // namespace Specials
