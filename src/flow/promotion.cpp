// Stand-in promotion overlays: no ceremony runs, so nothing shows.
#include "flow/promotion.h"

namespace Promotion {

bool congratulations = false;
bool planet = false;
int fireShown = 0;
int promoted = 0;

void start(int slot) { (void)slot; }
void drawPlanet() { }
void drawCongratulations() { }
void drawPausedPlanet() { }
void songEnded() { }
// Filled in by the ceremony code.
void endAtTitle() { }
void endAtGameOver() { }
void shiftTimers(uint32_t delta) { (void)delta; }
bool frame() { return true; }
void screen() { }

}  // namespace Promotion
