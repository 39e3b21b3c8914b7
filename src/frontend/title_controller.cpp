// The title's controller. Each frame: dialog results first, then the menu
// bar's click, then the actions in three groups (those that wait for the
// input block, those that always run, those that need no dialog on screen),
// then the page rotation. Held buttons repeat every frame; the input block
// each action sets is what paces them.
#include "frontend/title_controller.h"

#include <algorithm>

#include "game/game.h"
#include "frontend/jukebox.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "content/edition.h"
#include "flow/debug_keys.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/hotkeys.h"
#include "flow/saved_game.h"
#include "flow/setting_steps.h"
#include "frontend/config_input.h"
#include "dialog/dialogs.h"
#include "frontend/help_pages.h"
#include "frontend/manual.h"
#include "frontend/menu_buttons.h"
#include "frontend/settings_panel.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "flow/hooks.h"
#include "frontend/hooks.h"
#include "play/effects.h"
#include "play/hud.h"
#include "play/level_buffer.h"
#include "play/player.h"
#include "play/ship_input.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/screenshot.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/news_setting.h"
#include "resources/graphic.h"
#include "resources/port_settings.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "platform/hooks.h"

#include <SDL3/SDL.h>

namespace {

// --- pages, click state and keys ---------------------------------------------

constexpr int kIdleFrames = 299;
// Added to Game::now when a start sets Hud::timeTrialEndsAt; 181000 ms is three minutes and one
// second.
constexpr int kTimeTrialMs = 181000;
// How long each page stays when the rotation reaches it.
constexpr int kPageMs[Title::kPageCount] = {60000, 30000, 30000, 15000, 15000, 15000};
// Index of ScreenHallOfFame in kPages, and so of its entry in kPageMs; reordering the pages means
// changing this too.
constexpr int kHallOfFamePage = 5;
// The hall-of-fame page's submit button and the buttons of its dialog.
constexpr int kSubmitButton = 555, kSubmitOnlinePage = 8802, kSubmitOk = 8803;

// The drawers resetController puts back. A page's number is its index here, in kPageMs and in
// gPageDrawers.
constexpr Game::Screen kPages[Title::kPageCount] = {
    ScreenTitle,      HelpAboutTheGame,      HelpTheMission,
    HelpGameControls, HelpBonusesAndWeapons, ScreenHallOfFame,
};
// The drawers in use. setPageDrawer may replace any of them but page 0; a null entry takes its
// page out of the rotation.
Game::Screen gPageDrawers[Title::kPageCount] = {kPages[0], kPages[1], kPages[2],
                                                kPages[3], kPages[4], kPages[5]};

// Id of the menu button found under the pointer while detectClick works, -1 for none.
int gPressedButton = -1;
// The button that acts in this frame. titleFrame clears it to -1 before detectClick fills it, and
// the action groups read it through is() and isIn().
int gClickedButton = -1;
// A press asked for by PressMenuButton, kept until the next detectClick takes it.
int gPendingPress = -1;
// True from a press on a button whose submenu is hidden until the mouse button is up again, so
// that the same press cannot also hit an entry that appears under the pointer.
bool gOpening = false;
// What DialogCreate returned for the quit question, negative when there is none.
int gQuitDialog = -1;

// Takes a capital letter and relies on the letter codes running in order: key('C') is LegacyKey::A
// + 2.
int key(char letter) { return LegacyKey::A + (letter - 'A'); }
int digitKey(int digit) { return LegacyKey::Num0 + digit; }
constexpr int kPageUp = 98;
constexpr int kHome = 94;
constexpr int kKpPlus = 72;
constexpr int kKpMinus = 73;

// A press: a key still held from the screen before is none of the title's.
bool down(int k) { return Platform::isKeyDown(k); }
// Modifiers and the Escape that holds back every start read the key as it is.
bool held(int k) { return Platform::heldKeyDown(k); }
bool shift() { return held(LegacyKey::LShift) || held(LegacyKey::RShift); }
bool alt() { return held(LegacyKey::Alt); }
bool escapeHeld() { return held(LegacyKey::Escape); }

// One per latched hotkey: armed while its key is up, so one press acts once.
enum LatchId {
    // Each value indexes gLatches; kLatches has to stay last because it gives that array its size.
    LA,
    L1,
    L2,
    L3,
    L4,
    LH,
    LUp,
    LDown,
    LW,
    LS,
    LRight,
    LF6,
    LF11,
    LF9,
    LR,
    LX,
    LY,
    LD,
    LT,
    LB,
    LM,
    LU,
    LV,
    LTab,
    kLatches
};
// All false at program start, so a key already held then does nothing until it has been seen up
// once. resetController arms them all instead.
bool gLatches[kLatches];

// Turns a held key into one press: the first frame down returns true and disarms the latch, later
// frames down return false, and a frame up arms it again. A release is noticed only in a frame
// that makes this call, so calls skipped by a short circuit or an early return leave the latch as
// it was.
bool pressed(LatchId latch, bool isDown) {
    if (!isDown) {
        gLatches[latch] = true;
        return false;
    }
    if (!gLatches[latch]) return false;
    gLatches[latch] = false;
    return true;
}

// --- the calls it hands to other parts ---------------------------------------

// This machine's time: the game clock is the duel's clock during a duel and
// need not move while no frame runs.
void defaultGoodbyeWait(int ms) { Platform::waitMilliseconds(ms); }

// Flips at once, since SaveAndSayGoodbye waits right afterwards and the black has to be on screen
// before that.
void blackScreen() {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    Platform::flipBackBuffer();
}

// The online hall of fame sets its hooks after this table is made, so the
// table holds these, which ask the hooks when they are called.
bool submitOnline() { return FrontendHooks::submitOnlineHof(); }
void openOnlinePage(int table) { FrontendHooks::openOnlineHofPage(table); }

// Filled by position, so the entries must keep the order of the fields in Title::Calls.
const Title::Calls kDefaultCalls = {
    Gameplay::StartGame,
    Manual::open,
    Jukebox::open,
    OpenProfileList,
    Edition::askSwitch,
    defaultGoodbyeWait,
    LevelBuffer::CheckTimeTrialLevels,
    NextVoicePack,
    blackScreen,
    submitOnline,
    openOnlinePage,
    Gameplay::ResumeSavedGame,
};
// The table the title really calls through; setCalls swaps single entries for others.
Title::Calls gCalls = kDefaultCalls;

// --- shared small steps ------------------------------------------------------

void consumeClick() {
    // For buttons that act without a latch: detectClick wants mouseDown set and clickTaken clear,
    // so the press just handled is not found again in the next frame.
    Game::mouseUp = false;
    Game::clickTaken = true;
    Game::mouseDown = false;
}

// Gives the profile slot, not a yes or no: slot 0 is a login too, so callers test for >= 0.
int loggedIn() { return ProfileSlot::current; }

// The setting steps the title shares with the in-game hotkeys.
using SettingSteps::difficulty;
using SettingSteps::toggleByte;
using SettingSteps::toggleInt;
using SettingSteps::toggleSoundMixer;
// The title's steps around them, the settings panel's.
using SettingsPanel::applyMusic;
using SettingsPanel::collisionKey;
using SettingsPanel::stepAlienBuffer;
using SettingsPanel::stepBulletIntensity;
using SettingsPanel::toggleFlares;
using SettingsPanel::toggleStarStyle;
using Title::kControlsPage;

// Copies the settings into the profile of whoever is logged in; without a login it does nothing.
void storeProfileSettings() {
    if (loggedIn() >= 0) Profiles::storeSettings(loggedIn());
}

// --- game starts -------------------------------------------------------------

void startNewGame() { gCalls.startGame(true); }

// The mode is set before startNewGame so that the game starts in it. Turns and Together log the
// profile out first, while Single keeps the login.
void startInMode(int mode) {
    PlayMenuClick();
    Game::mode = mode;
    Game::demoAt = Game::now + Title::kDemoAfterMs;
    if (mode == Game::Mode::Turns || mode == Game::Mode::Together) LogOutProfile();
    startNewGame();
}

// Returns false with nothing changed when there are no time trial levels, so the caller can go on
// with its frame.
bool startTimeTrial() {
    if (!gCalls.timeTrialLevels()) return false;
    PlayMenuClick();
    Game::demoAt = Game::now + Title::kDemoAfterMs;
    Hud::timeTrialEndsAt = (uint32_t)Game::now + kTimeTrialMs;
    Game::mode = Game::Mode::TimeTrial;
    // Time trials use table 5; startAutoPlay's single game takes the difficulty as its table
    // number.
    Game::hiscoreTable = 5;
    startNewGame();
    return true;
}

// Starts a time trial if the roll is no higher than chance, otherwise a single game. With chance 9
// a roll of 9 gives the trial and a roll of 10 the single game. Without time trial levels no roll
// is made.
void startAutoPlay(int chance, bool click) {
    const bool trial = gCalls.timeTrialLevels() && chance >= RandomInt(0, 100);
    if (click) PlayMenuClick();
    if (trial) {
        Game::mode = Game::Mode::TimeTrial;
        Hud::timeTrialEndsAt = (uint32_t)Game::now + kTimeTrialMs;
        Game::hiscoreTable = 5;
    } else {
        Game::demoAt = Game::now + Title::kDemoAfterMs;
        Game::mode = Game::Mode::Single;
        Game::hiscoreTable = difficulty();
    }
    // Comes after the table is chosen, so difficulty() was read while the profile was still logged
    // in.
    LogOutProfile();
    startNewGame();
}

// Keeps the player's mode in savedMode before Single overwrites it. Unlike startAutoPlay it does
// not log the profile out.
void startAttractDemo() {
    Game::savedMode = Game::mode;
    Game::mode = Game::Mode::Single;
    Game::showDemo = true;
    PlayMenuClick();
    Hud::timeTrialEndsAt = (uint32_t)Game::now + kTimeTrialMs;
    startNewGame();
}

bool playerOneFire() {
    // A running demo presses fire by itself, on a roll below 90, so it leaves the title after a
    // few frames at most times.
    if (Game::demo && Game::demoStarted) return RandomInt(0, 100) < 90;
    const int device = Settings::getInt(Settings::inputDevice);
    if (device == 0) return down(Settings::getInt(Settings::keyFire));
    // Device 1 reads joystick 0 and device 2 reads joystick 1. The setting is a bit mask, so one
    // matching button is enough.
    if (device == 1 || device == 2)
        return (Platform::joystickButtons(device - 1) &
                (uint32_t)Settings::getInt(Settings::buttonFire)) != 0;
    return false;
}

// Leaves Game::mode as it was set before, which may be the time trial; that is why the trial's end
// is set here whatever the mode. In a demo, startAutoPlay picks the mode with a chance of 49.
void startFromFire() {
    if (Game::demo) {
        startAutoPlay(49, false);
        return;
    }
    PlayMenuClick();
    Hud::timeTrialEndsAt = (uint32_t)Game::now + kTimeTrialMs;
    Game::demoAt = Game::now + Title::kDemoAfterMs;
    startNewGame();
}

// --- quit question and dialog results ----------------------------------------

void openQuitQuestion() {
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 250, 100, Dialogs::Style::Sliding);
    // Stored before the check, so a dialog that could not be created leaves a negative id behind.
    gQuitDialog = d;
    if (d < 0) return;
    DialogAddText(Dialogs::kCentred, 20, d, "QUIT TO WINDOWS?", 4);
    DialogAddButton(Dialogs::kCentred, 40, d, Title::kQuitYes, " YES! QUIT TO WINDOWS ", 3);
    // Both wordings are padded to 22 characters, the length of the YES label, so the two buttons
    // match in either phase.
    const char* no =
        Game::phase == Game::Phase::Title ? "         NO!!         " : "  NO!! CONTINUE GAME  ";
    DialogAddButton(Dialogs::kCentred, 60, d, Title::kQuitNo, no, 3);
    DialogSetDefaultButton(d, Title::kQuitYes);
    DialogSelectButton(d, Title::kQuitYes);
}

