// The walkers over records described field by field, on a small record of
// their own: the bytes the writer puts where, a table read back in pieces
// and field by field alike, a flag byte read as 0 or 1, a table the image
// does not hold, and the layout's end and overlap.
#include "resources/record_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace RecordWalk;

// The fields in another order than the file's, with a gap at 1..3 of the
// file's record that nothing fills.
struct Sample {
    float x = 0;
    int16_t steps[3] = {};
    bool flag = false;
    int32_t id = 0;
    uint8_t kind = 0;
};
constexpr size_t kSampleSize = 20;

template <class Io>
constexpr void sampleRuns(Io& io, Sample& s) {
    io.at(0);
    io(s.flag);
    io.at(4);
    io(s.id, s.x, s.steps, s.kind);
}
constexpr auto kRuns = [](auto& io, Sample& s) { sampleRuns(io, s); };
constexpr void sampleLayout(Layout& l, Sample& s) { sampleRuns(l, s); }

static_assert(layoutOf<Sample, int32_t>(nullptr, sampleLayout).end == 19);
static_assert(!layoutOf<Sample, int32_t>(nullptr, sampleLayout).overlap);
static_assert(layoutOf(&Sample::x, sampleLayout).found == 8);
static_assert(layoutOf(&Sample::kind, sampleLayout).found == 18);

// Runs that go back over a field already placed.
template <class Io>
constexpr void overlappingRuns(Io& io, Sample& s) {
    io.at(4);
    io(s.id, s.x);
    io.at(6);
    io(s.kind);
}
constexpr void overlappingLayout(Layout& l, Sample& s) { overlappingRuns(l, s); }
static_assert(layoutOf<Sample, int32_t>(nullptr, overlappingLayout).overlap);

Sample sample(int n) {
    Sample s;
    s.flag = n % 2 == 1;
    s.id = -1000 * n;
    s.x = 0.5f * float(n);
    for (int i = 0; i < 3; ++i) s.steps[i] = int16_t(100 * n + i);
    s.kind = uint8_t(200 + n);
    return s;
}

void expectSame(const Sample& a, const Sample& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.x, b.x);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.steps[i], b.steps[i]) << i;
    EXPECT_EQ(a.kind, b.kind);
}

TEST(RecordWalk, TheWriterPutsEachFieldLittleEndianAtItsRunsOffset) {
    std::vector<uint8_t> image(kSampleSize, 0xEE);
    Sample s = sample(3);
    Writer w{{}, ByteWriter(image)};
    w.base(0, kSampleSize);
    sampleRuns(w, s);
    ASSERT_TRUE(w.out.ok());
    const std::vector<uint8_t> expected = {
        0x01, 0xEE, 0xEE, 0xEE,              // the flag, then the gap the writer never touches
        0x48, 0xF4, 0xFF, 0xFF,              // -3000
        0x00, 0x00, 0xC0, 0x3F,              // 1.5f
        0x2C, 0x01, 0x2D, 0x01, 0x2E, 0x01,  // 300, 301, 302
        0xCB,                                // 203
        0xEE,
    };
    EXPECT_EQ(image, expected);
}

TEST(RecordWalk, ATableReadsBackTheSameInPiecesAsFieldByField) {
    constexpr size_t kCount = 4;
    std::vector<uint8_t> image(8 + kSampleSize * kCount, 0);
    Sample written[kCount];
    for (size_t n = 0; n < kCount; ++n) written[n] = sample(int(n) + 1);
    Writer w{{}, ByteWriter(image)};
    for (size_t n = 0; n < kCount; ++n) {
        w.base(8 + kSampleSize * n, kSampleSize);
        sampleRuns(w, written[n]);
    }
    image[8 + kSampleSize * 2] = 7;  // a flag byte that is neither 0 nor 1
    written[2].flag = true;

    static const uint8_t kNone[8 + kSampleSize * kCount] = {};  // the largest table
    Sample inPieces[kCount], oneByOne[kCount];
    Reader r{{}, ByteReader(image.data(), image.size()), kNone};
    r.table(8, kSampleSize, inPieces, kRuns);
    for (size_t n = 0; n < kCount; ++n) {
        r.base(8 + kSampleSize * n, kSampleSize);
        sampleRuns(r, oneByOne[n]);
    }
    for (size_t n = 0; n < kCount; ++n) {
        SCOPED_TRACE(n);
        expectSame(inPieces[n], written[n]);
        expectSame(oneByOne[n], written[n]);
    }
    uint8_t flagByte;
    std::memcpy(&flagByte, &inPieces[2].flag, 1);
    EXPECT_EQ(flagByte, 1);

    // An image cut inside the table holds no part of it: the whole table
    // reads as zero, not the first records and then zero.
    Sample cut[kCount];
    for (Sample& s : cut) s = sample(9);
    Reader shortReader{{}, ByteReader(image.data(), image.size() - 1), kNone};
    shortReader.table(8, kSampleSize, cut, kRuns);
    for (size_t n = 0; n < kCount; ++n) {
        SCOPED_TRACE(n);
        expectSame(cut[n], Sample{});
    }
}

}  // namespace
