// The settings file reader and the range check on any bytes.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reset logs a line per field: thousands of runs a second would
    // bury the fuzzer's own report.
    static const bool quiet = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        return true;
    }();
    (void)quiet;
    Settings::setDefaults();
    bool taken = Settings::loadBytes(data, size);
    if (taken != (size == size_t(Settings::kSize))) std::abort();
    if (!taken) {
        // Any contents reach the range check: pad or cut the input to a block.
        std::vector<uint8_t> block(Settings::kSize, 0);
        std::memcpy(block.data(), data, size < block.size() ? size : block.size());
        Settings::loadBytes(block.data(), block.size());
    }
    Settings::Ranges r = Settings::checkRanges();
    if (r.allInRange() &&
        (Settings::getInt(Settings::difficulty) > 3 || Settings::getInt(Settings::difficulty) < 0))
        std::abort();
    // After the reset every field is in range, and a second pass finds nothing.
    int reset = Settings::resetOutOfRange(Settings::raw(), "fuzz");
    if (!r.allInRange() && reset == 0) std::abort();
    if (!Settings::checkRanges().allInRange()) std::abort();
    if (Settings::resetOutOfRange(Settings::raw(), "fuzz") != 0) std::abort();
    return 0;
}
