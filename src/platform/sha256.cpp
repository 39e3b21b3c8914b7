/*
 * Computes SHA-256 digests and builds HMAC and PBKDF2 on them. Input passes through a State, which
 * cuts it into 64-byte blocks for compress and adds the padding and length at the end. A State is
 * fed any number of times and finished once; to reuse a common prefix it is copied first, as
 * pbkdf2 does with its keyed states. Nothing is shared between calls, and the output goes to
 * buffers the caller owns.
 */
#include "platform/sha256.h"

#include <cstring>
#include <vector>

namespace Sha256 {

namespace {

// Added in one per round; the standard fixes these values and their order, and any change gives
// different digests.
constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t kInitial[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined.
uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Reads big-endian on any host: bytes 01 02 03 04 give 0x01020304. The casts come first so that a
// high top byte isn't shifted into an int's sign bit.
uint32_t loadBe(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void compress(uint32_t h[8], const unsigned char* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) w[i] = loadBe(block + 4 * i);
    // Each later word mixes four earlier ones, so the array has to be filled in ascending order.
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // k is the eighth working variable, because h already names the state array.
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t t1 =
            k + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // Shifted from the last variable back, so each old value is read before it is overwritten;
        // t1 and t2 already hold what the new e and a need.
        k = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
    h[5] += f;
    h[6] += g;
    h[7] += k;
}

// A running hash: PBKDF2 keeps the states after the two HMAC pads and
// starts each round from them instead of hashing the pads again.
struct State {
    uint32_t h[8];
    unsigned char block[64];
    // Between calls this is 0 to 63, as a full block is compressed at once.
    size_t filled = 0;
    // Counts bytes, including a pad fed before the State was copied; finish needs the whole
    // length.
    uint64_t total = 0;

    State() { std::memcpy(h, kInitial, sizeof h); }

    // Whole blocks are hashed straight from the caller's memory and only the remainder is
    // buffered. With 10 bytes held, feeding 100 takes 54 to complete the block and keeps 46.
    void feed(const void* data, size_t n) {
        auto p = static_cast<const unsigned char*>(data);
        total += n;
        while (n > 0) {
            if (filled == 0 && n >= 64) {
                compress(h, p);
                p += 64;
                n -= 64;
                continue;
            }
            size_t take = n < 64 - filled ? n : 64 - filled;
            std::memcpy(block + filled, p, take);
            filled += take;
            p += take;
            n -= take;
            if (filled == 64) {
                compress(h, block);
                filled = 0;
            }
        }
    }

    // Uses the State up: padding changes h and block, so it can't be fed or finished again.
    void finish(unsigned char out[32]) {
        uint64_t bits = total * 8;
        block[filled++] = 0x80;
        // The length needs the last 8 bytes. A 55-byte message fills 56 with its marker and fits;
        // 56 bytes reach 57 and spill into a second block.
        if (filled > 56) {
            std::memset(block + filled, 0, 64 - filled);
            compress(h, block);
            filled = 0;
        }
        std::memset(block + filled, 0, 56 - filled);
        for (int i = 0; i < 8; ++i) block[56 + i] = uint8_t(bits >> (56 - 8 * i));
        compress(h, block);
        for (int i = 0; i < 8; ++i) {
            out[4 * i] = uint8_t(h[i] >> 24);
            out[4 * i + 1] = uint8_t(h[i] >> 16);
            out[4 * i + 2] = uint8_t(h[i] >> 8);
            out[4 * i + 3] = uint8_t(h[i]);
        }
    }
};

// A key over 64 bytes is replaced by its 32-byte digest, and a shorter one is followed by zeros.
// An empty key is never read, so it may be null.
void padKey(const void* key, size_t keySize, unsigned char pad[64]) {
    std::memset(pad, 0, 64);
    if (keySize > 64)
        digest(key, keySize, pad);
    else if (keySize)
        std::memcpy(pad, key, keySize);
}

}  // namespace

void digest(const void* data, size_t size, unsigned char out[32]) {
    State state;
    if (size) state.feed(data, size);
    state.finish(out);
}

void hmac(const void* key, size_t keySize, const void* message, size_t messageSize,
          unsigned char out[32]) {
    unsigned char pad[64];
    padKey(key, keySize, pad);
    // The message is copied whole behind the inner pad, so memory use grows with its size.
    std::vector<unsigned char> inner(64 + messageSize);
    for (int i = 0; i < 64; ++i) inner[i] = pad[i] ^ 0x36;
    if (messageSize) std::memcpy(inner.data() + 64, message, messageSize);
    unsigned char innerHash[32];
    digest(inner.data(), inner.size(), innerHash);
    // pad still holds the plain key, since the 0x36 version was written to inner.
    for (int i = 0; i < 64; ++i) pad[i] ^= 0x5c;
    State outer;
    outer.feed(pad, 64);
    outer.feed(innerHash, 32);
    outer.finish(out);
}

std::string hmacHex(const std::string& key, const std::string& message) {
    unsigned char mac[32];
    hmac(key.data(), key.size(), message.data(), message.size(), mac);
    static const char kHex[] = "0123456789abcdef";
    std::string hex(64, '0');
    for (int i = 0; i < 32; ++i) {
        // High half first: a byte of 0xa7 becomes "a7".
        hex[2 * i] = kHex[mac[i] >> 4];
        hex[2 * i + 1] = kHex[mac[i] & 15];
    }
    return hex;
}

void pbkdf2(const void* password, size_t passwordSize, const void* salt, size_t saltSize,
            uint32_t iterations, unsigned char* out, size_t outSize) {
    // Zero iterations count as one, since the first mac below runs regardless.
    if (iterations == 0) iterations = 1;
    unsigned char pad[64];
    padKey(password, passwordSize, pad);
    State inner, outer;
    for (int i = 0; i < 64; ++i) pad[i] ^= 0x36;
    inner.feed(pad, 64);
    // Removes the 0x36 and applies 0x5c in one step.
    for (int i = 0; i < 64; ++i) pad[i] ^= 0x36 ^ 0x5c;
    outer.feed(pad, 64);
    // Works on copies, so inner and outer stay as they were after their pads for the next call.
    auto mac = [&](const void* a, size_t an, const void* b, size_t bn, unsigned char result[32]) {
        State s = inner;
        s.feed(a, an);
        if (bn) s.feed(b, bn);
        unsigned char innerHash[32];
        s.finish(innerHash);
        State o = outer;
        o.feed(innerHash, 32);
        o.finish(result);
    };
    // Blocks are numbered from 1, and the number follows the salt in big-endian form. For 40
    // bytes, block 1 gives 32 and block 2 its first 8.
    for (uint32_t index = 1; outSize > 0; ++index) {
        unsigned char count[4] = {uint8_t(index >> 24), uint8_t(index >> 16), uint8_t(index >> 8),
                                  uint8_t(index)};
        unsigned char u[32], t[32];
        mac(salt, saltSize, count, 4, u);
        std::memcpy(t, u, 32);
        for (uint32_t round = 1; round < iterations; ++round) {
            // u can be input and output at once, because it is fully read before the result is
            // written.
            mac(u, 32, nullptr, 0, u);
            for (int i = 0; i < 32; ++i) t[i] ^= u[i];
        }
        size_t take = outSize < 32 ? outSize : 32;
        std::memcpy(out, t, take);
        out += take;
        outSize -= take;
    }
    std::memset(pad, 0, sizeof pad);
}

}  // namespace Sha256
