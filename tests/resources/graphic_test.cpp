// Graphic: decoding from the pack, textures, tint state, HD scale, geometry.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics_fixture.h"
#include "resources/pac.h"

using namespace GraphicsFixture;

TEST(Graphic, NewPictureDefaults) {
    Graphic g;
    EXPECT_EQ(g.texture, nullptr);
    EXPECT_EQ(g.width, 0);
    EXPECT_EQ(g.height, 0);
    EXPECT_EQ(g.scaleX, 1.0f);
    EXPECT_EQ(g.scaleY, 1.0f);
    EXPECT_FALSE(g.tinted);
    EXPECT_EQ(g.alphaMode, 1);
    // Nothing to draw: each draw is a no-op, not a crash.
    g.blitAlphaRect(0, 0, 1, 1, 0, 0);
    g.stretchAlphaRect(0, 0, 1, 1, 0, 0, 1, 1, 1, 0);
    g.blitAlphaRectFx(0, 0, 1, 1, 0, 0, 0, 1, 1);
}

TEST(Graphic, BlitColourAndModeState) {
    Graphic g;
    g.setBlitColor(2, -1, 0.5f, 1);
    EXPECT_TRUE(g.tinted);
    EXPECT_EQ(g.tintR, 1.0f);
    EXPECT_EQ(g.tintG, 0.0f);
    EXPECT_EQ(g.tintB, 0.5f);
    EXPECT_EQ(g.alpha, 1.0f);
    g.setBlitColor(1, 1, 1, 1);
    EXPECT_FALSE(g.tinted);
    EXPECT_EQ(g.tintG, 0.0f);  // the stored colour stays
    g.setAlphaMode(4);
    g.setAlphaMode(7);
    g.setAlphaMode(-1);
    EXPECT_EQ(g.alphaMode, 4);
    g.scaleX = 2;
    g.scaleY = 3;
    const Graphic::Rect t = g.texRect(1, 2, 3, 4);
    EXPECT_EQ(t.x, 2);
    EXPECT_EQ(t.y, 6);
    EXPECT_EQ(t.w, 6);
    EXPECT_EQ(t.h, 12);
}

TEST(Graphic, LoadsEachPackFormatAndRejectsBadEntries) {
    Screen screen;
    TestSupport::TempDir dir;
    auto px = solid(5, 3, 10, 200, 30, 255);
    std::vector<uint8_t> truncated = encode(px, 5, 3, Format::Png);
    truncated.resize(truncated.size() / 2);
    ASSERT_TRUE(writeTarPack(dir.file("p.pac"),
                             {
                                 {"a.png", encode(px, 5, 3, Format::Png)},
                                 {"b.tga", encode(px, 5, 3, Format::Tga)},
                                 {"c.jpg", encode(px, 5, 3, Format::Jpg)},
                                 {"bad.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
                                 {"cut.png", truncated},
                             }));
    Pac pac;
    ASSERT_TRUE(pac.open(dir.file("p.pac")));
    for (const char* name : {"a.png", "b.tga", "c.jpg"}) {
        Graphic g;
        ASSERT_TRUE(g.load(pac, name)) << name;
        EXPECT_NE(g.texture, nullptr);
        EXPECT_EQ(g.width, 5);
        EXPECT_EQ(g.height, 3);
        screen.clear(0, 0, 0);
        g.blitAlphaRect(0, 0, 5, 3, 0, 0);
        const auto p = screen.pixel(2, 1);
        EXPECT_NEAR(p[1], 200, 8) << name;
    }
    for (const char* name : {"missing.png", "bad.png", "cut.png"}) {
        Graphic g;
        EXPECT_FALSE(g.load(pac, name)) << name;
        EXPECT_EQ(g.texture, nullptr);
    }
}

TEST(Graphic, HdPixelsKeepTheLogicalSize) {
    Screen screen;
    Graphic g;
    EXPECT_FALSE(g.loadHdPixels(solid(2, 2, 0, 0, 0, 255).data(), 2, 2));  // no logical size yet
    ASSERT_TRUE(g.loadPixels(solid(800, 600, 0, 0, 255, 255).data(), 800, 600));
    // The HD picture: red top-left quarter, green elsewhere.
    std::vector<uint8_t> hd = solid(1600, 1200, 0, 255, 0, 255);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = &hd[(size_t(y) * 1600 + x) * 4];
            p[0] = 255;
            p[1] = 0;
        }
    ASSERT_TRUE(g.loadHdPixels(hd.data(), 1600, 1200));
    EXPECT_EQ(g.width, 800);
    EXPECT_EQ(g.height, 600);
    EXPECT_EQ(g.scaleX, 2.0f);
    EXPECT_EQ(g.scaleY, 2.0f);
    g.setTextureQuality(false);
    screen.clear(0, 0, 0);
    g.blitAlphaRect(0, 0, 400, 300, 0, 0);
    for (auto [x, y] : {std::pair{0, 0}, {399, 299}, {200, 150}}) {
        const auto p = screen.pixel(x, y);
        EXPECT_EQ(p[0], 255) << x << "," << y;
        EXPECT_EQ(p[1], 0);
    }
    EXPECT_EQ(screen.pixel(401, 301)[0], 0);  // nothing drawn outside
}

