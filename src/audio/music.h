#pragma once
// Music choice: which file plays for a situation of the game (the user's
// playlist, the player song list written by the jukebox, or the game's own
// music), moving on when a song has played its length, and the readers of
// the two list files.
#include <cstdint>
#include <string>

#include "audio/playlist.h"

// The music slot of a situation, the values of musicKind, in the order of
// Music::kLetters. A namespace keeps the short names apart while the
// values stay plain ints, as musicKind and the song lists hold them.
namespace MusicKind {
enum Kind : int {
    Title = 0,
    Main,       // level music, track "korvanth"
    TimeTrial,  // track "timetrial"
    Boss,
    MemoryStation,
    MeteorStorm,
    Promoted,
    GemDrop,
    Hiscore,
    Shop,
    End  // track "end"
};
}  // namespace MusicKind

namespace Music {
extern std::string currentSong;  // situation name last asked for
extern int musicKind;            // set by the caller before PlayMusicTrack
extern int songPosition;         // saved game-music position (bytes), 0 none
extern bool hiscoreSong;         // the hall-of-fame song is playing
}  // namespace Music

// Callers set Music::musicKind first.
void PlayMusicTrack(const char* situation);
void SaveSongPosition();
void PlayMusicHiscore();
void EndHiscoreSong();
void ApplyMusicVolume();

namespace Music {

inline constexpr int kKinds = Playlist::kKinds;
inline constexpr const char* kLetters = Playlist::kLetters;
inline constexpr int kMaxGameSongs = int(Playlist::kMaxGameSongs);
inline constexpr uint32_t kLongSongMs = 1740000;  // longer songs do not end a ceremony

// Music modes of the settings block.
inline constexpr int kModeModule = 0;
inline constexpr int kModeMp3 = 1;
inline constexpr int kModePlaylist = 2;

void CheckSongEnd();  // once a frame
bool UserPlaylistPlaying();
bool HasPlaylist();
std::string PlayerListPath();
void LoadPlayerList();
void LoadPlaylist();
std::string PlaylistPath();  // where LoadPlaylist reads playlist.m3u
int musicMode();             // the setting, kModeModule when out of range

// The mixer calls music choice makes, replaceable so that tests can record
// them. The defaults are the Audio:: mixer's.
struct Mixer {
    bool (*playFile)(const std::string& path);
    bool (*playStream)(const std::string& path);
    bool (*playModule)(const std::string& path);
    void (*stopMusic)();
    int64_t (*musicLengthMs)();
    int64_t (*musicPosition)();
    void (*setMusicPosition)(int64_t position);
    void (*setMusicVolume)(float gain);
};
const Mixer& mixer();
void setMixer(const Mixer* replacement);  // nullptr: the real mixer again

// Forgets both lists, the game-song sequence and the song timing (tests).
void resetState();

// Test views of the state.
int songLengthMs();
uint32_t songEndsAt();
int playlistCount();

}  // namespace Music
