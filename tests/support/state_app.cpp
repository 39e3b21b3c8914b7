// What a test puts back of the start-up: the edition it loaded.
#include "support/game_state.h"

#include "app/hooks.h"
#include "app/load_edition.h"

namespace {

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallAppHooks,
    .release = releaseEdition,
});

}  // namespace
