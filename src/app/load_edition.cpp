/*
 * Loads and releases what depends on the chosen edition, as a pair: a switch calls
 * ReleaseEdition() before the next LoadEdition(). Settings must be loaded beforehand, since the
 * volumes are read from them here. Graphics come first because their failure alone stops the load,
 * before any later step has run.
 */
#include "app/load_edition.h"

#include "game/debug_switches.h"
#include "game/game.h"
#include "audio/mixer.h"
#include "audio/music.h"
#include "audio/sfx.h"
#include "audio/voices.h"
#include "flow/game_phases.h"
#include "flow/shop.h"
#include "dialog/dialogs.h"
#include "dialog/milestone_mark.h"
#include "play/stars.h"
#include "frontend/menu_buttons.h"
#include "frontend/title.h"
#include "play/attack_patterns.h"
#include "play/level_buffer.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/gfx.h"
#include "resources/settings.h"

bool LoadEdition(Pac& pack) {
    if (!LoadGraphics(pack, !DebugSwitches::testMode())) return false;
    LoadSoundSamples();
    Voices::load();
    SetSoundVolume(Settings::getInt(Settings::effectVolume));
    SetVoiceVolume(Settings::getInt(Settings::voiceVolume));
    Enemies::LoadAttackPatterns(pack);
    Hiscore::load();
    Profiles::loadAll();
    Music::LoadPlayerList();
    Music::LoadPlaylist();
    InitStarTables();
    Gameplay::initTables();
    LevelBuffer::CountLevelFiles(pack);
    LevelBuffer::FillLevelBuffer(pack);
    BuildMenuButtons();
    return true;
}

void ReleaseEdition() {
    // RunFrame() skips a null screen, so no page of the old edition is drawn.
    Game::screen = nullptr;
    // Sounds and queued voices stop before the samples are freed at the end.
    Audio::stopAll();
    Audio::stopMusic();
    Voices::clearQueue();
    DialogCloseAll();
    Profiles::logOut();
    UnloadGraphics();
    LevelBuffer::RetireBuffer();
    Shop::releasePictures();
    MilestoneMark::reset();
    ReleaseSoundSamples();
}
