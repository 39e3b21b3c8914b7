#pragma once
// The debug keys and the debug dialog of debug mode: the weapon, level and
// god-mode keys and the dialog that edits the active player's ship. The
// switches themselves are the game's shared state (game/debug_switches.h).

#include "game/debug_switches.h"

namespace DebugKeys {

// Debug dialog button ids.
namespace Button {
inline constexpr int WeaponUp = 32000, BulletsDown = 32001, BulletsUp = 32002, SpeedDown = 32003,
                     SpeedUp = 32004, Rockets = 32005, Lives = 32006, Shield = 32007, Drops = 32008,
                     God = 32009, LevelUp = 32010, Close = 32011, WeaponDown = 32012,
                     LevelDown = 32013, Reset = 32014, DebugOff = 32015, Go = 32016;
}  // namespace Button

void keepShield();
bool gameKeys();
bool dialogOpen();
bool dialogFrame();

// Everything back to its program-start value, the switches too (tests).
void reset();

}  // namespace DebugKeys
