// Offscreen pictures of the title drawn with the generated install's
// pictures: once the emblem intro is over, and with the START submenu open
// under the pointer. Set KORVANTH_TEST_CAPTURES to a folder to keep them.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "dialog/dialogs.h"
#include "frontend/menu_buttons.h"
#include "frontend/compose_rows.h"
#include "frontend/composed_title.h"
#include "play/effects.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "platform/platform.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/graphics_fixture.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

// Found here: 10-12 at rest and in the sweep.
constexpr double kWorstBlock = 20;

struct Picture {
    Graphic** slot;
    const char* name;
    bool additive;
};
const Picture kPictures[] = {
    {&Gfx::star1, "star_1.tga", true},
    {&Gfx::star2, "star_2.tga", true},
    {&Gfx::star3, "star_3.tga", true},
    {&Gfx::flare[5], "flare5.tga", true},
    {&Gfx::flare[8], "flare8.tga", true},
    {&Gfx::flare[10], "flare10.tga", true},
    {&Gfx::flareAtmos, "flare_atmos.tga", true},
    {&Gfx::flareStreak, "flare_streak.tga", true},
    {&Gfx::newlogo3, "newlogo3.tga", false},
    {&Gfx::newlogo3GlowDranvik, "newlogo3_glow_dranvik.tga", true},
    {&Gfx::korvanthLogoBird, "korvanth_logo_bird.tga", false},
    {&Gfx::korvanthLogoBirdFlare, "korvanth_logo_bird_flare.tga", true},
    {&Gfx::korvanthLogoSword, "korvanth_logo_sword.tga", false},
    {&Gfx::korvanthLogoSwordGlow, "korvanth_logo_sword_glow.tga", false},
    {&Gfx::korvanthLogoFighter, "korvanth_logo_fighter.tga", false},
    {&Gfx::korvanthLogoFightershadow, "korvanth_logo_fightershadow.tga", false},
    {&Gfx::stars1, "stars1.jpg", false},
    {&Gfx::div, "div.tga", false},
    {&Gfx::abcd3, "abcd_3.tga", false},
    {&Gfx::abcd2, "abcd_2.tga", false},
};
constexpr int kPictureCount = int(std::size(kPictures));

