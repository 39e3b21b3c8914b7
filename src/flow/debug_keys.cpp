// Debug and test mode: the switches from the command line and the
// environment, god mode, the drop boost, the function keys and the debug
// dialog that edits the active player's ship.
#include "flow/debug_keys.h"

#include "game/game.h"
#include "audio/sfx.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/update_phase.h"
#include "dialog/dialogs.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/effects.h"
#include "play/player.h"

#include <SDL3/SDL_log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace DebugKeys {

namespace {

constexpr int kWeapons = 10;
constexpr int kInput = 0;  // the dialog's only text input
constexpr int kLines = 10;

// The open debug dialog, or -1 when there is none; dialogOpen() and dialogFrame() go by this
// value.
int gDialog = -1;
bool gResumeOnClose = true;
// True means armed, the reverse of the three latches below, where true means the key is still held
// from an earlier press.
bool gLatchD = true;
bool gLatchWeapon = false, gLatchLevel = false, gLatchGod = false;

Player& active() { return Game::players[Game::current & 3]; }

bool inLevelPhase() {
    return Game::phase == Game::Phase::GetReady || Game::phase == Game::Phase::Playing;
}

// Wraps any stored weapon, even one out of range, into 0..9.
int16_t weaponStep(int weapon, int step) {
    // The second modulo is needed because % keeps the sign: weapon 0 stepped by -1 gives -1, then
    // 9, while weapon 9 stepped by 1 gives 0.
    return int16_t(((weapon + step) % kWeapons + kWeapons) % kWeapons);
}

// Testers read the notices in the log as well as on the screen.
void say(const char* text) {
    Gameplay::showHotkeyText(text);
    SDL_Log("%s", text);
}

// The format must hold exactly one %d, and a text longer than 63 characters is cut.
void notice(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    say(text);
}

// Acts once per press: the latch holds while the key stays down.
bool fresh(int key, bool& held) {
    if (!Platform::isKeyDown(key)) {
        held = false;
        return false;
    }
    if (held) return false;
    held = true;
    return true;
}

void levelStep() {
    // The notice reads the level after the step. Callers aiming at a particular level first store
    // the one before it.
    Gameplay::nextLevel();
    notice("DEBUG : ON TO LEVEL %d", active().level);
}

void shieldOff(Player& p) {
    p.shieldUntil = 0;
    // The result replaces the stored channel, so the hum is not left recorded under its old
    // number.
    Sfx::shieldChannel = StopLoop(Sfx::shieldChannel);
}

void refresh() {
    const Player& p = active();
    char lines[kLines][48];
    std::snprintf(lines[0], 48, "WEAPON        :%d", p.weapon);
    std::snprintf(lines[1], 48, "BULLETS       :%d", p.bullets);
    std::snprintf(lines[2], 48, "SHIP SPEED    :%.1f", double(p.speed));
    std::snprintf(lines[3], 48, "ROCKETS       :%d", p.rockets);
    std::snprintf(lines[4], 48, "LIVES         :%d", p.lives);
    std::snprintf(lines[5], 48, "SHIELD        :%s", p.shieldUntil != 0 ? "ON" : "OFF");
    // The mask keeps the index within the four drop names.
    std::snprintf(lines[6], 48, "ITEM DROPS    :%s",
                  DebugSwitches::kNames[DebugSwitches::drops() & 3]);
    std::snprintf(lines[7], 48, "GOD MODE      :%s", DebugSwitches::godFlag() ? "ON" : "OFF");
    std::snprintf(lines[8], 48, "LEVEL         :%d", p.level);
    std::snprintf(lines[9], 48, "GO TO LEVEL   :");
    // The title was added first and holds index 0, so the ten lines are texts 1 to 10.
    for (int i = 0; i < kLines; ++i) DialogSetText(gDialog, i + 1, lines[i]);
}

void openDialog() {
    DialogCloseAll();
    Game::mouseActive = true;
    // Must be read before the pause below. A game that was already paused stays paused when the
    // dialog closes.
    gResumeOnClose = Game::phase != Game::Phase::Paused;
    Gameplay::Pause();
    gDialog = DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 450, 292, Dialogs::Style::Sliding);
    if (gDialog == -1) {
        Gameplay::Resume();
        return;
    }
    DialogAddText(Dialogs::kCentred, 20, gDialog, "DEBUG", 4);
    // The lines are created empty, 20 pixels apart, and filled by refresh() at the end.
    for (int i = 0; i < kLines; ++i) DialogAddText(40, 52 + 20 * i, gDialog, "", 3);
    struct ButtonAt {
        int id;
        const char* label;
        int x, y;
    };
    // A button sits 4 pixels above the text of its row: row 0 has its text at y 52 and its buttons
    // at 48, row 8 has 212 and 208.
    static const ButtonAt kButtons[] = {
        {Button::WeaponDown, " - ", 272, 48},     {Button::WeaponUp, " + ", 320, 48},
        {Button::BulletsDown, " - ", 272, 68},    {Button::BulletsUp, " + ", 320, 68},
        {Button::SpeedDown, " - ", 272, 88},      {Button::SpeedUp, " + ", 320, 88},
        {Button::Rockets, "   +10   ", 272, 108}, {Button::Lives, "   +1    ", 272, 128},
        {Button::Shield, " TOGGLE  ", 272, 148},  {Button::Drops, "  NEXT   ", 272, 168},
        {Button::God, " TOGGLE  ", 272, 188},     {Button::LevelDown, " - ", 272, 208},
        {Button::LevelUp, " + ", 320, 208},
    };
    for (const ButtonAt& b : kButtons) DialogAddButton(b.x, b.y, gDialog, b.id, b.label, 3);
    DialogAddInput(168, 232, gDialog, 3, false, 3, false);
    DialogInputDigitsOnly(gDialog, kInput);
    DialogAddButton(272, 228, gDialog, Button::Go, "   GO    ", 3);
    DialogAddButton(53, 256, gDialog, Button::DebugOff, " DEBUG OFF ", 3);
    DialogAddButton(173, 256, gDialog, Button::Reset, "   RESET   ", 3);
    DialogAddButton(293, 256, gDialog, Button::Close, "   CLOSE   ", 3);
    DialogSetDefaultButton(gDialog, Button::Go);
    DialogSelectButton(gDialog, Button::WeaponUp);
    // Comes last because it writes into the texts created above.
    refresh();
}