TEST(Graphic, FailedReplacementKeepsTheOldTexture) {
    Screen screen;
    Graphic g;
    ASSERT_TRUE(g.loadPixels(solid(4, 4, 1, 2, 3, 255).data(), 4, 4));
    g.setTextureQuality(false);
    SDL_Texture* old = g.texture;
    EXPECT_FALSE(g.replaceTexture(nullptr, 4, 4));
    EXPECT_FALSE(g.loadPixels(solid(1, 1, 0, 0, 0, 0).data(), 0, 1));
    EXPECT_EQ(g.texture, old);
    EXPECT_EQ(g.width, 4);
    // A new texture inherits the filter of the one it replaces.
    ASSERT_TRUE(g.loadPixels(solid(2, 2, 0, 0, 0, 255).data(), 2, 2));
    SDL_ScaleMode mode = SDL_SCALEMODE_LINEAR;
    SDL_GetTextureScaleMode(g.texture, &mode);
    EXPECT_EQ(mode, SDL_SCALEMODE_NEAREST);
    g.release();
    EXPECT_EQ(g.texture, nullptr);
    EXPECT_EQ(g.width, 2);
}

TEST(Graphic, RotationTurnsCounterClockwiseAndScaleWorksAboutTheCentre) {
    Screen screen;
    Graphic g;
    // Top half red, bottom half blue.
    std::vector<uint8_t> px = solid(40, 40, 0, 0, 255, 255);
    for (size_t i = 0; i < px.size() / 2; i += 4) {
        px[i] = 255;
        px[i + 2] = 0;
    }
    ASSERT_TRUE(g.loadPixels(px.data(), 40, 40));
    g.setTextureQuality(false);

    screen.clear(0, 0, 0);
    g.stretchAlphaRect(0, 0, 40, 40, 100, 100, 140, 140, 1.0f, 90.0f);
    EXPECT_EQ(screen.pixel(105, 120)[0], 255);  // the top went to the left
    EXPECT_EQ(screen.pixel(135, 120)[2], 255);

    screen.clear(0, 0, 0);
    g.blitAlphaRectFx(0, 0, 40, 40, 200, 200, 0.0f, 2.0f, 1.0f);
    EXPECT_EQ(screen.pixel(182, 182)[0], 255);  // 80x80 about the centre (220, 220)
    EXPECT_EQ(screen.pixel(258, 258)[2], 255);
    EXPECT_EQ(screen.pixel(178, 178)[0], 0);

    // Alpha 0 or scale 0 draw nothing; alpha 2 draws at full strength.
    screen.clear(0, 0, 0);
    g.blitAlphaRectFx(0, 0, 40, 40, 300, 300, 0.0f, 0.0f, 1.0f);
    g.blitAlphaRectFx(0, 0, 40, 40, 300, 300, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(screen.pixel(310, 310)[0], 0);
    g.blitAlphaRectFx(0, 0, 40, 40, 300, 300, 0.0f, 1.0f, 2.0f);
    EXPECT_EQ(screen.pixel(310, 310)[0], 255);
}

// A long thin picture turned is drawn in pieces along its length: it still
// covers its turned rectangle whole, with no gap or seam between pieces.
TEST(Graphic, ALongThinPictureTurnedCoversItsRectangleWhole) {
    Screen screen;
    Graphic bar;
    ASSERT_TRUE(bar.loadPixels(solid(8, 256, 255, 255, 255, 255).data(), 8, 256));
    bar.setTextureQuality(false);
    screen.clear(0, 0, 0);
    // 24 x 400 about (400, 300), turned 30 degrees.
    bar.stretchAlphaRect(0, 0, 8, 256, 388, 100, 412, 500, 1.0f, 30.0f);
    const float rad = 30.0f * 3.14159265f / 180.0f, c = std::cos(rad), s = std::sin(rad);
    SDL_FlushRenderer(screen.renderer);
    int lit = 0, inside = 0, missed = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const auto* row =
                static_cast<const uint8_t*>(screen.surface->pixels) + y * screen.surface->pitch;
            const bool on = row[x * 4] > 128;
            lit += on;
            // The pixel's centre in the bar's own axes.
            const float dx = x + 0.5f - 400, dy = y + 0.5f - 300;
            const float along = dx * s + dy * c, across = dx * c - dy * s;
            if (std::fabs(along) < 198 && std::fabs(across) < 10) {
                ++inside;
                missed += !on;
            }
        }
    EXPECT_EQ(missed, 0) << "of " << inside;
    EXPECT_NEAR(lit, 24 * 400, 24 * 400 / 25);
}

