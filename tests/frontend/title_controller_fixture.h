/*
 * Builds the state a title-screen test needs, lets the test drive input, and undoes it all
 * afterwards. The base fixture copies the game's globals into a saved block, sets fixed starting
 * values and installs recording callbacks. A test then sets keys or mouse state and calls the
 * frame helper, which advances the clock before handing control to the menu code. What the title
 * asked for is read back from one shared record. The derived fixture adds profile screens over a
 * temporary data folder and finds and clicks dialog buttons by id. Input helpers only change
 * state, so nothing reacts to them until a frame runs.
 */
#pragma once
// The title controller's world: the calls it hands out recorded instead of
// run, stand-in pages, the menu click heard through the sample watch, keys
// held through the scripted input, the title frame as the dispatcher runs
// it, and a TearDown that puts back every field of the game it touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "audio/sfx.h"
#include "dialog/dialogs.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/saved_game.h"
#include "frontend/help_pages.h"
#include "frontend/menu_buttons.h"
#include "frontend/title.h"
#include "frontend/title_controller.h"
#include "game/game.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/hud.h"
#include "play/player.h"
#include "play/stars.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/port_settings.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace TitleControllerFixture {

// Mixes results with answers: calls, clicks and goodbyeMs are written while frames run, whereas
// trialLevels and submitTaken are set by a test beforehand and handed back to the title when it
// asks.
struct Recorded {
    std::vector<std::string> calls;
    int clicks = 0;
    // -1 means no goodbye was requested, so a request with 0 ms can still be told apart.
    int goodbyeMs = -1;
    bool trialLevels = false;
    bool submitTaken = false;  // what the online hall of fame answers a submission
};
// The callbacks capture nothing, so they reach their results through this one static object. Being
// inline, the function shares a single record among all sources that include the header. The
// record outlives a test, which is why SetUp overwrites it.
inline Recorded& rec() {
    static Recorded r;
    return r;
}

inline void page1() {}
inline void page2() {}
inline void page3() {}
inline void page4() {}
inline void page5() {}
// Entry 0 is the real title screen; the others are empty functions with distinct addresses, so a
// test can tell which page is installed without drawing anything. SetUp installs entries 1 to 5
// only.
inline void (*const kPages[6])() = {ScreenTitle, page1, page2, page3, page4, page5};

// The entries are matched to the fields of Title::Calls by position, so reordering or inserting a
// field there means changing this list too. Most append a word to the shared record in call order;
// the goodbye entry stores its milliseconds instead, and the trial entry only answers.
inline const Title::Calls kRecording = {
    [](bool) { rec().calls.push_back("start"); },
    [] { rec().calls.push_back("manual"); },
    [] { rec().calls.push_back("jukebox"); },
    [] { rec().calls.push_back("profiles"); },
    [] { rec().calls.push_back("edition"); },
    [](int ms) { rec().goodbyeMs = ms; },
    [] { return rec().trialLevels; },
    [] { rec().calls.push_back("voicepack"); },
    [] { rec().calls.push_back("black"); },
    [] {
        rec().calls.push_back("submit");
        return rec().submitTaken;
    },
    [](int table) { rec().calls.push_back("online page " + std::to_string(table)); },
    [] { rec().calls.push_back("resume"); },
};

// Turns a call list into one string to compare, so order and repeats both count: "black" then
// "start" gives "black,start", and no calls give an empty string. The comma depends on the output
// so far being non-empty, so an empty first entry would leave no trace.
inline std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
    return out;
}

// Everything a title hotkey changes: the settings block, the port's own
// settings (window size, debug mode), the page shown and the dialogs up.
inline std::string hotkeyState() {
    // The length is passed explicitly because the settings are raw bytes and may contain zeros
    // that would end a C string early. The result is meant for comparing before and after, not for
    // printing.
    std::string state(reinterpret_cast<const char*>(Settings::raw()), Settings::kSize);
    state += PortSettings::text() + " page " + std::to_string(Game::infoPage) + " ";
    for (int d = 0; d < Dialogs::kSlots; ++d) {
        const Dialogs::Dialog* s = Dialogs::slot(d);
        // One digit per slot. A dialog whose slide factor has passed 1.0 is on its way out and
        // counts as closed already, the same test dialogWith and overviewUp use.
        state += s->open && s->slideFactor <= 1.0f ? '1' : '0';
    }
    return state;
}

