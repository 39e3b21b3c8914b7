/*
 * Turns a click on a settings row, or a title key, into one step of a setting with the title's
 * response around it. SettingsButtons shows the controls page, picks the step by button id, and
 * each case ends by blocking input for a while. The SettingsPanel functions do the same for single
 * steps, most of them through controlsStep. The length of the block decides how a held button
 * behaves: 50 to 62 ms lets it repeat quickly, 500 ms keeps it to about two steps a second.
 */
#include "frontend/settings_panel.h"

#include "game/game.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "flow/setting_steps.h"
#include "frontend/help_pages.h"
#include "frontend/title_pages.h"
#include "play/stars.h"
#include "resources/settings.h"

namespace {

using Title::kControlsPage;

using SettingSteps::backgroundDarker;
using SettingSteps::lowerDifficulty;
using SettingSteps::raiseDifficulty;
using SettingSteps::toggleCollision;
using SettingSteps::toggleInt;

// A title key's step of the controls page: the click, the page shown for
// pageMs, the step, then input blocked for half a second.
void controlsStep(void (*step)(), int pageMs = 60000) {
    PlayMenuClick();
    Title::showPage(kControlsPage, pageMs);
    step();
    Game::blockInput(500);
}

}  // namespace

namespace SettingsPanel {

// The input block paces a held button: it repeats once the block is over.
void stepVolume(uint32_t key, int button, void (*apply)(int)) {
    SettingSteps::volumeButton(key, button, apply);
    // Buttons 1 and 2 are the "<" and ">" of a volume row, which are worth holding down; 0 and 3
    // are the outer "O" and "M".
    Game::blockInput(button == 1 || button == 2 ? 50 : 500);
}

// Drops its argument: it exists to fit the apply pointer of stepVolume, while ApplyMusicVolume
// takes none.
void applyMusic(int) { ApplyMusicVolume(); }

void stepAlienBuffer(int by) {
    PlayMenuClick();
    Title::showPage(kControlsPage, 60000);
    // Written out rather than passed to controlsStep, whose plain function pointer cannot carry
    // by, and whose block of 500 would slow a held key.
    SettingSteps::alienBufferBy(by);
    Game::blockInput(62);
    // Set anew from the current time at each step, so the hint's end moves on while the steps
    // continue.
    memoryHintUntil = Game::now + 10000;
}

void toggleFlares() {
    controlsStep([] { toggleInt(Settings::flareEffects); });
}

void stepBulletIntensity() { controlsStep(SettingSteps::nextBulletIntensity); }

void toggleStarStyle() {
    controlsStep(
        [] {
            toggleInt(Settings::starStyle);
            SelectStarsAfterToggle();
        },
        15000);
}

void collisionKey() { controlsStep(toggleCollision); }

}  // namespace SettingsPanel

using SettingsPanel::applyMusic;
using SettingsPanel::stepVolume;

void SettingsButtons(int id) {
    // Comes before the switch, so an id without a case still brings up the page.
    Title::showPage(kControlsPage, 60000);
    switch (id) {
        case 101:
            lowerDifficulty();
            Game::blockInput(500);
            return;
        case 102:
            raiseDifficulty();
            Game::blockInput(500);
            return;
        // Both arrows of this pair take the same step, as in the other rows where two ids share a
        // case.
        case 103:
        case 104:
            NextMusicMode();
            PlayMenuClick();
            Game::blockInput(500);
            return;
        case 105:
        case 106:
        case 107:
        case 108:
            // Ids 105 to 108 become buttons 0 to 3, in the order panelRow lays them out: 107 gives
            // 2, the ">".
            stepVolume(Settings::musicVolume, id - 105, applyMusic);
            return;
        case 109:
        case 110:
        case 111:
        case 112:
            stepVolume(Settings::effectVolume, id - 109, SetSoundVolume);
            return;
        case 700:
        case 701:
        case 702:
        case 703:
            stepVolume(Settings::voiceVolume, id - 700, SetVoiceVolume);
            return;
        case 113:
        case 114:
            toggleInt(Settings::voiceMessages);
            PlayMenuClick();
            Game::blockInput(500);
            return;
        case 115:
        case 116:
            CycleBorder();
            PlayMenuClick();
            Game::blockInput(500);
            return;
        case 117:
        case 118:
            toggleInt(Settings::background);
            PlayMenuClick();
            Game::blockInput(500);
            return;
        case 119:
            backgroundDarker();
            PlayMenuClick();
            Game::blockInput(500);
            return;
        case 120:
            BackgroundLightUp();
            PlayMenuClick();
            Game::blockInput(500);
            return;
        case 127:
            SettingSteps::starsButton(true);
            Game::blockInput(50);
            return;
        case 128:
            SettingSteps::starsButton(false);
            Game::blockInput(50);
            return;
        case 129:
        case 130:
            toggleCollision();
            Game::blockInput(500);
            return;
        default:
            return;
    }
}
