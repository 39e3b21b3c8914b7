#pragma once
// The title's information pages as the settings panel and the controller
// both show them: which page is up and for how long.
#include "game/game.h"
#include "game/title_state.h"

namespace Title {

inline constexpr int kPageCount = 6;
// The page of the game controls and the settings panel.
inline constexpr int kControlsPage = 3;

// Shows page p for ms milliseconds from now.
inline void showPage(int page, int ms) {
    Game::infoPageSince = Game::now;
    Game::infoPage = page;
    Game::infoPageTimeout = ms;
}

}  // namespace Title
