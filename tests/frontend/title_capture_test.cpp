// Offscreen pictures of the title drawn with the generated install's
// pictures: once the emblem intro is over, and with the START submenu open
// under the pointer. Set KORVANTH_TEST_CAPTURES to a folder to keep them.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game/game.h"
#include "flow/game_phases.h"
#include "frontend/dialogs.h"
#include "frontend/menu_buttons.h"
#include "frontend/stars.h"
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
    Pac pack;
    Graphic pictures[kPictureCount];
    Graphic* old[kPictureCount] = {};
    void SetUp() override {
        ASSERT_NE(screen.renderer, nullptr);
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
        Platform::useRenderer(screen.renderer);
    }
    void TearDown() override {
        Graphic::drawsLitRuns = Graphic::addsByHand = true;
        Platform::useRenderer(nullptr);
        Graphic::useRenderer(screen.renderer);
        Layers::setQueueWatch(nullptr);
        DiscardLayers(true);
        for (int i = 0; i < kPictureCount; ++i) *kPictures[i].slot = old[i];
        for (MenuButton& b : gMenuButtons) b = MenuButton{};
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
        Graphic::useRenderer(screen.renderer);
        Platform::useRenderer(screen.renderer);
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
    std::vector<uint8_t> screenBytes() const {
        const auto* p = static_cast<const uint8_t*>(screen.surface->pixels);
        return std::vector<uint8_t>(p, p + size_t(screen.surface->pitch) * size_t(screen.surface->h));
    }
    void capture(const char* name) {
        screen.clear(0, 0, 0);
        frame();
        SDL_FlushRenderer(screen.renderer);
        if (const char* dir = std::getenv("KORVANTH_TEST_CAPTURES"))
            SDL_SaveBMP(screen.surface, (std::string(dir) + "/" + name).c_str());
    }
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

TEST_F(TitleCapture, TheRestingEmblemIsQueuedUprightFromPicturesKeptForTheRenderer) {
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
    const Graphic* originals[] = {Gfx::korvanthLogoSword, Gfx::korvanthLogoSwordGlow, Gfx::korvanthLogoBird,
                                  Gfx::korvanthLogoFighter, Gfx::korvanthLogoFightershadow};
    const std::vector<Layers::Queued> kept = emblem();
    ASSERT_EQ(kept.size(), 8u);   // two swords with their glows, the bird, two shadows, the fighter
    for (const Layers::Queued& q : kept) {
        EXPECT_EQ(q.degrees, 0);
        EXPECT_EQ(std::count(std::begin(originals), std::end(originals), q.g), 0);
        EXPECT_EQ(q.r + q.gr + q.b + q.a, 4 * 255);   // tint and alpha are in the picture
    }
    // Without a renderer nothing can be kept: the parts go as they are, the
    // swords turned.
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    const std::vector<Layers::Queued> plain = emblem();
    Graphic::useRenderer(screen.renderer);
    Platform::useRenderer(screen.renderer);
    Layers::setQueueWatch(nullptr);
    ASSERT_EQ(plain.size(), 8u);
    EXPECT_EQ(plain[1].g, Gfx::korvanthLogoSword);
    EXPECT_NE(plain[1].degrees, 0);
    for (const Layers::Queued& q : plain) EXPECT_EQ(std::count(std::begin(originals), std::end(originals), q.g), 1);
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
            if (c.kind == Layers::DrawCall::Stretch && c.g && c.g->alphaMode == Gfx::flareStreak->alphaMode &&
                c.dx2 - c.dx1 == float(c.g->width) && c.g != Gfx::korvanthLogoBirdFlare && !opaque(c.g))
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
    EXPECT_LT(remade, 10);   // only a spark that ends and starts anew is made again
    // Without a renderer nothing can be kept: each spark is the streak turned.
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    frame();
    int turned = 0;
    for (const Layers::DrawCall& c : GraphicsFixture::Recorder::calls()) turned += c.g == Gfx::flareStreak && c.degrees != 0;
    Graphic::useRenderer(screen.renderer);
    Platform::useRenderer(screen.renderer);
    EXPECT_GT(turned, 10);
}

// The glows are added to the frame band by band, each only over the columns
// they light there, by the title or by the renderer: the frame shows the
// same as with the glows added all at once, while the emblem rests and while
// the sweep crosses the logo. The
// bird's glow is a hard-edged square here and the idle flares are left out,
// so that the smoothing of the stretch reaches past the edge of what is lit
// into bands and columns that are dark.
TEST_F(TitleCapture, GlowsAddedOnlyWhereTheyLightShowTheSameAsAddedAllAtOnce) {
    // Drawn over (170, 125)-(630, 585) a texel a pixel: lit from y 144, the
    // first row of a band of the quarter-size glow target.
    Graphic square;
    std::vector<uint8_t> white(size_t(64) * 460 * 4, 255);
    std::fill(white.begin(), white.begin() + 64 * 19 * 4, uint8_t(0));
    ASSERT_TRUE(square.loadPixels(white.data(), 64, 460));
    square.setAlphaMode(Graphic::AlphaMode::Additive);
    Graphic clear;
    const std::vector<uint8_t> none(size_t(4) * 4 * 4, 0);
    ASSERT_TRUE(clear.loadPixels(none.data(), 4, 4));
    Graphic** const swapped[] = {&Gfx::korvanthLogoBirdFlare, &Gfx::flareAtmos, &Gfx::star1, &Gfx::star2, &Gfx::star3,
                                 &Gfx::flare[10]};
    Graphic* kept[std::size(swapped)];
    for (size_t i = 0; i < std::size(swapped); ++i) {
        kept[i] = *swapped[i];
        *swapped[i] = i == 0 ? &square : &clear;
    }
    uint32_t start[5];   // a seed leaves part of the generator as it was
    RandomGetState(start);
    auto drawn = [&](bool inBands, bool here, int sweepFrames) {
        restartSeeded(start);
        Title::glowsInBands = inBands;
        Title::glowsAddedHere = here;
        runUnseen(300);
        if (sweepFrames > 0) {
            RestartTitleSweep();
            runUnseen(sweepFrames);
        }
        capture(!inBands ? "title_glows_at_once.bmp" : here ? "title_glows_added_here.bmp" : "title_glows_in_bands.bmp");
        return screenBytes();
    };
    auto differ = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    for (int sweep : {0, 12, 40}) {
        SCOPED_TRACE(sweep);
        const std::vector<uint8_t> here = drawn(true, true, sweep);
        EXPECT_GT(Title::glowBandsAdded(), 0);
        EXPECT_TRUE(Title::glowsWereAddedHere());
        const std::vector<uint8_t> banded = drawn(true, false, sweep);
        EXPECT_GT(Title::glowBandsAdded(), 0);
        EXPECT_FALSE(Title::glowsWereAddedHere());
        const std::vector<uint8_t> whole = drawn(false, true, sweep);
        EXPECT_EQ(Title::glowBandsAdded(), 0);
        EXPECT_EQ(differ(here, whole), 0u);
        EXPECT_EQ(differ(banded, whole), 0u);
    }
    // With its own pictures the title's bands, added by the title and by the
    // renderer, show the same too (flares over most of the frame).
    for (size_t i = 0; i < std::size(swapped); ++i) *swapped[i] = kept[i];
    const std::vector<uint8_t> here = drawn(true, true, 12);
    EXPECT_TRUE(Title::glowsWereAddedHere());
    EXPECT_EQ(differ(here, drawn(true, false, 12)), 0u);
}

// The resting emblem, the logo's glow and the sparks are sent to the
// software renderer only where they are lit, and the logo's glow is added
// by hand: the frame shows the same to the byte as with each sent whole
// and added by the renderer, at rest and while the sweep crosses.
TEST_F(TitleCapture, PartsSentOnlyWhereTheyAreLitShowTheSameAsSentWhole) {
    uint32_t start[5];   // a seed leaves part of the generator as it was
    RandomGetState(start);
    auto drawn = [&](bool byRuns, int sweepFrames) {
        restartSeeded(start);
        Graphic::drawsLitRuns = Graphic::addsByHand = byRuns;
        const uint32_t addedBefore = Graphic::addedByHand;
        runUnseen(300);
        if (sweepFrames > 0) {
            RestartTitleSweep();
            runUnseen(sweepFrames);
        }
        // A few frames shown, so faded copies are made anew from pictures kept.
        const uint32_t before = Graphic::drawsByRuns;
        for (int i = 0; i < 3; ++i) capture(byRuns ? "title_by_runs.bmp" : "title_sent_whole.bmp");
        if (byRuns) EXPECT_GT(Graphic::drawsByRuns - before, 3u * 8);   // the emblem's eight parts and more
        else EXPECT_EQ(Graphic::drawsByRuns, before);
        EXPECT_EQ(Graphic::addedByHand - addedBefore, byRuns ? 3u : 0u);   // the logo's glow, a frame each
        return screenBytes();
    };
    for (int sweep : {0, 30}) {
        SCOPED_TRACE(sweep);
        const std::vector<uint8_t> byRuns = drawn(true, sweep);
        EXPECT_TRUE(byRuns == drawn(false, sweep));
    }
    Graphic::drawsLitRuns = Graphic::addsByHand = true;
}

// On a software renderer the title sums the light of the glow pass itself
// (the flares it turns, the bird's glow and the sparks faded) instead of
// having the renderer draw it into the pass's target: the frame shows the
// same to the byte, at rest and while the sweep crosses.
TEST_F(TitleCapture, GlowsSummedByTheTitleShowAsTheRendererDrawsThem) {
    uint32_t start[5];
    RandomGetState(start);
    auto drawn = [&](bool summed, int sweepFrames) {
        restartSeeded(start);
        Title::glowsSummedHere = summed;
        runUnseen(300);
        if (sweepFrames > 0) {
            RestartTitleSweep();
            runUnseen(sweepFrames);
        }
        // A few frames shown, so sparks are faded from pictures kept.
        for (int i = 0; i < 3; ++i) {
            capture(summed ? "title_glows_summed.bmp" : "title_glows_drawn.bmp");
            EXPECT_EQ(Title::glowsWereSummedHere(), summed);
        }
        return screenBytes();
    };
    for (int sweep : {0, 30}) {
        SCOPED_TRACE(sweep);
        const std::vector<uint8_t> summed = drawn(true, sweep);
        ASSERT_GT(Title::liveSparks(), 10);
        const std::vector<uint8_t> rendered = drawn(false, sweep);
        size_t differ = 0;
        for (size_t i = 0; i < summed.size(); ++i) differ += summed[i] != rendered[i];
        EXPECT_EQ(differ, 0u);
    }
}

// On a software renderer the title turns the idle flares and the sweep's
// itself, on their small targets: the frame shows what the renderer's own
// turning shows.
TEST_F(TitleCapture, FlaresTurnedByTheTitleShowAsTheRendererTurnsThem) {
    constexpr int kBlock = 40;
    uint32_t start[5];
    RandomGetState(start);
    auto drawn = [&](bool here, int frames) {
        restartSeeded(start);
        Title::flaresTurnedHere = here;
        runUnseen(frames);
        capture(here ? "title_flares_turned_here.bmp" : "title_flares_turned_by_renderer.bmp");
        return screenBytes();
    };
    // The renderer puts a turned picture's corners on whole pixels of its
    // target, a quarter or an eighth of the screen: its flares stand up to
    // 4 or 8 px from where the title puts them, which blocks of the frame
    // even out. Found here: idle 10-15 (turned the other way 20-26, put in
    // blue over 100), with the sweep 13-20 (its flares turned the other way
    // 40-55).
    const struct {
        int frames;
        bool sweep;
        double limit;
    } cases[] = {{250, true, 28}, {270, true, 28}, {300, false, 18}, {345, false, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        const std::vector<uint8_t> here = drawn(true, c.frames);
        ASSERT_TRUE(Title::idle());
        ASSERT_EQ(Title::sweeping(), c.sweep);
        EXPECT_TRUE(Title::flaresWereTurnedHere());
        EXPECT_EQ(Title::sweepWasTurnedHere(), c.sweep);
        const std::vector<uint8_t> renderer = drawn(false, c.frames);
        EXPECT_FALSE(Title::flaresWereTurnedHere());
        EXPECT_FALSE(Title::sweepWasTurnedHere());
        const int pitch = screen.surface->pitch;
        double worst = 0;
        for (int by = 0; by + kBlock <= 600; by += kBlock)
            for (int bx = 0; bx + kBlock <= 800; bx += kBlock)
                for (int ch = 0; ch < 3; ++ch) {
                    long a = 0, b = 0;
                    for (int y = by; y < by + kBlock; ++y)
                        for (int x = bx; x < bx + kBlock; ++x) {
                            a += here[size_t(y) * size_t(pitch) + size_t(x) * 4 + size_t(ch)];
                            b += renderer[size_t(y) * size_t(pitch) + size_t(x) * 4 + size_t(ch)];
                        }
                    worst = std::max(worst, std::abs(double(a - b)) / (kBlock * kBlock));
                }
        EXPECT_LT(worst, c.limit);
        EXPECT_GT(brightIn(300, 200, 500, 400), 100);
    }
}

TEST_F(TitleCapture, TheStartSubmenuOpensAboveTheBarUnderThePointer) {
    runUnseen(300);
    Game::mouseActive = true;
    Game::mouseX = 20;
    Game::mouseY = 590;
    frame();   // START opens its submenu ...
    Game::mouseY = 497;
    capture("title_submenu.bmp");   // ... which stays open on DEMO GAME
    EXPECT_GT(brightIn(0, 584, 630, 596), 100);    // the bar
    EXPECT_GT(brightIn(0, 464, 100, 580), 100);    // the entries above START
    EXPECT_LT(brightIn(640, 470, 740, 575), 10);   // none above USER MANUAL
    // The highlighted entry is drawn from the lighter row of the sheet.
    const std::vector<int> lit = screen.pixel(4, 499), plain = screen.pixel(4, 484);
    EXPECT_NE(lit, plain);
}

}  // namespace
