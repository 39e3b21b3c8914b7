// Voice packs 1 to 3: data/samples/voices/<n>/ with the kv.id marker and one
// spoken sample per voice name, spoken by espeak-ng in three different voices
// and then trimmed and levelled here. espeak-ng gives the same bytes for the
// same text and version, so the packs are reproducible.
#include "devdata.h"
#include "synth.h"
#include "tool_runner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace DevData {

namespace {

using namespace Synth;

constexpr double kPi = 3.14159265358979323846;

struct Phrase {
    const char* name;  // the file name (lower-cased on disk)
    const char* words;
    int speedChange;  // words a minute added to the pack's speed
    int pitchChange;  // added to the pack's pitch (0..99)
};

// One entry per distinct voice name the game asks for.
const Phrase kPhrases[] = {
    {"bonus", "bonus", 0, 0},
    {"doubleshot", "double shot", 0, 0},
    {"getready", "get ready", 0, 0},
    {"getready2", "get ready!", 25, 12},
    {"getready3", "get ready", -30, -8},
    {"hurryup1", "hurry up", 0, 0},
    {"hurryup2", "hurry up!", 35, 15},
    {"singleshot", "single shot", 0, 0},
    {"sucker", "sucker", 0, 0},
    {"sucker2", "sucker!", 20, 15},
    {"sucker3", "sucker", -40, -12},
    {"supertripleshot", "super triple shot", 0, 0},
    {"tripleshot", "triple shot", 0, 0},
    {"quadshot", "quad shot", 0, 0},
    {"ensign", "ensign", 0, 0},
    {"lieutenant", "lieutenant", 0, 0},
    {"commander", "commander", 0, 0},
    {"captain", "captain", 0, 0},
    {"admiral", "admiral", 0, 0},
    {"alright", "all right", 0, 0},
    {"congratulations", "congratulations", 0, 0},
    {"armour", "armour", 0, 0},
    {"player1", "player one", 0, 0},
    {"player2", "player two", 0, 0},
    {"player", "player", 0, 0},
    {"players", "players", 0, 0},
    {"warning", "warning", 0, 0},
    {"warpmalfunction", "warp malfunction", 0, 0},
    {"extrabullet", "extra bullet", 0, 0},
    {"extralife", "extra life", 0, 0},
    {"extraspeed", "extra speed", 0, 0},
    {"extratime", "extra time", 0, 0},
    {"memorystation", "memory station", 0, 0},
    {"meteorstorm", "meteor storm", 0, 0},
    {"oops", "oops", 0, 0},
    {"scoop", "scoop", 0, 0},
    {"shield", "shield", 0, 0},
    {"money", "money", 0, 0},
    {"welcome", "welcome", 0, 0},
    {"e", "E", 0, 0},
    {"x", "X", 0, 0},
    {"t", "T", 0, 0},
    {"r", "R", 0, 0},
    {"a", "A", 0, 0},
    {"secretfound", "secret found", 0, 0},
    {"gameover", "game over", -20, -5},
    {"times2", "times two", 0, 0},
    {"times5", "times five", 0, 0},
    {"perfect", "perfect", 0, 0},
    {"goodbye", "goodbye", 40, 0},  // quitting waits for it: keep it brisk
    {"freeze", "freeze", 0, 0},
    {"gemdrop", "gem drop", 0, 0},
    {"autofire", "auto fire", 0, 0},
    {"drunk", "drunk", 0, 0},
    {"mirror", "mirror", 0, 0},
    {"shop1", "welcome to the shop", 0, 0},
    {"shop2", "what will it be?", 0, 0},
    {"shop3", "good choice", 0, 0},
    {"shop4", "thank you", 0, 0},
    {"shop5", "come back soon", 0, 0},
    {"one", "one", 0, 0},
    {"two", "two", 0, 0},
    {"three", "three", 0, 0},
    {"four", "four", 0, 0},
    {"five", "five", 0, 0},
    {"six", "six", 0, 0},
    {"seven", "seven", 0, 0},
    {"eight", "eight", 0, 0},
    {"nine", "nine", 0, 0},
    {"ten", "ten", 0, 0},
    {"knight", "knight", 0, 0},
    {"lord", "lord", 0, 0},
    {"overlord", "overlord", 0, 0},
    {"grandmaster", "grand master", 0, 0},
    {"champion", "champion", 0, 0},
    {"god", "god", 0, 0},
    {"star", "star", 0, 0},
    {"stars", "stars", 0, 0},
    {"korvanth", "korvanth", -10, 0},
    {"bronze", "bronze", 0, 0},
    {"silver", "silver", 0, 0},
    {"gold", "gold", 0, 0},
    {"ohno", "oh no!", 0, 0},
    {"bomb", "bomb", 0, 0},
    {"rankmarker", "rank marker", 0, 0},
    {"gotcha", "gotcha!", 0, 0},
    {"speed", "speed", 0, 0},
    {"pluto", "pluto", 0, 0},
    {"neptune", "neptune", 0, 0},
    {"uranus", "uranus", 0, 0},
    {"saturn", "saturn", 0, 0},
    {"jupiter", "jupiter", 0, 0},
    {"mars", "mars", 0, 0},
    {"tellus", "tellus", 0, 0},
    {"venus", "venus", 0, 0},
    {"mercury", "mercury", 0, 0},
    {"sol", "sol", 0, 0},
    {"ultimaterank", "ultimate rank", 0, 0},
    {"rank", "rank", 0, 0},
    {"available", "available", 0, 0},
    {"planet", "planet", 0, 0},
    {"new", "new", 0, 0},
    {"youarethe", "you are the", 0, 0},
};

struct Pack {
    int number;
    const char* espeakVoice;
    int speed;  // words a minute
    int pitch;
    // The line the voice comes over: its band in Hz (0: open at that end);
    // any band of its own also carries the light overdrive of a radio.
    double lowCut, highCut;
    double ringHz;  // a resonance of the speaker's helmet (0: none)
    const char* marker;
};

const Pack kPacks[] = {
    {1, "en-us", 155, 40, 0, 0, 0, "Korvanth voice pack 1: American male announcer\r\n"},
    {2, "en-gb-x-rp+f3", 160, 55, 320, 3400, 0,
     "Korvanth voice pack 2: British female flight controller\r\n"},
    // The squadron leader calls from his fighter: a narrower, harder line.
    {3, "en-gb-scotland", 145, 28, 300, 2200, 0,
     "Korvanth voice pack 3: Scottish male squadron leader\r\n"},
};

// The fan editions' own pack 3 (their profiles start on it), by folder.
// Ostrel's leader speaks slow and far below every base speaker, thin and
// ringing through a crystal helmet; Quessa's commander speaks bright and
// close, without the low hum.
struct EditionPack {
    const char* folder;
    Pack pack;
};
const EditionPack kEditionPacks[] = {
    {"ostrelle",
     {3, "en-gb-x-rp+Storm", 130, 12, 220, 0, 2600,
      "Korvanth voice pack 3: Ostrel squadron leader\r\n"}},
    {"quessa",
     {3, "en-us-nyc+f4", 165, 62, 450, 0, 0, "Korvanth voice pack 3: Quessa wing commander\r\n"}},
};

// Every call is spoken with a wide pitch range: it rises to its stress and
// falls at its end like an announcer's, not on one note.
constexpr const char* kRange = " range=\"x-high\"";

constexpr int kPhraseCount = int(sizeof(kPhrases) / sizeof(kPhrases[0]));

std::vector<uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// Bends a call's pitch along one arc of `semitones`, low at its start and
// end and high in its middle around the speaker's own pitch, by reading it
// faster and slower: the rise and fall of an announcer's call on top of
// the speaker's own.
Buffer intoned(const Buffer& b, double semitones) {
    Buffer out;
    out.reserve(b.size() + b.size() / 8);
    const double length = double(b.size());
    for (double at = 0; at + 1 < length;) {
        const size_t i = size_t(at);
        const double f = at - double(i);
        out.push_back(float(b[i] + (b[i + 1] - b[i]) * f));
        const double bend = semitones * (std::sin(kPi * at / length) - 2 / kPi);
        at += std::exp2(bend / 12);
    }
    return out;
}

// Cuts the silence espeak-ng leaves around the words (keeping a few ms so
// the attack is not clipped), gives the call its arc, colours it with the
// pack's line, softens the cut edges and sets the level.
void finish(Buffer& b, int rate, const Pack& pack) {
    float p = peak(b);
    if (p <= 0) return;
    float threshold = p * 0.02f;
    size_t first = 0, last = b.size();
    while (first < b.size() && std::fabs(b[first]) < threshold) ++first;
    while (last > first && std::fabs(b[last - 1]) < threshold) --last;
    size_t pad = size_t(rate / 100);
    first = first > pad ? first - pad : 0;
    last = std::min(b.size(), last + pad);
    b = intoned(Buffer(b.begin() + long(first), b.begin() + long(last)), 3.0);
    if (pack.ringHz > 0) {
        Buffer ring = b;
        bandpass(ring, rate, pack.ringHz, 3.0);
        mix(b, ring, rate, 0.0, 1.5);
    }
    if (pack.lowCut > 0) highpass(b, rate, pack.lowCut, 0.8);
    if (pack.highCut > 0) lowpass(b, rate, pack.highCut, 0.9);
    if (pack.lowCut > 0 || pack.highCut > 0) {
        normalize(b, 1.0);
        drive(b, 1.8);
    }
    fadeIn(b, rate, 0.004);
    fadeOut(b, rate, 0.008);
    normalize(b, 0.9);
}

// The speech at twice its rate, read through a Kaiser-windowed sinc that
// passes the band up to 10.25 kHz and holds everything from 11025 Hz up 90
// dB down: the mirror image of the old band, which a short kernel leaves
// above it, stays out, and nothing new lies above the old top.
Buffer doubledRate(const Buffer& b) {
    constexpr int kHalf = 160;                             // taps either side, at the new rate
    constexpr double kCut = 10640.0 / 44100, kBeta = 9.0;  // cycles per new frame
    // h[n + kHalf], at twice the gain for the frames put in between.
    static const std::vector<double> h = [] {
        auto bessel0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 40; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        std::vector<double> taps;
        for (int n = -kHalf; n <= kHalf; ++n) {
            const double x = 2 * kCut * n, r = double(n) / kHalf;
            const double sinc = n == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            taps.push_back(4 * kCut * sinc * bessel0(kBeta * std::sqrt(1 - r * r)) /
                           bessel0(kBeta));
        }
        return taps;
    }();
    const long count = long(b.size());
    Buffer out(b.size() * 2);
    for (long m = 0; m < 2 * count; ++m) {
        double sum = 0;
        const long first = std::max(0L, (m - kHalf + 1) / 2),
                   last = std::min(count - 1, (m + kHalf) / 2);
        for (long j = first; j <= last; ++j)
            sum += double(b[size_t(j)]) * h[size_t(m - 2 * j + kHalf)];
        out[size_t(m)] = float(sum);
    }
    return out;
}

// The HD edition's voice: the phrase at 44100 Hz and 24 bits. The speech
// is made at the base rate, so there is no real octave above 11 kHz to give
// it; what a made-up one would add is hiss that follows the words.
Buffer hdVoice(const Buffer& b) {
    Buffer out = doubledRate(b);
    normalize(out, 0.9);
    return out;
}

// The finished phrase as <name>.wav into the pack folder and, for the HD
// edition's voice (hdDir not empty), as its HD twin at 24 bits into hdDir.
bool writePhrase(const Buffer& b, int rate, const std::string& dir, const std::string& hdDir,
                 const char* name) {
    const std::string file = std::string("/") + name + ".wav";
    const bool ok = writeFile(dir + file, wav16(b, rate)) &&
                    (hdDir.empty() || writeFile(hdDir + file, wav24(hdVoice(b), rate * 2)));
    if (!ok) std::fprintf(stderr, "devdata: cannot write the voice %s\n", name);
    return ok;
}

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

bool speak(const Pack& pack, const Phrase& phrase, const std::string& scratch,
           const std::string& dir, const std::string& hdDir) {
    std::string raw = scratch + "/" + std::to_string(pack.number) + "_" + phrase.name + ".wav";
    const std::string words = std::string("<speak><prosody") + kRange + ">" +
                              escapeXml(phrase.words) + "</prosody></speak>";
    std::vector<std::string> argv = {
        "espeak-ng",
        "-v",
        pack.espeakVoice,
        "-s",
        std::to_string(pack.speed + phrase.speedChange),
        "-p",
        std::to_string(std::clamp(pack.pitch + phrase.pitchChange, 0, 99)),
        "-m",
        "-w",
        raw,
        "--",
        words};
    if (!runTool(argv)) {
        std::fprintf(stderr, "devdata: espeak-ng failed for \"%s\"\n", phrase.words);
        return false;
    }
    Buffer b;
    int rate = 0;
    if (!readWav16(readAll(raw), b, rate) || b.empty()) {
        std::fprintf(stderr, "devdata: espeak-ng gave no speech for \"%s\"\n", phrase.words);
        return false;
    }
    finish(b, rate, pack);
    return writePhrase(b, rate, dir, hdDir, phrase.name);
}

// Splits a recording of phrases separated by long pauses at those pauses.
std::vector<Buffer> splitAtPauses(const Buffer& b, int rate, double minPause) {
    std::vector<Buffer> parts;
    float threshold = peak(b) * 0.02f;
    size_t gap = size_t(minPause * rate);
    size_t start = 0, lastLoud = 0, quiet = 0;
    bool inWord = false;
    for (size_t i = 0; i < b.size(); ++i) {
        if (std::fabs(b[i]) >= threshold) {
            if (!inWord) start = i;
            inWord = true;
            lastLoud = i;
            quiet = 0;
        } else if (inWord && ++quiet > gap) {
            parts.emplace_back(b.begin() + long(start), b.begin() + long(lastLoud + 1));
            inWord = false;
        }
    }
    if (inWord) parts.emplace_back(b.begin() + long(start), b.begin() + long(lastLoud + 1));
    return parts;
}

// Speaks every phrase of a pack in one espeak-ng run (starting it costs far
// more than speaking a word) with long breaks between them, then cuts the
// recording apart. False when the pieces do not come out one per phrase.
bool speakPackAtOnce(const Pack& pack, const std::string& scratch, const std::string& dir,
                     const std::string& hdDir) {
    std::string ssml = "<speak>";
    for (const Phrase& ph : kPhrases) {
        std::string words = escapeXml(ph.words);
        char last = words.empty() ? '.' : words.back();
        if (last != '!' && last != '?' && last != '.') words += '.';
        int rate = 100 * (pack.speed + ph.speedChange) / pack.speed;
        ssml += "<prosody rate=\"" + std::to_string(rate) + "%\" pitch=\"" +
                (ph.pitchChange >= 0 ? "+" : "") + std::to_string(ph.pitchChange * 2) + "%\"" +
                kRange + ">" + words + "</prosody><break time=\"1500ms\"/>";
    }
    ssml += "</speak>\n";
    std::string input = scratch + "/pack" + std::to_string(pack.number) + ".ssml";
    std::string raw = scratch + "/pack" + std::to_string(pack.number) + ".wav";
    if (!writeFile(input, std::vector<uint8_t>(ssml.begin(), ssml.end()))) return false;
    if (!runTool({"espeak-ng", "-v", pack.espeakVoice, "-s", std::to_string(pack.speed), "-p",
                  std::to_string(pack.pitch), "-m", "-w", raw, "-f", input}))
        return false;
    Buffer all;
    int rate = 0;
    if (!readWav16(readAll(raw), all, rate)) return false;
    std::vector<Buffer> parts = splitAtPauses(all, rate, 0.7);
    if (parts.size() != size_t(kPhraseCount)) return false;
    for (int i = 0; i < kPhraseCount; ++i) {
        finish(parts[size_t(i)], rate, pack);
        if (!writePhrase(parts[size_t(i)], rate, dir, hdDir, kPhrases[i].name)) return false;
    }
    return true;
}

// Writes the packs into dataDir/samples/voices/<n>, and with `hd` pack 1 (the
// only one the HD edition speaks with) also into dataDir/hd/voices.
bool writePacks(const Pack* packs, size_t count, const std::string& dataDir, bool hd) {
    ScratchDir scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "devdata: cannot create a temporary folder\n");
        return false;
    }
    for (size_t p = 0; p < count; ++p) {
        std::string dir = dataDir + "/samples/voices/" + std::to_string(packs[p].number);
        std::string marker = packs[p].marker;
        if (!makeDirs(dir) ||
            !writeFile(dir + "/kv.id", std::vector<uint8_t>(marker.begin(), marker.end()))) {
            std::fprintf(stderr, "devdata: cannot write %s/kv.id\n", dir.c_str());
            return false;
        }
    }
    for (size_t p = 0; p < count; ++p) {
        const Pack& pack = packs[p];
        std::string dir = dataDir + "/samples/voices/" + std::to_string(pack.number);
        const std::string hdDir = hd && pack.number == 1 ? dataDir + "/hd/voices" : "";
        if (!hdDir.empty() && !makeDirs(hdDir)) {
            std::fprintf(stderr, "devdata: cannot create %s\n", hdDir.c_str());
            return false;
        }
        if (speakPackAtOnce(pack, scratch.path, dir, hdDir)) continue;
        // One run per phrase: slower, but it does not depend on the pauses.
        std::fprintf(stderr, "devdata: voice pack %d spoken phrase by phrase\n", pack.number);
        std::atomic<bool> ok{true};
        parallelFor(kPhraseCount, 4, [&](int i) {
            if (!speak(pack, kPhrases[i], scratch.path, dir, hdDir)) ok = false;
        });
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool writeVoices(const std::string& dataDir) {
    return writePacks(kPacks, std::size(kPacks), dataDir, true);
}

bool writeEditionVoices(const std::string& dataDir, const std::string& folder) {
    for (const EditionPack& e : kEditionPacks)
        if (folder == e.folder) return writePacks(&e.pack, 1, dataDir, false);
    std::fprintf(stderr, "devdata: no voice for the %s edition\n", folder.c_str());
    return false;
}

}  // namespace DevData
