// Effect pools: explosions, sparks, shock rings, debris, score popups and fireworks.
#include "play/effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "play/player.h"
#include "platform/platform.h"
#include "records/hiscore_numbers.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace Effects {

// A slot is taken while its active field is nonzero. Ending an effect just clears that field, so
// the rest of the slot keeps old values until the next spawn rewrites them, and a pointer or
// reference into a pool stays valid while effects come and go.
Explosion explosions[kExplosions];
Spark particles[kSparks];
Ring rings[kRings];
Debris debris[kDebris];
Popup popups[kPopups];
// Derived from the spark setting, so UpdateSparksMin() has to run again after the setting changes
// for this bound to follow it.
int sparksMin = 5;
int debrisCount = 0;
int ringCount = 0;

namespace {

Firework gFireworks[kFireworks];
// Set when addFirework() fills a slot. DrawTitleExtra() clears it at the start of a pass and sets
// it again on meeting a live firework, so the pass that finds none switches the drawing off.
bool gTitleExtra = false;

// Picture index into Gfx::flare of each firework picture.
constexpr int kFlare[17] = {1, 2, 3, 1, 5, 6, 7, 1, 1, 10, 11, 19, 18, 14, 15, 16, 17};

// Glyphs of the big popup digits 0..9 and the dot in Gfx::abcd2.
constexpr int kBigDigitX[11] = {326, 35, 54, 88, 121, 157, 191, 224, 258, 291, 361};
constexpr int kBigDigitW[11] = {33, 16, 33, 32, 35, 33, 32, 33, 32, 33, 7};
constexpr int kBigDigitY = 45;
constexpr int kBigDigitH = 33;

// The spark setting is a float of the settings block; anything outside what
// the spark pool can hold is taken as its bound.
int sparkSetting() {
    // Written as a negated comparison so that a NaN also ends up as 0. The fraction is cut off:
    // 0.5 gives 0 sparks and 20.9 gives 20.
    const float v = Settings::getFloat(Settings::explosionSparks);
    if (!(v > 0)) return 0;
    return v > kSparks ? kSparks : int(v);
}

}  // namespace

// Half the setting, but no less than 5: 40 gives 20, 12 gives 6, 11 gives 5. For a setting below 5
// the minimum exceeds the setting, which explosionSparkCount() handles.
void UpdateSparksMin() {
    const int sparks = sparkSetting();
    sparksMin = sparks > 11 ? sparks / 2 : 5;
}

const Firework* fireworks() { return gFireworks; }
bool titleExtra() { return gTitleExtra; }

}  // namespace Effects

using namespace Effects;