// Sends what the online hall of fame has not yet taken, at once, and says
// how it went.
void openSubmitDialog() {
    // The sending comes before the dialog is made, so it happens even if no dialog can be created.
    const bool accepted = gCalls.submitHiscores();
    const int d =
        DialogCreate(Dialogs::kCentred, 220, 550, accepted ? 140 : 120, Dialogs::Style::Sliding);
    if (d < 0) return;
    DialogAddText(Dialogs::kCentred, 20, d, "SUBMIT HISCORE", 9);
    if (accepted) {
        DialogAddText(Dialogs::kCentred, 50, d, "A NEW HISCORE WAS ADDED TO ONLINE", 11);
        DialogAddText(Dialogs::kCentred, 65, d, "HALL OF FAME LIST", 11);
    } else {
        DialogAddText(Dialogs::kCentred, 50, d, "NO NEW HISCORE WAS ADDED", 11);
        if (FrontendHooks::onlineHofClockWrong())
            DialogAddText(Dialogs::kCentred, 65, d, "CHECK THE CLOCK OF THIS DEVICE", 9);
    }
    // Follows the dialog's height: 140 - 105 and 120 - 85 both leave 35 from the button's y to the
    // lower edge.
    const int y = accepted ? 105 : 85;
    DialogAddButton(30, y, d, kSubmitOnlinePage, " ONLINE HALL OF FAME ", 2);
    DialogAddButton(480, y, d, kSubmitOk, " OK ", 3);
    DialogSetDefaultButton(d, kSubmitOk);
}

