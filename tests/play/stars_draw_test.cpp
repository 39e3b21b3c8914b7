// The star renderers and the title background drawn on a software surface:
// where hand-placed stars land and in which shade, which sprite stars are
// too small to draw, and how wide and in which tint the background shows
// in each phase.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdint>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "platform/platform.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/settings.h"

namespace {

// Draws the stars and the background into an 800 by 600 software surface and reads pixels back, so
// the tests judge what reaches the screen. The fixture points the sprite globals at one all-white
// picture, which leaves the renderer's own shade or tint as the colour of a lit pixel. A test sets
// up Settings, the phase, the player's speed and the Stars tables, calls a renderer, then samples
// with at() or counts with litPixels(). All of that state is global, so SetUp and TearDown both
// reset it, and tests that loop over cases call clear() between them.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
// GoogleTest finds this by argument lookup and prints a failed colour as "120,120,240" instead of
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << c.r << "," << c.g << "," << c.b;
}

struct DrawnStars : ::testing::Test {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Graphic white;
    // Slot 0 holds Gfx::star1 and slot 1 Gfx::stars1 between SetUp and TearDown.
    Graphic* oldStars[4] = {};
    void SetUp() override {
        surface = SDL_CreateSurface(800, 600, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        Graphic::useRenderer(renderer);
        Platform::useRenderer(renderer);
        // With each byte at 255 the picture is opaque white, so multiplying it by a tint gives
        // exactly that tint.
        const std::vector<uint8_t> pixels(32 * 32 * 4, 255);
        ASSERT_TRUE(white.loadPixels(pixels.data(), 32, 32));
        oldStars[0] = Gfx::star1;
        oldStars[1] = Gfx::stars1;
        Gfx::star1 = &white;
        Gfx::stars1 = &white;
        Settings::setDefaults();
        Game::players[0] = Player{};
        Game::phase = Game::Phase::Title;
        // Stars a test does not place sit at x 0, y 0, which projects to the middle of the screen,
        // (400, 300).
        for (Stars::DeepStar& s : Stars::deep) s = {0, 0, 1000, 1, &white};
        clear();
    }
    void TearDown() override {
        Gfx::star1 = oldStars[0];
        Gfx::stars1 = oldStars[1];
        // The picture is released while its renderer still exists, because SDL_DestroyRenderer
        // also destroys the renderer's textures.
        white.release();
        Graphic::useRenderer(nullptr);
        Platform::useRenderer(nullptr);
        // GoogleTest runs TearDown even when an ASSERT in SetUp failed, so either pointer may be
        // null. The renderer goes before the surface it draws into.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_DestroySurface(surface);
        for (Stars::DeepStar& s : Stars::deep) s = {};
        Stars::backgroundScroll = 0;
        Stars::backgroundImage = 1;
        Game::players[0] = Player{};
        Game::phase = 0;
        Settings::setDefaults();
    }
    void clear() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    Rgb at(int x, int y) {
        // SDL queues draw calls; without the flush the surface could still hold the picture from
        // before them.
        SDL_FlushRenderer(renderer);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_ReadSurfacePixel(surface, x, y, &r, &g, &b, &a);
        return {r, g, b};
    }
    int litPixels() {
        SDL_FlushRenderer(renderer);
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_ReadSurfacePixel(surface, x, y, &r, &g, &b, &a);
                // Alpha is left out of the test because clear() fills the surface with opaque
                // black.
                n += (r | g | b) != 0;
            }
        return n;
    }
};

// The shade is 255 less a tenth of the depth, with red and green at half of blue. The screen
// offset is added before truncating: star 1 gives -200 * 75 / 1490 + 400 = 389.93, hence column
// 389; truncating first would give 390.
TEST_F(DrawnStars, PixelStarsLandOnTheirProjectionInTheirDepthsShade) {
    Settings::setFloat(Settings::starCount, 5);
    // (x, y, depth): projected at x * 75 / depth + 400, y * 75 / depth + 300.
    Stars::deep[0] = {100, 40, 150, 1, &white};     // (450, 320), shade 255 - 15
    Stars::deep[1] = {-200, 100, 1490, 1, &white};  // (389, 305), shade 106
    Stars::deep[2] = {1, 1, 0, 1, &white};    // depth 0 counts as 0.1: (1150, 1050), off the screen
    Stars::deep[3] = {2, 2, 150, 1, &white};  // (401, 301), shade 240 ...
    Stars::deep[4] = {20, 20, 1490, 1,
                      &white};  // ... and a farther star on the same pixel: the near one shows
    // This would land on (400, 285), since -100 * 75 / 500 + 300 = 285; the check there expects
    // black.
    Stars::deep[5] = {0, -100, 500, 1, &white};  // beyond the star count
    DrawStarsPixels();
    EXPECT_EQ(at(450, 320), (Rgb{120, 120, 240}));
    EXPECT_EQ(at(389, 305), (Rgb{53, 53, 106}));
    EXPECT_EQ(at(401, 301), (Rgb{120, 120, 240}));
    EXPECT_EQ(at(400, 285), (Rgb{0, 0, 0}));
    // Stars 0 and 1 light one pixel each, and stars 3 and 4 share the third.
    EXPECT_EQ(litPixels(), 3);
}

