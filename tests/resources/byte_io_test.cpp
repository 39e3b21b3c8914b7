// The bounded little-endian reader and writer: known byte patterns, reads
// and writes that run off the end, and the sticky error.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "resources/byte_io.h"

namespace {

// The rising first four bytes reveal a wrong byte order, FF and FE have their top bit set for the
// signed reads, and the length of 8 is exactly one u64.
const std::array<uint8_t, 8> kBytes = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFE, 0x80, 0x3F};

TEST(ByteReader, DecodesLittleEndianFieldsOfEveryWidth) {
    ByteReader r(kBytes);
    EXPECT_EQ(r.u8(), 0x01u);
    EXPECT_EQ(r.u16(), 0x0302u);
    r.seek(0);
    EXPECT_EQ(r.u32(), 0x04030201u);
    // No seek is needed: the u32 before it ended at offset 4, where FF FE begins.
    EXPECT_EQ(r.i16(), int16_t(0xFEFF));  // -257
    r.seek(4);
    EXPECT_EQ(r.i32(), int32_t(0x3F80FEFF));
    r.seek(0);
    EXPECT_EQ(r.u64(), 0x3F80FEFF04030201ull);
    r.seek(4);
    EXPECT_EQ(r.i8(), -1);
    // 0x3F800000 is 1.0f.
    const std::array<uint8_t, 4> one = {0x00, 0x00, 0x80, 0x3F};
    ByteReader f(one);
    EXPECT_EQ(f.f32(), 1.0f);
    EXPECT_TRUE(r.ok() && f.ok());
}

// In each row start plus width goes past 8; the u64 at offset 1 would need a ninth byte. A field
// that fits only partly gives 0 and not the bytes that were there.
TEST(ByteReader, FieldsPastTheEndReadZeroAndTheErrorSticks) {
    struct Case {
        const char* name;
        size_t start;
        int width;
    };
    const Case cases[] = {
        {"u32 straddling the end", 6, 4},       {"u16 straddling the end", 7, 2},
        {"u64 of an 8-byte buffer at 1", 1, 8}, {"u8 just past the end", 8, 1},
        {"far past the end", 1000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader r(kBytes);
        // Seeking beyond the end is allowed; it is the read that fails.
        r.seek(c.start);
        uint64_t v = c.width == 1   ? r.u8()
                     : c.width == 2 ? r.u16()
                     : c.width == 4 ? r.u32()
                                    : r.u64();
        EXPECT_EQ(v, 0u);
        EXPECT_TRUE(r.failed());
        // A later field that does fit still reads, but the error stays.
        r.seek(0);
        EXPECT_EQ(r.u8(), 0x01);
        EXPECT_TRUE(r.failed());
    }
}

TEST(ByteReader, ShortCopyKeepsWhatIsThereAndZeroFillsTheRest) {
    ByteReader r(kBytes);
    r.seek(6);
    std::array<uint8_t, 5> out;
    // The 0xAA filling shows that the missing part was really written with zeros and not just left
    // alone.
    out.fill(0xAA);
    EXPECT_FALSE(r.bytes(out.data(), out.size()));
    // Two bytes remained at offset 6, so two are copied and three are zeroed. The short copy still
    // uses up the range.
    EXPECT_EQ(out, (std::array<uint8_t, 5>{0x80, 0x3F, 0, 0, 0}));
    EXPECT_EQ(r.remaining(), 0u);
    // An empty or null range behaves as all zeros.
    ByteReader empty(nullptr, 100);
    // A null pointer makes the stated length of 100 count as 0, so no read can go through it.
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.i32(), 0);
    EXPECT_TRUE(empty.failed());
}

