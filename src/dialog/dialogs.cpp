// The dialog slots: opening, filling, changing and closing them. All storage
// is the one static table; nothing here allocates.
#include "dialog/dialogs.h"

#include "audio/sfx.h"
#include "dialog/dialog_slots.h"
#include "dialog/typing.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

namespace Dialogs {
// Both stay set from frame to frame until a reader puts them back to -1 or later input overwrites
// them, so a screen that acts on a click has to clear them or it would act again.
int clickedDialog = -1;
int clickedButton = -1;
bool pressOverDialog = false;

void openSound() { PlaySampleEx(Sfx::maximize, 30000, 200, 0.0f); }
void clickSound() { PlaySampleEx(Sfx::buttonClick, -1, 150, 0.0f); }
void closeSound() { PlaySampleEx(Sfx::minimize, -1, 200, 0.0f); }
void keySound() { PlayMenuClick(); }
}  // namespace Dialogs

int milestonesReached = 0;
int milestonesOpen = 0;
int milestoneNextX = 0;

using Dialogs::Dialog;

namespace {

Dialog gDialogs[Dialogs::kSlots];

// Filled by position, so the order must follow the members of PlatformHooks: scale, link, zoom
// begin, zoom end, text input.
const Dialogs::PlatformHooks kPlatform = {
    Platform::dialogButtonScale, Platform::openUrl,       Platform::beginItemZoom,
    Platform::endItemZoom,       Platform::wantTextInput,
};
Dialogs::PlatformHooks gHooks = kPlatform;

// For operations that need a dialog in use. The range is tested before the table is indexed, and a
// dialog sliding out still passes because its open flag is set.
Dialog* openSlot(int dialog) {
    if (dialog < 0 || dialog >= Dialogs::kSlots || !gDialogs[dialog].open) return nullptr;
    return &gDialogs[dialog];
}

// For operations that may also meet a closed slot; there the item counts are zero after a close,
// so index checks refuse it by themselves.
Dialog* anySlot(int dialog) {
    if (dialog < 0 || dialog >= Dialogs::kSlots) return nullptr;
    return &gDialogs[dialog];
}

// Copies at most `capacity - 1` characters and always terminates.
int copyText(char* to, int capacity, const char* from) {
    // A null text is stored as an empty one. The capacity must be at least 1, or the subtraction
    // below would wrap; a 60-character label for the 52-byte button buffer keeps 51 characters and
    // returns 51.
    if (!from) from = "";
    size_t n = std::strlen(from);
    if (n > size_t(capacity - 1)) n = size_t(capacity - 1);
    std::memcpy(to, from, n);
    to[n] = 0;
    return int(n);
}

// Clears counts and typed text but leaves the default button and the focus alone, so a caller that
// reuses the dialog resets those two itself. With texts false the lines remain to be drawn during
// a slide out.
void emptyLists(Dialog& d, bool texts) {
    if (texts) d.textCount = 0;
    d.linkCount = 0;
    d.buttonCount = 0;
    d.imageCount = 0;
    d.inputCount = 0;
    d.milestoneCount = 0;
    d.stretchCount = 0;
    d.medalCount = 0;
    Dialogs::wipeInputs(d);
}

// The factor doubles as the state: closing() takes anything above 1 as sliding out, while the
// slide in starts at 0.85. Changing either value across 1 would change who gets the keyboard.
void startSlideOut(Dialog& d) {
    d.slideOffset = -5.0f;
    d.slideFactor = 1.2f;
}

// A dialog coming or going hands the keyboard to another owner: what is held
// then was meant for the one before.
void keyboardChangesHands() { Platform::markHeldKeysUsed(); }

// Whole-record bounds for one operation on an existing item.
bool inRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// ---- shared with the input and the drawing ----

Dialog& Dialogs::table(int slot) { return gDialogs[slot]; }

const Dialogs::PlatformHooks& Dialogs::hooks() { return gHooks; }

// The struct is copied, so the caller's own may go away afterwards.
void Dialogs::setPlatformHooks(const PlatformHooks* hooks) { gHooks = hooks ? *hooks : kPlatform; }

bool Dialogs::closing(const Dialog& d) {
    return d.open && d.style == Style::Sliding && d.slideFactor > 1.0f;
}

// The upper bound matters because DialogCloseAll and DialogClose empty the inputs without
// resetting the focus; a stale index then fails here instead of reaching an input that is gone.
bool Dialogs::typesKeys(const Dialog& d) {
    return d.open && !closing(d) && d.focusedInput >= 0 && d.focusedInput < d.inputCount;
}

int Dialogs::resolvedX(const Dialog& d) { return d.x == kCentred ? 400 - d.width / 2 : d.x; }
int Dialogs::resolvedY(const Dialog& d) { return d.y == kCentred ? 300 - d.height / 2 : d.y; }

// Half the button's width is 4 x labelLength + 8, so this centres it. In a dialog 200 wide, a
// 2-letter button is 32 wide and starts at 100 - 8 - 8 = 84, with its middle at 100.
int Dialogs::buttonX(const Dialog& d, const ButtonItem& b) {
    return b.x == kCentred ? d.width / 2 - 4 * b.labelLength - 8 : b.x;
}

// Finds the largest factor, up to the scale asked for, at which the button grown about its centre
// stays 4 pixels inside the dialog's left and right edges and clear of its neighbours. The result
// can fall below 1 when buttons sit close, which callers treat as no zoom.
float Dialogs::buttonZoom(const Dialog& d, int i, float scale) {
    if (scale <= 1.0f) return 1.0f;
    const ButtonItem& bi = d.buttons[i];
    const float halfW = bi.width / 2.0f;
    const float cx = float(buttonX(d, bi)) + halfW;
    float f = std::min(scale, std::min(cx - 4.0f, float(d.width) - 4.0f - cx) / halfW);
    for (int j = 0; j < d.buttonCount; ++j) {
        if (j == i) continue;
        const ButtonItem& bj = d.buttons[j];
        const float dx = std::abs(float(buttonX(d, bj)) + bj.width / 2.0f - cx) - 2.0f;
        const float dy = std::abs(float(bj.y - bi.y) + (bj.height - bi.height) / 2.0f) - 2.0f;
        // Two boxes that both grow by f stay apart if they are clear on one axis, hence the larger
        // of the two ratios. Two 32-wide buttons in one row with centres 40 apart give (40 - 2) /
        // 32 = 1.1875 across and a negative value down, so f is held to 1.1875.
        f = std::min(f, std::max(dx / ((bi.width + bj.width) / 2.0f),
                                 dy / ((bi.height + bj.height) / 2.0f)));
    }
    return f;
}

void Dialogs::wipeInputs(Dialog& d) {
    // Goes over the whole array, not up to inputCount, because emptyLists has already set that
    // count to zero.
    for (InputItem& in : d.inputs) {
        std::memset(in.text, 0, sizeof in.text);
        in.cursor = 0;
    }
}

const Dialog* Dialogs::slot(int dialog) { return anySlot(dialog); }

// ---- operations ----

int DialogCreate(int x, int y, int w, int h, int style) {
    // The lowest free slot wins. A dialog sliding out is still open, so its slot is not reused
    // until that flag clears. The slot also decides priority: the mouse and the button selection
    // search from the highest slot down.
    for (int s = 0; s < Dialogs::kSlots; ++s) {
        Dialog& d = gDialogs[s];
        if (d.open) continue;
        keyboardChangesHands();
        Dialogs::openSound();
        d.open = d.active = 1;
        d.x = x;
        d.y = y;
        d.width = w;
        d.height = h;
        d.style = style;
        emptyLists(d, true);
        d.defaultButton = -1;
        // With -1 here, the first input added takes the focus.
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
    if (!d || d->textCount >= Dialogs::kMaxTexts) return;
    Dialogs::TextItem& t = d->texts[d->textCount++];
    t.x = x;
    t.y = y;
    copyText(t.text, sizeof t.text, text);
    t.colour = colour;
}

void DialogSetText(int dialog, int item, const char* text) {
    Dialog* d = openSlot(dialog);
    if (!d || !inRange(item, d->textCount)) return;
    copyText(d->texts[item].text, sizeof d->texts[item].text, text);
}

void DialogAddLink(int x, int y, int dialog, int id, const char* label, const char* url, int colour,
                   int hoverColour) {
    Dialog* d = openSlot(dialog);
    if (!d || d->linkCount >= Dialogs::kMaxLinks) return;
    Dialogs::LinkItem& l = d->links[d->linkCount];
    l.x = x;
    l.y = y;
    copyText(l.label, sizeof l.label, label);
    copyText(l.url, sizeof l.url, url);
    l.colour = colour;
    l.hoverColour = hoverColour;
    l.hovered = 0;
    // An id of -1 means the item's own index, so the third link added gets id 2. The count is
    // raised only afterwards, or the ids would start at 1.
    l.id = id == -1 ? d->linkCount : id;
    d->linkCount += 1;
}

void DialogAddButton(int x, int y, int dialog, int id, const char* label, int style) {
    Dialog* d = openSlot(dialog);
    if (!d || d->buttonCount >= Dialogs::kMaxButtons) return;
    Dialogs::ButtonItem& b = d->buttons[d->buttonCount];
    // Slots are reused without clearing their items, so marks left by an earlier dialog must go.
    b.hovered = b.selected = 0;
    b.x = x;
    b.y = y;
    // The length after any cut, so the width fits the label as stored.
    b.labelLength = copyText(b.label, sizeof b.label, label);
    b.width = 8 * b.labelLength + 16;
    b.height = 15;
    b.id = id == -1 ? d->buttonCount : id;
    b.style = style;
    d->buttonCount += 1;
}

void DialogAddImage(int x, int y, int w, int h, int dialog, Graphic* picture) {
    Dialog* d = openSlot(dialog);
    if (!d || d->imageCount >= Dialogs::kMaxImages) return;
    // Only the pointer is kept; the picture must outlive its use in the dialog.
    d->images[d->imageCount++] = {x, y, w, h, picture};
}

void DialogAddInput(int x, int y, int dialog, int maxLength, bool masked, int colour,
                    bool showsCursor) {
    Dialog* d = openSlot(dialog);
    if (!d || d->inputCount >= Dialogs::kMaxInputs) return;
    Dialogs::InputItem& in = d->inputs[d->inputCount];
    in.x = x;
    in.y = y;
    // The limit of 261 leaves one byte of the 262 for the terminator that typing writes after each
    // character.
    in.maxLength = std::clamp(maxLength, 0, Dialogs::kMaxInputLength);
    in.cursor = 0;
    in.masked = masked;
    in.showsCursor = showsCursor;
    std::memset(in.text, 0, sizeof in.text);
    in.colour = colour;
    // Reset on each add, so DialogInputDigitsOnly has to be called after the input exists.
    in.digitsOnly = 0;
    if (d->focusedInput == -1) d->focusedInput = d->inputCount;
    d->inputCount += 1;
}

void DialogInputDigitsOnly(int dialog, int input) {
    Dialog* d = openSlot(dialog);
    if (!d || !inRange(input, d->inputCount)) return;
    d->inputs[input].digitsOnly = 1;
}

void DialogAddMilestone(int x, int y, int dialog, bool lit, const char* tooltip, bool hasTooltip) {
    Dialog* d = openSlot(dialog);
    if (!d || d->milestoneCount >= Dialogs::kMaxMilestones) return;
    Dialogs::MilestoneItem& m = d->milestones[d->milestoneCount++];
    m.x = x;
    m.y = y;
    m.width = 8;
    m.height = 11;
    m.lit = lit;
    m.tooltipShown = 0;
    m.hasTooltip = hasTooltip;
    copyText(m.tooltip, sizeof m.tooltip, tooltip);
    // Reached only when the marker was really added, so a full list or closed dialog leaves the
    // counters alone.
    if (lit)
        milestonesReached += 1;
    else
        milestonesOpen += 1;
    milestoneNextX = x + 8;
}

// Leaves one pixel between markers: one added at x 20 is 8 wide, milestoneNextX becomes 28 and the
// next goes at 29. The value is shared by all dialogs.
int DialogNextMilestoneX() { return milestoneNextX + 1; }

void DialogAddStretch(int dstX, int dstY, int dstW, int dstH, int srcX, int srcY, int srcW,
                      int srcH, int dialog, Graphic* picture) {
    Dialog* d = openSlot(dialog);
    if (!d || d->stretchCount >= Dialogs::kMaxStretches) return;
    d->stretches[d->stretchCount++] = {dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, picture};
}

void DialogAddMedal(int x, int y, int srcX, int srcY, int w, int h, const char* tooltip,
                    int dialog) {
    Dialog* d = openSlot(dialog);
    if (!d || d->medalCount >= Dialogs::kMaxMedals) return;
    Dialogs::MedalItem& m = d->medals[d->medalCount++];
    m.tooltipShown = 0;
    m.x = x;
    m.y = y;
    m.srcX = srcX;
    m.srcY = srcY;
    m.width = w;
    m.height = h;
    copyText(m.tooltip, sizeof m.tooltip, tooltip);
}

void DialogSetDefaultButton(int dialog, int id) {
    Dialog* d = anySlot(dialog);
    // Add the buttons first: without one the call is ignored. The id itself is not compared with
    // theirs.
    if (!d || d->buttonCount == 0) return;
    d->defaultButton = id;
}

// Adds a mark without removing others. Return and the arrow keys go by the last marked button in
// the list, so call DialogClearSelection first when the choice should be single.
void DialogSelectButton(int dialog, int id) {
    Dialog* d = anySlot(dialog);
    if (!d) return;
    for (int i = 0; i < d->buttonCount; ++i)
        if (d->buttons[i].id == id) d->buttons[i].selected = 1;
}

void DialogClearSelection() {
    for (Dialog& d : gDialogs)
        for (int i = 0; i < d.buttonCount; ++i) d.buttons[i].selected = 0;
}

const char* DialogInputText(int dialog, int input) {
    const Dialog* d = anySlot(dialog);
    if (!d || !inRange(input, d->inputCount)) return "";
    // Points into the slot table, so the text changes with typing and is wiped by a refill or by
    // the slot's next use; copy what must last.
    return d->inputs[input].text;
}

void DialogClearInput(int dialog, int input) {
    Dialog* d = anySlot(dialog);
    if (!d || !inRange(input, d->inputCount)) return;
    std::memset(d->inputs[input].text, 0, sizeof d->inputs[input].text);
    // The cursor has to go back with the text, or the next character would land behind a
    // terminator and not be seen.
    d->inputs[input].cursor = 0;
}

bool DialogIsOpen() {
    for (const Dialog& d : gDialogs)
        if (d.open) return true;
    return false;
}

// A dialog sliding out keeps its focus mark but no longer takes keys, so the
// screens' hotkeys come back the moment it closes.
bool DialogHasInputFocus() {
    for (const Dialog& d : gDialogs)
        if (Dialogs::typesKeys(d)) return true;
    return false;
}

bool DialogBounds(int& x, int& y, int& w, int& h) {
    bool any = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const Dialog& d : gDialogs) {
        if (!d.open) continue;
        const int dx = Dialogs::resolvedX(d), dy = Dialogs::resolvedY(d);
        // The first open dialog sets the box outright; starting from the zeros would stretch it to
        // the screen's corner. Spans 100 to 300 and 250 to 500 give x 100 and width 400.
        if (!any) {
            left = dx, top = dy, right = dx + d.width, bottom = dy + d.height;
        } else {
            left = std::min(left, dx);
            top = std::min(top, dy);
            right = std::max(right, dx + d.width);
            bottom = std::max(bottom, dy + d.height);
        }
        any = true;
    }
    x = left;
    y = top;
    w = right - left;
    h = bottom - top;
    return any && w > 0 && h > 0;
}

// Keeps the slot, position, width, style and slide state. A dialog centred vertically moves, since
// its top is worked out from the new height.
void DialogRefill(int dialog, int height) {
    Dialog* d = openSlot(dialog);
    if (!d) return;
    emptyLists(*d, true);
    d->defaultButton = -1;
    d->focusedInput = -1;
    d->height = height;
}

void DialogClose(int dialog) {
    Dialog* d = openSlot(dialog);
    if (!d) return;
    // A repeated close during the slide must not mark keys again, as they may already be meant for
    // the next owner.
    if (!Dialogs::closing(*d)) keyboardChangesHands();
    if (d->style == Dialogs::Style::Sliding) {
        // Stays open, active and filled while it slides: an OK may still read it.
        startSlideOut(*d);
        return;
    }
    d->open = d->active = 0;
    emptyLists(*d, true);
}

void DialogCloseAll() {
    for (Dialog& d : gDialogs) {
        if (!d.open) continue;
        // Must be asked before startSlideOut, which makes closing() true.
        if (!Dialogs::closing(d)) keyboardChangesHands();
        // Unlike DialogClose, this stops clicks from being reported while the window slides, and
        // the inputs are wiped at once.
        d.active = 0;
        if (d.style == Dialogs::Style::Sliding) {
            emptyLists(d, false);  // the texts slide out alone
            startSlideOut(d);
        } else {
            d.open = 0;
            emptyLists(d, true);
        }
    }
}

void DialogDeactivateAll() {
    // The dialogs stay open; takeRelease passes over them, so clicks on them report nothing.
    for (Dialog& d : gDialogs) d.active = 0;
}

void PlayDialogClose() { Dialogs::closeSound(); }

// Drops dialogs at once, with no slide, sound or marking of held keys. Platform hooks stay as they
// were set.
void DialogResetAll() {
    for (Dialog& d : gDialogs) {
        d.open = d.active = 0;
        emptyLists(d, true);
        d.focusedInput = d.defaultButton = -1;
    }
    Dialogs::clickedDialog = Dialogs::clickedButton = -1;
    Dialogs::pressOverDialog = false;
    milestonesReached = milestonesOpen = milestoneNextX = 0;
    Dialogs::resetInput();
    ResetTypeLatches();
}
