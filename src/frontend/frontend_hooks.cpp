/*
 * Points records and game hooks at the jukebox and title functions, so code holding only the hooks
 * can reach them.
 */
#include "frontend/frontend_hooks.h"

#include "frontend/jukebox.h"
#include "frontend/title.h"
#include "game/title_state.h"
#include "records/profile_overview.h"
#include "game/hooks.h"
#include "records/hooks.h"

void InstallFrontendHooks() {
    RecordsHooks::openJukebox = Jukebox::open;
    GameHooks::titleScreen = ScreenTitle;
    GameHooks::drawTitleHints = DrawTitleHints;
    GameHooks::quitToWindows = QuitToWindows;
}
