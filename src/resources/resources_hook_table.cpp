/*
 * The rows name three hooks, each with a note of what holds without it; the span views the static
 * array, so nothing is copied.
 */
#include "resources/resources_hook_table.h"

#include "resources/graphic.h"
#include "resources/settings.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(Settings::editionDataDir, "content", "the data folder is the base folder itself"),
    KORVANTH_HOOK(HdHooks::upgrade, "content", "every picture keeps its own pixels"),
    KORVANTH_HOOK(HdHooks::pixels, "content", "no font has HD pixels"),
};
}  // namespace

std::span<const HookRow> ResourcesHookTable() { return kHooks; }
