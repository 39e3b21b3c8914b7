#pragma once
// The dialog system: ten dialog slots with text, button and input items.
// A dialog's id is its slot; every operation ignores ids outside 0..9.
// Coordinates of -5000 centre a dialog or an item. Screens poll
// Dialogs::clickedButton after DialogInput and set it back to -1 when they
// act on it.
#include <cstdint>

namespace Dialogs {

inline constexpr int kSlots = 10;
inline constexpr int kCentred = -5000;
inline constexpr int kMaxTexts = 51;
inline constexpr int kMaxButtons = 41;
inline constexpr int kMaxInputs = 31;
inline constexpr int kMaxInputLength = 261;
// Buttons with these ids close their dialog themselves and are never reported.
inline constexpr int kCloseButton = 255;
inline constexpr int kCloseButtonAlt = 2550;

namespace Style {
inline constexpr int Tiled = 1;     // tiled frame, no animation
inline constexpr int Sliding = 2;   // framed window that slides in and out
}  // namespace Style

struct TextItem {
    int32_t x;              // -5000 centres the line in the dialog at each draw
    int32_t y;
    char text[256];
    int32_t colour;         // up to 4 the small font's rows, above 4 the B font's
};

struct ButtonItem {
    uint8_t hovered;
    uint8_t selected;       // keyboard selection mark
    int32_t x;              // -5000 centres; resolved and stored at the first draw
    int32_t y;
    int32_t width;          // 8 x labelLength + 16
    int32_t height;         // 15
    int32_t labelLength;
    int32_t id;
    char label[52];
    int32_t style;          // 1, 2, 3, 5, 6, 7 are drawn
};

struct InputItem {
    int32_t x;
    int32_t y;
    int32_t maxLength;      // at most 261
    int32_t cursor;         // characters typed
    uint8_t masked;         // shown as stars
    uint8_t showsCursor;
    char text[262];
    int32_t colour;
    uint8_t digitsOnly;
};

struct Dialog {
    uint8_t open;           // in use; stays set while a closing slide plays
    uint8_t active;         // clicks on its buttons are reported
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t style;
    float slideOffset;
    float slideFactor;
    TextItem texts[kMaxTexts];
    int32_t textCount;
    ButtonItem buttons[kMaxButtons];
    int32_t buttonCount;
    InputItem inputs[kMaxInputs];
    int32_t inputCount;
    int32_t defaultButton;  // what Return reports with nothing selected; -1 none
    int32_t focusedInput;   // -1 none
    float cursorBlinkTimer;
    uint8_t cursorVisible;
};

// Read access for the drawing code and the tests; null outside 0..9.
const Dialog* slot(int dialog);

extern int clickedDialog;     // -1 when none this frame
extern int clickedButton;
extern bool pressOverDialog;  // the current press landed inside an open dialog

}  // namespace Dialogs

int DialogCreate(int x, int y, int w, int h, int style);   // -1 when no slot is free
void DialogAddText(int x, int y, int dialog, const char* text, int colour);
void DialogSetText(int dialog, int item, const char* text);
void DialogAddButton(int x, int y, int dialog, int id, const char* label, int style);
void DialogAddInput(int x, int y, int dialog, int maxLength, bool masked, int colour, bool showsCursor);
void DialogInputDigitsOnly(int dialog, int input);
const char* DialogInputText(int dialog, int input);        // "" when out of range
void DialogClearInput(int dialog, int input);
void DialogSetDefaultButton(int dialog, int id);
void DialogSelectButton(int dialog, int id);
void DialogClearSelection();
void DialogInput();
bool DialogIsOpen();
bool DialogHasInputFocus();
void DialogDrawAll();
void DialogClose(int dialog);
void DialogCloseAll();
void DialogMouseReleased();
void PlayDialogClose();
// Every slot free and every latch as at program start (tests, edition switch).
void DialogResetAll();
