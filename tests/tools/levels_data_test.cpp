// The generated levels, attack patterns and alien sheets, read back from the
// pack byte by byte in the level and pattern layouts and flown frame by
// frame the way the game flies them: every level can be played (its aliens
// come on screen, reach their places or leave, have sheets with masks, stay
// within the tables), the campaign climbs in difficulty, every level type
// comes with a rhythm, the designs are told apart, and every dive ends where
// its end kind needs it.
#include "play/attack_patterns.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include "resources/image_decode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Level files are turned into plain structs by a parser written here from byte offsets, so the
// checks do not lean on the game's own reader until the last test compares the two. The fixture
// opens the pack and parses the levels once for the whole suite; the tests share those lists and a
// cache of decoded sheets. Entry paths, boss loops and dives are checked by small simulations that
// move a point frame by frame through velocity, acceleration and timed path points, and then look
// at where it went and how it ended.
const std::string kPack = TestSupport::gamedataPack();

using Bytes = std::vector<uint8_t>;

// A field that does not lie wholly inside the file reads as 0.
int32_t at(const Bytes& b, size_t off) {
    if (off + 4 > b.size()) return 0;
    // The bytes are little-endian and are joined as unsigned so that the top byte can be shifted
    // into the sign bit. FF FF FF FF comes out as -1, which velocities and places left of centre
    // need.
    return int32_t(uint32_t(b[off]) | uint32_t(b[off + 1]) << 8 | uint32_t(b[off + 2]) << 16 |
                   uint32_t(b[off + 3]) << 24);
}

// ---- the level layout, parsed on its own ----

struct PathPoint {
    // Acceleration in pixels per frame per frame, already divided by the file's scale of 256.
    float ax, ay;
    // The flights below act on command 1 as a stop, 6 as leaving and 7 as the boss's return home.
    // The duration is in frames, and a duration of 0 ends a dive or a boss path.
    int command, duration;
};
// One alien of a group. Its x counts from the middle of the screen, so 0 is pixel 400, and kind is
// a 1-based index into the level's stems. In a boss's volley groups the same fields are read
// differently: x and y give a direction and the first member's hitPoints the speed.
struct Member {
    int x, y, kind, hitPoints, shootRate, shootStep, attack, attackStep;
};
// Aliens that share one entry path. Velocities stay in the file's 1/256 pixel units here and are
// divided only when flown. The kind is 0 in ordinary levels, while boss levels use 4 for the way
// in, 5 for the loop, 6 for a volley and 7 for a special.
struct Group {
    int x, y, delay, step, vx, vy, id, kind;
    std::vector<Member> members;
    std::vector<PathPoint> path;
};
// A slot for wanderers, unused when count is 0. In boss levels slot 0 carries the boss's own hit
// points and shoot rate.
struct Extra {
    int count, kind, hitPoints, shootRate, shootStep;
};
struct Level {
    std::string file;
    // The count is kept as the file states it, while the groups vector is capped at 25, so a count
    // out of range can still be seen by the tests.
    int type = 0, groupCount = 0;
    Extra extras[5] = {};
    std::vector<Group> groups;
    std::string name;
    std::vector<std::string> stems;  // one per alien entry; empty when unnamed
    int frames[4] = {}, pingPong[4] = {};
    int memberPoints[6] = {}, extraPoints[6] = {};
};

// The stem after the last backslash up to the first dot, within 50 characters.
std::string stemOf(const Bytes& b, size_t off) {
    // Reading stops at a zero byte, at 50 characters or at the end of the file, whichever comes
    // first. A name without a backslash or dot passes through whole, and "pics\crab.tga" gives
    // "crab".
    std::string raw;
    for (size_t i = 0; i < 50 && off + i < b.size() && b[off + i]; ++i) raw += char(b[off + i]);
    const size_t slash = raw.rfind('\\');
    if (slash != std::string::npos) raw = raw.substr(slash + 1);
    return raw.substr(0, raw.find('.'));
}

