// The profile list, the login and the start-up prompt, new and easy
// profiles, the performance presets and the voice-pack cycling.
#include "records/profile_screens.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstring>

#include "game/game.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "game/debug_switches.h"
#include "game/flow_state.h"
#include "dialog/dialogs.h"
#include "flow/saved_game.h"
#include "flow/setting_steps.h"
#include "play/stars.h"
#include "platform/platform.h"
#include "records/hooks.h"
#include "play/effects.h"
#include "records/profiles.h"
#include "resources/key_bindings.h"
#include "resources/port_settings.h"
#include "resources/settings.h"

namespace {

// Size of the buffers that hold the typed easy profile. easyWarning copies at most 35 characters
// into them, leaving the last byte as the terminator; its 35 is written out there, so the two have
// to change together.
constexpr int kTextSize = 36;
// takeSettingsCopy reads the marker in a profile's settings copy and compares it with this; a copy
// with another value is ignored and the live settings stay.
constexpr int kMarkerValid = 120;

// Set by ChoosePresets. It tells applyPreset whether to end with the closing sound or go on to the
// question about creating a profile.
bool gPresetsFromSettings = false;
// Name and password wait here between two dialogs: easyWarning fills them before it closes the
// input form, and easyProfile uses them once YES is clicked. A warning closed any other way is
// noticed by WatchProfileDialogs, which wipes them.
char gEasyName[kTextSize] = {};
char gEasyPassword[kTextSize] = {};
int gPromptDialog = -1;           // the start-up prompt's slot while it waits for an answer
int gEasyDialog = -1;             // the easy-profile warning's slot while it waits for an answer
bool gVoiceSearchFailed = false;  // the title's last voice search found no pack

// Consumes the click. With -1 in place HandleProfileDialogButton returns at once; an id left
// standing could be acted on a second time.
void resetIds() { Dialogs::clickedDialog = Dialogs::clickedButton = -1; }

// A copy of a dialog input that the caller wipes after use.
struct Typed {
    // One byte longer than the longest input and zeroed first. strncpy writes no terminator when
    // the text fills its limit, so the last byte has to stay out of its reach.
    char text[Dialogs::kMaxInputLength + 1] = {};
    Typed(int dialog, int input) {
        std::strncpy(text, DialogInputText(dialog, input), sizeof text - 1);
    }
    // Runs on every way out of the scope, so the early returns in logIn and clearPassword need no
    // wiping of their own.
    ~Typed() { Profiles::wipeText(text, sizeof text); }
    Typed(const Typed&) = delete;
    Typed& operator=(const Typed&) = delete;
    bool empty() const { return text[0] == 0; }
};

void wipeEasy() {
    Profiles::wipeText(gEasyName, sizeof gEasyName);
    Profiles::wipeText(gEasyPassword, sizeof gEasyPassword);
}

// kPlayerKeys fills these by position: moving or adding a field here means reordering both of its
// rows.
struct Bindings {
    int left, right, up, down, fire, rocket, pause, profile, spare;
};
constexpr Bindings kPlayerKeys[2] = {
    {0, 3, 1, 2, 4, 50, 40, 23, 48},      // cursor keys, Space, Z, P, Tab, X
    {65, 67, 69, 63, 38, 37, 40, 23, 7},  // keypad 4, 6, 8, 2, N, M, P, Tab, Return
};

// Replaces a player's whole set of keys and buttons, including any the player had chosen. The
// player must be 0 or 1, because it indexes kPlayerKeys unchecked.
void resetBindings(int player) {
    const Bindings& k = kPlayerKeys[player];
    KeyBindings::setValue(Settings::keyLeft, player, k.left);
    KeyBindings::setValue(Settings::keyRight, player, k.right);
    KeyBindings::setValue(Settings::keyUp, player, k.up);
    KeyBindings::setValue(Settings::keyDown, player, k.down);
    KeyBindings::setValue(Settings::keyFire, player, k.fire);
    KeyBindings::setValue(Settings::keyRocket, player, k.rocket);
    KeyBindings::setValue(Settings::keyPause, player, k.pause);
    KeyBindings::setValue(Settings::keyProfile, player, k.profile);
    KeyBindings::setValue(Settings::keySpare, player, k.spare);
    // The button values are the same for both players, and each action has a distinct bit.
    KeyBindings::setValue(Settings::buttonFire, player, 1);
    KeyBindings::setValue(Settings::buttonRocket, player, 2);
    KeyBindings::setValue(Settings::buttonSpare, player, 4);
    KeyBindings::setValue(Settings::buttonPause, player, 8);
    KeyBindings::setValue(Settings::buttonProfile, player, 16);
}

// ---- dialogs ----

void addDebugClear(int d) {
    if (DebugSwitches::enabled())
        DialogAddButton(Dialogs::kCentred, 75, d, ProfileButton::ClearPassword, "CLEAR PASSWORD",
                        5);
}

// The dialog does not know whose password it asks for: the caller puts the slot in
// Profiles::pending first, and logIn reads it from there. The password must remain input 0, the
// one that logIn and clearPassword read.
void openLogin() {
    DialogDeactivateAll();
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 450, 110, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "USE PROFILE", 8);
    DialogAddText(24, 40, d, "PASSWORD :", 8);
    DialogAddInput(115, 40, d, 15, true, 7, true);
    DialogAddButton(24, 75, d, ProfileButton::LogIn, "OK", 5);
    DialogAddButton(360, 75, d, Dialogs::kCloseButton, "CANCEL", 5);
    addDebugClear(d);
    DialogSetDefaultButton(d, ProfileButton::LogIn);
}

