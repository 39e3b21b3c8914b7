// Two short scripted test-mode games on the generated install, each ended
// with a typed name, against the local stand-in site. The hall of fame holds
// this month's tagged HARD entry above the online table's smallest score (a
// short scripted game scores far less): the first game's name entry sends it
// in the background with a signature the stand-in accepts; with the stand-in
// gone, the second game's submission ends unreachable.
#include "support/stand_in_site.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/online_hof.h"
#include "online/text_tools.h"
#include "records/hiscore.h"
#include "resources/settings.h"

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

void writeHardSettings(const std::string& path) {
    Settings::setDefaults();
    Settings::setInt(Settings::difficulty, 2);
    ASSERT_TRUE(TestSupport::writeFile(
        path, std::vector<uint8_t>(Settings::raw(), Settings::raw() + Settings::kSize)));
}

// A hall of fame whose HARD table holds one entry of this month, tagged as
// the game tags its new entries.
void writeTaggedHallOfFame(const std::string& path) {
    Hiscore::makeEmpty();
    Hiscore::Entry& e = Hiscore::entry(Hiscore::Hard, 0);
    std::memcpy(e.name, "ACE", 3);
    e.score = 150000;
    e.rank = 4;
    e.level = 3;
    e.duration = 1200000000;
    e.shotsFired = 300;
    e.shotsHit = 200;
    SDL_Time ns = 0;
    SDL_DateTime dt{};
    ASSERT_TRUE(SDL_GetCurrentTime(&ns) && SDL_TimeToDateTime(ns, &dt, false));
    const int parts[8] = {dt.year, dt.month,  dt.day_of_week, dt.day,
                          dt.hour, dt.minute, dt.second,      0};
    for (int k = 0; k < 8; ++k) e.recordedAt[k] = uint16_t(parts[k]);
    OnlineHof::signEntry(Hiscore::Hard, e, {});
    ASSERT_NE(e.tag, 0u);
    ASSERT_TRUE(Hiscore::saveTo(path.c_str()));
}

RunResult play(const std::string& data, const std::string& work, const std::string& hofUrl) {
    // Fire five times a second for 5 s; Escape, Down, Return retire; Space
    // skips the count and the GAME OVER zoom; A, B and Return enter the name.
    std::string keys;
    for (int f = 30; f < 330; f += 12)
        keys += std::to_string(f) + "-" + std::to_string(f + 5) + ":9,";
    keys += "400-405:24,415-420:2,430-435:7,500-505:4,560-565:4,630-633:25,640-643:26,660-665:7";
    const std::vector<std::string> env = {"SDL_VIDEO_DRIVER=offscreen",
                                          "SDL_RENDER_DRIVER=software",
                                          "SDL_AUDIO_DRIVER=dummy",
                                          "KORVANTH_BACKGROUND=1",
                                          "KORVANTH_DATA=" + data,
                                          "KORVANTH_DIR=/nonexistent-korvanth-dir",
                                          "KORVANTH_EDITION=",
                                          "KORVANTH_WAVEPACK=",
                                          "KORVANTH_DEBUG=0",
                                          "KORVANTH_LEVEL=",
                                          "KORVANTH_MOUSE=",
                                          "KORVANTH_SHOTS=",
                                          "KORVANTH_KEYS=" + keys,
                                          "KORVANTH_HOF_URL=" + hofUrl};
    return TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, env, work, 120000,
        [](const std::string& out) {
            return has(out, "hall of fame: no entry") ||
                   has(out, "online hall of fame: the background submission ends");
        });
}

TEST(OnlineHofRun, TheNameEntrySendsTheMonthsBestAndAGoneSiteIsReported) {
    TempDir work, data;
    writeHardSettings(data.file("KorVanth.inf"));
    writeTaggedHallOfFame(data.file(Hiscore::kFileName));
    TestSupport::StandInSite site({"--hof-key-file", KORVANTH_HOF_KEY_FILE});
    ASSERT_TRUE(site.started());
    const std::string url = site.url("/api/hof.php");

    RunResult first = play(data.path(), work.path(), url);
    ASSERT_FALSE(first.timedOut) << first.output;
    ASSERT_TRUE(has(first.output, "hall of fame: player 1 enters table 2")) << first.output;
    EXPECT_TRUE(has(first.output, "online hall of fame, table 2, ACE: 201 ")) << first.output;
    EXPECT_TRUE(
        has(first.output, "online hall of fame: the background submission ends with status 2"))
        << first.output;
    const std::string log = site.log();
    EXPECT_EQ(site.count("/api/hof.php"), 1) << log;
    EXPECT_EQ(TextTools::jsonValue(log, "note", 0, log.size()), "signature ok") << log;
    EXPECT_TRUE(has(TextTools::jsonValue(log, "body", 0, log.size()),
                    "{\"v\":1,\"table\":2,\"name\":\"ACE\",\"score\":150000,\"level\":3,\"rank\":4,"
                    "\"duration\":120,"))
        << log;

    site.stop();
    RunResult second = play(data.path(), work.path(), url);
    ASSERT_FALSE(second.timedOut) << second.output;
    EXPECT_TRUE(has(second.output, "online hall of fame, table 2, ACE: 0 ")) << second.output;
    EXPECT_TRUE(
        has(second.output, "online hall of fame: the background submission ends with status 4"))
        << second.output;
}

}  // namespace
