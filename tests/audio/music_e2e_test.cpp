// The game on the generated install: a test-mode run starts the game's own
// music, and SDL's disk audio driver shows that it is heard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/test_support.h"

using namespace TestSupport;

namespace {

constexpr uint64_t kSecondOfOutput = 44100 * 8;  // float stereo at 44100 Hz

// The byte offset of the first sample louder than silence, or -1.
int64_t firstSound(const std::vector<uint8_t>& bytes) {
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        float x = 0;
        std::memcpy(&x, bytes.data() + at, 4);
        if (std::fabs(x) > 0.01f) return int64_t(at);
    }
    return -1;
}

// A test-mode run of the game on the generated install with SDL's disk
// audio driver; the log, and the bytes the driver wrote into raw. The run
// ends once the device has written `seconds` of output after its first
// sound (muted: after its first `seconds`), whatever the start-up took.
RunResult testRun(const TempDir& work, const std::string& raw, bool mute, int seconds) {
    TempDir data, home;
    std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software", "KORVANTH_BACKGROUND=1",
        // The music's place in time is the subject:
        // the game runs in real time, as it plays.
        "KORVANTH_FRAME_CLOCK=0", "SDL_AUDIO_DRIVER=disk", "SDL_AUDIO_DISK_OUTPUT_FILE=" + raw,
        "KORVANTH_DIR=" + std::string(KORVANTH_GAMEDATA), "KORVANTH_DATA=" + data.path(),
        "HOME=" + home.path()};
    if (mute) env.push_back("KORVANTH_MUTE=1");
    int64_t start = mute ? 0 : -1;
    const uint64_t wanted = uint64_t(seconds) * kSecondOfOutput;
    return runUntil({KORVANTH_BINARY, "--test"}, env, work.path(), 240000,
                    [&](const std::string& log) {
                        if (log.find("OPENING SONG korvanth") == std::string::npos) return false;
                        const uint64_t size = fileSize(raw);
                        if (start < 0 && size > 0) start = firstSound(readFile(raw));
                        return start >= 0 && size >= uint64_t(start) + wanted;
                    });
}

}  // namespace

TEST(MusicEndToEnd, TestRunPlaysTheGameMusic) {
    TempDir work;
    std::string raw = work.file("out.raw");
    RunResult r = testRun(work, raw, false, 3);
    ASSERT_FALSE(r.timedOut) << "no sound, or less than 3 s of it\n" << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("OPENING SONG korvanth"), std::string::npos) << r.output;

    // Float stereo at 44100 Hz. From the first sound on, music fills nearly
    // every tenth of a second; a lone sound effect would not.
    std::vector<uint8_t> bytes = readFile(raw);
    std::vector<float> samples(bytes.size() / 4);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    const size_t block = 8820;
    std::vector<float> peaks;
    for (size_t at = 0; at + block <= samples.size(); at += block) {
        float peak = 0;
        for (size_t i = at; i < at + block; ++i) peak = std::fmax(peak, std::fabs(samples[i]));
        peaks.push_back(peak);
    }
    size_t first = 0;
    while (first < peaks.size() && peaks[first] <= 0.01f) ++first;
    ASSERT_GE(peaks.size(), first + 15)
        << "no sound, or less than 1.5 s of it, in " << peaks.size() << " blocks";
    int blocks = 0, loud = 0;
    for (size_t b = first; b < peaks.size(); ++b, ++blocks) loud += peaks[b] > 0.01f;
    EXPECT_GE(loud * 10, blocks * 9) << loud << " of " << blocks << " blocks hold sound";
}

TEST(MusicEndToEnd, MutedRunWritesOnlySilence) {
    TempDir work;
    std::string raw = work.file("out.raw");
    RunResult r = testRun(work, raw, true, 1);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("OPENING SONG korvanth"), std::string::npos) << r.output;
    std::vector<uint8_t> bytes = readFile(raw);
    ASSERT_GT(bytes.size(), 44100u * 8) << "the device ran for less than a second";
    size_t loud = 0;
    for (uint8_t b : bytes) loud += b != 0;
    EXPECT_EQ(loud, 0u);
}
