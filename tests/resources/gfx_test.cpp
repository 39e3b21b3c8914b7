// The picture table over a synthetic pack and over the generated one.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "graphics_fixture.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/pac.h"
#include "resources/text.h"
#include "support/log_capture.h"
#include "support/test_support.h"

using namespace GraphicsFixture;

namespace {

// Every row as a small TGA: 8 x 6 except the two font sheets, which are
// large enough for their euro cell.
Entries tablePictures(const std::set<std::string>& leaveOut = {}) {
    Entries e;
    for (const GraphicRow& row : kGraphics) {
        // Leaving a file out of the pack lets a test see how the load behaves when that row is
        // missing.
        if (leaveOut.count(row.file)) continue;
        int w = 8, h = 6;
        if (std::string(row.file) == "abcd_3.tga") {
            w = 624;
            h = 99;
        }
        if (std::string(row.file) == "abcd_2.tga") {
            w = 592;
            h = 158;
        }
        // The contents are TGA even for rows named .jpg or .png.
        e.push_back({row.file, encode(solid(w, h, 40, 80, 120, 255), w, h, Format::Tga)});
    }
    return e;
}

// A temporary pack that lives as long as the test needs it. The directory is declared before the
// archive, so the archive is destroyed first and no longer uses the file when the directory goes.
struct Pack {
    TestSupport::TempDir dir;
    Pac pac;
    explicit Pack(const Entries& entries) {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(writeTarPack(dir.file("k.pac"), entries));
        EXPECT_TRUE(pac.open(dir.file("k.pac")));
    }
};

}  // namespace

// Checks the table itself without loading anything. The set of targets drops duplicates, so two
// rows that write to the same global would bring the count below 108.
TEST(Gfx, TableRowsFollowTheNamingRule) {
    int additive = 0;
    std::set<Graphic**> targets;
    for (const GraphicRow& row : kGraphics) {
        additive += row.additive;
        targets.insert(row.target);
    }
    EXPECT_EQ(additive, 54);
    EXPECT_EQ(targets.size(), 108u);
    struct Named {
        int row;
        const char* file;
        Graphic** target;
        uint8_t additive;
    };
    // Samples from the places where row, file name and global are easiest to confuse. The row is
    // not the flare number: flare21 is row 28, and flare23 follows directly because there is no
    // flare22. flare_2.tga has its own global and is not flare[2].
    const Named named[] = {
        {0, "abcd_3.tga", &Gfx::abcd3, 0},
        {8, "flare1.tga", &Gfx::flare[1], 1},
        {28, "flare21.tga", &Gfx::flare[21], 1},
        {29, "flare23.tga", &Gfx::flare[23], 1},
        {41, "flareplanet.tga", &Gfx::flareplanet, 0},
        {45, "border_easy.jpg", &Gfx::borderEasy, 0},
        {55, "newlogo3_glow_dranvik.tga", &Gfx::newlogo3GlowDranvik, 1},
        {69, "mothership2_mask.png", &Gfx::mothership2Mask, 0},
        {77, "flare_2.tga", &Gfx::flare2Alt, 1},
        {87, "flarebomb3.tga", &Gfx::flarebomb3, 1},
        {89, "korvanth_logo_fightershadow.tga", &Gfx::korvanthLogoFightershadow, 0},
        {103, "shield_new.tga", &Gfx::shieldNew, 1},
        {106, "figterfire2.tga", &Gfx::figterfire2, 0},
        {107, "newscreen.png", &Gfx::newscreen, 0},
    };
    for (const Named& n : named) {
        EXPECT_STREQ(kGraphics[n.row].file, n.file) << n.row;
        EXPECT_EQ(kGraphics[n.row].target, n.target) << n.file;
        EXPECT_EQ(kGraphics[n.row].additive, n.additive) << n.file;
    }
}

