#include "flow/setting_steps.h"

#include <string>

#include "audio/music.h"
#include "game/game.h"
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
    const std::string song = Game::currentSong;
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
