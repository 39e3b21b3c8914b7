#pragma once
// Profile screens and the overview in a known state: the records fixture
// (profiles in a temporary data folder, players and counters put back) plus
// the live settings block, the dialogs, the hall of fame and every global the
// screens touch. Helpers type into a dialog and inject its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "audio/voices.h"
#include "dialog/dialogs.h"
#include "game/flow_state.h"
#include "play/stars.h"
#include "records/hiscore.h"
#include "records/profile_screens.h"
#include "records_fixture.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/port_settings.h"

namespace ProfileScreensFixture {

using Profiles::Block;

struct ProfileScreens : RecordsFixture::Records {
    uint8_t settings[Settings::kSize] = {};
    uint32_t iterations = 0;
    int hiscoreTable = 0, musicStartAt = 0;
    bool welcome = false, resume = false, closed = false, overview = false, presetsAtStart = false;
    void (*drawStars)() = nullptr;
    int sparksMin = 0;
    std::string preset, installDir;
    bool clearBullets = false;
    std::vector<Hiscore::Entry> hiscore;
    Graphic* planeter = nullptr;
    Graphic sheet;
    TestSupport::TempDir install;

    void SetUp() override {
        Records::SetUp();
        std::memcpy(settings, Settings::raw(), sizeof settings);
        iterations = Profiles::passwordIterations;
        hiscoreTable = Game::hiscoreTable;
        musicStartAt = titleMusicAt;
        welcome = welcomePlayed;
        resume = Game::resumePending;
        closed = Game::overviewClosed;
        overview = quickViewOpen;
        presetsAtStart = Settings::presetsAtStart;
        drawStars = DrawStars;
        sparksMin = Effects::sparksMin;
        preset = PortSettings::presetName();
        clearBullets = PortSettings::clearBullets();
        installDir = Game::installDir;
        planeter = Gfx::planeter;
        for (int t = 0; t < Hiscore::kTables; ++t)
            for (int i = 0; i < Hiscore::kEntries; ++i) hiscore.push_back(Hiscore::entry(t, i));

        Profiles::passwordIterations = 2;  // a real count costs a quarter second a hash
        ProfileSlot::current = -1;
        Gfx::planeter = &sheet;
        Game::resumePending = false;
        DialogResetAll();
        ResetProfileScreens();
    }

    void TearDown() override {
        DialogResetAll();
        ResetProfileScreens();
        std::memcpy(Settings::raw(), settings, sizeof settings);
        Profiles::passwordIterations = iterations;
        Game::hiscoreTable = hiscoreTable;
        titleMusicAt = musicStartAt;
        welcomePlayed = welcome;
        Game::resumePending = resume;
        Game::overviewClosed = closed;
        quickViewOpen = overview;
        Settings::presetsAtStart = presetsAtStart;
        DrawStars = drawStars;
        Effects::sparksMin = sparksMin;
        PortSettings::setPreset(preset, clearBullets);
        Gfx::planeter = planeter;
        size_t k = 0;
        for (int t = 0; t < Hiscore::kTables; ++t)
            for (int i = 0; i < Hiscore::kEntries; ++i) Hiscore::entry(t, i) = hiscore[k++];
        if (Game::installDir != installDir) {
            Game::installDir = installDir;
            Voices::load();
        }
        Records::TearDown();
    }

    // Slot `slot` as a new profile named `name` with `password`, changed by `fill`.
    static void addProfile(
        int slot, const char* name, const char* password = "",
        const std::function<void()>& fill = [] {}) {
        Profiles::count = std::max(Profiles::count, slot + 1);
        Profiles::setDefaults();
        std::memset(&Profiles::byteAt(Block::name), 0, Profiles::kNameSize);
        std::memcpy(&Profiles::byteAt(Block::name), name, std::strlen(name));
        if (*password) Profiles::setPassword(password);
        fill();
        Profiles::store(slot);
        Profiles::save(slot);
    }

    // The dialogs up and not sliding out, lowest slot first.
    static std::vector<int> shown() {
        std::vector<int> out;
        for (int d = 0; d < Dialogs::kSlots; ++d) {
            const Dialogs::Dialog* s = Dialogs::slot(d);
            if (s->open && s->slideFactor <= 1.0f) out.push_back(d);
        }
        return out;
    }
    static int top() {
        std::vector<int> s = shown();
        return s.empty() ? -1 : s.back();
    }
    static bool hasText(int d, const char* text) {
        const Dialogs::Dialog* s = Dialogs::slot(d);
        for (int i = 0; s && i < s->textCount; ++i)
            if (std::strcmp(s->texts[i].text, text) == 0) return true;
        return false;
    }
    static bool hasButton(int d, int id) {
        const Dialogs::Dialog* s = Dialogs::slot(d);
        for (int i = 0; s && i < s->buttonCount; ++i)
            if (s->buttons[i].id == id) return true;
        return false;
    }
    static void type(int d, int input, const char* text) {
        auto* s = const_cast<Dialogs::Dialog*>(Dialogs::slot(d));
        std::strncpy(s->inputs[input].text, text, sizeof s->inputs[input].text - 1);
        s->inputs[input].cursor = int(std::strlen(text));
    }
    // The button as the dialog input reports it, then this frame's handler.
    static bool press(int d, int id) {
        Dialogs::clickedDialog = d;
        Dialogs::clickedButton = id;
        return HandleProfileDialogButton();
    }
    static bool overviewShown() {
        const int d = top();
        return d >= 0 && Dialogs::slot(d)->width == 550 && hasText(d, "USER:");
    }

    // Logs slot `slot` in through the list's USE PROFILE and the login dialog.
    static void logIn(int slot, const char* typed) {
        OpenProfileList();
        press(top(), ProfileButton::Use + slot);
        const int d = top();
        type(d, 0, typed);
        press(d, ProfileButton::LogIn);
    }

    // The settings copy of the open block, by settings key.
    static uint8_t* copyAt(uint32_t settingsKey) {
        return &Profiles::byteAt(Block::settingsCopy + (settingsKey - Settings::kBase));
    }
    static void copyInt(uint32_t key, int32_t v) { std::memcpy(copyAt(key), &v, sizeof v); }
    static void validCopy() {
        std::memcpy(copyAt(Settings::kBase), Settings::raw(), Settings::kSize);
        copyInt(Settings::settingsMarker, 120);
    }
};

}  // namespace ProfileScreensFixture
