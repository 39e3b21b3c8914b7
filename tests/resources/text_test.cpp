// Text layout through the blit layers and a recorder; the euro cell painted
// into small synthetic sheets.
#include <gtest/gtest.h>

#include <memory>

#include "graphics_fixture.h"
#include "resources/gfx.h"
#include "resources/text.h"

using GraphicsFixture::Recorder;
using Layers::DrawCall;

namespace {

// Font sheets without textures: the layers only need the pointers.
struct Fonts {
    Graphic medium, small, big, end, div;
    Graphic* saved[5];
    Fonts() {
        saved[0] = Gfx::abcd3;
        saved[1] = Gfx::abcd2;
        saved[2] = Gfx::abcd4;
        saved[3] = Gfx::endfont;
        saved[4] = Gfx::div;
        Gfx::abcd3 = &medium;
        Gfx::abcd2 = &small;
        Gfx::abcd4 = &big;
        Gfx::endfont = &end;
        Gfx::div = &div;
        Text::linkCount = 0;
    }
    ~Fonts() {
        Gfx::abcd3 = saved[0];
        Gfx::abcd2 = saved[1];
        Gfx::abcd4 = saved[2];
        Gfx::endfont = saved[3];
        Gfx::div = saved[4];
        Text::linkCount = 0;
    }
};

std::vector<DrawCall> flushed() {
    Recorder::calls().clear();
    FlushAllLayers();
    return Recorder::calls();
}

// A copy of the text in a buffer of exactly its size, so that a read past
// its end is caught by the address sanitizer.
std::unique_ptr<char[]> exact(const char* text) {
    const size_t n = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[n]);
    std::memcpy(copy.get(), text, n);
    return copy;
}

}  // namespace

TEST(Text, CentringContinuationAndCursor) {
    Recorder rec;
    Fonts fonts;
    DrawTextMedium("AB", Text::kCentre, 100, 0);
    auto c = flushed();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].dx1, 388);
    EXPECT_EQ(c[1].dx1, 400);
    DrawTextSmall("AB", Text::kCentre, 100, 1);
    c = flushed();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].dx1, 392);
    // Markup takes no room when centring; a lone '@' hides itself only.
    DrawTextSmall("@@@S123AB@E@", Text::kCentre, 100, 1);
    c = flushed();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].dx1, 392);

    EXPECT_EQ(DrawTextMedium("X", 50, 200, 0), 212);
    EXPECT_EQ(Text::cursor[0], 50);
    EXPECT_EQ(Text::cursor[1], 62);
    EXPECT_EQ(Text::cursor[2], 200);
    EXPECT_EQ(Text::cursor[3], 212);
    EXPECT_EQ(DrawTextMedium("Y", 50, Text::kContinue, 0), 224);
    c = flushed();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].dy1, 212);
    // A line feed steps 13 inside medium text, 11 inside small text.
    EXPECT_EQ(DrawTextMedium("A\nB", 10, 20, 0), 45);
    EXPECT_EQ(DrawTextSmall("A\nB", 10, 20, 1), 39);
    c = flushed();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1].dx1, 10);
    EXPECT_EQ(c[1].dy1, 33);
    EXPECT_EQ(c[3].dx1, 10);
    EXPECT_EQ(c[3].dy1, 31);
}

