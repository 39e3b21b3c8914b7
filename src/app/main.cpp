// The whole program: SDL_main brings every part up in a fixed order, runs
// the main loop, reloads the edition in place when the player switches
// editions, and shuts down. The process entry that hands over to it through
// SDL's application runner is entry_main.cpp (main) or entry_winmain.cpp
// (WinMain of the Windows GUI subsystem).
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include "game/game.h"
#include "app/hooks.h"
#include "app/install_folder.h"
#include "app/load_edition.h"
#include "app/main_loop.h"
#include "audio/mixer.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "content/edition.h"
#include "content/wave_pack.h"
#include "flow/debug_keys.h"
#include "flow/game_phases.h"
#include "flow/shop.h"
#include "dialog/dialogs.h"
#include "frontend/help_pages.h"
#include "dialog/milestone_mark.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "frontend/title_controller.h"
#include "online/news.h"
#include "platform/http.h"
#include "platform/legacy_key.h"
#include "platform/hooks.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "play/level_buffer.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/pac.h"
#include "resources/port_settings.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/splash.h"

#include <string>

namespace {

constexpr int kTestModeMs = 300000;

// The player sees the reason in a box; the log carries the same text.
void showError(const char* text) { Platform::showErrorBox(text); }

// A test-mode run plays unattended: a modal box would hold it until its
// deadline, so the text goes to the log only.
void logOnlyBox(const char* title, const char* text) {
    (void)title;
    (void)text;
}

void loadSettings() {
    Settings::load();
    PortSettings::load();
    PortSettings::applyDisplay();
}

void seedRandom() { RandomSeed((uint32_t)Platform::clockNs()); }

// Everything up to the title: its first page, clock, title song and attract
// demo times. After an edition switch the pages would otherwise go on from
// the one the player left.
void enterTitle() {
    InitStarDrift();
    Title::restartPages();
    Game::screen = ScreenTitle;
    int t = Platform::getMilliseconds();
    Game::now = t;
    titleMusicAt = t + 1500;
    Game::demoAt = t + 120000;
}

// The start-up questions: the default profile's password, the news feed
// (asked again while a Ctrl key is held) and the performance presets.
void askStartQuestions() {
    AskDefaultProfilePassword();
    FieldPtr<int16_t> news = NewsSetting::setting();
    if (Platform::isKeyDown(LegacyKey::LCtrl) || Platform::isKeyDown(LegacyKey::RCtrl)) *news = 0;
    if (Settings::getInt(Settings::defaultProfile) == -1 && *news == 0 &&
        Settings::getInt(Settings::gamesPlayed) >= 11)
        News::askToEnable();
    OfferPresets();
}

// The player chose to switch editions: tear the edition down, let the
// player choose again and load it in this process.
bool switchEdition(Pac& pack) {
    ReleaseEdition();
    WavePack::leave(pack, Game::installDir);
    Edition::backToPrael(pack, Game::installDir);
    int kind = Edition::choose(pack, Game::installDir, -1);
    loadSettings();
    WavePack::choose(pack, Game::installDir, kind, true);
    seedRandom();
    if (!LoadEdition(pack)) return false;
    AskDefaultProfilePassword();
    enterTitle();
    return true;
}

}  // namespace

int SDL_main(int argc, char** argv) {
    InstallHooks();
    DebugSwitches::readArguments(argc, argv);
    if (DebugSwitches::testMode()) PlatformHooks::messageBox = logOnlyBox;
    Game::installDir = InstallFolder::findOnDisk(argc, argv);
    if (Game::installDir.empty()) {
        showError(InstallFolder::missingMessage());
        return 1;
    }

    Pac pack;
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_INTRESOURCE_ICON_SMALL, "1");
    std::string packPath = Game::installDir + "/data/korvanth.pac";
    if (!pack.open(packPath)) {
        std::string text =
            "Could not open " + packPath + ".\nThe data pack is damaged or unreadable.";
        showError(text.c_str());
        return 1;
    }
    if (!Platform::init()) return 1;
    Http::init();  // before any thread can make a request

    Game::pac = &pack;
    loadSettings();
    seedRandom();

    bool testMode = DebugSwitches::testMode();
    int requested = Edition::requested(argc, argv);
    int kind = requested >= 0 ? Edition::choose(pack, Game::installDir, requested) : 0;
    if (!testMode) {
        if (!QirSplash::show(Game::installDir)) ShowSplash(pack, "divodorozev.jpg");
        ShowSplash(pack, "splashscreen.jpg");
        if (requested < 0) kind = Edition::choose(pack, Game::installDir, -1);
    }
    if (kind != 0) loadSettings();
    WavePack::choose(pack, Game::installDir, kind, !testMode);

    // Without a sound device the game runs silent.
    Audio::init();
    if (!LoadEdition(pack)) {
        showError("Could not load the game's pictures from the data pack.");
        return 1;
    }
    if (!testMode) askStartQuestions();
    enterTitle();
    if (testMode) {
        Profiles::logInForTest();
        titleMusicAt = 0;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        Gameplay::StartGame(false);
    }
    DebugSwitches::setTestDeadline(uint32_t(Platform::getMilliseconds()) + kTestModeMs);

    int exitCode = 0;
    for (;;) {
        RunMainLoop();
        if (!Edition::switchAsked()) break;
        if (!switchEdition(pack)) {
            showError("Could not load the chosen edition's pictures.");
            exitCode = 1;
            break;
        }
    }
    Audio::shutdown();
    HelpPages::releaseCard();  // its texture goes before the renderer
    Platform::shutdown();
    return exitCode;
}
