/*
 * Describes the title hooks the front end fills in, each with its effect while null. The rows have
 * static storage, so the returned span stays valid.
 */
#include "game/game_hook_table.h"

#include "game/title_state.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(TitleState::screen, "frontend", "null: a return to the title leaves no screen"),
    KORVANTH_HOOK(TitleState::drawHints, "frontend", "null: no start hint or menu bar is drawn"),
    KORVANTH_HOOK(TitleState::quitToWindows, "frontend", "null: the quit hotkey does nothing"),
};
}  // namespace

std::span<const HookRow> GameHookTable() { return kHooks; }
