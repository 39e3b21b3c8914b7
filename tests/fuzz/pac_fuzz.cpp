// The pack directory reader (both formats) and the entry reader on any bytes.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>

#include "resources/pac.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
    SDL_IOStream* io = SDL_IOFromConstMem(data, size);
    if (!io) return 0;
    Pac pac;
    pac.loadStream(io, "fuzz.pac");
    int read = 0;
    for (const auto& [name, entry] : pac.entries) {
        if (++read > 64) break;
        Pac::readEntry(io, entry);
    }
    SDL_CloseIO(io);
    return 0;
}
