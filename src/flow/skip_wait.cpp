#include "flow/skip_wait.h"

#include "game/game.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/settings.h"
#include "resources/key_bindings.h"

namespace SkipWait {

namespace {
int gLastAt = 0;
bool gArmed = false;

// Player `row`'s fire input on the device the settings give it.
bool fireHeld(int row, const Input& input) {
    int device = KeyBindings::device(row);
    if (device == 0) return input.keyDown(KeyBindings::value(Settings::keyFire, row));
    if (device == 1 || device == 2) {
        uint32_t mask = (uint32_t)KeyBindings::value(Settings::buttonFire, row);
        return (input.joystickButtons(device - 1) & mask) != 0;
    }
    return false;
}
}  // namespace

bool held(bool withFire, const Input& input) {
    if (input.keyDown(LegacyKey::Space)) return true;
    if (input.keyDown(LegacyKey::Return)) return true;
    if (!withFire) return false;
    return fireHeld(0, input) || fireHeld(1, input) || input.mouseLeftDown();
}

bool edge(bool down, int now) {
    if ((uint32_t)now - (uint32_t)gLastAt >= 101) gArmed = false;
    gLastAt = now;
    if (down && !gArmed) return false;
    gArmed = !down;
    return down;
}

// Every control through the input layer's mark: one held when the screen
// changed is no press of the wait that follows.
bool pressed(bool withFire) {
    static const Input kPlatform = {Platform::isKeyDown, Platform::freshJoystickButtons,
                                    Platform::freshMouseLeftDown};
    return edge(held(withFire, kPlatform), Game::now);
}

}  // namespace SkipWait