TEST(Text, CellsAndColourRows) {
    Recorder rec;
    Fonts fonts;
    // Medium: cell x 12, colour row 9c; every unmapped byte draws cell 0.
    DrawTextMedium("09AZ.,$-?=:!*+/#_~<>a%", 0, 0, 3);
    auto c = flushed();
    const int mediumCells[] = {0,  9,  10, 35, 36, 37, 38, 39, 39, 40, 41,
                               42, 43, 44, 45, 46, 47, 48, 50, 51, 0,  0};
    ASSERT_EQ(c.size(), std::size(mediumCells));
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].sx1, mediumCells[i] * 12) << i;
        EXPECT_EQ(c[i].sy1, 27);
        EXPECT_EQ(c[i].sx2 - c[i].sx1, 12);
        EXPECT_EQ(c[i].sy2 - c[i].sy1, 9);
        EXPECT_EQ(c[i].g, &fonts.medium);
    }
    DrawTextSmall("AZ09.,:?!*=$-+<>_#%a/", 0, 0, 2);
    c = flushed();
    const int smallCells[] = {0,  25, 26, 35, 36, 37, 38, 39, 40, 41, 42,
                              43, 45, 47, 48, 49, 50, 51, 52, 0,  0};
    ASSERT_EQ(c.size(), std::size(smallCells));
    for (size_t i = 0; i < c.size(); ++i) {
        EXPECT_EQ(c[i].sx1, smallCells[i] * 8) << i;
        EXPECT_EQ(c[i].sy1, 21);
    }
    // Colour rows of the small fonts; colours out of range draw nothing but
    // still move the pen and return the next line.
    struct Row {
        int (*draw)(const char*, int, int, int);
        int colour;
        int rowY;  // -1: nothing drawn
    };
    const Row rows[] = {
        {DrawTextSmall, 1, 13},    {DrawTextSmall, 4, 37},   {DrawTextSmall, 0, -1},
        {DrawTextSmall, 5, -1},    {DrawTextSmallB, 5, 94},  {DrawTextSmallB, 12, 150},
        {DrawTextSmallB, 4, -1},   {DrawTextSmallB, 13, -1}, {DrawTextSmallTop, 3, 29},
        {DrawTextSmallTop, 0, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.draw("AB", 10, 100, r.colour), 108);
        EXPECT_EQ(Text::cursor[1], 26);
        c = flushed();
        ASSERT_EQ(c.size(), r.rowY < 0 ? 0u : 2u) << r.colour;
        if (r.rowY >= 0) {
            EXPECT_EQ(c[0].sy1, r.rowY) << r.colour;
        }
    }
    // The top variant lies above everything queued in the frame.
    DrawTextSmallTop("A", 0, 0, 1);
    QueueBlitRectTop(0, 0, &fonts.div, std::array<int, 4>{0, 0, 4, 4}.data());
    DrawTextSmall("B", 0, 0, 1);
    c = flushed();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].sx1, 8);  // 'B' from the base layer first
    EXPECT_EQ(c[1].sx1, 0);
}

TEST(Text, LinksAndTheirMarkup) {
    Recorder rec;
    Fonts fonts;
    DrawTextMedium("@S123GO@E", 100, 50, 0);
    ASSERT_EQ(Text::linkCount, 1);
    const Text::Link& l = Text::links[0];
    EXPECT_EQ(l.x1, 100);
    EXPECT_EQ(l.y1, 50);
    EXPECT_EQ(l.x2, 124);
    EXPECT_EQ(l.y2, 62);
    EXPECT_EQ(l.id, 123);
    EXPECT_EQ(flushed().size(), 2u);
    DrawTextSmall("X @S007Y@E", 0, 10, 0);  // colour out of range: links still count
    ASSERT_EQ(Text::linkCount, 2);
    EXPECT_EQ(Text::links[1].x1, 16);
    EXPECT_EQ(Text::links[1].y2, 18);
    EXPECT_EQ(Text::links[1].id, 7);
    DrawTextSmall("@@", 0, 0, 1);
    EXPECT_EQ(Text::linkCount, 0);
    // Only 64 links are kept.
    for (int i = 0; i < 70; ++i) DrawTextSmall("@S001A@E", 0, 0, 1);
    EXPECT_EQ(Text::linkCount, Text::kMaxLinks);
    flushed();
}

TEST(Text, LinkMarkupCutShortStopsAtTheEndOfTheText) {
    Recorder rec;
    Fonts fonts;
    for (const char* text : {"AB@S", "AB@S1", "AB@S12", "@", "AB@"}) {
        Text::linkCount = 0;
        auto copy = exact(text);
        EXPECT_EQ(DrawTextSmallB(copy.get(), Text::kCentre, 40, 5), 48) << text;
        EXPECT_EQ(Text::linkCount, 0);
        copy = exact(text);
        DrawTextMedium(copy.get(), 0, 0, 0);
        DrawDivDigits(copy.get(), 10, 10);
    }
    const auto c = flushed();
    EXPECT_FALSE(c.empty());
    // A complete markup right at the end is still read.
    auto whole = exact("@S999");
    DrawTextSmall(whole.get(), 0, 0, 1);
    EXPECT_EQ(Text::links[0].id, 999);
}

