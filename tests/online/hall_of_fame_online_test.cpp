// The hall-of-fame page's parts that the online hall of fame gives it: the
// submit button while the service is offered, and the line that says where
// the player's hiscore stands online.
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/help_pages.h"
#include "frontend/help_pages_fixture.h"
#include "frontend/menu_buttons.h"
#include "online/online_hof.h"
#include "resources/text.h"

namespace {

using HelpPagesFixture::Drawn;

// The service offered and no hiscore sent, as the game starts.
struct HallOfFame : HelpPagesFixture::HallOfFame {
    void TearDown() override {
        HelpPagesFixture::HallOfFame::TearDown();
        OnlineHof::setAvailable(true);
        OnlineHof::setStatus(0);
    }
};

TEST_F(HallOfFame, SubmitButtonIsAddedOnce) {
    for (int f = 0; f < 100; ++f) show(ScreenHallOfFame);
    int buttons = 0;
    for (const MenuButton& b : menuButtons)
        if (b.used == 1 && b.id == HelpPages::kSubmitButton) {
            ++buttons;
            EXPECT_EQ(b.group, 3);
            EXPECT_EQ(b.y, 516);
            EXPECT_EQ(b.x, 400 - (8 * 37 + 16) / 2);
            EXPECT_STREQ(b.text, "SUBMIT HISCORE TO ONLINE HALL OF FAME");
        }
    EXPECT_EQ(buttons, 1);

    std::memset(menuButtons, 0, sizeof menuButtons);
    OnlineHof::setAvailable(false);
    show(ScreenHallOfFame);
    for (const MenuButton& b : menuButtons) EXPECT_NE(b.id, HelpPages::kSubmitButton);
}

TEST_F(HallOfFame, OnlineStatusLine) {
    OnlineHof::setStatus(2);
    show(ScreenHallOfFame);
    const Drawn* status = find("YOUR HISCORE IS IN THE ONLINE HALL OF FAME");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->y, 464);
    OnlineHof::setStatus(0);
    show(ScreenHallOfFame);
    EXPECT_EQ(startingWith("YOUR HISCORE", Text::Font::Small), nullptr);
}

}  // namespace
