// Stand-in HUD: no icons to animate yet.
#include "play/hud.h"

namespace Hud {

namespace {
// Filled in by the heads-up display code.
void drawNothing() { }
}  // namespace

void (*draw)() = drawNothing;
int stormPlayer = 0;

uint32_t timeTrialEndsAt = 0;

uint32_t meteorMeterUntil = 0;
float meteorMeterY = 550.0f;
bool meteorMeterIn = true;
float meteorMeterStep = 0.0f;
int meteorMeterValue = 0;

void animateIcons() { }
// Filled in by the HUD code.
void select() { }
void useSingle() { }

// Filled in by the heads-up display code.
void refreshMoney() { }

}  // namespace Hud
