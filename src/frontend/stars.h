#pragma once
// The star field behind the menus and the game, and the title backgrounds.

extern void (*DrawStars)();   // the current star renderer; never null
void DrawSpriteStars();        // the flat sprite renderer
void DrawMovingPixelStars();   // the moving-pixel renderer
void InitStarTables();
void InitStarDrift();
void UpdateStarfield();
void ScrollStars(float x, float y, float depth);

namespace Stars {
extern int backgroundImage;   // 1..5
extern float backgroundScroll;
extern float sinTable[360];   // whole degrees
extern float cosTable[360];
}  // namespace Stars
