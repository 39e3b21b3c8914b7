// The auto-play pilot.
#include "flow/demo_ai.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "game/game.h"
#include "game/game_state.h"
#include "flow/meteor_storm.h"
#include "play/bullets.h"
#include "play/enemy.h"
#include "platform/platform.h"
#include "play/player.h"

namespace DemoAI {
namespace {

// Limits for the ship's left edge, not its centre.
constexpr float kLeftmost = 64.0f;
constexpr float kRightmost = 696.0f;
constexpr float kShipWidth = 40.0f;
constexpr float kPad = 4.0f;
constexpr float kPaddedBottom = 31.0f;  // ship height 27 plus the pad
constexpr unsigned kBoostStepMs = 30000;
constexpr int kMaxBoost = 4;
constexpr float kMaxShipStep = 14.0f;
constexpr float kCandidateStep = 8.0f;
constexpr float kPlanBonus = 24.0f;
constexpr float kPlanNear = 8.0f;
constexpr float kWideWander = 160.0f;
constexpr float kTightWander = 24.0f;
constexpr int kStormRecords = 30;

// The pilot's strength, 1 to 4. It scales the ship's step in quarters and sets the shot interval.
int gBoost = 1;
bool gFirstWeapon = false;
unsigned gNextWeaponAt = 0;
unsigned gLastShotAt = 0;
unsigned gShopStepAt = 0;
unsigned gShopBuyFrom = 0;
bool gShopFire = false;
Threat gThreats[kMaxThreats];
int gThreatCount = 0;
// -1 means no plan, and the same goes for the wander goal. Real positions start at 64, so the two
// cannot be confused.
float gPlan = -1.0f;
float gWanderGoal = -1.0f;
// The centre the current goal was drawn around; steer() compares it with the target to notice when
// the target has moved.
float gWanderAnchor = -1.0f;
// Counted in wander() calls spent at the goal, not in milliseconds.
int gWanderPause = 0;
// Apart from the game's generator, so that the pilot's choices never shift
// the game's own draws.
std::mt19937 gRandom{uint32_t(Platform::clockNs())};

unsigned now() { return unsigned(Game::now); }
bool at(int phase) { return Game::phase == phase; }
bool inStorms() { return at(Game::Phase::MeteorStorm) || at(Game::Phase::GemDrop); }
float clampX(float x) { return std::clamp(x, kLeftmost, kRightmost); }
Enemy* currentTable() { return Enemies::enemies[Game::current & 3]; }

int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gRandom); }

void addThreat(float left, float top, float right, float bottom, float vx, float vy) {
    // Once the list is full, further threats are dropped, so those added first take precedence.
    if (gThreatCount >= kMaxThreats) return;
    gThreats[gThreatCount++] = Threat{left, top, right, bottom, vx, vy};
}

// The first call of a game sets the weapon and starts the clock. After that the boost rises by one
// every 30 seconds, reaching 4 after about 90.
void boostSchedule(Player& p) {
    if (!gFirstWeapon) {
        gFirstWeapon = true;
        p.weapon = 0;
        gNextWeaponAt = now() + kBoostStepMs;
        return;
    }
    // The unsigned difference is small once the time has come and wraps to a huge value before it:
    // at 100 with a due time of 130 it is 4294967266. The test therefore also holds when the clock
    // wraps.
    if (now() - gNextWeaponAt < 0x80000000u) {
        gNextWeaponAt = now() + kBoostStepMs;
        if (gBoost < kMaxBoost) ++gBoost;
    }
}

bool scoopOn(const Player& p) {
    return Game::demo && at(Game::Phase::Playing) && p.scoopUntil != 0;
}

// The lowest diver or wanderer above the ship, else the lowest other enemy
// above it; the ship's centre goes under its centre.
float scoopTarget(const Player& p) {
    const Enemy* table = currentTable();
    int best[2] = {-1, -1};  // [0] divers and wanderers, [1] the others
    for (int i = 0; i < Enemies::kPerTable; ++i) {
        const Enemy& e = table[i];
        if (e.active == 0 || e.y >= p.y) continue;
        if (e.state == Enemies::State::BeamedUp || e.state == Enemies::State::Malfunction ||
            e.state == Enemies::State::SideShip)
            continue;
        const bool diver =
            e.state == Enemies::State::Diving || e.state == Enemies::State::Wandering;
        int& slot = best[diver ? 0 : 1];
        // A larger y is lower on the screen; at equal heights the earlier entry stays.
        if (slot < 0 || e.y > table[slot].y) slot = i;
    }
    const int pick = best[0] >= 0 ? best[0] : best[1];
    if (pick < 0) return -1.0f;
    // Half the enemy's 32 pixels and half the ship's 40: an enemy at x 300 has its centre at 316,
    // which puts the ship's left edge at 296.
    return clampX(table[pick].x + 16.0f - 20.0f);
}

