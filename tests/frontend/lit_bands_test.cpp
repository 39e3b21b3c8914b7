// Pictures drawn only over the bands of rows where they are lit.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "frontend/lit_bands.h"

namespace {

// A pixel the test sets on an otherwise dark surface. It is written without a bounds check, so x
// and y must lie inside the picture of the case.
struct Lit {
    int x, y;
    uint32_t pixel;  // in the case's format
};
// The columns from first up to but not including end: {0, 9, 12} covers columns 9, 10 and 11 of
// band 0.
struct Span {
    int band, first, end;
};
struct FindCase {
    const char* name;
    SDL_PixelFormat format;
    // rows is the band height asked for. find may choose a taller one, as the last case shows.
    int w, h, rows;
    std::vector<Lit> lit;
    std::vector<Span> spans;  // every span of every band, in order
    // The brightest value a colour channel may have and still count as dark, for formats without
    // alpha.
    int faintest = 0;
};

// A smooth stretch reaches a texel past a lit one each way, also into the
// next band's rows; a draw costs more than a few clear columns.
TEST(LitBands, FindsEachBandsLitRunsAsFarAsASmoothStretchReaches) {
    constexpr uint32_t kWhite = 0xFFFFFFFF, kClearWhite = 0x00FFFFFF, kDimBlue = 0x00000001;
    // A lit column x gives the run from x - 1 to x + 2, cut at the picture's sides. In the second
    // case 5 and 10 give 4 to 7 and 9 to 12, two columns apart, so they join, while 30 stays
    // alone. A band holds four runs at most, so in the third case the fifth, 59 to 62, extends the
    // fourth across a gap of 12. In the last case bands of one row would be four times too many,
    // so they get four rows; row 8 opens band 2 and also reaches row 7 in band 1.
    const FindCase cases[] = {
        {"a texel lights its neighbours and the rows next to its band",
         SDL_PIXELFORMAT_ARGB8888,
         24,
         8,
         4,
         {{10, 3, kWhite}},
         {{0, 9, 12}, {1, 9, 12}}},
        {"a short gap joins two runs, a long one parts them",
         SDL_PIXELFORMAT_ARGB8888,
         40,
         4,
         4,
         {{5, 1, kWhite}, {10, 1, kWhite}, {30, 2, kWhite}},
         {{0, 4, 12}, {0, 29, 32}}},
        {"runs past the fourth join it",
         SDL_PIXELFORMAT_ARGB8888,
         80,
         4,
         4,
         {{0, 0, kWhite}, {15, 0, kWhite}, {30, 0, kWhite}, {45, 0, kWhite}, {60, 0, kWhite}},
         {{0, 0, 2}, {0, 14, 17}, {0, 29, 32}, {0, 44, 62}}},
        {"with alpha, a clear pixel is dark whatever its colour",
         SDL_PIXELFORMAT_ARGB8888,
         30,
         4,
         4,
         {{20, 1, kClearWhite}},
         {}},
        {"without alpha, any colour lights",
         SDL_PIXELFORMAT_XRGB8888,
         30,
         4,
         4,
         {{5, 1, kDimBlue}, {29, 3, kDimBlue}},
         {{0, 4, 7}, {0, 28, 30}}},
        {"a colour no brighter than the faintest given stays dark",
         SDL_PIXELFORMAT_XRGB8888,
         30,
         4,
         4,
         {{5, 1, 0x00020202}, {20, 1, 0x00000300}},
         {{0, 19, 22}},
         2},
        {"a tall picture gets taller bands",
         SDL_PIXELFORMAT_ARGB8888,
         8,
         4 * LitBands::kMaxBands,
         1,
         {{3, 8, kWhite}},
         {{1, 2, 5}, {2, 2, 5}}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = SDL_CreateSurface(c.w, c.h, c.format);
        ASSERT_NE(s, nullptr);
        SDL_FillSurfaceRect(s, nullptr, 0);
        // Both formats used here take four bytes a pixel. Rows are pitch bytes apart, which can be
        // more than the width needs.
        for (const Lit& p : c.lit)
            *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + p.y * s->pitch +
                                         p.x * 4) = p.pixel;
        LitBands::Bands bands;
        ASSERT_TRUE(LitBands::find(bands, *s, c.rows, c.faintest));
        SDL_DestroySurface(s);
        // The bands must cover the whole height. The last one may reach past the bottom.
        EXPECT_GE(bands.count * bands.rows, c.h);
        // Flattened band by band and from left to right, the order in which the cases list their
        // spans.
        std::vector<Span> found;
        for (int k = 0; k < bands.count; ++k)
            for (int i = 0; i < bands.spans[k]; ++i)
                found.push_back({k, bands.first[k][i], bands.end[k][i]});
        // An ASSERT, because the loop below indexes both lists with the same i.
        ASSERT_EQ(found.size(), c.spans.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].band, c.spans[i].band) << i;
            EXPECT_EQ(found[i].first, c.spans[i].first) << i;
            EXPECT_EQ(found[i].end, c.spans[i].end) << i;
        }
    }
}

