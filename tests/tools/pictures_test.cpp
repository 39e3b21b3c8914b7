// The generated install's pictures: every picture-table row and both splash
// pictures are in the pack and decode with the sizes and cell grids the game
// reads; the hit masks and white silhouettes match their pictures' opaque
// pixels; the font sheets hold a glyph in every mapped cell of every colour
// row; and a second run of the tool paints the same bytes, the editions' too.
#include "resources/gfx.h"
#include "resources/meteor_rocks.h"
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include "resources/image_decode.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string kPack = TestSupport::gamedataPack();

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    uint8_t alpha(int x, int y) const { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
};

bool decode(const std::vector<uint8_t>& bytes, Image& out) {
    return ImageDecode::rgba(bytes.data(), bytes.size(), out.px, out.w, out.h);
}

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(gPac.open(kPack)) << kPack; }
    static Image load(const std::string& name) {
        Image img;
        EXPECT_TRUE(decode(gPac.read(name), img)) << name;
        return img;
    }
    static Pac gPac;
};
Pac Pictures::gPac;

TEST_F(Pictures, EveryTableRowAndSplashDecodes) {
    std::vector<std::string> names;
    for (const GraphicRow& row : kGraphics) names.push_back(row.file);
    names.push_back("divodorozev.jpg");
    names.push_back("splashscreen.jpg");
    for (const std::string& name : names) {
        Image img;
        ASSERT_TRUE(decode(gPac.read(name), img)) << name << ": " << stbi_failure_reason();
        EXPECT_GT(img.w, 0) << name;
        EXPECT_GT(img.h, 0) << name;
    }
}

// Sizes that the drawing code of the game relies on.
TEST_F(Pictures, FixedSizes) {
    struct Size {
        const char* name;
        int w, h;
    };
    const Size kSizes[] = {
        {"abcd_3.tga", 624, 99},
        {"abcd_2.tga", 592, 158},
        {"abcd_4.tga", 352, 24},
        {"endfont.tga", 744, 48},
        {"fighter1.tga", 440, 27},
        {"fighter2.tga", 440, 27},
        {"figterfire2.tga", 160, 25},
        {"weapons_big.tga", 672, 100},
        {"bonuses.tga", 200, 740},
        {"marks.tga", 200, 140},
        {"diamant.tga", 64, 143},
        {"diamantbig.tga", 240, 561},
        {"meteors.png", 624, 717},
        {"meteorbonuses.tga", 384, 370},
        {"meteormeter2.tga", 64, 637},
        {"medaljer.tga", 448, 140},
        {"ranks2.tga", 64, 273},
        {"ranks3.tga", 64, 90},
        {"planeter.tga", 1204, 1408},
        {"mothership2.png", 288, 512},
        {"mothership2_mask.png", 288, 512},
        {"beam.tga", 64, 70},
        {"rocket.tga", 768, 72},
        {"explo.tga", 630, 450},
        {"expl_small.tga", 160, 96},
        {"memoryblocks.tga", 256, 640},
        {"butikk3.png", 800, 564},
        {"newlogo3.tga", 693, 110},
        {"moneyship.tga", 128, 1280},
        {"moneysucker2.tga", 128, 561},
        {"guard.tga", 128, 640},
        {"numbers.tga", 672, 63},
        {"newscreen.png", 700, 600},
        {"div.tga", 256, 336},
        {"border.jpg", 128, 480},
        {"stars1.jpg", 800, 600},
        {"divodorozev.jpg", 800, 600},
        {"splashscreen.jpg", 800, 600},
    };
    for (const Size& s : kSizes) {
        const Image img = load(s.name);
        EXPECT_EQ(img.w, s.w) << s.name;
        EXPECT_EQ(img.h, s.h) << s.name;
    }
}

TEST_F(Pictures, HitMasksMatchOpaquePixels) {
    const char* const kMasked[] = {"weapons_big",  "fighter1", "fighter2", "bonuses",
                                   "diamant",      "marks",    "rocket",   "moneyship",
                                   "moneysucker2", "guard",    "meteors",  "diamantbig"};
    for (const char* stem : kMasked) {
        const std::string picture =
            std::string(stem) + (std::strcmp(stem, "meteors") == 0 ? ".png" : ".tga");
        const Image img = load(picture);
        const std::vector<uint8_t> mask = gPac.read(std::string(stem) + ".hma");
        ASSERT_EQ(mask.size(), size_t(img.w) * size_t(img.h)) << stem;
        size_t solid = 0, wrong = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const bool s = mask[size_t(y) * size_t(img.w) + size_t(x)] != 0;
                solid += s;
                wrong += s != (img.alpha(x, y) >= 128);
            }
        EXPECT_EQ(wrong, 0u) << stem;
        EXPECT_GT(solid, mask.size() / 50) << stem << " has almost nothing solid";
    }
}