float stormTarget(const Player& p) {
    Specials::Falling falling[kStormRecords];
    const int n = Specials::fallingMeteors(falling, kStormRecords);
    int pick = -1;
    for (int i = 0; i < n; ++i) {
        const Specials::Falling& m = falling[i];
        // Kinds 1 and 2 above the ship are worth steering for; meteorThreats() treats kind 0 as
        // something to avoid.
        if ((m.kind != 1 && m.kind != 2) || m.y > p.y) continue;
        if (pick < 0 || m.y >= falling[pick].y) pick = i;
    }
    // 380 is the middle of the ship's range, (64 + 696) / 2.
    if (pick < 0) return clampX(380.0f);
    return clampX(falling[pick].x + falling[pick].width / 2.0f - 20.0f);
}

void meteorThreats(const Player& p) {
    Specials::Falling falling[kStormRecords];
    const int n = Specials::fallingMeteors(falling, kStormRecords);
    for (int i = 0; i < n; ++i) {
        const Specials::Falling& m = falling[i];
        if (m.kind != 0 || m.y > p.y + kPaddedBottom) continue;
        addThreat(m.x, m.y, m.x + m.width, m.y + m.height, m.dx, m.dy);
    }
}

void bulletThreats(const Player& p) {
    for (const Bullets::Bullet& b : Bullets::bullets) {
        if (b.active == 0) continue;
        const float left = b.x + float(b.hitBox[0]);
        const float top = b.y + float(b.hitBox[1]);
        const float right = left + float(b.hitBox[2]);
        const float bottom = top + float(b.hitBox[3]);
        // Rockets and beams are predicted as standing where they are, whatever velocity they
        // carry.
        const bool still = b.kind == Bullets::Kind::Rocket || b.kind == Bullets::Kind::Beam;
        const float vx = still ? 0.0f : b.vx;
        const float vy = still ? 0.0f : b.vy;
        // A bullet already below the ship matters only if it is rising, and one above it only if
        // it is falling; the rest cannot reach the ship.
        if (top > p.y + kPaddedBottom && vy >= 0.0f) continue;
        if (bottom < p.y - kPad && vy <= 0.0f) continue;
        addThreat(left, top, right, bottom, vx, vy);
    }
}

void enemyThreats() {
    const float s = Game::speedScale;
    const Enemy* table = currentTable();
    for (int i = 0; i < Enemies::kPerTable; ++i) {
        const Enemy& e = table[i];
        if (e.active == 0 || e.appearDelay > 0.0f) continue;
        const bool diving = e.state == Enemies::State::Diving;
        if (!diving && e.state != Enemies::State::Wandering) continue;
        const float vx = diving ? e.vx : e.driftX;
        // The speed scale is applied here because firstHit() adds the velocities per frame just as
        // it finds them.
        addThreat(e.x, e.y, e.x + 32.0f, e.y + 32.0f, vx * s, e.vy * s);
    }
}

void buildThreats(const Player& p, bool scoop) {
    gThreatCount = 0;
    if (at(Game::Phase::MeteorStorm)) {
        meteorThreats(p);
        return;
    }
    bulletThreats(p);
    // While scooping, the pilot steers underneath enemies on purpose. Listing them as threats
    // would make it dodge its own target.
    if (!scoop) enemyThreats();
}

bool waveEmpty() {
    const Enemy* table = currentTable();
    for (int i = 0; i < Enemies::kPerTable; ++i)
        if (table[i].active != 0 && table[i].state != Enemies::State::SideShip) return false;
    return true;
}

// One steering call's view: the ship's step and the reversal of the drunk
// attract demo, through which every press is set and read.
struct Steering {
    Player& p;
    bool& left;
    bool& right;
    bool flip;
    float step;
    float half;

    int given() const {
        const int h = left ? -1 : right ? 1 : 0;
        return flip ? -h : h;
    }
    void press(int dir) {
        if (flip) dir = -dir;
        left = dir < 0;
        right = dir > 0;
    }
    // The dead band of half a step lets the ship rest: with a step of 8 it stops within 4 pixels
    // of the target instead of jumping back and forth across it.
    int toward(float target) const {
        if (target > p.x + half) return 1;
        if (target < p.x - half) return -1;
        return 0;
    }
    void pressToward(float target) { press(toward(target)); }
};

