#pragma once
// The hooks of frontend/: what the online services set at start-up where the
// title and its pages must call up, each listed in FrontendHookTable(), and
// the hooks of the folders below that the front end sets itself
// (InstallFrontendHooks).
#include <span>

#include "platform/hook_table.h"

namespace FrontendHooks {

// The network duel's menu (NetDuel::available, openMenu, handleDialogButton,
// menuFrame). Unset, no duel is offered.
extern bool (*duelAvailable)();
extern void (*openDuelMenu)();
extern bool (*duelDialogButton)(int id);
extern void (*duelMenuFrame)();

// The news feed as the title sees it: the question's buttons, and the feed's
// question and input (News::menuInput, askToEnable, enable, askAtTitle).
// Unset, nothing is asked or fetched.
inline constexpr int kNewsDialogYes = 79998;
inline constexpr int kNewsDialogNo = 79999;
extern void (*newsMenuInput)(int pressedButton, int clickedButton);
extern void (*askToEnableNews)();
extern void (*enableNews)();
extern void (*askNewsAtTitle)();

// The online hall of fame as the title and the hall-of-fame pages see it
// (OnlineHof::submitAll, drawStatus, available, clockWrong, openPage). Unset,
// nothing is sent or drawn and the online hall of fame is not offered.
extern bool (*submitOnlineHof)();
extern void (*drawOnlineHofStatus)(int y);
extern bool (*onlineHofAvailable)();
extern bool (*onlineHofClockWrong)();
extern void (*openOnlineHofPage)(int table);

}  // namespace FrontendHooks

std::span<const HookRow> FrontendHookTable();
void InstallFrontendHooks();
