#pragma once
// The shop between levels.
namespace Shop {
extern bool left;             // the shop was left in this game
extern int itemCode;          // letter code of the last row offered, 83 at a game start

extern int player;            // the slot served

void releasePictures();
// The panel starts from the top on the next visit.
void reset();
// Opens the shop for `slot`, or for Game::current when -1.
void enter(int slot);
void screen();             // one frame of the shop
// Opens the shop of a resumed saved game. Filled in by the shop code.
void enterSaved();

}  // namespace Shop
