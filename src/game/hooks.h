#pragma once
// The hooks of game/: what the game flow and the play field call of the
// title, which the front end sets at start-up, each listed in
// GameHookTable(). Unset, each does nothing (the title's screen is null,
// which the frame driver skips).
#include <span>

#include "platform/hook_table.h"

namespace GameHooks {

extern void (*titleScreen)();     // the title page's screen, for Game::screen
extern void (*drawTitleHints)();  // the blinking start hint and the menu bar
// The title's quit, which the in-game hotkeys reuse.
extern void (*quitToWindows)();

}  // namespace GameHooks

std::span<const HookRow> GameHookTable();