namespace {

bool flaresOn() { return Settings::getInt(Settings::flareEffects) != 0; }
bool paused() { return Game::phase == Game::Phase::Paused; }

// The player whose scroll carries the explosions and sparks. The clamp keeps the index within
// slots 0 to 3 whatever Game::current holds.
const Player& scrollingPlayer() { return Game::players[std::clamp(Game::current, 0, 3)]; }

// An explosion's spark count: a draw from the minimum up to the setting, or
// the setting itself when it lies below the minimum.
int explosionSparkCount() {
    const int most = Effects::sparkSetting();
    if (most < sparksMin) return most;
    return RandomInt(sparksMin, most);
}

// The slot is returned unmarked and with its old contents. The caller must set active before
// asking for another slot, and must either reset the struct or write each field that is read
// later.
template <typename T, int N>
T* firstFree(T (&pool)[N]) {
    for (T& item : pool)
        if (!item.active) return &item;
    return nullptr;
}

void spawnSparks(int n, float x, float y, float speedMin, float speedMax, float driftMin,
                 float driftMax, bool randomColour, int r, int g, int b) {
    // At least one spark is requested even when the count is 0, as it is with a spark setting of
    // 0. One walk over the pool fills free slots until the count is met or the pool ends.
    int left = std::max(n, 1);
    for (Spark& s : particles) {
        if (left == 0) break;
        if (s.active) continue;
        --left;
        s = Spark{};
        s.active = 1;
        s.x = x;
        s.y = y;
        const int angle = RandomInt(0, 359);
        const float speed = RandomFloat(speedMin, speedMax);
        s.vx = Stars::sinTable[angle] * speed;
        s.vy = Stars::cosTable[angle] * speed;
        // The drift draw also sets the life of the spark. With speed 3 and a draw of 2, drift is
        // 0.1 and q is 30, so frameSpeed is a third of a frame and frame 10, where the spark dies,
        // comes after about 30 updates. Faster sparks with less drift live longer.
        const float drift = RandomFloat(driftMin, driftMax) / 20.0f;
        s.driftX = Stars::sinTable[angle] * drift * Game::speedScale;
        s.driftY = Stars::cosTable[angle] * drift * Game::speedScale;
        s.variant = RandomInt(0, 5);
        s.row = RandomInt(0, 2) * 13;
        // Both guards keep the divisions defined: a zero drift is replaced by 1 as divisor, and a
        // zero quotient, from a zero speed, becomes 1.
        float q = speed / (drift == 0 ? 1.0f : drift);
        if (q == 0) q = 1;
        s.frameSpeed = 10.0f / q;
        s.spanA = s.spanB = int(q) / 15;
        // Above 255 on purpose of the drawing, which caps it. With flares on it is not lowered, so
        // the spark stays at full strength; with flares off it loses 4% per update and the
        // rectangle stays opaque for about 23 updates, until alpha drops below 137.5.
        s.alpha = 350;
        s.shrink = 0.95f;
        s.size = RandomFloat(5, 45);
        s.picture = 4;
        if (randomColour) {
            s.r = RandomInt(0, 100);
            s.g = RandomInt(150, 255);
            s.b = 255;
        } else {
            s.r = r;
            s.g = g;
            s.b = b;
        }
    }
}

// Resets the slot and fills what the larger explosions share. Glow stays 0 here, so the caller
// must set it: with flares on, stepExplosion() ends an explosion without glow at its first
// animation step.
Explosion* takeExplosion(float x, float y, int kind, int mode, int r, int g, int b) {
    Explosion* e = firstFree(explosions);
    if (!e) return nullptr;
    *e = Explosion{};
    e->active = 1;
    e->x = e->glowX = x;
    e->y = e->glowY = y;
    e->kind = kind;
    // The wait has to fall below zero before a step is made, so a delay of 2 steps on every third
    // update and a delay of 5 on every sixth.
    e->delay = e->wait = float(RandomInt(0, 3) + 2);
    // Taken once at spawn, so changing the setting later does not turn a running explosion from
    // sprite to sparks or back.
    e->flare = Settings::getInt(Settings::flareEffects);
    e->mode = mode;
    e->r = r;
    e->g = g;
    e->b = b;
    e->glowFade = 0.85f;
    return e;
}

// The fields are written one by one because the slot is not reset first. Colours are narrowed to
// bytes, so they must lie in 0 to 255 or they wrap.
void startRing(int x, int y, int r, int g, int b, int type) {
    Ring* ring = firstFree(rings);
    if (!ring) return;
    ring->active = 1;
    ring->x = x;
    ring->y = y;
    ring->radius = 16;
    ring->growth = 35;
    ring->alpha = 500;
    ring->r = uint8_t(r);
    ring->g = uint8_t(g);
    ring->b = uint8_t(b);
    ring->picture = type == 1 ? Gfx::flarebomb2 : Gfx::flarebomb3;
    // Just a wake-up value, not a count: anything above 0 makes DrawRingsAndExplosions() visit the
    // pool, and that pass counts the live rings afresh.
    ringCount = 1;
}

// One explosion frame step; false when it has ended.
bool stepExplosion(Explosion& e) {
    e.wait -= 1;
    if (e.wait >= 0) return true;
    e.wait = e.delay;
    // Glow and frame limits both apply here. A glow of 255 needs 16 steps at 0.85 to fall below
    // 20, but a visible kind already ends when its frame reaches 14. For kInvisible the glow can
    // be what ends it: from 400 it takes 19 steps, while a ringSize of 200 would last 40.
    if (e.flare) {
        e.angle += e.spin;
        if (e.angle < 0) e.angle += 360;
        if (e.angle > 360) e.angle -= 360;
        if (e.glow <= 0) return false;
        e.glow *= e.glowFade;
        if (e.glow < 20) return false;
    }
    e.frame += 1;
    if (e.kind == kSmall) return e.frame <= 12;
    if (e.kind == kInvisible) {
        e.ringSize -= 5;
        return e.ringSize > 4;
    }
    return e.frame <= 13;
}

// Writes the complete slot, since firstFree() hands it over unreset. Launched sparks and trail
// sparks share this pool, so when it is full new trail sparks are dropped first come, first
// served.
void addFirework(float x, float y, float vx, float vy, int head, int picture, int r, int g, int b,
                 int size, int hold, int trailDelay, float alpha, float fade) {
    Firework* f = firstFree(gFireworks);
    if (!f) return;
    f->active = 1;
    f->x = x;
    f->y = y;
    f->vx = vx;
    f->vy = vy;
    f->head = head;
    f->picture = picture;
    f->r = r;
    f->g = g;
    f->b = b;
    f->size = size;
    f->hold = hold;
    f->trailDelay = f->trailWait = trailDelay;
    f->alpha = alpha;
    f->fade = fade;
    gTitleExtra = true;
}

void stepFirework(Firework& f) {
    const float s = Game::speedScale;
    if (f.head) {
        // A trailDelay of 3 drops a trail spark on every fourth step. The trail spark stands still
        // at half the size, starts from the current alpha of its head and begins to fade at once.
        // It can't land in the slot of its own head, which is still active.
        f.trailWait -= 1;
        if (f.trailWait < 0) {
            f.trailWait = f.trailDelay;
            addFirework(f.x, f.y, 0, 0, 0, f.picture, f.r, f.g, f.b, f.size / 2, 0, 0, f.alpha,
                        f.fade);
        }
    }
    // The short circuit stops hold at 0 instead of letting it run negative. A hold of 3 fades from
    // the third step on; 0 and 1 both fade from the first.
    if (f.hold < 1 || --f.hold == 0) {
        f.alpha -= f.fade * s;
        if (f.alpha < 0) {
            f.active = 0;
            return;
        }
    }
    if (f.head) {
        f.x += 0.98f * f.vx * s;
        f.y += f.vy * s;
        // Downward pull, added per step and not multiplied by the speed scale, unlike the movement
        // above.
        f.vy += 0.04f;
    }
}

// Source column base of a normal popup's digits: its colour by value.
int popupBase(int64_t value) {
    // The bases are 168 columns apart because one colour holds ten first digits of 8 columns, then
    // ten following digits and the dot, 80 + 88 in all. Values from 30000 up use the block at
    // column 0.
    if (value < 5000) return 168;
    if (value < 10000) return 336;
    if (value < 30000) return 504;
    return 0;
}

// Characters other than digits and the dot give -1, and drawPopup() skips them without leaving a
// gap.
int glyphOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == '.') return 10;
    return -1;
}

