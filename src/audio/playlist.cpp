/*
 * Turns the two list formats into structures and back, working on strings alone without opening
 * files. The player list is parsed line by line into one song per kind plus the ordered game
 * songs. The M3U reader stores only line offsets; lineAt, isSong and songPath then turn a drawn
 * offset into a line, a check and a path.
 */
#include "audio/playlist.h"

#include "platform/ascii.h"

#include <cstring>

namespace Playlist {

int kindOf(char letter) {
    // strchr also finds the terminating zero, which would give 11, one past the last kind.
    if (letter == '\0') return -1;
    const char* at = std::strchr(kLetters, letter);
    return at ? int(at - kLetters) : -1;
}

PlayerList readPlayerList(const std::string& text, bool skipBare) {
    PlayerList list;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(i, end - i);
        i = end + 1;
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++i;

        if (line.empty()) continue;
        int kind = kindOf(line[0]);
        if (kind < 0 || (skipBare && line.size() < 2)) continue;
        std::string song = line.substr(1);
        if (kind == kGameKind) {
            // Game songs past the limit are dropped, while for the other kinds a later line
            // replaces an earlier one. "Bx.ogg" sets songs[3] to "x.ogg".
            if (list.gameSongs.size() < kMaxGameSongs) list.gameSongs.push_back(song);
        } else {
            list.songs[kind] = song;
        }
    }
    return list;
}

std::string writePlayerList(const PlayerList& list) {
    std::string out;
    for (int kind = 0; kind < kKinds; ++kind) {
        if (kind == kGameKind) {
            // Empty game songs are written as a bare G, so reading with skipBare false restores
            // the same order and count.
            for (const std::string& song : list.gameSongs) out += kLetters[kind] + song + "\r\n";
        } else if (!list.songs[kind].empty()) {
            out += kLetters[kind] + list.songs[kind] + "\r\n";
        }
    }
    return out;
}

M3u readM3u(std::string text) {
    M3u m;
    if (text.size() > kMaxPlaylistBytes) text.resize(kMaxPlaylistBytes);
    m.text = std::move(text);
    const std::string& t = m.text;
    // The older reader took only the positions after a line feed, so a song on
    // the first line, or on a last line without a line feed, could never play.
    if (!t.empty() && t[0] != '#') m.lineStarts.push_back(0);
    for (size_t i = 0; i < t.size() && m.lineStarts.size() < kMaxLineStarts; ++i) {
        // Offsets fit 32 bits because the text was cut above. "#EXTM3U\na.mp3" gives the single
        // start 8. Later comments and blank lines get starts too, and isSong rejects them when
        // drawn.
        if (t[i] == '\n' && i + 1 < t.size()) m.lineStarts.push_back(uint32_t(i + 1));
    }
    return m;
}

std::string lineAt(const std::string& text, uint32_t start) {
    if (start >= text.size()) return {};
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    return text.substr(start, end - start);
}

bool isSong(const std::string& line) {
    if (!line.empty() && line[0] == '#') return false;  // comments name no file
    const std::string lower = Ascii::lower(line);
    // The extension may stand anywhere in the line, so "a.mp3.bak" passes and the mixer decides.
    return lower.find(".mp3") != std::string::npos || lower.find(".ogg") != std::string::npos;
}

bool isFullPath(const std::string& line) {
    if (line.empty()) return false;
    return line[0] == '/' || line[0] == '\\' || (line.size() > 1 && line[1] == ':');
}

std::string folderOf(const std::string& path) {
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string songPath(const std::string& folder, const std::string& line) {
    // Plain joining: the folder must be empty or end in a separator, as folderOf returns it.
    return isFullPath(line) ? line : folder + line;
}

std::string importM3u(const std::string& text, const std::string& folder) {
    std::string out;
    if (text.compare(0, 7, "#EXTM3U") != 0) out += "#EXTM3U\r\n";
    size_t i = 0;
    for (;;) {
        size_t end = text.find('\n', i);
        std::string line = text.substr(i, end == std::string::npos ? std::string::npos : end - i);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Comments, blank lines and full paths stay unchanged; with folder "d:/m/", "a.mp3"
        // becomes "d:/m/a.mp3".
        if (!line.empty() && line[0] != '#' && !isFullPath(line)) out += folder;
        out += line + "\r\n";
        // Text ending in a line feed gives one last empty line, which is written as well.
        if (end == std::string::npos) break;
        i = end + 1;
    }
    out += "\r\n";
    return out;
}

}  // namespace Playlist