struct TitleControllerTest : ::testing::Test {
    // Holds the globals as they were before the test. A field added here needs a line in both
    // SetUp and TearDown, or the change leaks into the next test.
    struct Saved {
        uint8_t settings[Settings::kSize];
        bool frozen;
        int now, demoAt, mode, savedMode, phase, infoPage, infoPageTimeout, infoPageSince;
        bool infoPageAdvance, inputBlocked;
        int inputBlockedUntil, mouseX, mouseY, idle, hiscoreTable, current;
        bool mouseDown, mouseUp, clickTaken, mouseActive, escapeLatch, quitRequested;
        bool demo, showDemo, demoStarted, showFrameRate, intro, overviewOpen, viewingOther;
        uint32_t trialEnds, overviewTabAt;
        int memoryHint, inputSummary, configLine;
        Game::Screen screen;
        float drift[3];
        Player players[2];
        void (*pages[6])();
        // Optional, so that a variable that was not set is told apart from one set to an empty
        // value; TearDown unsets it in the first case.
        std::optional<std::string> keys;
        int tast;
    } saved;
    std::vector<MenuButton> buttons;

    void SetUp() override {
        std::memcpy(saved.settings, Settings::raw(), Settings::kSize);
        saved.frozen = Settings::frozen;
        saved.now = Game::now;
        saved.demoAt = Game::demoAt;
        saved.mode = Game::mode;
        saved.savedMode = Game::savedMode;
        saved.phase = Game::phase;
        saved.infoPage = Game::infoPage;
        saved.infoPageTimeout = Game::infoPageTimeout;
        saved.infoPageSince = Game::infoPageSince;
        saved.infoPageAdvance = Game::infoPageAdvance;
        saved.inputBlocked = Game::inputBlocked;
        saved.inputBlockedUntil = Game::inputBlockedUntil;
        saved.mouseX = Game::mouseX;
        saved.mouseY = Game::mouseY;
        saved.idle = Game::mouseIdleFrames;
        saved.hiscoreTable = Game::hiscoreTable;
        saved.current = Game::current;
        saved.mouseDown = Game::mouseDown;
        saved.mouseUp = Game::mouseUp;
        saved.clickTaken = Game::clickTaken;
        saved.mouseActive = Game::mouseActive;
        saved.escapeLatch = Game::escapeLatch;
        saved.quitRequested = Game::quitRequested;
        saved.demo = Game::demo;
        saved.showDemo = Game::showDemo;
        saved.demoStarted = Game::demoStarted;
        saved.showFrameRate = Game::showFrameRate;
        saved.intro = titleStartIntro;
        // From here on, several values are saved without SetUp assigning them a start value, such
        // as the intro flag, the trial end time, the hint times and the star drift. A test that
        // depends on one of these should set it itself.
        saved.overviewOpen = quickViewOpen;
        saved.viewingOther = showingOther;
        saved.trialEnds = Hud::timeTrialEndsAt;
        saved.overviewTabAt = overviewReopenAt;
        saved.memoryHint = memoryHintUntil;
        saved.inputSummary = inputSummaryUntil;
        saved.configLine = selectedLine;
        saved.screen = Game::screen;
        saved.drift[0] = Stars::driftX();
        saved.drift[1] = Stars::driftY();
        saved.drift[2] = Stars::driftZ();
        saved.players[0] = Game::players[0];
        saved.players[1] = Game::players[1];
        for (int p = 0; p < 6; ++p) saved.pages[p] = Title::pageDrawer(p);
        // Copied into a string at once, because the pointer from getenv may not survive the setenv
        // that hold makes at the end of SetUp.
        if (const char* k = std::getenv("KORVANTH_KEYS")) saved.keys = k;
        buttons.assign(std::begin(menuButtons), std::end(menuButtons));
        saved.tast = Sfx::tast;
        // Must come after the original is saved. The watch below compares against this value, so
        // only samples played under this number count as clicks.
        Sfx::tast = 901;  // the menu click, heard through the sample watch

        Settings::setDefaults();
        Settings::frozen = true;
        // A fixed seed gives every test the same random sequence, whatever ran before it.
        RandomSeed(20261215);
        DialogResetAll();
        Title::resetController();
        Title::setCalls(&kRecording);
        for (int p = 1; p < 6; ++p) Title::setPageDrawer(p, kPages[p]);
        rec() = Recorded{};
        SetSampleWatch([](int sample, int, int) {
            if (sample == Sfx::tast) ++rec().clicks;
        });
        // The button table starts blank, so the buttons a test meets are those added during it.
        // The originals wait in the buttons vector.
        for (MenuButton& b : menuButtons) b = MenuButton{};
        ProfileSlot::current = -1;
        Game::now = 100000;
        // Counted from the test clock, so the full demo delay lies ahead at the start. Moving
        // Game::now by hand later uses up that delay as well.
        Game::demoAt = Game::now + Title::kDemoAfterMs;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        Game::phase = Game::Phase::Title;
        Game::infoPage = 0;
        Game::infoPageTimeout = 60000;
        Game::infoPageSince = Game::now;
        Game::infoPageAdvance = false;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::mouseX = Game::mouseY = 0;
        Game::mouseDown = Game::clickTaken = Game::mouseActive = false;
        Game::mouseUp = true;
        Game::mouseIdleFrames = 0;
        Game::escapeLatch = false;
        Game::hiscoreTable = 1;
        Game::current = 0;
        Game::quitRequested = false;
        Game::demo = Game::showDemo = Game::demoStarted = false;
        quickViewOpen = showingOther = false;
        overviewReopenAt = 0;
        Game::players[0] = Player{};
        Game::players[1] = Player{};
        // Last on purpose: it overwrites the key variable, whose earlier value has been saved by
        // now.
        hold({});
    }

