#include "resources/file_bytes.h"

#include <SDL3/SDL.h>

namespace FileBytes {

namespace {
template <typename Bytes>
bool readInto(const std::string& path, Bytes& out) {
    out.clear();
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

}  // namespace FileBytes