// Looks for the position whose path is hit latest, and among equals takes the cheapest by cost. i0
// is the first hit on the present course; unless a candidate lasts longer than that, the keys stay
// as they are.
void dodge(Steering& s, int i0, float origin) {
    gWanderGoal = -1.0f;
    const float x = s.p.x;
    const float plan = gPlan;
    auto cost = [&](float at) {
        float c = std::fabs(at - origin) * 0.5f + std::fabs(at - x);
        // The bonus favours the position chosen last frame, so that near-equal choices do not make
        // the ship waver. With origin 140 and x 120, position 100 costs 20 + 20 = 40, or 16 if the
        // plan lies there.
        if (plan >= 0.0f && std::fabs(at - plan) < kPlanNear) c -= kPlanBonus;
        return c;
    };
    float best = x;
    // Staying put is the starting best, so a move has to last longer or cost less to replace it.
    int bestFrames = firstHit(s.p, s.step, 0, x, s.half);
    float bestCost = cost(x);
    auto consider = [&](float at) {
        const int frames = firstHit(s.p, s.step, 0, at, s.half);
        const float c = cost(at);
        if (frames > bestFrames || (frames == bestFrames && c < bestCost)) {
            best = at;
            bestFrames = frames;
            bestCost = c;
        }
    };
    // Tries 80 positions, from 64 to 696.
    for (float at = kLeftmost; at <= kRightmost; at += kCandidateStep) consider(at);
    // The plan may be a former ship position that lies between the 8-pixel steps, so it is tried
    // separately.
    if (plan >= 0.0f) consider(plan);
    if (bestFrames > i0) {
        gPlan = best;
        s.pressToward(best);
    } else {
        gPlan = -1.0f;
    }
}

void wander(Steering& s, float centre, float radius) {
    float goal = gWanderGoal;
    const bool reached = goal >= 0.0f && std::fabs(goal - s.p.x) <= s.half;
    // At the goal the ship waits until the pause runs out, and only then is a new goal drawn.
    if (reached && gWanderPause > 0) {
        --gWanderPause;
    } else if (goal < 0.0f || reached) {
        gWanderAnchor = centre;
        const uint32_t u = gRandom();
        // Maps the 32-bit draw evenly across centre - radius to centre + radius: a draw of
        // 2147483648 lands on the centre itself. The clamp then pulls in goals beyond the edges.
        goal = clampX(centre - radius + 2.0f * radius * float(double(u) / 4294967296.0));
        gWanderGoal = goal;
        gWanderPause = uniform(10, 60);
    }
    // If the way to the goal would be hit, the keys are left alone and the goal is kept for a
    // later frame.
    if (firstHit(s.p, s.step, 0, goal, s.half) < kNoHit) return;
    s.pressToward(goal);
}

}  // namespace

void startGame() {
    gFirstWeapon = false;
    gBoost = 1;
    gLastShotAt = 0;
}

int startingMoney() { return 100; }

void adjustFrameStep() {
    if (Game::demo) Game::speedScale = Game::difficulty.gameSpeed;
}

// The keys come in holding the caller's choice and go out holding the pilot's. A negative target
// means there is none. A collision within the look-ahead outranks everything else, and wandering
// happens when neither a threat nor a target nor a held key needs the ship.
void steer(Player& p, bool& left, bool& right, float target) {
    boostSchedule(p);
    if (p.dying != 0 || p.lives <= 0) {
        gPlan = gWanderGoal = -1.0f;
        return;
    }
    const bool scoop = scoopOn(p);
    float own = scoop ? scoopTarget(p) : -1.0f;
    if (Game::demo && at(Game::Phase::MeteorStorm)) own = stormTarget(p);
    // Must precede every firstHit() call below, which reads the list built here.
    buildThreats(p, scoop);

    float step = std::min(p.speed, kMaxShipStep);
    // Has to agree with shipStep(), or the prediction would assume a different movement from the
    // real one. At boost 1 a speed of 8 counts as 2 pixels, before the speed scale.
    if (!inStorms()) step *= float(gBoost) * 0.25f;
    step *= Game::speedScale;
    Steering s{p, left, right, Game::showDemo && p.drunkUntil != 0, step, step / 2.0f};
    const int h = s.given();

    float t = target;
    if (own >= 0.0f) {
        s.pressToward(own);
        t = own;
    }
    bool still = false;
    // With no enemy left and nothing to steer for, the ship rests where it is. Its own position
    // becomes the target, so it can still dodge.
    if (Game::demo && at(Game::Phase::Playing) && t < 0.0f && waveEmpty()) {
        gWanderGoal = -1.0f;
        left = right = false;
        t = p.x;
        still = true;
    }

    int i0;
    float origin;
    if (t >= 0.0f) {
        i0 = firstHit(p, step, 0, t, 0.0f);
        origin = t;
    } else {
        i0 = firstHit(p, step, h, -1.0f, 0.0f);
        // Without a target the held direction is assumed to continue: from x 300, moving right
        // with a step of 4, the origin is 332, eight frames ahead.
        origin = p.x + 8.0f * float(h) * step;
    }
    if (i0 <= kLookAhead) {
        dodge(s, i0, origin);
        return;
    }
    // The course is clear, so an old plan must not earn its bonus in a later dodge.
    gPlan = -1.0f;
    if (still) return;
    if (t < 0.0f) {
        if (left || right) {
            gWanderGoal = -1.0f;
            return;
        }
        wander(s, p.x, kWideWander);
        return;
    }
    const float anchor = gWanderGoal >= 0.0f ? gWanderAnchor : p.x;
    // A target more than a step from the anchor is still being followed, so the goal is dropped.
    // With no goal the ship's own position is the anchor, and wandering starts again once the ship
    // is within a step of the target.
    if (std::fabs(t - anchor) > step) {
        gWanderGoal = -1.0f;
        return;
    }
    wander(s, t, kTightWander);
}

