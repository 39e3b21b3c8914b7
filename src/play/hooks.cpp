/*
 * Starts the hook on an empty function, so a caller can invoke it without testing for null.
 */
#include "play/hooks.h"

namespace {
void none() {}
}  // namespace

namespace PlayHooks {

void (*drawNewsLine)() = none;

}  // namespace PlayHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(PlayHooks::drawNewsLine, "online", "no news line is drawn"),
};
}  // namespace

std::span<const HookRow> PlayHookTable() { return kHooks; }
