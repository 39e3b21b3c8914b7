// Stand-in level loader: no load indicator runs.
#include "play/level.h"

namespace Level {

uint32_t loadIndicatorUntil = 0;

void DrawLoadIndicator() { }

}  // namespace Level
