// The display names of key and joystick-button bindings, and the input
// configuration screen driven frame by frame with a fake keyboard and
// joysticks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "frontend/config_input.h"
#include "frontend/title_controller.h"
#include "platform/legacy_key.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace {

// Joystick 0 means the value is a key code and the name comes back padded to 13 characters. A
// joystick other than 0 means the value is a button mask, which has a name only when exactly one
// of bits 0 to 14 is set. So 8, which is 1 << 3, is BUTTON 4, while 3 has two bits and is
// UNDEFINED.
TEST(BindingNames, KeysAndButtons) {
    const struct {
        int joystick, value;
        const char* name;
    } kCases[] = {
        {0, 64, "NUMPAD 3     "},  {1, 8, "BUTTON 4"},        {0, -1, "UNDEFINED    "},
        {0, 25, "A            "},  {0, 60, "9            "},  {0, 9, "LEFT CTRL    "},
        {0, 78, "LEFT WINDOW  "},  {0, 7, "UNDEFINED    "},   {0, 100, "UNDEFINED    "},
        {1, 1, "BUTTON 1"},        {1, 1 << 14, "BUTTON 15"}, {1, 3, "UNDEFINED"},
        {1, 1 << 15, "UNDEFINED"}, {1, 0, "UNDEFINED"},       {1, -1, "UNDEFINED"},
        {0, 50, "Z            "},  {0, 51, "0            "},  {0, 61, "NUMPAD 0     "},
        {0, 0, "CURSOR LEFT  "},   {0, 3, "CURSOR RIGHT "},   {0, 4, "SPACE        "},
        {0, 6, "RIGHT SHIFT  "},   {0, 23, "TAB          "},  {0, 77, "MENU         "},
        {0, 24, "UNDEFINED    "},  {5, 2, "BUTTON 2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The whole string is compared, so the trailing blanks of a key name count.
        EXPECT_STREQ(InputBindingName(c.joystick, c.value), c.name);
    }
}

// The fake devices' state: the keys now down, the number of joysticks, and one button mask for
// each of two joysticks. Tests change these between frames and the screen sees the change on its
// next read.
std::set<int> gKeys;
int gSticks = 0;
uint32_t gMasks[2] = {};

// The lambdas capture nothing and read the globals at each call, so one constant table serves
// every test. A joystick index other than 0 or 1 reads as no buttons.
const ConfigInput::Input kFakeInput = {
    [](int key) { return gKeys.count(key) > 0; },
    [] { return gSticks; },
    [](int index) { return index == 0 || index == 1 ? gMasks[index] : 0u; },
};

// The two players' values of one setting lie 4 bytes apart, so player one's key plus 4 is player
// two's.
int field(uint32_t key, int player) { return Settings::getInt(key + 4 * uint32_t(player)); }
void setField(uint32_t key, int player, int v) { Settings::setInt(key + 4 * uint32_t(player), v); }

// Player p on the keyboard with distinct keys: arrows, left Ctrl fires,
// Space for rockets, Tab spare, P pauses, I for the profile.
void plainKeys(int p) {
    // Device 0 is the keyboard. The buttons get -1, which no mask of pressed buttons in these
    // tests equals, so a later check can tell an untouched button from a bound one.
    setField(Settings::inputDevice, p, 0);
    setField(Settings::keyLeft, p, LegacyKey::Left);
    setField(Settings::keyRight, p, LegacyKey::Right);
    setField(Settings::keyUp, p, LegacyKey::Up);
    setField(Settings::keyDown, p, LegacyKey::Down);
    setField(Settings::keyFire, p, LegacyKey::LCtrl);
    setField(Settings::keyRocket, p, LegacyKey::Space);
    setField(Settings::keySpare, p, LegacyKey::Tab);
    setField(Settings::keyPause, p, LegacyKey::P);
    setField(Settings::keyProfile, p, LegacyKey::I);
    for (uint32_t b : {Settings::buttonFire, Settings::buttonRocket, Settings::buttonSpare,
                       Settings::buttonPause, Settings::buttonProfile})
        setField(b, p, -1);
}

struct ConfigScreen : ::testing::Test {
    // The fake must be in place before the closing frame, which reads the keys. Both players get
    // the same bindings except for move left, and that one difference is what later shows whether
    // the players were swapped.
    void SetUp() override {
        gKeys.clear();
        gSticks = 0;
        gMasks[0] = gMasks[1] = 0;
        ConfigInput::setInput(&kFakeInput);
        ConfigInput::reset();
        plainKeys(0);
        plainKeys(1);
        setField(Settings::keyLeft, 1, LegacyKey::A);  // player two's keys differ from one's
        Game::phase = Game::Phase::InputConfig;
        frame();  // every key up: the latches arm
    }
    void TearDown() override {
        // The fake input and the text watch are set globally and would outlast the test, so both
        // are taken out again here.
        ConfigInput::setInput(nullptr);
        ConfigInput::reset();
        Text::setDrawWatch(nullptr);
    }
    // Time moves on before the screen runs, so one call is one frame of 16 ms and 60 calls cover
    // 960 ms.
    static void frame() {
        Game::now += 16;
        ScreenConfigInput();
    }
    // The key stays in the set, so holding it again just runs another frame with it down. That is
    // how the tests make a long press.
    static void hold(int key) {
        gKeys.insert(key);
        frame();
    }
    static void release(int key) {
        gKeys.erase(key);
        frame();
    }
    static void tap(int key) {
        hold(key);
        release(key);
    }
    // Walks with real key taps, one line a tap, and only one of the two loops runs. The line must
    // be from 0 to 17: the cursor stops at both ends, so a target beyond them would never be
    // reached.
    static void moveTo(int line) {
        while (selectedLine < line) tap(LegacyKey::Down);
        while (selectedLine > line) tap(LegacyKey::Up);
        ASSERT_EQ(selectedLine, line);
    }
};

TEST_F(ConfigScreen, CapturedKeysGiveWayByListOrder) {
    const struct {
        const char* what;
        int line;
        int key;
        int qTakenBy;  // a field of player one set to Q first, 0 for none
        int left, fire;
    } kCases[] = {
        {"fire bound to the move-left key", 5, LegacyKey::Left, 0, LegacyKey::Left, LegacyKey::Q},
        {"move left bound to the fire key", 1, LegacyKey::LCtrl, 0, LegacyKey::LCtrl, LegacyKey::Q},
        {"Q taken: the lowest free key", 5, LegacyKey::Left, int(Settings::keyPause),
         LegacyKey::Left, LegacyKey::LShift},
        {"a free key is stored as it is", 5, LegacyKey::X, 0, LegacyKey::Left, LegacyKey::X},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Player one's keys are put back for each case, since the case before has changed them.
        // Player two's are left alone, so a change to them in any case would show.
        plainKeys(0);
        if (c.qTakenBy) setField(uint32_t(c.qTakenBy), 0, LegacyKey::Q);
        moveTo(c.line);
        tap(LegacyKey::Return);
        // The Return that opens the capture is not itself taken as the new key, though the tap
        // runs two frames.
        ASSERT_TRUE(ConfigInput::capturing());
        hold(c.key);
        EXPECT_FALSE(ConfigInput::capturing());
        release(c.key);
        EXPECT_EQ(field(Settings::keyLeft, 0), c.left);
        EXPECT_EQ(field(Settings::keyFire, 0), c.fire);
        // Both players share left Ctrl and most arrows from the start, so a duplicate is looked
        // for within one player only.
        EXPECT_EQ(field(Settings::keyLeft, 1), LegacyKey::A) << "player two keeps their keys";
    }
}

TEST_F(ConfigScreen, CursorLimitsAndReturnOnDeviceLines) {
    tap(LegacyKey::Up);
    EXPECT_EQ(selectedLine, 0);
    tap(LegacyKey::Return);
    EXPECT_FALSE(ConfigInput::capturing()) << "nothing to capture on a device line";
    moveTo(17);
    tap(LegacyKey::Down);
    EXPECT_EQ(selectedLine, 17);
    moveTo(9);
    tap(LegacyKey::Return);
    EXPECT_FALSE(ConfigInput::capturing());
    hold(LegacyKey::Down);
    hold(LegacyKey::Down);
    hold(LegacyKey::Down);
    EXPECT_EQ(selectedLine, 10) << "a held key moves once";
}

// A device line steps from 0 (keyboard) up to the number of joysticks and then back to 0. Left
// steps the same way as Right, which only the rows with two joysticks can show: both keys give 1,
// 2, 0.
TEST_F(ConfigScreen, DeviceSteppingFollowsTheJoystickCount) {
    const struct {
        int sticks, line, key;
        int after[3];
    } kCases[] = {
        {0, 0, LegacyKey::Right, {0, 0, 0}},
        {1, 0, LegacyKey::Right, {1, 0, 1}},
        {1, 0, LegacyKey::Left, {1, 0, 1}},
        {2, 0, LegacyKey::Right, {1, 2, 0}},
        {2, 9, LegacyKey::Left, {1, 2, 0}},
        {2, 3, LegacyKey::Right, {0, 0, 0}},  // not a device line
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.sticks << " joysticks, line " << c.line << ", key " << c.key);
        gSticks = c.sticks;
        setField(Settings::inputDevice, 0, 0);
        setField(Settings::inputDevice, 1, 0);
        moveTo(c.line);
        const int player = c.line >= 9 ? 1 : 0;
        for (int expected : c.after) {
            tap(c.key);
            EXPECT_EQ(field(Settings::inputDevice, player), expected);
            // A step must not touch the other player's device, which stays at the 0 set above.
            EXPECT_EQ(field(Settings::inputDevice, 1 - player), 0);
        }
    }
}