// Follows one load, an unload and a second load from another pack. The three masks given are too
// short, too long and exact for a picture of 8 x 6 = 48 pixels.
TEST(Gfx, LoadsEveryRowTheFlareListAndTheMasks) {
    Screen screen;
    Entries entries = tablePictures();
    entries.push_back({"weapons_big.hma", std::vector<uint8_t>(47, 1)});  // one short of 8 x 6
    entries.push_back({"fighter1.hma", std::vector<uint8_t>(60, 2)});     // longer
    entries.push_back({"bonuses.hma", std::vector<uint8_t>(48, 3)});
    Pack pack(entries);
    // Taken before the load, so that only the frames the load itself shows are counted.
    const uint32_t frames = Platform::frameCounter();
    // Must exist before the load, since it collects the draw calls of the loading text.
    Recorder rec;
    ASSERT_TRUE(LoadGraphics(pack.pac));
    for (const GraphicRow& row : kGraphics) {
        ASSERT_NE(*row.target, nullptr) << row.file;
        EXPECT_NE((*row.target)->texture, nullptr) << row.file;
        EXPECT_EQ((*row.target)->alphaMode, row.additive ? Graphic::Additive : Graphic::Normal)
            << row.file;
    }
    // One loading frame, with its two lines of text in colour 2.
    EXPECT_EQ(Platform::frameCounter() - frames, 1u);
    {
        int at270 = 0, at310 = 0;
        // Each character is one draw. The source row of 18 tells the colour, and the target row of
        // 270 or 310 tells which line of text it belongs to.
        for (const auto& c : Recorder::calls()) {
            EXPECT_EQ(c.sy1, 18);
            at270 += c.dy1 == 270;
            at310 += c.dy1 == 310;
        }
        EXPECT_EQ(at270, 19);  // "KORVANTH VERSION 1.35" without its spaces
        EXPECT_EQ(at310, 11);  // "L O A D I N G   D A T A"
    }
    // Numbers without a picture stay null. The flare list closes up by one, so entry 0 is
    // flare[1], and the planet flare takes entry 21, where flare[22] would have been. Entry 34 is
    // the null after the last flare.
    EXPECT_EQ(Gfx::flare[0], nullptr);
    EXPECT_EQ(Gfx::flare[22], nullptr);
    EXPECT_EQ(Gfx::flare[35], nullptr);
    EXPECT_EQ(Gfx::flareTable[0], Gfx::flare[1]);
    EXPECT_EQ(Gfx::flareTable[20], Gfx::flare[21]);
    EXPECT_EQ(Gfx::flareTable[21], Gfx::flareplanet);
    EXPECT_EQ(Gfx::flareTable[22], Gfx::flare[23]);
    EXPECT_EQ(Gfx::flareTable[33], Gfx::flare[34]);
    EXPECT_EQ(Gfx::flareTable[34], nullptr);
    // The euro cell follows the sheets' own cells.
    EXPECT_EQ(EuroSign::mediumCell(), 52);
    EXPECT_EQ(EuroSign::smallCell(), 74);
    EXPECT_EQ(Gfx::abcd3->width, 636);
    EXPECT_EQ(Gfx::abcd2->width, 600);

    ASSERT_NE(Gfx::weaponsHitmask, nullptr);
    ASSERT_EQ(Gfx::weaponsHitmask->size(), 48u);
    // The 47 bytes of the short mask are kept and the missing last one reads 0. The longer mask is
    // cut to 48.
    EXPECT_EQ(Gfx::weaponsHitmask->at(46), 1);
    EXPECT_EQ(Gfx::weaponsHitmask->at(47), 0);
    ASSERT_NE(Gfx::fighter1Hitmask, nullptr);
    EXPECT_EQ(Gfx::fighter1Hitmask->size(), 48u);
    ASSERT_NE(Gfx::bonusesHitmask, nullptr);
    EXPECT_EQ(Gfx::bonusesHitmask->at(0), 3);

    // An edition switch: textures freed, objects kept, new objects loaded.
    Graphic* oldDiv = Gfx::div;
    HitMask* oldMask = Gfx::bonusesHitmask;
    UnloadGraphics();
    EXPECT_EQ(Gfx::div, oldDiv);
    // Unloading frees the texture but leaves the object, so a pointer held elsewhere still leads
    // to valid memory.
    EXPECT_EQ(oldDiv->texture, nullptr);
    Entries without = tablePictures();
    without.push_back({"weapons_big.hma", std::vector<uint8_t>(48, 9)});
    Pack second(without);
    ASSERT_TRUE(LoadGraphics(second.pac));
    EXPECT_NE(Gfx::div, oldDiv);
    EXPECT_EQ(oldDiv->width, 8);  // the retired object is still valid memory
    // The second pack's mask is full length, so its last byte is 9 where the first one was filled
    // up with 0.
    EXPECT_EQ(Gfx::weaponsHitmask->at(47), 9);
    // A mask missing after a switch leaves its global on an empty mask.
    EXPECT_EQ(Gfx::bonusesHitmask, oldMask);
    EXPECT_TRUE(Gfx::bonusesHitmask->empty());
    UnloadGraphics();
}

