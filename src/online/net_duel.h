#pragma once
// The network duel's hooks into the engine: while a duel runs, input and
// clock queries answer from the duel's replicated values.
#include <cstdint>

namespace NetDuel {

bool available();             // a duel can be offered; always true
bool active();
bool guest();
bool startPending();          // true once, in the first frame of a duel
bool keyDown(int key);        // LegacyKey in the current lockstep frame
bool mouseLeftDown();
bool mouseRightDown();
void mousePosition(int& x, int& y);
int takeWheel();
uint32_t now();               // the duel's clock, ms
uint32_t clockOffset();       // ms added to the local ticks after a duel
void frameBoundary();
bool catchingUp();
bool chatOpen();
bool chatCursor(int& x, int& y);

}  // namespace NetDuel
