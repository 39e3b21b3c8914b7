// The dialog slots: opening and filling them within their capacities,
// clicks by press and release, keyboard selection, typing into a
// digits-only input, and the slide that frees a closed slot.
#include "dialog/dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "dialog/typing.h"
#include "game/game.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"

namespace {

// Holds the keys for the frame the tests run in (the frame counter stays 0).
void holdKeys(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    InputScript::reloadFromEnvironment();
}

struct DialogTest : ::testing::Test {
    void SetUp() override {
        DialogResetAll();
        Game::mouseX = Game::mouseY = Game::lastMouseX = Game::lastMouseY = 0;
        Game::mouseDown = false;
        Game::mouseUp = true;
        Game::clickTaken = false;
        Game::mouseActive = false;
        holdKeys({});
    }
    void TearDown() override {
        unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
        DialogResetAll();
    }
    // One input frame with these keys held (and a frame without keys first,
    // so that every latch is armed by a key seen up).
    static void press(const std::vector<int>& keys) {
        holdKeys({});
        DialogInput();
        holdKeys(keys);
        DialogInput();
        holdKeys({});
    }
    static void mouse(int x, int y, bool down) {
        Game::lastMouseX = Game::mouseX;
        Game::lastMouseY = Game::mouseY;
        Game::mouseX = x;
        Game::mouseY = y;
        Game::mouseActive = true;
        Game::mouseDown = down;
        Game::mouseUp = !down;
        if (!down) Game::clickTaken = false;
        DialogInput();
    }
    static int selected(int d) {
        const Dialogs::Dialog* s = Dialogs::slot(d);
        for (int i = 0; i < s->buttonCount; ++i)
            if (s->buttons[i].selected) return s->buttons[i].id;
        return -1;
    }
    static void clearClick() { Dialogs::clickedButton = Dialogs::clickedDialog = -1; }
};

TEST_F(DialogTest, SlotsAndListsKeepToTheirCapacities) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(DialogCreate(10, 10, 100, 100, 1), i);
    EXPECT_EQ(DialogCreate(10, 10, 100, 100, 1), -1);
    DialogResetAll();

    const int d = DialogCreate(0, 0, 300, 200, 1);
    for (int i = 0; i < 45; ++i) DialogAddButton(0, 0, d, -1, "B", 1);
    EXPECT_EQ(Dialogs::slot(d)->buttonCount, 41);
    EXPECT_EQ(Dialogs::slot(d)->buttons[2].id, 2);  // id -1: the item's own index
    for (int i = 0; i < 55; ++i) DialogAddText(0, 0, d, "T", 1);
    EXPECT_EQ(Dialogs::slot(d)->textCount, 51);

    const int e = DialogCreate(0, 0, 300, 200, 1);
    DialogAddButton(0, 0, e, 7, std::string(60, 'X').c_str(), 1);
    EXPECT_EQ(std::string(Dialogs::slot(e)->buttons[0].label), std::string(51, 'X'));
    EXPECT_EQ(Dialogs::slot(e)->buttons[0].width, 424);
    DialogAddInput(0, 0, e, 300, false, 1, true);
    DialogAddInput(0, 20, e, 5, false, 1, false);
    EXPECT_EQ(Dialogs::slot(e)->inputs[0].maxLength, 261);
    EXPECT_EQ(Dialogs::slot(e)->focusedInput, 0);  // the second input takes no focus
    EXPECT_STREQ(DialogInputText(12, 0), "");
    EXPECT_STREQ(DialogInputText(e, 5), "");
    EXPECT_STREQ(DialogInputText(-1, 0), "");
    // Operations on ids outside the table do nothing.
    DialogAddText(0, 0, 10, "T", 1);
    DialogAddButton(0, 0, -1, 1, "B", 1);
    DialogSetText(e, 3, "none");
}

TEST_F(DialogTest, ClosedSlidingDialogKeepsItsSlotUntilItHasSlidOut) {
    const int d = DialogCreate(-5000, -5000, 550, 100, 2);
    DialogAddText(10, 10, d, "TEXT", 1);
    DialogAddButton(10, 30, d, 5, "OK", 3);
    DialogDrawAll();
    EXPECT_EQ(Dialogs::slot(d)->x, 125);  // centred once drawn
    DialogCloseAll();
    EXPECT_TRUE(DialogIsOpen());
    EXPECT_EQ(Dialogs::slot(d)->buttonCount, 0);  // only the texts slide out
    EXPECT_EQ(Dialogs::slot(d)->textCount, 1);
    EXPECT_EQ(DialogCreate(0, 0, 10, 10, 1), 1);  // the closing slot is not handed out
    int frames = 0;
    while (Dialogs::slot(d)->open && frames < 100) {
        DialogDrawAll();
        ++frames;
    }
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 30);
    DialogResetAll();
    EXPECT_FALSE(DialogIsOpen());
}

TEST_F(DialogTest, KeyboardSelectionWrapsAndReturnReportsIt) {
    const int d = DialogCreate(100, 100, 300, 200, 1);
    for (int id : {10, 11, 12, 13}) DialogAddButton(10, 10 + 20 * (id - 10), d, id, "BUTTON", 3);
    DialogSetDefaultButton(d, 99);
    press({LegacyKey::Return});  // nothing selected: the default button
    EXPECT_EQ(Dialogs::clickedButton, 99);
    EXPECT_EQ(Dialogs::clickedDialog, d);
    clearClick();
    struct Step {
        int key;
        int selected;
    };
    const Step steps[] = {{LegacyKey::Up, 10},
                          {LegacyKey::Up, 13},
                          {LegacyKey::Down, 10},
                          {LegacyKey::Down, 11},
                          {LegacyKey::Down, 12}};
    for (const Step& s : steps) {
        press({s.key});
        EXPECT_EQ(selected(d), s.selected);
    }
    // A key held on from before acts once.
    holdKeys({LegacyKey::Down});
    DialogInput();
    EXPECT_EQ(selected(d), 12);
    press({LegacyKey::Return});
    EXPECT_EQ(Dialogs::clickedButton, 12);
}

