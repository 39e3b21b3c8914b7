/*
 * Runs the input settings screen one frame at a time: it draws the lines of both players, reads
 * the keys, then has duplicate bindings removed. The key step has two modes. While browsing, the
 * cursor keys move the line or change the device and Return starts a capture; while capturing, a
 * held key or a fresh joystick button becomes the binding of the selected line. Both modes share
 * the selected line and a set of key latches, which must be refreshed before anything asks for a
 * press. Device queries go through one replaceable table.
 */
#include "frontend/config_input.h"

#include <cstdio>

#include "game/game.h"
#include "game/hint_blink.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "frontend/title_controller.h"
#include "dialog/typing.h"
#include "play/effects.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/key_bindings.h"
#include "resources/layers.h"
#include "resources/settings.h"
#include "resources/text.h"

int selectedLine = 0;

namespace {

// Must stay twice kRows: line / kRows is used as the player number, and only 0 and 1 are valid.
constexpr int kLines = 18;
constexpr int kRows = 9;
constexpr int kRestingCursorColour = 7;  // red, of DrawTextSmallB's colours

// Per row: the keyboard field and the joystick's button field (0: the row
// is an axis on a joystick, or the device row).
struct Row {
    uint32_t key;
    uint32_t button;
    const char* label;
};
constexpr Row kRowTable[kRows] = {
    {Settings::inputDevice, 0, nullptr},
    {Settings::keyLeft, 0, "   MOVE LEFT :                "},
    {Settings::keyRight, 0, "  MOVE RIGHT :                "},
    {Settings::keyUp, 0, "     MOVE UP :                "},
    {Settings::keyDown, 0, "   MOVE DOWN :                "},
    {Settings::keyFire, Settings::buttonFire, " FIRE WEAPON :                "},
    {Settings::keyRocket, Settings::buttonRocket, " FIRE ROCKET :                "},
    {Settings::keyPause, Settings::buttonPause, " PAUSE GAME  :                "},
    {Settings::keyProfile, Settings::buttonProfile, "PROFILE INFO :                "},
};
// Indexed by row - 1 for rows 1 to 4, so left and right share one axis, and up and down the other.
constexpr const char* kAxisNames[4] = {"X AXIS", "X AXIS", "Y AXIS", "Y AXIS"};

// A field left out of this list would stay with its old player after a swap, so it also holds the
// spare key and button that no row shows.
constexpr uint32_t kSwapFields[15] = {
    Settings::inputDevice, Settings::keyFire,      Settings::keyLeft,       Settings::keyRight,
    Settings::keyUp,       Settings::keyDown,      Settings::keyRocket,     Settings::keySpare,
    Settings::buttonFire,  Settings::buttonRocket, Settings::buttonSpare,   Settings::keyPause,
    Settings::keyProfile,  Settings::buttonPause,  Settings::buttonProfile,
};

const ConfigInput::Input kPlatformInput = {Platform::isKeyDown, Platform::joystickCount,
                                           Platform::joystickButtons};
// Never null, because setInput puts the platform's table back for a null replacement; the readers
// call through it unchecked.
const ConfigInput::Input* gInput = &kPlatformInput;

bool gWaitingForKey = false;
// Set once the joystick has been seen with no button down since the capture began, so a button
// already held then is not taken.
bool gButtonsReleased = false;
bool gEscapeWait = false;  // Escape pressed while browsing; leave once it is up

// One latch per key the screen reads: armed while the key is up.
enum LatchKey { kT, kEscape, kUp, kDown, kLeft, kRight, kReturn, kLatchCount };
// Same order as LatchKey, whose values index this table.
constexpr int kLatchKeys[kLatchCount] = {LegacyKey::T,     LegacyKey::Escape, LegacyKey::Up,
                                         LegacyKey::Down,  LegacyKey::Left,   LegacyKey::Right,
                                         LegacyKey::Return};
bool gArmed[kLatchCount] = {};

// This frame's presses: true once per press. Every latch is read every
// frame, so a key that ended a capture does not act again while held.
bool gPressed[kLatchCount] = {};
// A key up in frame 1 is armed; down in frame 2 it counts as pressed and is disarmed; still down
// in frame 3 it gives nothing.
void readLatches() {
    for (int i = 0; i < kLatchCount; ++i) {
        const bool down = gInput->keyDown(kLatchKeys[i]);
        // Must come before the next line, which overwrites the armed state this one needs.
        gPressed[i] = down && gArmed[i];
        gArmed[i] = !down;
    }
}
bool pressed(LatchKey latch) { return gPressed[latch]; }

// The longest name is 13 characters and its terminator, so 16 bytes hold every text written here.
char gButtonName[16];
char gKeyName[16];

struct NamedKey {
    int key;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {0, "CURSOR LEFT  "}, {1, "CURSOR UP    "},  {2, "CURSOR DOWN  "},  {3, "CURSOR RIGHT "},
    {4, "SPACE        "}, {5, "LEFT SHIFT   "},  {6, "RIGHT SHIFT  "},  {8, "RIGHT CTRL   "},
    {9, "LEFT CTRL    "}, {23, "TAB          "}, {77, "MENU         "}, {78, "LEFT WINDOW  "},
};

// Names a mask with exactly one of the low 15 bits set: 4 is bit 2 and gives "BUTTON 3". Zero or
// several bits at once give "UNDEFINED".
const char* buttonName(int mask) {
    for (int b = 0; b < 15; ++b)
        if (mask == (1 << b)) {
            std::snprintf(gButtonName, sizeof gButtonName, "BUTTON %d", b + 1);
            return gButtonName;
        }
    std::snprintf(gButtonName, sizeof gButtonName, "UNDEFINED");
    return gButtonName;
}

// Relies on letters, digits and keypad digits each having consecutive codes: LegacyKey::A + 2
// gives "C". Other keys are looked up in the table.
const char* keyName(int key) {
    if (key >= LegacyKey::A && key <= LegacyKey::Z)
        std::snprintf(gKeyName, sizeof gKeyName, "%c            ", 'A' + (key - LegacyKey::A));
    else if (key >= LegacyKey::Num0 && key <= LegacyKey::Num9)
        std::snprintf(gKeyName, sizeof gKeyName, "%c            ", '0' + (key - LegacyKey::Num0));
    else if (key >= LegacyKey::Kp0 && key <= LegacyKey::Kp9)
        std::snprintf(gKeyName, sizeof gKeyName, "NUMPAD %d     ", key - LegacyKey::Kp0);
    else {
        const char* name = "UNDEFINED    ";
        for (const NamedKey& k : kNamedKeys)
            if (k.key == key) name = k.name;
        std::snprintf(gKeyName, sizeof gKeyName, "%s", name);
    }
    return gKeyName;
}

// Keyboard, then joystick 1 and 2 as far as they are connected, then back.
int nextDevice(int current) {
    // The count is asked on each step, so a joystick that has gone is passed over: with one
    // connected the round is 0, 1, 0, with two it is 0, 1, 2, 0.
    const int sticks = gInput->joystickCount();
    if (current == 0) return sticks >= 1 ? 1 : 0;
    if (current == 1) return sticks >= 2 ? 2 : 0;
    return 0;
}

int lineY(int line) {
    const int player = line / kRows, row = line % kRows;
    const int top = player == 0 ? 100 : 250;
    return row == 0 ? top : top + 10 + 12 * row;
}

void drawPlayer(int player, int y) {
    DrawTextSmall(player == 0 ? "PLAYER ONE   :                " : "PLAYER TWO   :                ",
                  Text::kCentre, y, 1);
    const int dev = KeyBindings::device(player);
    DrawTextSmall(dev == 0   ? "KEYBOARD"
                  : dev == 1 ? "JOYSTICK 1 / JOYPAD 1"
                             : "JOYSTICK 2 / JOYPAD 2",
                  400, y, 2);
    y += 10;
    // Row 0 is the device line drawn above; its label in the table is null.
    for (int row = 1; row < kRows; ++row) {
        y += 12;
        DrawTextSmall(kRowTable[row].label, Text::kCentre, y, 1);
        const char* binding;
        if (dev == 0)
            binding = InputBindingName(0, KeyBindings::value(kRowTable[row].key, player));
        else if (row <= 4)
            binding = kAxisNames[row - 1];
        else
            binding = InputBindingName(1, KeyBindings::value(kRowTable[row].button, player));
        DrawTextSmall(binding, 400, y, 2);
    }
}

void draw() {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTitleBackground();
    DrawStars();
    DrawTitleExtra();
    DrawTextMedium("@@CONFIG INPUT DEVICES", Text::kCentre, 22, 2);
    if (Gfx::div) {
        BlitClipped(228, 4, Gfx::div, 0, 286, 48, 44);
        BlitClipped(526, 4, Gfx::div, 48, 286, 48, 44);
    }
    drawPlayer(0, 100);
    drawPlayer(1, 250);
    // Each text goes to the drawer whose sheet holds its colour: the small
    // sheet's first drawer has colours 1..4, its second 5..12, and colour 0
    // (red) only the medium sheet has. The resting cursor takes the small
    // sheet's red, so it sits on its line like the capture's markers.
    int y = 356 + 12 + 20;
    if (gWaitingForKey && hintBlink)
        DrawTextMedium("PRESS A KEY FOR SELECTED FUNCTION", Text::kCentre, y, 0);
    else
        DrawTextSmallB(" ", Text::kCentre, y, 6);
    y += 12 + 30;
    DrawTextSmallB("USE CURSOR KEYS TO MOVE CURSOR UP OR DOWN", Text::kCentre, y, 6);
    DrawTextSmallB("USE LEFT AND RIGHT CURSOR KEYS TO CHANGE INPUT DEVICE", Text::kCentre, y + 12,
                   6);
    DrawTextSmallB("PRESS ENTER TO SELECT A NEW KEY", Text::kCentre, y + 24, 6);
    DrawTextSmallB("PRESS ESC TO RETURN TO MAIN MENU", Text::kCentre, y + 36 + 10, 6);
    StepHintBlink();
    // The markers stand on both sides of the binding text, which starts at x 400.
    const int markY = lineY(selectedLine);
    if (gWaitingForKey) {
        DrawTextSmall("#", 385, markY, 2);
        DrawTextSmall("#", 625, markY, 2);
    } else {
        DrawTextSmallB("#", 385, markY, kRestingCursorColour);
    }
}

void backToTitle() {
    PlayMenuClick();
    Game::infoPageSince = Game::now;
    Game::infoPage = 3;
    Game::infoPageTimeout = 25000;
    Game::phase = Game::Phase::Title;
    Platform::markHeldKeysUsed();
    // -1 means no profile is current, and then there is nothing to store the bindings in.
    if (ProfileSlot::current != -1) Profiles::storeSettings(ProfileSlot::current);
}

// Keys are looked at before buttons, so a key ends the capture whichever device the player has; it
// is stored only when that device is the keyboard.
void capture() {
    const int player = selectedLine / kRows, row = selectedLine % kRows;
    const int dev = KeyBindings::device(player);
    // Scans through the replaceable query, so a test's input reaches captures too. A negative
    // result means no key.
    const int key = ScanHeldKey(gInput->keyDown);
    if (key >= 0 && row != 0) {
        if (dev == 0) KeyBindings::setValue(kRowTable[row].key, player, key);
        gWaitingForKey = false;  // a key press also ends a button capture
        return;
    }
    // Rows 1 to 4 are axes on a joystick and have no button field, so there only a key press ends
    // the capture.
    if (row < 5 || dev == 0) return;
    // Devices 1 and 2 are joystick indices 0 and 1.
    const uint32_t mask = gInput->joystickButtons(dev - 1);
    if (mask == 0) {
        gButtonsReleased = true;
    } else if (gButtonsReleased) {
        // The mask itself is stored, not a button number: the third button is saved as 4.
        KeyBindings::setValue(kRowTable[row].button, player, int32_t(mask));
        gWaitingForKey = false;
    }
}

// The line stops at both ends without wrapping; the click sounds even when it cannot move.
void browse() {
    if (pressed(kUp)) {
        if (selectedLine > 0) --selectedLine;
        PlayMenuClick();
    }
    if (pressed(kDown)) {
        if (selectedLine < kLines - 1) ++selectedLine;
        PlayMenuClick();
    }
    const bool left = pressed(kLeft), right = pressed(kRight);
    // Left and right both step forward through the devices, and both in one frame step twice. On
    // other lines they only click.
    for (bool step : {left, right}) {
        if (!step) continue;
        PlayMenuClick();
        if (selectedLine % kRows == 0) {
            const int player = selectedLine / kRows;
            KeyBindings::setValue(Settings::inputDevice, player,
                                  nextDevice(KeyBindings::device(player)));
        }
    }
    // The device line has no key to capture.
    if (pressed(kReturn) && selectedLine % kRows != 0) {
        gWaitingForKey = true;
        gButtonsReleased = false;
        PlayMenuClick();
    }
}

void keys() {
    // Runs before every early return below, so the latches stay current while Escape is waited
    // for.
    readLatches();
    if (gEscapeWait) {
        // No other key acts until Escape is up; the frame loop goes on
        // drawing meanwhile.
        if (!gArmed[kEscape]) return;
        gEscapeWait = false;
        backToTitle();
        return;
    }
    // While a capture waits, T is a key like any other: the one captured.
    if (pressed(kT) && !gWaitingForKey) {
        SwapInputPlayers();
        PlayMenuClick();
    }
    if (pressed(kEscape)) {
        // Escape cancels the capture instead of being captured. Its latch is now disarmed, so
        // leaving the screen takes a second press.
        if (gWaitingForKey) {
            gWaitingForKey = false;
            PlayMenuClick();
        } else {
            gEscapeWait = true;
            return;
        }
    }
    if (gWaitingForKey)
        capture();
    else
        browse();
}

}  // namespace

