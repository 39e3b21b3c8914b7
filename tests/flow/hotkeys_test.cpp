// The in-game hotkeys: each key's setting and notice, keys a player has
// bound, the profile overview's lockout, the voice-pack key and the quit
// dialog's answers.
#include "flow/hotkeys.h"

#include "flow/flow_fixture.h"
#include "flow/debug_keys.h"
#include "flow/game_phases.h"
#include "dialog/dialogs.h"
#include "play/stars.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/bullets.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// Holds the keys for the frame the tests run in (the frame counter stays 0).
void holdKeys(const std::vector<int>& keys) {
    // Each key becomes an entry of its own for frame 0, joined by commas: keys 9 and 40 give
    // "0:9,0:40". An empty list gives an empty text, which is how the tests let go of everything.
    std::string text;
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    // Changing the environment is not enough by itself; the script has to be read again before the
    // new keys count.
    InputScript::reloadFromEnvironment();
}

// A notice as the glyph reader gives it back: no spaces, and '?' for the
// glyphs it does not know.
std::string asRead(const std::string& s) {
    // "BULLET INTENSITY :BRIGHT" becomes "BULLETINTENSITY?BRIGHT", so the table below can hold its
    // notices in their readable form.
    std::string out;
    for (char c : s)
        if (c != ' ') out += (c == ':' ? '?' : c);
    return out;
}

// Counts the calls of Gameplay::presentNow. It is a global because the hook is a plain function
// pointer, and a lambda can be stored in one only if it captures nothing.
int gPresented = 0;

// Drives Gameplay::hotkeys() directly, one call per frame, with the held keys supplied through the
// input script. SetUp() clears the latches, the dialogs and the profile, since these live in
// globals and would otherwise carry over from one test to the next.
struct Hotkeys : FlowFixture::Game {
    // Taken when the fixture is constructed, before SetUp() replaces the hook, so TearDown() has
    // the real function to put back.
    void (*realPresent)() = Gameplay::presentNow;
    void SetUp() override {
        FlowFixture::Game::SetUp();
        gPresented = 0;
        Gameplay::presentNow = [] { ++gPresented; };
        Gameplay::resetHotkeys();
        DebugKeys::reset();
        DialogResetAll();
        ProfileSlot::current = -1;
        ::Game::pLatch = false;
        ::Game::escapeLatch = false;
        // A still mouse, so that no frame clears the keyboard selection.
        ::Game::mouseX = ::Game::lastMouseX = 400;
        ::Game::mouseY = ::Game::lastMouseY = 300;
        ::Game::mouseDown = ::Game::mouseActive = ::Game::clickTaken = false;
        ::Game::mouseUp = true;
        // Player one steers with the arrows, fires with Space and Ctrl.
        const int bindings[6][2] = {
            {LegacyKey::Left, LegacyKey::Kp4},  {LegacyKey::Right, LegacyKey::Kp6},
            {LegacyKey::Up, LegacyKey::Kp8},    {LegacyKey::Down, LegacyKey::Kp2},
            {LegacyKey::Space, LegacyKey::Kp0}, {LegacyKey::LCtrl, LegacyKey::Kp5}};
        // The rows must stay in the order of the bindings above, as one index walks both. The
        // second player's setting lies 4 past the first's, hence the 4 * slot.
        const uint32_t rows[6] = {Settings::keyLeft, Settings::keyRight, Settings::keyUp,
                                  Settings::keyDown, Settings::keyFire,  Settings::keyRocket};
        for (int i = 0; i < 6; ++i)
            for (int slot = 0; slot < 2; ++slot)
                Settings::setInt(rows[i] + 4 * slot, bindings[i][slot]);
        // Both players get the same pause and profile keys. The test of bound keys relies on F1
        // and F2 being set here to show that notPlayerKey() does not look at them.
        for (int slot = 0; slot < 2; ++slot) {
            Settings::setInt(Settings::keyPause + 4 * slot, LegacyKey::F1);
            Settings::setInt(Settings::keyProfile + 4 * slot, LegacyKey::F2);
        }
        holdKeys({});
    }
    void TearDown() override {
        Gameplay::presentNow = realPresent;
        // The variable goes first and the reload follows, otherwise the script would keep the last
        // keys held for the next test.
        unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
        DialogResetAll();
        Gameplay::resetHotkeys();
        ProfileSlot::current = -1;
        FlowFixture::Game::TearDown();
    }
    // One hotkey frame with the keys held, after one with none.
    void press(const std::vector<int>& keys) {
        // The frame without keys arms the latches: a latched key acts only after it has been seen
        // up. Letting go at the end keeps the keys out of whatever the test runs next.
        holdKeys({});
        Gameplay::hotkeys();
        holdKeys(keys);
        Gameplay::hotkeys();
        holdKeys({});
    }
    // The notice line as the game screen draws it (mode 0: top left).
    std::string notice() {
        // A notice whose time is up counts as no notice, and the frame is then not drawn at all.
        if (::Game::hotkeyUntil <= (uint32_t)::Game::now) return "";
        std::map<float, FlowFixture::Line> text = smallLines(drawFrame());
        // The lines are looked up by position, with the notice at 1. Asking count() first avoids
        // the empty entry that operator[] would add for a missing line.
        return text.count(1) ? text[1].text : "";
    }
};

