// The generated install's sound: every effect and voice decodes through SDL's
// WAV reader, the HD edition has each of them again at 44100 Hz, the loops
// join cleanly, both voice packs are complete, every
// music module plays in libxmp and its MP3 holds the same length of audio.
#include "audio/mix.h"
#include "module_writer.h"
#include "synth.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <mpg123.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::readFile;

const std::string kData = std::string(KORVANTH_GAMEDATA) + "/data";

const char* const kEffects[] = {
    "alienshoot1",  "alienshoot2",  "alienshoot3",    "alienshoot4",  "alienshoot5",
    "alienshoot6",  "alienshoot7",  "alienshoot8",    "alienshoot9",  "alienshoot10",
    "alienshoot11", "alienshoot12", "alienshoot12_2", "alienshoot13", "alienshoot14",
    "alienshoot15", "alienshoot16", "alienshoot17",   "alienshoot18", "tast",
    "bell1",        "bell2",        "bell3",          "bigfire",      "bigsmall",
    "hit1",         "hit2",         "hit3",           "hit4",         "click",
    "over",         "foundit",      "bing",           "birth",        "chaching",
    "cash",         "explo1",       "explo2",         "explo3",       "explo4",
    "explo5",       "guit",         "fanfare",        "fanfare1",     "laser1",
    "laser2",       "orkhit",       "shot1",          "shot2",        "waom",
    "wooing",       "waauw",        "zuzk",           "jangle",       "harpgliss1",
    "machine",      "rocket",       "mouww",          "ping",         "warp",
    "warp2",        "warp3",        "wheommm",        "alienattack",  "alienattack2",
    "alienattack3", "alienattack4", "alienattack5",   "meteorpass",   "death",
    "capture",      "slide",        "kanganang",      "jingles",      "hahaha",
    "scopehum",     "shieldhum",    "mother",         "guard",        "boss",
    "mshiphum",     "mothership",   "ping2",          "coin",         "current",
    "rollover",     "buzzer",       "buzzer2",        "moneybomb",    "gembomb",
    "maximize",     "minimize",     "buttonclick",    "zoom",         "metal",
    "sword",        "thump",        "thumpbig",       "swoosh",       "coming",
    "whip",         "falling",      "singleshot"};

// The effects the game plays as loops.
const char* const kLoops[] = {"scopehum", "shieldhum", "mother", "guard", "boss", "mshiphum"};

const char* const kVoiceNames[] = {"bonus",
                                   "doubleshot",
                                   "getready",
                                   "getready2",
                                   "getready3",
                                   "hurryup1",
                                   "hurryup2",
                                   "singleshot",
                                   "sucker",
                                   "sucker2",
                                   "sucker3",
                                   "supertripleshot",
                                   "tripleshot",
                                   "quadshot",
                                   "ensign",
                                   "lieutenant",
                                   "commander",
                                   "captain",
                                   "admiral",
                                   "alright",
                                   "congratulations",
                                   "armour",
                                   "player1",
                                   "player2",
                                   "player",
                                   "players",
                                   "warning",
                                   "warpmalfunction",
                                   "extrabullet",
                                   "extralife",
                                   "extraspeed",
                                   "extratime",
                                   "memorystation",
                                   "meteorstorm",
                                   "oops",
                                   "scoop",
                                   "shield",
                                   "money",
                                   "welcome",
                                   "e",
                                   "x",
                                   "t",
                                   "r",
                                   "a",
                                   "secretfound",
                                   "gameover",
                                   "times2",
                                   "times5",
                                   "perfect",
                                   "goodbye",
                                   "freeze",
                                   "gemdrop",
                                   "autofire",
                                   "drunk",
                                   "mirror",
                                   "shop1",
                                   "shop2",
                                   "shop3",
                                   "shop4",
                                   "shop5",
                                   "one",
                                   "two",
                                   "three",
                                   "four",
                                   "five",
                                   "six",
                                   "seven",
                                   "eight",
                                   "nine",
                                   "ten",
                                   "knight",
                                   "lord",
                                   "overlord",
                                   "grandmaster",
                                   "champion",
                                   "god",
                                   "star",
                                   "stars",
                                   "korvanth",
                                   "Bronze",
                                   "Silver",
                                   "gold",
                                   "ohno",
                                   "bomb",
                                   "rankmarker",
                                   "gotcha",
                                   "speed",
                                   "pluto",
                                   "neptune",
                                   "uranus",
                                   "saturn",
                                   "jupiter",
                                   "mars",
                                   "tellus",
                                   "venus",
                                   "mercury",
                                   "sol",
                                   "ultimaterank",
                                   "rank",
                                   "available",
                                   "planet",
                                   "new",
                                   "youarethe"};

const char* const kSituations[] = {"title",    "korvanth", "timetrial", "boss", "memory", "meteor",
                                   "promoted", "gems",     "hiscore",   "shop", "end"};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(uint8_t(c)));
    return s;
}

struct Pcm {
    bool ok = false;
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
    double seconds() const {
        return channels && rate ? double(samples.size()) / channels / rate : 0;
    }
};

// Reads a WAV the way the game does (SDL) and insists on 16-bit PCM.
Pcm loadWav(const std::string& path) {
    Pcm out;
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return out;
    if (spec.format == SDL_AUDIO_S16LE) {
        out.ok = true;
        out.rate = spec.freq;
        out.channels = spec.channels;
        out.samples.resize(len / 2);
        std::memcpy(out.samples.data(), buf, out.samples.size() * 2);
    }
    SDL_free(buf);
    return out;
}

