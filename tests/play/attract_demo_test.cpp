// The title's attract demo through the ship control: the auto-play pilot
// steers the ship, and the fire key ends the demo.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/game_state.h"
#include "flow/demo_ai.h"
#include "platform/legacy_key.h"
#include "play/ship_input.h"
#include "play/ship_input_fixture.h"

namespace {

using ShipInputFixture::holdKeys;
using ShipInputTest = ShipInputFixture::Control;

TEST_F(ShipInputTest, AttractDemoEndsOnSpaceAndKeepsOffTheEdges) {
    Game::showDemo = true;
    DemoAI::reset();
    p().x = 100.0f;
    holdKeys({});
    ShowDemo();
    // Near the left edge it heads right, at the pilot's first boost (a quarter step).
    EXPECT_FLOAT_EQ(p().x, 101.25f);
    holdKeys({LegacyKey::Space});
    ShowDemo();
    EXPECT_FALSE(Game::showDemo);
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_FLOAT_EQ(p().x, 101.25f);
}

}  // namespace
