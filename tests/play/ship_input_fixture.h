#pragma once
// The ship control tests' world: a single-player ship on a test-driven clock,
// keys held through the scripted input, the shots and rockets the control asks
// for recorded instead of fired.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/mouse_control.h"
#include "play/player.h"
#include "play/ship_input.h"
#include "play/shots.h"
#include "resources/port_settings.h"
#include "resources/settings.h"

namespace ShipInputFixture {

struct FireCall {
    int maxInFlight, cost;
    float x;
};
inline std::vector<FireCall> fires;  // the shots the control asked for
inline std::vector<int> rockets;     // the players who launched a rocket

inline void recordFire(int maxInFlight, int cost) {
    fires.push_back({maxInFlight, cost, Game::players[Game::current].x});
}
inline void recordRocket(int player) { rockets.push_back(player); }

// Holds the keys for the frame the tests run in (the frame counter stays 0).
inline void holdKeys(const std::vector<int>& keys) {
    std::string text;
    for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
    setenv("KORVANTH_KEYS", text.c_str(), 1);
    InputScript::reloadFromEnvironment();
}

inline void setMouseControl(bool on) {
    if (PortSettings::mouseControl() != on) PortSettings::toggleMouse();
}

class Control : public ::testing::Test {
protected:
    void SetUp() override {
        Game::players[0] = Player{};
        Game::players[1] = Player{};
        p().x = 300.0f;
        p().y = 550.0f;
        p().mirrorX = 300.0f;
        p().speed = 5.0f;
        p().bank = 5.0f;
        p().lives = 3;
        p().bullets = 4;
        p().autofireInterval = 100;
        p().fireReleased = p().rocketReleased = 1;  // as after a frame without keys
        Game::phase = Game::Phase::Playing;
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        Game::now = 10000;
        Game::inputBlocked = false;
        Game::mouseX = Game::lastMouseX = 320;
        Game::mouseDown = Game::mouseRightDown = false;
        Game::speedScale = 1.0f;
        Game::demo = Game::showDemo = false;
        Game::rewardMessageUntil = 0;
        Settings::setInt(Settings::keyLeft, LegacyKey::Left);
        Settings::setInt(Settings::keyRight, LegacyKey::Right);
        Settings::setInt(Settings::keyFire, LegacyKey::Space);
        Settings::setInt(Settings::keyRocket, LegacyKey::LCtrl);
        Settings::setInt(Settings::keyUp, LegacyKey::Up);
        setMouseControl(false);
        ShipInput::reset();
        MouseControl::reset();
        ShipInput::fire = recordFire;
        ShipInput::launch = recordRocket;
        fires.clear();
        rockets.clear();
        holdKeys({});
    }
    void TearDown() override {
        holdKeys({});
        unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
        setMouseControl(false);
        ShipInput::fire = FireWeapon;
        ShipInput::launch = LaunchRocket;
    }
    static Player& p() { return Game::players[0]; }
    // One control frame with the keys held, the clock moved on by dtMs.
    static void frame(const std::vector<int>& keys, int dtMs = 16) {
        Game::now += dtMs;
        holdKeys(keys);
        UpdatePlayerInput();
    }
};

}  // namespace ShipInputFixture
