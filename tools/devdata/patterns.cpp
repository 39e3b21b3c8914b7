// The fifty attack patterns att001..att050.swd: the dives a formation alien
// flies at the player. Families of swoops, loops, zigzags, side sweeps and
// hooks; each comes as a left and a right hand and at a few speeds. Patterns
// that end below the screen re-enter from above (end kind 3); the others turn
// back up and ease home from where they are (end kind 2).
#include "aliens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace LevelData {

namespace {

constexpr float kPi = 3.14159265f;

int32_t fixed256(float v) { return int32_t(std::lround(v * 256)); }

float headingOf(float vx, float vy) { return std::atan2(vx, -vy) * 180 / kPi; }

}  // namespace

float Flight::speed() const { return std::hypot(vx, vy); }

void Flight::toward(float tvx, float tvy, int frames, int command) {
    frames = std::max(frames, 1);
    Point p;
    p.ax = fixed256((tvx - vx) / float(frames));
    p.ay = fixed256((tvy - vy) / float(frames));
    p.command = command;
    p.duration = frames;
    points.push_back(p);
    const float ax = float(p.ax) / 256, ay = float(p.ay) / 256;
    for (int i = 0; i < frames; ++i) {
        x += vx;
        y += vy;
        vx += ax;
        vy += ay;
    }
}

void Flight::turn(float degrees, int frames, float newSpeed) {
    const float start = headingOf(vx, vy), s0 = speed();
    const float s1 = newSpeed > 0 ? newSpeed : s0;
    const int pieces = std::max(1, (frames + 5) / 6);
    int done = 0;
    for (int i = 1; i <= pieces; ++i) {
        const int until = frames * i / pieces;
        const float t = float(i) / float(pieces);
        const float h = (start + degrees * t) * kPi / 180, sp = s0 + (s1 - s0) * t;
        toward(sp * std::sin(h), -sp * std::cos(h), until - done);
        done = until;
    }
}

void Flight::home(float tx, float ty, float sp, float near, int maxFrames) {
    for (int frames = 0; frames < maxFrames; frames += 6) {
        const float dx = tx - x, dy = ty - y;
        if (std::hypot(dx, dy) < near) return;
        const float want = headingOf(dx, dy), now = headingOf(vx, vy);
        float delta = std::remainder(want - now, 360.f);
        delta = std::clamp(delta, -24.f, 24.f);
        const float h = (now + delta) * kPi / 180;
        toward(sp * std::sin(h), -sp * std::cos(h), 6);
    }
}

