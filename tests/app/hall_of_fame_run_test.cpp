// A scripted test-mode game on the generated install that is retired through
// the quit dialog: game over plays its song, counts the bonus, takes a typed
// name and writes the hall-of-fame file into the data folder.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

// The score and bonus of player one from the game-over log line; -1 when absent.
long long scoreWithBonus(const std::string& out) {
    size_t at = out.find("game over: player one scores ");
    if (at == std::string::npos) return -1;
    long long score = 0, bonus = 0;
    if (std::sscanf(out.c_str() + at, "game over: player one scores %lld with a bonus of %lld",
                    &score, &bonus) != 2)
        return -1;
    return score + bonus;
}

TEST(HallOfFameRun, RetiredGameCountsItsBonusAndTakesATypedName) {
    TempDir work, data;
    const std::string file = data.file("korvanth_132.his");
    // Fire (left Ctrl) pressed five times a second for 25 s, as a held key
    // fires once; Escape, Down, Return retire; Space skips the count and the
    // GAME OVER zoom; A, B and Return enter the name.
    std::string keys;
    for (int f = 30; f < 1500; f += 12)
        keys += std::to_string(f) + "-" + std::to_string(f + 5) + ":9,";
    keys +=
        "1600-1605:24,1615-1620:2,1630-1635:7,1700-1705:4,1760-1765:4,"
        "1830-1833:25,1840-1843:26,1860-1865:7";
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
                                          "KORVANTH_MOUSE=",
                                          "KORVANTH_SHOTS=",
                                          "KORVANTH_KEYS=" + keys};
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, env, work.path(), 240000,
        [&](const std::string& out) {
            return has(out, "hall of fame: no entry") ||
                   (has(out, "hall of fame: player 1 enters") && TestSupport::fileExists(file));
        });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(has(r.output, "OPENING SONG hiscore")) << r.output;
    long long total = scoreWithBonus(r.output);
    ASSERT_GE(total, 0) << "the bonus was never counted\n" << r.output;
    if (total == 0) {
        EXPECT_FALSE(TestSupport::fileExists(file));
        return;
    }
    // The file is the compressed block; the new entry leads the NORMAL table
    // (test mode plays the default difficulty) with the typed name.
    std::vector<uint8_t> packed = TestSupport::readFile(file);
    std::vector<uint8_t> block(660824 + 1);
    uLongf got = block.size();
    ASSERT_EQ(uncompress(block.data(), &got, packed.data(), packed.size()), Z_OK);
    ASSERT_EQ(got, 660824u);
    EXPECT_EQ(std::string(block.begin(), block.begin() + 4), "KORX");
    const size_t normalRow0 = 8 + 2080;
    EXPECT_EQ(std::string(block.begin() + normalRow0, block.begin() + normalRow0 + 30),
              "AB                            ");
    long long stored = 0;
    for (int i = 7; i >= 0; --i) stored = stored << 8 | block[normalRow0 + 0x28 + i];
    EXPECT_EQ(stored, total);
}

}  // namespace
