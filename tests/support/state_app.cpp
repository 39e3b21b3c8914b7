// What a test puts back of the start-up: the edition it loaded.
#include "support/game_state.h"

#include "app/load_edition.h"
#include "records/profiles.h"

namespace {

// A profile a test left logged in is the test's, and so is the folder its
// files were in, which may be gone by now: nothing is stored into it.
void release() {
    ProfileSlot::current = -1;
    ReleaseEdition();
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .release = release,
});

}  // namespace
