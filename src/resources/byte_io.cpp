/*
 * Converts between little-endian bytes and typed values. The reader and the writer each pass their
 * fields through their own take(), which checks the bounds, sets the error flag and moves the
 * position, so the typed calls only convert. StreamReader gives the same kind of reads from a
 * stream, through a buffer it refills when used up.
 */
#include "resources/byte_io.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <bit>
#include <limits>

// The f32 calls carry a float as the bits of a u32, so it has to be a 4-byte IEEE float.
static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);

// ---- ByteReader ----

const uint8_t* ByteReader::take(size_t n) {
    const uint8_t* p = fits(pos_, n) ? data_ + pos_ : nullptr;
    if (!p) failed_ = true;
    // The position moves even when the field does not fit: with 10 bytes and the position at 8,
    // u32() gives 0 and leaves 12, so a following u8() gives 0 too.
    skip(n);
    return p;
}

bool ByteReader::bytes(void* dst, size_t n) {
    if (n == 0) return true;
    // Both are noted before take() moves the position. With 3 bytes left and n = 8, 3 are copied
    // and 5 zeroed.
    size_t at = pos_;
    size_t have = remaining();
    if (const uint8_t* p = take(n)) {
        std::memcpy(dst, p, n);
        return true;
    }
    // The part that is there is copied, the rest reads as zero.
    size_t k = std::min(have, n);
    if (k) std::memcpy(dst, data_ + at, k);
    std::memset(static_cast<uint8_t*>(dst) + k, 0, n - k);
    return false;
}

uint8_t ByteReader::u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
}

uint16_t ByteReader::u16() {
    const uint8_t* p = take(2);
    return p ? ByteIO::loadU16(p) : 0;
}

uint32_t ByteReader::u32() {
    const uint8_t* p = take(4);
    return p ? ByteIO::loadU32(p) : 0;
}

uint64_t ByteReader::u64() {
    const uint8_t* p = take(8);
    return p ? ByteIO::loadU64(p) : 0;
}

float ByteReader::f32() { return std::bit_cast<float>(u32()); }

// ---- ByteWriter ----

uint8_t* ByteWriter::take(size_t n) {
    uint8_t* p = (pos_ <= size_ && n <= size_ - pos_) ? data_ + pos_ : nullptr;
    if (!p) failed_ = true;
    skip(n);
    return p;
}

bool ByteWriter::bytes(const void* src, size_t n) {
    if (n == 0) return true;
    uint8_t* p = take(n);
    if (p) std::memcpy(p, src, n);
    return p != nullptr;
}

void ByteWriter::zeros(size_t n) {
    if (n == 0) return;
    if (uint8_t* p = take(n)) std::memset(p, 0, n);
}

void ByteWriter::u8(uint8_t v) {
    if (uint8_t* p = take(1)) p[0] = v;
}

void ByteWriter::u16(uint16_t v) {
    if (uint8_t* p = take(2)) ByteIO::storeU16(p, v);
}

void ByteWriter::u32(uint32_t v) {
    if (uint8_t* p = take(4)) ByteIO::storeU32(p, v);
}

void ByteWriter::u64(uint64_t v) {
    if (uint8_t* p = take(8)) ByteIO::storeU64(p, v);
}

void ByteWriter::f32(float v) { u32(std::bit_cast<uint32_t>(v)); }

// ---- StreamReader ----

bool StreamReader::refill() {
    buf_.resize(64 * 1024);
    size_t got = SDL_ReadIO(io_, buf_.data(), buf_.size());
    buf_.resize(got);
    at_ = 0;
    return got > 0;
}

bool StreamReader::bytes(void* dst, size_t n) {
    uint8_t* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
        // A read of 0 bytes, at the end or on an error, ends the call; pos_ counts only the bytes
        // delivered.
        if (at_ == buf_.size() && !refill()) {
            std::memset(out, 0, n);
            failed_ = true;
            return false;
        }
        size_t k = std::min(n, buf_.size() - at_);
        std::memcpy(out, buf_.data() + at_, k);
        out += k;
        at_ += k;
        pos_ += k;
        n -= k;
    }
    return true;
}

uint16_t StreamReader::u16() {
    uint8_t b[2];
    return bytes(b, 2) ? ByteIO::loadU16(b) : 0;
}

uint32_t StreamReader::u32() {
    uint8_t b[4];
    return bytes(b, 4) ? ByteIO::loadU32(b) : 0;
}