TEST(Text, ProportionalFont) {
    Recorder rec;
    Fonts fonts;
    EXPECT_EQ(DrawTextSmallAlt("Al i|a\nz.%~", 10, 20, 1), 44);
    const auto c = flushed();
    ASSERT_EQ(c.size(), 8u);
    // A (width 4) then l (1): advance width + 1; a space 4.
    EXPECT_EQ(c[0].dx1, 10);
    EXPECT_EQ(c[0].sx1, 0);
    EXPECT_EQ(c[0].sx2, 4);
    EXPECT_EQ(c[0].sy1, 86);
    EXPECT_EQ(c[1].dx1, 15);
    EXPECT_EQ(c[1].sx1, 37 * 8);
    EXPECT_EQ(c[1].sx2, 37 * 8 + 1);
    EXPECT_EQ(c[2].dx1, 21);
    EXPECT_EQ(c[2].sx1, 34 * 8);
    // '|' and '\n' start lines one pixel right of the first.
    EXPECT_EQ(c[3].dx1, 11);
    EXPECT_EQ(c[3].dy1, 28);
    EXPECT_EQ(c[3].sx1, 26 * 8);
    EXPECT_EQ(c[4].dx1, 11);
    EXPECT_EQ(c[4].dy1, 36);
    EXPECT_EQ(c[4].sx1, 51 * 8);
    EXPECT_EQ(c[5].sx1, 62 * 8);
    EXPECT_EQ(c[6].sx1, 73 * 8);
    EXPECT_EQ(c[6].sx2, 73 * 8 + 4);
    EXPECT_EQ(c[7].sx1, 0);  // unmapped: cell 0
    DrawTextSmallAlt("A", 0, 0, 7);
    EXPECT_EQ(flushed()[0].sy1, 78);
}

TEST(Text, EndSequenceFontAlignment) {
    Recorder rec;
    Fonts fonts;
    // '|' centres the line whatever x was given: A (12) + B (13) = 25.
    EXPECT_EQ(DrawTextEnd(123, 100, "|AB"), 125);
    auto c = flushed();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].dx1, 387);
    EXPECT_EQ(c[0].dy1, 102);
    EXPECT_EQ(c[1].dx1, 399);
    EXPECT_EQ(c[1].sx1, 16);
    // '<' puts the first glyph at 0; '>' aligns on the right edge.
    DrawTextEnd(300, 0, "<A");
    DrawTextEnd(300, 0, ">AB");
    c = flushed();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].dx1, 0);
    EXPECT_EQ(c[1].dx1, 775);
    // x = -1 centres each line; lower case on the second row, Q kerns back.
    DrawTextEnd(-1, 0, "a\nQA");
    c = flushed();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].dx1, 395);
    EXPECT_EQ(c[0].sy1, 22);
    EXPECT_EQ(c[0].dy1, 0);
    EXPECT_EQ(c[0].sy2 - c[0].sy1, 19);
    EXPECT_EQ(c[1].dx1, (800 - 19 - 12) / 2);
    EXPECT_EQ(c[1].dy1, 27);
    EXPECT_EQ(c[1].sx1, 288);
    EXPECT_EQ(c[1].sx2, 320);
    EXPECT_EQ(c[2].dx1, c[1].dx1 + 19);
    EXPECT_EQ(Text::cursor[3], 50);
}

TEST(Text, BigDigitsAndTheInputBackdrop) {
    Recorder rec;
    Fonts fonts;
    EXPECT_EQ(DrawTextBigDigits("12:5", Text::kCentre, 10), 34);
    auto c = flushed();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].dx1, 336);
    EXPECT_EQ(c[0].sx1, 32);
    EXPECT_EQ(c[2].sx1, 320);
    EXPECT_EQ(c[2].sx2, 352);
    EXPECT_EQ(c[3].dx1, 432);
    DrawTextBigDigits("", Text::kCentre, 10);
    EXPECT_EQ(Text::cursor[0], 400);

    DrawDivDigits("AB@S001C@E", 100, 50);
    c = flushed();
    ASSERT_EQ(c.size(), 5u);
    const int xs[] = {92, 100, 108, 116, 124};
    const int sxs[] = {0, 8, 8, 8, 16};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c[i].dx1, xs[i]);
        EXPECT_EQ(c[i].dy1, 48);
        EXPECT_EQ(c[i].sx1, sxs[i]);
        EXPECT_EQ(c[i].sy1, 175);
        EXPECT_EQ(c[i].sy2, 186);
    }
}

TEST(Text, GlyphsAreCutAtTheClipRectangle) {
    Recorder rec;
    Fonts fonts;
    Render::clipRight = 106;
    DrawTextMedium("AB", 90, 0, 0);
    Render::clipRight = 800;
    const auto c = flushed();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].dx1, 102);
    EXPECT_EQ(c[1].sx2 - c[1].sx1, 4);
}

namespace {

// A medium sheet of 15 cells and 11 colour rows: each row's 'C' cell has an
// opaque left stroke (columns 144-147) in the row's colour, its 'E' cell a
// bar colour in column 168; everything else is transparent.
std::vector<uint8_t> mediumSheet(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        const uint8_t row = uint8_t(y / 9);
        for (int x = 144; x < 148; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = row;
            p[1] = 10;
            p[2] = 0;
            p[3] = 255;
        }
        uint8_t* e = &px[(size_t(y) * w + 168) * 4];
        e[0] = row;
        e[1] = 20;
        e[2] = 0;
        e[3] = 255;
    }
    px[0] = 77;
    px[3] = 255;  // a mark of the old picture
    return px;
}

