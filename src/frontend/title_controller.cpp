// The title's controller, as far as the title page needs it: the menus'
// star drift, the menu bar hiding when the mouse rests, the rotation of the
// information pages, and the few keys that work so far (Space starts a
// one-player game, J opens the jukebox, Escape quits).
#include "frontend/title_controller.h"

#include <algorithm>

#include "app/game.h"
#include "audio/jukebox.h"
#include "audio/mixer.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/game_phases.h"
#include "frontend/stars.h"
#include "frontend/title.h"
#include "play/hud.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/settings.h"

#include <SDL3/SDL.h>

namespace Game {
int infoPage = 5;
int infoPageTimeout = 60000;
int infoPageSince = 0;
bool infoPageAdvance = true;
}  // namespace Game

namespace {

constexpr uint32_t kGoodbyeMs = 2500;
constexpr int kIdleFrames = 299;
// How long each page stays when the rotation reaches it.
constexpr int kPageMs[Title::kPageCount] = {60000, 30000, 30000, 15000, 15000, 15000};

void (*gPageDrawers[Title::kPageCount])() = {ScreenTitle, nullptr, nullptr, nullptr, nullptr, nullptr};

// A latch is armed while its key is up, so one press acts once.
struct Latch {
    int key;
    bool armed;
    bool fresh() {
        bool down = Platform::isKeyDown(key);
        bool act = down && armed;
        armed = !down;
        return act;
    }
};
Latch gEscape = {LegacyKey::Escape, true};
Latch gJukebox = {LegacyKey::J, true};
Latch gStart = {LegacyKey::Space, false};

void quitGame() {
    Settings::save();
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    Platform::flipBackBuffer();
    int goodbye = Voices::sample("goodbye");
    if (goodbye < 0) return;
    Audio::stopMusic();
    Voices::playNow(goodbye);
    uint32_t start = (uint32_t)Platform::getMilliseconds();
    while ((uint32_t)Platform::getMilliseconds() - start < kGoodbyeMs) {
        Platform::processEvents();
        SDL_Delay(10);
    }
}

// On the title the stars drift along the cosine of the drift angles, three
// times as fast as on the other menu screens.
void titleDrift() {
    auto at = [](float angle) { return Stars::cosTable[std::clamp(int(angle), 0, 359)]; };
    Stars::driftX() = at(Stars::driftAngleX) * Stars::driftScaleX;
    Stars::driftY() = at(Stars::driftAngleY) * Stars::driftScaleY;
    Stars::driftZ() = at(Stars::driftAngleZ) * Stars::driftScaleZ;
}

void idleMouse() {
    if (Game::mouseIdleFrames > kIdleFrames) Game::mouseActive = false;
    Game::mouseIdleFrames += 1;
}

int nextPage(int page) {
    for (int step = 1; step <= Title::kPageCount; ++step) {
        const int p = (page + step) % Title::kPageCount;
        if (gPageDrawers[p]) return p;
    }
    return 0;
}

void rotatePages() {
    if (Game::infoPageAdvance) {
        Game::infoPageAdvance = false;
        Game::infoPageSince = Game::now;
        const int page = nextPage(Game::infoPage);
        if (page <= Game::infoPage) RestartTitleSweep();   // wrapped past the last page
        Game::infoPage = page;
        if (page == 0) gTitleStartIntro = true;
        Game::infoPageTimeout = kPageMs[page];
        Game::screen = gPageDrawers[page];
        return;
    }
    if (uint32_t(Game::now) - uint32_t(Game::infoPageSince) > uint32_t(Game::infoPageTimeout))
        Game::infoPageAdvance = true;
    if (Game::infoPage >= 0 && Game::infoPage < Title::kPageCount && gPageDrawers[Game::infoPage])
        Game::screen = gPageDrawers[Game::infoPage];
}

}  // namespace

namespace Title {
void setPageDrawer(int page, void (*drawer)()) {
    if (page > 0 && page < kPageCount) gPageDrawers[page] = drawer;
}
}  // namespace Title

bool HandleMenuAction() {
    titleDrift();
    idleMouse();
    if (gEscape.fresh()) {
        quitGame();
        return false;
    }
    if (gJukebox.fresh()) Jukebox::open();
    if (gStart.fresh() && !Game::inputBlocked && !Platform::isKeyDown(LegacyKey::Escape)) {
        PlayMenuClick();
        Game::mode = Game::Mode::Single;
        Hud::timeTrialEndsAt = (uint32_t)Game::now + 181000;
        Game::demoAt = Game::now + 120000;
        Gameplay::StartGame(true);
        return true;
    }
    rotatePages();
    return true;
}

void StartNetworkDuel() { }
void QuitToWindows() {
    quitGame();
    Game::quitRequested = true;
}
void NextMusicMode() { }
void CycleBorder() { }
void BackgroundLightUp() { }
