/*
 * Steps game settings for keys and buttons and carries each change to what depends on it: border
 * colours, the current song, the hiscore table, game speed and spark effects. Values live in
 * Settings and most steps go through its range-aware helpers. The difficulty functions also keep
 * the chosen level in line with the open profile, where a negative ProfileSlot::current means none
 * is open. The voice pack search reads and writes either the profile or the global settings.
 */
#include "flow/setting_steps.h"

#include <algorithm>
#include <string>

#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "game/flow_state.h"
#include "game/game.h"
#include "play/effects.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/settings.h"

// Goes 0, 1, 2 and back to 0, but 2 is reached only when a playlist exists; otherwise 1 returns to
// 0. The song restarts after the mode is stored.
void NextMusicMode() {
    uint8_t& mode = *Settings::byteAt(Settings::musicMode);
    if (mode == 0) {
        mode = 1;
        Music::LoadPlayerList();
    } else if (mode == 1) {
        mode = Music::HasPlaylist() ? 2 : 0;
    } else {
        mode = 0;
    }
    RestartSong();
}

void RestartSong() {
    // A copy, so the pointer passed on stays valid even if currentSong is reassigned during the
    // call.
    const std::string song = Music::currentSong;
    PlayMusicTrack(song.c_str());
}

void CycleBorder() {
    Settings::cycleSteps(Settings::borderMode, true);
    ApplyBorderColour();
}

void ApplyBorderColour() {
    // Mode 2 blacks out the borders, while other modes restore full colour. Graphics that are null
    // are skipped.
    const float c = *Settings::byteAt(Settings::borderMode) == 2 ? 0.0f : 1.0f;
    for (Graphic* g : {Gfx::borderEasy, Gfx::border, Gfx::borderHard, Gfx::borderAce})
        if (g) g->setBlitColor(c, c, c, 1.0f);
}

void BackgroundLightUp() { Settings::cycleSteps(Settings::backgroundBrightness, true); }

namespace SettingSteps {

namespace {

// The voice packs a search walks, 1..kLastVoicePack and round.
constexpr int kLastVoicePack = 99;

void stepBy(uint32_t key, double by) { Settings::stepWithin(key, by); }

}  // namespace

int difficulty() { return Settings::getInt(Settings::difficulty); }
bool easyProfile() { return ProfileSlot::current >= 0 && Profiles::isEasy(ProfileSlot::current); }

// Level 0 belongs to easy profiles alone and the other levels to the rest; with no profile open
// every level is allowed.
bool mayPlay(int level) {
    if (ProfileSlot::current < 0) return true;
    return level == 0 ? easyProfile() : !easyProfile();
}

void setDifficulty(int level) {
    Settings::setInt(Settings::difficulty, level);
    Game::hiscoreTable = level;
    // The mask keeps the index within 0..3 for whatever level is passed.
    Settings::setInt(Settings::gameSpeed, kGameSpeeds[level & 3]);
}

void fitDifficultyToProfile(bool easy) {
    if (easy)
        setDifficulty(0);
    else if (difficulty() == 0)
        setDifficulty(1);
}

// A profile that is not easy cannot stay at 0: from 1 the step gives 0, then
// fitDifficultyToProfile sets 1 again, along with its table and game speed.
void lowerDifficulty() {
    if (difficulty() > 0) {
        PlayMenuClick();
        Settings::stepWithin(Settings::difficulty, -1);
    }
    Game::hiscoreTable = difficulty();
    // An easy profile is at EASY already; the button leaves its game speed.
    if (ProfileSlot::current >= 0 && !easyProfile()) fitDifficultyToProfile(false);
}

void raiseDifficulty() {
    PlayMenuClick();
    const double highest = Settings::rangeOf(Settings::difficulty)->hi;
    if (difficulty() < highest && !easyProfile()) {
        PlayMenuClick();
        Settings::stepWithin(Settings::difficulty, +1);
    }
    Game::hiscoreTable = difficulty();
}

// The result tells that a key was down, not that the value moved.
bool volumeKeys(uint32_t key, bool lower, bool raise) {
    if (lower) Settings::stepWithin(key, -1);
    if (raise) Settings::stepWithin(key, +1);
    return lower || raise;
}

void volumeButton(uint32_t key, int button, void (*apply)(int)) {
    const Settings::FieldRange& r = *Settings::rangeOf(key);
    switch (button) {
        case 0:
            Settings::setInt(key, int(r.lo));
            break;
        case 1:
            Settings::stepWithin(key, -4);
            break;
        case 2:
            Settings::stepWithin(key, +4);
            break;
        default:
            Settings::setInt(key, int(r.hi));
            break;
    }
    // The value is read back, so apply gets what was stored rather than what was asked for.
    apply(Settings::getInt(key));
}

void toggleByte(uint32_t key) {
    uint8_t* b = Settings::byteAt(key);
    *b = *b ? 0 : 1;
}

void toggleInt(uint32_t key) { Settings::setInt(key, Settings::getInt(key) ? 0 : 1); }

void toggleCollision() { Settings::cycleSteps(Settings::collisionDetection, true); }

void backgroundDarker() { Settings::cycleSteps(Settings::backgroundBrightness, false); }

int brightnessStep() {
    const Settings::FieldRange& r = *Settings::rangeOf(Settings::backgroundBrightness);
    // Counts steps from 1 at the low end: with a low of 2 and a step of 2, a value of 6 gives 3.
    return int((Settings::getInt(Settings::backgroundBrightness) - r.lo) / r.step) + 1;
}

void starsKey(bool down) { stepBy(Settings::starCount, down ? -10 : 10); }
void starsButton(bool down) { stepBy(Settings::starCount, down ? -25 : 25); }

void sparksKey(bool down) {
    stepBy(Settings::explosionSparks, down ? -2 : 2);
    Effects::UpdateSparksMin();
}

void alienBufferBy(int by) { Settings::stepWithin(Settings::alienBufferCount, by); }

void nextBulletIntensity() { Settings::cycleSteps(Settings::bulletIntensity, true); }

void toggleSoundMixer() { Settings::cycleSteps(Settings::soundMixer, true); }

// Returns 0 when no pack is found. From 98 it tries 98 and 99, then goes on at 1 only if round is
// set.
int findVoicePack(int first, bool round) {
    int n = first >= 1 && first <= kLastVoicePack ? first : 1;
    // One round finds any pack there is; the older game went round three
    // times to no other end.
    for (int tries = 0; tries < kLastVoicePack; ++tries) {
        if (Voices::packExists(n)) return n;
        if (n == kLastVoicePack && !round) return 0;
        n = n >= kLastVoicePack ? 1 : n + 1;
    }
    return 0;
}

int nextVoicePack(bool round) {
    const int slot = ProfileSlot::current;
    const bool profile = Voices::packOfProfile();
    int from = Settings::getInt(Settings::voicePack);
    if (profile) {
        Profiles::open(slot);
        from = Profiles::intAt(Profiles::Block::voicePack);
        Profiles::close();
    }
    // Starts one past the current pack, so 7 begins at 8; 99 or an out-of-range number begins at
    // 1.
    const int n = findVoicePack(from >= 1 && from < kLastVoicePack ? from + 1 : 1, round);
    // Nothing has been written yet, so a failed search keeps the old choice.
    if (n == 0) return 0;
    if (profile) {
        Profiles::open(slot);
        Profiles::intAt(Profiles::Block::voicePack) = n;
        Profiles::store(slot);
        Profiles::save(slot);
    } else {
        Settings::setInt(Settings::voicePack, n);
    }
    return n;
}

}  // namespace SettingSteps
