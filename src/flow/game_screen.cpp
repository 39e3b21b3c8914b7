// Stand-in game screen.
#include "flow/game_screen.h"

namespace Gameplay {

void ScreenGame() { }

}  // namespace Gameplay
