#pragma once
// The dialog system: ten dialog slots, each a window with short lists of
// text lines, links, buttons, pictures, text inputs, milestone markers,
// stretched picture pieces and medals. A dialog's id is its slot; every
// operation ignores ids outside 0..9, and an add to a closed slot or a full
// list does nothing. Coordinates of -5000 centre a dialog or an item.
//
// Screens call DialogInput once per frame, then read Dialogs::clickedButton
// (and clickedDialog); the screen that owns the id acts on it and sets both
// back to -1. The frame driver calls DialogDrawAll while DialogIsOpen.
#include <cstdint>

class Graphic;

namespace Dialogs {

inline constexpr int kSlots = 10;
inline constexpr int kCentred = -5000;
inline constexpr int kMaxTexts = 51;
inline constexpr int kMaxLinks = 11;
inline constexpr int kMaxButtons = 41;
inline constexpr int kMaxImages = 6;
inline constexpr int kMaxInputs = 31;
inline constexpr int kMaxMilestones = 51;
inline constexpr int kMaxStretches = 151;
inline constexpr int kMaxMedals = 11;
inline constexpr int kMaxInputLength = 261;
// Buttons with these ids close their dialog themselves and are never reported.
inline constexpr int kCloseButton = 255;
inline constexpr int kCloseButtonAlt = 2550;

namespace Style {
inline constexpr int Tiled = 1;    // tiled frame, no animation
inline constexpr int Sliding = 2;  // framed window that slides in and out
}  // namespace Style

// Button looks; any other value is not drawn.
namespace ButtonStyle {
inline constexpr int Blue = 1;
inline constexpr int Green = 2;
inline constexpr int Orange = 3;
inline constexpr int Teal = 5;
inline constexpr int Violet = 6;
inline constexpr int Red = 7;
}  // namespace ButtonStyle

struct TextItem {
    int32_t x;  // -5000 centres the line in the dialog at each draw
    int32_t y;
    char text[256];
    int32_t colour;  // up to 4 the small font's rows, above 4 the B font's
};

struct LinkItem {
    int32_t x;
    int32_t y;
    char label[255];
    char url[255];
    int32_t colour;
    int32_t hoverColour;
    uint8_t hovered;
    int32_t id;
};

struct ButtonItem {
    uint8_t hovered;
    uint8_t selected;  // keyboard selection mark
    int32_t x;         // -5000 centres; resolved and stored at the first draw
    int32_t y;
    int32_t width;   // 8 x labelLength + 16
    int32_t height;  // 15
    int32_t labelLength;
    int32_t id;
    char label[52];
    int32_t style;  // ButtonStyle
};

struct ImageItem {
    int32_t x;  // -5000 centres, at draw time only
    int32_t y;
    int32_t width;  // the top-left width x height block is shown
    int32_t height;
    Graphic* picture;
};

struct InputItem {
    int32_t x;
    int32_t y;
    int32_t maxLength;  // at most 261
    int32_t cursor;     // characters typed
    uint8_t masked;     // shown as stars
    uint8_t showsCursor;
    char text[262];
    int32_t colour;
    uint8_t digitsOnly;
};

struct MilestoneItem {
    int32_t x;
    int32_t y;
    int32_t width;   // 8
    int32_t height;  // 11
    uint8_t lit;
    uint8_t tooltipShown;
    uint8_t hasTooltip;
    char tooltip[255];
};

struct StretchItem {
    int32_t dstX, dstY, dstWidth, dstHeight;
    int32_t srcX, srcY, srcWidth, srcHeight;
    Graphic* picture;
};

struct MedalItem {
    uint8_t tooltipShown;
    int32_t x;
    int32_t y;
    int32_t srcX;  // the block of the medal sheet
    int32_t srcY;
    int32_t width;
    int32_t height;
    char tooltip[255];
};

struct Dialog {
    uint8_t open;    // in use; stays set while a closing slide plays
    uint8_t active;  // clicks on its buttons and links are reported
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t style;
    float slideOffset;
    float slideFactor;
    TextItem texts[kMaxTexts];
    int32_t textCount;
    LinkItem links[kMaxLinks];
    int32_t linkCount;
    ButtonItem buttons[kMaxButtons];
    int32_t buttonCount;
    ImageItem images[kMaxImages];
    int32_t imageCount;
    InputItem inputs[kMaxInputs];
    int32_t inputCount;
    MilestoneItem milestones[kMaxMilestones];
    int32_t milestoneCount;
    StretchItem stretches[kMaxStretches];
    int32_t stretchCount;
    MedalItem medals[kMaxMedals];
    int32_t medalCount;
    int32_t defaultButton;  // what Return reports with nothing selected; -1 none
    int32_t focusedInput;   // -1 none
    float cursorBlinkTimer;
    uint8_t cursorVisible;
};

// Read access for screens and tests; null outside 0..9.
const Dialog* slot(int dialog);

extern int clickedDialog;  // -1 when none this frame
extern int clickedButton;
extern bool pressOverDialog;  // the current press landed inside an open dialog

// What the dialogs ask of the platform, replaceable so that tests can watch
// links, zooms and text-input requests. Null restores the platform's own.
struct PlatformHooks {
    float (*buttonScale)();
    void (*openUrl)(const char* url);
    void (*beginZoom)(float x, float y, float factor);
    void (*endZoom)();
    void (*wantTextInput)(int x, int y, int w, int h, bool masked);
};
void setPlatformHooks(const PlatformHooks* hooks);

}  // namespace Dialogs

// Milestone counters: screens zero them, then count what they added.
extern int milestonesReached;
extern int milestonesOpen;
extern int milestoneNextX;  // x of the last milestone added plus 8

// Model.
int DialogCreate(int x, int y, int w, int h, int style);  // -1 when no slot is free
void DialogAddText(int x, int y, int dialog, const char* text, int colour);
void DialogSetText(int dialog, int item, const char* text);
void DialogAddLink(int x, int y, int dialog, int id, const char* label, const char* url, int colour,
                   int hoverColour);
void DialogAddButton(int x, int y, int dialog, int id, const char* label, int style);
void DialogAddImage(int x, int y, int w, int h, int dialog, Graphic* picture);
void DialogAddInput(int x, int y, int dialog, int maxLength, bool masked, int colour,
                    bool showsCursor);
void DialogInputDigitsOnly(int dialog, int input);
void DialogAddMilestone(int x, int y, int dialog, bool lit, const char* tooltip, bool hasTooltip);
int DialogNextMilestoneX();
void DialogAddStretch(int dstX, int dstY, int dstW, int dstH, int srcX, int srcY, int srcW,
                      int srcH, int dialog, Graphic* picture);
void DialogAddMedal(int x, int y, int srcX, int srcY, int w, int h, const char* tooltip,
                    int dialog);
void DialogSetDefaultButton(int dialog, int id);
void DialogSelectButton(int dialog, int id);
void DialogClearSelection();
const char* DialogInputText(int dialog, int input);  // "" when out of range
void DialogClearInput(int dialog, int input);
bool DialogIsOpen();
bool DialogHasInputFocus();
bool DialogBounds(int& x, int& y, int& w, int& h);
void DialogRefill(int dialog, int height);
void DialogClose(int dialog);
void DialogCloseAll();
void DialogDeactivateAll();
void PlayDialogClose();

// Input (once per frame) and drawing (by the frame driver).
void DialogInput();
void DialogMouseReleased();
void DialogDrawAll();

// Every slot free and wiped, every latch and counter as at program start
// (tests, edition switch).
void DialogResetAll();
