// On the frame clock a scripted run is the same run wherever it runs: the
// same script gives the same captures, byte for byte, on an idle machine and
// on one with every core kept busy.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

// The cores this process may run on (a CI machine may pin it to a few).
unsigned ownCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// One busy loop per core for as long as it lives.
class BusyCores {
public:
    BusyCores() {
        const unsigned cores = ownCores();
        for (unsigned i = 0; i < cores; ++i)
            mThreads.emplace_back([this] {
                uint64_t n = 0;
                while (!mStop.load(std::memory_order_relaxed)) n = n * 6364136223846793005ull + 1;
                mSink += n;
            });
    }
    ~BusyCores() {
        mStop = true;
        for (std::thread& t : mThreads) t.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::atomic<uint64_t> mSink{0};
    std::vector<std::thread> mThreads;
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string keys;
    std::vector<int> shots;
};

struct Captures {
    std::string output;
    std::vector<std::vector<uint8_t>> shots;
};

Captures runScript(const Case& c) {
    TempDir work, data;
    std::string shots;
    for (int f : c.shots) shots += (shots.empty() ? "" : ",") + std::to_string(f);
    const std::vector<std::string> env = {"KORVANTH_FRAME_CLOCK=1",
                                          "KORVANTH_MUTE=1",
                                          "KORVANTH_DATA=" + data.path(),
                                          "HOME=" + data.path(),
                                          "KORVANTH_DIR=/nonexistent-korvanth-dir",
                                          "KORVANTH_EDITION=",
                                          "KORVANTH_WAVEPACK=",
                                          "KORVANTH_DEBUG=0",
                                          "KORVANTH_LEVEL=",
                                          "KORVANTH_MOUSE=",
                                          "KORVANTH_KEYS=" + c.keys,
                                          "KORVANTH_SHOTS=" + shots};
    std::vector<std::string> argv = {KORVANTH_BINARY, KORVANTH_GAMEDATA};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The script's quit ends the run; the limit only catches a hang.
    const RunResult r = TestSupport::run(argv, env, work.path(), 240000);
    Captures out;
    out.output = r.output;
    EXPECT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (int f : c.shots) {
        char name[32];
        std::snprintf(name, sizeof name, "shot_%05d.bmp", f);
        out.shots.push_back(TestSupport::readFile(work.file(name)));
    }
    return out;
}

TEST(FrameClockRun, TheSameScriptGivesTheSameCapturesIdleAndWithEveryCoreBusy) {
    // Play: fire tapped and the ship steered in turns through level 1, then
    // the quit dialog's third button. The title: Escape closes the presets
    // offer of a fresh data folder; the title's intro and light play, then
    // Escape asks whether to quit and Return answers YES.
    std::string play = "1-5:9";
    for (int f = 100; f < 900; f += 10)
        play += "," + std::to_string(f) + "-" + std::to_string(f + 4) + ":9";
    for (int f = 200; f < 900; f += 300)
        play += "," + std::to_string(f) + "-" + std::to_string(f + 90) + ":" +
                ((f / 300) % 2 ? "0" : "3");
    play += ",1000-1005:24,1015-1020:2,1030-1035:2,1045-1050:7";
    const Case cases[] = {
        {"play", {"--test"}, play, {60, 500, 900}},
        {"title", {"--prael"}, "1500-1505:24,2300-2305:24,2360-2365:7", {1400, 1700, 2200, 2350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Captures idle = runScript(c);
        Captures busy;
        {
            BusyCores load;
            busy = runScript(c);
        }
        for (size_t i = 0; i < c.shots.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(c.shots[i]));
            ASSERT_GT(idle.shots[i].size(), 800u * 600u) << idle.output;
            EXPECT_TRUE(idle.shots[i] == busy.shots[i]);
        }
    }
}

}  // namespace
