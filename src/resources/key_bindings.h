#pragma once
// Each player's input device and bindings in the settings block, and the
// rule that keeps a player's bindings free of duplicates; the input
// configuration screen and the profile login both apply it.
#include <cstdint>

namespace KeyBindings {

// A per-player field of the settings (an int32[4] row keyed by its
// Settings:: name) of player 0..3; the devices and bindings are set for
// players 0 and 1.
int value(uint32_t field, int player);
void setValue(uint32_t field, int player, int v);
int device(int player);  // 0 keyboard, 1 or 2 a joystick

// Replaces duplicate bindings of player 0 or 1, the later binding in list
// order giving way; true when this call replaced any. One call settles: no
// duplicates are left after it. A key that gives way becomes Q, or when Q is
// taken the lowest key none of the player's keys uses; a button that gives
// way becomes -1 (no button), which never clashes.
bool removeDuplicates(int player);

}  // namespace KeyBindings