struct TitleCapture : ::testing::Test {
    GraphicsFixture::Screen screen;
    SDL_Renderer* drawOn =
        nullptr;  // the title's renderer: the screen's unless a fixture sets another
    Pac pack;
    Graphic pictures[kPictureCount];
    Graphic* old[kPictureCount] = {};
    void SetUp() override {
        ASSERT_NE(screen.renderer, nullptr);
        if (!drawOn) drawOn = screen.renderer;
        Graphic::useRenderer(drawOn);
        ASSERT_TRUE(pack.open(TestSupport::gamedataPack()));
        for (int i = 0; i < kPictureCount; ++i) {
            old[i] = *kPictures[i].slot;
            ASSERT_TRUE(pictures[i].load(pack, kPictures[i].name)) << kPictures[i].name;
            if (kPictures[i].additive) pictures[i].setAlphaMode(Graphic::AlphaMode::Additive);
            *kPictures[i].slot = &pictures[i];
        }
        Settings::setDefaults();
        DialogResetAll();
        Title::reset();
        RandomSeed(1215);
        InitStarTables();
        Game::players[0] = Player{};
        InitStarDrift();
        BuildMenuButtons();
        Game::phase = Game::Phase::Title;
        Game::now = 500000;
        Game::mouseActive = false;
        Platform::useRenderer(drawOn);
    }
    void TearDown() override {
        Platform::useRenderer(nullptr);
        Graphic::useRenderer(screen.renderer);
        Layers::setQueueWatch(nullptr);
        DiscardLayers(true);
        for (int i = 0; i < kPictureCount; ++i) *kPictures[i].slot = old[i];
        for (MenuButton& b : menuButtons) b = MenuButton{};
        Title::reset();
        DialogResetAll();
        DrawStars = DrawStarsSprites;
        Game::players[0] = Player{};
        Game::phase = 0;
        Game::now = 0;
        Game::mouseActive = false;
        Game::mouseX = Game::mouseY = 0;
        Game::screen = nullptr;
        Settings::setDefaults();
    }
    // Title frames that draw nothing, so the intro passes quickly.
    void runUnseen(int frames) {
        Graphic::useRenderer(nullptr);
        Platform::useRenderer(nullptr);
        for (int i = 0; i < frames; ++i) frame();
        Graphic::useRenderer(drawOn);
        Platform::useRenderer(drawOn);
    }
    void frame() {
        Game::now += 17;
        UpdateStarfield();
        ScreenTitle();
        FlushAllLayers();
    }
    // The title from its start again, the generator as it was at start (a
    // seed leaves part of it as it was).
    void restartSeeded(const uint32_t* start) {
        // The fireworks of the last run burn out unseen.
        for (int i = 0; i < 400 && Effects::titleExtra(); ++i) DrawTitleExtra();
        DiscardLayers(true);
        Title::reset();
        RandomSetState(start);
        InitStarTables();
        Game::players[0] = Player{};
        InitStarDrift();
        Stars::backgroundScroll = 0;
        Game::now = 500000;
    }
    void capture(const char* name) {
        SDL_SetRenderDrawColor(drawOn, 0, 0, 0, 255);
        SDL_RenderClear(drawOn);
        frame();
        SDL_FlushRenderer(drawOn);
        const char* dir = std::getenv("KORVANTH_TEST_CAPTURES");
        if (!dir) return;
        SDL_Surface* read = SDL_RenderReadPixels(drawOn, nullptr);
        if (read) SDL_SaveBMP(read, (std::string(dir) + "/" + name).c_str());
        SDL_DestroySurface(read);
    }
    // What the title's renderer shows, four bytes a pixel (RGBA), row after
    // row, shownW x shownH of them.
    int shownW = 0, shownH = 0;
    std::vector<uint8_t> shownRgba() {
        SDL_Surface* read = SDL_RenderReadPixels(drawOn, nullptr);
        SDL_Surface* rgba = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32) : nullptr;
        SDL_DestroySurface(read);
        std::vector<uint8_t> out;
        shownW = shownH = 0;
        if (!rgba) return out;
        shownW = rgba->w;
        shownH = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row =
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            out.insert(out.end(), row, row + size_t(rgba->w) * 4);
        }
        SDL_DestroySurface(rgba);
        return out;
    }
    // The title put together against the same draws at full size, at rest
    // and while the sweep crosses: blocks of the frame are compared, since
    // the coarse grids soften the light.
    void expectShortcutsShowWhatFullSizeShows(const std::string& tag = "",
                                              double bound = kWorstBlock) {
        constexpr int kBlock = 40;
        uint32_t start[5];
        RandomGetState(start);
        // At rest, while the sweep crosses, and with fireworks flying about
        // the emblem, which stays above them (each in a flare the install
        // has here).
        struct Case {
            int sweepFrames;
            bool fireworks;
            const char* name;
        };
        const Case cases[] = {{0, false, "_rest"},
                              {12, false, "_sweep12"},
                              {30, false, "_sweep30"},
                              {0, true, "_fireworks"}};
        auto drawn = [&](bool composed, const Case& c) {
            restartSeeded(start);
            ComposedTitle::enabled = composed;
            runUnseen(300);
            if (c.sweepFrames > 0) {
                RestartTitleSweep();
                runUnseen(c.sweepFrames);
            }
            Graphic* flares[std::size(Gfx::flare)];
            std::copy(std::begin(Gfx::flare), std::end(Gfx::flare), flares);
            if (c.fireworks) {
                for (Graphic*& g : Gfx::flare)
                    if (!g) g = flares[5];
                for (int k = 0; k < 4; ++k) SpawnFireworks();
                runUnseen(10);
            }
            const std::string renderer = SDL_GetRendererName(drawOn);
            capture((renderer + tag + c.name +
                     (composed ? "_title_composed.bmp" : "_title_full_size.bmp"))
                        .c_str());
            std::copy(flares, flares + std::size(flares), Gfx::flare);
            EXPECT_EQ(ComposedTitle::composed(), composed);
            return shownRgba();
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<uint8_t> small = drawn(true, c);
            ComposedTitle::enabled = true;
            const std::vector<uint8_t> full = drawn(false, c);
            const int w = shownW, h = shownH;
            ASSERT_GE(w, 800);
            ASSERT_EQ(small.size(), size_t(w) * size_t(h) * 4);
            ASSERT_EQ(full.size(), small.size());
            double worst = 0;
            int worstX = 0, worstY = 0;
            for (int by = 0; by + kBlock <= h; by += kBlock)
                for (int bx = 0; bx + kBlock <= w; bx += kBlock)
                    for (int ch = 0; ch < 3; ++ch) {
                        long a = 0, b = 0;
                        for (int y = by; y < by + kBlock; ++y)
                            for (int x = bx; x < bx + kBlock; ++x) {
                                a += small[size_t(y * w + x) * 4 + size_t(ch)];
                                b += full[size_t(y * w + x) * 4 + size_t(ch)];
                            }
                        const double off = std::abs(double(a - b)) / (kBlock * kBlock);
                        if (off > worst) worst = off, worstX = bx, worstY = by;
                    }
            EXPECT_LT(worst, bound) << "the block at " << worstX << ", " << worstY;
        }
    }
    void expectOnlyTheHintsAndBarQueued();
    int brightIn(int x1, int y1, int x2, int y2, int step = 2) {
        int n = 0;
        for (int y = y1; y < y2; y += step)
            for (int x = x1; x < x2; x += step) {
                const std::vector<int> p = screen.pixel(x, y);
                n += p[0] + p[1] + p[2] > 300;
            }
        return n;
    }
};

