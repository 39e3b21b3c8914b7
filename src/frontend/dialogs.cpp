// The dialog slots: opening, filling and closing them, turning the mouse and
// the keyboard into clicks, typing and keyboard selection, and drawing them
// with their slide animation. All storage is the one static table.
#include "frontend/dialogs.h"

#include "app/game.h"
#include "audio/sfx.h"
#include "frontend/typing.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/text.h"

#include <cstring>

namespace Dialogs {
// The click left for the caller, as slot and button id, or -1 for none. An ordinary click stays
// set across frames until something overwrites or clears it.
int clickedDialog = -1;
int clickedButton = -1;
// Worked out anew by each DialogInput: true when a fresh press lies inside an open dialog, whether
// or not it hits a button.
bool pressOverDialog = false;
}  // namespace Dialogs

using Dialogs::Dialog;

namespace {

Dialog gDialogs[Dialogs::kSlots];

// The button a mouse press landed on, held until the release. It keeps the button's id, not its
// place in the list.
int gPressedDialog = -1;
int gPressedButton = -1;
// True means the key has been seen up since its last press. All start false, so a key held at the
// start does nothing until it is let go.
bool gBackspaceLatch = false, gTabLatch = false, gReturnLatch = false, gUpLatch = false,
     gDownLatch = false;

// Gives null for a closed slot as well as a bad number, so the calls that fill a dialog quietly do
// nothing when DialogCreate returned -1.
Dialog* openSlot(int dialog) {
    if (dialog < 0 || dialog >= Dialogs::kSlots || !gDialogs[dialog].open) return nullptr;
    return &gDialogs[dialog];
}

// Copies at most `capacity - 1` characters and always terminates.
void copyText(char* to, int capacity, const char* from) {
    // A null text counts as an empty one.
    if (!from) from = "";
    size_t n = std::strlen(from);
    // Capacity must be at least 1, since capacity - 1 is turned into an unsigned size.
    if (n > size_t(capacity - 1)) n = size_t(capacity - 1);
    std::memcpy(to, from, n);
    to[n] = 0;
}

// Only the counts go back to zero; the old items stay in the arrays and are overwritten as new
// ones are added. Without texts, a dialog sliding away keeps its wording.
void emptyLists(Dialog& d, bool texts) {
    if (texts) d.textCount = 0;
    d.buttonCount = 0;
    d.inputCount = 0;
}

// The position a dialog of -5000 takes once drawn (halves toward zero).
int resolvedX(const Dialog& d) { return d.x == Dialogs::kCentred ? 400 - d.width / 2 : d.x; }
int resolvedY(const Dialog& d) { return d.y == Dialogs::kCentred ? 300 - d.height / 2 : d.y; }

// Half the dialog less half the button, whose width is 8 px a letter plus two 8 px ends. In a
// dialog 300 wide, a 5-letter label gives 150 - 20 - 8 = 122, leaving 122 on the other side of its
// 56 px.
int centredButtonX(const Dialog& d, const Dialogs::ButtonItem& b) {
    return d.width / 2 - 4 * b.labelLength - 8;
}

// Tests the resting place and leaves the slide offset out, so a dialog still sliding in takes the
// mouse where it will end up. The edge pixels themselves count as outside.
bool contains(const Dialog& d, int mx, int my) {
    const int x = resolvedX(d), y = resolvedY(d);
    return x < mx && mx < x + d.width && y < my && my < y + d.height;
}

// Left and top edges belong to the button, right and bottom do not, so two buttons side by side
// never share a pixel.
bool onButton(const Dialog& d, const Dialogs::ButtonItem& b, int mx, int my) {
    const int bx = b.x == Dialogs::kCentred ? centredButtonX(d, b) : b.x;
    const int left = resolvedX(d) + bx, top = resolvedY(d) + b.y;
    return left <= mx && mx < left + b.width && top <= my && my < top + b.height;
}

// A latch is armed while its key is up: true once per press.
bool pressed(int key, bool& latch) {
    // Text mode and selection mode share the Return latch, so a Return taken by one does not act
    // again in the other while it is held.
    if (!Platform::isKeyDown(key)) {
        latch = true;
        return false;
    }
    if (!latch) return false;
    latch = false;
    return true;
}

// Also called when a key acts in text mode, so typing between press and release drops the
// half-made click.
void forgetPress() { gPressedDialog = gPressedButton = -1; }

void hoverMarks() {
    // With the mouse inactive the marks stay as they were last set.
    if (!Game::mouseActive) return;
    for (Dialog& d : gDialogs)
        for (int i = 0; i < d.buttonCount; ++i) d.buttons[i].hovered = 0;
    for (int s = Dialogs::kSlots - 1; s >= 0; --s) {
        Dialog& d = gDialogs[s];
        if (!d.open || !contains(d, Game::mouseX, Game::mouseY)) continue;
        for (int i = 0; i < d.buttonCount; ++i) {
            if (!onButton(d, d.buttons[i], Game::mouseX, Game::mouseY)) continue;
            d.buttons[i].hovered = 1;
            // At most one button is marked in a dialog, the first that fits; dialogs lying below
            // are still looked at.
            break;
        }
    }
}

// One press is taken once: clickTaken stays set until the button is let go.
void takePress() {
    Dialogs::pressOverDialog = false;
    if (Game::clickTaken || !Game::mouseDown) return;
    // A press counts as activity even when it hits no dialog: it puts demoAt off and makes the
    // mouse active, which hoverMarks needs.
    Game::demoAt = Game::now + 120000;
    Game::mouseActive = true;
    Game::mouseIdleFrames = 50;
    forgetPress();
    bool examine = true;
    for (int s = Dialogs::kSlots - 1; s >= 0; --s) {
        Dialog& d = gDialogs[s];
        if (!d.open || !contains(d, Game::mouseX, Game::mouseY)) continue;
        Dialogs::pressOverDialog = true;
        if (!examine) continue;
        bool took = false;
        for (int i = 0; i < d.buttonCount; ++i) {
            if (!onButton(d, d.buttons[i], Game::mouseX, Game::mouseY)) continue;
            gPressedDialog = s;
            gPressedButton = d.buttons[i].id;
            Game::clickTaken = true;
            Game::mouseDown = false;
            took = true;
        }
        // Highest slot first: a dialog that holds the press but has no button there shields the
        // dialogs in lower slots from it.
        examine = took;
    }
}

void takeRelease() {
    if (!Game::mouseUp) return;
    // Skipped when no press is remembered. A click needs press and release on the same slot and
    // id: pressing id 3 and letting go on id 4 leaves both results at -1.
    for (int s = Dialogs::kSlots - 1; s >= 0 && gPressedDialog != -1; --s) {
        Dialog& d = gDialogs[s];
        if (!d.open || !d.active || !contains(d, Game::mouseX, Game::mouseY)) continue;
        for (int i = 0; i < d.buttonCount; ++i) {
            if (!onButton(d, d.buttons[i], Game::mouseX, Game::mouseY)) continue;
            if (s == gPressedDialog && d.buttons[i].id == gPressedButton) {
                Dialogs::clickedDialog = s;
                Dialogs::clickedButton = d.buttons[i].id;
                PlaySampleEx(Sfx::buttonClick, -1, 150, 0.0f);
            } else {
                Dialogs::clickedDialog = Dialogs::clickedButton = -1;
            }
        }
    }
    // Done wherever the release falls, so letting go outside the button gives up the press.
    forgetPress();
}

// Runs right after the release is read, so a mouse click on a close button is used up before the
// caller sees it. One chosen with Return is set later in DialogInput and handled by the next call.
void closeButtons() {
    if (Dialogs::clickedButton != Dialogs::kCloseButton && Dialogs::clickedButton != Dialogs::kCloseButtonAlt)
        return;
    PlaySampleEx(Sfx::minimize, -1, 200, 0.0f);
    // Must come before the results are cleared, since it takes the slot from them.
    DialogClose(Dialogs::clickedDialog);
    Dialogs::clickedDialog = Dialogs::clickedButton = -1;
}

// Walks the focus down the dialog, wrapping to its topmost input.
void moveFocus(Dialog& d) {
    // Takes the first input in list order that lies lower than the current one, not the nearest,
    // so inputs should be added from top to bottom. With inputs at y 40, 70 and 100, focus goes
    // from 40 to 70, and from 100 back to 40.
    const int from = d.focusedInput;
    for (int i = 0; i < d.inputCount; ++i) d.inputs[i].showsCursor = 0;
    int next = -1;
    for (int i = 0; i < d.inputCount && next < 0; ++i)
        if (from >= 0 && d.inputs[i].y > d.inputs[from].y) next = i;
    // Nothing lies lower, so the topmost input is chosen; one at y 10000 or beyond is left out of
    // this search.
    if (next < 0)
        for (int i = 0; i < d.inputCount; ++i)
            if (d.inputs[i].y < 10000 && (next < 0 || d.inputs[i].y < d.inputs[next].y)) next = i;
    if (next < 0) return;
    d.focusedInput = next;
    d.inputs[next].showsCursor = 1;
}

bool typesCharacter(int key) {
    // Relies on the codes from A to Kp9 being one unbroken range.
    return key == LegacyKey::Space || (key >= LegacyKey::A && key <= LegacyKey::Kp9);
}

void typeKey(Dialogs::InputItem& in) {
    const int k = ScanHeldKey();
    if (k < 0) {
        // Keys are armed again only when the scan finds none held. With A held and B added, each
        // can type once, and a second A needs both released.
        for (int key = 0; key < LegacyKey::Count; ++key)
            if (typesCharacter(key)) TypeLatch(key) = 1;
        return;
    }
    forgetPress();
    uint8_t& latch = TypeLatch(k);
    if (!latch) return;
    latch = 0;
    // Sounds before the character is checked, so a key the input refuses still clicks.
    PlayMenuClick();
    const char c = KeyToChar(k);
    // Refuses keys without a character, and a space at the start of the text.
    if (c == 0 || (k == LegacyKey::Space && in.cursor == 0)) return;
    if (in.digitsOnly && (c < '0' || c > '9')) return;
    // The text needs room for maxLength characters and the terminator written below.
    if (in.cursor >= in.maxLength) return;
    in.text[in.cursor++] = c;
    in.text[in.cursor] = 0;
}

// The slot must have a focused input, because that number indexes the inputs unchecked;
// DialogInput makes sure of it.
void textMode(int slot) {
    Dialog& d = gDialogs[slot];
    Dialogs::InputItem& in = d.inputs[d.focusedInput];
    // Repeated each frame with the focused input's place, so it follows when the focus moves. The
    // box is 8 px wide for each character allowed.
    Platform::wantTextInput(resolvedX(d) + in.x, resolvedY(d) + in.y, in.maxLength * 8, 16, in.masked != 0);
    // Set when Backspace or Tab has acted, so that the same frame does not type a character too.
    bool handled = false;
    if (pressed(LegacyKey::Backspace, gBackspaceLatch)) {
        forgetPress();
        if (in.cursor > 0) {
            in.text[--in.cursor] = 0;
            PlayMenuClick();
            handled = true;
        }
    }
    // Tab with Alt held is left to the system's window switching and does not move the focus.
    const bool tab = Platform::isKeyDown(LegacyKey::Tab) && !Platform::isKeyDown(LegacyKey::Alt);
    if (!tab) {
        gTabLatch = true;
    } else if (gTabLatch) {
        gTabLatch = false;
        forgetPress();
        PlayMenuClick();
        handled = true;
        if (d.inputCount >= 2) moveFocus(d);
    }
    if (pressed(LegacyKey::Return, gReturnLatch)) {
        forgetPress();
        PlayMenuClick();
        // With a single input, Return works as a click on the default button; with more, it moves
        // on to the next input.
        if (d.inputCount == 1) {
            Dialogs::clickedDialog = slot;
            Dialogs::clickedButton = d.defaultButton;
        } else {
            moveFocus(d);
        }
        return;
    }
    if (!handled) typeKey(in);
}

// Several buttons can be selected at once, as DialogSelectButton leaves the others alone; the last
// in the list counts.
int lastSelected(const Dialog& d) {
    int at = -1;
    for (int i = 0; i < d.buttonCount; ++i)
        if (d.buttons[i].selected) at = i;
    return at;
}

void selectOnly(Dialog& d, int index) {
    for (int i = 0; i < d.buttonCount; ++i) d.buttons[i].selected = 0;
    d.buttons[index].selected = 1;
}

void stepSelection(Dialog& d, int step) {
    PlayMenuClick();
    if (d.buttonCount < 2) return;
    const int at = lastSelected(d);
    // The count is added so that stepping up from the first button stays positive: with 3 buttons,
    // (0 - 1 + 3) % 3 = 2. With nothing selected, either direction starts at button 0.
    const int next = at < 0 ? 0 : (at + step + d.buttonCount) % d.buttonCount;
    selectOnly(d, next);
}

void selectionMode() {
    // The highest open slot gets the keys, which is also the dialog drawn last.
    int slot = -1;
    for (int s = 0; s < Dialogs::kSlots; ++s)
        if (gDialogs[s].open) slot = s;
    if (slot < 0) return;
    Dialog& d = gDialogs[slot];
    if (pressed(LegacyKey::Return, gReturnLatch)) {
        PlayMenuClick();
        const int at = lastSelected(d);
        Dialogs::clickedButton = at < 0 ? d.defaultButton : d.buttons[at].id;
        Dialogs::clickedDialog = slot;
    }
    if (pressed(LegacyKey::Up, gUpLatch)) stepSelection(d, -1);
    if (pressed(LegacyKey::Down, gDownLatch)) stepSelection(d, 1);
}

// Drawing.

int drawText(const char* text, int x, int y, int colour) {
    // The two small fonts divide the colours between them: up to 4 goes to the first, the rest to
    // the second.
    return colour <= 4 ? DrawTextSmall(text, x, y, colour) : DrawTextSmallB(text, x, y, colour);
}

// The tile counts round down and the corners reach over what remains. With w = 100 the top edge
// gets (100 - 32) / 16 = 4 pieces covering 16 to 80, and the right corner starts at 68.
void drawTiledFrame(int ox, int oy, int w, int h) {
    Graphic* g = Gfx::div;
    if (w >= 64 && h >= 64)
        for (int i = 0; i < (w - 32) / 32; ++i)
            for (int j = 0; j < (h - 32) / 32; ++j) BlitClipped(ox + 32 + 32 * i, oy + 32 + 32 * j, g, 112, 190, 32, 32);
    if (w - 32 >= 16)
        for (int k = 0; k < (w - 32) / 16; ++k) {
            BlitClipped(ox + 16 + 16 * k, oy, g, 32, 190, 16, 32);
            BlitClipped(ox + 16 + 16 * k, oy + h - 32, g, 32, 222, 16, 32);
        }
    if (h - 32 >= 16)
        for (int k = 0; k < (h - 32) / 16; ++k) {
            BlitClipped(ox, oy + 16 + 16 * k, g, 80, 206, 32, 16);
            BlitClipped(ox + w - 32, oy + 16 + 16 * k, g, 80, 190, 32, 16);
        }
    BlitClipped(ox, oy, g, 0, 190, 32, 32);
    BlitClipped(ox + w - 32, oy, g, 48, 190, 32, 32);
    BlitClipped(ox, oy + h - 32, g, 0, 222, 32, 32);
    BlitClipped(ox + w - 32, oy + h - 32, g, 48, 222, 32, 32);
}

void drawSlidingFrame(const Dialog& d) {
    Graphic* g = Gfx::newscreen;
    const float x = float(d.x), y = float(d.y), w = float(d.width), h = float(d.height), o = d.slideOffset;
    // The two unscaled pieces need whole pixels, so their offset is cut toward zero; the stretched
    // ones keep the fraction.
    const int di = int(d.slideOffset);
    BlitClipped(d.x + di - 90, d.y - 81, g, 83, 0, 165, 81);
    BlitClipped(d.x + di - 43, d.y, g, 130, 82, 43, 71);
    // Destination first, then the source rectangle in the sheet. Sides and middle take their size
    // from the dialog, while the corners keep theirs.
    struct Piece { float dx, dy, dw, dh, sx, sy, sw, sh; };
    const Piece pieces[] = {
        {x - 320 + o, y - 73, 230, 31, 0, 8, 83, 31},
        {x + o, y, w, h, 173, 82, 504, 498},
        {x + 75 + o, y - 13, w - 72, 13, 249, 68, 424, 13},
        {x + 75 + o, y - 36, w - 100, 21, 249, 45, 417, 21},
        {x - 15 + o, y + 71, 15, h - 72, 158, 153, 15, 424},
        {x - 35 + o, y + 71, 18, h - 100, 138, 153, 18, 371},
        {x - 35 + o, y + h - 29, 18, 35, 138, 525, 18, 50},
        {x - 19 + o, y + h - 4, 20, 22, 154, 576, 20, 22},
        {x + 1 + o, y + h, w - 3, 14, 174, 580, 500, 14},
        {x + w - 3 + o, y + h - 3, 21, 21, 675, 577, 21, 21},
        {x + w - 3 + o, y - 17, 19, 19, 675, 64, 19, 19},
        {x + w - 1 + o, y + 2, 15, h - 3, 677, 82, 15, 495},
    };
    for (const Piece& p : pieces) QueueStretchRect(p.dx, p.dy, p.dw, p.dh, g, p.sx, p.sy, p.sw, p.sh);
    // Draws the frame now, before the texts and buttons that are to lie on it are queued.
    FlushAllLayers();
}

// A button is three strips side by side in the sheet: left end at sx, middle at sx + 8, right end
// at sx + 16. The two rows are its plain and lit looks.
struct ButtonLook { int sx, normalRow, litRow; bool bFont; int colour; };

// False for a style without a picture. Such a button is not drawn, yet it is still found by the
// mouse and the keyboard selection.
bool buttonLook(int style, ButtonLook& out) {
    switch (style) {
    case 1: out = {0, 254, 269, false, 4}; return true;
    case 2: out = {24, 254, 269, false, 3}; return true;
    case 3: out = {48, 254, 269, false, 2}; return true;
    case 5: out = {96, 120, 135, true, 9}; return true;
    case 6: out = {64, 57, 72, true, 9}; return true;
    case 7: out = {96, 150, 165, true, 9}; return true;
    default: return false;
    }
}

void drawButtons(Dialog& d, int ox, int oy) {
    // Once a button is selected, hovering no longer lights another, so keyboard and mouse do not
    // show two choices.
    const bool anySelected = lastSelected(d) >= 0;
    for (int i = 0; i < d.buttonCount; ++i) {
        Dialogs::ButtonItem& b = d.buttons[i];
        ButtonLook look;
        if (!buttonLook(b.style, look)) continue;
        // Stored for good; it is the value onButton worked out until now, so the clickable place
        // does not shift.
        if (b.x == Dialogs::kCentred) b.x = centredButtonX(d, b);
        const int x = ox + b.x, y = oy + b.y;
        const bool lit = b.selected || (b.hovered && !anySelected);
        const int row = lit ? look.litRow : look.normalRow;
        BlitClipped(x, y, Gfx::div, look.sx, row, 8, 15);
        // One middle strip for each letter: a 5-letter label takes 8 + 40 + 8 = 56 px, the width
        // DialogAddButton stored.
        for (int k = 0; k < b.labelLength; ++k) BlitClipped(x + 8 + 8 * k, y, Gfx::div, look.sx + 8, row, 8, 15);
        BlitClipped(x + 8 + 8 * b.labelLength, y, Gfx::div, look.sx + 16, row, 8, 15);
        if (look.bFont) DrawTextSmallB(b.label, x + 8, y + 4, look.colour);
        else DrawTextSmall(b.label, x + 8, y + 4, look.colour);
    }
}

void drawInputs(const Dialog& d, int ox, int oy) {
    for (int i = 0; i < d.inputCount; ++i) {
        const Dialogs::InputItem& in = d.inputs[i];
        const int x = ox + in.x, y = oy + in.y;
        // Underscores mark the places still free, from the cursor to the longest length.
        for (int k = in.cursor; k < in.maxLength; ++k) drawText("_", x + 8 * k, y, in.colour);
        if (in.masked) {
            for (int k = 0; k < in.cursor; ++k) drawText("*", x + 8 * k, y, in.colour);
        } else {
            drawText(in.text, x, y, in.colour);
        }
        if (d.cursorVisible && d.focusedInput != -1 && in.showsCursor) drawText("#", x + 8 * in.cursor, y, in.colour);
    }
}

void drawDialog(Dialog& d) {
    // The factor turns the offset into motion. Opening goes from -700 to -595 and on toward 0;
    // closing goes from -5 to -6 and on, passing -750 in the 28th drawn frame. Tiled dialogs stay
    // at 0.
    d.slideOffset *= d.slideFactor;
    // Only a closing dialog gets this far, as opening starts at -700 and shrinks. The slot becomes
    // free here, not when the close was asked for.
    if (d.slideOffset < -750.0f) {
        d.open = 0;
        d.active = 0;
        emptyLists(d, true);
        return;
    }
    // Multiplying by 0.85 only creeps toward zero, so a small rest is cut off to end the slide.
    if (d.slideOffset > -0.1f && d.slideOffset < 0.1f) d.slideOffset = 0.0f;
    if (d.x == Dialogs::kCentred) d.x = 400 - d.width / 2;
    if (d.y == Dialogs::kCentred) d.y = 300 - d.height / 2;
    const int ox = d.x + int(d.slideOffset), oy = d.y;
    if (d.style == Dialogs::Style::Tiled) drawTiledFrame(ox, oy, d.width, d.height);
    else if (d.style == Dialogs::Style::Sliding) drawSlidingFrame(d);
    for (int i = 0; i < d.textCount; ++i) {
        const Dialogs::TextItem& t = d.texts[i];
        const int x = t.x == Dialogs::kCentred ? d.width / 2 - 4 * int(std::strlen(t.text)) : t.x;
        drawText(t.text, ox + x, oy + t.y, t.colour);
    }
    drawButtons(d, ox, oy);
    drawInputs(d, ox, oy);
    // Counting from 25 to below zero takes 26 drawn frames, so the cursor changes that often.
    d.cursorBlinkTimer -= 1.0f;
    if (d.cursorBlinkTimer < 0.0f) {
        d.cursorBlinkTimer = 25.0f;
        d.cursorVisible = !d.cursorVisible;
    }
    // Empties the layers before the next dialog is queued, so a dialog in a higher slot covers
    // those below it with its frame and its text alike.
    FlushStretchLayer();
    FlushBlitLayer();
    FlushSpriteLayer();
    FlushRotatedLowLayer();
    FlushSpriteIntLayer();
    FlushRotatedLayer();
    FlushBlitTopLayer();
}

}  // namespace

