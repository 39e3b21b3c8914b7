#pragma once
// The hooks of online/: none, as no folder above the online services sets one
// (OnlineHookTable() is empty); and the hooks of the folders below that they
// set (InstallOnlineHooks): the platform reads its input and clock from the
// duel; the play field, the profiles, the game flow and the title draw and
// ask the news, the online hall of fame and the duel menus.
#include <span>

#include "platform/hook_table.h"

std::span<const HookRow> OnlineHookTable();
void InstallOnlineHooks();
