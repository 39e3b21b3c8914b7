// What a test takes and puts back of the editions and the wave packs.
#include "support/game_state.h"

#include <vector>

#include "content/hooks.h"
#include "content/edition.h"
#include "content/edition_choice.h"
#include "content/wave_pack.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

void globals(std::vector<GameState::Kept>& out) {
    KEEP(Edition::choiceScreen);
    KEEP(EditionChoice::openLink);
    KEEP(EditionChoice::panelW);
}

#undef KEEP

void reset() {
    Edition::reset();
    WavePack::reset();
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallContentHooks,
    .globals = globals,
    .reset = reset,
});

}  // namespace
