/*
 * Draws one frame from back to front: screen, counter, planet, dialogs, congratulations, load
 * indicator and pointer. Pictures wait in layers until flushed, so the flushes between steps
 * decide what covers what. The screenshot step comes after the pointer and before the flip.
 */
#include "app/run_frame.h"

#include "game/game.h"
#include "game/game_state.h"
#include "flow/promotion.h"
#include "dialog/dialogs.h"
#include "online/net_duel.h"
#include "platform/platform.h"
#include "resources/screenshot.h"
#include "play/level.h"
#include "resources/gfx.h"
#include "resources/layers.h"
#include "resources/text.h"

#include <cstdio>

namespace {

constexpr uint32_t kMaxShownRate = 150;

uint32_t gFpsFrames = 0;
uint32_t gFpsUpdatedAt = 0;
uint32_t gFpsShown = 0;

void drawDialogs() {
    if (!DialogIsOpen()) return;
    // Without zoom the dialog's pictures stay queued for RunFrame() to flush.
    if (!Platform::wantsDialogZoom()) {
        DialogDrawAll();
        return;
    }
    // Empties the layers first, so that pictures queued earlier are not drawn zoomed; the dialog's
    // own are flushed before the zoom ends.
    FlushBlitLayer();
    FlushStretchLayer();
    Platform::beginDialogZoom();
    DialogDrawAll();
    FlushBlitLayer();
    FlushStretchLayer();
    Platform::endDialogZoom();
}

void drawPointer() {
    int x = Game::mouseX, y = Game::mouseY;
    bool chat = NetDuel::chatCursor(x, y);
    // The chat cursor shows even while the mouse is inactive, but a hidden cursor overrules both.
    if ((chat || Game::mouseActive) && !Platform::cursorHidden()) {
        BlitClipped(x, y, Gfx::div, 0, 22, 40, 42);
        FlushBlitLayer();
    }
}

}  // namespace

void DrawFps() {
    ++gFpsFrames;
    uint32_t elapsed = (uint32_t)Platform::getMilliseconds() - gFpsUpdatedAt;
    if (elapsed > 1000) {
        // The mean over the last period: 61 frames in 1016 ms give 60. The first period counts
        // from clock zero, so a late first call gives 0 and draws nothing.
        gFpsShown = gFpsFrames * 1000u / elapsed;
        gFpsUpdatedAt = (uint32_t)Platform::getMilliseconds();
        gFpsFrames = 0;
    }
    if (gFpsShown == 0) return;
    if (gFpsShown > kMaxShownRate) gFpsShown = kMaxShownRate;
    char text[32];
    std::snprintf(text, sizeof text, "%u FPS", gFpsShown);
    DrawTextMedium(text, 375, 30, 0);
}

void RunFrame() {
    if (Game::screen) Game::screen();
    if (Game::showFrameRate) DrawFps();
    FlushAllLayers();
    Promotion::drawPlanet();
    drawDialogs();
    if (Promotion::congratulations && !DialogIsOpen()) Promotion::drawCongratulations();
    FlushBlitLayer();
    FlushStretchLayer();
    Promotion::drawPausedPlanet();
    Level::DrawLoadIndicator();
    drawPointer();
    Screenshot::writePending();
    Platform::flipBackBuffer();
}
