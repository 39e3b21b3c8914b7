#include "resources/atomic_file.h"

#include <SDL3/SDL.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace AtomicFile {

BeforeRenameHook beforeRename = nullptr;

namespace {

// Forces what was written to `path` (a file or, on POSIX, a folder) onto the
// disk. A rename without it can survive a power cut as an empty file.
bool syncPath(const std::string& path, bool folder) {
#ifdef _WIN32
    if (folder) return true;   // NTFS journals the rename itself
    int fd = _open(path.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0) return false;
    bool ok = _commit(fd) == 0;
    _close(fd);
    return ok;
#else
    int fd = open(path.c_str(), folder ? O_RDONLY | O_DIRECTORY : O_WRONLY);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
#endif
}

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
        ok = SDL_CloseIO(io) && ok;   // the close flushes: a full disk shows here
    }
    if (ok && !syncPath(tmp, false)) {
        SDL_SetError("could not flush %s to the disk", tmp.c_str());
        ok = false;
    }
    if (ok && beforeRename && !beforeRename(tmp)) {
        SDL_SetError("the write was stopped before the rename");
        ok = false;
    }
    ok = ok && SDL_RenamePath(tmp.c_str(), path.c_str());
    if (!ok) {
        SDL_Log("ERROR: Could not write %s: %s", path.c_str(), SDL_GetError());
        SDL_RemovePath(tmp.c_str());
        return false;
    }
    // The new name is on the disk only once its folder is; the data already
    // is, so a failure here is not worth failing the save for.
    syncPath(folderOf(path), true);
    return true;
}

bool keepAside(const std::string& path, const void* data, size_t size, const char* why) {
    const std::string copy = path + ".bad";
    if (!write(copy, data, size)) return false;
    SDL_Log("%s: %s; kept as %s", path.c_str(), why, copy.c_str());
    return true;
}

}  // namespace AtomicFile
