// Auto play started from the title in the real program: the pilot flies a
// game through its first levels, and the quit questions of the game and the
// title end the program, so that a sanitizer build also checks the way out.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

constexpr int kEscape = 24, kReturn = 7, kLShift = 5, kAlt = 77, kF1 = 10;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

std::vector<std::string> environment(const std::string& data, const std::string& keys) {
    return {"SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",     "KORVANTH_BACKGROUND=1",
            "KORVANTH_DATA=" + data,      "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",          "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",           "KORVANTH_LEVEL=",
            "KORVANTH_PROFILE=",          "KORVANTH_SHOTS=",
            "KORVANTH_KEYS=" + keys,      "KORVANTH_MOUSE="};
}

// The levels the game went on to, in the order of the log.
std::vector<int> levelsReached(const std::string& out) {
    std::vector<int> levels;
    const std::string mark = "game: on to level ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
        levels.push_back(std::atoi(out.c_str() + at + mark.size()));
    return levels;
}

TEST(AutoPlayRun, ThePilotFliesThreeLevelsAndTheQuitQuestionsEndTheProgram) {
    TempDir work, data;
    // After the splash screens Escape closes the presets offer of a fresh
    // data folder, and Shift+Alt+F1 starts auto play. Once the pilot has
    // gone on three levels (a warp may skip some), Escape opens the game's
    // quit question and Return answers its default, QUIT CURRENT GAME; on
    // the title Escape asks whether to quit and Return answers YES.
    const std::string onward = ",~game: on to level ";
    const std::string keys =
        "280-283:" + std::to_string(kEscape) + ",360-365:" + std::to_string(kLShift) +
        ",360-365:" + std::to_string(kAlt) + ",360-365:" + std::to_string(kF1) + onward + onward +
        onward + ",60-63:" + std::to_string(kEscape) + ",160-163:" + std::to_string(kReturn) +
        ",~OPENING SONG title,120-123:" + std::to_string(kEscape) +
        ",200-203:" + std::to_string(kReturn);
    RunResult r = TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"},
                                   environment(data.path(), keys), work.path(), 280000);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Auto play plays a normal game or, now and then, a time trial.
    EXPECT_TRUE(has(r.output, "game: mode 0 starts at level 1") ||
                has(r.output, "game: mode 6 starts"))
        << r.output;
    const std::vector<int> levels = levelsReached(r.output);
    ASSERT_GE(levels.size(), 3u) << r.output;
    EXPECT_EQ(levels.size(), 3u) << "the quit question did not end the game at once\n" << r.output;
    for (size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i], levels[i - 1]) << r.output;
    EXPECT_GE(levels.back(), 4) << r.output;
    EXPECT_FALSE(has(r.output, "game over")) << r.output;
    for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer"})
        EXPECT_FALSE(has(r.output, report)) << r.output;
}

}  // namespace