    void TearDown() override {
        // The resets come before the fields are put back, so whatever they change among the saved
        // fields is overwritten by the saved values below.
        DialogResetAll();
        Title::resetController();
        Title::setCalls(nullptr);
        SetSampleWatch(nullptr);
        Sfx::tast = saved.tast;
        // The profile state is cleared and not restored: the next test finds no profile logged in,
        // whatever was current before.
        ProfileSlot::current = -1;
        Profiles::reset();
        for (int p = 1; p < 6; ++p) Title::setPageDrawer(p, saved.pages[p]);
        std::copy(buttons.begin(), buttons.end(), menuButtons);
        std::memcpy(Settings::raw(), saved.settings, Settings::kSize);
        Settings::frozen = saved.frozen;
        Game::now = saved.now;
        Game::demoAt = saved.demoAt;
        Game::mode = saved.mode;
        Game::savedMode = saved.savedMode;
        Game::phase = saved.phase;
        Game::infoPage = saved.infoPage;
        Game::infoPageTimeout = saved.infoPageTimeout;
        Game::infoPageSince = saved.infoPageSince;
        Game::infoPageAdvance = saved.infoPageAdvance;
        Game::inputBlocked = saved.inputBlocked;
        Game::inputBlockedUntil = saved.inputBlockedUntil;
        Game::mouseX = saved.mouseX;
        Game::mouseY = saved.mouseY;
        Game::mouseIdleFrames = saved.idle;
        Game::hiscoreTable = saved.hiscoreTable;
        Game::current = saved.current;
        Game::mouseDown = saved.mouseDown;
        Game::mouseUp = saved.mouseUp;
        Game::clickTaken = saved.clickTaken;
        Game::mouseActive = saved.mouseActive;
        Game::escapeLatch = saved.escapeLatch;
        Game::quitRequested = saved.quitRequested;
        Game::demo = saved.demo;
        Game::showDemo = saved.showDemo;
        Game::demoStarted = saved.demoStarted;
        Game::showFrameRate = saved.showFrameRate;
        titleStartIntro = saved.intro;
        quickViewOpen = saved.overviewOpen;
        showingOther = saved.viewingOther;
        Hud::timeTrialEndsAt = saved.trialEnds;
        overviewReopenAt = saved.overviewTabAt;
        memoryHintUntil = saved.memoryHint;
        inputSummaryUntil = saved.inputSummary;
        selectedLine = saved.configLine;
        Game::screen = saved.screen;
        Stars::driftX() = saved.drift[0];
        Stars::driftY() = saved.drift[1];
        Stars::driftZ() = saved.drift[2];
        Game::players[0] = saved.players[0];
        Game::players[1] = saved.players[1];
        if (saved.keys)
            setenv("KORVANTH_KEYS", saved.keys->c_str(), 1);
        else
            unsetenv("KORVANTH_KEYS");
        // The environment alone is not enough; the script has to read it again, or the test's keys
        // would stay in force.
        InputScript::reloadFromEnvironment();
    }

