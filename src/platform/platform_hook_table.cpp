/*
 * Lists the platform's hooks in one static table and returns a span over it that stays valid
 * throughout the run.
 */
#include "platform/platform_hook_table.h"

#include "platform/platform.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(Platform::duel, "online",
                  "input and the clock are the local ones, no duel steps or draws"),
    KORVANTH_HOOK(Platform::beforeQuit, "audio", "closing the window stops nothing first"),
};
}  // namespace

std::span<const HookRow> PlatformHookTable() { return kHooks; }
