#pragma once
// The star field behind the menus and the game, and the title backgrounds.
// On the menus a three-dimensional field drifts in slowly changing
// directions; in play a flat field falls at the speed of the ship's warp.
class Graphic;

extern void (*DrawStars)();     // the current star renderer; never null
void DrawStarsSprites();        // menus: the 3-D field as tinted sprites
void DrawStarsPixels();         // menus: the 3-D field as single pixels
void DrawStarsPixelsMoving();   // play: pixels that thin out as the warp speeds up
void DrawStarsFlat();           // play: the flat field with warp streaks
void SelectStarsAfterToggle();  // the play renderer of the current star style
void InitStarTables();
void InitStarDrift();
void UpdateStarfield();
void ScrollStars(float x, float y, float depth);
void DrawTitleBackground();

namespace Stars {
inline constexpr int kCount = 3000;

extern int backgroundImage;     // 1..5
extern float backgroundScroll;  // 0..600
extern float sinTable[360];     // whole degrees
extern float cosTable[360];

extern float driftAngleX, driftAngleY, driftAngleZ;  // degrees, 0..360
extern float driftTurnX, driftTurnY, driftTurnZ;     // degrees per frame
extern float driftScaleX, driftScaleY, driftScaleZ;

// The drift velocities live in player one's record, where the warp drives them.
float& driftX();
float& driftY();
float& driftZ();

// One star of each field, for the tests.
struct DeepStar {
    float x, y, depth, size;
    Graphic* sprite;
};
struct FlatStar {
    float x, y, depth;
};
extern DeepStar deep[kCount];
extern FlatStar flat[kCount];

int countInUse();  // min(Settings::starCount, 3000), at least 0
}  // namespace Stars
