#include "resources/atomic_file.h"

#include <SDL3/SDL.h>

namespace AtomicFile {

bool write(const std::string& path, const void* data, size_t size) {
    std::string tmp = path + ".tmp";
    SDL_IOStream* io = SDL_IOFromFile(tmp.c_str(), "wb");
    bool ok = io != nullptr;
    if (ok) {
        ok = SDL_WriteIO(io, data, size) == size;
        ok = SDL_CloseIO(io) && ok;   // the close flushes: a full disk shows here
    }
    ok = ok && SDL_RenamePath(tmp.c_str(), path.c_str());
    if (!ok) {
        SDL_Log("ERROR: Could not write %s: %s", path.c_str(), SDL_GetError());
        SDL_RemovePath(tmp.c_str());
    }
    return ok;
}

}  // namespace AtomicFile