TEST_F(TitleCapture, AfterTheIntroTheEmblemGlowsUnderTheLogoAndTheBarRests) {
    runUnseen(300);
    ASSERT_TRUE(Title::idle());
    ASSERT_EQ(Title::logoOffset(), 0);
    capture("title_after_intro.bmp");
    // The logo fills its strip at the top; above it the sky is dark.
    EXPECT_GT(brightIn(60, 60, 740, 150), 400);
    EXPECT_LT(brightIn(60, 5, 740, 40), 40);
    // The emblem: the red bird's wings either side of the white fighter.
    for (int x : {290, 510}) {
        const std::vector<int> wing = screen.pixel(x, 280);
        EXPECT_GT(wing[0], wing[1] + 60) << "wing at x " << x;
    }
    EXPECT_GT(brightIn(385, 300, 415, 380), 20);
    // The glow reddens the sky around the emblem.
    const std::vector<int> halo = screen.pixel(400, 560);
    EXPECT_GT(halo[0], halo[2] + 20);
    // No bar while the mouse rests.
    EXPECT_EQ(brightIn(0, 584, 800, 596), 0);
    // The glows and the resting swords are drawn aside first: the drawing
    // goes back to the frame, at the frame's own scale.
    EXPECT_EQ(SDL_GetRenderTarget(screen.renderer), nullptr);
    float scaleX = 0, scaleY = 0;
    SDL_GetRenderScale(screen.renderer, &scaleX, &scaleY);
    EXPECT_EQ(scaleX, 1.0f);
    EXPECT_EQ(scaleY, 1.0f);
}

std::vector<Layers::Queued> gQueued;
void watchQueue(const Layers::Queued& q) { gQueued.push_back(q); }