void drawPopup(const Popup& p) {
    if (!p.picture && !p.big) return;
    if (p.big) {
        // UpdatePopups() sets blinkPhase to 0 or to a value of 4 and above, so this test hides the
        // popup in the nonzero phases.
        if (p.blinkPhase >= 3 || !Gfx::abcd2) return;
        int width = 0, glyphs = 0;
        for (const char* c = p.text; *c; ++c) {
            const int k = glyphOf(*c);
            if (k < 0) continue;
            width += kBigDigitW[k];
            ++glyphs;
        }
        if (glyphs == 0) return;
        // Gaps of 4 lie between glyphs, not after the last. For the text 100 the width is 16 + 33
        // + 33 + 8 = 90, so drawing starts 45 left of the popup's x, which is the centre for a big
        // popup and the left edge for a normal one.
        width += 4 * (glyphs - 1);
        float x = p.x - width / 2;
        for (const char* c = p.text; *c; ++c) {
            const int k = glyphOf(*c);
            if (k < 0) continue;
            const int rect[4] = {kBigDigitX[k], kBigDigitY, kBigDigitX[k] + kBigDigitW[k],
                                 kBigDigitY + kBigDigitH};
            QueueBlitRect(x, p.y, Gfx::abcd2, rect);
            x += kBigDigitW[k] + 4;
        }
        return;
    }
    const int base = popupBase(p.value);
    // Picks the fading row, 13 frames of life to each. A life of 90 gives age 6 and row 9, 40
    // gives age 3 and row 36, and below 26 the last row, 54, is kept to the end.
    const int age = int(p.life) / 13;
    const int row = age >= 8 ? 0 : std::min(7 - age, 6) * 9;
    float x = p.x;
    int index = 0;
    bool afterDot = false;
    for (const char* c = p.text; *c; ++c) {
        const int k = glyphOf(*c);
        if (k < 0) continue;
        // The step depends on the glyph before: 4 after a dot, 7 after the first glyph, otherwise
        // 6. The text 1.500 is placed at offsets 0, 7, 11, 17 and 23.
        if (index > 0) x += afterDot ? 4 : (index == 1 ? 7 : 6);
        // The first glyph comes from columns 0 to 79 of its colour block and later ones from
        // column 80 on.
        const int sx = base + k * 8 + (index > 0 ? 80 : 0);
        const int rect[4] = {sx, row, sx + 8, row + 9};
        QueueBlitRect(x, p.y, p.picture, rect);
        afterDot = k == 10;
        ++index;
    }
}

