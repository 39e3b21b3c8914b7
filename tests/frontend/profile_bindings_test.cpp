// The key and button bindings a profile brings back at login: a joystick
// with no gamepad connected falls back to the keyboard's default bindings,
// and a player with a key bound twice (the front end's key check) gets the
// default bindings back.
#include <gtest/gtest.h>

#include <cstdint>

#include "records/profile_screens_fixture.h"
#include "records/profiles.h"
#include "resources/settings.h"

namespace {

using ProfileScreensFixture::ProfileScreens;

TEST_F(ProfileScreens, BindingsComeBackUsable) {
    // Player one on a joystick with no gamepad connected; player two with a
    // key bound twice.
    addProfile(0, "PILOT", "", [] {
        validCopy();
        copyInt(Settings::inputDevice, 1);
        copyInt(Settings::keyFire, 30);
        copyInt(Settings::buttonFire, 64);
        copyInt(Settings::inputDevice + 4, 0);
        copyInt(Settings::keyFire + 4, 44);
        copyInt(Settings::keyRocket + 4, 44);
    });
    logIn(0, "");
    ASSERT_EQ(ProfileSlot::current, 0);
    struct Want {
        uint32_t key;
        int player, value;
    };
    const Want wants[] = {
        {Settings::inputDevice, 0, 0},    {Settings::keyLeft, 0, 0},
        {Settings::keyRight, 0, 3},       {Settings::keyUp, 0, 1},
        {Settings::keyDown, 0, 2},        {Settings::keyFire, 0, 4},
        {Settings::keyRocket, 0, 50},     {Settings::keyPause, 0, 40},
        {Settings::keyProfile, 0, 23},    {Settings::keySpare, 0, 48},
        {Settings::buttonFire, 0, 1},     {Settings::buttonRocket, 0, 2},
        {Settings::buttonSpare, 0, 4},    {Settings::buttonPause, 0, 8},
        {Settings::buttonProfile, 0, 16}, {Settings::keyLeft, 1, 65},
        {Settings::keyRight, 1, 67},      {Settings::keyUp, 1, 69},
        {Settings::keyDown, 1, 63},       {Settings::keyFire, 1, 38},
        {Settings::keyRocket, 1, 37},     {Settings::keySpare, 1, 7},
    };
    for (const Want& w : wants) {
        SCOPED_TRACE(testing::Message() << std::hex << w.key << " player " << w.player);
        EXPECT_EQ(Settings::getInt(w.key + 4 * uint32_t(w.player)), w.value);
    }
}

}  // namespace