TEST_F(Pictures, WhiteSilhouettesFollowTheirPictures) {
    const char* const kPairs[][2] = {{"mothership2.png", "mothership2_mask.png"},
                                     {"moneyship.tga", "moneyship_mask.tga"},
                                     {"moneysucker2.tga", "moneysucker2_mask.tga"},
                                     {"guard.tga", "guardmask.tga"}};
    for (const auto& pair : kPairs) {
        const Image pic = load(pair[0]), mask = load(pair[1]);
        ASSERT_EQ(pic.w, mask.w) << pair[1];
        ASSERT_EQ(pic.h, mask.h) << pair[1];
        size_t wrong = 0;
        for (size_t i = 0; i < pic.px.size(); i += 4) {
            const bool opaque = pic.px[i + 3] >= 128;
            if (opaque != (mask.px[i + 3] >= 128)) ++wrong;
            if (mask.px[i + 3] >= 128 &&
                (mask.px[i] < 250 || mask.px[i + 1] < 250 || mask.px[i + 2] < 250))
                ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << pair[1];
    }
}

// Ink (alpha of at least half) somewhere in the rectangle.
bool hasInk(const Image& img, int x, int y, int w, int h) {
    for (int j = y; j < y + h && j < img.h; ++j)
        for (int i = x; i < x + w && i < img.w; ++i)
            if (img.alpha(i, j) >= 128) return true;
    return false;
}

TEST_F(Pictures, FontSheetsFillEveryMappedCell) {
    // Medium: cells 0..51 but 49 (unmapped), colour rows at y 9c.
    const Image medium = load("abcd_3.tga");
    for (int row = 0; row <= 10; ++row)
        for (int cell = 0; cell <= 51; ++cell) {
            if (cell == 49) continue;
            EXPECT_TRUE(hasInk(medium, cell * 12, row * 9, 12, 9))
                << "medium cell " << cell << " row " << row;
        }
    // Small: cells 0..52 but 44 and 46, colours 1..4 and 5..12.
    const Image small = load("abcd_2.tga");
    const int rows[] = {13, 21, 29, 37, 94, 102, 110, 118, 126, 134, 142, 150};
    for (int y : rows)
        for (int cell = 0; cell <= 52; ++cell) {
            if (cell == 44 || cell == 46) continue;
            EXPECT_TRUE(hasInk(small, cell * 8, y, 8, 8)) << "small cell " << cell << " at y " << y;
        }
    // The 'C' and 'E' columns the euro cell is painted from.
    for (int row = 0; row <= 10; ++row)
        EXPECT_TRUE(hasInk(medium, 168, row * 9, 1, 9)) << "medium E row " << row;
    for (int y : rows) EXPECT_TRUE(hasInk(small, 33, y, 1, 8)) << "small E at y " << y;
}

TEST_F(Pictures, ProportionalGlyphsStayInsideTheirWidths) {
    const int kWidths[74] = {4, 4, 4, 4, 4, 4, 4, 4, 2, 4, 4, 4, 5, 5, 4, 4, 4, 4, 4,
                             5, 4, 5, 5, 5, 5, 5, 4, 3, 3, 3, 3, 3, 3, 3, 2, 2, 3, 1,
                             5, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 3, 3, 3, 3, 3, 3, 3, 3,
                             3, 3, 3, 3, 3, 1, 2, 2, 4, 1, 2, 5, 4, 2, 2, 2, 4};
    const Image small = load("abcd_2.tga");
    for (int y : {78, 86})
        for (int cell = 0; cell < 74; ++cell) {
            EXPECT_TRUE(hasInk(small, cell * 8, y, kWidths[cell], 8))
                << "cell " << cell << " at y " << y;
            for (int j = y; j < y + 8; ++j)
                for (int i = cell * 8 + kWidths[cell]; i < cell * 8 + 8; ++i)
                    EXPECT_EQ(small.alpha(i, j), 0)
                        << "cell " << cell << " spills at x " << i << " y " << j;
        }
    // The big popup digits of the score popups, row 45, 33 high.
    const int kBigX[11] = {326, 35, 54, 88, 121, 157, 191, 224, 258, 291, 361};
    const int kBigW[11] = {33, 16, 33, 32, 35, 33, 32, 33, 32, 33, 7};
    for (int d = 0; d < 11; ++d)
        EXPECT_TRUE(hasInk(small, kBigX[d], 45, kBigW[d], 33)) << "big digit " << d;
}

// Ink pixels (alpha of at least half) in which two cells of a sheet differ.
int inkDifference(const Image& img, int ax, int bx, int y, int w, int h) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = 0; i < w; ++i)
            n += (img.alpha(ax + i, j) >= 128) != (img.alpha(bx + i, j) >= 128);
    return n;
}

