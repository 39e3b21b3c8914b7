// Ship control: device reading per player slot, the auto-play pilot's
// inputs, and the per-frame control step of the current player's ship.
#include "play/ship_input.h"

#include <algorithm>
#include <cstdint>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "game/flow_state.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/enemy.h"
#include "play/hud.h"
#include "play/level.h"
#include "flow/demo_ai.h"
#include "flow/game_phases.h"
#include "flow/gem_drop.h"
#include "flow/meteor_storm.h"
#include "play/mouse_control.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/shots.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/key_bindings.h"

namespace {

constexpr int kAxisCentre = 32767;
// Readings from here up to 40767 steer neither way, which leaves a dead zone of about 8000 on both
// sides of the centre.
constexpr int kAxisLeftBelow = 24767;
constexpr int kAxisRightFrom = 40768;
constexpr float kMaxStep = 14.0f;
// The two edges add up to 760, the number the mirror effect subtracts from, so a twin of a ship
// inside the field is inside it too.
constexpr float kFieldLeft = 64.0f;
constexpr float kFieldRight = 696.0f;

// Steering strength left by the latest left or right query. The control step reads it right after
// asking, so another query in between would change the speed.
float gAnalog = 1.0f;
// An x of -1 means there is no target.
float gPickupX = -1.0f, gPickupY = -1.0f;
float gEnemyX = -1.0f, gEnemyY = -1.0f;
// Calls left for which the pilot keeps fleeing in that direction during the storm.
int gStormLeftHold = 0, gStormRightHold = 0;
int gUpHeld = 5;
// Below 33 the demo ship goes left, from 67 it goes right, and in between it flies straight.
int gDemoDirection = 50;

bool before(int32_t t, int now) { return uint32_t(t) < uint32_t(now); }

bool inPhase(std::initializer_list<int> phases) {
    return std::find(phases.begin(), phases.end(), Game::phase) != phases.end();
}

bool validSlot(int slot) { return slot == 0 || slot == 1; }

int deviceOf(int slot) { return Game::players[slot].inputDevice; }

// Steering, fire and rockets act while held, whatever screen came before.
bool keyHeld(uint32_t row, int slot) {
    return Platform::heldKeyDown(KeyBindings::value(row, slot));
}

bool buttonHeld(uint32_t row, int slot, int device) {
    // Device 1 is joystick 0 and device 2 is joystick 1. The binding is a bit mask, and one shared
    // bit is enough.
    return (Platform::joystickButtons(device - 1) & uint32_t(KeyBindings::value(row, slot))) != 0;
}

// A key or joystick button action, as the slot's device answers it; a key
// of a press (pause, the profile key) still held from the screen before
// reads as up.
bool actionHeld(int slot, uint32_t keyRow, uint32_t buttonRow, bool press = false) {
    if (!validSlot(slot)) return false;
    const int device = deviceOf(slot);
    // The press flag matters for the keyboard alone here; joystick buttons are read as held in
    // either case.
    if (device == 0 && press) return Platform::isKeyDown(KeyBindings::value(keyRow, slot));
    if (device == 0) return keyHeld(keyRow, slot);
    if (device == 1 || device == 2) return buttonHeld(buttonRow, slot, device);
    return false;
}

Player& currentPlayer() { return Game::players[Game::current & 3]; }

// The pilot's targets: the lowest pickup and the lowest enemy worth a shot.
void searchTargets() {
    const Player& p = currentPlayer();
    gPickupX = gPickupY = -1.0f;
    float x = 0, y = 0;
    if (FindLowestPickup(p.y, x, y)) {
        gPickupX = x;
        gPickupY = y;
    }
    gEnemyX = -1.0f;
    float bestY = 0;
    bool found = false;
    for (const Enemy& e : Enemies::enemies[Game::current & 3]) {
        if (e.active == 0 || e.state == Enemies::State::SideShip) continue;
        // Targets must be above row 500 and clear of the side edges.
        if (!(e.y < 500.0f) || !(e.x > 70.0f) || !(e.x < 730.0f)) continue;
        // y grows downwards, so the largest y is the lowest enemy. On a tie the first one found
        // stays.
        if (!found || e.y > bestY) {
            found = true;
            bestY = e.y;
            gEnemyX = e.x;
            gEnemyY = e.y;
        }
    }
}

// A pickup is preferred when it is lower on the screen than the enemy, and so nearer to being
// lost.
bool pickupIsTarget() { return gPickupY > gEnemyY && gPickupX != -1.0f; }

bool pilotShootsEnemy() { return gEnemyX != -1.0f && RandomInt(0, 100) < 70; }

// The slot's fire key or joystick button; as a press, one held since the
// screen changed reads as up until it has been let go.
bool fireControl(int slot, int device, bool press) {
    const int key = KeyBindings::value(Settings::keyFire, slot);
    if (device == 0) return press ? Platform::isKeyDown(key) : Platform::heldKeyDown(key);
    if (device != 1 && device != 2) return false;
    const uint32_t buttons =
        press ? Platform::freshJoystickButtons(device - 1) : Platform::joystickButtons(device - 1);
    return (buttons & uint32_t(KeyBindings::value(Settings::buttonFire, slot))) != 0;
}

// The mouse's part is Game::mouseDown's, which the mark covers already.
bool devicesFire(int slot, bool press = false) {
    if (!validSlot(slot)) return false;
    const bool held = fireControl(slot, deviceOf(slot), press);
    // Asked before the results are combined, so the mouse control is called even when the key
    // already answers.
    const bool mouse = MouseControl::fireDown(Game::players[slot], slot);
    return held || mouse;
}

// Goes through the phases in a fixed order, and most tests include a random chance. When the
// chance fails, control falls to the next test, so the order affects how often the pilot fires.
bool pilotFire(int slot) {
    // Renewed with every query, so the message stays up while the pilot plays and ends five
    // seconds after the last one.
    Hud::showMessage("A U T O   P L A Y   G A M E", 2, uint32_t(Game::now) + 5000);
    if (Game::phase == Game::Phase::MeteorStorm && RandomInt(0, 100) < 90)
        return DemoAI::meteorThrottle();
    if (Game::phase == Game::Phase::MemoryStation) return true;
    if (Game::phase == Game::Phase::Shop && RandomInt(0, 100) < 10) return DemoAI::shopMayBuy();
    if (Game::fireShown && RandomInt(0, 100) < 10) return true;
    if (Game::phase == Game::Phase::Shop) return devicesFire(slot);
    searchTargets();
    // With the enemy lower than the pickup the pilot shoots in about 70 percent of queries.
    // Otherwise the real devices answer about three times in four.
    if (gEnemyY > gPickupY) return pilotShootsEnemy();
    if (RandomInt(0, 100) > 24) return devicesFire(slot);
    return pilotShootsEnemy();
}

// The pilot's steering; dir -1 left, +1 right.
bool pilotSteer(int dir) {
    const float shipX = currentPlayer().x;
    // A reference, so counting down or setting the hold below changes the counter of this
    // direction.
    int& hold = dir < 0 ? gStormLeftHold : gStormRightHold;
    const int otherHold = dir < 0 ? gStormRightHold : gStormLeftHold;
    // Pressing left means the target lies left of the ship, and so on.
    auto towards = [&](float target) { return dir < 0 ? shipX > target : shipX < target; };
    if (Game::phase == Game::Phase::MeteorStorm) {
        if (hold > 0) {
            --hold;
            return true;
        }
        // While the ship flees the other way, this direction is refused about 85 percent of the
        // time, which keeps it from jittering between the two.
        if (RandomInt(0, 100) >= 15 && otherHold > 0) return false;
        // Away from the lowest meteor; with none there is nothing to flee.
        const float meteor = Specials::meteorTargetX();
        if (meteor == -1.0f || towards(meteor)) return false;
        // Reached when this direction leads away from the meteor. The hold then lasts for several
        // calls without looking again.
        hold = RandomInt(5, 50);
        return true;
    }
    if (Game::phase == Game::Phase::GemDrop) {
        const float gem = Specials::gemTargetX();
        return gem != -1.0f && towards(gem);
    }
    searchTargets();
    if (pickupIsTarget()) return towards(gPickupX);
    return gEnemyX != -1.0f && towards(gEnemyX);
}

// Joystick X axis against the steering thresholds; sets the strength.
bool stickLeft(int axis) {
    if (axis < kAxisLeftBelow) {
        // Strength grows with the distance from the centre: a reading of 16383 gives 0.5 and 0
        // gives 1.0.
        gAnalog = float(kAxisCentre - axis) / float(kAxisCentre);
        return true;
    }
    // Back to full strength, so a stick in the dead zone leaves no weak value behind for a later
    // step.
    gAnalog = 1.0f;
    return false;
}

bool stickRight(int axis) {
    if (axis >= kAxisRightFrom) {
        gAnalog = float(axis - kAxisCentre) / float(kAxisCentre);
        return true;
    }
    gAnalog = 1.0f;
    return false;
}

bool devicesSteer(int slot, int dir) {
    if (!validSlot(slot)) return false;
    const Player& p = Game::players[slot];
    const int device = deviceOf(slot);
    if (device == 0) {
        // Reset on the left query alone, since the control step asks left first and a right query
        // then starts from the same 1.0.
        if (dir < 0) gAnalog = 1.0f;
        const bool key = keyHeld(dir < 0 ? Settings::keyLeft : Settings::keyRight, slot);
        // The mouse is asked even while a key steers: a held key is what
        // makes it stop following.
        const bool mouse =
            dir < 0 ? MouseControl::leftDown(p, slot) : MouseControl::rightDown(p, slot);
        // A key steers at full strength; the mouse sets its own factor only when no key is held.
        if (mouse && !key) gAnalog = MouseControl::speedFactor(p);
        return key || mouse;
    }
    if (device == 1 || device == 2) {
        const int axis = Platform::joystickAxisX(device - 1);
        return ShipInput::stickSteers(axis, dir);
    }
    return false;
}

void moveWithin(float& value, float delta) {
    value = std::clamp(value + delta, kFieldLeft, kFieldRight);
}

// One steering step of the ship: bank toward the side, then move by step
// (already scaled) within the field, the mirror's twin steering when it runs.
void steerShip(Player& p, int dir, float step) {
    // The bank follows dir while the movement follows the sign of step. With the drunk effect step
    // is negative, so the ship leans one way and slides the other.
    if (dir < 0) {
        p.bank = std::max(p.bank - 0.5f, 0.0f);
    } else {
        p.bank += 0.5f;
        // Keeps the bank within the eleven drawn columns: 10.5 plus 0.5 would be 11 and becomes
        // 10.
        if (p.bank >= 11.0f) p.bank = 10.0f;
    }
    const float delta = dir < 0 ? -step : step;
    // With the mirror running mirrorX is the true position and x a copy, which drawing also uses
    // to put the ship back when the effect ends.
    if (p.mirrorUntil != 0) {
        moveWithin(p.mirrorX, delta);
        p.x = p.mirrorX;
    } else {
        moveWithin(p.x, delta);
    }
}

bool pilotOrDemo() { return Game::demo || Game::showDemo; }

// One press of fire: the weapon, twice without the bullet limit while the
// mirror's twin flies.
void oneShot(Player& p) {
    // The pilot and the demo hold fire when DemoAI says so or while they are scooping; a human
    // player skips these tests.
    if (pilotOrDemo() && (!DemoAI::mayFire() || DemoAI::scooping(p))) return;
    if (p.mirrorUntil != 0) {
        const float x = p.x;
        ShipInput::fire(100, 0);
        // fire() takes no position, so the record's x is moved to the twin for the second shot and
        // then restored.
        p.x = 760.0f - x;
        ShipInput::fire(100, 0);
        p.x = x;
        return;
    }
    ShipInput::fire(p.bullets, 1);
}

bool mayShoot(const Player& p) { return p.dying == 0 && p.lives > 0; }

void autofire(Player& p) {
    if (p.autofire != 0 && mayShoot(p) && before(p.nextAutofireAt, Game::now)) {
        oneShot(p);
        // Counted from now and not from the missed deadline, so a slow frame delays the next shot
        // and does not cause a burst.
        p.nextAutofireAt = Game::now + p.autofireInterval;
    }
}

void endDrunk(Player& p) {
    if (before(p.drunkUntil, Game::now)) p.drunkUntil = 0;
}

// Steps 8 to 11 of the control step: bank back to level, the scoop and
// shield timers, and the respawn of a lost ship.
void timersAndRespawn(Player& p, int slot, bool steered) {
    // Returns to level by half steps, with min and max stopping it exactly at 5 so that it cannot
    // swing past.
    if (!steered) {
        if (p.bank < 5.0f)
            p.bank = std::min(p.bank + 0.5f, 5.0f);
        else if (p.bank > 5.0f)
            p.bank = std::max(p.bank - 0.5f, 5.0f);
    }
    if (p.scoopUntil != 0) {
        if (before(p.scoopUntil, Game::now)) {
            // Clearing the timer and stopping the loop belong together: once the timer is 0 this
            // block is no longer entered and the sound would run on.
            p.scoopUntil = 0;
            Sfx::scoopChannel = StopLoop(Sfx::scoopChannel);
        }
        Pickups::advanceScoopSparks();
    }
    if (p.shieldUntil != 0) {
        if (before(p.shieldUntil, Game::now)) {
            p.shieldUntil = 0;
            Sfx::shieldChannel = StopLoop(Sfx::shieldChannel);
        }
        // The shield picture changes on every second call and counts from 7 down to 0, then starts
        // again at 7.
        if (--p.shieldFrameWait <= 0) {
            p.shieldFrameWait = 2;
            p.shieldFrame = p.shieldFrame <= 0 ? 7 : p.shieldFrame - 1;
        }
    }
    if (p.dying != 0 && before(p.respawnAt, Game::now)) Respawn(p, slot);
}

}  // namespace

