/*
 * Both hooks start on empty functions, so calling them unset needs no null check.
 */
#include "flow/online_hof_hooks.h"

namespace FlowOnlineHofHooks {

namespace {
void noEntry(int, int, Hiscore::Entry&) {}
void none() {}
}  // namespace

void (*recordEntry)(int table, int player, Hiscore::Entry& entry) = noEntry;
void (*submitInBackground)() = none;

}  // namespace FlowOnlineHofHooks
