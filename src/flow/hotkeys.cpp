// Stand-in hotkeys until the quit dialog exists: Escape leaves the program
// at once and P pauses; no other hotkey acts yet.
#include "flow/hotkeys.h"

#include "flow/game_phases.h"
#include "frontend/title.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"

namespace Gameplay {

namespace {
bool gEscapeArmed = false;
}  // namespace

void hotkeys() {
    // Escape held from before the game must be let go first.
    bool escape = Platform::isKeyDown(LegacyKey::Escape);
    if (escape && gEscapeArmed) {
        gEscapeArmed = false;
        if (showDemo) ReturnToTitle();
        else QuitToWindows();
        return;
    }
    if (!escape) gEscapeArmed = true;
    if (Platform::isKeyDown(LegacyKey::P)) {
        if (!gPLatch) {
            gPLatch = true;
            if (showDemo) ReturnToTitle();
            else Pause();
        }
    } else {
        gPLatch = false;
    }
}

bool quitDialogInput() { return true; }
void profileOverviewInput() { }
bool quitDialogOpen() { return false; }
bool profileOverviewOpen() { return false; }
// Filled in by the hotkeys code.
void openQuitDialog() { }

}  // namespace Gameplay
