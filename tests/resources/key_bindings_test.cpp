// Duplicate bindings: the later binding in list order gives way, and one
// call settles.
#include "resources/key_bindings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/legacy_key.h"
#include "resources/settings.h"

namespace {

// Writes key and button bindings into the raw settings, runs KeyBindings::removeDuplicates for one
// player and compares what it left behind. The two lists give the order in which bindings take
// precedence, so the expected values hold only while they stay in this order. A clashing key is
// replaced by another key, a clashing button by -1. The cases call the function a second time,
// which must report no change. All of this works on one global settings block, which the fixture
// saves and restores around each test.
constexpr uint32_t kKeys[9] = {Settings::keyLeft,  Settings::keyRight, Settings::keyUp,
                               Settings::keyDown,  Settings::keyFire,  Settings::keyRocket,
                               Settings::keySpare, Settings::keyPause, Settings::keyProfile};
constexpr uint32_t kButtons[5] = {Settings::buttonFire, Settings::buttonRocket,
                                  Settings::buttonSpare, Settings::buttonPause,
                                  Settings::buttonProfile};

// Copies the whole settings block before a test and writes it back afterwards, so bindings set
// here don't reach tests that run later in the same process.
struct Duplicates : ::testing::Test {
    uint8_t saved[Settings::kSize] = {};
    void SetUp() override { std::memcpy(saved, Settings::raw(), sizeof saved); }
    void TearDown() override { std::memcpy(Settings::raw(), saved, sizeof saved); }

