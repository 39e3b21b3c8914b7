// The hooks of the lower folders, set to the higher folders' functions. Each
// folder that owns a behaviour a lower one calls sets those hooks itself, so
// a test program that links a folder and what lies below it can set just
// theirs.
#include "app/hooks.h"

#include "app/hook_tables.h"
#include "content/hooks.h"
#include "online/hooks.h"

void InstallHooks() {
    InstallAudioHooks();
    InstallRecordsHooks();
    InstallContentHooks();
    InstallFlowHooks();
    InstallFrontendHooks();
    InstallOnlineHooks();
}

std::vector<HookRow> EveryHook() {
    std::vector<HookRow> rows;
    for (std::span<const HookRow> table : {KORVANTH_HOOK_TABLES})
        rows.insert(rows.end(), table.begin(), table.end());
    return rows;
}

std::span<const char* const> Folders() {
    static const char* const kFolders[] = {KORVANTH_FOLDER_NAMES};
    return kFolders;
}