// For a player on a joystick, the capture waits until no button is down and then stores the whole
// mask of the next press. The order of frames matters: without the empty frame in the middle, the
// button held from before would still block it.
TEST_F(ConfigScreen, ButtonCapture) {
    gSticks = 1;
    setField(Settings::inputDevice, 0, 1);
    moveTo(5);
    gMasks[0] = 1u << 2;  // held before the capture began
    tap(LegacyKey::Return);
    frame();
    EXPECT_TRUE(ConfigInput::capturing()) << "a button held from before must be let go first";
    EXPECT_EQ(field(Settings::buttonFire, 0), -1);
    gMasks[0] = 0;
    frame();
    gMasks[0] = 1u | 1u << 2;  // two buttons at once
    frame();
    EXPECT_FALSE(ConfigInput::capturing());
    // Buttons 1 and 3 together give 1 | 4 = 5. The mask is stored as it is, though two bits have
    // no button name.
    EXPECT_EQ(field(Settings::buttonFire, 0), 5);
    EXPECT_STREQ(InputBindingName(1, field(Settings::buttonFire, 0)), "UNDEFINED");
    // Let go before the next capture, which would otherwise begin by waiting for the release.
    gMasks[0] = 0;

    // A key ends a button capture and binds nothing.
    moveTo(6);
    tap(LegacyKey::Return);
    tap(LegacyKey::K);
    EXPECT_FALSE(ConfigInput::capturing());
    EXPECT_EQ(field(Settings::buttonRocket, 0), -1);
    // The key is dropped altogether: it does not go into the keyboard binding of the same function
    // either.
    EXPECT_EQ(field(Settings::keyRocket, 0), LegacyKey::Space);

    // Joystick two's buttons are read for a player on joystick two.
    gSticks = 2;
    setField(Settings::inputDevice, 1, 2);
    moveTo(9 + 7);
    tap(LegacyKey::Return);
    // A button on joystick one must leave the capture open. The press of 1 << 3 on joystick two
    // ends it and is stored as 8.
    gMasks[0] = 1;
    frame();
    EXPECT_TRUE(ConfigInput::capturing());
    gMasks[1] = 1u << 3;
    frame();
    EXPECT_EQ(field(Settings::buttonPause, 1), 8);
}