Pcm decodeMp3(const std::string& path) {
    Pcm out;
    mpg123_handle* h = mpg123_new(nullptr, nullptr);
    if (!h) return out;
    mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open(h, path.c_str()) == MPG123_OK) {
        std::vector<unsigned char> chunk(1 << 16);
        for (;;) {
            size_t done = 0;
            int r = mpg123_read(h, chunk.data(), chunk.size(), &done);
            if (r == MPG123_NEW_FORMAT) {
                mpg123_getformat(h, &rate, &channels, &encoding);
                continue;
            }
            const int16_t* s = reinterpret_cast<const int16_t*>(chunk.data());
            out.samples.insert(out.samples.end(), s, s + done / 2);
            if (r != MPG123_OK) break;
        }
    }
    mpg123_close(h);
    mpg123_delete(h);
    out.ok = encoding == MPG123_ENC_SIGNED_16 && !out.samples.empty();
    out.rate = int(rate);
    out.channels = channels;
    return out;
}

int peakOf(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

double rmsOf(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

int countClipped(const std::vector<int16_t>& s) {
    return int(
        std::count_if(s.begin(), s.end(), [](int16_t v) { return v >= 32767 || v <= -32767; }));
}

TEST(SoundData, EveryEffectIsAnAudible16BitWav) {
    ASSERT_EQ(sizeof(kEffects) / sizeof(kEffects[0]), 103u);
    for (const char* name : kEffects) {
        SCOPED_TRACE(name);
        Pcm w = loadWav(kData + "/samples/" + name + ".wav");
        ASSERT_TRUE(w.ok);
        EXPECT_GT(w.seconds(), 0.015);
        EXPECT_LT(w.seconds(), 2.5);  // effects stay short
        EXPECT_GT(peakOf(w.samples), 8000);
        EXPECT_EQ(countClipped(w.samples), 0);
    }
}

// A mono PCM WAV as the data tool writes it, values scaled to -1..1 by the
// largest code of its bit depth.
struct MonoWav {
    bool ok = false;
    int rate = 0, bits = 0;
    std::vector<int32_t> codes;
    double value(size_t i) const { return double(codes[i]) / double((1 << (bits - 1)) - 1); }
};

MonoWav readMonoWav(const std::vector<uint8_t>& b) {
    MonoWav w;
    auto u16 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const size_t size = u32(at + 4), body = at + 8;
        if (body + size > b.size()) return w;
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
            if (u16(body) != 1 || u16(body + 2) != 1) return w;
            w.rate = int(u32(body + 4));
            w.bits = int(u16(body + 14));
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (w.bits != 16 && w.bits != 24) return w;
            const size_t step = size_t(w.bits / 8);
            for (size_t i = body; i + step <= body + size; i += step) {
                uint32_t v = 0;
                for (size_t k = 0; k < step; ++k) v |= uint32_t(b[i + k]) << (8 * k);
                const int shift = 32 - w.bits;
                w.codes.push_back(int32_t(v << shift) >> shift);
            }
            w.ok = true;
            return w;
        }
        at = body + size + (size & 1);
    }
    return w;
}

constexpr double kPi = 3.14159265358979323846;

