#pragma once
// The jukebox page (game phase 65): the player picks their own music files
// for each situation and the list of game songs, listens to them, and copies
// a playlist of their own into the game's playlist.m3u.
#include <string>

#include <SDL3/SDL_dialog.h>

namespace Jukebox {

void open();
bool update();           // one frame of input; always true

// The open-file dialog, replaceable because it cannot appear without a
// desktop; the replacement answers through the callback like SDL does.
using DialogOpener = void (*)(SDL_DialogFileCallback callback, void* userdata, SDL_Window* window,
                              const SDL_DialogFileFilter* filters, int nfilters,
                              const char* defaultLocation, bool allowMany);
void setDialogOpener(DialogOpener opener);   // nullptr restores SDL's

// The text as the page's font can show it, at most max characters.
std::string shown(const std::string& text, size_t max);

}  // namespace Jukebox
