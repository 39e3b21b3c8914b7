// The editions beside the base data: the HD pack (the fighters, the title's
// wordmark and emblem fighter and the two text fonts painted at twice the
// size) with a few loose HD sounds, and the two fan editions, each in a
// folder of its own with a pack of its own (its own fighters and recoloured or
// redrawn aliens), a loose title song and voice pack 3 with its marker.
#include "aliens.h"
#include "devdata.h"
#include "paint.h"
#include "picture_art.h"
#include "tool_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace DevData {

namespace {

using Paint::Canvas;
using Paint::Rgba;

struct FanEdition {
    const char* folder;         // under the install folder
    Rgba hull[2], accent[2];    // player one's and two's fighter
    float wide;                 // wing span of the fighter
    float hueDegrees;           // the aliens' colours turned round the wheel
    int designShift;            // each alien design drawn as another
    const char* titleSong;      // the base tune that plays on its title
    const char* voiceName;      // written into its voice pack's marker
};

const FanEdition kFanEditions[] = {
    {"ostrelle", {Paint::hex(0xE8C870), Paint::hex(0xE0B0E8)}, {Paint::hex(0x6028C0), Paint::hex(0x2070E0)}, 1.4f,
     150.0f, 0, "shop.mus", "OSTREL SQUADRON LEADER"},
    {"quessa", {Paint::hex(0x88C8A0), Paint::hex(0xB0B8C8)}, {Paint::hex(0xF0A020), Paint::hex(0xE04070)}, 1.55f,
     -70.0f, 3, "meteor.mus", "QUESSA WING COMMANDER"},
};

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

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return writeFile(to, bytes);
}

// Every file of the base voice pack 3, and a marker naming the edition's voice.
bool copyVoicePack(const std::string& baseData, const std::string& fanData, const char* voiceName) {
    const std::string from = baseData + "/samples/voices/3", to = fanData + "/samples/voices/3";
    if (!makeDirs(to)) return false;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(from, ec))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    if (ec || names.empty()) return false;
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (n != "kv.id" && !copyFile(from + "/" + n, to + "/" + n)) return false;
    const std::string marker = std::string(voiceName) + "\n";
    return writeFile(to + "/kv.id", std::vector<uint8_t>(marker.begin(), marker.end()));
}

void addFighters(PackEntries& pack, const FanEdition& e) {
    for (int player = 0; player < 2; ++player) {
        const Canvas c = Art::fighterSheet(1, e.hull[player], e.accent[player], e.wide);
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
        Aliens::addSheet(pack, Aliens::stem(i / Aliens::kPlatingCount, i % Aliens::kPlatingCount), painted[size_t(i)]);
}

bool writeFanEdition(const std::string& root, const FanEdition& e) {
    const std::string data = root + "/" + e.folder + "/data";
    if (!makeDirs(data + "/music")) return false;
    PackEntries pack;
    addFighters(pack, e);
    addAliens(pack, e);
    if (!writeFile(data + "/korvanth.pac", writeKvz1(pack))) return false;
    if (!copyFile(root + "/data/music/" + e.titleSong, data + "/music/title.mus")) return false;
    return copyVoicePack(root + "/data", data, e.voiceName);
}

}  // namespace

bool writeHdPack(const std::string& root) {
    PackEntries pack;
    const Rgba hull[2] = {Paint::hex(0xC8D4E8), Paint::hex(0xD8D0B8)};
    const Rgba accent[2] = {Paint::hex(0xE03828), Paint::hex(0x28B050)};
    for (int player = 0; player < 2; ++player)
        pack.push_back({player == 0 ? "fighter1.tga" : "fighter2.tga",
                        Paint::encodeTga(Art::fighterSheet(2, hull[player], accent[player], 1.4f))});
    pack.push_back({"newlogo3.tga", Paint::encodeTga(Art::wordmarkAt(2))});
    pack.push_back({"korvanth_logo_fighter.tga", Paint::encodeTga(Art::logoFighterAt(0, 2))});
    pack.push_back({"korvanth_logo_fightershadow.tga", Paint::encodeTga(Art::logoFighterAt(1, 2))});
    addHdFonts(pack);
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