void openNewProfile() {
    DialogCloseAll();
    DialogDeactivateAll();
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 450, 110, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "NEW PROFILE", 8);
    DialogAddText(24, 40, d, "USER NAME :", 8);
    // The order of the inputs is their index: name 0, password 1. normalProfile and easyWarning
    // read them by those numbers.
    DialogAddInput(115, 40, d, 29, false, 7, true);
    DialogAddText(24, 50, d, "PASSWORD  :", 8);
    DialogAddInput(115, 50, d, 15, true, 7, false);
    DialogAddButton(24, 75, d, ProfileButton::NormalProfile, "NORMAL PROFILE", 5);
    DialogAddButton(214, 75, d, ProfileButton::EasyProfile, "EASY PROFILE", 5);
    DialogAddButton(360, 75, d, Dialogs::kCloseButton, "CANCEL", 5);
    DialogSetDefaultButton(d, ProfileButton::NormalProfile);
}

void openEasyWarning() {
    const int d = DialogCreate(Dialogs::kCentred, 220, 550, 160, Dialogs::Style::Sliding);
    // Remembered so that WatchProfileDialogs can tell when the warning goes away without a YES. NO
    // is the default button, so creating the easy profile takes a deliberate choice.
    gEasyDialog = d;
    DialogAddText(Dialogs::kCentred, 20, d, "W A R N I N G", 2);
    DialogAddText(Dialogs::kCentred, 50, d, "USING AN EASY PROFILE WILL MAKE SOME", 2);
    DialogAddText(Dialogs::kCentred, 65, d, "HIGH RANKS AND SOME OTHER FEATURES UNAVAILABLE!", 2);
    DialogAddText(Dialogs::kCentred, 100, d, "DO YOU WANT TO CREATE THIS EASY PROFILE?", 2);
    DialogAddButton(20, 125, d, ProfileButton::EasyYes, " YES! ", 2);
    DialogAddButton(470, 125, d, Dialogs::kCloseButton, " NO! ", 3);
    DialogSetDefaultButton(d, Dialogs::kCloseButton);
}