// Tenths of a degree, built once.
struct DebrisTables {
    float cos[3600];
    float sin[3600];
    DebrisTables() {
        for (int i = 0; i < 3600; ++i) {
            const double a = i * 3.14159265358979323846 / 1800.0;
            cos[i] = float(std::cos(a));
            sin[i] = float(std::sin(a));
        }
    }
};

// The tables are built on the first call, which DrawDebris() makes when there is debris to draw.
const DebrisTables& debrisTables() {
    static const DebrisTables tables;
    return tables;
}

// Maps 10 and below to 0 and 137.5 and above to 1, so the small rectangles look brighter than
// their stored colour: 100 becomes 180 / 255, about 0.71.
float rectChannel(float v) { return std::clamp((2 * v - 20) / 255.0f, 0.0f, 1.0f); }

// The turn of the spark in slot `index`: the sparks of one burst take
// neighbouring slots, and steps of the golden angle keep any few of them
// far apart, so no two pieces of one explosion show the same face.
float sparkTurn(int index) { return std::fmod(float(index) * 137.50776f, 360.0f); }

}  // namespace

void SpawnSparks(int n, float x, float y, float speedMin, float speedMax, float driftMin,
                 float driftMax, int r, int g, int b) {
    spawnSparks(n, x, y, speedMin, speedMax, driftMin, driftMax, false, r, g, b);
}

void SpawnSparksRandom(int n, float x, float y, float speedMin, float speedMax, float driftMin,
                       float driftMax) {
    spawnSparks(n, x, y, speedMin, speedMax, driftMin, driftMax, true, 0, 0, 0);
}

void SpawnExplosion(float x, float y, int w, int h, int ringSize, int kind, int mode, int r, int g,
                    int b, int sparkR, int sparkG, int sparkB) {
    // Position and size describe the exploding object; the effect is placed at its centre. The
    // halves are integer divisions, so a width of 45 moves the centre by 22.
    const float cx = x + w / 2, cy = y + h / 2;
    Explosion* e = takeExplosion(cx, cy, kind, mode, r, g, b);
    // With no free explosion slot the sparks are left out too, as in the two larger variants
    // below.
    if (!e) return;
    e->glow = 255;
    e->ringSize = ringSize + RandomInt(0, 35);
    e->angle = RandomFloat(0, 360);
    e->spin = RandomFloat(-2, 2);
    SpawnSparks(explosionSparkCount(), cx, cy, 1.5f, 5, 1, 4, sparkR, sparkG, sparkB);
}

void SpawnExplosionLarge(float x, float y, int w, int h, int kind, int mode, int r, int g, int b) {
    const float cx = x + w / 2, cy = y + h / 2;
    Explosion* e = takeExplosion(cx, cy, kind, mode, r, g, b);
    if (!e) return;
    e->glow = 400;
    e->ringSize = RandomInt(0, 100) + 200;
    // Twice the setting can exceed the pool: 500 asks for 1000 sparks, and spawnSparks() stops
    // when the free slots run out.
    SpawnSparks(2 * Effects::sparkSetting(), cx, cy, 2, 8, 2, 5, r, g, b);
}