TEST_F(Hotkeys, EachKeyChangesItsSettingWithItsNotice) {
    using K = std::vector<int>;
    // Each case sets the starting value, presses its keys once and checks both the setting and the
    // drawn notice. Volumes run from 0 to 255 and are shown as a percentage rounded down: 99 * 100
    // / 255 gives 38, 50 gives 19, and 1 gives 0 although the volume is not yet off. Starting
    // values next to a limit, such as 149 sparks or 2995 stars, show that the step stops at the
    // limit.
    struct Case {
        const char* name;
        K keys;
        std::function<void()> before;
        std::function<bool()> after;
        const char* notice;
    };
    auto i = [](uint32_t f) { return Settings::getInt(f); };
    auto fl = [](uint32_t f) { return Settings::getFloat(f); };
    // The intensity is kept in a single byte, so it is read and written through byteAt() and not
    // with getInt(). The key steps it 0, 1, 2 and back to 0, and a stray 7 also goes to 0.
    auto intensity = [] { return *Settings::byteAt(Settings::bulletIntensity); };
    const Case cases[] = {
        {"nebula", K{LegacyKey::B, LegacyKey::Alt},
         [] { Settings::setInt(Settings::background, 0); },
         [&] { return i(Settings::background) == 1; }, "BACKGROUND NEBULA ON"},
        {"flares on", K{LegacyKey::F}, [] { Settings::setInt(Settings::flareEffects, 0); },
         [&] { return i(Settings::flareEffects) == 1; }, "USE FLARE EFFECTS"},
        {"flares off", K{LegacyKey::F}, [] { Settings::setInt(Settings::flareEffects, 1); },
         [&] { return i(Settings::flareEffects) == 0; }, "NO FLARE EFFECTS"},
        {"frame rate", K{LegacyKey::F, LegacyKey::LShift, LegacyKey::Alt},
         [] { ::Game::showFrameRate = false; }, [] { return ::Game::showFrameRate; },
         "SHOW FRAME RATE"},
        {"F with Shift alone", K{LegacyKey::F, LegacyKey::RShift},
         [] {
             // Both things that F can switch start off, so a change to either would show. Shift
             // without Alt must do neither and must give no notice.
             Settings::setInt(Settings::flareEffects, 0);
             ::Game::showFrameRate = false;
         },
         [&] { return i(Settings::flareEffects) == 0 && !::Game::showFrameRate; }, ""},
        {"bright bullets", K{LegacyKey::I},
         [] { *Settings::byteAt(Settings::bulletIntensity) = 0; },
         [&] { return intensity() == 1 && Bullets::bright; }, "BULLET INTENSITY :BRIGHT"},
        {"flare bullets", K{LegacyKey::I}, [] { *Settings::byteAt(Settings::bulletIntensity) = 1; },
         [&] { return intensity() == 2 && !Bullets::bright; }, "BULLET INTENSITY :FLARE FX"},
        {"stray intensity", K{LegacyKey::I},
         [] { *Settings::byteAt(Settings::bulletIntensity) = 7; }, [&] { return intensity() == 0; },
         "BULLET INTENSITY :NORMAL"},
        {"point stars", K{LegacyKey::Z}, [] { Settings::setInt(Settings::starStyle, 0); },
         [&] { return i(Settings::starStyle) == 1 && DrawStars == DrawStarsPixelsMoving; },
         "POINT STARS ON"},
        {"flare stars", K{LegacyKey::Z}, [] { Settings::setInt(Settings::starStyle, 1); },
         [&] { return i(Settings::starStyle) == 0 && DrawStars == DrawStarsFlat; },
         "FLARE STARS ON"},
        {"voice off", K{LegacyKey::U}, [] { Settings::setInt(Settings::voiceMessages, 1); },
         [&] { return i(Settings::voiceMessages) == 0; }, "VOICE OFF"},
        {"sparks cap", K{LegacyKey::E}, [] { Settings::setFloat(Settings::explosionSparks, 149); },
         [&] { return fl(Settings::explosionSparks) == 150; }, "MAX EXPLOSION SPARKS:150"},
        {"sparks floor", K{LegacyKey::E, LegacyKey::LShift},
         [] { Settings::setFloat(Settings::explosionSparks, 11); },
         [&] { return fl(Settings::explosionSparks) == 10; }, "MAX EXPLOSION SPARKS:10"},
        {"stars cap", K{LegacyKey::N}, [] { Settings::setFloat(Settings::starCount, 2995); },
         [&] { return fl(Settings::starCount) == 3000; }, "NUMBERS OF STARS : 3000"},
        {"stars down", K{LegacyKey::N, LegacyKey::RShift},
         [] { Settings::setFloat(Settings::starCount, 80); },
         [&] { return fl(Settings::starCount) == 70; }, "NUMBERS OF STARS : 70"},
        {"effects to full", K{LegacyKey::PageUp},
         [] { Settings::setInt(Settings::effectVolume, 254); },
         [&] { return i(Settings::effectVolume) == 255; }, "EFFECT VOLUM : 100"},
        {"effects stay full", K{LegacyKey::PageUp},
         [] { Settings::setInt(Settings::effectVolume, 255); },
         [&] { return i(Settings::effectVolume) == 255; }, "EFFECT VOLUM : 100"},
        {"effects down", K{LegacyKey::PageDown},
         [] { Settings::setInt(Settings::effectVolume, 100); },
         [&] { return i(Settings::effectVolume) == 99; }, "EFFECT VOLUM : 38"},
        {"effects down from 2", K{LegacyKey::PageDown},
         [] { Settings::setInt(Settings::effectVolume, 2); },
         [&] { return i(Settings::effectVolume) == 1; }, "EFFECT VOLUM : 0"},
        {"effects below 2", K{LegacyKey::PageDown},
         [] { Settings::setInt(Settings::effectVolume, 1); },
         [&] { return i(Settings::effectVolume) == 0; }, "EFFECT VOLUM : 0"},
        {"music up", K{LegacyKey::KpPlus}, [] { Settings::setInt(Settings::musicVolume, 128); },
         [&] { return i(Settings::musicVolume) == 129; }, "MUSIC VOLUM : 50"},
        {"stray voice volume", K{LegacyKey::Home},
         [] { Settings::setInt(Settings::voiceVolume, 4000); },
         [&] { return i(Settings::voiceVolume) == 255; }, "VOICE VOLUM : 100"},
        {"voice down", K{LegacyKey::End}, [] { Settings::setInt(Settings::voiceVolume, 51); },
         [&] { return i(Settings::voiceVolume) == 50; }, "VOICE VOLUM : 19"},
    };
    // The end time is cleared before each case, so a notice from the case before cannot pass for
    // this one's; the case that expects no notice depends on it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Game::hotkeyUntil = 0;
        c.before();
        press(c.keys);
        EXPECT_TRUE(c.after());
        // The expected text goes through asRead() because the text read back from the frame has
        // lost its spaces and colons.
        EXPECT_EQ(notice(), asRead(c.notice));
    }
}

