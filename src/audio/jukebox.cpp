/*
 * A jukebox that does nothing: update() returns true and shown() returns its text unchanged.
 */
#include "audio/jukebox.h"

namespace Jukebox {
void open() {}
bool update() { return true; }
void setDialogOpener(DialogOpener) {}
std::string shown(const std::string& text, size_t) { return text; }
}  // namespace Jukebox
