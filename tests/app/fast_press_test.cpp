// A press that goes down and up within one frame's events (a touchpad's
// tap, a fast click) reaches the title and its dialogs: the frames run as
// the main loop runs them, the events go through SDL's queue, and the
// device's held state never shows the press.
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "game/game.h"
#include "app/menu_input.h"
#include "app/run_frame.h"
#include "game/game_state.h"
#include "dialog/dialogs.h"
#include "frontend/title.h"
#include "frontend/title_controller.h"
#include "online/news.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

void nothing() {}

struct FastPress : ::testing::Test {
    static bool ready;
    static void SetUpTestSuite() { ready = Platform::init(); }
    static void TearDownTestSuite() {
        Platform::shutdown();
        ready = false;
    }

    void SetUp() override {
        ASSERT_TRUE(ready) << SDL_GetError();
        Settings::setDefaults();
        Settings::frozen = true;
        RandomSeed(20260101);
        DialogResetAll();
        Title::resetController();
        for (int p = 0; p < Title::kPageCount; ++p)
            Title::setPageDrawer(p, p == 0 ? nothing : nullptr);
        Game::phase = Game::Phase::Title;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::demoAt = Platform::getMilliseconds() + 10000000;
        Game::infoPageSince = Platform::getMilliseconds();
        Game::infoPage = 0;
        Game::infoPageTimeout = 10000000;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        for (int i = 0; i < 3; ++i) frame();
    }
    void TearDown() override {
        DialogResetAll();
        Title::resetController();
    }

    // One pass of the main loop: the dispatcher, the frame driver (the
    // page draws nothing, the dialogs slide), the event pump.
    static void frame() {
        UpdateMenuInput();
        RunFrame();
        Platform::processEvents();
    }
    // Events queued now are pumped at the end of the next frame, for the
    // frame after it.
    static void queueKey(SDL_EventType type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.scancode = code;
        e.key.key = SDL_GetKeyFromScancode(code, SDL_KMOD_NONE, false);
        e.key.down = type == SDL_EVENT_KEY_DOWN;
        e.key.windowID = SDL_GetWindowID(Platform::window());
        ASSERT_TRUE(SDL_PushEvent(&e));
    }
    static void queueButton(SDL_EventType type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.down = type == SDL_EVENT_MOUSE_BUTTON_DOWN;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(Platform::window());
        ASSERT_TRUE(SDL_PushEvent(&e));
    }
};
bool FastPress::ready = false;

TEST_F(FastPress, AKeyTappedWithinOneFramesEventsIsOnePressOnTheTitle) {
    const int before = Settings::getInt(Settings::voiceMessages);
    queueKey(SDL_EVENT_KEY_DOWN, SDL_SCANCODE_U);
    queueKey(SDL_EVENT_KEY_UP, SDL_SCANCODE_U);
    frame();  // pumps the tap
    ASSERT_FALSE(SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_U]) << "the device never holds the key";
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(Settings::getInt(Settings::voiceMessages), before ? 0 : 1)
        << "U toggles the voice once";
}

TEST_F(FastPress, AClickWithinOneFramesEventsIsOneClickOnADialogButton) {
    News::askToEnable();
    ASSERT_TRUE(DialogIsOpen());
    for (int i = 0; i < 90; ++i) frame();  // the dialog slides in and rests
    const int d = 0;
    const Dialogs::Dialog* dialog = Dialogs::slot(d);
    ASSERT_TRUE(dialog->open);
    // The NO button, 79999.
    const Dialogs::ButtonItem* no = nullptr;
    for (int i = 0; i < dialog->buttonCount; ++i)
        if (dialog->buttons[i].id == 79999) no = &dialog->buttons[i];
    ASSERT_NE(no, nullptr);
    const float x = float(dialog->x + no->x + 4), y = float(dialog->y + no->y + 4);
    SDL_WarpMouseInWindow(Platform::window(), x, y);
    frame();
    ASSERT_EQ(Game::mouseX, int(x));
    ASSERT_EQ(Game::mouseY, int(y));
    ASSERT_EQ(*NewsSetting::setting(), NewsSetting::NotAsked);

    queueButton(SDL_EVENT_MOUSE_BUTTON_DOWN, x, y);
    queueButton(SDL_EVENT_MOUSE_BUTTON_UP, x, y);
    frame();  // pumps the click
    ASSERT_EQ(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK, 0u)
        << "the device never holds the button";
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(*NewsSetting::setting(), NewsSetting::Off) << "NO was clicked";
}

}  // namespace
