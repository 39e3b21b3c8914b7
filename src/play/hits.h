#pragma once
// Player shots against the aliens, and the rules by which points, kills and
// medals are counted during play.
#include <cstdint>

#include "resources/gfx.h"

struct Shot;

namespace Hits {

extern int hitCount;    // player-shot hits on enemies this game (saved with it)
extern int scoreError;  // site code of the last award that set a score to -1

// The one way an award reaches a score during play. Callers multiply by the
// player's score multiplier themselves. A sum that would overflow keeps the
// old score; an award above 250,000,000 sets the score to -1 and logs it.
void addScore(int player, int64_t award, int site);
// Counts one kill of the player and tests whether its wave is cleared.
void countKill(int player);
// Records medal n of the current player when medals count; true when it did.
bool medal(int n);
// The pixel test of two screen rectangles (x0, y0, x1, y1) over their masks.
// srcRect is the frame's rectangle x0, y0, x1, y1 in the sheet, stride the
// sheet's width and height its height in mask bytes. A missing (null or
// empty) mask or detail 0 makes every call a touch.
bool masksTouch(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1,
                const HitMask* maskA, const HitMask* maskB, const int* srcRectA,
                const int* srcRectB, int strideA, int strideB, int heightA, int heightB,
                int detail);
// Ends a shot that hit (a beam halves its damage and may go on).
void spendShot(Shot& shot, bool survived);
// The sound throttles back to "may play now"; for tests and a fresh start.
void resetThrottles();

}  // namespace Hits

// Per-frame steps of the wave phase.
void PlayerShotsVsEnemies();
void TractorBeam();
void CheckWaveCleared();
