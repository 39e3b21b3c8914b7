// Ship control: steering, banking and the field limits by scripted keys, the
// joystick thresholds, mouse steering and buttons, and the fire and rocket
// latches with autofire on a test-driven clock.
#include "play/ship_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/enemy.h"
#include "play/mouse_control.h"
#include "play/player.h"
#include "play/ship_input_fixture.h"
#include "play/shots.h"
#include "resources/port_settings.h"
#include "resources/settings.h"

namespace {

using ShipInputFixture::fires;
using ShipInputFixture::holdKeys;
using ShipInputFixture::rockets;
using ShipInputFixture::setMouseControl;
using ShipInputTest = ShipInputFixture::Control;

struct SteerCase {
    const char* name;
    int key;  // -1 none
    float x, speed, scale, bank;
    bool drunk, mirror;
    float wantX, wantBank;
};

TEST_F(ShipInputTest, SteeringBankAndFieldLimits) {
    const SteerCase cases[] = {
        {"left", LegacyKey::Left, 300, 5, 1, 5, false, false, 295, 4.5f},
        {"right", LegacyKey::Right, 300, 5, 1, 5, false, false, 305, 5.5f},
        {"speed capped at 14", LegacyKey::Right, 300, 20, 1, 5, false, false, 314, 5.5f},
        {"step scaled", LegacyKey::Left, 300, 10, 0.5f, 5, false, false, 295, 4.5f},
        {"left field edge", LegacyKey::Left, 66, 5, 1, 5, false, false, 64, 4.5f},
        {"right field edge", LegacyKey::Right, 694, 5, 1, 5, false, false, 696, 5.5f},
        {"bank stops at 0", LegacyKey::Left, 300, 5, 1, 0, false, false, 295, 0},
        {"bank 11 falls back to 10", LegacyKey::Right, 300, 5, 1, 10.5f, false, false, 305, 10},
        {"drunk left goes right", LegacyKey::Left, 300, 5, 1, 5, true, false, 305, 4.5f},
        {"drunk right goes left", LegacyKey::Right, 300, 5, 1, 5, true, false, 295, 5.5f},
        {"mirror steers its own x", LegacyKey::Left, 300, 5, 1, 5, false, true, 195, 4.5f},
        {"no key levels the bank", -1, 300, 5, 1, 3, false, false, 300, 3.5f},
        {"no key levels from above", -1, 300, 5, 1, 8, false, false, 300, 7.5f},
    };
    for (const SteerCase& c : cases) {
        SetUp();
        p().x = c.x;
        p().mirrorX = c.mirror ? 200.0f : c.x;
        p().mirrorUntil = c.mirror ? Game::now + 5000 : 0;
        p().drunkUntil = c.drunk ? Game::now + 5000 : 0;
        p().speed = c.speed;
        p().bank = c.bank;
        Game::speedScale = c.scale;
        frame(c.key < 0 ? std::vector<int>{} : std::vector<int>{c.key});
        EXPECT_FLOAT_EQ(p().x, c.wantX) << c.name;
        EXPECT_FLOAT_EQ(p().bank, c.wantBank) << c.name;
    }
}

TEST_F(ShipInputTest, LeftWinsOverRightAndDrunkEnds) {
    p().drunkUntil = Game::now + 10;
    frame({LegacyKey::Left, LegacyKey::Right}, 20);
    // The drunk time lies before now, so it ends before steering.
    EXPECT_EQ(p().drunkUntil, 0);
    EXPECT_FLOAT_EQ(p().x, 295.0f);
}

TEST_F(ShipInputTest, TogetherPlayerWithoutLivesCannotSteer) {
    Game::mode = Game::Mode::Together;
    p().lives = 0;
    frame({LegacyKey::Left});
    EXPECT_FLOAT_EQ(p().x, 300.0f);
    p().lives = 1;
    frame({LegacyKey::Left});
    EXPECT_FLOAT_EQ(p().x, 295.0f);
}

TEST(ShipInputStick, Thresholds) {
    struct Case {
        int axis, dir;
        bool steers;
        float strength;
    };
    const Case cases[] = {
        {24766, -1, true, 8001.0f / 32767.0f},  // 0.2442
        {24767, -1, false, 1.0f},
        {0, -1, true, 1.0f},
        {32767, -1, false, 1.0f},
        {40767, 1, false, 1.0f},
        {40768, 1, true, 8001.0f / 32767.0f},
        {32767, 1, false, 1.0f},
        {24766, 1, false, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShipInput::stickSteers(c.axis, c.dir), c.steers) << c.axis << " " << c.dir;
        EXPECT_NEAR(ShipInput::analog(), c.strength, 1e-6) << c.axis << " " << c.dir;
    }
}

TEST_F(ShipInputTest, MouseFollowsAndSettlesInItsDeadZone) {
    setMouseControl(true);
    struct Step {
        int mouseX, lastMouseX;
        int want;  // -1 left, 0 none, +1 right
    };
    // The ship's centre is at 320 and its step max(5, 4) = 5.
    const Step steps[] = {
        {320, 320, 0},   // never moved: not following
        {326, 320, 1},   // moved: 6 px right is past the step
        {325, 326, 0},   // 5 px: settles
        {340, 340, 0},   // settled: 20 px is inside the dead zone
        {343, 343, 0},   // 23 px still inside
        {344, 344, 1},   // 24 px leaves it
        {314, 314, -1},  // unsettled now, 6 px left steers
        {315, 315, 0},
    };
    for (const Step& s : steps) {
        Game::mouseX = s.mouseX;
        Game::lastMouseX = s.lastMouseX;
        const int got = MouseControl::leftDown(p(), 0)    ? -1
                        : MouseControl::rightDown(p(), 0) ? 1
                                                          : 0;
        EXPECT_EQ(got, s.want) << s.mouseX;
    }
}

TEST_F(ShipInputTest, MouseStepIsAtLeastFour) {
    setMouseControl(true);
    p().speed = 2.0f;
    Game::lastMouseX = 0;
    Game::mouseX = 325;  // 5 px right
    EXPECT_TRUE(MouseControl::rightDown(p(), 0));
    MouseControl::reset();
    Game::mouseX = 324;  // 4 px: within max(2, 4)
    EXPECT_FALSE(MouseControl::rightDown(p(), 0));
}

TEST_F(ShipInputTest, SteeringKeyStopsMouseFollowing) {
    setMouseControl(true);
    Game::lastMouseX = 0;
    Game::mouseX = 400;  // 80 px right of the centre: strength 0.5
    frame({});
    EXPECT_FLOAT_EQ(p().x, 302.5f);
    frame({LegacyKey::Left});  // the mouse still moves, the key steers
    EXPECT_FLOAT_EQ(p().x, 297.5f);
    Game::lastMouseX = Game::mouseX;  // the mouse stays put
    frame({});
    EXPECT_FLOAT_EQ(p().x, 297.5f);  // not following any more
    Game::lastMouseX = 0;            // it moves again
    frame({});
    EXPECT_GT(p().x, 297.5f);
}

TEST_F(ShipInputTest, MouseSpeedFactor) {
    const struct {
        int mouseX;
        float want;
    } cases[] = {{320, 0.33f}, {400, 0.5f}, {240, 0.5f}, {480, 1.0f}, {800, 1.0f}, {350, 0.33f}};
    for (const auto& c : cases) {
        Game::mouseX = c.mouseX;
        EXPECT_FLOAT_EQ(MouseControl::speedFactor(p()), c.want) << c.mouseX;
    }
}

TEST_F(ShipInputTest, MouseControlAppliesOnlyToTheKeyboardPlayer) {
    setMouseControl(true);
    EXPECT_TRUE(MouseControl::applies(0));
    Game::phase = Game::Phase::Shop;
    EXPECT_FALSE(MouseControl::applies(0));
    Game::phase = Game::Phase::Playing;
    p().inputDevice = 1;
    EXPECT_FALSE(MouseControl::applies(0));
    Game::mode = Game::Mode::Together;
    EXPECT_TRUE(MouseControl::applies(1));  // player one uses a joystick
    p().inputDevice = 0;
    EXPECT_FALSE(MouseControl::applies(1));  // the mouse is player one's
    Game::demo = true;
    EXPECT_FALSE(MouseControl::applies(0));
    Game::demo = false;
    setMouseControl(false);
    EXPECT_FALSE(MouseControl::applies(0));
}

TEST_F(ShipInputTest, MouseButtonArmsOnlyAfterRelease) {
    setMouseControl(true);
    Game::mouseDown = true;
    EXPECT_FALSE(MouseControl::fireDown(p(), 0));  // held when control began
    Game::now += 16;
    EXPECT_FALSE(MouseControl::fireDown(p(), 0));
    Game::mouseDown = false;
    Game::now += 16;
    EXPECT_FALSE(MouseControl::fireDown(p(), 0));  // released: armed
    Game::mouseDown = true;
    Game::now += 16;
    EXPECT_TRUE(MouseControl::fireDown(p(), 0));
    Game::now += 200;  // a gap of exactly 200 ms keeps it
    EXPECT_TRUE(MouseControl::fireDown(p(), 0));
    Game::now += 201;  // a longer one disarms it
    EXPECT_FALSE(MouseControl::fireDown(p(), 0));
    // The right button has its own state.
    Game::mouseRightDown = false;
    EXPECT_FALSE(MouseControl::rocketDown(p(), 0));
    Game::mouseRightDown = true;
    Game::now += 16;
    EXPECT_TRUE(MouseControl::rocketDown(p(), 0));
}

TEST_F(ShipInputTest, FireLatchOneShotPerPress) {
    frame({LegacyKey::Space});
    frame({LegacyKey::Space});
    frame({LegacyKey::Space});
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].maxInFlight, 4);  // the bullet limit
    EXPECT_EQ(fires[0].cost, 1);
    frame({});
    frame({LegacyKey::Space});
    EXPECT_EQ(fires.size(), 2u);
}