void openPresets() {
    const int d = DialogCreate(Dialogs::kCentred, 220, 250, 160, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "PRESETS", 5);
    static const char* const kLabels[4] = {"    VERY OLD PC   ", "      OLD  PC     ",
                                           "     NORMAL PC    ", " VERY POWERFUL PC "};
    // The button's offset is the preset's index, so the labels must keep the order of kPresets and
    // kPresetNames. The rows land at y 40, 60, 80 and 100, clear of CLOSE at 125.
    for (int i = 0; i < 4; ++i)
        DialogAddButton(Dialogs::kCentred, 40 + 20 * i, d, ProfileButton::Preset + i, kLabels[i],
                        5);
    DialogAddButton(Dialogs::kCentred, 125, d, ProfileButton::PresetsClose, "  CLOSE  ", 6);
    DialogSetDefaultButton(d, ProfileButton::PresetsClose);
}

// Follows a preset chosen outside the settings. YES leads to openNewProfile, which closes this
// dialog itself.
void openCreateQuestion() {
    const int d = DialogCreate(Dialogs::kCentred, 225, 600, 150, Dialogs::Style::Sliding);
    struct Line {
        int y, colour;
        const char* text;
    };
    static const Line kLines[] = {
        {20, 4, "CREATE A NEW PROFILE"},
        {35, 3, "DO YOU WANT TO CREATE A NEW PLAYER PROFILE ?"},
        {45, 3, "WITH THE PROFILE SYSTEM YOU CAN RECORD YOUR PROGRESS"},
        {55, 3, "AND OPEN UP LOCKS AND NEW FEATURES OF THE GAME"},
        {70, 2, "NB!! REMEMBER TO OPEN AND USE THE PROFILE AFTER YOU HAVE CREATED IT !"},
        {80, 2, "     PLEASE READ THE MANUAL FOR MORE INFO ON THE PROFILE SYSTEM !    "},
    };
    for (const Line& l : kLines) DialogAddText(Dialogs::kCentred, l.y, d, l.text, l.colour);
    DialogAddButton(30, 115, d, ProfileButton::QuestionNo, "  NO  ", 3);
    DialogAddButton(500, 115, d, ProfileButton::QuestionYes, "  YES  ", 2);
    DialogSetDefaultButton(d, ProfileButton::QuestionYes);
}

// ---- presets ----

struct Preset {
    // kPresets fills these by position, and neighbouring ints would swap without an error from the
    // compiler.
    float stars, sparks;
    int border, voices, optionC, collision, starStyle, optionD, bullets, flares, background,
        frequency;
};
constexpr Preset kPresets[4] = {
    {100.0f, 15.0f, 1, 0, 0, 0, 1, 0, 0, 0, 0, 22050},
    {300.0f, 30.0f, 1, 0, 1, 3, 1, 0, 0, 0, 0, 22050},
    {750.0f, 100.0f, 0, 1, 0, 3, 0, 1, 0, 1, 0, 44100},
    {1000.0f, 150.0f, 0, 1, 0, 3, 0, 1, 2, 1, 1, 44100},
};

// The caller's range check keeps the index within 0..3. The third button, for example, gives index
// 2: 750 stars, 100 sparks, voice messages on and a mixing frequency of 44100. Fields reached
// through byteAt are assigned as single bytes, the others through setInt or setFloat.
void applyPreset(int index) {
    const Preset& p = kPresets[index];
    Settings::setFloat(Settings::starCount, p.stars);
    Settings::setFloat(Settings::explosionSparks, p.sparks);
    *Settings::byteAt(Settings::borderMode) = uint8_t(p.border);
    Settings::setInt(Settings::voiceMessages, p.voices);
    Settings::setInt(Settings::legacyOptionC, p.optionC);
    Settings::setInt(Settings::collisionDetection, p.collision);
    Settings::setInt(Settings::starStyle, p.starStyle);
    Settings::setInt(Settings::legacyOptionD, p.optionD);
    *Settings::byteAt(Settings::bulletIntensity) = uint8_t(p.bullets);
    Settings::setInt(Settings::flareEffects, p.flares);
    Settings::setInt(Settings::background, p.background);
    Settings::setInt(Settings::mixFrequency, p.frequency);
    // From here to the alien buffer count the values are the same for every preset, so picking one
    // also puts the volumes, music mode and background brightness back to fixed values.
    Settings::setInt(Settings::effectVolume, 204);
    Settings::setInt(Settings::musicVolume, 179);
    Settings::setInt(Settings::voiceVolume, 255);
    Settings::setInt(Settings::legacyOptionA, 0);
    *Settings::byteAt(Settings::musicMode) = 0;
    *Settings::byteAt(Settings::legacyOptionB) = 1;
    Settings::setInt(Settings::backgroundBrightness, 70);
    Settings::setInt(Settings::alienBufferCount, 5);
    // Both calls work from the values just written, so they come after the assignments.
    Effects::UpdateSparksMin();
    SelectStarsAfterToggle();
    Settings::save();
    PortSettings::setPreset(kPresetNames[index], false);
    resetIds();
    DialogCloseAll();
    // The flag is used up here, so that a later start-up choice is not mistaken for one made from
    // the settings.
    if (gPresetsFromSettings) {
        gPresetsFromSettings = false;
        PlayDialogClose();
    } else {
        openCreateQuestion();
    }
}

