#pragma once
// Where a lower folder must reach a higher one, the higher one's function
// goes into the lower one's hook here, once at start-up before anything
// else runs. Each folder declares its hooks in its <folder>/hooks.h and
// lists them in its <Folder>HookTable().
#include <span>
#include <vector>

#include "platform/hook_table.h"

void InstallHooks();

// Every row of every folder's hook table, lowest folder first: after
// InstallHooks() none of them holds its stand-in.
std::vector<HookRow> EveryHook();
// Every folder, lowest first, as the build lists them.
std::span<const char* const> Folders();