int green(const std::vector<uint8_t>& img, int w, int x, int y) {
    return img[(size_t(y) * w + x) * 4 + 1];
}
int alpha(const std::vector<uint8_t>& img, int w, int x, int y) {
    return img[(size_t(y) * w + x) * 4 + 3];
}

}  // namespace

TEST(EuroSign, PaintsTheCellAtEveryColourRow) {
    const int w = 180, h = 99, nw = 192;
    const auto sheet = mediumSheet(w, h);
    const auto img = EuroSign::widenSheet(sheet.data(), w, h, true, 1);
    ASSERT_EQ(img.size(), size_t(nw) * h * 4);
    EXPECT_EQ(img[0], 77);  // the old picture stays on the left
    for (int row : {0, 5, 10}) {
        const int y0 = row * 9;
        // Row 0 "   ######## ": columns 3-5 take the C stroke (source 145-147),
        // 6-10 copy its transparent pixels, the rest stays empty.
        for (int j = 0; j < 12; ++j) {
            const int x = w + j;
            if (j >= 3 && j <= 5) {
                EXPECT_EQ(green(img, nw, x, y0), 10) << j;
                EXPECT_EQ(img[(size_t(y0) * nw + x) * 4], row);
            } else {
                EXPECT_EQ(alpha(img, nw, x, y0), 0) << j;
            }
        }
        // Row 3 "=======     ": bars from E where j < 2 or the C pixel is
        // transparent, from C on its stroke.
        const int expected[12] = {20, 20, 10, 10, 10, 10, 20, 0, 0, 0, 0, 0};
        for (int j = 0; j < 12; ++j) EXPECT_EQ(green(img, nw, w + j, y0 + 3), expected[j]) << j;
        EXPECT_EQ(img[(size_t(y0 + 3) * nw + w) * 4], row);
    }
    // A sheet cut inside the last colour row paints what fits.
    const auto cut = EuroSign::widenSheet(sheet.data(), w, 93, true, 1);
    ASSERT_EQ(cut.size(), size_t(nw) * 93 * 4);
    EXPECT_EQ(alpha(cut, nw, w + 0, 92), 0);  // pattern row 2 of the last colour row: "  ##"
    EXPECT_EQ(green(cut, nw, w + 2, 92), 10);
    EXPECT_TRUE(EuroSign::widenSheet(nullptr, 0, 0, true, 1).empty());
}

TEST(EuroSign, SmallSheetAndWholeScale) {
    // Small: 'C' from column 16 with a shift of 1, 'E' at column 33.
    const int w = 48, h = 158, nw = 56;
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        uint8_t* e = &px[(size_t(y) * w + 33) * 4];
        e[1] = 20;
        e[3] = 255;
        for (int x = 16; x < 24; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[1] = 10;
            p[3] = 255;
        }
    }
    const auto img = EuroSign::widenSheet(px.data(), w, h, false, 1);
    ASSERT_EQ(img.size(), size_t(nw) * h * 4);
    for (int y0 : {13, 37, 94, 150}) {
        EXPECT_EQ(green(img, nw, w + 3, y0), 10);  // "   #### "
        EXPECT_EQ(alpha(img, nw, w + 2, y0), 0);
        EXPECT_EQ(green(img, nw, w + 0, y0 + 2), 20);  // "=====": j < shift takes E
        EXPECT_EQ(green(img, nw, w + 1, y0 + 2), 10);
        EXPECT_EQ(alpha(img, nw, w + 0, y0 + 7), 0);  // last row empty
    }
    EXPECT_EQ(alpha(img, nw, w + 3, 12), 0);  // above the first row

    // At scale 2 each pattern pixel becomes a 2 x 2 block.
    std::vector<uint8_t> hd(size_t(2 * w) * 2 * h * 4, 0);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 32; x < 48; ++x) {
            uint8_t* p = &hd[(size_t(y) * 2 * w + x) * 4];
            p[1] = 10;
            p[3] = 255;
        }
    const auto big = EuroSign::widenSheet(hd.data(), 2 * w, 2 * h, false, 2);
    const int bw = 2 * w + 16;
    ASSERT_EQ(big.size(), size_t(bw) * 2 * h * 4);
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(green(big, bw, 2 * w + 6 + dx, 26 + dy), 10);
    EXPECT_EQ(alpha(big, bw, 2 * w + 5, 26), 0);
}
