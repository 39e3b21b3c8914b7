// What a test takes and puts back of the front end: the title's info pages
// and sweep, the star field, the dialogs' clicks, the input configuration.
#include "support/game_state.h"

#include <vector>

#include "frontend/config_input.h"
#include "frontend/dialogs.h"
#include "frontend/stars.h"
#include "frontend/title.h"
#include "frontend/title_controller.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

void globals(std::vector<GameState::Kept>& out) {
    {
        using namespace Game;
        KEEP(infoPage); KEEP(infoPageTimeout); KEEP(infoPageSince); KEEP(infoPageAdvance);
        KEEP(gSweepAngle); KEEP(gTitleStartIntro);
    }
    KEEP(DrawStars); KEEP(Stars::backgroundImage); KEEP(Stars::backgroundScroll);
    KEEP(Stars::sinTable); KEEP(Stars::cosTable);
    KEEP(Stars::driftAngleX); KEEP(Stars::driftAngleY); KEEP(Stars::driftAngleZ);
    KEEP(Stars::driftTurnX); KEEP(Stars::driftTurnY); KEEP(Stars::driftTurnZ);
    KEEP(Stars::driftScaleX); KEEP(Stars::driftScaleY); KEEP(Stars::driftScaleZ);
    KEEP(Stars::deep); KEEP(Stars::flat);
    KEEP(Stars::driftX()); KEEP(Stars::driftY()); KEEP(Stars::driftZ());
    KEEP(Dialogs::clickedDialog); KEEP(Dialogs::clickedButton); KEEP(Dialogs::pressOverDialog);
}

#undef KEEP

void reset() {
    ConfigInput::setInput(nullptr);
    ConfigInput::reset();
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .globals = globals,
    .reset = reset,
});

}  // namespace
