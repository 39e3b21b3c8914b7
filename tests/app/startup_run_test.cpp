// Runs of the real game binary under the offscreen video and dummy audio
// drivers, on the generated install folder.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

// The drivers are named here as well as in the test environment, so a run
// never reaches a real display or sound card.
std::vector<std::string> baseEnv(const TempDir& data) {
    return {"SDL_VIDEO_DRIVER=offscreen",
            "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",
            "KORVANTH_BACKGROUND=1",
            "KORVANTH_DATA=" + data.path(),
            "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",
            "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",
            "KORVANTH_KEYS=",
            "KORVANTH_MOUSE=",
            "KORVANTH_SHOTS="};
}

// A copy of the binary in a folder of its own, so the search beside the
// executable finds no install folder.
std::string isolatedBinary(const TempDir& dir) {
    std::string copy = dir.file("korvanth");
    std::filesystem::copy_file(KORVANTH_BINARY, copy);
    return copy;
}

TEST(StartupRun, NoDataPackEndsWithCodeOneAndTheMessage) {
    TempDir work, data, bin, empty;
    RunResult r =
        TestSupport::run({isolatedBinary(bin), empty.path()}, baseEnv(data), work.path(), 20000);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(
        r.output.find("Could not find data/korvanth.pac.\nPass the Korvanth install folder as "
                      "argument or set KORVANTH_DIR."),
        std::string::npos)
        << r.output;
}

TEST(StartupRun, UnreadablePackIsReportedAndEndsWithCodeOne) {
    TempDir work, data, bin, install;
    std::filesystem::create_directories(install.file("data"));
    ASSERT_TRUE(TestSupport::writeText(install.file("data/korvanth.pac"), "not a pack at all"));
    RunResult r =
        TestSupport::run({isolatedBinary(bin), install.path()}, baseEnv(data), work.path(), 20000);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Could not open " + install.path() + "/data/korvanth.pac"),
              std::string::npos)
        << r.output;
}

TEST(StartupRun, TestModeWritesTheNamedCapturesAndEndsOnSigterm) {
    TempDir work, data;
    std::vector<std::string> env = baseEnv(data);
    env.push_back("KORVANTH_SHOTS=3,20,120");
    // The capture of frame 120 shows that the frames named before it are
    // written; SIGTERM then ends the run like a closed window.
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, env, work.path(), 240000,
        [&](const std::string&) { return TestSupport::fileExists(work.file("shot_00120.bmp")); });
    ASSERT_FALSE(r.timedOut) << "frame 120 was never captured\n" << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(TestSupport::fileExists(work.file("shot_00003.bmp"))) << r.output;
    EXPECT_TRUE(TestSupport::fileExists(work.file("shot_00020.bmp"))) << r.output;
    EXPECT_FALSE(TestSupport::fileExists(work.file("shot_00004.bmp")));
}

TEST(StartupRun, TestModeKeepsRunningUntilTerminated) {
    TempDir work, data;
    std::vector<std::string> env = baseEnv(data);
    // Frame 600 is ten seconds of play: a test-mode run that ended by itself
    // before it (its own limit is five minutes) never writes it.
    env.push_back("KORVANTH_SHOTS=600");
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, env, work.path(), 240000,
        [&](const std::string&) { return TestSupport::fileExists(work.file("shot_00600.bmp")); });
    ASSERT_FALSE(r.timedOut) << "frame 600 was never captured\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(StartupRun, ScriptedEscapeOnTheTitleQuitsWithCodeZero) {
    TempDir work, data;
    std::vector<std::string> env = baseEnv(data);
    // After the splash screens, while the emblem still flies in: the first
    // Escape closes the presets dialog of a fresh data folder, the second asks
    // the quit question, and Return answers it with its default, YES. The
    // gaps outlast the title's input block.
    env.push_back("KORVANTH_KEYS=280-285:24,360-365:24,440-1000000:7");
    RunResult r =
        TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"}, env, work.path(), 180000);
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The quit saved the settings into the data folder.
    EXPECT_TRUE(TestSupport::fileExists(data.file("KorVanth.inf"))) << r.output;
}

// The scripts reach the game's own input queries: the scripted mouse moves the
// pointer sprite, scripted F7 takes a screenshot, and scripted Escape and
// Return close the presets dialog and quit as above. The window is 1200x900 (port.cfg), and the
// shot is still 800x600.
TEST(StartupRun, ScriptedMouseAndF7GiveAnOrdinaryShotFromALargeWindow) {
    TempDir work, data;
    ASSERT_TRUE(TestSupport::writeText(data.file("port.cfg"), "display=1200x900\n"));
    std::vector<std::string> env = baseEnv(data);
    env.push_back("KORVANTH_MOUSE=240-1000000:700:20");
    env.push_back("KORVANTH_KEYS=260-270:16,280-285:24,360-365:24,440-1000000:7");
    RunResult r =
        TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"}, env, work.path(), 180000);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::vector<uint8_t> jpeg = TestSupport::readFile(data.file("screenshots/ScreenShot001.jpg"));
    ASSERT_FALSE(jpeg.empty()) << r.output;
    EXPECT_TRUE(TestSupport::readFile(data.file("screenshots/ScreenShot002.jpg")).empty());
    int w = 0, h = 0, n = 0;
    uint8_t* pixels = stbi_load_from_memory(jpeg.data(), int(jpeg.size()), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    // While the emblem flies in, the title draws only stars along its top
    // edge: what shows there is the 40x42 pointer with its top-left corner
    // at the scripted position, far brighter than a patch of star field of
    // its size.
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = pixels + 3 * (y * w + x);
                if (p[0] + p[1] + p[2] > 96) ++count;
            }
        return count;
    };
    const int pointer = lit(700, 20, 740, 62);
    EXPECT_GT(pointer, 40);
    EXPECT_LT(lit(620, 20, 660, 62) * 4, pointer);
    stbi_image_free(pixels);
}

}  // namespace
