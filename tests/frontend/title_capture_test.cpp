// Offscreen pictures of the title drawn with the generated install's
// pictures: once the emblem intro is over, and with the START submenu open
// under the pointer. Set KORVANTH_TEST_CAPTURES to a folder to keep them.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game/game.h"
#include "flow/game_phases.h"
#include "dialog/dialogs.h"
#include "frontend/menu_buttons.h"
#include "frontend/software_title.h"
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
        ASSERT_TRUE(pack.open(std::string(KORVANTH_GAMEDATA) + "/data/korvanth.pac"));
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
        DrawStars = drawStarsSprites;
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
    // What the title's renderer shows, four bytes a pixel (RGBA), row after row.
    std::vector<uint8_t> shownRgba() const {
        SDL_Surface* read = SDL_RenderReadPixels(drawOn, nullptr);
        SDL_Surface* rgba = read ? SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32) : nullptr;
        SDL_DestroySurface(read);
        std::vector<uint8_t> out;
        if (!rgba) return out;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row =
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            out.insert(out.end(), row, row + size_t(rgba->w) * 4);
        }
        SDL_DestroySurface(rgba);
        return out;
    }
    // The title through its small targets and kept pictures against the
    // same draws at full size, at rest and while the sweep crosses: blocks
    // of the frame are compared, since the small targets soften the light.
    void expectShortcutsShowWhatFullSizeShows() {
        constexpr int kBlock = 40;
        uint32_t start[5];
        RandomGetState(start);
        auto drawn = [&](bool shortcuts, int sweepFrames) {
            restartSeeded(start);
            SoftwareTitle::enabled = shortcuts;
            runUnseen(300);
            if (sweepFrames > 0) {
                RestartTitleSweep();
                runUnseen(sweepFrames);
            }
            const std::string renderer = SDL_GetRendererName(drawOn);
            capture((renderer + (shortcuts ? "_title_small_light.bmp" : "_title_full_size.bmp"))
                        .c_str());
            EXPECT_EQ(SoftwareTitle::lightWasSmall(), shortcuts);
            return shownRgba();
        };
        for (int sweep : {0, 12, 30}) {
            SCOPED_TRACE(sweep);
            const std::vector<uint8_t> small = drawn(true, sweep);
            const std::vector<uint8_t> full = drawn(false, sweep);
            ASSERT_EQ(small.size(), size_t(800 * 600 * 4));
            ASSERT_EQ(full.size(), small.size());
            double worst = 0;
            for (int by = 0; by + kBlock <= 600; by += kBlock)
                for (int bx = 0; bx + kBlock <= 800; bx += kBlock)
                    for (int ch = 0; ch < 3; ++ch) {
                        long a = 0, b = 0;
                        for (int y = by; y < by + kBlock; ++y)
                            for (int x = bx; x < bx + kBlock; ++x) {
                                a += small[size_t(y * 800 + x) * 4 + size_t(ch)];
                                b += full[size_t(y * 800 + x) * 4 + size_t(ch)];
                            }
                        worst = std::max(worst, std::abs(double(a - b)) / (kBlock * kBlock));
                    }
            EXPECT_LT(worst, kWorstBlock);
        }
    }
    void expectRestingEmblemKept(bool fadedInPicture);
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

// The pixels the entries' boxes cover.
double covered(const std::vector<Layers::Queued>& entries) {
    double sum = 0;
    for (const Layers::Queued& q : entries) sum += std::fabs((q.x2 - q.x1) * (q.y2 - q.y1));
    return sum;
}

