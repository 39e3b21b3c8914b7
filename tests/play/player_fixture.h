#pragma once
// The player tests' world: a new game's state to start players from.
#include <gtest/gtest.h>

#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "play/player.h"
#include "resources/settings.h"

namespace PlayerFixture {

// A game state to start players from: NORMAL block, setting values known.
class NewGame : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::setDefaults();
        Game::fillDifficulty(1);
        Game::showDemo = false;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::now = 100000;
        Game::phase = Game::Phase::Playing;
        std::memset((void*)Game::players, 0, sizeof Game::players);
    }
};

}  // namespace PlayerFixture
