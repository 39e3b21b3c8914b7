#pragma once
// The edition choice screen: one panel per edition present, side by side,
// with its name, two lines, its fighter and for some a credit line with a
// link. It runs its own frame loop before any edition's pictures are loaded,
// so it loads the few pictures it needs from the packs itself.
#include <cstdint>
#include <string>
#include <vector>

class Graphic;
class Pac;

namespace EditionChoice {

struct Panel {
    int32_t kind = 0;
    std::string title;
    std::string line1;
    std::string line2;
    Graphic* picture = nullptr;
    int32_t x = 0;
    const char* credit = nullptr;
    const char* link = nullptr;
};

extern int32_t panelW;  // the panel width, set at every start

// The chosen Edition::Kind. Packs other than the base pack are null for
// editions that are not present (no panel then).
int ask(const Pac& basePack, const Pac* hdPack, const Pac* ostrelPack, const Pac* quessaPack,
        int last);

// The panels of the editions present, in screen order, without pictures.
std::vector<Panel> panelsFor(bool hd, bool ostrel, bool quessa);
// Sets panelW and each panel's x for the number of panels.
void layOut(std::vector<Panel>& panels);

// What one frame reads of the input.
struct Input {
    int mx = 0, my = 0;
    bool mouseDown = false;
    bool left = false, right = false;  // arrows or the joystick's X axis
    bool confirm = false;              // Return, Space, left Ctrl, Escape, a joystick button
    bool any = false;                  // any input at all
};

// What the screen carries from one frame to the next.
struct Loop {
    int selected = 0;
    int hoveredLink = -1;  // panel index of the credit line under the pointer
    bool havePosition = false;
    int lastX = 0, lastY = 0;
    bool lastDown = true;  // counted as down at first
    bool lastLeftRight = false;
    bool pointerShown = false;
    bool latch = true;  // cleared once nothing at all is held
    bool armed = false;
};

// Hit tests of the pointer: panel and credit-line index, -1 for none.
int panelAt(const std::vector<Panel>& panels, int mx, int my);
int linkAt(const std::vector<Panel>& panels, int mx, int my);
// The selection on `last`, else on the first panel.
int startSelection(const std::vector<Panel>& panels, int last);

// One frame of input: the chosen kind once the choice is made, else -1.
// A click on a credit line puts its address in `open` (else null).
int step(Loop& loop, const std::vector<Panel>& panels, const Input& in, const char*& open);

// Draws one frame (without presenting it); `pointer` is the interface sheet
// or null.
void drawFrame(const std::vector<Panel>& panels, const Loop& loop, Graphic* pointer);

// Opens a credit line's address (tests put a stand-in here).
extern void (*openLink)(const char* url);

}  // namespace EditionChoice
