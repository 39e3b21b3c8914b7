// The per-frame dispatcher hands a frame back to the title: the screen that
// a page leaves for the title shows the title's page in that same frame.
#include "app/menu_input.h"

#include <gtest/gtest.h>

#include <set>

#include "game/game.h"
#include "frontend/jukebox.h"
#include "game/game_state.h"
#include "dialog/dialogs.h"
#include "frontend/manual.h"
#include "frontend/title.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

std::set<int> gKeys;
bool fakeKey(int key) { return gKeys.count(key) > 0; }
bool noMouse() { return false; }
float noWheel() { return 0; }
const Jukebox::Input kFakeJukebox = {fakeKey, noMouse, noWheel};

struct BackToTitle : ::testing::Test {
    int phase = 0, infoPage = 0, demoAt = 0, pageTimeout = 0;
    bool pageAdvance = false;
    bool blocked = false, frozen = false;
    int blockedUntil = 0;
    Game::Screen screen = nullptr;
    bool (*manualKey)(int) = nullptr;
    float (*manualWheel)() = nullptr;
    void SetUp() override {
        phase = Game::phase;
        infoPage = Game::infoPage;
        pageTimeout = Game::infoPageTimeout;
        pageAdvance = Game::infoPageAdvance;
        demoAt = Game::demoAt;
        blocked = Game::inputBlocked;
        blockedUntil = Game::inputBlockedUntil;
        screen = Game::screen;
        frozen = Settings::frozen;
        manualKey = Manual::keyDown;
        manualWheel = Manual::takeWheel;
        Settings::frozen = true;
        gKeys.clear();
        Jukebox::setInput(&kFakeJukebox);
        Manual::keyDown = fakeKey;
        Manual::takeWheel = noWheel;
        DialogResetAll();
    }
    void TearDown() override {
        Jukebox::setInput(nullptr);
        Manual::keyDown = manualKey;
        Manual::takeWheel = manualWheel;
        DialogResetAll();
        Game::phase = phase;
        Game::infoPage = infoPage;
        Game::infoPageTimeout = pageTimeout;
        Game::infoPageAdvance = pageAdvance;
        Game::demoAt = demoAt;
        Game::inputBlocked = blocked;
        Game::inputBlockedUntil = blockedUntil;
        Game::screen = screen;
        Settings::frozen = frozen;
        gKeys.clear();
    }
};

TEST_F(BackToTitle, EscapeFromAPageShowsTheTitleInTheFrameItLeaves) {
    struct Page {
        const char* name;
        void (*open)();
    };
    for (const Page& p : {Page{"jukebox", Jukebox::open}, Page{"manual", Manual::open}}) {
        SCOPED_TRACE(p.name);
        Game::phase = Game::Phase::Title;
        Game::infoPage = 0;
        Game::infoPageAdvance = false;
        Game::infoPageTimeout = 1 << 30;  // the title page stays for this test
        p.open();
        ASSERT_NE(Game::phase, Game::Phase::Title);
        // A back key must be seen up once on the page before it counts.
        Game::demoAt = Game::now + 120000;
        ASSERT_TRUE(UpdateMenuInput());
        gKeys = {LegacyKey::Escape};
        for (int i = 0; i < 3; ++i) {
            Game::demoAt = Game::now + 120000;
            ASSERT_TRUE(UpdateMenuInput());
        }
        gKeys.clear();
        for (int i = 0; i < 3 && Game::phase != Game::Phase::Title; ++i) {
            Game::demoAt = Game::now + 120000;
            ASSERT_TRUE(UpdateMenuInput());
        }
        ASSERT_EQ(Game::phase, Game::Phase::Title);
        EXPECT_EQ(Game::screen, &ScreenTitle);
        // The title goes on, and the Escape that left the page asks nothing.
        Game::demoAt = Game::now + 120000;
        EXPECT_TRUE(UpdateMenuInput());
        EXPECT_EQ(Game::screen, &ScreenTitle);
        EXPECT_FALSE(DialogIsOpen());
    }
}

// The mouse button is sampled once a frame through the input layer's mark:
// held since the screen changed it is neither a press of this screen nor
// up, so no press starts and no click ends on it; let go and pressed
// again it is a press.
TEST_F(BackToTitle, AButtonHeldSinceTheScreenChangedIsNoPressUntilLetGo) {
    TestSupport::EnvGuard noKeys("KORVANTH_KEYS", "");
    Game::phase = Game::Phase::InputConfig;  // a screen that only draws
    auto frame = [](const char* mouse) {
        TestSupport::EnvGuard script("KORVANTH_MOUSE", mouse);
        InputScript::reloadFromEnvironment();
        EXPECT_TRUE(UpdateMenuInput());
    };
    frame("0:100:100:1");
    EXPECT_TRUE(Game::mouseDown);
    Platform::markHeldKeysUsed();
    for (int i = 0; i < 3; ++i) {
        frame("0:100:100:1");
        EXPECT_FALSE(Game::mouseDown);
        EXPECT_FALSE(Game::mouseUp);
    }
    frame("0:100:100");
    EXPECT_FALSE(Game::mouseDown);
    EXPECT_TRUE(Game::mouseUp);
    frame("0:100:100:1");
    EXPECT_TRUE(Game::mouseDown);
    EXPECT_FALSE(Game::mouseUp);
    Platform::forgetUsedKeys();
    InputScript::reloadFromEnvironment();
}

}  // namespace