void closeDialog() {
    if (gResumeOnClose) Gameplay::Resume();
    PlayDialogClose();
    DialogCloseAll();
    // The click is forgotten along with the dialog, so it cannot be taken up by whatever dialog
    // opens next.
    Dialogs::clickedButton = Dialogs::clickedDialog = -1;
    gDialog = -1;
}

// The GO button: a level of 1..999 is gone to, an empty field closes the
// dialog, anything else is cleared for another try.
bool goToLevel(Player& p) {
    const char* text = DialogInputText(gDialog, kInput);
    if (text[0] == 0) {
        closeDialog();
        return true;
    }
    // The number is taken before closeDialog(), while the input that holds the text still exists.
    // A value too large for long comes back as the largest long and fails the range test.
    const long n = std::strtol(text, nullptr, 10);
    if (n < DebugSwitches::kLevelMin || n > DebugSwitches::kLevelMax) {
        DialogClearInput(gDialog, kInput);
        return false;
    }
    closeDialog();
    // Tested after closeDialog(), since the game is paused while the dialog is up. If it was
    // paused before that too, it stays paused and the level is left alone.
    if (inLevelPhase()) {
        // To reach level 5, 4 is stored and levelStep() moves on from there.
        p.level = int(n) - 1;
        levelStep();
    }
    return true;
}

// Applies one button; true when it closed the dialog.
bool act(int id, Player& p) {
    switch (id) {
        case Button::WeaponDown:
            p.weapon = weaponStep(p.weapon, -1);
            break;
        case Button::WeaponUp:
            p.weapon = weaponStep(p.weapon, 1);
            break;
        case Button::BulletsDown:
            // The buttons keep the bullets within 1..100: the last step down is from 2 to 1, the
            // last step up from 99 to 100.
            if (p.bullets >= 2) p.bullets -= 1;
            break;
        case Button::BulletsUp:
            if (p.bullets <= 99) p.bullets += 1;
            break;
        case Button::SpeedDown:
            p.speed = std::max(1.0f, p.speed - 1.0f);
            break;
        case Button::SpeedUp:
            p.speed = std::min(14.0f, p.speed + 1.0f);
            break;
        case Button::Rockets:
            // Capping at 89 before adding makes 99 the ceiling: 40 becomes 50, while 95 becomes
            // 99.
            if (p.rockets <= 98) p.rockets = std::min(p.rockets, 89) + 10;
            break;
        case Button::Lives:
            if (p.lives <= 8) p.lives += 1;
            break;
        case Button::Shield:
            // A non-zero end time means the shield is on. The hum has to start and stop together
            // with it, or the sound would no longer match the state.
            if (p.shieldUntil != 0) {
                shieldOff(p);
            } else {
                p.shieldUntil = Game::now + p.powerupSeconds * 1000;
                Sfx::shieldChannel = PlayLoopEx(Sfx::shieldChannel, Sfx::shieldHum, -1, 180, 0);
            }
            break;
        case Button::Drops:
            DebugSwitches::setDrops((DebugSwitches::drops() + 1) % 4);
            break;
        case Button::God:
            DebugSwitches::setGod(!DebugSwitches::godFlag());
            break;
        case Button::LevelDown:
            // There is no level before the first, so the dialog simply stays open.
            if (p.level < 2) break;
            closeDialog();
            if (inLevelPhase()) {
                // From level 5 this stores 3, and levelStep() then goes on to 4.
                p.level -= 2;
                levelStep();
            }
            return true;
        case Button::LevelUp:
            closeDialog();
            if (inLevelPhase()) levelStep();
            return true;
        case Button::Go:
            return goToLevel(p);
        case Button::Reset:
            // Puts back the weapon, bullets, speed, shield and both switches. Rockets, lives and
            // the level keep their edited values.
            p.weapon = 0;
            p.bullets = 8;
            p.speed = Game::difficulty.shipSpeed;
            if (p.shieldUntil != 0) shieldOff(p);
            DebugSwitches::setDrops(0);
            DebugSwitches::setGod(false);
            break;
        case Button::DebugOff:
            closeDialog();
            DebugSwitches::setGod(false);
            DebugSwitches::setDrops(0);
            // Guarded because toggle() would turn debug mode on again if it were already off.
            if (DebugSwitches::enabled()) DebugSwitches::toggle();
            say("DEBUG : OFF");
            return true;
        case Button::Close:
            closeDialog();
            return true;
        default:
            break;
    }
    return false;
}

}  // namespace