// Forgets the last answer. dialogResults reads clickedButton in every frame, so an answer left
// standing could be acted on again.
void resetDialogIds() {
    Dialogs::clickedButton = -1;
    Dialogs::clickedDialog = -1;
}

void closeDialogs() {
    PlayDialogClose();
    DialogCloseAll();
}

// False when the player chose to quit.
bool dialogResults() {
    // Ids are tried in a fixed order: the quit question, the profile screens, the duel's dialogs,
    // then the plain cases below. Whichever takes the answer ends the function.
    const int id = Dialogs::clickedButton;
    if (id == Title::kQuitYes) {
        ApplyMusicVolume();
        SetSoundVolume(Settings::getInt(Settings::effectVolume));
        DialogCloseAll();
        resetDialogIds();
        gQuitDialog = -1;
        // The false returned after this goes through titleFrame to HandleMenuAction's caller, and
        // no click or key is looked at in this frame.
        SaveAndSayGoodbye();
        return false;
    }
    if (id == Title::kQuitNo) {
        closeDialogs();
        resetDialogIds();
        gQuitDialog = -1;
        return true;
    }
    // The profile screens (and the overview over them) come first, in every
    // frame: they also watch for their dialogs closed without an answer.
    if (HandleProfileDialogButton()) return true;
    // The test for >= 0 keeps a frame without an answer, where the id is -1, away from the duel.
    if (id >= 0 && FrontendHooks::duelDialogButton(id)) return true;
    switch (id) {
        case FrontendHooks::kNewsDialogYes:
            resetDialogIds();
            FrontendHooks::enableNews();
            break;
        case FrontendHooks::kNewsDialogNo:
            resetDialogIds();
            *NewsSetting::setting() = 1;
            closeDialogs();
            storeProfileSettings();
            Settings::save();
            break;
        case kSubmitOnlinePage:
            resetDialogIds();
            closeDialogs();
            // Opens the online list for the table on show, the one the submit dialog was opened
            // over.
            gCalls.openOnlinePage(Game::hiscoreTable);
            break;
        // These answers carry no action here beyond closing the dialogs.
        case kSubmitOk:
        case 4999:
        case 7980:
        case 7995:
        case 10003:
            resetDialogIds();
            closeDialogs();
            break;
        default:
            break;
    }
    return true;
}

// --- clicks ------------------------------------------------------------------

bool inside(const MenuButton& b) {
    // The right and lower edges are left out: a button at x 100 with width 50 takes 100 to 149, so
    // one that starts at 150 does not share a pixel with it.
    return Game::mouseX >= b.x && Game::mouseX < b.x + b.width && Game::mouseY >= b.y &&
           Game::mouseY < b.y + b.height;
}

