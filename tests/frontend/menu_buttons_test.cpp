// The menu bar and the settings panel: label widths, the last slot, the
// slices a button is drawn in, an open dialog closing the submenus, and the
// bar hiding behind a resting mouse or a hidden group.
#include "frontend/menu_buttons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "dialog/dialogs.h"
#include "frontend/menu_buttons_fixture.h"
#include "play/recorded_draws.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

using MenuButtonsFixture::MenuButtonsTest;

// A button is 8 pixels wide per stored character plus 16 for its two caps: 50 * 8 + 16 = 416, and
// an empty label still gives 16. A label of 60 is cut before it is measured, so it gets the same
// width as one of 50.
TEST_F(MenuButtonsTest, LabelsAreCutAtFiftyAndSizeTheButton) {
    struct Case {
        std::string label;
        // An x of -1 asks for centring on the 800-pixel screen: 37 characters give 37 * 8 + 16 =
        // 312, and (800 - 312) / 2 = 244.
        int x, expectX, width, stored;
    } cases[] = {
        {std::string(50, 'A'), 10, 10, 416, 50},
        {std::string(60, 'B'), 10, 10, 416, 50},
        {"SUBMIT HISCORE TO ONLINE HALL OF FAME", -1, 244, 312, 37},
        {"", 5, 5, 16, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // AddMenuButton takes the first free slot, so the table is emptied for each case to have
        // the button land in slot 0.
        for (MenuButton& b : menuButtons) b = MenuButton{};
        AddMenuButton(c.x, 516, c.label.c_str(), 3, 555, -1, 2);
        const MenuButton& b = menuButtons[0];
        EXPECT_EQ(b.x, c.expectX);
        EXPECT_EQ(b.width, c.width);
        EXPECT_EQ(b.height, 15);
        EXPECT_EQ(b.textLength, c.stored);
        EXPECT_EQ(std::string(b.text), c.label.substr(0, 50));
    }
}

// The ids count up from 1000, so the last slot must hold the last id that fitted, and the first
// one refused must be nowhere in the table.
TEST_F(MenuButtonsTest, AddsBeyondTheLastSlotAreIgnored) {
    for (int i = 0; i < MenuButtons::kSlots + 5; ++i) AddMenuButton(0, 0, "X", 0, 1000 + i, -1, 1);
    EXPECT_EQ(menuButtons[MenuButtons::kSlots - 1].id, 1000 + MenuButtons::kSlots - 1);
    EXPECT_EQ(find(1000 + MenuButtons::kSlots), nullptr);
    // A rebuild reuses the slots from the first.
    BuildMenuButtons();
    EXPECT_EQ(menuButtons[0].id, 10);
    // The last slot was in use before the rebuild, so this shows that old buttons are cleared and
    // not just overwritten from the front.
    EXPECT_EQ(menuButtons[MenuButtons::kSlots - 1].used, 0);
}

TEST_F(MenuButtonsTest, ButtonsAreDrawnInThreeSlicesOfTheirStyle) {
    BuildMenuButtons();
    const std::vector<Layers::Queued> draws = frameAt(760, 590);  // on QUIT, which opens YES
    // Finds a slice by its exact top left corner. Buttons sit on whole pixels, so comparing floats
    // for equality works here.
    auto at = [&](float x, float y) -> const Layers::Queued* {
        for (const Layers::Queued& q : draws)
            if (q.x1 == x && q.y1 == y) return &q;
        return nullptr;
    };
    struct Case {
        const char* what;
        float x, y, sx, sy;
    } cases[] = {
        {"START's left cap", 0, 582, 0, 254},    {"START's first middle slice", 8, 582, 8, 254},
        {"START's right cap", 48, 582, 16, 254}, {"QUIT highlighted, red", 750, 582, 48, 269},
        {"QUIT's right cap", 790, 582, 64, 269}, {"YES, red, shown under QUIT", 750, 567, 48, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Layers::Queued* q = at(c.x, c.y);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->layer, Layers::LayerId::BlitTop);
        EXPECT_EQ(q->sx1, c.sx);
        // The row in the sheet tells the state: 254 at rest, 269 when highlighted, which is 15
        // further down, the height of one slice. Red buttons take their slices from 48 on instead
        // of 0.
        EXPECT_EQ(q->sy1, c.sy);
        EXPECT_EQ(q->sx2 - q->sx1, 8);
        EXPECT_EQ(q->sy2 - q->sy1, 15);
    }
    // START: two caps and one middle slice per letter.
    int start = 0;
    for (const Layers::Queued& q : draws) start += q.y1 == 582 && q.x1 < 56;
    // START has five letters, so 2 + 5 = 7 slices cover x 0 to 56, the range counted above.
    EXPECT_EQ(start, 7);
    EXPECT_EQ(at(0, 567), nullptr);  // START's submenu stays shut

    // A panel button: low slices and one stretched middle.
    HideMenuButtons(MenuButtons::kBar);
    // frameAt() draws the bar only, so the panel gets a recorder of its own and the filter on the
    // sheet is repeated below.
    RecordedDraws::Recorder recorder;
    Game::mouseX = Game::mouseY = 0;
    DrawMenuButtons(MenuButtons::kPanel);
    bool stretched = false, lowCap = false;
    for (const Layers::Queued& q : recorder.take()) {
        if (q.g != &sheet) continue;
        // The middle is one entry on the stretch layer, 64 pixels wide from an 11-pixel-high
        // slice, where a bar button repeats a slice per letter. The right cap follows at 628 + 64
        // = 692. Both flags start false, so a draw that never comes fails too.
        if (q.layer == Layers::LayerId::Stretch && q.x1 == 628 && q.y1 == 127) {
            stretched = q.x2 - q.x1 == 64 && q.sx1 == 32 && q.sy1 == 256 && q.sy2 - q.sy1 == 11;
        }
        if (q.layer == Layers::LayerId::BlitTop && q.x1 == 692 && q.y1 == 127)
            lowCap = q.sx1 == 40 && q.sy1 == 256;
    }
    EXPECT_TRUE(stretched);
    EXPECT_TRUE(lowCap);
}

TEST_F(MenuButtonsTest, AnOpenDialogLeavesEveryButtonUnhoveredAndClosesSubmenus) {
    BuildMenuButtons();
    frameAt(10, 590);
    // Makes sure the submenu was open, as otherwise finding it shut at the end would prove
    // nothing.
    ASSERT_TRUE(visible(11));
    ASSERT_GE(DialogCreate(-5000, -5000, 250, 100, 2), 0);
    // The pointer is on START again, so the dialog is the only difference from the frame before.
    const std::vector<Layers::Queued> draws = frameAt(10, 590);
    for (const MenuButton& b : menuButtons) EXPECT_FALSE(b.used == 1 && b.hovered) << b.id;
    for (const Layers::Queued& q : draws)
        EXPECT_NE(q.sy1, 269) << "highlighted at " << q.x1 << "," << q.y1;
    EXPECT_FALSE(visible(11));
    EXPECT_TRUE(visible(10));
}

TEST_F(MenuButtonsTest, NothingIsDrawnWhileTheMouseRests) {
    BuildMenuButtons();
    frameAt(10, 590);
    // Asking also clears the answer. This call uses up what the frame above left behind, so that
    // the checks below speak of the resting frame alone.
    MenuBarShown();
    Game::mouseActive = false;
    EXPECT_TRUE(frameAt(10, 590).empty());
    EXPECT_TRUE(MenuBarShown());  // the bar's turn came, though it drew nothing
    EXPECT_FALSE(MenuBarShown());
    Game::mouseActive = true;
    // With the mouse active the bar is back, though the pointer is on none of its buttons.
    EXPECT_FALSE(frameAt(400, 300).empty());
}

// Buttons 101 and 182 belong to the panel and 10 to the bar, so hiding the panel must not touch
// the last.
TEST_F(MenuButtonsTest, HidingAGroupLeavesTheOthers) {
    BuildMenuButtons();
    HideMenuButtons(MenuButtons::kPanel);
    EXPECT_FALSE(visible(101));
    EXPECT_FALSE(visible(182));
    EXPECT_TRUE(visible(10));
}

}  // namespace