TEST_F(DrawnStars, MovingPixelsThinOutWithTheWarpAndStopAtSpeedEight) {
    Settings::setFloat(Settings::starCount, 3000);
    // At depth 150 the factor is 75 / 150, so grid steps of 10 become 5 pixels. The 3,000 stars
    // fill columns 400 to 645 and rows 300 to 595 with a pixel each, and the lit count equals the
    // star count.
    for (int i = 0; i < Stars::kCount; ++i)
        Stars::deep[i] = {float(i % 50) * 10, float(i / 50) * 10, 150, 1, &white};
    // Speed 3.05 gives 2969.5, cut to 2969. At speed 8 the formula would still give 2920, so the 0
    // comes from the cut-off.
    struct Case {
        float speed;
        int lit;  // stars of the 3,000 in use: (int)(3000 * (1 - v / 300))
    } cases[] = {{0, 3000}, {3.05f, 2969}, {7.95f, 2920}, {8, 0}, {50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        clear();
        Game::players[0].starSpeedY = c.speed;
        DrawStarsPixelsMoving();
        EXPECT_EQ(litPixels(), c.lit);
    }
}

TEST_F(DrawnStars, SpriteStarsKeepTheirFractionalScale) {
    Settings::setFloat(Settings::starCount, 1);
    Settings::setInt(Settings::starStyle, 0);
    // scale = (int)(size * (1 - depth / 2000)) / 25, skipped at 0.05 or less.
    struct Case {
        float size, depth;
        bool drawn;
    } cases[] = {
        {10, 1000, true},   // 5 / 25 = 0.2
        {24, 0, true},      // depth 0 counts as 1: 23 / 25
        {3, 1, true},       // 2 / 25 = 0.08
        {2, 0, false},      // 1 / 25 = 0.04
        {60, 1999, false},  // (int)0.03 = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at depth " << c.depth);
        clear();
        Stars::deep[0] = {0, 0, c.depth, c.size, &white};
        DrawStarsSprites();
        // At scale 0.08 the 32-pixel picture is under three pixels wide, so only its presence is
        // checked, not its size.
        EXPECT_EQ(litPixels() > 0, c.drawn);
    }
}

TEST_F(DrawnStars, TheBackgroundSpansAndTintsByPhase) {
    Settings::setInt(Settings::background, 1);
    Settings::setInt(Settings::backgroundBrightness, 55);
    struct Case {
        int phase;
        float speed;
        bool fullWidth;
        Rgb tint;
    } cases[] = {
        {1, 0, true, {55, 55, 55}},
        {Game::Phase::Title, 0, true, {55, 55, 55}},
        {6, 0, true, {55, 55, 55}},
        {7, 0, true, {55, 55, 55}},
        {15, 0, true, {55, 55, 55}},
        {Game::Phase::InputConfig, 0, true, {55, 55, 55}},
        {25, 0, true, {55, 55, 55}},
        {Game::Phase::Playing, 0, false, {55, 55, 55}},
        {Game::Phase::Playing, 60, false, {65, 45, 45}},  // h = (60 - 30) / 3
        {Game::Phase::Playing, 900, false, {255, 0, 0}},  // h = 290: red kept in range
        {Game::Phase::WarpMalfunction, 60, false, {60, 0, 50}},
        {Game::Phase::Manual, 0, false, {55, 55, 55}},
        {Game::Phase::Jukebox, 0, false, {55, 55, 55}},
        {0, 0, false, {55, 55, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "phase " << c.phase << " speed " << c.speed);
        clear();
        Game::phase = c.phase;
        Game::players[0].starSpeedY = c.speed;
        // Drawing advances the scroll, so each case puts it back to 300, half of the 600 it wraps
        // at, where both copies are in view.
        Stars::backgroundScroll = 300;
        DrawTitleBackground();
        EXPECT_EQ(at(400, 100), c.tint);  // the upper copy
        EXPECT_EQ(at(400, 500), c.tint);  // the lower copy
        // Columns 10 and 790 lie in the side margins that stay black in the narrow phases; column
        // 70 is covered in both widths.
        EXPECT_EQ(at(10, 300) == c.tint, c.fullWidth);
        EXPECT_EQ(at(70, 300), c.tint);
        EXPECT_EQ(at(790, 300) == c.tint, c.fullWidth);
    }
    // Switched off: nothing drawn and the scroll stays.
    Settings::setInt(Settings::background, 0);
    Game::phase = Game::Phase::Playing;
    clear();
    DrawTitleBackground();
    EXPECT_EQ(litPixels(), 0);
    EXPECT_FLOAT_EQ(Stars::backgroundScroll, 300);
    // A picture number outside 1..5 draws nothing but still scrolls.
    Settings::setInt(Settings::background, 1);
    Stars::backgroundImage = 6;
    // Speed 20 scrolls by 20 / 20 = 1. The surface is still black from the call before, so it
    // needs no clear().
    Game::players[0].starSpeedY = 20;
    DrawTitleBackground();
    EXPECT_EQ(litPixels(), 0);
    EXPECT_FLOAT_EQ(Stars::backgroundScroll, 301);
}

}  // namespace
