#pragma once
// The hooks of flow/: what the folders above set at start-up where the game
// flow must call up, each listed in FlowHookTable(), and the hooks of the
// folders below that the flow sets itself (InstallFlowHooks).
#include <span>
#include <string>

#include "platform/hook_table.h"
#include "records/hiscore.h"

class Pac;

namespace FlowHooks {

// The duel lives with the online services, which set these at start-up
// (NetDuel::guest, NetDuel::chatOpen). Unset, no duel is open.
extern bool (*duelGuest)();
extern bool (*duelChatOpen)();

// The wave packs lie above the game, and the editions install these at
// start-up (WavePack::noteSave and WavePack::useForSave). Unset, no note is
// written beside a save and a resumed game keeps the waves in force.
extern void (*noteWavePack)(const std::string& savePath);
extern void (*useWavePack)(Pac& pac, const std::string& installDir, const std::string& savePath);

// What the game over calls of the online hall of fame, which it sets at
// start-up (OnlineHof::recordEntry, OnlineHof::submitInBackground). Unset,
// nothing is kept or sent.
extern void (*recordOnlineHofEntry)(int table, int player, Hiscore::Entry& entry);
extern void (*submitOnlineHofInBackground)();

}  // namespace FlowHooks

std::span<const HookRow> FlowHookTable();
void InstallFlowHooks();
