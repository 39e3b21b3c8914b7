#pragma once
// Bytes from the operating system's random device, for secrets (password
// salts, request nonces). The game's own generator is for play only: its
// sequence is replayed by the duel and seeded from the clock.
#include <cstddef>

namespace SystemRandom {

// False (and one log line) when the device gave fewer than `size` bytes.
bool fill(void* out, size_t size);

}  // namespace SystemRandom
