// The generated install against the stand-in site: in the HD edition the
// wave pack screen lists the local packs and the online set and fetches the
// set chosen; a test-mode game with the set asked for plays its levels, and
// its game over writes the set's own hall-of-fame file, not the campaign's.
#include "support/stand_in_site.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

TEST(WavePackRun, TheScreenOffersLocalPacksAndTheOnlineSet) {
    TestSupport::TempDir work, data;
    TestSupport::StandInSite site(
        {"--wavesets", std::string(KORVANTH_GAMEDATA) + "/site/wavesets"});
    ASSERT_TRUE(site.started());
    // Space ends each splash; on the screen (own waves, Iron Tide, Nebula
    // Run, Comet Dance) three rows down and Return.
    const std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen",
        "SDL_RENDER_DRIVER=software",
        "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1",
        "KORVANTH_DATA=" + data.path(),
        "KORVANTH_DIR=/nonexistent-korvanth-dir",
        "KORVANTH_EDITION=",
        "KORVANTH_WAVEPACK=",
        "KORVANTH_SITE_URL=" + site.url(""),
        "KORVANTH_ALLOW_LOOPBACK_HTTP=1",
        "KORVANTH_MUTE=1",
        "KORVANTH_MOUSE=",
        "KORVANTH_SHOTS=",
        "KORVANTH_KEYS=2-3:4,6-7:4,20-21:2,26-27:2,30-31:2,36-37:7"};
    TestSupport::RunResult r =
        TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--hd"}, env, work.path(),
                              120000, [&](const std::string& out) {
                                  return has(out, "wave pack comet-dance laid over the levels");
                              });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(site.count("/api/wavesets.php"), 1);
    EXPECT_EQ(site.count("/wavesets/comet-dance.pac"), 1);
    const std::vector<uint8_t> cfg = TestSupport::readFile(data.file("hd/wavepack.cfg"));
    EXPECT_EQ(std::string(cfg.begin(), cfg.end()), "comet-dance\n");
}

TEST(WavePackRun, AnOnlineSetIsFetchedPlayedAndKeepsItsOwnHallOfFame) {
    TestSupport::TempDir work, data;
    TestSupport::StandInSite site(
        {"--wavesets", std::string(KORVANTH_GAMEDATA) + "/site/wavesets"});
    ASSERT_TRUE(site.started());
    const std::string file = data.file("wavepack_comet-dance.his");
    // Fire (left Ctrl) five times a second for 8 s; Escape, Down, Return
    // retire; Space skips the count and the zoom; A, B and Return enter the name.
    std::string keys;
    for (int f = 30; f < 510; f += 12)
        keys += std::to_string(f) + "-" + std::to_string(f + 5) + ":9,";
    keys += "560-565:24,575-580:2,590-595:7,660-665:4,720-725:4,790-793:25,800-803:26,820-825:7";
    const std::vector<std::string> env = {"SDL_VIDEO_DRIVER=offscreen",
                                          "SDL_RENDER_DRIVER=software",
                                          "SDL_AUDIO_DRIVER=dummy",
                                          "KORVANTH_BACKGROUND=1",
                                          "KORVANTH_DATA=" + data.path(),
                                          "KORVANTH_DIR=/nonexistent-korvanth-dir",
                                          "KORVANTH_EDITION=",
                                          "KORVANTH_WAVEPACK=comet-dance",
                                          "KORVANTH_SITE_URL=" + site.url(""),
                                          "KORVANTH_ALLOW_LOOPBACK_HTTP=1",
                                          "KORVANTH_DEBUG=0",
                                          "KORVANTH_LEVEL=",
                                          "KORVANTH_MOUSE=",
                                          "KORVANTH_SHOTS=",
                                          "KORVANTH_KEYS=" + keys};
    TestSupport::RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, env, work.path(), 240000,
        [&](const std::string& out) {
            return has(out, "hall of fame: no entry") ||
                   (has(out, "hall of fame: player 1 enters") && TestSupport::fileExists(file));
        });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_TRUE(has(r.output, "wave pack comet-dance laid over the levels")) << r.output;
    EXPECT_EQ(site.count("/wavesets/comet-dance.pac"), 1);
    EXPECT_TRUE(TestSupport::fileExists(data.file("wavepacks/comet-dance.pac")));
    EXPECT_TRUE(has(r.output, "hall of fame: player 1 enters")) << "no score to enter\n"
                                                                << r.output;
    EXPECT_TRUE(TestSupport::fileExists(file));
    EXPECT_FALSE(TestSupport::fileExists(data.file("korvanth_132.his")));
}

}  // namespace