// The tables lie back to back at fixed offsets: 8 bytes of header and 5 extras of 20 bytes end at
// 108, and 25 groups of 1636 bytes end at 41008, where the path lengths start. Counts are capped
// to the room their table has, and a negative count reads nothing.
Level parse(const std::string& file, const Bytes& b) {
    Level lv;
    lv.file = file;
    lv.type = at(b, 0);
    lv.groupCount = at(b, 4);
    for (int e = 0; e < 5; ++e) {
        const size_t o = 8 + 20 * size_t(e);
        lv.extras[e] = {at(b, o), at(b, o + 4), at(b, o + 8), at(b, o + 12), at(b, o + 16)};
    }
    for (int g = 0; g < std::min(lv.groupCount, 25); ++g) {
        // A group is 36 bytes of fields and room for 50 members of 32 bytes, 1636 in all, whether
        // or not the members are used.
        const size_t o = 108 + 1636 * size_t(g);
        Group gr{at(b, o),
                 at(b, o + 4),
                 at(b, o + 8),
                 at(b, o + 12),
                 at(b, o + 20),
                 at(b, o + 24),
                 at(b, o + 28),
                 at(b, o + 32),
                 {},
                 {}};
        // The member count sits at offset 16, between step and vx, which is why the group's fields
        // above jump from 12 to 20.
        for (int m = 0; m < std::min(at(b, o + 16), 50); ++m) {
            const size_t p = o + 36 + 32 * size_t(m);
            gr.members.push_back({at(b, p), at(b, p + 4), at(b, p + 8), at(b, p + 12),
                                  at(b, p + 16), at(b, p + 20), at(b, p + 24), at(b, p + 28)});
        }
        // Path lengths have a table of their own, one per group, apart from the points. The points
        // take 3000 bytes per group, room for 150 of 20 bytes.
        const int length = std::min(at(b, 41008 + 4 * size_t(g)), 150);
        for (int k = 0; k < length; ++k) {
            const size_t p = 41196 + 3000 * size_t(g) + 20 * size_t(k);
            // Accelerations are fixed point, so a stored -64 becomes -0.25. The field at offset 12
            // of a point is not read.
            gr.path.push_back(
                {float(at(b, p)) / 256, float(at(b, p + 4)) / 256, at(b, p + 8), at(b, p + 16)});
        }
        lv.groups.push_back(gr);
    }
    // The name is a length byte followed by its text, with no terminator to look for.
    const int nameLength = b.size() > 41108 ? b[41108] : 0;
    for (int i = 0; i < nameLength && 41109 + size_t(i) < b.size(); ++i)
        lv.name += char(b[41109 + size_t(i)]);
    // Name slots are 51 bytes apart. Empty ones are kept as empty strings so that a stem's index
    // still matches kind - 1.
    for (size_t j = 0; j < 6; ++j) lv.stems.push_back(stemOf(b, 116196 + 51 * j));
    for (size_t k = 0; k < 4; ++k) {
        lv.frames[k] = at(b, 116808 + 16 * k);
        lv.pingPong[k] = at(b, 116808 + 16 * k + 4);
    }
    // The two point tables close the file: 117632 + 6 x 4 = 117656, the size that the first test
    // demands.
    for (size_t k = 0; k < 6; ++k) {
        lv.memberPoints[k] = at(b, 117608 + 4 * k);
        lv.extraPoints[k] = at(b, 117632 + 4 * k);
    }
    return lv;
}

// Because names must be packed from the first slot on, this count is also the highest kind a
// member or wanderer may have.
int alienFiles(const Level& lv) {
    return int(std::count_if(lv.stems.begin(), lv.stems.end(),
                             [](const std::string& s) { return !s.empty(); }));
}

// ---- flying an entry path as an entering member does ----

struct Flown {
    // Both stay false when the flight does neither within its frame limit. The extremes start the
    // wrong way round so that the first position sets them all.
    bool arrived = false, left = false;
    float endX = 0, endY = 0;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool wentOffScreen = false;  // outside the screen at the moment it left
};

// Flies the group's path once from its start place and stops at the point that ends the entry. The
// path's points change the acceleration while the velocity carries over, so a change to one point
// shifts everything after it.
Flown flyEntry(const Group& g) {
    Flown f;
    // The file's x counts from the middle of the screen, and 16 is half a 32 pixel cell, which
    // turns a centre into a top left corner. A group at x = -400 thus starts at -16, half out of
    // sight.
    float x = float(g.x - 16 + 400), y = float(g.y - 16);
    float vx = float(g.vx) / 256, vy = float(g.vy) / 256;
    float ax = g.path.empty() ? 0 : g.path[0].ax, ay = g.path.empty() ? 0 : g.path[0].ay;
    float step = 1;
    size_t index = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        // The position moves by the old velocity before the acceleration is added. Swapping the
        // two would shift every path a little.
        x += vx;
        y += vy;
        vx += ax;
        vy += ay;
        step += 1;
        f.minX = std::min(f.minX, x), f.maxX = std::max(f.maxX, x);
        f.minY = std::min(f.minY, y), f.maxY = std::max(f.maxY, y);
        const int duration = index < g.path.size() ? g.path[index].duration : 0;
        // step starts at 1 and is raised before this test, so a duration of 10 lasts exactly 10
        // frames: step runs from 2 to 11 and 11 is the first value above it.
        if (step <= float(duration)) continue;
        ++index;
        // Past the last point a zero point stands in, and the alien drifts on at its last velocity
        // until the frame limit without arriving or leaving.
        const PathPoint p = index < g.path.size() ? g.path[index] : PathPoint{0, 0, 0, 0};
        ax = p.ax, ay = p.ay, step = 1;
        // Command 1 counts as the arrival only with a duration of 100. With another duration it is
        // a halt on the way, and the next point's acceleration starts the alien again from rest.
        if (p.command == 6 || (p.command == 1 && p.duration == 100)) {
            f.arrived = p.command == 1;
            f.left = p.command == 6;
            // Positions are top left corners, so a 32 pixel alien is wholly out on the left only
            // below -32, but on the right as soon as x passes 800.
            f.wentOffScreen = x < -32 || x > 800 || y < -32 || y > 600;
            break;
        }
        if (p.command == 1) vx = vy = ax = ay = 0;
    }
    f.endX = x, f.endY = y;
    return f;
}

// ---- the sheets ----

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    uint8_t alpha(int x, int y) const { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
    // Half opaque or more counts as solid, the same threshold that the white mask sheets are held
    // to below.
    bool solid(int x, int y) const { return alpha(x, y) >= 128; }
};

bool decode(const Bytes& bytes, Image& out) {
    return ImageDecode::rgba(bytes.data(), bytes.size(), out.px, out.w, out.h);
}

// The rectangle must lie inside the picture, as neither this nor alpha() checks its coordinates.
// The sheet test asserts the size first.
int solidIn(const Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += img.solid(x, y);
    return n;
}

