// The platform layer in this process under SDL's offscreen video driver:
// gamepads and joysticks through SDL's virtual joysticks, the event pump,
// window sizes, drawing, pacing and scripted input.
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"

#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::EnvGuard;

// Each test gets a platform of its own, started in SetUp and shut down in TearDown. The
// environment guards are members, so they are in place before SetUp runs and are released after
// TearDown; SDL picks its drivers during init and must find the variables set by then.
class PlatformTest : public ::testing::Test {
protected:
    EnvGuard video{"SDL_VIDEO_DRIVER", "offscreen"};
    EnvGuard render{"SDL_RENDER_DRIVER", "software"};
    EnvGuard background{"KORVANTH_BACKGROUND", "1"};
    // Ids of the virtual devices still plugged in. detach() takes its device out of this list and
    // out of handles, so TearDown does not release it a second time.
    std::vector<SDL_JoystickID> attached;
    std::vector<SDL_Joystick*> handles;

    // The pacing and the tick counter are these tests' subject: they run on
    // the wall clock; the frame clock's own tests switch it on.
    void SetUp() override {
        Platform::setFrameClock(0);
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(Platform::init()) << SDL_GetError();
    }

    // The order matters: the test's handles are closed first, then the devices are detached, and
    // the events are pumped so that the platform learns of the removals while it is still running.
    // The rate is put back because a test may end with another one, as the frame clock's test does
    // with 1.
    void TearDown() override {
        Platform::setFrameClock(-1);
        Platform::setMaxFrameRate(60);
        for (SDL_Joystick* j : handles) SDL_CloseJoystick(j);
        for (SDL_JoystickID id : attached) SDL_DetachVirtualJoystick(id);
        Platform::processEvents();
        Platform::shutdown();
    }

    // A virtual device, and a handle of the test's own to drive its state.
    SDL_Joystick* attach(bool gamepad) {
        SDL_VirtualJoystickDesc desc;
        // This clears the description and fills in its version, which SDL checks when the device
        // is attached. It has to come before the other fields are set, or it would wipe them.
        SDL_INIT_INTERFACE(&desc);
        // The type decides whether SDL offers the device as a gamepad or as a plain joystick. The
        // plain one has 12 buttons, so button 11 is its last.
        desc.type = gamepad ? SDL_JOYSTICK_TYPE_GAMEPAD : SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = gamepad ? SDL_GAMEPAD_AXIS_COUNT : 2;
        desc.nbuttons = gamepad ? SDL_GAMEPAD_BUTTON_COUNT : 12;
        desc.name = gamepad ? "test pad" : "test stick";
        SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
        EXPECT_NE(id, 0u) << SDL_GetError();
        attached.push_back(id);
        // SDL's calls for setting a virtual device's state take an open joystick, not an id. This
        // handle belongs to the test and has to be closed by it.
        SDL_Joystick* j = SDL_OpenJoystick(id);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        handles.push_back(j);
        // Pumping here lets the platform see the new device before attach() returns, so callers
        // can check the result at once.
        Platform::processEvents();
        return j;
    }

    void detach(SDL_Joystick* j) {
        // The id is read first because j is no longer valid once it has been closed below.
        SDL_JoystickID id = SDL_GetJoystickID(j);
        for (size_t i = 0; i < handles.size(); ++i)
            if (handles[i] == j) {
                SDL_CloseJoystick(j);
                handles.erase(handles.begin() + (long)i);
                // The loop has to stop after the erase, since the elements behind it have moved
                // down by one.
                break;
            }
        for (size_t i = 0; i < attached.size(); ++i)
            if (attached[i] == id) {
                SDL_DetachVirtualJoystick(id);
                attached.erase(attached.begin() + (long)i);
                break;
            }
        Platform::processEvents();
    }

    // Zero is never a valid joystick id in SDL, so having no open gamepad cannot be mistaken for
    // one of the devices.
    static SDL_JoystickID openPadId() {
        SDL_Gamepad* pad = Platform::gamepad();
        return pad ? SDL_GetGamepadID(pad) : 0;
    }

