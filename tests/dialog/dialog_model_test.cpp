// The dialog model in memory: slots and their sounds, every list at its
// capacity, ids, cut labels and lengths, the bounds of open dialogs, and
// the two ways a sliding dialog closes.
#include "dialog/dialog_fixture.h"

#include <functional>
#include <string>

namespace {

using DialogModel = DialogFixture::Dialogs;
using DialogFixture::seen;
using DialogFixture::Sound;

// Slots are handed out from 0 upwards, and the returned id is the slot index that the other calls
// take. When all ten are in use the answer is -1, and callers may pass that on: adding to it or
// closing it does nothing.
TEST_F(DialogModel, TenSlotsOpenWithTheirSoundAndAnEleventhIsRefusedSilently) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(DialogCreate(10 * i, 10, 100, 100, 1), i);
    // An ASSERT, because the next line reads element 0.
    ASSERT_EQ(seen().sounds.size(), 10u);
    EXPECT_EQ(seen().sounds[0], (Sound{DialogFixture::kMaximize, 30000, 200}));
    EXPECT_EQ(DialogCreate(0, 0, 100, 100, 1), -1);
    EXPECT_EQ(seen().sounds.size(), 10u);
    // A refused id changes nothing and is never answered.
    DialogAddText(0, 0, -1, "LOST", 1);
    DialogClose(-1);
    // A bad id gives an empty string and not null, so the result can be compared or copied without
    // a check.
    EXPECT_STREQ(DialogInputText(-1, 0), "");
}