namespace {

// The colour one draw of a kept picture leaves on black at (x, y).
std::vector<int> keptAt(Screen& screen, Graphic& kept, int x, int y) {
    screen.clear(0, 0, 0);
    kept.stretchAlphaRect(0, 0, float(kept.width), float(kept.height), 0, 0, float(kept.width),
                          float(kept.height), 1, 0);
    return screen.pixel(x, y);
}

}  // namespace

TEST(KeptPicture, IsMadeOnceAndAgainWhenWhatItIsMadeFromChanges) {
    Screen screen;
    Graphic source;
    ASSERT_TRUE(source.loadPixels(solid(4, 4, 200, 100, 50, 255).data(), 4, 4));
    source.setBlitColor(0.5f, 0.5f, 0.5f, 0.5f);  // the source's own state stays as it was
    KeptPicture kept;
    Graphic* g = kept.get(&source, {40, 20});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->width, 40);
    EXPECT_EQ(g->height, 20);
    EXPECT_EQ(keptAt(screen, *g, 20, 10), (std::vector<int>{200, 100, 50, 255}));
    EXPECT_TRUE(source.tinted);
    EXPECT_EQ(source.tintR, 0.5f);
    EXPECT_EQ(source.alphaMode, Graphic::Normal);

    struct Case {
        const char* change;
        KeptPicture::Recipe recipe;
        std::vector<int> colour;
    } cases[] = {
        {"the same recipe", {40, 20}, {200, 100, 50, 255}},
        {"a tint", {40, 20, 0, 0, 0, 255, 0, 0}, {200, 0, 0, 255}},
        {"a fade", {40, 20, 0, 0, 0, 255, 255, 255, 128}, {100, 50, 25, 255}},
        {"a smaller source in the box", {40, 20, 20, 10}, {200, 100, 50, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Graphic* again = kept.get(&source, c.recipe);
        ASSERT_EQ(again, g);
        const std::vector<int> p = keptAt(screen, *again, 20, 10);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.colour[i], 2) << i;
    }
    // Outside the smaller source the box is clear.
    EXPECT_EQ(keptAt(screen, *g, 2, 2), (std::vector<int>{0, 0, 0, 255}));

    // An opaque one has the source's alpha in its colour, and one made from
    // that fades by its colour.
    Graphic half;
    ASSERT_TRUE(half.loadPixels(solid(4, 4, 200, 100, 50, 128).data(), 4, 4));
    KeptPicture opaque, faded;
    Graphic* o = opaque.get(&half, {40, 20, 0, 0, 0, 255, 255, 255, 255, true});
    ASSERT_NE(o, nullptr);
    Graphic* f = faded.get(o, {40, 20, 0, 0, 0, 255, 255, 255, 128, true});
    ASSERT_NE(f, nullptr);
    for (auto [picture, colour] :
         {std::pair{o, std::vector<int>{100, 50, 25}}, {f, {50, 25, 12}}}) {
        const std::vector<int> p = keptAt(screen, *picture, 20, 10);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], colour[i], 2) << i;
    }

    // A new texture in the same picture is a new source.
    ASSERT_TRUE(source.replaceTexture(solid(4, 4, 0, 255, 0, 255).data(), 4, 4));
    EXPECT_EQ(keptAt(screen, *kept.get(&source, {40, 20}), 20, 10),
              (std::vector<int>{0, 255, 0, 255}));
}