TEST_F(Hotkeys, LatchedKeysActOncePerPressAndHeldKeysEveryFrame) {
    Settings::setInt(Settings::flareEffects, 0);
    Settings::setInt(Settings::effectVolume, 100);
    // Both keys go down with no empty frame before them, which is why press() is not used here.
    // Over four frames PageUp adds 1 each time, from 100 to 104, while F waits for its latch.
    holdKeys({LegacyKey::F, LegacyKey::PageUp});
    for (int frame = 0; frame < 4; ++frame) Gameplay::hotkeys();
    EXPECT_EQ(Settings::getInt(Settings::effectVolume), 104);
    // The latch starts unarmed, so a key held from before the game does nothing.
    EXPECT_EQ(Settings::getInt(Settings::flareEffects), 0);
    // press() begins with a frame without keys; that arms the latch, and F now acts.
    press({LegacyKey::F});
    EXPECT_EQ(Settings::getInt(Settings::flareEffects), 1);
}

TEST_F(Hotkeys, KeysBoundByAKeyboardPlayerAreNotHotkeys) {
    // A key is free unless it is bound by a player who takes part in the mode and uses the
    // keyboard, which is device 0. Player two's keys are taken in Together and Turns but free in
    // Single and TimeTrial, and any player's keys are free once that player is on a joystick.
    struct Case {
        int mode, device0, device1, key;
        bool free;
    };
    const Case cases[] = {
        {::Game::Mode::Single, 0, 0, LegacyKey::Space, false},
        {::Game::Mode::Single, 0, 0, LegacyKey::Up, false},
        {::Game::Mode::Single, 0, 0, LegacyKey::Kp0, true},  // player two's keys are free in mode 0
        {::Game::Mode::TimeTrial, 0, 0, LegacyKey::Kp5, true},
        {::Game::Mode::Together, 0, 0, LegacyKey::Kp0, false},
        {::Game::Mode::Turns, 0, 0, LegacyKey::Kp5, false},
        {::Game::Mode::Turns, 0, 1, LegacyKey::Kp5, true},     // player two on a joystick
        {::Game::Mode::Single, 2, 0, LegacyKey::Space, true},  // player one on a joystick
        {::Game::Mode::Single, 0, 0, LegacyKey::F1, true},     // the pause key is not consulted
        {::Game::Mode::Single, 0, 0, LegacyKey::F2, true},     // nor the profile key
        {::Game::Mode::Single, 0, 0, LegacyKey::F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " key " << c.key);
        ::Game::mode = c.mode;
        ::Game::players[0].inputDevice = c.device0;
        ::Game::players[1].inputDevice = c.device1;
        EXPECT_EQ(Gameplay::notPlayerKey(c.key), c.free);
    }
    // Player one fires with F: F fires and leaves the flares alone.
    ::Game::mode = ::Game::Mode::Single;
    ::Game::players[0].inputDevice = 0;
    // The offset without a slot added is player one's. The flares start off, so if F still worked
    // as a hotkey the setting would become 1.
    Settings::setInt(Settings::keyFire, LegacyKey::F);
    Settings::setInt(Settings::flareEffects, 0);
    press({LegacyKey::F});
    EXPECT_EQ(Settings::getInt(Settings::flareEffects), 0);
}

