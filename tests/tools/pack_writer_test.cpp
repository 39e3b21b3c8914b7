// The data tool's pack writers, read back through Pac and checked by GNU tar.
#include "devdata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "resources/pac.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TestSupport::TempDir;

// Names mix upper and lower case on purpose: the tests look the entries up by these spellings as
// well as by the lower-case keys of Pac's index.
DevData::PackEntries sampleEntries() {
    DevData::PackEntries e;
    e.push_back({"Gfx/Ship.png", Bytes(4000, 7)});  // compresses well
    Bytes noise(3000);
    uint32_t s = 12345;
    // A linear congruential generator, wrapping modulo 2^32. Its low bits repeat after short
    // cycles, so the top byte is taken; a patterned byte would let the entry compress and break
    // the stored-entry check below. The fixed seed gives both tests the same data.
    for (uint8_t& b : noise) {
        s = s * 1103515245u + 12345u;
        b = uint8_t(s >> 24);
    }
    e.push_back({"levels/L001.lvd", noise});  // does not compress
    e.push_back({"empty.txt", {}});
    e.push_back({std::string(100, 'n'), Bytes{'l', 'o', 'n', 'g'}});  // fills the tar name field
    return e;
}

TEST(PackWriter, BothFormatsReadBackThroughPac) {
    DevData::PackEntries entries = sampleEntries();
    TempDir dir;
    struct Format {
        const char* file;
        Bytes bytes;
    };
    const Format formats[] = {{"a.pac", DevData::writeKvz1(entries)},
                              {"a.tar", DevData::writeTar(entries)}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.file);
        ASSERT_TRUE(DevData::writeFile(dir.file(f.file), f.bytes));
        Pac pac;
        ASSERT_TRUE(pac.open(dir.file(f.file)));
        // Equal counts rule out extra entries, which the per-name loop below would not notice.
        EXPECT_EQ(pac.entries.size(), entries.size());
        for (const DevData::PackEntry& e : entries) {
            EXPECT_TRUE(pac.contains(e.name)) << e.name;
            EXPECT_EQ(pac.read(e.name), e.bytes) << e.name;
        }
    }
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("a.pac")));
    // Index keys are lower case here. A packed size of 0 marks an entry stored as it is: the 4000
    // equal bytes get a packed size, the 3000 noise bytes do not.
    EXPECT_GT(pac.entries["gfx/ship.png"].packed, 0u);
    EXPECT_EQ(pac.entries["levels/l001.lvd"].packed, 0u);
    EXPECT_EQ(DevData::writeKvz1(entries), formats[0].bytes);  // the same bytes every run
    EXPECT_EQ(DevData::writeTar(entries), formats[1].bytes);
}

TEST(PackWriter, GnuTarAcceptsTheTarWriter) {
    DevData::PackEntries entries = sampleEntries();
    TempDir dir;
    ASSERT_TRUE(DevData::writeFile(dir.file("a.tar"), DevData::writeTar(entries)));
    // tar's -C needs an existing directory, while the Gfx and levels folders inside it come from
    // the member names.
    std::filesystem::create_directories(dir.file("out"));
    TestSupport::RunResult r = TestSupport::run(
        {"/usr/bin/tar", "-xf", dir.file("a.tar"), "-C", dir.file("out")}, {}, "", 20000);
    ASSERT_EQ(r.exitCode, 0) << r.output;  // tar checks each header's checksum
    // Files are opened by their original spelling, so on a case-sensitive file system the tar must
    // keep the case of each name.
    for (const DevData::PackEntry& e : entries)
        EXPECT_EQ(TestSupport::readFile(dir.file("out/" + e.name)), e.bytes) << e.name;
}

TEST(PackWriter, GeneratedInstallPackOpens) {
    Pac pac;
    ASSERT_TRUE(pac.open(TestSupport::gamedataPack()));
    EXPECT_FALSE(pac.entries.empty());
    for (const auto& [name, entry] : pac.entries) {
        // Nothing to unpack in an empty entry; for the others the unpacked length must equal the
        // size in the index.
        if (entry.size == 0) continue;
        EXPECT_EQ(pac.read(name).size(), entry.size) << name;
    }
}

}  // namespace
