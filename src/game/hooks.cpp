/*
 * Keeps the title's entry points as function pointers, so game code can call the front end without
 * including it. They start null, and the table pairs each with its owner and the effect of leaving
 * it unset.
 */
#include "game/hooks.h"

namespace GameHooks {

void (*titleScreen)() = nullptr;
void (*drawTitleHints)() = nullptr;
void (*quitToWindows)() = nullptr;

}  // namespace GameHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(GameHooks::titleScreen, "frontend",
                  "null: a return to the title leaves no screen"),
    KORVANTH_HOOK(GameHooks::drawTitleHints, "frontend",
                  "null: no start hint or menu bar is drawn"),
    KORVANTH_HOOK(GameHooks::quitToWindows, "frontend", "null: the quit hotkey does nothing"),
};
}  // namespace

std::span<const HookRow> GameHookTable() { return kHooks; }
