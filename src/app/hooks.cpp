// The hooks of the lower folders, set to the higher folders' functions. Each
// folder that owns a behaviour a lower one calls sets those hooks itself, so
// a test program that links a folder and what lies below it can set just
// theirs.
#include "app/hooks.h"

#include "audio/hooks.h"
#include "content/content_hooks.h"
#include "flow/hooks.h"
#include "frontend/hooks.h"
#include "game/hooks.h"
#include "platform/hooks.h"
#include "play/hooks.h"
#include "online/online_hooks.h"
#include "records/hooks.h"
#include "resources/hooks.h"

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
    for (std::span<const HookRow> table :
         {PlatformHookTable(), ResourcesHookTable(), GameHookTable(), AudioHookTable(),
          PlayHookTable(), RecordsHookTable(), FlowHookTable(), FrontendHookTable()})
        rows.insert(rows.end(), table.begin(), table.end());
    return rows;
}
