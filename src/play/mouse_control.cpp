// Mouse steering of the ship.
#include "play/mouse_control.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/game.h"
#include "game/game_state.h"
#include "dialog/dialogs.h"
#include "platform/platform.h"
#include "play/player.h"
#include "resources/port_settings.h"
#include "resources/settings.h"
#include "platform/hooks.h"
#include "resources/key_bindings.h"

namespace MouseControl {

namespace {

// Once the ship has settled under the pointer, the pointer must be at least this many pixels from
// the ship's centre before steering resumes. Without this wider band, small hand movements would
// set the ship off again.
constexpr int kDeadZone = 24;
constexpr int kButtonGapMs = 200;

struct Button {
    bool armed = false;
    uint32_t lastQueryAt = 0;
};

bool gFollow[2] = {false, false};
bool gSettled[2] = {false, false};
Button gFire[2];
Button gRocket[2];

float shipCentreDistance(const Player& p) { return float(Game::mouseX) - (p.x + 20.0f); }

bool steeringKeyHeld(int slot) {
    return Platform::heldKeyDown(KeyBindings::value(Settings::keyLeft, slot)) ||
           Platform::heldKeyDown(KeyBindings::value(Settings::keyRight, slot));
}

// -1 steer left, +1 right, 0 not at all.
int direction(const Player& p, int slot) {
    // leftDown and rightDown each run this whole test along with its state changes. With unchanged
    // input a second call gives the same answer, so their order does not matter.
    if (!applies(slot)) return 0;
    if (steeringKeyHeld(slot)) {
        gFollow[slot] = false;  // keys win until the mouse moves again
        return 0;
    }
    if (Game::mouseX != Game::lastMouseX)
        gFollow[slot] = true;
    else if (!gFollow[slot])
        return 0;
    const float d = shipCentreDistance(p);
    float step = std::min(p.speed, 14.0f) * Game::speedScale;
    if (gSettled[slot] && std::fabs(d) < kDeadZone) return 0;
    gSettled[slot] = false;
    // The ship counts as arrived within one step of the pointer, and a step is taken as at least 4
    // so that a slow ship can settle too. With speed 6 and scale 1 the step is 6: at distance 20
    // an unsettled ship steers right, at 5 it settles, and with the pointer back at 20 it stays
    // put until the distance reaches 24.
    step = std::max(step, 4.0f);
    if (d < -step) return -1;
    if (d > step) return 1;
    gSettled[slot] = true;
    return 0;
}

// A button counts only after it was seen released; a gap in the queries
// longer than kButtonGapMs disarms it again.
bool armedPress(Button& b, bool down) {
    const uint32_t now = uint32_t(Game::now);
    // Unsigned subtraction stays correct when the clock wraps. While applies() is false no query
    // gets here, so a button still held after 250 ms of that does nothing until it is released.
    if (now - b.lastQueryAt > uint32_t(kButtonGapMs)) b.armed = false;
    b.lastQueryAt = now;
    if (!down) {
        b.armed = true;
        return false;
    }
    return b.armed && !DialogIsOpen();
}

}  // namespace

bool applies(int slot) {
    if (!PortSettings::mouseControl() || PlatformHooks::duel.active() || Platform::touchInput())
        return false;
    // Rejects other slot numbers before players[slot] is read below.
    if (Game::demo || (slot != 0 && slot != 1)) return false;
    if (Game::players[slot].inputDevice != 0 || Game::phase == Game::Phase::Shop) return false;
    // The mouse belongs to the first keyboard player.
    if (slot == 1 && Game::mode == Game::Mode::Together && Game::players[0].inputDevice == 0)
        return false;
    return true;
}

bool leftDown(const Player& p, int slot) { return direction(p, slot) == -1; }
bool rightDown(const Player& p, int slot) { return direction(p, slot) == 1; }

bool fireDown(const Player& p, int slot) {
    (void)p;
    if (!applies(slot)) return false;
    return armedPress(gFire[slot], Game::mouseDown);
}

bool rocketDown(const Player& p, int slot) {
    (void)p;
    if (!applies(slot)) return false;
    return armedPress(gRocket[slot], Game::mouseRightDown);
}

float speedFactor(const Player& p) {
    // At 80 pixels the factor is 0.5; below about 53 it stays at 0.33, and from 160 on it is 1.
    return std::clamp(std::fabs(shipCentreDistance(p)) / 160.0f, 0.33f, 1.0f);
}

void updateGrab() {
    const int ph = Game::phase;
    const bool flying = ph == Game::Phase::Playing || ph == Game::Phase::GetReady ||
                        ph == Game::Phase::WarpOut || ph == Game::Phase::NextPlayerReady;
    Platform::setMouseGrab(flying && PortSettings::mouseControl() && !Game::demo &&
                           !Game::showDemo && !DialogIsOpen());
}

void reset() {
    for (int s = 0; s < 2; ++s) {
        gFollow[s] = gSettled[s] = false;
        gFire[s] = Button{};
        gRocket[s] = Button{};
    }
}

}  // namespace MouseControl