// With plain addition 4 + SIZE_MAX would wrap to 3, a valid position, and the next read would
// return 0x04 without an error.
TEST(ByteReader, SkipSaturatesInsteadOfWrapping) {
    ByteReader r(kBytes);
    r.seek(4);
    r.skip(SIZE_MAX);
    EXPECT_EQ(r.pos(), SIZE_MAX);
    EXPECT_EQ(r.u8(), 0);
    EXPECT_TRUE(r.failed());
    // The same danger in the range check: SIZE_MAX + 1 wraps to 0 and would seem to fit. Zero
    // bytes at the very end do fit, while 5 + 4 = 9 is one too many.
    EXPECT_FALSE(r.fits(SIZE_MAX, 1));
    EXPECT_TRUE(r.fits(8, 0));
    EXPECT_FALSE(r.fits(5, 4));
}

TEST(ByteWriter, WritesLittleEndianAndDropsFieldsThatDoNotFit) {
    // Exactly the size of the three fields, 2 + 4 + 4 bytes, so the next single byte is already
    // too much.
    std::vector<uint8_t> buf(10, 0xCC);
    ByteWriter w(buf);
    w.u16(0x0201);
    w.i32(-2);    // FE FF FF FF
    w.f32(1.0f);  // 00 00 80 3F
    EXPECT_TRUE(w.ok());
    EXPECT_EQ(w.pos(), 10u);
    w.u8(0x55);  // no room: nothing written
    EXPECT_TRUE(w.failed());
    EXPECT_EQ(buf,
              (std::vector<uint8_t>{0x01, 0x02, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}));

    std::vector<uint8_t> small(6, 0xCC);
    ByteWriter s(small);
    s.seek(3);
    s.u64(0x1122334455667788ull);  // straddles the end: the whole field is dropped
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(small, std::vector<uint8_t>(6, 0xCC));
    // The error stays set, but a later write that fits is still carried out, as with the reader.
    s.seek(2);
    s.zeros(4);
    EXPECT_EQ(small, (std::vector<uint8_t>{0xCC, 0xCC, 0, 0, 0, 0}));
}

// The fields add up to 1 + 2 + 4 + 8 + 4 + 4 = 23 bytes, so nothing may remain after reading them
// back. -0.375 is exact in binary, which allows comparing for equality.
TEST(ByteWriter, RoundTripsThroughTheReader) {
    std::vector<uint8_t> buf(23);
    ByteWriter w(buf);
    w.i8(-3);
    w.i16(-12345);
    w.u32(0xDEADBEEF);
    w.i64(-9000000000ll);
    w.f32(-0.375f);
    w.i32(0x7FFFFFFF);
    ASSERT_TRUE(w.ok());
    ByteReader r(buf);
    EXPECT_EQ(r.i8(), -3);
    EXPECT_EQ(r.i16(), -12345);
    EXPECT_EQ(r.u32(), 0xDEADBEEFu);
    EXPECT_EQ(r.i64(), -9000000000ll);
    EXPECT_EQ(r.f32(), -0.375f);
    EXPECT_EQ(r.i32(), 0x7FFFFFFF);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(StreamReader, ReadsAcrossRefillsAndZeroFillsAtTheEnd) {
    // Larger than one refill, so a field straddles two pieces.
    std::vector<uint8_t> data(64 * 1024 + 3);
    // Multiplying by 7 makes neighbouring bytes differ, so a byte lost or repeated at a refill
    // changes the result.
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
    // The stream reads straight from the vector without copying it, so the data must outlive the
    // stream.
    SDL_IOStream* io = SDL_IOFromConstMem(data.data(), data.size());
    ASSERT_NE(io, nullptr);
    StreamReader in(io, 0);
    // One byte short of 64 KiB, which puts the next u32 at bytes 65535 to 65538, across the
    // boundary.
    std::vector<uint8_t> head(64 * 1024 - 1);
    EXPECT_TRUE(in.bytes(head.data(), head.size()));
    size_t at = head.size();
    // Built by hand from the source bytes, lowest first, so the check does not rely on the reader
    // it tests.
    uint32_t expect = uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 |
                      uint32_t(data[at + 2]) << 16 | uint32_t(data[at + 3]) << 24;
    EXPECT_EQ(in.u32(), expect);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.pos(), at + 4);
    EXPECT_EQ(in.u32(), 0u);  // one byte was left
    EXPECT_TRUE(in.failed());
    SDL_CloseIO(io);
}

}  // namespace
