// Each blend mode drawn over a known background and read back.
#include <gtest/gtest.h>

#include "graphics_fixture.h"

using GraphicsFixture::Screen;

namespace {

// One row of the table. The background differs in each channel and so does the source, so a
// swapped channel or a wrong factor shows in the numbers. Normal, for example, gives red 200 *
// 64/255 + 100 * 191/255 = 125, while Darken ignores the source colour and gives 100 * 191/255 =
// 75.
struct BlendCase {
    int mode;
    int r, g, b;  // expected over (100, 150, 200), source (200, 100, 50) at alpha 64
};

// Worked by hand from each mode's factors: sa = 64/255, the screen opaque.
const BlendCase kCases[] = {
    {Graphic::SrcAlphaDstAlpha, 150, 175, 213}, {Graphic::Normal, 125, 137, 162},
    {Graphic::Premultiplied, 255, 212, 200},    {Graphic::Darken, 75, 112, 150},
    {Graphic::Additive, 150, 175, 213},         {Graphic::Copy, 200, 100, 50},
    {Graphic::InvSrcAlphaOne, 250, 225, 237},
};

// Renderers round the blend differently, so each channel may be off by 2. The label names the draw
// operation that failed.
void expectNear(const std::vector<int>& px, int r, int g, int b, const char* what) {
    EXPECT_NEAR(px[0], r, 2) << what;
    EXPECT_NEAR(px[1], g, 2) << what;
    EXPECT_NEAR(px[2], b, 2) << what;
}

// Draws the source pixel with each of the three draw operations.
void drawAll(Screen& screen, Graphic& g, int mode) {
    g.setAlphaMode(mode);
    // Cleared once for the three draws, which go to separate places so that each one blends with
    // untouched background.
    screen.clear(100, 150, 200);
    g.blitAlphaRect(0, 0, 1, 1, 10, 10);
    g.stretchAlphaRect(0, 0, 1, 1, 20, 20, 24, 24, 1.0f, 0.0f);
    g.blitAlphaRectFx(0, 0, 1, 1, 30, 30, 0.0f, 1.0f, 1.0f);
}

// Runs the table through all three draw operations. customBlends tells whether the renderer
// supports composed blend modes; when it is false the one mode that depends on them is left out.
void runTable(Screen& screen, bool customBlends) {
    Graphic g;
    const auto px = GraphicsFixture::solid(1, 1, 200, 100, 50, 64);
    ASSERT_TRUE(g.loadPixels(px.data(), 1, 1));
    g.setTextureQuality(false);
    for (const BlendCase& c : kCases) {
        // The inverse-alpha mode has no built-in equal; without custom
        // blending it adds like the additive mode.
        if (!customBlends && c.mode == Graphic::InvSrcAlphaOne) continue;
        SCOPED_TRACE(c.mode);
        drawAll(screen, g, c.mode);
        expectNear(screen.pixel(10, 10), c.r, c.g, c.b, "blit");
        // The stretched pixel covers 20 to 24, so 21 lies inside it and away from its edge.
        expectNear(screen.pixel(21, 21), c.r, c.g, c.b, "stretch");
        expectNear(screen.pixel(30, 30), c.r, c.g, c.b, "fx");
    }
}

}  // namespace

TEST(Blend, EveryModeOnTheSoftwareRenderer) {
    Screen screen;
    ASSERT_NE(screen.renderer, nullptr);
    runTable(screen, false);
}

