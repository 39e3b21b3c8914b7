#pragma once
// Flares: short-lived glowing sprites (sparks, glints, fountains, light
// bands) in one fixed pool, drawn into the lower rotated layer. The whole
// effect follows the flare-effects setting: off, nothing spawns, moves or draws.
#include <cstdint>

class Graphic;

namespace Flares {

struct Flare {
    uint8_t active;
    float x, y;  // centre; a band uses only y
    float vx, vy;
    float size;
    float sizeStep;
    float rotation;  // degrees 0..360
    float spin;
    int red, green, blue;
    float alpha;
    float alphaStep;  // fades the spawn alpha out over the life
    float speed;
    float gravity;
    float life;       // frames left
    int childChance;  // -1 none; else a child with chance 1 in childChance + 1
    int direction;    // degrees 0..359
    int kind;         // Kind
    Graphic* graphic;
    const int* xSource;  // when set, the flare is drawn at this x
    int* clearTrigger;   // when it turns non-zero, every flare ends
    uint8_t flag;
};

namespace Kind {
inline constexpr int Free = 0;
inline constexpr int Band = 1;    // horizontal band through the screen centre
inline constexpr int Column = 2;  // full-height column
}  // namespace Kind

inline constexpr int kCount = 999;
extern Flare flares[kCount];

}  // namespace Flares

void SpawnFlare(Graphic* graphic, int x, int y, float size, float sizeStep, float rotation,
                float spin, int direction, int red, int green, int blue, int alpha, float life,
                float speed, int childChance, float gravity, int kind, const int* xSource,
                int* clearTrigger, uint8_t flag);
void ClearFlares();
void UpdateFlares();
void DrawFlares();
