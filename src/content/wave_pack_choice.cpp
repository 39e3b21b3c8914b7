/*
 * Shows a list of rows, lets the player move through it and returns the row chosen. run lends two
 * fonts to Gfx and then loops: drawFrame paints the State, the picture is presented, events are
 * processed, read gathers a Reading, and step works it into the State until it reports the end.
 * The View holds row counts that stay fixed for the whole run, while the State carries selection,
 * scroll position and input latches from frame to frame. Row 0 has no pack behind it, so row r
 * stands for packs[r - 1].
 */
#include "content/wave_pack_choice.h"

#include <algorithm>
#include <string>

#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/text.h"

namespace WavePackChoice {

namespace {

constexpr int kLeft = 170, kRight = 630, kSlotHeight = 48;
constexpr int kUpArrowY = 132, kDownArrowY = 448;
// The older game's author, whose waves row 0 plays.
constexpr const char* kOwnWavesAuthor = "TOVE LINDQVARN";

std::string upperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// Half the text lies on each side of x 400: the 14 characters of "ORIGINAL WAVES" at cell 12 start
// at 400 - 84 = 316.
int centredX(const std::string& text, int cell) { return 400 - cell / 2 * int(text.size()); }

bool inArrowArea(int x, int y, int top) { return x >= 340 && x < 460 && y >= top && y < top + 24; }

}  // namespace

// Seven packs give 8 rows, 5 visible and maxTop 3. With up to four packs every row fits, maxTop is
// 0 and nothing scrolls.
View viewFor(int packs) {
    View v;
    v.packs = std::max(0, packs);
    v.rows = v.packs + 1;
    v.visible = std::min(v.rows, kMaxVisible);
    v.maxTop = v.rows - v.visible;
    return v;
}

int firstTop(const View& view, int initialRow) {
    // With 8 rows and five visible, row 6 gives top 2 and stands in the last slot; row 3 would
    // give -1 and is held at 0.
    return std::clamp(initialRow - view.visible + 1, 0, view.maxTop);
}

int rowAt(const View& view, int top, int x, int y) {
    if (x < kLeft || x >= kRight) return -1;
    // Slots begin 58 pixels apart but are 48 high, so the 10 pixels between two of them belong to
    // no row.
    for (int k = 0; k < view.visible; ++k)
        if (y >= slotY(k) && y < slotY(k) + kSlotHeight) return top + k;
    return -1;
}

bool upArrowShown(const View&, int top) { return top > 0; }
bool downArrowShown(const View& view, int top) { return top + view.visible <= view.packs; }

Reading read() {
    Reading in;
    Platform::mousePosition(in.mouseX, in.mouseY);
    in.left = Platform::isMouseLeftDown();
    in.wheel = Platform::takeWheel();
    in.keyUp = Platform::isKeyDown(LegacyKey::Up);
    in.keyLeft = Platform::isKeyDown(LegacyKey::Left);
    in.keyDown = Platform::isKeyDown(LegacyKey::Down);
    in.keyRight = Platform::isKeyDown(LegacyKey::Right);
    in.keyReturn = Platform::isKeyDown(LegacyKey::Return);
    in.keySpace = Platform::isKeyDown(LegacyKey::Space);
    in.keyLCtrl = Platform::isKeyDown(LegacyKey::LCtrl);
    in.keyEscape = Platform::isKeyDown(LegacyKey::Escape);
    in.joysticks = Platform::joystickCount();
    in.axisY = Platform::joystickAxisY(0);
    in.buttons = Platform::joystickButtons(0);
    // The scripted mouse of automated runs holds its button only in the
    // button query, so it counts here too: a click is let go when it ends.
    in.anyDown = Platform::anyInputDown() || in.left;
    return in;
}

State start(const View& view, int initialRow) {
    State s;
    // An initial row outside the list is pulled to its nearest end, because drawing and scrolling
    // count on 0 <= selection <= packs.
    s.selection = std::clamp(initialRow, 0, view.packs);
    s.top = firstTop(view, s.selection);
    return s;
}

bool step(State& s, const View& view, const Reading& in) {
    const int hovered = rowAt(view, s.top, in.mouseX, in.mouseY);
    // The first frame has no earlier position to compare with, so it never counts as a move. A
    // pointer lying still over a row therefore leaves the initial or keyboard selection alone.
    const bool moved = s.hasMouse && (in.mouseX != s.mouseX || in.mouseY != s.mouseY);
    if (moved) {
        s.pointer = true;
        if (hovered >= 0) s.selection = hovered;
    } else if (in.left) {
        s.pointer = true;
    }

    // The wheel and the arrows scroll the view; the selection only follows
    // as far as it would leave it.
    const bool freshPress = in.left && !s.left;
    // Rolling away from the player scrolls up, hence the minus. Fractions add up across frames:
    // two readings of 0.5 give -0.5, which scrolls nothing, then -1, which scrolls one row up.
    s.wheel -= in.wheel;
    int scroll = int(s.wheel);
    if (freshPress && upArrowShown(view, s.top) && inArrowArea(in.mouseX, in.mouseY, 120))
        scroll = -1;
    if (freshPress && downArrowShown(view, s.top) && inArrowArea(in.mouseX, in.mouseY, 436))
        scroll = 1;
    if (scroll != 0) {
        s.top = std::clamp(s.top + scroll, 0, view.maxTop);
        s.selection = std::clamp(s.selection, s.top, s.top + view.visible - 1);
    }

    // The stick rests near 0x7fff; only its outer quarters count as up or down.
    const bool up = in.keyUp || in.keyLeft || in.axisY < 0x4000;
    const bool down = in.keyDown || in.keyRight || in.axisY >= 0xC001;
    // One row per press: upOrDown holds last frame's state, so a held key or stick does not
    // repeat.
    if (!s.upOrDown) {
        if (up && s.selection > 0) --s.selection;
        if (down && s.selection < view.packs) ++s.selection;
    }
    // The reverse of scrolling: here the view follows a selection that the keys moved past its
    // edge.
    if (s.selection < s.top) s.top = s.selection;
    if (s.selection >= s.top + view.visible) s.top = s.selection - view.visible + 1;

    // The row under the pointer as the frame began: a click on the strip the
    // down arrow shares with the last slot chooses the row that was there.
    bool confirm = false;
    if (in.left && hovered >= 0) {
        s.selection = hovered;
        confirm = true;
    } else {
        // Escape confirms the selected row as Return does; the screen has no way out without a
        // choice.
        confirm = in.keyReturn || in.keySpace || in.keyLCtrl || in.keyEscape ||
                  (in.joysticks > 0 && in.buttons != 0);
    }

    // A choice needs every input let go once, a confirm, and all let go again.
    if (s.armed && !in.anyDown) return true;
    s.wheel -= float(int(s.wheel));
    s.upOrDown = up || down;
    // Read before the latch is cleared, so the frame that lets go of input held since the opening
    // cannot arm a choice itself. A Return held at the start must be released, pressed and
    // released again.
    const bool latchWasClear = !s.startLatch;
    if (!in.anyDown) s.startLatch = false;
    if (confirm && latchWasClear) s.armed = true;
    s.left = in.left;
    s.hasMouse = true;
    s.mouseX = in.mouseX;
    s.mouseY = in.mouseY;
    return false;
}

void arrow(int y, bool up) {
    // Eight lines, each 1.5 pixels wider per side than the last, from a point at the tip to 21
    // pixels across.
    for (int i = 0; i < 8; ++i) {
        const float h = 1.5f * float(i);
        const float ly = up ? float(y - 4 + i) : float(y + 4 - i);
        Platform::drawLine(400 - h, ly, 400 + h, ly, 0.7f, 0.7f, 0.7f, 1.0f);
    }
}

void drawFrame(const State& s, const View& view, const std::vector<WavePack::Pack>& packs,
               Graphic* pointer) {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTextMedium("CHOOSE THE WAVES", 304, 100, 2);
    if (upArrowShown(view, s.top)) arrow(kUpArrowY, true);
    if (downArrowShown(view, s.top)) arrow(kDownArrowY, false);
    for (int k = 0; k < view.visible; ++k) {
        const int row = s.top + k;
        const float y = float(slotY(k));
        const bool selected = row == s.selection;
        if (selected) Platform::drawRect(kLeft, y, kRight, y + kSlotHeight, 1, 1, 1, 0.08f);
        const float grey = selected ? 0.9f : 0.3f;
        Platform::drawLine(kLeft, y, kRight, y, grey, grey, grey, 1);
        Platform::drawLine(kRight, y, kRight, y + kSlotHeight, grey, grey, grey, 1);
        Platform::drawLine(kRight, y + kSlotHeight, kLeft, y + kSlotHeight, grey, grey, grey, 1);
        Platform::drawLine(kLeft, y + kSlotHeight, kLeft, y, grey, grey, grey, 1);
        // A row beyond the list is drawn like row 0, which keeps packs[row - 1] within bounds
        // should the view count more rows than there are packs.
        const bool own = row == 0 || row > int(packs.size());
        const std::string name = own ? "ORIGINAL WAVES" : upperAscii(packs[size_t(row - 1)].name);
        const std::string by =
            "BY " + upperAscii(own ? kOwnWavesAuthor : packs[size_t(row - 1)].author);
        DrawTextMedium(name.c_str(), centredX(name, 12), int(y) + 10, selected ? 5 : 7);
        DrawTextSmall(by.c_str(), centredX(by, 8), int(y) + 30, selected ? 3 : 4);
    }
    DrawTextSmall("A WAVE PACK HAS ITS OWN HALL OF FAME, ALSO ONLINE", 204, 470, 4);
    const std::string hint =
        Platform::touchInput() ? "TAP TO CHOOSE" : "UP AND DOWN CHOOSE, ENTER STARTS";
    DrawTextSmall(hint.c_str(), centredX(hint, 8), 500, 1);
    FlushAllLayers();
    if (pointer && s.pointer && !Platform::touchInput() && !Platform::cursorHidden())
        pointer->blitAlphaRect(0, 22, 40, 64, float(s.mouseX), float(s.mouseY));
}

int run(const Pac& pac, const std::vector<WavePack::Pack>& packs, int initialRow) {
    // These live on the stack while Gfx points at two of them, so both pointers must be cleared
    // before run returns; a new exit from the loop has to do the same.
    Graphic medium, small, div;
    medium.load(pac, "abcd_3.tga");
    small.load(pac, "abcd_2.tga");
    const bool hasPointer = div.load(pac, "div.tga");
    Gfx::abcd3 = &medium;
    Gfx::abcd2 = &small;
    Platform::takeWheel();  // motion from before the screen scrolls nothing

    const View view = viewFor(int(packs.size()));
    State state = start(view, initialRow);
    for (;;) {
        drawFrame(state, view, packs, hasPointer ? &div : nullptr);
        Platform::flipBackBuffer();
        Platform::processEvents();
        if (step(state, view, read())) break;
    }
    Gfx::abcd3 = nullptr;
    Gfx::abcd2 = nullptr;
    return state.selection;
}

}  // namespace WavePackChoice
