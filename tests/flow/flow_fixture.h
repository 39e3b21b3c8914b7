#pragma once
// A game in a known state for the game-flow tests, and a reader that turns
// the glyphs a frame queued back into lines of text.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/update_phase.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "records/profiles.h"
#include "resources/text.h"
#include "support/queued_draws.h"
#include "support/test_support.h"

namespace FlowFixture {

// One line of glyphs: the characters left to right (spaces are not drawn),
// the font's colour row and the line's first x.
struct Line {
    std::string text;
    int colour = -1;
    float x = 0;
};

// Pictures that stand in for the pack's, so that drawing code queues its
// requests; and a game of one player on a formation level.
struct Game : ::testing::Test {
    Graphic medium, small, div, border, pause, hud;
    TestSupport::QueuedDraws watch;  // after the pictures it records
    // The profile and record files a game writes go to a folder of the test's.
    TestSupport::TempDir dataFolder;
    TestSupport::EnvGuard dataEnv{"KORVANTH_DATA", dataFolder.path().c_str()};

    void SetUp() override {
        Settings::forgetBaseDataDir();
        Settings::setDefaults();
        Gfx::abcd3 = &medium;
        Gfx::abcd2 = &small;
        Gfx::div = &div;
        Gfx::borderEasy = Gfx::border = Gfx::borderHard = Gfx::borderAce = &border;
        Gfx::pause4 = &pause;
        Render::clipLeft = 0;
        Render::clipTop = 0;
        Render::clipRight = 800;
        Render::clipBottom = 600;
        // The whole state: a seed sets only three of the five words, and a
        // profile store before the test draws thousands of numbers.
        const uint32_t kState[5] = {0x9E3779B9u, 0x243F6A88u, 0x85A308D3u, 0x13198A2Eu,
                                    0x03707344u};
        RandomSetState(kState);
        RandomSeed(20261215);
        ::Game::now = 1000000;
        ::Game::mode = ::Game::Mode::Single;
        ::Game::current = 0;
        ::Game::phase = ::Game::Phase::Playing;
        ::Game::screen = nullptr;
        for (Player& p : ::Game::players) p = Player{};
        Player& p = ::Game::players[0];
        p.lives = 3;
        p.level = 5;
        p.warpPhaseFrames = 100.0f;
        p.starSpeedY = 5.0f;
        p.pulseSize = 10.0f;
        p.pulseStep = 1.0f;
        p.perfectBonus = 10000;
        p.levelSetUp = 1;
        for (auto& table : Enemies::enemies)
            for (Enemy& e : table) e = Enemy{};
        Enemies::bossIndex = -1;
        Level::current.type = Level::Formation;
        Level::advanced = false;
        Level::perfectStepPending = 0;
        LevelBuffer::malfunctionCount = 0;
        using namespace Gameplay;
        using namespace ::Game;
        duelPointers = showDemo = demo = false;
        warpStarted = getReadyShown = false;
        getReady2EndsAt = getReadyEndsAt = getReadyUntil = messageUntil = blinkUntil = 0;
        hotkeyUntil = rewardMessageUntil = 0;
        bonusAt = 20000;
        levelsPlayed = 0;
        perfectStep = 0;
        perfectBonusLevels = 0;
        for (int64_t& m : scoreMultiplier) m = 1;
        Effects::stopBackgroundFlash();
        Hud::draw = [] {};
        TestSupport::QueuedDraws::clear();
    }
    void TearDown() override {
        Profiles::reset();
        Settings::forgetBaseDataDir();
        TestSupport::QueuedDraws::clear();
        Gfx::abcd3 = Gfx::abcd2 = Gfx::div = Gfx::pause4 = nullptr;
        Gfx::borderEasy = Gfx::border = Gfx::borderHard = Gfx::borderAce = nullptr;
    }

    // One frame as the frame driver runs it: the logic, then the screen.
    void frame(int ms = 16) {
        ::Game::now += ms;
        Gameplay::UpdatePhase();
        if (::Game::screen) ::Game::screen();
    }

    // The glyph cell and colour row of each character, as the font draws them.
    std::map<float, char> cells(Graphic* font, int (*draw)(const char*, int, int, int),
                                int colour) {
        std::map<float, char> out;
        const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.";
        for (const char* c = chars; *c; ++c) {
            TestSupport::QueuedDraws::clear();
            char one[2] = {*c, 0};
            draw(one, 0, 0, colour);
            for (const Layers::Queued& q : TestSupport::QueuedDraws::of(font)) out[q.sx1] = *c;
        }
        TestSupport::QueuedDraws::clear();
        return out;
    }
    float rowOf(Graphic* font, int (*draw)(const char*, int, int, int), int colour) {
        TestSupport::QueuedDraws::clear();
        draw("A", 0, 0, colour);
        std::vector<Layers::Queued> q = TestSupport::QueuedDraws::of(font);
        TestSupport::QueuedDraws::clear();
        return q.empty() ? -1 : q[0].sy1;
    }

    // The lines a recorded frame drew in a font, by their y.
    std::map<float, Line> lines(const std::vector<Layers::Queued>& frameDraws, Graphic* font,
                                int (*draw)(const char*, int, int, int), int colours) {
        std::map<float, char> cell = cells(font, draw, 1);
        std::map<float, int> colourOf;
        for (int c = 0; c < colours; ++c) colourOf[rowOf(font, draw, c)] = c;
        float row1 = rowOf(font, draw, 1);
        std::map<float, std::vector<Layers::Queued>> byY;
        for (const Layers::Queued& q : frameDraws)
            if (q.g == font) byY[q.y1].push_back(q);
        std::map<float, Line> out;
        for (auto& [y, glyphs] : byY) {
            std::sort(glyphs.begin(), glyphs.end(),
                      [](const Layers::Queued& a, const Layers::Queued& b) { return a.x1 < b.x1; });
            Line line;
            line.x = glyphs[0].x1;
            line.colour = colourOf.count(glyphs[0].sy1) ? colourOf[glyphs[0].sy1] : -1;
            for (const Layers::Queued& q : glyphs) {
                (void)row1;
                line.text += cell.count(q.sx1) ? cell[q.sx1] : '?';
            }
            out[y] = line;
        }
        return out;
    }
    std::map<float, Line> mediumLines(const std::vector<Layers::Queued>& frameDraws) {
        return lines(frameDraws, &medium, DrawTextMedium, 8);
    }
    std::map<float, Line> smallLines(const std::vector<Layers::Queued>& frameDraws) {
        return lines(frameDraws, &small, DrawTextSmall, 5);
    }

    // Draws one frame of the game screen and gives back what it queued.
    std::vector<Layers::Queued> drawFrame() {
        TestSupport::QueuedDraws::clear();
        Gameplay::ScreenGame();
        std::vector<Layers::Queued> out = TestSupport::QueuedDraws::all();
        TestSupport::QueuedDraws::clear();
        return out;
    }
};

}  // namespace FlowFixture