// The resting emblem goes upright from pictures kept of its parts, each
// only its lit part: on any renderer a draw costs what it covers, and the
// turned parts' boxes are mostly clear. fadedInPicture: the glows' pulse is
// in a faded copy (the software renderer) rather than in the draw, and the
// parts need not land on whole px.
void TitleCapture::expectRestingEmblemKept(bool fadedInPicture) {
    runUnseen(300);
    Layers::setQueueWatch(watchQueue);
    auto emblem = [&] {
        gQueued.clear();
        frame();
        std::vector<Layers::Queued> out;
        for (const Layers::Queued& q : gQueued)
            if (q.layer == Layers::LayerId::Rotated) out.push_back(q);
        return out;
    };
    const Graphic* originals[] = {Gfx::korvanthLogoSword, Gfx::korvanthLogoSwordGlow,
                                  Gfx::korvanthLogoBird, Gfx::korvanthLogoFighter,
                                  Gfx::korvanthLogoFightershadow};
    const std::vector<Layers::Queued> kept = emblem();
    ASSERT_EQ(kept.size(), 8u);  // two swords with their glows, the bird, two shadows, the fighter
    for (size_t i = 0; i < kept.size(); ++i) {
        const Layers::Queued& q = kept[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(q.degrees, 0);
        EXPECT_EQ(std::count(std::begin(originals), std::end(originals), q.g), 0);
        EXPECT_EQ(q.r + q.gr + q.b, 3 * 255);  // the tint is in the picture
        if (fadedInPicture) {
            EXPECT_EQ(q.a, 255);
        } else {
            // Elsewhere each lands on whole px, where it is drawn texel for pixel.
            EXPECT_EQ(q.x1, std::floor(q.x1));
            EXPECT_EQ(q.y1, std::floor(q.y1));
        }
    }
    // The next frame draws the same pictures, made once, the glows at
    // their new pulse.
    std::vector<SDL_Texture*> textures;
    for (const Layers::Queued& q : kept) textures.push_back(q.g->texture);
    const std::vector<Layers::Queued> next = emblem();
    ASSERT_EQ(next.size(), kept.size());
    for (size_t i = 0; i < next.size(); ++i) {
        SCOPED_TRACE(i);
        if (fadedInPicture && (i == 0 || i == 2)) continue;  // faded afresh
        EXPECT_EQ(next[i].g->texture, textures[i]);
    }
    // Without a renderer nothing can be kept: the parts go as they are, the
    // swords turned.
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    const std::vector<Layers::Queued> plain = emblem();
    Graphic::useRenderer(drawOn);
    Platform::useRenderer(drawOn);
    Layers::setQueueWatch(nullptr);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(plain[1].g, Gfx::korvanthLogoSword);
    EXPECT_NE(plain[1].degrees, 0);
    for (const Layers::Queued& q : plain)
        EXPECT_EQ(std::count(std::begin(originals), std::end(originals), q.g), 1);
    // Elsewhere the draw fades as the part asks (the shadows); the glows pulse.
    for (size_t i : {1, 3, 4, 5, 6, 7})
        if (!fadedInPicture) {
            EXPECT_EQ(kept[i].a, plain[i].a) << i;
        }
    EXPECT_LT(covered(kept), covered(plain));
}

TEST_F(TitleCapture, TheRestingEmblemIsQueuedUprightFromPicturesKeptForTheRenderer) {
    expectRestingEmblemKept(true);
}

// A streak spark keeps its size, turn and tint for its life: it is drawn
// upright from a picture turned and tinted once, faded as it flies.
TEST_F(TitleCapture, StreakSparksAreFadedCopiesOfPicturesTurnedOnce) {
    runUnseen(300);
    ASSERT_GT(Title::liveSparks(), 10);
    GraphicsFixture::Recorder recorder;
    // The idle flares, turned, are kept too, opaque: no spark is.
    auto opaque = [](const Graphic* g) {
        return !SDL_ISPIXELFORMAT_ALPHA(SDL_PixelFormat(Graphic::textureFormat(g->texture)));
    };
    auto sparkDraws = [&] {
        std::vector<Layers::DrawCall> out;
        for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls())
            if (c.kind == Layers::DrawCall::Stretch && c.g &&
                c.g->alphaMode == Gfx::flareStreak->alphaMode &&
                c.dx2 - c.dx1 == float(c.g->width) && c.g != Gfx::korvanthLogoBirdFlare &&
                !opaque(c.g))
                out.push_back(c);
        GraphicsFixture::Recorder::calls().clear();
        return out;
    };
    std::vector<std::pair<const Graphic*, SDL_Texture*>> seen;
    int faded = 0, remade = 0;
    for (int i = 0; i < 10; ++i) {
        frame();
        for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls()) {
            EXPECT_NE(c.g, Gfx::flareStreak);
            if (c.g == Gfx::flareStreak) break;
        }
        for (const Layers::DrawCall& c : sparkDraws()) {
            EXPECT_EQ(c.degrees, 0);
            faded += c.alpha < 1.0f;
            for (auto [g, texture] : seen) remade += g == c.g && texture != c.g->texture;
            seen.push_back({c.g, c.g->texture});
        }
    }
    EXPECT_GT(faded, 100);
    EXPECT_LT(remade, 10);  // only a spark that ends and starts anew is made again
    // Without a renderer nothing can be kept: each spark is the streak turned.
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    frame();
    int turned = 0;
    for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls())
        turned += c.g == Gfx::flareStreak && c.degrees != 0;
    Graphic::useRenderer(screen.renderer);
    Platform::useRenderer(screen.renderer);
    EXPECT_GT(turned, 10);
}

