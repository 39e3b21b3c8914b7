#pragma once
// Short-lived visual effects in fixed pools: explosions, sparks, shock rings,
// pixel debris, floating score popups and fireworks. A spawn takes the first
// free slot of its pool and a full pool drops the effect silently.
#include <cstdint>

class Graphic;

namespace Effects {

struct Explosion {
    int active;
    float x, y;  // centre
    int kind;    // kSmall, kInvisible, or the row of the big sheet
    int frame;
    float delay;  // frames per animation frame
    float wait;
    int flare;  // the flare-effects setting at spawn: such explosions show only sparks
    int mode;
    float glowX, glowY;
    int r, g, b;
    int ringSize;
    float glow;
    float glowFade;
    float angle, spin;
};

struct Spark {
    int active;
    float x, y;
    float vx, vy;
    float driftX, driftY;
    float frameSpeed;
    float frameF;
    int row;
    int variant;
    int frame;  // the spark dies at 10
    int spanA, spanB;
    float size;
    float alpha;
    float shrink;
    int picture;  // entry of Gfx::flareTable
    int r, g, b;
};

struct Ring {
    int active;
    int x, y;
    int radius;
    float growth;
    uint8_t r, g, b;
    float alpha;
    Graphic* picture;
};

struct Debris {
    int active;
    float x, y;  // the burst centre
    float distance;
    float speed;
    float decay;
    float r, g, b;
    float fadeR, fadeG, fadeB;
    int angle;  // tenths of a degree
};

struct Popup {
    int active;
    float life;  // frames
    int64_t value;
    Graphic* picture;
    float x, y;
    float vy;
    char text[30];
    bool big;
    int blinkCount, blinkPhase;
};

struct Firework {
    int active;
    float x, y;
    float vx, vy;
    int head;     // 1 a launched spark leaving a trail, 0 a trail spark
    int picture;  // index of kFlare
    int r, g, b;
    int size;
    int hold;  // frames before fading
    int trailDelay, trailWait;
    float alpha;
    float fade;
};

inline constexpr int kExplosions = 50;
inline constexpr int kSparks = 500;
inline constexpr int kRings = 4;
inline constexpr int kDebris = 1000;
inline constexpr int kPopups = 10;
inline constexpr int kFireworks = 2000;

inline constexpr int kSmall = 10;      // explosion kind of the small sheet
inline constexpr int kInvisible = -1;  // explosion kind that only counts down

extern Explosion explosions[kExplosions];
extern Spark particles[kSparks];
extern Ring rings[kRings];
extern Debris debris[kDebris];
extern Popup popups[kPopups];

extern int sparksMin;
extern int debrisCount;  // live debris pieces
extern int ringCount;    // rings drawn in the last pass; rings are drawn while above 0

void UpdateSparksMin();

// For tests and the title: the firework pool and its live flag.
const Firework* fireworks();
bool titleExtra();

}  // namespace Effects

void SpawnSparks(int n, float x, float y, float speedMin, float speedMax, float driftMin,
                 float driftMax, int r, int g, int b);
void SpawnSparksRandom(int n, float x, float y, float speedMin, float speedMax, float driftMin,
                       float driftMax);
void SpawnExplosion(float x, float y, int w, int h, int ringSize, int kind, int mode, int r, int g,
                    int b, int sparkR, int sparkG, int sparkB);
void SpawnExplosionLarge(float x, float y, int w, int h, int kind, int mode, int r, int g, int b);
void SpawnExplosionBig(float x, float y, int w, int h, int kind, int mode, int r, int g, int b,
                       int ringType);
void SpawnExplosionSmall(float x, float y);
void SpawnDebris(float x, float y, int n, int r, int g, int b);
void SpawnScorePopup(int x, int y, int64_t value, bool big);
void SpawnFireworks();

void UpdateExplosions();
void UpdateParticles();
void UpdateDebris(float step);
void UpdatePopups();

void DrawRingsAndExplosions();
void DrawParticles();
void DrawDebris(int xMin, int xMax, int yMin, int yMax);
void DrawPopups();
void DrawTitleExtra();

void ClearEffects(bool rings);
void ClearDebris();

// The background flash of a big explosion, a gem drop or a storm.
namespace Effects {

// A 30-frame flash of ramp `row` (0 white, 1 cyan, 2 orange) from frame 0.
void startBackgroundFlash(int row);
void stopBackgroundFlash();
// The play field's fill, in the flash's colour while one runs; with the
// background picture on, the flash is the overlay of drawFlash() instead.
// Each draws one frame of a running flash.
void drawGameBackground();
void drawFlash();
// The flash ramps; once at start-up.
void initFlashRamps();

}  // namespace Effects