// Once the emblem rests, the light, the logo, its glow and the emblem go
// into the frame's picture: none of them is queued or drawn on its own, each
// of which would cost such a renderer what its box covers. Without a
// renderer nothing can be put together: each is drawn as the title asks,
// the swords turned.
void TitleCapture::expectOnlyTheHintsAndBarQueued() {
    runUnseen(300);
    ASSERT_TRUE(Title::idle());
    const Graphic* own[] = {Gfx::newlogo3,
                            Gfx::newlogo3GlowDranvik,
                            Gfx::korvanthLogoSword,
                            Gfx::korvanthLogoSwordGlow,
                            Gfx::korvanthLogoBird,
                            Gfx::korvanthLogoFighter,
                            Gfx::korvanthLogoFightershadow,
                            Gfx::korvanthLogoBirdFlare,
                            Gfx::flareStreak,
                            Gfx::flareAtmos,
                            Gfx::flare[10]};
    auto frameSeen = [&](int& drawn, int& turned) {
        gQueued.clear();
        Layers::setQueueWatch(watchQueue);
        GraphicsFixture::Recorder recorder;
        frame();
        Layers::setQueueWatch(nullptr);
        drawn = turned = 0;
        for (const Layers::Queued& q : gQueued) {
            drawn += std::count(std::begin(own), std::end(own), q.g) > 0;
            turned += q.g == Gfx::korvanthLogoSword && q.degrees != 0;
        }
        for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls())
            drawn += std::count(std::begin(own), std::end(own), c.g) > 0;
    };
    int drawn = 0, turned = 0;
    frameSeen(drawn, turned);
    EXPECT_TRUE(ComposedTitle::composed());
    EXPECT_EQ(drawn, 0);
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    frameSeen(drawn, turned);
    Graphic::useRenderer(drawOn);
    Platform::useRenderer(drawOn);
    EXPECT_FALSE(ComposedTitle::composed());
    EXPECT_GT(drawn, 8 + 10);  // the emblem's eight parts, the logo, its glow and the light
    EXPECT_EQ(turned, 2);
}

TEST_F(TitleCapture, OnceTheEmblemRestsOnlyThePicturePutTogetherIsDrawn) {
    expectOnlyTheHintsAndBarQueued();
}

// Not put together, the light is the title's own draws, at full size onto
// the frame: the sweep's three flares, the five idle flares,
// the bird's glow and each spark, at the sizes and angles the title gives.
TEST_F(TitleCapture, WithoutTheSoftwareShortcutsTheLightIsDrawnAtFullSizeOntoTheFrame) {
    runUnseen(300);
    RestartTitleSweep();
    runUnseen(20);  // the sweep well under way
    ASSERT_TRUE(Title::sweeping());
    ComposedTitle::enabled = false;
    const float angle = sweepAngle[0];
    GraphicsFixture::Recorder recorder;
    frame();
    EXPECT_FALSE(ComposedTitle::composed());
    auto drawsOf = [&](const Graphic* g) {
        std::vector<Layers::DrawCall> out;
        for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls())
            if (c.g == g) out.push_back(c);
        return out;
    };
    const std::vector<Layers::DrawCall> big = drawsOf(Gfx::flare[5]);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_EQ(big[0].dx2 - big[0].dx1, 800);  // half size 400
    EXPECT_EQ(big[0].degrees, angle);
    const std::vector<Layers::DrawCall> wide = drawsOf(Gfx::flare[8]);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[0].dx2 - wide[0].dx1, 1120);
    EXPECT_EQ(wide[1].dx2 - wide[1].dx1, 1440);
    // The idle flares at gFlareSize 300.
    const std::vector<Layers::DrawCall> atmos = drawsOf(Gfx::flareAtmos);
    ASSERT_EQ(atmos.size(), 1u);
    EXPECT_EQ(atmos[0].dx1, 80);
    EXPECT_EQ(atmos[0].dx2, 720);
    const std::vector<Layers::DrawCall> glow = drawsOf(Gfx::korvanthLogoBirdFlare);
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_EQ(glow[0].dx1, 170);
    EXPECT_EQ(glow[0].dy2, 585);
    EXPECT_GT(drawsOf(Gfx::flareStreak).size(), 10u);
    for (const Layers::DrawCall& c : drawsOf(Gfx::flareStreak)) EXPECT_NE(c.degrees, 0);
    for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls()) EXPECT_NE(c.g, nullptr);
}