namespace {

// Pattern file layout.
constexpr size_t kPatternSize = 3040;
constexpr size_t kStartVx = 20, kStartVy = 24, kEndKind = 32, kPoints = 36, kPointSize = 20,
                 kCount = 3036;
constexpr int kMaxPoints = 150;
constexpr int kReEnter = 3, kReturn = 2;

struct Pattern {
    float vx, vy;
    int endKind;
    std::vector<Point> points;
};

// A dive from a formation place (the flight starts at 0, 0: only the shape
// matters here). Divers start anywhere from x 60 to 700, so every dive comes
// back to about the x it left from: a re-entering one plunges out at the
// bottom, a returning one climbs back towards its place. hand is +1 for a
// dive that breaks to the right, -1 to the left; pace scales every speed.

// Out at the bottom, drifting back over the place it left.
void plunge(Flight& f, float speed) {
    const int turnFrames = 24;
    const float afterTurn = f.y + speed * float(turnFrames) * 0.5f;
    const int frames = std::max(20, int((700 - afterTurn) / speed));
    f.toward(-f.x / float(frames + turnFrames / 2), speed, turnFrames);
    f.straight(frames);
}

// Back up towards the place, slowing down, so that it eases home from close by.
void climbBack(Flight& f, float speed) {
    f.home(0, 40, speed, 60, 240);
    f.toward(f.vx * 0.3f, f.vy * 0.3f, 20);
}

Pattern swoop(int hand, float pace) {
    // Galaxian peel-off: a short climb, a roll over and a long curve down.
    Flight f(0, 0, hand * 1.0f * pace, -1.6f * pace);
    f.turn(hand * 150, 28, 2.6f * pace);
    f.straight(10);
    f.turn(-hand * 50, 40, 4.0f * pace);
    f.straight(30);
    plunge(f, 4.2f * pace);
    return {hand * 1.0f * pace, -1.6f * pace, kReEnter, f.points};
}

Pattern loop(int hand, float pace) {
    // Down, one full loop in the middle of the screen, down again.
    Flight f(0, 0, 0, 2.4f * pace);
    f.toward(hand * 0.6f * pace, 3.4f * pace, 30);
    f.straight(20);
    f.turn(hand * -360, int(96 / pace));
    f.straight(20);
    plunge(f, 3.8f * pace);
    return {0, 2.4f * pace, kReEnter, f.points};
}

Pattern zigzag(int hand, float pace, int legs) {
    // Side to side on the way down.
    Flight f(0, 0, hand * 2.4f * pace, 2.2f * pace);
    f.straight(int(14 / pace));
    for (int i = 0; i < legs; ++i) {
        f.toward(-f.vx, f.vy, int(34 / pace));
        f.straight(int(8 / pace));
    }
    plunge(f, 3.6f * pace);
    return {hand * 2.4f * pace, 2.2f * pace, kReEnter, f.points};
}

Pattern sidesweep(int hand, float pace) {
    // Down towards the ship, a sweep along the bottom, and back up.
    Flight f(0, 0, 0, 3.0f * pace);
    f.straight(int(70 / pace));
    f.turn(-hand * 90, 30, 3.4f * pace);
    f.straight(int(30 / pace));
    f.turn(-hand * 180, 50, 3.4f * pace);
    f.straight(int(30 / pace));
    climbBack(f, 3.0f * pace);
    return {0, 3.0f * pace, kReturn, f.points};
}

Pattern hook(int hand, float pace) {
    // A straight stab at the player, a hard U-turn and back to the formation.
    Flight f(0, 0, hand * 0.5f * pace, 3.4f * pace);
    f.straight(int(66 / pace));
    f.turn(hand * 180, 40, 3.0f * pace);
    climbBack(f, 3.2f * pace);
    return {hand * 0.5f * pace, 3.4f * pace, kReturn, f.points};
}

Pattern spiral(int hand, float pace) {
    // Two widening turns that drift down, then a plunge off the bottom.
    Flight f(0, 0, hand * 1.6f * pace, 1.2f * pace);
    f.turn(hand * 300, 80, 2.8f * pace);
    f.toward(f.vx, f.vy + 1.2f, 20);
    f.turn(hand * 260, 90, 3.6f * pace);
    plunge(f, 4.2f * pace);
    return {hand * 1.6f * pace, 1.2f * pace, kReEnter, f.points};
}

Pattern weave(int hand, float pace) {
    // A gentle S down to mid screen and a climb back home.
    Flight f(0, 0, hand * 1.2f * pace, 2.4f * pace);
    f.turn(-hand * 70, int(40 / pace));
    f.turn(hand * 140, int(60 / pace));
    f.turn(-hand * 70, int(40 / pace));
    climbBack(f, 2.6f * pace);
    return {hand * 1.2f * pace, 2.4f * pace, kReturn, f.points};
}

std::vector<uint8_t> encode(const Pattern& p) {
    Writer w(kPatternSize);
    w.i32(kStartVx, fixed256(p.vx));
    w.i32(kStartVy, fixed256(p.vy));
    w.i32(kEndKind, p.endKind);
    const int n = std::min<int>(int(p.points.size()), kMaxPoints);
    for (int i = 0; i < n; ++i) {
        const size_t at = kPoints + kPointSize * size_t(i);
        w.i32(at, p.points[size_t(i)].ax);
        w.i32(at + 4, p.points[size_t(i)].ay);
        w.i32(at + 8, p.points[size_t(i)].command);
        w.i32(at + 16, p.points[size_t(i)].duration);
    }
    w.i32(kCount, n);
    return w.bytes;
}

std::vector<Pattern> allPatterns() {
    std::vector<Pattern> out;
    const float kPaces[] = {0.9f, 1.05f, 1.2f};
    for (float pace : kPaces)
        for (int hand : {-1, 1}) {
            out.push_back(swoop(hand, pace));
            out.push_back(loop(hand, pace));
            out.push_back(zigzag(hand, pace, 3 + (pace > 1)));
            out.push_back(sidesweep(hand, pace));
            out.push_back(hook(hand, pace));
            out.push_back(spiral(hand, pace));
            out.push_back(weave(hand, pace));
        }
    // 42 so far; eight more fast ones for the later waves' variety.
    for (int hand : {-1, 1}) {
        out.push_back(swoop(hand, 1.35f));
        out.push_back(zigzag(hand, 1.35f, 5));
        out.push_back(hook(hand, 1.35f));
        out.push_back(loop(hand, 1.3f));
    }
    out.resize(50, out.front());
    return out;
}

}  // namespace

void addAttackPatterns(DevData::PackEntries& pack) {
    const std::vector<Pattern> patterns = allPatterns();
    for (size_t i = 0; i < patterns.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "att%03d.swd", int(i) + 1);
        pack.push_back({name, encode(patterns[i])});
    }
}

}  // namespace LevelData
