// What a test takes and puts back of the dialogs: their clicks.
#include "support/game_state.h"

#include <vector>

#include "dialog/dialogs.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

void globals(std::vector<GameState::Kept>& out) {
    KEEP(Dialogs::clickedDialog);
    KEEP(Dialogs::clickedButton);
    KEEP(Dialogs::pressOverDialog);
}

#undef KEEP

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .globals = globals,
});

}  // namespace
