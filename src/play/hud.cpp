// Stand-in HUD: no icons to animate yet.
#include "play/hud.h"

namespace Hud {

uint32_t timeTrialEndsAt = 0;

void animateIcons() { }

}  // namespace Hud