// True for a top-level button that has entries in use, none of them visible. A button without
// entries gives false and acts as a plain button.
bool hasHiddenSubmenu(const MenuButton& b) {
    if (b.parent != -1) return false;
    bool entries = false;
    for (const MenuButton& e : menuButtons) {
        if (!e.used || e.parent != b.id || &e == &b) continue;
        // One visible entry is enough to show that the submenu is already open.
        if (e.visible) return false;
        entries = true;
    }
    return entries;
}

// Looks for the id among visible buttons under the pointer, so hidden ones that share the place do
// not count.
bool visibleUnderPointer(int id) {
    for (const MenuButton& b : menuButtons)
        if (b.used && b.visible && b.id == id && inside(b)) return true;
    return false;
}

// Finds the button for this frame. A click counts while the mouse button is down, not on release,
// so a held one is found again each frame until something blocks it or takes the click.
void detectClick() {
    if (!Game::mouseDown) gOpening = false;
    // A press does not reach the menu if it was already taken, began over a dialog, comes while a
    // dialog is open, or has just opened a submenu.
    if (Game::mouseDown && !Game::clickTaken && !Dialogs::pressOverDialog && !DialogIsOpen() &&
        !gOpening) {
        gPressedButton = -1;
        // The first visible button under the pointer, in array order, decides; hidden ones are
        // passed over.
        for (const MenuButton& b : menuButtons) {
            if (!b.used || !inside(b)) continue;
            if (b.visible && hasHiddenSubmenu(b)) {
                gOpening = true;
                break;
            }
            if (b.visible) {
                gPressedButton = b.id;
                break;
            }
        }
        if (gPressedButton != -1 && visibleUnderPointer(gPressedButton)) {
            gClickedButton = gPressedButton;
            gPressedButton = -1;
        }
    }
    // Comes last, so a press from PressMenuButton replaces a real click and skips the mouse and
    // dialog tests above. The action groups still apply their own conditions to it.
    if (gPendingPress != -1) {
        gClickedButton = gPendingPress;
        gPendingPress = -1;
    }
}

// --- page and screen actions -------------------------------------------------

void showHallOfFame(int table) {
    // A page asked for stays 60000 ms, against the 15000 it gets from the rotation.
    Game::hiscoreTable = table;
    Title::showPage(kHallOfFamePage, 60000);
}

void nextVoicePack() {
    Title::showPage(kControlsPage, 15000);
    PlayMenuClick();
    Settings::setInt(Settings::voiceMessages, 1);
    // Emptied before the pack changes, so nothing queued under the old pack is still waiting under
    // the new one.
    Voices::clearQueue();
    gCalls.nextVoicePack();
}

void openInputConfig() {
    selectedLine = 0;
    // The key that opened this screen is often still down; marking it used keeps it from counting
    // as a press there.
    Platform::markHeldKeysUsed();
    Game::phase = Game::Phase::InputConfig;
}

void portToggle(void (*toggle)()) {
    Title::showPage(kControlsPage, 15000);
    toggle();
    PlayMenuClick();
    consumeClick();
}

void toggleOverview() {
    // A login or the list shows the overview too: Tab closes it as it closes
    // its own quick view, instead of laying a second one over it.
    const bool up = quickViewOpen || ProfileOverviewUp();
    // Three cases: nothing up and a login opens the quick view, something up closes it, and
    // nothing up without a login returns before the lock time is set.
    if (!up && loggedIn() >= 0) {
        quickViewOpen = true;
        showingOther = false;
        ShowProfileOverview(true);
    } else if (up) {
        closeDialogs();
        quickViewOpen = false;
        Game::mouseActive = false;
    } else {
        return;
    }
    // Opening and closing both start the lock, so a second key that means the same cannot undo the
    // change at once.
    overviewReopenAt = (uint32_t)Game::now + Gameplay::kOverviewLockMs;
}

void profileListKey() {
    // Read before DialogCloseAll, which would make the answer false each time. This is what makes
    // the key a toggle: with a dialog open it closes, with none it opens the list.
    const bool wasOpen = DialogIsOpen();
    DialogCloseAll();
    if (!wasOpen) gCalls.openProfileList();
    PlayMenuClick();
}

// --- action groups -----------------------------------------------------------

bool is(int id) { return gClickedButton == id; }
// Both ends belong to the range.
bool isIn(int lo, int hi) { return gClickedButton >= lo && gClickedButton <= hi; }

// Go carries on with the frame; Return ends it but stays in the title, so titleFrame gives true;
// Quit ends it and titleFrame gives false.
enum class Next { Go, Return, Quit };

