// The slideshow's pictures in the generated pack: each one the slideshow
// loads is there, fills the 800x600 screen, is opaque, shows something, and
// differs from the others.
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each listed picture is read from the pack, decoded in memory to four bytes per pixel, and
// measured in one pass over its pixels. The decoded pixels are then compared with those of the
// pictures before it, so two differently compressed copies of one image still count as the same.
const std::string kPack = TestSupport::gamedataPack();

TEST(EndingPictures, EveryShownPictureFillsTheScreen) {
    Pac pac;
    ASSERT_TRUE(pac.open(kPack)) << kPack;
    const char* const kNames[] = {"ending_0.jpg",  "ending_1.jpg",  "ending_2.jpg",
                                  "ending_3.jpg",  "ending_4.jpg",  "ending_6.jpg",
                                  "ending_7.jpg",  "ending_8.jpg",  "ending_9.jpg",
                                  "ending_10.jpg", "ending_11.jpg", "ending_12.jpg"};
    std::vector<std::vector<uint8_t>> seen;
    for (const char* name : kNames) {
        const std::vector<uint8_t> bytes = pac.read(name);
        int w = 0, h = 0, n = 0;
        // The last argument asks stb for four channels whatever the file holds, which is why the
        // loop below can step by 4.
        unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << name;
        EXPECT_EQ(w, 800) << name;
        EXPECT_EQ(h, 600) << name;
        int brightest = 0, transparent = 0;
        long lit = 0;  // pixels clearly above the black of space
        for (int i = 0; i < w * h; ++i) {
            const int v = std::max({px[i * 4], px[i * 4 + 1], px[i * 4 + 2]});
            brightest = std::max(brightest, v);
            // A comparison adds 0 or 1, so this counts pixels whose strongest channel is 41 or
            // more.
            lit += v > 40;
            transparent += px[i * 4 + 3] != 255;
        }
        EXPECT_EQ(transparent, 0) << name;
        EXPECT_GT(brightest, 200) << name;
        EXPECT_GT(lit, 2000) << name;
        // The copy has to be made before stbi_image_free, because later pictures are still
        // compared with it.
        std::vector<uint8_t> copy(px, px + size_t(w) * size_t(h) * 4);
        for (const std::vector<uint8_t>& other : seen) EXPECT_NE(copy, other) << name;
        seen.push_back(std::move(copy));
        stbi_image_free(px);
    }
}

}  // namespace
