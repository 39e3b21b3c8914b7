// Stand-in title screen: the emblem, the game's name and the few keys that
// work so far (Space starts a one-player game, J opens the jukebox, Escape
// quits).
#include "frontend/title.h"

#include "app/game.h"
#include "audio/jukebox.h"
#include "audio/mixer.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/game_phases.h"
#include "play/hud.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/settings.h"
#include "resources/text.h"

#include <SDL3/SDL.h>

float gSweepAngle[3] = {0.0f, 130.0f, 241.0f};
bool gTitleStartIntro = false;

namespace Game {
int infoPage = 0;
int infoPageTimeout = 30000;
int infoPageSince = 0;
bool infoPageAdvance = false;
}  // namespace Game

namespace {

constexpr uint32_t kGoodbyeMs = 2500;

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

void drawCentred(Graphic* g, float y) {
    if (!g || !g->texture) return;
    float x = 400.0f - g->width / 2.0f;
    QueueSprite(g, x, y, x + g->width, y + g->height, 255, 255, 255, 255, 0);
}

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

}  // namespace

void ScreenTitle() {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTitleBackground();
    DrawStars();
    drawCentred(Gfx::korvanthLogoBird, 60);
    drawCentred(Gfx::korvanthLogoSword, 60);
    drawCentred(Gfx::korvanthLogoFighter, 60);
    drawCentred(Gfx::newlogo3, 240);
    DrawTextMedium("KORVANTH", -5000, 380, 1);
    DrawTitleHints();
    DrawTextMedium("J  JUKEBOX      ESC  QUIT", -5000, 520, 0);
}

bool HandleMenuAction() {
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
    }
    return true;
}

void DrawTitleHints() {
    if ((uint32_t)Game::now % 900 < 450) DrawTextMedium("PRESS SPACE TO PLAY", -5000, 470, 2);
}

void BuildMenuButtons() { }
void StartNetworkDuel() { }
void QuitToWindows() {
    quitGame();
    Game::quitRequested = true;
}
void NextMusicMode() { }
void CycleBorder() { }
void BackgroundLightUp() { }
