// The keys that change settings during a game, restart the music, pause,
// open the profile overview and ask whether to quit; and the quit dialog.
#include "flow/hotkeys.h"

#include "game/game.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/debug_keys.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/setting_steps.h"
#include "dialog/dialogs.h"
#include "play/stars.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/player.h"
#include "play/ship_input.h"
#include "records/profile_screens.h"
#include "records/profile_stats.h"
#include "records/profiles.h"
#include "resources/layers.h"
#include "resources/settings.h"
#include "game/hooks.h"
#include "resources/key_bindings.h"

#include <algorithm>
#include <cstdio>

namespace Gameplay {

namespace {

// Frames presented after the quit dialog closes and before the game over appears.
constexpr int kRetireFrames = 3;

// True while F6 is held, the reverse sense of Latch: after a reset an F6 already down acts at
// once.
bool gF6Latch = false;
bool gQuitDialogOpen = false;

// Armed while the key is up: true once per press.
struct Latch {
    // Starts disarmed, so a key already down when play begins does nothing until it has been
    // released once.
    bool armed = false;
    // Must be called on frames with the key up too, because only such a call arms it again.
    // Callers pass their whole condition, so a key blocked by a player's binding reads as up and
    // leaves the latch armed.
    bool fresh(bool down) {
        const bool act = down && armed;
        armed = !down;
        return act;
    }
};
Latch gB, gV, gF, gI, gZ, gM, gU;

bool down(int key) { return Platform::isKeyDown(key); }
// Modifiers read as they are: one held from the screen before still changes
// what a fresh key does.
bool held(int key) { return Platform::heldKeyDown(key); }
bool shift() { return held(LegacyKey::LShift) || held(LegacyKey::RShift); }
bool alt() { return held(LegacyKey::Alt); }
// A key bound by a keyboard player reads as not pressed here, so steering a ship never changes a
// setting.
bool hotkey(int key) { return down(key) && notPlayerKey(key); }
// Strictly later: a time equal to the clock has not passed yet, and 0 has passed as soon as the
// clock is above 0.
bool passed(uint32_t at) { return at < (uint32_t)Game::now; }
bool ownGame() { return Game::mode == Game::Mode::Single || Game::mode == Game::Mode::TimeTrial; }
// The mask keeps the index within 0 to 3.
Player& active() { return Game::players[Game::current & 3]; }

// The format must take exactly one int. Text beyond 63 characters is cut off, not written past the
// buffer.
void notice(const char* format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    showHotkeyText(text);
}

// Does one turn of drawing by hand: the screen function draws into the layers, the flush empties
// them to the back buffer and the flip shows it. Events are processed as well, since the main loop
// is not running meanwhile.
void showScreenNow() {
    if (Game::screen) Game::screen();
    FlushAllLayers();
    Platform::flipBackBuffer();
    Platform::processEvents();
}

void confirmQuitGame() {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 200, 140, Dialogs::Style::Sliding);
    // Without a dialog there is nothing to fill. The pause set by openQuitDialog stays, and Escape
    // in quitDialogInput still ends it.
    if (d == -1) return;
    DialogAddText(Dialogs::kCentred, 20, d, "QUIT GAME?", 4);
    DialogAddButton(Dialogs::kCentred, 40, d, QuitButton::QuitGame, "QUIT CURRENT GAME", 3);
    DialogAddButton(Dialogs::kCentred, 60, d, QuitButton::Retire, "RETIRE FROM  GAME", 3);
    DialogAddButton(Dialogs::kCentred, 80, d, QuitButton::QuitToSystem, " QUIT TO WINDOWS ", 3);
    DialogAddButton(Dialogs::kCentred, 100, d, QuitButton::Continue, "  CONTINUE GAME  ", 3);
    DialogSetDefaultButton(d, QuitButton::QuitGame);
    DialogSelectButton(d, QuitButton::QuitGame);
}

// Shares Game::escapeLatch with quitDialogInput, so the press that opens the dialog cannot close
// it on the next frame; the key must come up first.
void escapeKey() {
    if (!down(LegacyKey::Escape)) {
        Game::escapeLatch = true;
        return;
    }
    if (!Game::escapeLatch) return;
    Game::escapeLatch = false;
    if (Game::showDemo) {
        ReturnToTitle();
        return;
    }
    // Cleared so that profileOverviewOpen() does not claim the pause that the quit dialog is about
    // to start.
    quickViewOpen = false;
    openQuitDialog();
}

// Shift is tested first, so Shift with Alt changes the light; Alt alone switches the nebula and
// the bare key steps the border.
void backgroundKey() {
    if (!gB.fresh(hotkey(LegacyKey::B))) return;
    if (shift()) {
        BackgroundLightUp();
        notice("BACKGROUND LIGHT : %d", SettingSteps::brightnessStep());
    } else if (!alt()) {
        CycleBorder();
        static const char* const kBorders[3] = {
            "BORDER : SCROLLING IS ON", "BORDER : SCROLLING IS OFF", "BORDER : BLACK BORDER"};
        const int mode = *Settings::byteAt(Settings::borderMode);
        // The byte comes from the settings, so it is checked against the three names before it is
        // used as an index.
        if (mode <= 2) showHotkeyText(kBorders[mode]);
    } else {
        SettingSteps::toggleInt(Settings::background);
        const int on = Settings::getInt(Settings::background);
        showHotkeyText(on ? "BACKGROUND NEBULA ON" : "BACKGROUND NEBULA OFF");
    }
    PlayMenuClick();
}

// Pausing has two sources with a latch each: the P key and the active player's own pause control.
// P is read with down(), not hotkey(), so it pauses even when a player has bound it.
void pauseKeys() {
    if (!down(LegacyKey::P)) {
        Game::pLatch = false;
    } else if (!Game::pLatch) {
        Game::pLatch = true;
        if (Game::showDemo)
            ReturnToTitle();
        else
            Pause();
    }
    Player& p = active();
    if (!IsPauseDown(Game::current & 3)) {
        p.pauseReleased = 1;
    } else if (p.pauseReleased) {
        p.pauseReleased = 0;
        if (Game::showDemo)
            ReturnToTitle();
        else
            Pause();
    }
}

void openOverview() {
    // The caller has already used up its latch, so a refused press is not tried again until the
    // key is released.
    if (ProfileSlot::current == -1 || !ownGame()) return;
    ProfileStats::saveAll(false);
    quickViewOpen = true;
    Pause();
    showingOther = false;
    ShowProfileOverview(true);
    // Opening and closing share this lock. Opened at 10000 ms, the overview can be closed from
    // 10751 ms on, because passed() is strict.
    overviewReopenAt = (uint32_t)Game::now + kOverviewLockMs;
}

bool overviewMayToggle() { return passed(overviewReopenAt) && !Game::showDemo; }

void overviewKeys() {
    const bool tab = down(LegacyKey::Tab);
    // Tab together with Alt is left alone, as that is how the system switches windows. The latch
    // is shared with profileOverviewInput, so one press either opens or closes.
    if (!tab)
        overviewTabLatch = true;
    else if (!alt() && !quickViewOpen && overviewMayToggle() && overviewTabLatch) {
        overviewTabLatch = false;
        openOverview();
    }
    Player& p = active();
    if (!IsProfileKeyDown(Game::current & 3))
        p.profileKeyReleased = 1;
    else if (!quickViewOpen && overviewMayToggle() && p.profileKeyReleased) {
        p.profileKeyReleased = 0;
        openOverview();
    }
}

void voiceKey() {
    if (!gV.fresh(hotkey(LegacyKey::V) && !alt())) return;
    // Choosing a voice pack also turns the voice messages on, even if no pack is found below.
    Settings::setInt(Settings::voiceMessages, 1);
    Voices::clearQueue();
    const int n = SettingSteps::nextVoicePack();
    if (n == 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "*  L O A D I N G   V O I C E  *  :%d", n);
    Hud::showMessage(text, 2, (uint32_t)Game::now + 1000);
    // Loading happens inside this frame, so the message has to be put on the screen now or it
    // would appear only after the load.
    presentNow();
    Voices::load();
    Voices::playNow(Voices::sample("getready"));
}

// Sparks and stars move each frame while their key is held, down with Shift.
void effectKeys() {
    if (hotkey(LegacyKey::E)) {
        SettingSteps::sparksKey(shift());
        notice("MAX EXPLOSION SPARKS:%d", int(Settings::getFloat(Settings::explosionSparks)));
    }
    if (hotkey(LegacyKey::N)) {
        SettingSteps::starsKey(shift());
        notice("NUMBERS OF STARS : %d", int(Settings::getFloat(Settings::starCount)));
    }
}

void flareKey() {
    // With a dialog open the key counts as up, so the latch stays armed. Exactly one of Shift and
    // Alt uses up the press without effect.
    if (!gF.fresh(hotkey(LegacyKey::F) && !DialogIsOpen())) return;
    if (shift() && alt()) {
        // The text is chosen before the flag flips, so it names what the press does, while the
        // flare text below is read after its toggle.
        showHotkeyText(Game::showFrameRate ? "HIDE FRAME RATE" : "SHOW FRAME RATE");
        Game::showFrameRate = !Game::showFrameRate;
        PlayMenuClick();
    } else if (!shift() && !alt()) {
        SettingSteps::toggleInt(Settings::flareEffects);
        const int on = Settings::getInt(Settings::flareEffects);
        showHotkeyText(on ? "USE FLARE EFFECTS" : "NO FLARE EFFECTS");
        PlayMenuClick();
    }
}

void displayKeys() {
    if (gI.fresh(hotkey(LegacyKey::I))) {
        PlayMenuClick();
        SettingSteps::nextBulletIntensity();
        const int v = *Settings::byteAt(Settings::bulletIntensity);
        static const char* const kNames[3] = {
            "BULLET INTENSITY :NORMAL", "BULLET INTENSITY :BRIGHT", "BULLET INTENSITY :FLARE FX"};
        showHotkeyText(kNames[v]);
        // Only step 1 sets the flag; normal and flare both clear it.
        Bullets::bright = v == 1;
    }
    if (gZ.fresh(hotkey(LegacyKey::Z))) {
        SettingSteps::toggleInt(Settings::starStyle);
        const int style = Settings::getInt(Settings::starStyle);
        choosePlayStars();
        PlayMenuClick();
        showHotkeyText(style == 1 ? "POINT STARS ON" : "FLARE STARS ON");
    }
    if (gM.fresh(hotkey(LegacyKey::M))) {
        NextMusicMode();
        PlayMenuClick();
    }
    if (gU.fresh(hotkey(LegacyKey::U))) {
        SettingSteps::toggleInt(Settings::voiceMessages);
        const int on = Settings::getInt(Settings::voiceMessages);
        showHotkeyText(on ? "VOICE ON" : "VOICE OFF");
        PlayMenuClick();
    }
}

// A volume stepped each frame while its key is held, shown as a per cent.
bool volumeKeys(uint32_t field, int downKey, int upKey, const char* format) {
    if (!SettingSteps::volumeKeys(field, hotkey(downKey), hotkey(upKey))) return false;
    // Maps the stored 0 to 255 onto 0 to 100 and drops the fraction: 128 gives 50.19, shown as 50.
    notice(format, int(Settings::getInt(field) / 2.55));
    return true;
}

void volumeAndMusicKeys() {
    if (volumeKeys(Settings::effectVolume, LegacyKey::PageDown, LegacyKey::PageUp,
                   "EFFECT VOLUM : %d"))
        SetSoundVolume(Settings::getInt(Settings::effectVolume));
    if (volumeKeys(Settings::musicVolume, LegacyKey::KpMinus, LegacyKey::KpPlus,
                   "MUSIC VOLUM : %d"))
        ApplyMusicVolume();
    if (hotkey(LegacyKey::KpMultiply)) PlayMusicTrack(Music::currentSong.c_str());
    if (volumeKeys(Settings::voiceVolume, LegacyKey::End, LegacyKey::Home, "VOICE VOLUM : %d"))
        SetVoiceVolume(Settings::getInt(Settings::voiceVolume));
}

// Does not resume the game; each caller decides that itself, because the dialog can also be up in
// the title phase.
void closeQuitDialog() {
    PlayDialogClose();
    DialogCloseAll();
    gQuitDialogOpen = false;
}

void closeOverview() {
    Resume();
    PlayDialogClose();
    DialogCloseAll();
    quickViewOpen = false;
    Game::mouseActive = false;
    // Starts the lock again, so the key that closed the overview cannot reopen it at once.
    overviewReopenAt = (uint32_t)Game::now + kOverviewLockMs;
}

// Key bindings of the six ship actions of one player row.
bool bindsKey(int slot, int key) {
    static const uint32_t kRows[6] = {Settings::keyLeft, Settings::keyRight, Settings::keyDown,
                                      Settings::keyUp,   Settings::keyFire,  Settings::keyRocket};
    // Device 0 is the keyboard. A player on another device leaves all his keyboard bindings free
    // for hotkeys.
    if (Game::players[slot].inputDevice != 0) return false;
    for (uint32_t row : kRows)
        if (KeyBindings::value(row, slot) == key) return true;
    return false;
}

}  // namespace

