// Packs of both formats built byte by byte here, including damaged ones.
#include "resources/pac.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TestSupport::TempDir;

// Builds packs in memory, writes them to a temporary directory and checks what Pac makes of them
// through open, overlay, contains and read. There are two formats: KVZ1, a directory followed by
// blobs that may be zlib-compressed, and tar. The helpers produce valid packs, and the tests then
// damage single bytes, sizes or checksums. A file must be opened before another can be laid over
// it, and entries are found by name regardless of case.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Low byte first, as the pack directory and the deflate block lengths need it: 0x0102 becomes 02
// 01.
void put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A zlib stream of one stored (uncompressed) deflate block: header, block
// header, LEN/NLEN, data, Adler-32.
Bytes zlibStored(const Bytes& data) {
    // Two bytes of zlib header, then a block header that marks the last block and its type as
    // stored.
    Bytes z = {0x78, 0x01, 0x01};
    // The length has 16 bits, so data may be at most 65535 bytes. Its complement follows: 5 bytes
    // give 05 00 FA FF.
    put16(z, uint32_t(data.size()));
    put16(z, uint32_t(~data.size() & 0xFFFF));
    z.insert(z.end(), data.begin(), data.end());
    // Adler-32 keeps two sums modulo 65521, one of the bytes starting at 1 and one of the running
    // values of the first. A single 'a' (97) gives 98 for both.
    uint32_t a = 1, b = 0;
    for (uint8_t c : data) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    uint32_t adler = b << 16 | a;
    // The checksum goes out high byte first, unlike the lengths above, as zlib requires.
    for (int i = 3; i >= 0; --i) z.push_back(uint8_t(adler >> (8 * i)));
    return z;
}

// One entry to be written. The claimed sizes are kept apart from the stored bytes, so a test can
// make the directory lie about its data.
struct Record {
    std::string name;
    uint32_t size;    // unpacked size as the directory claims it
    uint32_t packed;  // stored size as the directory claims it
    Bytes blob;       // the bytes actually stored
};

// Writes the magic, the count and the whole directory, then the blobs in the same order. No
// offsets are stored, so a reader has to add up the sizes. A claimedCount of -1 means the real
// count, and the 64-bit type lets 0xFFFFFFFF through as a claim of its own.
Bytes kvz1(const std::vector<Record>& records, int64_t claimedCount = -1) {
    Bytes b = text("KVZ1");
    put32(b, claimedCount < 0 ? uint32_t(records.size()) : uint32_t(claimedCount));
    for (const Record& r : records) {
        put16(b, uint32_t(r.name.size()));
        b.insert(b.end(), r.name.begin(), r.name.end());
        put32(b, r.size);
        put32(b, r.packed);
    }
    for (const Record& r : records) b.insert(b.end(), r.blob.begin(), r.blob.end());
    return b;
}

// A packed size of 0 marks data stored as it is, so the unpacked size is also its length in the
// file.
Record stored(const std::string& name, const std::string& data) {
    return {name, uint32_t(data.size()), 0, text(data)};
}

Record compressed(const std::string& name, const std::string& data) {
    Bytes z = zlibStored(text(data));
    return {name, uint32_t(data.size()), uint32_t(z.size()), z};
}

// One 512-byte tar header with the given size field (12 bytes, as given),
// its checksum as tar writes it.
Bytes tarHeader(const std::string& name, const std::string& sizeField) {
    Bytes h(512, 0);
    // A name of 100 bytes fills the field with no terminator, and a longer one is cut.
    std::memcpy(h.data(), name.data(), std::min<size_t>(name.size(), 100));
    std::memcpy(h.data() + 124, sizeField.data(), std::min<size_t>(sizeField.size(), 12));
    h[156] = '0';
    // Comes last because the checksum covers the other header fields. A header changed after this
    // no longer matches it.
    TestSupport::sealTarHeader(h.data());
    return h;
}

void tarAdd(Bytes& tar, const std::string& name, const std::string& data) {
    char field[13];
    // Eleven octal digits and a terminator fill the 12-byte field: 700 bytes become 00000001274.
    std::snprintf(field, sizeof field, "%011o", unsigned(data.size()));
    Bytes h = tarHeader(name, field);
    tar.insert(tar.end(), h.begin(), h.end());
    tar.insert(tar.end(), data.begin(), data.end());
    // Pads with zeros to the next full block, so the following header starts on a multiple of 512.
    // A header and 700 bytes make 1212, which grows to 1536.
    tar.resize((tar.size() + 511) / 512 * 512, 0);
}