TEST_F(ShipInputTest, FirePressedWhileDyingIsConsumed) {
    p().dying = 1;
    p().respawnAt = Game::now + 100000;
    frame({LegacyKey::Space});
    EXPECT_TRUE(fires.empty());
    p().dying = 0;
    frame({LegacyKey::Space});
    EXPECT_TRUE(fires.empty());
    frame({});
    frame({LegacyKey::Space});
    EXPECT_EQ(fires.size(), 1u);
}

TEST_F(ShipInputTest, FireBlockedPhasesAndStates) {
    const struct {
        const char* name;
        int phase;
        bool blocked;
        uint32_t reward;
    } cases[] = {
        {"shop", Game::Phase::Shop, false, 0},
        {"warp out", Game::Phase::WarpOut, false, 0},
        {"promotion", Game::Phase::Promotion, false, 0},
        {"input blocked", Game::Phase::Playing, true, 0},
        {"reward message", Game::Phase::Playing, false, 99999},
    };
    for (const auto& c : cases) {
        SetUp();
        Game::phase = c.phase;
        Game::inputBlocked = c.blocked;
        Game::rewardMessageUntil = c.reward;
        frame({LegacyKey::Space});
        EXPECT_TRUE(fires.empty()) << c.name;
        EXPECT_EQ(p().fireReleased, 1) << c.name;
    }
}

