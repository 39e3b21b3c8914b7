// The help pages, the hall of fame and the manual drawn on the software
// renderer with the development install's pictures; each frame is kept as
// a capture in the build folder and read back for what a player must see.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "frontend/config_input.h"
#include "flow/debug_keys.h"
#include "flow/game_over.h"
#include "game/game_state.h"
#include "game/hint_blink.h"
#include "platform/legacy_key.h"
#include "dialog/dialogs.h"
#include "frontend/help_pages.h"
#include "frontend/manual.h"
#include "frontend/menu_buttons.h"
#include "play/stars.h"
#include "platform/platform.h"
#include "records/hiscore.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "support/test_support.h"

namespace {

struct Capture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // The sum of the channels at a logical 800x600 position.
    int light(int x, int y) const {
        const int px = x * w / 800, py = y * h / 600;
        if (px < 0 || py < 0 || px >= w || py >= h) return -1;
        const uint8_t* p = &rgb[3 * ((size_t)py * w + px)];
        return p[0] + p[1] + p[2];
    }
    const uint8_t* at(int x, int y) const {
        return &rgb[3 * ((size_t)(y * h / 600) * w + x * w / 800)];
    }
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += light(x, y) > 150;
        return n;
    }
    // Pixel rows of the band that hold something bright.
    int litRows(int x0, int y0, int x1, int y1) const {
        int rows = 0;
        for (int y = y0; y < y1; ++y) rows += lit(x0, y, x1, y + 1) > 0;
        return rows;
    }
};

struct PageCaptures : ::testing::Test {
    static Pac* pack;
    static bool ready;
    static std::vector<uint8_t> settings;
    static std::string oldInstall;
    // The picture pointers as they were, put back after the pictures go.
    static std::vector<Graphic*> oldPictures;
    static void keepPictures() {
        oldPictures.clear();
        for (const GraphicRow& row : kGraphics) oldPictures.push_back(*row.target);
        for (Graphic* g : Gfx::flare) oldPictures.push_back(g);
        for (Graphic* g : Gfx::flareTable) oldPictures.push_back(g);
    }
    static void restorePictures() {
        size_t i = 0;
        for (const GraphicRow& row : kGraphics) *row.target = oldPictures[i++];
        for (Graphic*& g : Gfx::flare) g = oldPictures[i++];
        for (Graphic*& g : Gfx::flareTable) g = oldPictures[i++];
    }

    static void SetUpTestSuite() {
        ready = Platform::init();
        pack = new Pac();
        ready = ready && pack->open(TestSupport::gamedataPack());
    }
    static void TearDownTestSuite() {
        delete pack;
        pack = nullptr;
        Platform::shutdown();
        ready = false;
    }
    // Each test loads the pictures afresh: the pictures of one test are
    // released after it like the rest of what it changed.
    void SetUp() override {
        ASSERT_TRUE(ready) << SDL_GetError();
        settings.assign(Settings::raw(), Settings::raw() + Settings::kSize);
        oldInstall = Game::installDir;
        keepPictures();
        Settings::setDefaults();
        Game::pac = pack;
        Game::installDir = KORVANTH_GAMEDATA;
        // As in test mode, without the loading screen, whose present would
        // advance the frame counter that scripted input counts by.
        const bool loaded = LoadGraphics(*pack, false);
        DebugKeys::reset();
        ASSERT_TRUE(loaded);
        InitStarTables();
        InitStarDrift();
        Hiscore::makeEmpty();
        std::memset(menuButtons, 0, sizeof menuButtons);
        Game::now = 100000;
        Game::mouseX = Game::mouseY = 0;
        Game::mouseDown = false;
        Game::mouseUp = true;
        Game::hiscoreTable = 1;
        Game::savedMode = -1;
    }
    void TearDown() override {
        EXPECT_EQ(Platform::frameCounter(), 0u);
        UnloadGraphics();
        DiscardLayers(true);
        restorePictures();
        Game::pac = nullptr;
        Game::installDir = oldInstall;
        Hiscore::makeEmpty();
        std::memset(menuButtons, 0, sizeof menuButtons);
        DialogResetAll();
        HelpPages::releaseCard();
        Manual::forget();
        Text::linkCount = 0;
        Game::now = 0;
        Game::hiscoreTable = 1;
        Game::phase = Game::Phase::Title;
        Game::screen = nullptr;
        Game::mouseDown = false;
        Game::mouseUp = true;
        Game::mouseActive = false;
        Game::mouseIdleFrames = 0;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        std::memcpy(Settings::raw(), settings.data(), settings.size());
    }