// Unlike openSlot it gives closed slots too, so the reader has to look at open.
const Dialog* Dialogs::slot(int dialog) {
    if (dialog < 0 || dialog >= kSlots) return nullptr;
    return &gDialogs[dialog];
}

// Takes the lowest free slot, or returns -1 when none is free. A dialog still sliding out keeps
// its slot until it has left the screen.
int DialogCreate(int x, int y, int w, int h, int style) {
    for (int s = 0; s < Dialogs::kSlots; ++s) {
        Dialog& d = gDialogs[s];
        if (d.open) continue;
        PlaySampleEx(Sfx::maximize, 30000, 200, 0.0f);
        d.open = d.active = 1;
        d.x = x;
        d.y = y;
        d.width = w;
        d.height = h;
        d.style = style;
        emptyLists(d, true);
        // No default button and no focus yet; without a focused input the keys move the button
        // selection.
        d.defaultButton = -1;
        d.focusedInput = -1;
        d.cursorBlinkTimer = 25.0f;
        d.cursorVisible = 0;
        d.slideOffset = style == Dialogs::Style::Sliding ? -700.0f : 0.0f;
        d.slideFactor = style == Dialogs::Style::Sliding ? 0.85f : 0.0f;
        return s;
    }
    return -1;
}

void DialogAddText(int x, int y, int dialog, const char* text, int colour) {
    Dialog* d = openSlot(dialog);
    // A text beyond the limit is dropped without notice, as are buttons and inputs in the calls
    // below.
    if (!d || d->textCount >= Dialogs::kMaxTexts) return;
    Dialogs::TextItem& t = d->texts[d->textCount++];
    t.x = x;
    t.y = y;
    copyText(t.text, sizeof t.text, text);
    t.colour = colour;
}