// State shared by the suite. The level lists are filled before the first test and only read
// afterwards, so the tests can run in any order.
class LevelData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(gPac.open(kPack)) << kPack;
        char name[40];
        for (int n = 1; n <= 100; ++n) {
            std::snprintf(name, sizeof name, "prael_level_%03d.lvd", n);
            // Files are added in number order, so level n is found at index n - 1, which the
            // campaign test relies on.
            gCampaign.push_back(parse(name, gPac.read(name)));
        }
        for (const char* kind : {"timetrial", "malfunction"})
            for (int n = 1; n <= 50; ++n) {
                std::snprintf(name, sizeof name, "%s_%02d.lvd", kind, n);
                // The count of these levels is not fixed, so reading ends at the first missing
                // number; 50 is just an upper bound.
                if (!gPac.contains(name)) break;
                gOthers.push_back(parse(name, gPac.read(name)));
            }
    }
    // Decodes a sheet on first use and keeps it, since several tests look at the same ones. The
    // returned reference stays good while more sheets are added, because a std::map does not move
    // its elements.
    static const Image& sheet(const std::string& stem) {
        auto it = gSheets.find(stem);
        if (it != gSheets.end()) return it->second;
        Image img;
        decode(gPac.read(stem + ".tga"), img);
        return gSheets[stem] = img;
    }
    static Pac gPac;
    static std::vector<Level> gCampaign, gOthers;
    static std::map<std::string, Image> gSheets;
};
Pac LevelData::gPac;
std::vector<Level> LevelData::gCampaign, LevelData::gOthers;
std::map<std::string, Image> LevelData::gSheets;

TEST_F(LevelData, EveryFileIsThereAtFullSize) {
    char name[40];
    for (int n = 1; n <= 100; ++n) {
        std::snprintf(name, sizeof name, "prael_level_%03d.lvd", n);
        EXPECT_EQ(gPac.read(name).size(), 117656u) << name;
    }
    // Numbered from 01 without a gap; no 00 file that a count could take for one.
    for (const char* kind : {"timetrial", "malfunction"}) {
        std::snprintf(name, sizeof name, "%s_00.lvd", kind);
        EXPECT_FALSE(gPac.contains(name)) << name;
        int count = 0;
        for (int n = 1; n <= 50; ++n) {
            std::snprintf(name, sizeof name, "%s_%02d.lvd", kind, n);
            // The search goes on after a missing number so that a gap is reported. With files 01
            // and 03, count is 1 when 03 is met and the next line expects 2.
            if (!gPac.contains(name)) continue;
            EXPECT_EQ(count, n - 1) << name << " follows a gap";
            EXPECT_EQ(gPac.read(name).size(), 117656u) << name;
            ++count;
        }
        EXPECT_GE(count, 10) << kind;
    }
    for (int n = 1; n <= 50; ++n) {
        std::snprintf(name, sizeof name, "att%03d.swd", n);
        // 36 bytes of header, 150 points of 20 bytes and the point count at 3036 make 3040.
        EXPECT_EQ(gPac.read(name).size(), 3040u) << name;
    }
}

// Every named sheet is a 576 x 96 picture with a white mask sheet and a hit
// mask of its solid pixels, and holds what the game cuts from it.
TEST_F(LevelData, NamedSheetsHaveMasksAndFilledCells) {
    // Stems are sorted by the type of the level that names them, because boss sheets are cut up
    // differently. The sets drop repeats, so a sheet shared by many levels is checked once per
    // set.
    std::set<std::string> bosses, aliens;
    for (const auto* list : {&gCampaign, &gOthers})
        for (const Level& lv : *list)
            for (const std::string& s : lv.stems)
                if (!s.empty()) (lv.type == 4 ? bosses : aliens).insert(s);
    ASSERT_FALSE(aliens.empty());
    ASSERT_FALSE(bosses.empty());
    for (const auto* set : {&aliens, &bosses})
        for (const std::string& stem : *set) {
            const Image& pic = sheet(stem);
            ASSERT_EQ(pic.w, 576) << stem;
            ASSERT_EQ(pic.h, 96) << stem;
            Image white;
            ASSERT_TRUE(decode(gPac.read(stem + "_mask.tga"), white)) << stem;
            const Bytes mask = gPac.read(stem + ".hma");
            ASSERT_EQ(mask.size(), 576u * 96u) << stem;
            // Disagreements are added up and reported once per sheet, where a check per pixel
            // could print thousands of lines. A pixel is wrong if either mask differs from the
            // picture's solid area, or if a solid mask pixel is not near white in its red channel.
            size_t wrong = 0;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 576; ++x) {
                    const size_t i = size_t(y) * 576 + size_t(x);
                    wrong += (mask[i] != 0) != pic.solid(x, y);
                    wrong += (white.px[i * 4 + 3] >= 128) != pic.solid(x, y);
                    wrong += white.px[i * 4 + 3] >= 128 && white.px[i * 4] < 250;
                }
            EXPECT_EQ(wrong, 0u) << stem;
            // Cells: the six formation frames (also the boss's volley frames).
            for (int f = 0; f < 6; ++f)
                EXPECT_GT(solidIn(pic, 512 + 32 * (f / 3), 32 * (f % 3), 32, 32), 20) << stem;
            // In the alien layout seven 64 pixel wanderer frames fill x 0 to 447 of the top rows,
            // the four bullet cells follow from 448 to 511, and sixteen facing frames of 32 pixels
            // fill the row at y = 64.
            if (set == &aliens) {
                for (int f = 0; f < 16; ++f)
                    EXPECT_GT(solidIn(pic, 32 * f, 64, 32, 32), 60) << stem << " facing " << f;
                for (int f = 0; f < 7; ++f)
                    EXPECT_GT(solidIn(pic, 64 * f, 0, 64, 64), 300) << stem << " wanderer " << f;
                for (int cx : {448, 480})
                    for (int cy : {0, 32})
                        EXPECT_GT(solidIn(pic, cx, cy, 32, 32), 12) << stem << " bullet";
            } else {
                // The boss is stored as two strips side by side, its top half at x 0 and its
                // bottom half at x 256.
                EXPECT_GT(solidIn(pic, 0, 0, 256, 64), 4000) << stem << " top half";
                EXPECT_GT(solidIn(pic, 256, 0, 256, 64), 2000) << stem << " bottom half";
                for (int f = 0; f < 4; ++f)
                    EXPECT_GT(solidIn(pic, 32 * f, 64, 32, 32), 30) << stem << " shot";
            }
        }
}

