#include "play/ship_draw.h"

namespace Gameplay {
int streakLevel = 0;
void drawWarpStreaks(float, float) {}
}  // namespace Gameplay

void DrawPlayer() {}
void drawShip(bool) {}
