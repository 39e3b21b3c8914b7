// The profile reader on any bytes: as a whole file, and as a block whose
// bytes from a chosen offset on are the input, compressed as the game
// compresses it, which reaches the upgrade, the range clamps and the
// password fields.
#include <SDL3/SDL.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "records/profiles.h"

namespace {

void readBack() {
    Profiles::count = 0;   // nothing in use: a read never writes a file
    Profiles::nameOf(0);
    Profiles::idOf(0);
    Profiles::isEasy(0);
    if (Profiles::hasPassword(0)) Profiles::checkPassword(0, "fuzz");
    Profiles::open(0);
    Profiles::close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        return true;
    }();
    (void)quiet;
    Profiles::reset();
    Profiles::passwordIterations = 1;
    Profiles::adopt(0, std::vector<uint8_t>(data, data + size));
    readBack();

    if (size < 4) return 0;
    uint32_t at;
    std::memcpy(&at, data, 4);
    std::vector<uint8_t> block(Profiles::kSize, 0);
    const int32_t version = (at & 0x80000000u) ? 6 : 7;
    std::memcpy(block.data() + (Profiles::Block::version - Profiles::kBase), &version, 4);
    const size_t offset = at % block.size();
    const size_t n = std::min(size - 4, block.size() - offset);
    std::memcpy(block.data() + offset, data + 4, n);
    uLongf packedSize = compressBound(uLong(block.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, block.data(), uLong(block.size()), 8) != Z_OK) return 0;
    packed.resize(packedSize);
    Profiles::reset();
    Profiles::adopt(0, packed);
    readBack();
    Profiles::reset();
    return 0;
}
