#include "app/menu_input.h"

#include "game/game.h"
#include "frontend/jukebox.h"
#include "audio/mixer.h"
#include "audio/sfx.h"
#include "audio/music.h"
#include "audio/voices.h"
#include "flow/demo_ai.h"
#include "flow/game_phases.h"
#include "frontend/config_input.h"
#include "dialog/dialogs.h"
#include "frontend/manual.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "frontend/title_controller.h"
#include "online/net_duel.h"
#include "platform/platform.h"
#include "resources/screenshot.h"
#include "play/hud.h"
#include "play/mouse_control.h"

namespace {

bool passed(int at, int now) { return (uint32_t)at < (uint32_t)now; }

// A button held since the screen changed is no press of this screen, and
// not yet up either: no click ends on it until it is let go.
void sampleMouseButtons() {
    bool left = Platform::isMouseLeftDown();
    Game::mouseDown = Platform::freshMouseLeftDown();
    Game::mouseUp = !left;
    if (!left) {
        Game::clickTaken = false;
        DialogMouseReleased();
    }
    Game::mouseRightDown = Platform::isMouseRightDown();
}

// One clock reading per frame; 0 is the "not running" value of every
// deadline, so a zero reading is taken again.
void sampleClock() {
    Game::now = Platform::getMilliseconds();
    if (Game::now == 0) Game::now = Platform::getMilliseconds();
    if (passed(Game::inputBlockedUntil, Game::now)) Game::inputBlocked = false;
}

void sampleMousePosition() {
    Game::lastMouseX = Game::mouseX;
    Game::lastMouseY = Game::mouseY;
    Platform::mousePosition(Game::mouseX, Game::mouseY);
    if (Game::mouseX != Game::lastMouseX || Game::mouseY != Game::lastMouseY) {
        Game::mouseActive = true;
        Game::mouseIdleFrames = 0;
    }
}

void playDueSounds() {
    if (titleMusicAt != 0 && passed(titleMusicAt, Game::now)) {
        titleMusicAt = 0;
        PlayMusicTrack("title");
        if (Game::phase == Game::Phase::Paused) Audio::pauseAll();
    }
    if (!welcomePlayed) {
        welcomePlayed = true;
        Voices::say(Voices::sample("welcome"), 50, 0);
    }
}

// A page that hands back to the title does so by the phase alone; the
// title's page goes up in that same frame, not one frame after the page's
// last picture.
bool backToTitleAtOnce(bool goOn) {
    if (Game::phase == Game::Phase::Title) Title::showCurrentPage();
    return goOn;
}

bool dispatchPhase() {
    switch (Game::phase) {
        case Game::Phase::Title:
            UpdateStarfield();
            return HandleMenuAction();
        case Game::Phase::InputConfig:
            Game::screen = ScreenConfigInput;
            UpdateStarfield();
            return true;
        case Game::Phase::Manual:
            UpdateStarfield();
            return backToTitleAtOnce(Manual::update());
        case Game::Phase::Jukebox:
            UpdateStarfield();
            return backToTitleAtOnce(Jukebox::update());
        default:
            return Gameplay::UpdatePhase();
    }
}

}  // namespace

bool UpdateMenuInput() {
    if (Game::quitRequested) return false;
    Game::speedScale = Game::difficulty.gameSpeed;
    DemoAI::adjustFrameStep();
    sampleMouseButtons();
    sampleClock();
    sampleMousePosition();
    playDueSounds();
    Hud::animateIcons();
    Music::CheckSongEnd();
    if (Game::phase == Game::Phase::Playing) Game::mouseActive = false;
    Voices::update();
    if (Game::mode == Game::Mode::TimeTrial && passed((int)Hud::timeTrialEndsAt, Game::now))
        Gameplay::showGameOver();
    MouseControl::updateGrab();
    if (Screenshot::checkKey()) PlayMenuClick();
    if (NetDuel::startPending()) {
        StartNetworkDuel();
        Game::screen = nullptr;
        return true;
    }
    return dispatchPhase();
}
