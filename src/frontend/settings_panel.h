#pragma once
// The settings panel of the controls page: what its rows do when clicked,
// and the title's steps around the setting steps that the panel's buttons
// and the title's keys share. The steps themselves are flow/setting_steps,
// shared with the in-game hotkeys; here the title's click, page and input
// block around them.
#include <cstdint>

void SettingsButtons(int id);  // the settings panel's rows; other ids do nothing

namespace SettingsPanel {

void stepVolume(uint32_t key, int button, void (*apply)(int));
void applyMusic(int);  // the music volume setting handed to the sound
void stepAlienBuffer(int by);
void toggleFlares();
void stepBulletIntensity();
void toggleStarStyle();
void collisionKey();

}  // namespace SettingsPanel