bool IsFireDown(int slot) {
    if (Game::demo) return pilotFire(slot);
    return devicesFire(slot);
}

bool IsFirePressed(int slot) {
    // The pilot makes no difference between held and freshly pressed.
    if (Game::demo) return pilotFire(slot);
    return devicesFire(slot, true);
}

bool IsLeftDown(int slot) {
    if (Game::demo) return pilotSteer(-1);
    return devicesSteer(slot, -1);
}

bool IsRightDown(int slot) {
    if (Game::demo) return pilotSteer(1);
    return devicesSteer(slot, 1);
}

bool IsRocketDown(int slot) {
    // The pilot asks for a rocket in about 4 percent of queries, whatever the slot.
    if (Game::demo) return RandomInt(0, 100) < 4;
    if (!validSlot(slot)) return false;
    const Player& p = Game::players[slot];
    const bool held = actionHeld(slot, Settings::keyRocket, Settings::buttonRocket);
    const bool mouse = MouseControl::rocketDown(p, slot);
    return held || mouse;
}

bool IsUpDown(int slot) {
    if (Game::demo) {
        // The pilot holds up for a counted number of queries. When no hold is running and the
        // small chance fails, the real device below is still asked.
        if (gUpHeld > 0) {
            --gUpHeld;
            return true;
        }
        if (RandomInt(0, 100) <= 1) {
            gUpHeld = RandomInt(5, 40);
            return true;
        }
    }
    if (!validSlot(slot)) return false;
    const int device = deviceOf(slot);
    if (device == 0) return keyHeld(Settings::keyUp, slot);
    // Up gives low readings on the Y axis, so the threshold for left serves here as well.
    if (device == 1 || device == 2) return Platform::joystickAxisY(device - 1) < kAxisLeftBelow;
    return false;
}

