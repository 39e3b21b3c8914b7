#include "frontend/frontend_hooks.h"

#include "frontend/config_input.h"
#include "frontend/jukebox.h"
#include "frontend/title.h"
#include "game/title_state.h"
#include "records/profile_overview.h"
#include "records/profile_screens.h"

void InstallFrontendHooks() {
    ProfileOverview::openJukebox = Jukebox::open;
    ProfileScreens::removeDuplicateKeys = RemoveDuplicateKeys;
    TitleState::screen = ScreenTitle;
    TitleState::drawHints = DrawTitleHints;
    TitleState::quitToWindows = QuitToWindows;
}
