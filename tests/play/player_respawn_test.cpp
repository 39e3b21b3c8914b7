// A lost ship that the game flow takes over: the turn handed to the other
// player, the game's end after the last ship, and the title after the attract
// demo's ship.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/game_state.h"
#include "play/player.h"
#include "play/player_fixture.h"

namespace {

using PlayerTest = PlayerFixture::NewGame;

// Turns: the player who lost the ship pays, the other takes over with the
// longer shield; a last ship hands the turn over once.
TEST_F(PlayerTest, RespawnInTurnsHandsOver) {
    for (int lives : {3, 1}) {
        SCOPED_TRACE(lives);
        Game::mode = Game::Mode::Turns;
        InitPlayer(1);
        InitPlayer(0);
        Game::current = 0;
        Player& p = Game::players[0];
        p.lives = lives;
        p.weapon = 2;
        p.dying = 1;
        Game::players[1].weapon = 2;
        Respawn(p, 0);
        EXPECT_EQ(Game::current, 1);
        EXPECT_EQ(Game::phase, Game::Phase::NextPlayerReady);
        EXPECT_EQ(p.lives, lives - 1);
        EXPECT_EQ(p.weapon, 1);
        EXPECT_EQ(Game::players[1].weapon, 2);
        EXPECT_EQ(Game::players[1].shieldUntil, Game::now + 5000);
        EXPECT_EQ(Game::players[1].x, 380.0f);
        Game::phase = Game::Phase::Playing;
    }
}

TEST_F(PlayerTest, LastShipEndsTheGameWithoutShield) {
    InitPlayer(0);
    Player& p = Game::players[0];
    p.lives = 1;
    p.dying = 1;
    Respawn(p, 0);
    EXPECT_EQ(p.lives, 0);
    EXPECT_EQ(p.shieldUntil, 0);
    EXPECT_NE(Game::phase, Game::Phase::Playing);
}

TEST_F(PlayerTest, TitleDemoShipLossReturnsToTitle) {
    Game::showDemo = true;
    InitPlayer(0);
    Player& p = Game::players[0];
    p.dying = 1;
    Respawn(p, 0);
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_EQ(p.lives, 3);  // nothing else happens
    EXPECT_FALSE(Game::showDemo);
}

}  // namespace
