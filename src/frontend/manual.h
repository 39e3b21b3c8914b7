#pragma once
// The in-game manual viewer.
namespace Manual {
bool update();                // per-frame input; true keeps the main loop running
}  // namespace Manual