TEST_F(ConfigScreen, TSwapsAllFifteenFields) {
    // Each entry is player one's address, and the test reaches player two's through field() and
    // setField(). A setting left out here would go unchecked.
    const uint32_t kFields[15] = {
        Settings::inputDevice, Settings::keyFire,      Settings::keyLeft,       Settings::keyRight,
        Settings::keyUp,       Settings::keyDown,      Settings::keyRocket,     Settings::keySpare,
        Settings::buttonFire,  Settings::buttonRocket, Settings::buttonSpare,   Settings::keyPause,
        Settings::keyProfile,  Settings::buttonPause,  Settings::buttonProfile,
    };
    // Joysticks for both, and distinct keys and single buttons for each
    // player, so the duplicate check moves nothing.
    auto sample = [](int i, int p) {
        // These places in kFields hold button masks; place 0 is the device and the rest are keys.
        const bool button = i == 8 || i == 9 || i == 10 || i == 13 || i == 14;
        if (i == 0) return p + 1;
        // Player one's buttons are 1 << 8 to 1 << 14 and player two's 1 << 1 to 1 << 7, so each is
        // a single bit and none is shared. Place 8, for example, gives 256 and 2.
        return button ? 1 << (i - 7 * p) : (p == 0 ? LegacyKey::A : LegacyKey::Num0) + i;
    };
    for (int i = 0; i < 15; ++i)
        for (int p : {0, 1}) setField(kFields[i], p, sample(i, p));
    tap(LegacyKey::T);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(field(kFields[i], 0), sample(i, 1));
        EXPECT_EQ(field(kFields[i], 1), sample(i, 0));
    }
    // The tap above left player one with device 2. One more swap brings back 1, while a swap on
    // each held frame would end at 2 again.
    hold(LegacyKey::T);
    hold(LegacyKey::T);
    EXPECT_EQ(field(Settings::inputDevice, 0), 1) << "a held T swaps once";
}

