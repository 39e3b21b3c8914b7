/*
 * Gathers hooks of this folder into one constant table, each row made from a hook, the group word
 * "online" or "content" and a short sentence, and hands the table out as a read-only span.
 */
#include "flow/flow_hook_table.h"

#include "flow/net_duel_hooks.h"
#include "flow/online_hof_hooks.h"
#include "flow/saved_game.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(NetDuelHooks::guest, "online", "this device is never a duel's guest"),
    KORVANTH_HOOK(NetDuelHooks::chatOpen, "online", "no chat is open"),
    KORVANTH_HOOK(NetDuelHooks::available, "online", "the duel is not offered"),
    KORVANTH_HOOK(NetDuelHooks::openMenu, "online", "no duel menu opens"),
    KORVANTH_HOOK(NetDuelHooks::handleDialogButton, "online", "no dialog button is the duel's"),
    KORVANTH_HOOK(NetDuelHooks::menuFrame, "online", "the duel menu takes no frame"),
    KORVANTH_HOOK(SaveGame::noteWavePack, "content", "no note is written beside a save"),
    KORVANTH_HOOK(SaveGame::useWavePack, "content", "a resumed game keeps the waves in force"),
    KORVANTH_HOOK(FlowOnlineHofHooks::recordEntry, "online",
                  "no entry is kept for the online hall of fame"),
    KORVANTH_HOOK(FlowOnlineHofHooks::submitInBackground, "online", "nothing is submitted"),
};
}  // namespace

// The array has static storage, so the span stays valid for the whole run.
std::span<const HookRow> FlowHookTable() { return kHooks; }
