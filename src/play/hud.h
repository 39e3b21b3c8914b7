#pragma once
// The in-game heads-up display.
#include <cstdint>

namespace Hud {

extern uint32_t timeTrialEndsAt;   // ms; end of the time-trial clock

void animateIcons();

}  // namespace Hud
