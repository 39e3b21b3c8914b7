#pragma once
// The title's per-frame controller: dialog results, clicks on the menu bar
// and the settings panel, the title hotkeys, every game start, the quit
// question, the attract demo and the rotation of the information pages;
// and the small title actions the duel reuses.
#include <cstdint>

#include "frontend/config_input.h"  // gConfigLine, SwapInputPlayers
#include "flow/setting_steps.h"     // the steps the title shares with the in-game hotkeys
#include "frontend/title_pages.h"   // Title::showPage, Game::infoPage and the rotation

bool HandleMenuAction();       // false: the player quit or asked for an edition switch
void PressMenuButton(int id);  // the next frame takes id as its click
void StartNetworkDuel();
void QuitToWindows();
void SaveAndSayGoodbye();
void ToggleInputPlayers();
void LogOutProfile();
void LogOutForDuel();

namespace Title {
inline constexpr int kGoodbyeMs = 2500;
inline constexpr int kDemoAfterMs = 120000;

// Quit question buttons.
inline constexpr int kQuitYes = 203;
inline constexpr int kQuitNo = 204;

// The information page p's drawer, installed as the screen while it shows;
// page 0 is the title page. Tests put their own in place (resetController
// puts the help pages back); the rotation skips a page without one.
void setPageDrawer(int page, void (*drawer)());
void (*pageDrawer(int page))();
// Installs the current page's drawer as the screen: a screen that hands
// back to the title calls it so the title is up in the same frame.
void showCurrentPage();
// The rotation as at program start: the next frame wraps round to the title
// page, which plays its emblem intro and a new logo sweep. The title starts
// so again after an edition switch.
void restartPages();

// What the controller hands to other parts; replaceable so tests can record
// the calls. Null members keep the default.
struct Calls {
    void (*startGame)(bool newGame);
    void (*openManual)();
    void (*openJukebox)();
    void (*openProfileList)();
    void (*askEditionSwitch)();
    void (*goodbyeWait)(int ms);  // measured on this machine's clock
    bool (*timeTrialLevels)();
    void (*nextVoicePack)();
    void (*blackScreen)();     // the goodbye's black screen, shown at once
    bool (*submitHiscores)();  // true when the online hall of fame took an entry
    void (*openOnlinePage)(int table);
    void (*resumeSavedGame)();
};
void setCalls(const Calls* replacement);  // nullptr restores the defaults

// Latches, click state and the page drawers back to their program-start
// values (tests).
void resetController();
int quitDialog();  // the open quit question's slot, -1 when none
}  // namespace Title
