#pragma once
// Who is logged in: the slot of the profile whose records a game raises.
// The play field, the sound and every screen above read it; the profile
// store (records/profiles.h) logs in and out.

namespace ProfileSlot {

inline constexpr int kSlots = 10;

extern int current;  // logged-in slot, -1 when none

}  // namespace ProfileSlot
