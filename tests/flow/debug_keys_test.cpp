// Debug and test mode: the switches from the command line and the
// environment, the drop boost, the function keys, god mode's shield and the
// debug dialog's buttons with their limits.
#include "flow/debug_keys.h"

#include "dialog/dialogs.h"
#include "flow/flow_fixture.h"
#include "game/game_state.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "resources/settings.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using TestSupport::EnvGuard;

// Passes the arguments on as a command line, with a program name put first so that the list is
// never empty. The vector is taken by value, so the insertion does not reach the caller.
void readArgs(std::vector<const char*> args) {
    args.insert(args.begin(), "korvanth");
    DebugSwitches::readArguments((int)args.size(), const_cast<char**>(args.data()));
}

TEST(DebugKeys, LevelIgnoredOutsideTestMode) {
    // Level 40 would be valid in test mode, so the result of 1 shows that the variable is ignored
    // and not that its value was refused.
    EnvGuard level("KORVANTH_LEVEL", "40");
    DebugKeys::reset();  // test mode is sticky once an argument asked for it
    readArgs({});
    EXPECT_FALSE(DebugSwitches::testMode());
    EXPECT_EQ(DebugSwitches::startLevel(), 1);
}

// The option turns debug mode on even when the variable says 0. Without the option the variable
// counts as a number: -3 and 7x give a nonzero one and switch it on, while 0 and abc do not.
TEST(DebugKeys, DebugOverrideFromEnvironmentAndOption) {
    struct Case {
        const char* env;
        bool option;
        bool expected;
    };
    const Case cases[] = {
        {nullptr, false, false}, {"0", false, false},   {"0", true, true},   {"1", false, true},
        {"-3", false, true},     {"abc", false, false}, {"7x", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        EnvGuard debug("KORVANTH_DEBUG", c.env);
        if (c.option)
            readArgs({"/games/kv", "--debug"});
        else
            readArgs({"/games/kv"});
        EXPECT_EQ(DebugSwitches::enabled(), c.expected);
    }
}

TEST(DebugKeys, StartLevelInTestMode) {
    // Test mode is asked for once and holds for all rows. The variable changes afterwards, so
    // startLevel has to read the environment when it is called.
    readArgs({"--test"});
    ASSERT_TRUE(DebugSwitches::testMode());
    struct Case {
        const char* value;
        int expected;
    };
    // Values outside 1 to 999 fall back to level 1 and are not clamped: 999 is taken, but 1000
    // gives 1, as do -5 and text.
    const Case cases[] = {
        {nullptr, 1}, {"25", 25}, {"1", 1},  {"999", 999},
        {"1000", 1},  {"0", 1},   {"-5", 1}, {"abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        EnvGuard level("KORVANTH_LEVEL", c.value);
        EXPECT_EQ(DebugSwitches::startLevel(), c.expected);
    }
}

// Holds the keys for the frame the tests run in (the frame counter stays 0).
void holdKeys(const std::vector<int>& keys) {
    std::string text;
    // Builds a list of frame and key pairs. Keys 68 and 70 become "0:68,0:70", both held in frame
    // 0.
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    // The script has to be read again after each change of the variable, or the keys set before
    // would stay in force.
    InputScript::reloadFromEnvironment();
}

// A one-player game at level 5 with debug mode forced on by the option.
struct DebugGame : FlowFixture::Game {
    // As a member this is set up before SetUp runs and lasts for the whole test, so debug mode
    // depends on the option alone unless a test sets the variable itself.
    EnvGuard noDebugEnv{"KORVANTH_DEBUG", nullptr};
    // The order matters: the base builds the game, the resets clear what earlier tests left, and
    // only then is the option read. The player's values come last and are the starting point that
    // the tests count from.
    void SetUp() override {
        FlowFixture::Game::SetUp();
        DebugKeys::reset();
        DialogResetAll();
        readArgs({"--debug"});
        Player& p = ::Game::players[0];
        p.weapon = 0;
        p.bullets = 8;
        p.speed = 5.0f;
        p.rockets = 3;
        p.powerupSeconds = 20;
        ::Game::pLatch = false;
        // A still mouse, so that no frame clears the keyboard selection.
        ::Game::mouseX = ::Game::lastMouseX = 400;
        ::Game::mouseY = ::Game::lastMouseY = 300;
        ::Game::mouseDown = ::Game::mouseActive = ::Game::clickTaken = false;
        ::Game::mouseUp = true;
        holdKeys({});
    }
    // The variable goes first and the script is read again after it, so that no scripted key stays
    // held in tests that follow.
    void TearDown() override {
        unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
        DialogResetAll();
        DebugKeys::reset();
        FlowFixture::Game::TearDown();
    }
    static Player& p() { return ::Game::players[0]; }
    // A press of the key on one frame, after a frame with it up.
    static void tap(int key) {
        // The keys act on the change from up to down. The frame with no key before the press makes
        // it count, and the one after it leaves the key up for the next tap.
        holdKeys({});
        DebugKeys::gameKeys();
        holdKeys({key});
        DebugKeys::gameKeys();
        holdKeys({});
        DebugKeys::gameKeys();
    }
    void openDialog() {
        tap(LegacyKey::D);
        // A failed ASSERT leaves only this helper, not the test that called it, so the steps after
        // openDialog would still run.
        ASSERT_TRUE(DebugKeys::dialogOpen());
        holdKeys({});
        DebugKeys::dialogFrame();  // D seen up: the next D closes
    }
    // The dialog's answer to one of its buttons, as DialogInput reports it.
    static void choose(int id) {
        // The click is set by hand and dialogFrame then acts on it in the same call, so no mouse
        // position or button layout is involved.
        Dialogs::clickedButton = id;
        Dialogs::clickedDialog = 0;
        DebugKeys::dialogFrame();
    }
    void typeLevel(const char* digits) {
        // Each digit gets a frame with the keys up before it. Without that the three nines of
        // "999" would look like one key held down. An empty text presses nothing.
        for (const char* c = digits; *c; ++c) {
            holdKeys({});
            DebugKeys::dialogFrame();
            holdKeys({LegacyKey::Num0 + (*c - '0')});
            DebugKeys::dialogFrame();
        }
        holdKeys({});
    }
};

TEST_F(DebugGame, DropThresholdByBoostStep) {
    // The steps double the distance of the threshold from 1: for 4 that is 1 + 3 = 4, 1 + 6 = 7, 1
    // + 12 = 13 and 1 + 24 = 25. A threshold of 1 has no distance to double and stays 1 at each
    // step.
    const int expected[4] = {4, 7, 13, 25};
    openDialog();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(DebugSwitches::drops(), step);
        EXPECT_EQ(DebugSwitches::dropBelow(4), expected[step]);
        EXPECT_EQ(DebugSwitches::dropBelow(1), 1);
        choose(DebugKeys::Button::Drops);
    }
    EXPECT_EQ(DebugSwitches::drops(), 0);  // the fourth step wraps to NORMAL
    // Two more presses reach step 2, so the threshold of 13 is in force just before debug mode is
    // switched off.
    choose(DebugKeys::Button::Drops);
    choose(DebugKeys::Button::Drops);
    EXPECT_EQ(DebugSwitches::dropBelow(4), 13);
    // Out of debug mode the boost stays set but does nothing.
    EnvGuard off("KORVANTH_DEBUG", "0");
    // The switch is worked out when the arguments are read, so the new environment value needs
    // another reading without the option.
    readArgs({});
    ASSERT_FALSE(DebugSwitches::enabled());
    EXPECT_EQ(DebugSwitches::dropBelow(4), 4);
}

TEST_F(DebugGame, DialogButtonsKeepEveryFieldInItsLimits) {
    namespace B = DebugKeys::Button;
    // Each row puts a field at or near its limit, presses one button and judges the result. The
    // dialog and the player are shared by all rows, so a row must set the field it checks and not
    // rely on the one before.
    struct Case {
        const char* name;
        int button;
        std::function<void(Player&)> before;
        std::function<bool(const Player&)> after;
    };
    const Case cases[] = {
        {"weapon wraps down", B::WeaponDown, [](Player& q) { q.weapon = 0; },
         [](const Player& q) { return q.weapon == 9; }},
        {"weapon wraps up", B::WeaponUp, [](Player& q) { q.weapon = 9; },
         [](const Player& q) { return q.weapon == 0; }},
        {"stray weapon", B::WeaponDown, [](Player& q) { q.weapon = -4; },
         [](const Player& q) { return q.weapon >= 0 && q.weapon <= 9; }},
        {"bullets stop at 1", B::BulletsDown, [](Player& q) { q.bullets = 1; },
         [](const Player& q) { return q.bullets == 1; }},
        {"bullets down", B::BulletsDown, [](Player& q) { q.bullets = 2; },
         [](const Player& q) { return q.bullets == 1; }},
        {"bullets up to 100", B::BulletsUp, [](Player& q) { q.bullets = 99; },
         [](const Player& q) { return q.bullets == 100; }},
        {"bullets stop at 100", B::BulletsUp, [](Player& q) { q.bullets = 100; },
         [](const Player& q) { return q.bullets == 100; }},
        {"speed floor", B::SpeedDown, [](Player& q) { q.speed = 1.5f; },
         [](const Player& q) { return q.speed == 1.0f; }},
        {"speed ceiling", B::SpeedUp, [](Player& q) { q.speed = 13.5f; },
         [](const Player& q) { return q.speed == 14.0f; }},
        {"rockets plus ten", B::Rockets, [](Player& q) { q.rockets = 5; },
         [](const Player& q) { return q.rockets == 15; }},
        {"rockets to 99", B::Rockets, [](Player& q) { q.rockets = 95; },
         [](const Player& q) { return q.rockets == 99; }},
        {"rockets stop at 99", B::Rockets, [](Player& q) { q.rockets = 99; },
         [](const Player& q) { return q.rockets == 99; }},
        {"lives to 9", B::Lives, [](Player& q) { q.lives = 8; },
         [](const Player& q) { return q.lives == 9; }},
        {"lives stop at 9", B::Lives, [](Player& q) { q.lives = 9; },
         [](const Player& q) { return q.lives == 9; }},
        {"shield on", B::Shield, [](Player& q) { q.shieldUntil = 0; },
         [](const Player& q) { return q.shieldUntil == ::Game::now + 20000; }},
        {"shield off", B::Shield, [](Player& q) { q.shieldUntil = 5; },
         [](const Player& q) { return q.shieldUntil == 0; }},
        {"reset", B::Reset,
         [](Player& q) {
             // All four fields start away from their defaults. The speed goes back to that of the
             // current difficulty, not to a fixed number.
             q.weapon = 7;
             q.bullets = 40;
             q.speed = 12.0f;
             q.shieldUntil = 9;
         },
         [](const Player& q) {
             return q.weapon == 0 && q.bullets == 8 && q.speed == ::Game::difficulty.shipSpeed &&
                    q.shieldUntil == 0;
         }},
    };
    openDialog();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(p());
        choose(c.button);
        EXPECT_TRUE(c.after(p()));
        // None of the buttons in the table may close the dialog. That also keeps it open for the
        // next row.
        EXPECT_TRUE(DebugKeys::dialogOpen());
    }
    // The game stays paused through all the presses, and closing the dialog lets it play on.
    EXPECT_EQ(::Game::phase, ::Game::Phase::Paused);
    choose(B::Close);
    EXPECT_FALSE(DebugKeys::dialogOpen());
    EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
}

