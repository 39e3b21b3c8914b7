#include "audio/sfx.h"

#include "audio/mixer.h"

namespace Sfx {

int alienShoot1 = -1, alienShoot2 = -1, alienShoot3 = -1, alienShoot4 = -1, alienShoot5 = -1, alienShoot6 = -1, alienShoot7 = -1, alienShoot8 = -1;
int alienShoot9 = -1, alienShoot10 = -1, alienShoot11 = -1, alienShoot12 = -1, alienShoot12_2 = -1, alienShoot13 = -1, alienShoot14 = -1, alienShoot15 = -1;
int alienShoot16 = -1, alienShoot17 = -1, alienShoot18 = -1, tast = -1, bell1 = -1, bell2 = -1, bell3 = -1, bigfire = -1;
int bigsmall = -1, hit1 = -1, hit2 = -1, hit3 = -1, hit4 = -1, click = -1, over = -1, foundit = -1;
int bing = -1, birth = -1, chaching = -1, cash = -1, explo1 = -1, explo2 = -1, explo3 = -1, explo4 = -1;
int explo5 = -1, guit = -1, fanfare = -1, fanfare1 = -1, laser1 = -1, laser2 = -1, orkhit = -1, shot1 = -1;
int shot2 = -1, waom = -1, wooing = -1, waauw = -1, zuzk = -1, jangle = -1, harpgliss1 = -1, machine = -1;
int rocket = -1, mouww = -1, ping = -1, warp = -1, warp2 = -1, warp3 = -1, wheommm = -1, alienAttack = -1;
int alienAttack2 = -1, alienAttack3 = -1, alienAttack4 = -1, alienAttack5 = -1, meteorpass = -1, death = -1, capture = -1, slide = -1;
int kanganang = -1, jingles = -1, hahaha = -1, scopeHum = -1, shieldHum = -1, mother = -1, guard = -1, boss = -1;
int mshipHum = -1, mothership = -1, ping2 = -1, coin = -1, current = -1, rollover = -1, buzzer = -1, buzzer2 = -1;
int moneyBomb = -1, gemBomb = -1, maximize = -1, minimize = -1, buttonClick = -1, zoom = -1, metal = -1, sword = -1;
int thump = -1, thumpBig = -1, swoosh = -1, coming = -1, whip = -1, falling = -1, singleShot = -1;

int weapon[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int shieldChannel = 0;
int scoopChannel = 0;
int enemyLoops[4][150] = {};
int volumeTable[256] = {};
int voiceVolumeTable[256] = {};

}  // namespace Sfx

void LoadSoundSamples() {}
void ReleaseSoundSamples() {}
void SetSoundVolume(int) {}
void SetVoiceVolume(int) {}
float PanAt(int) { return 0.0f; }
int VolumeAtY(int) { return 255; }
int PlaySampleEx(int, int, int, float) { return -1; }
void PlayMenuClick() {}
void PlayVoice(int) {}
int PlayLoopEx(int, int, int, int, float) { return 0; }
void SlideLoopVolume(int, int, int) {}
void SlideLoopFrequency(int, int, int) {}
int StopLoop(int) { return 0; }
void StopGameLoops() {}
