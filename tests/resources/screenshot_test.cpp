// F7 screenshots and KORVANTH_SHOTS frame captures. Both count frames from the
// start of the process and read their variables once, so each case runs in a
// fresh copy of this test program (the DISABLED_ child cases below), started
// with its own environment and working folder.
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/screenshot.h"

#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::TempDir;

// Lets a child run without a screen, a graphics card or a sound device; software rendering also
// keeps the pixels the cases check independent of the machine's driver.
const std::vector<std::string> kHeadless = {
    "SDL_VIDEO_DRIVER=offscreen",
    "SDL_RENDER_DRIVER=software",
    "SDL_AUDIO_DRIVER=dummy",
    "KORVANTH_BACKGROUND=1",
};

// Runs one child case of this program; its gtest output comes back on failure.
TestSupport::RunResult runChild(const char* name, std::vector<std::string> env,
                                const std::string& workDir) {
    // env is a copy, so adding the shared variables leaves the caller's list as it was.
    env.insert(env.end(), kHeadless.begin(), kHeadless.end());
    return TestSupport::run(TestSupport::ownCase(std::string("ScreenshotChild.") + name), env,
                            workDir, 60000);
}

// File names under `dir`, recursively, sorted.
std::vector<std::string> namesUnder(const std::string& dir) {
    std::vector<std::string> names;
    // With an error code given, a folder that cannot be opened yields an empty list instead of an
    // exception, so the caller's comparison fails with a readable message.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting lets callers compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string pathUnder(const std::string& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.path().filename() == name) return entry.path().string();
    // An empty path makes decode() give a 0 by 0 picture, so a missing file shows as a failed size
    // check.
    return "";
}

// Fills the left 400 of 800 units and leaves the right half alone, so a shot that is shifted or
// badly scaled shows. The key is checked and the pending shot written after the drawing and before
// the flip, while the frame's picture is still in the back buffer.
void frame(float r, float g, float b) {
    Platform::drawRect(0, 0, 400, 600, r, g, b, 1);
    Screenshot::checkKey();
    Screenshot::writePending();
    Platform::flipBackBuffer();
}

void startPlatform(int w, int h) {
    ASSERT_TRUE(Platform::init());
    Platform::setWindowSize(w, h);
    // Window size changes may be asynchronous in SDL; waiting for them and then handling the
    // events lets the first frame already see the new size.
    SDL_SyncWindow(Platform::window());
    Platform::processEvents();
}

// Only the name matters, as it occupies a number; the content is never decoded. The function
// returns void because ASSERT_NE needs that.
void makeFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs("not a picture", f);
    std::fclose(f);
}

// --- child cases -------------------------------------------------------

TEST(ScreenshotChild, DISABLED_F7FromALargeWindow) {
    std::string dir = Screenshot::folder();
    // The parent must set this variable: a std::string cannot be built from a null pointer.
    std::string data = std::getenv("KORVANTH_DATA");
    // rfind from position 0 can only match at the start, so this asks whether the folder lies
    // under the data folder. The next check wants it to end in the 12 characters of
    // "screenshots/".
    ASSERT_EQ(dir.rfind(data, 0), 0u) << dir;
    ASSERT_TRUE(dir.size() > 12 && dir.compare(dir.size() - 12, 12, "screenshots/") == 0) << dir;
    ASSERT_TRUE(SDL_CreateDirectory(dir.c_str()));
    // Taking 001 and 003 leaves a hole at 002, so the two presses must give 002 and then 004.
    makeFile(dir + "ScreenShot001.jpg");
    makeFile(dir + "ScreenShot003.jpg");
    // Larger than 800x600, so the shots must be scaled down to reach the size the parent checks.
    startPlatform(1200, 900);
    for (int i = 0; i < 9; ++i) frame(1, 0, 0);  // F7 held in frames 2-3 and 6
    Platform::shutdown();
}

TEST(ScreenshotChild, DISABLED_AfterNineHundredNinetyNine) {
    std::string dir = Screenshot::folder();
    ASSERT_TRUE(SDL_CreateDirectory(dir.c_str()));
    // Takes 001 to 999, so the next free number needs a fourth digit.
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ScreenShot%03d.jpg", n);
        makeFile(dir + name);
    }
    startPlatform(800, 600);
    // Asks for the shot directly, without a key; the frame that follows gives it a picture and the
    // call that writes it.
    Screenshot::save();
    frame(0, 0, 1);
    Platform::shutdown();
}

