// What a test takes and puts back of the platform.
#include "support/game_state.h"

#include "platform/input.h"
#include "platform/input_script.h"
#include "platform/platform.h"

namespace {

void reset() {
    Platform::setUrlOpener(nullptr);
    Platform::resetFrameCounter();  // scripted input counts frames from 0
    Input::forgetPresses();         // and so do the presses the events held
    Platform::forgetUsedKeys();
    Platform::setFrameClock(-1);  // a test's choice of clock ends with it
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .reset = reset,
    .reread = [] { InputScript::reloadFromEnvironment(); },
});

}  // namespace