void ScreenConfigInput() {
    // The line is a public variable and is used to index the row table, so a value out of range
    // goes back to the top.
    if (selectedLine < 0 || selectedLine >= kLines) selectedLine = 0;
    draw();
    keys();
    // Comes after the keys, so a binding changed in this frame is checked before the next one is
    // drawn.
    KeyBindings::removeDuplicates(0);
    KeyBindings::removeDuplicates(1);
}

void SwapInputPlayers() {
    for (uint32_t field : kSwapFields) {
        // Kept aside because the next line overwrites player one's value.
        const int one = KeyBindings::value(field, 0);
        KeyBindings::setValue(field, 0, KeyBindings::value(field, 1));
        KeyBindings::setValue(field, 1, one);
    }
}

const char* InputBindingName(int joystick, int value) {
    return joystick ? buttonName(value) : keyName(value);
}

namespace ConfigInput {

// Only the pointer is kept, so the replacement must live as long as it is in use.
void setInput(const Input* replacement) { gInput = replacement ? replacement : &kPlatformInput; }

// The input table is left as it is; only setInput changes it.
void reset() {
    selectedLine = 0;
    gWaitingForKey = false;
    gButtonsReleased = false;
    gEscapeWait = false;
    for (bool& armed : gArmed) armed = false;
    for (bool& p : gPressed) p = false;
}

bool capturing() { return gWaitingForKey; }

}  // namespace ConfigInput