// The facing frames are one picture turned: frame 8 is frame 0 upside down,
// frame 4 is frame 0 turned a quarter clockwise.
TEST_F(LevelData, FacingFramesAreRotations) {
    for (const std::string stem : {"insect", "crab", "squid_armour", "scarab_heavy"}) {
        const Image& pic = sheet(stem);
        ASSERT_EQ(pic.w, 576) << stem;
        // The share of solid pixels that two frames have in common, from 0 to 1. For each pixel of
        // the other frame, map names the pixel of frame 0 that should have landed there. Two empty
        // frames give 0, so blank cells fail the rotation checks.
        auto iou = [&](int other, auto map) {
            int both = 0, any = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const auto [mx, my] = map(x, y);
                    const bool a = pic.solid(mx, 64 + my), b = pic.solid(32 * other + x, 64 + y);
                    both += a && b;
                    any += a || b;
                }
            return any ? float(both) / float(any) : 0.f;
        };
        EXPECT_GT(iou(8, [](int x, int y) { return std::pair{31 - x, 31 - y}; }), 0.85f) << stem;
        // A quarter turn clockwise takes the top left corner to the top right: for x = 31, y = 0
        // the map returns (0, 0).
        EXPECT_GT(iou(4, [](int x, int y) { return std::pair{y, 31 - x}; }), 0.85f) << stem;
        // Compared without turning, the frames must overlap less. Otherwise a nearly round design,
        // or the same picture copied into each cell, would pass as rotated.
        EXPECT_LT(iou(4,
                      [](int x, int y) {
                          return std::pair{x, y};
                      }),
                  0.8f)
            << stem << " does not turn";
    }
}

// At least eight base designs differ in outline or colour.
TEST_F(LevelData, EightDesignsAreToldApart) {
    // The first stem of a level is its base design. Bosses are left out because their sheets have
    // no wanderer frame at the top left.
    std::set<std::string> bases;
    for (const Level& lv : gCampaign)
        if (lv.type != 4 && !lv.stems[0].empty()) bases.insert(lv.stems[0]);
    // The outline of a design's first 64 x 64 wanderer frame and the mean colour of its solid
    // pixels.
    struct Look {
        std::vector<bool> solid;
        float r, g, b;
    };
    std::vector<Look> kinds;
    for (const std::string& stem : bases) {
        const Image& pic = sheet(stem);
        Look look{std::vector<bool>(64 * 64), 0, 0, 0};
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (pic.solid(x, y)) {
                    look.solid[size_t(y * 64 + x)] = true;
                    const size_t i = (size_t(y) * 576 + size_t(x)) * 4;
                    look.r += pic.px[i], look.g += pic.px[i + 1], look.b += pic.px[i + 2];
                    ++n;
                }
        // The divisor is at least 1, so a frame without solid pixels gets black instead of a
        // division by zero.
        look.r /= float(std::max(n, 1)), look.g /= float(std::max(n, 1)),
            look.b /= float(std::max(n, 1));
        bool isNew = true;
        for (const Look& k : kinds) {
            int both = 0, any = 0;
            for (size_t i = 0; i < k.solid.size(); ++i)
                both += k.solid[i] && look.solid[i], any += k.solid[i] || look.solid[i];
            const float overlap = any ? float(both) / float(any) : 1;
            const float colour = std::hypot(std::hypot(k.r - look.r, k.g - look.g), k.b - look.b);
            // A design is a repeat only when outline and colour are both close to one already
            // kept. Mean colours (200, 40, 40) and (200, 80, 40) lie exactly 40 apart, so even
            // with the same outline they count as two.
            if (overlap > 0.8f && colour < 40) isNew = false;
        }
        if (isNew) kinds.push_back(look);
    }
    EXPECT_GE(kinds.size(), 8u);
}