void SpawnExplosionBig(float x, float y, int w, int h, int kind, int mode, int r, int g, int b,
                       int ringType) {
    // The flash and the ring come before the slot is claimed, so they appear even when the
    // explosion pool is full.
    Effects::startBackgroundFlash(0);
    const float cx = x + w / 2, cy = y + h / 2;
    if (ringType == 1 || ringType == 2) startRing(int(cx), int(cy), r, g, b, ringType);
    Explosion* e = takeExplosion(cx, cy, kind, mode, r, g, b);
    if (!e) return;
    e->glow = 600;
    e->ringSize = RandomInt(0, 150) + 400;
    SpawnSparks(3 * Effects::sparkSetting(), cx, cy, 2, 8, 1.5f, 3.5f, r, g, b);
}

// Takes the centre directly, not a corner and a size, and throws no sparks.
void SpawnExplosionSmall(float x, float y) {
    Explosion* e = firstFree(explosions);
    if (!e) return;
    *e = Explosion{};
    e->active = 1;
    e->x = x;
    e->y = y;
    e->kind = kSmall;
    e->delay = e->wait = float(RandomInt(0, 2));
    // Zero also keeps stepExplosion() away from the glow test, which would end this explosion at
    // once because its glow is left at 0.
    e->flare = 0;  // always drawn as a sprite
}

void SpawnDebris(float x, float y, int n, int r, int g, int b) {
    // Drawn once per burst, so all its pieces shift colour together while distance, speed and
    // decay differ from piece to piece.
    const float fadeR = RandomFloat(1.5f, 6);
    const float fadeG = RandomFloat(1.5f, 6);
    const float fadeB = RandomFloat(1.5f, 6);
    int left = n + 1;
    for (Debris& d : debris) {
        if (left <= 0) break;
        if (d.active) continue;
        --left;
        d.active = 1;
        d.x = x;
        d.y = y;
        d.distance = RandomFloat(1, 40);
        d.speed = RandomFloat(2, 4);
        d.decay = RandomFloat(0.01f, 0.2f);
        d.r = float(r);
        d.g = float(g);
        d.b = float(b);
        d.fadeR = fadeR;
        d.fadeG = fadeG;
        d.fadeB = fadeB;
        d.angle = RandomInt(0, 3600);
        // Must rise with each slot taken: UpdateDebris() and DrawDebris() skip the whole pool when
        // this count is 0.
        ++debrisCount;
    }
}

void SpawnScorePopup(int x, int y, int64_t value, bool big) {
    Popup* p = firstFree(popups);
    if (!p) return;
    *p = Popup{};
    p->active = 1;
    // Big popups stay steady for 143 updates and then blink for their last 78; normal ones last 91
    // updates. At 0.3 up per update a normal popup rises about 27 pixels.
    p->life = big ? 221 : 91;
    p->value = value;
    Hiscore::formatThousands(value, p->text, sizeof p->text);
    p->picture = Gfx::numbers;
    p->x = float(x);
    p->y = float(y);
    p->vy = -0.3f;
    p->big = big;
    p->blinkCount = 1;
    p->blinkPhase = 0;
}

void SpawnFireworks() {
    const int cx = RandomInt(100, 700);
    const int cy = RandomInt(100, 500);
    int r = RandomInt(0, 255);
    int g = RandomInt(0, 255);
    int b = RandomInt(0, 255);
    const int count = RandomInt(10, 50);
    int picture = RandomInt(0, 15);
    for (int i = 0; i < count; ++i) {
        const float speed = RandomFloat(0.5f, 5);
        const int angle = RandomInt(0, 360);
        const int hold = RandomInt(10, 100);
        const int fade = RandomInt(5, 15);
        const int trail = RandomInt(3, 7);
        const int size = RandomInt(10, 50);
        addFirework(float(cx), float(cy), Stars::sinTable[angle] * speed,
                    Stars::cosTable[angle] * speed, 1, picture, r, g, b, size, hold, trail, 255,
                    float(fade));
    }
    // The second burst follows on a draw of 0 or 1. It reuses the centre but draws its own colour,
    // picture and count.
    if (RandomInt(0, 10) >= 2) return;
    // A ring burst: every spark at one speed, evenly around the centre.
    r = RandomInt(0, 255);
    g = RandomInt(0, 255);
    b = RandomInt(0, 255);
    const int n = RandomInt(5, 25);
    picture = RandomInt(0, 15);
    const float speed = RandomFloat(0.5f, 5);
    const int hold = RandomInt(10, 100);
    const int fade = RandomInt(5, 15);
    const int trail = RandomInt(3, 7);
    const int size = RandomInt(10, 50);
    for (int i = 0; i < n; ++i) {
        // Multiplying before dividing keeps the spacing even for counts that don't divide 360: 7
        // sparks get 0, 51, 102, 154, 205, 257 and 308. The result stays below 360.
        const int angle = i * 360 / n;
        addFirework(float(cx), float(cy), Stars::sinTable[angle] * speed,
                    Stars::cosTable[angle] * speed, 1, picture, r, g, b, size, hold, trail, 255,
                    float(fade));
    }
}