// While a capture waits, T is just another key to bind. The same press must not also swap the
// players once the capture has closed.
TEST_F(ConfigScreen, TDuringACaptureIsTheKeyCaptured) {
    moveTo(5);
    tap(LegacyKey::Return);
    ASSERT_TRUE(ConfigInput::capturing());
    hold(LegacyKey::T);
    EXPECT_FALSE(ConfigInput::capturing());
    // T has to come up here, or the later tap would not count as a new press.
    release(LegacyKey::T);
    EXPECT_EQ(field(Settings::keyFire, 0), LegacyKey::T);
    EXPECT_EQ(field(Settings::keyLeft, 0), LegacyKey::Left)
        << "no swap: player one keeps their keys";
    EXPECT_EQ(field(Settings::keyLeft, 1), LegacyKey::A) << "no swap: player two keeps theirs";
    EXPECT_EQ(field(Settings::keyFire, 1), LegacyKey::LCtrl);
    tap(LegacyKey::T);
    EXPECT_EQ(field(Settings::keyLeft, 0), LegacyKey::A) << "browsing, T swaps the players";
}

// What the drawers were asked for, with the colours each font's sheet has:
// a text in a colour its drawer lacks never reaches the screen.
struct Drawn {
    Text::Font font;
    std::string text;
    int x, y, colour;
};
std::vector<Drawn> gDrawn;
// The text is copied into a string, so the record does not depend on the caller's buffer after the
// call.
void watchText(Text::Font font, const char* text, int x, int y, int colour) {
    gDrawn.push_back({font, text, x, y, colour});
}
// The ranges differ by font, so a colour alone says nothing: 5 is right for SmallB but lost in
// Small.
bool shows(const Drawn& d) {
    switch (d.font) {
        case Text::Font::Medium:
            return d.colour >= 0 && d.colour <= 10;
        case Text::Font::Small:
        case Text::Font::SmallTop:
            return d.colour >= 1 && d.colour <= 4;
        case Text::Font::SmallB:
            return d.colour >= 5 && d.colour <= 12;
    }
    // A font not listed above counts as not shown, which makes the test fail rather than pass
    // unnoticed.
    return false;
}