// What a level must hold to be played through.
void checkPlayable(const Level& lv, const Pac& pac) {
    SCOPED_TRACE(lv.file + " \"" + lv.name + "\"");
    const std::set<int> types = {1, 2, 3, 4, 6};
    EXPECT_TRUE(types.count(lv.type));
    EXPECT_GE(lv.groupCount, 1);
    EXPECT_LE(lv.groupCount, 25);
    EXPECT_FALSE(lv.name.empty());
    EXPECT_LE(lv.name.size(), 34u);
    const int files = alienFiles(lv);
    EXPECT_GE(files, 1);
    for (int j = 0; j < 6; ++j) {
        // Names are packed from the first entry on.
        if (j >= files) {
            EXPECT_TRUE(lv.stems[size_t(j)].empty());
        }
        if (lv.stems[size_t(j)].empty()) continue;
        for (const char* tail : {".tga", "_mask.tga", ".hma"})
            EXPECT_TRUE(pac.contains(lv.stems[size_t(j)] + tail)) << lv.stems[size_t(j)] << tail;
    }
    EXPECT_GE(lv.frames[0], 1);
    EXPECT_LE(lv.frames[0], 7);
    for (int p : lv.memberPoints) EXPECT_TRUE(p > 0 && p <= 50000);
    // Boss levels use their groups and extras in another way and have a test of their own.
    if (lv.type == 4) return;

    // Wanderers: a named kind, a few, and killable.
    int total = 0;
    // Four slots are checked, as many as there are entries in frames, which is indexed by the slot
    // and not by the kind.
    for (int e = 0; e < 4; ++e) {
        const Extra& x = lv.extras[e];
        if (x.count == 0) continue;
        EXPECT_LE(x.count, 4);
        EXPECT_TRUE(x.kind >= 1 && x.kind <= files);
        EXPECT_GT(x.hitPoints, 0);
        EXPECT_LE(lv.frames[e], 7);
        EXPECT_LE(lv.extraPoints[x.kind - 1], 200000);
        total += x.count;
    }
    // Groups that share an id count once. With 11 ids the last check gives 2000 x 2048 x 5 =
    // 20,480,000 and passes; 12 ids would double that to 40,960,000 and fail.
    std::set<int> ids;
    for (size_t g = 0; g < lv.groups.size(); ++g) {
        const Group& gr = lv.groups[g];
        SCOPED_TRACE("group " + std::to_string(g));
        EXPECT_EQ(gr.kind, 0);
        EXPECT_GE(gr.members.size(), 1u);
        EXPECT_TRUE(gr.id >= 0 && gr.id <= 254);
        ids.insert(gr.id);
        total += int(gr.members.size());
        for (const Member& m : gr.members) {
            EXPECT_TRUE(m.kind >= 1 && m.kind <= files);
            EXPECT_GT(m.hitPoints, 0);
            EXPECT_FALSE(m.attack == 0 && m.attackStep == 0) << "a bomb that never dives";
            EXPECT_GT(m.shootRate, 0);
            if (lv.type == 1 || lv.type == 6) {
                // Home places on screen, clear of the ship's row.
                EXPECT_TRUE(m.x + 400 >= 40 && m.x + 400 <= 730) << m.x;
                EXPECT_TRUE(m.y >= 30 && m.y <= 400) << m.y;
            }
        }
        // flyEntry looks for the arrival only when it moves on to a next point, so a path with a
        // single point could never arrive.
        ASSERT_GE(gr.path.size(), 2u);
        const Flown f = flyEntry(gr);
        EXPECT_GT(f.minX, -300);
        EXPECT_LT(f.maxX, 1100);
        EXPECT_GT(f.minY, -300);
        EXPECT_LT(f.maxY, 600) << "an entry flies through the ship's row";
        // They come on screen.
        EXPECT_TRUE(f.maxX > 0 && f.minX < 768 && f.maxY > 0);
        // Type 3 levels may send their aliens across and out again, but then they have to be out
        // of view when they go. In the other types a group that does not reach its place fails.
        if (lv.type == 3) {
            EXPECT_TRUE(f.left || f.arrived);
            if (f.left) {
                EXPECT_TRUE(f.wentOffScreen) << "leaves in sight at " << f.endX << "," << f.endY;
            }
        } else {
            EXPECT_TRUE(f.arrived) << "never arrives";
            EXPECT_TRUE(f.endX > 0 && f.endX < 768 && f.endY > 0 && f.endY < 500)
                << f.endX << "," << f.endY;
        }
    }
    // Room in the table of 150 for the visitors.
    EXPECT_LE(total, 130);
    // The id bonus doubles per completed set: even at x5 it stays far below the score limit.
    EXPECT_LT(2000.0 * std::pow(2.0, double(ids.size())) * 5, 25e6);
}

TEST_F(LevelData, EveryLevelIsPlayable) {
    for (const Level& lv : gCampaign) checkPlayable(lv, gPac);
    for (const Level& lv : gOthers) checkPlayable(lv, gPac);
}

