// The auto-play pilot's hook into the frame step.
#include "flow/demo_ai.h"

#include "flow/game_phases.h"

namespace DemoAI {

void adjustFrameStep() {
    if (Gameplay::demo) Gameplay::speedScale = Gameplay::difficulty.gameSpeed;
}

// Filled in by the pilot's code.
void steer(Player&, bool&, bool&, float) { }
float shipStep(float step) { return step; }
bool mayFire() { return true; }
bool scooping(const Player&) { return false; }
bool meteorThrottle() { return false; }
bool shopMayBuy() { return false; }
// Filled in by the pilot code.
void startGame() { }
int startingMoney() { return 0; }

}  // namespace DemoAI
