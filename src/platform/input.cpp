// Keyboard, mouse, joysticks and the gamepad fallback. Device state is read
// when asked, and a key or mouse button the frame's events saw go down counts
// as held for that frame; while a duel runs the plain queries answer from the
// duel, the local ones always from this machine, scripted input first.
#include "platform/input.h"

#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "platform/hooks.h"

#include <SDL3/SDL.h>

namespace Input {

namespace {

// Scancodes of LegacyKey 0..99, in key order.
const SDL_Scancode kScancodes[LegacyKey::Count] = {
    SDL_SCANCODE_LEFT,
    SDL_SCANCODE_UP,
    SDL_SCANCODE_DOWN,
    SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_SPACE,
    SDL_SCANCODE_LSHIFT,
    SDL_SCANCODE_RSHIFT,
    SDL_SCANCODE_RETURN,
    SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LCTRL,
    SDL_SCANCODE_F1,
    SDL_SCANCODE_F2,
    SDL_SCANCODE_F3,
    SDL_SCANCODE_F4,
    SDL_SCANCODE_F5,
    SDL_SCANCODE_F6,
    SDL_SCANCODE_F7,
    SDL_SCANCODE_F8,
    SDL_SCANCODE_F9,
    SDL_SCANCODE_F10,
    SDL_SCANCODE_F11,
    SDL_SCANCODE_F12,
    SDL_SCANCODE_BACKSPACE,
    SDL_SCANCODE_TAB,
    SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_A,
    SDL_SCANCODE_B,
    SDL_SCANCODE_C,
    SDL_SCANCODE_D,
    SDL_SCANCODE_E,
    SDL_SCANCODE_F,
    SDL_SCANCODE_G,
    SDL_SCANCODE_H,
    SDL_SCANCODE_I,
    SDL_SCANCODE_J,
    SDL_SCANCODE_K,
    SDL_SCANCODE_L,
    SDL_SCANCODE_M,
    SDL_SCANCODE_N,
    SDL_SCANCODE_O,
    SDL_SCANCODE_P,
    SDL_SCANCODE_Q,
    SDL_SCANCODE_R,
    SDL_SCANCODE_S,
    SDL_SCANCODE_T,
    SDL_SCANCODE_U,
    SDL_SCANCODE_V,
    SDL_SCANCODE_W,
    SDL_SCANCODE_X,
    SDL_SCANCODE_Y,
    SDL_SCANCODE_Z,
    SDL_SCANCODE_0,
    SDL_SCANCODE_1,
    SDL_SCANCODE_2,
    SDL_SCANCODE_3,
    SDL_SCANCODE_4,
    SDL_SCANCODE_5,
    SDL_SCANCODE_6,
    SDL_SCANCODE_7,
    SDL_SCANCODE_8,
    SDL_SCANCODE_9,
    SDL_SCANCODE_KP_0,
    SDL_SCANCODE_KP_1,
    SDL_SCANCODE_KP_2,
    SDL_SCANCODE_KP_3,
    SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5,
    SDL_SCANCODE_KP_6,
    SDL_SCANCODE_KP_7,
    SDL_SCANCODE_KP_8,
    SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_MULTIPLY,
    SDL_SCANCODE_KP_PLUS,
    SDL_SCANCODE_KP_MINUS,
    SDL_SCANCODE_KP_PERIOD,
    SDL_SCANCODE_KP_DIVIDE,
    SDL_SCANCODE_CLEAR,
    SDL_SCANCODE_LALT,
    SDL_SCANCODE_LGUI,
    SDL_SCANCODE_RGUI,
    SDL_SCANCODE_NUMLOCKCLEAR,
    SDL_SCANCODE_SCROLLLOCK,
    SDL_SCANCODE_SEMICOLON,
    SDL_SCANCODE_EQUALS,
    SDL_SCANCODE_COMMA,
    SDL_SCANCODE_MINUS,
    SDL_SCANCODE_PERIOD,
    SDL_SCANCODE_SLASH,
    SDL_SCANCODE_GRAVE,
    SDL_SCANCODE_LEFTBRACKET,
    SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_APOSTROPHE,
    SDL_SCANCODE_END,
    SDL_SCANCODE_HOME,
    SDL_SCANCODE_DELETE,
    SDL_SCANCODE_INSERT,
    SDL_SCANCODE_PRINTSCREEN,
    SDL_SCANCODE_PAGEUP,
    SDL_SCANCODE_PAGEDOWN,
};

// Bit n of buttons stands for SDL's gamepad button n, as readPad sets it.
bool padButton(const PadState& pad, SDL_GamepadButton button) {
    return (pad.buttons >> button) & 1u;
}

// The frame + 1 in which each key or button was last seen going down; 0
// for never.
constexpr int kMouseButtons = 8;
// The added 1 keeps frame 0 apart from the empty state: a press in frame 0 is stored as 1.
uint32_t gKeyPressedIn[SDL_SCANCODE_COUNT] = {};
// SDL numbers mouse buttons from 1, so entry 0 stays unused and 1 to 7 are kept.
uint32_t gButtonPressedIn[kMouseButtons] = {};

}  // namespace

// Scancode 0 is SDL's unknown key and is left out with the numbers beyond the table. A mark needs
// no clearing: it stops matching when the frame moves on.
void notePress(int scancode, uint32_t frame) {
    if (scancode > 0 && scancode < SDL_SCANCODE_COUNT) gKeyPressedIn[scancode] = frame + 1;
}

void noteMouseButton(int button, uint32_t frame) {
    if (button > 0 && button < kMouseButtons) gButtonPressedIn[button] = frame + 1;
}

// Only the very same frame matches: a press noted in frame 10 is stored as 11 and answers true for
// 10, not for 9 or 11.
bool pressSeen(int scancode, uint32_t frame) {
    return scancode > 0 && scancode < SDL_SCANCODE_COUNT && gKeyPressedIn[scancode] == frame + 1;
}

bool mouseButtonSeen(int button, uint32_t frame) {
    return button > 0 && button < kMouseButtons && gButtonPressedIn[button] == frame + 1;
}

bool anyPressSeen(uint32_t frame) {
    for (uint32_t seen : gKeyPressedIn)
        if (seen == frame + 1) return true;
    for (uint32_t seen : gButtonPressedIn)
        if (seen == frame + 1) return true;
    return false;
}

// Takes back the current frame's marks as well. Keys still physically held go on being reported,
// since the device state is read separately.
void forgetPresses() {
    for (uint32_t& seen : gKeyPressedIn) seen = 0;
    for (uint32_t& seen : gButtonPressedIn) seen = 0;
}

// The key is the index into kScancodes, so the table has to keep the order of LegacyKey. Numbers
// outside it give the unknown scancode.
int scancodeFor(int key) {
    if (key < 0 || key >= LegacyKey::Count) return SDL_SCANCODE_UNKNOWN;
    return kScancodes[key];
}

// Keys without a case have no counterpart on the pad. The left stick doubles the direction pad,
// and a diagonal can hold two directions at once. SDL's axes are negative to the left and upwards;
// a value equal to kStickHigh already counts, one equal to kStickLow does not yet.
bool padHolds(int key, const PadState& pad) {
    switch (key) {
        case LegacyKey::Left:
            return padButton(pad, SDL_GAMEPAD_BUTTON_DPAD_LEFT) || pad.stickX < kStickLow;
        case LegacyKey::Up:
            return padButton(pad, SDL_GAMEPAD_BUTTON_DPAD_UP) || pad.stickY < kStickLow;
        case LegacyKey::Down:
            return padButton(pad, SDL_GAMEPAD_BUTTON_DPAD_DOWN) || pad.stickY >= kStickHigh;
        case LegacyKey::Right:
            return padButton(pad, SDL_GAMEPAD_BUTTON_DPAD_RIGHT) || pad.stickX >= kStickHigh;
        case LegacyKey::Space:
            return padButton(pad, SDL_GAMEPAD_BUTTON_WEST);
        case LegacyKey::LShift:
            return padButton(pad, SDL_GAMEPAD_BUTTON_NORTH);
        case LegacyKey::Return:
            return padButton(pad, SDL_GAMEPAD_BUTTON_EAST);
        case LegacyKey::LCtrl:
            return padButton(pad, SDL_GAMEPAD_BUTTON_SOUTH);
        case LegacyKey::Escape:
            return padButton(pad, SDL_GAMEPAD_BUTTON_BACK);
        case LegacyKey::P:
            return padButton(pad, SDL_GAMEPAD_BUTTON_START);
        default:
            return false;
    }
}

}  // namespace Input

