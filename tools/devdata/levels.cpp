// The level files: the hundred campaign levels, the time trials and the warp
// malfunction levels, the attack patterns and every alien sheet they name.
//
// The campaign climbs over its hundred levels: more groups and members, more
// hit points, quicker entries, a higher dive chance, armoured aliens from
// level 16 and heavy ones from level 55, wanderers from level 30. Its rhythm:
// a boss every 25th level, a bonus level every 10th, a rising level at every
// 5 between, formation levels of both kinds for the rest. Formations take
// many shapes and every group flies its own entry path in from a side or from
// above, in pairs that mirror each other.
//
// KORVANTH_DEVDATA_ALIENS=<dir> writes every alien sheet as a PNG, enlarged.
#include "aliens.h"
#include "tool_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace DevData {
namespace {

using LevelData::Flight;
using LevelData::Point;
using LevelData::Writer;

// ---- the level file layout ----
constexpr size_t kLevelSize = 117656;
constexpr size_t kType = 0, kGroupCount = 4, kExtras = 8, kExtraSize = 20;
constexpr size_t kGroups = 108, kGroupSize = 1636, kMembers = 36, kMemberSize = 32;
constexpr size_t kPathLengths = 41008, kName = 41108, kNameField = 36;
constexpr size_t kPaths = 41196, kPathSize = 3000, kPointSize = 20;
constexpr size_t kAlienNames = 116196, kAlienNameSize = 51;
constexpr size_t kAnimations = 116808, kAnimationSize = 16;
constexpr size_t kMemberPoints = 117608, kExtraPoints = 117632;
constexpr int kMaxGroups = 25, kMaxMembers = 50, kMaxPathPoints = 150, kAlienSlots = 6;
static_assert(kExtraPoints + 6 * 4 == kLevelSize);
static_assert(kPaths + kMaxGroups * kPathSize == kAlienNames);
static_assert(kGroups + kMaxGroups * kGroupSize == kPathLengths);

enum Type : int { Formation = 1, Rising = 2, Bonus = 3, Boss = 4, Drifting = 6 };
enum GroupKind : int { Ordinary = 0, BossEntry = 4, BossLoop = 5, Volley = 6, Special = 7 };

struct Member {
    int x = 0, y = 0, kind = 1, hitPoints = 1, shootRate = 400, shootStep = 5, attack = 1000,
        attackStep = 10;
};

struct Group {
    int x = 0, y = 0, delay = 0, step = 0, vx = 0, vy = 0, id = 0, kind = Ordinary;
    std::vector<Member> members;
    std::vector<Point> path;
};

struct Extra {
    int count = 0, kind = 0, hitPoints = 0, shootRate = 0, shootStep = 0;
};

struct Level {
    int type = Formation;
    std::string name;
    std::vector<Group> groups;
    Extra extras[5];
    std::vector<std::string> aliens;  // sheet stems, entry j = alien kind j + 1
    int frames = 7, pingPong = 1;     // animation records
    int memberPoints[6] = {}, extraPoints[6] = {};
};

std::vector<uint8_t> encode(const Level& lv) {
    Writer w(kLevelSize);
    w.i32(kType, lv.type);
    const int groups = std::min<int>(int(lv.groups.size()), kMaxGroups);
    w.i32(kGroupCount, groups);
    for (int e = 0; e < 5; ++e) {
        const Extra& x = lv.extras[e];
        const size_t at = kExtras + kExtraSize * size_t(e);
        w.i32(at, x.count);
        w.i32(at + 4, x.kind);
        w.i32(at + 8, x.hitPoints);
        w.i32(at + 12, x.shootRate);
        w.i32(at + 16, x.shootStep);
    }
    for (int g = 0; g < groups; ++g) {
        const Group& gr = lv.groups[size_t(g)];
        const size_t at = kGroups + kGroupSize * size_t(g);
        const int members = std::min<int>(int(gr.members.size()), kMaxMembers);
        const int fields[9] = {gr.x,  gr.y,  gr.delay, gr.step, members,
                               gr.vx, gr.vy, gr.id,    gr.kind};
        for (int f = 0; f < 9; ++f) w.i32(at + 4 * size_t(f), fields[f]);
        for (int m = 0; m < members; ++m) {
            const Member& mb = gr.members[size_t(m)];
            const int v[8] = {mb.x,         mb.y,         mb.kind,   mb.hitPoints,
                              mb.shootRate, mb.shootStep, mb.attack, mb.attackStep};
            for (int f = 0; f < 8; ++f)
                w.i32(at + kMembers + kMemberSize * size_t(m) + 4 * size_t(f), v[f]);
        }
        const int points = std::min<int>(int(gr.path.size()), kMaxPathPoints);
        w.i32(kPathLengths + 4 * size_t(g), points);
        for (int k = 0; k < points; ++k) {
            const Point& p = gr.path[size_t(k)];
            const size_t pt = kPaths + kPathSize * size_t(g) + kPointSize * size_t(k);
            w.i32(pt, p.ax);
            w.i32(pt + 4, p.ay);
            w.i32(pt + 8, p.command);
            w.i32(pt + 16, p.duration);
        }
    }
    const size_t nameLength = std::min(lv.name.size(), kNameField - 1);
    w.u8(kName, uint8_t(nameLength));
    for (size_t i = 0; i < nameLength; ++i) w.u8(kName + 1 + i, uint8_t(lv.name[i]));
    for (size_t j = 0; j < lv.aliens.size() && j < size_t(kAlienSlots); ++j) {
        // The older program's path form; the game keeps what follows the last backslash.
        const std::string path = "gfx\\aliens\\" + lv.aliens[j] + ".tga";
        for (size_t i = 0; i < path.size() && i + 1 < kAlienNameSize; ++i)
            w.u8(kAlienNames + kAlienNameSize * j + i, uint8_t(path[i]));
    }
    // Records 0..6 alike, so that whichever record a reader takes, it animates.
    for (size_t k = 0; k < 7; ++k) {
        w.i32(kAnimations + kAnimationSize * k, lv.frames);
        w.i32(kAnimations + kAnimationSize * k + 4, lv.pingPong);
    }
    for (size_t k = 0; k < 6; ++k) {
        w.i32(kMemberPoints + 4 * k, lv.memberPoints[k]);
        w.i32(kExtraPoints + 4 * k, lv.extraPoints[k]);
    }
    if (w.overflow)
        std::fprintf(stderr, "devdata: level \"%s\" does not fit its layout\n", lv.name.c_str());
    return w.bytes;
}

// ---- formation shapes: home places, x relative to the screen centre ----

struct Place {
    int x, y;
};
enum Shape : int { Rows, Chevron, Diamond, Ring, Columns, Wings, kShapeCount };
const char* const kShapeNames[kShapeCount] = {"ROWS", "CHEVRON", "DIAMOND",
                                              "RING", "COLUMNS", "WINGS"};

// The centre of a sprite at home is x + 16: a place at x = -16 sits centred.
std::vector<Place> shapePlaces(int shape, int count) {
    std::vector<Place> out;
    auto add = [&](float cx, float y) {
        out.push_back({int(std::lround(cx)) - 16, int(std::lround(y))});
    };
    switch (shape) {
        case Rows: {
            const int cols = std::clamp((count + 3) / 4, 6, 12);
            for (int i = 0; i < count; ++i) {
                const int r = i / cols, c = i % cols, inRow = std::min(cols, count - r * cols);
                add((float(c) - float(inRow - 1) / 2) * 42, 60 + r * 34.f);
            }
            break;
        }
        case Chevron: {
            const int cols = std::clamp((count + 2) / 3, 5, 13) | 1;
            for (int i = 0; i < count; ++i) {
                const int r = i / cols, c = i % cols, mid = cols / 2;
                add((float(c) - float(mid)) * 42, 60 + r * 34.f + float(std::abs(c - mid)) * 14);
            }
            break;
        }
        case Diamond: {
            // Up to three diamonds of 18 side by side, the rest in a row beneath.
            const int widths[6] = {1, 3, 5, 5, 3, 1};
            const int diamonds = std::min(3, (count + 17) / 18);
            int placed = 0;
            for (int d = 0; d < diamonds && placed < count; ++d) {
                const float cx = (float(d) - float(diamonds - 1) / 2) * 215;
                for (int r = 0; r < 6 && placed < count; ++r)
                    for (int c = 0; c < widths[r] && placed < count; ++c, ++placed)
                        add(cx + (float(c) - float(widths[r] - 1) / 2) * 40, 56 + r * 32.f);
            }
            const int rest = count - placed;
            for (int i = 0; i < rest; ++i) add((float(i) - float(rest - 1) / 2) * 42, 260);
            break;
        }
        case Ring: {
            // Rings round one centre, the inner ones smaller; an odd place in the middle.
            int left = count, ring = 0;
            while (left > 0) {
                const float r = 150 - ring * 46.f;
                const int n = std::min(left, std::max(1, int(2 * 3.14159f * r / 44)));
                for (int i = 0; i < n; ++i) {
                    const float a = 2 * 3.14159f * float(i) / float(n);
                    add(r * 1.35f * std::sin(a), 170 - r * 0.75f * std::cos(a));
                }
                left -= n;
                ++ring;
                if (r < 30) break;
            }
            break;
        }
        case Columns: {
            const int cols = std::clamp((count + 5) / 6, 3, 8);
            for (int i = 0; i < count; ++i) {
                const int c = i % cols, r = i / cols;
                add((float(c) - float(cols - 1) / 2) * 84, 50 + r * 30.f + (c % 2) * 15.f);
            }
            break;
        }
        case Wings: {
            // Two swept wings with a gap in the middle for the player to shoot through.
            for (int i = 0; i < count; ++i) {
                const int side = i % 2 ? 1 : -1, k = i / 2;
                const int r = k / 6, c = k % 6;
                add(side * (70 + c * 40.f), 60 + r * 34.f + c * 12.f);
            }
            break;
        }
        default:
            break;
    }
    return out;
}

// ---- entry paths ----

enum Entry : int { SideSweep, TopLoop, CornerSwoop, Spiral, Snake, Drop, kEntryCount };

struct Route {
    float x, y, vx, vy;  // spawn position (sprite top left) and velocity
    Flight f;            // the path flown from there
};

// A route from outside the screen into the formation. hand -1 comes from the
// left half, +1 from the right; (tx, ty) is the group's centre at home.
Route entryRoute(int entry, int hand, float tx, float ty, float v, bool arriveAtEnd = true) {
    float sx = 0, sy = 0, vx = 0, vy = 0;
    switch (entry) {
        case SideSweep:
            sx = hand < 0 ? -40.f : 808.f, sy = 300, vx = -hand * v, vy = -0.4f * v;
            break;
        case TopLoop:
            sx = 400 + hand * 170.f, sy = -40, vx = 0, vy = v;
            break;
        case CornerSwoop:
            sx = hand < 0 ? 40.f : 728.f, sy = -40, vx = -hand * 0.5f * v, vy = 0.85f * v;
            break;
        case Spiral:
            sx = 384 + hand * 60.f, sy = -40, vx = 0, vy = v;
            break;
        case Snake:
            sx = 400 + hand * 250.f, sy = -40, vx = -hand * 0.4f * v, vy = 0.9f * v;
            break;
        default:
            sx = tx, sy = -40, vx = 0, vy = v;
            break;
    }
    Flight f(sx, sy, vx, vy);
    switch (entry) {
        case SideSweep:
            // In low from the side, a climbing curve round to the formation.
            f.straight(int(60 / v));
            f.turn(float(hand) * 140, 70);
            f.straight(int(30 / v));
            break;
        case TopLoop:
            f.straight(int(180 / v));
            f.turn(float(hand) * 360, int(300 / v));
            f.straight(int(40 / v));
            break;
        case CornerSwoop:
            f.straight(int(60 / v));
            f.turn(float(hand) * 110, 60);
            f.straight(int(60 / v));
            f.turn(float(hand) * 80, 50);
            break;
        case Spiral:
            f.straight(int(120 / v));
            f.turn(float(hand) * 540, int(560 / v), v * 0.9f);
            break;
        case Snake:
            for (int i = 0; i < 3; ++i) {
                f.turn(float(hand) * (i % 2 ? -70.f : 70.f), 40);
                f.straight(int(40 / v));
            }
            break;
        default:
            f.straight(int(100 / v));
            break;
    }
    f.home(tx, ty, v, 26, 260);
    if (arriveAtEnd) f.arrive();
    return {sx, sy, vx, vy, f};
}

// A bonus route: loops across the screen and out at the far side.
Route bonusRoute(int entry, int hand, float v) {
    Route r = entryRoute(entry, hand, 400 - hand * 180.f, 260, v, false);
    Flight& f = r.f;
    // Away over the far side, high above the ship.
    f.home(hand < 0 ? 900.f : -100.f, 120, v, 30, 400);
    for (int i = 0; i < 60 && f.x > -40 && f.x < 840 && f.y > -60 && f.y < 640; ++i) f.straight(6);
    f.points.push_back({0, 0, 6, 10});
    return r;
}

void setRoute(Group& g, const Route& r) {
    g.x = int(std::lround(r.x)) - 384;
    g.y = int(std::lround(r.y)) + 16;
    g.vx = int(std::lround(r.vx * 256));
    g.vy = int(std::lround(r.vy * 256));
    g.path = r.f.points;
}

// ---- the campaign ----

int campaignType(int n) {
    if (n % 25 == 0) return Boss;
    if (n % 10 == 0) return Bonus;
    if (n % 10 == 5) return Rising;
    if (n >= 12 && n % 3 == 0) return Drifting;
    return Formation;
}

// The two designs a level shows: its formation aliens and its wanderers.
int designOf(int n) {
    if (n <= 16) return ((n - 1) / 2) % Aliens::kDesignCount;
    return (n * 5 + n / 8) % Aliens::kDesignCount;
}

struct Curve {
    float d;  // 0 at the first level, 1 at the hundredth
    int members, hitPoints, shootRate, shootStep, attack, attackStep;
    float speed;
    float armoured, heavy;  // share of groups in each plating
    int wanderers;
};

Curve curveAt(int n) {
    Curve c{};
    c.d = float(n - 1) / 99.f;
    c.members = 12 + int(std::lround(c.d * 46));
    c.hitPoints = 1 + n / 34;
    c.shootRate = int(520 - 320 * c.d);
    c.shootStep = 5;
    c.attack = int(1500 - 900 * c.d);
    c.attackStep = 8 + n / 12;
    c.speed = 3.2f + 1.8f * c.d;
    c.armoured = n >= 16 ? std::min(0.55f, float(n - 10) / 90) : 0;
    c.heavy = n >= 55 ? std::min(0.35f, float(n - 45) / 150) : 0;
    c.wanderers = n >= 30 ? 1 + (n >= 60) + (n >= 90) : 0;
    return c;
}

void plural(std::string& s) { s += s.back() == 'h' ? "ES" : (s.back() == 'y' ? "" : "S"); }

std::string upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Names and points shared by every level with groups.
void nameAliens(Level& lv, int design, int platings, int wandererDesign) {
    for (int p = 0; p < platings; ++p) lv.aliens.push_back(Aliens::stem(design, p));
    if (wandererDesign >= 0) lv.aliens.push_back(Aliens::stem(wandererDesign, Aliens::Bare));
}

void setPoints(Level& lv, int n) {
    const int base = 100 + 4 * n;
    const float scale[6] = {1, 1.6f, 2.4f, 3, 3.5f, 4};
    for (int k = 0; k < 6; ++k) {
        lv.memberPoints[k] = int(float(base) * scale[k]) / 10 * 10;
        lv.extraPoints[k] = (1500 + 60 * n) / 100 * 100;
    }
}

Member memberOf(const Curve& c, int kind, Place p) {
    Member m;
    m.x = p.x;
    m.y = p.y;
    m.kind = kind;
    m.hitPoints = c.hitPoints;
    m.shootRate = c.shootRate;
    m.shootStep = c.shootStep;
    m.attack = c.attack;
    m.attackStep = c.attackStep;
    return m;
}

// Formation levels (types 1 and 6) and the time trials.
Level formationLevel(int n, int type, const Curve& c, int design, int shape, int entryBase) {
    Level lv;
    lv.type = type;
    std::vector<Place> places = shapePlaces(shape, c.members);
    // Front to back, so that each group takes a band of the formation.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    const int groupSize = places.size() > 40 ? 8 : (places.size() > 24 ? 7 : 6);
    const int groups = std::max(2, (int(places.size()) + groupSize - 1) / groupSize);
    // At least one group of each plating the level's stage has.
    const int heavy = c.heavy > 0 ? std::max(1, int(std::lround(c.heavy * float(groups)))) : 0;
    const int armoured =
        c.armoured > 0 ? std::max(1, int(std::lround(c.armoured * float(groups)))) : 0;
    const int platings = heavy > 0 ? 3 : (armoured > 0 ? 2 : 1);
    const int wandererDesign = c.wanderers > 0 ? (design + 3) % Aliens::kDesignCount : -1;
    nameAliens(lv, design, platings, wandererDesign);
    const int step = int(std::ceil(38 / c.speed));
    for (int g = 0; g < groups; ++g) {
        Group gr;
        const size_t from = size_t(g) * places.size() / size_t(groups);
        const size_t to = size_t(g + 1) * places.size() / size_t(groups);
        // The back rows (top of the screen) carry the armour.
        const int kind = g < heavy ? 3 : (g < heavy + armoured ? 2 : 1);
        float cx = 0, cy = 0;
        for (size_t i = from; i < to; ++i) {
            gr.members.push_back(memberOf(c, kind, places[i]));
            cx += float(places[i].x + 400);
            cy += float(places[i].y);
        }
        cx /= float(to - from);
        cy /= float(to - from);
        // Pairs of groups enter together, mirroring each other.
        const int hand = g % 2 ? 1 : -1;
        const int entry = (entryBase + g / 2) % kEntryCount;
        setRoute(gr, entryRoute(entry, hand, cx, cy, c.speed));
        gr.delay = 30 + (g / 2) * (step * groupSize + 50);
        gr.step = step;
        gr.id = g;
        lv.groups.push_back(std::move(gr));
    }
    if (c.wanderers > 0) {
        lv.extras[0] = {c.wanderers, platings + 1, 6 + n / 8, std::max(150, 420 - 2 * n), 5};
    }
    setPoints(lv, n);
    std::string what = upper(Aliens::designName(design));
    plural(what);
    lv.name = what + " " + kShapeNames[shape];
    return lv;
}

// Rising levels: groups fly down into the screen, then rise away shooting.
// A group's members start together and fan out by their entry curves.
Level risingLevel(int n, const Curve& c, int design) {
    Level lv;
    lv.type = Rising;
    const int groups = 4 + n / 20, size = 5 + n / 25;
    const int platings = c.armoured > 0 ? 2 : 1;
    nameAliens(lv, design, platings, -1);
    for (int g = 0; g < groups; ++g) {
        Group gr;
        const int hand = g % 2 ? 1 : -1;
        const float tx = 400 + hand * (60.f + float(g / 2 % 3) * 90), ty = 300 + float(g % 3) * 30;
        setRoute(gr, entryRoute(g % 2 ? CornerSwoop : Snake, hand, tx, ty, c.speed));
        for (int m = 0; m < size; ++m) {
            Member mb =
                memberOf(c, platings > 1 && m == size / 2 ? 2 : 1, {int(tx) - 400, int(ty)});
            // attack / 512 is the curve rate, the step the curve factor.
            mb.attack = 2;
            mb.attackStep = (m - size / 2) * 2;
            gr.members.push_back(mb);
        }
        gr.delay = 30 + g * 110;
        gr.step = 0;
        gr.id = g;
        lv.groups.push_back(std::move(gr));
    }
    setPoints(lv, n);
    std::string what = upper(Aliens::designName(design));
    plural(what);
    lv.name = "RISING " + what;
    return lv;
}

// Bonus levels: nobody shoots; every alien hit before it leaves is a bonus.
Level bonusLevel(int n, const Curve& c, int design) {
    Level lv;
    lv.type = Bonus;
    nameAliens(lv, design, 1, -1);
    const int groups = 5, size = 8;
    const int step = int(std::ceil(36 / c.speed));
    for (int g = 0; g < groups; ++g) {
        Group gr;
        const int hand = g % 2 ? 1 : -1;
        setRoute(gr, bonusRoute((g + n / 10) % 5, hand, c.speed));
        for (int m = 0; m < size; ++m) gr.members.push_back(memberOf(c, 1, {-16, 200}));
        for (Member& m : gr.members) m.hitPoints = 1;
        gr.delay = 30 + g * (step * size + 40);
        gr.step = step;
        gr.id = g;
        lv.groups.push_back(std::move(gr));
    }
    setPoints(lv, n);
    lv.name = "BONUS STAGE";
    return lv;
}

// Boss levels: the boss flies in to its home, then loops on its own path
// firing volleys from its guns and aimed shots from its special points.
Level bossLevel(int n, int boss) {
    Level lv;
    lv.type = Boss;
    for (int f = 0; f < Aliens::kBossFrames; ++f) lv.aliens.push_back(Aliens::bossStem(boss, f));
    lv.frames = Aliens::kBossFrames;
    const int stage = n / 25;  // 1..4
    // Group 0: down from above to the home position.
    {
        Group g;
        g.kind = BossEntry;
        Flight f(384, -140, 0, 2);
        f.straight(70);
        f.toward(0, 0, 40);
        f.points.push_back({0, 0, 0, 0});
        g.x = 0;
        g.y = -124;
        g.vx = 0;
        g.vy = 512;
        g.path = f.points;
        g.members.push_back({});
        lv.groups.push_back(g);
    }
    // Group 1: the loop from home, with volleys (command 2), the special
    // points armed (command 3) and a return home (command 7) to close it.
    {
        Group g;
        g.kind = BossLoop;
        const float sway = 1.0f + 0.25f * float(stage);
        Flight f(0, 0, sway, 0);
        f.straight(50);
        f.toward(-sway, 0, 60, 2);
        f.straight(100);
        // Command 3 keeps the acceleration and the point's clock: give it a
        // straight point before it, so that it lasts one frame of the same.
        f.straight(1, 3);
        f.toward(sway, 0, 60, 2);
        f.straight(50);
        // A lunge towards the player and back up.
        f.toward(0, 1.2f + 0.3f * float(stage), 30);
        f.straight(20 + 10 * stage, 2);
        f.toward(0, -(1.2f + 0.3f * float(stage)), 60);
        f.straight(20 + 10 * stage);
        f.toward(0, 0, 30, 2);
        f.points.push_back({0, 0, 7, 40});
        g.vx = int(std::lround(sway * 256));
        g.vy = 0;
        g.path = f.points;
        g.members.push_back({});
        lv.groups.push_back(g);
    }
    // Volley guns: a fan of directions from each, fired on command 2.
    const int guns = 1 + stage;
    for (int v = 0; v < guns; ++v) {
        Group g;
        g.kind = Volley;
        const int side = v % 2 ? 1 : -1;
        g.x = side * (30 + (v / 2) * 50);
        g.y = 40 + (v / 2) * 10;
        const int shots = 5 + stage;
        for (int s = 0; s < shots; ++s) {
            const float a =
                (180 + side * 12.f + (float(s) - float(shots - 1) / 2) * 14) * 3.14159f / 180;
            Member m;
            m.x = int(std::lround(100 * std::sin(a)));
            m.y = int(std::lround(-100 * std::cos(a)));
            m.kind = 1;
            m.hitPoints = 26 + 3 * stage;  // tenths of a pixel per frame
            g.members.push_back(m);
        }
        lv.groups.push_back(g);
    }
    // Special points: aimed shots from the boss's eyes and cannons.
    for (int s = 0; s < 1 + stage; ++s) {
        Group g;
        g.kind = Special;
        g.x = (s - stage / 2) * 40;
        g.y = 10 + (s % 2) * 12;
        lv.groups.push_back(g);
    }
    lv.extras[0] = {0, 1, 100 + 150 * stage, 460 - 60 * stage, 10};
    setPoints(lv, n);
    // The award is points x multiplier x 1000; 8000 at x5 pays 40,000,000.
    lv.extraPoints[0] = 2000 * stage;
    static const char* const kBossNames[Aliens::kBossCount] = {"THE HIVE QUEEN", "THE MOTHERSHIP",
                                                               "THE KRAKEN", "THE IRON FORTRESS"};
    lv.name = kBossNames[boss];
    return lv;
}

Level campaignLevel(int n) {
    const Curve c = curveAt(n);
    const int design = designOf(n);
    Level lv;
    switch (campaignType(n)) {
        case Boss:
            lv = bossLevel(n, n / 25 - 1);
            break;
        case Bonus:
            lv = bonusLevel(n, c, design);
            break;
        case Rising:
            lv = risingLevel(n, c, design);
            break;
        default:
            lv = formationLevel(n, campaignType(n), c, design, (n * 7 + n / 5) % kShapeCount, n);
            break;
    }
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%d: ", n);
    lv.name = prefix + lv.name;
    return lv;
}

// Time trials: quick formation waves of the middle of the campaign.
Level timeTrialLevel(int t) {
    Curve c = curveAt(20 + 5 * t);
    c.wanderers = 0;
    Level lv = formationLevel(20 + 5 * t, t % 3 ? Formation : Drifting, c,
                              (t * 3) % Aliens::kDesignCount, t % kShapeCount, t * 2);
    lv.name = "TRIAL " + std::to_string(t) + ": " + lv.name;
    return lv;
}

// Malfunction levels: only their alien names and first animation record are
// used (for the wanderers of a failed warp); they still hold a small wave.
Level malfunctionLevel(int m) {
    Level lv = formationLevel(10 + m, Formation, curveAt(10 + m), m % Aliens::kDesignCount,
                              m % kShapeCount, m);
    lv.aliens.clear();
    const int designs = 3 + m % 4;
    for (int j = 0; j < designs; ++j)
        lv.aliens.push_back(Aliens::stem((m + 3 * j) % Aliens::kDesignCount, Aliens::Bare));
    lv.name = "MALFUNCTION " + std::to_string(m);
    return lv;
}

constexpr int kTimeTrials = 10, kMalfunctions = 10;

// ---- wave packs: the same parts put together by other designers ----

// Nebula Run: quick rings and diamonds that spiral and snake in, a bonus
// stage every fifth level and a boss every tenth.
Level nebulaLevel(int n) {
    if (n % 10 == 0) return bossLevel(25 * (n / 10), (n / 10 - 1) % Aliens::kBossCount);
    Curve c = curveAt(std::min(100, 8 + 2 * n));
    c.speed *= 1.35f;
    const int design = (2 * n + 1) % Aliens::kDesignCount;
    if (n % 5 == 0) return bonusLevel(3 * n, c, design);
    return formationLevel(n, n % 3 ? Formation : Drifting, c, design, n % 2 ? Ring : Diamond,
                          Spiral + n % 2);
}

// Iron Tide: slow, heavily plated columns and wings that sweep in from the
// sides, rising swarms every third level, the iron fortress at the end.
Level ironLevel(int n) {
    if (n % 15 == 0) return bossLevel(25 * (n / 15 + 1), n == 30 ? 3 : 1);
    Curve c = curveAt(std::min(100, 20 + 2 * n));
    c.armoured = 0.6f;
    c.heavy = 0.3f;
    c.hitPoints += 1;
    c.speed *= 0.8f;
    c.wanderers = 0;
    const int design = (n % 2 ? Aliens::Crab : Aliens::Scarab + n / 6) % Aliens::kDesignCount;
    if (n % 3 == 0) return risingLevel(40 + n, c, design);
    return formationLevel(n, Formation, c, design, n % 2 ? Columns : Wings,
                          n % 2 ? SideSweep : CornerSwoop);
}

// Comet Dance: drifting chevrons and rows that loop in from above and drop
// down, every fourth level a bonus stage, the kraken last.
Level cometLevel(int n) {
    if (n == 20) return bossLevel(75, 2);
    Curve c = curveAt(15 + 3 * n);
    c.speed *= 1.1f;
    const int design = (n + 5) % Aliens::kDesignCount;
    if (n % 4 == 0) return bonusLevel(5 * n, c, design);
    return formationLevel(n, Drifting, c, design, n % 2 ? Chevron : Rows, n % 2 ? TopLoop : Drop);
}

struct WavePackDesign {
    const char* id;
    const char* name;
    const char* author;
    const char* title;  // the prefix of its level names
    int levels;
    Level (*level)(int n);
};

const WavePackDesign kWavePacks[] = {
    {"nebula-run", "Nebula Run", "Kaia Brennvik", "NEBULA", 30, nebulaLevel},
    {"iron-tide", "Iron Tide", "Old Fox", "TIDE", 30, ironLevel},
    {"comet-dance", "Comet Dance", "Mira Solvik", "COMET", 20, cometLevel},
};

using NamedLevels = std::vector<std::pair<std::string, Level>>;

NamedLevels campaignLevels() {
    NamedLevels levels;
    char name[32];
    for (int n = 1; n <= 100; ++n) {
        std::snprintf(name, sizeof name, "prael_level_%03d.lvd", n);
        levels.emplace_back(name, campaignLevel(n));
    }
    for (int t = 1; t <= kTimeTrials; ++t) {
        std::snprintf(name, sizeof name, "timetrial_%02d.lvd", t);
        levels.emplace_back(name, timeTrialLevel(t));
    }
    for (int m = 1; m <= kMalfunctions; ++m) {
        std::snprintf(name, sizeof name, "malfunction_%02d.lvd", m);
        levels.emplace_back(name, malfunctionLevel(m));
    }
    return levels;
}

// Adds the level files and paints every sheet they name that `painted`
// does not hold yet (the stems in order of their names).
std::vector<Paint::Canvas> addLevelFiles(PackEntries& pack, const NamedLevels& levels,
                                         std::map<std::string, int>& painted,
                                         std::vector<std::string>& stems) {
    std::map<std::string, int> fresh;
    for (const auto& [file, lv] : levels) {
        pack.push_back({file, encode(lv)});
        for (const std::string& s : lv.aliens)
            if (!painted.count(s)) fresh.emplace(s, int(fresh.size()));
    }
    stems.clear();
    for (const auto& [s, order] : fresh) {
        stems.push_back(s);
        painted.emplace(s, int(painted.size()));
    }
    std::vector<Paint::Canvas> pictures(stems.size());
    parallelFor(int(stems.size()), 4, [&](int i) {
        const std::string& s = stems[size_t(i)];
        for (int b = 0; b < Aliens::kBossCount; ++b)
            for (int f = 0; f < Aliens::kBossFrames; ++f)
                if (s == Aliens::bossStem(b, f)) pictures[size_t(i)] = Aliens::bossSheet(b, f);
        for (int d = 0; d < Aliens::kDesignCount; ++d)
            for (int p = 0; p < Aliens::kPlatingCount; ++p)
                if (s == Aliens::stem(d, p)) pictures[size_t(i)] = Aliens::sheet(d, p);
    });
    for (size_t i = 0; i < stems.size(); ++i) Aliens::addSheet(pack, stems[i], pictures[i]);
    return pictures;
}

}  // namespace

