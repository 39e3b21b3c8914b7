/*
 * Gathers the records folder's hooks into one constant table, each row pairing a hook with a group
 * word and a sentence on its effect. The span covers storage that lasts the whole run, so holders
 * need no copy.
 */
#include "records/records_hook_table.h"

#include "records/hiscore.h"
#include "records/news_hooks.h"
#include "records/profile_overview.h"
#include "records/profile_screens.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(Hiscore::packFile, "content", "the hall of fame is the plain campaign's file"),
    KORVANTH_HOOK(Hiscore::activePack, "content", "no wave pack is in force"),
    KORVANTH_HOOK(ProfileScreens::editionDefaults, "content", "a new profile keeps the defaults"),
    KORVANTH_HOOK(ProfileOverview::openJukebox, "frontend",
                  "null: the playlist button only closes the overview"),
    KORVANTH_HOOK(RecordsNewsHooks::checkAtLogin, "online", "a login checks no news"),
};
}  // namespace

std::span<const HookRow> RecordsHookTable() { return kHooks; }
