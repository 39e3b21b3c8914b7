// Flares: one pool of 999 glowing sprites that move and fade once per frame.
#include "play/flares.h"

#include <algorithm>

#include "play/stars.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Flares {
Flare flares[kCount];
}  // namespace Flares

using Flares::Flare;
using Flares::flares;

namespace {

bool flaresOn() { return Settings::getInt(Settings::flareEffects) != 0; }

// The sine tables have whole degrees 0..359; callers pass headings that
// drift outside that range, so it is wrapped rather than trusted.
int wrapDegrees(int degrees) {
    degrees %= 360;
    return degrees < 0 ? degrees + 360 : degrees;
}

Flare* firstFree() {
    for (Flare& f : flares)
        if (!f.active) return &f;
    return nullptr;
}

void aim(Flare& f, int direction, float speed) {
    f.direction = wrapDegrees(direction);
    f.speed = speed;
    f.vx = Stars::sinTable[f.direction] * speed;
    f.vy = -Stars::cosTable[f.direction] * speed;
}

void spawnChild(const Flare& parent) {
    // The four draws are taken in this order whether or not the child fits.
    const float rotation = RandomFloat(0, 359);
    const float speedFactor = RandomFloat(1, 10);
    const int direction = RandomInt(0, 360);
    const float sizeFactor = RandomFloat(50, 95);
    // A parent at the end of its life would give the child no life to fade over.
    if (parent.life <= 0) return;
    Flare* child = firstFree();
    if (!child) return;
    Flare c = parent;
    c.active = 1;
    c.x = float(int(parent.x));
    c.y = float(int(parent.y));
    c.alpha = float(int(parent.alpha));
    c.life = parent.life * 0.25f;
    c.alphaStep = c.alpha / c.life;
    if (parent.kind == Flares::Kind::Free) c.rotation = rotation;
    aim(c, direction, parent.speed * speedFactor / 100.0f);
    c.size = parent.size * sizeFactor / 100.0f;
    c.childChance = -1;
    *child = c;
}

// One frame of one flare; false when the whole pool was cleared.
bool step(Flare& f) {
    if (f.clearTrigger && *f.clearTrigger != 0) {
        *f.clearTrigger = 0;
        ClearFlares();
        return false;
    }
    f.life -= 1.0f;
    if (f.life < 0) f.active = 0;  // the rest of this step still runs
    f.alpha = std::max(0.0f, f.alpha - f.alphaStep);
    f.size = std::max(1.0f, f.size + f.sizeStep);
    f.rotation += f.spin;
    if (f.rotation < 0) f.rotation += 360.0f;
    if (f.rotation > 360.0f) f.rotation -= 360.0f;
    switch (f.kind) {
        case Flares::Kind::Free:
            f.x += f.vx;
            f.y += f.vy;
            f.vy += f.gravity;
            break;
        case Flares::Kind::Band:
            f.y += f.vy;
            f.vy += f.gravity;
            break;
        case Flares::Kind::Column:
            f.x += f.vx;
            break;
        default:
            break;
    }
    if (f.childChance != -1 && RandomInt(0, f.childChance + 1) == 0) spawnChild(f);
    return true;
}

}  // namespace

void SpawnFlare(Graphic* graphic, int x, int y, float size, float sizeStep, float rotation,
                float spin, int direction, int red, int green, int blue, int alpha, float life,
                float speed, int childChance, float gravity, int kind, const int* xSource,
                int* clearTrigger, uint8_t flag) {
    if (!flaresOn()) return;
    Flare* slot = firstFree();
    if (!slot) return;
    Flare f{};
    f.active = 1;
    f.x = float(x);
    f.y = float(y);
    f.size = size;
    f.sizeStep = sizeStep;
    f.rotation = rotation;
    f.spin = spin;
    f.red = red;
    f.green = green;
    f.blue = blue;
    f.alpha = float(alpha);
    // A flare spawned without life ends at its first update; it fades in one step.
    f.alphaStep = life > 0 ? f.alpha / life : f.alpha;
    f.gravity = gravity;
    f.life = life;
    f.childChance = childChance;
    aim(f, direction, speed);
    f.kind = kind;
    f.graphic = graphic;
    f.xSource = xSource;
    f.clearTrigger = clearTrigger;
    f.flag = flag;
    *slot = f;
}

void ClearFlares() {
    for (Flare& f : flares) f.active = 0;
}

void UpdateFlares() {
    if (!flaresOn()) return;
    for (Flare& f : flares) {
        if (!f.active) continue;
        if (!step(f)) return;
    }
}

void DrawFlares() {
    if (!flaresOn()) return;
    for (const Flare& f : flares) {
        if (!f.active || !f.graphic) continue;
        const uint8_t a = uint8_t(std::min(255, int(f.alpha)));
        const float x = f.xSource ? float(*f.xSource) : f.x;
        float x1, y1, x2, y2;
        switch (f.kind) {
            case Flares::Kind::Free: {
                const float h = f.size * 0.6f;
                x1 = x - h, y1 = f.y - h, x2 = x + h, y2 = f.y + h;
                break;
            }
            case Flares::Kind::Band:
                x1 = 400 - f.size, y1 = f.y - 450, x2 = 400 + f.size, y2 = f.y + 450;
                break;
            case Flares::Kind::Column:
                x1 = x - f.size, y1 = 0, x2 = x + f.size, y2 = 600;
                break;
            default:
                continue;
        }
        QueueSpriteRotatedLow(f.graphic, x1, y1, x2, y2, uint8_t(f.red), uint8_t(f.green),
                              uint8_t(f.blue), a, 0, f.rotation);
    }
}
