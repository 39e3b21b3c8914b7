// Replacing a file on Linux: fsync of the file and of its folder, and
// rename(2), which replaces the target in one step.
#include "platform/file_replace.h"

#include <SDL3/SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace FileReplace {

namespace {
bool syncPath(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}
}  // namespace

bool flushFile(const std::string& path) {
    if (syncPath(path, O_WRONLY)) return true;
    SDL_SetError("could not flush %s to the disk", path.c_str());
    return false;
}

void flushFolder(const std::string& folder) { syncPath(folder, O_RDONLY | O_DIRECTORY); }

bool replace(const std::string& from, const std::string& to) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    SDL_SetError("could not rename %s: %s", from.c_str(), std::strerror(errno));
    return false;
}

}  // namespace FileReplace
