#pragma once
// The title screen and its menus: the frame function, the per-frame menu
// controller and the title's small actions that other screens reuse.
#include <cstdint>

#include "frontend/stars.h"   // DrawTitleBackground, drawn by the same screens

void ScreenTitle();
bool HandleMenuAction();     // false: the player quit or asked for an edition switch
void BuildMenuButtons();
void StartNetworkDuel();
void QuitToWindows();
void NextMusicMode();
void CycleBorder();
void BackgroundLightUp();
void DrawTitleHints();

extern float gSweepAngle[3];  // degrees turned by the title, promotion and slideshow
extern bool gTitleStartIntro; // the title plays its opening animation

namespace Game {
extern int infoPage;
extern int infoPageTimeout;   // ms
extern int infoPageSince;     // ms
extern bool infoPageAdvance;
}  // namespace Game
