// The editions beside the base data: the HD pack (what a player looks at most,
// painted again by the base pictures' own drawing code at twice the
// resolution, and the two text fonts) with a few loose HD sounds, and the two
// fan editions, each in a folder of its own with a pack of its own (its own
// fighters and recoloured or redrawn aliens), songs of its own for the title
// and the levels and its own voice as pack 3.
#include "aliens.h"
#include "devdata.h"
#include "paint.h"
#include "picture_art.h"
#include "tool_runner.h"

#include <atomic>
#include <cmath>
#include <cstdio>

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
};

const FanEdition kFanEditions[] = {
    {"ostrelle", {Paint::hex(0xE8C870), Paint::hex(0xE0B0E8)}, {Paint::hex(0x6028C0), Paint::hex(0x2070E0)}, 1.4f,
     150.0f, 0},
    {"quessa", {Paint::hex(0x88C8A0), Paint::hex(0xB0B8C8)}, {Paint::hex(0xF0A020), Paint::hex(0xE04070)}, 1.55f,
     -70.0f, 3},
};

// The base pack's pictures the HD pack holds again at twice the resolution,
// beside every alien and boss sheet: the play field's backgrounds and side
// panels, the visitors, the pickups, the HUD and the interface sheet, the
// title's emblem and its lights, the dialog frames and the shop.
const char* const kHdPictures[] = {
    // the play field
    "stars1.jpg", "stars2.jpg", "stars3.jpg", "stars4.jpg", "stars5.jpg",
    "border_easy.jpg", "border.jpg", "border_hard.jpg", "border_ace.jpg",
    "mothership2.png", "mothership2_mask.png", "moneyship.tga", "moneyship_mask.tga",
    "moneysucker2.tga", "moneysucker2_mask.tga", "guard.tga", "guardmask.tga",
    // pickups and the HUD
    "bonuses.tga", "diamant.tga", "diamantbig.tga", "marks.tga", "meteorbonuses.tga",
    "div.tga", "ranks3.tga", "meteormeter2.tga", "numbers.tga", "pause4.tga",
    // the title: the emblem, the wordmark and their lights
    "newlogo3.tga", "newlogo3_glow_dranvik.tga", "korvanth_logo_bird.tga", "korvanth_logo_bird_flare.tga",
    "korvanth_logo_sword.tga", "korvanth_logo_sword_glow.tga", "korvanth_logo_fighter.tga",
    "korvanth_logo_fightershadow.tga", "flare1.tga", "flare2.tga", "flare3.tga", "flare4.tga", "flare5.tga",
    "flare6.tga", "flare7.tga", "flare8.tga", "flare9.tga", "flare10.tga", "flare11.tga", "flare12.tga",
    "flare13.tga", "flare14.tga", "flare15.tga", "flare16.tga", "flare17.tga", "flare18.tga", "flare19.tga",
    "flare20.tga", "flare21.tga", "flare23.tga", "flare24.tga", "flare25.tga", "flare26.tga", "flare27.tga",
    "flare28.tga", "flare29.tga", "flare30.tga", "flare31.tga", "flare32.tga", "flare33.tga", "flare34.tga",
    "flareplanet.tga", "flare_2.tga", "flare_atmos.tga", "flare_line.tga", "flare_scoop.tga", "flare_streak.tga",
    "flare_streak_big.tga", "flare_streak_guard.tga", "flare_laser.tga", "flarebomb.tga", "flarebomb2.tga",
    "flarebomb3.tga", "star_1.tga", "star_2.tga", "star_3.tga",
    // the ships, the dialogs and the shop
    "fighter1.tga", "fighter2.tga", "newscreen.png", "medaljer.tga", "butikk3.png",
    "shop_speed.jpg", "shop_bullet.jpg", "shop_doubleshot.jpg", "shop_lessspeed.jpg", "shop_tripleshot.jpg",
    "shop_quad.jpg", "shop_autofire.jpg", "shop_supertriple.jpg", "shop_armour.jpg", "shop_plasma.jpg",
    "shop_extralife.jpg", "shop_fireballs.jpg", "shop_secret.jpg", "shop_rank.jpg", "shop_extratime.jpg",
    "shop_laser.jpg", "shop_koriplasma.jpg", "shop_rocketpack.jpg", "shop_alienlock.jpg",
    "shop_autofire_super.jpg",
};
constexpr int kHdPictureCount = int(sizeof kHdPictures / sizeof kHdPictures[0]);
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
        Aliens::addSheet(pack, Aliens::stem(i / Aliens::kPlatingCount, i % Aliens::kPlatingCount), painted[size_t(i)]);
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
            const int b = (i - kSheets) / Aliens::kBossFrames, f = (i - kSheets) % Aliens::kBossFrames;
            Aliens::addSheet(painted[size_t(i)], Aliens::bossStem(b, f), Aliens::bossSheet(b, f), false);
        }
    });
    for (PackEntries& entries : painted)
        for (PackEntry& e : entries) pack.push_back(std::move(e));
}

bool addHdPictures(PackEntries& pack) {
    std::vector<PackEntry> painted(kHdPictureCount);
    std::atomic<bool> ok{true};
    parallelFor(kHdPictureCount, 4, [&](int i) {
        const Paint::AtResolution hd(kHdResolution);
        const std::string name = kHdPictures[i];
        Canvas c;
        if (!paintPicture(name, c) && !paintShopPicture(name, c)) {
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

bool writeHdPack(const std::string& root) {
    PackEntries pack;
    if (!addHdPictures(pack)) return false;
    addHdSheets(pack);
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
