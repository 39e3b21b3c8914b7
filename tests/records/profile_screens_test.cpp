// The profile list, login, start-up prompt, new profiles, presets and voice
// cycling, driven through the real dialog system: the test types into an
// input, injects the button of this frame and lets the screens act on it.
#include <SDL3/SDL_filesystem.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "audio/voices.h"
#include "records/profile_screens.h"
#include "profile_screens_fixture.h"
#include "resources/gfx.h"
#include "support/log_capture.h"
#include "resources/port_settings.h"

namespace {

using Profiles::Block;
using ProfileScreensFixture::ProfileScreens;

// Plays the profile screens without a window: a test stores profiles, fills a dialog's input,
// injects a button id and then reads which slot is logged in, the live settings and the dialog on
// top. The handler works on shared globals, so table tests reset the dialogs and profiles between
// rows or one row's state would leak into the next. A login goes from the list to the login
// dialog, with the chosen slot kept as pending, and then brings the stored settings copy into the
// live block. The later tests cover creation, the start-up prompt, viewing, password clearing and
// the voice pack search.
TEST_F(ProfileScreens, LoginTable) {
    struct Case {
        const char* password;
        const char* typed;
        bool loggedIn;
        const char* inputAfter;  // the login's input when it stays
    };
    // A profile without a password is entered with an empty input, but typed text is still
    // compared: the last row refuses "anything" for it.
    const Case cases[] = {
        {"secret", "", false, ""},           {"secret", "wrong", false, ""},
        {"secret", "secret", true, nullptr}, {"", "", true, nullptr},
        {"", "anything", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.typed);
        // Rows 3 and 4 leave a profile logged in with its overview up. Without the resets, top()
        // could return that old dialog, and row 5 starts from a login it expects not to have.
        DialogResetAll();
        Profiles::reset();
        addProfile(0, "PILOT", c.password);
        Game::resumePending = true;
        OpenProfileList();
        // The button id carries the slot: Use + 0 is slot 0, Use + 1 would be slot 1.
        press(top(), ProfileButton::Use + 0);
        const int login = top();
        ASSERT_TRUE(hasText(login, "USE PROFILE"));
        // The chosen slot waits in pending until the password is accepted; nobody is logged in by
        // the list itself.
        EXPECT_EQ(Profiles::pending, 0);
        type(login, 0, c.typed);
        EXPECT_TRUE(press(login, ProfileButton::LogIn));
        // The handler consumes the click by setting it back to -1, so the same press can't act
        // again in a later frame.
        EXPECT_EQ(Dialogs::clickedButton, -1);
        EXPECT_EQ(ProfileSlot::current, c.loggedIn ? 0 : -1);
        if (c.loggedIn) {
            EXPECT_TRUE(overviewShown());
            EXPECT_FALSE(Game::resumePending);  // no saved game lies there
            EXPECT_FALSE(welcomePlayed);
            // An exact comparison works because nothing in this test moves Game::now between the
            // press and the check.
            EXPECT_EQ(titleMusicAt, Game::now + 1500);
        } else {
            EXPECT_EQ(top(), login) << "the dialog stays for a new try";
            // A refused entry is emptied, so the next try doesn't start behind the old text.
            EXPECT_STREQ(DialogInputText(login, 0), c.inputAfter);
        }
        // A wrong entry also gives up the pending resume. For an empty entry the table claims
        // nothing about it, hence the test on typed[0].
        if (c.typed[0] && !c.loggedIn) {
            EXPECT_FALSE(Game::resumePending);
        }
    }
}

TEST_F(ProfileScreens, SettingsCopyIsTakenOnlyWithItsMarker) {
    // 120 is the one accepted marker; 119 is the near miss that a "not zero" test would let
    // through.
    for (int marker : {120, 119, 0}) {
        SCOPED_TRACE(marker);
        DialogResetAll();
        Profiles::reset();
        // The live values differ from those put in the copy below (speed 70 against 80, play time
        // 5000 against 9000), so a result shows which side it came from.
        Settings::setInt(Settings::difficulty, 1);
        Settings::setInt(Settings::gameSpeed, 70);
        Settings::setInt(Settings::alienBufferCount, 3);
        Settings::setInt(Settings::defaultProfile, 0);
        *Settings::int64At(Settings::totalPlayTime) = 5000;
        // validCopy() starts from the live block and writes marker 120 itself, so the row's marker
        // has to be written last.
        addProfile(0, "PILOT", "", [marker] {
            validCopy();
            copyInt(Settings::gameSpeed, 80);
            copyInt(Settings::alienBufferCount, 40);
            copyInt(Settings::defaultProfile, 7);
            int64_t copied = 9000;
            std::memcpy(copyAt(Settings::totalPlayTime), &copied, sizeof copied);
            copyInt(Settings::settingsMarker, marker);
        });
        // addProfile fills the shared open block again here, so the login of slot 0 can't lean on
        // what the first call left in it.
        addProfile(1, "OTHER");
        logIn(0, "");
        ASSERT_EQ(ProfileSlot::current, 0);
        if (marker == 120) {
            EXPECT_EQ(Settings::getInt(Settings::gameSpeed), 80);
            EXPECT_EQ(*Settings::int64At(Settings::totalPlayTime), 9000);
        } else {
            EXPECT_EQ(Settings::getInt(Settings::gameSpeed), 70);
            EXPECT_EQ(*Settings::int64At(Settings::totalPlayTime), 5000);
        }
        // The live alien buffer count and default profile stay; the repair
        // still raises the buffer count to its minimum.
        EXPECT_EQ(Settings::getInt(Settings::alienBufferCount), 5);
        // The copy names slot 7, yet the live 0 stands: which profile is asked for at start-up
        // isn't a setting that a login brings along.
        EXPECT_EQ(Settings::getInt(Settings::defaultProfile), 0);
    }
}

// The larger of the two play times wins. Here the copy is valid but holds 100 against a live 9000;
// the test above has the opposite case, 5000 live and 9000 copied, and takes the copy.
TEST_F(ProfileScreens, PlayTimeNeverShrinksAtLogin) {
    *Settings::int64At(Settings::totalPlayTime) = 9000;
    addProfile(0, "PILOT", "", [] {
        validCopy();
        int64_t copied = 100;
        std::memcpy(copyAt(Settings::totalPlayTime), &copied, sizeof copied);
    });
    logIn(0, "");
    EXPECT_EQ(*Settings::int64At(Settings::totalPlayTime), 9000);
}

// The store already puts a copy's out-of-range fields back to their defaults,
// so the repairs are seen on live settings that a copy without its marker
// leaves in place.
TEST_F(ProfileScreens, DifficultyIsForcedAndSettingsRepaired) {
    struct Case {
        const char* what;
        bool easy;
        uint32_t key;
        float value;  // written into the live block (as float for float fields)
        bool isFloat;
        uint32_t checkKey;
        float expected;
        int table;  // -1: not checked
    };
    // Two rules meet here. An easy profile is forced to difficulty 0, speed 50 and table 0; a
    // normal one found at 0 goes to difficulty 1, speed 60 and table 1, even though the live speed
    // of 70 was in range. Values out of range fall back to a fixed one, such as speed 95 or 49 to
    // 70, while the "kept" rows guard against repairs that reach too far. NAN has its own row
    // because it fails every ordered comparison, so a plain "too small or too large" test would
    // miss it.
    const Case cases[] = {
        {"easy profile at hard", true, Settings::difficulty, 2, false, Settings::difficulty, 0, 0},
        {"easy profile speed", true, Settings::difficulty, 2, false, Settings::gameSpeed, 50, 0},
        {"normal at easy", false, Settings::difficulty, 0, false, Settings::difficulty, 1, 1},
        {"normal at easy, speed", false, Settings::difficulty, 0, false, Settings::gameSpeed, 60,
         1},
        {"normal at hard kept", false, Settings::difficulty, 2, false, Settings::difficulty, 2, -1},
        {"difficulty too high", false, Settings::difficulty, 7, false, Settings::difficulty, 1, -1},
        {"difficulty below zero", false, Settings::difficulty, -3, false, Settings::difficulty, 1,
         -1},
        {"speed too high", false, Settings::gameSpeed, 95, false, Settings::gameSpeed, 70, -1},
        {"speed too low", false, Settings::gameSpeed, 49, false, Settings::gameSpeed, 70, -1},
        {"speed kept", false, Settings::gameSpeed, 85, false, Settings::gameSpeed, 85, -1},
        {"buffers", false, Settings::alienBufferCount, 2, false, Settings::alienBufferCount, 5, -1},
        {"colour depth", false, Settings::colourDepth, 24, false, Settings::colourDepth, 16, -1},
        {"colour depth kept", false, Settings::colourDepth, 32, false, Settings::colourDepth, 32,
         -1},
        {"collision", false, Settings::collisionDetection, 2, false, Settings::collisionDetection,
         3, -1},
        {"collision off kept", false, Settings::collisionDetection, 0, false,
         Settings::collisionDetection, 0, -1},
        {"mix frequency", false, Settings::mixFrequency, 11025, false, Settings::mixFrequency,
         44100, -1},
        {"sparks", false, Settings::explosionSparks, 5, true, Settings::explosionSparks, 50, -1},
        {"sparks no number", false, Settings::explosionSparks, NAN, true, Settings::explosionSparks,
         50, -1},
        {"sparks kept", false, Settings::explosionSparks, 150, true, Settings::explosionSparks, 150,
         -1},
        {"stars", false, Settings::starCount, 10, true, Settings::starCount, 500, -1},
        {"stars kept", false, Settings::starCount, 3000, true, Settings::starCount, 3000, -1},
        {"brightness", false, Settings::backgroundBrightness, 116, false,
         Settings::backgroundBrightness, 55, -1},
        {"background", false, Settings::background, 2, false, Settings::background, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogResetAll();
        Profiles::reset();
        // Starts from the block saved in SetUp, so a value broken by the previous row, such as a
        // colour depth of 24, isn't still there to be repaired in this one.
        std::memcpy(Settings::raw(), settings, sizeof settings);
        // The sound difficulty and speed go in before the row's value, which may be one of these
        // same two keys and must win.
        Settings::setInt(Settings::difficulty, 1);
        Settings::setInt(Settings::gameSpeed, 70);
        // No row expects table 3, so finding 0 or 1 later proves that the login chose it.
        Game::hiscoreTable = 3;
        // A float field needs float bits, and converting the NAN row to int32_t would be undefined
        // behaviour.
        if (c.isFloat)
            Settings::setFloat(c.key, c.value);
        else
            Settings::setInt(c.key, int32_t(c.value));
        // Marker 0 keeps the login from taking the profile's copy, which would replace the live
        // value under test.
        addProfile(0, "PILOT", "", [&c] {
            copyInt(Settings::settingsMarker, 0);
            Profiles::byteAt(Block::easy) = c.easy ? 1 : 0;
        });
        logIn(0, "");
        ASSERT_EQ(ProfileSlot::current, 0);
        // Integer fields are compared as floats too; the largest expected, 44100, is far below
        // 2^24 and so converts exactly.
        const float got =
            c.isFloat ? Settings::getFloat(c.checkKey) : float(Settings::getInt(c.checkKey));
        EXPECT_EQ(got, c.expected);
        if (c.table >= 0) {
            EXPECT_EQ(Game::hiscoreTable, c.table);
        }
    }
}

TEST_F(ProfileScreens, PresetsTable) {
    struct Case {
        int id;
        float stars, sparks;
        int border, frequency, bullets;
        const char* name;
    };
    const Case cases[] = {
        {4000, 100, 15, 1, 22050, 0, "VERY OLD"},
        {4001, 300, 30, 1, 22050, 0, "OLD"},
        {4002, 750, 100, 0, 44100, 0, "NORMAL"},
        {4003, 1000, 150, 0, 44100, 2, "POWERFUL"},
    };
    for (const Case& c : cases) {
        // The same dialog is reached in two ways and must write the same settings; what differs is
        // whether a further question follows.
        for (bool fromSettings : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.id << (fromSettings ? " from settings" : " at start-up"));
            DialogResetAll();
            // Starts well above the 5 expected below, so the preset has to lower the count and not
            // just raise it to a minimum.
            Settings::setInt(Settings::alienBufferCount, 50);
            // OfferPresets() stays silent without this flag, so it is set again for each pass in
            // case an earlier choice cleared it.
            Settings::presetsAtStart = true;
            if (fromSettings)
                ChoosePresets();
            else
                OfferPresets();
            const int d = top();
            ASSERT_TRUE(hasText(d, "PRESETS"));
            EXPECT_TRUE(press(d, c.id));
            EXPECT_EQ(Settings::getFloat(Settings::starCount), c.stars);
            EXPECT_EQ(Settings::getFloat(Settings::explosionSparks), c.sparks);
            EXPECT_EQ(*Settings::byteAt(Settings::borderMode), c.border);
            EXPECT_EQ(Settings::getInt(Settings::mixFrequency), c.frequency);
            EXPECT_EQ(*Settings::byteAt(Settings::bulletIntensity), c.bullets);
            // From here on the values don't depend on the preset chosen: the four share the
            // volumes, the brightness and the buffer count.
            EXPECT_EQ(Settings::getInt(Settings::effectVolume), 204);
            EXPECT_EQ(Settings::getInt(Settings::musicVolume), 179);
            EXPECT_EQ(Settings::getInt(Settings::backgroundBrightness), 70);
            EXPECT_EQ(Settings::getInt(Settings::alienBufferCount), 5);
            EXPECT_EQ(PortSettings::presetName(), c.name);
            EXPECT_FALSE(PortSettings::clearBullets());
            // At start-up the question about a new profile follows.
            const int next = top();
            // top() skips a dialog that is sliding out, so the presets dialog just answered
            // doesn't count. It gives -1 when nothing is left, and that must be tested before a
            // slot is looked up.
            EXPECT_EQ(next >= 0 && hasButton(next, ProfileButton::QuestionYes), !fromSettings);
        }
    }
}

TEST_F(ProfileScreens, NoPresetsAtStartUnlessAsked) {
    Settings::presetsAtStart = false;
    OfferPresets();
    EXPECT_EQ(top(), -1);
}

TEST_F(ProfileScreens, NewProfilesNormalAndEasy) {
    OpenProfileList();
    press(top(), ProfileButton::New);
    int d = top();
    ASSERT_TRUE(hasText(d, "NEW PROFILE"));
    press(d, ProfileButton::NormalProfile);  // no name: nothing happens
    EXPECT_EQ(Profiles::count, 0);
    EXPECT_EQ(top(), d);
    // 36 characters are typed and the profile keeps the first 30, which end in "CHAR".
    type(d, 0, "A NAME LONGER THAN THIRTY CHARACTERS");
    type(d, 1, "pw1");
    press(d, ProfileButton::NormalProfile);
    ASSERT_EQ(Profiles::count, 1);
    EXPECT_STREQ(Profiles::nameOf(0), "A NAME LONGER THAN THIRTY CHAR");
    EXPECT_FALSE(Profiles::isEasy(0));
    EXPECT_TRUE(Profiles::checkPassword(0, "pw1"));
    // A correct beginning isn't enough: the check must cover the password's whole length.
    EXPECT_FALSE(Profiles::checkPassword(0, "pw"));
    EXPECT_TRUE(hasText(top(), "USER PROFILES")) << "the list comes back";
    // Looks through every dialog slot, closed ones included, because a typed password must not
    // stay behind in a dialog that is no longer visible.
    for (int s = 0; s < Dialogs::kSlots; ++s)
        for (int i = 0; i < Dialogs::slot(s)->inputCount; ++i)
            EXPECT_STREQ(Dialogs::slot(s)->inputs[i].text, "");

    press(top(), ProfileButton::New);
    d = top();
    type(d, 0, "EASY RIDER");
    type(d, 1, "pw2");
    press(d, ProfileButton::EasyProfile);
    // The easy profile isn't created yet. Name and password are held outside the dialog while the
    // warning waits for its answer.
    EXPECT_STREQ(EasyNameHeld(), "EASY RIDER");
    const int warning = top();
    ASSERT_TRUE(hasText(warning, "W A R N I N G"));
    // The inputs under the warning are already blank here, so the confirmation must create the
    // profile from the held strings and not from the dialog.
    for (int i = 0; i < 2; ++i)
        EXPECT_STREQ(Dialogs::slot(d)->inputs[i].text, "") << "typed text wiped";
    press(warning, ProfileButton::EasyYes);
    ASSERT_EQ(Profiles::count, 2);
    EXPECT_TRUE(Profiles::isEasy(1));
    EXPECT_TRUE(Profiles::checkPassword(1, "pw2"));
    // Once the profile exists the held strings are emptied too, or the password would stay in
    // memory as plain text.
    EXPECT_STREQ(EasyNameHeld(), "");
    EXPECT_STREQ(EasyPasswordHeld(), "");
}

TEST_F(ProfileScreens, TenProfilesCreateNothing) {
    // The temporary string lives until the call has ended, so its c_str() is valid for all of
    // addProfile().
    for (int s = 0; s < ProfileSlot::kSlots; ++s) addProfile(s, ("P" + std::to_string(s)).c_str());
    OpenProfileList();
    EXPECT_FALSE(hasButton(top(), ProfileButton::New));
    // This way in doesn't pass the missing NEW button, so creation itself has to refuse when the
    // slots are full.
    EXPECT_TRUE(
        press(top(), ProfileButton::QuestionYes));  // the start-up question still leads here
    const int d = top();
    type(d, 0, "ELEVENTH");
    press(d, ProfileButton::NormalProfile);
    EXPECT_EQ(Profiles::count, ProfileSlot::kSlots);
    for (int s = 0; s < ProfileSlot::kSlots; ++s) EXPECT_STRNE(Profiles::nameOf(s), "ELEVENTH");
}

// Once new profiles have filled the gap below a profile file that can't be
// read, the next number is that file's: the list offers no NEW, and says
// why in the log.
TEST_F(ProfileScreens, NoNewProfileIsOfferedOverAFileThatCannotBeRead) {
    // The file has to be on disk before loadAll(), which builds the count from what it finds
    // there.
    addProfile(0, "ZERO");
    // A folder where profile 002's file should be: there, and can't be read.
    ASSERT_TRUE(SDL_CreateDirectory(Profiles::filePath(2, "acc").c_str()));
    Profiles::loadAll();
    ASSERT_EQ(Profiles::count, 1);
    OpenProfileList();
    // The next number is still 1, which is free, so NEW is offered this time and FILLER closes the
    // gap.
    ASSERT_TRUE(press(top(), ProfileButton::New));
    const int d = top();
    type(d, 0, "FILLER");
    press(d, ProfileButton::NormalProfile);
    ASSERT_EQ(Profiles::count, 2);
    DialogResetAll();
    // Capturing starts after the first list was opened, so the count below concerns the second
    // opening alone.
    TestSupport::LogCapture log;
    OpenProfileList();
    EXPECT_FALSE(hasButton(top(), ProfileButton::New));
    int why = 0;
    // Adds 1 for a line holding both pieces; a file name in one line and the reason in another
    // wouldn't count.
    for (const std::string& line : log.lines)
        why += line.find("profile002.acc") != std::string::npos &&
               line.find("no new profile") != std::string::npos;
    EXPECT_EQ(why, 1);
}

TEST_F(ProfileScreens, StartUpPrompt) {
    // -1 stands for no default profile, and then no prompt may appear.
    Settings::setInt(Settings::defaultProfile, -1);
    AskDefaultProfilePassword();
    EXPECT_EQ(top(), -1);

    addProfile(0, "PILOT", "pw");
    Settings::setInt(Settings::defaultProfile, 0);
    welcomePlayed = false;
    AskDefaultProfilePassword();
    int d = top();
    ASSERT_TRUE(hasText(d, "PILOT"));
    EXPECT_TRUE(welcomePlayed) << "the greeting waits for the answer";
    // CANCEL is the dialog system's closing id: it closes the prompt itself.
    DialogClose(d);
    // No button is reported, hence false, but the call still has to run: it notices that the
    // prompt is gone, releases the greeting and forgets the pending slot.
    EXPECT_FALSE(HandleProfileDialogButton());
    EXPECT_FALSE(welcomePlayed);
    EXPECT_EQ(Profiles::pending, -1);
    EXPECT_EQ(ProfileSlot::current, -1);

    // Asking again after a cancel must work as if for the first time, which depends on the pending
    // slot having been cleared.
    AskDefaultProfilePassword();
    d = top();
    type(d, 0, "pw");
    press(d, ProfileButton::LogIn);
    EXPECT_EQ(ProfileSlot::current, 0);
    EXPECT_TRUE(overviewShown());
}

// Logging in another profile logs the first one out: what its player changed
// is stored in it first, as every other log-out does.
TEST_F(ProfileScreens, UsingAnotherProfileStoresTheSettingsOfTheOneLoggedIn) {
    addProfile(0, "FIRST");
    addProfile(1, "SECOND");
    logIn(0, "");
    ASSERT_EQ(ProfileSlot::current, 0);
    // The change is made in the live block alone and nothing here saves it; the login of SECOND
    // must do that.
    Settings::setInt(Settings::musicVolume, 17);
    DialogResetAll();  // the login's slide-out over
    logIn(1, "");
    ASSERT_EQ(ProfileSlot::current, 1);
    // copyAt() points into the open block, so both values have to be read between open() and
    // close().
    Profiles::open(0);
    int32_t volume = 0, marker = 0;
    std::memcpy(&volume, copyAt(Settings::musicVolume), sizeof volume);
    std::memcpy(&marker, copyAt(Settings::settingsMarker), sizeof marker);
    Profiles::close();
    EXPECT_EQ(volume, 17);
    // Without this marker the stored volume would be worthless: a login ignores a copy marked
    // otherwise.
    EXPECT_EQ(marker, 120);
}

TEST_F(ProfileScreens, ViewOfAnotherProfileLeavesTheLogin) {
    addProfile(0, "OWN");
    // The limit is raised along with the rank because a best rank above its limit counts as
    // impossible and is reset to 0.
    addProfile(1, "OTHER", "", [] {
        Profiles::intAt(Block::bestRank) = 32;
        Profiles::intAt(Block::rankLimit) = 32;
    });
    logIn(0, "");
    ASSERT_EQ(ProfileSlot::current, 0);
    DialogResetAll();  // the login's slide-out over
    OpenProfileList();
    EXPECT_TRUE(press(top(), ProfileButton::View + 1));
    // Viewing borrows the overview without a login: the slot in use stays 0, and showingOther
    // tells the screen whose data it shows. That is why LOG OUT is missing below.
    EXPECT_EQ(ProfileSlot::current, 0);
    EXPECT_TRUE(showingOther);
    const int d = top();
    EXPECT_TRUE(hasText(d, "OTHER"));
    EXPECT_EQ(Dialogs::slot(d)->height, 366);
    EXPECT_FALSE(hasButton(d, OverviewButton::LogOut));
    EXPECT_TRUE(hasButton(d, OverviewButton::Close));
}

TEST_F(ProfileScreens, ClearPasswordInDebugMode) {
    RecordsFixture::Records::cheat();  // --debug
    addProfile(0, "PILOT", "pw");
    OpenProfileList();
    press(top(), ProfileButton::Use + 0);
    int d = top();
    ASSERT_TRUE(hasButton(d, ProfileButton::ClearPassword));
    // Debug mode is no way round the password: a wrong one leaves it in place and just empties the
    // input.
    type(d, 0, "nope");
    press(d, ProfileButton::ClearPassword);
    EXPECT_TRUE(Profiles::hasPassword(0));
    EXPECT_STREQ(DialogInputText(d, 0), "");
    type(d, 0, "pw");
    press(d, ProfileButton::ClearPassword);
    EXPECT_FALSE(Profiles::hasPassword(0));
    EXPECT_TRUE(hasText(top(), "PASSWORD CLEARED"));
}

// Voice packs are folders with a "kv.id" under the install's voices.
void addPack(const std::string& root, int pack) {
    const std::string folder = root + "/data/samples/voices/" + std::to_string(pack);
    std::filesystem::create_directories(folder);
    // A failed ASSERT returns from this helper, not from the calling test; it is also why the
    // helper must return void.
    ASSERT_TRUE(TestSupport::writeText(folder + "/kv.id", "1"));
}

struct VoiceCase {
    std::vector<int> packs;
    int from;
    int expected;  // -1: unchanged
};

TEST_F(ProfileScreens, NextVoicePackSearch) {
    // The search begins above the current pack and wraps: from 3 it comes round to 1, from 2,
    // which has no folder, it goes on to 3. A single pack finds itself again, and with no pack the
    // setting stays at 5.
    const VoiceCase cases[] = {
        {{1, 3}, 3, 1}, {{1, 3}, 1, 3}, {{1, 3}, 2, 3}, {{3}, 3, 3}, {{}, 5, -1},
    };
    int round = 0;
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << round);
        // An unsuccessful search leaves a memory that shortens the next one, as the test below
        // shows, so it is cleared for each case.
        ResetProfileScreens();
        // A folder of its own for each case keeps the packs of earlier cases from being found.
        const std::string root = install.path() + "/" + std::to_string(round++);
        std::filesystem::create_directories(root);
        for (int p : c.packs) addPack(root, p);
        Game::installDir = root;
        // With nobody logged in the chosen pack goes to the settings, which is where the check
        // looks.
        ProfileSlot::current = -1;
        Settings::setInt(Settings::voicePack, c.from);
        NextVoicePack();
        EXPECT_EQ(Settings::getInt(Settings::voicePack), c.expected < 0 ? c.from : c.expected);
    }
}

