// Dialog input through the fake platform, frame by frame: clicks as press
// and release, close buttons, inactive dialogs, Return, typing, Tab, the
// keyboard selection, presses on a dialog's background, the button zoom,
// links, held tooltips and a dialog that slides out while another opens.
#include "dialog/dialog_fixture.h"

#include "platform/legacy_key.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using DialogInputTest = DialogFixture::Dialogs;
using DialogFixture::Frame;
using DialogFixture::seen;
namespace Key = LegacyKey;

// One row of the table. The loop at the end of the test resets the shared state, calls setUp,
// passes the frames to step in order and then calls check, which may step more frames to look at
// states in between. Since the whole table is a single test, whatever one row leaves behind must
// be undone by that loop before the next row starts.
struct Scenario {
    const char* name;
    // A std::function<void()> drops the result of what it wraps, so twoButtons can stand here
    // directly although it returns its slot.
    std::function<void()> setUp;
    std::vector<Frame> frames;
    std::function<void()> check;
};

// A keyboard frame leaves the mouse up at (0, 0), clear of the dialogs the keyboard rows open from
// (100, 100) on. An empty list is a frame in which every key is seen up, which a key needs before
// it counts as a new press.
Frame keys(std::vector<int> held) { return {std::move(held), 0, 0, false}; }
// A mouse frame holds no keys. A click takes two of them at the same point: one with down true,
// then one with down false.
Frame at(int x, int y, bool down) { return {{}, x, y, down}; }

// A 300 x 200 tiled dialog at (100, 100) with buttons "ONE" id 40 at (120,
// 120) and "TWO" id 41 at (120, 160), each 40 x 15 on screen.
int twoButtons() {
    // ONE covers x 120 to 160 and y 120 to 135, TWO the same columns from y 160 to 175. So (130,
    // 125) hits ONE, (130, 165) hits TWO, and (130, 190) is inside the dialog but on neither.
    const int d = DialogCreate(100, 100, 300, 200, 1);
    DialogAddButton(20, 20, d, 40, "ONE", 3);
    DialogAddButton(20, 60, d, 41, "TWO", 3);
    return d;
}

int oneInput(int maxLength, int defaultButton, int style = 1) {
    const int d = DialogCreate(100, 100, 300, 200, style);
    DialogAddButton(20, 150, d, defaultButton, "OK", 3);
    // Must follow the button: on a dialog without buttons this call leaves the default at -1, and
    // Return would have nothing to report.
    DialogSetDefaultButton(d, defaultButton);
    // The last argument gives this input the focus, so rows can type into it without a click or
    // Tab first.
    DialogAddInput(20, 40, d, maxLength, false, 1, true);
    return d;
}

// The dialog is a slot index, 0 for the first one created after a reset. The pair (-1, -1) stands
// for no click reported.
void expectClick(int dialog, int button) {
    EXPECT_EQ(::Dialogs::clickedButton, button);
    EXPECT_EQ(::Dialogs::clickedDialog, dialog);
}

// Wrapping the result in a std::string makes EXPECT_EQ compare characters instead of pointers.
std::string text(int d, int input = 0) { return DialogInputText(d, input); }