namespace Platform {

namespace {

// Scripts are timed by frameCounter, the press marks by pressFrame.
int scriptFrame() { return (int)frameCounter(); }

// Keys down when the screen or the keyboard's owner last changed and not
// seen up since. In a duel they follow the duel's keys, which both devices
// read alike, so both skip the same presses. The joysticks' buttons and the
// left mouse button, the other controls a player fires with, share the mark.
bool gKeyUsed[LegacyKey::Count] = {};
// The counterpart for this machine's own keys, kept apart so that it follows them even while a
// duel runs.
bool gLocalKeyUsed[LegacyKey::Count] = {};
// One bit per button, one mask for each of the two joysticks.
uint32_t gButtonsUsed[2] = {};
bool gMouseLeftUsed = false;

// The mask has 32 bits, and a shift by 32 or more would be undefined, hence the second bound on
// the loop.
Input::PadState readPad(SDL_Gamepad* pad) {
    Input::PadState state;
    for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT && b < 32; ++b)
        if (SDL_GetGamepadButton(pad, (SDL_GamepadButton)b)) state.buttons |= 1u << b;
    state.stickX = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTX);
    state.stickY = SDL_GetGamepadAxis(pad, SDL_GAMEPAD_AXIS_LEFTY);
    return state;
}

// A key tapped and let go between two reads is already up in SDL's state; the press mark still
// makes it held for its frame. The state array belongs to SDL and is not freed.
bool keyboardHolds(SDL_Scancode code) {
    int count = 0;
    const bool* state = SDL_GetKeyboardState(&count);
    if (state && code > 0 && code < count && state[code]) return true;
    return Input::pressSeen(code, pressFrame());
}