void DialogSetText(int dialog, int item, const char* text) {
    Dialog* d = openSlot(dialog);
    if (!d || item < 0 || item >= d->textCount) return;
    copyText(d->texts[item].text, sizeof d->texts[item].text, text);
}

void DialogAddButton(int x, int y, int dialog, int id, const char* label, int style) {
    Dialog* d = openSlot(dialog);
    if (!d || d->buttonCount >= Dialogs::kMaxButtons) return;
    Dialogs::ButtonItem& b = d->buttons[d->buttonCount];
    b.hovered = b.selected = 0;
    b.x = x;
    b.y = y;
    copyText(b.label, sizeof b.label, label);
    // Measured after the copy, so a label that was cut short still gets a matching width.
    b.labelLength = int(std::strlen(b.label));
    b.width = 8 * b.labelLength + 16;
    b.height = 15;
    // An id of -1 means the button's place in the list, so the first one added gets 0.
    b.id = id == -1 ? d->buttonCount : id;
    b.style = style;
    d->buttonCount += 1;
}

void DialogAddInput(int x, int y, int dialog, int maxLength, bool masked, int colour, bool showsCursor) {
    Dialog* d = openSlot(dialog);
    if (!d || d->inputCount >= Dialogs::kMaxInputs) return;
    Dialogs::InputItem& in = d->inputs[d->inputCount];
    in.x = x;
    in.y = y;
    // Kept between 0 and the limit, because typeKey trusts this value when it writes.
    in.maxLength = maxLength < 0 ? 0 : (maxLength > Dialogs::kMaxInputLength ? Dialogs::kMaxInputLength : maxLength);
    in.cursor = 0;
    in.masked = masked;
    in.showsCursor = showsCursor;
    std::memset(in.text, 0, sizeof in.text);
    in.colour = colour;
    in.digitsOnly = 0;
    // The first input added takes the focus, and with it the dialog switches from button selection
    // to typing.
    if (d->focusedInput == -1) d->focusedInput = d->inputCount;
    d->inputCount += 1;
}

