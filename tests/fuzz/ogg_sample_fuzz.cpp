// The Ogg Vorbis sample decoder on any bytes, at the file's own rate and
// converted to the mixer's rate, as samples and voices are loaded.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/mix.h"

// On a forged length stb_vorbis asks malloc for more than exists and takes
// the null it gets as a refusal (as the C library gives it), and a set-up
// that fails after a sparse codebook leaves that codebook's few hundred
// bytes behind. Neither is a fault of ours for the run to stop on.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:start_decoder\n"; }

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
    return 0;
}
