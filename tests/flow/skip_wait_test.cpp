// The skip input's edge rule and the inputs it reads.
#include "flow/skip_wait.h"

#include "platform/legacy_key.h"
#include "resources/settings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<int> gKeys;
uint32_t gButtons[2];
bool gMouse;

bool fakeKey(int key) { return gKeys.count(key) > 0; }
uint32_t fakeButtons(int index) { return (index == 0 || index == 1) ? gButtons[index] : 0; }
bool fakeMouse() { return gMouse; }
const SkipWait::Input kFake = {fakeKey, fakeButtons, fakeMouse};

void clearInput() {
    gKeys.clear();
    gButtons[0] = gButtons[1] = 0;
    gMouse = false;
}

TEST(SkipWait, HeldInputMustBeReleasedFirst) {
    // Steps of (input down, clock) and the expected answer.
    struct Step {
        bool down;
        int now;
        bool expected;
    };
    const Step steps[] = {
        {true, 1000, false},                         // held when the wait began: not a press
        {true, 1016, false},  {false, 1032, false},  // released: armed
        {true, 1048, true},                          // fresh press counts once
        {true, 1064, false},  {false, 1080, false},
        {true, 1181, false},                       // 101 ms without a call disarms it
        {false, 1197, false}, {true, 1297, true},  // 100 ms gap keeps it armed
    };
    SkipWait::edge(true, 0);  // start from a known, disarmed state
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now);
        EXPECT_EQ(SkipWait::edge(s.down, s.now), s.expected);
    }
}

TEST(SkipWait, ClockWrapCountsAsShortGap) {
    SkipWait::edge(false, -20);             // 0xFFFFFFEC
    EXPECT_TRUE(SkipWait::edge(true, 10));  // 30 ms later across the wrap
}

TEST(SkipWait, InputsReadInOrder) {
    Settings::setDefaults();
    // Player one on the keyboard (fire: its first key row), player two on
    // joystick 2 with fire mask 1.
    Settings::setInt(Settings::inputDevice + 4, 2);
    Settings::setInt(Settings::buttonFire + 4, 1);
    const int fireKey = Settings::getInt(Settings::keyFire);

    struct Case {
        const char* name;
        int key;
        uint32_t buttons1;
        bool mouse;
        bool withFire;
        bool expected;
    };
    const Case cases[] = {
        {"space", LegacyKey::Space, 0, false, false, true},
        {"return", LegacyKey::Return, 0, false, false, true},
        {"fire key ignored without the flag", fireKey, 0, false, false, false},
        {"player one's fire key", fireKey, 0, false, true, true},
        {"player two's joystick button", -1, 1, false, true, true},
        {"other joystick button", -1, 2, false, true, false},
        {"mouse only with the flag", -1, 0, true, true, true},
        {"mouse without the flag", -1, 0, true, false, false},
        {"nothing", -1, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearInput();
        if (c.key >= 0) gKeys.insert(c.key);
        gButtons[1] = c.buttons1;
        gMouse = c.mouse;
        EXPECT_EQ(SkipWait::held(c.withFire, kFake), c.expected);
    }
}

TEST(SkipWait, UnknownDeviceHasNoFire) {
    Settings::setDefaults();
    Settings::setInt(Settings::inputDevice, 7);
    Settings::setInt(Settings::inputDevice + 4, 7);
    clearInput();
    gKeys.insert(Settings::getInt(Settings::keyFire));
    gButtons[0] = gButtons[1] = 0xFFFFFFFFu;
    EXPECT_FALSE(SkipWait::held(true, kFake));
}

}  // namespace