TEST_F(ShipInputTest, AutofireRepeatsOnItsInterval) {
    // Fire held from 1005 to 1200 in frames of 5 ms. The press and the
    // autofire both shoot at 1005; then the autofire shoots in the first
    // frame strictly after each deadline: at 1110 for 100 ms; at 1035, 1065,
    // 1095, 1125, 1155 and 1185 for 25 ms.
    const struct { int interval, shots; } cases[] = {{100, 3}, {25, 8}};
    for (const auto& c : cases) {
        SetUp();
        p().autofire = 1;
        p().autofireInterval = c.interval;
        p().nextAutofireAt = 0;
        Game::now = 1000;
        for (int i = 0; i < 40; ++i) frame({LegacyKey::Space}, 5);
        EXPECT_EQ(int(fires.size()), c.shots) << c.interval;
    }
}

TEST_F(ShipInputTest, MirrorFiresTwiceWithoutTheLimit) {
    p().mirrorUntil = Game::now + 5000;
    p().x = 200.0f;
    p().mirrorX = 200.0f;
    frame({LegacyKey::Space});
    ASSERT_EQ(fires.size(), 2u);
    EXPECT_EQ(fires[0].maxInFlight, 100);
    EXPECT_EQ(fires[0].cost, 0);
    EXPECT_FLOAT_EQ(fires[0].x, 200.0f);
    EXPECT_FLOAT_EQ(fires[1].x, 560.0f);
    EXPECT_FLOAT_EQ(p().x, 200.0f);
}