TEST_F(ConfigScreen, EveryTextIsDrawnInAColourItsFontHas) {
    Text::setDrawWatch(watchText);
    struct Seen {
        int cursorsAt385 = 0, cursorsAt625 = 0, pressAKey = 0, hints = 0;
    };
    // Runs the given number of frames and counts, over all of them, the cursor marks in the row at
    // cursorY, the prompt and the two hint lines. Every text drawn is checked for its colour on
    // the way.
    auto watchFrames = [](int frames, int cursorY) {
        Seen seen;
        for (int i = 0; i < frames; ++i) {
            // Emptied for each frame, or texts from earlier frames would be counted again.
            gDrawn.clear();
            frame();
            for (const Drawn& d : gDrawn) {
                SCOPED_TRACE(d.text);
                EXPECT_TRUE(shows(d)) << "colour " << d.colour << " of font " << int(d.font);
                if (d.text == "#" && d.y == cursorY)
                    (d.x == 385 ? seen.cursorsAt385 : seen.cursorsAt625) += 1;
                // The comparison adds 1 or 0, so the sum is the number of matching texts.
                seen.pressAKey += d.text == "PRESS A KEY FOR SELECTED FUNCTION";
                seen.hints += d.text == "USE CURSOR KEYS TO MOVE CURSOR UP OR DOWN" ||
                              d.text == "PRESS ESC TO RETURN TO MAIN MENU";
            }
        }
        return seen;
    };
    moveTo(9 + 3);  // player two's move up, at y 296
    const Seen rest = watchFrames(60, 296);
    EXPECT_EQ(rest.cursorsAt385, 60) << "the resting cursor on every frame";
    EXPECT_EQ(rest.cursorsAt625, 0);
    EXPECT_EQ(rest.pressAKey, 0);
    // Two hint lines on each of 60 frames.
    EXPECT_EQ(rest.hints, 120);
    tap(LegacyKey::Return);
    ASSERT_TRUE(ConfigInput::capturing());
    const Seen capture = watchFrames(60, 296);  // a second of the blink
    EXPECT_EQ(capture.cursorsAt385, 60);
    EXPECT_EQ(capture.cursorsAt625, 60);
    // The bounds are wide because the clock is not reset between tests, so the blink can start at
    // any point of its cycle.
    EXPECT_GT(capture.pressAKey, 10) << "the prompt blinks";
    EXPECT_LT(capture.pressAKey, 50);
}

// Leaving the screen takes a press of Escape and then its release, and a press that cancels a
// capture is used up by that.
TEST_F(ConfigScreen, EscapeWaitsForItsReleaseOverFrames) {
    moveTo(4);
    tap(LegacyKey::Return);
    hold(LegacyKey::Escape);
    EXPECT_FALSE(ConfigInput::capturing()) << "Escape cancels the capture";
    hold(LegacyKey::Escape);
    release(LegacyKey::Escape);
    EXPECT_EQ(Game::phase, Game::Phase::InputConfig) << "the same press does not also leave";
    EXPECT_EQ(field(Settings::keyDown, 0), LegacyKey::Down);

    // Set to a page other than 3, so that the 3 below can only come from leaving the screen.
    Game::infoPage = 0;
    hold(LegacyKey::Escape);
    for (int i = 0; i < 5; ++i) {
        hold(LegacyKey::Down);  // each call returns; other keys wait too
        EXPECT_EQ(Game::phase, Game::Phase::InputConfig);
    }
    // Down was held for five frames beside Escape and the cursor did not move.
    EXPECT_EQ(selectedLine, 4);
    // Both keys come up in the same frame, and this is the frame that leaves.
    gKeys.clear();
    frame();
    EXPECT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_EQ(Game::infoPage, 3);
    EXPECT_EQ(Game::infoPageTimeout, 25000);
    // The title page's time starts at the frame that left the screen, not at the press of Escape.
    EXPECT_EQ(Game::infoPageSince, Game::now);
}

}  // namespace
