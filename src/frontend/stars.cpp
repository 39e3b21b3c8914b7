// Stand-in star field: the tables exist and hold their values; nothing moves
// or draws yet.
#include "frontend/stars.h"

#include <cmath>

namespace {
void drawNoStars() { }
}  // namespace

void (*DrawStars)() = drawNoStars;

namespace Stars {
int backgroundImage = 1;
float backgroundScroll = 0.0f;
float sinTable[360];
float cosTable[360];
}  // namespace Stars

// Filled in by the star-field code.
void DrawSpriteStars() { }
void DrawMovingPixelStars() { }

void InitStarTables() {
    for (int i = 0; i < 360; ++i) {
        double a = i * 3.14159265358979323846 / 180.0;
        Stars::sinTable[i] = (float)std::sin(a);
        Stars::cosTable[i] = (float)std::cos(a);
    }
}

void InitStarDrift() { DrawStars = drawNoStars; }
void UpdateStarfield() { }
void ScrollStars(float x, float y, float depth) { (void)x; (void)y; (void)depth; }