// ---- login ----

// A wrong password: the input is emptied and the dialog stays for a new try.
void failedLogin(int dialog) {
    Profiles::close();
    resetIds();
    Game::resumePending = false;
    // Input 0 is the password in both login dialogs. Profiles::pending is left alone, so the next
    // try is for the same profile.
    DialogClearInput(dialog, 0);
}

// The same test the login makes: a profile without a password takes only
// an empty text.
bool passwordMatches(int slot, const char* typed) {
    if (!Profiles::hasPassword(slot)) return typed[0] == 0;
    return Profiles::checkPassword(slot, typed);
}

// Takes the profile's settings copy over the live block, keeping what
// belongs to this machine and this run.
void takeSettingsCopy() {
    // Points into the open profile's block, so the profile has to be open until this function is
    // done; logIn closes it only afterwards.
    const uint8_t* copy = &Profiles::byteAt(Profiles::Block::settingsCopy);
    int32_t marker;
    // Subtracting kBase turns the setting's address into an offset within the copy. memcpy reads
    // the number whatever its alignment in the byte block.
    std::memcpy(&marker, copy + (Settings::settingsMarker - Settings::kBase), sizeof marker);
    if (marker != kMarkerValid) return;
    // This value and the two after it must be read before the memcpy below, which overwrites the
    // whole live block.
    const int64_t playTime = *Settings::int64At(Settings::totalPlayTime);
    const int32_t buffers = Settings::getInt(Settings::alienBufferCount);
    // The copy's default-profile number may name another profile after the
    // files were renumbered; the live one is right.
    const int32_t defaultProfile = Settings::getInt(Settings::defaultProfile);
    std::memcpy(Settings::raw(), copy, Settings::kSize);
    // The profile may have been saved with a gamepad that is not there now. Input device 0 and the
    // standard keys then give the first player working controls.
    const int device = Settings::getInt(Settings::inputDevice);
    if (Platform::gamepad() == nullptr && (device == 1 || device == 2)) {
        Settings::setInt(Settings::inputDevice, 0);
        resetBindings(0);
    }
    // A clash in the copied keys costs the player the whole set, which goes back to the standard
    // one, not just the doubled key.
    if (KeyBindings::removeDuplicates(0)) resetBindings(0);
    if (KeyBindings::removeDuplicates(1)) resetBindings(1);
    // The play time cannot go backwards at a login, nor below zero: live 5000 and copied 3000 keep
    // 5000, while live 0 and copied -7 give 0.
    const int64_t copied = *Settings::int64At(Settings::totalPlayTime);
    *Settings::int64At(Settings::totalPlayTime) = std::max<int64_t>({playTime, copied, 0});
    Settings::setInt(Settings::alienBufferCount, buffers);
    Settings::setInt(Settings::defaultProfile, defaultProfile);
}