// The power spectrum of one Hann window of `size` frames (a power of two)
// from `start` of a sound, bin k at k * rate / size Hz; past the end is
// silence.
std::vector<double> windowPower(const std::vector<double>& x, size_t start, size_t size) {
    std::vector<std::complex<double>> f(size);
    for (size_t i = 0; i < size; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(size));
        f[i] = start + i < x.size() ? x[start + i] * w : 0.0;
    }
    for (size_t i = 1, j = 0; i < size; ++i) {  // in-place radix-2 FFT
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(f[i], f[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> turn = std::polar(1.0, -2 * kPi / double(len));
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= turn) {
                const std::complex<double> u = f[i + k], v = f[i + k + len / 2] * w;
                f[i + k] = u + v;
                f[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<double> power(size / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k) power[k] = std::norm(f[k]);
    return power;
}

// The power spectrum of a sound averaged over Hann windows of `size`
// frames, half a window apart.
std::vector<double> powerSpectrum(const std::vector<double>& x, size_t size) {
    std::vector<double> power(size / 2 + 1, 0.0);
    for (size_t start = 0; start == 0 || start + size <= x.size(); start += size / 2) {
        const std::vector<double> p = windowPower(x, start, size);
        for (size_t k = 0; k < power.size(); ++k) power[k] += p[k];
    }
    return power;
}

struct Band {
    double above;   // share of the energy above 11025 Hz
    double octave;  // the energy's middle below 11 kHz, in octaves above 1 Hz
};

// Windows of 1024 frames at 22050 Hz and 2048 at 44100 Hz: bins of the same width.
Band bandOf(const std::vector<double>& x, int rate) {
    const size_t size = rate > 30000 ? 2048 : 1024;
    const std::vector<double> p = powerSpectrum(x, size);
    double all = 0, above = 0, low = 0, lowOctaves = 0;
    for (size_t k = 1; k < p.size(); ++k) {
        const double hz = double(k) * rate / double(size);
        all += p[k];
        if (hz > 11025) above += p[k];
        if (hz < 11000) {
            low += p[k];
            lowOctaves += p[k] * std::log2(hz);
        }
    }
    return {all > 0 ? above / all : 0, low > 0 ? lowOctaves / low : 0};
}

std::vector<double> valuesOf(const MonoWav& w) {
    std::vector<double> out(w.codes.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = w.value(i);
    return out;
}

// The effects that are noise through and through, and the noisy parts of
// the explosions: at 44100 Hz they gain real brightness above 11 kHz.
const char* const kNoisyEffects[] = {
    "tast",   "hit1",    "hit2",      "hit3",    "hit4",       "click",      "explo1",  "explo2",
    "explo3", "explo4",  "explo5",    "rocket",  "swoosh",     "whip",       "jingles", "current",
    "death",  "bigfire", "moneybomb", "gembomb", "meteorpass", "buttonclick"};

bool isNoisy(const std::string& name) {
    return std::find(std::begin(kNoisyEffects), std::end(kNoisyEffects), name) !=
           std::end(kNoisyEffects);
}

// What "sharper sounds" means for the HD edition: each effect and each voice
// of pack 1 (the one the HD edition speaks with) at 44100 Hz and 24 bits,
// over the same sound below 11 kHz and just as long. The noisy effects gain
// the air above 11 kHz that the base files cannot hold; the voices, spoken
// at the base rate, have no real octave up there and keep it silent, with
// neither hiss nor a mirror image of the speech.
TEST(SoundData, HdEditionSoundsCarryTheOctaveTheBaseFilesCannot) {
    enum class Top { Air, Silent, Own };
    struct Pair {
        std::string base, hd;
        Top top;
    };
    std::vector<Pair> pairs;
    for (const char* name : kEffects)
        pairs.push_back({kData + "/samples/" + name + ".wav",
                         kData + "/hd/samples/" + name + ".wav",
                         isNoisy(name) ? Top::Air : Top::Own});
    for (const char* name : kVoiceNames)
        pairs.push_back({kData + "/samples/voices/1/" + lower(name) + ".wav",
                         kData + "/hd/voices/" + lower(name) + ".wav", Top::Silent});
    for (const auto& [basePath, hdPath, top] : pairs) {
        SCOPED_TRACE(hdPath);
        const std::vector<uint8_t> hdBytes = readFile(hdPath);
        const MonoWav base = readMonoWav(readFile(basePath)), hd = readMonoWav(hdBytes);
        ASSERT_TRUE(base.ok);
        ASSERT_TRUE(hd.ok);
        EXPECT_EQ(base.bits, 16);
        EXPECT_EQ(hd.bits, 24);
        EXPECT_EQ(base.rate, 22050);
        ASSERT_EQ(hd.rate, 44100);
        const double baseSeconds = double(base.codes.size()) / base.rate;
        EXPECT_NEAR(double(hd.codes.size()) / hd.rate, baseSeconds, 0.02 + 0.02 * baseSeconds);
        const Band b = bandOf(valuesOf(base), base.rate), h = bandOf(valuesOf(hd), hd.rate);
        if (top == Top::Air) {
            EXPECT_GT(h.above, 1e-5) << "no air above 11 kHz";  // -50 dB
        }
        if (top == Top::Silent) {
            EXPECT_LT(h.above, 1e-9) << "hiss above 11 kHz";  // -90 dB
        }
        // The same sound below: the middle of its energy there within half
        // an octave (the base rate folds its oscillators' overtones back).
        EXPECT_NEAR(h.octave, b.octave, 0.5)
            << std::exp2(h.octave) << " Hz against " << std::exp2(b.octave);
        // And the game's loader takes it at its own rate.
        std::vector<float> decoded;
        int rate = 0;
        ASSERT_TRUE(Audio::decodeFile(hdPath.c_str(), hdBytes.data(), hdBytes.size(), false,
                                      decoded, rate));
        EXPECT_EQ(rate, 44100);
        EXPECT_EQ(decoded.size(), 2 * hd.codes.size());
    }
}

// The effects that are tones: whistles, zaps, sirens, pings, bells, brass
// and strings, with no noise in them.
const char* const kTonalEffects[] = {
    "alienshoot1",  "alienshoot3",  "alienshoot5",  "alienshoot6",  "alienshoot7",  "alienshoot8",
    "alienshoot11", "alienshoot12", "alienshoot13", "alienshoot14", "alienshoot16", "alienshoot18",
    "bell1",        "bell2",        "bell3",        "bigsmall",     "over",         "foundit",
    "bing",         "fanfare",      "fanfare1",     "laser1",       "laser2",       "waom",
    "wooing",       "waauw",        "harpgliss1",   "mouww",        "ping",         "warp",
    "warp2",        "warp3",        "wheommm",      "alienattack",  "alienattack2", "alienattack3",
    "alienattack4", "alienattack5", "capture",      "slide",        "mothership",   "ping2",
    "coin",         "rollover",     "buzzer",       "buzzer2",      "maximize",     "minimize",
    "coming",       "falling",      "singleshot"};

// Of them, those that hold their notes while they sound, where a short
// window tells a tone's harmonics from what lies between them.
const char* const kHeldTones[] = {"bell1",    "bell2",  "bell3",  "bing",    "ping",
                                  "ping2",    "coin",   "coming", "foundit", "fanfare",
                                  "fanfare1", "buzzer", "buzzer2"};

// Where a tone's energy above 11 kHz lies, as shares of its whole energy,
// from Hann windows of 1024 frames a quarter window apart.
struct TopOctave {
    double beyond = 0;       // above 20.3 kHz, where no harmonic of a tone carried to 20 kHz lies
    double held = 0;         // above 11025 Hz in the windows whose pitch holds
    double onHarmonics = 0;  // of `held`, within reach of a harmonic of the window's notes
};

TopOctave topOctaveOf(const std::vector<double>& x, int rate) {
    constexpr size_t kSize = 1024, kHop = 256;
    const double bin = double(rate) / kSize;
    const size_t split = size_t(11025 / bin);
    std::vector<std::vector<double>> frames;
    for (size_t start = 0; start < x.size(); start += kHop)
        frames.push_back(windowPower(x, start, kSize));
    // A peak's frequency, from a parabola through its bin and the two beside it.
    auto peakHz = [&](const std::vector<double>& p, size_t k) {
        const double l = std::log(p[k - 1] + 1e-300), c = std::log(p[k]),
                     r = std::log(p[k + 1] + 1e-300);
        const double d = (l - r) / (2 * (l - 2 * c + r));
        return (double(k) + (std::isfinite(d) ? d : 0.0)) * bin;
    };
    auto strongest = [&](const std::vector<double>& p) {
        size_t best = 2;
        for (size_t k = 3; k < split; ++k)
            if (p[k] > p[best]) best = k;
        return p[best] > 0 ? peakHz(p, best) : 0.0;
    };
    TopOctave top;
    double total = 0;
    for (size_t j = 0; j < frames.size(); ++j) {
        const std::vector<double>& p = frames[j];
        for (size_t k = 1; k < p.size(); ++k) {
            total += p[k];
            if (double(k) * bin > 20300) top.beyond += p[k];
        }
        if (j == 0 || j + 1 == frames.size()) continue;
        const double before = strongest(frames[j - 1]), after = strongest(frames[j + 1]);
        if (before <= 0 || after <= 0 || std::fabs(std::log(after / before)) > 0.005) continue;
        // The window's notes: its peaks below 11 kHz within 20 dB of the loudest.
        double loudest = 0;
        for (size_t k = 2; k < split; ++k) loudest = std::max(loudest, p[k]);
        std::vector<double> notes;
        for (size_t k = 2; k + 1 < split; ++k)
            if (p[k] > p[k - 1] && p[k] >= p[k + 1] && p[k] > loudest / 100 &&
                double(k) * bin >= 40)
                notes.push_back(peakHz(p, k));
        for (size_t k = split + 1; k < p.size(); ++k) {
            const double hz = double(k) * bin;
            top.held += p[k];
            for (double note : notes) {
                const double n = std::round(hz / note);
                if (n >= 2 && std::fabs(hz - n * note) <= (1.5 + 0.02 * n) * bin) {
                    top.onHarmonics += p[k];
                    break;
                }
            }
        }
    }
    if (top.held > 0) top.onHarmonics /= top.held;
    if (total > 0) top.beyond /= total, top.held /= total;
    return top;
}

// The HD edition's tones are drawn from their harmonics up to 20 kHz: none
// folds back from above the rate's half into a lattice between them (in a
// falling whistle, half of such partials would rise). A folded partial
// lands anywhere, so nothing may lie above 20 kHz; and where a note holds,
// what lies above 11 kHz lies on its harmonics.
TEST(SoundData, HdTonesCarryOnlyTheirOwnHarmonicsAboveElevenKilohertz) {
    constexpr double kNothing = 1e-7;  // 70 dB under the whole sound
    for (const char* name : kTonalEffects) {
        SCOPED_TRACE(name);
        const MonoWav w = readMonoWav(readFile(kData + "/hd/samples/" + name + ".wav"));
        ASSERT_TRUE(w.ok);
        const TopOctave top = topOctaveOf(valuesOf(w), w.rate);
        EXPECT_LT(top.beyond, kNothing);
        const bool held = std::find_if(std::begin(kHeldTones), std::end(kHeldTones),
                                       [&](const char* t) { return std::strcmp(t, name) == 0; }) !=
                          std::end(kHeldTones);
        if (held && top.held > kNothing) {
            EXPECT_GT(top.onHarmonics, 0.9) << top.held;
        }
    }
}

// The left channel of a sample file played once through the mixer at an
// explicit frequency, until its voice ends.
std::vector<double> mixedAt(const std::string& path, int hz) {
    const std::vector<uint8_t> bytes = readFile(path);
    Audio::Sample sample;
    int rate = 0;
    if (!Audio::decodeFile(path.c_str(), bytes.data(), bytes.size(), false, sample.data, rate))
        return {};
    sample.rate = rate;
    auto state = std::make_unique<Audio::MixerState>();
    const int voice = Audio::startVoice(*state, &sample, 1.0f, hz, 0.0f, false);
    std::vector<double> out;
    while (voice >= 0 && state->voices[voice].sample && out.size() < 10u * Audio::kRate) {
        Audio::mix(*state, 1024 * 8);
        for (size_t i = 0; i < state->mix.size(); i += 2) out.push_back(state->mix[i]);
    }
    return out;
}

// The lag in output frames (20 to 1000) at which a sound best matches itself.
int strongestLag(const std::vector<double>& x) {
    int best = 0;
    double bestSum = -1e300;
    const size_t span = std::min<size_t>(x.size(), 8192);
    for (int lag = 20; lag <= 1000; ++lag) {
        double sum = 0;
        for (size_t i = 0; i + size_t(lag) < span; ++i) sum += x[i] * x[i + size_t(lag)];
        if (sum > bestSum) bestSum = sum, best = lag;
    }
    return best;
}

TEST(SoundData, HdEffectsPlayAtThePitchOfTheBaseOnesAtTheGamesFrequencies) {
    // Hums the game plays at frequencies of its own, and pitched one-shots
    // at the frequencies of a slowed and a quickened shot.
    const std::pair<const char*, int> plays[] = {
        {"mshiphum", 40000}, {"boss", 16000},  {"guard", 30000},
        {"ping", 11025},     {"bell1", 33075}, {"alienshoot8", 26000},
    };
    for (const auto& [name, hz] : plays) {
        SCOPED_TRACE(name);
        const std::vector<double> base = mixedAt(kData + "/samples/" + name + ".wav", hz);
        const std::vector<double> hd = mixedAt(kData + "/hd/samples/" + name + ".wav", hz);
        ASSERT_FALSE(base.empty());
        ASSERT_FALSE(hd.empty());
        EXPECT_NEAR(double(hd.size()) / double(base.size()), 1.0, 0.05);
        const int baseLag = strongestLag(base), hdLag = strongestLag(hd);
        EXPECT_NEAR(double(hdLag) / baseLag, 1.0, 0.03) << hdLag << " against " << baseLag;
    }
}

TEST(SoundData, EffectsAreDistinct) {
    // No two effects were made by the same recipe.
    std::vector<std::vector<uint8_t>> seen;
    for (const char* name : kEffects) {
        std::vector<uint8_t> bytes = readFile(kData + "/samples/" + name + ".wav");
        for (const auto& other : seen) EXPECT_NE(bytes, other) << name;
        seen.push_back(std::move(bytes));
    }
}

TEST(SoundData, LoopingEffectsJoinWithoutAClick) {
    for (const char* folder : {"/samples/", "/hd/samples/"})
        for (const char* name : kLoops) {
            SCOPED_TRACE(std::string(folder) + name);
            const MonoWav w = readMonoWav(readFile(kData + folder + name + ".wav"));
            ASSERT_TRUE(w.ok);
            ASSERT_GT(w.codes.size(), 1000u);
            const std::vector<double> x = valuesOf(w);
            double steepest = 0;
            for (size_t i = 1; i < x.size(); ++i)
                steepest = std::max(steepest, std::fabs(x[i] - x[i - 1]));
            EXPECT_LE(std::fabs(x.front() - x.back()), steepest);
            // The level holds to the end: the loop does not fade out.
            const size_t tenth = x.size() / 10;
            auto rms = [&](size_t from) {
                double sum = 0;
                for (size_t i = from; i < from + tenth; ++i) sum += x[i] * x[i];
                return std::sqrt(sum / double(tenth));
            };
            EXPECT_GT(rms(x.size() - tenth), rms(0) * 0.5);
            EXPECT_GT(rms(0), rms(x.size() - tenth) * 0.5);
        }
}

TEST(SoundData, EveryVoicePackSpeaksEveryName) {
    for (int pack : {1, 2, 3}) {
        std::string dir = kData + "/samples/voices/" + std::to_string(pack) + "/";
        SCOPED_TRACE(dir);
        EXPECT_FALSE(readFile(dir + "kv.id").empty());
        for (const char* name : kVoiceNames) {
            SCOPED_TRACE(name);
            Pcm w = loadWav(dir + lower(name) + ".wav");
            ASSERT_TRUE(w.ok);
            EXPECT_GT(w.seconds(), 0.12);
            EXPECT_LT(w.seconds(), 2.0);
            EXPECT_GT(peakOf(w.samples), 16000);
            EXPECT_EQ(countClipped(w.samples), 0);
        }
        // Quitting waits while "goodbye" plays.
        EXPECT_LT(loadWav(dir + "goodbye.wav").seconds(), 1.0);
        // Longer phrases take longer to say: the names were not shuffled.
        EXPECT_GT(loadWav(dir + "warpmalfunction.wav").seconds(),
                  loadWav(dir + "e.wav").seconds() * 2);
    }
    // Three different speakers, also in what the title and the profile
    // screens say.
    for (const char* name : {"getready", "lieutenant", "meteorstorm", "welcome", "goodbye", "rank"})
        for (int other : {2, 3})
            EXPECT_NE(
                readFile(kData + "/samples/voices/1/" + name + ".wav"),
                readFile(kData + "/samples/voices/" + std::to_string(other) + "/" + name + ".wav"))
                << name << " in pack " << other;
}

// The median pitch of a voice pack's speech in Hz: in each 40 ms frame of
// its loud parts, the shortest lag whose autocorrelation comes near the
// strongest one (so that twice the period is not taken for it).
const char* const kPitchNames[] = {"welcome",         "warning",  "extralife",
                                   "congratulations", "getready", "meteorstorm"};

// The pitch of each loud, voiced 40 ms of a sound, in order, found by
// autocorrelation between 60 and 400 Hz.
std::vector<double> pitchTrack(const Pcm& w) {
    std::vector<double> x, pitches;
    for (size_t i = 0; i < w.samples.size(); i += size_t(w.channels)) x.push_back(w.samples[i]);
    // Below 1 kHz only, twice through a one-pole filter: a formant or a
    // ring of the line is not taken for the voice's period.
    const double keep = std::exp(-2 * kPi * 1000.0 / w.rate);
    for (int pass = 0; pass < 2; ++pass) {
        double y = 0;
        for (double& v : x) v = y = v + (y - v) * keep;
    }
    const int frame = w.rate / 25, shortest = w.rate / 400, longest = w.rate / 60;
    const double loud = peakOf(w.samples) * 0.3;
    for (size_t at = 0; at + size_t(frame + longest) < x.size(); at += size_t(frame)) {
        double top = 0, energy = 0;
        for (int i = 0; i < frame; ++i) {
            top = std::max(top, std::fabs(x[at + size_t(i)]));
            energy += x[at + size_t(i)] * x[at + size_t(i)];
        }
        if (top < loud) continue;
        std::vector<double> corr(size_t(longest + 1), 0.0);
        double best = 0;
        for (int lag = shortest; lag <= longest; ++lag) {
            for (int i = 0; i < frame; ++i)
                corr[size_t(lag)] += x[at + size_t(i)] * x[at + size_t(i + lag)];
            best = std::max(best, corr[size_t(lag)]);
        }
        if (best < 0.3 * energy) continue;
        int lag = shortest;
        while (corr[size_t(lag)] < 0.85 * best) ++lag;
        pitches.push_back(double(w.rate) / lag);
    }
    return pitches;
}

// Every pitch of the calls that carry a tune, pooled and sorted.
std::vector<double> packPitches(const std::string& dir) {
    std::vector<double> pitches;
    for (const char* name : kPitchNames) {
        const Pcm w = loadWav(dir + name + ".wav");
        if (!w.ok) continue;
        const std::vector<double> track = pitchTrack(w);
        pitches.insert(pitches.end(), track.begin(), track.end());
    }
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

double medianPitch(const std::string& dir) {
    const std::vector<double> pitches = packPitches(dir);
    return pitches.empty() ? 0 : pitches[pitches.size() / 2];
}

TEST(SoundData, VoicePacksSpeakAtThePitchesOfTheirLabels) {
    const std::string root = KORVANTH_GAMEDATA;
    const double american = medianPitch(kData + "/samples/voices/1/");
    const double british = medianPitch(kData + "/samples/voices/2/");
    const double scottish = medianPitch(kData + "/samples/voices/3/");
    const double ostrel = medianPitch(root + "/ostrelle/data/samples/voices/3/");
    const double quessa = medianPitch(root + "/quessa/data/samples/voices/3/");
    // The labels name two men and a woman.
    EXPECT_LT(american, 150);
    EXPECT_LT(scottish, 150);
    EXPECT_GT(british, 165);
    // Ostrel's leader is nobody else's voice: a sixth or more away in pitch.
    for (double other : {american, british, scottish, quessa})
        EXPECT_GT(std::fabs(std::log(ostrel / other)), std::log(1.2))
            << ostrel << " Hz against " << other << " Hz";
}

// Third-octave bands from 125 Hz to 8 kHz: adds a power spectrum whose bin k
// lies at k * binHz into the bands' power.
constexpr int kBands = 19;
void addThirdOctaves(const std::vector<double>& p, double binHz, std::vector<double>& power) {
    for (size_t k = 1; k < p.size(); ++k) {
        const double band = std::round(3 * std::log2(double(k) * binHz / 125));
        if (band >= 0 && band < kBands) power[size_t(band)] += p[k];
    }
}

// Band powers in dB about their own mean: a sound's colour, not its
// loudness. A band more than `floorDb` below the loudest counts as that
// far down (0 keeps every level), so that silent bands weigh as quiet ones.
std::vector<double> levelsAboutMean(const std::vector<double>& power, double floorDb = 0) {
    std::vector<double> db;
    for (double p : power) db.push_back(10 * std::log10(p));
    const double top = *std::max_element(db.begin(), db.end());
    if (floorDb > 0)
        for (double& d : db) d = std::max(d, top - floorDb);
    double mean = 0;
    for (double d : db) mean += d / double(db.size());
    for (double& d : db) d -= mean;
    return db;
}

// The level of a pack's speech in third-octave bands over every call.
std::vector<double> packSpectrum(const std::string& dir) {
    std::vector<double> power(kBands, 1e-30);
    for (const char* name : kVoiceNames) {
        const Pcm w = loadWav(dir + lower(name) + ".wav");
        if (!w.ok || w.rate != 22050) continue;
        std::vector<double> x;
        for (size_t i = 0; i < w.samples.size(); i += size_t(w.channels))
            x.push_back(w.samples[i] / 32768.0);
        addThirdOctaves(powerSpectrum(x, 1024), 22050.0 / 1024, power);
    }
    return levelsAboutMean(power);
}

double spectrumDistance(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum / double(a.size()));
}

TEST(SoundData, EveryVoicePackCallsOverFiveSemitonesAndSoundsLikeNoOther) {
    const std::string root = KORVANTH_GAMEDATA;
    const std::pair<const char*, std::string> packs[] = {
        {"pack 1", kData + "/samples/voices/1/"},
        {"pack 2", kData + "/samples/voices/2/"},
        {"pack 3", kData + "/samples/voices/3/"},
        {"Ostrel", root + "/ostrelle/data/samples/voices/3/"},
        {"Quessa", root + "/quessa/data/samples/voices/3/"},
    };
    std::vector<std::vector<double>> spectra;
    for (const auto& [label, dir] : packs) {
        SCOPED_TRACE(label);
        // Intonation: the calls span five semitones or more between their
        // low and high tenths.
        const std::vector<double> pitches = packPitches(dir);
        ASSERT_GT(pitches.size(), 20u);
        const double low = pitches[pitches.size() / 10], high = pitches[pitches.size() * 9 / 10];
        EXPECT_GE(12 * std::log2(high / low), 5.0) << low << " to " << high << " Hz";
        spectra.push_back(packSpectrum(dir));
    }
    for (size_t i = 0; i < spectra.size(); ++i)
        for (size_t j = i + 1; j < spectra.size(); ++j)
            EXPECT_GE(spectrumDistance(spectra[i], spectra[j]), 6.0)
                << packs[i].first << " and " << packs[j].first;
}

struct ModuleInfo {
    bool ok = false;
    int channels = 0, instruments = 0, totalMs = 0;
    std::vector<int16_t> start;  // the first seconds, 16-bit stereo 44100 Hz
};

ModuleInfo playModule(const std::vector<uint8_t>& bytes, double seconds) {
    ModuleInfo info;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())) == 0) {
        xmp_module_info mi;
        xmp_get_module_info(ctx, &mi);
        info.channels = mi.mod->chn;
        info.instruments = mi.mod->ins;
        if (xmp_start_player(ctx, 44100, 0) == 0) {
            xmp_frame_info fi;
            xmp_get_frame_info(ctx, &fi);
            info.totalMs = fi.total_time;
            info.start.resize(size_t(seconds * 44100) * 2);
            info.ok = xmp_play_buffer(ctx, info.start.data(), int(info.start.size() * 2), 0) == 0;
            xmp_end_player(ctx);
        }
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return info;
}

TEST(SoundData, EveryMusicSituationHasAModuleAndTheSameMusicAsMp3) {
    for (const char* situation : kSituations) {
        SCOPED_TRACE(situation);
        std::vector<uint8_t> mus = readFile(kData + "/music/" + situation + ".mus");
        ASSERT_FALSE(mus.empty());
        ASSERT_EQ(xmp_test_module_from_memory(mus.data(), long(mus.size()), nullptr), 0);
        ModuleInfo m = playModule(mus, 3.0);
        ASSERT_TRUE(m.ok);
        EXPECT_GE(m.channels, 4);
        EXPECT_GE(m.instruments, 4);
        EXPECT_GE(m.totalMs, 15000);
        EXPECT_LE(m.totalMs, 45000);
        EXPECT_GT(rmsOf(m.start), 800.0);

        Pcm mp3 = decodeMp3(kData + "/music/" + situation + ".mp3");
        ASSERT_TRUE(mp3.ok);
        EXPECT_EQ(mp3.rate, 44100);
        EXPECT_EQ(mp3.channels, 2);
        // One pass of the module, give or take the encoder's frame padding.
        EXPECT_NEAR(mp3.seconds() * 1000.0, double(m.totalMs), 150.0);
        EXPECT_GT(rmsOf(mp3.samples), 1000.0);
        EXPECT_LT(countClipped(mp3.samples), 10);
        // Silence nowhere for long: every second holds sound.
        size_t second = 44100 * 2;
        for (size_t at = 0; at + second <= mp3.samples.size(); at += second) {
            std::vector<int16_t> part(mp3.samples.begin() + long(at),
                                      mp3.samples.begin() + long(at + second));
            EXPECT_GT(rmsOf(part), 300.0) << "second " << at / second;
        }
    }
    EXPECT_FALSE(TestSupport::fileExists(kData + "/divodorozev_new.jpg"));
}

// An instrument of a module as a player hears it: its sample, its loop and
// the rate that plays the sample at C-4.
struct ModuleInstrument {
    std::string name;
    std::vector<double> samples;
    bool looped = false;
    int loopStart = 0, loopEnd = 0;
    double playRate = 0;
};

std::vector<ModuleInstrument> moduleInstruments(const std::vector<uint8_t>& bytes) {
    std::vector<ModuleInstrument> out;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, bytes.data(), long(bytes.size())) == 0) {
        xmp_module_info mi;
        xmp_get_module_info(ctx, &mi);
        const xmp_module* m = mi.mod;
        for (int i = 0; i < m->ins; ++i) {
            ModuleInstrument one;
            one.name = m->xxi[i].name;
            if (m->xxi[i].nsm > 0) {
                const xmp_subinstrument& sub = m->xxi[i].sub[0];
                const xmp_sample& s = m->xxs[sub.sid];
                const auto* data = reinterpret_cast<const int16_t*>(s.data);
                if (s.flg & XMP_SAMPLE_16BIT)
                    for (int j = 0; j < s.len; ++j) one.samples.push_back(data[j] / 32768.0);
                one.looped = (s.flg & XMP_SAMPLE_LOOP) != 0;
                one.loopStart = s.lps;
                one.loopEnd = s.lpe;
                one.playRate = 8363.0 * std::pow(2.0, (sub.xpo + sub.fin / 128.0) / 12);
            }
            out.push_back(std::move(one));
        }
        xmp_release_module(ctx);
    }
    xmp_free_context(ctx);
    return out;
}

