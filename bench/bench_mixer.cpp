// CPU time of the mixer: one second of output with all 32 voices busy and a
// module playing, mixed in callback-sized requests. The "core_percent"
// counter is the CPU time per second of audio in percent of one core.
#include <benchmark/benchmark.h>

#include <xmp.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/mix.h"

namespace {

// A four-channel ProTracker module with a note on every channel and row.
std::vector<uint8_t> benchModule() {
    std::vector<uint8_t> b(20, 0);
    const int words = 512;
    for (int s = 0; s < 31; ++s) {
        for (int i = 0; i < 22; ++i) b.push_back(0);
        const bool used = s < 4;
        b.push_back(static_cast<uint8_t>((used ? words : 0) >> 8));
        b.push_back(static_cast<uint8_t>(used ? words : 0));
        b.push_back(0);
        b.push_back(used ? 48 : 0);
        b.push_back(0);
        b.push_back(0);
        b.push_back(static_cast<uint8_t>((used ? words : 1) >> 8));
        b.push_back(static_cast<uint8_t>(used ? words : 1));
    }
    b.push_back(1);
    b.push_back(127);
    for (int i = 0; i < 128; ++i) b.push_back(0);
    for (const char* p = "M.K."; *p; ++p) b.push_back(static_cast<uint8_t>(*p));
    const int periods[4] = {428, 339, 285, 214};
    for (int row = 0; row < 64; ++row)
        for (int ch = 0; ch < 4; ++ch) {
            const int period = periods[(ch + row) % 4];
            b.push_back(static_cast<uint8_t>(period >> 8));
            b.push_back(static_cast<uint8_t>(period & 0xFF));
            b.push_back(static_cast<uint8_t>((ch + 1) << 4));
            b.push_back(0);
        }
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < words * 2; ++i)
            b.push_back(
                static_cast<uint8_t>(static_cast<int8_t>(100 * std::sin(i * (s + 1) * 0.049))));
    return b;
}

void BM_MixOneSecond(benchmark::State& st) {
    auto state = std::make_unique<Audio::MixerState>();
    state->music.xmp = xmp_create_context();
    const std::vector<uint8_t> mod = benchModule();
    if (!Audio::startModule(state->music, mod.data(), mod.size(), "bench")) {
        st.SkipWithError("module did not load");
        return;
    }
    // Four samples at 22050 and 44100 Hz, eight looping voices each, with
    // pans spread and slides running.
    std::vector<std::unique_ptr<Audio::Sample>> samples;
    for (int s = 0; s < 4; ++s) {
        auto sample = std::make_unique<Audio::Sample>();
        sample->rate = s % 2 ? 22050 : 44100;
        sample->maxVoices = 8;
        sample->data.resize(2 * 20000);
        for (size_t i = 0; i < sample->data.size(); ++i)
            sample->data[i] =
                0.3f * std::sin(static_cast<float>(i) * 0.01f * static_cast<float>(s + 1));
        samples.push_back(std::move(sample));
    }
    for (int v = 0; v < Audio::kVoiceCount; ++v) {
        const int voice = Audio::startVoice(*state, samples[static_cast<size_t>(v % 4)].get(), 0.5f,
                                            v % 3 == 0 ? 30000 : 0, (v % 9) / 4.0f - 1.0f, true);
        if (voice < 0) {
            st.SkipWithError("voice not taken");
            return;
        }
        const int handle = Audio::handleOf(*state, voice);
        Audio::slideVolume(*state, handle, 0.2f, 800);
        Audio::slideFrequency(*state, handle, 40000, 500);
    }
    const int request = 1024;  // frames per callback
    for (auto _ : st) {
        int frames = 0;
        while (frames < Audio::kRate) {
            const int n = Audio::kRate - frames < request ? Audio::kRate - frames : request;
            frames += Audio::mix(*state, n * 8);
        }
        benchmark::DoNotOptimize(state->mix.data());
    }
    // One iteration is one second of audio: seconds of CPU time x 100.
    st.counters["core_percent"] = benchmark::Counter(
        0.01, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Audio::releaseMusic(state->music);
}

}  // namespace

BENCHMARK(BM_MixOneSecond)->Unit(benchmark::kMillisecond);
