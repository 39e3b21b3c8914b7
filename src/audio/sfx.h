#pragma once
// The game's named sound effects on top of the mixer: one sample id per
// effect (-1 until loaded), the weapon sound tables, the effect and speech
// volume tables, screen position to pan and volume, and thin play wrappers
// that take the older engine's volume index 0..255.
namespace Sfx {

inline constexpr int kEffectCount = 103;

// Sample ids in load order.
extern int alienShoot1, alienShoot2, alienShoot3, alienShoot4, alienShoot5, alienShoot6,
    alienShoot7, alienShoot8;
extern int alienShoot9, alienShoot10, alienShoot11, alienShoot12, alienShoot12_2, alienShoot13,
    alienShoot14, alienShoot15;
extern int alienShoot16, alienShoot17, alienShoot18, tast, bell1, bell2, bell3, bigfire;
extern int bigsmall, hit1, hit2, hit3, hit4, click, over, foundit;
extern int bing, birth, chaching, cash, explo1, explo2, explo3, explo4;
extern int explo5, guit, fanfare, fanfare1, laser1, laser2, orkhit, shot1;
extern int shot2, waom, wooing, waauw, zuzk, jangle, harpgliss1, machine;
extern int rocket, mouww, ping, warp, warp2, warp3, wheommm, alienAttack;
extern int alienAttack2, alienAttack3, alienAttack4, alienAttack5, meteorpass, death, capture,
    slide;
extern int kanganang, jingles, hahaha, scopeHum, shieldHum, mother, guard, boss;
extern int mshipHum, mothership, ping2, coin, current, rollover, buzzer, buzzer2;
extern int moneyBomb, gemBomb, maximize, minimize, buttonClick, zoom, metal, sword;
extern int thump, thumpBig, swoosh, coming, whip, falling, singleShot;

// Shot sound, frequency (Hz) and volume index of each player weapon type.
extern int weapon[10];
inline constexpr int weaponFrequency[10] = {44100, 25000, 22000, 32000, 32000,
                                            17500, 28000, 24000, 44100, 20000};
inline constexpr int weaponVolume[10] = {255, 180, 220, 150, 128, 128, 128, 120, 255, 200};

// Loop handles held by game objects (0 = none).
extern int shieldChannel;
extern int scoopChannel;
extern int enemyLoops[4][150];

// The effect and speech volume tables (index 0..255 -> 0..255).
extern int volumeTable[256];
extern int voiceVolumeTable[256];

}  // namespace Sfx

void LoadSoundSamples();
void ReleaseSoundSamples();
void SetSoundVolume(int volume);
void SetVoiceVolume(int volume);

float PanAt(int x);
int VolumeAtY(int y);

// frequency -1: the sample's own rate. Result: the voice number or -1.
int PlaySampleEx(int sample, int frequency, int volume, float pan);
// Sees every sample PlaySampleEx and PlayMenuClick start (the sample, its
// rate or -1, the volume index), so tests can hear what the game asked for.
// Null (the default) watches nothing.
using SampleWatch = void (*)(int sample, int frequency, int volume);
void SetSampleWatch(SampleWatch watch);
void PlayMenuClick();
void PlayVoice(int sample);
// Stops the old loop and starts a new one; the new handle, 0 when none.
int PlayLoopEx(int oldHandle, int sample, int frequency, int volume, float pan);
void SlideLoopVolume(int handle, int volume, int ms);
void SlideLoopFrequency(int handle, int hz, int ms);
int StopLoop(int handle);  // always 0, to write back into the handle
void StopGameLoops();
