// The game's own music: data/music/<situation>.mus, an extended module
// composed here with instruments synthesized here, and <situation>.mp3, the
// same module played once through libxmp and encoded by LAME.
#include "devdata.h"
#include "module_writer.h"
#include "synth.h"
#include "tool_runner.h"

#include <xmp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace DevData {

namespace {

using namespace Synth;

constexpr int kRate = 22050;     // instrument samples
constexpr int kOutRate = 44100;  // rendered music
constexpr double kPi = 3.14159265358979323846;
constexpr int kRowsPerBar = 16;  // sixteenth notes in 4/4

// --- instruments ------------------------------------------------------------

// Instrument numbers (1-based, as the pattern cells hold them).
enum Inst {
    kLead = 1,
    kBrass,
    kBass,
    kPad,
    kPluck,
    kBell,
    kKick,
    kSnare,
    kHat,
    kOpenHat,
    kCrash,
    kOrgan,
    kTom,
    kInstCount = kTom
};

// A band-limited periodic tone, `cycles` whole periods of `period` frames,
// so that it loops without a click. Each voice adds a detuned copy.
std::vector<int16_t> looped(int period, int cycles, const std::function<double(int)>& harmonic,
                            std::initializer_list<std::pair<int, double>> voices, int maxHarmonic) {
    int length = period * cycles;
    Buffer b(size_t(length), 0.0f);
    for (const auto& v : voices) {
        int voiceCycles = v.first;  // whole cycles over the loop
        for (int k = 1; k <= maxHarmonic; ++k) {
            double a = harmonic(k) * v.second;
            if (a == 0) continue;
            double w = 2 * kPi * double(k) * voiceCycles / length;
            for (int i = 0; i < length; ++i) b[size_t(i)] += float(std::sin(w * i) * a);
        }
    }
    normalize(b, 0.9);
    return toPcm(b);
}

Xm::Instrument loopedInstrument(const char* name, int period, int cycles,
                                const std::function<double(int)>& harmonic,
                                std::initializer_list<std::pair<int, double>> voices,
                                int maxHarmonic) {
    Xm::Instrument in;
    in.name = name;
    in.pcm = looped(period, cycles, harmonic, voices, maxHarmonic);
    in.rate = kRate;
    in.rootHz = double(kRate) / period;
    in.loopStart = 0;
    in.loopLength = uint32_t(in.pcm.size());
    return in;
}

Xm::Instrument oneShot(const char* name, Buffer b, double rootHz) {
    normalize(b, 0.9);
    fadeOut(b, kRate, 0.005);
    Xm::Instrument in;
    in.name = name;
    in.pcm = toPcm(b);
    in.rate = kRate;
    in.rootHz = rootHz;
    // Flat envelope with a sustain point, so a key-off fades instead of cutting.
    in.envelope = {{{0, 64}, {1, 64}}, 1};
    in.fadeout = 1500;
    return in;
}

// One edition's drums: their tone and the seed added to each of their noises.
struct Kit {
    double kickFrom, kickTo;
    double snareBand, snareTone;
    double hatCut, openCut, crashCut;
    uint32_t seed;
};

constexpr Kit kBaseKit = {160, 42, 3500, 220, 7000, 6000, 4000, 0};
// Ostrel's kit is heavy and low under fine glassy hats; Quessa's is of hand
// drums, a round high kick and a woody snare.
constexpr Kit kOstrelKit = {120, 34, 1800, 150, 9000, 7500, 2600, 40};
constexpr Kit kQuessaKit = {360, 200, 2200, 320, 9000, 8000, 6000, 80};

// The band's tuned instruments; every edition voices each role in its own way
// but keeps the role's length, loop and root, which the songs are written for.
struct Melodic {
    Xm::Instrument lead, brass, bass, pad, pluck, bell, organ, timpani;
};

constexpr double kLoopRoot = double(kRate) / 84;  // the looped tones' and the pluck's root
constexpr double kBellRoot = 523.2511;
constexpr double kDrumRoot = 261.6256;
constexpr double kPluckSeconds = 1.2, kBellSeconds = 1.6, kTimpaniSeconds = 0.6;

void setEnvelope(Xm::Instrument& in, Xm::Envelope envelope, int fadeout, int volume) {
    in.envelope = envelope;
    in.fadeout = fadeout;
    in.volume = volume;
}

// A formant: a bump of the spectrum around `centre` Hz, `width` Hz wide.
double formant(double hz, double centre, double width) {
    const double d = (hz - centre) / width;
    return std::exp(-d * d);
}

// The base band: a pulse lead, saw brass, a plucked string and a bronze bell.
Melodic baseMelodic(uint32_t seed) {
    Melodic m;
    auto pulse = [](int k) { return std::sin(kPi * k * 0.25) / k; };
    m.lead = loopedInstrument("lead", 84, 100, pulse, {{100, 1.0}, {101, 0.5}}, 18);
    setEnvelope(m.lead, {{{0, 0}, {2, 64}, {10, 44}, {40, 38}}, 3}, 2500, 48);
    m.lead.vibratoDepth = 3;
    m.lead.vibratoRate = 10;

    auto saw = [](int k) { return 1.0 / std::pow(k, 1.15); };
    m.brass = loopedInstrument("brass", 84, 100, saw, {{100, 1.0}, {101, 0.7}, {99, 0.5}}, 16);
    setEnvelope(m.brass, {{{0, 0}, {4, 64}, {14, 50}, {60, 46}}, 3}, 2000, 50);
    m.brass.vibratoDepth = 4;
    m.brass.vibratoRate = 8;

    auto bassTone = [](int k) { return (k % 2 ? 1.0 : 0.5) / std::pow(k, 1.6); };
    m.bass = loopedInstrument("bass", 84, 100, bassTone, {{100, 1.0}}, 14);
    setEnvelope(m.bass, {{{0, 64}, {8, 40}, {40, 30}}, 2}, 4000, 56);

    auto padTone = [](int k) { return 1.0 / std::pow(k, 1.7); };
    m.pad = loopedInstrument("pad", 84, 200, padTone, {{200, 1.0}, {201, 0.8}, {199, 0.8}}, 10);
    setEnvelope(m.pad, {{{0, 0}, {16, 50}, {40, 44}}, 2}, 900, 30);

    Buffer pl = pluck(kDrumRoot, kPluckSeconds, kRate, 0.995, 7 + seed);
    lowpass(pl, kRate, 5000);
    m.pluck = oneShot("pluck", pl, kLoopRoot);
    m.pluck.volume = 40;

    m.bell = oneShot("bell", bell(kBellRoot, kBellSeconds, kRate, 0.9), kBellRoot);
    m.bell.volume = 36;

    auto organTone = [](int k) {
        static const double kDrawbars[4] = {1.0, 0.45, 0.2, 0.15};
        return k >= 1 && k <= 4 ? kDrawbars[k - 1] : 0.0;
    };
    m.organ = loopedInstrument("organ", 84, 100, organTone, {{100, 1.0}, {101, 0.3}}, 4);
    setEnvelope(m.organ, {{{0, 0}, {6, 56}, {30, 48}}, 2}, 1200, 46);
    m.organ.vibratoDepth = 2;
    m.organ.vibratoRate = 6;

    Buffer tom = osc(Wave::Sine, kTimpaniSeconds, sweep(110, 110 * 0.64, 0.3), kRate);
    Buffer tomNoise = osc(Wave::Noise, kTimpaniSeconds, 3000, kRate, 0.5, 15 + seed);
    lowpass(tomNoise, kRate, 900);
    mix(tom, tomNoise, kRate, 0, 0.3);
    decay(tom, kRate, 0.14);
    m.timpani = oneShot("timpani", tom, kDrumRoot);
    m.timpani.volume = 56;
    return m;
}

// Ostrel's band is cut from glass: near-pure tones with sparse bright
// partials, slow swells and long rings, a celesta for the pluck and a
// singing bowl for the timpani.
Melodic ostrelMelodic(uint32_t) {
    Melodic m;
    // A glass whistle: a pure body with a glint of high partials that beats.
    auto whistle = [](int k) {
        static const double kLevels[8] = {1.0, 0, 0.05, 0, 0, 0.22, 0.28, 0.16};
        return k <= 8 ? kLevels[k - 1] : 0.0;
    };
    m.lead = loopedInstrument("lead", 84, 100, whistle, {{100, 1.0}, {102, 0.45}}, 8);
    setEnvelope(m.lead, {{{0, 0}, {5, 64}, {20, 52}, {60, 48}}, 3}, 1800, 50);
    m.lead.vibratoDepth = 2;
    m.lead.vibratoRate = 6;

    // A crystal horn: the root and its octaves only, like a rank of glass pipes.
    auto octaves = [](int k) {
        return k == 1 ? 1.0 : k == 2 ? 0.5 : k == 4 ? 0.32 : k == 8 ? 0.18 : 0.0;
    };
    m.brass = loopedInstrument("brass", 84, 100, octaves, {{100, 1.0}, {101, 0.7}, {99, 0.5}}, 8);
    setEnvelope(m.brass, {{{0, 0}, {8, 64}, {24, 54}, {60, 50}}, 3}, 1600, 52);
    m.brass.vibratoDepth = 2;
    m.brass.vibratoRate = 5;

    // A deep glass bass: a round root and a quiet octave.
    auto glassBass = [](int k) { return k == 1 ? 1.0 : k == 2 ? 0.3 : 0.0; };
    m.bass = loopedInstrument("bass", 84, 100, glassBass, {{100, 1.0}}, 2);
    setEnvelope(m.bass, {{{0, 64}, {12, 48}, {50, 40}}, 2}, 3000, 60);

    // A shimmer an octave above the chord, its voices beating slowly.
    auto shimmer = [](int k) { return k == 1 ? 1.0 : k == 3 ? 0.12 : 0.0; };
    m.pad = loopedInstrument("pad", 84, 200, shimmer, {{400, 1.0}, {402, 0.7}, {398, 0.7}}, 3);
    setEnvelope(m.pad, {{{0, 0}, {24, 50}, {50, 46}}, 2}, 700, 28);

    // A celesta: a bright struck tine whose high partials die at once.
    m.pluck =
        oneShot("pluck",
                struck(kLoopRoot, kPluckSeconds, kRate,
                       {{1, 1.0, 0.3}, {2, 0.3, 0.12}, {5.8, 0.35, 0.03}, {11.6, 0.2, 0.012}}),
                kLoopRoot);
    m.pluck.volume = 40;

    // A glass chime an octave above the bronze bell, ringing long.
    m.bell = oneShot("bell",
                     struck(kBellRoot, kBellSeconds, kRate,
                            {{2, 1.0, 0.5}, {5.52, 0.4, 0.2}, {10.8, 0.2, 0.08}}),
                     kBellRoot);
    m.bell.volume = 34;

    // A glass harmonica: a pure tone in slow, deep tremolo.
    auto harmonica = [](int k) { return k == 1 ? 1.0 : k == 3 ? 0.08 : 0.0; };
    m.organ = loopedInstrument("organ", 84, 100, harmonica, {{100, 1.0}, {101, 0.8}}, 3);
    setEnvelope(m.organ, {{{0, 0}, {10, 60}, {40, 52}}, 2}, 1000, 50);

    // A singing bowl struck: an inharmonic ring with no skin's noise.
    m.timpani = oneShot("timpani",
                        struck(kDrumRoot, kTimpaniSeconds, kRate,
                               {{1, 1.0, 0.2}, {2.71, 0.5, 0.1}, {5.05, 0.25, 0.05}}),
                        kDrumRoot);
    m.timpani.volume = 50;
    return m;
}

// Quessa's band is grown: voices and reeds shaped by formants, a marimba
// of wooden bars, a steel drum for the bell and a slit log for the timpani.
Melodic quessaMelodic(uint32_t seed) {
    Melodic m;
    // A sung "oh": the harmonics under two formants of the voice.
    auto oh = [](int k) {
        const double hz = kLoopRoot * k;
        return (formant(hz, 520, 220) + 0.5 * formant(hz, 950, 260) + 0.02) / std::sqrt(k);
    };
    m.lead = loopedInstrument("lead", 84, 100, oh, {{100, 1.0}, {101, 0.4}}, 14);
    setEnvelope(m.lead, {{{0, 0}, {4, 64}, {16, 50}, {50, 46}}, 3}, 2200, 50);
    m.lead.vibratoDepth = 5;
    m.lead.vibratoRate = 7;

    // A low reed horn an octave under the part, nasal around 1.4 kHz.
    auto reed = [](int k) {
        const double hz = kLoopRoot / 2 * k;
        return (0.3 + formant(hz, 1400, 500)) / k;
    };
    m.brass = loopedInstrument("brass", 84, 100, reed, {{50, 1.0}, {51, 0.5}}, 24);
    setEnvelope(m.brass, {{{0, 0}, {6, 64}, {18, 52}, {60, 48}}, 3}, 2000, 48);
    m.brass.vibratoDepth = 3;
    m.brass.vibratoRate = 6;

    // A rubbery bass: a light root under a vowel-like bump of its 3rd and
    // 4th harmonics and nothing above the 6th, so it talks rather than booms.
    auto rubber = [](int k) { return (0.25 + 3.0 * formant(k, 3.5, 1.2)) / k; };
    m.bass = loopedInstrument("bass", 84, 100, rubber, {{100, 1.0}}, 6);
    setEnvelope(m.bass, {{{0, 64}, {6, 36}, {30, 28}}, 2}, 4500, 54);

    // A choir's "aw", three voices wide.
    auto aw = [](int k) {
        const double hz = kLoopRoot * k;
        return (formant(hz, 750, 250) + 0.6 * formant(hz, 1200, 300)) / std::sqrt(k);
    };
    m.pad = loopedInstrument("pad", 84, 200, aw, {{200, 1.0}, {201, 0.8}, {199, 0.8}}, 10);
    setEnvelope(m.pad, {{{0, 0}, {20, 50}, {44, 46}}, 2}, 800, 30);

    // A marimba: a wooden bar's root with its 4th and 10th partials, dry.
    m.pluck = oneShot("pluck",
                      struck(kLoopRoot, kPluckSeconds, kRate,
                             {{1, 1.0, 0.16}, {3.93, 0.35, 0.04}, {9.2, 0.12, 0.015}}),
                      kLoopRoot);
    m.pluck.volume = 44;

    // A steel drum: bright harmonic partials that swell and fade together.
    m.bell = oneShot("bell",
                     struck(kBellRoot, kBellSeconds, kRate,
                            {{1, 1.0, 0.35}, {2, 0.8, 0.25}, {3, 0.6, 0.15}, {4.02, 0.3, 0.1}}),
                     kBellRoot);
    m.bell.volume = 36;

    // A harmonium: a reed whose odd harmonics carry a nasal formant.
    auto harmonium = [](int k) {
        return (k % 2 ? 1.0 : 0.35) * (0.25 + formant(kLoopRoot * k, 1800, 700)) / k;
    };
    m.organ = loopedInstrument("organ", 84, 100, harmonium, {{100, 1.0}, {101, 0.5}}, 16);
    setEnvelope(m.organ, {{{0, 0}, {6, 56}, {30, 48}}, 2}, 1200, 44);

    // A slit log: a short woody knock with a click of air.
    Buffer log = struck(kDrumRoot, kTimpaniSeconds, kRate,
                        {{0.75, 1.0, 0.07}, {1.72, 0.45, 0.03}, {3.1, 0.2, 0.012}});
    Buffer click = osc(Wave::Noise, 0.03, kRate * 2.0, kRate, 0.5, 15 + seed);
    bandpass(click, kRate, 2500, 1.2);
    decay(click, kRate, 0.004);
    mix(log, click, kRate, 0, 0.3);
    m.timpani = oneShot("timpani", log, kDrumRoot);
    m.timpani.volume = 54;
    return m;
}

struct Band {
    const Kit* kit;
    Melodic (*melodic)(uint32_t seed);
};

constexpr Band kBaseBand = {&kBaseKit, baseMelodic};

std::vector<Xm::Instrument> makeInstruments(const Band& band) {
    const Kit& p = *band.kit;
    Melodic m = band.melodic(p.seed);
    std::vector<Xm::Instrument> v = {m.lead, m.brass, m.bass, m.pad, m.pluck, m.bell};

    Buffer kick = osc(Wave::Sine, 0.35, sweep(p.kickFrom, p.kickTo, 0.12), kRate);
    decay(kick, kRate, 0.09);
    fadeIn(kick, kRate, 0.001);
    v.push_back(oneShot("kick", kick, kDrumRoot));
    v.back().volume = 60;

    Buffer snare = osc(Wave::Noise, 0.25, kRate * 2.0, kRate, 0.5, 11 + p.seed);
    bandpass(snare, kRate, p.snareBand, 0.7);
    Buffer snareTone =
        osc(Wave::Triangle, 0.25, sweep(p.snareTone, p.snareTone * 0.73, 0.1), kRate);
    mix(snare, snareTone, kRate, 0, 0.7);
    decay(snare, kRate, 0.05);
    v.push_back(oneShot("snare", snare, kDrumRoot));
    v.back().volume = 44;

    Buffer hat = osc(Wave::Noise, 0.06, kRate * 2.0, kRate, 0.5, 12 + p.seed);
    highpass(hat, kRate, p.hatCut);
    decay(hat, kRate, 0.012);
    v.push_back(oneShot("hat", hat, kDrumRoot));
    v.back().volume = 24;

    Buffer open = osc(Wave::Noise, 0.3, kRate * 2.0, kRate, 0.5, 13 + p.seed);
    highpass(open, kRate, p.openCut);
    decay(open, kRate, 0.07);
    v.push_back(oneShot("open hat", open, kDrumRoot));
    v.back().volume = 22;

    Buffer crash = osc(Wave::Noise, 1.5, kRate * 2.0, kRate, 0.5, 14 + p.seed);
    highpass(crash, kRate, p.crashCut);
    decay(crash, kRate, 0.35);
    v.push_back(oneShot("crash", crash, kDrumRoot));
    v.back().volume = 26;

    v.push_back(m.organ);
    v.push_back(m.timpani);
    return v;
}

// --- composition --------------------------------------------------------------

enum Channel {
    kChLead,
    kChCounter,
    kChBass,
    kChPadA,
    kChPadB,
    kChKick,
    kChSnare,
    kChHat,
    kChannels
};

int noteNumber(const std::string& token) {
    // "C5", "F#4", "Bb3": a letter, an optional sharp or flat, an octave.
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G') return -1;
    int n = kSemis[token[0] - 'A'];
    size_t at = 1;
    if (token[at] == '#') {
        ++n;
        ++at;
    } else if (token[at] == 'b') {
        --n;
        ++at;
    }
    if (at >= token.size() || !std::isdigit(uint8_t(token[at]))) return -1;
    return (token[at] - '0' + 1) * 12 + n;  // C4 = 60
}

struct Chord {
    int root = 0;                // pitch class
    std::vector<int> intervals;  // from the root
};

Chord parseChord(const std::string& name) {
    Chord c;
    int n = noteNumber(
        name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "4");
    c.root = n % 12;
    std::string quality =
        name.substr(name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    if (quality == "m")
        c.intervals = {0, 3, 7};
    else if (quality == "7")
        c.intervals = {0, 4, 7, 10};
    else if (quality == "maj7")
        c.intervals = {0, 4, 7, 11};
    else if (quality == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (quality == "sus4")
        c.intervals = {0, 5, 7};
    else
        c.intervals = {0, 4, 7};
    return c;
}

// Places pitch class pc in the octave that starts at `low`.
int place(int pc, int low) { return low + ((pc - low) % 12 + 12) % 12; }

struct Score {
    int bars;
    std::vector<Xm::Cell> cells;  // rows x channels
    std::vector<Chord> chords;    // one per row

    Score(int barCount, const char* progression) : bars(barCount) {
        cells.resize(size_t(rows() * kChannels));
        chords.resize(size_t(rows()));
        // One token per bar; "G,A" splits a bar in two halves.
        std::istringstream in(progression);
        std::string token;
        int bar = 0;
        while (in >> token && bar < bars) {
            std::vector<std::string> parts;
            std::stringstream split(token);
            std::string part;
            while (std::getline(split, part, ',')) parts.push_back(part);
            int each = kRowsPerBar / int(parts.size());
            for (size_t p = 0; p < parts.size(); ++p)
                for (int r = 0; r < each; ++r)
                    chords[size_t(bar * kRowsPerBar + int(p) * each + r)] = parseChord(parts[p]);
            ++bar;
        }
    }
    int rows() const { return bars * kRowsPerBar; }
    Xm::Cell& at(int row, int ch) { return cells[size_t(row * kChannels + ch)]; }

    void note(int row, int ch, int midi, int inst, int volume) {
        if (row < 0 || row >= rows()) return;
        Xm::Cell& c = at(row, ch);
        c.note = Xm::noteFromMidi(midi);
        c.instrument = uint8_t(inst);
        c.volume = uint8_t(0x10 + std::clamp(volume, 0, 64));
    }
    void off(int row, int ch) {
        if (row >= 0 && row < rows()) at(row, ch) = Xm::Cell{Xm::kKeyOff, 0, 0, 0, 0};
    }

    // A line of note tokens, `step` rows each: "C5", "-" holds, "." releases.
    void melody(int bar, int ch, const char* line, int inst, int volume, int step = 2,
                int transpose = 0) {
        std::istringstream in(line);
        std::string token;
        int row = bar * kRowsPerBar;
        while (in >> token) {
            if (token == "|") continue;
            if (token == ".")
                off(row, ch);
            else if (token != "-") {
                int n = noteNumber(token);
                if (n >= 0) note(row, ch, n + transpose, inst, volume);
            }
            row += step;
        }
    }

    // Bass line from a 16-step bar pattern: x root, o octave, 5 fifth,
    // 3 third, ^ release, anything else rests.
    void bass(int fromBar, int toBar, const char* pattern, int volume, int inst = kBass) {
        for (int row = fromBar * kRowsPerBar; row < toBar * kRowsPerBar; ++row) {
            const Chord& c = chords[size_t(row)];
            int root = place(c.root, 33);
            switch (pattern[row % kRowsPerBar]) {
                case 'x':
                    note(row, kChBass, root, inst, volume);
                    break;
                case 'o':
                    note(row, kChBass, root + 12, inst, volume);
                    break;
                case '5':
                    note(row, kChBass, root + 7, inst, volume);
                    break;
                case '3':
                    note(row, kChBass, root + c.intervals[1], inst, volume);
                    break;
                case '^':
                    off(row, kChBass);
                    break;
                default:
                    break;
            }
        }
    }

    // Chord tones on a channel from a 16-step pattern of tone indexes
    // (0 root, 1 third, 2 fifth, 3 seventh or octave).
    void arpeggio(int fromBar, int toBar, const char* pattern, int low, int inst, int volume,
                  int ch = kChCounter) {
        for (int row = fromBar * kRowsPerBar; row < toBar * kRowsPerBar; ++row) {
            char p = pattern[row % kRowsPerBar];
            if (p < '0' || p > '3') continue;
            const Chord& c = chords[size_t(row)];
            int root = place(c.root, low);
            int k = p - '0';
            int n = k < int(c.intervals.size()) ? root + c.intervals[size_t(k)] : root + 12;
            note(row, ch, n, inst, volume);
        }
    }

    // Held chord: third and fifth (seventh when there is one) on two
    // channels, struck again whenever the chord changes.
    void pad(int fromBar, int toBar, int volume, int inst = kPad, int low = 57) {
        for (int row = fromBar * kRowsPerBar; row < toBar * kRowsPerBar; ++row) {
            const Chord& c = chords[size_t(row)];
            bool changed = row == fromBar * kRowsPerBar || chords[size_t(row - 1)].root != c.root ||
                           chords[size_t(row - 1)].intervals != c.intervals;
            if (!changed) continue;
            int a = place(c.root + c.intervals[1], low);
            int b = place(c.root + c.intervals[c.intervals.size() > 3 ? 3 : 2], low);
            note(row, kChPadA, a, inst, volume);
            note(row, kChPadB, b, inst, volume);
        }
        if (toBar * kRowsPerBar < rows()) {
            off(toBar * kRowsPerBar, kChPadA);
            off(toBar * kRowsPerBar, kChPadB);
        }
    }

    // Drums from 16-step patterns: x hit, X accent, o open hat (hat line).
    void drums(int fromBar, int toBar, const char* kick, const char* snare, const char* hat,
               int kickInst = kKick) {
        for (int row = fromBar * kRowsPerBar; row < toBar * kRowsPerBar; ++row) {
            int step = row % kRowsPerBar;
            if (kick[step] == 'x' || kick[step] == 'X')
                note(row, kChKick, 60, kickInst, kick[step] == 'X' ? 64 : 52);
            if (snare[step] == 'x' || snare[step] == 'X')
                note(row, kChSnare, 60, kSnare, snare[step] == 'X' ? 56 : 40);
            if (hat[step] == 'x') note(row, kChHat, 60, kHat, 40);
            if (hat[step] == 'o') note(row, kChHat, 60, kOpenHat, 40);
        }
    }

    void crash(int bar) { note(bar * kRowsPerBar, kChHat, 60, kCrash, 48); }
};

struct Tune {
    const char* situation;
    const char* title;
    int bpm;
    void (*compose)(Score&);
    int bars;
    const char* progression;
};

// Heroic title theme: brass over a marching beat in D major.
void composeTitle(Score& s) {
    const char* a =
        "D5 - - A4 D5 - F#5 - | F#5 - E5 D5 B4 - - - | G4 - B4 D5 G5 - F#5 E5 | E5 - - - . - A4 "
        "C#5";
    const char* a2 =
        "D5 - - A4 D5 - F#5 - | A5 - F#5 - B5 - A5 F#5 | G5 - F#5 E5 E5 - D5 C#5 | D5 - - - - - . "
        "-";
    const char* b =
        "B4 - D5 - G5 - - F#5 | E5 - C#5 - A4 - - - | C#5 - F#5 - A5 - G#5 F#5 | F#5 - - - D5 - B4 "
        "-";
    const char* b2 =
        "G5 - - F#5 E5 - D5 - | C#5 - D5 - E5 - A4 - | D5 - F#5 - A5 - - - | A5 - G5 - F#5 - E5 -";
    s.melody(0, kChLead, a, kBrass, 50);
    s.melody(4, kChLead, a2, kBrass, 50);
    s.melody(8, kChLead, b, kBrass, 52);
    s.melody(12, kChLead, b2, kBrass, 54);
    s.melody(8, kChCounter, b, kBell, 24, 2, 12);
    s.melody(12, kChCounter, b2, kBell, 26, 2, 12);
    s.arpeggio(0, 8, "0...2...1...2...", 72, kPluck, 28);
    s.bass(0, 16, "x..xo.x.x..xo.x.", 50);
    s.pad(0, 16, 32);
    s.drums(0, 16, "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.xo");
    s.crash(0);
    s.crash(8);
}

// Driving level theme in E minor.
void composeGame(Score& s) {
    const char* a =
        "E5 - B4 E5 G5 - F#5 E5 | D5 - E5 - B4 - - - | C5 - E5 G5 E5 - C5 - | D5 - F#5 A5 F#5 - D5 "
        "-"
        " | E5 - B4 E5 G5 - F#5 E5 | B5 - A5 - G5 - F#5 - | G5 - E5 - C5 - E5 G5 | F#5 - - D#5 B4 "
        "- - -";
    const char* b =
        "A4 - C5 E5 A5 - G5 - | G5 - E5 - C5 - - - | B4 - E5 G5 B5 - A5 G5 | F#5 - D5 - A4 - - -"
        " | E5 - G5 - C6 - B5 A5 | A5 - F#5 - D5 - F#5 A5 | B5 - - A5 F#5 - D#5 - | B4 - D#5 - F#5 "
        "- A5 -";
    s.melody(0, kChLead, a, kLead, 46);
    s.melody(8, kChLead, b, kLead, 48);
    s.arpeggio(0, 16, "0120312031203120", 64, kPluck, 22);
    s.bass(0, 16, "x.x.o.x.x.x.o.x.", 52);
    s.pad(8, 16, 26);
    s.drums(0, 16, "x...x...x...x...", "....x.......x...", "xxoxxxoxxxoxxxox");
    s.crash(0);
    s.crash(8);
}

// Urgent time-trial theme: fast arpeggiated runs in A minor.
void composeTimeTrial(Score& s) {
    const char* a =
        "A4 C5 E5 A5 G5 E5 C5 E5 | A4 C5 E5 A5 B5 A5 G5 E5 | F5 - A5 - C6 - A5 F5 | G5 - B5 - D6 - "
        "B5 G5"
        " | A5 - E5 - A5 - C6 B5 | A5 - G5 - E5 - C5 - | F5 E5 D5 C5 D5 E5 F5 A5 | G#5 - E5 - B4 - "
        "G#4 -";
    const char* b =
        "D5 F5 A5 D6 C6 A5 F5 D5 | C5 F5 A5 C6 A5 F5 C5 A4 | E5 A5 C6 E6 C6 A5 E5 C5 | B4 E5 G#5 "
        "B5 G#5 E5 B4 G#4"
        " | D6 - C6 - A5 - F5 - | C6 - A5 - F5 - C5 - | B5 - D6 - B5 - G5 - | G#5 - B5 - E6 - - -";
    s.melody(0, kChLead, a, kLead, 44);
    s.melody(8, kChLead, b, kLead, 46);
    s.bass(0, 16, "xoxoxoxoxoxoxoxo", 48);
    s.arpeggio(8, 16, "0.1.2.1.0.1.2.1.", 52, kPluck, 20);
    s.pad(0, 8, 24);
    s.drums(0, 16, "x..x..x.x..x..x.", "....x.......x..x", "xxxxxxxxxxxxxxxx");
    s.crash(0);
}

// Tense boss theme in C minor over a pulsing ostinato.
void composeBoss(Score& s) {
    const char* a =
        "C5 - - - Eb5 - D5 - | C5 - - - G4 - - - | Ab4 - C5 - Eb5 - D5 C5 | B4 - - - G4 - - -"
        " | C5 - - - Eb5 - F5 - | G5 - - - Eb5 - - - | F5 - Eb5 - Db5 - C5 - | B4 - D5 - G5 - - -";
    const char* b =
        "Ab5 - G5 - F5 - C5 - | Eb5 - C5 - Ab4 - - - | G5 - Eb5 - C5 - Eb5 - | D5 - B4 - G4 - B4 D5"
        " | F5 - - Ab5 - - C6 - | Bb5 - Ab5 - F5 - Db5 - | D5 - F5 - Ab5 - B5 - | G5 - - - . - - -";
    s.melody(0, kChLead, a, kBrass, 50);
    s.melody(8, kChLead, b, kBrass, 54);
    s.arpeggio(0, 16, "0202020202020202", 60, kPluck, 20);
    s.bass(0, 16, "xxoxxxoxxxoxxxox", 50);
    s.pad(0, 16, 28);
    s.drums(0, 16, "x..x..x...x..x..", "....x.......x...", "x.x.x.x.x.x.x.x.");
    s.drums(3, 4, "x.x.x.x.x.x.xxxx", "................", "................", kTom);
    s.drums(11, 12, "x.x.x.x.x.x.xxxx", "................", "................", kTom);
    s.crash(0);
    s.crash(8);
}

// The memory station: a curious bell tune over rippling arpeggios.
void composeMemory(Score& s) {
    const char* a =
        "A5 - C6 - F5 - - - | B5 - D6 - G5 - - - | G5 - B5 - E5 - - - | A5 - C6 - E6 - - -"
        " | F6 - E6 - C6 - A5 - | D6 - B5 - G5 - B5 - | C6 - - - G5 - E5 - | C5 - - - . - - -";
    const char* b =
        "D6 - A5 - F5 - A5 - | E6 - B5 - G5 - B5 - | F6 - C6 - A5 - C6 - | G6 - D6 - B5 - D6 -"
        " | F6 - E6 - D6 - A5 - | G6 - F6 - E6 - B5 - | A6 - G6 - F6 - C6 - | E6 - - - C6 - - -";
    s.melody(0, kChLead, a, kBell, 44);
    s.melody(8, kChLead, b, kBell, 44);
    s.arpeggio(0, 16, "0123210301232103", 60, kPluck, 26);
    s.bass(0, 16, "x.......x...5...", 44);
    s.pad(0, 16, 24);
    s.drums(0, 16, "x.......x.......", "................", "..x...x...x...x.");
}

// Meteor storm: rushing lead in D minor.
void composeMeteor(Score& s) {
    const char* a =
        "D5 - F5 - A5 - D6 - | D6 - C6 - Bb5 - F5 - | E5 - G5 - C6 - E6 - | D6 - A5 - F5 - D5 -"
        " | A5 - A5 - A5 - G5 A5 | Bb5 - A5 - G5 - F5 - | G5 - E5 - C5 - E5 G5 | A5 - - - C#6 - E6 "
        "-";
    const char* b =
        "G5 - Bb5 - D6 - Bb5 G5 | F5 - D5 - Bb4 - D5 F5 | A5 - F5 - D5 - F5 A5 | E5 - C#5 - A4 - "
        "C#5 E5"
        " | D6 - - - Bb5 - G5 - | F6 - - - D6 - Bb5 - | E6 - - - C6 - G5 - | C#6 - - - A5 - E5 -";
    s.melody(0, kChLead, a, kLead, 46);
    s.melody(8, kChLead, b, kLead, 48);
    s.melody(8, kChCounter, b, kBrass, 26, 2, -12);
    s.bass(0, 16, "xoxoxoxoxoxoxoxo", 50);
    s.pad(0, 8, 26);
    s.drums(0, 16, "x...x...x...x...", "....x..x....x...", "xxxoxxxoxxxoxxxo");
    s.crash(0);
    s.crash(8);
}

// Promotion fanfare: brass and timpani in B flat.
void composePromoted(Score& s) {
    const char* a =
        "F4 - - F4 Bb4 - D5 - | F5 - - - C5 - - - | Eb5 - G5 - Bb5 - G5 Eb5 | F5 - - - - - C5 D5"
        " | Bb4 - D5 - F5 - Bb5 - | G5 - Bb5 - Eb6 - - - | D6 - C6 - A5 - C6 - | Bb5 - - - - - . -";
    s.melody(0, kChLead, a, kBrass, 56);
    s.melody(0, kChCounter, a, kBrass, 30, 2, -5);
    s.bass(0, 8, "x.......5.......", 50);
    s.pad(0, 8, 30);
    s.drums(0, 8, "x.......x...x.x.", "....x.......xxxx", "x...x...x...x...", kTom);
    s.crash(0);
    s.crash(4);
}

// Gem drop: sparkling bells in G major.
void composeGems(Score& s) {
    const char* a =
        "B5 - D6 - G6 - D6 - | E6 - B5 - G5 - B5 - | C6 - E6 - G6 - E6 - | F#6 - D6 - A5 - D6 -"
        " | G6 - F#6 - E6 - D6 - | E6 - D6 - B5 - G5 - | A5 - B5 - C6 - E6 - | D6 - - - A5 - - -"
        " | C6 - B5 - A5 - E6 - | D6 - C6 - A5 - F#5 - | G5 - B5 - D6 - G6 - | G6 - - - - - . -";
    s.melody(0, kChLead, a, kBell, 48);
    s.arpeggio(0, 12, "0213021302130213", 67, kPluck, 24);
    s.bass(0, 12, "x.....x.x.......", 46);
    s.pad(0, 12, 24);
    s.drums(0, 12, "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.");
}

// Hall of fame: triumphant and unhurried, A major.
void composeHiscore(Score& s) {
    const char* a =
        "E5 - - C#5 A4 - C#5 E5 | B5 - - G#5 E5 - - - | A5 - - F#5 C#5 - F#5 A5 | F#5 - E5 - D5 - "
        "- -"
        " | E5 - - C#5 A4 - C#5 E5 | B5 - - G#5 E5 - B5 - | A5 - F#5 - D5 - F#5 - | E5 - - - - - . "
        "-";
    const char* b =
        "C#6 - - A5 F#5 - A5 C#6 | B5 - A5 - F#5 - D5 - | E5 - A5 - C#6 - E6 - | D6 - C#6 - B5 - "
        "G#5 -"
        " | A5 - - F#5 D5 - F#5 A5 | B5 - - G#5 E5 - G#5 B5 | C#6 - B5 - A5 - E5 - | A5 - - - - - "
        ". -";
    s.melody(0, kChLead, a, kLead, 46);
    s.melody(8, kChLead, b, kBrass, 50);
    s.arpeggio(0, 16, "0.2.1.2.0.2.1.2.", 64, kPluck, 24);
    s.bass(0, 16, "x...x.o.x...x.o.", 48);
    s.pad(0, 16, 28);
    s.drums(0, 16, "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.");
    s.crash(0);
    s.crash(8);
}

// The shop: calm organ and plucked chords in F.
void composeShop(Score& s) {
    const char* a =
        "A4 - - C5 - - E5 - | F5 - - - E5 - D5 - | D5 - - Bb4 - - G4 - | A4 - - - G4 - - -"
        " | A4 - C5 - F5 - E5 - | D5 - F5 - A5 - - - | G5 - F5 - D5 - Bb4 - | C5 - - - - - . -"
        " | C5 - E5 - A5 - G5 - | F5 - E5 - D5 - A4 - | Bb4 - D5 - G5 - F5 - | E5 - - - C5 - - -";
    s.melody(0, kChLead, a, kOrgan, 44);
    s.arpeggio(0, 12, "0.1.2.3.2.1.0.1.", 57, kPluck, 26);
    s.bass(0, 12, "x.......5.......", 42);
    s.pad(4, 12, 20);
    s.drums(0, 12, "x.......x.......", "................", "x...x...x...x...");
}

// The ending: warm and slow in C, rising at the close.
void composeEnd(Score& s) {
    const char* a =
        "E5 - - - G5 - - - | D5 - - - B4 - - - | C5 - - - E5 - A5 - | G5 - - - F5 - - -"
        " | E5 - G5 - C6 - - - | B5 - A5 - G5 - - - | A5 - G5 - F5 - D5 - | E5 - - - - - . -"
        " | A5 - - - C6 - - - | A5 - G5 - F5 - - - | D5 - F5 - B5 - D6 - | C6 - - - - - . -";
    s.melody(0, kChLead, a, kLead, 44);
    s.melody(8, kChCounter,
             "A4 - - - C5 - - - | F4 - - - A4 - - - | B4 - - - D5 - - - | E5 - - - - - . -", kBrass,
             28);
    s.arpeggio(0, 8, "0...1...2...1...", 60, kBell, 22);
    s.bass(0, 12, "x.......x...5...", 44);
    s.pad(0, 12, 30);
    s.drums(0, 12, "x.......x.......", "........x.......", "..x...x...x...x.");
    s.crash(8);
}

const Tune kTunes[] = {
    {"title", "Korvanth Rising", 120, composeTitle, 16, "D Bm G A D Bm G,A D G A F#m Bm G A D A"},
    {"korvanth", "Into the Swarm", 150, composeGame, 16, "Em Em C D Em Em C B Am C Em D C D B B"},
    {"timetrial", "Against the Clock", 170, composeTimeTrial, 16,
     "Am Am F G Am Am F E Dm F Am E Dm F G E"},
    {"boss", "The Great Hull", 132, composeBoss, 16, "Cm Cm Ab G Cm Cm Db G Fm Ab Cm G Fm Db G G"},
    {"memory", "Memory Station", 110, composeMemory, 16, "F G Em Am F G C C Dm Em F G Dm Em F C"},
    {"meteor", "Meteor Storm", 160, composeMeteor, 16, "Dm Bb C Dm Dm Bb C A Gm Bb Dm A Gm Bb C A"},
    {"promoted", "Promotion", 100, composePromoted, 8, "Bb F Eb F Bb Eb F Bb"},
    {"gems", "Gem Drop", 128, composeGems, 12, "G Em C D G Em C D Am D G G"},
    {"hiscore", "Hall of Fame", 112, composeHiscore, 16, "A E F#m D A E D E F#m D A E D E A A"},
    {"shop", "The Trader", 92, composeShop, 12, "Fmaj7 Dm7 Gm7 C7 F Dm Bb C Am Dm Gm C7"},
    {"end", "Homeward", 96, composeEnd, 12, "C G Am F C G F C Am F G C"},
};

constexpr int kTuneCount = int(sizeof(kTunes) / sizeof(kTunes[0]));

// --- the fan editions' own songs ---------------------------------------------

// Ostrel's title: a stately organ and bell hymn in E flat minor, its
// leading tone raised, over half-time drums.
void composeOstrelTitle(Score& s) {
    const char* a =
        "Bb4 - - - Eb5 - Gb5 - | F5 - - Eb5 D5 - Bb4 - | Cb5 - Eb5 - Ab5 - Gb5 F5 | Gb5 - - - - - "
        ". -"
        " | Bb4 - - - Eb5 - Gb5 - | Bb5 - - Ab5 Gb5 - F5 - | Ab5 - Gb5 - F5 - D5 - | Eb5 - - - - - "
        ". -";
    const char* b =
        "Gb5 - - - Cb6 - Bb5 - | Ab5 - - Gb5 F5 - - - | Eb5 - - - Ab5 - Gb5 - | F5 - - - D5 - - -"
        " | Eb5 - Gb5 - Bb5 - Eb6 - | D6 - Cb6 - Bb5 - Ab5 - | Gb5 - F5 - Eb5 - D5 - | Eb5 - - - - "
        "- . -";
    s.melody(0, kChLead, a, kOrgan, 48);
    s.melody(8, kChLead, b, kBrass, 50);
    s.melody(8, kChCounter, b, kBell, 22, 2, 12);
    s.arpeggio(0, 8, "0..1..2..3..2..1", 63, kBell, 22);
    s.bass(0, 16, "x.......x...5...", 46);
    s.pad(0, 16, 30);
    s.drums(0, 16, "x...............", "........x.......", "x...x...x...x...");
    s.crash(0);
    s.crash(8);
}

// Ostrel's level song: a stalking Phrygian chant in C, repeated notes
// falling by half steps over a tom-heavy beat.
void composeOstrelGame(Score& s) {
    const char* a =
        "C5 C5 - Db5 C5 - G4 - | Ab4 - Bb4 - Db5 C5 - - | Eb5 Db5 C5 - Bb4 Ab4 G4 - | Gb4 - - - . "
        "- G4 Ab4"
        " | C5 C5 - Db5 Eb5 - Gb5 - | G5 - Gb5 Eb5 Db5 - C5 - | Bb4 Ab4 - Gb4 - Ab4 Bb4 - | C5 - - "
        "- . - - -";
    const char* b =
        "F5 - - Ab5 G5 - F5 - | Eb5 - - Db5 C5 - - - | Bb4 - - Db5 Gb5 - F5 - | G5 - - - Eb5 - C5 -"
        " | Ab5 - G5 - F5 - Eb5 - | Db5 - Eb5 - F5 - G5 - | Ab5 - - G5 F5 - Db5 - | C5 - - - - - . "
        "-";
    s.melody(0, kChLead, a, kLead, 48);
    s.melody(8, kChLead, b, kOrgan, 48);
    s.arpeggio(0, 16, "0..0..2.0..0..1.", 48, kPluck, 24);
    s.bass(0, 16, "x..x..x.x..x..5.", 52);
    s.pad(8, 16, 24);
    s.drums(0, 16, "x..x..x...x..x..", "........x.......", "x...x...x...x.x.", kTom);
    s.crash(0);
    s.crash(8);
}

// Quessa's title: a bright, lilting dawn theme in E major over plucked strings.
void composeQuessaTitle(Score& s) {
    const char* a =
        "B4 - E5 - G#5 - B5 - | A5 - G#5 - F#5 - E5 - | C#5 - E5 - A5 - G#5 F#5 | G#5 - - - . - B4 "
        "-"
        " | B4 - E5 - G#5 - B5 - | C#6 - B5 - A5 - G#5 - | F#5 - A5 - B5 - A5 F#5 | E5 - - - - - . "
        "-";
    const char* b =
        "C#6 - - B5 A5 - E5 - | F#5 - A5 - C#6 - - - | B5 - - A5 G#5 - E5 - | G#5 - B5 - E6 - - -"
        " | D#6 - - C#6 B5 - F#5 - | G#5 - B5 - D#6 - - - | E6 - D#6 - C#6 - B5 - | B5 - - - - - . "
        "-";
    s.melody(0, kChLead, a, kLead, 54);
    s.melody(8, kChLead, b, kBell, 54);
    s.melody(0, kChCounter, a, kPluck, 20, 2, -12);
    s.arpeggio(8, 16, "0123012301230123", 64, kPluck, 20);
    s.bass(0, 16, "x...o...x...5...", 54);
    s.pad(0, 16, 26);
    s.drums(0, 16, "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.");
    s.crash(0);
}

// Quessa's level song: an offbeat, skipping Lydian run in A.
void composeQuessaGame(Score& s) {
    const char* a =
        ". A5 - E5 . A5 B5 - | . B5 - F#5 . B5 C#6 - | D#6 - C#6 - B5 - A5 - | G#5 - - - E5 - - -"
        " | . F#5 - C#5 . F#5 G#5 - | . G#5 - D#5 . G#5 A5 - | B5 - A5 - G#5 - E5 - | G#5 - - - - "
        "- . -";
    const char* b =
        "D6 - - C#6 - - A5 - | B5 - - A5 - - E5 - | C#6 - B5 - A5 - F#5 - | G#5 - - - B5 - - -"
        " | D6 - F#6 - E6 - C#6 - | B5 - - D#6 - - E6 - | E5 - A5 - C#6 - E6 - | A5 - - - - - . -";
    s.melody(0, kChLead, a, kBell, 54);
    s.melody(8, kChLead, b, kLead, 56);
    s.arpeggio(0, 16, "0.1.2.1.3.1.2.1.", 64, kPluck, 22);
    s.bass(0, 16, "x.o.x.o.x.o.x.o.", 58);
    s.pad(0, 16, 22);
    s.drums(0, 16, "x.....x...x.....", "....x.......x..x", ".x.x.x.x.x.x.x.o");
    s.crash(0);
    s.crash(8);
}

struct EditionTune {
    const char* folder;  // the fan edition's folder
    Tune tune;
};

struct EditionBand {
    const char* folder;
    Band band;
};

const EditionBand kEditionBands[] = {{"ostrelle", {&kOstrelKit, ostrelMelodic}},
                                     {"quessa", {&kQuessaKit, quessaMelodic}}};

const EditionTune kEditionTunes[] = {
    {"ostrelle",
     {"title", "Ostrel Ascendant", 96, composeOstrelTitle, 16,
      "Ebm Cb Ab Bb Ebm Gb Abm,Bb Ebm Cb Abm Ebm Bb Ebm Abm,Bb Ebm Bb"}},
    {"ostrelle",
     {"korvanth", "Ostrel Outriders", 144, composeOstrelGame, 16,
      "Cm Db Cm Bb Ab Db Eb Cm Fm Cm Bbm Cm Ab Db Db Cm"}},
    {"quessa",
     {"title", "Quessa Dawn", 104, composeQuessaTitle, 16, "E E A E E A B E A D B E B E A B"}},
    {"quessa",
     {"korvanth", "Quessa Run", 152, composeQuessaGame, 16, "A B A B F#m B E E D E A F#m D B A A"}},
};

Xm::Module buildModule(const Tune& t, const std::vector<Xm::Instrument>& instruments) {
    Score s(t.bars, t.progression);
    t.compose(s);
    Xm::Module m;
    m.name = t.title;
    m.channels = kChannels;
    m.speed = 6;
    m.bpm = t.bpm;
    m.instruments = instruments;
    const int rowsPerPattern = 4 * kRowsPerBar;
    for (int start = 0; start < s.rows(); start += rowsPerPattern) {
        Xm::Pattern p;
        p.rows = std::min(rowsPerPattern, s.rows() - start);
        p.cells.assign(s.cells.begin() + long(start * kChannels),
                       s.cells.begin() + long((start + p.rows) * kChannels));
        m.order.push_back(uint8_t(m.patterns.size()));
        m.patterns.push_back(std::move(p));
    }
    return m;
}

// --- rendering and encoding ------------------------------------------------

// One pass through the module as 16-bit stereo at 44100 Hz.
bool render(const std::vector<uint8_t>& module, std::vector<int16_t>& pcm) {
    xmp_context ctx = xmp_create_context();
    if (!ctx) return false;
    bool ok = xmp_load_module_from_memory(ctx, module.data(), long(module.size())) == 0;
    if (ok && xmp_start_player(ctx, kOutRate, 0) == 0) {
        xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_SPLINE);
        xmp_frame_info fi;
        while (xmp_play_frame(ctx) == 0) {
            xmp_get_frame_info(ctx, &fi);
            if (fi.loop_count > 0) break;
            const int16_t* samples = static_cast<const int16_t*>(fi.buffer);
            pcm.insert(pcm.end(), samples, samples + fi.buffer_size / 2);
        }
        xmp_end_player(ctx);
    } else {
        ok = false;
    }
    if (ok) xmp_release_module(ctx);
    xmp_free_context(ctx);
    return ok && !pcm.empty();
}

bool writeTune(const Tune& t, const std::vector<Xm::Instrument>& instruments,
               const std::string& dir, const std::string& scratch) {
    std::string base = dir + "/" + t.situation;
    std::vector<uint8_t> module = Xm::write(buildModule(t, instruments));
    if (!writeFile(base + ".mus", module)) {
        std::fprintf(stderr, "devdata: cannot write %s.mus\n", base.c_str());
        return false;
    }
    std::vector<int16_t> pcm;
    if (!render(module, pcm)) {
        std::fprintf(stderr, "devdata: libxmp cannot play %s.mus\n", base.c_str());
        return false;
    }
    std::string wav = scratch + "/" + t.situation + ".wav";
    if (!writeFile(wav, wav16(pcm, kOutRate, 2))) return false;
    // Fixed settings (constant bit rate, no replay-gain scan) keep the bytes
    // the same on every run.
    if (!runTool({"lame", "--quiet", "--noreplaygain", "-b", "128", wav, base + ".mp3"})) {
        std::fprintf(stderr, "devdata: lame failed to encode %s.mp3\n", base.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeMusic(const std::string& dataDir) {
    const std::string dir = dataDir + "/music";
    if (!makeDirs(dir)) {
        std::fprintf(stderr, "devdata: cannot create %s\n", dir.c_str());
        return false;
    }
    ScratchDir scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "devdata: cannot create a temporary folder\n");
        return false;
    }
    const std::vector<Xm::Instrument> instruments = makeInstruments(kBaseBand);
    std::atomic<bool> ok{true};
    parallelFor(kTuneCount, 4, [&](int i) {
        if (!writeTune(kTunes[i], instruments, dir, scratch.path)) ok = false;
    });
    return ok;
}

bool writeEditionMusic(const std::string& dataDir, const std::string& folder) {
    const std::string dir = dataDir + "/music";
    ScratchDir scratch;
    if (!makeDirs(dir) || scratch.path.empty()) {
        std::fprintf(stderr, "devdata: cannot create %s or a temporary folder\n", dir.c_str());
        return false;
    }
    std::vector<const Tune*> tunes;
    for (const EditionTune& e : kEditionTunes)
        if (folder == e.folder) tunes.push_back(&e.tune);
    const Band* band = nullptr;
    for (const EditionBand& b : kEditionBands)
        if (folder == b.folder) band = &b.band;
    if (!band || tunes.empty()) {
        std::fprintf(stderr, "devdata: no songs for the %s edition\n", folder.c_str());
        return false;
    }
    const std::vector<Xm::Instrument> instruments = makeInstruments(*band);
    std::atomic<bool> ok{true};
    parallelFor(int(tunes.size()), 4, [&](int i) {
        if (!writeTune(*tunes[size_t(i)], instruments, dir, scratch.path)) ok = false;
    });
    return ok;
}

}  // namespace DevData
