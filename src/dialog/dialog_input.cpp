// Dialog input, once per frame: hover marks and held tooltips, clicks as a
// press and a release on the same button, the close buttons, links, and the
// keyboard, which goes either to a focused text input or to the keyboard
// selection among the buttons of the top dialog.
#include "dialog/dialogs.h"

#include "game/game.h"
#include "dialog/dialog_slots.h"
#include "dialog/typing.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "platform/ascii.h"

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <cstring>
#include <string>

using Dialogs::Dialog;

namespace {

int gPressedDialog = -1;
int gPressedButton = -1;
int gPressedLink = -1;
int gClickedLink = -1;
bool gHoldingMilestone = false;
bool gHoldingMedal = false;
bool gBackspaceLatch = false, gTabLatch = false, gReturnLatch = false, gUpLatch = false,
     gDownLatch = false;

struct Point {
    int x, y;
};

Point mouse() { return {Game::mouseX, Game::mouseY}; }

bool contains(const Dialog& d, Point p) {
    const int x = Dialogs::resolvedX(d), y = Dialogs::resolvedY(d);
    return x < p.x && p.x < x + d.width && y < p.y && p.y < y + d.height;
}

bool within(int left, int top, int w, int h, Point p) {
    return left <= p.x && p.x < left + w && top <= p.y && p.y < top + h;
}

bool onButton(const Dialog& d, int i, Point p) {
    const Dialogs::ButtonItem& b = d.buttons[i];
    float left = float(Dialogs::resolvedX(d) + Dialogs::buttonX(d, b)),
          top = float(Dialogs::resolvedY(d) + b.y);
    float w = float(b.width), h = float(b.height);
    const float f = Dialogs::buttonZoom(d, i, Dialogs::hooks().buttonScale());
    if (f > 1.0f) {
        left -= (f - 1.0f) * w / 2;
        top -= (f - 1.0f) * h / 2;
        w *= f;
        h *= f;
    }
    return left <= float(p.x) && float(p.x) < left + w && top <= float(p.y) && float(p.y) < top + h;
}

bool onLink(const Dialog& d, const Dialogs::LinkItem& l, Point p) {
    return within(Dialogs::resolvedX(d) + l.x, Dialogs::resolvedY(d) + l.y,
                  8 * int(std::strlen(l.label)), 8, p);
}

template <typename Item>
bool onItem(const Dialog& d, const Item& m, Point p) {
    return within(Dialogs::resolvedX(d) + m.x, Dialogs::resolvedY(d) + m.y, m.width, m.height, p);
}

void forgetPress() { gPressedDialog = gPressedButton = gPressedLink = -1; }

// A latch is armed while its key is up: true once per press.
bool fresh(int key, bool& latch) {
    if (!Platform::isKeyDown(key)) {
        latch = true;
        return false;
    }
    if (!latch) return false;
    latch = false;
    return true;
}

// ---- the mouse ----

template <typename Item>
void holdTooltip(Item* items, int count, const Dialog& d, Point p, bool& holding) {
    if (holding) return;
    for (int i = 0; i < count; ++i) items[i].tooltipShown = 0;
    if (!Game::mouseDown) return;
    for (int i = 0; i < count; ++i) {
        if (!onItem(d, items[i], p)) continue;
        items[i].tooltipShown = items[i].tooltip[0] != 0;
        holding = true;
        return;
    }
}

void hoverMarks() {
    if (!Game::mouseActive) return;
    const Point p = mouse();
    for (int s = 0; s < Dialogs::kSlots; ++s) {
        Dialog& d = Dialogs::table(s);
        for (int i = 0; i < d.buttonCount; ++i) d.buttons[i].hovered = 0;
    }
    for (int s = Dialogs::kSlots - 1; s >= 0; --s) {
        Dialog& d = Dialogs::table(s);
        if (!d.open || !contains(d, p)) continue;
        for (int i = 0; i < d.buttonCount; ++i) {
            if (!onButton(d, i, p)) continue;
            d.buttons[i].hovered = 1;
            break;
        }
        bool linkMarked = false;
        for (int i = 0; i < d.linkCount; ++i) {
            d.links[i].hovered = !linkMarked && onLink(d, d.links[i], p);
            linkMarked = linkMarked || d.links[i].hovered;
        }
        holdTooltip(d.milestones, d.milestoneCount, d, p, gHoldingMilestone);
        holdTooltip(d.medals, d.medalCount, d, p, gHoldingMedal);
    }
}

// Every button and link under the pointer takes the press (the last wins).
bool examine(int s, Point p) {
    Dialog& d = Dialogs::table(s);
    bool took = false;
    for (int i = 0; i < d.buttonCount; ++i) {
        if (!onButton(d, i, p)) continue;
        gPressedDialog = s;
        gPressedButton = d.buttons[i].id;
        took = true;
    }
    for (int i = 0; i < d.linkCount; ++i) {
        d.links[i].hovered = onLink(d, d.links[i], p);
        if (!d.links[i].hovered) continue;
        gPressedDialog = s;
        gPressedLink = d.links[i].id;
        took = true;
    }
    if (took) {
        Game::clickTaken = true;
        Game::mouseDown = false;
    }
    return took;
}

// One press is taken once: clickTaken stays set until the button is let go.
// A press on a dialog but on none of its buttons is looked at again next
// frame, so dragging onto a button with the button held takes it there.
void takePress() {
    Dialogs::pressOverDialog = false;
    if (Game::clickTaken || !Game::mouseDown) return;
    Game::demoAt = int(uint32_t(Game::now) + 120000u);
    Game::mouseActive = true;
    Game::mouseIdleFrames = 50;
    gPressedButton = gPressedDialog = -1;
    const Point p = mouse();
    bool examineNext = true;
    for (int s = Dialogs::kSlots - 1; s >= 0; --s) {
        const Dialog& d = Dialogs::table(s);
        if (!d.open || !contains(d, p) || gHoldingMilestone || gHoldingMedal) continue;
        Dialogs::pressOverDialog = true;
        if (examineNext) examineNext = examine(s, p);
    }
}

void takeRelease() {
    if (!Game::mouseUp) return;
    const Point p = mouse();
    for (int s = Dialogs::kSlots - 1; s >= 0 && gPressedDialog != -1; --s) {
        Dialog& d = Dialogs::table(s);
        if (!d.open || !d.active || !contains(d, p)) continue;
        for (int i = 0; i < d.buttonCount; ++i) {
            if (!onButton(d, i, p)) continue;
            if (s == gPressedDialog && d.buttons[i].id == gPressedButton) {
                Dialogs::clickedDialog = s;
                Dialogs::clickedButton = d.buttons[i].id;
                Dialogs::clickSound();
            } else {
                Dialogs::clickedDialog = Dialogs::clickedButton = -1;
            }
        }
        for (int i = 0; i < d.linkCount; ++i) {
            d.links[i].hovered = onLink(d, d.links[i], p);
            if (!d.links[i].hovered) continue;
            const bool same = s == gPressedDialog && d.links[i].id == gPressedLink;
            Dialogs::clickedDialog = same ? s : -1;
            gClickedLink = same ? d.links[i].id : -1;
        }
    }
    forgetPress();
}

// Only web pages and mail open from a dialog: any other scheme (a file, a
// program, a custom handler) would let a link's text decide what runs.
bool safeAddress(const char* url) {
    const std::string address(url);
    return Ascii::equalsNoCase(address.substr(0, 6), "https:") ||
           Ascii::equalsNoCase(address.substr(0, 7), "mailto:");
}

void openLinks(const Dialog& d, int id) {
    for (int i = 0; i < d.linkCount; ++i) {
        if (d.links[i].id != id) continue;
        if (!safeAddress(d.links[i].url)) {
            SDL_Log("dialogs: link refused, only https and mailto addresses open: %.80s",
                    d.links[i].url);
            continue;
        }
        Dialogs::hooks().openUrl(d.links[i].url);
    }
}

// Close buttons act here; a clicked link opens here. True when a link was
// clicked, which ends the frame's input.
bool reservedIds() {
    if (Dialogs::clickedButton == Dialogs::kCloseButton ||
        Dialogs::clickedButton == Dialogs::kCloseButtonAlt) {
        Dialogs::closeSound();
        DialogClose(Dialogs::clickedDialog);
        Dialogs::clickedDialog = Dialogs::clickedButton = -1;
        return false;
    }
    if (Dialogs::clickedDialog == -1 || gClickedLink == -1) return false;
    if (Dialogs::clickedDialog >= 0 && Dialogs::clickedDialog < Dialogs::kSlots)
        openLinks(Dialogs::table(Dialogs::clickedDialog), gClickedLink);
    Dialogs::clickedDialog = gClickedLink = -1;
    return true;
}

// ---- the keyboard ----

// The dialog that types: the lowest with a focused input. A dialog sliding
// out is passed over, so that a dialog opened in its place takes the keys at
// once and a Return cannot answer for the one that is going.
int typingSlot() {
    for (int s = 0; s < Dialogs::kSlots; ++s)
        if (Dialogs::typesKeys(Dialogs::table(s))) return s;
    return -1;
}

// The dialog that takes Return, Up and Down: the highest open one, again
// passing over one that slides out.
int selectingSlot() {
    for (int s = Dialogs::kSlots - 1; s >= 0; --s) {
        const Dialog& d = Dialogs::table(s);
        if (d.open && !Dialogs::closing(d)) return s;
    }
    return -1;
}

// Walks the focus down the dialog, wrapping to its topmost input.
void moveFocus(Dialog& d) {
    const int from = d.focusedInput;
    for (int i = 0; i < d.inputCount; ++i) d.inputs[i].showsCursor = 0;
    int next = -1;
    for (int i = 0; i < d.inputCount && next < 0; ++i)
        if (d.inputs[i].y > d.inputs[from].y) next = i;
    if (next < 0)
        for (int i = 0; i < d.inputCount; ++i)
            if (d.inputs[i].y < 10000 && (next < 0 || d.inputs[i].y < d.inputs[next].y)) next = i;
    if (next < 0) return;
    d.focusedInput = next;
    d.inputs[next].showsCursor = 1;
}

bool typesCharacter(int key) {
    return key == LegacyKey::Space || (key >= LegacyKey::A && key <= LegacyKey::Kp9);
}

// One character per key press; while one scanned key is held, the keys
// after it in the scan order are not seen.
void typeKey(Dialogs::InputItem& in) {
    const int k = ScanHeldKey();
    if (k < 0) {
        for (int key = 0; key < LegacyKey::Count; ++key)
            if (typesCharacter(key)) TypeLatch(key) = 1;
        return;
    }
    forgetPress();
    uint8_t& latch = TypeLatch(k);
    if (!latch) return;
    latch = 0;
    Dialogs::keySound();
    const char c = KeyToChar(k);
    if (c == 0 || (c == ' ' && in.cursor == 0)) return;  // a text never starts with a space
    if (in.digitsOnly && (c < '0' || c > '9')) return;
    if (in.cursor >= in.maxLength) return;
    in.text[in.cursor++] = c;
    in.text[in.cursor] = 0;
}

void textMode(int slot) {
    Dialog& d = Dialogs::table(slot);
    Dialogs::InputItem& in = d.inputs[d.focusedInput];
    Dialogs::hooks().wantTextInput(Dialogs::resolvedX(d) + in.x, Dialogs::resolvedY(d) + in.y,
                                   in.maxLength * 8, 16, in.masked != 0);
    bool handled = false;
    if (fresh(LegacyKey::Backspace, gBackspaceLatch)) {
        forgetPress();
        if (in.cursor > 0) {
            in.text[--in.cursor] = 0;
            Dialogs::keySound();
            handled = true;
        }
    }
    const bool tab = Platform::isKeyDown(LegacyKey::Tab) && !Platform::heldKeyDown(LegacyKey::Alt);
    if (!tab) {
        gTabLatch = true;
    } else if (gTabLatch) {
        gTabLatch = false;
        forgetPress();
        Dialogs::keySound();
        handled = true;
        if (d.inputCount >= 2) moveFocus(d);
    }
    if (fresh(LegacyKey::Return, gReturnLatch)) {
        forgetPress();
        Dialogs::keySound();
        if (d.inputCount == 1) {
            Dialogs::clickedDialog = slot;
            Dialogs::clickedButton = d.defaultButton;
        } else {
            moveFocus(d);
        }
        return;
    }
    if (!handled) typeKey(d.inputs[d.focusedInput]);
}

int lastSelected(const Dialog& d) {
    int at = -1;
    for (int i = 0; i < d.buttonCount; ++i)
        if (d.buttons[i].selected) at = i;
    return at;
}

void stepSelection(Dialog& d, int step) {
    Dialogs::keySound();
    if (d.buttonCount < 2) return;
    const int at = lastSelected(d);
    const int next = at < 0 ? 0 : (at + step + d.buttonCount) % d.buttonCount;
    for (int i = 0; i < d.buttonCount; ++i) d.buttons[i].selected = 0;
    d.buttons[next].selected = 1;
}

void selectionMode() {
    const int slot = selectingSlot();
    if (slot < 0) return;
    Dialog& d = Dialogs::table(slot);
    if (fresh(LegacyKey::Return, gReturnLatch)) {
        Dialogs::keySound();
        const int at = lastSelected(d);
        Dialogs::clickedButton = at < 0 ? d.defaultButton : d.buttons[at].id;
        Dialogs::clickedDialog = slot;
    }
    if (fresh(LegacyKey::Up, gUpLatch)) stepSelection(d, -1);
    if (fresh(LegacyKey::Down, gDownLatch)) stepSelection(d, 1);
}

}  // namespace

void DialogInput() {
    hoverMarks();
    takePress();
    takeRelease();
    if (reservedIds()) return;
    const int typing = typingSlot();
    if (typing >= 0)
        textMode(typing);
    else
        selectionMode();
}

void DialogMouseReleased() { gHoldingMilestone = gHoldingMedal = false; }

void Dialogs::resetInput() {
    forgetPress();
    gClickedLink = -1;
    gHoldingMilestone = gHoldingMedal = false;
    gBackspaceLatch = gTabLatch = gReturnLatch = gUpLatch = gDownLatch = false;
}
