// Debug and test mode switches from the command line and the environment.
// The debug keys themselves are not here yet: they answer "nothing done".
#include "flow/debug_keys.h"

#include "online/net_duel.h"
#include "resources/port_settings.h"

#include <cstdlib>
#include <cstring>

namespace DebugKeys {

namespace {
bool gOverride = false;
bool gTest = false;
bool gCheated = false;
bool gGod = false;

// An optional sign and the leading digits; 0 when there are none.
long envInteger(const char* name, bool& set) {
    const char* value = std::getenv(name);
    set = value != nullptr;
    return value ? std::strtol(value, nullptr, 10) : 0;
}
}  // namespace

void readArguments(int argc, char** argv) {
    bool set = false;
    gOverride = envInteger("KORVANTH_DEBUG", set) != 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--debug") == 0) gOverride = true;
        else if (std::strcmp(argv[i], "--test") == 0) gTest = true;
    }
}

bool testMode() { return gTest; }

int startLevel() {
    if (!gTest) return 1;
    bool set = false;
    long level = envInteger("KORVANTH_LEVEL", set);
    return (set && level >= 1 && level <= 999) ? (int)level : 1;
}

bool enabled() {
    if (NetDuel::active()) return false;
    return gOverride || PortSettings::debugMode();
}

void toggle() {
    gOverride = false;
    PortSettings::setDebugMode(!enabled());
}
bool startGame() { gCheated = enabled(); return gCheated; }
bool cheated() { return gCheated; }
bool god() { return enabled() && gGod; }
void shieldCatch(float x, float y) { (void)x; (void)y; }
void keepShield() { }
int dropBelow(int n) { return n; }
bool gameKeys() { return false; }
bool dialogOpen() { return false; }
bool dialogFrame() { return false; }

}  // namespace DebugKeys