std::string str(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(Pac, CompressedPackReadsEveryKindOfEntry) {
    TempDir dir;
    std::string big(5000, 'q');
    TestSupport::writeFile(
        dir.file("a.pac"),
        kvz1({compressed("Gfx/Ship.PNG", "ship pixels"), stored("levels/l001.lvd", "level one"),
              compressed("big.bin", big), stored("empty", "")}));
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("a.pac")));
    EXPECT_EQ(pac.entries.size(), 4u);
    EXPECT_EQ(pac.files, std::vector<std::string>{dir.file("a.pac")});
    for (const char* name : {"gfx/ship.png", "GFX/SHIP.PNG", "Gfx/Ship.png"}) {
        EXPECT_TRUE(pac.contains(name)) << name;
        EXPECT_EQ(str(pac.read(name)), "ship pixels") << name;
    }
    EXPECT_EQ(str(pac.read("LEVELS/L001.LVD")), "level one");
    EXPECT_EQ(str(pac.read("big.bin")), big);
    // An empty entry and a missing one both read as empty, so only contains tells them apart.
    EXPECT_TRUE(pac.contains("empty"));
    EXPECT_TRUE(pac.read("empty").empty());
    EXPECT_FALSE(pac.contains("missing"));
    EXPECT_TRUE(pac.read("missing").empty());
    // Blobs lie back to back after the directory.
    EXPECT_EQ(pac.entries["levels/l001.lvd"].offset,
              pac.entries["gfx/ship.png"].offset + pac.entries["gfx/ship.png"].packed);
}

// One bad record refuses the whole directory, including good records before it. Each case is tried
// both as an overlay and on its own.
TEST(Pac, DamagedDirectoryAddsNothing) {
    Record ok = stored("x", "abc");
    Record pastEnd = stored("y", "abc");
    pastEnd.size = 4;  // one byte more than the file holds
    Record packedPastEnd = compressed("y", "hello");
    packedPastEnd.blob.pop_back();
    Record ratio = compressed("y", "hello");
    // The stream for "hello" takes 16 bytes, so the claim is 16 * 1033 = 16528, just above
    // deflate's limit of about 1032 to 1.
    ratio.size = ratio.packed * 1033;                        // beyond what deflate can reach
    // 300 MiB from 400000 bytes is only about 786 to 1, so the ratio check lets it pass and the
    // size cap has to refuse it.
    Record huge{"y", 300u << 20, 400000, Bytes(400000, 0)};  // over the size cap

    struct Case {
        const char* what;
        Bytes file;
    };
    Bytes shortCount = text("KVZ1");
    shortCount.push_back(1);
    Bytes shortName = kvz1({ok});
    shortName.resize(8 + 2 + 0);  // the name length's bytes only, then nothing
    shortName.push_back(1);
    Bytes shortNameBytes = kvz1({ok});
    // Keeps the magic, the count and a name length of 1, but not the one byte of name it promises.
    shortNameBytes.resize(8 + 2);
    Bytes shortSizes = kvz1({ok});
    // Leaves the unpacked size whole and only two of the packed size's four bytes.
    shortSizes.resize(8 + 2 + 1 + 6);
    const Case cases[] = {
        {"count cut short", shortCount},
        {"name length cut short", shortName},
        {"name cut short", shortNameBytes},
        {"sizes cut short", shortSizes},
        {"more records claimed than present", kvz1({ok}, 2)},
        {"a huge count in a tiny file", kvz1({ok}, 0xFFFFFFFF)},
        {"stored blob past the end", kvz1({ok, pastEnd})},
        {"packed blob past the end", kvz1({ok, packedPastEnd})},
        {"unpacked size beyond deflate's ratio", kvz1({ok, ratio})},
        {"unpacked size over the cap", kvz1({ok, huge})},
    };
    TempDir dir;
    // The base also has an "x", so an overlay that took over its good first record before failing
    // would show up as "abc" instead of "old".
    TestSupport::writeFile(dir.file("base.pac"), kvz1({stored("base", "B"), stored("x", "old")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::writeFile(dir.file("bad.pac"), c.file);
        Pac pac;
        ASSERT_TRUE(pac.open(dir.file("base.pac")));
        EXPECT_FALSE(pac.overlay(dir.file("bad.pac")));
        EXPECT_EQ(pac.files.size(), 1u);
        EXPECT_EQ(pac.entries.size(), 2u);
        EXPECT_EQ(str(pac.read("x")), "old");
        EXPECT_FALSE(Pac().open(dir.file("bad.pac")));
    }
}

// The directory is in order here, so open succeeds and the damage shows only when an entry is
// read.
TEST(Pac, EntriesThatDoNotInflateToTheirSizeReadEmpty) {
    Record shortStream = compressed("short", "12345");
    shortStream.size = 6;  // inflates to one byte less
    Record longStream = compressed("long", "12345");
    longStream.size = 4;  // inflates to one byte more
    Record garbage{"garbage", 5, 5, text("\x01\x02\x03\x04\x05")};
    // Deflate data that still parses to the right length, with a damaged
    // data byte or a damaged checksum: only the Adler-32 tells.
    Record badData = compressed("bad data", "12345");
    // Byte 7 is the first data byte, after two bytes of zlib header, one of block header and four
    // of lengths. '1' turns into '!'.
    badData.blob[7] ^= 0x10;
    Record badSum = compressed("bad sum", "12345");
    badSum.blob.back() ^= 0x01;
    TempDir dir;
    TestSupport::writeFile(dir.file("a.pac"), kvz1({shortStream, longStream, garbage, badData,
                                                    badSum, compressed("fine", "ok")}));
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("a.pac")));
    for (const char* name : {"short", "long", "garbage", "bad data", "bad sum"})
        EXPECT_TRUE(pac.read(name).empty()) << name;
    // This entry lies behind the damaged ones, so their failed reads affect neither its offset nor
    // later reads.
    EXPECT_EQ(str(pac.read("fine")), "ok");
}

