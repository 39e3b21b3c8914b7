#pragma once
// The wave pack choice screen: a titled list whose first row plays the
// edition's own waves and whose further rows are the wave packs, five rows
// at a time. It runs its own frame loop before the edition's pictures are
// loaded, so it loads the few pictures it needs from the pack itself.
#include <cstdint>
#include <vector>

#include "content/wave_pack.h"

class Graphic;
class Pac;

namespace WavePackChoice {

inline constexpr int kMaxVisible = 5;

// The rows of a list of n packs: row 0 and one per pack.
struct View {
    int packs = 0;    // n
    int rows = 1;     // n + 1
    int visible = 1;  // rows shown at once
    int maxTop = 0;   // the last first row
};
View viewFor(int packs);
// The first visible row that shows the initial row, as low as it can stand.
int firstTop(const View& view, int initialRow);
// The top edge of visible slot k.
inline int slotY(int k) { return 160 + 58 * k; }
// The row under the pointer, -1 for none.
int rowAt(const View& view, int top, int x, int y);
bool upArrowShown(const View& view, int top);
bool downArrowShown(const View& view, int top);

// One frame's input, read from the platform.
struct Reading {
    int mouseX = 0, mouseY = 0;
    bool left = false;  // the left button is down
    float wheel = 0;    // taken this frame, positive away from the player
    bool keyUp = false, keyLeft = false, keyDown = false, keyRight = false;
    bool keyReturn = false, keySpace = false, keyLCtrl = false, keyEscape = false;
    int joysticks = 0;
    int axisY = 0x7fff;    // joystick 0, 0..65535
    uint32_t buttons = 0;  // of joystick 0
    bool anyDown = false;  // any key, button or mouse button at all
};
Reading read();

// What the screen carries from one frame to the next.
struct State {
    int selection = 0;
    int top = 0;
    float wheel = 0;
    bool hasMouse = false;  // a position was read in an earlier frame
    int mouseX = 0, mouseY = 0;
    bool left = false;
    bool upOrDown = false;
    bool pointer = false;
    bool startLatch = true;  // input held since the screen opened
    bool armed = false;
};
State start(const View& view, int initialRow);
// Takes one frame's input; true when the screen ends with state.selection.
bool step(State& state, const View& view, const Reading& input);

// One frame of the screen (without presenting it); pointer null draws none.
void drawFrame(const State& state, const View& view, const std::vector<WavePack::Pack>& packs,
               Graphic* pointer);
// One scroll arrow centred on x 400, its tip 4 pixels above or below y.
void arrow(int y, bool up);

// Runs the screen until the player chooses; returns the chosen row.
int run(const Pac& pac, const std::vector<WavePack::Pack>& packs, int initialRow);

}  // namespace WavePackChoice
