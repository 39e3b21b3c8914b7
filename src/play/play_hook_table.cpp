/*
 * Holds the single hook row for PlayNewsHooks::drawLine and returns it as a span over static
 * storage.
 */
#include "play/play_hook_table.h"

#include "play/news_hooks.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(PlayNewsHooks::drawLine, "online", "no news line is drawn"),
};
}  // namespace

std::span<const HookRow> PlayHookTable() { return kHooks; }
