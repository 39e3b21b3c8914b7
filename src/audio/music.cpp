/*
 * Picks the song for a named situation and starts it through the mixer table. PlayMusicTrack
 * clears the song timing, then takes the user playlist, the player song list or the game's own
 * music; a successful start ends in started(), which sets the end time, restores a saved position
 * and sets the gain. CheckSongEnd compares that end time with Game::now and asks for the same
 * situation again. The list loaders must have run before their lists count, and musicKind must be
 * set before a track is asked for.
 */
#include "audio/music.h"
#include "resources/file_bytes.h"

#include "platform/ascii.h"

#include <map>

#include <SDL3/SDL.h>

#include "game/game.h"
#include "audio/mixer.h"
#include "audio/sample_files.h"
#include "game/game_state.h"
#include "platform/platform.h"
#include "game/profile_slot.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "platform/hooks.h"
#include "audio/hooks.h"

namespace Music {
std::string currentSong;
int musicKind = 0;
int songPosition = 0;
bool hiscoreSong = false;

namespace {

// Draws from the user playlist before giving up; comment lines and files that fail to play use
// them up too.
constexpr int kTries = 10;
constexpr float kPausedGain = 0.05f;

const Mixer kRealMixer = {
    Audio::playFile,      Audio::playStream,    Audio::playModule,       Audio::stopMusic,
    Audio::musicLengthMs, Audio::musicPosition, Audio::setMusicPosition, Audio::setMusicVolume,
};
// setMixer swaps null for the real table, so this pointer can be used without a check.
const Mixer* gMixer = &kRealMixer;

// Player song list.
Playlist::PlayerList gList;
int gGameCount = 0;
// Moves only when songs play in order, so random picks, which go to gGamePick alone, do not
// disturb the sequence.
int gGameIndex = 0;
int gGamePick = 0;
bool gListLoaded = false;

// User playlist.
Playlist::M3u gPlaylist;
std::string gPlaylistDir;
int gPlaylistCount = 0;
bool gPlaylistLoaded = false;

int gSongLengthMs = 0;
// On the Game::now clock in milliseconds; 0 means no end is known and CheckSongEnd does nothing.
uint32_t gSongEndsAt = 0;

// The game's own music folder: lower-cased name -> name on disk.
std::string gListedFolder;
std::map<std::string, std::string> gOwnFiles;
bool gListed = false;

SDL_EnumerationResult SDLCALL addListed(void*, const char*, const char* name) {
    gOwnFiles[Ascii::lower(name)] = name;
    return SDL_ENUM_CONTINUE;
}

// A mod's file wins. Otherwise the cached listing finds the name in any letter case, as on
// case-sensitive disks "boss.mus" would miss "BOSS.MUS". A name not listed is returned as asked,
// so the path may not exist and the mixer's start then fails.
std::string ownFile(const std::string& name) {
    std::string mod = AudioHooks::modFile("music/" + name);
    if (!mod.empty()) return mod;
    std::string folder = Game::installDir + "/data/music/";
    if (!gListed || folder != gListedFolder) {
        gOwnFiles.clear();
        SDL_EnumerateDirectory(folder.c_str(), addListed, nullptr);
        gListedFolder = folder;
        gListed = true;
    }
    auto found = gOwnFiles.find(Ascii::lower(name));
    return folder + (found == gOwnFiles.end() ? name : found->second);
}

bool fileExists(const std::string& path) { return SDL_GetPathInfo(path.c_str(), nullptr); }

// The first of dataDir() and the older game's folders that holds the file,
// else the one in dataDir().
std::string firstExisting(const char* name) {
    std::string own = Settings::dataDir() + name;
    if (fileExists(own)) return own;
    for (const std::string& dir : Settings::originalDataDirs()) {
        std::string old = dir + name;
        if (fileExists(old)) return old;
    }
    return own;
}

bool noSong(const std::string& song) { return song.empty() || song == "\n"; }

// The setting is clamped to 0..255 because the mixer takes gains of 0..1; 51 gives 0.2.
float musicGain() {
    int volume = Settings::getInt(Settings::musicVolume);
    if (volume < 0) volume = 0;
    if (volume > 255) volume = 255;
    return float(volume) / 255.0f;
}

// What every successful start does.
void started() {
    int64_t length = gMixer->musicLengthMs();
    // With an unknown length both timing values keep the zeros set by PlayMusicTrack, and the
    // mixer's own repeat carries the song on. A 180000 ms song started at 5000 ends at 185000.
    if (length > 0) {
        gSongLengthMs = length > INT32_MAX ? INT32_MAX : int(length);
        gSongEndsAt = uint32_t(Game::now) + uint32_t(gSongLengthMs);
    }
    // The position is used once, and only for level music. Another kind leaves it stored, so a
    // boss song in between does not lose it. The song must already be started, since the position
    // applies to what is playing.
    if (Music::songPosition != 0 && Music::musicKind == MusicKind::Main) {
        gMixer->setMusicPosition(Music::songPosition);
        Music::songPosition = 0;
    }
    float gain = musicGain();
    if (Game::phase == Game::Phase::Paused) gain *= kPausedGain;
    gMixer->setMusicVolume(gain);
}

void playOwn(const std::string& situation) {
    std::string hd = AudioHooks::hdSoundFile("music", situation);
    if (!hd.empty()) {
        if (gMixer->playFile(hd)) started();
        // An HD file that fails to play does not fall back to the .mp3 or .mus file.
        return;
    }
    // Playlist mode also comes here, when no playlist is loaded or a duel is active, and then
    // plays the module.
    bool ok = musicMode() == kModeMp3 ? gMixer->playStream(ownFile(situation + ".mp3"))
                                      : gMixer->playModule(ownFile(situation + ".mus"));
    if (ok) started();
}

// The old song is stopped first, so leaving without a start means silence.
void playFromPlaylist() {
    gMixer->stopMusic();
    const auto& starts = gPlaylist.lineStarts;
    if (starts.empty()) return;
    for (int tries = 0; tries < kTries; ++tries) {
        // A draw outside the table is repeated, which keeps the index below valid. Lines are drawn
        // with replacement, so one line can use up several tries.
        int pick = RandomInt(0, gPlaylistCount);
        while (pick < 0 || size_t(pick) >= starts.size()) pick = RandomInt(0, gPlaylistCount);
        std::string line = Playlist::lineAt(gPlaylist.text, starts[size_t(pick)]);
        // An overlong line ends the whole attempt, while a line that is no song costs one try.
        if (line.size() >= Playlist::kMaxLineLength) return;
        if (!Playlist::isSong(line)) continue;
        SDL_Log("Trying to open mp3:%s", line.c_str());
        if (gMixer->playFile(Playlist::songPath(gPlaylistDir, line))) {
            started();
            return;
        }
    }
}

void playFromPlayerList(const std::string& situation) {
    // A saved position belongs to the song picked earlier, so the pick is kept until started() has
    // used it. Otherwise a new pick is made, whatever the kind.
    if (Music::songPosition == 0) {
        if (Settings::byteAt(Settings::songRandom)[0] != 0) {
            gGamePick = RandomInt(0, gGameCount);
        } else {
            // Three songs from a fresh state run 1, 2, 0, 1. With no songs the index stays 0 and
            // the bounds check below leaves the song empty.
            gGameIndex = gGameIndex + 1 < gGameCount ? gGameIndex + 1 : 0;
            gGamePick = gGameIndex;
        }
    }
    std::string song;
    int kind = Music::musicKind;
    if (kind == MusicKind::Main) {
        if (gGamePick >= 0 && size_t(gGamePick) < gList.gameSongs.size())
            song = gList.gameSongs[size_t(gGamePick)];
    } else if (kind >= 0 && kind < kKinds) {
        song = gList.songs[kind];
    }
    SDL_Log("OPENING SONG %s", song.c_str());
    if (noSong(song)) {
        playOwn(situation);
    } else if (gMixer->playFile(song)) {
        started();
    } else {
        // A listed song that cannot be played gives silence; only an empty entry falls back to the
        // game's own music.
        gMixer->stopMusic();
    }
}

}  // namespace

int musicMode() {
    int mode = Settings::byteAt(Settings::musicMode)[0];
    return mode <= kModePlaylist ? mode : kModeModule;
}

const Mixer& mixer() { return *gMixer; }
// Only the pointer is kept, so the replacement must outlive its use.
void setMixer(const Mixer* replacement) { gMixer = replacement ? replacement : &kRealMixer; }

// The public variables, such as currentSong and songPosition, and the chosen mixer stay as they
// are.
void resetState() {
    gList = {};
    gGameCount = gGameIndex = gGamePick = 0;
    gListLoaded = false;
    gPlaylist = {};
    gPlaylistDir.clear();
    gPlaylistCount = 0;
    gPlaylistLoaded = false;
    gSongLengthMs = 0;
    gSongEndsAt = 0;
    gListed = false;
}

int songLengthMs() { return gSongLengthMs; }
uint32_t songEndsAt() { return gSongEndsAt; }
int playlistCount() { return gPlaylistCount; }

// Asking again lets the lists move to another song, while the game's own music starts over.
void CheckSongEnd() {
    if (gSongEndsAt == 0 || uint32_t(Game::now) <= gSongEndsAt) return;
    std::string situation = Music::currentSong;
    PlayMusicTrack(situation.c_str());
    if (uint32_t(gSongLengthMs) <= kLongSongMs) AudioHooks::songEnded();
}

// Tells that the playlist is in charge, not that sound is coming out: it stays true when no drawn
// line could be played.
bool UserPlaylistPlaying() {
    return musicMode() == kModePlaylist && gPlaylistCount != 0 && !PlatformHooks::duel.active();
}

bool HasPlaylist() { return gPlaylistLoaded; }

std::string PlayerListPath() {
    bool ownGame = Game::mode == Game::Mode::Single || Game::mode == Game::Mode::TimeTrial;
    int slot = ProfileSlot::current;
    // Slot 7 gives profiles/profile007.wpl, whether or not it exists. Other modes, demos and slots
    // out of range share one list.
    if (slot >= 0 && slot < ProfileSlot::kSlots && ownGame && !Game::showDemo) {
        char name[32];
        SDL_snprintf(name, sizeof name, "profiles/profile%03d.wpl", slot);
        return Settings::dataDir() + name;
    }
    return firstExisting("korvanth.wpl");
}

std::string PlaylistPath() { return firstExisting("playlist.m3u"); }

void LoadPlayerList() {
    SDL_CreateDirectory((Settings::dataDir() + "profiles/").c_str());
    // After a failed read the old songs stay in gList, but this flag keeps PlayMusicTrack from
    // using them.
    gListLoaded = false;
    std::string text;
    if (!FileBytes::readText(PlayerListPath(), text) || text.empty()) return;
    // Bare letters are kept: a lone G becomes an empty game song, whose turn plays the game's own
    // music.
    gList = Playlist::readPlayerList(text, false);
    gGameCount = int(gList.gameSongs.size());
    gListLoaded = true;
}

void LoadPlaylist() {
    // Cleared first, so an early return below leaves no playlist.
    gPlaylistLoaded = false;
    gPlaylist = {};
    gPlaylistCount = 0;
    std::string path = PlaylistPath();
    SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "rb");
    if (!io) return;
    // Only the first megabyte counts; a larger file is not read whole.
    std::string text(Playlist::kMaxPlaylistBytes, '\0');
    size_t got = 0;
    // A read may return less than asked, so it repeats until 0, which means end or error; the
    // status below tells which.
    while (got < text.size()) {
        size_t n = SDL_ReadIO(io, text.data() + got, text.size() - got);
        if (n == 0) break;
        got += n;
    }
    bool failed = SDL_GetIOStatus(io) == SDL_IO_STATUS_ERROR;
    SDL_CloseIO(io);
    if (failed) return;
    text.resize(got);
    gPlaylist = Playlist::readM3u(std::move(text));
    gPlaylistDir = Playlist::folderOf(path);
    // Set even when no line was found; playlist mode then stops the music and plays nothing.
    gPlaylistLoaded = true;
    gPlaylistCount = int(gPlaylist.lineStarts.size());
    SDL_Log("playlist %s: %d songs", path.c_str(), gPlaylistCount);
}

}  // namespace Music