// Every field outside its range takes what the login puts there; the sparks'
// lower bound and the star renderer follow what the copy brought.
void repairSettings() {
    // Comes first, so that the two calls after it work from repaired values.
    Settings::repairAtLogin("profile login");
    Effects::UpdateSparksMin();
    SelectStarsAfterToggle();
}

// The first existing pack from the profile's own upward; stored in the
// profile and loaded.
void chooseLoginVoice(int slot) {
    // With voice messages off the profile's pack number stays as it is and nothing is loaded.
    if (Settings::getInt(Settings::voiceMessages) == 0) return;
    // logIn has closed the profile by now, so it is opened again. When a pack is found it is still
    // open on return, and logIn closes it.
    Profiles::open(slot);
    const int found = SettingSteps::findVoicePack(Profiles::intAt(Profiles::Block::voicePack));
    // Zero means no pack was found; the number stored in the profile is then kept.
    if (found == 0) {
        Profiles::close();
        return;
    }
    Profiles::intAt(Profiles::Block::voicePack) = found;
    Profiles::store(slot);
    Profiles::save(slot);
    Voices::load();
}

// Checks the password, saves the old player's settings, takes over the new player's, and ends with
// the overview. The order matters: the live settings belong to the old profile until
// takeSettingsCopy replaces them, so storeSettings has to run before that.
void logIn(int dialog) {
    const int p = Profiles::pending;
    // pending is -1 once the start-up prompt has been dismissed, and that is caught here before it
    // can be used as a slot.
    if (p < 0 || p >= Profiles::count) {
        resetIds();
        return;
    }
    {
        Typed typed(dialog, 0);
        // OK on an empty input is not treated as a failed try: the click is dropped and the dialog
        // waits.
        if (typed.empty() && Profiles::hasPassword(p)) {
            resetIds();
            return;
        }
        if (!passwordMatches(p, typed.text)) {
            failedLogin(dialog);
            return;
        }
    }
    DialogClearInput(dialog, 0);
    // Forgotten before the dialogs close, or WatchProfileDialogs would take the closing for a
    // cancelled prompt.
    gPromptDialog = -1;
    // Another profile logs out here: what its player changed goes with it.
    if (ProfileSlot::current >= 0 && ProfileSlot::current != p)
        Profiles::storeSettings(ProfileSlot::current);
    ProfileSlot::current = p;
    Profiles::open(p);
    takeSettingsCopy();
    // Read while the profile is still open; fitDifficultyToProfile needs it after the close.
    const bool easy = Profiles::byteAt(Profiles::Block::easy) != 0;
    Profiles::close();
    Settings::save();
    SettingSteps::fitDifficultyToProfile(easy);
    repairSettings();
    RecordsHooks::checkNewsAtLogin();
    // The volumes are applied only now, so that the mixer gets the new profile's values after
    // repairSettings has corrected them.
    SetSoundVolume(Settings::getInt(Settings::effectVolume));
    SetVoiceVolume(Settings::getInt(Settings::voiceVolume));
    chooseLoginVoice(p);
    Music::LoadPlayerList();
    welcomePlayed = false;  // the greeting now comes in the profile's voice
    titleMusicAt = Game::now + 1500;
    Profiles::close();
    resetIds();
    // Depends on ProfileSlot::current already naming the new profile, since the saved game is
    // looked up by that slot.
    Game::resumePending = SaveGame::exists(ProfileSlot::current);
    DialogCloseAll();
    showingOther = false;
    SDL_Log("profiles: profile %d logged in", p);
    ShowProfileOverview(false);
}

// The password has to be entered correctly before it can be cleared; a wrong one is handled as a
// failed login. Nobody is logged in by this, and ProfileSlot::current does not change.
void clearPassword(int dialog) {
    const int p = Profiles::pending;
    if (p < 0 || p >= Profiles::count) return;
    {
        Typed typed(dialog, 0);
        if (!passwordMatches(p, typed.text)) {
            failedLogin(dialog);
            return;
        }
    }
    Profiles::open(p);
    Profiles::setPassword("");
    Profiles::store(p);
    Profiles::save(p);
    PlayDialogClose();
    DialogCloseAll();
    gPromptDialog = -1;
    resetIds();
    ShowOverviewMessage("PASSWORD CLEARED");
}

