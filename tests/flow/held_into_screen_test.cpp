// Fire held from play into the screens that follow it (the shop, the
// promotion, the storm's results, the game over, the pause) is no press of
// theirs until it has been let go; pressed again it acts. Each screen is
// walked frame by frame with fire on each of the player's devices: the fire
// key, a joystick button and the mouse button.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>

#include "flow/flow_fixture.h"
#include "flow/game_over.h"
#include "flow/meteor_storm.h"
#include "flow/promotion.h"
#include "flow/shop.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/mouse_control.h"
#include "play/pickups.h"
#include "resources/key_bindings.h"
#include "resources/port_settings.h"
#include "support/test_support.h"

namespace {

enum class Device { Key, Joystick, Mouse };

const char* nameOf(Device d) {
    return d == Device::Key ? "fire key" : d == Device::Joystick ? "joystick button" : "mouse";
}

// A game at level 10 with 550 credits, fire held or not on one device, and
// frames run as the main loop runs them: the mouse sampled as the dispatcher
// samples it, the phase's step and screen, and the event pump's look at the
// controls marked as used.
struct HeldIntoScreen : FlowFixture::Game {
    Graphic panel, flare, ranks, bird, sword, ray, glow, laser, planets, rocks, bonuses, gems;
    SDL_Joystick* stick = nullptr;
    SDL_JoystickID stickId = 0;
    Device device = Device::Key;
    bool fireHeld = false;
    bool pauseKey = false;  // P held beside fire
    int frames = 0;
    std::string portBefore = PortSettings::text();

