#include "resources/key_bindings.h"

#include "platform/legacy_key.h"
#include "resources/settings.h"

namespace {

constexpr int kKeyQ = LegacyKey::Q;
constexpr int kNoButton = -1;

// The duplicate check's lists, in the order that decides who gives way.
constexpr uint32_t kKeyList[9] = {Settings::keyLeft,  Settings::keyRight, Settings::keyUp,
                                  Settings::keyDown,  Settings::keyFire,  Settings::keyRocket,
                                  Settings::keySpare, Settings::keyPause, Settings::keyProfile};
constexpr uint32_t kButtonList[5] = {Settings::buttonFire, Settings::buttonRocket,
                                     Settings::buttonSpare, Settings::buttonPause,
                                     Settings::buttonProfile};

uint32_t of(uint32_t field, int player) { return field + 4 * uint32_t(player); }

bool keyUsed(int player, int key) {
    for (uint32_t f : kKeyList)
        if (KeyBindings::value(f, player) == key) return true;
    return false;
}

// Q, or when Q is taken the lowest key none of the player's keys uses, so
// a key that gave way never clashes again (nine keys leave one below 10).
int freeKey(int player) {
    if (!keyUsed(player, kKeyQ)) return kKeyQ;
    for (int k = 0; k < LegacyKey::Count; ++k)
        if (!keyUsed(player, k)) return k;
    return kKeyQ;
}

}  // namespace

namespace KeyBindings {

int value(uint32_t field, int player) { return Settings::getInt(of(field, player)); }
void setValue(uint32_t field, int player, int v) { Settings::setInt(of(field, player), v); }
int device(int player) { return value(Settings::inputDevice, player); }

bool removeDuplicates(int player) {
    if (player != 0 && player != 1) return false;
    bool changed = false;
    if (device(player) == 0) {
        for (int i = 0; i < 8; ++i)
            for (int j = i + 1; j < 9; ++j)
                if (value(kKeyList[i], player) == value(kKeyList[j], player)) {
                    setValue(kKeyList[j], player, freeKey(player));
                    changed = true;
                }
        return changed;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 5; ++j) {
            const int v = value(kButtonList[i], player);
            if (v != kNoButton && v == value(kButtonList[j], player)) {
                setValue(kButtonList[j], player, kNoButton);
                changed = true;
            }
        }
    return changed;
}

}  // namespace KeyBindings
