/*
 * Reads the system clock as 100-ns ticks counted from 1601 and writes whole numbers with dots
 * between groups of three digits.
 */
#include "records/hiscore_numbers.h"

#include <SDL3/SDL.h>

#include <cstdio>

namespace Hiscore {

int64_t fileTimeNow() {
    SDL_Time ns = 0;
    SDL_GetCurrentTime(&ns);
    // SDL counts nanoseconds from 1970, so the added constant moves the ticks to the 1601 epoch.
    return (int64_t)(ns / 100) + 116444736000000000LL;
}

void formatThousands(long long value, char* out, size_t size) {
    if (!out || size == 0) return;
    char digits[24];
    // Negating in unsigned arithmetic keeps INT64_MIN from overflowing.
    unsigned long long v = value < 0 ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    int n = std::snprintf(digits, sizeof digits, "%llu", v);
    // A buffer too small for the whole text gets its start, never more.
    size_t at = 0;
    auto put = [&](char c) {
        if (at + 1 < size) out[at++] = c;
    };
    if (value < 0) put('-');
    for (int i = 0; i < n; ++i) {
        // For 1234567, n is 7, so dots precede digits 1 and 4: 1.234.567.
        if (i > 0 && (n - i) % 3 == 0) put('.');
        put(digits[i]);
    }
    out[at] = 0;
}

}  // namespace Hiscore