    // Holds the keys for the frames that follow (the frame counter stays 0,
    // unless a screen presents frames of its own).
    static void hold(const std::vector<int>& keys) {
        std::string text;
        // Each key gets its own range covering the whole run, joined by commas: keys 13 and 65
        // give "0-99999999:13,0-99999999:65". A new call replaces the earlier set, so keys to be
        // held together go in one list.
        for (int k : keys)
            text += (text.empty() ? "0-99999999:" : ",0-99999999:") + std::to_string(k);
        setenv("KORVANTH_KEYS", text.c_str(), 1);
        InputScript::reloadFromEnvironment();
    }

    // One title frame as the dispatcher runs it, ms after the last one.
    static bool frame(int ms = 16) {
        Game::now += ms;
        // Strictly less, so a block until 100016 still holds in the frame at 100016 and lifts in
        // the one at 100032. The casts compare as unsigned, which makes a negative end time a very
        // late one.
        if ((uint32_t)Game::inputBlockedUntil < (uint32_t)Game::now) Game::inputBlocked = false;
        // A taken click stays taken while the button is down, so one long press is not offered
        // again on each frame. It takes a frame with the mouse up to make room for the next click.
        if (!Game::mouseDown) Game::clickTaken = false;
        return HandleMenuAction();
    }

    // A pressed panel button at (x, y) with the given id, visible.
    static void panelButton(int id, int x = 300, int y = 300) {
        AddButton(x, y, "X", MenuButtons::kPanel, id, -1, 2, 20, 11, 0);
    }

    // Keeps mouseDown and mouseUp opposite to each other. It leaves mouseActive alone, so a test
    // that needs it sets it separately, as click does.
    static void holdMouse(int x, int y, bool down) {
        Game::mouseX = x;
        Game::mouseY = y;
        Game::mouseDown = down;
        Game::mouseUp = !down;
    }

    static void logInProfile(bool easy) {
        Profiles::reset();
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_EQ(Profiles::newSlot(), 1);
        Profiles::setDefaults();
        // Written after setDefaults, which would otherwise overwrite it, and before store puts the
        // profile in slot 0, the slot made current below.
        Profiles::byteAt(Profiles::Block::easy) = easy ? 1 : 0;
        Profiles::store(0);
        Profiles::close();
        ProfileSlot::current = 0;
    }

    static int setting(uint32_t key) { return Settings::getInt(key); }
};

// The title with the real profile screens over profiles in a data folder of
// the test's own: the player's steps are keys and clicks on the dialogs'
// buttons, frame by frame.
struct TitleWithProfiles : TitleControllerTest {
    // Declared before the guard, which needs its path: members are built in this order and
    // destroyed in reverse, so the folder outlasts the variable that points to it.
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    // These keep the originals of globals the base fixture does not save.
    bool resume = false, welcome = false;
    int pending = -1;
    Game::Screen screen = nullptr;

    void SetUp() override {
        // The base runs first, so its snapshot is taken before anything below changes the game.
        TitleControllerTest::SetUp();
        resume = Game::resumePending;
        welcome = welcomePlayed;
        pending = Profiles::pending;
        Settings::forgetBaseDataDir();
        Profiles::reset();
        ResetProfileScreens();
        Game::resumePending = false;
        Title::Calls calls = kRecording;
        calls.openProfileList = nullptr;  // the real list
        Title::setCalls(&calls);
    }

    void TearDown() override {
        ResetProfileScreens();
        TitleControllerTest::TearDown();
        Game::resumePending = resume;
        welcomePlayed = welcome;
        // Put back after the base teardown, since that calls Profiles::reset.
        Profiles::pending = pending;
        Settings::forgetBaseDataDir();
    }

