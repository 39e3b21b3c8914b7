// The development install's wave packs: two local packs and the online set
// the stand-in site serves, each a campaign of its own over the base aliens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/wave_pack.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

const std::string kInstall = KORVANTH_GAMEDATA;

// The name a level file gives itself: a length byte at 41108, then the text.
std::string levelName(const std::vector<uint8_t>& level) {
    if (level.size() < 41108 + 36) return "";
    return std::string(level.begin() + 41109, level.begin() + 41109 + level[41108]);
}

TEST(WavePackData, LocalPacksPlayTheirOwnLevels) {
    std::vector<WavePack::Pack> packs = WavePack::localPacks(kInstall + "/data/wavepacks");
    ASSERT_EQ(packs.size(), 2u);
    if (packs[0].id > packs[1].id) std::swap(packs[0], packs[1]);
    EXPECT_EQ(packs[0].id, "iron-tide");
    EXPECT_EQ(packs[0].name, "Iron Tide");
    EXPECT_EQ(packs[0].author, "Old Fox");
    EXPECT_EQ(packs[1].id, "nebula-run");
    EXPECT_EQ(packs[1].name, "Nebula Run");
    EXPECT_EQ(packs[1].author, "Kaia Brennvik");

    Pac base;
    ASSERT_TRUE(base.open(kInstall + "/data/korvanth.pac"));
    struct Row {
        const char* id;
        const char* first;  // the start of its level 1's name
        const char* tenth;
    };
    const Row rows[] = {{"nebula-run", "NEBULA 1: ", "NEBULA 10: THE HIVE QUEEN"},
                        {"iron-tide", "TIDE 1: ", "TIDE 10: "}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        Pac pack;
        ASSERT_TRUE(pack.open(kInstall + "/data/wavepacks/" + r.id + ".pac"));
        const std::vector<uint8_t> first = pack.read("prael_level_001.lvd");
        EXPECT_EQ(levelName(first).rfind(r.first, 0), 0u) << levelName(first);
        EXPECT_NE(first, base.read("prael_level_001.lvd"));
        EXPECT_EQ(levelName(pack.read("prael_level_010.lvd")).rfind(r.tenth, 0), 0u);
        // Its aliens are the base pack's: every sheet a level names is there.
        EXPECT_FALSE(pack.contains("prael_level_031.lvd"));
    }
}

TEST(WavePackData, TheStandInServesTheOnlineSet) {
    TestSupport::TempDir data;
    TestSupport::StandInSite site({"--wavesets", kInstall + "/site/wavesets"});
    ASSERT_TRUE(site.started());
    TestSupport::EnvGuard dataDir("KORVANTH_DATA", data.path().c_str());
    TestSupport::EnvGuard siteUrl("KORVANTH_SITE_URL", site.url("").c_str());
    TestSupport::EnvGuard allow("KORVANTH_ALLOW_LOOPBACK_HTTP", "1");
    Settings::forgetBaseDataDir();
    const std::vector<WavePack::Pack> sets = WavePack::onlineSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].id, "comet-dance");
    EXPECT_EQ(sets[0].name, "Comet Dance");
    EXPECT_EQ(sets[0].author, "Mira Solvik");

    Pac pac;
    ASSERT_TRUE(pac.open(kInstall + "/data/korvanth.pac"));
    ASSERT_TRUE(WavePack::layOver(pac, kInstall, "comet-dance"));
    EXPECT_EQ(levelName(pac.read("prael_level_001.lvd")).rfind("COMET 1: ", 0), 0u);
    EXPECT_EQ(levelName(pac.read("prael_level_050.lvd")).rfind("50: ", 0),
              0u);  // the base campaign's
    EXPECT_EQ(site.count("/wavesets/comet-dance.pac"), 1);
    Settings::forgetBaseDataDir();
}

}  // namespace