// Repeats the table on a hardware renderer, this time with the inverse-alpha mode included. A
// machine without video or without the renderer skips the test instead of failing it.
TEST(Blend, EveryModeAsCustomBlendWhereTheRendererHasThem) {
#if defined(__SANITIZE_ADDRESS__)
    // The GL drivers leave allocations behind when they are unloaded, in
    // modules the leak checker can no longer name or suppress.
    GTEST_SKIP() << "GL drivers under the leak checker";
#endif
    // The hint is read when the video subsystem starts, so it has to be set before that call.
    SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "offscreen");
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) GTEST_SKIP() << "no video";
    SDL_Window* window = SDL_CreateWindow("blend", 800, 600, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, "opengl") : nullptr;
    // A failed window also ends here, because the renderer is then null; only a window that exists
    // is destroyed.
    if (!renderer) {
        if (window) SDL_DestroyWindow(window);
        GTEST_SKIP() << "no GPU renderer here";
    }
    // Reads back one pixel of the window renderer, in the form the software Screen gives, so that
    // expectNear serves both.
    struct Gpu {
        SDL_Renderer* renderer;
        std::vector<int> pixel(int x, int y) {
            SDL_Rect rect{x, y, 1, 1};
            SDL_Surface* read = SDL_RenderReadPixels(renderer, &rect);
            // The read-back surface has whatever format the renderer uses. Converting it to RGBA32
            // fixes the byte order, so p[0] is red on every platform.
            SDL_Surface* rgba = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32) : nullptr;
            // If reading fails the pixel stays at -1, which is too far from every expected value
            // to pass.
            std::vector<int> out(4, -1);
            if (rgba) {
                const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels);
                for (int i = 0; i < 4; ++i) out[i] = p[i];
            }
            // Both surfaces belong to the caller. SDL_DestroySurface accepts null, so a failed
            // read needs no separate path.
            SDL_DestroySurface(rgba);
            SDL_DestroySurface(read);
            return out;
        }
    } gpu{renderer};
    Graphic::useRenderer(renderer);
    {
        // The inner scope ends the picture's life before its renderer is destroyed, since a
        // texture belongs to the renderer that made it.
        Graphic g;
        const auto px = GraphicsFixture::solid(1, 1, 200, 100, 50, 64);
        ASSERT_TRUE(g.loadPixels(px.data(), 1, 1));
        g.setTextureQuality(false);
        for (const BlendCase& c : kCases) {
            SCOPED_TRACE(c.mode);
            g.setAlphaMode(c.mode);
            SDL_SetRenderDrawColor(renderer, 100, 150, 200, 255);
            SDL_RenderClear(renderer);
            g.blitAlphaRect(0, 0, 1, 1, 10, 10);
            g.stretchAlphaRect(0, 0, 1, 1, 20, 20, 24, 24, 1.0f, 0.0f);
            expectNear(gpu.pixel(10, 10), c.r, c.g, c.b, "blit");
            expectNear(gpu.pixel(21, 21), c.r, c.g, c.b, "stretch");
        }
    }
    // Detaches the graphics code first, so that it does not keep a pointer to the destroyed
    // renderer.
    Graphic::useRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

// Each factor must be applied exactly once. Tint 0.5 with tint alpha 0.5 turns 200 into 50;
// applying the tint alpha twice would give 25. In the last row a negative alpha argument with a
// tint alpha of 0.5 draws nothing.
TEST(Blend, TintAndAlphaModulateEachDrawOnce) {
    Screen screen;
    Graphic g;
    const auto px = GraphicsFixture::solid(1, 1, 200, 200, 200, 255);
    ASSERT_TRUE(g.loadPixels(px.data(), 1, 1));
    g.setTextureQuality(false);
    struct Row {
        float tint[4];
        float alphaArg;
        int expected;  // red over black
    };
    // Untinted blit: full; tinted red 0.5 alpha 0.5: 200 * 0.5 * 0.5;
    // stretch multiplies its alpha argument in; negative untinted = opaque.
    const Row rows[] = {
        {{1, 1, 1, 1}, 1.0f, 200}, {{0.5f, 1, 1, 0.5f}, 1.0f, 50}, {{1, 1, 1, 1}, -1.0f, 200},
        {{1, 1, 1, 1}, 0.5f, 100}, {{1, 1, 1, 0.5f}, -1.0f, 0},
    };
    for (const Row& r : rows) {
        g.setBlitColor(r.tint[0], r.tint[1], r.tint[2], r.tint[3]);
        // Over black the red that is read back is the source's contribution alone.
        screen.clear(0, 0, 0);
        g.stretchAlphaRect(0, 0, 1, 1, 10, 10, 14, 14, r.alphaArg, 0.0f);
        g.blitAlphaRectFx(0, 0, 1, 1, 30, 30, 0.0f, 1.0f, r.alphaArg < 0 ? 1.0f : r.alphaArg);
        EXPECT_NEAR(screen.pixel(11, 11)[0], r.expected, 2) << r.tint[0] << " " << r.alphaArg;
    }
}
