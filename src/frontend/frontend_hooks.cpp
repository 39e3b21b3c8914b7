#include "frontend/frontend_hooks.h"

#include "frontend/jukebox.h"
#include "frontend/title.h"
#include "game/title_state.h"
#include "records/profile_overview.h"

void InstallFrontendHooks() {
    ProfileOverview::openJukebox = Jukebox::open;
    TitleState::screen = ScreenTitle;
    TitleState::drawHints = DrawTitleHints;
    TitleState::quitToWindows = QuitToWindows;
}
