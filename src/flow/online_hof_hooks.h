#pragma once
// What the game over calls of the online hall of fame, which it sets at
// start-up. Unset, nothing is kept or sent.
#include "records/hiscore.h"

namespace FlowOnlineHofHooks {

extern void (*recordEntry)(int table, int player, Hiscore::Entry& entry);  // OnlineHof::recordEntry
extern void (*submitInBackground)();  // OnlineHof::submitInBackground

}  // namespace FlowOnlineHofHooks
