#pragma once
// The in-game heads-up display.
#include <cstdint>

namespace Hud {

// The drawer of the running game's mode; never null.
extern void (*draw)();
extern int stormPlayer;            // the slot whose meteor storm runs (mode Together)

extern uint32_t timeTrialEndsAt;   // ms; end of the time-trial clock

extern uint32_t meteorMeterUntil;  // ms; the meteor meter is drawn while now is below it
extern float meteorMeterY;         // px; slide offset, the meter's top is drawn at -meteorMeterY
extern bool meteorMeterIn;         // sliding in (decelerating), else out (accelerating)
extern float meteorMeterStep;      // px per drawn column; the slide stops at 0.035
extern int meteorMeterValue;       // storm distance flown, places the meter's marker

void animateIcons();
void select();                      // the drawer of Game::mode, at a game start
void useSingle();                   // the one-player drawer, for a resumed game
// The money shown is rebuilt on the next drawn frame.
void refreshMoney();

}  // namespace Hud
