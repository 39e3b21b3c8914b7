#include "frontend/frontend_hooks.h"

#include "frontend/jukebox.h"
#include "records/profile_overview.h"

void InstallFrontendHooks() {
    gOpenJukebox = Jukebox::open;
}