TEST(ScreenshotChild, DISABLED_FrameCaptures) {
    startPlatform(800, 600);
    // Each frame has its own green, 0, 30, 60 and so on up to 210, so the captured file tells
    // which frame it came from. Nothing but the flip can trigger the capture here.
    for (int i = 0; i < 8; ++i) {
        Platform::drawRect(0, 0, 800, 600, 0, (float)(i * 30) / 255.0f, 0, 1);
        Platform::flipBackBuffer();
    }
    Platform::shutdown();
}

// --- cases ------------------------------------------------------------------

struct Jpeg {
    int w = 0, h = 0, channels = 0;
    std::vector<uint8_t> rgb;
    // Three bytes per pixel, rows without padding: in an 800 wide picture (100, 300, 0) is byte
    // (300 * 800 + 100) * 3 = 720300. There is no bounds check, so callers assert the size first.
    uint8_t at(int x, int y, int c) const { return rgb[(size_t)(y * w + x) * 3 + (size_t)c]; }
};

Jpeg decode(const std::string& path) {
    Jpeg j;
    // The last argument forces three bytes per pixel in the result, while channels still reports
    // what the file itself holds.
    stbi_uc* pixels = stbi_load(path.c_str(), &j.w, &j.h, &j.channels, 3);
    if (pixels) {
        j.rgb.assign(pixels, pixels + (size_t)j.w * (size_t)j.h * 3);
        stbi_image_free(pixels);
    }
    return j;
}

// Frames 2 and 3 are one long press and frame 6 a second one. Counting held frames instead of
// presses would give three new files.
TEST(Screenshot, F7TakesOneShotPerPressInTheLowestFreeNumberAt800x600) {
    TempDir work, data;
    TestSupport::RunResult r = runChild(
        "DISABLED_F7FromALargeWindow",
        {"KORVANTH_DATA=" + data.path(), "HOME=" + work.path(), "KORVANTH_KEYS=2-3:16,6:16"},
        work.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> expected = {"ScreenShot001.jpg", "ScreenShot002.jpg",
                                         "ScreenShot003.jpg", "ScreenShot004.jpg"};
    // The full list also proves that no further shot was written.
    ASSERT_EQ(namesUnder(data.path()), expected);
    for (const char* name : {"ScreenShot002.jpg", "ScreenShot004.jpg"}) {
        Jpeg j = decode(pathUnder(data.path(), name));
        ASSERT_EQ(j.w, 800) << name;
        ASSERT_EQ(j.h, 600) << name;
        EXPECT_EQ(j.channels, 3) << name;
        // The left half was red, the right half black.
        EXPECT_GT(j.at(100, 300, 0), 230) << name;
        // JPEG is lossy, so the colours are checked with a margin instead of against exactly 255
        // and 0.
        EXPECT_LT(j.at(100, 300, 1), 30) << name;
        EXPECT_LT(j.at(700, 300, 0), 30) << name;
    }
}

TEST(Screenshot, NumberingGoesPastThreeDigits) {
    TempDir work, data;
    TestSupport::RunResult r =
        runChild("DISABLED_AfterNineHundredNinetyNine",
                 {"KORVANTH_DATA=" + data.path(), "HOME=" + work.path()}, work.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Jpeg j = decode(pathUnder(data.path(), "ScreenShot1000.jpg"));
    EXPECT_EQ(j.w, 800);
    EXPECT_EQ(j.h, 600);
}

TEST(FrameCaptures, ShotListNamesFramesCountedFromOne) {
    TempDir work;
    TestSupport::RunResult r =
        runChild("DISABLED_FrameCaptures", {"KORVANTH_SHOTS=0,5"}, work.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Frame 0 does not exist when counting starts at one, so "0,5" gives a single file, in the
    // child's working folder.
    ASSERT_EQ(namesUnder(work.path()), std::vector<std::string>{"shot_00005.bmp"});
    SDL_Surface* shot = SDL_LoadBMP(work.file("shot_00005.bmp").c_str());
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    EXPECT_EQ(shot->w, 800);
    EXPECT_EQ(shot->h, 600);
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    SDL_ReadSurfacePixel(shot, 400, 300, &red, &green, &blue, &alpha);
    // The fifth frame is loop index 4, so its green is 120; BMP is lossless, so the value must
    // match exactly.
    EXPECT_EQ(green, 4 * 30) << "the fifth frame's picture";
    EXPECT_EQ(red, 0);
    SDL_DestroySurface(shot);
}

}  // namespace
