// The saved-game reader on any bytes. The first byte picks the path:
//  - even: the input is a whole save file (the zlib stream and its length);
//  - odd: the rest is a list of patches, each a u32 offset, a u16 length and
//    that many bytes, laid over a snapshot that is all zero but its magic and
//    end marker. A real save becomes a short list (its snapshot is mostly
//    zero), so the seeds made from real saves start the fuzzer on real
//    players, enemies and levels, and each mutation changes a value the
//    range checks and the restore look at.
// Each run reads one whole snapshot, as a load does; a whole file is never
// inflated beyond one snapshot.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "flow/saved_game.h"

namespace {

struct Span {
    size_t at, n;
};

// Lays the patches over the image and lists where, so that only those bytes
// need putting back afterwards (copying the whole snapshot each run costs
// more than the patches).
void layPatches(const uint8_t* data, size_t size, std::vector<uint8_t>& image,
                std::vector<Span>& laid) {
    size_t at = 0;
    while (size - at >= 6) {
        uint32_t offset;
        uint16_t length;
        std::memcpy(&offset, data + at, 4);
        std::memcpy(&length, data + at + 4, 2);
        at += 6;
        const size_t to = offset % image.size();
        const size_t n = std::min({size_t(length), size - at, image.size() - to});
        std::memcpy(image.data() + to, data + at, n);
        laid.push_back({to, n});
        at += n;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What a patch list is laid over, and what its bytes go back to after
    // each run: a snapshot all zero but its magic and end marker, which a
    // load accepts. The seeds from real saves are written against the same
    // (tests/app/saved_game_seeds_test.cpp).
    static const std::vector<uint8_t> empty = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        std::vector<uint8_t> image(SaveGame::kSnapshotSize, 0);
        const int64_t magic = 0x594453;
        std::memcpy(image.data(), &magic, 8);
        std::memcpy(image.data() + SaveGame::kEndMarkerAt, &SaveGame::kEndMarker, 4);
        return image;
    }();
    static std::vector<uint8_t> image = empty;
    if (size == 0) return 0;
    if ((data[0] & 1) == 0) {
        // Kept between runs: unpack trades buffers with it instead of
        // allocating a snapshot's worth each time.
        static std::vector<uint8_t> unpacked;
        if (SaveGame::unpack(data + 1, size - 1, unpacked)) SaveGame::restore(unpacked);
        return 0;
    }
    static std::vector<Span> laid;
    laid.clear();
    layPatches(data + 1, size - 1, image, laid);
    SaveGame::restore(image);
    for (const Span& s : laid) std::memcpy(image.data() + s.at, empty.data() + s.at, s.n);
    return 0;
}
