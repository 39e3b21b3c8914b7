#include "flow/setting_steps.h"

#include <algorithm>
#include <string>

#include "audio/music.h"
#include "audio/sfx.h"
#include "game/flow_state.h"
#include "game/game.h"
#include "play/effects.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/settings.h"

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
    const std::string song = Music::currentSong;
    PlayMusicTrack(song.c_str());
}

void CycleBorder() {
    uint8_t& mode = *Settings::byteAt(Settings::borderMode);
    mode = mode >= 2 ? 0 : mode + 1;
    ApplyBorderColour();
}

void ApplyBorderColour() {
    const float c = *Settings::byteAt(Settings::borderMode) == 2 ? 0.0f : 1.0f;
    for (Graphic* g : {Gfx::borderEasy, Gfx::border, Gfx::borderHard, Gfx::borderAce})
        if (g) g->setBlitColor(c, c, c, 1.0f);
}

void BackgroundLightUp() {
    int b = Settings::getInt(Settings::backgroundBrightness);
    switch (b) {
        case 40:
            b = 55;
            break;
        case 55:
            b = 70;
            break;
        case 70:
            b = 85;
            break;
        case 85:
            b = 100;
            break;
        case 100:
            b = 115;
            break;
        default:
            b = 40;
            break;
    }
    Settings::setInt(Settings::backgroundBrightness, b);
}

namespace SettingSteps {

int difficulty() { return Settings::getInt(Settings::difficulty); }
bool easyProfile() { return ProfileSlot::current >= 0 && Profiles::isEasy(ProfileSlot::current); }

void setDifficulty(int level, int speed) {
    Settings::setInt(Settings::difficulty, level);
    Game::hiscoreTable = level;
    Settings::setInt(Settings::gameSpeed, speed);
}

void volumeButton(uint32_t key, int button, void (*apply)(int)) {
    int v = Settings::getInt(key);
    switch (button) {
        case 0:
            v = 0;
            break;
        case 1:
            v = v <= 4 ? 0 : v - 4;
            break;
        case 2:
            v = std::min(v + 4, 255);
            break;
        default:
            v = 255;
            break;
    }
    Settings::setInt(key, v);
    apply(v);
}

void lowerDifficulty() {
    if (difficulty() > 0) {
        PlayMenuClick();
        Settings::setInt(Settings::difficulty, difficulty() - 1);
    }
    Game::hiscoreTable = difficulty();
    // A normal profile plays at NORMAL or above; an easy one stays at EASY.
    if (ProfileSlot::current >= 0 && !easyProfile() && difficulty() == 0) setDifficulty(1, 60);
}

void raiseDifficulty() {
    PlayMenuClick();
    if (difficulty() <= 2 && !easyProfile()) {
        PlayMenuClick();
        Settings::setInt(Settings::difficulty, difficulty() + 1);
    }
    Game::hiscoreTable = difficulty();
}

void toggleByte(uint32_t key) {
    uint8_t* b = Settings::byteAt(key);
    *b = *b ? 0 : 1;
}

void toggleInt(uint32_t key) { Settings::setInt(key, Settings::getInt(key) ? 0 : 1); }

void toggleCollision() {
    Settings::setInt(Settings::collisionDetection,
                     Settings::getInt(Settings::collisionDetection) ? 0 : 3);
}

void backgroundDarker() {
    int b = Settings::getInt(Settings::backgroundBrightness);
    switch (b) {
        case 115:
            b = 100;
            break;
        case 100:
            b = 85;
            break;
        case 85:
            b = 70;
            break;
        case 70:
            b = 55;
            break;
        case 55:
            b = 40;
            break;
        case 40:
            b = 115;
            break;
        default:
            b = 40;
            break;
    }
    Settings::setInt(Settings::backgroundBrightness, b);
}

void stepStars(float by) {
    Settings::setFloat(Settings::starCount,
                       std::clamp(Settings::getFloat(Settings::starCount) + by, 50.0f, 3000.0f));
}

void stepSparks(float by) {
    const float n = Settings::getFloat(Settings::explosionSparks) + by;
    Settings::setFloat(Settings::explosionSparks, std::clamp(n, 10.0f, 150.0f));
    Effects::UpdateSparksMin();
}

void alienBufferBy(int by) {
    const int n = Settings::getInt(Settings::alienBufferCount);
    Settings::setInt(Settings::alienBufferCount, by < 0 ? std::max(n, 6) - 1 : std::min(n, 99) + 1);
}

void nextBulletIntensity() {
    uint8_t& b = *Settings::byteAt(Settings::bulletIntensity);
    b = b >= 2 ? 0 : b + 1;
}

void toggleSoundMixer() {
    Settings::setInt(Settings::soundMixer, Settings::getInt(Settings::soundMixer) == 32 ? 64 : 32);
}

}  // namespace SettingSteps
