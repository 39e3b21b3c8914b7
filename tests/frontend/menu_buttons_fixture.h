#pragma once
// The menu bar's world: a stand-in div sheet that the buttons are drawn
// from, an install folder that offers the HD edition or not, the pointer
// placed for a frame of the bar, and a TearDown that puts the buttons, the
// dialogs, the edition and the settings back as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "content/edition.h"
#include "dialog/dialogs.h"
#include "frontend/menu_buttons.h"
#include "game/game.h"
#include "play/recorded_draws.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace MenuButtonsFixture {

struct MenuButtonsTest : ::testing::Test {
    Graphic sheet;
    Graphic* oldDiv = nullptr;
    void SetUp() override {
        Settings::setDefaults();
        oldDiv = Gfx::div;
        sheet.width = 256;
        sheet.height = 512;
        Gfx::div = &sheet;
        DialogResetAll();
        offerEdition(false);
        Game::mouseActive = true;
        Game::mouseX = Game::mouseY = 0;
        for (MenuButton& b : menuButtons) b = MenuButton{};
    }
    void TearDown() override {
        Gfx::div = oldDiv;
        DialogResetAll();
        Edition::reset();
        Game::mouseActive = false;
        Game::mouseX = Game::mouseY = 0;
        for (MenuButton& b : menuButtons) b = MenuButton{};
        MenuBarShown();
        Settings::setDefaults();
    }
    static const MenuButton* find(int id) {
        for (const MenuButton& b : menuButtons)
            if (b.used == 1 && b.id == id) return &b;
        return nullptr;
    }
    static bool visible(int id) { return find(id) && find(id)->visible; }
    // An install folder with an HD pack beside the base pack, or one without:
    // the edition looks for the file only.
    TestSupport::TempDir install;
    void offerEdition(bool on) {
        std::filesystem::create_directories(install.file("data"));
        if (on)
            TestSupport::writeText(install.file("data/korvanth-hd.pac"), "");
        else
            std::filesystem::remove(install.file("data/korvanth-hd.pac"));
        Pac pack;
        Edition::choose(pack, install.path(), Edition::Kind::Prael);
    }
    // One frame of the bar with the pointer at (x, y); what reached the div sheet.
    std::vector<Layers::Queued> frameAt(int x, int y) {
        RecordedDraws::Recorder recorder;
        Game::mouseX = x;
        Game::mouseY = y;
        DrawMenuButtons(MenuButtons::kBar);
        std::vector<Layers::Queued> out;
        for (const Layers::Queued& q : recorder.take())
            if (q.g == &sheet) out.push_back(q);
        return out;
    }
};

}  // namespace MenuButtonsFixture
