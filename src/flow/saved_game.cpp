// Saved games. Filled in by the saved-game code: nothing is stored yet.
#include "flow/saved_game.h"

#include "resources/settings.h"

#include <cstdio>

namespace SaveGame {

bool resumePending = false;

std::string file(int profile) {
    char name[32];
    std::snprintf(name, sizeof name, "profile%03d.svg", profile);
    return Settings::dataDir() + "profiles/" + name;
}

void load(int profile) { (void)profile; }

}  // namespace SaveGame
