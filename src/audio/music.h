#pragma once
// Music choice: which file plays for a situation of the game (the user's
// playlist, the player song list written by the jukebox, or the game's own
// music), moving on when a song has played its length, and the readers of
// the two list files.
#include <cstdint>
#include <string>

namespace Game {

// Music kinds, in the order of Music::kLetters.
enum MusicKind {
  MusicTitle = 0, MusicGame, MusicTimeTrial, MusicBoss, MusicMemory, MusicMeteor,
  MusicPromoted, MusicGems, MusicHiscore, MusicShop, MusicEnd
};

extern std::string currentSong;  // situation name last asked for
extern int musicKind;            // set by the caller before PlayMusicTrack
extern int songPosition;         // saved game-music position (bytes), 0 none
extern bool hiscoreSong;         // the hall-of-fame song is playing

}  // namespace Game

void PlayMusicTrack(const char* situation);
void SaveSongPosition();
void PlayMusicHiscore();
void EndHiscoreSong();
void ApplyMusicVolume();

namespace Music {

inline constexpr int kKinds = 11;
inline constexpr char kLetters[] = "TGIBNMPDHSE";
inline constexpr int kMaxGameSongs = 256;

void CheckSongEnd();
bool UserPlaylistPlaying();
bool HasPlaylist();
std::string PlayerListPath();
void LoadPlayerList();
void LoadPlaylist();

}  // namespace Music
