#pragma once
// The hooks of play/: what the folders above set at start-up where the play
// field must call up, each listed in PlayHookTable().
#include <span>

#include "platform/hook_table.h"

namespace PlayHooks {

// The news line, which the online services set at start-up (News::drawLine).
// Unset, nothing is drawn.
extern void (*drawNewsLine)();

}  // namespace PlayHooks

std::span<const HookRow> PlayHookTable();