TEST(KeptPicture, HasThePixelsItCoversOnAScaledScreen) {
    SDL_Surface* surface = SDL_CreateSurface(1200, 900, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    Graphic::useRenderer(renderer);
    Graphic source;
    ASSERT_TRUE(source.loadPixels(solid(8, 8, 9, 9, 9, 255).data(), 8, 8));
    KeptPicture kept;
    auto pixels = [&] {
        float w = 0, h = 0;
        Graphic* g = kept.get(&source, {800, 600});
        if (g) SDL_GetTextureSize(g->texture, &w, &h);
        return std::pair{int(w), int(h)};
    };
    EXPECT_EQ(pixels(), (std::pair{800, 600}));
    SDL_SetRenderLogicalPresentation(renderer, 800, 600, SDL_LOGICAL_PRESENTATION_LETTERBOX);
    EXPECT_EQ(pixels(), (std::pair{1200, 900}));
    SDL_SetRenderScale(renderer, 0.5f, 0.5f);
    EXPECT_EQ(pixels(), (std::pair{600, 450}));
    source.release();
    Graphic::useRenderer(nullptr);
    kept.forget();
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
}

TEST(KeptPicture, IsForgottenWithItsRendererAndMadeAnewOnTheNext) {
    KeptPicture kept, target;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Screen screen;
        Graphic source;
        ASSERT_TRUE(source.loadPixels(solid(4, 4, 10, 20, 30, 255).data(), 4, 4));
        Graphic* g = kept.get(&source, {16, 16});
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(keptAt(screen, *g, 8, 8), (std::vector<int>{10, 20, 30, 255}));
        ASSERT_NE(target.target(8, 8, true), nullptr);
        EXPECT_EQ(target.target(8, 8, true), target.picture.texture);  // kept, not made again
        source.release();
        // The screen's renderer goes here, and with it what was made for it.
    }
    EXPECT_EQ(kept.picture.texture, nullptr);
    EXPECT_EQ(target.picture.texture, nullptr);
    EXPECT_EQ(kept.get(nullptr, {16, 16}), nullptr);
}

