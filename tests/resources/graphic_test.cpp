// Graphic: decoding from the pack, textures, tint state, HD scale, geometry.
#include <gtest/gtest.h>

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
    EXPECT_EQ(g.tintG, 0.0f);   // the stored colour stays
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
    ASSERT_TRUE(writeTarPack(dir.file("p.pac"), {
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
    EXPECT_FALSE(g.loadHdPixels(solid(2, 2, 0, 0, 0, 255).data(), 2, 2));   // no logical size yet
    ASSERT_TRUE(g.loadPixels(solid(800, 600, 0, 0, 255, 255).data(), 800, 600));
    // The HD picture: red top-left quarter, green elsewhere.
    std::vector<uint8_t> hd = solid(1600, 1200, 0, 255, 0, 255);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            uint8_t* p = &hd[(size_t(y) * 1600 + x) * 4];
            p[0] = 255; p[1] = 0;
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
    EXPECT_EQ(screen.pixel(401, 301)[0], 0);   // nothing drawn outside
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
    for (size_t i = 0; i < px.size() / 2; i += 4) { px[i] = 255; px[i + 2] = 0; }
    ASSERT_TRUE(g.loadPixels(px.data(), 40, 40));
    g.setTextureQuality(false);

    screen.clear(0, 0, 0);
    g.stretchAlphaRect(0, 0, 40, 40, 100, 100, 140, 140, 1.0f, 90.0f);
    EXPECT_EQ(screen.pixel(105, 120)[0], 255);   // the top went to the left
    EXPECT_EQ(screen.pixel(135, 120)[2], 255);

    screen.clear(0, 0, 0);
    g.blitAlphaRectFx(0, 0, 40, 40, 200, 200, 0.0f, 2.0f, 1.0f);
    EXPECT_EQ(screen.pixel(182, 182)[0], 255);   // 80x80 about the centre (220, 220)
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