TEST_F(DialogInputTest, FrameSteppedScenarios) {
    const Scenario scenarios[] = {
        {"press and release on one button clicks it",
         twoButtons,
         {at(130, 125, true), at(131, 126, true), at(131, 126, false)},
         [] {
             // The middle frame moves by one pixel with the button held. The click survives
             // because the pointer is still on the button where the press began.
             expectClick(0, 40);
             EXPECT_EQ(sounds(DialogFixture::kButtonClick), 1);
         }},
        {"press, move off and release reports nothing",
         twoButtons,
         {at(130, 125, true), at(130, 190, true), at(130, 190, false)},
         [] {
             expectClick(-1, -1);
             EXPECT_EQ(sounds(DialogFixture::kButtonClick), 0);
         }},
        {"press, move onto another id and release reports nothing",
         twoButtons,
         {at(130, 125, true), at(130, 165, true), at(130, 165, false)},
         [] { expectClick(-1, -1); }},
        {"id 255 closes its own slot and is never reported",
         [] {
             // The fillers take slots 0 to 2, so the dialog with the button lands in slot 3.
             // Closing slot 0 by mistake would then show in its slide factor.
             for (int i = 0; i < 3; ++i) DialogCreate(10 + 60 * i, 10, 50, 50, 1);
             const int d = DialogCreate(100, 100, 300, 200, 2);
             DialogAddButton(20, 20, d, 255, "ONE", 3);
         },
         {at(130, 125, true), at(130, 125, false)},
         [] {
             expectClick(-1, -1);
             EXPECT_EQ(sounds(DialogFixture::kMinimize), 1);
             // 1.2 is the factor a style 2 dialog gets when its slide out begins; the untouched
             // filler stays at 0.
             EXPECT_FLOAT_EQ(slot(3).slideFactor, 1.2f);
             EXPECT_FLOAT_EQ(slot(0).slideFactor, 0.0f);
         }},
        {"an inactive dialog shows hover marks and answers Return, not clicks",
         [] {
             const int d = twoButtons();
             DialogSetDefaultButton(d, 41);
             DialogDeactivateAll();
         },
         {at(130, 125, true), at(130, 125, false)},
         [] {
             expectClick(-1, -1);
             EXPECT_TRUE(slot(0).buttons[0].hovered);
             // Both mouse frames held no keys, so Return is a new press here without an empty
             // frame before it.
             step(keys({Key::Return}));
             expectClick(0, 41);
         }},
        {"Return in a one-input dialog reports its default button",
         [] { oneInput(10, 253); },
         {keys({}), keys({Key::Return})},
         [] { expectClick(0, 253); }},
        {"Return in a two-input dialog moves the focus down",
         [] {
             const int d = oneInput(10, 253);
             DialogAddInput(20, 70, d, 10, false, 1, false);
         },
         {keys({}), keys({Key::Return})},
         [] {
             // With a second input, Return only moves the focus and button 253 goes unreported,
             // although it is still the default.
             expectClick(-1, -1);
             EXPECT_EQ(slot(0).focusedInput, 1);
             EXPECT_TRUE(slot(0).inputs[1].showsCursor && !slot(0).inputs[0].showsCursor);
         }},
        {"one character per press, and spaces only after the first",
         [] { oneInput(20, 1); },
         {keys({}), keys({Key::Space}), keys({Key::Space}), keys({}), keys({Key::A}), keys({}),
          keys({Key::Space}), keys({}), keys({Key::B}), keys({Key::B}), keys({}),
          keys({Key::Space}), keys({}), keys({Key::D}), keys({})},
         [] {
             // The presses are Space, A, Space, B, Space, D. The first Space is refused because
             // the text is empty, and the repeated frames for Space and B type nothing more, which
             // leaves five characters but six sounds.
             EXPECT_EQ(text(0), "A B D");
             EXPECT_EQ(sounds(DialogFixture::kTast), 6);  // the leading space clicks once
         }},
        {"a digits-only input refuses letters and still clicks",
         [] { DialogInputDigitsOnly(oneInput(5, 1), 0); },
         {keys({}), keys({Key::Num7}), keys({}), keys({Key::X}), keys({}), keys({Key::Kp8}),
          keys({})},
         [] {
             EXPECT_EQ(text(0), "78");
             // The sound belongs to the press, not to the character: 7, the refused X and keypad 8
             // make three.
             EXPECT_EQ(sounds(DialogFixture::kTast), 3);
         }},
        {"typing stops at the input's length and Backspace takes the last character",
         [] { oneInput(2, 1); },
         {keys({}), keys({Key::A}), keys({}), keys({Key::B}), keys({}), keys({Key::C}), keys({}),
          keys({Key::Backspace}), keys({})},
         [] { EXPECT_EQ(text(0), "A"); }},
        {"a held key hides the keys after it until it is let go",
         [] { oneInput(10, 1); },
         {keys({}), keys({Key::A}), keys({Key::A, Key::B}), keys({Key::A, Key::B})},
         [] {
             EXPECT_EQ(text(0), "A");
             // While A and B are both down, A remains the key that is found, and it has already
             // been typed. Letting go of A alone makes B the new key, with no empty frame in
             // between.
             step(keys({Key::B}));
             EXPECT_EQ(text(0), "AB");
         }},
        {"Tab with Alt held keeps the focus",
         [] {
             const int d = oneInput(10, 1);
             DialogAddInput(20, 70, d, 10, false, 1, false);
         },
         {keys({}), keys({Key::Tab, Key::Alt}), keys({Key::Tab, Key::Alt})},
         [] {
             EXPECT_EQ(slot(0).focusedInput, 0);
             // Tab was down in the last frame, so it must be seen up once before it can move the
             // focus.
             step(keys({}));
             step(keys({Key::Tab}));
             EXPECT_EQ(slot(0).focusedInput, 1);
             step(keys({}));
             step(keys({Key::Tab}));
             EXPECT_EQ(slot(0).focusedInput, 0);  // wraps to the top
         }},
        {"Up and Down wrap over the buttons",
         [] {
             const int d = DialogCreate(100, 100, 300, 200, 1);
             for (int id = 0; id < 4; ++id) DialogAddButton(20, 20 + 20 * id, d, id, "B", 3);
         },
         {keys({}), keys({Key::Up})},
         [] {
             auto selected = [] {
                 for (int i = 0; i < slot(0).buttonCount; ++i)
                     if (slot(0).buttons[i].selected) return slot(0).buttons[i].id;
                 return -1;
             };
             // With nothing selected, the first Up picks the first button rather than wrapping to
             // the last. From there Up goes from 0 to 3 and Down from 3 back to 0.
             EXPECT_EQ(selected(), 0);
             step(keys({}));
             step(keys({Key::Up}));
             EXPECT_EQ(selected(), 3);
             step(keys({}));
             step(keys({Key::Down}));
             EXPECT_EQ(selected(), 0);
             step(keys({}));
             // No default button is set in this row, so the reported id can only come from the
             // selection.
             step(keys({Key::Return}));
             expectClick(0, 0);
         }},
        {"a press on a dialog's background is the dialog's but not taken",
         twoButtons,
         {at(300, 250, true)},
         [] {
             // (300, 250) lies within the dialog, which spans (100, 100) to (400, 300), but on no
             // button. The two flags therefore differ: the press is over a dialog, yet still open
             // to be taken.
             EXPECT_TRUE(::Dialogs::pressOverDialog);
             EXPECT_FALSE(Game::clickTaken);
             // Dragging onto a button with the button held takes the press there.
             step(at(130, 125, true));
             EXPECT_TRUE(Game::clickTaken);
             step(at(130, 125, false));
             expectClick(0, 40);
         }},
        {"a zoomed button is hit beyond its plain edges",
         [] {
             // The scale lives in the Seen record, which the loop replaces before each row, so the
             // zoom does not reach later rows.
             seen().scale = 2.0f;
             const int d = DialogCreate(100, 100, 200, 100, 1);
             DialogAddButton(-5000, 40, d, 7, "OK", 3);  // 32 x 15 at (184, 140)
         },
         {at(176, 137, true), at(176, 137, false)},
         [] {
             // The point is 8 pixels left of the plain button and 3 above it, so it counts only
             // while the button is zoomed. The same click at scale 1 below misses.
             expectClick(0, 7);
             // Without this, the 7 from the zoomed click would still be there when the second
             // click is checked.
             clearClick();
             seen().scale = 1.0f;
             step(at(176, 137, true));
             step(at(176, 137, false));
             expectClick(-1, -1);
         }},
        {"a clicked link opens only a web or mail address",
         [] {
             const int d = DialogCreate(100, 100, 300, 200, 1);
             DialogAddLink(20, 20, d, 5, "SITE", "https://korvanth.example/hof", 1, 2);
             DialogAddLink(20, 40, d, 6, "FILE", "file:///etc/passwd", 1, 2);
             DialogAddLink(20, 60, d, 7, "MAIL", "MAILTO:crew@korvanth.example", 1, 2);
             DialogAddLink(20, 80, d, 8, "PLAIN", "http://korvanth.example", 1, 2);
         },
         {at(125, 123, true), at(125, 123, false), at(125, 143, true), at(125, 143, false),
          at(125, 163, true), at(125, 163, false), at(125, 183, true), at(125, 183, false)},
         [] {
             // All four links are clicked in turn, each 3 pixels below its top. The https and mail
             // links open, the latter despite its capitals; the file link and the plain http link
             // do not. None of the clicks is reported as a button.
             EXPECT_EQ(seen().urls, (std::vector<std::string>{"https://korvanth.example/hof",
                                                              "MAILTO:crew@korvanth.example"}));
             expectClick(-1, -1);
         }},
        {"a held milestone shows its tooltip and the press stays the screen's",
         [] {
             const int d = DialogCreate(100, 100, 300, 200, 1);
             DialogAddMilestone(20, 20, d, true, "LEVEL 100", true);
             // The button shares the milestone's corner, so the press at (124, 125) is over both.
             // No click on release shows that the milestone keeps it from the button beneath.
             DialogAddButton(20, 20, d, 3, "UNDER", 3);
         },
         {at(124, 125, true)},
         [] {
             EXPECT_TRUE(slot(0).milestones[0].tooltipShown);
             EXPECT_FALSE(Game::clickTaken);
             step(at(124, 125, false));
             expectClick(-1, -1);
         }},
        {"a dialog sliding out takes no keys from the one opened after it",
         [] {
             const int going = oneInput(10, 77, 2);
             DialogClose(going);  // still open and filled while it slides
             // Slot 0 is still taken by the sliding dialog, so this one opens in slot 1, where the
             // typed X and the click on 88 are expected.
             oneInput(10, 88);
         },
         {keys({}), keys({Key::X}), keys({}), keys({Key::Return})},
         [] {
             EXPECT_EQ(text(1), "X");
             EXPECT_EQ(text(0), "");
             expectClick(1, 88);
             EXPECT_TRUE(DialogHasInputFocus());
         }},
        {"selection goes to the top dialog that is not sliding out",
         [] {
             const int below = twoButtons();
             DialogSetDefaultButton(below, 41);
             const int going = DialogCreate(100, 100, 300, 200, 2);
             DialogAddButton(20, 20, going, 90, "GONE", 3);
             DialogSetDefaultButton(going, 90);
             // Both dialogs have a default button and the closing one is on top. Return must pass
             // over 90 and report 41 from slot 0.
             DialogClose(going);
         },
         {keys({}), keys({Key::Return})},
         [] { expectClick(0, 41); }},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        DialogResetAll();
        // Cleared before setUp, so sounds made while a row builds its dialogs are recorded along
        // with those of its frames.
        seen() = DialogFixture::Seen{};
        Game::clickTaken = Game::mouseDown = false;
        s.setUp();
        for (const Frame& f : s.frames) step(f);
        s.check();
    }
}

