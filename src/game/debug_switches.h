#pragma once
// Debug mode and test mode for testers. Debug mode (an option, the
// environment or the saved port setting; never during a network duel) gives
// the weapon, level and god-mode keys and the debug dialog; a game started in
// it is cheated for its whole length. Test mode starts a game at once. The
// keys and the dialog are the game flow's (flow/debug_keys.h).
#include <cstdint>

namespace DebugSwitches {

// Item-drop boost steps, by the drop step.
inline constexpr const char* kNames[4] = {"NORMAL", "X2", "X4", "X8"};
inline constexpr int kLevelMin = 1;
inline constexpr int kLevelMax = 999;

void readArguments(int argc, char** argv);
bool testMode();
int startLevel();
bool enabled();
void toggle();
bool startGame();
bool cheated();
bool god();
int dropBelow(int n);

// The drop boost step 0..3 and god mode as they stand (the tests and the HUD).
int drops();
bool godFlag();
// Set by the debug keys and the debug dialog.
void setDrops(int step);
void setGod(bool on);
// Test mode's run ends when the clock passes the deadline; the main loop and
// the slideshows' loops end on it.
void setTestDeadline(uint32_t ms);
bool testDeadlinePassed();

// The switches back to their program-start values (tests).
void resetSwitches();

}  // namespace DebugSwitches
