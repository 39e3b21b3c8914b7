// The editions beside the base data: the HD pack (every picture of the base
// pack painted again by its own drawing code at twice the resolution) with
// the loose HD sounds, and the two fan editions, each in a folder of its own
// with a pack of its own (its own fighters, aliens, title emblem, side
// panels and backdrops, painted by fan_art.cpp), songs of its own for the
// title and the levels and its own voice as pack 3.
#include "aliens.h"
#include "devdata.h"
#include "fan_art.h"
#include "paint.h"
#include "tool_runner.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>

namespace DevData {

namespace {

using Paint::Canvas;

struct FanEdition {
    const char* folder;  // under the install folder
    int art;             // FanArt::Edition
};

const FanEdition kFanEditions[] = {{"ostrelle", FanArt::Ostrel}, {"quessa", FanArt::Quessa}};

constexpr int kHdResolution = 2;

// The pictures an edition paints for itself: its fighters, the title's
// wordmark and emblem, the side panels and the backdrops. Painted side by
// side, added in a fixed order.
struct FanPicture {
    const char* file;
    Canvas (*paint)(int edition, int variant);
    int variant;
    bool hitMask;
};

const FanPicture kFanPictures[] = {
    {"fighter1.tga", FanArt::fighter, 0, true},
    {"fighter2.tga", FanArt::fighter, 1, true},
    {"newlogo3.tga", [](int e, int) { return FanArt::wordmark(e); }, 0, false},
    {"korvanth_logo_bird.tga", [](int e, int) { return FanArt::emblem(e); }, 0, false},
    {"korvanth_logo_bird_flare.tga", [](int e, int) { return FanArt::emblemFlare(e); }, 0, false},
    {"korvanth_logo_sword.tga", [](int e, int) { return FanArt::blade(e); }, 0, false},
    {"korvanth_logo_sword_glow.tga", [](int e, int) { return FanArt::bladeGlow(e); }, 0, false},
    {"korvanth_logo_fighter.tga", FanArt::logoFighter, 0, false},
    {"korvanth_logo_fightershadow.tga", FanArt::logoFighter, 1, false},
    {"border_easy.jpg", FanArt::border, 0, false},
    {"border.jpg", FanArt::border, 1, false},
    {"border_hard.jpg", FanArt::border, 2, false},
    {"border_ace.jpg", FanArt::border, 3, false},
    {"stars1.jpg", FanArt::starfield, 1, false},
    {"stars2.jpg", FanArt::starfield, 2, false},
    {"stars3.jpg", FanArt::starfield, 3, false},
    {"stars4.jpg", FanArt::starfield, 4, false},
    {"stars5.jpg", FanArt::starfield, 5, false},
};

void addPictures(PackEntries& pack, const FanEdition& e) {
    constexpr int kCount = int(std::size(kFanPictures));
    std::vector<Canvas> painted(kCount);
    parallelFor(kCount, 4, [&](int i) {
        const FanPicture& p = kFanPictures[i];
        painted[size_t(i)] = p.paint(e.art, p.variant);
    });
    for (int i = 0; i < kCount; ++i) {
        const FanPicture& p = kFanPictures[i];
        const std::string file = p.file;
        pack.push_back({file, Paint::encodeFor(file, painted[size_t(i)])});
        if (p.hitMask)
            pack.push_back(
                {file.substr(0, file.rfind('.')) + ".hma", Paint::hitMask(painted[size_t(i)])});
    }
}

// Ostrel's crystal craft in place of the base ones, with the masks the game
// reads beside each: a white silhouette (the hit flash) and a hit mask, both
// taken from the painted picture.
struct CraftPicture {
    const char* file;
    int kind;               // FanArt::Craft
    const char* whiteMask;  // none when the game reads no hit flash of it
    bool hitMask;
};

const CraftPicture kOstrelCraft[] = {
    {"mothership2.png", FanArt::Mothership, "mothership2_mask.png", false},
    {"moneyship.tga", FanArt::Moneyship, "moneyship_mask.tga", true},
    {"moneysucker2.tga", FanArt::Moneysucker, "moneysucker2_mask.tga", true},
    {"guard.tga", FanArt::Guard, "guardmask.tga", true},
    {"weapons_big.tga", FanArt::Shots, nullptr, true},
    {"bonuses.tga", FanArt::Pickups, nullptr, true},
    {"rocket.tga", FanArt::Rockets, nullptr, true},
    {"beam.tga", FanArt::Beam, nullptr, false},
    {"diamant.tga", FanArt::Gems, nullptr, true},
    {"diamantbig.tga", FanArt::BigGems, nullptr, true},
    {"marks.tga", FanArt::Marks, nullptr, true},
};

void addOstrelCraft(PackEntries& pack) {
    constexpr int kCraft = int(std::size(kOstrelCraft));
    constexpr int kBosses = Aliens::kBossCount * Aliens::kBossFrames;
    std::vector<Canvas> painted(kCraft + kBosses);
    parallelFor(kCraft + kBosses, 4, [&](int i) {
        painted[size_t(i)] = i < kCraft ? FanArt::ostrelCraft(kOstrelCraft[i].kind)
                                        : FanArt::ostrelBoss((i - kCraft) / Aliens::kBossFrames,
                                                             (i - kCraft) % Aliens::kBossFrames);
    });
    for (int i = 0; i < kCraft; ++i) {
        const CraftPicture& p = kOstrelCraft[i];
        const Canvas& c = painted[size_t(i)];
        const std::string file = p.file;
        pack.push_back({file, Paint::encodeFor(file, c)});
        if (p.whiteMask)
            pack.push_back(
                {p.whiteMask,
                 Paint::encodeFor(p.whiteMask, Paint::silhouette(c, Paint::rgb(1, 1, 1)))});
        if (p.hitMask)
            pack.push_back({file.substr(0, file.rfind('.')) + ".hma", Paint::hitMask(c)});
    }
    for (int i = 0; i < kBosses; ++i)
        Aliens::addSheet(pack, Aliens::bossStem(i / Aliens::kBossFrames, i % Aliens::kBossFrames),
                         painted[size_t(kCraft + i)]);
}

// Every design drawn as the edition's own creature, in each plating.
void addAliens(PackEntries& pack, const FanEdition& e) {
    constexpr int kSheets = int(Aliens::kDesignCount) * int(Aliens::kPlatingCount);
    std::vector<Canvas> painted(kSheets);
    parallelFor(kSheets, 4, [&](int i) {
        const int d = i / Aliens::kPlatingCount, p = i % Aliens::kPlatingCount;
        painted[size_t(i)] =
            Aliens::sheetOf(FanArt::alien(e.art, d), p, FanArt::shotColour(e.art, d),
                            e.art == FanArt::Ostrel ? FanArt::ostrelBullet : Aliens::bullet);
    });
    for (int i = 0; i < kSheets; ++i)
        Aliens::addSheet(pack, Aliens::stem(i / Aliens::kPlatingCount, i % Aliens::kPlatingCount),
                         painted[size_t(i)]);
}

bool writeFanEdition(const std::string& root, const FanEdition& e) {
    const std::string data = root + "/" + e.folder + "/data";
    if (!makeDirs(data)) return false;
    PackEntries pack;
    addPictures(pack, e);
    addAliens(pack, e);
    if (e.art == FanArt::Ostrel) addOstrelCraft(pack);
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
