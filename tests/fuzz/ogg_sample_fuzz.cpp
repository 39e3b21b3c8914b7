// The Ogg Vorbis sample decoder on any bytes, at the file's own rate and
// converted to the mixer's rate, as samples and voices are loaded.
#include <SDL3/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/mix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        return true;
    }();
    (void)quiet;
    // The length's parity picks the rate, so both paths see every kind of input.
    const bool to44100 = size % 2 == 1;
    std::vector<float> out;
    int rate = 0;
    if (!Audio::decodeFile("sample.ogg", data, size, to44100, out, rate)) return 0;
    // Decoded samples are stereo frames at a real rate.
    if (rate <= 0 || out.size() % 2 != 0) std::abort();
    if (to44100 && rate != 44100) std::abort();
    // A damaged packet may sound wrong, but nothing it gives may poison the mix.
    for (const float x : out)
        if (!std::isfinite(x)) std::abort();
    return 0;
}