TEST_F(DialogTest, ClickIsPressAndReleaseOnTheSameButton) {
    const int d = DialogCreate(100, 100, 300, 200, 1);
    DialogAddButton(20, 20, d, 40, "ONE", 3);  // 40 x 15 at (120, 120)
    DialogAddButton(20, 60, d, 41, "TWO", 3);  // at (120, 160)
    DialogAddButton(20, 100, d, 255, "X", 3);  // closes its dialog itself
    mouse(130, 125, true);
    EXPECT_TRUE(Dialogs::pressOverDialog);
    mouse(130, 125, false);
    EXPECT_EQ(Dialogs::clickedButton, 40);
    EXPECT_EQ(Dialogs::clickedDialog, d);
    clearClick();
    // Pressed on one button and let go on another: nothing.
    mouse(130, 125, true);
    mouse(130, 165, true);
    mouse(130, 165, false);
    EXPECT_EQ(Dialogs::clickedButton, -1);
    // Pressed inside the dialog on no button, then dragged onto one.
    mouse(250, 250, true);
    EXPECT_EQ(Dialogs::clickedButton, -1);
    mouse(130, 165, true);
    mouse(130, 165, false);
    EXPECT_EQ(Dialogs::clickedButton, 41);
    clearClick();
    mouse(125, 205, true);
    mouse(125, 205, false);
    EXPECT_EQ(Dialogs::clickedButton, -1);
    EXPECT_FALSE(DialogIsOpen());
}

TEST_F(DialogTest, DigitsOnlyInputTypesOneCharacterPerPress) {
    const int d = DialogCreate(100, 100, 300, 200, 2);
    DialogAddInput(10, 10, d, 3, false, 3, false);
    DialogInputDigitsOnly(d, 0);
    DialogAddButton(10, 40, d, 77, "GO", 3);
    DialogSetDefaultButton(d, 77);
    EXPECT_TRUE(DialogHasInputFocus());
    for (int key : {LegacyKey::Num7, LegacyKey::X, LegacyKey::Kp8}) press({key});
    EXPECT_STREQ(DialogInputText(d, 0), "78");
    // Held over several frames, a key types once.
    holdKeys({LegacyKey::Num1});
    for (int i = 0; i < 5; ++i) DialogInput();
    press({LegacyKey::Num2});  // the field holds three characters
    EXPECT_STREQ(DialogInputText(d, 0), "781");
    press({LegacyKey::Backspace});
    EXPECT_STREQ(DialogInputText(d, 0), "78");
    press({LegacyKey::Return});  // one input: Return is the default button
    EXPECT_EQ(Dialogs::clickedButton, 77);
    DialogClearInput(d, 0);
    EXPECT_STREQ(DialogInputText(d, 0), "");
}

// The focus that mutes the screens' hotkeys is the keyboard's: a dialog that
// slides out still shows its input but takes no keys, so it counts no more.
TEST_F(DialogTest, OnlyADialogThatTakesTheKeyboardHasTheInputFocus) {
    struct Case {
        const char* name;
        int style;
        void (*close)(int d);  // null: left open
        bool secondWithInput;  // another dialog with an input opens after it
        bool focus;
    };
    const Case cases[] = {
        {"open sliding", 2, nullptr, false, true},
        {"open tiled", 1, nullptr, false, true},
        {"sliding out after a close", 2, [](int d) { DialogClose(d); }, false, false},
        {"sliding out after a close of all", 2, [](int) { DialogCloseAll(); }, false, false},
        {"tiled closed", 1, [](int d) { DialogClose(d); }, false, false},
        {"sliding out, another typing", 2, [](int d) { DialogClose(d); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogResetAll();
        const int d = DialogCreate(100, 100, 300, 200, c.style);
        DialogAddInput(10, 10, d, 15, true, 3, true);
        if (c.close) c.close(d);
        if (c.secondWithInput) {
            const int e = DialogCreate(100, 300, 300, 100, 2);
            DialogAddInput(10, 10, e, 15, false, 3, true);
        }
        EXPECT_EQ(DialogHasInputFocus(), c.focus);
    }
}

TEST(Typing, KeysToCharacters) {
    struct Case {
        int key;
        char c;
    };
    const Case cases[] = {{LegacyKey::A, 'A'},
                          {LegacyKey::Z, 'Z'},
                          {LegacyKey::Num0, '0'},
                          {LegacyKey::Num9, '9'},
                          {LegacyKey::Kp0, '0'},
                          {LegacyKey::Kp9, '9'},
                          {LegacyKey::Space, ' '},
                          {LegacyKey::Period, '.'},
                          {LegacyKey::KpPeriod, '.'},
                          {LegacyKey::Comma, ','},
                          {LegacyKey::Up, 0},
                          {LegacyKey::F1, 0},
                          {-1, 0},
                          {100, 0}};
    for (const Case& c : cases) EXPECT_EQ(KeyToChar(c.key), c.c) << c.key;
}

}  // namespace