void DialogInputDigitsOnly(int dialog, int input) {
    Dialog* d = openSlot(dialog);
    if (!d || input < 0 || input >= d->inputCount) return;
    d->inputs[input].digitsOnly = 1;
}

// Works by the input count, so a closed dialog, whose lists are emptied, gives an empty text. The
// pointer leads into the slot itself and shows later typing; copy it to keep it.
const char* DialogInputText(int dialog, int input) {
    if (dialog < 0 || dialog >= Dialogs::kSlots) return "";
    const Dialog& d = gDialogs[dialog];
    if (input < 0 || input >= d.inputCount) return "";
    return d.inputs[input].text;
}

void DialogClearInput(int dialog, int input) {
    if (dialog < 0 || dialog >= Dialogs::kSlots) return;
    Dialog& d = gDialogs[dialog];
    if (input < 0 || input >= d.inputCount) return;
    std::memset(d.inputs[input].text, 0, sizeof d.inputs[input].text);
    // Goes back together with the text, as the cursor is also the text's length.
    d.inputs[input].cursor = 0;
}

void DialogSetDefaultButton(int dialog, int id) {
    // Has no effect before a button has been added, so the buttons come first.
    if (dialog < 0 || dialog >= Dialogs::kSlots || gDialogs[dialog].buttonCount == 0) return;
    gDialogs[dialog].defaultButton = id;
}

