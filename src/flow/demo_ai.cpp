// The auto-play pilot's hook into the frame step.
#include "flow/demo_ai.h"

#include "flow/game_phases.h"

namespace DemoAI {

void adjustFrameStep() {
    if (Gameplay::demo) Gameplay::speedScale = Gameplay::difficulty.gameSpeed;
}

}  // namespace DemoAI