// The first load gives every global a picture and the mask a value of 5. That makes it visible
// which of them the failed second load has touched.
TEST(Gfx, AMissingRowStopsTheLoadThere) {
    Screen screen;
    Entries full = tablePictures();
    full.push_back({"weapons_big.hma", std::vector<uint8_t>(48, 5)});
    Pack first(full);
    ASSERT_TRUE(LoadGraphics(first.pac));
    Graphic* oldPlaneter = Gfx::planeter;
    Graphic* oldButikk = Gfx::butikk3;
    UnloadGraphics();

    Entries missing = tablePictures({"planeter.tga"});
    // A value other than 5, so a mask loaded from this pack would be noticed.
    missing.push_back({"weapons_big.hma", std::vector<uint8_t>(48, 6)});
    Pack second(missing);
    EXPECT_FALSE(LoadGraphics(second.pac));
    // The failing row's own global becomes null and does not fall back to the retired picture.
    EXPECT_EQ(Gfx::planeter, nullptr);
    ASSERT_NE(Gfx::sverd, nullptr);
    EXPECT_NE(Gfx::sverd->texture, nullptr);  // rows before it loaded
    EXPECT_EQ(Gfx::butikk3, oldButikk);       // rows after it keep the retired picture
    EXPECT_EQ(Gfx::butikk3->texture, nullptr);
    // The masks come after the pictures, so a load that stops at a picture never reaches them and
    // the old contents remain.
    EXPECT_EQ(Gfx::weaponsHitmask->at(0), 5);  // no mask loaded
    (void)oldPlaneter;
    UnloadGraphics();
}

// A mask that is absent is normal for a pack, but one that is present and empty must produce a log
// line.
TEST(Gfx, ADamagedMaskIsReportedAndAMissingOneIsNot) {
    Screen screen;
    Entries entries = tablePictures();
    entries.push_back({"marks.hma", {}});  // in the pack, but nothing to read
    Pack pack(entries);
    std::vector<std::string> lines;
    bool loaded;
    {
        // The capture covers just the load. Its lines are copied out because the object is gone
        // when the checks run.
        TestSupport::LogCapture log;
        loaded = LoadGraphics(pack.pac);
        lines = log.lines;
    }
    ASSERT_TRUE(loaded);
    int maskLines = 0;
    for (const std::string& line : lines) {
        // Other log lines do not matter here; only those naming a mask file are counted.
        if (line.find(".hma") == std::string::npos) continue;
        ++maskLines;
        EXPECT_NE(line.find("marks.hma"), std::string::npos) << line;
    }
    EXPECT_EQ(maskLines, 1);  // the other eleven are simply not in this pack
    UnloadGraphics();
}

// The same load with the generated pack, whose pictures and masks have to fit together by
// themselves.
TEST(Gfx, LoadsTheGeneratedPack) {
    Screen screen;
    Pac pac;
    ASSERT_TRUE(pac.open(TestSupport::gamedataPack()));
    ASSERT_TRUE(LoadGraphics(pac));
    for (const GraphicRow& row : kGraphics) {
        ASSERT_NE(*row.target, nullptr) << row.file;
        EXPECT_GT((*row.target)->width, 0) << row.file;
    }
    // Every fixed mask is there and sized by its picture.
    HitMask* masks[] = {Gfx::weaponsHitmask, Gfx::fighter1Hitmask,  Gfx::fighter2Hitmask,
                        Gfx::bonusesHitmask, Gfx::diamantHitmask,   Gfx::marksHitmask,
                        Gfx::rocketHitmask,  Gfx::moneyshipHitmask, Gfx::moneysucker2Hitmask,
                        Gfx::guardHitmask,   Gfx::meteorsHitmask,   Gfx::diamantbigHitmask};
    // A mask missing from the pack can leave its global on an empty mask, so a pointer that is not
    // null proves too little and the size is checked as well.
    for (HitMask* m : masks) {
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->empty());
    }
    // One byte per pixel of the picture. The cast makes the product a size_t, the type that size()
    // is compared in.
    EXPECT_EQ(Gfx::weaponsHitmask->size(),
              size_t(Gfx::weaponsBig->width) * Gfx::weaponsBig->height);
    EXPECT_GT(EuroSign::mediumCell(), 0);
    EXPECT_GT(EuroSign::smallCell(), 0);
    UnloadGraphics();
}