// mask and button must name the same button, once as SDL's bit and once as its number.
bool mouseHolds(SDL_MouseButtonFlags mask, int button) {
    return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0 ||
           Input::mouseButtonSeen(button, pressFrame());
}

// Joystick `index` of SDL's list, opened on first use and kept open.
SDL_Joystick* joystickAt(int index) {
    // Two joysticks at most, matching the size of gButtonsUsed.
    if (index < 0 || index > 1) return nullptr;
    int count = 0;
    SDL_JoystickID* ids = SDL_GetJoysticks(&count);
    SDL_Joystick* joystick = nullptr;
    if (ids && index < count) {
        // This finds a joystick that is already open. Opening it on each call instead would raise
        // SDL's open count every time.
        joystick = SDL_GetJoystickFromID(ids[index]);
        if (!joystick) joystick = SDL_OpenJoystick(ids[index]);
    }
    // The id list belongs to the caller, also when the index was out of range; freeing null does
    // nothing.
    SDL_free(ids);
    return joystick;
}

uint32_t buttonsOf(SDL_Joystick* joystick) {
    uint32_t mask = 0;
    int n = SDL_GetNumJoystickButtons(joystick);
    for (int b = 0; b < n && b < 32; ++b)
        if (SDL_GetJoystickButton(joystick, b)) mask |= 1u << b;
    return mask;
}

// Shifts SDL's range of -32768 to 32767 to 0 to 65535. A missing joystick gives 32767, next to the
// centre value 32768, so it does not look pushed to one side.
int axisOf(int index, int axis) {
    SDL_Joystick* joystick = joystickAt(index);
    if (!joystick) return 32767;
    return (int)SDL_GetJoystickAxis(joystick, axis) + 32768;
}

}  // namespace

