/*
 * Gives the flow's shared flags and counters their starting values.
 */
#include "game/flow_state.h"

namespace Game {
int hiscoreTable = 1;
int fireShown = 0;
bool resumePending = false;
bool overviewClosed = true;
// 83 - 66 = 17, so rows 0..17 count as listed at the start.
int shopItemCode = 83;
}  // namespace Game