    // A field holds one 4-byte integer per player, player 0 first, so player 1's value lies 4
    // bytes after the field's own offset.
    static int at(uint32_t field, int player) {
        return Settings::getInt(field + 4 * uint32_t(player));
    }
    // Writes as many fields as there are values, so the list must have at least that many entries:
    // nine for kKeys, five for kButtons.
    static void set(const uint32_t* fields, const std::vector<int>& values, int player) {
        for (size_t i = 0; i < values.size(); ++i)
            Settings::setInt(fields[i] + 4 * uint32_t(player), values[i]);
    }
    // Player p on the keyboard with distinct keys (arrows, left Ctrl fires,
    // Space for rockets, Tab spare, P pauses, I for the profile), no buttons.
    static void plainKeys(int p) {
        Settings::setInt(Settings::inputDevice + 4 * uint32_t(p), 0);
        set(kKeys,
            {LegacyKey::Left, LegacyKey::Right, LegacyKey::Up, LegacyKey::Down, LegacyKey::LCtrl,
             LegacyKey::Space, LegacyKey::Tab, LegacyKey::P, LegacyKey::I},
            p);
        set(kButtons, {-1, -1, -1, -1, -1}, p);
    }
};

TEST_F(Duplicates, KeysSettleInOneCall) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // left, right, up, down, fire, rocket, spare, pause, profile
        std::vector<int> after;
    };
    // In "two clashes" fire gives up 0 and takes Q (41). Rocket then gives up 3, finds Q taken and
    // 0 to 3 bound, and gets 4.
    const Case cases[] = {
        {"none", {0, 3, 1, 2, 4, 50, 48, 40, 23}, {0, 3, 1, 2, 4, 50, 48, 40, 23}},
        {"fire on move left", {0, 3, 1, 2, 0, 50, 48, 40, 23}, {0, 3, 1, 2, 41, 50, 48, 40, 23}},
        {"move left on fire", {4, 3, 1, 2, 4, 50, 48, 40, 23}, {4, 3, 1, 2, 41, 50, 48, 40, 23}},
        // Two clashes: the second replacement may not be Q again.
        {"two clashes", {0, 3, 1, 2, 0, 3, 48, 40, 23}, {0, 3, 1, 2, 41, 4, 48, 40, 23}},
        // Q already bound: the lowest key no binding uses.
        {"Q taken", {41, 3, 1, 2, 41, 50, 48, 40, 23}, {41, 3, 1, 2, 0, 50, 48, 40, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::setInt(Settings::inputDevice + 4, 0);
        set(kKeys, c.keys, 1);
        // The return value tells whether a binding was changed, so it must be false for the case
        // that starts without a clash.
        EXPECT_EQ(KeyBindings::removeDuplicates(1), c.keys != c.after);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(at(kKeys[i], 1), c.after[i]) << i;
        EXPECT_FALSE(KeyBindings::removeDuplicates(1)) << "nothing is left to replace";
    }
}

TEST_F(Duplicates, ButtonsOfAJoystick) {
    Settings::setInt(Settings::inputDevice, 1);
    set(kButtons, {1, -1, 4, -1, 16}, 0);
    EXPECT_FALSE(KeyBindings::removeDuplicates(0)) << "two unset buttons are no clash";
    set(kButtons, {1, 2, 1, 8, 2}, 0);
    EXPECT_TRUE(KeyBindings::removeDuplicates(0));
    // The third button repeats the 1 of the first and the fifth repeats the 2 of the second. Both
    // later ones become unset instead of getting a substitute as keys do.
    const int want[5] = {1, 2, -1, 8, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at(kButtons[i], 0), want[i]) << i;
    EXPECT_FALSE(KeyBindings::removeDuplicates(0));
}

TEST_F(Duplicates, EachDeviceSettlesInOneCall) {
    const struct {
        const char* what;
        int device;
        // The button cases fill only five places. The rest are zero and are not read, since n is 5
        // for them.
        int values[9];  // keys in list order, or the five buttons
        bool changed;
        int after[9];
    } kCases[] = {
        {"distinct keys", 0, {0, 3, 1, 2, 9, 4, 23, 40, 33}, false, {0, 3, 1, 2, 9, 4, 23, 40, 33}},
        {"fire on move left",
         0,
         {0, 3, 1, 2, 0, 4, 23, 40, 33},
         true,
         {0, 3, 1, 2, 41, 4, 23, 40, 33}},
        {"every key the same", 0, {7, 7, 7, 7, 7, 7, 7, 7, 7}, true, {7, 41, 0, 1, 2, 3, 4, 5, 6}},
        {"two clashes on Q",
         0,
         {41, 41, 1, 2, 41, 4, 23, 40, 33},
         true,
         {41, 0, 1, 2, 3, 4, 23, 40, 33}},
        {"unset buttons never clash", 1, {-1, -1, -1, 2, 4}, false, {-1, -1, -1, 2, 4}},
        {"a button used twice", 2, {1, 2, 1, 1, 8}, true, {1, 2, -1, -1, 8}},
        {"several-button masks", 1, {3, 3, 4, -1, 8}, true, {3, -1, 4, -1, 8}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Both players start each case from known bindings, so nothing is left over from the case
        // before and player 0's left key has a value to compare with at the end.
        for (int p : {0, 1}) plainKeys(p);
        Settings::setInt(Settings::inputDevice + 4, c.device);
        // Device 0 is checked through the nine keys, devices 1 and 2 through the five buttons.
        const int n = c.device == 0 ? 9 : 5;
        const uint32_t* list = c.device == 0 ? kKeys : kButtons;
        set(list, std::vector<int>(c.values, c.values + n), 1);
        EXPECT_EQ(KeyBindings::removeDuplicates(1), c.changed);
        for (int i = 0; i < n; ++i) EXPECT_EQ(at(list[i], 1), c.after[i]) << "entry " << i;
        EXPECT_FALSE(KeyBindings::removeDuplicates(1)) << "nothing is left to replace";
        EXPECT_EQ(at(Settings::keyLeft, 0), LegacyKey::Left) << "player one untouched";
    }
    // Players other than 0 and 1 have no bindings to settle, so the call reports no change.
    EXPECT_FALSE(KeyBindings::removeDuplicates(2));
    EXPECT_FALSE(KeyBindings::removeDuplicates(-1));
}

}  // namespace
