#pragma once
// The settings that the title's buttons and hotkeys and the in-game hotkeys
// both step: the music mode, the border, the background's brightness, the
// volumes, the difficulty, the stars, sparks, flares and the other display
// switches. Each step changes the setting and what follows from it; the
// notice, the page shown and the input block are the caller's.
#include <cstdint>

void NextMusicMode();      // off, the player's list, the playlist; the song starts again
void RestartSong();        // the current song from its start
void CycleBorder();        // scrolling, still, black
void ApplyBorderColour();  // the border pictures' colour for the border mode
void BackgroundLightUp();  // the next of the six brightness steps, round to the first

namespace SettingSteps {

void toggleByte(uint32_t key);  // a one-byte switch between 0 and 1
void toggleInt(uint32_t key);   // a four-byte switch between 0 and 1
void toggleCollision();         // the collision detection off, or on at 3
void toggleSoundMixer();        // the mixer's 32 or 64 channels
void backgroundDarker();        // the previous of the six brightness steps, round to the last
void stepStars(float by);       // the number of stars, held to 50..3000
void stepSparks(float by);      // the most sparks of an explosion, held to 10..150
void nextBulletIntensity();     // normal, bright, flare
void alienBufferBy(int by);     // the alien buffer count one up or down, held to 5..100
// A volume by a settings button: 0 silent, 1 down by 4, 2 up by 4, 3 full;
// `apply` hands the new volume to the sound.
void volumeButton(uint32_t key, int button, void (*apply)(int));

int difficulty();    // the difficulty setting, 0 (EASY) .. 3
bool easyProfile();  // the logged-in profile plays at EASY only
// The difficulty and its game speed; the hall-of-fame table follows.
void setDifficulty(int level, int speed);
// One difficulty down or up, as far as the logged-in profile allows.
void lowerDifficulty();
void raiseDifficulty();

}  // namespace SettingSteps
