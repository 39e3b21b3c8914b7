// The auto-play pilot.
#include "flow/demo_ai.h"

#include "flow/game_phases.h"

namespace DemoAI {

void adjustFrameStep() {
    if (Gameplay::demo) Gameplay::speedScale = Gameplay::difficulty.gameSpeed;
}

void steer(Player&, bool&, bool&, float) { }
float shipStep(float step) { return step; }
bool mayFire() { return true; }
bool scooping(const Player&) { return false; }
bool meteorThrottle() { return false; }
bool shopStep() { return true; }
void shopWantsFire(bool) { }
bool shopMayBuy() { return false; }
void startGame() { }
int startingMoney() { return 100; }
int firstHit(const Player&, float, int, float, float) { return kNoHit; }
void seed(uint32_t) { }
void setThreats(const Threat*, int) { }
int threatCount() { return 0; }
float plan() { return -1; }
float wanderGoal() { return -1; }
int boost() { return 1; }

}  // namespace DemoAI
