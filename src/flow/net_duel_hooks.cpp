/*
 * Starts each hook on a do-nothing default, so calling one before it is set needs no null test.
 */
#include "flow/net_duel_hooks.h"

namespace NetDuelHooks {

namespace {
bool no() { return false; }
bool noButton(int) { return false; }
void none() {}
}  // namespace

bool (*guest)() = no;
bool (*chatOpen)() = no;
bool (*available)() = no;
void (*openMenu)() = none;
bool (*handleDialogButton)(int id) = noButton;
void (*menuFrame)() = none;

}  // namespace NetDuelHooks