    void SetUp() override {
        FlowFixture::Game::SetUp();
        Gfx::butikk3 = &panel;
        Gfx::flare[10] = &flare;
        Gfx::ranks2 = &ranks;
        Gfx::bird = &bird;
        Gfx::sverd = &sword;
        Gfx::flare[16] = &ray;
        Gfx::flareplanet = &glow;
        Gfx::flareLaser = &laser;
        Gfx::planeter = &planets;
        Gfx::meteors = &rocks;
        Gfx::meteorbonuses = &bonuses;
        Gfx::diamantbig = &gems;
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_JOYSTICK)) << SDL_GetError();
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.name = "test stick";
        stickId = SDL_AttachVirtualJoystick(&desc);
        ASSERT_NE(stickId, 0u) << SDL_GetError();
        stick = SDL_OpenJoystick(stickId);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        ::Game::difficulty = ::Game::difficultyFor(1);
        ::Game::powerupSecondsMax = 45;
        ::Game::speedScale = 1.0f;
        ::Game::inputBlocked = false;
        ::Game::mouseActive = ::Game::mouseDown = false;
        ::Game::mouseUp = true;
        ::Game::shopItemCode = 83;
        ProfileSlot::current = -1;
        Level::markBonusGiven = false;
        Level::rankStepTaken = 0;
        Level::current.type = Level::Rising;  // a warp level: the shop follows it
        Settings::setInt(Settings::keyFire, LegacyKey::LCtrl);
        KeyBindings::setValue(Settings::buttonFire, 0, 1);
        Player& p = player();
        p.level = 10;
        p.money = 550;
        p.x = 380;
        p.y = 540;
        p.speed = ::Game::difficulty.shipSpeed;
        p.bullets = 4;
        p.memoryMoneyMax = 10000000;
        p.stormDistance = 14000;
        Pickups::maxCash = 0;
        Shop::resetAll();
        Platform::forgetUsedKeys();
        MouseControl::reset();
        release();
    }
    void TearDown() override {
        unsetenv("KORVANTH_KEYS");
        unsetenv("KORVANTH_MOUSE");
        InputScript::reloadFromEnvironment();
        Platform::forgetUsedKeys();
        PortSettings::parse(portBefore);
        KeyBindings::setValue(Settings::inputDevice, 0, 0);
        Promotion::endAtTitle();
        Shop::resetAll();
        Shop::player = 0;
        if (stick) SDL_CloseJoystick(stick);
        if (stickId) SDL_DetachVirtualJoystick(stickId);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        Gfx::butikk3 = Gfx::ranks2 = Gfx::bird = Gfx::sverd = nullptr;
        Gfx::flare[10] = Gfx::flare[16] = nullptr;
        Gfx::flareplanet = Gfx::flareLaser = Gfx::planeter = nullptr;
        Gfx::meteors = Gfx::meteorbonuses = Gfx::diamantbig = nullptr;
        FlowFixture::Game::TearDown();
    }
    static Player& player() { return ::Game::players[0]; }

    // Player one fires with `d`; the mouse fires with mouse control on.
    void use(Device d) {
        device = d;
        player().inputDevice = d == Device::Joystick ? 1 : 0;
        KeyBindings::setValue(Settings::inputDevice, 0, player().inputDevice);
        if (PortSettings::mouseControl() != (d == Device::Mouse)) PortSettings::toggleMouse();
    }

    void setFire(bool down) {
        fireHeld = down;
        std::string keys = down && device == Device::Key ? "0:9" : "";
        if (pauseKey) keys += keys.empty() ? "0:40" : ",0:40";
        setenv("KORVANTH_KEYS", keys.c_str(), 1);
        // The pointer rests over the shop's exit row, a pixel to and fro
        // each frame as a hand that holds the button moves it.
        const std::string mouse = "0:" + std::to_string(600 + (frames & 1)) + ":495" +
                                  (down && device == Device::Mouse ? ":1" : "");
        setenv("KORVANTH_MOUSE", mouse.c_str(), 1);
        InputScript::reloadFromEnvironment();
        SDL_SetJoystickVirtualButton(stick, 0, down && device == Device::Joystick);
        SDL_UpdateJoysticks();
    }
    void hold() { setFire(true); }
    void release() { setFire(false); }

    void step(int ms = 16) {
        ++frames;
        setFire(fireHeld);
        ::Game::now += ms;
        if ((uint32_t)::Game::now >= (uint32_t)::Game::inputBlockedUntil)
            ::Game::inputBlocked = false;
        ::Game::lastMouseX = ::Game::mouseX;
        ::Game::lastMouseY = ::Game::mouseY;
        Platform::mousePosition(::Game::mouseX, ::Game::mouseY);
        if (::Game::mouseX != ::Game::lastMouseX || ::Game::mouseY != ::Game::lastMouseY)
            ::Game::mouseActive = true;
        ::Game::mouseDown = Platform::freshMouseLeftDown();
        ::Game::mouseUp = !Platform::isMouseLeftDown();
        Gameplay::UpdatePhase();
        if (::Game::screen) ::Game::screen();
        Platform::seeUsedKeysUp();
    }
    // Frames until the phase is `phase`; false when it did not come in `limit`.
    bool until(int phase, int limit = 1000) {
        for (int i = 0; i < limit && ::Game::phase != phase; ++i) step();
        return ::Game::phase == phase;
    }
    // Frames for `ms` with the phase checked on each.
    void stays(int phase, int ms) {
        for (int t = 0; t < ms; t += 16) {
            step();
            ASSERT_EQ(::Game::phase, phase) << nameOf(device) << ", " << t << " ms in";
        }
    }
    // Let go for a few frames, then a fresh press held for a few.
    void pressAgain() {
        release();
        for (int i = 0; i < 4; ++i) step();
        hold();
        for (int i = 0; i < 4; ++i) step();
        release();
        step();
    }

    // The level's last alien falls while fire is held; the warp runs on.
    void endTheWaveFiring() {
        player().waveCleared = 1;
        player().nextWaveAt = ::Game::now - 1;
        hold();
        ASSERT_TRUE(until(::Game::Phase::Shop)) << nameOf(device);
    }
    // The shop, opened with nothing held, slid in.
    void openTheShop() {
        Shop::reset();
        Shop::enter(0);
        for (int i = 0; i < 60; ++i) step();
        ASSERT_EQ(::Game::phase, ::Game::Phase::Shop);
    }
};

constexpr Device kDevices[] = {Device::Key, Device::Joystick, Device::Mouse};

