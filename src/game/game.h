#pragma once
// Frame-level state of the game thread: the current screen, the clock of this
// frame, the mouse as the frame dispatcher sampled it, and the input block.
#include <string>

class Pac;

namespace Game {

using Screen = void (*)();

extern std::string installDir;  // holds data/korvanth.pac
extern Pac* pac;                // the main pack; the object lives in SDL_main
extern Screen screen;           // called once per frame by RunFrame when set
extern int now;                 // ms, sampled once per frame; compare unsigned
extern int demoAt;              // ms: when the title starts its attract demo
extern bool quitRequested;      // the dispatcher returns false while set

extern bool mouseDown;  // left button held this frame, and not since the screen changed
extern bool mouseUp;    // left button up this frame
extern bool mouseRightDown;
extern bool clickTaken;     // the current left click was consumed
extern int mouseX, mouseY;  // logical 800x600 pixels
extern int lastMouseX, lastMouseY;
extern bool mouseActive;  // moved since last cleared; pointer drawn
extern int mouseIdleFrames;

extern bool inputBlocked;
extern int inputBlockedUntil;  // ms
// Input counts again only `ms` from now: the press that changed the screen
// does not also act on the new one.
void blockInput(int ms);
extern bool escapeLatch;  // Escape was seen up since its last action (game, shop, menus)

}  // namespace Game

extern int titleMusicAt;    // ms; when non-zero and passed the title song starts
extern bool welcomePlayed;  // the "welcome" voice was asked for already
