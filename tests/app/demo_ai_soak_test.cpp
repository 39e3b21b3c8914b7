// The auto-play pilot over a whole game: it flies on the generated install,
// loaded as the game starts, for several minutes of game time.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game.h"
#include "app/load_edition.h"
#include "flow/debug_keys.h"
#include "flow/demo_ai.h"
#include "flow/game_phases.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"
#include "play/player.h"
#include "play/shots.h"

namespace {

// The pilot flies an auto-play game on the generated install for several
// minutes of game time, drawn on a software screen every few frames; a game
// that ends starts again.
TEST(PilotSoak, PlaysManyLevelsWithoutFault) {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env("KORVANTH_DATA", data.path().c_str());
    Settings::forgetBaseDataDir();
    Pac pac;
    ASSERT_TRUE(pac.open(TestSupport::gamedataPack()));
    char arg0[] = "soak", arg1[] = "--test";
    char* argv[] = {arg0, arg1, nullptr};
    DebugSwitches::readArguments(2, argv);
    SDL_Surface* surface = SDL_CreateSurface(800, 600, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    Graphic::useRenderer(renderer);
    Settings::setDefaults();
    Game::pac = &pac;
    ASSERT_TRUE(LoadEdition(pac));

    RandomSeed(77);
    DemoAI::seed(78);
    Game::now = 1000000;
    Game::mode = Game::Mode::Single;
    Game::demo = true;
    Gameplay::StartGame(false);
    constexpr int kFrameMs = 17;
    constexpr int kFrames = 6 * 60 * 60;  // six minutes at 60 frames a second
    std::set<int> phases;
    int levels = 0, lastLevel = Game::players[Game::current].level, games = 1;
    for (int frame = 0; frame < kFrames; ++frame) {
        // What the frame dispatcher does around the phase, on the test's clock.
        Game::speedScale = Game::difficulty.gameSpeed;
        DemoAI::adjustFrameStep();
        Game::now += kFrameMs;
        if (int(uint32_t(Game::now) - uint32_t(Game::inputBlockedUntil)) >= 0)
            Game::inputBlocked = false;
        ASSERT_TRUE(Gameplay::UpdatePhase()) << "the game asked to end at frame " << frame;
        if (frame % 8 == 0 && Game::screen) {
            Game::screen();
            FlushAllLayers();
        } else {
            DiscardLayers(false);
        }
        phases.insert(Game::phase);
        const int level = Game::players[Game::current].level;
        if (level > lastLevel) levels += level - lastLevel;
        lastLevel = level;
        if (Game::phase == Game::Phase::Title || Game::phase == Game::Phase::GameOver ||
            Game::phase == Game::Phase::NameEntry) {
            Game::demo = true;
            Gameplay::StartGame(false);
            lastLevel = Game::players[Game::current].level;
            ++games;
        }
    }
    DiscardLayers(true);
    Game::demo = false;
    Game::pac = nullptr;
    Graphic::useRenderer(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroySurface(surface);
    Settings::forgetBaseDataDir();
    std::string seen;
    for (int ph : phases) seen += std::to_string(ph) + " ";
    SDL_Log("pilot soak: %d levels in %d games, phases %s", levels, games, seen.c_str());
    EXPECT_GE(levels, 5) << "phases seen: " << seen << " games: " << games
                         << " shots: " << Shots::shotCount;
    EXPECT_TRUE(phases.count(Game::Phase::Playing));
}

}  // namespace
