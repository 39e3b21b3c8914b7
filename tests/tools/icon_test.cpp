// The Windows executable's icon as the data tool writes it: a directory whose
// entries point at whole pictures inside the file, each a 32-bit bitmap of
// its stated size with the fighter in the middle and a clear surround, and
// the 256 px one (size byte 0) a PNG, as Explorer's large icons want it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/byte_io.h"
#include "resources/image_decode.h"
#include "support/test_support.h"

namespace {

struct Entry {
    int width = 0, height = 0, bits = 0;
    uint32_t size = 0, offset = 0;
};

// The alpha of pixel (x, y), counted from the top, of a bottom-up picture.
uint8_t alphaAt(const uint8_t* pixels, int size, int x, int y) {
    return pixels[(size_t(size - 1 - y) * size_t(size) + size_t(x)) * 4 + 3];
}

// The 256 px entry: a PNG of that size, its corners clear, the fighter in
// its middle.
void expectLargePng(const uint8_t* bytes, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(size, sizeof kSignature);
    EXPECT_TRUE(std::equal(kSignature, kSignature + 8, bytes));
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ImageDecode::rgba(bytes, size, rgba, w, h));
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    auto alpha = [&](int x, int y) { return rgba[(size_t(y) * 256 + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(255, 255), 0);
    EXPECT_GT(alpha(128, 128), 200);
}

TEST(Icon, EveryPictureOfTheIconFileLiesWhollyInsideItAndShowsTheFighterOnAClearGround) {
    TestSupport::TempDir dir;
    const std::string path = dir.file("korvanth.ico");
    const TestSupport::RunResult run =
        TestSupport::run({KORVANTH_DEVDATA_TOOL, "--icon", path}, {}, "", 60000);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<uint8_t> file = TestSupport::readFile(path);

    ByteReader in(file.data(), file.size());
    EXPECT_EQ(in.u16(), 0);
    EXPECT_EQ(in.u16(), 1);
    const int count = in.u16();
    ASSERT_GE(count, 2);
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.width = in.u8();
        e.height = in.u8();
        in.skip(4);  // colours, reserved, planes
        e.bits = in.u16();
        e.size = in.u32();
        e.offset = in.u32();
        entries.push_back(e);
    }
    ASSERT_TRUE(in.ok());

    bool has32 = false, has256 = false;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.width);
        has32 = has32 || e.width == 32;
        EXPECT_EQ(e.width, e.height);
        EXPECT_EQ(e.bits, 32);
        ASSERT_TRUE(in.fits(e.offset, e.size));
        if (e.width == 0) {
            has256 = true;
            expectLargePng(file.data() + e.offset, e.size);
            continue;
        }
        ByteReader pic(file.data() + e.offset, e.size);
        EXPECT_EQ(pic.u32(), 40u);
        EXPECT_EQ(int(pic.u32()), e.width);
        EXPECT_EQ(int(pic.u32()), 2 * e.width);  // colour rows, then mask rows
        pic.skip(2);
        EXPECT_EQ(pic.u16(), 32);
        pic.skip(24);
        const size_t pixelBytes = size_t(e.width) * size_t(e.width) * 4;
        const size_t maskBytes = size_t((e.width + 31) / 32 * 4) * size_t(e.width);
        EXPECT_EQ(e.size, 40 + pixelBytes + maskBytes);
        const uint8_t* pixels = pic.view(pixelBytes);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(alphaAt(pixels, e.width, 0, 0), 0);
        EXPECT_EQ(alphaAt(pixels, e.width, e.width - 1, e.width - 1), 0);
        EXPECT_GT(alphaAt(pixels, e.width, e.width / 2, e.width / 2), 200);
    }
    EXPECT_TRUE(has32);   // the size of a window's title bar and the task bar
    EXPECT_TRUE(has256);  // Explorer's large and extra large icons
}

}  // namespace