TEST_F(ShipInputTest, RocketLatch) {
    p().rockets = 2;
    frame({LegacyKey::LCtrl});
    frame({LegacyKey::LCtrl});
    EXPECT_EQ(rockets.size(), 1u);
    frame({});
    p().rockets = 0;
    frame({LegacyKey::LCtrl});
    EXPECT_EQ(rockets.size(), 1u);  // none left
    p().rockets = 2;
    frame({});
    Game::phase = Game::Phase::MeteorStorm;
    frame({LegacyKey::LCtrl});
    EXPECT_EQ(rockets.size(), 1u);  // not in the storm
    Game::phase = Game::Phase::Playing;
    frame({});
    frame({LegacyKey::LCtrl});
    EXPECT_EQ(rockets.size(), 2u);
}

TEST_F(ShipInputTest, ShieldAndScoopTimers) {
    // The frame steps down every second frame, 0 wraps to 7; the frame in
    // which the shield runs out still steps, later ones do not.
    p().shieldUntil = Game::now + 100;
    p().shieldFrame = 1;
    p().shieldFrameWait = 2;
    const int wantFrames[] = {1, 0, 0, 7, 7, 6, 6, 6};
    for (int want : wantFrames) {
        frame({}, 16);
        EXPECT_EQ(p().shieldFrame, want);
    }
    EXPECT_EQ(p().shieldUntil, 0);
    p().scoopUntil = Game::now + 10;
    frame({}, 16);
    EXPECT_EQ(p().scoopUntil, 0);
}

TEST_F(ShipInputTest, RespawnWhenItsTimeHasPassed) {
    p().dying = 1;
    p().respawnAt = Game::now + 20;
    frame({}, 16);
    EXPECT_EQ(p().dying, 1);
    frame({}, 16);
    EXPECT_EQ(p().dying, 0);
    EXPECT_EQ(p().lives, 2);
}

TEST_F(ShipInputTest, PilotSteersToTheLowestEnemyInReach) {
    Game::demo = true;
    struct Target {
        float x, y;
        int state;
    };
    const struct {
        const char* name;
        std::vector<Target> enemies;
        bool left, right;
    } cases[] = {
        {"lowest is left", {{200, 300, 2}, {500, 100, 2}}, true, false},
        {"lowest is right", {{200, 100, 2}, {500, 300, 2}}, false, true},
        {"too low to count", {{200, 100, 2}, {500, 520, 2}}, true, false},
        {"side ships do not count", {{200, 100, 2}, {500, 300, 8}}, true, false},
        {"at the left edge", {{70, 300, 2}, {500, 100, 2}}, false, true},
        {"past the right edge", {{200, 100, 2}, {730, 300, 2}}, true, false},
        {"none", {}, false, false},
    };
    for (const auto& c : cases) {
        for (Enemy& e : Enemies::enemies[0]) e = Enemy{};
        for (size_t i = 0; i < c.enemies.size(); ++i) {
            Enemy& e = Enemies::enemies[0][i];
            e.active = 1;
            e.x = c.enemies[i].x;
            e.y = c.enemies[i].y;
            e.state = c.enemies[i].state;
        }
        ShipInput::reset();
        EXPECT_EQ(IsLeftDown(0), c.left) << c.name;
        EXPECT_EQ(IsRightDown(0), c.right) << c.name;
    }
    for (Enemy& e : Enemies::enemies[0]) e = Enemy{};
    Game::demo = false;
}

}  // namespace

// Held across a change of screen (a game starting with them down), the keys
// that steer and fire act at once; the pause and profile keys, which act on
// a press, wait until they have been let go.
TEST_F(ShipInputTest, SteeringAndFireHeldAcrossAScreenChangeActAtOnce) {
    Settings::setInt(Settings::keyPause, LegacyKey::P);
    Settings::setInt(Settings::keyProfile, LegacyKey::Tab);
    const std::vector<int> keys = {LegacyKey::Left, LegacyKey::Space, LegacyKey::P, LegacyKey::Tab};
    holdKeys(keys);
    Platform::markHeldKeysUsed();
    EXPECT_TRUE(IsLeftDown(0));
    EXPECT_TRUE(IsFireDown(0));
    EXPECT_FALSE(IsPauseDown(0));
    EXPECT_FALSE(IsProfileKeyDown(0));
    frame(keys);
    EXPECT_LT(p().x, 300.0f);
    EXPECT_EQ(fires.size(), 1u);
    holdKeys({});
    EXPECT_FALSE(IsPauseDown(0));
    EXPECT_FALSE(IsProfileKeyDown(0));
    holdKeys(keys);
    EXPECT_TRUE(IsPauseDown(0));
    EXPECT_TRUE(IsProfileKeyDown(0));
}
