#pragma once
// The title page: the emblem intro over the star field, the idle flares and
// sparks, the logo sweep, the start hint and the menu bar.
#include <cstdint>

#include "frontend/stars.h"              // DrawTitleBackground, drawn by the same screens
#include "frontend/title_controller.h"   // the title's per-frame controller

void ScreenTitle();
void RestartTitleSweep();
void DrawTitleHints();          // shared with the help pages and the demo screens

extern float gSweepAngle[3];    // degrees turned by the title, promotion and slideshow
extern bool gTitleStartIntro;   // the next title frame plays the emblem intro again

namespace Title {
inline constexpr int kSparkCount = 49;

// What tests look at, and a start as at program start.
int liveSparks();
bool idle();
int logoOffset();
bool sweeping();
int sweepRed();
int glowBandsAdded();       // bands of the glows the last frame added; 0: all at once
extern bool glowsInBands;   // false adds the glows all at once (tests compare)
extern bool flaresTurnedHere;   // false has the renderer turn the flares (tests compare)
bool flaresWereTurnedHere();    // the idle ones, by the last frame, rather than by the renderer
bool sweepWasTurnedHere();      // the sweep's, likewise
extern bool glowsAddedHere;     // false has the renderer add the glow bands (tests compare)
bool glowsWereAddedHere();      // by the last frame, rather than by the renderer
extern bool glowsSummedHere;    // false has the renderer draw the glows into their target (tests compare)
bool glowsWereSummedHere();     // by the last frame, rather than drawn by the renderer
void reset();
}  // namespace Title
