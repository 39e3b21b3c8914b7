// Debug and test mode: the switches from the command line and the
// environment, god mode and the drop boost.
#include "game/debug_switches.h"

#include "platform/platform.h"
#include "resources/port_settings.h"
#include "platform/hooks.h"

#include <cstdlib>
#include <cstring>

namespace DebugSwitches {

namespace {

bool gOverride = false;
bool gTest = false;
bool gCheated = false;
bool gGod = false;
int gDrops = 0;
uint32_t gDeadline = 0;  // 0: none set yet

// An optional sign and the leading digits; 0 when there are none. Values
// beyond an int read as 0 so that they fail every range check.
long envInteger(const char* name, bool& set) {
    const char* value = std::getenv(name);
    set = value != nullptr;
    if (!value) return 0;
    long n = std::strtol(value, nullptr, 10);
    return (n < -2147483647L || n > 2147483647L) ? 0 : n;
}

}  // namespace

void readArguments(int argc, char** argv) {
    bool set = false;
    gOverride = envInteger("KORVANTH_DEBUG", set) != 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--debug") == 0)
            gOverride = true;
        else if (std::strcmp(argv[i], "--test") == 0)
            gTest = true;
    }
}

bool testMode() { return gTest; }

void setTestDeadline(uint32_t ms) { gDeadline = ms; }

bool testDeadlinePassed() {
    return gTest && gDeadline != 0 && uint32_t(Platform::getMilliseconds()) > gDeadline;
}

int startLevel() {
    if (!gTest) return 1;
    bool set = false;
    const long level = envInteger("KORVANTH_LEVEL", set);
    return (set && level >= kLevelMin && level <= kLevelMax) ? int(level) : 1;
}

bool enabled() {
    if (PlatformHooks::duel.active()) return false;
    return gOverride || PortSettings::debugMode();
}

void toggle() {
    gOverride = false;
    PortSettings::setDebugMode(!enabled());
}

bool startGame() {
    gCheated = enabled();
    return gCheated;
}

bool cheated() { return gCheated; }
bool god() { return enabled() && gGod; }

int dropBelow(int n) {
    if (!enabled() || gDrops == 0) return n;
    return ((n - 1) << gDrops) + 1;
}

int drops() { return gDrops; }
bool godFlag() { return gGod; }
void setDrops(int step) { gDrops = step; }
void setGod(bool on) { gGod = on; }

void resetSwitches() {
    gOverride = gTest = gCheated = gGod = false;
    gDrops = 0;
    gDeadline = 0;
}

}  // namespace DebugSwitches
