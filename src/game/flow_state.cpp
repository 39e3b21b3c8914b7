#include "game/flow_state.h"

namespace Game {
int hiscoreTable = 1;
int fireShown = 0;
bool resumePending = false;
bool overviewClosed = true;
}  // namespace Game

namespace Shop {
int itemCode = 83;
}  // namespace Shop
