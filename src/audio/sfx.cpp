/*
 * Loads the game's sound effects by name into global sample ids and plays them through the mixer.
 * A table pairs each file name with the id it fills; LoadSoundSamples walks it and then copies ten
 * of the finished ids into the weapon table. A volume travels as an index 0..255, is looked up in
 * a table scaled by the set volume, and reaches the mixer as a gain from 0 to 1. Effects and
 * speech have separate tables, and each must be filled before its sounds can be heard.
 */
#include "audio/sfx.h"

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/sample_files.h"
#include "audio/hooks.h"

namespace Sfx {

// An effect whose file does not load is left at -1, and the play functions below test for a
// negative id, so callers may pass these ids unchecked. A new effect needs its extern in the
// header and its row in kEffects, or LoadSoundSamples does not fill it.
int alienShoot1 = -1, alienShoot2 = -1, alienShoot3 = -1, alienShoot4 = -1, alienShoot5 = -1,
    alienShoot6 = -1, alienShoot7 = -1, alienShoot8 = -1;
int alienShoot9 = -1, alienShoot10 = -1, alienShoot11 = -1, alienShoot12 = -1, alienShoot12_2 = -1,
    alienShoot13 = -1, alienShoot14 = -1, alienShoot15 = -1;
int alienShoot16 = -1, alienShoot17 = -1, alienShoot18 = -1, tast = -1, bell1 = -1, bell2 = -1,
    bell3 = -1, bigfire = -1;
int bigsmall = -1, hit1 = -1, hit2 = -1, hit3 = -1, hit4 = -1, click = -1, over = -1, foundit = -1;
int bing = -1, birth = -1, chaching = -1, cash = -1, explo1 = -1, explo2 = -1, explo3 = -1,
    explo4 = -1;
int explo5 = -1, guit = -1, fanfare = -1, fanfare1 = -1, laser1 = -1, laser2 = -1, orkhit = -1,
    shot1 = -1;
int shot2 = -1, waom = -1, wooing = -1, waauw = -1, zuzk = -1, jangle = -1, harpgliss1 = -1,
    machine = -1;
int rocket = -1, mouww = -1, ping = -1, warp = -1, warp2 = -1, warp3 = -1, wheommm = -1,
    alienAttack = -1;
int alienAttack2 = -1, alienAttack3 = -1, alienAttack4 = -1, alienAttack5 = -1, meteorpass = -1,
    death = -1, capture = -1, slide = -1;
int kanganang = -1, jingles = -1, hahaha = -1, scopeHum = -1, shieldHum = -1, mother = -1,
    guard = -1, boss = -1;
int mshipHum = -1, mothership = -1, ping2 = -1, coin = -1, current = -1, rollover = -1, buzzer = -1,
    buzzer2 = -1;
int moneyBomb = -1, gemBomb = -1, maximize = -1, minimize = -1, buttonClick = -1, zoom = -1,
    metal = -1, sword = -1;
int thump = -1, thumpBig = -1, swoosh = -1, coming = -1, whip = -1, falling = -1, singleShot = -1;

// Copies of effect ids, taken at the end of LoadSoundSamples; an id that changes afterwards does
// not show up here until the next load.
int weapon[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int shieldChannel = 0;
int scoopChannel = 0;
int enemyLoops[4][150] = {};
// All zero until SetSoundVolume runs, so effects started before that get a gain of 0.
int volumeTable[256] = {};
// Filled by SetVoiceVolume; PlayVoice reads just the last entry.
int voiceVolumeTable[256] = {};

}  // namespace Sfx

namespace {

// One row of the load table. The array below is sized by kEffectCount, so dropping a row without
// lowering the count leaves a row of null pointers that LoadSoundSamples would write through.
struct Effect {
    const char* name;
    int* id;
    int maxVoices;
};

// Load order, file names and voice limits of the effects.
const Effect kEffects[Sfx::kEffectCount] = {
    {"alienshoot1", &Sfx::alienShoot1, 15},
    {"alienshoot2", &Sfx::alienShoot2, 15},
    {"alienshoot3", &Sfx::alienShoot3, 15},
    {"alienshoot4", &Sfx::alienShoot4, 15},
    {"alienshoot5", &Sfx::alienShoot5, 15},
    {"alienshoot6", &Sfx::alienShoot6, 15},
    {"alienshoot7", &Sfx::alienShoot7, 15},
    {"alienshoot8", &Sfx::alienShoot8, 15},
    {"alienshoot9", &Sfx::alienShoot9, 15},
    {"alienshoot10", &Sfx::alienShoot10, 15},
    {"alienshoot11", &Sfx::alienShoot11, 15},
    {"alienshoot12", &Sfx::alienShoot12, 15},
    {"alienshoot12_2", &Sfx::alienShoot12_2, 15},
    {"alienshoot13", &Sfx::alienShoot13, 15},
    {"alienshoot14", &Sfx::alienShoot14, 15},
    {"alienshoot15", &Sfx::alienShoot15, 15},
    {"alienshoot16", &Sfx::alienShoot16, 15},
    {"alienshoot17", &Sfx::alienShoot17, 15},
    {"alienshoot18", &Sfx::alienShoot18, 15},
    {"tast", &Sfx::tast, 6},
    {"bell1", &Sfx::bell1, 6},
    {"bell2", &Sfx::bell2, 6},
    {"bell3", &Sfx::bell3, 20},
    {"bigfire", &Sfx::bigfire, 5},
    {"bigsmall", &Sfx::bigsmall, 6},
    {"hit1", &Sfx::hit1, 5},
    {"hit2", &Sfx::hit2, 5},
    {"hit3", &Sfx::hit3, 15},
    {"hit4", &Sfx::hit4, 15},
    {"click", &Sfx::click, 3},
    {"over", &Sfx::over, 15},
    {"foundit", &Sfx::foundit, 4},
    {"bing", &Sfx::bing, 6},
    {"birth", &Sfx::birth, 4},
    {"chaching", &Sfx::chaching, 6},
    {"cash", &Sfx::cash, 6},
    {"explo1", &Sfx::explo1, 7},
    {"explo2", &Sfx::explo2, 7},
    {"explo3", &Sfx::explo3, 7},
    {"explo4", &Sfx::explo4, 7},
    {"explo5", &Sfx::explo5, 7},
    {"guit", &Sfx::guit, 3},
    {"fanfare", &Sfx::fanfare, 2},
    {"fanfare1", &Sfx::fanfare1, 2},
    {"laser1", &Sfx::laser1, 15},
    {"laser2", &Sfx::laser2, 15},
    {"orkhit", &Sfx::orkhit, 4},
    {"shot1", &Sfx::shot1, 5},
    {"shot2", &Sfx::shot2, 5},
    {"waom", &Sfx::waom, 3},
    {"wooing", &Sfx::wooing, 3},
    {"waauw", &Sfx::waauw, 3},
    {"zuzk", &Sfx::zuzk, 3},
    {"jangle", &Sfx::jangle, 3},
    {"harpgliss1", &Sfx::harpgliss1, 2},
    {"machine", &Sfx::machine, 3},
    {"rocket", &Sfx::rocket, 6},
    {"mouww", &Sfx::mouww, 5},
    {"ping", &Sfx::ping, 8},
    {"warp", &Sfx::warp, 5},
    {"warp2", &Sfx::warp2, 5},
    {"warp3", &Sfx::warp3, 5},
    {"wheommm", &Sfx::wheommm, 5},
    {"alienattack", &Sfx::alienAttack, 5},
    {"alienattack2", &Sfx::alienAttack2, 10},
    {"alienattack3", &Sfx::alienAttack3, 5},
    {"alienattack4", &Sfx::alienAttack4, 5},
    {"alienattack5", &Sfx::alienAttack5, 5},
    {"meteorpass", &Sfx::meteorpass, 4},
    {"death", &Sfx::death, 2},
    {"capture", &Sfx::capture, 2},
    {"slide", &Sfx::slide, 2},
    {"kanganang", &Sfx::kanganang, 2},
    {"jingles", &Sfx::jingles, 5},
    {"hahaha", &Sfx::hahaha, 3},
    {"scopehum", &Sfx::scopeHum, 1},
    {"shieldhum", &Sfx::shieldHum, 1},
    {"mother", &Sfx::mother, 3},
    {"guard", &Sfx::guard, 1},
    {"boss", &Sfx::boss, 1},
    {"mshiphum", &Sfx::mshipHum, 4},
    {"mothership", &Sfx::mothership, 4},
    {"ping2", &Sfx::ping2, 5},
    {"coin", &Sfx::coin, 5},
    {"current", &Sfx::current, 2},
    {"rollover", &Sfx::rollover, 2},
    {"buzzer", &Sfx::buzzer, 2},
    {"buzzer2", &Sfx::buzzer2, 2},
    {"moneybomb", &Sfx::moneyBomb, 2},
    {"gembomb", &Sfx::gemBomb, 2},
    {"maximize", &Sfx::maximize, 2},
    {"minimize", &Sfx::minimize, 2},
    {"buttonclick", &Sfx::buttonClick, 2},
    {"zoom", &Sfx::zoom, 2},
    {"metal", &Sfx::metal, 2},
    {"sword", &Sfx::sword, 2},
    {"thump", &Sfx::thump, 2},
    {"thumpbig", &Sfx::thumpBig, 2},
    {"swoosh", &Sfx::swoosh, 2},
    {"coming", &Sfx::coming, 2},
    {"whip", &Sfx::whip, 2},
    {"falling", &Sfx::falling, 2},
    {"singleshot", &Sfx::singleShot, 5},
};

// Weapon types 0..9 take these effects' ids as their shot sounds.
int* const kWeaponSounds[10] = {&Sfx::singleShot,     &Sfx::alienShoot2, &Sfx::alienShoot16,
                                &Sfx::alienShoot12_2, &Sfx::alienShoot3, &Sfx::alienShoot9,
                                &Sfx::alienShoot17,   &Sfx::laser2,      &Sfx::alienShoot15,
                                &Sfx::alienShoot4};

// The ids that did load, kept for ReleaseSoundSamples; failed loads are left out, so it holds no
// -1.
std::vector<int> gLoaded;
// The install folder's samples, listed once per run (per install folder).
SampleFiles::Listing gSampleFiles;
std::string gListedDir;
// Makes the first call list the folder whatever gListedDir holds.
bool gListed = false;

// Reads the folder on the first call and again when the install folder has changed, so that
// loading the whole table costs one listing. Files added to the folder later in the run are not
// noticed.
const SampleFiles::Listing& sampleFiles() {
    if (!gListed || gListedDir != Game::installDir) {
        gSampleFiles = SampleFiles::list(Game::installDir + "/data/samples");
        gListedDir = Game::installDir;
        gListed = true;
    }
    return gSampleFiles;
}

// The HD file first; then per extension the fan edition's file and the base
// file. The first that decodes wins.
int loadSample(const char* name, int maxVoices) {
    // An HD file that is found but does not decode gives a negative id and falls through to the
    // ordinary files, so the effect is still heard.
    const std::string hd = AudioHooks::hdSoundFile("samples", name);
    if (!hd.empty()) {
        const int id = Audio::loadSample(hd, maxVoices);
        if (id >= 0) return id;
    }
    const int id = SampleFiles::loadFirst(name, sampleFiles(), Game::installDir + "/data/samples/",
                                          "samples/", maxVoices);
    if (id >= 0) return id;
    SDL_Log("SAMPLE LOAD ERROR: %s", name);
    return -1;
}

// Fills the table with index times volume / 255, cut to a whole number. With volume 128 the scale
// is about 0.502, so index 100 becomes 50; with 255 each index maps to itself, and with 0 the
// whole table is silent.
void buildTable(int* table, int volume) {
    const float scale = static_cast<float>(volume) / 255.0f;
    for (int i = 0; i < 256; ++i) table[i] = static_cast<int>(static_cast<float>(i) * scale);
}

// The index is not checked here, so callers must keep it within 0..255. With the volume at 128,
// index 180 holds 90, which gives a gain of about 0.35.
float gain(const int* table, int index) { return static_cast<float>(table[index]) / 255.0f; }

SampleWatch gSampleWatch = nullptr;

}  // namespace

// Stores each id through the pointer in its row, -1 included, so a missing file costs one effect
// and not the rest of the load.
void LoadSoundSamples() {
    for (const Effect& effect : kEffects) {
        *effect.id = loadSample(effect.name, effect.maxVoices);
        if (*effect.id >= 0) gLoaded.push_back(*effect.id);
    }
    // Has to follow the loop above, because kWeaponSounds points at the ids that loop fills; run
    // earlier it would copy -1 or old ids.
    for (int i = 0; i < 10; ++i) Sfx::weapon[i] = *kWeaponSounds[i];
}

// Goes by gLoaded and empties it, so a second call in a row releases nothing twice.
void ReleaseSoundSamples() {
    for (int id : gLoaded) Audio::releaseSample(id);
    gLoaded.clear();
}

// Changes the table and nothing that is playing: a running loop takes the new level at its next
// PlayLoopEx or SlideLoopVolume.
void SetSoundVolume(int volume) { buildTable(Sfx::volumeTable, volume); }
void SetVoiceVolume(int volume) { buildTable(Sfx::voiceVolumeTable, volume); }

// Maps a screen column to a pan from -1 (left) to just under 1 (right), for a screen 800 wide.
// Column 0 gives -1, 400 gives 0 and 799 gives 0.9975; columns off the screen count as its nearest
// edge.
float PanAt(int x) {
    if (x < 0) x = 0;
    if (x > 799) x = 799;
    return static_cast<float>(x) / 400.0f - 1.0f;
}

int VolumeAtY(int y) {
    if (y >= 500) return 255;
    return static_cast<int>(static_cast<float>(y < 0 ? 0 : y) * 0.31f + 100.0f);
}

// A volume outside 0..255 is refused, not clamped, since it would read past the table. The watch
// is told of a sound only after these checks, and sees the frequency as asked for, before -1 is
// turned into the mixer's 0.
int PlaySampleEx(int sample, int frequency, int volume, float pan) {
    if (sample < 0 || volume < 0 || volume > 255) return -1;
    if (gSampleWatch) gSampleWatch(sample, frequency, volume);
    return Audio::playSample(sample, gain(Sfx::volumeTable, volume),
                             frequency == -1 ? 0 : frequency, pan);
}

// The demo is put off before the sample is tested, so a click still counts as activity when its
// sound did not load.
void PlayMenuClick() {
    // Postpones the title's attract demo; the clock is compared unsigned.
    Game::demoAt = static_cast<int>(static_cast<uint32_t>(Game::now) + 60000u);
    if (Sfx::tast < 0) return;
    if (gSampleWatch) gSampleWatch(Sfx::tast, -1, 255);
    Audio::playSample(Sfx::tast, gain(Sfx::volumeTable, 255), 0, 0.0f);
}

void SetSampleWatch(SampleWatch watch) { gSampleWatch = watch; }

// Index 255 picks the top of the speech table, so the gain is the set speech volume itself. Speech
// plays in the centre at its own rate and is not reported to the sample watch.
void PlayVoice(int sample) {
    if (sample >= 0) Audio::playSample(sample, gain(Sfx::voiceVolumeTable, 255), 0, 0.0f);
}

// Unlike PlaySampleEx, an out-of-range volume is played at 255 and not refused. The old loop is
// stopped before the new one starts, so the caller can store the result over the handle it passed
// in.
int PlayLoopEx(int oldHandle, int sample, int frequency, int volume, float pan) {
    if (sample < 0) return 0;
    Audio::stopChannel(oldHandle);
    const int index = volume < 0 || volume > 255 ? 255 : volume;
    return Audio::playLooped(sample, gain(Sfx::volumeTable, index), frequency == -1 ? 0 : frequency,
                             pan);
}

// The target goes through the effect table, so a fade ends at a level that respects the set
// volume. An out-of-range target leaves the loop as it is.
void SlideLoopVolume(int handle, int volume, int ms) {
    if (volume < 0 || volume > 255) return;
    Audio::slideVolume(handle, gain(Sfx::volumeTable, volume), ms);
}

// The rate goes to the mixer unchanged; -1 has no special meaning here, unlike in the play
// functions.
void SlideLoopFrequency(int handle, int hz, int ms) { Audio::slideFrequency(handle, hz, ms); }

int StopLoop(int handle) {
    Audio::stopChannel(handle);
    return 0;
}

// Writes 0 back into each handle it stops, so no object keeps the number of a channel that may
// since carry another sound. Empty slots are skipped, which spares up to 600 mixer calls.
void StopGameLoops() {
    Sfx::shieldChannel = StopLoop(Sfx::shieldChannel);
    Sfx::scoopChannel = StopLoop(Sfx::scoopChannel);
    for (auto& slot : Sfx::enemyLoops)
        for (int& handle : slot)
            if (handle != 0) handle = StopLoop(handle);
}