// Drawn as on any other renderer, the light is the Part's own draws, at
// full size onto the frame: the sweep's three flares, the five idle flares,
// the bird's glow and each spark, at the sizes and angles the title gives.
TEST_F(TitleCapture, WithoutTheSoftwareShortcutsTheLightIsDrawnAtFullSizeOntoTheFrame) {
    runUnseen(300);
    RestartTitleSweep();
    runUnseen(20);  // the sweep well under way
    ASSERT_TRUE(Title::sweeping());
    SoftwareTitle::enabled = false;
    const float angle = sweepAngle[0];
    GraphicsFixture::Recorder recorder;
    frame();
    EXPECT_FALSE(SoftwareTitle::lightWasSmall());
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

// On the software renderer the light goes through its small targets and the
// resting emblem through its kept pictures: the frame shows what the same
// draws at full size show.
TEST_F(TitleCapture, TheSoftwareShortcutsShowWhatTheFullSizeDrawsShow) {
    expectShortcutsShowWhatFullSizeShows();
}

// On the software renderer the light's small target is stretched and added
// to the frame by hand, only where it is lit: the frame shows what the
// renderer's own smooth stretch of the same target, added whole, shows,
// within a step of rounding, on a frame with alpha and on one without. The
// light is a hard-edged square and a white bar across the frame, so that
// the stretch's smoothing reaches from what is lit into dark rows and
// columns, and adds past 255.
TEST(SoftwareLight, AddedByHandShowsWhatTheRenderersStretchShows) {
    const std::vector<uint8_t> orange = GraphicsFixture::solid(8, 8, 255, 128, 0, 255);
    const std::vector<uint8_t> white = GraphicsFixture::solid(8, 8, 255, 255, 255, 255);
    for (SDL_PixelFormat format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        GraphicsFixture::Screen screen(format);
        Graphic square, bar;  // after the screen: their textures go first
        ASSERT_TRUE(square.loadPixels(orange.data(), 8, 8));
        ASSERT_TRUE(bar.loadPixels(white.data(), 8, 8));
        square.setAlphaMode(Graphic::AlphaMode::Additive);
        bar.setAlphaMode(Graphic::AlphaMode::Additive);
        SDL_Renderer* r = screen.renderer;
        auto background = [&] {
            screen.clear(40, 90, 140, 200);
            SDL_SetRenderDrawColor(r, 200, 30, 60, 255);
            const SDL_FRect band{0, 250, 800, 120};
            SDL_RenderFillRect(r, &band);
        };
        auto light = [&] {
            DrawGraphicTinted(&square, 170, 125, 630, 585, 255, 255, 255, 255, 0);
            DrawGraphicTinted(&bar, 0, 293, 800, 311, 255, 255, 255, 160, 0);
        };
        auto bytes = [&] {
            SDL_Surface* read = SDL_RenderReadPixels(r, nullptr);
            const auto* p = static_cast<const uint8_t*>(read->pixels);
            std::vector<uint8_t> out(p, p + size_t(read->pitch) * size_t(read->h));
            SDL_DestroySurface(read);
            return out;
        };
        background();
        SoftwareTitle::beginLight();
        light();
        SoftwareTitle::endLight();
        EXPECT_TRUE(SoftwareTitle::lightWasAddedByHand());
        const std::vector<uint8_t> byHand = bytes();

        background();
        SDL_Texture* target =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET, 200, 150);
        ASSERT_NE(target, nullptr);
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderScale(r, 0.25f, 0.25f);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        light();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderScale(r, 1, 1);
        SDL_SetTextureScaleMode(target, SDL_SCALEMODE_LINEAR);
        SDL_SetTextureBlendMode(target, SDL_BLENDMODE_ADD);
        SDL_RenderTexture(r, target, nullptr, nullptr);
        SDL_DestroyTexture(target);
        const std::vector<uint8_t> byRenderer = bytes();

        ASSERT_EQ(byHand.size(), byRenderer.size());
        int worst = 0;
        size_t lit = 0;
        for (size_t i = 0; i < byHand.size(); ++i) {
            worst = std::max(worst, std::abs(int(byHand[i]) - int(byRenderer[i])));
            lit += byRenderer[i] == 255;
        }
        EXPECT_LE(worst, 2);
        EXPECT_GT(lit, 100000u);  // the light reached the frame
    }
    SoftwareTitle::reset();
}

