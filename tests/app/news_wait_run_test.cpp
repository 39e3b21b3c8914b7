// The news check of the real program against a site that takes the request
// and never answers: the player says YES to the start-up question, and while
// the check waits the window goes on drawing the wait screen and taking its
// events, so that a quit ends the game at once.
#include "resources/settings.h"
#include "support/bitmap.h"
#include "support/settings_file.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

// On the frame clock the splash screens, the loading and the question's
// slide take the same frames on every machine: the question is up and still
// by frame kClickAt, and its YES button is at (kYesX, kYesY).
constexpr int kClickAt = 400;
constexpr int kYesX = 230, kYesY = 368;
// Frames of the wait: one soon after the click is let go (the button acts
// then), one half a second later (well inside the client's time-out, which
// would end the wait).
constexpr int kEarly = kClickAt + 12, kLate = kClickAt + 42;

std::string shotName(int frame) {
    char name[32];
    std::snprintf(name, sizeof name, "shot_%05d.bmp", frame);
    return name;
}

std::vector<std::string> environment(const TempDir& data, const std::string& newsUrl) {
    const std::string at = ":" + std::to_string(kYesX) + ":" + std::to_string(kYesY);
    const std::string mouse =
        "0-" + std::to_string(kClickAt - 20) + ":600:20," + std::to_string(kClickAt - 19) + "-" +
        std::to_string(kClickAt - 1) + at + "," + std::to_string(kClickAt) + "-" +
        std::to_string(kClickAt + 5) + at + ":1," + std::to_string(kClickAt + 6) + "-1000000" + at;
    return {"SDL_VIDEO_DRIVER=offscreen",
            "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",
            "KORVANTH_BACKGROUND=1",
            "KORVANTH_FRAME_CLOCK=1",
            "KORVANTH_DATA=" + data.path(),
            "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",
            "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",
            "KORVANTH_LEVEL=",
            "KORVANTH_PROFILE=",
            "KORVANTH_KEYS=",
            "KORVANTH_MOUSE=" + mouse,
            "KORVANTH_NEWS_URL=" + newsUrl,
            "KORVANTH_SHOTS=" + std::to_string(kClickAt - 1) + "," + std::to_string(kEarly) + "," +
                std::to_string(kLate) + "," + std::to_string(kLate + 1)};
}

TEST(NewsWaitRun, AStalledSiteLeavesTheWindowDrawingAndAQuitEndsTheGameDuringTheWait) {
    TestSupport::StandInSite site;
    ASSERT_TRUE(site.started());
    ASSERT_TRUE(site.script("/api/news.php", "", R"([{"hold":true,"status":0}])"));
    TempDir work, data;
    // Eleven games behind the player and the news question not yet
    // answered: the start-up asks it.
    TestSupport::writeSettingsFile(data.path(),
                                   [] { Settings::setInt(Settings::gamesPlayed, 11); });

    // The quit comes once the late frame of the wait was drawn; the number of
    // news requests is taken then.
    int requestsWhenDrawn = -1;
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--prael"},
        environment(data, site.url("/api/news.php")), work.path(), 120000, [&](const std::string&) {
            if (!TestSupport::fileExists(work.file(shotName(kLate + 1)))) return false;
            requestsWhenDrawn = site.count("/api/news.php");
            return true;
        });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The late frame came while the one request was still held, and the game
    // ended before the client gave it up and asked again.
    EXPECT_EQ(requestsWhenDrawn, 1) << r.output;
    EXPECT_EQ(site.count("/api/news.php"), 1) << r.output;

    // Both frames of the wait show the same wait screen.
    const TestSupport::Bitmap question = TestSupport::readBitmap(work.file(shotName(kClickAt - 1)));
    const TestSupport::Bitmap early = TestSupport::readBitmap(work.file(shotName(kEarly)));
    const TestSupport::Bitmap late = TestSupport::readBitmap(work.file(shotName(kLate)));
    ASSERT_EQ(early.width, 800);
    ASSERT_EQ(late.width, 800);
    EXPECT_GT(early.lit(0, 0, 800, 600), 2000);
    EXPECT_TRUE(early.rgb == late.rgb) << "the wait screen changed while it waited";
    EXPECT_FALSE(question.rgb == early.rgb) << "no wait screen after the YES";
}

}  // namespace