TEST_F(DebugGame, GoToLevelTakesOneToNineHundredNinetyNine) {
    // The level is the one the player must end on, with 5 as the start. Typing 0 is refused and
    // keeps the dialog open, while an empty field closes it and leaves the level at 5.
    struct Case {
        const char* typed;
        bool closes;
        int level;
    };
    const Case cases[] = {{"25", true, 25}, {"0", false, 5}, {"", true, 5}, {"999", true, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row needs a playing game at level 5 and empty dialogs, because the row before may
        // have left another phase, another level or typed digits.
        DialogResetAll();
        ::Game::phase = ::Game::Phase::Playing;
        Level::advanced = false;
        p().level = 5;
        openDialog();
        typeLevel(c.typed);
        choose(DebugKeys::Button::Go);
        EXPECT_EQ(DebugKeys::dialogOpen(), !c.closes);
        EXPECT_EQ(p().level, c.level);
        if (!c.closes) {
            EXPECT_STREQ(DialogInputText(0, 0), "");  // emptied for another try
        }
        // A real jump goes to the get ready phase. The row with the empty field also closes the
        // dialog but changes no level, so it is left out here.
        if (c.closes && c.level != 5) {
            EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
        }
        // The row with 0 leaves the dialog open, so every row ends with a reset. The option is
        // read again after it, so that the next row can open the dialog in debug mode.
        DebugKeys::reset();
        readArgs({"--debug"});
    }
}

TEST_F(DebugGame, FunctionKeysActOncePerPressOnlyInDebugMode) {
    tap(LegacyKey::F8);
    EXPECT_EQ(p().weapon, 1);
    // The key stays down for three frames but the weapon moves by one, from 1 to 2. Holding a
    // function key does not repeat it.
    holdKeys({LegacyKey::F8});
    for (int i = 0; i < 3; ++i) DebugKeys::gameKeys();
    EXPECT_EQ(p().weapon, 2);
    tap(LegacyKey::F10);
    EXPECT_TRUE(DebugSwitches::god());
    tap(LegacyKey::F9);
    EXPECT_EQ(p().level, 6);
    EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);

    EnvGuard off("KORVANTH_DEBUG", "0");
    readArgs({});
    ASSERT_FALSE(DebugSwitches::enabled());
    EXPECT_FALSE(DebugSwitches::god());  // kept, but acts only in debug mode
    // Neither press may do anything now: the weapon stays at 2 from before and the dialog stays
    // shut.
    tap(LegacyKey::F8);
    tap(LegacyKey::D);
    EXPECT_EQ(p().weapon, 2);
    EXPECT_FALSE(DebugKeys::dialogOpen());
}