// An instrument's colour as its C-4 sounds, bands 60 dB under the loudest
// counted as that quiet.
std::vector<double> instrumentSpectrum(const ModuleInstrument& in) {
    std::vector<double> power(kBands, 1e-30);
    addThirdOctaves(powerSpectrum(in.samples, 4096), in.playRate / 4096, power);
    return levelsAboutMean(power, 60);
}

// A song's long-term colour over one whole pass.
std::vector<double> songSpectrum(const std::vector<uint8_t>& mus) {
    const ModuleInfo m = playModule(mus, double(playModule(mus, 0.1).totalMs) / 1000);
    std::vector<double> x;
    for (size_t i = 0; i + 1 < m.start.size(); i += 2)
        x.push_back((m.start[i] + m.start[i + 1]) / 65536.0);
    std::vector<double> power(kBands, 1e-30);
    addThirdOctaves(powerSpectrum(x, 4096), 44100.0 / 4096, power);
    return levelsAboutMean(power);
}

TEST(SoundData, FanBandsPlayInstrumentsOfTheirOwnColour) {
    const std::string root = KORVANTH_GAMEDATA;
    const std::pair<const char*, std::string> bands[] = {
        {"base", kData}, {"Ostrel", root + "/ostrelle/data"}, {"Quessa", root + "/quessa/data"}};
    std::vector<std::vector<ModuleInstrument>> kits;
    std::vector<std::vector<double>> songs;
    for (const auto& band : bands) {
        const std::vector<uint8_t> mus = readFile(band.second + "/music/korvanth.mus");
        kits.push_back(moduleInstruments(mus));
        songs.push_back(songSpectrum(mus));
    }
    const std::vector<ModuleInstrument>& base = kits[0];
    ASSERT_EQ(base.size(), 13u);
    for (size_t f = 1; f < kits.size(); ++f) {
        SCOPED_TRACE(bands[f].first);
        ASSERT_EQ(kits[f].size(), base.size());
        // The roles, lengths, loops and tuning the songs are written for.
        for (size_t i = 0; i < base.size(); ++i) {
            const ModuleInstrument &a = base[i], &b = kits[f][i];
            EXPECT_EQ(b.name, a.name);
            EXPECT_EQ(b.samples.size(), a.samples.size()) << a.name;
            EXPECT_EQ(b.looped, a.looped) << a.name;
            EXPECT_EQ(b.loopStart, a.loopStart) << a.name;
            EXPECT_EQ(b.loopEnd, a.loopEnd) << a.name;
            EXPECT_NEAR(b.playRate, a.playRate, a.playRate * 1e-3) << a.name;
        }
        // The whole level song sounds of another colour, not only its parts:
        // a band re-voiced in its tone stays within about 5 dB of the base mix.
        EXPECT_GE(spectrumDistance(songs[0], songs[f]), 5.5) << "against the base level song";
    }
    // Every tuned role in a colour of each band's own: as far from the same
    // role in every other band as most pairs of different base instruments.
    for (const char* slot : {"lead", "brass", "bass", "pad", "pluck", "bell", "organ", "timpani"}) {
        SCOPED_TRACE(slot);
        std::vector<std::vector<double>> spectra;
        for (const auto& kit : kits)
            for (const ModuleInstrument& in : kit)
                if (in.name == slot) spectra.push_back(instrumentSpectrum(in));
        ASSERT_EQ(spectra.size(), kits.size());
        for (size_t i = 0; i < spectra.size(); ++i)
            for (size_t j = i + 1; j < spectra.size(); ++j)
                EXPECT_GE(spectrumDistance(spectra[i], spectra[j]), 12.0)
                    << bands[i].first << " and " << bands[j].first;
    }
}

