#include "resources/atomic_file.h"

#include "platform/file_replace.h"

#include <SDL3/SDL.h>

namespace AtomicFile {

BeforeRenameHook beforeRename = nullptr;

namespace {

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

}  // namespace

bool write(const std::string& path, const void* data, size_t size) {
    std::string tmp = path + ".tmp";
    SDL_IOStream* io = SDL_IOFromFile(tmp.c_str(), "wb");
    bool ok = io != nullptr;
    if (ok) {
        ok = SDL_WriteIO(io, data, size) == size;
        ok = SDL_CloseIO(io) && ok;  // the close flushes: a full disk shows here
    }
    // A rename without it can survive a power cut as an empty file.
    ok = ok && FileReplace::flushFile(tmp);
    if (ok && beforeRename && !beforeRename(tmp)) {
        SDL_SetError("the write was stopped before the rename");
        ok = false;
    }
    ok = ok && FileReplace::replace(tmp, path);
    if (!ok) {
        SDL_Log("ERROR: Could not write %s: %s", path.c_str(), SDL_GetError());
        SDL_RemovePath(tmp.c_str());
        return false;
    }
    // The new name is on the disk only once its folder is; the data already
    // is, so a failure here is not worth failing the save for.
    FileReplace::flushFolder(folderOf(path));
    return true;
}

bool keepAside(const std::string& path, const void* data, size_t size, const char* why) {
    const std::string copy = path + ".bad";
    if (!write(copy, data, size)) return false;
    SDL_Log("%s: %s; kept as %s", path.c_str(), why, copy.c_str());
    return true;
}

}  // namespace AtomicFile
