#pragma once
// The hooks of records/: what the folders above set at start-up where the
// hall of fame and the profiles must call up, each listed in
// RecordsHookTable(), and the hooks of the folders below that the records set
// themselves (InstallRecordsHooks).
#include <span>
#include <string>

#include "platform/hook_table.h"

namespace RecordsHooks {

// The wave packs lie above the hall of fame and lay their own file over it;
// the content installs these at start-up. Unset, the plain campaign's.
extern std::string (*hiscorePackFile)();        // the file name of the pack in force
extern const std::string& (*activeWavePack)();  // the id of the pack in force, empty for none
// What the edition in force sets in a new profile, on the open block; the
// editions install it at start-up. Unset, a new profile keeps the defaults.
extern void (*editionDefaults)();
// Opens the jukebox for the profile overview's playlist button, set by the
// front end at start-up; unset, the button only closes the overview.
extern void (*openJukebox)();
// The news check a login starts, which the online services set at start-up
// (News::checkAtLogin). Unset, nothing is fetched.
extern void (*checkNewsAtLogin)();

}  // namespace RecordsHooks

std::span<const HookRow> RecordsHookTable();
void InstallRecordsHooks();