void DialogSelectButton(int dialog, int id) {
    if (dialog < 0 || dialog >= Dialogs::kSlots) return;
    Dialog& d = gDialogs[dialog];
    for (int i = 0; i < d.buttonCount; ++i)
        if (d.buttons[i].id == id) d.buttons[i].selected = 1;
}

void DialogClearSelection() {
    for (Dialog& d : gDialogs)
        for (int i = 0; i < d.buttonCount; ++i) d.buttons[i].selected = 0;
}

// The mouse steps run in this order because each uses what the one before left: a press, its
// release, then the click it made. The keys come last and go to one dialog only.
void DialogInput() {
    hoverMarks();
    takePress();
    takeRelease();
    closeButtons();
    for (int s = 0; s < Dialogs::kSlots; ++s) {
        // The lowest open slot with a focused input takes all the typing, and the button selection
        // is then left out.
        if (gDialogs[s].open && gDialogs[s].focusedInput != -1) {
            textMode(s);
            return;
        }
    }
    selectionMode();
}

bool DialogIsOpen() {
    for (const Dialog& d : gDialogs)
        if (d.open) return true;
    return false;
}

bool DialogHasInputFocus() {
    for (const Dialog& d : gDialogs)
        if (d.open && d.focusedInput != -1) return true;
    return false;
}

