/*
 * Builds sounds as plain vectors of samples and converts them to and from WAV bytes. Generators
 * return a new buffer, most effects rework one in place, and a frame's time is its index divided
 * by the rate, which is also how curves are read. No buffer remembers its rate, so a caller must
 * pass the same one at every step. Levels may pass 1 on the way; they are clamped only when
 * samples become integers. Randomness comes from an Rng local to each call, so equal arguments
 * give equal samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace Synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One biquad section (RBJ cookbook forms), recomputed per frame so that the
// cutoff can move; cheap enough for effects of a second or two.
enum class Kind { Low, High, Band };

// The history holds past inputs and outputs, not values tied to the coefficients, so the cutoff
// can move mid-sound without a restart. q must be above 0 because alpha divides by it.
void biquad(Buffer& b, int rate, const Curve& cutoff, double q, Kind kind) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // No clamped frequency can equal -1, so the first frame always computes its coefficients.
    double lastF = -1, b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Keeps the corner clear of 0 and of half the rate; at 44100 Hz it stops at 19845 Hz.
        double f = std::clamp(cutoff(double(i) / rate), 10.0, rate * 0.45);
        if (f != lastF) {  // a fixed cutoff needs its coefficients once
            lastF = f;
            double w = 2 * kPi * f / rate;
            double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
            if (kind == Kind::Low) {
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = b0;
            } else if (kind == Kind::High) {
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = b0;
            } else {
                // With alpha on top the gain at the centre is 1 for every q, so q changes only the
                // width of the band.
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
            }
            a0 = 1 + alpha;
            a1 = -2 * cw;
            a2 = 1 - alpha;
        }
        double x = b[i];
        double y = (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        b[i] = float(y);
    }
}

}  // namespace

// A state of 0 would stay 0 through every shift, which is why the constructor replaces a zero
// seed.
uint32_t Rng::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the result stays below 1 and cannot
// round up to it.
float Rng::unit() { return float(next() >> 8) / float(1u << 24); }
float Rng::uniform() { return unit() * 2.0f - 1.0f; }

// Rounds to the nearest frame: 0.0297 s at 22050 Hz is 654.9, so 655. Negative times give 0.
int frames(double seconds, int rate) { return std::max(0, int(std::lround(seconds * rate))); }

// Phase counts cycles from 0 up to 1 and grows by f / rate a frame. Adding up steps, rather than
// multiplying time by frequency, keeps the wave unbroken while the pitch moves.
Buffer osc(Wave wave, double seconds, const Curve& hz, int rate, double duty, uint32_t seed) {
    Buffer out(frames(seconds, rate));
    Rng rng(seed);
    double phase = 0;
    float held = rng.uniform();
    for (size_t i = 0; i < out.size(); ++i) {
        double f = hz(double(i) / rate);
        double value = 0;
        switch (wave) {
            case Wave::Sine:
                value = std::sin(2 * kPi * phase);
                break;
            case Wave::Square:
                value = phase < duty ? 1.0 : -1.0;
                break;
            case Wave::Saw:
                value = 2 * phase - 1;
                break;
            case Wave::Triangle:
                // Climbs from -1 at phase 0 to 1 at 0.5 and back; phase 0.75 gives 0.
                value = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
                break;
            case Wave::Noise:
                value = held;
                break;
        }
        out[i] = float(value);
        phase += f / rate;
        if (phase >= 1.0) {
            // One step can cover several cycles when f exceeds the rate, so all whole cycles go at
            // once: 2.3 becomes 0.3. Noise still draws one new value.
            phase -= std::floor(phase);
            held = rng.uniform();
        }
    }
    return out;
}

Buffer osc(Wave wave, double seconds, double hz, int rate, double duty, uint32_t seed) {
    return osc(wave, seconds, constant(hz), rate, duty, seed);
}

namespace {
// The cosine and sine weight of harmonic k (from 1) of a wave as osc draws
// it, over a phase that starts at 0.
void harmonicWeights(Wave wave, double duty, size_t k, double& cosine, double& sine) {
    const double n = double(k);
    cosine = sine = 0;
    switch (wave) {
        case Wave::Sine:
            sine = k == 1 ? 1 : 0;
            break;
        case Wave::Square:
            // At duty 0.5 the cosine part vanishes and the sine part is 4 / (pi n) for odd n and 0
            // for even n, the plain square wave.
            cosine = 2 / (kPi * n) * std::sin(2 * kPi * n * duty);
            sine = 2 / (kPi * n) * (1 - std::cos(2 * kPi * n * duty));
            break;
        case Wave::Saw:
            sine = -2 / (kPi * n);
            break;
        case Wave::Triangle:
            // Negative because the wave starts at its lowest point: at phase 0 the odd terms add
            // up to -1.
            cosine = k % 2 ? -8 / (kPi * kPi * n * n) : 0;
            break;
        case Wave::Noise:
            break;
    }
}
}  // namespace

// Adds up sines and cosines frame by frame, so the work grows as the pitch falls and more
// harmonics fit below top. Noise has no harmonics to sum and goes to osc with its default seed.
Buffer harmonicOsc(Wave wave, double seconds, const Curve& hz, int rate, double top, double duty) {
    if (wave == Wave::Noise) return osc(wave, seconds, hz, rate, duty);
    constexpr double kFade = 2000;
    Buffer out(frames(seconds, rate));
    std::vector<double> cosines(1, 0.0), sines(1, 0.0);  // by harmonic, from 1
    // An uneven pulse has an offset that no harmonic carries: duty 0.25 spends a quarter at 1 and
    // the rest at -1, so its mean is -0.5.
    const double mean = wave == Wave::Square ? 2 * duty - 1 : 0;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double f = hz(double(i) / rate);
        double value = mean;
        // With top at 10000 and f at 440 this gives 22 harmonics. A frequency of 0 or less gives
        // none and leaves only the mean.
        const size_t count = f > 0 ? size_t(top / f) : 0;
        // Weights depend on the harmonic's number, not on the pitch, so the tables only grow when
        // a lower pitch needs more. Slot 0 is a filler, which makes the size the next harmonic to
        // add.
        while (cosines.size() <= count) {
            double c, s;
            harmonicWeights(wave, duty, cosines.size(), c, s);
            cosines.push_back(c);
            sines.push_back(s);
        }
        // Harmonic k turns k times as fast: its phase is the k-th power of
        // the fundamental's, one complex product a harmonic.
        const double tr = std::cos(2 * kPi * phase), ti = std::sin(2 * kPi * phase);
        // Harmonics up to this one sound in full. The max keeps a top below kFade from turning a
        // negative number into a huge unsigned one.
        const size_t full = f > 0 ? size_t(std::max(0.0, top - kFade) / f) : 0;
        double zr = tr, zi = ti;
        for (size_t k = 1; k <= count; ++k) {
            double g = 1;
            // Gain runs from 1 at top - 2000 through 0.5 halfway to 0 at top. A harmonic is
            // therefore silent when count gains or loses it, and the change makes no click.
            if (k > full) g = 0.5 + 0.5 * std::cos(kPi * (double(k) * f - (top - kFade)) / kFade);
            value += g * (cosines[k] * zr + sines[k] * zi);
            // The new real part waits in r because the next line still needs the old zr.
            const double r = zr * tr - zi * ti;
            zi = zr * ti + zi * tr;
            zr = r;
        }
        out[i] = float(value);
        phase += f / rate;
        if (phase >= 1.0) phase -= std::floor(phase);
    }
    return out;
}

Curve constant(double value) {
    return [value](double) { return value; };
}

// Equal times give equal ratios: from 880 to 220 passes 440 halfway. Both ends must be nonzero
// with the same sign; after `seconds` the curve stays at `to`.
Curve sweep(double from, double to, double seconds) {
    return [=](double t) {
        double k = std::clamp(t / seconds, 0.0, 1.0);
        return from * std::pow(to / from, k);
    };
}

Curve linear(double from, double to, double seconds) {
    return [=](double t) { return from + (to - from) * std::clamp(t / seconds, 0.0, 1.0); };
}

// The curve holds its own copy of base, so it can outlive the caller's.
Curve vibrato(Curve base, double rateHz, double depth) {
    return [=](double t) { return base(t) * (1.0 + depth * std::sin(2 * kPi * rateHz * t)); };
}

// k is the factor per frame that multiplies to 0.5 over one half-life: 0.1 s at 44100 Hz takes
// 4410 frames.
void decay(Buffer& b, int rate, double halfLife) {
    double k = std::pow(0.5, 1.0 / (halfLife * rate)), g = 1.0;
    for (float& s : b) {
        s = float(s * g);
        g *= k;
    }
}

// If the two fades overlap in a short buffer, their gains multiply.
void attackRelease(Buffer& b, int rate, double attack, double release) {
    fadeIn(b, rate, attack);
    fadeOut(b, rate, release);
}

void shape(Buffer& b, int rate, const Curve& gainAt) {
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(b[i] * gainAt(double(i) / rate));
}

// The first sample becomes 0 and full level comes just after the ramp: four frames get 0, 0.25,
// 0.5 and 0.75. With n at 0 the loop does not run, so nothing divides by it.
void fadeIn(Buffer& b, int rate, double seconds) {
    size_t n = std::min(b.size(), size_t(frames(seconds, rate)));
    for (size_t i = 0; i < n; ++i) b[i] *= float(i) / float(n);
}

// Counts back from the end, so the last sample is the one that becomes 0.
void fadeOut(Buffer& b, int rate, double seconds) {
    size_t n = std::min(b.size(), size_t(frames(seconds, rate)));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= float(i) / float(n);
}

void lowpass(Buffer& b, int rate, const Curve& cutoff, double q) {
    biquad(b, rate, cutoff, q, Kind::Low);
}
void highpass(Buffer& b, int rate, const Curve& cutoff, double q) {
    biquad(b, rate, cutoff, q, Kind::High);
}
void bandpass(Buffer& b, int rate, const Curve& centre, double q) {
    biquad(b, rate, centre, q, Kind::Band);
}
void lowpass(Buffer& b, int rate, double cutoff, double q) {
    lowpass(b, rate, constant(cutoff), q);
}
void highpass(Buffer& b, int rate, double cutoff, double q) {
    highpass(b, rate, constant(cutoff), q);
}
void bandpass(Buffer& b, int rate, double centre, double q) {
    bandpass(b, rate, constant(centre), q);
}

// Runs forward in place, so the sample it reads already holds earlier echoes and each repeat feeds
// the next: feedback 0.5 gives 0.5, 0.25, 0.125. The buffer grows first to give the repeats room,
// and a delay of at least one frame keeps a sample from reading itself.
void echo(Buffer& b, int rate, double delay, double feedback, double tail) {
    size_t d = std::max(1, frames(delay, rate));
    b.resize(b.size() + frames(tail, rate), 0.0f);
    for (size_t i = d; i < b.size(); ++i) b[i] += float(b[i - d] * feedback);
}

void reverb(Buffer& b, int rate, double mixAmount, double tail) {
    // Four parallel combs and one all-pass (a small Schroeder reverb).
    static const double kCombs[4] = {0.0297, 0.0371, 0.0411, 0.0437};
    size_t dry = b.size();
    b.resize(dry + frames(tail, rate), 0.0f);
    Buffer wet(b.size(), 0.0f);
    for (double c : kCombs) {
        size_t d = std::max(1, frames(c, rate));
        Buffer line(b.size(), 0.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            // Only the delayed signal reaches wet, so the direct sound enters once, in the final
            // blend. Each trip round a comb keeps 0.78 of the level, and 0.25 averages the four.
            float back = i >= d ? line[i - d] : 0.0f;
            line[i] = b[i] + back * 0.78f;
            wet[i] += back * 0.25f;
        }
    }
    // The all-pass smears the combs' echoes in time while passing every frequency at equal
    // strength.
    size_t ad = std::max(1, frames(0.005, rate));
    Buffer ap(wet.size(), 0.0f);
    for (size_t i = 0; i < wet.size(); ++i) {
        float back = i >= ad ? ap[i - ad] : 0.0f;
        ap[i] = wet[i] + back * 0.5f;
        wet[i] = back - ap[i] * 0.5f;
    }
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(b[i] * (1 - mixAmount) + wet[i] * mixAmount);
}

// Dividing by norm keeps 1 at 1 while lower levels rise: with amount 1.8, 0.5 becomes about 0.76.
// An amount of 0 would divide 0 by 0.
void drive(Buffer& b, double amount) {
    double norm = std::tanh(amount);
    for (float& s : b) s = float(std::tanh(s * amount) / norm);
}

void air(Buffer& b, int rate, double above, double amount) {
    // A square wave through every zero crossing, as loud as the sound over
    // the last few ms: its overtones fall as 1/n at any level.
    const double release = std::exp(-1.0 / (0.005 * rate));
    Buffer top(b.size());
    double level = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        // Rises at once with the sound and falls to about 37% in 5 ms, so the square wave follows
        // quiet tails without dropping out between peaks.
        level = std::max(double(std::fabs(b[i])), level * release);
        top[i] = float(b[i] >= 0 ? level : -level);
    }
    // Each pass falls by 12 dB an octave, so three keep the square's strong low part out of the
    // mix.
    for (int pass = 0; pass < 3; ++pass) highpass(top, rate, above, 0.7);
    mix(b, top, rate, 0.0, amount);
}

// Takes one sample in every `hold` and repeats it; a hold below 1 counts as 1. With 4 levels
// values land on multiples of 0.25, so 0.6 becomes 0.5. Levels must not be 0.
void bitcrush(Buffer& b, int hold, int levels) {
    float last = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % size_t(std::max(1, hold)) == 0) last = std::round(b[i] * levels) / float(levels);
        b[i] = last;
    }
}

// Grows the target with silence when the added sound ends later, and never shortens it. Sums are
// not limited here.
void mix(Buffer& into, const Buffer& from, int rate, double at, double g) {
    size_t start = frames(at, rate);
    if (into.size() < start + from.size()) into.resize(start + from.size(), 0.0f);
    for (size_t i = 0; i < from.size(); ++i) into[start + i] += float(from[i] * g);
}

Buffer multiply(const Buffer& a, const Buffer& b) {
    Buffer out(std::min(a.size(), b.size()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = a[i] * b[i];
    return out;
}

void gain(Buffer& b, double g) {
    for (float& s : b) s = float(s * g);
}

float peak(const Buffer& b) {
    float p = 0;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

void normalize(Buffer& b, double target) {
    float p = peak(b);
    if (p > 0) gain(b, target / p);
}

// Only the end is cut, and a buffer that is quiet throughout becomes empty.
void trimTail(Buffer& b, float threshold) {
    size_t n = b.size();
    while (n > 0 && std::fabs(b[n - 1]) < threshold) --n;
    b.resize(n);
}

Buffer pluck(double hz, double seconds, int rate, double damping, uint32_t seed) {
    Buffer out(frames(seconds, rate));
    // At twice the base rate the string's loss runs through five taps
    // (1 4 6 4 1) instead of two: it takes as much from each overtone a
    // round as the two taps do at the base rate and leaves none ringing near
    // the top. A round lasts the line less the taps' middle, at either rate.
    const bool fine = rate >= 44100;
    // For 441 Hz base is 50. Two taps centre half a frame on, so a round lasts 49.5 frames at
    // 22050 Hz; at 44100 Hz the line of 101 less 2 lasts 99, the same time and so the same pitch.
    const long base = std::lround(22050 / hz);
    // The line must be at least as long as the taps, or one sample would be counted twice.
    size_t period =
        std::max<size_t>(fine ? 5 : 2, size_t(fine ? 2 * base + 1 : std::lround(rate / hz)));
    Buffer line(period);
    Rng rng(seed);
    // The pluck's burst: noise held for as many frames as the rate is the
    // base one's, so its energy lies where the base burst's does.
    // The burst has no offset: the string keeps whatever mean it starts
    // with, and a sound held off centre clicks where it starts and ends.
    double mean = 0;
    for (size_t i = 0; i < period; ++i) {
        line[i] = fine && i % 2 ? line[i - 1] : rng.uniform();
        mean += line[i];
    }
    for (float& s : line) s -= float(mean / double(period));
    size_t pos = 0;
    // Counts places from the oldest sample, the one about to sound, wrapping at the end of the
    // line.
    auto at = [&](size_t k) { return double(line[(pos + k) % period]); };
    for (size_t i = 0; i < out.size(); ++i) {
        float v = line[pos];
        const double loss =
            fine ? (at(0) + 4 * at(1) + 6 * at(2) + 4 * at(3) + at(4)) / 16 : (at(0) + at(1)) * 0.5;
        // Overwrites the place just read, which sounds again one trip round the line later.
        // Damping applies once a round: 0.99 alone leaves about 37% after 100 rounds.
        line[pos] = float(loss * damping);
        out[i] = v;
        pos = (pos + 1) % period;
    }
    return out;
}

Buffer struck(double hz, double seconds, int rate, std::initializer_list<Partial> partials) {
    Buffer out(frames(seconds, rate), 0.0f);
    for (const Partial& p : partials) {
        double f = hz * p.ratio;
        // A partial near or above half the rate would fold back as a false lower tone, so it is
        // left out.
        if (f > rate * 0.45) continue;
        double k = std::pow(0.5, 1.0 / (p.halfLife * rate)), g = p.level;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += float(std::sin(2 * kPi * f * double(i) / rate) * g);
            g *= k;
        }
    }
    // All partials start together, and the short ramp softens that onset.
    fadeIn(out, rate, 0.002);
    return out;
}

Buffer bell(double hz, double seconds, int rate, double brightness) {
    // Partials of a struck bell: ratios and relative strengths, with the
    // higher ones dying away faster.
    static const double kRatio[6] = {0.56, 1.0, 1.19, 1.71, 2.74, 3.76};
    static const double kLevel[6] = {0.5, 1.0, 0.6, 0.5, 0.35, 0.25};
    // Half-lives run from about 0.58 of `seconds` for the lowest partial to 0.11 for the highest.
    // Brightness scales just the upper three.
    auto at = [&](int p) {
        return Partial{kRatio[p], kLevel[p] * (p >= 3 ? brightness : 1.0),
                       seconds * 0.35 / (0.6 + p * 0.5)};
    };
    return struck(hz, seconds, rate, {at(0), at(1), at(2), at(3), at(4), at(5)});
}

Buffer seamlessLoop(const Buffer& b, int rate, double fade) {
    // Capped at half the buffer so that the blended start and the removed end never overlap.
    size_t n = std::min(b.size() / 2, size_t(frames(fade, rate)));
    size_t length = b.size() - n;
    Buffer out(b.begin(), b.begin() + long(length));
    for (size_t i = 0; i < n; ++i) {
        double t = (double(i) + 0.5) / double(n);
        // The first frame is nearly all b[length], the sample that followed the last one kept, so
        // the wrap continues the sound. The squares of the two weights add up to 1.
        out[i] = float(b[i] * std::sin(t * kPi / 2) + b[length + i] * std::cos(t * kPi / 2));
    }
    return out;
}

// Clamping comes before the conversion, as a louder sample would not fit 16 bits. Full scale is
// 32767 both ways, so -1 gives -32767.
std::vector<int16_t> toPcm(const Buffer& b) {
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        pcm[i] = int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

namespace {
// WAV numbers are stored low byte first: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& o, uint32_t v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
    put16(o, v & 0xffff);
    put16(o, v >> 16);
}
// Does no bounds check; the caller must know that the bytes are there.
uint32_t get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return get16(b, at) | (get16(b, at + 2) << 16);
}
}  // namespace

namespace {
// The RIFF header of a PCM WAV whose data chunk of dataBytes follows.
std::vector<uint8_t> wavHeader(uint32_t dataBytes, int rate, int channels, int bits) {
    std::vector<uint8_t> o;
    const uint32_t frameBytes = uint32_t(channels * bits / 8);
    o.insert(o.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's head make 36.
    put32(o, 36 + dataBytes);
    o.insert(o.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(o, 16);
    put16(o, 1);  // PCM
    put16(o, uint32_t(channels));
    put32(o, uint32_t(rate));
    put32(o, uint32_t(rate) * frameBytes);
    put16(o, frameBytes);
    put16(o, uint32_t(bits));
    o.insert(o.end(), {'d', 'a', 't', 'a'});
    put32(o, dataBytes);
    return o;
}
}  // namespace

std::vector<uint8_t> wav16(const std::vector<int16_t>& pcm, int rate, int channels) {
    std::vector<uint8_t> o = wavHeader(uint32_t(pcm.size() * 2), rate, channels, 16);
    for (int16_t s : pcm) put16(o, uint16_t(s));
    return o;
}

std::vector<uint8_t> wav24(const Buffer& mono, int rate) {
    std::vector<uint8_t> o = wavHeader(uint32_t(mono.size() * 3), rate, 1, 24);
    for (float v : mono) {
        // The low three bytes of the two's complement value keep the sign: -1 gives -8388607,
        // stored as 01 00 80.
        const uint32_t s = uint32_t(int32_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 8388607.0f)));
        o.push_back(uint8_t(s));
        o.push_back(uint8_t(s >> 8));
        o.push_back(uint8_t(s >> 16));
    }
    return o;
}

std::vector<uint8_t> wav16(const Buffer& mono, int rate) { return wav16(toPcm(mono), rate, 1); }

// Walks the chunks until it meets data, skipping unknown ones. The fmt chunk must come first,
// since bits is still 0 without it and the data is refused. On failure mono is unchanged, but rate
// may already have been set.
bool readWav16(const std::vector<uint8_t>& bytes, Buffer& mono, int& rate) {
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return false;
    int channels = 0, bits = 0;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id(bytes.begin() + long(at), bytes.begin() + long(at) + 4);
        size_t size = get32(bytes, at + 4);
        size_t body = at + 8;
        size_t avail = std::min(size, bytes.size() - body);
        if (id == "fmt " && avail >= 16) {
            if (get16(bytes, body) != 1) return false;
            channels = int(get16(bytes, body + 2));
            rate = int(get32(bytes, body + 4));
            bits = int(get16(bytes, body + 14));
        } else if (id == "data") {
            if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) return false;
            // Counts whole frames only: 10 bytes of stereo hold 2 frames, and the last 2 bytes are
            // dropped.
            size_t count = avail / size_t(2 * channels);
            mono.assign(count, 0.0f);
            for (size_t i = 0; i < count; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += float(int16_t(get16(bytes, body + (i * channels + c) * 2))) / 32768.0f;
                // Averaging rather than adding keeps two loud channels within -1..1.
                mono[i] = sum / float(channels);
            }
            return true;
        }
        // Chunks start at even offsets, so a body of 5 bytes is followed by one byte of padding.
        at = body + size + (size & 1);
    }
    return false;
}

}  // namespace Synth
