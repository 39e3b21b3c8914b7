// Replacing a file on Windows: FlushFileBuffers of the file, and MoveFileEx
// with replace and write-through, which returns only once the rename is on
// the disk. NTFS journals the folder's entries itself.
#include "platform/file_replace.h"
#include "platform/utf16.h"

#include <SDL3/SDL.h>

#include <windows.h>

namespace FileReplace {

namespace {
// Tries of a rename the system refused while the file is held: about half a
// second in all.
constexpr int kAttempts = 10;
constexpr Uint32 kRetryMs = 50;
}  // namespace

bool flushFile(const std::string& path) {
    HANDLE file =
        CreateFileW(Utf16::of(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok)
        SDL_SetError("could not flush %s to the disk (error %lu)", path.c_str(), GetLastError());
    return ok;
}

void flushFolder(const std::string&) {}

bool replace(const std::string& from, const std::string& to) {
    const std::wstring a = Utf16::of(from), b = Utf16::of(to);
    if (a.empty() || b.empty()) {
        SDL_SetError("could not rename %s (its name is no UTF-8)", from.c_str());
        return false;
    }
    // A scanner, a sync tool or an editor holding the old file for a moment
    // refuses the rename; it usually lets go within a few tries.
    DWORD error = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) SDL_Delay(kRetryMs);
        if (MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    }
    SDL_SetError("could not rename %s (error %lu)", from.c_str(), error);
    return false;
}

}  // namespace FileReplace
