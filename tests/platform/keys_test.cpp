// The key numbering's scancode table, the gamepad fallback's thresholds and
// the item zoom's viewport rounding.
#include "platform/input.h"
#include "platform/item_zoom.h"
#include "platform/legacy_key.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

namespace {

// Pins single keys by number, above all those that fit none of the runs in the next test. The last
// rows lie outside the table, which ends at 99: -1, 100 and 1000 must give SDL_SCANCODE_UNKNOWN
// and not read past either end.
TEST(KeyTable, NamedKeys) {
    struct Case {
        int key;
        SDL_Scancode code;
    } cases[] = {
        {0, SDL_SCANCODE_LEFT},
        {1, SDL_SCANCODE_UP},
        {2, SDL_SCANCODE_DOWN},
        {3, SDL_SCANCODE_RIGHT},
        {4, SDL_SCANCODE_SPACE},
        {5, SDL_SCANCODE_LSHIFT},
        {6, SDL_SCANCODE_RSHIFT},
        {7, SDL_SCANCODE_RETURN},
        {8, SDL_SCANCODE_RCTRL},
        {9, SDL_SCANCODE_LCTRL},
        {16, SDL_SCANCODE_F7},
        {22, SDL_SCANCODE_BACKSPACE},
        {23, SDL_SCANCODE_TAB},
        {24, SDL_SCANCODE_ESCAPE},
        {40, SDL_SCANCODE_P},
        {51, SDL_SCANCODE_0},
        {61, SDL_SCANCODE_KP_0},
        {71, SDL_SCANCODE_KP_MULTIPLY},
        {72, SDL_SCANCODE_KP_PLUS},
        {73, SDL_SCANCODE_KP_MINUS},
        {74, SDL_SCANCODE_KP_PERIOD},
        {75, SDL_SCANCODE_KP_DIVIDE},
        {76, SDL_SCANCODE_CLEAR},
        {77, SDL_SCANCODE_LALT},
        {78, SDL_SCANCODE_LGUI},
        {79, SDL_SCANCODE_RGUI},
        {80, SDL_SCANCODE_NUMLOCKCLEAR},
        {81, SDL_SCANCODE_SCROLLLOCK},
        {82, SDL_SCANCODE_SEMICOLON},
        {83, SDL_SCANCODE_EQUALS},
        {84, SDL_SCANCODE_COMMA},
        {85, SDL_SCANCODE_MINUS},
        {86, SDL_SCANCODE_PERIOD},
        {87, SDL_SCANCODE_SLASH},
        {88, SDL_SCANCODE_GRAVE},
        {89, SDL_SCANCODE_LEFTBRACKET},
        {90, SDL_SCANCODE_BACKSLASH},
        {91, SDL_SCANCODE_RIGHTBRACKET},
        {92, SDL_SCANCODE_APOSTROPHE},
        {93, SDL_SCANCODE_END},
        {94, SDL_SCANCODE_HOME},
        {95, SDL_SCANCODE_DELETE},
        {96, SDL_SCANCODE_INSERT},
        {97, SDL_SCANCODE_PRINTSCREEN},
        {98, SDL_SCANCODE_PAGEUP},
        {99, SDL_SCANCODE_PAGEDOWN},
        {-1, SDL_SCANCODE_UNKNOWN},
        {100, SDL_SCANCODE_UNKNOWN},
        {1000, SDL_SCANCODE_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Input::scancodeFor(c.key), (int)c.code) << "key " << c.key;
}

// Checks whole runs by arithmetic, since SDL's own scancodes are consecutive there. This rests on
// SDL's fixed numeric values, such as A = 4 and F1 = 58, so key 25 gives 25 - 21 = 4.
TEST(KeyTable, RunsOfKeysFollowTheirOffsets) {
    for (int key = 10; key <= 21; ++key)
        EXPECT_EQ(Input::scancodeFor(key), key + 48) << key;  // F1..F12
    for (int key = 25; key <= 50; ++key)
        EXPECT_EQ(Input::scancodeFor(key), key - 21) << key;  // A..Z
    // The digits start at 52 because 0 comes after 9 in SDL's order. Key 51 in this run would give
    // 29, which is Z, while SDL_SCANCODE_0 is 39.
    for (int key = 52; key <= 60; ++key)
        EXPECT_EQ(Input::scancodeFor(key), key - 22) << key;  // 1..9
    // Key 61 stays out for the same reason: 61 + 27 is 88, the keypad's Enter, while its 0 is 98.
    for (int key = 62; key <= 70; ++key)
        EXPECT_EQ(Input::scancodeFor(key), key + 27) << key;  // KP1..KP9
}

// The mask has one bit per SDL button, at the button's enum value, so SOUTH (0) is bit 0. The
// value must be from 0 to 31; SDL_GAMEPAD_BUTTON_INVALID is -1 and must not come here.
uint32_t bit(SDL_GamepadButton b) { return 1u << b; }

// The threshold is exclusive: 12000 is still at rest and 12001 is held, on both sides of zero.
// Negative y is up. The last four rows push the stick fully along the wrong axis or the wrong way,
// which must not hold the key.
TEST(GamepadFallback, StickThresholds) {
    struct Case {
        int key;
        int x, y;
        bool held;
    } cases[] = {
        {LegacyKey::Left, -12000, 0, false},  {LegacyKey::Left, -12001, 0, true},
        {LegacyKey::Left, -32768, 0, true},   {LegacyKey::Right, 12000, 0, false},
        {LegacyKey::Right, 12001, 0, true},   {LegacyKey::Right, 32767, 0, true},
        {LegacyKey::Up, 0, -12000, false},    {LegacyKey::Up, 0, -12001, true},
        {LegacyKey::Down, 0, 12000, false},   {LegacyKey::Down, 0, 12001, true},
        {LegacyKey::Left, 0, -32768, false},  {LegacyKey::Up, -32768, 0, false},
        {LegacyKey::Right, -32768, 0, false}, {LegacyKey::Down, 0, -32768, false},
    };
    for (const Case& c : cases) {
        // A new state for each case leaves the buttons at their defaults, so the stick alone
        // decides the answer.
        Input::PadState pad;
        pad.stickX = c.x;
        pad.stickY = c.y;
        EXPECT_EQ(Input::padHolds(c.key, pad), c.held) << c.key << " at " << c.x << "," << c.y;
    }
}

TEST(GamepadFallback, ButtonsOfTheKeys) {
    struct Case {
        int key;
        SDL_GamepadButton button;
    } cases[] = {
        {LegacyKey::Left, SDL_GAMEPAD_BUTTON_DPAD_LEFT},
        {LegacyKey::Up, SDL_GAMEPAD_BUTTON_DPAD_UP},
        {LegacyKey::Down, SDL_GAMEPAD_BUTTON_DPAD_DOWN},
        {LegacyKey::Right, SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
        {LegacyKey::Space, SDL_GAMEPAD_BUTTON_WEST},
        {LegacyKey::LShift, SDL_GAMEPAD_BUTTON_NORTH},
        {LegacyKey::Return, SDL_GAMEPAD_BUTTON_EAST},
        {LegacyKey::LCtrl, SDL_GAMEPAD_BUTTON_SOUTH},
        {LegacyKey::Escape, SDL_GAMEPAD_BUTTON_BACK},
        {LegacyKey::P, SDL_GAMEPAD_BUTTON_START},
    };
    for (const Case& c : cases) {
        Input::PadState pad;
        pad.buttons = bit(c.button);
        EXPECT_TRUE(Input::padHolds(c.key, pad)) << c.key;
        // The complement presses all other bits at once, so a key that answered to a second button
        // as well would fail here. For SOUTH the mask is 0xFFFFFFFE.
        pad.buttons = ~bit(c.button);
        EXPECT_FALSE(Input::padHolds(c.key, pad)) << c.key << " by another button";
    }
}

TEST(GamepadFallback, KeysWithoutAGamepadMeaning) {
    Input::PadState pad;
    // All 32 bits are set and the stick is pushed fully left and down, so a key wrongly tied to a
    // button or to one of those directions would show as held.
    pad.buttons = 0xFFFFFFFFu;
    pad.stickX = -32768;
    pad.stickY = 32767;
    // 99 is the last number of the key table, and 100, -1 and 12345 lie outside it; such numbers
    // must answer false as well.
    const int keys[] = {LegacyKey::RShift,
                        LegacyKey::RCtrl,
                        LegacyKey::Tab,
                        LegacyKey::A,
                        LegacyKey::F7,
                        LegacyKey::Alt,
                        99,
                        100,
                        -1,
                        12345};
    for (int key : keys) EXPECT_FALSE(Input::padHolds(key, pad)) << key;
}

// The point must stay where it is on screen. With the view at 0, (x + p) * factor = p, so p = 200
// and factor 4 give x = 50 - 200 = -150. The far edge is the old one divided by the factor, 800 /
// 4 = 200, and the width spans the two: 200 + 150 = 350.
TEST(ItemZoom, ViewportKeepsThePointAndRoundsHalvesAwayFromZero) {
    struct Case {
        ItemZoom::View view;
        // The first two cases differ in scale alone, 1.0 and 1.5, and expect the same viewport.
        float x, y, scale, factor;
        ItemZoom::View expected;
    } cases[] = {
        {{0, 0, 800, 600}, 400, 300, 1.0f, 2.0f, {-200, -150, 600, 450}},
        {{0, 0, 800, 600}, 400, 300, 1.5f, 2.0f, {-200, -150, 600, 450}},
        {{0, 0, 800, 600}, 101, 0, 1.0f, 2.0f, {-51, 0, 451, 300}},  // -50.5 -> -51
        {{5, 0, 800, 600}, 0, 0, 1.0f, 2.0f, {3, 0, 400, 300}},      // 2.5 -> 3, 402.5 -> 403
        {{0, 0, 800, 600}, 0, 0, 1.0f, 1.0f, {0, 0, 800, 600}},
        {{0, 0, 800, 600}, 200, 100, 1.0f, 4.0f, {-150, -75, 350, 225}},
    };
    for (const Case& c : cases) {
        // The edges are rounded before the width is taken. In the third case the left edge goes
        // from -50.5 to -51 and the right one is 400, so the width is 451.
        ItemZoom::View v = ItemZoom::viewport(c.view, c.x, c.y, c.scale, c.factor);
        EXPECT_EQ(v.x, c.expected.x) << c.x << "," << c.y << " x" << c.factor;
        EXPECT_EQ(v.y, c.expected.y) << c.x << "," << c.y << " x" << c.factor;
        EXPECT_EQ(v.w, c.expected.w) << c.x << "," << c.y << " x" << c.factor;
        EXPECT_EQ(v.h, c.expected.h) << c.x << "," << c.y << " x" << c.factor;
    }
}

}  // namespace
