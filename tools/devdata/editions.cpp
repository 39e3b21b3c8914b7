// The editions beside the base data: the HD pack (every picture of the base
// pack painted again by its own drawing code at twice the resolution) with
// the loose HD sounds, and the two fan editions, each in a folder of its own
// with a pack of its own (its own fighters and recoloured or redrawn aliens),
// songs of its own for the title and the levels and its own voice as pack 3.
#include "aliens.h"
#include "devdata.h"
#include "paint.h"
#include "picture_art.h"
#include "tool_runner.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace DevData {

namespace {

using Paint::Canvas;
using Paint::Rgba;

struct FanEdition {
    const char* folder;       // under the install folder
    Rgba hull[2], accent[2];  // player one's and two's fighter
    float wide;               // wing span of the fighter
    float hueDegrees;         // the aliens' colours turned round the wheel
    int designShift;          // each alien design drawn as another
};

const FanEdition kFanEditions[] = {
    {"ostrelle",
     {Paint::hex(0xE8C870), Paint::hex(0xE0B0E8)},
     {Paint::hex(0x6028C0), Paint::hex(0x2070E0)},
     1.4f,
     150.0f,
     0},
    {"quessa",
     {Paint::hex(0x88C8A0), Paint::hex(0xB0B8C8)},
     {Paint::hex(0xF0A020), Paint::hex(0xE04070)},
     1.55f,
     -70.0f,
     3},
};

constexpr int kHdResolution = 2;

// Colours turned round the hue wheel, brightness and alpha kept.
Canvas hueTurned(const Canvas& src, float degrees) {
    const float a = degrees * Paint::kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a), k = 1.0f / 3.0f, q = std::sqrt(k);
    const float m[3][3] = {
        {c + (1 - c) * k, k * (1 - c) - q * s, k * (1 - c) + q * s},
        {k * (1 - c) + q * s, c + k * (1 - c), k * (1 - c) - q * s},
        {k * (1 - c) - q * s, k * (1 - c) + q * s, c + k * (1 - c)},
    };
    Canvas out = src;
    for (Rgba& p : out.px) {
        const Rgba o = p;
        p.r = Paint::clamp01(m[0][0] * o.r + m[0][1] * o.g + m[0][2] * o.b);
        p.g = Paint::clamp01(m[1][0] * o.r + m[1][1] * o.g + m[1][2] * o.b);
        p.b = Paint::clamp01(m[2][0] * o.r + m[2][1] * o.g + m[2][2] * o.b);
    }
    return out;
}

void addFighters(PackEntries& pack, const FanEdition& e) {
    for (int player = 0; player < 2; ++player) {
        const Canvas c = Art::fighterSheet(e.hull[player], e.accent[player], e.wide);
        const std::string stem = player == 0 ? "fighter1" : "fighter2";
        pack.push_back({stem + ".tga", Paint::encodeTga(c)});
        pack.push_back({stem + ".hma", Paint::hitMask(c)});
    }
}

// Painted side by side, added in a fixed order.
void addAliens(PackEntries& pack, const FanEdition& e) {
    constexpr int kSheets = int(Aliens::kDesignCount) * int(Aliens::kPlatingCount);
    std::vector<Canvas> painted(kSheets);
    parallelFor(kSheets, 4, [&](int i) {
        const int d = i / Aliens::kPlatingCount, p = i % Aliens::kPlatingCount;
        const int drawn = (d + e.designShift) % Aliens::kDesignCount;
        painted[size_t(i)] = hueTurned(Aliens::sheet(drawn, p), e.hueDegrees);
    });
    for (int i = 0; i < kSheets; ++i)
        Aliens::addSheet(pack, Aliens::stem(i / Aliens::kPlatingCount, i % Aliens::kPlatingCount),
                         painted[size_t(i)]);
}

bool writeFanEdition(const std::string& root, const FanEdition& e) {
    const std::string data = root + "/" + e.folder + "/data";
    if (!makeDirs(data)) return false;
    PackEntries pack;
    addFighters(pack, e);
    addAliens(pack, e);
    if (!writeFile(data + "/korvanth.pac", writeKvz1(pack))) return false;
    return writeEditionMusic(data, e.folder) && writeEditionVoices(data, e.folder);
}

// Every alien and boss sheet with its hit flash (the hit masks stay the base
// pack's: they count the picture's own pixels).
void addHdSheets(PackEntries& pack) {
    constexpr int kSheets = int(Aliens::kDesignCount) * int(Aliens::kPlatingCount);
    constexpr int kBosses = Aliens::kBossCount * Aliens::kBossFrames;
    std::vector<PackEntries> painted(kSheets + kBosses);
    parallelFor(kSheets + kBosses, 4, [&](int i) {
        const Paint::AtResolution hd(kHdResolution);
        if (i < kSheets) {
            const int d = i / Aliens::kPlatingCount, p = i % Aliens::kPlatingCount;
            Aliens::addSheet(painted[size_t(i)], Aliens::stem(d, p), Aliens::sheet(d, p), false);
        } else {
            const int b = (i - kSheets) / Aliens::kBossFrames,
                      f = (i - kSheets) % Aliens::kBossFrames;
            Aliens::addSheet(painted[size_t(i)], Aliens::bossStem(b, f), Aliens::bossSheet(b, f),
                             false);
        }
    });
    for (PackEntries& entries : painted)
        for (PackEntry& e : entries) pack.push_back(std::move(e));
}

bool isPicture(const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    return ext == ".tga" || ext == ".jpg" || ext == ".png";
}

bool paintByName(const std::string& name, Canvas& c) {
    return paintPicture(name, c) || paintShopPicture(name, c) || paintEndingPicture(name, c) ||
           paintPagePicture(name, c);
}

// Every picture of the base pack the sheets and fonts did not bring, painted
// again by its own painter; a base picture without one is an error, so the
// HD edition never falls back to a blocky base picture.
bool addHdPictures(PackEntries& pack, const PackEntries& base) {
    std::vector<std::string> names;
    for (const PackEntry& e : base) {
        if (!isPicture(e.name)) continue;
        const bool done = std::any_of(pack.begin(), pack.end(),
                                      [&](const PackEntry& h) { return h.name == e.name; });
        if (!done) names.push_back(e.name);
    }
    std::vector<PackEntry> painted(names.size());
    std::atomic<bool> ok{true};
    parallelFor(int(names.size()), 4, [&](int i) {
        const Paint::AtResolution hd(kHdResolution);
        const std::string& name = names[size_t(i)];
        Canvas c;
        if (!paintByName(name, c)) {
            std::fprintf(stderr, "devdata: no painter for the HD picture %s\n", name.c_str());
            ok = false;
            return;
        }
        painted[size_t(i)] = {name, Paint::encodeFor(name, c)};
    });
    for (PackEntry& e : painted) pack.push_back(std::move(e));
    return ok;
}

}  // namespace

bool writeHdPack(const std::string& root, const PackEntries& base) {
    PackEntries pack;
    addHdSheets(pack);
    addHdFonts(pack);
    if (!addHdPictures(pack, base)) return false;
    if (!writeFile(root + "/data/korvanth-hd.pac", writeKvz1(pack))) {
        std::fprintf(stderr, "devdata: cannot write %s/data/korvanth-hd.pac\n", root.c_str());
        return false;
    }
    return writeHdSamples(root + "/data");
}

bool writeFanEditions(const std::string& root) {
    for (const FanEdition& e : kFanEditions)
        if (!writeFanEdition(root, e)) {
            std::fprintf(stderr, "devdata: cannot write the %s edition\n", e.folder);
            return false;
        }
    return true;
}

}  // namespace DevData