TEST(Pac, EmptyPackLoadsButOpensNothing) {
    TempDir dir;
    TestSupport::writeFile(dir.file("empty.pac"), kvz1({}));
    TestSupport::writeFile(dir.file("base.pac"), kvz1({stored("a", "1")}));
    Pac pac;
    // A pack without entries is well formed but gives nothing to play from, so open reports
    // failure for it.
    EXPECT_FALSE(pac.open(dir.file("empty.pac")));
    EXPECT_TRUE(pac.entries.empty());
    ASSERT_TRUE(pac.open(dir.file("base.pac")));
    EXPECT_EQ(pac.files.size(), 1u);  // open forgot the empty pack
    // Over another pack too: the file itself added nothing.
    EXPECT_FALSE(pac.overlay(dir.file("empty.pac")));
    EXPECT_EQ(str(pac.read("a")), "1");
}

// A site's error page of some hundred bytes, as a web server sends it.
std::string errorPage() {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>503 Service "
        "Unavailable</title>\n<style>body{font-family:sans-serif;margin:4em;}</style>\n"
        "</head>\n<body>\n<h1>Service Unavailable</h1>\n"
        "<p>The server is temporarily unable to service your request due to maintenance downtime "
        "or capacity problems. Please try again later.</p>\n<hr>\n<address>Apache Server at "
        "korvanth.invalid Port 443</address>\n";
    // Pads past 760 and then cuts to exactly that, so the page has a fixed length of 777 bytes
    // with its closing tags, whatever the text above adds up to.
    while (page.size() < 760)
        page += "<!-- padding so the page is as long as the one the site sent -->\n";
    page.resize(760);
    return page + "\n</body>\n</html>\n";
}

TEST(Pac, FilesThatAreNoPackAddNothing) {
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(35);
    Bytes noise(4096);
    for (uint8_t& b : noise) b = uint8_t(random());
    Bytes damaged;
    tarAdd(damaged, "levels/l001.lvd", "wave one");
    damaged[0] = 'L';  // the checksum no longer fits
    damaged.resize(damaged.size() + 1024, 0);
    Bytes unsealed = tarHeader("levels/l001.lvd", "00000000010");
    // The checksum field is the 8 bytes from 148 on.
    std::memset(unsealed.data() + 148, 0, 8);  // no checksum at all
    unsealed.resize(unsealed.size() + 512 + 1024, 0);
    const std::string page = errorPage();
    // A shorter page would be refused for lacking a whole header and would not test the checksum.
    ASSERT_GT(page.size(), 512u);  // more than one header's worth
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"an error page", text(page)},
        {"random bytes", noise},
        {"a header with a damaged checksum", damaged},
        {"a header without a checksum", unsealed},
        {"a compressed pack of no entries", kvz1({})},
    };
    TempDir dir;
    // Uses the same name as the damaged tar files, so wrongly accepting one of them would change
    // what this entry reads.
    TestSupport::writeFile(dir.file("base.pac"),
                           kvz1({stored("levels/l001.lvd", "base one"), stored("b", "B")}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::writeFile(dir.file("bad.pac"), c.file);
        EXPECT_FALSE(Pac().open(dir.file("bad.pac")));
        Pac pac;
        ASSERT_TRUE(pac.open(dir.file("base.pac")));
        EXPECT_FALSE(pac.overlay(dir.file("bad.pac")));
        EXPECT_EQ(pac.entries.size(), 2u);
        EXPECT_EQ(str(pac.read("levels/l001.lvd")), "base one");
    }
}

