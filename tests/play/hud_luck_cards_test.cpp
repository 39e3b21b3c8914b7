// The heads-up display's luck cards, which show only for a profile whose
// stored best level-100 score is high enough: the score is read from the
// profile store.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/game.h"
#include "game/game_state.h"
#include "game/profile_slot.h"
#include "play/hud_fixture.h"
#include "records/profiles.h"

namespace {

class HudWithProfiles : public HudFixture::Drawing {
protected:
    void SetUp() override {
        Drawing::SetUp();
        Profiles::close();
    }
    void TearDown() override {
        Drawing::TearDown();
        Profiles::reset();  // the images the tests stored, and the block
    }
};

// Slot 0's stored image with the given best level-100 score (not saved).
void storeLevel100Score(int64_t score) {
    Profiles::open(0);
    Profiles::int64At(Profiles::Block::level100Score) = score;
    Profiles::store(0);
}

TEST_F(HudWithProfiles, LuckCardsNeedAProfileWithAHighLevelHundredScore) {
    ProfileSlot::current = 0;
    storeLevel100Score(200000000);
    player().luckCards = 3;
    column();
    auto cards = divAt(80, 254);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].x1, 12);
    EXPECT_EQ(cards[1].x1, 32);
    EXPECT_EQ(cards[2].x1, 12);
    EXPECT_EQ(cards[2].y1, 387);

    player().luckCards = 1000000;  // as a damaged saved game may hold
    column();
    EXPECT_EQ(divAt(112, 254).size(), 10u);

    const struct {
        const char* why;
        int profile;
        int64_t score;
        int mode;
        bool demo;
    } hidden[] = {
        {"no profile", -1, 200000000, Game::Mode::Single, false},
        {"profile out of range", 10, 200000000, Game::Mode::Single, false},
        {"score too low", 0, 199999999, Game::Mode::Single, false},
        {"attract demo", 0, 200000000, Game::Mode::Single, true},
        {"turns", 0, 200000000, Game::Mode::Turns, false},
    };
    player().luckCards = 3;
    for (const auto& row : hidden) {
        ProfileSlot::current = row.profile;
        storeLevel100Score(row.score);
        Game::mode = row.mode;
        Game::showDemo = row.demo;
        column();
        EXPECT_TRUE(divAt(80, 254).empty()) << row.why;
    }
}

}  // namespace