// Only while no input block runs and no dialog input has focus.
Next unblockedActions() {
    const bool esc = escapeHeld();
    if ((is(10) || is(11)) && !esc) {
        startInMode(Game::Mode::Single);
        return Next::Return;
    }
    if ((is(12) || is(13)) && !esc) {
        startInMode(is(12) ? Game::Mode::Turns : Game::Mode::Together);
        return Next::Return;
    }
    // startTimeTrial runs only after the other two tests pass. If it finds no levels it returns
    // false and the frame goes on.
    if (is(15) && !esc && startTimeTrial()) return Next::Return;
    // Button 20 gives 20 / 10 - 1 = page 1, and button 50 gives page 4.
    if (is(20) || is(30) || is(40) || is(50)) Title::showPage(gClickedButton / 10 - 1, 60000);
    if (is(41)) openInputConfig();
    if (is(60)) showHallOfFame(difficulty());
    // Buttons 61 to 66 stand for tables 0 to 5, while 60 opens the table of the current
    // difficulty.
    if (isIn(61, 66)) showHallOfFame(gClickedButton - 61);
    if (is(91)) {
        PlayMenuClick();
        // Cleared before the manual opens, so the press that opened it does not go on as a held
        // button.
        Game::mouseDown = false;
        gCalls.openManual();
        return Next::Return;
    }
    // A click on 174 skips pressed(), so the A key's latch stays as it was.
    if (is(174) || pressed(LA, down(key('A')))) profileListKey();
    // No edition switch during an active duel. The settings are saved first because the switch
    // leaves the title.
    if (is(19) && !PlatformHooks::duel.active()) {
        Settings::save();
        gCalls.askEditionSwitch();
        return Next::Quit;
    }
    if (is(100)) {
        SaveAndSayGoodbye();
        return Next::Quit;
    }
    if (is(90)) gCalls.openProfileList();
    if (isIn(101, 130) || isIn(700, 703)) SettingsButtons(gClickedButton);
    if (is(131) || is(132)) toggleFlares();
    if (is(133) || is(134)) stepBulletIntensity();
    if (is(1033)) stepAlienBuffer(-1);
    if (is(1034)) stepAlienBuffer(+1);
    if (is(135) || is(136)) toggleStarStyle();

    // Asked again for the profile key: a Tab that toggled the overview has
    // set the time, and player one's profile key is Tab by default.
    auto overviewDue = [] { return uint32_t(Game::now) > overviewReopenAt; };
    // Tab with Alt held counts as Tab being up, so switching windows does not open the overview.
    const bool tab = down(LegacyKey::Tab) && !alt();
    // Asked before the lock time, so a Tab pressed during the lock is used up and has to be
    // released before it counts again.
    const bool tabPress = pressed(LTab, tab);
    if (tabPress && overviewDue()) toggleOverview();
    // Clamped so that a current player outside 0 and 1 still picks one of those two entries.
    Player& p = Game::players[std::clamp(Game::current, 0, 1)];
    if (IsProfileKeyDown(Game::current)) {
        // Unlike Tab, this latch is cleared only once the lock is over, so a profile key held
        // through the lock acts when it ends.
        if (p.profileKeyReleased && overviewDue()) {
            p.profileKeyReleased = 0;
            toggleOverview();
        }
    } else {
        p.profileKeyReleased = 1;
    }
    if (Game::inputBlocked) return Next::Go;  // an action above set the block
    if (down(key('C')))
        collisionKey();
    else if (down(key('F')) && !alt() && !shift())
        toggleFlares();
    else if (down(key('I')))
        stepBulletIntensity();
    else if (down(key('Z')))
        toggleStarStyle();
    return Next::Go;
}

// Every frame, dialog or not. False when the frame ends here.
bool alwaysActions() {
    // The same button id counts only while the hall of fame is the page being drawn, compared
    // through gPageDrawers so that a replaced drawer still matches.
    if (is(kSubmitButton) && Game::screen == gPageDrawers[kHallOfFamePage] && !DialogIsOpen() &&
        FrontendHooks::onlineHofAvailable()) {
        openSubmitDialog();
        Title::showPage(kHallOfFamePage, 50000);
        return false;
    }
    if (is(137) && !DialogIsOpen()) {
        PlayMenuClick();
        gCalls.openJukebox();
        return false;
    }
    if (!DialogIsOpen()) {
        const bool e = down(key('E'));
        // Plain E and button 153 pass false; Shift with E and button 152 pass true. One key press
        // therefore reaches just one of the two branches.
        if (is(153) || (e && !shift())) {
            Title::showPage(kControlsPage, 15000);
            SettingSteps::sparksKey(false);
        }
        if (is(152) || (e && shift())) {
            Title::showPage(kControlsPage, 15000);
            SettingSteps::sparksKey(true);
        }
    }
    // Escape has its latch in Game, not in gLatches, but works alike: one press acts once, and key
    // up arms it again.
    if (!down(LegacyKey::Escape)) {
        Game::escapeLatch = true;
    } else if (Game::escapeLatch) {
        Game::escapeLatch = false;
        // With nothing open Escape asks to quit. Otherwise it closes whatever is up, forgets the
        // quit question and the quick view, and goes back to a saved game that was waiting.
        if (!DialogIsOpen() && !DialogHasInputFocus()) {
            Game::mouseActive = true;
            openQuitQuestion();
        } else {
            DialogCloseAll();
            gQuitDialog = -1;
            quickViewOpen = false;
            Game::mouseActive = false;
            if (Game::resumePending) gCalls.resumeSavedGame();
        }
    }
    return true;
}

// --- setting keys ------------------------------------------------------------

void volumeKeys(uint32_t setting, int lowerKey, int raiseKey, void (*apply)(int)) {
    // Without a step nothing else happens. After one, the value is read back from the settings, so
    // apply gets what was stored.
    if (!SettingSteps::volumeKeys(setting, down(lowerKey), down(raiseKey))) return;
    Title::showPage(kControlsPage, 15000);
    apply(Settings::getInt(setting));
}

// The keys 1 to 4 choose EASY to ACE.
void difficultyKey(LatchId latch, int level) {
    // Level 0 listens to digit 1 and level 3 to digit 4. The latch is spent before mayPlay is
    // asked, so a refused level is not asked for again until the key has been up.
    if (!pressed(latch, down(digitKey(level + 1)))) return;
    if (!SettingSteps::mayPlay(level)) return;
    PlayMenuClick();
    Title::showPage(kControlsPage, 15000);
    SettingSteps::setDifficulty(level);
}

