#pragma once
// The player's ship as drawn each frame: exhaust flame, scoop beam, the
// ship in its bank frame, engine glints, the warp streaks, shield bubble and
// the countdown bars of the timed power-ups.

// Draws the ships of this frame (the mirror twin and the second ship of the
// together mode included).
void DrawPlayer();
// Draws the ship of `Game::current`; `twin` takes the second set of flame
// and scoop cells.
void DrawShip(bool twin);

namespace ShipDraw {

// Streak density of the warp, set each drawn frame from the warp's phases.
extern int streakLevel;

// The warp streaks and exhaust glow around a ship at (x, y). Also moves the
// ships up while the warp accelerates and back down while it brakes.
void drawWarpStreaks(float x, float y);

}  // namespace ShipDraw

namespace ShipDraw {

// The glints, shield turn, flame and scoop timers and warp streaks back at
// their start values.
void reset();

}  // namespace ShipDraw
