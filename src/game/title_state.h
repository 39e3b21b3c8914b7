#pragma once
// The title's state that the game flow sets when it hands back to the title
// and that the promotion and the slideshow turn with it, and what the game
// flow and the play field call of the title. The front end sets the calls at
// start-up; unset, each does nothing (the title's screen is null, which the
// frame driver skips).

extern float sweepAngle[3];   // degrees turned by the title, promotion and slideshow
extern bool titleStartIntro;  // the next title frame plays the emblem intro again

namespace Game {
extern int infoPage;          // 0..5
extern int infoPageTimeout;   // ms
extern int infoPageSince;     // ms; compare unsigned
extern bool infoPageAdvance;  // the next frame shows the next page
}  // namespace Game

namespace TitleState {
extern void (*screen)();     // the title page's screen, for Game::screen
extern void (*drawHints)();  // the blinking start hint and the menu bar
// The title's quit, which the in-game hotkeys reuse.
extern void (*quitToWindows)();
}  // namespace TitleState