// On the software renderer the frame put together shows what the same
// draws at full size show.
TEST_F(TitleCapture, TheComposedFrameShowsWhatTheFullSizeDrawsShow) {
    expectShortcutsShowWhatFullSizeShows();
}

// The loops that put the frame together, on pixels worked out by hand (ARGB,
// premultiplied): a clear pixel leaves what is under it, an opaque one hides
// it, a half-covering one keeps half of it, added light saturates, and the
// light's smooth stretch takes its texels in 256ths and drops what is two
// levels at most.
TEST(ComposeRows, LayOverAddAndStretchAsTheRenderersBlendsDo) {
    struct Case {
        const char* name;
        uint32_t from, to;
        uint8_t a;
        uint32_t over, added;
    };
    const Case cases[] = {
        {"clear over anything", 0x00000000, 0xFF102030, 255, 0xFF102030, 0xFF102030},
        {"opaque hides", 0xFF405060, 0xFF102030, 255, 0xFF405060, 0xFF507090},
        {"half keeps half", 0x80402010, 0x00804020, 255, 0x80804020, 0x00C06030},
        {"faded to half", 0xFF804020, 0xFF000000, 128, 0xFF402010, 0xFF402010},
        {"light saturates", 0x00F0F0F0, 0x00202020, 255, 0x00FFFFFF, 0x00FFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t over = c.to, added = c.to;
        ComposeRows::over(&c.from, &over, 1, c.a);
        ComposeRows::add(&c.from, &added, 1, c.a);
        EXPECT_EQ(over, c.over);
        EXPECT_EQ(added, c.added);
    }
    // Four pixels at once as one at a time.
    const uint32_t from[5] = {0x80402010, 0xFF405060, 0, 0x00F0F0F0, 0x40102030};
    uint32_t many[5] = {0x00804020, 0xFF102030, 0xFF102030, 0x00202020, 0xFF808080};
    for (int i = 0; i < 5; ++i) {
        uint32_t one = many[i];
        ComposeRows::over(&from[i], &one, 1, 200);
        uint32_t all[5];
        std::copy(many, many + 5, all);
        ComposeRows::over(from, all, 5, 200);
        EXPECT_EQ(all[i], one) << i;
    }
    const uint64_t texels[3] = {ComposeRows::spread(0x00000000), ComposeRows::spread(0x00C86404),
                                ComposeRows::spread(0x00C86404)};
    const int at[4] = {0, 0, 0, 1};
    const uint32_t weight[4] = {0, 64, 128, 0};
    uint32_t row[4] = {1, 1, 1, 1};
    ComposeRows::stretch(texels, at, weight, row, 4);
    EXPECT_EQ(row[0], 0u);           // black
    EXPECT_EQ(row[1], 0x00321901u);  // a quarter of the way: 50, 25, 1
    EXPECT_EQ(row[2], 0x00643202u);  // half: 100, 50, 2
    EXPECT_EQ(row[3], 0x00C86404u);  // the second texel
    // Between two stretched rows, five pixels so that the wide loop and the
    // one after it both run; the faint ones drop out.
    const uint32_t top[5] = {0, 0x00C86404, 0x00C86404, 0x00030303, 0x00020202};
    const uint32_t bottom[5] = {0x00C86404, 0, 0x00C86404, 0x00030303, 0x00020202};
    uint32_t mid[5] = {1, 1, 1, 1, 1};
    ComposeRows::between(top, bottom, 64, mid, 5);
    const uint32_t quarter[5] = {0x00321901, 0x00964B03, 0x00C86404, 0x00030303, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mid[i], quarter[i]) << i;
    // Added, onto pixels with alpha that it takes past 255.
    uint32_t onto[5];
    std::fill(onto, onto + 5, 0x80F01010u);
    ComposeRows::between(top, bottom, 128, onto, 5, true);
    const uint32_t added[5] = {0x80FF4212, 0x80FF4212, 0x80FF7414, 0x80F31313, 0x80F01010};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(onto[i], added[i]) << i;
    // A picture of 2 x 2 texels, one lit, padded with its edges, smoothed
    // half way across from the lit one and added to sums that saturate;
    // past the lit one's reach nothing is added.
    const uint64_t lit = ComposeRows::spread(0x00006464 | 0xC8u << 16), none = 0;
    const uint64_t padded[16] = {lit,  lit,  none, none, lit,  lit,  none, none,
                                 none, none, none, none, none, none, none, none};
    const uint16_t full[4] = {65535, 65535, 65535, 0};
    uint16_t sums[12] = {65500, 0, 0, 0, 1, 2, 3, 4, 7, 7, 7, 7};
    ComposeRows::addSmoothed(padded, 2, 0x18000, 0x10000, 0, 0, 0x28000, 0x28000, full, sums, 2);
    ComposeRows::addSmoothed(padded, 2, 0x28000, 0x20000, 0, 0, 0x28000, 0x28000, full, sums + 8,
                             1);
    const uint16_t summed[12] = {65535, 50, 100, 0, 51, 52, 103, 4, 7, 7, 7, 7};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(sums[i], summed[i]) << i;
}

// The title on a renderer of a hidden window, which the game's window sizes
// and a resize can be tried on: OpenGL where this machine offers it (where
// no graphics chip is at hand, Mesa's OpenGL draws on the processor and
// costs what each draw covers, much as SDL's software renderer does), and
// SDL's software renderer.
struct TitleOnWindow : TitleCapture {
    const char* driver = "software";
    int windowW = 800, windowH = 600;
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* shown = nullptr;
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // A window loads Mesa's driver (for the software renderer too, the
        // video driver brings up EGL), which keeps blocks it never frees, and
        // SDL unloads it before the leak check runs, which can then no longer
        // tell them from ours. Without the leak check the rest of the
        // sanitizer still watches the title at each size.
        const char* options = std::getenv("ASAN_OPTIONS");
        if (!options || !std::strstr(options, "detect_leaks=0"))
            GTEST_SKIP()
                << "the graphics driver's own leaks cannot be told apart under the leak check";
#endif
        const bool gl = std::string(driver) == "opengl";
        video = SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = video ? SDL_CreateWindow("title", windowW, windowH,
                                          SDL_WINDOW_HIDDEN | (gl ? SDL_WINDOW_OPENGL : 0))
                       : nullptr;
        shown = window ? SDL_CreateRenderer(window, driver) : nullptr;
        if (!shown) GTEST_SKIP() << "no " << driver << " renderer here: " << SDL_GetError();
        drawOn = shown;
        TitleCapture::SetUp();
    }
    void TearDown() override {
        if (shown) TitleCapture::TearDown();
        // The pictures' textures go before their renderer.
        for (Graphic& g : pictures) g.release();
        Graphic::useRenderer(screen.renderer);
        if (shown) SDL_DestroyRenderer(shown);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        shown = nullptr;
        window = nullptr;
        video = false;
    }
    // The game's window sizes and two resizes, letterboxed as the game shows
    // its 800 x 600: each put together shows what the draws at full size show.
    void expectEachWindowSizeShowsWhatFullSizeShows() {
        struct Size {
            int w, h;
            const char* tag;
            double softwareBound = kWorstBlock;
        };
        // SDL's software renderer draws the turned light scaled by a
        // fraction in blocks of whole px, which the smooth stretch leaves out.
        constexpr double kBlocky = 30;
        const Size sizes[] = {
            {800, 600, "_800x600"},
            {960, 720, "_960x720", kBlocky},
            {1024, 768, "_1024x768", kBlocky},
            {1200, 900, "_1200x900", kBlocky},
            {1000, 600, "_1000x600"},         // bars left and right, at the frame's own scale
            {900, 700, "_900x700", kBlocky},  // bars above and below, on half a pixel
        };
        for (const Size& size : sizes) {
            SCOPED_TRACE(size.tag);
            // A window made at the size: some drivers keep a hidden window's
            // drawing surface at the size it was made.
            TearDown();
            windowW = size.w;
            windowH = size.h;
            SetUp();
            if (!shown) return;
            int w = 0, h = 0;
            SDL_GetRenderOutputSize(shown, &w, &h);
            ASSERT_EQ(w, size.w);
            ASSERT_EQ(h, size.h);
            SDL_SetRenderLogicalPresentation(shown, 800, 600, SDL_LOGICAL_PRESENTATION_LETTERBOX);
            expectShortcutsShowWhatFullSizeShows(
                size.tag, std::string(driver) == "software" ? size.softwareBound : kWorstBlock);
        }
    }
};