// The boss: in from above to its home, then looping there for ever, always
// on screen, with volleys, aimed shots and points far below the score limit.
TEST_F(LevelData, BossLevelsFlyAndFire) {
    int bosses = 0;
    for (const Level& lv : gCampaign) {
        if (lv.type != 4) continue;
        ++bosses;
        SCOPED_TRACE(lv.file);
        // Groups 0 and 1 are indexed directly from here on, as the way in and the loop.
        ASSERT_GE(lv.groups.size(), 3u);
        EXPECT_EQ(lv.groups[0].kind, 4);
        EXPECT_EQ(lv.groups[1].kind, 5);
        EXPECT_GT(lv.extras[0].hitPoints, 50);
        EXPECT_GT(lv.extras[0].shootRate, 0);
        // Award = points x multiplier x 1000; at x5 far below 250,000,000.
        EXPECT_LE(int64_t(lv.extraPoints[0]) * 5 * 1000, 50000000);
        EXPECT_GT(lv.extraPoints[0], 0);
        int volleys = 0, specials = 0;
        bool fires = false;
        for (const Group& g : lv.groups) {
            if (g.kind == 6) {
                ++volleys;
                ASSERT_FALSE(g.members.empty());
                EXPECT_GT(g.members[0].hitPoints, 0) << "volley speed";
                for (const Member& m : g.members) {
                    // A volley member's place is its direction, so 0,0 would point nowhere, and a
                    // y above 0 points down the screen.
                    EXPECT_TRUE(m.x != 0 || m.y != 0);
                    EXPECT_GT(m.y, 0) << "a volley aimed away from the player";
                }
            }
            specials += g.kind == 7;
        }
        // Command 2 is looked for in the loop only, so shots on the way in would not be enough.
        for (const PathPoint& p : lv.groups[1].path) fires |= p.command == 2;
        EXPECT_GE(volleys, 1);
        EXPECT_GE(specials, 1);
        EXPECT_TRUE(fires);
        EXPECT_EQ(alienFiles(lv), lv.frames[0]) << "one boss frame per named sheet";

        // Fly it: path points as the boss does, home at the end of group 0,
        // the loop of group 1, command 7 easing it home.
        float x = float(lv.groups[0].x - 16 + 400), y = float(lv.groups[0].y - 16);
        // The start is worked out as in flyEntry, but the boss has other rules for its path
        // points, so it is flown separately.
        float vx = float(lv.groups[0].vx) / 256, vy = float(lv.groups[0].vy) / 256;
        float ax = lv.groups[0].path[0].ax, ay = lv.groups[0].path[0].ay, step = 1;
        float homeX = 0, homeY = 0;
        size_t group = 0, index = 0;
        bool returning = false, home = false;
        int loops = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            // Tested before the move and also while easing back, so the whole stay is covered once
            // the home is known.
            if (home) {
                EXPECT_TRUE(x >= 112 && x <= 656) << x;
                EXPECT_TRUE(y >= -20 && y <= 300) << y;
            }
            if (returning) {
                // Each frame takes off 4% of the distance left. From 100 pixels away the boss is
                // within 1 pixel after about 113 frames, and then it is set exactly on its home so
                // that errors do not build up from loop to loop.
                x = homeX + (x - homeX) * 0.96f;
                y = homeY + (y - homeY) * 0.96f;
                if (std::fabs(x - homeX) < 1 && std::fabs(y - homeY) < 1) {
                    returning = false, x = homeX, y = homeY, index = 0, ++loops;
                    vx = float(lv.groups[1].vx) / 256, vy = float(lv.groups[1].vy) / 256;
                    ax = lv.groups[group].path[0].ax, ay = lv.groups[group].path[0].ay;
                }
                // While returning, neither velocity nor step is applied, so step is still 0 when
                // the loop starts again.
                continue;
            }
            x += vx, y += vy, vx += ax, vy += ay, step += 1;
            const std::vector<PathPoint>& path = lv.groups[group].path;
            // After a change of point step restarts at 0 here, not at 1 as in flyEntry, so a
            // duration of 10 then lasts 11 frames. The very first point starts from 1 and lasts
            // 10.
            if (int(step) <= (index < path.size() ? path[index].duration : 0)) continue;
            ++index;
            const PathPoint p = index < path.size() ? path[index] : PathPoint{0, 0, 0, 0};
            // A stop keeps the boss still for this point's duration, and the next point sets it
            // moving again from rest.
            if (p.command == 1) {
                step = 0, vx = vy = ax = ay = 0;
            } else if (p.command == 7) {
                returning = true, vx = std::fabs(vx), vy = std::fabs(vy), ax = ay = 0, step = 0;
            } else if (p.command != 3) {
                ax = p.ax, ay = p.ay, step = 0;
                // A duration of 0 ends the way in, and wherever the boss is at that moment becomes
                // its home. The home is not stored in the file but follows from the path, so
                // editing group 0 also moves the loop.
                if (p.duration == 0 && lv.groups[group].kind == 4) {
                    homeX = x, homeY = y, home = true, group = 1, index = 0;
                    vx = float(lv.groups[1].vx) / 256, vy = float(lv.groups[1].vy) / 256;
                    ax = lv.groups[1].path[0].ax, ay = lv.groups[1].path[0].ay;
                } else if (p.duration == 0 && lv.groups[group].kind == 5) {
                    // The end of the loop without command 7 puts the boss home at once.
                    // Acceleration is left at 0, so the first point of the next round is flown at
                    // constant velocity, while after an easing return that point's acceleration
                    // applies.
                    x = homeX, y = homeY, index = 0, ++loops;
                    vx = float(lv.groups[1].vx) / 256, vy = float(lv.groups[1].vy) / 256,
                    ax = ay = 0;
                }
            }
        }
        EXPECT_TRUE(home) << "never reaches its home";
        EXPECT_GE(loops, 3) << "does not keep looping";
    }
    EXPECT_EQ(bosses, 4);
}