void UpdateExplosions() {
    // Changes the shared current player, not just a local choice, so UpdateParticles() follows the
    // same scroll when it runs afterwards.
    if (Game::mode == Game::Mode::Together) Game::current = 0;
    const Player& w = scrollingPlayer();
    for (Explosion& e : explosions) {
        if (!e.active) continue;
        if (w.scroll > 0) e.y += w.scrollSpeed;
        if (!stepExplosion(e)) e.active = 0;
    }
}

void UpdateParticles() {
    const Player& w = scrollingPlayer();
    const bool shrink = !flaresOn();
    for (Spark& s : particles) {
        if (!s.active) continue;
        // While the field scrolls, sparks are carried along but neither move by themselves nor
        // age. Explosions, by contrast, keep animating as they scroll.
        if (w.scroll > 0) {
            s.y += w.scrollSpeed;
            continue;
        }
        s.x += s.vx;
        s.y += s.vy;
        s.vx *= 0.98f;
        s.vy *= 0.98f;
        // Tests the geometric mean of the two components, not the speed, so a spark flying nearly
        // along one axis ends sooner than a diagonal one.
        if (std::sqrt(std::fabs(s.vx * s.vy)) < 0.02f) s.active = 0;
        s.frameF += s.frameSpeed;
        s.frame = int(s.frameF);
        if (s.frame >= 10) s.active = 0;
        if (shrink) {
            s.size *= 0.95f;
            s.alpha *= 0.96f;
        }
    }
}

void UpdateDebris(float step) {
    if (debrisCount <= 0) return;
    for (Debris& d : debris) {
        if (!d.active) continue;
        // The step scales movement, slowing and fading alike. A piece ends when its speed turns
        // negative or all three channels reach 0; a speed of 2 with a decay of 0.2 lasts about ten
        // full steps.
        d.distance += d.speed * step;
        d.speed -= d.decay * step;
        d.r = std::max(0.0f, d.r - d.fadeR * step);
        d.g = std::max(0.0f, d.g - d.fadeG * step);
        d.b = std::max(0.0f, d.b - d.fadeB * step);
        if (d.speed < 0 || (d.r == 0 && d.g == 0 && d.b == 0)) {
            d.active = 0;
            --debrisCount;
        }
    }
}

void UpdatePopups() {
    for (Popup& p : popups) {
        if (!p.active) continue;
        p.life -= 1;
        if (p.life < 0) {
            p.active = 0;
            continue;
        }
        p.y += p.vy;
        if (p.y < 0) {
            p.active = 0;
            continue;
        }
        // The count starts at 1. The phase is 0 at counts 2, 3, 5, 7, 10 and 14 and at least 4 at
        // the counts between, so the popup flashes up for single updates with growing gaps.
        if (p.life < 78 && p.big) {
            p.blinkCount += 1;
            p.blinkPhase = p.blinkCount < p.blinkPhase + 4 ? 0 : p.blinkPhase + 4;
        }
    }
}

