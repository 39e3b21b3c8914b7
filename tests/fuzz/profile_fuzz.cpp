// The profile reader on any bytes. The first byte picks the path:
//  - even: the rest is a whole file, as the game reads it;
//  - odd: the rest is laid into a block from a chosen offset on (a u32, its
//    top bit choosing version 6 or 7), compressed as a file holds it, which
//    reaches the upgrade, the range clamps and the password fields.
// Each run reads one image, as a load does one file, all in memory: the
// store keeps what it reads and writes no file (no slot is in use).
#include <SDL3/SDL.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "records/profiles.h"

namespace {

void readBack() {
    Profiles::count = 0;  // nothing in use: a read never writes a file
    Profiles::nameOf(0);
    Profiles::idOf(0);
    Profiles::isEasy(0);
    if (Profiles::hasPassword(0)) Profiles::checkPassword(0, "fuzz");
    Profiles::open(0);
    Profiles::close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept between runs: the block the input is laid into (zero but for the
    // laid bytes and the version, which are put back after each run) and the
    // buffer it is compressed into.
    static std::vector<uint8_t> block = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        // Bytes that give no profile become a new one, whatever they were:
        // its id is not what is being read, and the id's search would cost
        // most of each run.
        Profiles::newId = [] { return int64_t(1); };
        Profiles::passwordIterations = 1;
        return std::vector<uint8_t>(Profiles::kSize, 0);
    }();
    static std::vector<uint8_t> packed(compressBound(uLong(Profiles::kSize)));
    if (size == 0) return 0;
    Profiles::reset();
    if ((data[0] & 1) == 0) {
        Profiles::adopt(0, std::vector<uint8_t>(data + 1, data + size));
        readBack();
        Profiles::reset();
        return 0;
    }
    if (size < 5) return 0;
    uint32_t at;
    std::memcpy(&at, data + 1, 4);
    const size_t versionAt = Profiles::Block::version - Profiles::kBase;
    const int32_t version = (at & 0x80000000u) ? 6 : 7;
    std::memcpy(block.data() + versionAt, &version, 4);
    const size_t offset = at % block.size();
    const size_t n = std::min(size - 5, block.size() - offset);
    std::memcpy(block.data() + offset, data + 5, n);
    // The reader takes any level; the fastest costs the run least.
    uLongf packedSize = uLongf(packed.size());
    const bool ok = compress2(packed.data(), &packedSize, block.data(), uLong(block.size()),
                              Z_BEST_SPEED) == Z_OK;
    std::memset(block.data() + offset, 0, n);
    std::memset(block.data() + versionAt, 0, 4);
    if (!ok) return 0;
    Profiles::adopt(
        0, std::vector<uint8_t>(packed.begin(), packed.begin() + std::ptrdiff_t(packedSize)));
    readBack();
    Profiles::reset();
    return 0;
}