float shipStep(float step) {
    if (inStorms()) return step;
    return step * float(gBoost) * 0.25f;
}

bool mayFire() {
    // Gives 200, 100, 66 and 50 ms for boosts 1 to 4.
    const unsigned interval = unsigned(1000 / (gBoost * 5));
    if (now() - gLastShotAt < interval) return false;
    // A true answer also starts the next interval, so calling this without firing delays the next
    // shot.
    gLastShotAt = now();
    return true;
}

bool scooping(const Player& p) {
    return Game::demo && at(Game::Phase::Playing) && p.scoopUntil != 0 && p.dying == 0;
}

bool meteorThrottle() { return Specials::meteorSpeed() < 6.0f; }

bool shopStep() {
    if (now() - gShopStepAt >= 0x80000000u) return false;
    gShopStepAt = now() + unsigned(uniform(300, 450));
    // Every step moves the buying time to 800 ms later, while steps come 300 to 450 ms apart, so
    // buying waits until the stepping has stopped for a while.
    gShopBuyFrom = now() + 800;
    return true;
}

void shopWantsFire(bool ready) { gShopFire = ready && now() - gShopBuyFrom < 0x80000000u; }

bool shopMayBuy() { return gShopFire; }

// Plays the next kLookAhead frames through and returns the first in which the ship touches a
// threat, or kNoHit. A target of 0 or more is steered for and dir ignored; with a negative one the
// ship keeps moving in dir.
int firstHit(const Player& p, float step, int dir, float target, float deadZone) {
    if (gThreatCount == 0) return kNoHit;
    float x = p.x;
    const float y = p.y;
    for (int i = 1; i <= kLookAhead; ++i) {
        if (target >= 0.0f) {
            if (target > x + deadZone)
                x += step;
            else if (target < x - deadZone)
                x -= step;
        } else {
            x += float(dir) * step;
        }
        x = clampX(x);
        // The threat's box is stretched over two successive frames, so a fast one cannot slip past
        // between checks. With vy 5 in frame 3 the offsets are 10 and 5, and the box covers top +
        // 5 to bottom + 10.
        const float back1 = float(i - 1);
        const float back2 = float(i - 2);
        for (int k = 0; k < gThreatCount; ++k) {
            const Threat& t = gThreats[k];
            const float ax = t.vx * back1, bx = t.vx * back2;
            const float ay = t.vy * back1, by = t.vy * back2;
            const float left = t.left + std::min(ax, bx);
            const float right = t.right + std::max(ax, bx);
            const float top = t.top + std::min(ay, by);
            const float bottom = t.bottom + std::max(ay, by);
            // The ship counts as 4 pixels larger on every side; kPaddedBottom already includes the
            // lower pad. Boxes that merely touch do not count as a hit.
            if (y + kPaddedBottom > top && bottom > y - kPad && x + kShipWidth + kPad > left &&
                right > x - kPad)
                return i;
        }
    }
    return kNoHit;
}

// The random generator keeps its state; call seed() as well for a repeatable run.
void reset() {
    gBoost = 1;
    gFirstWeapon = false;
    gNextWeaponAt = gLastShotAt = gShopStepAt = gShopBuyFrom = 0;
    gShopFire = false;
    gThreatCount = 0;
    gPlan = gWanderGoal = gWanderAnchor = -1.0f;
    gWanderPause = 0;
}

void seed(uint32_t value) { gRandom.seed(value); }

void setThreats(const Threat* threats, int count) {
    // Entries beyond kMaxThreats are ignored. The list lasts until steer() next builds its own.
    gThreatCount = std::clamp(count, 0, kMaxThreats);
    std::copy(threats, threats + gThreatCount, gThreats);
}

int threatCount() { return gThreatCount; }
float plan() { return gPlan; }
float wanderGoal() { return gWanderGoal; }
int boost() { return gBoost; }

}  // namespace DemoAI
