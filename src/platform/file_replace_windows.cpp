// Replacing a file on Windows: FlushFileBuffers of the file, and MoveFileEx
// with replace and write-through, which returns only once the rename is on
// the disk. NTFS journals the folder's entries itself.
#include "platform/file_replace.h"

#include <SDL3/SDL.h>

#include <windows.h>

namespace FileReplace {

namespace {
// UTF-8 to the system's UTF-16; empty when the text is not valid UTF-8.
std::wstring wide(const std::string& text) {
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, out.data(), n);
    out.resize(size_t(n - 1));
    return out;
}
}  // namespace

bool flushFile(const std::string& path) {
    HANDLE file = CreateFileW(wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!ok)
        SDL_SetError("could not flush %s to the disk (error %lu)", path.c_str(), GetLastError());
    return ok;
}

void flushFolder(const std::string&) {}

bool replace(const std::string& from, const std::string& to) {
    const std::wstring a = wide(from), b = wide(to);
    if (!a.empty() && !b.empty() &&
        MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    SDL_SetError("could not rename %s (error %lu)", from.c_str(), GetLastError());
    return false;
}

}  // namespace FileReplace
