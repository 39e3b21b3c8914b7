/*
 * Loads whole files into a caller's vector or string, clearing it first so that a failure leaves
 * it empty. Both ways in ask the mayOpen hook before SDL; the bounded one reads in pieces into its
 * own buffer and hands over the text only on success.
 */
#include "resources/file_bytes.h"

#include <SDL3/SDL.h>

namespace FileBytes {

OpenCheck mayOpen = nullptr;

namespace {
bool refused(const std::string& path) {
    if (!mayOpen || mayOpen(path)) return false;
    SDL_SetError("Permission denied: %s", path.c_str());
    return true;
}

template <typename Bytes>
bool readInto(const std::string& path, Bytes& out) {
    out.clear();
    if (refused(path)) return false;
    size_t size = 0;
    void* data = SDL_LoadFile(path.c_str(), &size);
    if (!data) return false;
    const auto* p = static_cast<const typename Bytes::value_type*>(data);
    out.assign(p, p + size);
    SDL_free(data);
    return true;
}
}  // namespace

bool read(const std::string& path, std::vector<uint8_t>& out) { return readInto(path, out); }
bool readText(const std::string& path, std::string& out) { return readInto(path, out); }

bool readText(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    if (refused(path)) return false;
    SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "rb");
    if (!io) return false;
    // One byte past the bound tells an oversized file from a full one.
    std::string bytes(maxBytes + 1, '\0');
    size_t got = 0;
    // One read may return less than asked; 0 means the end or an error, which the status below
    // tells apart.
    while (got < bytes.size()) {
        size_t n = SDL_ReadIO(io, &bytes[got], bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    // With maxBytes 100, 100 bytes pass and a 101st refuses the file.
    const bool ok = SDL_GetIOStatus(io) != SDL_IO_STATUS_ERROR && got <= maxBytes;
    SDL_CloseIO(io);
    if (ok) out.assign(bytes, 0, got);
    return ok;
}

}  // namespace FileBytes