// ---- new profiles ----

// Why NEW PROFILE made nothing although fewer than ten profiles exist, or
// null when it made the profile (or ten exist: the list offers no NEW then).
const char* create(const char* name, const char* password, bool easy) {
    if (Profiles::count >= ProfileSlot::kSlots) return nullptr;
    if (!Profiles::roomForNew()) return "A PROFILE FILE OF ITS NUMBER CANNOT BE READ";
    const int slot = Profiles::newSlot();
    if (slot < 0) return "A FILE LEFT AT ITS NUMBER IS IN USE";
    // The defaults go in before the name, password and easy flag, which they would otherwise
    // overwrite.
    Profiles::setDefaults();
    uint8_t* field = &Profiles::byteAt(Profiles::Block::name);
    // The field is cleared first, so a short name is followed by zeros. A name of kNameSize
    // characters or more fills the field and leaves no terminator, so readers must limit
    // themselves to its size.
    std::memset(field, 0, Profiles::kNameSize);
    std::memcpy(field, name, std::min<size_t>(std::strlen(name), Profiles::kNameSize));
    if (password[0] != 0) Profiles::setPassword(password);
    Profiles::byteAt(Profiles::Block::easy) = easy ? 1 : 0;
    RecordsHooks::editionDefaults();
    // The new profile is addressed as the last one, which relies on newSlot having raised the
    // count: with three profiles before, the count is now 4 and the index 3.
    Profiles::store(Profiles::count - 1);
    Profiles::save(Profiles::count - 1);
    SDL_Log("profiles: profile %d created%s", Profiles::count - 1, easy ? " (easy)" : "");
    return nullptr;
}

// The list again, or in its place the report of why no profile was made,
// whose OK is the dialog system's closing id: the player tries again from
// the title once the file is free.
void afterCreate(const char* refused) {
    // create leaves the new profile open, so it is closed here for both kinds of profile.
    Profiles::close();
    DialogCloseAll();
    resetIds();
    if (!refused) {
        OpenProfileList();
        return;
    }
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 420, 80, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "THE PROFILE COULD NOT BE CREATED!", 2);
    DialogAddText(Dialogs::kCentred, 35, d, refused, 7);
    DialogAddButton(Dialogs::kCentred, 52, d, Dialogs::kCloseButton, " OK ", 5);
    DialogSetDefaultButton(d, Dialogs::kCloseButton);
}

// An empty name leaves the form open for another try. An empty password is accepted and makes a
// profile without one.
void normalProfile(int dialog) {
    Typed name(dialog, 0);
    if (name.empty()) {
        resetIds();
        return;
    }
    Typed password(dialog, 1);
    afterCreate(create(name.text, password.text, false));
}

void easyWarning(int dialog) {
    wipeEasy();
    // Must be copied before DialogCloseAll, which wipes the inputs. An empty name is let through
    // here and only stopped in easyProfile.
    std::strncpy(gEasyName, DialogInputText(dialog, 0), 35);
    std::strncpy(gEasyPassword, DialogInputText(dialog, 1), 35);
    DialogCloseAll();  // also wipes what the inputs held
    resetIds();
    openEasyWarning();
}

void easyProfile() {
    // Cleared first, so that the closing in afterCreate does not count as a refused warning.
    gEasyDialog = -1;
    // With an empty name nothing is created and refused stays null, so the player simply gets the
    // list back. A refusal is a string literal, so wiping the buffers next does not touch it.
    const char* refused = gEasyName[0] != 0 ? create(gEasyName, gEasyPassword, true) : nullptr;
    wipeEasy();
    afterCreate(refused);
}

// ---- the list ----

