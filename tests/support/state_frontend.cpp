// What a test puts back of the front end: the input configuration and the
// jukebox's input and dialog.
#include "support/game_state.h"

#include "frontend/config_input.h"
#include "frontend/hooks.h"
#include "frontend/jukebox.h"

namespace {

void reset() {
    ConfigInput::setInput(nullptr);
    ConfigInput::reset();
    Jukebox::setInput(nullptr);
    Jukebox::setDialogOpener(nullptr);
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallFrontendHooks,
    .reset = reset,
});

}  // namespace
