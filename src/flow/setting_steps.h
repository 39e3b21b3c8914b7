#pragma once
// The one place that changes a setting by a rule: the title's keys, the
// settings panel, the in-game hotkeys, the profile login and the profile
// game start all call these. A step changes the setting and what follows
// from it, held to the setting's range in the settings block's table
// (resources/settings); the notice, the page shown and the input block are
// the caller's.
#include <cstdint>

void NextMusicMode();      // off, the player's list, the playlist; the song starts again
void RestartSong();        // the current song from its start
void CycleBorder();        // scrolling, still, black
void ApplyBorderColour();  // the border pictures' colour for the border mode
void BackgroundLightUp();  // the next of the brightness steps, round to the first

namespace SettingSteps {

void toggleByte(uint32_t key);  // a one-byte switch between 0 and 1
void toggleInt(uint32_t key);   // a four-byte switch between 0 and 1
void toggleCollision();         // the collision detection off, or on at 3
void toggleSoundMixer();        // the mixer's 32 or 64 channels
void backgroundDarker();        // the previous of the brightness steps, round to the last
int brightnessStep();           // 1 for the darkest step, as the notice counts
// A key moves the stars and sparks each frame it is held, a panel button
// once a click.
void starsKey(bool down);
void starsButton(bool down);
void sparksKey(bool down);   // the sparks' lower bound follows
void nextBulletIntensity();  // normal, bright, flare
void alienBufferBy(int by);  // the alien buffer count one up or down
// The volume keys, one step a frame while held; false when neither is held.
bool volumeKeys(uint32_t key, bool lower, bool raise);
// A volume by a settings button: 0 silent, 1 down by 4, 2 up by 4, 3 full;
// `apply` hands the new volume to the sound.
void volumeButton(uint32_t key, int button, void (*apply)(int));

// The game speed that goes with each difficulty, EASY .. ACE.
inline constexpr int kGameSpeeds[4] = {50, 60, 70, 200};
int difficulty();         // the difficulty setting, 0 (EASY) .. 3
bool easyProfile();       // the logged-in profile plays at EASY only
bool mayPlay(int level);  // the logged-in profile (or none) allows the difficulty
// The difficulty and its game speed; the hall-of-fame table follows.
void setDifficulty(int level);
// One difficulty down or up, as far as the logged-in profile allows.
void lowerDifficulty();
void raiseDifficulty();
// An easy profile plays EASY, a normal one NORMAL or above.
void fitDifficultyToProfile(bool easy);

// The first voice pack that exists from `first` upward, the numbers running
// 1..99 and, with `round`, on at 1 after 99; 0 when there is none.
int findVoicePack(int first, bool round = true);
// The next existing pack after the one in use, stored where the voice pack
// in use is read from (the logged-in profile's in its own games, else the
// settings'); 0, with nothing changed, when there is none.
int nextVoicePack(bool round = true);

}  // namespace SettingSteps