bool IsPauseDown(int slot) {
    return actionHeld(slot, Settings::keyPause, Settings::buttonPause, true);
}

bool IsProfileKeyDown(int slot) {
    return actionHeld(slot, Settings::keyProfile, Settings::buttonProfile, true);
}

// One control step for the current player: steering, rocket, fire, then timers and respawn. The
// respawn comes last because it can change the current player or leave for the title.
void UpdatePlayerInput() {
    const int slot = Game::current & 3;
    Player& p = Game::players[slot];
    endDrunk(p);

    bool left = IsLeftDown(slot);
    // Right is asked only when left is not held, so left wins when both are, and gAnalog belongs
    // to the side that steers.
    bool right = !left && IsRightDown(slot);
    if (Game::demo) {
        // The search behind gEnemyX runs inside the pilot's own queries. The storm and the gem
        // drop steer by other targets and do not refresh it, hence the -1 for those phases.
        float target = gEnemyX;
        if (inPhase({Game::Phase::MeteorStorm, Game::Phase::GemDrop}))
            target = -1.0f;
        else if (pickupIsTarget())
            target = gPickupX;
        DemoAI::steer(p, left, right, target);
    }
    // In together mode a player out of lives stays put, while the rest of the step still runs.
    if (Game::mode == Game::Mode::Together && p.lives <= 0) left = right = false;

    const bool steered = left || right;
    if (steered) {
        // The cap applies before the frame scaling: a speed of 16 gives 8 at half stick and 14 at
        // full.
        float step = std::min(p.speed * gAnalog, kMaxStep);
        if (p.drunkUntil != 0 && !Game::demo) step = -step;
        if (Game::demo) step = DemoAI::shipStep(step);
        steerShip(p, left ? -1 : 1, step * Game::speedScale);
    }

    if (!IsRocketDown(slot)) {
        // Launching clears this and letting go sets it, so one press sends one rocket however long
        // it is held.
        p.rocketReleased = 1;
    } else if (!inPhase({Game::Phase::Shop, Game::Phase::MeteorStorm, Game::Phase::MemoryStation,
                         Game::Phase::MeteorResults, Game::Phase::Promotion}) &&
               p.dying == 0 && p.rocketReleased != 0 && p.rockets > 0) {
        p.rocketReleased = 0;
        ShipInput::launch(slot);
    }

    const bool fire = IsFireDown(slot);
    // Here fire counts as released. A button still held when play goes on is therefore taken as a
    // new press.
    if (inPhase({Game::Phase::Shop, Game::Phase::Promotion, Game::Phase::MeteorResults,
                 Game::Phase::WarpOut}) ||
        Game::rewardMessageUntil != 0 || !fire || Game::inputBlocked) {
        Specials::meteorThrottle(false, true);
        p.fireReleased = 1;
    } else if (inPhase({Game::Phase::GemDrop, Game::Phase::MeteorStorm})) {
        // In these phases fire works the throttle, and the release mark is left as it was.
        Specials::meteorThrottle(true, true);
    } else {
        // A press made while the ship is down is used up, so the ship does
        // not fire by itself when it comes back.
        if (p.fireReleased != 0 && mayShoot(p)) oneShot(p);
        // From the second frame of a held button on, only autofire can shoot.
        p.fireReleased = 0;
        autofire(p);
    }

    timersAndRespawn(p, slot, steered);
}