TEST(Pac, TarHeadersCountByTheirChecksum) {
    Bytes tar;
    tarAdd(tar, "first", "one");
    // A name byte above 127, summed as a signed byte the way old writers did.
    Bytes old = tarHeader("caf\xe9", "00000000003");
    int sum = 0;
    // The checksum is taken as if its own field held eight spaces, so they have to be there before
    // the bytes are summed.
    std::memset(old.data() + 148, ' ', 8);
    // As a signed byte 0xE9 counts as -23 instead of 233, so this sum is 256 lower than the
    // unsigned one. Pac has to accept either.
    for (uint8_t b : old) sum += int8_t(b);
    // Six octal digits and a terminator use seven of the eight bytes, and the last one keeps its
    // space.
    std::snprintf(reinterpret_cast<char*>(old.data() + 148), 8, "%06o", unsigned(sum));
    old.resize(1024, 0);
    std::memcpy(old.data() + 512, "two", 3);
    tar.insert(tar.end(), old.begin(), old.end());
    Bytes bad = tarHeader("broken", "00000000003");
    bad[148] ^= 1;  // a checksum one off ends the archive
    tar.insert(tar.end(), bad.begin(), bad.end());
    tar.resize(tar.size() + 512, 0);
    // A valid entry after the broken header. It must stay unknown, since the walk stops at the bad
    // checksum and doesn't look for the next good header.
    tarAdd(tar, "behind", "three");
    TempDir dir;
    TestSupport::writeFile(dir.file("p.tar"), tar);
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("p.tar")));
    EXPECT_EQ(pac.entries.size(), 2u);
    EXPECT_EQ(str(pac.read("first")), "one");
    EXPECT_EQ(str(pac.read("caf\xe9")), "two");
    EXPECT_FALSE(pac.contains("broken"));
    EXPECT_FALSE(pac.contains("behind"));
}

TEST(Pac, OverlayReplacesSameNamedEntriesOnly) {
    TempDir dir;
    TestSupport::writeFile(dir.file("base.pac"),
                           kvz1({stored("Levels/L001.lvd", "base one"), stored("keep", "kept")}));
    Bytes tar;
    // Differs from the base entry's name only in case, so it must replace that entry and not add a
    // second one.
    tarAdd(tar, "levels/l001.LVD", "wave one");
    tar.resize(tar.size() + 1024, 0);
    TestSupport::writeFile(dir.file("wave.tar"), tar);

    Pac pac;
    // An overlay needs an open pack beneath it. The refused call leaves the object empty, though
    // the file itself is good.
    EXPECT_FALSE(pac.overlay(dir.file("base.pac")));  // nothing open yet
    EXPECT_TRUE(pac.files.empty());
    EXPECT_TRUE(pac.entries.empty());

    ASSERT_TRUE(pac.open(dir.file("base.pac")));
    ASSERT_TRUE(pac.overlay(dir.file("wave.tar")));
    EXPECT_EQ(str(pac.read("levels/l001.lvd")), "wave one");
    // Entries now come from two files: this one still from the base, the level from the tar
    // archive.
    EXPECT_EQ(str(pac.read("KEEP")), "kept");
    EXPECT_EQ(pac.files.size(), 2u);

    // Opening again drops the overlay; a moved pack keeps everything.
    ASSERT_TRUE(pac.open(dir.file("base.pac")));
    Pac moved = std::move(pac);
    EXPECT_EQ(str(moved.read("levels/l001.lvd")), "base one");
    EXPECT_EQ(moved.files.size(), 1u);
}

