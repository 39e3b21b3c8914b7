#pragma once
// The title's per-frame controller and the small title actions that other
// screens reuse. Space starts a one-player game, J opens the jukebox and
// Escape quits; the menu bar's clicks are not acted on yet.

bool HandleMenuAction();     // false: the player quit or asked for an edition switch
void StartNetworkDuel();
void QuitToWindows();
void NextMusicMode();
void CycleBorder();
void BackgroundLightUp();

namespace Title {
inline constexpr int kPageCount = 6;
// The information page p's drawer, installed as the screen while it shows;
// page 0 is the title page. The rotation skips pages without a drawer.
void setPageDrawer(int page, void (*drawer)());
}  // namespace Title

namespace Game {
extern int infoPage;          // 0..5
extern int infoPageTimeout;   // ms
extern int infoPageSince;     // ms; compare unsigned
extern bool infoPageAdvance;  // the next frame shows the next page
}  // namespace Game