TEST_F(HeldIntoScreen, TheShopKeepsItsMoneyUntilFireIsLetGoAndPressedAgain) {
    for (Device d : kDevices) {
        SCOPED_TRACE(nameOf(d));
        TearDown();
        SetUp();
        use(d);
        endTheWaveFiring();
        EXPECT_EQ(player().money, 550);
        stays(::Game::Phase::Shop, 2000);
        EXPECT_EQ(player().money, 550);
        EXPECT_FALSE(Shop::leaving());
        // Let go and pressed again on the exit row, fire leaves the shop.
        Shop::setCursor(0);
        pressAgain();
        EXPECT_TRUE(Shop::leaving());
        EXPECT_TRUE(until(::Game::Phase::GetReady));
        EXPECT_EQ(player().money, 550);
        EXPECT_EQ(player().level, 11);
    }
}

TEST_F(HeldIntoScreen, FireHeldFromTheShopsExitIsNoAnswerToThePromotion) {
    for (Device d : kDevices) {
        SCOPED_TRACE(nameOf(d));
        TearDown();
        SetUp();
        use(d);
        player().rank = 3;
        player().rankMarks = 63;
        openTheShop();
        Shop::setCursor(0);
        hold();  // pressed on EXIT SHOP and kept down
        ASSERT_TRUE(until(::Game::Phase::Promotion));
        EXPECT_EQ(player().rank, 4);
        stays(::Game::Phase::Promotion, 6000);  // past the prompt's 4000 ms
        EXPECT_EQ(::Game::fireShown, 1);
        pressAgain();
        EXPECT_NE(::Game::phase, ::Game::Phase::Promotion);
        EXPECT_FALSE(Promotion::shown());
    }
}

TEST_F(HeldIntoScreen, TheStormsResultsWaitForAFreshPress) {
    for (Device d : kDevices) {
        SCOPED_TRACE(nameOf(d));
        TearDown();
        SetUp();
        use(d);
        Specials::startMeteorStorm();
        Specials::StormState& s = Specials::stormState();
        step();
        ::Game::now = int(s.startsAt) + 1;
        s.introUntil = 0;
        hold();  // full speed to the end of the flight
        step();
        s.distance = 2.0f;
        ASSERT_TRUE(until(::Game::Phase::MeteorResults, 10));
        stays(::Game::Phase::MeteorResults, 2000);
        pressAgain();
        EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    }
}

TEST_F(HeldIntoScreen, TheBonusCountRunsOnUntilFireIsPressedAgain) {
    for (Device d : kDevices) {
        SCOPED_TRACE(nameOf(d));
        TearDown();
        SetUp();
        use(d);
        Level::current.type = Level::Formation;
        hold();
        step();
        // The last ship lost, fire still down: the get ready that follows
        // ends the game.
        player().lives = 0;
        ::Game::phase = ::Game::Phase::GetReady;
        ASSERT_TRUE(until(::Game::Phase::GameOver, 10));
        stays(::Game::Phase::GameOver, 1000);
        EXPECT_EQ(GameOver::stage, 1);
        EXPECT_GT(GameOver::bonus[0].cashLeft, 0) << "counted at once";
        pressAgain();
        EXPECT_EQ(GameOver::bonus[0].cashLeft, 0);
    }
}

// P pressed while firing pauses the game, and fire still held does not
// resume it at once; let go and pressed again it does.
TEST_F(HeldIntoScreen, APauseWhileFiringWaitsForAFreshPressToResume) {
    for (Device d : kDevices) {
        SCOPED_TRACE(nameOf(d));
        TearDown();
        SetUp();
        use(d);
        Level::current.type = Level::Formation;
        player().waveTotal = 10;  // a wave under way
        hold();
        for (int i = 0; i < 40; ++i) step();  // past the wave's input block
        ASSERT_EQ(::Game::phase, ::Game::Phase::Playing);
        pauseKey = true;
        step();
        pauseKey = false;
        ASSERT_EQ(::Game::phase, ::Game::Phase::Paused);
        stays(::Game::Phase::Paused, 1000);
        pressAgain();
        EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
    }
}

}  // namespace