// A module of one sine instrument whose root is A-4, playing A-4 then A-5:
// the heard pitches show the tuning the writer puts in the instrument.
TEST(ModuleWriter, NotesPlayAtTheirPitch) {
    DevData::Xm::Instrument sine;
    sine.name = "sine";
    const int period = 50;  // 441 Hz at 22050 Hz
    Synth::Buffer cycle = Synth::osc(Synth::Wave::Sine, period * 40 / 22050.0, 441.0, 22050);
    sine.pcm = Synth::toPcm(cycle);
    sine.rate = 22050;
    sine.rootHz = 441.0;
    sine.loopLength = uint32_t(sine.pcm.size());
    sine.volume = 64;
    DevData::Xm::Module m;
    m.name = "pitch";
    m.channels = 2;
    m.bpm = 125;
    m.speed = 6;
    DevData::Xm::Pattern p;
    p.rows = 32;
    p.cells.resize(size_t(p.rows * m.channels));
    p.cells[0] = {DevData::Xm::noteFromMidi(69), 1, 0x50, 0, 0};
    p.cells[size_t(16 * m.channels)] = {DevData::Xm::noteFromMidi(81), 1, 0x50, 0, 0};
    m.patterns.push_back(p);
    m.order = {0};
    m.instruments.push_back(sine);
    std::vector<uint8_t> bytes = DevData::Xm::write(m);

    ModuleInfo info = playModule(bytes, 3.5);
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.channels, 2);
    EXPECT_NEAR(info.totalMs, 32 * 6 * 2500 / 125, 30);  // 32 rows of 6 ticks
    // Zero crossings of the left channel over the middle of each half.
    auto pitch = [&](double from, double to) {
        size_t a = size_t(from * 44100), b = size_t(to * 44100);
        int crossings = 0;
        for (size_t i = a + 1; i < b; ++i)
            if ((info.start[i * 2] >= 0) != (info.start[(i - 1) * 2] >= 0)) ++crossings;
        return crossings / 2.0 / (to - from);
    };
    EXPECT_NEAR(pitch(0.3, 1.3), 440.0, 6.0);
    EXPECT_NEAR(pitch(2.2, 3.2), 880.0, 10.0);
}

