// What a test takes and puts back of the sound: the song asked for, the
// sample ids and channels, the music's and the voices' own state.
#include "support/game_state.h"

#include <vector>

#include "audio/hooks.h"
#include "audio/music.h"
#include "audio/sample_files.h"
#include "audio/sfx.h"
#include "audio/voices.h"

namespace {

// Variadic, so that an argument with commas in it, such as a template's, still reaches keep whole.
// It expects a vector named out in the enclosing function.
#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

// Lists the plain variables of the sound that are kept for a test. A new one that tests can change
// needs a line here, unless reset below covers it.
void globals(std::vector<GameState::Kept>& out) {
    {
        using namespace Music;
        // The braces end the using directive for Music before the one for Sfx begins, so the short
        // names of the two namespaces cannot clash.
        KEEP(currentSong);
        KEEP(musicKind);
        KEEP(songPosition);
        KEEP(hiscoreSong);
    }
    KEEP(AudioHooks::modFile);
    KEEP(AudioHooks::hdSoundFile);

    using namespace Sfx;
    // The loop goes over addresses so that *id names the variable itself; a list of plain values
    // would hand keep a temporary copy. The int* also means that only plain int variables fit in
    // here, and anything of another type needs its own KEEP.
    for (int* id : {&alienShoot1,  &alienShoot2,  &alienShoot3,    &alienShoot4,  &alienShoot5,
                    &alienShoot6,  &alienShoot7,  &alienShoot8,    &alienShoot9,  &alienShoot10,
                    &alienShoot11, &alienShoot12, &alienShoot12_2, &alienShoot13, &alienShoot14,
                    &alienShoot15, &alienShoot16, &alienShoot17,   &alienShoot18, &tast,
                    &bell1,        &bell2,        &bell3,          &bigfire,      &bigsmall,
                    &hit1,         &hit2,         &hit3,           &hit4,         &click,
                    &over,         &foundit,      &bing,           &birth,        &chaching,
                    &cash,         &explo1,       &explo2,         &explo3,       &explo4,
                    &explo5,       &guit,         &fanfare,        &fanfare1,     &laser1,
                    &laser2,       &orkhit,       &shot1,          &shot2,        &waom,
                    &wooing,       &waauw,        &zuzk,           &jangle,       &harpgliss1,
                    &machine,      &rocket,       &mouww,          &ping,         &warp,
                    &warp2,        &warp3,        &wheommm,        &alienAttack,  &alienAttack2,
                    &alienAttack3, &alienAttack4, &alienAttack5,   &meteorpass,   &death,
                    &capture,      &slide,        &kanganang,      &jingles,      &hahaha,
                    &scopeHum,     &shieldHum,    &mother,         &guard,        &boss,
                    &mshipHum,     &mothership,   &ping2,          &coin,         &current,
                    &rollover,     &buzzer,       &buzzer2,        &moneyBomb,    &gemBomb,
                    &maximize,     &minimize,     &buttonClick,    &zoom,         &metal,
                    &sword,        &thump,        &thumpBig,       &swoosh,       &coming,
                    &whip,         &falling,      &singleShot})
        KEEP(*id);
    KEEP(weapon);
    KEEP(shieldChannel);
    KEEP(scoopChannel);
    KEEP(enemyLoops);
    KEEP(volumeTable);
    KEEP(voiceVolumeTable);
}

#undef KEEP

// Covers what is reached through calls instead of named variables. The null mixer takes away one
// that a test set, so it is not used after that test.
void reset() {
    Music::setMixer(nullptr);
    Music::resetState();
    Voices::clearQueue();
}

// Only the side effect of this initialiser matters: it registers the part during static
// initialisation. The language does not fix the order between source files, so nothing here may
// count on another part being added first. Everything in this file has internal linkage, so a
// linker may leave it out of a static library; its object has to be linked in directly.
const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallAudioHooks,
    .globals = globals,
    .reset = reset,
});

}  // namespace
