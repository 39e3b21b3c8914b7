#pragma once
// The hooks of frontend/ that higher folders set at start-up, one row each.
#include <span>

#include "platform/hook_table.h"

std::span<const HookRow> FrontendHookTable();
