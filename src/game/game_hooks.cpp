/*
 * Hands the graphics loader the testMode function itself, not its current answer.
 */
#include "game/game_hooks.h"

#include "game/debug_switches.h"
#include "resources/gfx.h"

void InstallGameHooks() { Gfx::quietLoading = DebugSwitches::testMode; }
