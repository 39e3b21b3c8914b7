// ImageDecode: the one picture decoder every pack picture goes through.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/image_decode.h"

namespace {

// Builds a tiny PNG in memory, with zlib for the packed pixels and the checksums, and has
// ImageDecode::rgba decode it, then hands the decoder plain text that it must refuse. The chunk
// helper frames a piece of the picture with a big-endian length and a CRC, both written by put32
// (2 becomes 0, 0, 0, 2). The first test checks the size and the pixels, the second that a refusal
// clears the outputs and gives a reason.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The length counts only the data, but the CRC covers the four type letters too, so both go into
// body first. An empty IDAT is still 12 bytes: length 0, type and CRC.
void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A 2x2 opaque red PNG whose pixel data follows an empty IDAT chunk, as some
// encoders write: the decoder then copies zero bytes before it has a buffer.
std::vector<uint8_t> redPngAfterEmptyIdat() {
    std::vector<uint8_t> raw;
    for (int row = 0; row < 2; ++row) {
        // Each row starts with its filter byte, 0 for unfiltered, so raw ends up with 2 * (1 + 2 *
        // 4) = 18 bytes.
        raw.push_back(0);
        for (int px = 0; px < 2; ++px) raw.insert(raw.end(), {255, 0, 0, 255});
    }
    std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
    uLongf packedSize = uLongf(packed.size());
    EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), uLong(raw.size())), Z_OK);
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, 2);
    put32(header, 2);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", {});
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

TEST(ImageDecode, EmptyDataChunkBeforeThePixels) {
    const std::vector<uint8_t> png = redPngAfterEmptyIdat();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ImageDecode::rgba(png.data(), png.size(), rgba, w, h, nullptr));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255,
                                      255, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(rgba, red);
}

TEST(ImageDecode, RefusedBytesLeaveNoPicture) {
    const std::string notAPicture = "GIF? no, just text";
    // Filled beforehand, so the checks below pass only if the refusal itself clears the vector and
    // both sizes.
    std::vector<uint8_t> rgba = {1, 2, 3};
    int w = 5, h = 5;
    const char* reason = nullptr;
    EXPECT_FALSE(ImageDecode::rgba(reinterpret_cast<const uint8_t*>(notAPicture.data()),
                                   notAPicture.size(), rgba, w, h, &reason));
    EXPECT_TRUE(rgba.empty());
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    ASSERT_NE(reason, nullptr);
    EXPECT_NE(std::string(reason), "");
}