// The lockout counts from the last change that took effect. Opened at 10, the overview ignores Tab
// at 500 (490 ms later) and closes at 770 (760 ms). Closed at 770, it ignores Tab at 1400 (630 ms)
// and opens again at 1530 (760 ms).
TEST_F(Hotkeys, ProfileOverviewCannotToggleWithin750Ms) {
    ProfileSlot::current = 0;
    const int start = ::Game::now;
    // Sets the clock and runs one frame. While the overview is open its own input function takes
    // the keys in place of hotkeys(), so the frame has to be sent to whichever of the two is in
    // charge.
    auto at = [&](int ms, bool tab) {
        ::Game::now = start + ms;
        holdKeys(tab ? std::vector<int>{LegacyKey::Tab} : std::vector<int>{});
        if (Gameplay::profileOverviewOpen())
            Gameplay::profileOverviewInput();
        else
            Gameplay::hotkeys();
    };
    at(0, false);
    at(10, true);
    ASSERT_TRUE(Gameplay::profileOverviewOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Paused);
    // The frames without Tab between the presses let go of the key, so a press that is ignored is
    // ignored for the time and not because Tab was still down.
    at(100, false);
    at(500, true);  // a second press inside the lockout
    EXPECT_TRUE(Gameplay::profileOverviewOpen());
    at(600, false);
    at(770, true);
    EXPECT_FALSE(Gameplay::profileOverviewOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    at(800, false);
    at(1400, true);  // reopening is locked out as well
    EXPECT_FALSE(Gameplay::profileOverviewOpen());
    at(1450, false);
    at(1530, true);
    EXPECT_TRUE(Gameplay::profileOverviewOpen());

    // Without a logged-in profile, or in the two-player modes, Tab does nothing.
    for (int mode : {::Game::Mode::Single, ::Game::Mode::Together}) {
        // The overview is still open from the last press above, so it has to be reset before the
        // first mode is tried.
        Gameplay::resetHotkeys();
        ::Game::phase = ::Game::Phase::Playing;
        // Each round has just one obstacle: Single runs without a profile, and Together runs with
        // one, so there the mode alone must keep the overview shut.
        ProfileSlot::current = mode == ::Game::Mode::Single ? -1 : 0;
        ::Game::mode = mode;
        at(5000, false);
        // 5100 is far past the lockout, which therefore cannot be the reason that Tab does
        // nothing.
        at(5100, true);
        EXPECT_FALSE(Gameplay::profileOverviewOpen());
    }
}

TEST_F(Hotkeys, OverviewStateIsTheOneTheShopAndTheLogOutClear) {
    ProfileSlot::current = 0;
    press({LegacyKey::Tab});
    ASSERT_TRUE(Gameplay::profileOverviewOpen());
    // The hotkeys keep no copy of this state: opening the overview sets the global flag, and
    // clearing the flag from outside is enough to close it.
    EXPECT_TRUE(::quickViewOpen);
    EXPECT_FALSE(::showingOther);
    ::quickViewOpen = false;  // as leaving from the shop to the title does
    EXPECT_FALSE(Gameplay::profileOverviewOpen());
}

TEST_F(Hotkeys, F6HeldIntoThePauseRestartsTheMusicOnce) {
    // The test changes both of these globals, so they are saved here and put back at its end.
    const int savedKind = ::Music::musicKind;
    const std::string savedSong = ::Music::currentSong;
    holdKeys({});
    Gameplay::hotkeys();
    // F6 goes down in play and is not let go before the pause, so both phases see the same press.
    holdKeys({LegacyKey::F6});
    Gameplay::hotkeys();
    EXPECT_EQ(::Music::musicKind, ::MusicKind::Main);
    ::Music::musicKind = ::MusicKind::Shop;  // marks a second restart
    Gameplay::Pause();
    ASSERT_EQ(::Game::phase, ::Game::Phase::Paused);
    // A paused frame with F6 still down. If the pause kept a latch of its own, it would take this
    // for a new press and the kind would go back to Main.
    Gameplay::UpdatePhase();
    EXPECT_EQ(::Music::musicKind, ::MusicKind::Shop);
    // After one paused frame with the key up, a fresh press must work, which shows that F6 is live
    // in the pause and was held back only by the latch.
    holdKeys({});
    Gameplay::UpdatePhase();
    holdKeys({LegacyKey::F6});
    Gameplay::UpdatePhase();
    EXPECT_EQ(::Music::musicKind, ::MusicKind::Main);
    holdKeys({});
    ::Music::musicKind = savedKind;
    ::Music::currentSong = savedSong;
}

TEST_F(Hotkeys, VoiceKeyTakesTheNextPackThatExists) {
    // An empty install directory, so that the packs found are exactly the ones the test creates.
    TestSupport::TempDir install;
    const std::string saved = ::Game::installDir;
    ::Game::installDir = install.path();
    Settings::setInt(Settings::voicePack, 1);
    // The voice messages start off so that the key can be seen to switch them on even when it
    // finds no pack to change to.
    Settings::setInt(Settings::voiceMessages, 0);
    press({LegacyKey::V});  // no pack at all: only the voice messages come on
    EXPECT_EQ(Settings::getInt(Settings::voicePack), 1);
    EXPECT_EQ(Settings::getInt(Settings::voiceMessages), 1);
    EXPECT_EQ(gPresented, 0);

    // A pack is a numbered directory with a kv.id file in it. The wide gap between 4 and 97 makes
    // the search pass over many missing numbers.
    for (int n : {4, 97}) {
        const std::string dir = install.path() + "/data/samples/voices/" + std::to_string(n);
        ASSERT_EQ(std::system(("mkdir -p " + dir).c_str()), 0);
        ASSERT_TRUE(TestSupport::writeText(dir + "/kv.id", "pack"));
    }
    struct Case {
        int from, to;
    };
    // From 1 the search skips to 4, from 4 to 97, and from 97 it wraps round to 4. Stored numbers
    // out of range, 5000 and -3, also end up at 4.
    const Case cases[] = {{1, 4}, {4, 97}, {97, 4}, {5000, 4}, {-3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Settings::setInt(Settings::voicePack, c.from);
        // Cleared for each case, so the count of 1 below belongs to this press alone.
        gPresented = 0;
        press({LegacyKey::V});
        EXPECT_EQ(Settings::getInt(Settings::voicePack), c.to);
        EXPECT_EQ(gPresented, 1);  // the loading message is shown before the load
    }
    ::Game::installDir = saved;
}

TEST_F(Hotkeys, QuitDialogOpensOnEscapeAndAnswersItsButtons) {
    press({LegacyKey::Escape});
    ASSERT_TRUE(Gameplay::quitDialogOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Paused);
    // The quit game button comes first and is both the selected and the default one, so Return
    // without any movement would quit. The steps below therefore move the selection before they
    // confirm.
    const Dialogs::Dialog* d = Dialogs::slot(0);
    ASSERT_EQ(d->buttonCount, 4);
    EXPECT_EQ(d->buttons[0].id, Gameplay::QuitButton::QuitGame);
    EXPECT_TRUE(d->buttons[0].selected);
    EXPECT_EQ(d->defaultButton, Gameplay::QuitButton::QuitGame);

    // Up from the first button wraps to CONTINUE GAME.
    auto frame = [](std::vector<int> keys) {
        holdKeys(keys);
        return Gameplay::quitDialogInput();
    };
    // Frames without keys separate the presses: this one lets go before Up, and the one after Up
    // does so before Return.
    frame({});
    frame({LegacyKey::Up});
    frame({});
    // Answering with the continue button must both close the dialog and take the game out of the
    // pause that opening it began.
    EXPECT_TRUE(frame({LegacyKey::Return}));
    EXPECT_FALSE(Gameplay::quitDialogOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);

    // Escape a second time closes it again.
    press({LegacyKey::Escape});
    ASSERT_TRUE(Gameplay::quitDialogOpen());
    // Escape opened the dialog a moment ago; this frame without keys makes the next Escape a press
    // of its own.
    frame({});
    frame({LegacyKey::Escape});
    EXPECT_FALSE(Gameplay::quitDialogOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);

    // In the attract demo Escape goes back to the title without a dialog.
    DialogResetAll();
    ::Game::showDemo = true;
    // DialogIsOpen() is checked as well as quitDialogOpen(), so that a dialog of another kind
    // would not go unnoticed.
    press({LegacyKey::Escape});
    EXPECT_FALSE(Gameplay::quitDialogOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Title);
    EXPECT_FALSE(DialogIsOpen());
}

}  // namespace
