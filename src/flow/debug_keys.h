#pragma once
// Debug mode and test mode for testers. Debug mode (an option, the
// environment or the saved port setting; never during a network duel) gives
// the weapon, level and god-mode keys and the debug dialog; a game started in
// it is cheated for its whole length. Test mode starts a game at once.

namespace DebugKeys {

// Item-drop boost steps, by gDrops.
inline constexpr const char* kNames[4] = {"NORMAL", "X2", "X4", "X8"};
inline constexpr int kLevelMin = 1;
inline constexpr int kLevelMax = 999;

// Debug dialog button ids.
namespace Button {
inline constexpr int WeaponUp = 32000, BulletsDown = 32001, BulletsUp = 32002, SpeedDown = 32003,
                     SpeedUp = 32004, Rockets = 32005, Lives = 32006, Shield = 32007, Drops = 32008,
                     God = 32009, LevelUp = 32010, Close = 32011, WeaponDown = 32012, LevelDown = 32013,
                     Reset = 32014, DebugOff = 32015, Go = 32016;
}  // namespace Button

void readArguments(int argc, char** argv);
bool testMode();
int startLevel();
bool enabled();
void toggle();
bool startGame();
bool cheated();
bool god();
void shieldCatch(float x, float y);
void keepShield();
int dropBelow(int n);
bool gameKeys();
bool dialogOpen();
bool dialogFrame();

// The drop boost step 0..3 and god mode as they stand (the tests and the HUD).
int drops();
bool godFlag();
// Everything back to its program-start value (tests).
void reset();

}  // namespace DebugKeys