    // Draws frames of a screen and keeps the last one as name.png.
    static Capture capture(void (*screen)(), const char* name, int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            Game::now += 16;
            SDL_SetRenderDrawColor(Platform::renderer(), 0, 0, 0, 255);
            SDL_RenderClear(Platform::renderer());
            screen();
            FlushAllLayers();
        }
        Capture c;
        SDL_Surface* read = SDL_RenderReadPixels(Platform::renderer(), nullptr);
        if (!read) return c;
        SDL_Surface* rgb = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGB24);
        SDL_DestroySurface(read);
        if (!rgb) return c;
        c.w = rgb->w;
        c.h = rgb->h;
        c.rgb.resize((size_t)c.w * c.h * 3);
        for (int y = 0; y < c.h; ++y)
            std::memcpy(&c.rgb[(size_t)y * c.w * 3],
                        (const uint8_t*)rgb->pixels + (size_t)y * rgb->pitch, (size_t)c.w * 3);
        SDL_DestroySurface(rgb);
        const std::string folder = std::string(KORVANTH_GAMEDATA) + "/../captures";
        SDL_CreateDirectory(folder.c_str());
        stbi_write_png((folder + "/" + name + ".png").c_str(), c.w, c.h, 3, c.rgb.data(), c.w * 3);
        return c;
    }

    static void expectFrame(const Capture& c, int leftOrnament, int rightOrnament) {
        ASSERT_GT(c.w, 0);
        EXPECT_GT(c.lit(leftOrnament + 48, 20, rightOrnament, 32), 60) << "the heading";
        EXPECT_GT(c.lit(leftOrnament, 4, leftOrnament + 48, 48), 40) << "the left ornament";
        EXPECT_GT(c.lit(rightOrnament, 4, rightOrnament + 48, 48), 40) << "the right ornament";
    }

    static void fillTable(int table) {
        static const char* const kNames[] = {
            "ASTRID VALE", "NOOR", "KAIA BRENNVIK", "OLD FOX", "SUNE", "M. HEYERDAL", "THE PILOT"};
        for (int i = 0; i < Hiscore::kEntries; ++i) {
            Hiscore::Entry& e = Hiscore::entry(table, i);
            std::snprintf(e.name, sizeof e.name, "%s", kNames[i % 7]);
            e.score = 4800000 - 230000 * i;
            e.level = 62 - 3 * i;
            e.rank = 20 - i;
            e.isNew = i == 3;
            e.recordedAt[0] = 2025;
            e.recordedAt[1] = 1 + i % 12;
            e.recordedAt[3] = 1 + i;
            e.shotsFired = 5000 + 100 * i;
            e.shotsHit = 3000;
            e.duration = (3600LL + 120 * i) * 10000000LL;
        }
    }
};
Pac* PageCaptures::pack = nullptr;
bool PageCaptures::ready = false;
std::vector<uint8_t> PageCaptures::settings;
std::string PageCaptures::oldInstall;
std::vector<Graphic*> PageCaptures::oldPictures;

TEST_F(PageCaptures, AboutPage) {
    *Settings::int64At(Settings::totalPlayTime) =
        (3LL * 86400 + 5 * 3600 + 17 * 60 + 9) * 10000000LL;
    Settings::setInt(Settings::gamesPlayed, 57);
    const Capture c = capture(HelpAboutTheGame, "page_about");
    expectFrame(c, 256, 498);
    // Version, the credit lines and the two statistics lines.
    EXPECT_GT(c.litRows(150, 60, 650, 330), 60);
}

void aboutWithDialogs() {
    HelpAboutTheGame();
    DialogDrawAll();
}

TEST_F(PageCaptures, PersonCard) {
    OpenCard("TOVE LINDQVARN", "card_lindqvarn.jpg", "mailto:tove@korvanth.example", "");
    ASSERT_TRUE(DialogIsOpen());
    const Capture c = capture(aboutWithDialogs, "page_about_card", 60);
    ASSERT_GT(c.w, 0);
    // The portrait fills the middle of the card.
    EXPECT_GT(c.lit(305, 200, 495, 400), 2000);
}

TEST_F(PageCaptures, MissionPage) {
    const Capture c = capture(HelpTheMission, "page_mission");
    expectFrame(c, 277, 477);
    EXPECT_GT(c.litRows(150, 70, 650, 240), 60);
}

TEST_F(PageCaptures, ControlsPage) {
    // The settings panel and the bar show while the mouse moves.
    BuildMenuButtons();
    Game::mouseActive = true;
    Game::mouseIdleFrames = 0;
    Game::mouseX = 300;
    Game::mouseY = 300;
    const Capture c = capture(HelpGameControls, "page_controls");
    expectFrame(c, 263, 491);
    // Forty rows of small text down the page.
    EXPECT_GT(c.litRows(200, 59, 600, 520), 200);
}

