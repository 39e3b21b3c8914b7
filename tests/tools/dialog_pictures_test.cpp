// The generated dialog pictures read as what they are: the sliding window's
// header is one piece (a mostly clear spar that meets the badge, which runs
// on into the top bar), a lit marker outshines an unlit one, every button
// style has a pressed look brighter than its plain one, and the three star
// icons are bronze, silver and gold.
#include "resources/image_decode.h"
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Picture {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
    // Mean alpha (0..255) and mean light of the opaque part of a block.
    float alpha(int x0, int y0, int bw, int bh) const {
        float sum = 0;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x) sum += at(x, y)[3];
        return sum / float(bw * bh);
    }
    float light(int x0, int y0, int bw, int bh) const {
        float sum = 0, weight = 0;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x) {
                const uint8_t* p = at(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0f * p[3];
                weight += p[3];
            }
        return weight > 0 ? sum / weight : 0;
    }
    float channel(int c, int x0, int y0, int bw, int bh) const {
        float sum = 0, weight = 0;
        for (int y = y0; y < y0 + bh; ++y)
            for (int x = x0; x < x0 + bw; ++x) {
                sum += at(x, y)[c] * float(at(x, y)[3]);
                weight += at(x, y)[3];
            }
        return weight > 0 ? sum / weight : 0;
    }
};

Picture load(const char* name) {
    Pac pack;
    Picture p;
    EXPECT_TRUE(pack.open(TestSupport::gamedataPack()));
    const std::vector<uint8_t> bytes = pack.read(name);
    EXPECT_TRUE(ImageDecode::rgba(bytes.data(), bytes.size(), p.px, p.w, p.h)) << name;
    return p;
}

TEST(DialogPictures, TheWindowHeaderIsOnePieceAndMostlyClearFarLeft) {
    const Picture skin = load("newscreen.png");
    ASSERT_GE(skin.w, 696);
    ASSERT_GE(skin.h, 598);
    // The spar's block (stretched 230 pixels wide on screen) lets the game show through.
    EXPECT_LT(skin.alpha(0, 8, 83, 31), 255 * 0.25f);
    EXPECT_LT(skin.alpha(0, 8, 20, 31), 255 * 0.08f);
    // Where it ends it meets the badge: both opaque on the rows of the join.
    EXPECT_GT(skin.alpha(80, 22, 3, 5), 200);
    EXPECT_GT(skin.alpha(84, 22, 3, 5), 200);
    // The badge's right end carries on into the top bar and the rail.
    EXPECT_GT(skin.alpha(244, 46, 4, 35), 230);
    EXPECT_GT(skin.alpha(249, 46, 4, 35), 200);
    // The body is an opaque dark panel: nothing of the page behind reads
    // through beside the dialog's own text.
    const float body = skin.alpha(173, 82, 504, 498);
    EXPECT_GE(body, 254.5f);
    EXPECT_LT(skin.light(173, 82, 504, 498), 80);
}

TEST(DialogPictures, MarkersButtonsAndStarsTellTheirStates) {
    const Picture div = load("div.tga");
    ASSERT_GE(div.w, 144);
    ASSERT_GE(div.h, 330);
    EXPECT_GT(div.alpha(10, 78, 8, 11), 60);
    EXPECT_GT(div.alpha(2, 78, 7, 11), 60);
    EXPECT_GT(div.light(10, 78, 8, 11), div.light(2, 78, 7, 11) + 40);  // lit outshines unlit

    const struct {
        int style, sx, plainRow, pressedRow;
    } buttons[] = {{1, 0, 254, 269},  {2, 24, 254, 269}, {3, 48, 254, 269},
                   {5, 96, 120, 135}, {6, 64, 57, 72},   {7, 96, 150, 165}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.style);
        EXPECT_GT(div.alpha(b.sx, b.plainRow, 24, 15), 150);
        EXPECT_GT(div.light(b.sx + 8, b.pressedRow, 8, 15),
                  div.light(b.sx + 8, b.plainRow, 8, 15) + 20);
    }

    // Bronze is warm and dark, silver grey, gold warm and bright.
    const float red[3] = {div.channel(0, 0, 160, 16, 15), div.channel(0, 16, 160, 16, 15),
                          div.channel(0, 32, 160, 16, 15)};
    const float blue[3] = {div.channel(2, 0, 160, 16, 15), div.channel(2, 16, 160, 16, 15),
                           div.channel(2, 32, 160, 16, 15)};
    EXPECT_GT(red[0] - blue[0], 50);
    EXPECT_LT(std::abs(red[1] - blue[1]), 30);
    EXPECT_GT(red[2] - blue[2], 80);
    EXPECT_GT(div.light(32, 160, 16, 15), div.light(0, 160, 16, 15));
}

}  // namespace