    static bool fullscreen() {
        return (SDL_GetWindowFlags(Platform::window()) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    // Window changes can be asynchronous in SDL. SDL_SyncWindow waits for those still pending, and
    // the pump then delivers the events they caused.
    static void settle() {
        SDL_SyncWindow(Platform::window());
        Platform::processEvents();
    }
};

TEST_F(PlatformTest, FirstGamepadIsOpenedAndRemovalFreesTheSlot) {
    ASSERT_EQ(Platform::gamepad(), nullptr);
    SDL_Joystick* first = attach(true);
    ASSERT_NE(Platform::gamepad(), nullptr);
    EXPECT_EQ(openPadId(), SDL_GetJoystickID(first));

    SDL_Joystick* second = attach(true);
    EXPECT_EQ(openPadId(), SDL_GetJoystickID(first))
        << "the second gamepad must not replace the first";

    detach(second);
    EXPECT_EQ(openPadId(), SDL_GetJoystickID(first))
        << "removing another gamepad keeps the open one";

    detach(first);
    EXPECT_EQ(Platform::gamepad(), nullptr);

    SDL_Joystick* third = attach(true);
    EXPECT_EQ(openPadId(), SDL_GetJoystickID(third));
}

// Runs the thresholds of the fallback through the whole path: virtual device, SDL, event pump and
// key query. Both isKeyDown and localKeyDown must see the gamepad.
TEST_F(PlatformTest, GamepadStandsInForItsKeys) {
    SDL_Joystick* pad = attach(true);
    ASSERT_NE(Platform::gamepad(), nullptr);
    struct Step {
        int axis;
        int16_t value;
        int key;
        bool held;
    } steps[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, -12000, LegacyKey::Left, false},
        {SDL_GAMEPAD_AXIS_LEFTX, -12001, LegacyKey::Left, true},
        {SDL_GAMEPAD_AXIS_LEFTX, 12000, LegacyKey::Right, false},
        {SDL_GAMEPAD_AXIS_LEFTX, 12001, LegacyKey::Right, true},
        {SDL_GAMEPAD_AXIS_LEFTY, -12001, LegacyKey::Up, true},
        {SDL_GAMEPAD_AXIS_LEFTY, 12001, LegacyKey::Down, true},
        {SDL_GAMEPAD_AXIS_LEFTY, 12000, LegacyKey::Down, false},
    };
    // The axes keep their values between steps, so X still stands at 12001 while Y is tested. That
    // does no harm because each step asks about its own key alone.
    for (const Step& s : steps) {
        ASSERT_TRUE(SDL_SetJoystickVirtualAxis(pad, s.axis, s.value));
        // A virtual device's new state reaches SDL's readings at its next update, so the query has
        // to come after the pump.
        Platform::processEvents();
        EXPECT_EQ(Platform::isKeyDown(s.key), s.held) << "axis " << s.axis << " at " << s.value;
        EXPECT_EQ(Platform::localKeyDown(s.key), s.held);
    }
    SDL_SetJoystickVirtualAxis(pad, SDL_GAMEPAD_AXIS_LEFTY, 0);

    // Every button held: only keys with a gamepad meaning answer.
    for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b) SDL_SetJoystickVirtualButton(pad, b, true);
    Platform::processEvents();
    EXPECT_TRUE(Platform::isKeyDown(LegacyKey::Space));
    EXPECT_TRUE(Platform::isKeyDown(LegacyKey::P));
    EXPECT_TRUE(Platform::isKeyDown(LegacyKey::Escape));
    EXPECT_TRUE(Platform::anyInputDown());
    for (int key : {(int)LegacyKey::RShift, (int)LegacyKey::RCtrl, (int)LegacyKey::Tab, 100, -1})
        EXPECT_FALSE(Platform::isKeyDown(key)) << key;

