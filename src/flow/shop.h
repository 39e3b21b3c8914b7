#pragma once
// The shop between levels: a panel slides over the frozen play field and
// sells weapons, upgrades, lives and secrets from a table of 22 rows. It is
// left by its EXIT SHOP row, by Escape, or by itself once the money falls to
// 49 or less; a full set of six rank marks then leads to a promotion.
#include <cstdint>

#include "game/flow_state.h"  // Game::shopItemCode

namespace Shop {

inline constexpr int kRows = 22;

extern int player;  // player slot served
extern bool left;   // the shop was left in this game (saves-left bonus, cost of a save)

// The number of rows offered by an item code (1..22).
int rowsOffered(int code);

// The panel starts from the top on the next visit.
void reset();
// Opens the shop for `slot`, or for Game::current when -1.
void enter(int slot);
// Opens the shop of slot 0 after a saved game was loaded.
void enterSaved();
void screen();           // one frame of the shop, as the screen function
void releasePictures();  // at program exit
// The text of a row on the panel: the item and its price.
const char* rowText(int row);
// Every value of the shop back to its program-start value (tests).
void resetAll();

// What the shop shows and holds, for the tests.
int cursor();
void setCursor(int row);
bool leaving();
bool secretOpen();
float secretX();
int secretShown();    // the secret of the last GAME SECRET, 0..30
bool bonusGiven();    // the extra save of this visit was given
int savesLeft();      // the logged-in profile's saves, read at entry
bool saveFailed();    // the last F1 or F2 could not save
uint32_t demoSkip();  // rows the pilot gave up on

}  // namespace Shop
