/*
 * Points the hooks of the platform, play, records, flow and frontend code at the functions of the
 * duel, the news and the online hall of fame, so the lower folders reach these services through
 * pointers. Nothing of the services runs here: each line stores an address, and a second call
 * stores the same ones again. Until it has run, a hook holds whatever its own definition gave it.
 */
#include "online/online_hooks.h"

#include "flow/net_duel_hooks.h"
#include "flow/online_hof_hooks.h"
#include "frontend/news_hooks.h"
#include "frontend/online_hof_hooks.h"
#include "online/duel_menu.h"
#include "online/net_duel.h"
#include "online/net_link.h"
#include "online/news.h"
#include "online/online_hof.h"
#include "platform/platform.h"
#include "play/hooks.h"
#include "records/hooks.h"
#include "platform/hooks.h"

void InstallOnlineHooks() {
    // Filled by position: the functions must stand in the order of the record's fields, and
    // swapping two of the same signature would still compile.
    PlatformHooks::duel = {
        NetDuel::active,        NetDuel::keyDown,   NetDuel::mouseLeftDown, NetDuel::mouseRightDown,
        NetDuel::mousePosition, NetDuel::takeWheel, NetDuel::now,           NetDuel::clockOffset,
        NetDuel::frameBoundary, NetLink::draw,      NetLink::handleEvent};
    PlayHooks::drawNewsLine = News::drawLine;
    FrontendNewsHooks::menuInput = News::menuInput;
    FrontendNewsHooks::askToEnable = News::askToEnable;
    FrontendNewsHooks::enable = News::enable;
    RecordsHooks::checkNewsAtLogin = News::checkAtLogin;
    FrontendNewsHooks::askAtTitle = News::askAtTitle;
    FlowOnlineHofHooks::recordEntry = OnlineHof::recordEntry;
    FlowOnlineHofHooks::submitInBackground = OnlineHof::submitInBackground;
    FrontendOnlineHofHooks::submitAll = OnlineHof::submitAll;
    FrontendOnlineHofHooks::drawStatus = OnlineHof::drawStatus;
    FrontendOnlineHofHooks::available = OnlineHof::available;
    FrontendOnlineHofHooks::clockWrong = OnlineHof::clockWrong;
    FrontendOnlineHofHooks::openPage = OnlineHof::openPage;
    NetDuelHooks::guest = NetDuel::guest;
    NetDuelHooks::chatOpen = NetDuel::chatOpen;
    NetDuelHooks::available = NetDuel::available;
    NetDuelHooks::openMenu = NetDuel::openMenu;
    NetDuelHooks::handleDialogButton = NetDuel::handleDialogButton;
    NetDuelHooks::menuFrame = NetDuel::menuFrame;
}
