#pragma once
// The hooks of content/: none, as no folder above the editions sets one
// (ContentHookTable() is empty); and the hooks of the folders below that the
// editions, the HD pack and the wave packs set (InstallContentHooks).
#include <span>

#include "platform/hook_table.h"

std::span<const HookRow> ContentHookTable();
void InstallContentHooks();
