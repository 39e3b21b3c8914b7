#pragma once
// Small synthetic sound files built by the audio tests: 16-bit PCM WAVs, a
// one-pattern four-channel module, MP3s encoded with the lame command and
// Ogg Vorbis files encoded with oggenc.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace AudioFixtures {

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void putText(std::vector<uint8_t>& b, const char* s) {
    while (*s) b.push_back(static_cast<uint8_t>(*s++));
}

// A WAV of `frames` frames; every channel holds the given 16-bit values in
// turn (a tone when empty).
inline std::vector<uint8_t> wav(int frames, int rate, int channels,
                                std::vector<int16_t> values = {}) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    putText(b, "RIFF");
    put32(b, 36 + dataBytes);
    putText(b, "WAVEfmt ");
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<uint32_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * 2));
    put16(b, static_cast<uint32_t>(channels * 2));
    put16(b, 16);
    putText(b, "data");
    put32(b, dataBytes);
    for (int f = 0; f < frames; ++f) {
        int16_t v = values.empty()
                        ? static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * 440.0 * f / rate))
                        : values[static_cast<size_t>(f) % values.size()];
        for (int c = 0; c < channels; ++c) put16(b, static_cast<uint16_t>(v));
    }
    return b;
}

// A four-channel ProTracker module: one square-wave sample struck on
// channel 1 every fourth row; its pattern breaks after 8 rows (0.96 s) and
// the song plays it 8 times (7.68 s).
inline std::vector<uint8_t> module() {
    std::vector<uint8_t> b;
    putText(b, "korvanth test");
    b.resize(20, 0);  // the title field
    const int sampleWords = 256;
    for (int s = 0; s < 31; ++s) {
        for (int i = 0; i < 22; ++i) b.push_back(0);
        const bool used = s == 0;
        b.push_back(static_cast<uint8_t>((used ? sampleWords : 0) >> 8));  // big-endian words
        b.push_back(static_cast<uint8_t>(used ? sampleWords : 0));
        b.push_back(0);              // finetune
        b.push_back(used ? 64 : 0);  // volume
        b.push_back(0);
        b.push_back(0);  // loop start
        b.push_back(0);
        b.push_back(static_cast<uint8_t>(used ? sampleWords : 1));  // loop length
    }
    b.push_back(8);  // song length
    b.push_back(127);
    for (int i = 0; i < 128; ++i) b.push_back(0);  // every position plays pattern 0
    putText(b, "M.K.");
    for (int row = 0; row < 64; ++row)
        for (int ch = 0; ch < 4; ++ch) {
            if (ch == 0 && row % 4 == 0) {
                const int period = 428;
                b.push_back(static_cast<uint8_t>(period >> 8));
                b.push_back(static_cast<uint8_t>(period & 0xFF));
                b.push_back(0x10);  // sample 1, no effect
                b.push_back(0);
            } else if (ch == 1 && row == 7) {
                b.push_back(0);
                b.push_back(0);
                b.push_back(0x0D);  // pattern break
                b.push_back(0);
            } else {
                for (int i = 0; i < 4; ++i) b.push_back(0);
            }
        }
    for (int i = 0; i < sampleWords * 2; ++i)
        b.push_back(static_cast<uint8_t>((i / 16) % 2 ? 100 : -100));
    return b;
}

// Encodes a WAV to MP3 with lame; empty when lame is missing or fails.
inline std::vector<uint8_t> mp3(const TestSupport::TempDir& dir,
                                const std::vector<uint8_t>& wavBytes, const std::string& stem) {
    const std::string in = dir.file(stem + "_src.wav"), out = dir.file(stem + "_enc.mp3");
    if (!TestSupport::writeFile(in, wavBytes)) return {};
    const TestSupport::RunResult r =
        TestSupport::run({"/usr/bin/lame", "--quiet", "-b", "64", in, out}, {}, dir.path(), 30000);
    if (r.exitCode != 0) return {};
    return TestSupport::readFile(out);
}

// Encodes a WAV to Ogg Vorbis with oggenc; empty when oggenc is missing or fails.
inline std::vector<uint8_t> ogg(const TestSupport::TempDir& dir,
                                const std::vector<uint8_t>& wavBytes, const std::string& stem) {
    const std::string in = dir.file(stem + "_src.wav"), out = dir.file(stem + "_enc.ogg");
    if (!TestSupport::writeFile(in, wavBytes)) return {};
    const TestSupport::RunResult r = TestSupport::run(
        {"/usr/bin/oggenc", "-Q", "-q", "2", "-o", out, in}, {}, dir.path(), 30000);
    if (r.exitCode != 0) return {};
    return TestSupport::readFile(out);
}

}  // namespace AudioFixtures
