// A scripted test-mode game on the generated install, with an older game's
// profile imported at start-up and logged in through KORVANTH_PROFILE: the
// imported clear-text password comes out hashed, the game's play time,
// statistics and hall-of-fame entry reach the disk, and a second
// process reads both back unchanged.
#include "support/inflated.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

// The test starts the real binary twice on one data folder, with olderProfile supplying the file
// to import and environment keeping both runs inside temporary folders. After the first run the
// records are inflated and checked at fixed byte offsets. Those inflated blocks then serve as the
// reference for what the second run leaves on disk. No game header is used here, so a change to
// either record's layout must be carried into these sizes and offsets by hand.
constexpr size_t kProfileSize = 16592;
constexpr size_t kHiscoreSize = 660824;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

using TestSupport::inflated;

// Builds the value from the highest byte down, so the bytes 01 02 followed by six zeros give
// 0x0201, or 513. Eight bytes must exist from the given offset, as nothing checks the range.
int64_t le64(const std::vector<uint8_t>& b, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | b[at + i];
    return int64_t(v);
}

// The older game's file: a version-6 block with a 15-character password in
// clear and no terminator, compressed and padded to the file's size.
std::vector<uint8_t> olderProfile() {
    std::vector<uint8_t> b(kProfileSize, 0);
    std::memcpy(&b[0x007], "VETERAN", 7);
    std::memcpy(&b[0x025], "ABCDEFGHIJKLMNO", 15);
    const int32_t version = 6;
    std::memcpy(&b[0x0EC], &version, 4);
    const int64_t id = 4242424242;
    std::memcpy(&b[0x3BB8], &id, 8);
    // compressBound gives the room needed in the worst case; compress2 then replaces n with the
    // length really written.
    uLongf n = compressBound(uLong(b.size()));
    std::vector<uint8_t> file(n);
    compress2(file.data(), &n, b.data(), uLong(b.size()), 8);
    // The buffer is larger than the block, so this shortens it. The nearly all-zero block packs
    // far smaller, so the stream survives whole, and the bytes behind it are still zero from the
    // vector's construction.
    file.resize(kProfileSize, 0);
    return file;
}

// HOME and XDG_CONFIG_HOME lead to the test's own folder, so the import meets the planted profile
// and not those of whoever runs the test. An empty profile value logs nobody in.
std::vector<std::string> environment(const std::string& data, const std::string& home,
                                     const std::string& keys, const std::string& profile) {
    return {"SDL_VIDEO_DRIVER=offscreen",
            "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",
            "KORVANTH_BACKGROUND=1",
            "KORVANTH_DATA=" + data,
            "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",
            "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",
            "KORVANTH_LEVEL=",
            "KORVANTH_MOUSE=",
            "KORVANTH_SHOTS=",
            "KORVANTH_KEYS=" + keys,
            "KORVANTH_PROFILE=" + profile,
            "HOME=" + home,
            "XDG_CONFIG_HOME=" + home + "/config"};
}

