/*
 * Connects the duel, the news and the online hall of fame to the folders below, which call them
 * through hooks and so need no include of online/. InstallOnlineHooks only assigns functions, and
 * has to run before the first use of a hook that is to reach these services.
 */
#include "online/hooks.h"

#include "flow/hooks.h"
#include "frontend/hooks.h"
#include "online/duel_menu.h"
#include "online/net_duel.h"
#include "online/net_link.h"
#include "online/news.h"
#include "online/online_hof.h"
#include "platform/hooks.h"
#include "play/hooks.h"
#include "records/hooks.h"

// No folder above the online services calls down into them through a hook.
std::span<const HookRow> OnlineHookTable() { return {}; }

void InstallOnlineHooks() {
    // The entries are matched by position, so their order has to follow the members of the
    // platform's hook struct; two neighbours of the same signature, such as the two mouse buttons,
    // could be swapped without a compile error.
    PlatformHooks::duel = {NetDuel::active,         NetDuel::keyDown,
                           NetDuel::playerKeyDown,  NetDuel::mouseLeftDown,
                           NetDuel::mouseRightDown, NetDuel::mousePosition,
                           NetDuel::takeWheel,      NetDuel::now,
                           NetDuel::clockOffset,    NetDuel::frameBoundary,
                           NetLink::draw,           NetLink::handleEvent};
    PlayHooks::drawNewsLine = News::drawLine;
    FrontendHooks::newsMenuInput = News::menuInput;
    FrontendHooks::askToEnableNews = News::askToEnable;
    FrontendHooks::enableNews = News::enable;
    RecordsHooks::checkNewsAtLogin = News::checkAtLogin;
    FrontendHooks::askNewsAtTitle = News::askAtTitle;
    FlowHooks::recordOnlineHofEntry = OnlineHof::recordEntry;
    FlowHooks::submitOnlineHofInBackground = OnlineHof::submitInBackground;
    FrontendHooks::submitOnlineHof = OnlineHof::submitAll;
    FrontendHooks::drawOnlineHofStatus = OnlineHof::drawStatus;
    FrontendHooks::onlineHofAvailable = OnlineHof::available;
    FrontendHooks::onlineHofClockWrong = OnlineHof::clockWrong;
    FrontendHooks::openOnlineHofPage = OnlineHof::openPage;
    FlowHooks::duelGuest = NetDuel::guest;
    FlowHooks::duelChatOpen = NetDuel::chatOpen;
    FrontendHooks::duelAvailable = NetDuel::available;
    FrontendHooks::openDuelMenu = NetDuel::openMenu;
    FrontendHooks::duelDialogButton = NetDuel::handleDialogButton;
    FrontendHooks::duelMenuFrame = NetDuel::menuFrame;
}
