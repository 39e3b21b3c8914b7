// The frame driver run headless (offscreen video, software renderer) for a
// number of seconds: KORVANTH_BENCH_SECONDS, default 5. Reports the frame
// intervals (median, p99, max, how many lasted beyond two and beyond five
// periods), the CPU time the game thread spent per frame with pacing (its
// precise sleep spins for the last stretch), and per frame of an unpaced run.
//   korvanth_bench --benchmark_filter=FrameDriver
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/game.h"
#include "app/run_frame.h"
#include "platform/platform.h"

namespace {

constexpr int kUnpacedFrames = 300;

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

// A light screen: a few immediate fills, like a menu over a dark backdrop.
void benchScreen() {
    Platform::drawRect(0, 0, 800, 600, 0.05f, 0.05f, 0.1f, 1);
    for (int i = 0; i < 16; ++i)
        Platform::drawRect(20.0f + 45 * i, 200, 60.0f + 45 * i, 240, 0.8f, 0.4f, 0.1f, 0.7f);
}

double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) return 0;
    size_t i = (size_t)(p * (double)(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

void FrameDriver(benchmark::State& state) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("KORVANTH_BACKGROUND", "1", 0);
    const char* secondsText = std::getenv("KORVANTH_BENCH_SECONDS");
    double seconds = secondsText ? std::atof(secondsText) : 5.0;
    if (seconds <= 0) seconds = 5.0;
    if (!Platform::init()) {
        state.SkipWithError("Platform::init failed");
        return;
    }
    Game::screen = benchScreen;
    const double periodMs = (double)Platform::frameNs() / 1e6;
    std::vector<double> intervals;
    double cpuMs = 0, workMs = 0;
    for (auto _ : state) {
        // Settle the first frames (the first present sets up the surface).
        for (int i = 0; i < 10; ++i) {
            RunFrame();
            Platform::processEvents();
        }
        const uint64_t end = SDL_GetTicksNS() + (uint64_t)(seconds * 1e9);
        const double cpuStart = threadCpuMs();
        uint64_t last = SDL_GetTicksNS();
        while (last < end) {
            RunFrame();
            Platform::processEvents();
            uint64_t now = SDL_GetTicksNS();
            intervals.push_back((double)(now - last) / 1e6);
            last = now;
        }
        cpuMs = threadCpuMs() - cpuStart;
        // The same frames without pacing: what drawing and presenting cost.
        Platform::setMaxFrameRate(0);
        const double workStart = threadCpuMs();
        for (int i = 0; i < kUnpacedFrames; ++i) {
            RunFrame();
            Platform::processEvents();
        }
        workMs = threadCpuMs() - workStart;
        Platform::setMaxFrameRate(60);
    }
    Game::screen = nullptr;
    Platform::shutdown();

    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    size_t beyond2 = 0, beyond5 = 0;
    for (double ms : intervals) {
        if (ms > 2 * periodMs) ++beyond2;
        if (ms > 5 * periodMs) ++beyond5;
    }
    double frames = (double)intervals.size();
    state.counters["frames"] = frames;
    state.counters["median_ms"] = percentile(sorted, 0.5);
    state.counters["p99_ms"] = percentile(sorted, 0.99);
    state.counters["max_ms"] = sorted.empty() ? 0 : sorted.back();
    state.counters["beyond_2_frames"] = (double)beyond2;
    state.counters["beyond_5_frames"] = (double)beyond5;
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpuMs / frames : 0;
    state.counters["work_ms_per_frame"] = workMs / kUnpacedFrames;
}

BENCHMARK(FrameDriver)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
