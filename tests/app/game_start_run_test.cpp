// A test-mode run of the game binary on the generated install: the level
// buffer fills from the pack's level files and the game starts at level 1
// in its get-ready phase with the level music.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

bool has(const std::string& out, const char* text) { return out.find(text) != std::string::npos; }

TEST(GameStartRun, TestModeStartsLevelOneWithTheLevelMusic) {
    TempDir work, data;
    const std::vector<std::string> env = {"SDL_VIDEO_DRIVER=offscreen",
                                          "SDL_RENDER_DRIVER=software",
                                          "SDL_AUDIO_DRIVER=dummy",
                                          "KORVANTH_BACKGROUND=1",
                                          "KORVANTH_DATA=" + data.path(),
                                          "KORVANTH_DIR=/nonexistent-korvanth-dir",
                                          "KORVANTH_EDITION=",
                                          "KORVANTH_WAVEPACK=",
                                          "KORVANTH_DEBUG=0",
                                          "KORVANTH_LEVEL=",
                                          "KORVANTH_KEYS=",
                                          "KORVANTH_MOUSE=",
                                          "KORVANTH_SHOTS=30"};
    // The game start comes after the buffer has filled and asks for its
    // music; frame 30 lies inside the 2 s get ready, after its first frame
    // set the level up.
    RunResult r =
        TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, env, work.path(),
                              240000, [&](const std::string& out) {
                                  return has(out, "game: mode 0 starts at level 1") &&
                                         has(out, "OPENING SONG korvanth") &&
                                         TestSupport::fileExists(work.file("shot_00030.bmp"));
                              });
    ASSERT_FALSE(r.timedOut) << "the game never started\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Every campaign, time-trial and malfunction file the buffer names was
    // in the pack and held bytes.
    EXPECT_FALSE(has(r.output, "is missing or empty")) << r.output;
    EXPECT_FALSE(has(r.output, "OPENING SONG title")) << r.output;
}

}  // namespace