// Script, keyboard and gamepad are asked in turn and the first that holds the key wins. A script
// can therefore add a held key but not hide one held on the keyboard.
bool localKeyDown(int key) {
    if (InputScript::keyHeld(InputScript::keys(), scriptFrame(), key)) return true;
    int code = Input::scancodeFor(key);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    // The table names only the left Alt key, so the right one is asked for here.
    if (key == LegacyKey::Alt)
        return keyboardHolds(SDL_SCANCODE_LALT) || keyboardHolds(SDL_SCANCODE_RALT);
    if (keyboardHolds((SDL_Scancode)code)) return true;
    SDL_Gamepad* pad = gamepad();
    return pad && Input::padHolds(key, readPad(pad));
}

// The plain state without the used marks. The code that sets and clears those marks needs it,
// because isKeyDown hides a marked key.
bool heldKeyDown(int key) {
    if (PlatformHooks::duel.active()) return PlatformHooks::duel.keyDown(key);
    return localKeyDown(key);
}

// A marked key reads as up until it has been seen up once. Marked while held, it gives false; the
// first query after the release clears the mark, and the next press gives true. Keys outside the
// table have no mark and pass straight through.
bool isKeyDown(int key) {
    const bool down = heldKeyDown(key);
    if (key < 0 || key >= LegacyKey::Count) return down;
    if (!down) gKeyUsed[key] = false;
    return down && !gKeyUsed[key];
}

// Reads the mark but does not clear it: one player's key being up does not show that heldKeyDown,
// which the mark follows, is false too. Without a duel, or with a negative player, it is the plain
// query.
bool isPlayerKeyDown(int player, int key) {
    if (player < 0 || !PlatformHooks::duel.active()) return isKeyDown(key);
    const bool down = PlatformHooks::duel.playerKeyDown(player, key);
    if (key < 0 || key >= LegacyKey::Count) return down;
    return down && !gKeyUsed[key];
}

// Only adds marks, so earlier ones stay. The local marks are not touched; markLocalKeysUsed sets
// those.
void markHeldKeysUsed() {
    for (int k = 0; k < LegacyKey::Count; ++k)
        if (heldKeyDown(k)) gKeyUsed[k] = true;
    for (int j = 0; j < 2; ++j) gButtonsUsed[j] |= joystickButtons(j);
    if (isMouseLeftDown()) gMouseLeftUsed = true;
}

// Clears both sets of marks, so a key still held counts as down again at the next query.
void forgetUsedKeys() {
    for (bool& used : gKeyUsed) used = false;
    for (bool& used : gLocalKeyUsed) used = false;
    for (uint32_t& used : gButtonsUsed) used = 0;
    gMouseLeftUsed = false;
}

void markLocalKeysUsed() {
    for (int k = 0; k < LegacyKey::Count; ++k)
        if (localKeyDown(k)) gLocalKeyUsed[k] = true;
}

// A query that also updates: finding the key up drops its mark, so the next press counts.
bool localKeyUsed(int key) {
    if (key < 0 || key >= LegacyKey::Count) return false;
    if (gLocalKeyUsed[key] && !localKeyDown(key)) gLocalKeyUsed[key] = false;
    return gLocalKeyUsed[key];
}

// Looks for releases that no query noticed. Without it, a marked key let go and pressed again
// between two queries would still carry its old mark, and the new press would be skipped.
void seeUsedKeysUp() {
    for (int k = 0; k < LegacyKey::Count; ++k) {
        if (gKeyUsed[k] && !heldKeyDown(k)) gKeyUsed[k] = false;
        // Called for its side effect of dropping the mark of a key that is up.
        localKeyUsed(k);
    }
    // The joysticks are read only while one of their buttons is marked: no
    // pump should ask a device that nothing waits for.
    for (int j = 0; j < 2; ++j)
        if (gButtonsUsed[j] != 0) freshJoystickButtons(j);
    // The result is not needed; the call clears the mark once the button is up.
    if (gMouseLeftUsed) freshMouseLeftDown();
}

