// Saved games.
#include "flow/saved_game.h"

#include "resources/settings.h"

#include <cstdio>

namespace SaveGame {

bool resumePending = false;
bool overviewClosed = true;

std::string file(int profile) {
    char name[32];
    std::snprintf(name, sizeof name, "profile%03d.svg", profile);
    return Settings::dataDir() + "profiles/" + name;
}

bool save(int profile) { (void)profile; return false; }
bool exists(int profile) { (void)profile; return false; }
void load(int profile) { (void)profile; }

}  // namespace SaveGame