void (*presentNow)() = showScreenNow;

bool notPlayerKey(int key) {
    if (bindsKey(0, key)) return false;
    // In the other modes only player one's bindings count, so a key that player two alone has
    // bound still works as a hotkey.
    const bool two = Game::mode == Game::Mode::Turns || Game::mode == Game::Mode::Together;
    return !(two && bindsKey(1, key));
}

void restartMusicOnF6() {
    // Read without the binding test, so F6 restarts the music even if a player uses it.
    if (!down(LegacyKey::F6)) {
        gF6Latch = false;
    } else if (!gF6Latch) {
        gF6Latch = true;
        Level::startGameMusic();
    }
}

// No step ends the chain early, so the latches see their keys on each frame, even on the one where
// Escape opens the quit dialog.
void hotkeys() {
    DebugKeys::gameKeys();
    restartMusicOnF6();
    escapeKey();
    backgroundKey();
    pauseKeys();
    overviewKeys();
    voiceKey();
    effectKeys();
    flareKey();
    displayKeys();
    volumeAndMusicKeys();
}

void openQuitDialog() {
    // Has to come first: after confirmQuitGame it would close the new dialog as well.
    DialogCloseAll();
    gQuitDialogOpen = true;
    Game::mouseActive = true;
    Pause();
    confirmQuitGame();
}

