#include "game/flow_state.h"

namespace Game {
int hiscoreTable = 1;
int fireShown = 0;
}  // namespace Game

namespace SaveGame {
bool resumePending = false;
bool overviewClosed = true;
}  // namespace SaveGame

namespace Shop {
int itemCode = 83;
}  // namespace Shop
