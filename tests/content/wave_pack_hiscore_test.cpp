// The hall of fame under a wave pack: the older game's file is the
// campaign's and is never taken in while a pack is in force.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/wave_pack.h"
#include "records/hiscore.h"
#include "records/hiscore_fixture.h"
#include "support/test_support.h"

namespace {

using HiscoreFixture::deflate;
using HiscoreFixture::inflate;
using HiscoreFixture::kBlock;
using HiscoreFixture::rawBlock;
using TestSupport::EnvGuard;
using TestSupport::TempDir;

// The hall-of-fame fixture with the campaign back in force after each test.
struct HiscoreFile : HiscoreFixture::HiscoreFile {
    void TearDown() override {
        WavePack::setActive("");
        HiscoreFixture::HiscoreFile::TearDown();
    }
};

// The older game knew no wave packs: its file stands for the campaign only.
TEST_F(HiscoreFile, OlderGamesFileIsImportedOnlyWithoutAWavePack) {
    TempDir home;
    EnvGuard homeEnv{"HOME", home.path().c_str()};
    std::string oldDir = home.path() + "/Documents/korvanth";
    ASSERT_TRUE(SDL_CreateDirectory(oldDir.c_str()));
    std::vector<uint8_t> old = rawBlock(kBlock);
    old[8 + 0x28] = 123;
    ASSERT_TRUE(TestSupport::writeFile(oldDir + "/" + Hiscore::kFileName, deflate(old)));

    WavePack::setActive("nebula");
    Hiscore::load();
    EXPECT_EQ(Hiscore::entry(0, 0).score, 0);
    EXPECT_EQ(std::string(Hiscore::entry(0, 0).name, 2), std::string(" \0", 2));

    WavePack::setActive("");
    Hiscore::load();
    EXPECT_EQ(Hiscore::entry(0, 0).score, 123);
    EXPECT_FALSE(TestSupport::fileExists(path));  // written only by the next save
    Hiscore::save();
    std::vector<uint8_t> b = inflate(TestSupport::readFile(path));
    ASSERT_EQ(b.size(), kBlock);
    EXPECT_EQ(b[8 + 0x28], 123);
}

}  // namespace
