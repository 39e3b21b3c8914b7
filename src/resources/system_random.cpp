/*
 * Fills a buffer with random bytes from the operating system, using rand_s on Windows and
 * getrandom elsewhere. If the source fails it logs and returns false, and the buffer may be partly
 * written.
 */
#include "resources/system_random.h"

#include <SDL3/SDL_log.h>

#include <cstdint>
#include <cstdlib>

#ifdef _WIN32
#include <stdlib.h>
#else
#include <cerrno>
#include <sys/random.h>
#endif

namespace SystemRandom {

bool fill(void* out, size_t size) {
    auto* p = static_cast<uint8_t*>(out);
#ifdef _WIN32
    while (size > 0) {
        unsigned int word = 0;
        if (rand_s(&word) != 0) break;
        for (int i = 0; i < 4 && size > 0; ++i, --size) *p++ = uint8_t(word >> (8 * i));
    }
#else
    while (size > 0) {
        ssize_t got = getrandom(p, size, 0);
        // A signal interrupted the call before any byte arrived, so ask again.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        p += got;
        size -= size_t(got);
    }
#endif
    if (size == 0) return true;
    SDL_Log("ERROR: the system's random device gave no bytes");
    return false;
}

}  // namespace SystemRandom