void settingsKeys() {
    difficultyKey(L1, 0);
    difficultyKey(L2, 1);
    difficultyKey(L3, 2);
    difficultyKey(L4, 3);
    if (pressed(LH, down(key('H')))) {
        PlayMenuClick();
        showHallOfFame(difficulty());
    }
    // Up and Down stop at tables 5 and 0: at 5, min(6, 5) stays 5, and the page is still shown
    // with fresh time.
    if (pressed(LUp, down(LegacyKey::Up))) {
        PlayMenuClick();
        showHallOfFame(std::min(Game::hiscoreTable + 1, 5));
    }
    if (pressed(LDown, down(LegacyKey::Down))) {
        PlayMenuClick();
        showHallOfFame(std::max(Game::hiscoreTable - 1, 0));
    }
    volumeKeys(Settings::effectVolume, LegacyKey::PageDown, kPageUp, SetSoundVolume);
    volumeKeys(Settings::musicVolume, kKpMinus, kKpPlus, applyMusic);
    // Left alone if a player uses this key in the game.
    if (down(LegacyKey::KpMultiply) && Gameplay::notPlayerKey(LegacyKey::KpMultiply)) RestartSong();
    volumeKeys(Settings::voiceVolume, LegacyKey::End, kHome, SetVoiceVolume);
    if (down(key('N'))) {
        Title::showPage(kControlsPage, 15000);
        SettingSteps::starsKey(shift());
    }
    if (pressed(LB, down(key('B')))) {
        Title::showPage(kControlsPage, 15000);
        PlayMenuClick();
        // Alt is tested first, so with Alt and Shift both down B toggles the background.
        if (alt())
            toggleInt(Settings::background);
        else if (shift())
            BackgroundLightUp();
        else
            CycleBorder();
    }
    if (down(key('F')) && alt() && shift() && !DialogIsOpen())
        Game::showFrameRate = !Game::showFrameRate;
    if (pressed(LM, down(key('M')))) {
        Title::showPage(kControlsPage, 15000);
        if (alt())
            toggleByte(Settings::songRandom);
        else
            NextMusicMode();
        PlayMenuClick();
    }
    if (pressed(LU, down(key('U')))) {
        Title::showPage(kControlsPage, 15000);
        toggleInt(Settings::voiceMessages);
        PlayMenuClick();
    }
    if (pressed(LW, down(key('W')))) {
        Title::showPage(kControlsPage, 15000);
        toggleByte(Settings::windowed);
        // Written at once, like the sound mixer below, without waiting for the save on leaving.
        Settings::save();
        PlayMenuClick();
    }
    if (pressed(LS, down(key('S')))) {
        toggleSoundMixer();
        storeProfileSettings();
        Settings::save();
        PlayMenuClick();
    }
}

// --- game-start keys and the no-dialog group ---------------------------------

void openDuelMenu() {
    FrontendHooks::openDuelMenu();
    // The key or button that opened the menu may still be down; the block stops it from opening
    // the menu again in the next frame.
    Game::blockInput(500);
}

// True when a game started or the duel menu opened (the frame ends).
bool gameStartKeys() {
    // The second test also catches a block that an earlier action of this same frame has set.
    if (escapeHeld() || Game::inputBlocked) return false;
    // Tested before the function keys, so fire wins when both are down.
    if (down(LegacyKey::Space) || playerOneFire()) {
        startFromFire();
        return true;
    }
    // The function keys are counted from F1, so F1 + 3 is F4. With no duel available the key falls
    // through to the tests below.
    if (down(LegacyKey::F1 + 3) && FrontendHooks::duelAvailable()) {
        openDuelMenu();
        return true;
    }
    if (down(LegacyKey::F1)) {
        // Alt and Shift with F1 starts the same demo as button 17; F1 with one of them or neither
        // starts a normal single game.
        if (alt() && shift()) {
            Game::demo = true;
            startAutoPlay(9, true);
        } else {
            startInMode(Game::Mode::Single);
        }
        return true;
    }
    // F2 takes turns and F3 plays together; with both down F2 wins. The table is set before
    // startInMode, which leaves it alone.
    if (down(LegacyKey::F1 + 1) || down(LegacyKey::F1 + 2)) {
        const int mode = down(LegacyKey::F1 + 1) ? Game::Mode::Turns : Game::Mode::Together;
        Game::hiscoreTable = difficulty();
        startInMode(mode);
        return true;
    }
    if (down(LegacyKey::F1 + 4)) {
        // Pushed back even if there are no time trial levels, so the attempt also delays the
        // attract demo. The frame then goes on, as startTimeTrial returns false.
        Game::demoAt = Game::now + Title::kDemoAfterMs;
        return startTimeTrial();
    }
    return false;
}