// Every type comes, with a rhythm, and the campaign climbs: more aliens,
// more hit points, more armour, quicker entries and more frequent dives.
TEST_F(LevelData, CampaignClimbs) {
    // Level numbers by type, in rising order because they are added that way. The spacing checks
    // below depend on it.
    std::map<int, std::vector<int>> byType;
    for (int n = 1; n <= 100; ++n) byType[gCampaign[size_t(n - 1)].type].push_back(n);
    for (int t : {1, 2, 3, 4, 6}) EXPECT_FALSE(byType[t].empty()) << "no level of type " << t;
    EXPECT_EQ(byType[4], (std::vector<int>{25, 50, 75, 100}));
    EXPECT_GT(byType[1].size() + byType[6].size(), 60u);
    for (int t : {2, 3}) {
        // Spread over the campaign, never bunched.
        const std::vector<int>& v = byType[t];
        ASSERT_GE(v.size(), 4u) << t;
        for (size_t i = 1; i < v.size(); ++i) EXPECT_LE(v[i] - v[i - 1], 20) << "type " << t;
        EXPECT_LE(v.front(), 15) << t;
    }
    // Sums over the ordinary levels, types 1 and 6, of ten campaign levels; mean() divides them by
    // levels. Hit points and armour are averages per alien and speed is one per group, while
    // members and dives are totals per level.
    struct Decile {
        float members = 0, hitPoints = 0, armour = 0, speed = 0, dives = 0;
        int levels = 0;
    };
    Decile d[10];
    std::set<std::vector<std::pair<int, int>>> layouts;
    bool fromLeft = false, fromRight = false, fromAbove = false;
    for (int n = 1; n <= 100; ++n) {
        const Level& lv = gCampaign[size_t(n - 1)];
        if (lv.type != 1 && lv.type != 6) continue;
        // Levels 1 to 10 fall in slot 0 and 91 to 100 in slot 9.
        Decile& k = d[(n - 1) / 10];
        ++k.levels;
        float members = 0, hp = 0, armour = 0, speed = 0, dives = 0;
        std::vector<std::pair<int, int>> layout;
        for (const Group& g : lv.groups) {
            speed += std::hypot(float(g.vx), float(g.vy)) / 256;
            const float sx = float(g.x - 16 + 400), sy = float(g.y - 16);
            // Start places are sorted by side, and a group counts as coming from above only if it
            // is not already out at the left or right.
            fromLeft |= sx<0, fromRight |= sx> 768, fromAbove |= sy < 0 && sx >= 0 && sx <= 768;
            for (const Member& m : g.members) {
                ++members;
                hp += float(m.hitPoints);
                // A kind above 1 counts as armoured, so this divided by the members is the
                // armoured share.
                armour += m.kind >= 2;
                // A smaller attack value means more frequent dives: 0 adds 0.005 and 300 adds
                // 0.002. The sum runs over all members, so a fuller level also raises it.
                dives += 1.f / float(m.attack + 200);  // the NORMAL shift
                layout.push_back({m.x, m.y});
            }
        }
        // This holds both ways: level 15 may not have a single armoured alien, and from 16 on an
        // ordinary level without one fails.
        EXPECT_EQ(armour > 0, n >= 16) << n << ": armour from level 16 on";
        // Sorting makes two levels with the same places equal even if their members are listed in
        // another order.
        std::sort(layout.begin(), layout.end());
        layouts.insert(layout);
        k.members += members, k.hitPoints += hp / members, k.armour += armour / members;
        k.speed += speed / float(lv.groups.size()), k.dives += dives;
    }
    EXPECT_TRUE(fromLeft && fromRight && fromAbove);
    EXPECT_GE(layouts.size(), 40u) << "formations repeat";
    auto mean = [&](int i, float Decile::*f) { return d[i].*f / float(std::max(d[i].levels, 1)); };
    // Pointers to members let one loop judge the five measures alike. A decile may dip up to 3%
    // below the one before, so a mean of 100 may be followed by 98 but not by 96, and the last
    // must exceed the first by 30%.
    for (float Decile::*f :
         {&Decile::members, &Decile::hitPoints, &Decile::armour, &Decile::speed, &Decile::dives}) {
        for (int i = 1; i < 10; ++i)
            EXPECT_GE(mean(i, f), mean(i - 1, f) * 0.97f) << "decile " << i;
        EXPECT_GT(mean(9, f), mean(0, f) * 1.3f);
    }
}

// ---- attack patterns, flown from formation places ----

struct Dive {
    bool ended = false, left = false;
    float endX = 0, endY = 0, maxY = -1e9f, minX = 1e9f, maxX = -1e9f, minY = 1e9f;
};

// Flies a dive from a given formation place. The pattern holds only velocity and accelerations, so
// another start shifts the same curve without bending it.
Dive flyPattern(const Bytes& b, float x, float y) {
    std::vector<PathPoint> pts(150);
    const int count = at(b, 3036);
    for (int i = 0; i < 150; ++i) {
        const size_t o = 36 + 20 * size_t(i);
        // The loader clears every point from the count on.
        pts[size_t(i)] = i < count ? PathPoint{float(at(b, o)) / 256, float(at(b, o + 4)) / 256,
                                               at(b, o + 8), at(b, o + 16)}
                                   : PathPoint{0, 0, 0, 0};
    }
    Dive d;
    // The starting velocity is stored at offsets 20 and 24 of the header, in 1/256 pixels like the
    // accelerations.
    float vx = float(at(b, 20)) / 256, vy = float(at(b, 24)) / 256, ax = pts[0].ax, ay = pts[0].ay,
          step = 1;
    size_t index = 0;
    for (int frame = 0; frame < 3000 && !d.ended; ++frame) {
        x += vx, y += vy, vx += ax, vy += ay, step += 1;
        d.maxY = std::max(d.maxY, y), d.minY = std::min(d.minY, y);
        d.minX = std::min(d.minX, x), d.maxX = std::max(d.maxX, x);
        if (int(step) <= (index < 150 ? pts[index].duration : 0)) continue;
        ++index;
        const PathPoint p = index < 150 ? pts[index] : PathPoint{0, 0, 0, 0};
        ax = p.ax, ay = p.ay, step = 1;
        // Leaving is only noted here and the flight goes on, unlike in flyEntry, because a dive is
        // over only at a point of duration 0.
        if (p.command == 6) d.left = true;
        if (p.command == 1) vx = vy = ax = ay = 0;
        // The cleared points after the count have duration 0, so a pattern ends by itself once its
        // own points are used up, if that happens within 3000 frames.
        if (p.duration == 0) d.ended = true;
    }
    d.endX = x, d.endY = y;
    return d;
}

