#pragma once
// The level file and wave set-up.
#include <cstdint>

namespace Level {

extern uint32_t loadIndicatorUntil;   // ms

void DrawLoadIndicator();

}  // namespace Level