bool listIds(int id) {
    // Each button kind has a range of kSlots ids, and the offset into it is the profile's slot:
    // View + 3 means slot 3.
    const bool use = id >= ProfileButton::Use && id < ProfileButton::Use + ProfileSlot::kSlots;
    const bool view = id >= ProfileButton::View && id < ProfileButton::View + ProfileSlot::kSlots;
    if (!use && !view) return false;
    // While an input has the focus the click is claimed but nothing is done with it.
    if (DialogHasInputFocus()) return true;
    const int slot = id - (use ? ProfileButton::Use : ProfileButton::View);
    resetIds();
    DialogCloseAll();
    // An id beyond the existing profiles closes the dialogs and does nothing more.
    if (slot >= Profiles::count) return true;
    // Both USE and VIEW on the logged-in profile go straight to its overview, with no password
    // asked.
    if (slot == ProfileSlot::current) {
        showingOther = false;
        ShowProfileOverview(false);
    } else if (use) {
        Profiles::pending = slot;
        openLogin();
    } else {
        // ShowProfileOverview works on ProfileSlot::current, so the viewed slot is put there just
        // for the call. With profile 0 logged in and VIEW on 3, current is 3 during the call and 0
        // again after it; showingOther stays true to mark the difference.
        showingOther = true;
        const int own = ProfileSlot::current;
        ProfileSlot::current = slot;
        ShowProfileOverview(false);
        ProfileSlot::current = own;
    }
    return true;
}

// Up and not sliding out.
bool stillUp(int slot) {
    const Dialogs::Dialog* d = Dialogs::slot(slot);
    // A slide factor above 1 means the dialog is on its way out: at 1.0 it still counts as up, at
    // 1.2 it does not.
    return d && d->open && d->slideFactor <= 1.0f;
}

}  // namespace

// The start-up prompt's CANCEL and the easy warning's NO are the dialog
// system's own closing ids, which no screen sees; Escape and the A key close
// them too. So their closing is watched for: a prompt gone without a login
// lets the greeting be said, and a warning gone without YES forgets what was
// typed.
void WatchProfileDialogs() {
    if (gPromptDialog >= 0 && !stillUp(gPromptDialog)) {
        gPromptDialog = -1;
        // Without a prompt there is no profile to log in to; logIn refuses -1.
        Profiles::pending = -1;
        welcomePlayed = false;
    }
    if (gEasyDialog >= 0 && !stillUp(gEasyDialog)) {
        gEasyDialog = -1;
        wipeEasy();
    }
}

bool HandleProfileDialogButton() {
    // Runs before the test for a click, so that dialogs closed by a key are noticed on calls
    // without one.
    WatchProfileDialogs();
    const int id = Dialogs::clickedButton;
    const int dialog = Dialogs::clickedDialog;
    // False leaves the click to the caller. The tests below run from ids handled here to those of
    // the list and the overview, then the switch.
    if (id < 0) return false;
    if (id >= ProfileButton::Preset && id < ProfileButton::Preset + 4) {
        applyPreset(id - ProfileButton::Preset);
        return true;
    }
    if (id == ProfileButton::New || id == ProfileButton::QuestionYes) {
        resetIds();
        openNewProfile();
        return true;
    }
    // Only drops the flag and goes on, as the switch has no case for this id.
    if (id == ProfileButton::PresetsClose) gPresetsFromSettings = false;
    if (listIds(id)) return true;
    if (HandleOverviewButton(id)) return true;
    switch (id) {
        case ProfileButton::LogIn:
            logIn(dialog);
            return true;
        case ProfileButton::NormalProfile:
            normalProfile(dialog);
            return true;
        case ProfileButton::EasyProfile:
            easyWarning(dialog);
            return true;
        case ProfileButton::EasyYes:
            easyProfile();
            return true;
        case ProfileButton::ClearPassword:
            clearPassword(dialog);
            return true;
        default:
            return false;
    }
}