TEST_F(LevelData, AttackPatternsEndWhereTheirKindNeeds) {
    std::set<Bytes> distinct;
    int reEnter = 0, back = 0, reachShip = 0;
    for (int n = 1; n <= 50; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "att%03d.swd", n);
        const Bytes b = gPac.read(name);
        SCOPED_TRACE(name);
        // Whole files are compared, so two patterns that differ in a single byte count as
        // distinct.
        distinct.insert(b);
        const int count = at(b, 3036), end = at(b, 32);
        EXPECT_TRUE(count >= 2 && count <= 150) << count;
        EXPECT_TRUE(end == 2 || end == 3) << end;
        reEnter += end == 3, back += end == 2;
        // Measured from one place near the middle of the formation: a dive counts when its lowest
        // point there is below y = 400.
        reachShip += flyPattern(b, 380, 160).maxY > 400;
        // Nine places from side to side and top to bottom of the formation. As the curve only
        // shifts with its start, the outer places are the ones that test the limits.
        for (float sx : {60.f, 380.f, 700.f})
            for (float sy : {40.f, 160.f, 280.f}) {
                const Dive d = flyPattern(b, sx, sy);
                SCOPED_TRACE("from " + std::to_string(int(sx)) + "," + std::to_string(int(sy)));
                EXPECT_TRUE(d.ended);
                EXPECT_FALSE(d.left) << "a dive that leaves the wave";
                EXPECT_GT(d.minX, -250);
                EXPECT_LT(d.maxX, 1050);
                EXPECT_GT(d.minY, -250);
                if (end == 3) {
                    // It re-enters from above: it must have gone out at the bottom, and not too
                    // far to a side (a place off to the side turns it into a wanderer).
                    EXPECT_GT(d.endY, 600);
                    EXPECT_TRUE(d.endX > -100 && d.endX < 900) << d.endX;
                } else {
                    // It eases home from where it ends: on screen, above the ship.
                    EXPECT_TRUE(d.endX > -40 && d.endX < 840 && d.endY > -40 && d.endY < 520)
                        << d.endX << "," << d.endY;
                    EXPECT_LT(d.maxY, 640);
                }
            }
    }
    EXPECT_EQ(distinct.size(), 50u);
    EXPECT_GE(reEnter, 10);
    EXPECT_GE(back, 10);
    EXPECT_GE(reachShip, 40) << "most dives should come down at the player";
}

// The game's own readers take the generated files as this test reads them.
TEST_F(LevelData, TheGameReadsTheSameLevelsAndPatterns) {
    LevelBuffer::CountLevelFiles(gPac);
    EXPECT_EQ(LevelBuffer::timeTrialCount, 10);
    EXPECT_EQ(LevelBuffer::malfunctionCount, 10);
    // Pointers into the fixture's lists, which no longer grow, so they stay valid.
    std::vector<const Level*> all;
    for (const Level& lv : gCampaign) all.push_back(&lv);
    for (const Level& lv : gOthers) all.push_back(&lv);
    for (const Level* lv : all) {
        SCOPED_TRACE(lv->file);
        const Bytes b = gPac.read(lv->file);
        ::Level::parse(b.data(), b.size());
        // The game's Level keeps a single current level that the next parse replaces, so the
        // comparison has to be finished within this round. The leading :: tells it from the struct
        // of the same name in this file.
        const ::Level::Data& c = ::Level::current;
        EXPECT_EQ(c.type, lv->type);
        // The counts are asserted, not just expected, because they bound the loops that index the
        // game's tables.
        ASSERT_EQ(c.groupCount, lv->groupCount);
        EXPECT_EQ(c.extras[0].hitPoints, lv->extras[0].hitPoints);
        // The game keeps the length in byte 0 of the name and the text after it, as in the file.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.name + 1), c.name[0]), lv->name);
        for (size_t g = 0; g < lv->groups.size(); ++g) {
            const Group& mine = lv->groups[g];
            const ::Level::Group& theirs = c.groups[g];
            EXPECT_EQ(theirs.memberCount, int(mine.members.size()));
            // The game's reader has already divided by 256, while the struct here still holds the
            // raw number.
            EXPECT_FLOAT_EQ(theirs.vy, float(mine.vy) / 256);
            EXPECT_EQ(theirs.kind, mine.kind);
            ASSERT_EQ(c.pathLength[g], int(mine.path.size()));
            for (size_t k = 0; k < mine.path.size(); ++k) {
                EXPECT_FLOAT_EQ(c.path[g][k].ax, mine.path[k].ax);
                EXPECT_EQ(c.path[g][k].duration, mine.path[k].duration);
            }
            for (size_t m = 0; m < mine.members.size(); ++m)
                EXPECT_EQ(theirs.members[m].attackChance, mine.members[m].attack);
        }
    }
    Enemies::LoadAttackPatterns(gPac);
    ASSERT_EQ(Enemies::attackPatternCount, 50);
    for (int n = 0; n < 50; ++n) {
        char name[16];
        // File numbers start at 1 and the game's table at 0, so att001.swd is entry 0.
        std::snprintf(name, sizeof name, "att%03d.swd", n + 1);
        const Bytes b = gPac.read(name);
        EXPECT_EQ(Enemies::attackPatterns[n].endKind, at(b, 32)) << name;
        EXPECT_EQ(Enemies::attackPatterns[n].pointCount, at(b, 3036)) << name;
        // Offset 52 is the first point's duration: 36 bytes of header and 16 into the point.
        EXPECT_EQ(Enemies::attackPatterns[n].points[0].duration, at(b, 52)) << name;
    }
}

}  // namespace
