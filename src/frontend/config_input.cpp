// Stand-in input-configuration screen: draws nothing. The binding names are
// the screen's own and already serve the help pages.
#include "frontend/config_input.h"

#include <cstdio>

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

}  // namespace

void ScreenConfigInput() { }

const char* InputBindingName(int joystick, int value) {
    return joystick ? buttonName(value) : keyName(value);
}
