// The game's 103 sound effects, synthesized: data/samples/<name>.wav, mono
// 16-bit at 22050 Hz (the HD edition's data/hd/samples: 24-bit at 44100 Hz). Each recipe aims at
// what the effect's name says; the hums that the game plays as loops end where they begin.
#include "devdata.h"
#include "synth.h"

#include <cmath>
#include <cstdio>

namespace DevData {

namespace {

using namespace Synth;

// The rate the effects are rendered at: the base edition's 22050 Hz, or the
// HD edition's 44100 Hz, whose files hold the octave above the base ones.
int gRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// The HD edition's tones carry their harmonics up to 20 kHz and no
// further, so none folds back into a lattice below; the base files keep
// the plain waves they were first made with.
constexpr double kHdTop = 20000;

// Pitched waves switch to the band-limited oscillator at the HD rate, while noise stays with osc
// at both. The seed goes to osc alone, so at the HD rate it has no effect on a pitched wave.
Buffer tone(Wave w, double seconds, const Curve& hz, double duty = 0.5, uint32_t seed = 1) {
    if (gRate > 22050 && w != Wave::Noise) return harmonicOsc(w, seconds, hz, gRate, kHdTop, duty);
    return osc(w, seconds, hz, gRate, duty, seed);
}
Buffer tone(Wave w, double seconds, double hz, double duty = 0.5) {
    return tone(w, seconds, constant(hz), duty);
}
// White noise, as dense below 11 kHz at either rate as at the base one.
Buffer noise(double seconds, uint32_t seed) {
    // Asking for twice as many values as there are frames makes every frame a fresh one, so the
    // noise is not held at either rate.
    Buffer b = osc(Wave::Noise, seconds, gRate * 2.0, gRate, 0.5, seed);
    // At 44100 Hz the same noise power spreads over twice the bandwidth, which would halve what
    // falls below 11 kHz. The factor is 1 at the base rate and about 1.41 at the HD rate, which
    // puts that power back.
    gain(b, std::sqrt(gRate / 22050.0));
    return b;
}
// Noise held over several frames: rougher, lower noise.
Buffer rumble(double seconds, double hz, uint32_t seed) {
    // The hold rate is given in hertz and not in frames, so the texture keeps its pitch at both
    // rates. That is why the gain correction of noise() is absent here.
    return osc(Wave::Noise, seconds, hz, gRate, 0.5, seed);
}

// Noise gains the air above the base files' top at the HD rate: real
// brightness, where a tone would only gain a lattice of folded partials.
Buffer& aired(Buffer& b) {
    // At the base rate the buffer passes through untouched. Call this after a recipe's lowpass or
    // bandpass, since a filter run later would take the added air away again.
    if (gRate > 22050) air(b, gRate, 11500.0, 0.2);
    return b;
}

// Shapes the buffer in place and returns the same one, so a call can sit inside mix() or a return.
// The 2 ms and 10 ms ramps bring both ends to silence whatever level the decay leaves there;
// without them a wave cut in mid-swing would click.
Buffer& env(Buffer& b, double half) {
    decay(b, gRate, half);
    fadeIn(b, gRate, 0.002);
    fadeOut(b, gRate, 0.01);
    return b;
}

// Takes pointers so that the list does not copy whole sounds. The parts must therefore be named
// buffers that outlive the call. The sum starts from an empty buffer and relies on mix() to grow
// it, so the longest part sets the length.
Buffer mixed(std::initializer_list<std::pair<const Buffer*, double>> parts) {
    Buffer out;
    for (const auto& p : parts) mix(out, *p.first, gRate, 0.0, p.second);
    return out;
}

// A row of notes, each made by `voice`, `step` seconds apart.
Buffer notes(std::initializer_list<double> hz, double step,
             const std::function<Buffer(double)>& voice) {
    Buffer out;
    double at = 0;
    for (double f : hz) {
        // A note may outlast the step and ring on under the next ones, because the start times
        // depend on `step` alone. With four notes of 0.5 s at a step of 0.08 s, the last starts at
        // 0.24 s and the row ends at 0.74 s.
        mix(out, voice(f), gRate, at);
        at += step;
    }
    return out;
}

double midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// --- families -----------------------------------------------------------

struct Zap {
    Wave wave;
    // Pitches are in hertz and run from `from` to `to`, so a larger `to` gives a rising shot. A
    // zero noiseLevel or vibHz leaves that stage out of alienShot altogether.
    double from, to, seconds, duty, noiseLevel, vibHz, vibDepth;
};

// The aliens' shots: one falling (or rising) zap, each with its own timbre.
Buffer alienShot(const Zap& z, uint32_t seed) {
    Curve hz = sweep(z.from, z.to, z.seconds);
    if (z.vibHz > 0) hz = vibrato(hz, z.vibHz, z.vibDepth);
    Buffer b = tone(z.wave, z.seconds, hz, z.duty, seed);
    if (z.noiseLevel > 0) {
        // The offset gives the noise a seed of its own, apart from the one handed to the tone.
        Buffer n = noise(z.seconds, seed + 7);
        // The noise band follows the tone an octave above it: for a shot from 2400 to 600 Hz it
        // moves from 4800 to 1200 Hz. A band this narrow throws away most of the noise, hence the
        // factor 3 on its level below.
        bandpass(n, gRate, sweep(z.from * 2, z.to * 2, z.seconds), 2.0);
        mix(b, n, gRate, 0, z.noiseLevel * 3);
    }
    lowpass(b, gRate, 7000);
    return env(b, z.seconds / 3);
}

Buffer explosion(double seconds, double roughness, double bright, uint32_t seed) {
    Buffer n = rumble(seconds, roughness, seed);
    // The closing filter makes the blast start bright and end as a dull roar: the cutoff falls
    // from `bright` to 120 Hz over the whole length.
    lowpass(n, gRate, sweep(bright, 120, seconds), 0.9);
    Buffer boom = tone(Wave::Sine, seconds * 0.5, sweep(90, 30, seconds * 0.5));
    decay(boom, gRate, seconds * 0.12);
    // The boom has its own quick decay and is mixed in before the decay of the whole, so it is
    // damped twice and dies well ahead of the noise. For a 1.4 s blast it lasts 0.7 s at most,
    // while the noise runs to the end.
    mix(n, boom, gRate, 0, 1.2);
    decay(n, gRate, seconds * 0.22);
    fadeIn(n, gRate, 0.003);
    fadeOut(n, gRate, seconds * 0.3);
    return aired(n);
}

// Noise gives the impact and a falling triangle gives the weight. Both drop together: with a body
// of 90 and a bright of 2500, the tone slides from 90 to 36 Hz and the noise cutoff from 2500 to
// about 417 Hz.
Buffer hit(double body, double seconds, double bright, uint32_t seed) {
    Buffer n = noise(seconds, seed);
    lowpass(n, gRate, sweep(bright, bright / 6, seconds));
    Buffer t = tone(Wave::Triangle, seconds, sweep(body, body * 0.4, seconds));
    Buffer b = mixed({{&n, 0.7}, {&t, 0.8}});
    return aired(env(b, seconds / 5));
}

// The given pitch is the centre of the noise band, and the sine sits an octave below it. These
// sounds are so short that the 10 ms fade in env() is a real part of their shape: it covers the
// last 40 percent of a 25 ms click.
Buffer click(double hz, double seconds, uint32_t seed) {
    Buffer n = noise(seconds, seed);
    bandpass(n, gRate, hz, 3.0);
    Buffer t = tone(Wave::Sine, seconds, hz * 0.5);
    Buffer b = mixed({{&n, 1.0}, {&t, 0.5}});
    return aired(env(b, seconds / 6));
}

// The order of the two pitches gives the direction: 300 to 1200 rises, 1200 to 300 falls. The
// decay is slow against the length, so the end pitch can still be heard.
Buffer blip(double from, double to, double seconds, Wave w = Wave::Square) {
    Buffer b = tone(w, seconds, sweep(from, to, seconds), 0.5);
    lowpass(b, gRate, 5000);
    return env(b, seconds / 2);
}

Buffer bellNote(double hz, double seconds, double bright = 1.0) {
    Buffer b = bell(hz, seconds, gRate, bright);
    // The bell is cut at `seconds` even if it is still ringing, so a short fade hides the cut.
    fadeOut(b, gRate, 0.02);
    return b;
}

Buffer brass(double hz, double seconds) {
    Buffer b = tone(Wave::Saw, seconds, vibrato(constant(hz), 5.5, 0.006));
    // The second saw is 0.4 percent sharp and has no vibrato, so the two beat against each other
    // like more than one player. At 523 Hz they lie about 2 Hz apart on average.
    Buffer b2 = tone(Wave::Saw, seconds, hz * 1.004);
    mix(b, b2, gRate, 0, 0.7);
    lowpass(
        b, gRate,
        [seconds](double t) {
            // The cutoff opens within 50 ms and then sinks slowly, which gives the blown attack.
            // For a 0.6 s note it starts at 900 Hz, reaches about 3410 Hz at 0.05 s and ends at
            // 2460 Hz.
            return 900 + 2600 * std::min(1.0, t / 0.05) * (1 - 0.4 * t / seconds);
        },
        1.2);
    attackRelease(b, gRate, 0.02, 0.05);
    return b;
}

Buffer whoosh(double seconds, double from, double to, uint32_t seed) {
    Buffer n = noise(seconds, seed);
    bandpass(n, gRate, sweep(from, to, seconds), 1.5);
    // Half a sine wave makes the level swell to the middle and return to zero, so no separate
    // fades are needed. The min() keeps a time past the end from turning the sine negative.
    shape(n, gRate, [seconds](double t) { return std::sin(kPi * std::min(1.0, t / seconds)); });
    return aired(n);
}

Buffer coinNote(double a, double b, double step) {
    Buffer out = tone(Wave::Square, step, a, 0.5);
    Buffer second = tone(Wave::Square, step * 4, b, 0.5);
    // The decay is applied before mixing, so it counts from the second note's own start. With a
    // step of 0.07 s the first note holds its level for 0.07 s, and the second then rings for 0.28
    // s.
    env(second, step * 1.2);
    mix(out, second, gRate, step);
    lowpass(out, gRate, 6000);
    return out;
}

// The second voice runs a fifth above the first with a faster wobble, so the interval between them
// keeps shifting.
Buffer warpSweep(double from, double to, double seconds, double wobble, uint32_t seed) {
    Buffer a = tone(Wave::Saw, seconds, vibrato(sweep(from, to, seconds), wobble, 0.08), 0.5, seed);
    Buffer b =
        tone(Wave::Sine, seconds, vibrato(sweep(from * 1.5, to * 1.5, seconds), wobble * 1.5, 0.1));
    Buffer out = mixed({{&a, 0.5}, {&b, 0.6}});
    // The filter opens from 800 to 6000 Hz whichever way the pitch goes, so a falling warp still
    // grows brighter.
    lowpass(out, gRate, sweep(800, 6000, seconds), 2.0);
    shape(out, gRate, [seconds](double t) { return std::sin(kPi * std::min(1.0, t / seconds)); });
    // The reverb comes after the swell; in the other order the swell would squeeze its tail down
    // to nothing.
    reverb(out, gRate, 0.3, 0.3);
    return out;
}

// The vibrato is applied even when rate and depth are zero, which leaves a plain sweep. The
// release takes the last 30 percent, so a 0.8 s siren fades over 0.24 s.
Buffer siren(double from, double to, double seconds, double wobbleHz, double depth, Wave w) {
    Buffer b = tone(w, seconds, vibrato(sweep(from, to, seconds), wobbleHz, depth), 0.35);
    lowpass(b, gRate, 4500);
    attackRelease(b, gRate, 0.02, seconds * 0.3);
    return b;
}

// A looping hum: tones and a modulation all whole cycles in `seconds`, with
// any noise blended across the loop point.
Buffer hum(double seconds, std::initializer_list<std::pair<double, double>> partials, double modHz,
           double modDepth, double noiseLevel, double noiseCentre, uint32_t seed) {
    // The sound is rendered 0.1 s too long so that seamlessLoop has a stretch to blend. As the
    // tones fit whole cycles into `seconds`, that extra stretch repeats their first 0.1 s, and
    // only the noise differs there.
    double fade = 0.1;
    Buffer out(frames(seconds + fade, gRate), 0.0f);
    for (const auto& p : partials)
        for (size_t i = 0; i < out.size(); ++i)
            out[i] += float(std::sin(2 * kPi * p.first * double(i) / gRate) * p.second);
    if (noiseLevel > 0) {
        Buffer n = noise(seconds + fade, seed);
        bandpass(n, gRate, noiseCentre, 1.2);
        mix(out, n, gRate, 0, noiseLevel);
    }
    // The level swings between 1 - modDepth and 1; a depth of 0.45 gives 0.55 to 1. It acts on the
    // finished sum, so the noise pulses along with the tones.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] *= float(1.0 - modDepth * 0.5 * (1 + std::sin(2 * kPi * modHz * double(i) / gRate)));
    return seamlessLoop(out, gRate, fade);
}

Buffer laugh(double pitch, int count, double step) {
    // "Ha" syllables: a breathy onset, then a pulse train through the
    // formants of an open "a", falling in pitch.
    Buffer out;
    for (int k = 0; k < count; ++k) {
        // Each syllable drops by 6 percent of the first pitch: 140, 131.6, 123.2, 114.8 Hz. The
        // count must stay at 17 or less, because an eighteenth syllable would get a negative
        // pitch.
        double f0 = pitch * (1.0 - 0.06 * k);
        double len = step * 0.8;
        Buffer breath = noise(0.06, uint32_t(40 + k));
        bandpass(breath, gRate, 1500, 0.8);
        fadeOut(breath, gRate, 0.05);
        Buffer voice = tone(Wave::Saw, len, vibrato(sweep(f0 * 1.1, f0 * 0.85, len), 7, 0.02));
        // The three formants filter separate copies of the voice and are then added. Run one after
        // another, such narrow bands would wipe each other out.
        Buffer f1 = voice, f2 = voice, f3 = voice;
        bandpass(f1, gRate, 750, 6);
        bandpass(f2, gRate, 1200, 6);
        bandpass(f3, gRate, 2600, 8);
        Buffer v = mixed({{&f1, 1.0}, {&f2, 0.7}, {&f3, 0.3}});
        attackRelease(v, gRate, 0.02, len * 0.5);
        Buffer syl = breath;
        gain(syl, 0.5);
        // The voice enters at 0.04 s, while the 0.06 s breath is still fading, so the two join
        // without a gap. Its gain of 2.5 makes up for what the narrow filters remove. With a step
        // of 0.2 s the syllable ends just as the next begins.
        mix(syl, v, gRate, 0.04, 2.5);
        mix(out, syl, gRate, k * step);
    }
    return out;
}

// --- the table ------------------------------------------------------------

struct Effect {
    // The stem of the file name; writeEffects adds the folder and the extension.
    const char* name;
    // A plain function pointer, so a recipe written as a lambda cannot capture anything. Recipes
    // take the sample rate from gRate when they are called.
    Buffer (*make)();
    // Set for sounds that must join end to start; finished() then leaves their length and both
    // ends alone.
    bool loops;
};

// The row number picks the shot and also its seed. Row 12 is the extra alienshoot12_2, so earlier
// rows are one below the number in the name and later rows equal it. A row put in the middle would
// shift the seeds of those after it and change their sound.
const Zap kZaps[19] = {
    {Wave::Square, 1800, 300, 0.18, 0.5, 0.0, 0, 0},       // alienshoot1
    {Wave::Saw, 1200, 200, 0.22, 0.5, 0.1, 0, 0},          // alienshoot2
    {Wave::Square, 900, 120, 0.25, 0.25, 0.0, 30, 0.1},    // alienshoot3
    {Wave::Sine, 2400, 600, 0.15, 0.5, 0.2, 0, 0},         // alienshoot4
    {Wave::Triangle, 3000, 400, 0.12, 0.5, 0.0, 0, 0},     // alienshoot5
    {Wave::Square, 600, 80, 0.3, 0.125, 0.0, 0, 0},        // alienshoot6
    {Wave::Saw, 400, 1600, 0.15, 0.5, 0.0, 0, 0},          // alienshoot7
    {Wave::Sine, 1500, 1400, 0.2, 0.5, 0.0, 40, 0.3},      // alienshoot8
    {Wave::Square, 2000, 1000, 0.1, 0.5, 0.3, 0, 0},       // alienshoot9
    {Wave::Saw, 800, 100, 0.35, 0.5, 0.3, 0, 0},           // alienshoot10
    {Wave::Triangle, 1200, 250, 0.2, 0.5, 0.0, 60, 0.2},   // alienshoot11
    {Wave::Square, 1400, 350, 0.16, 0.3, 0.0, 0, 0},       // alienshoot12
    {Wave::Square, 1500, 500, 0.14, 0.4, 0.0, 0, 0},       // alienshoot12_2 (crushed below)
    {Wave::Sine, 700, 90, 0.3, 0.5, 0.0, 0, 0},            // alienshoot13
    {Wave::Saw, 2600, 800, 0.1, 0.5, 0.0, 0, 0},           // alienshoot14
    {Wave::Square, 3200, 200, 0.2, 0.5, 0.05, 0, 0},       // alienshoot15
    {Wave::Sine, 900, 2400, 0.14, 0.5, 0.0, 0, 0},         // alienshoot16
    {Wave::Square, 500, 1900, 0.12, 0.2, 0.2, 90, 0.15},   // alienshoot17
    {Wave::Triangle, 1000, 150, 0.3, 0.5, 0.0, 20, 0.15},  // alienshoot18
};

// Turns a row number into a function without arguments, which is the form the table needs.
template <int N>
Buffer zap() {
    return alienShot(kZaps[N], uint32_t(100 + N));
}

Buffer crushedZap() {
    // Uses row 12 directly with the seed that zap<12> would give it.
    Buffer b = alienShot(kZaps[12], 112);
    bitcrush(b, 3 * gRate / 22050, 12);  // the same steps in time at either rate
    echo(b, gRate, 0.05, 0.35, 0.1);
    // The echo brings sound back to the end that alienShot had faded, so a new fade is needed.
    fadeOut(b, gRate, 0.02);
    return b;
}

// The table decides which files are written, and in what order. Recipes that use noise or random
// draws start from fixed seeds of their own, so adding or moving an entry does not alter the
// others.
const Effect kEffects[] = {
    {"alienshoot1", zap<0>, false},
    {"alienshoot2", zap<1>, false},
    {"alienshoot3", zap<2>, false},
    {"alienshoot4", zap<3>, false},
    {"alienshoot5", zap<4>, false},
    {"alienshoot6", zap<5>, false},
    {"alienshoot7", zap<6>, false},
    {"alienshoot8", zap<7>, false},
    {"alienshoot9", zap<8>, false},
    {"alienshoot10", zap<9>, false},
    {"alienshoot11", zap<10>, false},
    {"alienshoot12", zap<11>, false},
    {"alienshoot12_2", crushedZap, false},
    {"alienshoot13", zap<13>, false},
    {"alienshoot14", zap<14>, false},
    {"alienshoot15", zap<15>, false},
    {"alienshoot16", zap<16>, false},
    {"alienshoot17", zap<17>, false},
    {"alienshoot18", zap<18>, false},
    {"tast", [] { return click(3000, 0.03, 1); }, false},
    {"bell1", [] { return bellNote(midi(84), 1.2); }, false},
    {"bell2", [] { return bellNote(midi(79), 1.5, 0.7); }, false},
    {"bell3", [] { return bellNote(midi(91), 0.8, 1.3); }, false},
    {"bigfire",
     [] {
         Buffer b = explosion(0.6, 4000, 5000, 3);
         Buffer z = tone(Wave::Saw, 0.4, sweep(300, 60, 0.4));
         lowpass(z, gRate, 2000);
         mix(b, env(z, 0.12), gRate, 0, 0.8);
         return b;
     },
     false},
    {"bigsmall",
     [] {
         Buffer b = tone(Wave::Square, 0.6, vibrato(sweep(150, 1400, 0.6), 14, 0.12), 0.4);
         lowpass(b, gRate, 4000);
         attackRelease(b, gRate, 0.01, 0.15);
         return b;
     },
     false},
    {"hit1", [] { return hit(220, 0.15, 6000, 11); }, false},
    {"hit2", [] { return hit(140, 0.2, 4000, 12); }, false},
    {"hit3", [] { return hit(400, 0.1, 9000, 13); }, false},
    {"hit4", [] { return hit(90, 0.25, 2500, 14); }, false},
    {"click", [] { return click(2000, 0.025, 2); }, false},
    {"over", [] { return blip(1200, 1500, 0.05, Wave::Sine); }, false},
    {"foundit",
     [] {
         Buffer b = notes({midi(72), midi(76), midi(79), midi(84)}, 0.08,
                          [](double f) { return bellNote(f, 0.5); });
         reverb(b, gRate, 0.25, 0.3);
         return b;
     },
     false},
    {"bing",
     [] {
         Buffer b = tone(Wave::Sine, 0.6, 1760);
         Buffer h = tone(Wave::Sine, 0.6, 3520);
         mix(b, h, gRate, 0, 0.3);
         // The envelope comes after the mix, so the tone and its octave die away together.
         return env(b, 0.12);
     },
     false},
    {"birth",
     [] {
         Buffer b = notes({midi(60), midi(67), midi(72), midi(76), midi(79), midi(84)}, 0.05,
                          [](double f) {
                              Buffer t = tone(Wave::Triangle, 0.3, vibrato(constant(f), 9, 0.01));
                              return env(t, 0.08);
                          });
         Buffer s = whoosh(0.5, 500, 6000, 21);
         mix(b, s, gRate, 0, 0.4);
         reverb(b, gRate, 0.3, 0.3);
         return b;
     },
     false},
    {"chaching",
     [] {
         Buffer b = click(1500, 0.05, 3);
         Buffer r = bellNote(midi(88), 0.8);
         Buffer r2 = bellNote(midi(93), 0.8);
         // The two bells strike 20 ms apart, just after the click has ended, so they are heard as
         // one ring with a slight roll.
         mix(b, r, gRate, 0.08);
         mix(b, r2, gRate, 0.1, 0.7);
         return b;
     },
     false},
    {"cash",
     [] {
         Buffer b;
         // The generator starts afresh on each call, so the scatter is the same in both editions.
         // The coins are spaced 35 ms apart and shifted by much less, so they stay in order.
         Rng rng(31);
         for (int k = 0; k < 7; ++k)
             mix(b, bellNote(2200 + 1800 * rng.unit(), 0.25, 1.5), gRate,
                 0.035 * k + 0.01 * rng.unit(), 0.6);
         return b;
     },
     false},
    {"explo1", [] { return explosion(0.7, 3000, 4000, 41); }, false},
    {"explo2", [] { return explosion(1.0, 2000, 3000, 42); }, false},
    {"explo3", [] { return explosion(1.4, 1200, 2500, 43); }, false},
    {"explo4", [] { return explosion(0.5, 6000, 7000, 44); }, false},
    {"explo5",
     [] {
         Buffer b = explosion(1.8, 900, 2000, 45);
         echo(b, gRate, 0.16, 0.3, 0.4);
         // The echo refills the end that explosion() had already faded, so the fade is made again
         // afterwards.
         fadeOut(b, gRate, 0.3);
         return b;
     },
     false},
    {"guit",
     [] {
         Buffer b = notes({midi(52), midi(59), midi(64), midi(67)}, 0.03,
                          [](double f) { return pluck(f, 1.2, gRate, 0.996, uint32_t(f)); });
         // The strings are driven as one sum, so they distort against each other as a chord does
         // in an amplifier. Driving each string alone would lose that growl.
         drive(b, 2.0);
         fadeOut(b, gRate, 0.2);
         return b;
     },
     false},
    {"fanfare",
     [] {
         Buffer b = notes({midi(67), midi(67), midi(67), midi(72)}, 0.13,
                          [](double f) { return brass(f, 0.12); });
         Buffer last = brass(midi(72), 0.6);
         // Three steps of 0.13 s make 0.39 s, so the long note starts together with the fourth
         // short one. Change the step and this time must change too.
         mix(b, last, gRate, 0.39);
         Buffer third = brass(midi(76), 0.6);
         mix(b, third, gRate, 0.39, 0.6);
         reverb(b, gRate, 0.25, 0.4);
         return b;
     },
     false},
    {"fanfare1",
     [] {
         Buffer b =
             notes({midi(60), midi(64), midi(67)}, 0.15, [](double f) { return brass(f, 0.14); });
         Buffer chord;
         for (int n : {72, 76, 79}) mix(chord, brass(midi(n), 0.8), gRate, 0, 0.5);
         // The chord enters one step after the third note, at 3 x 0.15 s.
         mix(b, chord, gRate, 0.45);
         reverb(b, gRate, 0.25, 0.4);
         return b;
     },
     false},
    {"laser1",
     [] {
         // A vibrato of 120 Hz is too fast to hear as a wobble; it adds side tones that roughen
         // the beam.
         Buffer b = tone(Wave::Saw, 0.25, vibrato(sweep(4000, 400, 0.25), 120, 0.05));
         lowpass(b, gRate, 8000);
         return env(b, 0.08);
     },
     false},
    {"laser2",
     [] {
         Buffer b = tone(Wave::Square, 0.2, sweep(2500, 700, 0.2), 0.2);
         // Both ends are twice those of the square wave, so the sine stays an octave above it all
         // the way down.
         Buffer c = tone(Wave::Sine, 0.2, sweep(5000, 1400, 0.2));
         mix(b, c, gRate, 0, 0.5);
         lowpass(b, gRate, 7000);
         return env(b, 0.06);
     },
     false},
    {"orkhit",
     [] {
         Buffer b;
         // Every note is sharp by the same 0.3 percent, so the chord stays in tune with itself.
         // Six saws add up, hence the low level of each.
         for (int n : {48, 55, 60, 64, 67, 72})
             mix(b, tone(Wave::Saw, 0.6, midi(n) * 1.003), gRate, 0, 0.3);
         Buffer n = noise(0.1, 51);
         mix(b, n, gRate, 0, 0.5);
         lowpass(b, gRate, sweep(6000, 800, 0.6));
         // The chord is cut short first and the reverb added after, so the room rings on behind a
         // dry stab.
         env(b, 0.1);
         reverb(b, gRate, 0.35, 0.4);
         return b;
     },
     false},
    {"shot1",
     [] {
         Buffer b = tone(Wave::Square, 0.12, sweep(1600, 200, 0.12), 0.5);
         Buffer n = noise(0.05, 61);
         mix(b, n, gRate, 0, 0.4);
         lowpass(b, gRate, 6000);
         return env(b, 0.04);
     },
     false},
    {"shot2",
     [] {
         Buffer b = tone(Wave::Saw, 0.15, sweep(900, 150, 0.15));
         Buffer n = noise(0.08, 62);
         // With its lows removed here and the shared lowpass below, the noise keeps roughly the
         // band from 2 to 5 kHz and leaves the tone's own range clear.
         highpass(n, gRate, 2000);
         mix(b, n, gRate, 0, 0.5);
         lowpass(b, gRate, 5000);
         return env(b, 0.05);
     },
     false},
    {"waom",
     [] {
         Buffer b = tone(Wave::Saw, 0.7, sweep(110, 80, 0.7));
         // The cutoff rises from 300 Hz to 2800 Hz at 0.35 s and falls back again. With the strong
         // resonance, this opening and closing forms the vowel.
         lowpass(
             b, gRate, [](double t) { return 300 + 2500 * std::sin(kPi * std::min(1.0, t / 0.7)); },
             5.0);
         attackRelease(b, gRate, 0.05, 0.2);
         return b;
     },
     false},
    {"wooing",
     [] {
         Buffer b = tone(Wave::Sine, 0.5, vibrato(sweep(300, 1500, 0.5), 6, 0.03));
         Buffer h = tone(Wave::Triangle, 0.5, sweep(600, 3000, 0.5));
         mix(b, h, gRate, 0, 0.3);
         attackRelease(b, gRate, 0.03, 0.15);
         return b;
     },
     false},
    {"waauw",
     [] {
         Buffer b = tone(Wave::Saw, 0.6, sweep(400, 150, 0.6));
         lowpass(b, gRate, sweep(3500, 300, 0.6), 6.0);
         attackRelease(b, gRate, 0.03, 0.2);
         return b;
     },
     false},
    {"zuzk",
     [] {
         Buffer b = tone(Wave::Square, 0.25, vibrato(sweep(200, 90, 0.25), 50, 0.4), 0.3);
         Buffer n = noise(0.25, 71);
         bandpass(n, gRate, 3000, 1);
         mix(b, n, gRate, 0, 0.5);
         // The drive works on tone and noise together and creates new harmonics, which the lowpass
         // after it then tames.
         drive(b, 3);
         lowpass(b, gRate, 6000);
         return env(b, 0.1);
     },
     false},
    {"jangle",
     [] {
         Buffer b;
         Rng rng(81);
         for (int k = 0; k < 12; ++k)
             mix(b, bellNote(3000 + 4000 * rng.unit(), 0.3, 1.5), gRate, 0.4 * rng.unit(), 0.4);
         return b;
     },
     false},
    {"harpgliss1",
     [] {
         Buffer b;
         int scale[] = {60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84, 86, 88, 91};
         // The bound must match the number of notes in the scale. The strings start 0.04 s apart
         // but ring for a second, so in the end all of them sound together; hence the low level.
         for (int k = 0; k < 14; ++k)
             mix(b, pluck(midi(scale[k]), 1.0, gRate, 0.997, uint32_t(200 + k)), gRate, 0.04 * k,
                 0.35);
         highpass(b, gRate, 80);  // the strings' drift off centre, below the lowest note
         lowpass(b, gRate, 6000);
         reverb(b, gRate, 0.3, 0.4);
         fadeOut(b, gRate, 0.3);
         return b;
     },
     false},
    {"machine",
     [] {
         // A clanking engine: four knocks a second over a low drone.
         Buffer drone = hum(1.0, {{55, 0.35}, {110, 0.2}, {165, 0.08}}, 4, 0.4, 0.15, 500, 91);
         for (int k = 0; k < 4; ++k) {
             Buffer knock = hit(300, 0.08, 5000, uint32_t(92 + k));
             // The knock is added by hand because mix() could lengthen the loop. The remainder
             // wraps a tail that passes the end round to the start. The last knock begins at 0.75
             // s and lasts 0.08 s, so the wrap takes effect only with a longer knock.
             for (size_t i = 0; i < knock.size(); ++i)
                 drone[(frames(0.25 * k, gRate) + i) % drone.size()] += knock[i] * 0.5f;
         }
         return drone;
     },
     true},
    {"rocket",
     [] {
         Buffer n = rumble(1.0, 8000, 101);
         bandpass(n, gRate, sweep(400, 3000, 1.0), 1.2);
         Buffer hiss = noise(1.0, 102);
         // The hiss is kept above the band that climbs to 3000 Hz, so it adds an edge without
         // covering the climb.
         highpass(hiss, gRate, 4000);
         mix(n, hiss, gRate, 0, 0.25);
         attackRelease(n, gRate, 0.05, 0.4);
         return aired(n);
     },
     false},
    {"mouww",
     [] {
         Buffer b = tone(Wave::Saw, 0.5, vibrato(linear(500, 350, 0.5), 5, 0.02));
         Buffer f1 = b, f2 = b;
         // The vowel comes from two bands that rise while the pitch falls. Each works on its own
         // copy of the voice, as in laugh().
         bandpass(f1, gRate, linear(400, 900, 0.5), 5);
         bandpass(f2, gRate, linear(900, 1300, 0.5), 5);
         Buffer out = mixed({{&f1, 1.0}, {&f2, 0.7}});
         attackRelease(out, gRate, 0.04, 0.2);
         return out;
     },
     false},
    {"ping",
     [] {
         Buffer b = tone(Wave::Sine, 0.4, 1200);
         env(b, 0.08);
         echo(b, gRate, 0.18, 0.4, 0.6);
         fadeOut(b, gRate, 0.1);
         return b;
     },
     false},
    {"warp", [] { return warpSweep(100, 2000, 0.9, 8, 111); }, false},
    {"warp2", [] { return warpSweep(2000, 100, 0.9, 12, 112); }, false},
    {"warp3", [] { return warpSweep(200, 3000, 1.4, 20, 113); }, false},
    {"wheommm",
     [] {
         Buffer b = tone(Wave::Saw, 1.0, sweep(1400, 60, 1.0));
         lowpass(b, gRate, sweep(5000, 200, 1.0), 4.0);
         Buffer s = tone(Wave::Sine, 1.0, sweep(1400, 60, 1.0));
         // The sine joins after the lowpass, so the low end stays full while the filter closes
         // over the saw.
         mix(b, s, gRate, 0, 0.5);
         attackRelease(b, gRate, 0.02, 0.3);
         return b;
     },
     false},
    {"alienattack", [] { return siren(1800, 500, 0.6, 10, 0.05, Wave::Square); }, false},
    {"alienattack2", [] { return siren(1200, 300, 0.45, 0, 0, Wave::Triangle); }, false},
    {"alienattack3", [] { return siren(900, 1500, 0.5, 16, 0.12, Wave::Saw); }, false},
    {"alienattack4", [] { return siren(2500, 800, 0.7, 6, 0.08, Wave::Sine); }, false},
    {"alienattack5", [] { return siren(600, 200, 0.8, 25, 0.2, Wave::Square); }, false},
    {"meteorpass",
     [] {
         Buffer n = rumble(1.6, 3000, 121);
         lowpass(
             n, gRate, [](double t) { return 300 + 1800 * std::sin(kPi * std::min(1.0, t / 1.6)); },
             1.5);
         // The squared sine stays low for longer at both ends and peaks at 0.8 s together with the
         // filter. At 0.4 s the level is 0.5, where a plain sine would give 0.71.
         shape(n, gRate,
               [](double t) { return std::pow(std::sin(kPi * std::min(1.0, t / 1.6)), 2.0); });
         return aired(n);
     },
     false},
    {"death",
     [] {
         Buffer b = tone(Wave::Square, 1.0, vibrato(sweep(800, 60, 1.0), 9, 0.06), 0.4);
         lowpass(b, gRate, 3000);
         attackRelease(b, gRate, 0.01, 0.3);
         Buffer e = explosion(1.4, 1500, 3000, 131);
         // The blast starts at 0.2 s, under the falling tone, and carries the sound on to 1.6 s
         // after the tone has ended at 1 s.
         mix(b, e, gRate, 0.2, 0.9);
         return b;
     },
     false},
    {"capture",
     [] {
         Buffer b = tone(Wave::Sine, 1.0, vibrato(sweep(300, 900, 1.0), 12, 0.15));
         Buffer c = tone(Wave::Triangle, 1.0, vibrato(sweep(450, 1350, 1.0), 12, 0.15));
         mix(b, c, gRate, 0, 0.5);
         // The level pulses six times a second between 0.2 and 1. Both voices share the same
         // vibrato, so they keep their fifth throughout.
         shape(b, gRate, [](double t) { return 0.6 + 0.4 * std::sin(2 * kPi * 6 * t); });
         attackRelease(b, gRate, 0.05, 0.2);
         return b;
     },
     false},
    {"slide",
     [] {
         Buffer b = tone(Wave::Sine, 0.45, vibrato(sweep(400, 1600, 0.45), 7, 0.01));
         attackRelease(b, gRate, 0.02, 0.08);
         return b;
     },
     false},
    {"kanganang",
     [] {
         Buffer b;
         double hz[] = {520, 390, 310};
         for (int k = 0; k < 3; ++k) {
             Buffer m = bell(hz[k], 0.7, gRate, 1.6);
             Buffer n = noise(0.03, uint32_t(140 + k));
             mix(m, n, gRate, 0, 0.6);
             mix(b, m, gRate, 0.16 * k);
         }
         fadeOut(b, gRate, 0.1);
         return b;
     },
     false},
    {"jingles",
     [] {
         Buffer b;
         Rng rng(151);
         for (int shake = 0; shake < 4; ++shake)
             for (int k = 0; k < 6; ++k) {
                 // Each grain takes its seed from the generator, so no two shakes repeat. Six
                 // grains fall within about 20 ms and merge into one shake; the shakes are 0.15 s
                 // apart.
                 Buffer n = noise(0.12, rng.next());
                 bandpass(n, gRate, 5000 + 3000 * rng.unit(), 8);
                 mix(b, aired(env(n, 0.03)), gRate, 0.15 * shake + 0.02 * rng.unit(), 0.8);
             }
         return b;
     },
     false},
    {"hahaha", [] { return laugh(140, 4, 0.2); }, false},
    {"scopehum",
     [] {
         // The third partial is 361 Hz and not 360, so it beats slowly against the third harmonic
         // of 120 Hz. One hertz off still fits whole cycles into the 1 s loop.
         return hum(1.0, {{120, 0.4}, {240, 0.25}, {361, 0.1}}, 3, 0.3, 0.1, 1500, 161);
     },
     true},
    {"shieldhum",
     [] {
         return hum(1.0, {{80, 0.35}, {160, 0.3}, {243, 0.15}, {480, 0.05}}, 5, 0.25, 0.2, 2500,
                    162);
     },
     true},
    {"mother",
     [] {
         // A loop of 2 s allows half hertz: 67.5 Hz makes 135 cycles and the 0.5 Hz swell makes
         // one. Shortening the loop to 1 s would break the join.
         return hum(2.0, {{45, 0.4}, {67.5, 0.3}, {90, 0.2}, {181, 0.05}}, 0.5, 0.35, 0.1, 300,
                    163);
     },
     true},
    {"guard",
     [] {
         return hum(1.0, {{150, 0.3}, {225, 0.25}, {302, 0.15}}, 8, 0.5, 0.05, 900, 164);
     },
     true},
    {"boss",
     [] {
         // The same rule holds here: 72.5 Hz makes 145 cycles in 2 s, and the 1.5 Hz swell makes
         // three.
         return hum(2.0, {{36, 0.4}, {54, 0.3}, {72.5, 0.2}, {108, 0.1}, {217, 0.04}}, 1.5, 0.45,
                    0.15, 200, 165);
     },
     true},
    {"mshiphum",
     [] {
         return hum(1.0, {{60, 0.4}, {90, 0.2}, {120, 0.2}, {183, 0.05}}, 2, 0.2, 0.05, 700, 166);
     },
     true},
    {"mothership",
     [] {
         Buffer b = tone(Wave::Saw, 1.5, vibrato(sweep(60, 90, 1.5), 3, 0.05));
         // Starts half a hertz above the fifth of 60 Hz and ends exactly on the fifth of 90 Hz, so
         // the beating between the voices slows down and stops.
         Buffer c = tone(Wave::Saw, 1.5, vibrato(sweep(90.5, 135, 1.5), 3, 0.05));
         mix(b, c, gRate, 0, 0.7);
         lowpass(b, gRate, sweep(300, 1200, 1.5), 3);
         attackRelease(b, gRate, 0.3, 0.5);
         return b;
     },
     false},
    {"ping2",
     [] {
         Buffer b = tone(Wave::Sine, 0.3, 2400);
         Buffer h = tone(Wave::Sine, 0.3, 3600);
         mix(b, h, gRate, 0, 0.2);
         env(b, 0.05);
         echo(b, gRate, 0.11, 0.35, 0.4);
         fadeOut(b, gRate, 0.08);
         return b;
     },
     false},
    {"coin", [] { return coinNote(midi(83), midi(88), 0.07); }, false},
    {"current",
     [] {
         // Electric crackle over a 100 Hz buzz, blended across the loop point.
         Buffer b = tone(Wave::Saw, 1.1, 100);
         lowpass(b, gRate, 1500);
         gain(b, 0.3);
         Rng rng(171);
         for (int k = 0; k < 24; ++k) {
             Buffer spark = noise(0.02 + 0.03 * rng.unit(), rng.next());
             highpass(spark, gRate, 2000);
             mix(b, aired(env(spark, 0.01)), gRate, 1.05 * rng.unit(), 0.7);
         }
         // The sparks may start as late as 1.05 s and run past the end, so the buffer is cut back
         // to 1.1 s. The loop's length depends on this, and the 100 Hz buzz must fit into it in
         // whole cycles.
         b.resize(frames(1.1, gRate));
         return seamlessLoop(b, gRate, 0.1);
     },
     true},
    {"rollover", [] { return blip(800, 1000, 0.04, Wave::Triangle); }, false},
    {"buzzer",
     [] {
         Buffer b = tone(Wave::Square, 0.5, 110, 0.5);
         Buffer c = tone(Wave::Square, 0.5, 116, 0.5);
         // Two squares 6 Hz apart at equal level beat six times a second, which gives the harsh
         // rattle.
         mix(b, c, gRate, 0, 1);
         lowpass(b, gRate, 2500);
         attackRelease(b, gRate, 0.005, 0.03);
         return b;
     },
     false},
    {"buzzer2",
     [] {
         Buffer b = tone(Wave::Saw, 0.18, 180);
         Buffer b2 = tone(Wave::Saw, 0.18, 180);
         Buffer out = b;
         // The second buzz starts at 0.25 s, after the first has ended at 0.18 s, which leaves
         // 0.07 s of silence between them.
         mix(out, b2, gRate, 0.25);
         lowpass(out, gRate, 2000);
         fadeOut(out, gRate, 0.02);
         return out;
     },
     false},
    {"moneybomb",
     [] {
         Buffer b = explosion(0.8, 3000, 4000, 181);
         Buffer c;
         Rng rng(182);
         // Coins start every 0.06 s from 0.1 s on, and each lasts 0.25 s, so several overlap. The
         // last ends at 0.77 s, just inside the 0.8 s blast.
         for (int k = 0; k < 8; ++k)
             mix(c, coinNote(midi(80 + int(rng.unit() * 12)), midi(88 + int(rng.unit() * 8)), 0.05),
                 gRate, 0.1 + 0.06 * k, 0.35);
         mix(b, c, gRate, 0);
         return b;
     },
     false},
    {"gembomb",
     [] {
         Buffer b = explosion(0.8, 3000, 4000, 191);
         Buffer s = notes({midi(84), midi(88), midi(91), midi(96), midi(100)}, 0.06,
                          [](double f) { return bellNote(f, 0.6, 1.4); });
         // The last bell starts at 0.34 s and rings for 0.6 s, so the sparkle outlasts the
         // explosion.
         mix(b, s, gRate, 0.1, 0.5);
         reverb(b, gRate, 0.2, 0.3);
         return b;
     },
     false},
    {"maximize", [] { return blip(300, 1200, 0.18, Wave::Triangle); }, false},
    {"minimize", [] { return blip(1200, 300, 0.18, Wave::Triangle); }, false},
    {"buttonclick",
     [] {
         Buffer b = click(1200, 0.04, 4);
         Buffer t = click(2400, 0.02, 5);
         // The second click is an octave higher and starts 10 ms before the first ends, like a key
         // that goes down and snaps.
         mix(b, t, gRate, 0.03);
         return b;
     },
     false},
    {"zoom",
     [] {
         Buffer b = whoosh(0.5, 300, 4000, 201);
         Buffer t = tone(Wave::Sine, 0.5, sweep(200, 1000, 0.5));
         shape(t, gRate, [](double x) { return std::sin(kPi * std::min(1.0, x / 0.5)); });
         mix(b, t, gRate, 0, 0.3);
         return b;
     },
     false},
    {"metal",
     [] {
         Buffer b = bell(620, 0.9, gRate, 2.0);
         Buffer n = noise(0.02, 211);
         mix(b, n, gRate, 0, 0.8);
         // Multiplying by a sine splits each partial into a sum and a difference: 620 Hz with 1130
         // Hz gives 510 and 1750 Hz. These do not fit the bell's pitch, which makes the clang
         // metallic.
         Buffer r = multiply(b, tone(Wave::Sine, 0.9, 1130));
         mix(b, r, gRate, 0, 0.5);
         fadeOut(b, gRate, 0.1);
         return b;
     },
     false},
    {"sword",
     [] {
         Buffer b = whoosh(0.25, 1000, 5000, 221);
         Buffer r = bell(2800, 0.6, gRate, 1.5);
         // The ring enters at 0.18 s, when the swing is past its loudest point at 0.125 s, and
         // goes on alone afterwards.
         mix(b, r, gRate, 0.18, 0.4);
         return b;
     },
     false},
    {"thump",
     [] {
         Buffer b = tone(Wave::Sine, 0.3, sweep(120, 45, 0.3));
         Buffer n = noise(0.02, 231);
         lowpass(n, gRate, 1500);
         mix(b, n, gRate, 0, 0.5);
         return env(b, 0.07);
     },
     false},
    {"thumpbig",
     [] {
         Buffer b = tone(Wave::Sine, 0.6, sweep(90, 30, 0.6));
         Buffer n = rumble(0.2, 2000, 241);
         lowpass(n, gRate, 800);
         mix(b, n, gRate, 0, 0.6);
         env(b, 0.15);
         reverb(b, gRate, 0.2, 0.3);
         return b;
     },
     false},
    {"swoosh", [] { return whoosh(0.35, 500, 3000, 251); }, false},
    {"coming",
     [] {
         // Something approaching: a rising two-tone alarm that swells.
         Buffer b;
         for (int k = 0; k < 4; ++k) {
             Buffer t = tone(Wave::Square, 0.18, midi(76 + 2 * k), 0.3);
             lowpass(t, gRate, 3500);
             attackRelease(t, gRate, 0.01, 0.05);
             // Each note is two semitones higher and louder by 0.2, so the level climbs from 0.4
             // to 1. Notes of 0.18 s on a 0.2 s grid leave a short gap between them.
             mix(b, t, gRate, 0.2 * k, 0.4 + 0.2 * k);
         }
         return b;
     },
     false},
    {"whip",
     [] {
         Buffer b = whoosh(0.15, 800, 6000, 261);
         Buffer crack = noise(0.03, 262);
         highpass(crack, gRate, 3000);
         // The crack falls at 0.13 s, in the last moments of the 0.15 s swing, and is mixed well
         // above it so that it stands out.
         mix(b, env(crack, 0.006), gRate, 0.13, 1.5);
         return b;
     },
     false},
    {"falling",
     [] {
         Buffer b = tone(Wave::Sine, 1.2, vibrato(sweep(2000, 300, 1.2), 5, 0.005));
         attackRelease(b, gRate, 0.05, 0.15);
         return b;
     },
     false},
    {"singleshot",
     [] {
         Buffer b = tone(Wave::Square, 0.1, sweep(1200, 300, 0.1), 0.5);
         lowpass(b, gRate, 5000);
         return env(b, 0.035);
     },
     false},
};

// One effect as both editions play it: loops keep their level at the ends,
// one-shots end on silence.
Buffer finished(const Effect& e) {
    Buffer b = e.make();
    // Levelling comes first, so that the trim threshold below means the same for a quiet recipe as
    // for a loud one. Loops get a lower peak than one-shots.
    normalize(b, e.loops ? 0.55 : 0.85);
    if (!e.loops) {
        // Cuts the tail once it is below about -72 dB of full scale. The cut can fall in the
        // middle of a wave, so the 5 ms fade has to come after it. A loop skips both, since a
        // changed length or a faded end would break its join.
        trimTail(b, 1.0f / 4096);
        fadeOut(b, gRate, 0.005);
    }
    return b;
}

// Every effect rendered at `rate` into dir as <name>.wav, written by `encode`.
bool writeEffects(const std::string& dir, int rate,
                  std::vector<uint8_t> (*encode)(const Buffer&, int)) {
    if (!makeDirs(dir)) {
        std::fprintf(stderr, "devdata: cannot create %s\n", dir.c_str());
        return false;
    }
    // Must be set before any recipe runs, because they all read this global. It keeps its value
    // afterwards, so the two editions can be made one after the other but not at the same time on
    // two threads.
    gRate = rate;
    for (const Effect& e : kEffects)
        if (!writeFile(dir + "/" + e.name + ".wav", encode(finished(e), gRate))) {
            // The first failure stops the run; effects written before it stay on disk.
            std::fprintf(stderr, "devdata: cannot write sample %s/%s.wav\n", dir.c_str(), e.name);
            return false;
        }
    return true;
}

}  // namespace

bool writeSamples(const std::string& dataDir) {
    // At this rate the HD branches in tone() and aired() stay off, and the gain in noise() is 1.
    return writeEffects(dataDir + "/samples", 22050,
                        [](const Buffer& b, int rate) { return wav16(b, rate); });
}

// The HD edition's sounds: every effect from the same recipe rendered at
// 44100 Hz and kept at 24 bits, so they carry the octave above 11 kHz that
// the base files cannot hold: the tones' own harmonics, and the noise's
// air. The game asks some effects for a frequency of its own; the mixer
// counts that relative to the file's rate, so these play at the pitch and
// length of the base ones.
bool writeHdSamples(const std::string& dataDir) {
    // The rate alone switches the recipes to band-limited tones, stronger noise and added air;
    // nothing in the table is marked for one edition.
    return writeEffects(dataDir + "/hd/samples", 44100, wav24);
}

}  // namespace DevData