// On the software renderer the logo's glow, kept without alpha, is added to
// the frame by hand where the sprite layer draws it: the frame shows what
// the renderer's own add of the same kept picture shows, on a frame with
// alpha and on one without, the glow partly above the frame, dimmed by its
// pulse and reddened, over a background it adds past 255 in places.
TEST(SoftwareLight, TheLogoGlowAddedByHandShowsWhatTheRenderersAddShows) {
    // Lit in a soft round patch and a bar, clear along the edges.
    std::vector<uint8_t> glowPixels(64 * 32 * 4, 0);
    for (int y = 4; y < 28; ++y)
        for (int x = 6; x < 58; ++x) {
            uint8_t* p = &glowPixels[size_t(y * 64 + x) * 4];
            const int dx = x - 32, dy = y - 16;
            p[0] = 255, p[1] = 200, p[2] = 120;
            p[3] = uint8_t(std::clamp(255 - (dx * dx + 4 * dy * dy) / 3, y == 16 ? 180 : 0, 255));
        }
    for (SDL_PixelFormat format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_XRGB8888}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        GraphicsFixture::Screen screen(format);
        Graphic glow;  // after the screen: its texture goes first
        ASSERT_TRUE(glow.loadPixels(glowPixels.data(), 64, 32));
        glow.setAlphaMode(Graphic::AlphaMode::Additive);
        SDL_Renderer* r = screen.renderer;
        auto bytes = [&] {
            SDL_Surface* read = SDL_RenderReadPixels(r, nullptr);
            const auto* p = static_cast<const uint8_t*>(read->pixels);
            std::vector<uint8_t> out(p, p + size_t(read->pitch) * size_t(read->h));
            SDL_DestroySurface(read);
            return out;
        };
        auto background = [&] {
            screen.clear(40, 90, 140, 200);
            SDL_SetRenderDrawColor(r, 230, 30, 60, 255);
            const SDL_FRect band{0, 100, 800, 90};
            SDL_RenderFillRect(r, &band);
        };
        auto leftToTheRenderer = [](const Layers::Queued& q) { q.g->drawnByHand = nullptr; };
        auto drawn = [&](bool byHand) {
            background();
            // The renderer's own add: the same kept picture, queued the same, left to it.
            if (!byHand) Layers::setQueueWatch(leftToTheRenderer);
            SoftwareTitle::queueLogoGlow(&glow, 0, -45, 800, 355, 200, 170);
            Layers::setQueueWatch(nullptr);
            FlushAllLayers();
            EXPECT_EQ(SoftwareTitle::logoGlowWasAddedByHand(), byHand);
            return bytes();
        };
        const std::vector<uint8_t> byHand = drawn(true), byRenderer = drawn(false);
        background();
        const std::vector<uint8_t> under = bytes();
        ASSERT_EQ(byHand.size(), byRenderer.size());
        int worst = 0;
        size_t lit = 0, held = 0;
        for (size_t i = 0; i < byHand.size(); ++i) {
            worst = std::max(worst, std::abs(int(byHand[i]) - int(byRenderer[i])));
            lit += byRenderer[i] != under[i];
            held += byRenderer[i] == 255 && under[i] != 255;
        }
        EXPECT_LE(worst, 1);
        EXPECT_GT(lit, 100000u);  // the glow reached the frame
        EXPECT_GT(held, 1000u);   // and added past 255
    }
    SoftwareTitle::reset();
}