bool quitDialogInput() {
    // Moving the mouse drops the selection made by keyboard, before DialogInput reads this frame's
    // input.
    if (Game::mouseX != Game::lastMouseX || Game::mouseY != Game::lastMouseY)
        DialogClearSelection();
    if (!down(LegacyKey::Escape)) {
        Game::escapeLatch = true;
    } else if (Game::escapeLatch) {
        Game::escapeLatch = false;
        Resume();
        closeQuitDialog();
        Game::mouseActive = false;
        return true;
    }
    DialogInput();
    const int id = Dialogs::clickedButton;
    // No click, or one on anything else, leaves the dialog open and the game paused.
    if (id != QuitButton::QuitGame && id != QuitButton::Retire && id != QuitButton::QuitToSystem &&
        id != QuitButton::Continue)
        return true;
    // Forgets the click, so the next frame does not handle it a second time.
    Dialogs::clickedButton = Dialogs::clickedDialog = -1;
    gQuitDialogOpen = false;
    switch (id) {
        case QuitButton::QuitGame:
            Resume();
            closeQuitDialog();
            ReturnToTitle();
            Game::demo = false;
            return true;
        case QuitButton::Retire:
            Resume();
            closeQuitDialog();
            // The dialog is closed by now, so these frames show the game without it before the
            // game over takes over.
            for (int i = 0; i < kRetireFrames; ++i) presentNow();
            showGameOver();
            return true;
        case QuitButton::QuitToSystem:
            if (GameHooks::quitToWindows) GameHooks::quitToWindows();
            // False tells the caller that the player is leaving. The dialog is neither closed nor
            // the game resumed on this path.
            return false;
        default:
            // In the title phase no game is waiting behind the dialog, so there is nothing to
            // resume.
            if (Game::phase != Game::Phase::Title) Resume();
            closeQuitDialog();
            return true;
    }
}

void profileOverviewInput() {
    if (Game::mouseX != Game::lastMouseX || Game::mouseY != Game::lastMouseY)
        DialogClearSelection();
    DialogInput();
    if (!down(LegacyKey::Tab)) {
        overviewTabLatch = true;
    } else if (!alt() && overviewMayToggle() && overviewTabLatch) {
        overviewTabLatch = false;
        closeOverview();
        // Keeps the profile key below from being looked at once the overview is closed.
        return;
    }
    Player& p = active();
    if (!IsProfileKeyDown(Game::current & 3)) {
        p.profileKeyReleased = 1;
    } else if (passed(overviewReopenAt) && p.profileKeyReleased) {
        p.profileKeyReleased = 0;
        closeOverview();
    }
}

bool quitDialogOpen() { return gQuitDialogOpen; }
bool profileOverviewOpen() { return quickViewOpen; }

void resetHotkeys() {
    gF6Latch = gQuitDialogOpen = quickViewOpen = overviewTabLatch = showingOther = false;
    overviewReopenAt = 0;
    // Disarmed, so keys held across the reset must be released before they act.
    for (Latch* l : {&gB, &gV, &gF, &gI, &gZ, &gM, &gU}) l->armed = false;
}

}  // namespace Gameplay
