// The picture decoder on any bytes: every picture of a pack (and of an
// edition or wave pack laid over it) goes through it.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        return true;
    }();
    (void)quiet;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const char* reason = nullptr;
    if (ImageDecode::rgba(data, size, rgba, w, h, &reason)) {
        // A decoded picture is whole: four bytes for every pixel it claims.
        if (w <= 0 || h <= 0 || rgba.size() != size_t(w) * size_t(h) * 4) std::abort();
    }
    return 0;
}
