/*
 * Lists the news and online hall-of-fame hooks in one constant table and hands it out as a span,
 * so a caller can walk the rows without knowing how many there are.
 */
#include "frontend/frontend_hook_table.h"

#include "frontend/news_hooks.h"
#include "frontend/online_hof_hooks.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(FrontendNewsHooks::menuInput, "online", "the news dialogs take no input"),
    KORVANTH_HOOK(FrontendNewsHooks::askToEnable, "online", "nobody is asked to enable the news"),
    KORVANTH_HOOK(FrontendNewsHooks::enable, "online", "the news stays off"),
    KORVANTH_HOOK(FrontendNewsHooks::askAtTitle, "online", "the title asks nothing about the news"),
    KORVANTH_HOOK(FrontendOnlineHofHooks::submitAll, "online", "nothing is submitted"),
    KORVANTH_HOOK(FrontendOnlineHofHooks::drawStatus, "online", "no submission status is drawn"),
    KORVANTH_HOOK(FrontendOnlineHofHooks::available, "online",
                  "the online hall of fame is not available"),
    KORVANTH_HOOK(FrontendOnlineHofHooks::clockWrong, "online", "the clock is taken as right"),
    KORVANTH_HOOK(FrontendOnlineHofHooks::openPage, "online", "no page opens"),
};
}  // namespace

// The span points into the static table above, so it stays valid for the whole run and nobody
// frees it.
std::span<const HookRow> FrontendHookTable() { return kHooks; }
