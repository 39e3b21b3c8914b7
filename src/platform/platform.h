#pragma once
// The platform layer over SDL3: window and renderer, frame pacing, events,
// the game clock and input queries, immediate drawing and desktop answers.
#include <cstdint>

union SDL_Event;
struct SDL_FPoint;
struct SDL_Gamepad;
struct SDL_Renderer;
struct SDL_Window;

namespace Platform {

bool init();
void shutdown();
void processEvents();
void flipBackBuffer();
void presentOverlay();
void setMaxFrameRate(int fps);
uint64_t frameNs();
uint32_t frameCounter();  // frames ended so far (scripts, captures)
// The frame whose pumped presses count as held (Input::pressSeen): the
// frame counter, but inside flipBackBuffer, after the counter moved, still
// the frame just built.
uint32_t pressFrame();
void resetFrameCounter();  // back to 0, as at start (tests)
int getMilliseconds();     // the game clock; compare unsigned
// This machine's own clock in ms, SDL's counter or the frame clock, without
// what a duel added: the game clock is this plus the duel's offset.
uint32_t localMilliseconds();
// The platform's clock in nanoseconds, for the seeds taken from it: SDL's
// counter, or the frame clock.
uint64_t clockNs();
// Automated runs on the frame clock (KORVANTH_FRAME_CLOCK=1): the clock reads
// the periods of the frames ended so far, each at the rate in force while it
// ran, and no frame waits for its deadline, so frame N is the same game time
// on any machine, however busy. A duel's clock stays the duel's.
bool frameClock();
void setFrameClock(int on);  // tests: 1 on, 0 off, -1 as the environment says
// Waits ms keeping the window responsive (events pumped), with no frame
// drawn; on the frame clock no time passes between frames, so it returns.
void waitMilliseconds(int ms);

void setWindowSize(int w, int h);
void openUrl(const char* url);
// Tests watch the pages the game opens instead of a browser; null gives
// the desktop's browser back.
using UrlOpener = void (*)(const char* url);
void setUrlOpener(UrlOpener opener);
void setMouseGrab(bool on);
bool cursorHidden();
void beginItemZoom(float x, float y, float factor);
void endItemZoom();

void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
void drawPixel(float x, float y, float r, float g, float b, float a);
// Many pixels of one colour in one call.
void drawPixels(const SDL_FPoint* points, int count, float r, float g, float b, float a);
// A program without the game's window (a benchmark) draws the shapes above
// into a renderer of its own; null leaves them undrawn again.
void useRenderer(SDL_Renderer* renderer);
SDL_Renderer* renderer();
SDL_Window* window();
SDL_Gamepad* gamepad();  // the one open gamepad, null when none

// Input (key numbers are LegacyKey codes). The plain queries answer from the
// duel while one runs; the local ones always from this machine.
//
// isKeyDown is the query of everything a press triggers (hotkeys, menu keys,
// typing): a key that was down when the screen or the keyboard's owner
// changed (markHeldKeysUsed) reads as up until it has been seen up, so a
// letter held past the Return that ends a name is no key of the next screen.
// heldKeyDown reads the key as it is, for the controls of play that act
// while held (steering, fire) and for modifiers.
bool isKeyDown(int key);
// isKeyDown of one player's keys: in a duel the keys of that player's own
// device alone (player one the host, player two the guest), so that what one
// player types is his; outside a duel, and for player -1, isKeyDown.
bool isPlayerKeyDown(int player, int key);
bool heldKeyDown(int key);
bool localKeyDown(int key);
// Every key down now counts as used until it is seen up, and so do the
// joysticks' buttons and the left mouse button: fire held through a wave's
// end buys nothing in the shop. Called wherever the screen or the owner of
// the keyboard changes.
void markHeldKeysUsed();
void forgetUsedKeys();  // program-start state (tests), both kinds of mark
// The same mark on this device's own keys, for what a duel sends of them: the
// duel's chat line types on this device alone.
void markLocalKeysUsed();
bool localKeyUsed(int key);  // held since the mark and not seen up
// Used keys now up are fresh again; the event pump calls it after each pump,
// so a key let go and pressed again between two reads of it counts anew.
void seeUsedKeysUp();
bool isMouseLeftDown();
bool localMouseLeftDown();
// The press queries of the other controls, as isKeyDown is of the keys: the
// button as it is, unless it was down at the mark and has not been seen up.
bool freshMouseLeftDown();
uint32_t freshJoystickButtons(int index);
bool isMouseRightDown();
bool localMouseRightDown();
void mousePosition(int& x, int& y);
void localMousePosition(int& x, int& y);
float takeWheel();
float localTakeWheel();
bool anyInputDown();
int joystickCount();
uint32_t joystickButtons(int index);
int joystickAxisX(int index);
int joystickAxisY(int index);

// Fixed answers of the desktop.
bool touchInput();
bool phoneMenuBar();
bool phoneUpright();
float dialogButtonScale();
bool wantsDialogZoom();
void beginDialogZoom();
void endDialogZoom();
void wantTextInput(int x, int y, int w, int h, bool on);
void syncStorage();

}  // namespace Platform
