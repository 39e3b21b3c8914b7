// Stand-in bodies so the tree links while the platform layer is written.
#include "platform/platform.h"

namespace Platform {

// These bodies define the same functions as platform.cpp, so only one of the two files can be
// linked into a program. Start-up reports failure here.
bool init() { return false; }
void shutdown() { }
void processEvents() { }
void flipBackBuffer() { }
void presentOverlay() { }
void setMaxFrameRate(int fps) { (void)fps; }
// One 60 Hz frame in nanoseconds, 1000000000 / 60 rounded down; setMaxFrameRate doesn't change it.
uint64_t frameNs() { return 16666666; }
// Stays 0 however often flipBackBuffer is called.
uint32_t frameCounter() { return 0; }
// This clock stands still, so a loop waiting for it to advance would not end.
int getMilliseconds() { return 0; }
void setWindowSize(int w, int h) { (void)w; (void)h; }
void openUrl(const char* url) { (void)url; }
void setMouseGrab(bool on) { (void)on; }
// False even after setMouseGrab(true), as no grab state is kept.
bool cursorHidden() { return false; }
void beginItemZoom(float x, float y, float factor) { (void)x; (void)y; (void)factor; }
void endItemZoom() { }
void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) { (void)x1; (void)y1; (void)x2; (void)y2; (void)r; (void)g; (void)b; (void)a; }
void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) { (void)x1; (void)y1; (void)x2; (void)y2; (void)r; (void)g; (void)b; (void)a; }
void drawPixel(float x, float y, float r, float g, float b, float a) { (void)x; (void)y; (void)r; (void)g; (void)b; (void)a; }
// Callers must cope with null here and from window().
SDL_Renderer* renderer() { return nullptr; }
SDL_Window* window() { return nullptr; }
bool isKeyDown(int key) { (void)key; return false; }
bool localKeyDown(int key) { (void)key; return false; }
bool isMouseLeftDown() { return false; }
bool localMouseLeftDown() { return false; }
bool isMouseRightDown() { return false; }
bool localMouseRightDown() { return false; }
// x and y are left as they were, so the caller has to initialise them.
void mousePosition(int& x, int& y) { (void)x; (void)y; }
void localMousePosition(int& x, int& y) { (void)x; (void)y; }
float takeWheel() { return 0.0f; }
float localTakeWheel() { return 0.0f; }
bool anyInputDown() { return false; }
// With a count of 0, a loop over the joysticks never reaches the index queries below.
int joystickCount() { return 0; }
uint32_t joystickButtons(int index) { (void)index; return 0; }
int joystickAxisX(int index) { (void)index; return 0; }
int joystickAxisY(int index) { (void)index; return 0; }
bool touchInput() { return false; }
bool phoneMenuBar() { return false; }
bool phoneUpright() { return false; }
// 1, not 0, so that a size multiplied by it stays unchanged.
float dialogButtonScale() { return 1.0f; }
bool wantsDialogZoom() { return false; }
void beginDialogZoom() { }
void endDialogZoom() { }
void wantTextInput(int x, int y, int w, int h, bool on) { (void)x; (void)y; (void)w; (void)h; (void)on; }
void syncStorage() { }

}  // namespace Platform