struct TitleOnOpenGl : TitleOnWindow {
    TitleOnOpenGl() { driver = "opengl"; }
};
struct TitleOnSoftwareWindow : TitleOnWindow {};

// The title drawn as it asks costs such a renderer several screens of turned
// pictures a frame; put together it costs about one.
TEST_F(TitleOnOpenGl, TheComposedFrameShowsWhatTheFullSizeDrawsShow) {
    runUnseen(300);
    ASSERT_TRUE(Title::idle());
    capture("opengl_title_after_intro.bmp");
    EXPECT_TRUE(ComposedTitle::composed());
    // The drawing goes back to the frame, at the frame's own scale.
    EXPECT_EQ(SDL_GetRenderTarget(shown), nullptr);
    float scaleX = 0, scaleY = 0;
    SDL_GetRenderScale(shown, &scaleX, &scaleY);
    EXPECT_EQ(scaleX, 1.0f);
    EXPECT_EQ(scaleY, 1.0f);
    expectShortcutsShowWhatFullSizeShows();
}

TEST_F(TitleOnOpenGl, AtEachWindowSizeTheComposedFrameShowsWhatTheFullSizeDrawsShow) {
    expectEachWindowSizeShowsWhatFullSizeShows();
}

TEST_F(TitleOnSoftwareWindow, AtEachWindowSizeTheComposedFrameShowsWhatTheFullSizeDrawsShow) {
    expectEachWindowSizeShowsWhatFullSizeShows();
}

TEST_F(TitleOnOpenGl, OnceTheEmblemRestsOnlyThePicturePutTogetherIsDrawn) {
    expectOnlyTheHintsAndBarQueued();
}

TEST_F(TitleCapture, TheStartSubmenuOpensAboveTheBarUnderThePointer) {
    runUnseen(300);
    Game::mouseActive = true;
    Game::mouseX = 20;
    Game::mouseY = 590;
    frame();  // START opens its submenu ...
    Game::mouseY = 497;
    capture("title_submenu.bmp");                 // ... which stays open on DEMO GAME
    EXPECT_GT(brightIn(0, 584, 630, 596), 100);   // the bar
    EXPECT_GT(brightIn(0, 464, 100, 580), 100);   // the entries above START
    EXPECT_LT(brightIn(640, 470, 740, 575), 10);  // none above USER MANUAL
    // The highlighted entry is drawn from the lighter row of the sheet.
    const std::vector<int> lit = screen.pixel(4, 499), plain = screen.pixel(4, 484);
    EXPECT_NE(lit, plain);
}

}  // namespace