void PlayMusicTrack(const char* situation) {
    using namespace Music;
    Music::currentSong = situation ? situation : "";
    // Cleared before the start, so a failed one leaves no old end time to fire.
    gSongLengthMs = 0;
    gSongEndsAt = 0;
    if (gPlaylistLoaded && musicMode() == kModePlaylist && !PlatformHooks::duel.active()) {
        playFromPlaylist();
    } else if (PlatformHooks::duel.active() || !gListLoaded) {
        SDL_Log("OPENING SONG %s", Music::currentSong.c_str());
        playOwn(Music::currentSong);
    } else {
        playFromPlayerList(Music::currentSong);
    }
}

void SaveSongPosition() {
    if (Music::musicKind != MusicKind::Main) return;
    int64_t position = Music::mixer().musicPosition();
    // A position of -1 keeps the earlier one. At 176400 bytes a second the int limit is reached
    // after about 3 hours 22 minutes.
    if (position >= 0) Music::songPosition = position > INT32_MAX ? INT32_MAX : int(position);
}

void PlayMusicHiscore() {
    if (Music::UserPlaylistPlaying()) return;
    Music::musicKind = MusicKind::Hiscore;
    PlayMusicTrack("hiscore");
}

void EndHiscoreSong() {
    if (!Music::hiscoreSong) return;
    // The user's playlist was never interrupted for the hall of fame, so only the flag is cleared
    // then.
    if (Music::musicKind != MusicKind::Title && !Music::UserPlaylistPlaying()) {
        Music::musicKind = MusicKind::Title;
        PlayMusicTrack("title");
    }
    Music::hiscoreSong = false;
}

void ApplyMusicVolume() { Music::mixer().setMusicVolume(Music::musicGain()); }
