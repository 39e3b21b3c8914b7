#pragma once
// A small sound synthesizer for the development data: oscillators, seeded
// noise, envelopes, filters, echo, mixing and a 16-bit WAV writer. Mono
// float buffers in -1..1; every function is deterministic.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace Synth {

using Buffer = std::vector<float>;
using Curve = std::function<double(double)>;  // time in seconds -> value

// Seeded noise source (xorshift32), so generated files keep their bytes.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    float uniform();  // -1..1
    float unit();     // 0..1
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

int frames(double seconds, int rate);

// Oscillator whose frequency follows a curve; duty is the pulse width of
// Square. Noise uses the seed and holds each value for rate/frequency frames
// (frequency at or above the rate gives white noise).
Buffer osc(Wave wave, double seconds, const Curve& hz, int rate, double duty = 0.5,
           uint32_t seed = 1);
Buffer osc(Wave wave, double seconds, double hz, int rate, double duty = 0.5, uint32_t seed = 1);
// The same waves (not Noise) summed from their harmonics below `top` Hz,
// the last 2 kHz of them fading out as the pitch moves them up: nothing
// lies above `top`, so nothing folds back below the rate's half.
Buffer harmonicOsc(Wave wave, double seconds, const Curve& hz, int rate, double top,
                   double duty = 0.5);

// Curves.
Curve constant(double value);
Curve sweep(double from, double to, double seconds);  // exponential glide
Curve linear(double from, double to, double seconds);
Curve vibrato(Curve base, double rateHz, double depth);  // depth as a ratio (0.02 = 2%)

// Envelopes (in place).
void decay(Buffer& b, int rate, double halfLife);  // exponential
void attackRelease(Buffer& b, int rate, double attack, double release);
void shape(Buffer& b, int rate, const Curve& gain);
void fadeIn(Buffer& b, int rate, double seconds);
void fadeOut(Buffer& b, int rate, double seconds);

// Filters (in place): resonant biquads with a cutoff that may move.
void lowpass(Buffer& b, int rate, const Curve& cutoff, double q = 0.707);
void highpass(Buffer& b, int rate, const Curve& cutoff, double q = 0.707);
void bandpass(Buffer& b, int rate, const Curve& centre, double q = 1.0);
void lowpass(Buffer& b, int rate, double cutoff, double q = 0.707);
void highpass(Buffer& b, int rate, double cutoff, double q = 0.707);
void bandpass(Buffer& b, int rate, double centre, double q = 1.0);

// Effects.
void echo(Buffer& b, int rate, double delay, double feedback, double tail);
void reverb(Buffer& b, int rate, double mix, double tail);
void drive(Buffer& b, double amount);  // soft saturation
void bitcrush(Buffer& b, int hold, int levels);

// Adds the air of a sound at a high rate: the sound squared off at its own
// level (so quiet tails keep overtones too), kept only above `above` Hz and
// mixed in at `amount` of that level. What lies below `above` stays as it
// was. For noise only: the squared-off wave of a tone has overtones past
// the rate's half, which fold back into a lattice between its harmonics.
void air(Buffer& b, int rate, double above, double amount);

// Mixing.
void mix(Buffer& into, const Buffer& from, int rate, double at, double gain = 1.0);
Buffer multiply(const Buffer& a, const Buffer& b);  // ring modulation
void gain(Buffer& b, double g);
void normalize(Buffer& b, double peak);
float peak(const Buffer& b);
void trimTail(Buffer& b, float threshold);

// A struck tone: sine partials at ratios of `hz`, each with its own level
// and half-life.
struct Partial {
    double ratio, level, halfLife;
};
Buffer struck(double hz, double seconds, int rate, std::initializer_list<Partial> partials);

// Plucked string (Karplus-Strong) and an inharmonic bell.
Buffer pluck(double hz, double seconds, int rate, double damping, uint32_t seed);
Buffer bell(double hz, double seconds, int rate, double brightness = 1.0);

// Makes a buffer loop without a click: the last `fade` seconds are blended
// into the start (equal power) and removed, so the end runs into the start.
Buffer seamlessLoop(const Buffer& b, int rate, double fade);

// 16-bit PCM WAV bytes (interleaved when channels is 2).
std::vector<uint8_t> wav16(const std::vector<int16_t>& pcm, int rate, int channels);
std::vector<uint8_t> wav16(const Buffer& mono, int rate);
std::vector<int16_t> toPcm(const Buffer& b);
// 24-bit PCM WAV bytes of a mono buffer (the HD edition's finer sounds).
std::vector<uint8_t> wav24(const Buffer& mono, int rate);

// Reads a 16-bit PCM WAV (mono or stereo mixed down); false when the bytes
// are not one. A data chunk whose size runs past the end is cut to the file.
bool readWav16(const std::vector<uint8_t>& bytes, Buffer& mono, int& rate);

}  // namespace Synth
