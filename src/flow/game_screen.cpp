// Stand-in game screen: tells the tester that a game runs.
#include "flow/game_screen.h"

#include "resources/text.h"

namespace Gameplay {

void ScreenGame() {
    DrawTextMedium("GAME IN PROGRESS", -5000, 290, 1);
}

}  // namespace Gameplay
