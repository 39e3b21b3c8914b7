#pragma once
// The in-game heads-up display: the score line at the top and one narrow
// information column per player. Drawing it also ends expired freeze and
// score-multiplier timers and keeps Game::hiscore at least as high as
// the players' scores, so those happen only on frames that draw a HUD.
#include <cstdint>

namespace Hud {

// The drawer of the running game's mode; never null.
extern void (*draw)();
extern uint32_t timeTrialEndsAt;   // ms; end of the time-trial clock, all ones after game over
extern int stormPlayer;            // the slot whose meteor storm runs (mode Together)
extern uint32_t meteorMeterUntil;  // ms; the meteor meter is drawn while now is below it
extern float meteorMeterY;         // px; slide offset, the meter's top is drawn at -meteorMeterY
extern bool meteorMeterIn;         // sliding in (decelerating), else out (accelerating)
extern float meteorMeterStep;      // px per drawn column; the slide stops at 0.035
extern int meteorMeterValue;       // storm distance flown, places the meter's marker

void select();     // the drawer of Game::mode, at a game start
void useSingle();  // the one-player drawer, for a resumed game
// The next drawn column rebuilds its money text.
void refreshMoney();
void animateIcons();  // once per frame

// The column of player slot `slot` around x = columnX (32 or 768) and, while
// a storm's meter is up, the meteor meter around x = meterX.
void ScreenWeaponsInfo(int slot, int columnX, int meterX);

// Back to the start-of-run counters, frames and texts (tests).
void reset();

}  // namespace Hud

// The message line across the play field.
namespace Hud {

// The message line (at most 127 characters) until `until` (a Game::now time);
// colour 8 picks a random colour row every frame.
void showMessage(const char* text, int colour, uint32_t until);
void setMessageText(const char* text);
void setMessageColour(int colour);
// One frame of the line while messageUntil has not passed; a passed time clears.
void drawMessageLine();

}  // namespace Hud
