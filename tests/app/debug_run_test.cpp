// Scripted runs of the game binary on the generated install in test and
// debug mode: god mode and level steps by the function keys with fire held,
// and retiring from the game through the quit dialog.
#include "support/bitmap.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

std::vector<std::string> environment(const TempDir& data, const std::string& keys,
                                     const std::string& shots) {
    return {"SDL_VIDEO_DRIVER=offscreen",
            "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",
            "KORVANTH_BACKGROUND=1",
            "KORVANTH_MUTE=1",
            "KORVANTH_DATA=" + data.path(),
            "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",
            "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",
            "KORVANTH_LEVEL=",
            "KORVANTH_MOUSE=",
            "KORVANTH_KEYS=" + keys,
            "KORVANTH_SHOTS=" + shots};
}

// The levels the debug key stepped to, in the order of the log.
std::vector<int> levelSteps(const std::string& out) {
    std::vector<int> levels;
    const std::string mark = "DEBUG : ON TO LEVEL ";
    for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 1))
        levels.push_back(std::atoi(out.c_str() + at + mark.size()));
    return levels;
}

TEST(DebugRun, GodModeAndLevelStepsWithFireHeldThenQuit) {
    TempDir work, data;
    // God mode at once; one level step every 400 frames while firing; then
    // the quit dialog's third button (quit to the system).
    const std::string keys =
        "1-1790:4,60-65:19,600-605:18,1000-1005:18,1400-1405:18,"
        "1800-1805:24,1815-1820:2,1830-1835:2,1845-1850:7";
    RunResult r = TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test", "--debug"},
                                   environment(data, keys, "1350,1750"), work.path(), 240000);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "DEBUG : GOD MODE ON")) << r.output;
    const std::vector<int> steps = levelSteps(r.output);
    ASSERT_GE(steps.size(), 2u) << r.output;
    EXPECT_EQ(steps[0], 2);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);
    for (const char* name : {"shot_01350.bmp", "shot_01750.bmp"}) {
        SCOPED_TRACE(name);
        const TestSupport::Bitmap shot = TestSupport::readBitmap(work.file(name));
        ASSERT_EQ(shot.width, 800) << r.output;
        // Still the game screen with its borders, not the title or game over,
        // and the heads-up display's score and hiscore lines at the top.
        EXPECT_GT(shot.lit(0, 0, 64, 600), 64 * 600 / 20);
        EXPECT_GT(shot.lit(736, 0, 800, 600), 64 * 600 / 20);
        EXPECT_GT(shot.lit(300, 0, 500, 28), 100);
    }
}

TEST(DebugRun, RetireFromTheQuitDialogEndsInGameOver) {
    TempDir work, data;
    // In play on level 1: Escape, then the second button of the quit dialog,
    // chosen once the dialog has slid in and come to rest (frame 360).
    const std::string keys = "300-305:24,315-320:2,370-375:7";
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, environment(data, keys, "360"), work.path(),
        240000, [](const std::string& out) { return has(out, "OPENING SONG hiscore"); });
    ASSERT_FALSE(r.timedOut) << "the game never reached game over\n" << r.output;
    EXPECT_TRUE(has(r.output, "game: mode 0 starts at level 1")) << r.output;
    // Retiring counts the game out; it does not go back to the title first.
    EXPECT_FALSE(has(r.output, "OPENING SONG title")) << r.output;

    // The quit dialog (200 x 140, centred at 300, 230) in its window: the
    // header's gem, the body, the bottom edge and the left bar, and a header
    // spar that leaves the play field to its left visible.
    const TestSupport::Bitmap shot = TestSupport::readBitmap(work.file("shot_00360.bmp"));
    ASSERT_EQ(shot.width, 800) << r.output;
    auto rgb = [&](int x, int y) { return &shot.rgb[3 * (size_t(y) * shot.width + x)]; };
    EXPECT_GT(rgb(287, 189)[2], 180);  // the gem
    EXPECT_GT(rgb(287, 189)[2], rgb(287, 189)[0] + 60);
    EXPECT_GT(rgb(400, 355)[2], rgb(400, 355)[0]);  // the dark blue body
    EXPECT_LT(shot.light(400, 355), 300);
    EXPECT_GT(shot.light(400, 377), 300);  // the bottom edge
    EXPECT_GT(shot.light(274, 330), 250);  // the left bar
    int spar = 0;
    for (int y = 150; y < 195; ++y) spar += shot.light(120, y) > 120;
    EXPECT_GT(spar, 0);
    EXPECT_LT(spar, 10);
}

}  // namespace
