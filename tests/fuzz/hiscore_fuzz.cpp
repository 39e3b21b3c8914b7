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
    static const bool quiet = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        return true;
    }();
    (void)quiet;
    Hiscore::unpack(data, size);

    if (size < 4) return 0;
    uint32_t at;
    std::memcpy(&at, data, 4);
    std::vector<uint8_t> raw(Hiscore::BlockAt::size, 0);
    std::memcpy(raw.data(), Hiscore::kMagic, 4);
    const size_t offset = at % raw.size();
    const size_t n = std::min(size - 4, raw.size() - offset);
    std::memcpy(raw.data() + offset, data + 4, n);
    if (!Hiscore::decode(raw.data(), raw.size())) return 0;
    std::vector<uint8_t> back;
    Hiscore::encode(back);
    raw[Hiscore::BlockAt::clearedByte] = 0;   // the one byte a write clears
    std::memcpy(raw.data(), Hiscore::kMagic, 4);
    if (back != raw) std::abort();
    return 0;
}