TEST_F(ProfileScreens, NextVoicePackAfterAFailedSearchGivesUpAtTheFirstWrap) {
    Game::installDir = install.path();
    Settings::setInt(Settings::voicePack, 60);
    // This failure is remembered. The next search from 60 stops at the wrap and misses 50, though
    // the folder exists by then; from 40 the pack lies ahead and is found without wrapping.
    NextVoicePack();  // no pack at all
    addPack(install.path(), 50);
    NextVoicePack();  // 50 lies behind the wrap
    EXPECT_EQ(Settings::getInt(Settings::voicePack), 60);
    Settings::setInt(Settings::voicePack, 40);
    NextVoicePack();  // before it
    EXPECT_EQ(Settings::getInt(Settings::voicePack), 50);
}

TEST_F(ProfileScreens, NextVoicePackOfTheLoggedInProfile) {
    Game::installDir = install.path();
    for (int p : {1, 3}) addPack(install.path(), p);
    addProfile(0, "PILOT", "", [] { Profiles::intAt(Block::voicePack) = 3; });
    // Set directly and not through the login dialog, so no settings copy or repair interferes with
    // the two pack values.
    ProfileSlot::current = 0;
    Settings::setInt(Settings::voicePack, 3);
    NextVoicePack();
    // Both packs start at 3, so the result shows which was moved: the profile's goes on to 1 and
    // the settings' stays.
    EXPECT_EQ(intOf(Block::voicePack), 1);
    EXPECT_EQ(Settings::getInt(Settings::voicePack), 3);
}

// After a game for two the voices read the settings' pack, though a profile
// logged in again since: the next pack goes there, where it is heard.
TEST_F(ProfileScreens, NextVoicePackGoesWhereTheVoicesReadIt) {
    Game::installDir = install.path();
    for (int p : {1, 3}) addPack(install.path(), p);
    addProfile(0, "PILOT", "", [] { Profiles::intAt(Block::voicePack) = 3; });
    ProfileSlot::current = 0;
    // The mode alone turns the previous test's result round: with the same login and packs, the
    // settings move to 1 and the profile keeps 3.
    Game::mode = Game::Mode::Turns;
    Settings::setInt(Settings::voicePack, 3);
    NextVoicePack();
    EXPECT_EQ(Settings::getInt(Settings::voicePack), 1);
    EXPECT_EQ(intOf(Block::voicePack), 3);
}

}  // namespace