void OpenProfileList() {
    DialogDeactivateAll();
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 450, 260, Dialogs::Style::Sliding);
    DialogAddText(Dialogs::kCentred, 20, d, "USER PROFILES", 8);
    const int defaultProfile = Settings::getInt(Settings::defaultProfile);
    for (int i = 0; i < Profiles::count; ++i) {
        // Ten rows fit: the first is at 36 and the tenth at 36 + 17 * 9 = 189, above the bottom
        // buttons at 220.
        const int y = 36 + 17 * i;
        DialogAddText(30, y + 4, d, Profiles::nameOf(i), 8);
        if (i == defaultProfile) DialogAddText(20, y + 4, d, "*", 6);
        // The row number is added to the id, and listIds subtracts it again to find the slot.
        DialogAddButton(270, y, d, ProfileButton::Use + i,
                        i == ProfileSlot::current ? "  IN  USE  " : "USE PROFILE", 5);
        DialogAddButton(374, y, d, ProfileButton::View + i, "VIEW", 5);
    }
    // create repeats this test, since the answer may have changed by the time the form is filled
    // in.
    if (Profiles::roomForNew()) DialogAddButton(27, 220, d, ProfileButton::New, "NEW", 5);
    DialogAddButton(363, 220, d, Dialogs::kCloseButton, "CLOSE", 5);
    DialogSetDefaultButton(d, Dialogs::kCloseButton);
}

void AskDefaultProfilePassword() {
    const int slot = Settings::getInt(Settings::defaultProfile);
    // A default outside the existing profiles means no prompt at all, and pending stays untouched.
    if (slot < 0 || slot >= Profiles::count) return;
    Profiles::pending = slot;
    DialogDeactivateAll();
    const int d = DialogCreate(Dialogs::kCentred, 410, 450, 110, Dialogs::Style::Sliding);
    DialogAddText(30, 20, d, "USE PROFILE : ", 12);
    DialogAddText(150, 20, d, Profiles::nameOf(slot), 12);
    DialogAddText(30, 40, d, "PASSWORD :", 12);
    DialogAddInput(120, 40, d, 15, true, 3, true);
    DialogAddButton(24, 75, d, ProfileButton::LogIn, "OK", 5);
    DialogAddButton(360, 75, d, ProfileButton::PromptCancel, "CANCEL", 6);
    addDebugClear(d);
    DialogSetDefaultButton(d, ProfileButton::LogIn);
    // Lets WatchProfileDialogs notice a cancelled prompt; logIn and clearPassword reset it when
    // the prompt was answered.
    gPromptDialog = d;
    welcomePlayed = true;  // held back until the prompt is answered
}

void OfferPresets() {
    // Holding either key while this runs brings up the presets even if the setting does not ask
    // for them.
    if (Platform::isKeyDown(5) || Platform::isKeyDown(6)) Settings::presetsAtStart = true;
    if (Settings::presetsAtStart) openPresets();
}

void ChoosePresets() {
    DialogCloseAll();
    // Must be set before a preset is picked, so that applyPreset returns to the settings without
    // offering a new profile.
    gPresetsFromSettings = true;
    openPresets();
}

// A search that found nothing leaves the next one to stop at 99, until one
// finds a pack again: the older game counted its rounds across presses.
void NextVoicePack() {
    const int n = SettingSteps::nextVoicePack(!gVoiceSearchFailed);
    gVoiceSearchFailed = n == 0;
    // The voices already loaded stay in use when no pack turns up.
    if (n == 0) return;
    Voices::load();
    // Played after loading, so the player hears the pack just chosen.
    Voices::playNow(Voices::sample("getready"));
}

// These hand out the buffers themselves, not copies: the text is gone after the next wipeEasy.
const char* EasyNameHeld() { return gEasyName; }
const char* EasyPasswordHeld() { return gEasyPassword; }

// Puts this file's own state back to its starting values. It closes no dialog, and a prompt or
// warning still on screen is no longer watched afterwards.
void ResetProfileScreens() {
    gPresetsFromSettings = false;
    wipeEasy();
    gPromptDialog = -1;
    gEasyDialog = -1;
    gVoiceSearchFailed = false;
}