    // Without this release Return would still be held by the EAST button, and the last check could
    // not tell the two buttons apart.
    for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b) SDL_SetJoystickVirtualButton(pad, b, false);
    SDL_SetJoystickVirtualButton(pad, SDL_GAMEPAD_BUTTON_SOUTH, true);
    Platform::processEvents();
    EXPECT_TRUE(Platform::isKeyDown(LegacyKey::LCtrl));
    EXPECT_FALSE(Platform::isKeyDown(LegacyKey::Return));
}

TEST_F(PlatformTest, AtMostTwoJoysticksAreCounted) {
    EXPECT_EQ(Platform::joystickCount(), 0);
    // With no device in a slot the buttons read as zero and an axis as 32767, the middle of the
    // range from 0 to 65535.
    EXPECT_EQ(Platform::joystickButtons(0), 0u);
    EXPECT_EQ(Platform::joystickAxisX(0), 32767);
    EXPECT_EQ(Platform::joystickAxisY(1), 32767);

    SDL_Joystick* a = attach(false);
    SDL_Joystick* b = attach(false);
    // The third device is never driven, so its handle is not kept here; the fixture closes it.
    attach(false);
    EXPECT_EQ(Platform::joystickCount(), 2);

    SDL_SetJoystickVirtualButton(a, 0, true);
    SDL_SetJoystickVirtualButton(a, 11, true);
    SDL_SetJoystickVirtualButton(b, 3, true);
    // The platform's axis values are SDL's plus 32768: -32768 becomes 0, 32767 becomes 65535, and
    // 100 becomes 32868.
    SDL_SetJoystickVirtualAxis(a, 0, -32768);
    SDL_SetJoystickVirtualAxis(a, 1, 32767);
    SDL_SetJoystickVirtualAxis(b, 0, 100);
    Platform::processEvents();
    EXPECT_EQ(Platform::joystickButtons(0), (1u << 0) | (1u << 11));
    EXPECT_EQ(Platform::joystickButtons(1), 1u << 3);
    // The third device is attached, yet index 2 answers like an empty slot.
    EXPECT_EQ(Platform::joystickButtons(2), 0u);
    EXPECT_EQ(Platform::joystickAxisX(0), 0);
    EXPECT_EQ(Platform::joystickAxisY(0), 65535);
    EXPECT_EQ(Platform::joystickAxisX(1), 32868);
    EXPECT_EQ(Platform::joystickAxisX(-1), 32767);
    EXPECT_TRUE(Platform::anyInputDown());

    // The count stays at two because the third device, left out until now, is counted once the
    // first has gone.
    detach(a);
    EXPECT_EQ(Platform::joystickCount(), 2);
}

TEST_F(PlatformTest, WheelSumsEventsWithAwayFromTheUserPositive) {
    // Taking the wheel returns the sum so far and sets it back to zero, so this also shows that
    // the test starts with nothing pending.
    EXPECT_EQ(Platform::takeWheel(), 0.0f);
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_EVENT_MOUSE_WHEEL;
    e.wheel.y = 1.5f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    // SDL copies the event into its queue, so the same variable can be changed and pushed again.
    // The three events add up to 1.5 + 2.0 - 1.0 = 2.5.
    SDL_PushEvent(&e);
    e.wheel.y = 2.0f;
    SDL_PushEvent(&e);
    e.wheel.y = 1.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // the same physical turn, reported reversed
    SDL_PushEvent(&e);
    Platform::processEvents();
    EXPECT_FLOAT_EQ(Platform::takeWheel(), 2.5f);
    EXPECT_EQ(Platform::takeWheel(), 0.0f);
    EXPECT_EQ(Platform::localTakeWheel(), 0.0f);
}