void DrawRingsAndExplosions() {
    if (ringCount > 0) {
        // Recounted from the rings that survive this pass. Rings advance here as they are drawn,
        // so the number of draw passes sets their pace. Their radius usually ends them, passing
        // 1000 after a little over 40 passes, before alpha falls below 10.
        ringCount = 0;
        for (Ring& ring : rings) {
            if (!ring.active) continue;
            if (ring.picture)
                QueueSprite(ring.picture, float(ring.x - ring.radius), float(ring.y - ring.radius),
                            float(ring.x + ring.radius), float(ring.y + ring.radius), ring.r,
                            ring.g, ring.b, uint8_t(std::min(ring.alpha, 255.0f)), 0);
            ring.radius += int(ring.growth);
            if (ring.radius > 1000) ring.active = 0;
            ring.growth *= 0.98f;
            ring.alpha *= 0.95f;
            if (ring.alpha < 10) ring.active = 0;
            if (ring.active) ++ringCount;
        }
    }
    for (const Explosion& e : explosions) {
        if (!e.active || e.flare || e.kind == kInvisible) continue;
        if (e.kind == kSmall) {
            if (e.frame > 12 || e.frame < 0 || !Gfx::explSmall) continue;
            // The small sheet has five frames of 32 pixels per row: frame 12 is read from (64,
            // 64).
            BlitClipped(int(e.x - 16), int(e.y - 16), Gfx::explSmall, 32 * (e.frame % 5),
                        32 * (e.frame / 5), 32, 32);
        } else {
            if (e.frame > 13 || e.frame < 0 || !Gfx::explo) continue;
            // The kind selects the row of the big sheet: kind 2 at frame 3 is read from (135, 90).
            BlitClipped(int(e.x - 22), int(e.y - 22), Gfx::explo, 45 * e.frame, e.kind * 45, 45,
                        45);
        }
    }
}

void DrawParticles() {
    const bool on = flaresOn();
    for (int i = 0; i < kSparks; ++i) {
        const Spark& s = particles[i];
        if (!s.active) continue;
        if (on) {
            Graphic* g = Gfx::flareTable[std::clamp(s.picture, 0, Gfx::kFlareTableSize - 1)];
            if (!g) continue;
            // Turned, and mirrored by the spark's row, so each piece looks
            // different; swapping the sides mirrors the picture.
            const float h = s.size / 2, side = s.row ? -h : h;
            QueueSpriteRotatedLow(g, s.x - side, s.y - h, s.x + side, s.y + h, uint8_t(s.r),
                                  uint8_t(s.g), uint8_t(s.b), uint8_t(std::min(s.alpha, 255.0f)), 0,
                                  sparkTurn(i));
        } else {
            // Without flares the square is a third of the spark's size across, so a size of 45
            // gives 15 pixels.
            const float h = s.size / 6;
            Platform::drawRect(s.x - h, s.y - h, s.x + h, s.y + h, rectChannel(float(s.r)),
                               rectChannel(float(s.g)), rectChannel(float(s.b)),
                               rectChannel(s.alpha));
        }
    }
}

void DrawDebris(int xMin, int xMax, int yMin, int yMax) {
    if (debrisCount <= 0) return;
    const DebrisTables& t = debrisTables();
    for (const Debris& d : debris) {
        if (!d.active) continue;
        // SpawnDebris() draws angles up to 3600, one past the last table entry.
        const int a = std::clamp(d.angle, 0, 3599);
        const int px = int(d.x + d.distance * t.cos[a]);
        const int py = int(d.y + d.distance * t.sin[a]);
        // The bounds themselves are excluded; pieces outside stay alive and can't be seen until
        // they lie inside.
        if (px <= xMin || px >= xMax || py <= yMin || py >= yMax) continue;
        Platform::drawPixel(float(px), float(py), std::min(1.0f, d.r), std::min(1.0f, d.g),
                            std::min(1.0f, d.b), 1.0f);
    }
}

void DrawPopups() {
    for (const Popup& p : popups)
        if (p.active) drawPopup(p);
}

void DrawTitleExtra() {
    if (!gTitleExtra) return;
    gTitleExtra = false;
    const bool on = flaresOn();
    const bool still = paused();
    for (Firework& f : gFireworks) {
        if (!f.active) continue;
        gTitleExtra = true;
        if (on) {
            const int k = f.picture >= 0 && f.picture < 17 ? kFlare[f.picture] : 1;
            Graphic* g = Gfx::flare[k];
            const float h = f.size / 2.0f;
            if (g)
                QueueSprite(g, f.x - h, f.y - h, f.x + h, f.y + h, uint8_t(f.r), uint8_t(f.g),
                            uint8_t(f.b), uint8_t(std::clamp(f.alpha, 0.0f, 255.0f)), 0);
        } else {
            Platform::drawPixel(f.x, f.y, f.r / 255.0f, f.g / 255.0f, f.b / 255.0f,
                                f.alpha / 255.0f);
        }
        // Stepping happens after drawing, and a pause freezes the fireworks while still showing
        // them. Trail sparks added during this walk are visited in the same pass if they land in a
        // later slot.
        if (!still) stepFirework(f);
    }
}