TEST(Pac, TarWalk) {
    Bytes tar;
    tarAdd(tar, "Gfx/", "");
    tarAdd(tar, "Gfx/A.png", std::string(700, 'a'));     // data spans two blocks
    // Read as octal 17 this would be 15 bytes of data, and the walk would step over the next
    // header as if it were that data. No data block follows here, so only size 0 keeps the later
    // entries in reach.
    Bytes spaced = tarHeader("spaced", " 0000000017 ");  // a leading space: size 0
    tar.insert(tar.end(), spaced.begin(), spaced.end());
    std::string longName(100, 'n');  // no NUL inside the name field
    tarAdd(tar, longName, "long");
    tarAdd(tar, "b.txt", "bee");
    // Two empty blocks mark the end of a tar archive, so the entry added next must not be found.
    tar.resize(tar.size() + 1024, 0);
    tarAdd(tar, "after.end", "never");  // behind the end blocks

    TempDir dir;
    TestSupport::writeFile(dir.file("p.tar"), tar);
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("p.tar")));
    EXPECT_EQ(pac.entries.size(), 5u);
    EXPECT_TRUE(pac.contains("gfx/"));
    EXPECT_EQ(str(pac.read("GFX/a.PNG")), std::string(700, 'a'));
    EXPECT_EQ(pac.entries["spaced"].size, 0u);
    EXPECT_EQ(str(pac.read(longName)), "long");
    EXPECT_EQ(str(pac.read("b.txt")), "bee");
    EXPECT_FALSE(pac.contains("after.end"));
}

// A size that runs past the file drops that entry and ends the walk, but entries already found
// stay. A damaged KVZ1 directory, in contrast, is refused as a whole.
TEST(Pac, TarEntryPastTheEndEndsTheWalk) {
    Bytes tar;
    tarAdd(tar, "first", "one");
    Bytes liar = tarHeader("liar", "77777777777");  // 8 GiB in a tiny file
    tar.insert(tar.end(), liar.begin(), liar.end());
    tarAdd(tar, "behind", "two");
    TempDir dir;
    TestSupport::writeFile(dir.file("p.tar"), tar);
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("p.tar")));
    EXPECT_EQ(pac.entries.size(), 1u);
    EXPECT_EQ(str(pac.read("first")), "one");

    // A file with no whole header, or with an empty first header, holds nothing.
    TestSupport::writeFile(dir.file("short.tar"), Bytes(511, 'x'));
    TestSupport::writeFile(dir.file("zero.tar"), Bytes(1024, 0));
    EXPECT_FALSE(Pac().open(dir.file("short.tar")));
    EXPECT_FALSE(Pac().open(dir.file("zero.tar")));
    EXPECT_FALSE(Pac().open(dir.file("missing.tar")));
}

// Data is fetched from the file on each read, not kept from open, so a file that changes later
// must give empty results.
TEST(Pac, PackCutShortAfterLoadingReadsEmpty) {
    TempDir dir;
    TestSupport::writeFile(dir.file("a.pac"), kvz1({stored("a", "first"), stored("b", "second")}));
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("a.pac")));
    Bytes cut = TestSupport::readFile(dir.file("a.pac"));
    // Takes the last two bytes of "second", the final blob, and leaves "first" before it whole.
    cut.resize(cut.size() - 2);
    TestSupport::writeFile(dir.file("a.pac"), cut);
    EXPECT_EQ(str(pac.read("a")), "first");
    EXPECT_TRUE(pac.read("b").empty());
    std::remove(dir.file("a.pac").c_str());
    EXPECT_TRUE(pac.read("a").empty());
}

// Checks the tar reader against headers that the helpers above didn't write.
TEST(Pac, ReadsAnArchiveWrittenByGnuTar) {
#ifdef _WIN32
    GTEST_SKIP() << "wine starts Linux's tar, which writes the archive, but the end of a Linux "
                    "program never reaches the Windows program waiting for it";
#endif
    TempDir dir;
    std::filesystem::create_directories(dir.file("src/Gfx"));
    // 1500 bytes span three blocks, so readme.txt is found only if the walk rounds the size up
    // correctly.
    TestSupport::writeText(dir.file("src/Gfx/Ship.png"), std::string(1500, 's'));
    TestSupport::writeText(dir.file("src/readme.txt"), "hello tar\n");
    TestSupport::RunResult r = TestSupport::run(
        {"/usr/bin/tar", "-cf", dir.file("pack.tar"), "-C", dir.file("src"), "Gfx", "readme.txt"},
        {}, "", 20000);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("pack.tar")));
    // tar writes an entry for the directory itself, with a slash at the end of its name.
    EXPECT_TRUE(pac.contains("gfx/"));
    EXPECT_EQ(str(pac.read("gfx/ship.png")), std::string(1500, 's'));
    EXPECT_EQ(str(pac.read("README.TXT")), "hello tar\n");
}

}  // namespace
