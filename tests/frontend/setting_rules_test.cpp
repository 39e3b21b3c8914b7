// Every setting with a range is held to that one range by every door a
// player has to change it: the title's keys, the settings panel's buttons,
// the in-game hotkeys and the profile login. The ranges are read from the
// settings block's table, so a range changed there is walked here as it
// stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog/dialogs.h"
#include "flow/hotkeys.h"
#include "flow/update_phase.h"
#include "frontend/menu_buttons.h"
#include "frontend/title_controller_fixture.h"
#include "platform/legacy_key.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/settings.h"

namespace {

using TitleControllerFixture::TitleWithProfiles;
using Step = std::function<void()>;

struct SettingRules : TitleWithProfiles {
    void SetUp() override {
        TitleWithProfiles::SetUp();
        Gameplay::resetHotkeys();
    }
    void TearDown() override {
        Gameplay::resetHotkeys();
        TitleWithProfiles::TearDown();
    }

    // Past every input block, and never so long that the attract demo starts.
    static void later() {
        frame(600);
        Game::demoAt = Game::now + Title::kDemoAfterMs;
    }
    // A title key pressed for one frame between frames without it.
    static Step titleKeys(std::vector<int> keys) {
        return [keys] {
            hold({});
            later();
            hold(keys);
            later();
            hold({});
            later();
        };
    }
    // A settings panel button pressed and let go.
    static Step panel(int id) {
        return [id] {
            for (MenuButton& b : menuButtons) b = MenuButton{};
            panelButton(id);
            holdMouse(305, 305, true);
            frame();
            holdMouse(305, 305, false);
            later();
        };
    }
    // An in-game hotkey frame with the keys held, after one without.
    static Step gameKeys(std::vector<int> keys) {
        return [keys] {
            hold({});
            Gameplay::runHotkeys();
            hold(keys);
            Gameplay::runHotkeys();
            hold({});
        };
    }
    // The live field at `key` set to v in the field's own width.
    static void set(uint32_t key, double v) {
        uint8_t* at = Settings::raw() + (key - Settings::kBase);
        const auto put = [at](auto value) { std::memcpy(at, &value, sizeof value); };
        switch (Settings::rangeOf(key)->width) {
            case Settings::RU8:
                return put(uint8_t(v));
            case Settings::RI16:
                return put(int16_t(v));
            case Settings::RI32:
                return put(int32_t(v));
            case Settings::RI64:
                return put(int64_t(v));
            case Settings::RF32:
                return put(float(v));
        }
    }
    static bool holds(const Settings::FieldRange& r, double v) {
        return v >= r.lo && v <= r.hi && (r.step == 0 || std::fmod(v - r.lo, r.step) == 0);
    }
};

// A door that steps a setting down and up: at its ends it stays there, or,
// for a door that goes round the steps, comes round to the other end; from
// the middle it moves.
TEST_F(SettingRules, EveryDoorStepsASettingWithinItsRange) {
    namespace K = LegacyKey;
    const int shift = K::LShift, n = K::A + ('N' - 'A'), e = K::A + ('E' - 'A');
    const int b = K::A + ('B' - 'A'), c = K::A + ('C' - 'A'), i = K::A + ('I' - 'A');
    const int f = K::A + ('F' - 'A'), u = K::A + ('U' - 'A'), s = K::A + ('S' - 'A');
    struct Door {
        const char* name;
        uint32_t key;
        Step lower, raise;  // null: the door goes only the other way
        bool round;
    };
    const Door doors[] = {
        {"title N", Settings::starCount, titleKeys({shift, n}), titleKeys({n}), false},
        {"panel stars", Settings::starCount, panel(127), panel(128), false},
        {"in-game N", Settings::starCount, gameKeys({shift, n}), gameKeys({n}), false},
        {"title E", Settings::explosionSparks, titleKeys({shift, e}), titleKeys({e}), false},
        {"panel sparks", Settings::explosionSparks, panel(152), panel(153), false},
        {"in-game E", Settings::explosionSparks, gameKeys({shift, e}), gameKeys({e}), false},
        {"panel alien buffer", Settings::alienBufferCount, panel(1033), panel(1034), false},
        {"title Shift+B", Settings::backgroundBrightness, nullptr, titleKeys({shift, b}), true},
        {"panel brightness", Settings::backgroundBrightness, panel(119), panel(120), true},
        {"in-game Shift+B", Settings::backgroundBrightness, nullptr, gameKeys({shift, b}), true},
        {"title music keys", Settings::musicVolume, titleKeys({K::KpMinus}), titleKeys({K::KpPlus}),
         false},
        {"panel music", Settings::musicVolume, panel(106), panel(107), false},
        {"in-game music keys", Settings::musicVolume, gameKeys({K::KpMinus}), gameKeys({K::KpPlus}),
         false},
        {"title effect keys", Settings::effectVolume, titleKeys({K::PageDown}),
         titleKeys({K::PageUp}), false},
        {"panel effects", Settings::effectVolume, panel(110), panel(111), false},
        {"in-game effect keys", Settings::effectVolume, gameKeys({K::PageDown}),
         gameKeys({K::PageUp}), false},
        {"title voice keys", Settings::voiceVolume, titleKeys({K::End}), titleKeys({K::Home}),
         false},
        {"panel voice", Settings::voiceVolume, panel(701), panel(702), false},
        {"in-game voice keys", Settings::voiceVolume, gameKeys({K::End}), gameKeys({K::Home}),
         false},
        {"panel difficulty", Settings::difficulty, panel(101), panel(102), false},
        // The switches and cycles go round their steps one way.
        {"title C", Settings::collisionDetection, nullptr, titleKeys({c}), true},
        {"panel collision", Settings::collisionDetection, nullptr, panel(129), true},
        {"title I", Settings::bulletIntensity, nullptr, titleKeys({i}), true},
        {"panel bullets", Settings::bulletIntensity, nullptr, panel(133), true},
        {"in-game I", Settings::bulletIntensity, nullptr, gameKeys({i}), true},
        {"title B", Settings::borderMode, nullptr, titleKeys({b}), true},
        {"panel border", Settings::borderMode, nullptr, panel(115), true},
        {"in-game B", Settings::borderMode, nullptr, gameKeys({b}), true},
        {"title S", Settings::soundMixer, nullptr, titleKeys({s}), true},
        {"panel mixer", Settings::soundMixer, nullptr, panel(177), true},
        {"title F", Settings::flareEffects, nullptr, titleKeys({f}), true},
        {"panel flares", Settings::flareEffects, nullptr, panel(131), true},
        {"in-game F", Settings::flareEffects, nullptr, gameKeys({f}), true},
        {"title U", Settings::voiceMessages, nullptr, titleKeys({u}), true},
        {"panel voice messages", Settings::voiceMessages, nullptr, panel(113), true},
        {"in-game U", Settings::voiceMessages, nullptr, gameKeys({u}), true},
        {"title Alt+B", Settings::background, nullptr, titleKeys({K::Alt, b}), true},
        {"panel background", Settings::background, nullptr, panel(117), true},
        {"in-game Alt+B", Settings::background, nullptr, gameKeys({K::Alt, b}), true},
    };
    for (const Door& d : doors) {
        SCOPED_TRACE(d.name);
        const Settings::FieldRange& r = *Settings::rangeOf(d.key);
        const double step = r.step > 0 ? r.step : 1;
        const double middle = r.lo + step * std::floor((r.hi - r.lo) / step / 2);
        if (d.raise) {
            set(d.key, r.hi);
            d.raise();
            EXPECT_EQ(Settings::valueOf(d.key), d.round ? r.lo : r.hi) << "raised from the top";
            set(d.key, middle);
            d.raise();
            EXPECT_GT(Settings::valueOf(d.key), middle);
            EXPECT_TRUE(holds(r, Settings::valueOf(d.key))) << Settings::valueOf(d.key);
        }
        if (d.lower) {
            set(d.key, r.lo);
            d.lower();
            EXPECT_EQ(Settings::valueOf(d.key), d.round ? r.hi : r.lo) << "lowered from the bottom";
            set(d.key, middle);
            d.lower();
            EXPECT_LT(Settings::valueOf(d.key), middle);
            EXPECT_TRUE(holds(r, Settings::valueOf(d.key))) << Settings::valueOf(d.key);
        }
    }
}

// The volume keys take one step a frame on the title and in a game alike: a
// tap at 2 leaves 1, the next 0, and 0 stays 0.
TEST_F(SettingRules, AVolumeTapAtTwoLeavesOneOnTheTitleAndInAGame) {
    namespace K = LegacyKey;
    struct Keys {
        const char* name;
        uint32_t key;
        Step lower;
    };
    const Keys doors[] = {
        {"title music", Settings::musicVolume, titleKeys({K::KpMinus})},
        {"title effects", Settings::effectVolume, titleKeys({K::PageDown})},
        {"title voice", Settings::voiceVolume, titleKeys({K::End})},
        {"in-game music", Settings::musicVolume, gameKeys({K::KpMinus})},
        {"in-game effects", Settings::effectVolume, gameKeys({K::PageDown})},
        {"in-game voice", Settings::voiceVolume, gameKeys({K::End})},
    };
    for (const Keys& d : doors) {
        SCOPED_TRACE(d.name);
        Settings::setInt(d.key, 2);
        for (int want : {1, 0, 0}) {
            d.lower();
            EXPECT_EQ(Settings::getInt(d.key), want);
        }
    }
}

// The login, reached by the player's steps (A, USE PROFILE, Return), puts
// every field of the table back in its range, whichever way it left it:
// below, above, or between two steps.
TEST_F(SettingRules, TheLoginPutsEveryFieldOfTheTableBackInItsRange) {
    enum Way { Below, Above, OffStep };
    for (Way way : {Below, Above, OffStep}) {
        SCOPED_TRACE(way == Below ? "below" : way == Above ? "above" : "between steps");
        DialogResetAll();
        ProfileSlot::current = -1;
        Profiles::reset();
        Profiles::count = 1;
        Profiles::setDefaults();
        std::memcpy(&Profiles::byteAt(Profiles::Block::name), "PILOT", 5);
        // No valid settings copy: the live block stays and is repaired.
        const int32_t noMarker = 0;
        std::memcpy(&Profiles::byteAt(Profiles::Block::settingsCopy +
                                      (Settings::settingsMarker - Settings::kBase)),
                    &noMarker, sizeof noMarker);
        Profiles::store(0);
        Profiles::save(0);
        Profiles::close();

        Settings::setDefaults();
        std::vector<uint32_t> changed;
        for (const Settings::FieldRange& r : Settings::ranges()) {
            const double step = r.step > 0 ? r.step : 1;
            double v = way == Below ? r.lo - step : way == Above ? r.hi + step : r.lo + step / 2;
            if (way == OffStep && r.step < 2) continue;
            if (way == Above && r.hi > 1e15) continue;  // no larger value fits the field
            if (r.width == Settings::RU8 && (v < 0 || v > 255)) continue;
            for (int slot = 0; slot < r.slots; ++slot) {
                set(r.key + 4 * slot, v);
                changed.push_back(r.key + 4 * slot);
            }
        }
        ASSERT_FALSE(changed.empty());
        frame();
        tap(LegacyKey::A);
        click(ProfileButton::Use + 0);
        tap(LegacyKey::Return);
        ASSERT_EQ(ProfileSlot::current, 0);
        for (uint32_t key : changed) {
            const Settings::FieldRange& r = *Settings::rangeOf(key);
            SCOPED_TRACE(r.name);
            EXPECT_TRUE(holds(r, Settings::valueOf(key))) << Settings::valueOf(key);
        }
    }
}

}  // namespace