TEST_F(PlatformTest, AltReturnTogglesFullscreenAndSizesWaitForWindowedMode) {
    // Sends a key press through SDL's queue as the keyboard would, then waits for the window,
    // since a change of fullscreen may not be complete when the event has been handled.
    auto pushReturn = [](SDL_Keymod mod) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_EVENT_KEY_DOWN;
        e.key.key = SDLK_RETURN;
        e.key.scancode = SDL_SCANCODE_RETURN;
        e.key.mod = mod;
        e.key.down = true;
        e.key.windowID = SDL_GetWindowID(Platform::window());
        SDL_PushEvent(&e);
        settle();
    };
    pushReturn(SDL_KMOD_NONE);
    EXPECT_FALSE(fullscreen()) << "Return alone does nothing";
    pushReturn(SDL_KMOD_LALT);
    ASSERT_TRUE(fullscreen());

    // The request comes while the window is fullscreen and must be dropped, not kept for later:
    // after the return to windowed mode the size is still 800 by 600.
    Platform::setWindowSize(640, 480);
    // Either Alt key works: the left one switched fullscreen on and the right one switches it off.
    pushReturn(SDL_KMOD_RALT);
    ASSERT_FALSE(fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(Platform::window(), &w, &h);
    EXPECT_EQ(w, 800) << "a size asked for while fullscreen must not come back later";
    EXPECT_EQ(h, 600);

    Platform::setWindowSize(1200, 900);
    settle();
    SDL_GetWindowSize(Platform::window(), &w, &h);
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 900);
}

// These flags belong to the background mode that the fixture asks for through KORVANTH_BACKGROUND.
TEST_F(PlatformTest, BackgroundWindowNeverTakesTheFocus) {
    SDL_WindowFlags flags = SDL_GetWindowFlags(Platform::window());
    EXPECT_TRUE(flags & SDL_WINDOW_NOT_FOCUSABLE);
    EXPECT_TRUE(flags & SDL_WINDOW_UTILITY);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_HIDDEN) << "shown once placed off screen";
}

TEST_F(PlatformTest, MouseIsReadInLogicalPixelsTruncated) {
    // A window of 1200 by 900 shows the 800 by 600 logical pixels at a scale of 1.5, so 301 / 1.5
    // is 200.67. Rounding to nearest would give 201, which tells it from truncation.
    Platform::setWindowSize(1200, 900);
    settle();
    SDL_WarpMouseInWindow(Platform::window(), 301.0f, 451.0f);
    Platform::processEvents();
    int x = -1, y = -1;
    Platform::mousePosition(x, y);
    EXPECT_EQ(x, 200);  // 200.67
    EXPECT_EQ(y, 300);  // 300.67
    Platform::localMousePosition(x, y);
    EXPECT_EQ(x, 200);
}

TEST_F(PlatformTest, ScriptsAnswerDuringTheirFramesOnly) {
    // Scripts name absolute frames, so the numbers are built from the current counter. With f = 5
    // the mouse script is "6:100:200:1,7:300:400": the left button is down in frame 6 and up in
    // frame 7, where the last field is left out. The key script covers both frames as one range.
    int f = (int)Platform::frameCounter();
    std::string keys = std::to_string(f + 1) + "-" + std::to_string(f + 2) + ":" +
                       std::to_string(LegacyKey::Space);
    std::string mouse = std::to_string(f + 1) + ":100:200:1," + std::to_string(f + 2) + ":300:400";
    EnvGuard k("KORVANTH_KEYS", keys.c_str());
    EnvGuard m("KORVANTH_MOUSE", mouse.c_str());
    // The scripts have to be read again after the variables are set.
    InputScript::reloadFromEnvironment();

    struct Frame {
        bool space, left;
        int x, y;
    } frames[] = {
        {false, false, -1, -1},  // before: the real (idle) mouse
        {true, true, 100, 200},
        {true, false, 300, 400},
        {false, false, -1, -1},
    };
    for (const Frame& fr : frames) {
        EXPECT_EQ(Platform::isKeyDown(LegacyKey::Space), fr.space) << Platform::frameCounter();
        EXPECT_EQ(Platform::anyInputDown(), fr.space || fr.left) << Platform::frameCounter();
        EXPECT_EQ(Platform::isMouseLeftDown(), fr.left) << Platform::frameCounter();
        EXPECT_EQ(Platform::localMouseLeftDown(), fr.left);
        EXPECT_FALSE(Platform::isMouseRightDown());
        // A negative x marks frames without a script, where the position of the real mouse is not
        // checked.
        if (fr.x >= 0) {
            int x = 0, y = 0;
            Platform::mousePosition(x, y);
            EXPECT_EQ(x, fr.x);
            EXPECT_EQ(y, fr.y);
        }
        // The flip ends the frame and moves the counter on, which is what steps through the
        // scripts.
        Platform::flipBackBuffer();
    }
    // The scripts are cleared and read once more, so that the ones above do not stay loaded for
    // later tests.
    EnvGuard noKeys("KORVANTH_KEYS", nullptr);
    EnvGuard noMouse("KORVANTH_MOUSE", nullptr);
    InputScript::reloadFromEnvironment();
}

