// The display names of key and joystick-button bindings, and duplicate
// bindings: the later binding gives way and one call settles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "frontend/config_input.h"
#include "resources/settings.h"

namespace {

TEST(BindingNames, KeysAndButtons) {
    const struct {
        int joystick, value;
        const char* name;
    } kCases[] = {
        {0, 64, "NUMPAD 3     "}, {1, 8, "BUTTON 4"},      {0, -1, "UNDEFINED    "},
        {0, 25, "A            "}, {0, 60, "9            "}, {0, 9, "LEFT CTRL    "},
        {0, 78, "LEFT WINDOW  "}, {0, 7, "UNDEFINED    "}, {0, 100, "UNDEFINED    "},
        {1, 1, "BUTTON 1"},       {1, 1 << 14, "BUTTON 15"},   {1, 3, "UNDEFINED"},
        {1, 1 << 15, "UNDEFINED"}, {1, 0, "UNDEFINED"},    {1, -1, "UNDEFINED"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(InputBindingName(c.joystick, c.value), c.name);
    }
}

constexpr uint32_t kKeys[9] = {Settings::keyLeft,  Settings::keyRight,  Settings::keyUp,
                               Settings::keyDown,  Settings::keyFire,   Settings::keyRocket,
                               Settings::keySpare, Settings::keyPause,  Settings::keyProfile};
constexpr uint32_t kButtons[5] = {Settings::buttonFire, Settings::buttonRocket, Settings::buttonSpare,
                                  Settings::buttonPause, Settings::buttonProfile};

struct Duplicates : ::testing::Test {
    uint8_t saved[Settings::kSize] = {};
    void SetUp() override { std::memcpy(saved, Settings::raw(), sizeof saved); }
    void TearDown() override { std::memcpy(Settings::raw(), saved, sizeof saved); }

    static int at(uint32_t field, int player) { return Settings::getInt(field + 4 * uint32_t(player)); }
    static void set(const uint32_t* fields, const std::vector<int>& values, int player) {
        for (size_t i = 0; i < values.size(); ++i) Settings::setInt(fields[i] + 4 * uint32_t(player), values[i]);
    }
};

TEST_F(Duplicates, KeysSettleInOneCall) {
    struct Case {
        const char* what;
        std::vector<int> keys;   // left, right, up, down, fire, rocket, spare, pause, profile
        std::vector<int> after;
    };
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
        EXPECT_EQ(RemoveDuplicateKeys(1), c.keys != c.after);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(at(kKeys[i], 1), c.after[i]) << i;
        EXPECT_FALSE(RemoveDuplicateKeys(1)) << "nothing is left to replace";
    }
}

TEST_F(Duplicates, ButtonsOfAJoystick) {
    Settings::setInt(Settings::inputDevice, 1);
    set(kButtons, {1, -1, 4, -1, 16}, 0);
    EXPECT_FALSE(RemoveDuplicateKeys(0)) << "two unset buttons are no clash";
    set(kButtons, {1, 2, 1, 8, 2}, 0);
    EXPECT_TRUE(RemoveDuplicateKeys(0));
    const int want[5] = {1, 2, -1, 8, -1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at(kButtons[i], 0), want[i]) << i;
    EXPECT_FALSE(RemoveDuplicateKeys(0));
}

}  // namespace