// A draw lands texel for pixel only at the texture's own size, on whole
// pixels of the frame, which the render scale and a scaled or off-grid
// logical presentation move it from.
TEST(LitBands, TexelForPixelOnlyAtItsOwnSizeOnWholePixels) {
    // A software renderer draws into this surface, so the test needs no window or graphics driver.
    // The size decides the last three cases.
    SDL_Surface* frame = SDL_CreateSurface(900, 700, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = frame ? SDL_CreateSoftwareRenderer(frame) : nullptr;
    ASSERT_NE(r, nullptr);
    struct Case {
        const char* name;
        SDL_FRect src, dst;
        float scale;
        int logicalW, logicalH;  // 0: no logical presentation
        bool expected;
    };
    // In the 900 by 700 frame a logical size of 800 by 600 fits once, with borders of 50, so whole
    // pixels stay whole. 450 by 350 fits exactly twice and is stretched. 801 by 600 fits once too,
    // but its side border is 49.5, which puts each draw half a pixel off the grid.
    const Case cases[] = {
        {"own size, whole pixels", {0, 0, 40, 30}, {12, -7, 40, 30}, 1, 0, 0, true},
        {"part of it, whole pixels", {5, 3, 20, 10}, {100, 50, 20, 10}, 1, 0, 0, true},
        {"half a pixel across", {0, 0, 40, 30}, {12.5f, 7, 40, 30}, 1, 0, 0, false},
        {"half a texel down", {0, 0.5f, 40, 30}, {12, 7, 40, 30}, 1, 0, 0, false},
        {"stretched", {0, 0, 40, 30}, {12, 7, 80, 60}, 1, 0, 0, false},
        {"render scale", {0, 0, 40, 30}, {12, 7, 40, 30}, 2, 0, 0, false},
        {"presented unscaled on whole pixels", {0, 0, 40, 30}, {12, 7, 40, 30}, 1, 800, 600, true},
        {"presented stretched", {0, 0, 40, 30}, {12, 7, 40, 30}, 1, 450, 350, false},
        {"presented off the grid", {0, 0, 40, 30}, {12, 7, 40, 30}, 1, 801, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for every case, also to switch it off, as the renderer would otherwise keep what the
        // case before had set. The same goes for the scale below.
        ASSERT_TRUE(SDL_SetRenderLogicalPresentation(r, c.logicalW, c.logicalH,
                                                     c.logicalW
                                                         ? SDL_LOGICAL_PRESENTATION_INTEGER_SCALE
                                                         : SDL_LOGICAL_PRESENTATION_DISABLED));
        ASSERT_TRUE(SDL_SetRenderScale(r, c.scale, c.scale));
        EXPECT_EQ(LitBands::texelForPixel(r, c.src, c.dst), c.expected);
    }
    // The renderer goes first, since it draws into the surface.
    SDL_DestroyRenderer(r);
    SDL_DestroySurface(frame);
}

// On OpenGL, where the bands are drawn: a picture drawn in its bands lands
// as its whole draw does, blended at its own size off and on the pixel grid
// (where it is drawn plain), added at its own size past the frame's edge and
// added stretched four times, over a background it adds past 255 in places.
TEST(LitBands, DrawnInItsBandsAPictureShowsWhatItsWholeDrawShows) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the OpenGL driver's own leaks cannot be told apart under the leak check";
#endif
    // Remembered so that the subsystem is only quit where it was started, also on the way out
    // through the skip.
    const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_Window* window =
        video ? SDL_CreateWindow("bands", 800, 600, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)
              : nullptr;
    // Asks for the driver by name: with another one the test would not cover the drawing it is
    // meant for, so it is skipped instead.
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, "opengl") : nullptr;
    if (!r) {
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
    }
    // Soft patches, a thin slanted line and a lit edge, clear elsewhere.
    constexpr int kW = 200, kH = 150;
    std::vector<uint32_t> pixels(kW * kH, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int dx = x - 60, dy = y - 50, ex = x - 150, ey = y - 110;
            // The first patch falls from 255 at (60, 50) to nothing some 32 pixels away. The
            // second falls from 200 at (150, 110) and is wider than high: it ends 20 pixels to
            // each side but 12 rows up and down.
            int a = std::max({0, 255 - (dx * dx + dy * dy) / 4, 200 - (ex * ex + 3 * ey * ey) / 2});
            // Three pixels wide in every row, running from column 20 at the top to 169 at the
            // bottom, so no row of the picture is wholly clear.
            if (std::abs(x - y - 20) <= 1) a = 255;
            // Lit up to the last column in the lower rows, so that some runs end at the picture's
            // own side.
            if (x == kW - 1 && y > 100) a = 180;
            // One colour throughout with only the alpha varying. Pixels without alpha stay zero.
            if (a > 0) pixels[size_t(y * kW + x)] = uint32_t(a) << 24 | 0xFF9040u;
        }
    struct DrawCase {
        const char* name;
        SDL_BlendMode blend;
        SDL_FRect to;
    };
    // The frame is 800 by 600. The third picture ends at 840 and 620, past the right and lower
    // edges, and the last fills the frame exactly.
    const DrawCase cases[] = {
        {"blended at its own size, off the grid", SDL_BLENDMODE_BLEND, {300.5f, 200.5f, kW, kH}},
        {"blended at its own size, on the grid", SDL_BLENDMODE_BLEND, {300, 200, kW, kH}},
        {"added at its own size, past the frame's edge", SDL_BLENDMODE_ADD, {640, 470, kW, kH}},
        {"added, stretched four times", SDL_BLENDMODE_ADD, {0, 0, 4 * kW, 4 * kH}},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SDL reads pixels back from a render target, so the texture has to be one for its
        // contents to be read.
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(SDL_UpdateTexture(t, nullptr, pixels.data(), kW * 4));
        SDL_SetTextureBlendMode(t, c.blend);
        // Linear scaling blends each texel with its neighbours, which is why the runs must reach
        // past the lit texels.
        SDL_SetTextureScaleMode(t, SDL_SCALEMODE_LINEAR);
        SDL_SetTextureColorMod(t, 255, 200, 220);
        LitBands::Bands bands;
        ASSERT_TRUE(LitBands::read(bands, r, t, 4));
        // After the read the window must be the target again, or the draws below would land
        // elsewhere.
        EXPECT_EQ(SDL_GetRenderTarget(r), nullptr);
        // Adds up the area the bands cover, with full height for the last one even where it
        // reaches past the picture.
        long lit = 0;
        for (int k = 0; k < bands.count; ++k)
            for (int i = 0; i < bands.spans[k]; ++i)
                lit += long(bands.end[k][i] - bands.first[k][i]) * bands.rows;
        // The limit is 20000 of 30000 texels. Without it, bands that cover the whole picture would
        // pass the comparison below while saving nothing.
        EXPECT_LT(lit, long(kW) * kH * 2 / 3);  // the bands leave much of it out
        enum { Nothing, Whole, InBands };
        // Paints the same background each time, draws the picture in the way asked for and returns
        // the frame's bytes. Nothing is presented in between, so the read finds just what was
        // drawn.
        auto drawn = [&](int how) {
            SDL_SetRenderDrawColor(r, 40, 90, 140, 255);
            SDL_RenderClear(r);
            SDL_SetRenderDrawColor(r, 230, 30, 60, 255);
            const SDL_FRect band{0, 250, 800, 120};
            SDL_RenderFillRect(r, &band);
            const SDL_FRect from{0, 0, kW, kH};
            if (how == InBands) {
                LitBands::draw(bands, r, t, from, c.to);
                // A plain draw where it lands texel for pixel leaves the
                // texture as smooth as it was.
                SDL_ScaleMode mode = SDL_SCALEMODE_NEAREST;
                EXPECT_TRUE(SDL_GetTextureScaleMode(t, &mode));
                EXPECT_EQ(mode, SDL_SCALEMODE_LINEAR);
            }
            if (how == Whole) SDL_RenderTexture(r, t, &from, &c.to);
            SDL_Surface* read = SDL_RenderReadPixels(r, nullptr);
            // Converted to a fixed byte order, four bytes a pixel, whatever format the renderer
            // reads back.
            SDL_Surface* rgba = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32) : nullptr;
            SDL_DestroySurface(read);
            std::vector<uint8_t> out;
            if (rgba) {
                // Copied row by row to leave out any padding at the row ends. If reading or
                // converting failed, out stays empty and the size checks below stop the test.
                for (int y = 0; y < rgba->h; ++y) {
                    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                    out.insert(out.end(), row, row + rgba->w * 4);
                }
            }
            SDL_DestroySurface(rgba);
            return out;
        };
        const std::vector<uint8_t> under = drawn(Nothing), whole = drawn(Whole),
                                   inBands = drawn(InBands);
        ASSERT_EQ(whole.size(), size_t(800 * 600 * 4));
        ASSERT_EQ(inBands.size(), whole.size());
        ASSERT_EQ(under.size(), whole.size());
        int worst = 0;
        size_t changed = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            // The largest difference in any single channel of any pixel, so one bad spot cannot
            // hide in an average.
            worst = std::max(worst, std::abs(int(whole[i]) - int(inBands[i])));
            changed += whole[i] != under[i];
        }
        // A difference of one step is allowed for rounding, as the two ways cut the picture into
        // different pieces.
        EXPECT_LE(worst, 1);
        // This counts bytes, not pixels. Without it two draws that both showed nothing would agree
        // perfectly.
        EXPECT_GT(changed, 10000u);  // the picture reached the frame
        SDL_DestroyTexture(t);
    }
    // Taken down in the reverse order of creation: the renderer before its window, and the window
    // before the video subsystem.
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
