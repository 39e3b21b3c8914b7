#pragma once
// SHA-256 and HMAC-SHA256 of the game's own, and PBKDF2 over them for the
// profile passwords. No state: safe on any thread.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Sha256 {

inline constexpr size_t kDigestSize = 32;
inline constexpr size_t kBlockSize = 64;

void digest(const void* data, size_t size, unsigned char out[32]);

// HMAC-SHA256 of message under key, into out.
void hmac(const void* key, size_t keySize, const void* message, size_t messageSize,
          unsigned char out[32]);

// The same as 64 lower-case hexadecimal characters, high nibble first.
std::string hmacHex(const std::string& key, const std::string& message);

// PBKDF2-HMAC-SHA256 with `iterations` rounds (at least 1), `outSize` bytes.
void pbkdf2(const void* password, size_t passwordSize, const void* salt, size_t saltSize,
            uint32_t iterations, unsigned char* out, size_t outSize);

}  // namespace Sha256
