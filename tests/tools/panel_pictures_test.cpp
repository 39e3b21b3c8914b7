// The generated install's panels, measured where the game writes on them:
// every text the shop puts on its console lies inside the screen it is
// written on, with room to spare, and the side panels of every edition are
// quiet under every column the HUD writes in.
#include "resources/gfx.h"
#include "resources/pac.h"
#include "resources/text.h"

#include <gtest/gtest.h>
#include "resources/image_decode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kRoot = KORVANTH_GAMEDATA;
// The packs with side panels of their own: base, HD and the fan editions.
const char* const kPanelPacks[] = {"/data/korvanth.pac", "/data/korvanth-hd.pac",
                                   "/ostrelle/data/korvanth.pac", "/quessa/data/korvanth.pac"};

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    int sum(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return p[0] + p[1] + p[2];
    }
    float luma(int x, int y) const {
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
    uint8_t alpha(int x, int y) const { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
};

bool decode(const std::vector<uint8_t>& bytes, Image& out) {
    return ImageDecode::rgba(bytes.data(), bytes.size(), out.px, out.w, out.h);
}

struct Box {
    int x0, y0, x1, y1;  // x1, y1 one past the last pixel
};

// A screen of the console is dark glass inside a black frame, with a light
// line under it: from a point on the glass, walk each way to the first pixel
// that is no longer glass. In the panel's own pixels (HD pictures are
// walked at their resolution and given back in the base's).
Box screenAround(const Image& img, int x, int y, int k) {
    auto glass = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= img.w || py >= img.h) return false;
        const int s = img.sum(px, py);
        return s >= 16 && s <= 260;
    };
    const int sx = x * k + k / 2, sy = y * k + k / 2;
    int left = sx, right = sx, top = sy, bottom = sy;
    while (glass(left - 1, sy)) --left;
    while (glass(right + 1, sy)) ++right;
    while (glass(sx, top - 1)) --top;
    while (glass(sx, bottom + 1)) ++bottom;
    return {left / k, top / k, (right + 1) / k, (bottom + 1) / k};
}

enum class Font { Medium, SmallAlt };

struct Written {
    const char* text;
    int x, y;
    Font font;
};

// The pen's box of a text as the game's own drawers advance it.
Box penBox(const Written& t) {
    Graphic* const medium = Gfx::abcd3;
    Graphic* const small = Gfx::abcd2;
    Gfx::abcd3 = Gfx::abcd2 = nullptr;  // measure only
    const int bottom = t.font == Font::Medium ? DrawTextMedium(t.text, t.x, t.y, 6)
                                              : DrawTextSmallAlt(t.text, t.x, t.y, 1);
    const int right = Text::cursor[1];
    Gfx::abcd3 = medium;
    Gfx::abcd2 = small;
    return {t.x, t.y, right, t.font == Font::Medium ? t.y + 9 : bottom};
}

// What the shop writes on its console, at the places it writes it: the
// item list for every length it can have (the chosen row drawn a pixel to
// the right too), the credits, the description's longest line at its
// lowest, and the ship's state with the longest values each line can show.
std::vector<Written> shopTexts() {
    std::vector<Written> out;
    for (int n = 1; n <= 22; ++n)
        for (int j = 0; j < n; ++j) {
            const int y = int(490.0f - float(j) * 380.0f / float(n));
            out.push_back({"CLEAR SHIELDS  500000", 465, y, Font::Medium});
        }
    out.push_back({"      EXIT SHOP      ", 464, 490, Font::Medium});
    out.push_back({" 99999999$", 545, 50, Font::Medium});
    out.push_back({"PL2: 99999999$", 535, 50, Font::Medium});
    out.push_back(
        {"1\n2\n3\n4\n5\nSIDE TO SIDE. THE FRAME TAKES SIXTEEN UNITS", 108, 285, Font::SmallAlt});
    out.push_back({"CURRENT WEAPON : SUPER TRIPLE SHOT", 116, 475, Font::SmallAlt});
    out.push_back({"SUPER AUTOFIRE ON", 296, 475, Font::SmallAlt});
    out.push_back({"SCORE PER LEVEL : 999.999.999", 116, 483, Font::SmallAlt});
    out.push_back({"HIT PERCENTAGE : 100 %", 296, 483, Font::SmallAlt});
    out.push_back({"GAME TIME : 9 H  59 M  59 Sec", 116, 491, Font::SmallAlt});
    out.push_back({"CLOCK IS NOW : 23:59:59", 296, 491, Font::SmallAlt});
    out.push_back({"ALIEN LOCK ON", 116, 499, Font::SmallAlt});
    out.push_back(
        {"THIS GAME HIGHEST RANK : KORVANTH GRANDMASTER 3 GOLD STARS", 116, 507, Font::SmallAlt});
    return out;
}

