// The hall-of-fame reader on any bytes: as a compressed file or duel copy,
// and as a decompressed block whose bytes from a chosen offset on are the
// input. Whatever it accepts must write back the bytes it read.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/hiscore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The block the input is laid over, all zero but its magic, and the
    // block written back: both kept between runs, so that a run costs what
    // the reader and writer do and not a fresh block's worth of memory.
    static std::vector<uint8_t> raw = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        std::vector<uint8_t> block(Hiscore::BlockAt::size, 0);
        std::memcpy(block.data(), Hiscore::kMagic, 4);
        return block;
    }();
    static std::vector<uint8_t> back;
    Hiscore::unpack(data, size);

    if (size < 4) return 0;
    uint32_t at;
    std::memcpy(&at, data, 4);
    const size_t offset = at % raw.size();
    const size_t n = std::min(size - 4, raw.size() - offset);
    std::memcpy(raw.data() + offset, data + 4, n);
    if (Hiscore::decode(raw.data(), raw.size())) {
        Hiscore::encode(back);
        raw[Hiscore::BlockAt::clearedByte] = 0;  // the one byte a write clears
        std::memcpy(raw.data(), Hiscore::kMagic, 4);
        if (back != raw) std::abort();
    }
    std::memset(raw.data() + offset, 0, n);
    std::memcpy(raw.data(), Hiscore::kMagic, 4);
    raw[Hiscore::BlockAt::clearedByte] = 0;
    return 0;
}