TEST_F(DialogInputTest, APressPostponesTheDemoAndTextModeAsksForTheInputsRectangle) {
    const int d = DialogCreate(-5000, -5000, 300, 200, 1);  // at (250, 200)
    DialogAddInput(20, 40, d, 12, true, 1, true);
    // The press is far outside the dialog: it postpones the demo wherever it lands, and the same
    // frame makes the text request checked below.
    step(at(10, 10, true));
    EXPECT_EQ(Game::demoAt, Game::now + 120000);
    EXPECT_EQ(Game::mouseIdleFrames, 50);
    // Stops the test here if there was no request, since back() on an empty vector is undefined.
    ASSERT_FALSE(seen().textRequests.empty());
    const DialogFixture::TextRequest& r = seen().textRequests.back();
    // The input's offset (20, 40) is added to the centred corner (250, 200). The width is 12
    // characters of 8 pixels, 96.
    EXPECT_EQ(r.x, 270);
    EXPECT_EQ(r.y, 240);
    EXPECT_EQ(r.w, 96);
    EXPECT_EQ(r.h, 16);
    EXPECT_TRUE(r.masked);
}

TEST(Typing, KeysAndTheirCharactersInScanOrder) {
    // The ends of each run of keys, then single keys. 0 means the key types nothing, and -1, the
    // scan's answer for no key, is accepted as well.
    const struct {
        int key;
        char c;
    } cases[] = {{Key::A, 'A'},      {Key::Z, 'Z'},
                 {Key::Num0, '0'},   {Key::Num9, '9'},
                 {Key::Kp0, '0'},    {Key::Kp9, '9'},
                 {Key::Space, ' '},  {Key::KpPeriod, '.'},
                 {Key::Period, '.'}, {Key::Comma, ','},
                 {Key::Up, 0},       {Key::Tab, 0},
                 {Key::Escape, 0},   {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(KeyToChar(c.key), c.c);
    }
    // The scan order: digits, letters, arrows, Ctrl, Shift, keypad, Space, Alt, Tab, LGui.
    static std::vector<int> held;
    // The lambda captures nothing and can still read held because that is static; each scan case
    // only has to refill it.
    auto heldNow = [](int key) {
        for (int k : held)
            if (k == key) return true;
        return false;
    };
    // The held keys are mostly listed against the scan order, so the answer must come from that
    // order and not from the list: A before Num5 still gives Num5. Escape and Return are not
    // scanned, which gives -1.
    const struct {
        std::vector<int> keys;
        int first;
    } scans[] = {{{}, -1},
                 {{Key::A, Key::Num5}, Key::Num5},
                 {{Key::Kp1, Key::LShift}, Key::LShift},
                 {{Key::Space, Key::Kp9}, Key::Kp9},
                 {{Key::LGui, Key::Tab, Key::Alt}, Key::Alt},
                 {{Key::Escape, Key::Return}, -1}};
    for (const auto& s : scans) {
        held = s.keys;
        EXPECT_EQ(ScanHeldKey(heldNow), s.first);
    }
    held.clear();
}

}  // namespace