// No dialog open or focused. False when the frame ends here.
bool noDialogActions() {
    const bool esc = escapeHeld();
    if (is(18) && !esc && !Game::inputBlocked && FrontendHooks::duelAvailable()) {
        openDuelMenu();
        return false;
    }
    if (is(17) && !esc) {
        Game::demo = true;
        startAutoPlay(9, true);
        return false;
    }
    const bool vKey = down(key('V')) && !alt();
    // Here the buttons share the key's latch, so holding the mouse on one changes the pack once.
    if (pressed(LV, vKey || is(150) || is(151))) nextVoicePack();
    if (pressed(LF11, down(LegacyKey::F1 + 10) || is(171))) FrontendHooks::askToEnableNews();
    if (pressed(LF9, down(LegacyKey::F1 + 8) || is(139))) openInputConfig();
    if (is(173)) {
        Title::showPage(kControlsPage, 15000);
        toggleByte(Settings::songRandom);
        Settings::save();
        PlayMenuClick();
        // The menu is built again after the setting has changed, then the click is taken so the
        // same press does not toggle it back.
        BuildMenuButtons();
        consumeClick();
    }
    if (is(176)) {
        Title::showPage(kControlsPage, 15000);
        toggleByte(Settings::windowed);
        Settings::save();
        PlayMenuClick();
        consumeClick();
    }
    // Key and button share one latch in these four, and portToggle also takes the click.
    if (pressed(LR, down(key('R')) || is(178))) portToggle(PortSettings::toggleDisplay);
    if (pressed(LX, down(key('X')) || is(179))) portToggle(PortSettings::toggleMouse);
    if (pressed(LY, down(key('Y')) || is(180))) portToggle(PortSettings::toggleMoney);
    if (pressed(LD, down(key('D')) || is(181))) portToggle(DebugSwitches::toggle);
    if (is(175)) {
        ToggleInputPlayers();
        consumeClick();
    }
    if (pressed(LT, down(key('T')) && !alt())) {
        ToggleInputPlayers();
        PlayMenuClick();
    }
    if (is(177)) {
        toggleSoundMixer();
        Title::showPage(kControlsPage, 15000);
        storeProfileSettings();
        Settings::save();
        PlayMenuClick();
        consumeClick();
    }
    if (is(182)) {
        Title::showPage(kControlsPage, 15000);
        ChoosePresets();
        PlayMenuClick();
        consumeClick();
    }
    settingsKeys();
    if (pressed(LF6, down(LegacyKey::F1 + 5) && !alt())) {
        PlayMenuClick();
        gCalls.openJukebox();
        return false;
    }
    // Sets the flag that rotatePages reads at the end of this same frame, unless a game start ends
    // the frame first.
    if (pressed(LRight, down(LegacyKey::Right))) {
        EndHiscoreSong();
        Game::infoPageAdvance = true;
        PlayMenuClick();
    }
    // Comes after the setting keys, so a setting changed in this frame already holds for the game
    // it starts.
    if (gameStartKeys()) return false;
    // Compared as unsigned, so a clock past 2147483647 still counts as later than a smaller
    // demoAt.
    const bool demoDue = uint32_t(Game::now) > uint32_t(Game::demoAt);
    if ((is(16) || demoDue) && !esc) {
        startAttractDemo();
        return false;
    }
    return true;
}

// --- page rotation and upkeep ------------------------------------------------

int nextPage(int page) {
    // Steps past pages without a drawer and wraps at the end: from page 5, (5 + 1) % 6 is 0. The
    // last step comes back to the page itself, so a lone page follows itself.
    for (int step = 1; step <= Title::kPageCount; ++step) {
        const int p = (page + step) % Title::kPageCount;
        if (gPageDrawers[p]) return p;
    }
    return 0;
}

void rotatePages() {
    if (Game::infoPageAdvance) {
        Game::infoPageAdvance = false;
        const int page = nextPage(Game::infoPage);
        // A next page that is not higher means a wrap; this also covers a last page that was
        // skipped for want of a drawer.
        if (page <= Game::infoPage) RestartTitleSweep();  // wrapped past the last page
        if (page == 0) titleStartIntro = true;
        Title::showPage(page, kPageMs[page]);
        Game::screen = gPageDrawers[page];
        return;
    }
    // Unsigned subtraction survives the clock's wrap: since 4294967290 and now 10 give 16 ms. The
    // flag is set here, and the page turns in the next frame that gets this far.
    if (uint32_t(Game::now) - uint32_t(Game::infoPageSince) > uint32_t(Game::infoPageTimeout))
        Game::infoPageAdvance = true;
    Title::showCurrentPage();
}

void titleDrift() {
    // The angle is cut to a whole degree and held to the table: 359.7 reads entry 359, as 360
    // does, and -5 reads entry 0.
    auto at = [](float angle) { return Stars::cosTable[std::clamp(int(angle), 0, 359)]; };
    Stars::driftX() = at(Stars::driftAngleX) * Stars::driftScaleX;
    Stars::driftY() = at(Stars::driftAngleY) * Stars::driftScaleY;
    Stars::driftZ() = at(Stars::driftAngleZ) * Stars::driftScaleZ;
}

void idleMouse() {
    // Tested before the count goes up: starting from 0, the 301st call sees 300 and lets the
    // pointer go inactive.
    if (Game::mouseIdleFrames > kIdleFrames) Game::mouseActive = false;
    Game::mouseIdleFrames += 1;
}

// Also run when nobody is logged in. It drops open dialogs, their last answer and the quick view,
// and loads the player's list before the song restarts from it.
void logOutSteps() {
    Profiles::logOut();
    PlayDialogClose();
    DialogCloseAll();
    resetDialogIds();
    quickViewOpen = false;
    Music::LoadPlayerList();
    RestartSong();
}

}  // namespace

// --- pages and seams ---------------------------------------------------------