void DialogDrawAll() {
    // Drawn from the lowest slot up, so the highest lies on top; the mouse searches from the top
    // down to match.
    for (Dialog& d : gDialogs)
        if (d.open) drawDialog(d);
}

void DialogClose(int dialog) {
    Dialog* d = openSlot(dialog);
    if (!d) return;
    // A sliding dialog stays open, with its lists, until drawDialog has moved it off. The offset
    // starts at -5 because growing by 1.2 from 0 would never move it.
    if (d->style == Dialogs::Style::Sliding) {
        d->slideOffset = -5.0f;
        d->slideFactor = 1.2f;
        return;
    }
    d->open = d->active = 0;
    emptyLists(*d, true);
}

void DialogCloseAll() {
    for (Dialog& d : gDialogs) {
        if (!d.open) continue;
        d.active = 0;
        if (d.style == Dialogs::Style::Sliding) {
            // Unlike DialogClose, this takes away buttons and inputs at once, so nothing can be
            // clicked or typed while only the texts slide out.
            emptyLists(d, false);
            d.slideOffset = -5.0f;
            d.slideFactor = 1.2f;
        } else {
            d.open = 0;
            emptyLists(d, true);
        }
    }
}

void DialogMouseReleased() { }

void PlayDialogClose() { PlaySampleEx(Sfx::minimize, -1, 200, 0.0f); }

void DialogResetAll() {
    for (Dialog& d : gDialogs) {
        // Closes at once, without sound or slide, sliding dialogs included.
        d.open = d.active = 0;
        emptyLists(d, true);
    }
    Dialogs::clickedDialog = Dialogs::clickedButton = -1;
    Dialogs::pressOverDialog = false;
    forgetPress();
    // Disarmed, so a key held across the reset must be let go before it acts.
    gBackspaceLatch = gTabLatch = gReturnLatch = gUpLatch = gDownLatch = false;
}
