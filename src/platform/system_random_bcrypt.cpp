// The system's random device on Windows: the preferred generator of the
// cryptography services (BCryptGenRandom), which needs no algorithm handle.
#include "platform/system_random.h"

#include <SDL3/SDL_log.h>

#include <windows.h>
#include <bcrypt.h>

#include <cstdint>

namespace SystemRandom {

bool fill(void* out, size_t size) {
    auto* p = static_cast<uint8_t*>(out);
    while (size > 0) {
        const ULONG piece = size > 0x10000 ? 0x10000 : ULONG(size);
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, p, piece, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            break;
        p += piece;
        size -= piece;
    }
    if (size == 0) return true;
    SDL_Log("ERROR: the system's random device gave no bytes");
    return false;
}

}  // namespace SystemRandom