namespace Title {

// Page 0 cannot be replaced, which leaves the rotation a page to fall back on. A null drawer is
// accepted and drops the page.
void setPageDrawer(int page, void (*drawer)()) {
    if (page > 0 && page < kPageCount) gPageDrawers[page] = drawer;
}

// Returns the drawer's function pointer, null for a number out of range or a page that was
// dropped.
void (*pageDrawer(int page))() {
    return page >= 0 && page < kPageCount ? gPageDrawers[page] : nullptr;
}

void showCurrentPage() {
    // Falls back to the title when the current page is out of range or has lost its drawer.
    if (Game::infoPage >= 0 && Game::infoPage < kPageCount && gPageDrawers[Game::infoPage])
        Game::screen = gPageDrawers[Game::infoPage];
    else
        Game::screen = ScreenTitle;
}

void restartPages() {
    // Stands on the last page with the advance flag set, so the next rotatePages wraps to page 0
    // and thereby restarts the sweep and the intro.
    Game::infoPage = kPageCount - 1;
    Game::infoPageTimeout = kPageMs[0];
    Game::infoPageSince = 0;
    Game::infoPageAdvance = true;
}

void setCalls(const Calls* replacement) {
    // Begins from the defaults, so nothing from an earlier replacement lingers. A null table
    // restores them all, and a null entry keeps its default.
    gCalls = kDefaultCalls;
    if (!replacement) return;
    auto take = [](auto& into, auto from) {
        if (from) into = from;
    };
    take(gCalls.startGame, replacement->startGame);
    take(gCalls.openManual, replacement->openManual);
    take(gCalls.submitHiscores, replacement->submitHiscores);
    take(gCalls.openOnlinePage, replacement->openOnlinePage);
    take(gCalls.openJukebox, replacement->openJukebox);
    take(gCalls.openProfileList, replacement->openProfileList);
    take(gCalls.askEditionSwitch, replacement->askEditionSwitch);
    take(gCalls.goodbyeWait, replacement->goodbyeWait);
    take(gCalls.timeTrialLevels, replacement->timeTrialLevels);
    take(gCalls.nextVoicePack, replacement->nextVoicePack);
    take(gCalls.blackScreen, replacement->blackScreen);
    take(gCalls.resumeSavedGame, replacement->resumeSavedGame);
}

void resetController() {
    gPressedButton = gClickedButton = gPendingPress = -1;
    gOpening = false;
    gQuitDialog = -1;
    // Armed, so a key down in the first frame acts without having been seen up.
    for (bool& l : gLatches) l = true;
    for (int p = 0; p < kPageCount; ++p) gPageDrawers[p] = kPages[p];
}

// With no dialog open it gives -1, whatever gQuitDialog still holds.
int quitDialog() { return DialogIsOpen() ? gQuitDialog : -1; }

}  // namespace Title

// --- the frame ---------------------------------------------------------------

namespace {

// Returns false only when the player leaves the title for good or switches edition. The other
// early returns give true and merely skip the rest of the frame, page rotation included.
bool titleFrame() {
    StopGameLoops();
    titleDrift();
    idleMouse();
    // Cleared each frame, so a click lasts one frame unless detectClick finds it again.
    gClickedButton = -1;
    DialogInput();
    if (!dialogResults()) return false;
    FrontendHooks::duelMenuFrame();
    detectClick();
    FrontendHooks::newsMenuInput(gPressedButton, gClickedButton);
    if (!Game::inputBlocked && !DialogHasInputFocus()) {
        const Next next = unblockedActions();
        if (next == Next::Return) return true;
        if (next == Next::Quit) return false;
    }
    if (!alwaysActions()) return true;
    // Dialogs are asked about again here because Escape may just have opened the quit question in
    // alwaysActions.
    if (!DialogIsOpen() && !DialogHasInputFocus() && !noDialogActions()) return true;
    rotatePages();
    return true;
}

}  // namespace

// Wraps titleFrame so that the profile dialogs are watched after each of its early returns as
// well.
bool HandleMenuAction() {
    const bool goOn = titleFrame();
    // Escape and the A key close dialogs after the results were handed out.
    WatchProfileDialogs();
    return goOn;
}

// Acts at the next detectClick; a second call before that replaces the first.
void PressMenuButton(int id) { gPendingPress = id; }

// --- title actions others reuse ----------------------------------------------

void LogOutProfile() { logOutSteps(); }
void LogOutForDuel() { logOutSteps(); }

void StartNetworkDuel() {
    Game::demoAt = Game::now + Title::kDemoAfterMs;
    // -1 means no mode is remembered yet. Keeping the first one stops a second duel in a row from
    // storing Together as the mode to return to.
    if (Game::modeBeforeDuel == -1) Game::modeBeforeDuel = Game::mode;
    Game::mode = Game::Mode::Together;
    logOutSteps();
    Game::hiscoreTable = difficulty();
    gCalls.startGame(true);
}

void SaveAndSayGoodbye() {
    // The next login lays the profile's copy over the settings file, so a
    // change made while logged in must reach the profile too.
    storeProfileSettings();
    Settings::save();
    gCalls.blackScreen();
    const int goodbye = Voices::sample("goodbye");
    // Without the sample the music is left playing and there is no wait; the saving and the black
    // screen are already done.
    if (goodbye < 0) return;
    Audio::stopMusic();
    Voices::playNow(goodbye);
    // Holds the program here so that the voice can be heard before the caller goes on to leave.
    gCalls.goodbyeWait(Title::kGoodbyeMs);
}

void QuitToWindows() {
    SaveAndSayGoodbye();
    // Set last, after the settings are saved and the goodbye has played.
    Game::quitRequested = true;
}

void ToggleInputPlayers() {
    Title::showPage(kControlsPage, 15000);
    SwapInputPlayers();
    // The swap is copied to the profile only in Single and TimeTrial and outside the attract demo;
    // in other modes it stays in the settings alone.
    const bool ownGame = Game::mode == Game::Mode::Single || Game::mode == Game::Mode::TimeTrial;
    if (loggedIn() >= 0 && ownGame && !Game::showDemo) Profiles::storeSettings(loggedIn());
    inputSummaryUntil = Game::now + 10000;
}
