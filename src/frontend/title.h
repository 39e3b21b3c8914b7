#pragma once
// The title page: the emblem intro over the star field, the idle flares and
// sparks, the logo sweep, the start hint and the menu bar.
#include <cstdint>

#include "play/stars.h"                 // DrawTitleBackground, drawn by the same screens
#include "frontend/title_controller.h"  // the title's per-frame controller
#include "game/title_state.h"           // the sweep, the intro, the page rotation

void ScreenTitle();
void RestartTitleSweep();
void DrawTitleHints();  // shared with the help pages and the demo screens

namespace Title {
inline constexpr int kSparkCount = 49;

// What tests look at, and a start as at program start.
int liveSparks();
bool idle();
int logoOffset();
bool sweeping();
int sweepRed();
void reset();
}  // namespace Title