    // Slot `slot` as a new profile, saved in the data folder.
    static void addProfile(int slot, const char* name) {
        // The count only grows: adding slot 2 to one profile makes it 3, while adding slot 0 again
        // leaves it at 3. Slots skipped over are not filled here.
        Profiles::count = std::max(Profiles::count, slot + 1);
        Profiles::setDefaults();
        // The whole field is zeroed first because the copy below brings no terminator: a
        // three-letter name leaves zeros in the remaining bytes. The name must fit within
        // kNameSize.
        std::memset(&Profiles::byteAt(Profiles::Block::name), 0, Profiles::kNameSize);
        std::memcpy(&Profiles::byteAt(Profiles::Block::name), name, std::strlen(name));
        Profiles::store(slot);
        Profiles::save(slot);
        Profiles::close();
    }

    // The dialog that shows the button, not sliding out; -1 when none.
    static int dialogWith(int id) {
        // Searched from the highest slot down, so when two dialogs have a button with the same id,
        // the one in the higher slot wins.
        for (int d = Dialogs::kSlots - 1; d >= 0; --d) {
            const Dialogs::Dialog* s = Dialogs::slot(d);
            if (!s->open || s->slideFactor > 1.0f) continue;
            for (int i = 0; i < s->buttonCount; ++i)
                if (s->buttons[i].id == id) return d;
        }
        return -1;
    }

    // Pressed and let go over the button, a frame each.
    static void click(int id) {
        const int d = dialogWith(id);
        // Ends this helper without clicking; the calling test goes on unless it checks for the
        // failure itself.
        ASSERT_GE(d, 0) << "no button " << id;
        const Dialogs::Dialog* s = Dialogs::slot(d);
        const Dialogs::ButtonItem* b = nullptr;
        for (int i = 0; i < s->buttonCount; ++i)
            if (s->buttons[i].id == id) b = &s->buttons[i];
        // Works out the button's left edge on a screen whose centre is 400, 300. A centred dialog
        // 200 wide starts at 300; a centred button with a 5-letter label sits 100 - 20 - 8 = 72
        // further in, at 372. This has to follow the dialog code's own layout, or clicks will
        // miss.
        const int left = (s->x == Dialogs::kCentred ? 400 - s->width / 2 : s->x) +
                         (b->x == Dialogs::kCentred ? s->width / 2 - 4 * b->labelLength - 8 : b->x);
        // Only the dialog can be centred vertically; the button's y is always an offset from its
        // top. A centred dialog 100 high starts at 250, so a button at 60 lies at 310.
        const int top = (s->y == Dialogs::kCentred ? 300 - s->height / 2 : s->y) + b->y;
        Game::mouseActive = true;
        // Aims at the middle of the button, away from its edges.
        holdMouse(left + b->width / 2, top + b->height / 2, true);
        frame();
        holdMouse(left + b->width / 2, top + b->height / 2, false);
        frame();
    }

    // Keys held for a few frames, then let go for a few.
    static void tap(int key) {
        // The release matters as much as the press: it lets the next tap of the same key count as
        // a new one. A tap costs eight frames, or 128 ms of game time.
        hold({key});
        for (int i = 0; i < 4; ++i) frame();
        hold({});
        for (int i = 0; i < 4; ++i) frame();
    }

    // Until the dialogs have slid out (they mute the title's keys meanwhile).
    static void settle() {
        // Does not close anything itself, and stops after 60 rounds, or 960 ms of game time, so a
        // dialog that stays open cannot hang the test. Each round also draws the dialogs, as well
        // as running the title frame.
        for (int i = 0; i < 60 && DialogIsOpen(); ++i) {
            DialogDrawAll();
            frame();
        }
    }

    static bool overviewUp() {
        for (int d = 0; d < Dialogs::kSlots; ++d) {
            const Dialogs::Dialog* s = Dialogs::slot(d);
            // The overview is recognised by its looks, a width of 550 and a first text of "USER:",
            // so changing either in the dialog means changing it here. The text count is checked
            // before the first text is read.
            if (s->open && s->slideFactor <= 1.0f && s->width == 550 && s->textCount > 0 &&
                std::strcmp(s->texts[0].text, "USER:") == 0)
                return true;
        }
        return false;
    }
};

}  // namespace TitleControllerFixture