uint32_t freshJoystickButtons(int index) {
    if (index < 0 || index > 1) return 0;
    const uint32_t held = joystickButtons(index);
    // A mark survives only while its button is held. With buttons 0 and 1 marked and 1 and 2 held,
    // button 1 stays marked and the result is button 2 alone.
    gButtonsUsed[index] &= held;
    return held & ~gButtonsUsed[index];
}

// The same rule as for keys: the first look that finds the button up clears the mark, and the
// press after that counts.
bool freshMouseLeftDown() {
    const bool down = isMouseLeftDown();
    if (!down) gMouseLeftUsed = false;
    return down && !gMouseLeftUsed;
}

// Unlike a scripted key, a script item for this frame decides alone: with button 0 the answer is
// up, even if the real button is held.
bool localMouseLeftDown() {
    if (const InputScript::MouseItem* item =
            InputScript::mouseAt(InputScript::mouse(), scriptFrame()))
        return item->button != 0;
    return mouseHolds(SDL_BUTTON_LMASK, SDL_BUTTON_LEFT);
}

bool isMouseLeftDown() {
    if (PlatformHooks::duel.active()) return PlatformHooks::duel.mouseLeftDown();
    return localMouseLeftDown();
}

bool localMouseRightDown() { return mouseHolds(SDL_BUTTON_RMASK, SDL_BUTTON_RIGHT); }

bool isMouseRightDown() {
    if (PlatformHooks::duel.active()) return PlatformHooks::duel.mouseRightDown();
    return localMouseRightDown();
}

void localMousePosition(int& x, int& y) {
    if (const InputScript::MouseItem* item =
            InputScript::mouseAt(InputScript::mouse(), scriptFrame())) {
        // Scripted positions are used as they stand, without the conversion below.
        x = item->x;
        y = item->y;
        return;
    }
    float wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    float lx = wx, ly = wy;
    // SDL reports window coordinates; this turns them into those the renderer draws in, which
    // differ when the picture is scaled. Without a renderer the window's values stay.
    if (SDL_Renderer* r = renderer()) SDL_RenderCoordinatesFromWindow(r, wx, wy, &lx, &ly);
    // The cast cuts off the fraction towards zero: 12.7 becomes 12.
    x = (int)lx;
    y = (int)ly;
}

void mousePosition(int& x, int& y) {
    if (PlatformHooks::duel.active()) {
        PlatformHooks::duel.mousePosition(x, y);
        return;
    }
    localMousePosition(x, y);
}

// Asks this machine even while a duel runs, and ignores the used marks. Stick and axis movement
// does not count, only keys and buttons.
bool anyInputDown() {
    if (InputScript::anyKeyHeld(InputScript::keys(), scriptFrame())) return true;
    int count = 0;
    const bool* keys = SDL_GetKeyboardState(&count);
    for (int i = 0; keys && i < count; ++i)
        if (keys[i]) return true;
    if (SDL_GetMouseState(nullptr, nullptr) != 0) return true;
    // Catches taps that were over before the states above were read.
    if (Input::anyPressSeen(pressFrame())) return true;
    if (SDL_Gamepad* pad = gamepad()) {
        for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b)
            if (SDL_GetGamepadButton(pad, (SDL_GamepadButton)b)) return true;
    }
    for (int j = 0; j < 2; ++j)
        if (SDL_Joystick* joystick = joystickAt(j); joystick && buttonsOf(joystick) != 0)
            return true;
    return false;
}

// Capped at two, the indexes joystickAt accepts.
int joystickCount() {
    int count = 0;
    SDL_JoystickID* ids = SDL_GetJoysticks(&count);
    SDL_free(ids);
    return count < 2 ? count : 2;
}

// A joystick that is gone reads as no buttons held, which also lets freshJoystickButtons drop its
// marks.
uint32_t joystickButtons(int index) {
    SDL_Joystick* joystick = joystickAt(index);
    return joystick ? buttonsOf(joystick) : 0;
}

// Both axes run from 0 to 65535, with 32768 for a centred stick.
int joystickAxisX(int index) { return axisOf(index, 0); }
int joystickAxisY(int index) { return axisOf(index, 1); }

}  // namespace Platform