TEST_F(DialogModel, EveryListKeepsToItsCapacity) {
    struct Case {
        const char* list;
        int capacity;
        std::function<void(int d)> add;
        std::function<int(const ::Dialogs::Dialog&)> count;
    };
    // Shared by the image and stretch cases, whose lambdas capture it by reference, so it is
    // declared before the table and outlives it.
    Graphic picture;
    const Case cases[] = {
        {"texts", 51, [](int d) { DialogAddText(0, 0, d, "T", 1); },
         [](auto& s) { return s.textCount; }},
        {"links", 11, [](int d) { DialogAddLink(0, 0, d, -1, "L", "https://x", 1, 2); },
         [](auto& s) { return s.linkCount; }},
        {"buttons", 41, [](int d) { DialogAddButton(0, 0, d, -1, "B", 1); },
         [](auto& s) { return s.buttonCount; }},
        {"images", 6, [&](int d) { DialogAddImage(0, 0, 8, 8, d, &picture); },
         [](auto& s) { return s.imageCount; }},
        {"inputs", 31, [](int d) { DialogAddInput(0, 0, d, 5, false, 1, false); },
         [](auto& s) { return s.inputCount; }},
        {"milestones", 51, [](int d) { DialogAddMilestone(0, 0, d, true, "", false); },
         [](auto& s) { return s.milestoneCount; }},
        {"stretches", 151, [&](int d) { DialogAddStretch(0, 0, 4, 4, 0, 0, 2, 2, d, &picture); },
         [](auto& s) { return s.stretchCount; }},
        {"medals", 11, [](int d) { DialogAddMedal(0, 0, 0, 0, 64, 70, "", d); },
         [](auto& s) { return s.medalCount; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        DialogResetAll();
        const int d = DialogCreate(0, 0, 300, 200, 1);
        // Three adds too many: the link list gets 14 calls and must stop at 11, dropping the rest.
        for (int i = 0; i < c.capacity + 3; ++i) c.add(d);
        EXPECT_EQ(c.count(slot(d)), c.capacity);
        // A closed slot takes nothing.
        DialogClose(d);
        c.add(d);
        // Style 1 closes at once and empties its lists, so a count of 0 shows both that the close
        // cleared the list and that the late add was ignored.
        EXPECT_EQ(c.count(slot(d)), 0);
    }
}

TEST_F(DialogModel, IdsLabelsAndLengthsAsAdded) {
    const int d = DialogCreate(0, 0, 300, 200, 1);
    for (int i = 0; i < 3; ++i) DialogAddButton(0, 20 * i, d, i == 2 ? -1 : 40 + i, "B", 1);
    EXPECT_EQ(slot(d).buttons[2].id, 2);  // -1: the item's own index
    DialogAddLink(0, 0, d, 9, "A", "https://a", 1, 2);
    DialogAddLink(0, 0, d, -1, "B", "https://b", 1, 2);
    // The index is counted within each list: this is the second link, so it becomes 1 despite the
    // three buttons already added.
    EXPECT_EQ(slot(d).links[1].id, 1);

    DialogAddButton(0, 0, d, 7, std::string(60, 'X').c_str(), 1);
    EXPECT_EQ(std::string(slot(d).buttons[3].label), std::string(51, 'X'));
    // Measured on the cut label: 51 characters of 8 pixels plus 16 make 424. The full 60 would
    // have given 496.
    EXPECT_EQ(slot(d).buttons[3].width, 424);
    EXPECT_EQ(slot(d).buttons[3].height, 15);
    DialogAddText(0, 0, d, std::string(300, 'T').c_str(), 1);
    EXPECT_EQ(std::string(slot(d).texts[0].text).size(), 255u);

    DialogAddInput(0, 0, d, 300, false, 1, true);
    DialogAddInput(0, 20, d, 5, false, 1, false);
    // A length over the limit is lowered to 261 rather than refused.
    EXPECT_EQ(slot(d).inputs[0].maxLength, 261);
    EXPECT_EQ(slot(d).focusedInput, 0);  // the second input takes no focus
    EXPECT_STREQ(DialogInputText(12, 0), "");
    EXPECT_STREQ(DialogInputText(d, 5), "");

    // These counters are globals, so they start from zero here to count only the two milestones
    // below.
    milestoneNextX = milestonesReached = milestonesOpen = 0;
    DialogAddMilestone(40, 10, d, true, "FIRST", true);
    DialogAddMilestone(49, 10, d, false, "", false);
    // The next milestone goes 9 pixels right of the last one added: 49 + 9 = 58. After the reset
    // below, a single milestone at 40 gives 49, so the earlier row has no effect.
    EXPECT_EQ(DialogNextMilestoneX(), 58);
    EXPECT_EQ(milestonesReached, 1);
    EXPECT_EQ(milestonesOpen, 1);
    DialogResetAll();
    const int e = DialogCreate(0, 0, 300, 200, 1);
    DialogAddMilestone(40, 10, e, true, "", false);
    EXPECT_EQ(DialogNextMilestoneX(), 49);
}

TEST_F(DialogModel, BoundsAreTheUnionOfOpenDialogs) {
    // Starting from 1 shows that the call writes zeros even when it returns false.
    int x = 1, y = 1, w = 1, h = 1;
    EXPECT_FALSE(DialogBounds(x, y, w, h));
    EXPECT_EQ(x + y + w + h, 0);
    DialogCreate(-5000, -5000, 300, 70, 2);
    DialogCreate(100, 50, 200, 100, 1);
    ASSERT_TRUE(DialogBounds(x, y, w, h));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // The first dialog is centred on 800 x 600, at (250, 265), and reaches (550, 335). Joined with
    // the one from (100, 50) to (300, 150), the box runs from 100 to 550 and from 50 to 335, so
    // 450 x 285. No frame is drawn first, so the bounds work out the centring themselves.
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 285);
}

TEST_F(DialogModel, RefillEmptiesTheListsAndKeepsTheWindow) {
    const int d = DialogCreate(-5000, 40, 300, 200, 2);
    DialogAddText(0, 0, d, "OLD", 1);
    DialogAddButton(0, 0, d, 3, "OK", 1);
    DialogSetDefaultButton(d, 3);
    DialogAddInput(0, 0, d, 10, true, 1, true);
    DialogRefill(d, 120);
    const ::Dialogs::Dialog& s = slot(d);
    EXPECT_EQ(s.textCount + s.buttonCount + s.inputCount, 0);
    // The default button and the focus refer to items that the refill removed, so both go back to
    // -1.
    EXPECT_EQ(s.defaultButton, -1);
    EXPECT_EQ(s.focusedInput, -1);
    EXPECT_EQ(s.height, 120);
    // The request to centre is kept as -5000 and not replaced by a position. The changed height
    // can therefore still be centred when the place is worked out.
    EXPECT_EQ(s.x, -5000);
    EXPECT_FLOAT_EQ(s.slideOffset, -700.0f);
    EXPECT_TRUE(s.active);
}

TEST_F(DialogModel, CloseSlidesOutFilledWhileCloseAllKeepsOnlyTheTexts) {
    struct Case {
        const char* how;
        std::function<void(int d)> close;
        bool active;
        int buttons, inputs;
    };
    // Both ways start the same slide and keep the slot open. They differ in what slides: a single
    // close leaves the dialog active with its button and input, while closing all deactivates it
    // and keeps just the text.
    const Case cases[] = {
        {"close", [](int d) { DialogClose(d); }, true, 1, 1},
        {"close all", [](int) { DialogCloseAll(); }, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        DialogResetAll();
        const int d = DialogCreate(100, 100, 300, 200, 2);
        DialogAddText(0, 0, d, "TEXT", 1);
        DialogAddButton(0, 20, d, 3, "OK", 1);
        DialogAddInput(0, 40, d, 10, false, 1, true);
        c.close(d);
        const ::Dialogs::Dialog& s = slot(d);
        EXPECT_TRUE(s.open);
        EXPECT_EQ(bool(s.active), c.active);
        EXPECT_FLOAT_EQ(s.slideOffset, -5.0f);
        EXPECT_FLOAT_EQ(s.slideFactor, 1.2f);
        EXPECT_EQ(s.textCount, 1);
        EXPECT_EQ(s.buttonCount, c.buttons);
        EXPECT_EQ(s.inputCount, c.inputs);
        EXPECT_TRUE(DialogIsOpen());
        // Comes last because it opens another dialog, which would make the DialogIsOpen check
        // above pass by itself.
        EXPECT_EQ(DialogCreate(0, 0, 10, 10, 1), d + 1);  // the closing slot is not handed out
    }
    // Other styles vanish at once, all lists emptied.
    DialogResetAll();
    const int t = DialogCreate(100, 100, 300, 200, 1);
    DialogAddText(0, 0, t, "TEXT", 1);
    DialogClose(t);
    // No frame is drawn between the close and this check, so the slot is free as soon as the call
    // returns.
    EXPECT_FALSE(slot(t).open);
    EXPECT_EQ(slot(t).textCount, 0);
    EXPECT_FALSE(DialogIsOpen());
}

TEST_F(DialogModel, DeactivateKeepsDialogsOpenAndSelectionMarksAreKept) {
    const int d = DialogCreate(0, 0, 300, 200, 1);
    // Ids may repeat within a dialog. Selecting 5 marks both the first and the third button.
    for (int id : {5, 6, 5}) DialogAddButton(0, 0, d, id, "B", 1);
    DialogSelectButton(d, 5);
    EXPECT_TRUE(slot(d).buttons[0].selected && !slot(d).buttons[1].selected &&
                slot(d).buttons[2].selected);
    DialogSelectButton(d, 6);  // other marks stay
    EXPECT_TRUE(slot(d).buttons[0].selected && slot(d).buttons[1].selected);
    // Selecting adds marks without taking others away, so this is how a selection is moved: clear
    // first, then select.
    DialogClearSelection();
    EXPECT_FALSE(slot(d).buttons[0].selected || slot(d).buttons[1].selected ||
                 slot(d).buttons[2].selected);
    DialogDeactivateAll();
    EXPECT_TRUE(slot(d).open);
    EXPECT_FALSE(slot(d).active);
    // A default button needs a button to stand for.
    const int e = DialogCreate(0, 0, 300, 200, 1);
    // One button of any id is enough: dialogs_test.cpp sets 99 on a dialog whose buttons are 10 to
    // 13, and Return reports 99. With no button at all the default stays -1.
    DialogSetDefaultButton(e, 4);
    EXPECT_EQ(slot(e).defaultButton, -1);
}

}  // namespace
