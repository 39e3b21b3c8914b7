// Stand-in input-configuration screen: draws nothing. The binding names are
// the screen's own and already serve the help pages; the duplicate check is
// the one the profile login uses.
#include "frontend/config_input.h"

#include <cstdint>
#include <cstdio>

#include "resources/settings.h"

namespace {

char gButtonName[16];
char gKeyName[16];

struct NamedKey {
    int key;
    const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {0, "CURSOR LEFT  "}, {1, "CURSOR UP    "}, {2, "CURSOR DOWN  "}, {3, "CURSOR RIGHT "},
    {4, "SPACE        "}, {5, "LEFT SHIFT   "}, {6, "RIGHT SHIFT  "}, {8, "RIGHT CTRL   "},
    {9, "LEFT CTRL    "}, {23, "TAB          "}, {77, "MENU         "}, {78, "LEFT WINDOW  "},
};

const char* buttonName(int mask) {
    for (int b = 0; b < 15; ++b)
        if (mask == (1 << b)) {
            std::snprintf(gButtonName, sizeof gButtonName, "BUTTON %d", b + 1);
            return gButtonName;
        }
    std::snprintf(gButtonName, sizeof gButtonName, "UNDEFINED");
    return gButtonName;
}

const char* keyName(int key) {
    if (key >= 25 && key <= 50) std::snprintf(gKeyName, sizeof gKeyName, "%c            ", 'A' + (key - 25));
    else if (key >= 51 && key <= 60) std::snprintf(gKeyName, sizeof gKeyName, "%c            ", '0' + (key - 51));
    else if (key >= 61 && key <= 70) std::snprintf(gKeyName, sizeof gKeyName, "NUMPAD %d     ", key - 61);
    else {
        const char* name = "UNDEFINED    ";
        for (const NamedKey& k : kNamedKeys)
            if (k.key == key) name = k.name;
        std::snprintf(gKeyName, sizeof gKeyName, "%s", name);
    }
    return gKeyName;
}


constexpr uint32_t kKeyFields[9] = {Settings::keyLeft,  Settings::keyRight,  Settings::keyUp,
                                    Settings::keyDown,  Settings::keyFire,   Settings::keyRocket,
                                    Settings::keySpare, Settings::keyPause,  Settings::keyProfile};
constexpr uint32_t kButtonFields[5] = {Settings::buttonFire, Settings::buttonRocket, Settings::buttonSpare,
                                       Settings::buttonPause, Settings::buttonProfile};
constexpr int kKeyQ = 41;
constexpr int kNoButton = -1;
constexpr int kKeyCount = 100;

int value(uint32_t field, int player) { return Settings::getInt(field + 4 * uint32_t(player)); }
void setValue(uint32_t field, int player, int v) { Settings::setInt(field + 4 * uint32_t(player), v); }

bool keyUsed(int player, int key) {
    for (uint32_t f : kKeyFields)
        if (value(f, player) == key) return true;
    return false;
}

// Q, or when Q is taken the lowest key no binding of the player uses, so
// that two replaced bindings never clash again.
int freeKey(int player) {
    if (!keyUsed(player, kKeyQ)) return kKeyQ;
    for (int k = 0; k < kKeyCount; ++k)
        if (!keyUsed(player, k)) return k;
    return kKeyQ;
}

}  // namespace

void ScreenConfigInput() { }

const char* InputBindingName(int joystick, int value) {
    return joystick ? buttonName(value) : keyName(value);
}

bool RemoveDuplicateKeys(int player) {
    if (player != 0 && player != 1) return false;
    bool changed = false;
    if (Settings::getInt(Settings::inputDevice + 4 * uint32_t(player)) == 0) {
        for (int i = 0; i < 9; ++i)
            for (int j = i + 1; j < 9; ++j)
                if (value(kKeyFields[i], player) == value(kKeyFields[j], player)) {
                    setValue(kKeyFields[j], player, freeKey(player));
                    changed = true;
                }
        return changed;
    }
    // "No button" twice is no clash.
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            const int v = value(kButtonFields[i], player);
            if (v != kNoButton && v == value(kButtonFields[j], player)) {
                setValue(kButtonFields[j], player, kNoButton);
                changed = true;
            }
        }
    return changed;
}