// Renews a running shield to its full length on every call but does not start one: a slot with no
// shield, or one that is dying, is passed over. In mode Together both slots are covered, otherwise
// just the current player's.
void keepShield() {
    if (!DebugSwitches::god()) return;
    for (int slot = 0; slot < 2; ++slot) {
        if (Game::current != slot && Game::mode != Game::Mode::Together) continue;
        Player& p = Game::players[slot];
        if (p.shieldUntil != 0 && !p.dying) p.shieldUntil = Game::now + p.powerupSeconds * 1000;
    }
}

// The result says whether debug mode is on, not whether a key was pressed.
bool gameKeys() {
    if (!DebugSwitches::enabled()) return false;
    Player& p = active();
    if (fresh(LegacyKey::F8, gLatchWeapon)) {
        p.weapon = weaponStep(p.weapon, 1);
        notice("DEBUG : WEAPON %d", p.weapon);
    }
    // fresh() stands first so that its latch follows the key in every phase. A press outside a
    // level is thereby used up and does not act later while F9 stays held.
    if (fresh(LegacyKey::F9, gLatchLevel) && inLevelPhase()) levelStep();
    if (fresh(LegacyKey::F10, gLatchGod)) {
        DebugSwitches::setGod(!DebugSwitches::godFlag());
        say(DebugSwitches::godFlag() ? "DEBUG : GOD MODE ON" : "DEBUG : GOD MODE OFF");
    }
    // The dialog shares this latch, so the press that opens it cannot also close it on the next
    // frame; D has to be released first.
    if (!Platform::isKeyDown(LegacyKey::D)) {
        gLatchD = true;
    } else if (gLatchD) {
        gLatchD = false;
        // The latch is already spent here, so holding D through a demo or a pause does not open
        // the dialog afterwards.
        if (!Game::showDemo && Game::phase != Game::Phase::Paused) openDialog();
    }
    return true;
}

bool dialogOpen() { return gDialog != -1; }

// Returns true for each frame the dialog takes, including the one in which it closes, and false
// when none is open.
bool dialogFrame() {
    if (gDialog == -1) return false;
    // Moving the mouse drops the selected button, so the selection and the pointer do not compete.
    if (Game::mouseX != Game::lastMouseX || Game::mouseY != Game::lastMouseY)
        DialogClearSelection();
    if (!Platform::isKeyDown(LegacyKey::Escape)) {
        Game::escapeLatch = true;
    } else if (Game::escapeLatch) {
        // Spent before closing, so the same press does not count again for other code that goes by
        // this latch.
        Game::escapeLatch = false;
        closeDialog();
        return true;
    }
    if (!Platform::isKeyDown(LegacyKey::D)) {
        gLatchD = true;
    } else if (gLatchD) {
        gLatchD = false;
        closeDialog();
        return true;
    }
    DialogInput();
    if (Dialogs::clickedButton == -1) return true;
    const int id = Dialogs::clickedButton;
    // Cleared before the button is applied, so one click acts once.
    Dialogs::clickedButton = Dialogs::clickedDialog = -1;
    // Works as a range test because WeaponUp is the lowest button id, 32000, and Go the highest,
    // 32016.
    if (id < Button::WeaponUp || id > Button::Go) return true;
    // A true result means the dialog is gone, so there are no lines left to rewrite.
    if (!act(id, active())) refresh();
    return true;
}

// Just the variables are put back: an open dialog is forgotten rather than closed, and a paused
// game is not resumed.
void reset() {
    DebugSwitches::resetSwitches();
    gDialog = -1;
    gResumeOnClose = true;
    gLatchD = true;
    gLatchWeapon = gLatchLevel = gLatchGod = false;
}

}  // namespace DebugKeys