// A kept target asked for in a format the renderer offers is made in it,
// and made again when another is asked for; in one the renderer does not
// offer, it is made in the renderer's own.
TEST(KeptPicture, TargetIsMadeInTheFormatAskedForWhereTheRendererOffersIt) {
    Screen screen;
    KeptPicture own, target;
    ASSERT_NE(own.target(8, 8), nullptr);
    const uint32_t mine = Graphic::textureFormat(own.picture.texture);
    const auto* offered = static_cast<const SDL_PixelFormat*>(
        SDL_GetPointerProperty(SDL_GetRendererProperties(screen.renderer),
                               SDL_PROP_RENDERER_TEXTURE_FORMATS_POINTER, nullptr));
    ASSERT_NE(offered, nullptr);
    std::vector<std::pair<uint32_t, uint32_t>> cases;  // asked, made
    for (int i = 0; offered[i] != SDL_PIXELFORMAT_UNKNOWN; ++i)
        if (uint32_t(offered[i]) != mine) cases.push_back({offered[i], offered[i]});
    ASSERT_FALSE(cases.empty()) << "the renderer offers no other format";
    cases.push_back({SDL_PIXELFORMAT_INDEX1LSB, mine});
    for (const auto& [asked, made] : cases) {
        SCOPED_TRACE(SDL_GetPixelFormatName(SDL_PixelFormat(asked)));
        SDL_Texture* t = target.target(8, 8, false, asked);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(Graphic::textureFormat(t), made);
        EXPECT_EQ(target.target(8, 8, false, asked), t);  // kept, not made again
    }
}

namespace {

// Every pixel of a software screen's surface, RGBA, whatever its viewport.
std::vector<uint8_t> allPixels(Screen& screen) {
    std::vector<uint8_t> out;
    SDL_FlushRenderer(screen.renderer);
    SDL_Surface* rgba = SDL_ConvertSurface(screen.surface, SDL_PIXELFORMAT_RGBA32);
    if (rgba)
        for (int y = 0; y < rgba->h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
            out.insert(out.end(), row, row + rgba->w * 4);
        }
    SDL_DestroySurface(rgba);
    return out;
}

// A picture whose every texel differs, half see-through at the bottom.
std::vector<uint8_t> pattern(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = uint8_t((x + y) % 2 ? 230 : 40);
            p[3] = y < h / 2 ? 255 : 128;
        }
    return px;
}

}  // namespace

// A stretch far larger than the screen is cut to what shows: the same
// pixels as the whole stretch, on every kind of target the game draws to.
TEST(Graphic, OversizeStretchShowsWhatTheWholeStretchShowed) {
    struct Case {
        const char* target;
        float scale;
        int logicalW, logicalH;
        SDL_Rect viewport, clip;
        bool linear;
        float dx1, dy1, dx2, dy2;
    } cases[] = {
        {"plain, nearest", 1, 0, 0, {}, {}, false, -700, -500, 900, 700},
        {"plain, linear", 1, 0, 0, {}, {}, true, -700.3f, -500.6f, 899.1f, 700.2f},
        {"over the right and bottom edges", 1, 0, 0, {}, {}, true, 20.5f, 10.25f, 1620, 1210},
        {"render scale 2", 2, 0, 0, {}, {}, true, -350.5f, -250, 450, 350.5f},
        {"render scale a half", 0.5f, 0, 0, {}, {}, true, -1400, -1000, 1800.7f, 1400},
        {"logical size of the screen", 1, 800, 600, {}, {}, true, -700.3f, -500.6f, 899.1f, 700.2f},
        {"letterboxed logical size", 1, 400, 400, {}, {}, true, -300, -300.5f, 700, 640},
        {"viewport", 1, 0, 0, {10, 6, 30, 20}, {}, true, -700.3f, -500.6f, 899.1f, 700.2f},
        {"clip rectangle", 1, 0, 0, {}, {12, 9, 17, 21}, true, -700.3f, -500.6f, 899.1f, 700.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Screen screen;
        ASSERT_NE(screen.renderer, nullptr);
        SDL_SetRenderScale(screen.renderer, c.scale, c.scale);
        if (c.logicalW)
            SDL_SetRenderLogicalPresentation(screen.renderer, c.logicalW, c.logicalH,
                                             SDL_LOGICAL_PRESENTATION_LETTERBOX);
        if (c.viewport.w) SDL_SetRenderViewport(screen.renderer, &c.viewport);
        if (c.clip.w) SDL_SetRenderClipRect(screen.renderer, &c.clip);
        SDL_RenderPresent(screen.renderer);  // a new presentation takes hold from the next frame
        Graphic g;
        ASSERT_TRUE(g.loadPixels(pattern(16, 12).data(), 16, 12));
        g.setTextureQuality(c.linear);
        g.setBlitColor(1.0f, 0.8f, 0.9f, 0.8f);  // tinted and blended: the slow path

        screen.clear(20, 30, 40);
        g.stretchAlphaRect(0, 0, 16, 12, c.dx1, c.dy1, c.dx2, c.dy2, 1, 0);
        const std::vector<uint8_t> cut = allPixels(screen);
        // The whole stretch, straight to the renderer, with the state the
        // draw above left on the texture.
        screen.clear(20, 30, 40);
        const SDL_FRect src{0, 0, 16, 12}, dst{c.dx1, c.dy1, c.dx2 - c.dx1, c.dy2 - c.dy1};
        SDL_RenderTexture(screen.renderer, g.texture, &src, &dst);
        const std::vector<uint8_t> whole = allPixels(screen);

        ASSERT_EQ(cut.size(), size_t(800 * 600 * 4));
        ASSERT_EQ(whole.size(), cut.size());
        // SDL's own stretch steps in fixed point, so a texel's edge may
        // fall a pixel over: each value is matched within a pixel of it.
        int unmatched = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    bool near = false;
                    for (int ny = std::max(0, y - 1); ny <= std::min(599, y + 1) && !near; ++ny)
                        for (int nx = std::max(0, x - 1); nx <= std::min(799, x + 1) && !near; ++nx)
                            near = std::abs(int(cut[(size_t(y) * 800 + x) * 4 + ch]) -
                                            int(whole[(size_t(ny) * 800 + nx) * 4 + ch])) <= 6;
                    if (!near && unmatched++ == 0)
                        ADD_FAILURE() << "first at " << x << "," << y << " channel " << ch << ": "
                                      << int(cut[(size_t(y) * 800 + x) * 4 + ch]) << " for "
                                      << int(whole[(size_t(y) * 800 + x) * 4 + ch]);
                }
        EXPECT_EQ(unmatched, 0);
    }
}