TEST(ModuleWriter, HeaderFieldsSitWhereTrackersReadThem) {
    DevData::Xm::Module m;
    m.name = "layout";
    m.channels = 8;
    m.bpm = 140;
    m.speed = 5;
    m.order = {0, 0, 0};
    m.patterns.resize(1);
    m.patterns[0].rows = 64;
    std::vector<uint8_t> b = DevData::Xm::write(m);
    ASSERT_GE(b.size(), 336u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(b[37], 0x1a);
    auto u16 = [&](size_t at) { return b[at] | (b[at + 1] << 8); };
    EXPECT_EQ(u16(58), 0x0104);
    EXPECT_EQ(u16(64), 3);    // song length
    EXPECT_EQ(u16(68), 8);    // channels
    EXPECT_EQ(u16(70), 1);    // patterns
    EXPECT_EQ(u16(76), 5);    // speed
    EXPECT_EQ(u16(78), 140);  // bpm
    // An empty 64-row pattern of 8 channels packs to one byte a cell.
    EXPECT_EQ(u16(336 + 7), 64 * 8);
    EXPECT_EQ(b.size(), 336u + 9u + 512u);
}

// The install the tests play on against one written by a second run.
TEST(SoundData, GenerationIsRepeatable) {
    const std::string again = std::string(KORVANTH_GAMEDATA_AGAIN) + "/data";
    namespace fs = std::filesystem;
    int compared = 0;
    for (const char* folder : {"/samples", "/samples/voices/1", "/samples/voices/2",
                               "/samples/voices/3", "/music", "/hd/samples", "/hd/voices"})
        for (const auto& entry : fs::directory_iterator(kData + folder)) {
            if (!entry.is_regular_file()) continue;
            std::string name = entry.path().filename().string();
            EXPECT_EQ(readFile(entry.path().string()), readFile(again + folder + "/" + name))
                << name;
            ++compared;
        }
    EXPECT_EQ(compared, 103 + 3 * 104 + 22 + 103 + 103);
}

TEST(SoundData, MissingSpeechProgramIsReportedAndFails) {
    TestSupport::TempDir dir;
    TestSupport::RunResult r = TestSupport::run({KORVANTH_DEVDATA_TOOL, dir.path()},
                                                {"PATH=" + dir.path()}, dir.path(), 600000);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("espeak-ng"), std::string::npos) << r.output;
    // Found before anything is written, not after the pictures.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/data")) << r.output;
}

}  // namespace