// The title on an OpenGL renderer of a hidden offscreen window, where this
// machine offers one: where no graphics chip is at hand, Mesa's OpenGL
// draws on the processor and costs what each draw covers, much as SDL's
// software renderer does.
struct TitleOnOpenGl : TitleCapture {
    bool video = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* gl = nullptr;
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's driver keeps blocks it never frees, and SDL unloads it before
        // the leak check runs, which can then no longer tell them from ours.
        GTEST_SKIP() << "the OpenGL driver's own leaks cannot be told apart under the leak check";
#endif
        video = SDL_InitSubSystem(SDL_INIT_VIDEO);
        window = video ? SDL_CreateWindow("title", 800, 600, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL)
                       : nullptr;
        gl = window ? SDL_CreateRenderer(window, "opengl") : nullptr;
        if (!gl) GTEST_SKIP() << "no OpenGL renderer here: " << SDL_GetError();
        drawOn = gl;
        TitleCapture::SetUp();
    }
    void TearDown() override {
        if (gl) TitleCapture::TearDown();
        // The pictures' textures go before their renderer.
        for (Graphic& g : pictures) g.release();
        Graphic::useRenderer(screen.renderer);
        if (gl) SDL_DestroyRenderer(gl);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The light at full size costs such a renderer several screens of turned
// pictures a frame; through the small targets it costs about one.
TEST_F(TitleOnOpenGl, TheLightGoesThroughTheSmallTargetsAndShowsWhatTheFullSizeDrawsShow) {
    runUnseen(300);
    ASSERT_TRUE(Title::idle());
    capture("opengl_title_after_intro.bmp");
    EXPECT_TRUE(SoftwareTitle::lightWasSmall());
    EXPECT_FALSE(SoftwareTitle::lightWasAddedByHand());
    // The drawing goes back to the frame, at the frame's own scale.
    EXPECT_EQ(SDL_GetRenderTarget(gl), nullptr);
    float scaleX = 0, scaleY = 0;
    SDL_GetRenderScale(gl, &scaleX, &scaleY);
    EXPECT_EQ(scaleX, 1.0f);
    EXPECT_EQ(scaleY, 1.0f);
    expectShortcutsShowWhatFullSizeShows();
}

TEST_F(TitleOnOpenGl, TheRestingEmblemIsDrawnUprightFromPicturesKeptOnce) {
    expectRestingEmblemKept(false);
}

// The logo's glow is a band about the logo in a picture the width of the
// screen: only that band is drawn.
TEST_F(TitleOnOpenGl, OnlyTheLogoGlowsLitPartIsAdded) {
    runUnseen(300);
    Layers::setQueueWatch(watchQueue);
    gQueued.clear();
    frame();
    Layers::setQueueWatch(nullptr);
    int glows = 0;
    for (const Layers::Queued& q : gQueued) {
        EXPECT_NE(q.g, Gfx::newlogo3GlowDranvik);
        if (q.layer != Layers::LayerId::Sprite ||
            q.g->alphaMode != Gfx::newlogo3GlowDranvik->alphaMode)
            continue;
        ++glows;
        EXPECT_LT(covered({q}), 800.0 * 400.0);
    }
    EXPECT_EQ(glows, 1);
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