// A stretch millions of pixels wide still shows its visible part, and one
// wholly off the screen draws nothing.
TEST(Graphic, EnormousStretchIsCutToTheScreen) {
    Screen screen;
    ASSERT_NE(screen.renderer, nullptr);
    Graphic g;
    std::vector<uint8_t> px = solid(400, 300, 255, 0, 0, 255);
    for (size_t i = 0; i < px.size(); i += 4)
        if ((i / 4) % 400 >= 200) {
            px[i] = 0;
            px[i + 2] = 255;
        }  // left red, right blue
    ASSERT_TRUE(g.loadPixels(px.data(), 400, 300));
    g.setTextureQuality(false);
    g.setBlitColor(1, 1, 1, 0.5f);

    screen.clear(0, 0, 0);
    g.stretchAlphaRect(0, 0, 400, 300, 400 - 4e5f, -3e5f, 400 + 4e5f, 3e5f, 1, 0);
    EXPECT_NEAR(screen.pixel(300, 300)[0], 128, 2);
    EXPECT_EQ(screen.pixel(300, 300)[2], 0);
    EXPECT_NEAR(screen.pixel(500, 300)[2], 128, 2);
    EXPECT_EQ(screen.pixel(500, 300)[0], 0);

    screen.clear(0, 0, 0);
    for (auto [x1, y1, x2, y2] : {std::array{900.0f, 0.0f, 4e6f, 600.0f},
                                  {-4e6f, 0.0f, -0.5f, 600.0f},
                                  {0.0f, 600.0f, 800.0f, 4e6f},
                                  {0.0f, -4e6f, 800.0f, -1.0f}}) {
        g.stretchAlphaRect(0, 0, 400, 300, x1, y1, x2, y2, 1, 0);
    }
    const std::vector<uint8_t> after = allPixels(screen);
    EXPECT_EQ(std::count(after.begin(), after.end(), 0), std::ptrdiff_t(after.size() * 3 / 4));
}

