#pragma once
// The two song list files: the player song list (.wpl, written by the
// jukebox: a kind letter and a file path per line) and the user playlist
// (playlist.m3u, extended M3U). Pure text in, text out.
#include <cstdint>
#include <string>
#include <vector>

namespace Playlist {

inline constexpr int kKinds = 11;
inline constexpr char kLetters[] = "TGIBNMPDHSE";
inline constexpr int kGameKind = 1;  // the G letter: the list of game songs
inline constexpr size_t kMaxGameSongs = 256;

inline constexpr size_t kMaxPlaylistBytes = 1048576;
inline constexpr size_t kMaxLineStarts = 10000;
inline constexpr size_t kMaxLineLength = 1024;  // a line this long plays nothing

// The kind of a letter of kLetters, -1 for any other character.
int kindOf(char letter);

struct PlayerList {
    std::string songs[kKinds];           // by kind; empty: none (G unused)
    std::vector<std::string> gameSongs;  // at most kMaxGameSongs, in file order
};

// Lines end with CR LF, LF or CR. skipBare drops lines holding only a letter
// (the jukebox's reading); otherwise such a line sets an empty song.
PlayerList readPlayerList(const std::string& text, bool skipBare);
// T, G (one line per game song), I, B, N, M, P, D, H, S, E, each line ended by
// CR LF; empty when no kind has a song.
std::string writePlayerList(const PlayerList& list);

struct M3u {
    std::string text;                  // at most kMaxPlaylistBytes
    std::vector<uint32_t> lineStarts;  // the lines that may be drawn
};

// Every line that holds something is a candidate: the first one too (unless
// it is the "#..." header of an extended M3U), and a last line without a
// final line feed.
M3u readM3u(std::string text);
// The line at a start, up to the next CR or LF (or the end of the text).
std::string lineAt(const std::string& text, uint32_t start);
bool isSong(const std::string& line);      // not a comment, names an .mp3 or .ogg
bool isFullPath(const std::string& line);  // "/..", "\..", "c:.."
// The folder of a path, up to and including its last '/' or '\' ("" if none).
std::string folderOf(const std::string& path);
std::string songPath(const std::string& folder, const std::string& line);

// The copy of a chosen playlist that the jukebox stores as playlist.m3u:
// relative song lines become paths in the chosen file's folder.
std::string importM3u(const std::string& text, const std::string& folder);

}  // namespace Playlist
