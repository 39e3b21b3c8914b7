#pragma once
// The jukebox page (game phase 65): the player picks their own music files
// for each situation and the list of game songs, listens to them, and copies
// a playlist of their own into the game's playlist.m3u.
#include <cstdint>
#include <string>

#include <SDL3/SDL_dialog.h>

namespace Jukebox {

void open();
bool update();  // one frame of input; always true

// The open-file dialog, replaceable because it cannot appear without a
// desktop; a replacement answers through the callback as SDL does, on any
// thread, at once or later.
using DialogOpener = void (*)(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window,
                              const SDL_DialogFileFilter* filters, int nfilters,
                              const char* defaultLocation, bool allowMany);
void setDialogOpener(DialogOpener opener);  // nullptr restores SDL's

// The input the page reads, replaceable for tests; the defaults are the
// platform's queries.
struct Input {
    bool (*keyDown)(int legacyKey);
    bool (*mouseLeftDown)();
    float (*takeWheel)();
};
void setInput(const Input* replacement);  // nullptr restores the platform's

// The text as the page's font can show it, at most max characters.
std::string shown(const std::string& text, size_t max);

// What the page shows: its rows (label and value column) and the cursor.
int rowCount();
int cursor();
std::string rowLabel(int row);
std::string rowValue(int row);
std::string title();
std::string message();  // the message line as shown now, empty while none shows

}  // namespace Jukebox