// No two characters look alike: a 'J' cut to its stem reads as 'I', a 'Q'
// without its tail as 'O', a comma no taller than a full stop as '.'.
TEST_F(Pictures, FontGlyphsAreTellApart) {
    struct Font {
        const char* sheet;
        const char* cells;  // character of each cell, space for none
        int cellW, cellH, rowY, minDiff;
    };
    const Font kFonts[] = {
        {"abcd_3.tga", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ.,$-=:!*+/#_~ <>", 12, 9, 9, 2},
        {"abcd_2.tga", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,:?!*=$ - +<>_#%", 8, 8, 13, 2},
        {"abcd_2.tga", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?:;*-'()%",
         8, 8, 86, 1},
    };
    for (const Font& f : kFonts) {
        const Image img = load(f.sheet);
        const int n = int(std::strlen(f.cells));
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const char ca = f.cells[a], cb = f.cells[b];
                // Capital I and small l are one bar in a sans face.
                if (ca == ' ' || cb == ' ' || (ca == 'I' && cb == 'l')) continue;
                EXPECT_GE(inkDifference(img, a * f.cellW, b * f.cellW, f.rowY, f.cellW, f.cellH),
                          f.minDiff)
                    << f.sheet << " row " << f.rowY << ": '" << ca << "' and '" << cb
                    << "' look alike";
            }
    }
}

TEST_F(Pictures, SheetCellsTheGameReadsHoldSomething) {
    struct Cell {
        const char* picture;
        int x, y, w, h;
    };
    const Cell kCells[] = {
        {"div.tga", 0, 22, 40, 42},       // pointer
        {"div.tga", 0, 175, 24, 11},      // tooltip plate
        {"div.tga", 0, 160, 48, 15},      // stars
        {"div.tga", 0, 190, 144, 64},     // frame tiles
        {"div.tga", 0, 254, 72, 30},      // buttons
        {"div.tga", 0, 286, 96, 44},      // heading ornaments
        {"butikk3.png", 0, 0, 800, 522},  // shop panel
        {"butikk3.png", 0, 523, 800, 22},
        {"newscreen.png", 173, 82, 504, 498},
        {"planeter.tga", 0, 1280, 128, 128},
        {"planeter.tga", 1152, 0, 52, 52},
        {"memoryblocks.tga", 0, 320, 192, 64},  // cursor frames
        {"meteormeter2.tga", 0, 600, 48, 37},   // markers
    };
    for (const Cell& c : kCells)
        EXPECT_TRUE(hasInk(load(c.picture), c.x, c.y, c.w, c.h))
            << c.picture << " at " << c.x << "," << c.y;
}

// The storm cuts its rocks out of the sheet by the same frames the tool
// paints them by: each lies inside the sheet and holds its stone.
TEST_F(Pictures, EveryRockFrameOfTheStormHoldsItsStone) {
    const Image sheet = load("meteors.png");
    for (int i = 0; i < MeteorRocks::kCount; ++i) {
        const MeteorRocks::Frame& f = MeteorRocks::kFrames[i];
        EXPECT_LE(f.x + f.w, sheet.w) << i;
        EXPECT_LE(f.y + f.h, sheet.h) << i;
        EXPECT_TRUE(hasInk(sheet, f.x, f.y, f.w, f.h)) << i;
    }
}

// The install the tests play on against one written by a second run.
TEST(PicturesGeneration, SameBytesOnEveryRun) {
    const std::string a = KORVANTH_GAMEDATA, b = KORVANTH_GAMEDATA_AGAIN;
    Pac first, second;
    ASSERT_TRUE(first.open(a + "/data/korvanth.pac"));
    ASSERT_TRUE(second.open(b + "/data/korvanth.pac"));
    std::vector<std::string> names;
    for (const GraphicRow& row : kGraphics) names.push_back(row.file);
    for (const char* extra : {"divodorozev.jpg", "splashscreen.jpg", "fighter1.hma", "meteors.hma"})
        names.push_back(extra);
    for (const std::string& name : names) {
        const std::vector<uint8_t> x = first.read(name);
        EXPECT_FALSE(x.empty()) << name;
        EXPECT_TRUE(x == second.read(name)) << name << " differs between runs";
    }
    // The editions' packs, songs and voices too.
    for (const char* file :
         {"data/korvanth-hd.pac", "ostrelle/data/korvanth.pac", "quessa/data/korvanth.pac",
          "ostrelle/data/music/title.mus", "ostrelle/data/music/korvanth.mp3",
          "quessa/data/music/title.mus", "quessa/data/samples/voices/3/welcome.wav",
          "ostrelle/data/samples/voices/3/getready.wav"}) {
        const std::vector<uint8_t> x = TestSupport::readFile(a + "/" + file);
        EXPECT_FALSE(x.empty()) << file;
        EXPECT_TRUE(x == TestSupport::readFile(b + "/" + file)) << file << " differs between runs";
    }
}

}  // namespace