TEST(ProfileRun, AGameWithAnImportedProfileWritesItsRecordsAndASecondStartReadsThemBack) {
    TempDir work, data, home;
    const std::string older = home.path() + "/Documents/korvanth/profiles";
    // The results are not looked at here; a folder that could not be made shows up when the write
    // below fails.
    for (const char* part : {"/Documents", "/Documents/korvanth", "/Documents/korvanth/profiles"})
        SDL_CreateDirectory((home.path() + part).c_str());
    ASSERT_TRUE(TestSupport::writeFile(older + "/profile000.acc", olderProfile()));
    const std::string profileFile = data.file("profiles/profile000.acc");
    const std::string hiscoreFile = data.file("korvanth_132.his");

    // As the hall-of-fame run: fire for 25 s, retire through the quit
    // dialog, skip the count and type the name AB.
    std::string keys;
    // Each press holds the key for six frames and lets go for six: 30-35, 42-47 and so on up to
    // 1494-1499, well before the retire keys begin at 1600.
    for (int f = 30; f < 1500; f += 12)
        keys += std::to_string(f) + "-" + std::to_string(f + 5) + ":9,";
    keys +=
        "1600-1605:24,1615-1620:2,1630-1635:7,1700-1705:4,1760-1765:4,"
        "1830-1833:25,1840-1843:26,1860-1865:7";
    RunResult first = TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"},
                                            environment(data.path(), home.path(), keys, "0"),
                                            work.path(), 240000, [&](const std::string& out) {
                                                // A short game may earn no entry, which also ends
                                                // the wait. With an entry, the message alone is not
                                                // enough: the file must exist too, because it is
                                                // read below.
                                                return has(out, "hall of fame: no entry") ||
                                                       (has(out, "hall of fame: player 1 enters") &&
                                                        TestSupport::fileExists(hiscoreFile));
                                            });
    ASSERT_FALSE(first.timedOut) << first.output;
    EXPECT_TRUE(has(first.output, "profiles imported from")) << first.output;
    EXPECT_TRUE(has(first.output, "profiles: test mode logs in profile 0")) << first.output;

    std::vector<uint8_t> profile = inflated(TestSupport::readFile(profileFile), kProfileSize);
    // Stops here on a wrong size, since the reads below use fixed offsets without a range check.
    ASSERT_EQ(profile.size(), kProfileSize);
    EXPECT_EQ(std::string(profile.begin() + 7, profile.begin() + 14), "VETERAN");
    EXPECT_EQ(le64(profile, 0x3BB8), 4242424242);
    // From 0x25 up to but not including 0x34 is 15 bytes, the full length of the planted password.
    EXPECT_TRUE(std::all_of(profile.begin() + 0x25, profile.begin() + 0x34, [](uint8_t b) {
        return b == 0;
    })) << "the clear-text password is gone";
    EXPECT_EQ(std::string(profile.begin() + 0x120, profile.begin() + 0x124), "KVP1")
        << "and a hash took its place";
    // The file's raw bytes are searched as well, because the inflated block does not show what
    // lies in the padding behind the stream.
    const std::vector<uint8_t> fileBytes = TestSupport::readFile(profileFile);
    const std::string clear = "ABCDEFGHIJKLMNO";
    EXPECT_EQ(std::search(fileBytes.begin(), fileBytes.end(), clear.begin(), clear.end()),
              fileBytes.end());
    EXPECT_GT(le64(profile, 0x088), 0) << "the game's play time";
    // Reads eight bytes and keeps the low four, which come first in the file. The offset therefore
    // needs eight bytes after it, not four.
    auto le32 = [&](size_t at) { return int32_t(uint32_t(le64(profile, at))); };
    EXPECT_GT(le32(0x0C8), 0) << "the shots fired";
    EXPECT_GE(le32(0x07C), 1) << "the highest level";

    std::vector<uint8_t> hiscore;
    // Without an entry there may be no file; the vector then stays empty, which skips the
    // comparison at the end too.
    if (TestSupport::fileExists(hiscoreFile)) {
        hiscore = inflated(TestSupport::readFile(hiscoreFile), kHiscoreSize);
        ASSERT_EQ(hiscore.size(), kHiscoreSize);
        // The offset adds up to byte 2184, and the value must be the id that olderProfile planted.
        EXPECT_EQ(le64(hiscore, 8 + 2080 + 0x60), 4242424242) << "the entry names the profile";
        EXPECT_GT(le64(profile, 0x058), 0) << "a game that scored is the profile's best";
    }

    // A second start with nobody logged in rewrites the profile with fresh
    // padding and reads both files back as they were.
    RunResult second = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"},
        environment(data.path(), home.path(), "", ""), work.path(), 120000,
        [&](const std::string& out) { return has(out, "game: mode 0 starts"); });
    ASSERT_FALSE(second.timedOut) << second.output;
    // The older file still lies in the home folder, so a missing message shows that the import is
    // not repeated once the data folder has its profile.
    EXPECT_FALSE(has(second.output, "profiles imported from")) << second.output;
    // Compared after inflating, since fresh padding may change the file's bytes while the block
    // stays the same.
    EXPECT_EQ(inflated(TestSupport::readFile(profileFile), kProfileSize), profile);
    if (!hiscore.empty()) {
        EXPECT_EQ(inflated(TestSupport::readFile(hiscoreFile), kHiscoreSize), hiscore);
    }
}

}  // namespace