// Leaves debris, popups and fireworks alone. The ring count is not reset here; the next draw pass
// finds no active ring and brings it to 0.
void ClearEffects(bool clearRings) {
    if (clearRings)
        for (Ring& ring : rings) ring.active = 0;
    for (Explosion& e : explosions) {
        e.active = 0;
        e.x = e.y = 0;
        e.kind = 0;
        e.frame = 0;
        e.delay = 0;
        e.angle = e.spin = 0;
    }
    for (Spark& s : particles) s.active = 0;
}

void ClearDebris() {
    for (Debris& d : debris) d.active = 0;
    debrisCount = 0;
}

namespace Effects {

namespace {

constexpr int kFlashFrames = 30;

bool gBackgroundFlash = false;
int gFlashFrame = 0;
int gFlashRow = 0;
// First index is the ramp, second the frame. All are zero until initFlashRamps() has run, and a
// flash before that would be black.
float gFlashRed[3][kFlashFrames] = {};
float gFlashGreen[3][kFlashFrames] = {};
float gFlashBlue[3][kFlashFrames] = {};

}  // namespace

void startBackgroundFlash(int row) {
    // An unknown row is ignored and a running flash goes on; a valid one restarts from frame 0.
    if (row < 0 || row > 2) return;
    gBackgroundFlash = true;
    gFlashRow = row;
    gFlashFrame = 0;
}

void stopBackgroundFlash() { gBackgroundFlash = false; }

void drawGameBackground() {
    // drawFlash() makes the opposite test, so in a frame that calls both, the flash advances once.
    // Without a flash the field is filled black.
    if (Settings::getInt(Settings::background) == 1) return;
    float r = 0, g = 0, b = 0;
    if (gBackgroundFlash) {
        r = gFlashRed[gFlashRow][gFlashFrame];
        g = gFlashGreen[gFlashRow][gFlashFrame];
        b = gFlashBlue[gFlashRow][gFlashFrame];
        // Ending the flash as the counter reaches 30 keeps the index into the ramps within 0 to
        // 29.
        if (++gFlashFrame >= kFlashFrames) gBackgroundFlash = false;
    }
    Platform::drawRect(64, 0, 736, 600, r, g, b, 1);
}

void drawFlash() {
    if (!gBackgroundFlash || Settings::getInt(Settings::background) != 1) return;
    Graphic* div = Gfx::div;
    if (div) {
        // The colour stays that of frame 0, and the fade comes from the last blit argument, which
        // falls from 1 towards 0.
        div->setBlitColor(gFlashRed[gFlashRow][0], gFlashGreen[gFlashRow][0],
                          gFlashBlue[gFlashRow][0], 1);
        div->setAlphaMode(4);
        div->blitAlphaRectFx(128, 158, 160, 190, 400, 300, 0, 25.0f, 1.0f - gFlashFrame / 30.0f);
        // Puts colour and alpha mode back to white and 1, because the picture object is shared and
        // would carry the flash's settings into later draws.
        div->setBlitColor(1, 1, 1, 1);
        div->setAlphaMode(1);
    }
    // Outside the picture test, so the flash runs out on time even when the picture is null.
    if (++gFlashFrame >= kFlashFrames) gBackgroundFlash = false;
}

void initFlashRamps() {
    auto clamp0 = [](float v) { return v < 0.0f ? 0.0f : v; };
    for (int k = 0; k < kFlashFrames; ++k) {
        // Falls from 1 at frame 0 to about 0.03 at frame 29. Ramp 2 keeps green at half of red: at
        // frame 15 red is 0.5 and green 0.25.
        float fall = 1.0f - k / 30.0f;
        gFlashRed[0][k] = gFlashGreen[0][k] = gFlashBlue[0][k] = clamp0(fall);
        gFlashRed[1][k] = 0.0f;
        gFlashGreen[1][k] = gFlashBlue[1][k] = clamp0(fall);
        gFlashRed[2][k] = clamp0(fall);
        gFlashGreen[2][k] = clamp0(0.5f - k / 60.0f);
        gFlashBlue[2][k] = 0.0f;
    }
}

}  // namespace Effects
