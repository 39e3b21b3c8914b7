// The frame-level globals of the game thread.
#include "game/game.h"

namespace Game {

std::string installDir;
Pac* pac = nullptr;
Screen screen = nullptr;
int now = 0;
int demoAt = 0;
bool quitRequested = false;

bool mouseDown = false;
bool mouseUp = true;
bool mouseRightDown = false;
bool clickTaken = false;
int mouseX = 400, mouseY = 300;
int lastMouseX = 400, lastMouseY = 300;
bool mouseActive = false;
int mouseIdleFrames = 0;

bool inputBlocked = false;
int inputBlockedUntil = 0;

bool escapeLatch = false;

// Counts from this frame's sampled clock: at now 10000, a call with 500 blocks until 10500. A
// second call replaces the deadline rather than extending it, so a shorter block can end an
// earlier one sooner.
void blockInput(int ms) {
    inputBlockedUntil = now + ms;
    inputBlocked = true;
}

}  // namespace Game

int titleMusicAt = 0;
bool welcomePlayed = false;
