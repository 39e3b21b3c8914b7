// The HD pack: pictures at a larger pixel size keep their logical size, loose
// sounds are found by folder and lower-cased name, and without the pack every
// answer is empty.
#include "content/hd_edition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "resources/graphic.h"
#include "resources/graphics_fixture.h"
#include "resources/pac.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Windows' file system finds a name in any letter case.
#ifdef _WIN32
constexpr bool kNamesKeepCase = false;
#else
// Two checks in the loose sound test depend on this: a file LASER.WAV looked up as laser.wav, and
// a folder music looked up as Music. Where true, both lookups must come back empty.
constexpr bool kNamesKeepCase = true;
#endif
using GraphicsFixture::Format;

// Gives each test its own temporary install with only the base pack in it; a test that wants the
// HD pack calls installHd() itself. Members are destroyed in reverse order, so base goes before
// the folder its pack was opened from.
struct HdEditionTest : ::testing::Test {
    TestSupport::TempDir install;
    GraphicsFixture::Screen screen;
    Pac base;
    void SetUp() override {
        fs::create_directories(install.file("data"));
        // The colours tell the packs apart: the base fighter is red and the HD one green, so a
        // green pixel on the screen can only have come from the HD entry.
        ASSERT_TRUE(GraphicsFixture::writeTarPack(
            install.file("data/korvanth.pac"),
            {{"fighter1.tga",
              GraphicsFixture::encode(GraphicsFixture::solid(40, 27, 200, 0, 0, 255), 40, 27,
                                      Format::Tga)},
             {"div.tga", GraphicsFixture::encode(GraphicsFixture::solid(8, 8, 0, 0, 200, 255), 8, 8,
                                                 Format::Tga)}}));
        ASSERT_TRUE(base.open(install.file("data/korvanth.pac")));
    }
    // The pack given to HdEdition::use outlives the fixture, so it is taken away here, even after
    // a failed assertion. Otherwise the next test in the same process could start with HD active.
    void TearDown() override { HdEdition::use(nullptr, ""); }
    // The HD pack with a fighter twice the base size, an entry that is no
    // picture and an empty one.
    void installHd() {
        // The fighter's entry has mixed case and holds PNG data under a TGA name, so the tests
        // that load it also need a lookup that ignores case and a decoder that goes by the
        // content.
        ASSERT_TRUE(GraphicsFixture::writeTarPack(
            install.file("data/korvanth-hd.pac"),
            {{"Fighter1.TGA",
              GraphicsFixture::encode(GraphicsFixture::solid(80, 54, 0, 200, 0, 255), 80, 54,
                                      Format::Png)},
             {"broken.tga", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'}},
             {"empty.tga", {}}}));
        std::unique_ptr<Pac> hd = HdEdition::openPac(install.path());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(hd, nullptr);
        HdEdition::use(std::move(hd), install.path());
    }
    // Four bytes are enough because soundFile is only asked for a path. Parent folders are made
    // first, so "laser.wav/x" turns laser.wav into a folder.
    void touch(const std::string& relative) {
        fs::create_directories(fs::path(install.file(relative)).parent_path());
        ASSERT_TRUE(TestSupport::writeText(install.file(relative), "RIFF"));
    }
};

TEST_F(HdEditionTest, WithoutTheHdPackEveryAnswerIsEmptyAndPicturesStayAsLoaded) {
    EXPECT_EQ(HdEdition::openPac(install.path()), nullptr);
    // A loose sound that would match is put in place, so the empty answer below shows that loose
    // files count only while the pack is in use.
    touch("data/hd/samples/laser.wav");
    EXPECT_FALSE(HdEdition::active());
    // The -1 shows that a failed lookup leaves both sizes untouched.
    int w = -1, h = -1;
    EXPECT_TRUE(HdEdition::pixels("fighter1.tga", w, h).empty());
    EXPECT_EQ(w, -1);
    EXPECT_TRUE(HdEdition::read("fighter1.tga").empty());
    EXPECT_EQ(HdEdition::soundFile("samples", "laser"), "");
    Graphic g;
    ASSERT_TRUE(g.load(base, "fighter1.tga"));
    EXPECT_EQ(g.scaleX, 1.0f);
    EXPECT_EQ(screen.pixel(0, 0)[0], 0);  // nothing drawn by the load
}

TEST_F(HdEditionTest, AnHdPictureKeepsTheLogicalSizeAndDoublesTheScale) {
    installHd();
    ASSERT_TRUE(HdEdition::active());
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = HdEdition::pixels("fighter1.tga", w, h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 54);
    EXPECT_EQ(rgba.size(), size_t(80 * 54 * 4));
    Graphic g;
    ASSERT_TRUE(g.load(base, "fighter1.tga"));
    EXPECT_EQ(g.width, 40);
    EXPECT_EQ(g.height, 27);
    EXPECT_FLOAT_EQ(g.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(g.scaleY, 2.0f);
    // It draws the HD pixels where the base picture stood.
    screen.clear(0, 0, 0);
    // The 40 by 27 picture at 10,10 covers x 10 to 49 and y 10 to 36. So 49,36 is its last pixel
    // and 51,38 lies outside; drawn at 80 by 54 it would have covered both.
    g.blitAlphaRect(0, 0, 40, 27, 10, 10);
    SDL_FlushRenderer(screen.renderer);
    EXPECT_EQ(screen.pixel(49, 36), (std::vector<int>{0, 200, 0, 255}));
    EXPECT_EQ(screen.pixel(51, 38)[1], 0);
    // A picture without an HD entry is left alone.
    Graphic div;
    ASSERT_TRUE(div.load(base, "div.tga"));
    EXPECT_EQ(div.scaleX, 1.0f);
}

TEST_F(HdEditionTest, AnEntryThatDoesNotDecodeIsLoggedAndAnEmptyOneIsNot) {
    installHd();
    struct Case {
        const char* name;
        size_t lines;
    };
    const Case cases[] = {{"broken.tga", 1}, {"empty.tga", 0}, {"missing.tga", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        int w = -1, h = -1;
        EXPECT_TRUE(HdEdition::pixels(c.name, w, h).empty());
        EXPECT_EQ(w, -1);
        // Stops here on a wrong count, since the next check reads lines[0].
        ASSERT_EQ(log.lines.size(), c.lines);
        if (c.lines) {
            EXPECT_EQ(log.lines[0].rfind("HD edition: could not load broken.tga: ", 0), 0u)
                << log.lines[0];
        }
    }
}

TEST_F(HdEditionTest, LooseSoundsAreWavThenOggAndOnlyFiles) {
    installHd();
    const std::string samples = install.path() + "/data/hd/samples/";
    struct Case {
        const char* name;
        std::vector<std::string> present;
        std::string found;
    };
    const Case cases[] = {
        {"only the ogg", {"laser.ogg"}, samples + "laser.ogg"},
        {"the wav goes first", {"laser.ogg", "laser.wav"}, samples + "laser.wav"},
        {"a folder named laser.wav", {"laser.wav/x", "laser.ogg"}, samples + "laser.ogg"},
        {"an mp3 is no HD sound", {"laser.mp3"}, ""},
        {"the file name in capitals", {"LASER.WAV"}, kNamesKeepCase ? "" : samples + "laser.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leftovers would decide later cases: a laser.wav file from the second would block the
        // folder of that name in the third.
        fs::remove_all(samples);
        for (const std::string& f : c.present) touch("data/hd/samples/" + f);
        EXPECT_EQ(HdEdition::soundFile("samples", "Laser"), c.found);
    }
    // The folder keeps its case; only the name is lower-cased.
    touch("data/hd/music/title.ogg");
    EXPECT_EQ(HdEdition::soundFile("music", "TITLE"), install.path() + "/data/hd/music/title.ogg");
    if (kNamesKeepCase) {
        EXPECT_EQ(HdEdition::soundFile("Music", "title"), "");
    }
}

TEST_F(HdEditionTest, EntriesAreFoundInAnyLetterCase) {
    installHd();
    EXPECT_FALSE(HdEdition::read("FIGHTER1.tga").empty());
    int w = 0, h = 0;
    EXPECT_FALSE(HdEdition::pixels("fighter1.TGA", w, h).empty());
}

}  // namespace
