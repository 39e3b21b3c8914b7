// The system's random device on Linux: the kernel's getrandom.
#include "platform/system_random.h"

#include <SDL3/SDL_log.h>

#include <cerrno>
#include <cstdint>
#include <sys/random.h>

namespace SystemRandom {

bool fill(void* out, size_t size) {
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        ssize_t got = getrandom(p, size, 0);
        // A signal can interrupt the call before it gives a byte; p and size still stand, so the
        // same request is repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // getrandom may give fewer bytes than asked for.
        p += got;
        size -= size_t(got);
    }
    if (size == 0) return true;
    SDL_Log("ERROR: the system's random device gave no bytes");
    return false;
}

}  // namespace SystemRandom
