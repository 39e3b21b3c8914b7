#include "audio/music.h"

namespace Game {
std::string currentSong;
int musicKind = 0;
int songPosition = 0;
bool hiscoreSong = false;
}  // namespace Game

void PlayMusicTrack(const char* situation) { Game::currentSong = situation ? situation : ""; }
void SaveSongPosition() {}
void PlayMusicHiscore() {}
void EndHiscoreSong() { Game::hiscoreSong = false; }
void ApplyMusicVolume() {}

namespace Music {
void CheckSongEnd() {}
bool UserPlaylistPlaying() { return false; }
bool HasPlaylist() { return false; }
std::string PlayerListPath() { return {}; }
void LoadPlayerList() {}
void LoadPlaylist() {}
}  // namespace Music
