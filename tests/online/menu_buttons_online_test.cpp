// The menu bar as the game builds it with the online services present: the
// whole table with its network duel entry, and hovering over the submenus
// that hold it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/menu_buttons.h"
#include "frontend/menu_buttons_fixture.h"
#include "resources/settings.h"

namespace {

using MenuButtonsFixture::MenuButtonsTest;

// What one button of the built table has to hold. The rows below are filled by position, so a new
// field has to go into every row in the same place. With fixed set the button's fixedWidth must
// equal its width, otherwise it must be 0.
struct Row {
    int id;
    std::string label;
    int group, parent, x, y, width, height, style;
    bool fixed;
};

// The bar with its submenus, in the order the buttons are added.
std::vector<Row> barRows(bool edition) {
    // The numbers follow from the labels. A width is 8 per character plus 16, trailing blanks
    // included: START gives 5 * 8 + 16 = 56. Top-level buttons stand 2 apart, so the second begins
    // at 56 + 2 = 58; QUIT stands apart at 750. A submenu takes the x of its parent and each entry
    // lies 15 lower: 582, 567, 552. The blanks after the HISCORE entries bring them all to 11
    // characters and so to one width, 104.
    std::vector<Row> rows = {
        {10, "START", 0, -1, 0, 582, 56, 15, 1, false},
        {11, "START 1 PLAYER GAME", 0, 10, 0, 567, 168, 15, 1, false},
        {12, "START 2 PLAYER GAME", 0, 10, 0, 552, 168, 15, 1, false},
        {13, "START 2 PLAYER GAME DUEL", 0, 10, 0, 537, 208, 15, 1, false},
        {14, std::string(24, ' '), 0, 10, 0, 522, 208, 15, 1, false},
        {15, "START TIME TRIAL", 0, 10, 0, 507, 144, 15, 1, false},
        {16, "DEMO GAME", 0, 10, 0, 492, 88, 15, 1, false},
        {17, "AUTO PLAY - NO HISCORES", 0, 10, 0, 477, 200, 15, 1, false},
        {18, "NETWORK DUEL", 0, 10, 0, 462, 112, 15, 1, false},
        {20, "ABOUT", 0, -1, 58, 582, 56, 15, 1, false},
        {30, "STORY", 0, -1, 116, 582, 56, 15, 1, false},
        {40, "SETTINGS", 0, -1, 174, 582, 80, 15, 1, false},
        {41, "INPUT", 0, 40, 174, 567, 56, 15, 1, false},
        {50, "BONUSES", 0, -1, 256, 582, 72, 15, 1, false},
        {60, "HISCORE", 0, -1, 330, 582, 72, 15, 1, false},
        {61, "EASY       ", 0, 60, 330, 567, 104, 15, 1, false},
        {62, "NORMAL     ", 0, 60, 330, 552, 104, 15, 1, false},
        {63, "HARD       ", 0, 60, 330, 537, 104, 15, 1, false},
        {64, "ACE        ", 0, 60, 330, 522, 104, 15, 1, false},
        {65, "METEORSTORM", 0, 60, 330, 507, 104, 15, 1, false},
        {66, "TIME TRIAL ", 0, 60, 330, 492, 104, 15, 1, false},
        {90, "USER PROFILES", 0, -1, 404, 582, 120, 15, 1, false},
        {91, "USER MANUAL", 0, -1, 526, 582, 104, 15, 1, false},
        {92, "QUIT", 0, -1, 750, 582, 48, 15, 3, false},
        {100, "YES ", 0, 92, 750, 567, 48, 15, 3, false},
    };
    // The entry hangs under QUIT although its id follows the START entries. Its x makes the right
    // edges meet: 670 + 128 = 750 + 48 = 798. It is added after YES, as the last row of the bar.
    if (edition) rows.push_back({19, "CHOOSE EDITION", 0, 92, 670, 552, 128, 15, 3, false});
    return rows;
}

// The settings panel: rows of "<" ">" pairs, "O < > M" volume rows and wide buttons.
std::vector<Row> panelRows(bool seqMode) {
    std::vector<Row> rows;
    // Two halves of 80 fill the 160 wide panel from x 620; the second button takes the next id.
    auto pair = [&](int id, int y) {
        rows.push_back({id, "<", 1, -1, 620, y, 80, 11, 2, true});
        rows.push_back({id + 1, ">", 1, -1, 700, y, 80, 11, 2, true});
    };
    // Four buttons of 40 fill the same 160, with ids that count up from the first: 105 gives 105
    // to 108.
    auto quad = [&](int id, int y) {
        const char* labels[] = {"O", "<", ">", "M"};
        for (int k = 0; k < 4; ++k)
            rows.push_back({id + k, labels[k], 1, -1, 620 + 40 * k, y, 40, 11, 2, true});
    };
    auto wide = [&](int id, const char* label, int y) {
        rows.push_back({id, label, 1, -1, 620, y, 160, 11, 2, true});
    };
    // The order of these calls is part of what is tested, since rows are compared by position. The
    // ids do not rise steadily (700 stands between 109 and 113, 152 between 131 and 133), so
    // sorting by id would break the comparison. Rows lie 11 apart, with a gap of one row before
    // 149, 347 and 413.
    pair(101, 127);
    pair(103, 149);
    quad(105, 160);
    quad(109, 171);
    quad(700, 182);
    pair(113, 193);
    wide(150, "NEXT VOICE PACK", 204);
    pair(115, 215);
    pair(117, 226);
    pair(119, 237);
    pair(127, 248);
    pair(129, 259);
    pair(131, 270);
    pair(152, 281);
    pair(133, 292);
    pair(135, 303);
    pair(1033, 314);
    wide(137, "JUKEBOX", 325);
    wide(139, "CONFIG", 347);
    wide(170, "CHECK ONLINE", 358);
    wide(171, "ON OR OFF", 369);
    // A songRandom byte of 1 is what gives the label with SEQ.
    wide(173, seqMode ? "USE SEQ MODE" : "USE RANDOM MODE", 380);
    wide(174, "USER PROFILES", 391);
    wide(175, "TOGGLE INPUT", 413);
    wide(176, "TOGGLE SCREENMODE", 424);
    wide(177, "TOGGLE SOUND MIXER", 435);
    wide(178, "TOGGLE DISPLAY", 446);
    wide(179, "TOGGLE MOUSE", 457);
    wide(180, "TOGGLE MONEY", 468);
    wide(181, "TOGGLE DEBUG", 479);
    wide(182, "PRESETS", 490);
    return rows;
}

TEST_F(MenuButtonsTest, TheBuiltTableIsTheMenuWithAndWithoutTheEditionEntry) {
    for (bool edition : {false, true}) {
        for (bool seqMode : {false, true}) {
            SCOPED_TRACE(testing::Message() << "edition " << edition << ", seq mode " << seqMode);
            // Both the edition offer and the settings byte have to be in place before the build,
            // which puts them into the table.
            offerEdition(edition);
            Settings::byteAt(Settings::songRandom)[0] = seqMode ? 1 : 0;
            BuildMenuButtons();
            std::vector<Row> expected = barRows(edition);
            for (const Row& r : panelRows(seqMode)) expected.push_back(r);
            // The bar has 25 rows. The panel has 13 pairs, 3 quads and 15 wide buttons, 26 + 12 +
            // 15 = 53, which makes 78; the edition entry is one more.
            EXPECT_EQ(expected.size(), edition ? 79u : 78u);
            // Counts the used buttons, not the slots, so unused slots between them do not shift
            // the comparison.
            size_t n = 0;
            for (const MenuButton& b : menuButtons) {
                if (b.used != 1) continue;
                // Stops the test before expected is read past its end when the table holds too
                // many buttons.
                ASSERT_LT(n, expected.size());
                const Row& r = expected[n++];
                SCOPED_TRACE(r.id);
                EXPECT_EQ(b.id, r.id);
                EXPECT_EQ(std::string(b.text), r.label);
                EXPECT_EQ(b.textLength, int(r.label.size()));
                EXPECT_EQ(b.group, r.group);
                EXPECT_EQ(b.parent, r.parent);
                EXPECT_EQ(b.x, r.x);
                EXPECT_EQ(b.y, r.y);
                EXPECT_EQ(b.width, r.width);
                EXPECT_EQ(b.height, r.height);
                EXPECT_EQ(b.style, r.style);
                EXPECT_EQ(b.fixedWidth, r.fixed ? r.width : 0);
                // Top-level buttons show at once; submenus wait for a hover.
                EXPECT_EQ(b.visible, r.parent == -1 ? 1 : 0);
            }
            // Catches a table that ends early, which the loop alone would accept.
            EXPECT_EQ(n, expected.size());
        }
    }
}

TEST_F(MenuButtonsTest, HoveringOpensASubmenuThatStaysWhileThePointerIsOnIt) {
    BuildMenuButtons();
    // The steps are one walk over a single build, so what a step finds open can depend on the step
    // before. The entries of a submenu differ in width: DEMO GAME spans 0 to 88, so x 20 is on it
    // while x 100 at the same height is past its end and closes the submenu, although START 1
    // PLAYER GAME reaches 168.
    struct Step {
        const char* where;
        int x, y;
        bool startOpen, hiscoreOpen;
        int hovered;  // -1 none
    } path[] = {
        {"empty screen", 400, 300, false, false, -1},
        {"START", 10, 590, true, false, 10},
        {"START 1 PLAYER GAME", 10, 570, true, false, 11},
        {"DEMO GAME", 20, 497, true, false, 16},
        {"right of where DEMO GAME ends", 100, 497, false, false, -1},
        {"START again", 10, 590, true, false, 10},
        {"HISCORE", 340, 590, false, true, 60},
        {"METEORSTORM", 340, 510, false, true, 65},
        {"empty screen", 400, 300, false, false, -1},
    };
    for (const Step& s : path) {
        SCOPED_TRACE(s.where);
        frameAt(s.x, s.y);
        for (int id : {11, 12, 13, 14, 15, 16, 17, 18}) EXPECT_EQ(visible(id), s.startOpen) << id;
        for (int id : {61, 62, 63, 64, 65, 66}) EXPECT_EQ(visible(id), s.hiscoreOpen) << id;
        // The count is kept beside the id because two buttons hovered at once would otherwise pass
        // as the last of them.
        int hovered = -1, count = 0;
        for (const MenuButton& b : menuButtons)
            if (b.used == 1 && b.hovered) {
                hovered = b.id;
                ++count;
            }
        EXPECT_EQ(hovered, s.hovered);
        EXPECT_LE(count, 1);
        // The top level stays up whichever submenu is open.
        EXPECT_TRUE(visible(10) && visible(92));
    }
}

}  // namespace