TEST_F(PageCaptures, BonusesPage) {
    const Capture c = capture(HelpBonusesAndWeapons, "page_bonuses");
    expectFrame(c, 221, 533);
    // The pickups beside their labels, the coins and the rank insignia.
    EXPECT_GT(c.lit(210, 60, 320, 80), 30) << "the extra lives";
    EXPECT_GT(c.lit(230, 375, 570, 400), 30) << "the coins";
    EXPECT_GT(c.lit(100, 475, 700, 492), 60) << "the insignia";
}

TEST_F(PageCaptures, HallOfFameWithEntries) {
    fillTable(1);
    Game::mouseX = 400;
    Game::mouseY = 95;
    Game::mouseDown = true;
    Game::mouseUp = false;
    const Capture c = capture(ScreenHallOfFame, "page_hall_of_fame");
    expectFrame(c, 270, 484);
    EXPECT_GT(c.litRows(30, 91, 660, 425), 150) << "twenty rows";
    EXPECT_GT(c.lit(670, 90, 734, 425), 200) << "the insignia";
    EXPECT_GT(c.lit(737, 89, 792, 105), 20) << "the stars of the best";
    EXPECT_GT(c.lit(150, 440, 650, 475), 40) << "the details of the row under the pointer";
}

TEST_F(PageCaptures, Manual) {
    Manual::forget();
    Manual::open();
    Manual::scrollBy(300);
    const Capture c = capture(Manual::drawPage, "manual");
    ASSERT_GT(c.w, 0);
    EXPECT_GT(c.lit(300, 20, 500, 32), 40) << "the title";
    EXPECT_GT(c.litRows(32, 60, 760, 548), 200) << "the text";
    EXPECT_LT(c.lit(32, 40, 760, 59), 30) << "no text above the band, only stars";
    // The thumb: blue, inside the track.
    const uint8_t* thumb = nullptr;
    for (int y = 60; y < 548 && !thumb; ++y)
        if (c.at(784, y)[2] > 200) thumb = c.at(784, y);
    ASSERT_NE(thumb, nullptr);
    EXPECT_GT(thumb[2], thumb[0]);
}

// The input configuration screen at rest and while a key is captured: the
// cursor, the hints and the capture's prompt must reach the screen.
bool gCaptureKeys[LegacyKey::Count] = {};
const ConfigInput::Input kCaptureInput = {
    [](int key) { return key >= 0 && key < LegacyKey::Count && gCaptureKeys[key]; },
    [] { return 0; },
    [](int) { return 0u; },
};

TEST_F(PageCaptures, InputConfigurationAtRestAndCapturing) {
    ConfigInput::setInput(&kCaptureInput);
    ConfigInput::reset();
    Game::phase = Game::Phase::InputConfig;
    Settings::setFloat(Settings::starCount, 0);  // nothing lit but the screen's own texts
    auto press = [](int key) {
        gCaptureKeys[key] = true;
        capture(ScreenConfigInput, "unused", 1);
        gCaptureKeys[key] = false;
        capture(ScreenConfigInput, "unused", 1);
    };
    capture(ScreenConfigInput, "unused", 1);             // every key up: the latches arm
    for (int i = 0; i < 5; ++i) press(LegacyKey::Down);  // player one's fire weapon, y 170
    ASSERT_EQ(selectedLine, 5);
    const Capture rest = capture(ScreenConfigInput, "config_input_rest");
    ASSERT_GT(rest.w, 0);
    EXPECT_GT(rest.lit(385, 170, 393, 178), 6) << "the resting cursor";
    EXPECT_GT(rest.litRows(150, 430, 650, 485), 25) << "the four hint lines";
    EXPECT_LT(rest.lit(200, 388, 600, 397), 10) << "no prompt at rest";

    press(LegacyKey::Return);
    ASSERT_TRUE(ConfigInput::capturing());
    // In the blink's lit half for the frame of the capture.
    hintBlink = true;
    hintBlinkAt = uint32_t(Game::now);
    const Capture capturing = capture(ScreenConfigInput, "config_input_capturing", 1);
    ASSERT_TRUE(hintBlink);
    EXPECT_GT(capturing.lit(385, 170, 393, 178), 6) << "the left marker";
    EXPECT_GT(capturing.lit(625, 170, 633, 178), 6) << "the right marker";
    EXPECT_GT(capturing.lit(200, 388, 600, 397), 200) << "PRESS A KEY FOR SELECTED FUNCTION";
    ConfigInput::setInput(nullptr);
    ConfigInput::reset();
}

}  // namespace