TEST(PanelPictures, ShopScreensHoldEveryTextTheShopWrites) {
    const int kMargin = 3;
    for (const char* file : {"/data/korvanth.pac", "/data/korvanth-hd.pac"}) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        Image img;
        ASSERT_TRUE(decode(pac.read("butikk3.png"), img)) << file;
        const int k = img.w / 800;
        for (const Written& t : shopTexts()) {
            const Box pen = penBox(t);
            const Box screen = screenAround(img, t.x, t.y, k);
            const std::string where = std::string(file) + " '" + t.text + "' at " +
                                      std::to_string(t.x) + "," + std::to_string(t.y);
            EXPECT_GE(pen.x0 - screen.x0, kMargin) << where;
            EXPECT_GE(pen.y0 - screen.y0, kMargin) << where;
            EXPECT_GE(screen.x1 - pen.x1, kMargin) << where;
            EXPECT_GE(screen.y1 - pen.y1, kMargin) << where;
        }
    }
}

// What the HUD writes on a side panel, by the x of its column's middle
// (32 on the left panel, 768 on the right): the money at its widest, the
// rocket count, the secret and gem counters and the level.
struct HudText {
    const char* text;
    int left, right;  // x of the first cell on the left and on the right panel
    int y;
};
const HudText kHudTexts[] = {
    {"$999999", 32 - 28, 768 - 28, 2}, {"ROCKETS", 32 - 28, 768 - 24, 310},
    {"99", 32 - 8, 768 - 8, 318},      {"999", 32 - 12, 768 - 12, 554},
    {"999", 32 - 12, 768 - 12, 569},   {"LEVEL", 32 - 20, 768 - 20, 580},
    {"9999", 32 - 16, 768 - 16, 589},
};

// The small font's cell of a character, as the HUD's drawer picks it.
int smallFontCell(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return 26 + (c - '0');
    return 43;  // the money sign
}

// The screen columns the ink of a text covers: each 8-pixel cell of the
// small font, narrowed to the columns its glyph really uses.
std::vector<int> inkColumns(const Image& font, const char* text, int x) {
    std::vector<int> out;
    for (int i = 0; text[i]; ++i) {
        const int cell = smallFontCell(text[i]);
        for (int cx = 0; cx < 8; ++cx) {
            bool ink = false;
            for (int cy = 0; cy < 8; ++cy) ink = ink || font.alpha(cell * 8 + cx, 29 + cy) > 40;
            if (ink) out.push_back(x + 8 * i + cx);
        }
    }
    return out;
}

// Under every column the HUD writes in, on every row of the panel (it
// scrolls under the HUD), the panel stays dark and without highlights.
TEST(PanelPictures, SidePanelsAreQuietUnderTheHud) {
    Pac base;
    ASSERT_TRUE(base.open(kRoot + "/data/korvanth.pac"));
    Image font;
    ASSERT_TRUE(decode(base.read("abcd_2.tga"), font));
    std::vector<int> columns;  // in the panel picture's base pixels
    for (const HudText& t : kHudTexts) {
        for (int x : inkColumns(font, t.text, t.left)) columns.push_back(x);
        for (int x : inkColumns(font, t.text, t.right)) columns.push_back(x - 736 + 64);
    }
    for (const char* file : kPanelPacks) {
        Pac pac;
        ASSERT_TRUE(pac.open(kRoot + file)) << file;
        for (const char* panel :
             {"border_easy.jpg", "border.jpg", "border_hard.jpg", "border_ace.jpg"}) {
            Image img;
            ASSERT_TRUE(decode(pac.read(panel), img)) << file << " " << panel;
            const int k = img.w / 128;
            float brightest = 0, highlight = 0;
            for (int y = 0; y < img.h; ++y)
                for (int side = 0; side < 2; ++side) {
                    std::vector<float> row;
                    for (int x : columns)
                        if ((x < 64) == (side == 0))
                            for (int i = 0; i < k; ++i) row.push_back(img.luma(x * k + i, y));
                    std::sort(row.begin(), row.end());
                    brightest = std::max(brightest, row.back());
                    highlight = std::max(highlight, row.back() - row[row.size() / 2]);
                }
            EXPECT_LE(brightest, 100.f) << file << " " << panel;
            EXPECT_LE(highlight, 72.f) << file << " " << panel;
        }
    }
}

}  // namespace
