#pragma once
// The game flow's flags and counters that the folders below the flow read
// and write: the hall-of-fame table in view, the promotion's fire prompt,
// the pending saved game and the shop's offer. The flow's operations on them
// stay with the flow (flow/game_over.h, flow/promotion.h, flow/saved_game.h,
// flow/shop.h).

namespace Game {
extern int hiscoreTable;     // 0..3 by difficulty, 4 meteor storm, 5 time trial
extern int fireShown;        // the promotion's fire prompt is due
extern bool resumePending;   // a logged-in profile's saved game waits to be resumed
extern bool overviewClosed;  // cleared by the profile overview right before it resumes a save
extern int shopItemCode;  // letter code of the last row offered: rows 0..shopItemCode-66 are listed
}  // namespace Game
