#include "game/game_hook_table.h"

#include "game/dialogs.h"
#include "game/title_state.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(Title::screen, "frontend", "null: a return to the title leaves no screen"),
    KORVANTH_HOOK(Title::drawHints, "frontend", "null: no start hint or menu bar is drawn"),
    KORVANTH_HOOK(Title::quitToWindows, "frontend", "null: the quit hotkey does nothing"),
    KORVANTH_HOOK(Dialogs::openSound, "audio", "a dialog opens silently"),
    KORVANTH_HOOK(Dialogs::clickSound, "audio", "a button click is silent"),
    KORVANTH_HOOK(Dialogs::closeSound, "audio", "a dialog closes silently"),
    KORVANTH_HOOK(Dialogs::keySound, "audio", "a key typed into a field is silent"),
};
}  // namespace

std::span<const HookRow> GameHookTable() { return kHooks; }