void ShowDemo() {
    Player& p = currentPlayer();
    Hud::showMessage("D E M O", 2, uint32_t(Game::now) + 5000);
    if (Platform::isKeyDown(LegacyKey::Space) || Platform::isKeyDown(LegacyKey::Escape) ||
        IsFireDown(0) || IsFireDown(1)) {
        Gameplay::ReturnToTitle();
        return;
    }
    endDrunk(p);

    // A new random direction comes on about 2 percent of calls, so the ship keeps its course for a
    // while.
    if (RandomInt(0, 500) < 10) gDemoDirection = RandomInt(0, 100);
    // Near an edge the direction is forced back towards the middle: 90 is right and 10 is left.
    if (p.x < 130.0f)
        gDemoDirection = 90;
    else if (p.x > 670.0f)
        gDemoDirection = 10;
    bool left = gDemoDirection < 33;
    bool right = gDemoDirection >= 67;
    DemoAI::steer(p, left, right, -1.0f);

    // Uses neither gAnalog nor the cap of 14, as no device is steering.
    float step = DemoAI::shipStep(p.speed);
    if (p.drunkUntil != 0) step = -step;
    step *= Game::speedScale;
    if (left) steerShip(p, -1, step);
    if (right) steerShip(p, 1, step);

    const bool storm = Game::phase == Game::Phase::MeteorStorm;
    // The demo presses fire on a small share of calls. The other calls count as letting go, so the
    // next press fires a fresh shot.
    if (RandomInt(0, 100) > 2) {
        if (storm) Specials::meteorThrottle(false, false);
        p.fireReleased = 1;
    } else {
        if (storm) Specials::meteorThrottle(true, true);
        if (p.fireReleased != 0 && mayShoot(p) && !storm) oneShot(p);
        p.fireReleased = 0;
        if (!storm) autofire(p);
    }

    timersAndRespawn(p, Game::current & 3, left || right);
}

namespace ShipInput {

// Shots and rockets go through these two variables, so giving them another function redirects the
// player, the pilot and the demo at once. They are called without a test and must always be set.
FireFn fire = FireWeapon;
RocketFn launch = LaunchRocket;

float analog() { return gAnalog; }

bool stickSteers(int axis, int dir) { return dir < 0 ? stickLeft(axis) : stickRight(axis); }

// Sets the same values as the definitions at the top, so a new game does not inherit targets or
// holds from the last one.
void reset() {
    gAnalog = 1.0f;
    gPickupX = gPickupY = gEnemyX = gEnemyY = -1.0f;
    gStormLeftHold = gStormRightHold = 0;
    gUpHeld = 5;
    gDemoDirection = 50;
}

}  // namespace ShipInput