void addLevels(PackEntries& pack) {
    std::map<std::string, int> painted;
    std::vector<std::string> stems;
    const std::vector<Paint::Canvas> pictures =
        addLevelFiles(pack, campaignLevels(), painted, stems);
    LevelData::addAttackPatterns(pack);
    const char* preview = std::getenv("KORVANTH_DEVDATA_ALIENS");
    if (preview && *preview) {
        makeDirs(preview);
        for (size_t i = 0; i < stems.size(); ++i) {
            const Paint::Canvas& pic = pictures[i];
            Paint::Canvas big(pic.w * 3, pic.h * 3, Paint::rgb(0.12f, 0.12f, 0.15f));
            for (int y = 0; y < big.h; ++y)
                for (int x = 0; x < big.w; ++x) Paint::over(big, x, y, pic.at(x / 3, y / 3));
            writeFile(std::string(preview) + "/" + stems[i] + ".png", Paint::encodePng(big));
        }
    }
}

int wavePackCount() { return int(sizeof kWavePacks / sizeof kWavePacks[0]); }

WavePackFile wavePack(int which) {
    const WavePackDesign& d = kWavePacks[which];
    WavePackFile out;
    out.id = d.id;
    out.online = which == 2;
    // The sheets the base pack holds already are not repeated.
    std::map<std::string, int> painted;
    for (const auto& [file, lv] : campaignLevels())
        for (const std::string& s : lv.aliens) painted.emplace(s, int(painted.size()));
    const std::string text = std::string("name=") + d.name + "\nauthor=" + d.author + "\n";
    out.entries.push_back({"wavepack.txt", std::vector<uint8_t>(text.begin(), text.end())});
    NamedLevels levels;
    char name[32];
    for (int n = 1; n <= d.levels; ++n) {
        std::snprintf(name, sizeof name, "prael_level_%03d.lvd", n);
        Level lv = d.level(n);
        // A boss or bonus level of the campaign's kind keeps its own name.
        const size_t colon = lv.name.find(": ");
        const std::string plain = colon == std::string::npos ? lv.name : lv.name.substr(colon + 2);
        lv.name = std::string(d.title) + " " + std::to_string(n) + ": " + plain;
        levels.emplace_back(name, lv);
    }
    std::vector<std::string> stems;
    addLevelFiles(out.entries, levels, painted, stems);
    return out;
}

}  // namespace DevData
