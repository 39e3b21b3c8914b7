/*
 * Runs the page on which the player picks music files for the music situations, a list of game
 * songs and a Winamp playlist. open loads the list at gPath into gSongs and gGameSongs; update
 * then handles a frame of input, and drawPage draws from the same state. Choosing a row starts a
 * file dialog whose callback only stores its answer under gDialogMutex, for a later update to
 * apply. Song edits stay in memory until leave writes them, while the playlist file is copied or
 * removed at once. gRows is derived from the song lists and has to be rebuilt when they change.
 */
#include "frontend/jukebox.h"
#include "resources/file_bytes.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <SDL3/SDL.h>

#include "game/game.h"
#include "audio/music.h"
#include "audio/playlist.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "game/hint_blink.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "records/profiles.h"
#include "resources/atomic_file.h"
#include "resources/layers.h"
#include "resources/settings.h"
#include "resources/text.h"

namespace Jukebox {
namespace {

struct Row {
    int kind = 0;   // 0: a music situation, 1: one game song, 2: the playlist
    int value = 0;  // kind 0: the music kind; kind 1: index into gGameSongs
};

struct Category {
    int kind;
    const char* label;
};

// The order here is the order on the page; the numbers are the music kinds that index gSongs.
constexpr Category kCategories[] = {
    {0, "TITLE MUSIC"}, {1, "MAIN MUSIC"}, {5, "METEORSTORM"}, {4, "MEMORYSTATION"},
    {3, "BOSS MUSIC"},  {6, "PROMOTED"},   {8, "HISCORE"},     {2, "TIMETRIAL"},
    {9, "SHOP MUSIC"},  {7, "GEM DROP"},   {10, "END MUSIC"},
};

// Static because SDL needs the filters to stay valid until the dialog's callback has run.
const SDL_DialogFileFilter kMusic[2] = {{"Music", "mp3;ogg;wav;mod;s3m;xm;it;mtm;669;mus"},
                                        {"All files", "*"}};
const SDL_DialogFileFilter kList[2] = {{"Winamp playlist", "m3u"}, {"All files", "*"}};

// Row 27 starts at y = 90 + 15 * 26 = 480, which keeps the list above the path line at 506 and the
// message at 522.
constexpr int kRowsShown = 27;
constexpr int kRowHeight = 15;
constexpr int kFirstRowY = 90;
constexpr int kMessageMs = 4000;
constexpr const char* kAllowed = " .,:?!*=$-+<>_#%";

const Input kPlatformInput = {Platform::isKeyDown, Platform::isMouseLeftDown, Platform::takeWheel};
const Input* gInput = &kPlatformInput;

void sdlOpener(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window,
               const SDL_DialogFileFilter* filters, int nfilters, const char* location, bool many) {
    SDL_ShowOpenFileDialog(callback, userdata, window, filters, nfilters, location, many);
}
DialogOpener gOpener = sdlOpener;

// Indexed by music kind; an empty string means the standard song. The main music's entry stays
// empty, as its songs are in gGameSongs.
std::string gSongs[Music::kKinds];
std::vector<std::string> gGameSongs;
std::string gPath;
std::string gTitle;
std::vector<Row> gRows;
int gCursor = 0;
int gScroll = 0;
bool gChanged = false;
std::string gMessage;
uint32_t gMessageUntil = 0;
// 0 means that no cursor key was held in the last frame, so the next press moves at once.
uint32_t gRepeatAt = 0;
bool gMouseWasDown = true;
// Set once the back keys have been seen released since the page opened; only then does a press
// count.
bool gBackHeld = false;
bool gBackPressed = false;
bool gEnterLatch = false, gDeleteLatch = false, gSpaceLatch = false;

// Guards the five dialog variables below, since SDL may call back from another thread.
std::mutex gDialogMutex;
bool gDialogOpen = false;
bool gDialogDone = false;
bool gDialogFailed = false;  // no list at all: the desktop has no file dialog, or it broke
Row gDialogRow;
std::vector<std::string> gDialogFiles;

uint32_t now() { return uint32_t(Game::now); }

bool isMainMusic(const Row& row) { return row.kind == 0 && row.value == MusicKind::Main; }

// For an empty list last is -1, and the result is still 0, so callers that index gRows test for
// empty first.
int clampRow(int row) {
    int last = int(gRows.size()) - 1;
    if (row > last) row = last;
    return row < 0 ? 0 : row;
}

void say(const char* text) {
    gMessage = text;
    gMessageUntil = now() + kMessageMs;
}

std::string fileName(const std::string& path) {
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The main music's row stands for the whole list and gives its first song. An empty result means
// the standard song, a value out of range or the playlist row.
std::string songOf(const Row& row) {
    if (row.kind == 0 && row.value == MusicKind::Main)
        return gGameSongs.empty() ? "" : gGameSongs[0];
    if (row.kind == 0 && row.value >= 0 && row.value < Music::kKinds) return gSongs[row.value];
    if (row.kind == 1 && row.value >= 0 && size_t(row.value) < gGameSongs.size())
        return gGameSongs[size_t(row.value)];
    return {};
}

std::string playlistFile() { return Settings::dataDir() + "playlist.m3u"; }
bool hasPlaylistFile() { return SDL_GetPathInfo(playlistFile().c_str(), nullptr); }

const char* labelOf(int kind) {
    for (const Category& c : kCategories)
        if (c.kind == kind) return c.label;
    return "";
}

// The game songs follow the main music's row: with three songs there are 11 + 3 + 1 = 15 rows, the
// songs at indices 2 to 4. The cursor is clamped because a deletion can shorten the list below it.
void buildRows() {
    gRows.clear();
    for (const Category& c : kCategories) {
        gRows.push_back({0, c.kind});
        if (c.kind == MusicKind::Main)
            for (size_t j = 0; j < gGameSongs.size(); ++j) gRows.push_back({1, int(j)});
    }
    gRows.push_back({2, 0});
    gCursor = clampRow(gCursor);
}

// SDL answers a cancel with an empty list and a failure with none.
void dialogDone(void*, const char* const* filelist, int) {
    if (!filelist) SDL_Log("jukebox: the file dialog failed: %s", SDL_GetError());
    std::lock_guard<std::mutex> lock(gDialogMutex);
    // The strings belong to SDL and last only for the callback, so they are copied.
    gDialogFiles.clear();
    if (filelist)
        for (const char* const* p = filelist; *p; ++p) gDialogFiles.emplace_back(*p);
    gDialogFailed = !filelist;
    gDialogDone = true;
}

void choose(const Row& row) {
    {
        // The row is stored by value because the answer comes in a later frame. The lock ends
        // before the opener runs: a callback made from inside the opener would otherwise block on
        // the same mutex. A second request while a dialog is open is dropped.
        std::lock_guard<std::mutex> lock(gDialogMutex);
        if (gDialogOpen) return;
        gDialogOpen = true;
        gDialogDone = false;
        gDialogRow = row;
    }
    // Only the main music's row allows several files, as its answer is appended to the song list.
    gOpener(dialogDone, nullptr, SDL_GetKeyboardFocus(), row.kind == 2 ? kList : kMusic, 2, nullptr,
            isMainMusic(row));
}

void importPlaylist(const std::string& chosen) {
    std::string text;
    if (!FileBytes::readText(chosen, text)) {
        // The player's playlist.m3u stays as it was.
        say("THE PLAYLIST COULD NOT BE READ");
        return;
    }
    std::string copy = Playlist::importM3u(text, Playlist::folderOf(chosen));
    if (!AtomicFile::write(playlistFile(), copy.data(), copy.size())) {
        say("THE PLAYLIST COULD NOT BE READ");
        return;
    }
    // Reloaded after the write so that the music code sees the new copy without a restart.
    Music::LoadPlaylist();
    say("PLAYLIST COPIED. PRESS M ON THE MENU UNTIL MUSIC MODE SAYS PLAYLIST");
}

// Needs at least one file; update does not call it for a cancel. The playlist returns before
// gChanged is set, because it is a file of its own and not part of the player's list.
void takeAnswer(const Row& row, const std::vector<std::string>& files) {
    PlayMenuClick();
    if (row.kind == 2) {
        importPlaylist(files[0]);
        return;
    }
    gChanged = true;
    if (row.kind == 1) {
        if (row.value >= 0 && size_t(row.value) < gGameSongs.size())
            gGameSongs[size_t(row.value)] = files[0];
    } else if (isMainMusic(row)) {
        // Songs are added behind the existing ones, and files beyond kMaxGameSongs are dropped.
        for (const std::string& f : files)
            if (gGameSongs.size() < Playlist::kMaxGameSongs) gGameSongs.push_back(f);
    } else if (row.value >= 0 && row.value < Music::kKinds) {
        gSongs[row.value] = files[0];
    }
    buildRows();
}

void writeList() {
    Playlist::PlayerList list;
    for (int k = 0; k < Music::kKinds; ++k)
        if (k != MusicKind::Main) list.songs[k] = gSongs[k];
    list.gameSongs = gGameSongs;
    std::string text = Playlist::writePlayerList(list);
    // With nothing chosen the file is removed instead of being left empty.
    if (text.empty()) {
        SDL_RemovePath(gPath.c_str());
    } else {
        SDL_CreateDirectory(Playlist::folderOf(gPath).c_str());
        // Through a temporary file: a crash or a full disk never leaves half a list.
        AtomicFile::write(gPath, text.data(), text.size());
    }
    Platform::syncStorage();
}

void leave() {
    PlayMenuClick();
    // Written before LoadPlayerList, so that the reload picks up the edits.
    if (gChanged) writeList();
    Music::LoadPlayerList();
    // A copy, so the argument stays valid even if the call changes currentSong. Starting the track
    // again also replaces a song that was being listened to.
    std::string situation = Music::currentSong;
    PlayMusicTrack(situation.c_str());
    Game::phase = Game::Phase::Title;
    Game::blockInput(500);
    Platform::markHeldKeysUsed();
}

// The row may be a reference into gRows, which buildRows clears, so it must not be read after that
// call.
void deleteRow(const Row& row) {
    if (row.kind == 2) {
        if (!hasPlaylistFile()) return;
        SDL_RemovePath(playlistFile().c_str());
        Music::LoadPlaylist();
        // Without its file the playlist mode would have nothing to play, so the setting goes back
        // to the module mode.
        if (Music::musicMode() == Music::kModePlaylist)
            Settings::byteAt(Settings::musicMode)[0] = uint8_t(Music::kModeModule);
        PlayMenuClick();
        return;
    }
    gChanged = true;
    PlayMenuClick();
    if (row.kind == 1) {
        // Later songs move up: deleting SONG 2 of three turns SONG 3 into SONG 2.
        if (row.value >= 0 && size_t(row.value) < gGameSongs.size())
            gGameSongs.erase(gGameSongs.begin() + row.value);
    } else if (isMainMusic(row)) {
        gGameSongs.clear();
    } else if (row.value >= 0 && row.value < Music::kKinds) {
        gSongs[row.value].clear();
    }
    buildRows();
}

void listen(const Row& row) {
    std::string song = songOf(row);
    if (song.empty()) {
        say(row.kind == 2 ? "PRESS M ON THE MENU TO HEAR THE PLAYLIST"
                          : "THIS PLAYS THE STANDARD SONG");
    } else if (Music::mixer().playFile(song)) {
        int volume = Settings::getInt(Settings::musicVolume);
        // Applied once the file plays. The stored volume is limited to 0 to 255 and scaled to 0 to
        // 1, so 51 gives 0.2.
        Music::mixer().setMusicVolume(float(volume < 0 ? 0 : volume > 255 ? 255 : volume) / 255.0f);
    } else {
        say("THIS SONG COULD NOT BE PLAYED");
    }
}

void drawText(int row, const std::string& label, const std::string& value, bool selected) {
    int y = kFirstRowY + kRowHeight * (row - gScroll);
    if (selected) Platform::drawRect(40, float(y - 3), 760, float(y + 11), 0.1f, 0.15f, 0.4f, 0.8f);
    DrawTextSmall(label.c_str(), 48, y, selected ? 1 : 3);
    DrawTextSmall(value.c_str(), 240, y, selected ? 1 : 4);
    FlushBlitLayer();
}

void drawPage() {
    Platform::drawRect(0, 0, 800, 600, 0, 0, 0, 1);
    DrawTitleBackground();
    DrawStars();
    DrawTextMedium("KORVANTH JUKEBOX", Text::kCentre, 22, 2);
    DrawTextSmall(gTitle.c_str(), Text::kCentre, 52, 3);
    FlushBlitLayer();

    // Scrolls just far enough to show the cursor: from scroll 0, cursor 30 gives 30 - 26 = 4, and
    // rows 4 to 30 are drawn. Apart from open, only this changes gScroll, so a click is matched
    // against the rows the player last saw.
    if (gCursor < gScroll) gScroll = gCursor;
    if (gCursor >= gScroll + kRowsShown) gScroll = gCursor - (kRowsShown - 1);
    for (int i = gScroll; i < gScroll + kRowsShown && i < int(gRows.size()); ++i)
        drawText(i, rowLabel(i), rowValue(i), i == gCursor);

    if (!gRows.empty()) {
        const Row& row = gRows[size_t(gCursor)];
        std::string path = songOf(row);
        if (row.kind == 2 && hasPlaylistFile()) path = playlistFile();
        if (!path.empty()) DrawTextSmall(shown(path, 92).c_str(), Text::kCentre, 506, 4);
    }
    if (now() < gMessageUntil) DrawTextSmall(gMessage.c_str(), Text::kCentre, 522, 1);
    StepHintBlink();
    if (hintBlink)
        DrawTextSmall("ENTER OR CLICK: CHOOSE   DEL: CLEAR   SPACE: LISTEN   ESC: BACK",
                      Text::kCentre, 570, 3);
    FlushBlitLayer();
}

// False while the page still runs; true when it was left this frame.
bool handleBack() {
    // Leaving takes three steps: the keys seen up, then down, then up again. Acting on the release
    // keeps the press that opened the page, or the one that ends it, from counting twice.
    bool held = gInput->keyDown(LegacyKey::Escape) || gInput->keyDown(LegacyKey::Backspace) ||
                Game::mouseRightDown;
    if (held) {
        if (gBackHeld) gBackPressed = true;
        return false;
    }
    gBackHeld = true;
    if (!gBackPressed) return false;
    gBackPressed = false;
    leave();
    return true;
}

void handleCursorKeys() {
    bool up = gInput->keyDown(LegacyKey::Up);
    bool down = gInput->keyDown(LegacyKey::Down);
    if (!up && !down) {
        gRepeatAt = 0;
        return;
    }
    if (gRepeatAt > now()) return;
    // The first step comes at once, the second after 300 ms and the rest every 80 ms while the key
    // is held. With both keys down, down wins.
    gRepeatAt = now() + (gRepeatAt == 0 ? 300 : 80);
    gCursor = clampRow(gCursor + (down ? 1 : -1));
}

void handleMouse() {
    bool isDown = gInput->mouseLeftDown();
    if (isDown && !gMouseWasDown && Game::mouseY >= 87 && Game::mouseY <= 499) {
        // Counts from 87 because a row's bar begins 3 pixels above its text: y = 120 gives (120 -
        // 87) / 15 = 2, the third row shown. The first click selects a row, and a click on the
        // selected one opens the dialog.
        int r = gScroll + (Game::mouseY - 87) / kRowHeight;
        if (r >= 0 && r < int(gRows.size())) {
            if (r == gCursor) choose(gRows[size_t(r)]);
            gCursor = r;
        }
    }
    gMouseWasDown = isDown;
}

void handleKeys() {
    bool enter = gInput->keyDown(LegacyKey::Return);
    bool del = gInput->keyDown(LegacyKey::Delete);
    bool space = gInput->keyDown(LegacyKey::Space);
    // Each key acts only on the frame it goes down. The rows are tested anew for each, since a
    // deletion rebuilds them.
    if (enter && !gEnterLatch && !gRows.empty()) choose(gRows[size_t(gCursor)]);
    if (del && !gDeleteLatch && !gRows.empty()) deleteRow(gRows[size_t(gCursor)]);
    if (space && !gSpaceLatch && !gRows.empty()) listen(gRows[size_t(gCursor)]);
    gEnterLatch = enter;
    gDeleteLatch = del;
    gSpaceLatch = space;
}

}  // namespace

// Works byte by byte, so a character of several UTF-8 bytes becomes several underscores.
std::string shown(const std::string& text, size_t max) {
    std::string out;
    for (char ch : text) {
        unsigned char c = (unsigned char)ch;
        if (c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
        if (c == '/' || c == '\\') c = '>';
        // The zero byte is excluded first because strchr would find the string's terminator.
        bool plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     (c != 0 && std::strchr(kAllowed, c));
        out += plain ? char(c) : '_';
    }
    if (out.size() > max) {
        // Keeps the end, where a path has its file name: 70 characters at max 62 become three dots
        // and the last 59. Below 3 the dots themselves are cut.
        size_t tail = max > 3 ? max - 3 : 0;
        out = "..." + out.substr(out.size() - tail);
        out.resize(max < 3 ? max : out.size());
    }
    return out;
}

void setDialogOpener(DialogOpener opener) { gOpener = opener ? opener : sdlOpener; }
// Only the pointer is kept, so the replacement must outlive its use; null restores the platform's
// input.
void setInput(const Input* replacement) { gInput = replacement ? replacement : &kPlatformInput; }

int rowCount() { return int(gRows.size()); }
int cursor() { return gCursor; }
std::string title() { return gTitle; }
std::string message() { return now() < gMessageUntil ? gMessage : std::string(); }

std::string rowLabel(int i) {
    if (i < 0 || i >= int(gRows.size())) return {};
    const Row& row = gRows[size_t(i)];
    if (row.kind == 1) return "  SONG " + std::to_string(row.value + 1);
    if (row.kind == 2) return "WINAMP PLAYLIST";
    return labelOf(row.value);
}

std::string rowValue(int i) {
    if (i < 0 || i >= int(gRows.size())) return {};
    const Row& row = gRows[size_t(i)];
    if (row.kind == 2) return hasPlaylistFile() ? "PLAYLIST.M3U" : "NONE";
    if (row.kind == 1) return shown(fileName(songOf(row)), 62);
    if (isMainMusic(row)) {
        size_t n = gGameSongs.size();
        if (n == 0) return "STANDARD";
        return std::to_string(n) + (n == 1 ? " SONG" : " SONGS");
    }
    std::string song = songOf(row);
    return song.empty() ? "STANDARD" : shown(fileName(song), 62);
}

void open() {
    Platform::markHeldKeysUsed();
    gPath = Music::PlayerListPath();
    if (gPath.find("/profiles/") != std::string::npos) {
        const char* name = Profiles::nameOf(ProfileSlot::current);
        gTitle = "PLAYLIST OF " + shown(name ? name : "", 30);
    } else {
        gTitle = "PLAYLIST WITHOUT A PROFILE";
    }
    Playlist::PlayerList list;
    std::string text;
    // An unreadable or absent file leaves the list empty, and the page then shows standard songs.
    if (FileBytes::readText(gPath, text)) list = Playlist::readPlayerList(text, true);
    for (int k = 0; k < Music::kKinds; ++k)
        gSongs[k] = k == MusicKind::Main ? std::string() : list.songs[k];
    gGameSongs = std::move(list.gameSongs);

    gChanged = false;
    gScroll = 0;
    gCursor = 0;
    buildRows();
    // Taken as already down, so the click that opened the page does not select a row.
    gMouseWasDown = true;
    gBackHeld = gBackPressed = false;
    gSpaceLatch = gDeleteLatch = gEnterLatch = false;
    gMessageUntil = 0;
    Game::phase = Game::Phase::Jukebox;
    Game::screen = drawPage;
    // The result is dropped on purpose: wheel movement from before the page must not move the
    // cursor.
    gInput->takeWheel();
}

bool update() {
    Game::screen = drawPage;

    bool answered = false, failed = false;
    Row row;
    std::vector<std::string> files;
    {
        // The answer is moved out under the lock and applied after it, so takeAnswer does its file
        // work without holding up the callback.
        std::lock_guard<std::mutex> lock(gDialogMutex);
        if (gDialogOpen && gDialogDone) {
            gDialogOpen = gDialogDone = false;
            files = std::move(gDialogFiles);
            gDialogFiles.clear();
            row = gDialogRow;
            failed = gDialogFailed;
            answered = true;
        }
    }
    if (answered) {
        // The click or Enter that closed the dialog may still be down and must not open it again.
        gMouseWasDown = true;
        gEnterLatch = true;
        // A cancel gives no files and no failure, so nothing changes.
        if (!files.empty()) takeAnswer(row, files);
        if (failed) say("NO FILE DIALOG COULD BE OPENED ON THIS DESKTOP");
    }
    {
        std::lock_guard<std::mutex> lock(gDialogMutex);
        // While a dialog is open the page ignores input, so the rows cannot change under the
        // stored row and the page cannot be left.
        if (gDialogOpen) return true;
    }

    if (handleBack()) return true;
    handleCursorKeys();
    float wheel = gInput->takeWheel();
    if (int(wheel) != 0) gCursor = clampRow(gCursor - int(wheel));
    handleMouse();
    handleKeys();
    return true;
}

}  // namespace Jukebox
