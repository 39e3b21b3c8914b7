#include "game/flow_state.h"

namespace Game {
int hiscoreTable = 1;
}  // namespace Game

namespace Promotion {
int fireShown = 0;
}  // namespace Promotion

namespace SaveGame {
bool resumePending = false;
bool overviewClosed = true;
}  // namespace SaveGame

namespace Shop {
int itemCode = 83;
}  // namespace Shop
