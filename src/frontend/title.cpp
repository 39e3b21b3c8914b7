// Stand-in title screen.
#include "frontend/title.h"

float gSweepAngle[3] = {0.0f, 130.0f, 241.0f};
bool gTitleStartIntro = false;

namespace Game {
int infoPage = 0;
int infoPageTimeout = 30000;
int infoPageSince = 0;
bool infoPageAdvance = false;
}  // namespace Game

void ScreenTitle() { }
bool HandleMenuAction() { return true; }
void BuildMenuButtons() { }
void StartNetworkDuel() { }
void QuitToWindows() { }
void NextMusicMode() { }
void CycleBorder() { }
void BackgroundLightUp() { }
void DrawTitleHints() { }
void DrawTitleBackground() { }