TEST_F(DebugGame, GodModeKeepsARunningShieldUp) {
    tap(LegacyKey::F10);
    ASSERT_TRUE(DebugSwitches::god());
    ::Game::mode = ::Game::Mode::Together;
    Player& two = ::Game::players[1];
    two.powerupSeconds = 10;
    // Both shields have 5 ms left. The first player's powerups last 20 seconds, so the shield is
    // pushed out to now + 20000, while the second ship is dying and keeps its old end.
    p().shieldUntil = ::Game::now + 5;
    two.shieldUntil = ::Game::now + 5;
    ::Game::players[1].dying = 1;
    DebugKeys::keepShield();
    EXPECT_EQ(p().shieldUntil, ::Game::now + 20000);
    EXPECT_EQ(two.shieldUntil, ::Game::now + 5);  // a dying ship's shield runs out
    p().shieldUntil = 0;
    DebugKeys::keepShield();
    EXPECT_EQ(p().shieldUntil, 0);  // no shield is started
}

TEST_F(DebugGame, DialogClosesOnEscapeAndOnD) {
    for (int key : {LegacyKey::Escape, LegacyKey::D}) {
        SCOPED_TRACE(key);
        ::Game::phase = ::Game::Phase::Playing;
        openDialog();
        EXPECT_EQ(::Game::phase, ::Game::Phase::Paused);
        ::Game::escapeLatch = true;
        // This counts as a new press of D because openDialog has already run one dialog frame with
        // the key up.
        holdKeys({key});
        // The frame that closes the dialog still reports true. The next one reports false, as no
        // dialog is open any more.
        EXPECT_TRUE(DebugKeys::dialogFrame());
        EXPECT_FALSE(DebugKeys::dialogOpen());
        EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
        EXPECT_FALSE(DebugKeys::dialogFrame());
        // The next pass starts from empty dialogs. The key still held here does no harm, since
        // openDialog begins with a frame without keys.
        DialogResetAll();
    }
}

}  // namespace