namespace {

// A clear w x h picture with the box (x1, y1)-(x2, y2) filled, half see-through.
std::vector<uint8_t> blob(int w, int h, int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 0);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = 250;
            p[1] = 120;
            p[2] = 30;
            p[3] = 128;
        }
    return px;
}

// The bounds of the pixels of the screen that are not black.
Graphic::Rect shownOnScreen(Screen& screen) {
    const std::vector<uint8_t> px = allPixels(screen);
    int x1 = 800, y1 = 600, x2 = 0, y2 = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint8_t* p = &px[(size_t(y) * 800 + x) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            x1 = std::min(x1, x);
            y1 = std::min(y1, y);
            x2 = std::max(x2, x + 1);
            y2 = std::max(y2, y + 1);
        }
    if (x2 <= x1) return {0, 0, 0, 0};
    return {float(x1), float(y1), float(x2 - x1), float(y2 - y1)};
}

}  // namespace

TEST(Graphic, LitRectHoldsEveryPixelThatShows) {
    Screen screen;
    struct Case {
        const char* picture;
        std::vector<uint8_t> pixels;
        int w, h;
        Graphic::Rect lit;
    } cases[] = {
        {"opaque", solid(6, 4, 1, 2, 3, 255), 6, 4, {0, 0, 6, 4}},
        {"all clear", solid(6, 4, 255, 255, 255, 0), 6, 4, {0, 0, 0, 0}},
        {"a blob off the middle", blob(20, 10, 3, 6, 9, 8), 20, 10, {3, 6, 6, 2}},
        {"one pixel in a corner", blob(20, 10, 19, 9, 20, 10), 20, 10, {19, 9, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Graphic g;
        EXPECT_EQ(g.litRect(),
                  (Graphic::Rect{0, 0, 0, 0}));  // nothing loaded: the whole of nothing
        ASSERT_TRUE(g.loadPixels(c.pixels.data(), c.w, c.h));
        EXPECT_EQ(g.litRect(), c.lit);
    }
    // An HD picture's lit part is in the logical size.
    Graphic hd;
    ASSERT_TRUE(hd.loadPixels(solid(10, 5, 0, 0, 0, 255).data(), 10, 5));
    ASSERT_TRUE(hd.loadHdPixels(blob(20, 10, 4, 2, 10, 6).data(), 20, 10));
    EXPECT_EQ(hd.litRect(), (Graphic::Rect{2, 1, 3, 2}));
}

// A kept picture's lit part holds all it shows, upright or turned, smoothed
// and scaled, and a faded copy of only that part shows what a faded copy of
// the whole showed.
TEST(KeptPicture, LitPartHoldsAllItShowsAndAFadedCopyOfItDrawsTheSame) {
    Screen screen;
    Graphic source;  // a narrow upright band, like a sword's glow
    ASSERT_TRUE(source.loadPixels(blob(64, 64, 24, 4, 40, 60).data(), 64, 64));
    struct Case {
        const char* recipe;
        KeptPicture::Recipe kept;
    } cases[] = {
        {"upright, larger", {300, 300}},
        {"upright, inside a larger box", {300, 300, 200, 250}},
        {"turned by 50 degrees", {420, 420, 290, 290, 50}},
        {"turned by 310 degrees, opaque", {420, 420, 290, 290, 310, 255, 64, 0, 255, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        KeptPicture kept, wholeFaded, partFaded;
        Graphic* g = kept.get(&source, c.kept);
        ASSERT_NE(g, nullptr);
        const Graphic::Rect lit = g->litRect();
        screen.clear(0, 0, 0);
        g->setAlphaMode(Graphic::Additive);
        g->stretchAlphaRect(0, 0, float(g->width), float(g->height), 10, 10, 10 + float(g->width),
                            10 + float(g->height), 1, 0);
        const Graphic::Rect shown = shownOnScreen(screen);
        ASSERT_GT(shown.w, 0);
        EXPECT_LE(lit.x + 10, shown.x);
        EXPECT_LE(lit.y + 10, shown.y);
        EXPECT_GE(lit.x + lit.w + 10, shown.x + shown.w);
        EXPECT_GE(lit.y + lit.h + 10, shown.y + shown.h);
        // Tight, too: beyond what shows, at most a source texel (4.5 px
        // here) turned, and a pixel to spare.
        EXPECT_GE(lit.x + 10, shown.x - 10);
        EXPECT_LE(lit.x + lit.w + 10, shown.x + shown.w + 10);
        EXPECT_LT(lit.w * lit.h, 0.7f * float(g->width * g->height));

        Graphic* whole =
            wholeFaded.get(g, {g->width, g->height, 0, 0, 0, 255, 255, 255, 100, c.kept.opaque});
        Graphic* part = partFaded.get(
            g, {int(lit.w), int(lit.h), 0, 0, 0, 255, 255, 255, 100, c.kept.opaque, lit});
        ASSERT_NE(whole, nullptr);
        ASSERT_NE(part, nullptr);
        screen.clear(0, 0, 0);
        whole->setAlphaMode(Graphic::Additive);
        whole->stretchAlphaRect(0, 0, float(whole->width), float(whole->height), 10, 10,
                                10 + float(whole->width), 10 + float(whole->height), 1, 0);
        const std::vector<uint8_t> fromWhole = allPixels(screen);
        screen.clear(0, 0, 0);
        part->setAlphaMode(Graphic::Additive);
        part->stretchAlphaRect(0, 0, lit.w, lit.h, 10 + lit.x, 10 + lit.y, 10 + lit.x + lit.w,
                               10 + lit.y + lit.h, 1, 0);
        EXPECT_TRUE(allPixels(screen) == fromWhole);
    }
}

// A picture kept from a kept picture is made again when that one is drawn
// anew, although its texture stays the same.
TEST(KeptPicture, MadeFromAKeptPictureFollowsItsNewDrawing) {
    Screen screen;
    Graphic source;
    ASSERT_TRUE(source.loadPixels(solid(4, 4, 200, 100, 50, 255).data(), 4, 4));
    KeptPicture first, second;
    Graphic* red = first.get(&source, {40, 20, 0, 0, 0, 255, 0, 0});
    ASSERT_NE(red, nullptr);
    SDL_Texture* texture = red->texture;
    Graphic* copy = second.get(red, {40, 20});
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(keptAt(screen, *copy, 20, 10)[0], 200, 2);
    Graphic* blue = first.get(&source, {40, 20, 0, 0, 0, 0, 0, 255});
    ASSERT_EQ(blue->texture, texture);  // drawn anew in the same texture
    copy = second.get(blue, {40, 20});
    const std::vector<int> p = keptAt(screen, *copy, 20, 10);
    EXPECT_NEAR(p[0], 0, 2);
    EXPECT_NEAR(p[2], 50, 2);
}

// On a screen without alpha, as a window's is, a kept picture keeps its
// clear parts and its fade: it is not made in the screen's own format.
TEST(KeptPicture, KeepsItsClearPartsOnAScreenWithoutAlpha) {
    Screen screen(SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(screen.renderer, nullptr);
    Graphic source;
    ASSERT_TRUE(source.loadPixels(solid(16, 16, 200, 100, 50, 255).data(), 16, 16));
    KeptPicture kept;
    Graphic* g = kept.get(&source, {100, 100, 60, 60, 30, 255, 255, 255, 128});
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(SDL_PixelFormat(Graphic::textureFormat(g->texture))));
    screen.clear(255, 255, 255);
    g->stretchAlphaRect(0, 0, 100, 100, 0, 0, 100, 100, 1, 0);
    const std::vector<int> corner = screen.pixel(2, 2), middle = screen.pixel(50, 50);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(corner[i], 255) << i;  // clear: the white shows
    EXPECT_NEAR(middle[0], (200 + 255) / 2, 3);                  // faded to half over white
    EXPECT_NEAR(middle[2], (50 + 255) / 2, 3);
}