TEST_F(PlatformTest, FramesAreNeverShorterThanThePeriod) {
    EXPECT_EQ(Platform::frameNs(), 16666666u);
    uint64_t start = SDL_GetTicksNS();
    uint32_t first = Platform::frameCounter();
    for (int i = 0; i < 10; ++i) Platform::flipBackBuffer();
    EXPECT_EQ(Platform::frameCounter(), first + 10);
    // Ten frame ends have nine periods between them. The wait before the first depends on a
    // deadline that was already running, so it is not counted.
    EXPECT_GE(SDL_GetTicksNS() - start, 9 * 16666666ull);

    Platform::setMaxFrameRate(54);
    EXPECT_EQ(Platform::frameNs(), 18518518u);
    Platform::setMaxFrameRate(60);
    EXPECT_EQ(Platform::frameNs(), 16666666u);
}

// SDL's counter is read before and after, so the platform's time must lie between the two however
// long the calls take.
TEST_F(PlatformTest, ClockFollowsTheTickCounter) {
    uint32_t before = (uint32_t)SDL_GetTicks();
    uint32_t now = (uint32_t)Platform::getMilliseconds();
    uint32_t after = (uint32_t)SDL_GetTicks();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// On the frame clock frame N is always the same time, the period of each
// frame ended counted at the rate it ran, and nothing waits: ten frames at
// one a second, and a wait of a minute, are over long before their time.
TEST_F(PlatformTest, TheFrameClockCountsFramesAndWaitsForNothing) {
    Platform::setFrameClock(1);
    // The reset puts the frame clock at its start of 1000 ms, which the sums below count from.
    Platform::resetFrameCounter();
    EXPECT_EQ(Platform::getMilliseconds(), 1000);
    EXPECT_EQ(Platform::clockNs(), 1000000000u);
    const uint64_t start = SDL_GetTicksNS();
    for (int i = 0; i < 3; ++i) Platform::flipBackBuffer();
    EXPECT_EQ(Platform::clockNs(), 1000000000u + 3 * 16666666u);
    // Three periods make 49999998 ns, just short of 50 ms, and the milliseconds are truncated:
    // 1049, not 1050.
    EXPECT_EQ(Platform::getMilliseconds(), 1049);
    Platform::setMaxFrameRate(54);
    for (int i = 0; i < 2; ++i) Platform::flipBackBuffer();
    EXPECT_EQ(Platform::clockNs(), 1000000000u + 3 * 16666666u + 2 * 18518518u);
    Platform::setMaxFrameRate(1);
    for (int i = 0; i < 10; ++i) Platform::flipBackBuffer();
    // Ten frames of one second are added to 1087037034 ns, which gives 11087 ms. The earlier
    // frames keep the length they had at their own rates.
    EXPECT_EQ(Platform::getMilliseconds(), 11087);
    Platform::waitMilliseconds(60000);
    EXPECT_EQ(Platform::getMilliseconds(), 11087);
    // In real time the ten frames and the wait would take 70 seconds, so five leave ample room for
    // a slow machine.
    EXPECT_LT(SDL_GetTicksNS() - start, 5000000000u);
    Platform::resetFrameCounter();
}

// Reads one pixel of the render target as 0xRRGGBB.
uint32_t pixelAt(int x, int y) {
    // SDL returns a new surface that the caller must destroy. Reading has to come before
    // flipBackBuffer, which clears the target.
    SDL_Surface* s = SDL_RenderReadPixels(Platform::renderer(), nullptr);
    // A colour here never exceeds 0xFFFFFF, so this value cannot match an expected one, and a
    // failed read fails the check.
    if (!s) return 0xFFFFFFFF;
    uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_ReadSurfacePixel(s, x, y, &r, &g, &b, &a);
    SDL_DestroySurface(s);
    return (uint32_t)r << 16 | (uint32_t)g << 8 | b;
}

TEST_F(PlatformTest, ImmediateDrawingBlendsAndAcceptsCornersInAnyOrder) {
    Platform::drawRect(60, 50, 10, 20, 1, 0, 0, 1);   // corners given right-to-left
    Platform::drawRect(0, 0, 30, 30, 0, 0, 1, 0.5f);  // half over the red
    Platform::drawPixel(100, 100, 0, 1, 0, 1);
    Platform::drawLine(200, 10, 200, 40, 1, 1, 1, 1);
    EXPECT_EQ(pixelAt(40, 40), 0xFF0000u);
    // This point lies in both rectangles. Blue at half opacity over red leaves about 128 of each,
    // and the margin of 2 allows for the renderer's rounding.
    uint32_t mixed = pixelAt(20, 25);
    EXPECT_NEAR((int)(mixed >> 16), 128, 2);
    EXPECT_NEAR((int)(mixed & 0xFF), 128, 2);
    // Here there is blue over black alone, so no red may show.
    EXPECT_EQ(pixelAt(5, 5) >> 16, 0u);
    EXPECT_EQ(pixelAt(100, 100), 0x00FF00u);
    EXPECT_EQ(pixelAt(200, 25), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(70, 40), 0u);

    Platform::flipBackBuffer();
    EXPECT_EQ(pixelAt(40, 40), 0u) << "the target is cleared to black for the next frame";
}

TEST_F(PlatformTest, ItemZoomGrowsAboutItsPointAndRestores) {
    Platform::beginItemZoom(400, 300, 2.0f);
    Platform::drawRect(390, 290, 410, 310, 1, 1, 1, 1);  // 20x20 about the point: 40x40 on screen
    Platform::endItemZoom();
    Platform::drawPixel(0, 0, 1, 0, 0, 1);
    // The edges at 390 and 410 move to 380 and 420 on screen. The checks stay a pixel or two to
    // either side of them, so rounding at the edge itself does not matter.
    EXPECT_EQ(pixelAt(381, 281), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(418, 318), 0xFFFFFFu);
    EXPECT_EQ(pixelAt(378, 300), 0u);
    EXPECT_EQ(pixelAt(422, 300), 0u);
    EXPECT_EQ(pixelAt(0, 0), 0xFF0000u) << "scale and viewport restored";
}

TEST_F(PlatformTest, DesktopAnswers) {
    EXPECT_FALSE(Platform::touchInput());
    EXPECT_FALSE(Platform::phoneMenuBar());
    EXPECT_FALSE(Platform::phoneUpright());
    EXPECT_FALSE(Platform::wantsDialogZoom());
    EXPECT_EQ(Platform::dialogButtonScale(), 1.0f);
    EXPECT_FALSE(Platform::cursorHidden());
    // The cursor is hidden while the mouse is grabbed and comes back on release, so the test also
    // ends with the mouse free.
    Platform::setMouseGrab(true);
    EXPECT_TRUE(Platform::cursorHidden());
    Platform::setMouseGrab(false);
    EXPECT_FALSE(Platform::cursorHidden());
}

}  // namespace
