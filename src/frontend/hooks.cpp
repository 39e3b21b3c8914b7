#include "frontend/hooks.h"

#include "frontend/jukebox.h"
#include "frontend/title.h"
#include "game/hooks.h"
#include "records/hooks.h"

namespace {

bool no() { return false; }
bool noButton(int) { return false; }
void none() {}
void noInput(int, int) {}
void noY(int) {}

}  // namespace

namespace FrontendHooks {

// Initialised with constant addresses, so the pointers are valid before any dynamic initialisation
// runs.
bool (*duelAvailable)() = no;
void (*openDuelMenu)() = none;
bool (*duelDialogButton)(int id) = noButton;
void (*duelMenuFrame)() = none;
void (*newsMenuInput)(int pressedButton, int clickedButton) = noInput;
void (*askToEnableNews)() = none;
void (*enableNews)() = none;
void (*askNewsAtTitle)() = none;
bool (*submitOnlineHof)() = no;
void (*drawOnlineHofStatus)(int y) = noY;
bool (*onlineHofAvailable)() = no;
bool (*onlineHofClockWrong)() = no;
void (*openOnlineHofPage)(int table) = noY;

}  // namespace FrontendHooks

namespace {
// A hook added above needs its row here too, or the table will not report it.
const HookRow kHooks[] = {
    KORVANTH_HOOK(FrontendHooks::duelAvailable, "online", "the duel is not offered"),
    KORVANTH_HOOK(FrontendHooks::openDuelMenu, "online", "no duel menu opens"),
    KORVANTH_HOOK(FrontendHooks::duelDialogButton, "online", "no dialog button is the duel's"),
    KORVANTH_HOOK(FrontendHooks::duelMenuFrame, "online", "the duel menu takes no frame"),
    KORVANTH_HOOK(FrontendHooks::newsMenuInput, "online", "the news dialogs take no input"),
    KORVANTH_HOOK(FrontendHooks::askToEnableNews, "online", "nobody is asked to enable the news"),
    KORVANTH_HOOK(FrontendHooks::enableNews, "online", "the news stays off"),
    KORVANTH_HOOK(FrontendHooks::askNewsAtTitle, "online", "the title asks nothing about the news"),
    KORVANTH_HOOK(FrontendHooks::submitOnlineHof, "online", "nothing is submitted"),
    KORVANTH_HOOK(FrontendHooks::drawOnlineHofStatus, "online", "no submission status is drawn"),
    KORVANTH_HOOK(FrontendHooks::onlineHofAvailable, "online",
                  "the online hall of fame is not available"),
    KORVANTH_HOOK(FrontendHooks::onlineHofClockWrong, "online", "the clock is taken as right"),
    KORVANTH_HOOK(FrontendHooks::openOnlineHofPage, "online", "no page opens"),
};
}  // namespace

std::span<const HookRow> FrontendHookTable() { return kHooks; }

// Has to run before records or game code calls one of these four hooks.
void InstallFrontendHooks() {
    RecordsHooks::openJukebox = Jukebox::open;
    GameHooks::titleScreen = ScreenTitle;
    GameHooks::drawTitleHints = DrawTitleHints;
    GameHooks::quitToWindows = QuitToWindows;
}
