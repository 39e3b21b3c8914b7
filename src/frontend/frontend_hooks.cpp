#include "frontend/frontend_hooks.h"

#include "frontend/jukebox.h"
#include "frontend/title.h"
#include "game/title_state.h"
#include "records/profile_overview.h"

void InstallFrontendHooks() {
    gOpenJukebox = Jukebox::open;
    Title::screen = ScreenTitle;
    Title::drawHints = DrawTitleHints;
    Title::nextMusicMode = NextMusicMode;
    Title::cycleBorder = CycleBorder;
    Title::backgroundLightUp = BackgroundLightUp;
    Title::quitToWindows = QuitToWindows;
}
