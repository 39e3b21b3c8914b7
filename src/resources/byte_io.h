#pragma once
// Bounded little-endian reading and writing of the game's fixed binary
// layouts (packs, levels, attack patterns, saved games, records). Running out
// of bytes never reads or writes outside the buffer: a read past the end
// gives 0 (a short copy is zero-filled) and a write past the end is dropped,
// and either sets a sticky error flag that the caller checks once at the end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

struct SDL_IOStream;

namespace ByteIO {

inline uint16_t loadU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t loadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint64_t loadU64(const uint8_t* p) {
    return uint64_t(loadU32(p)) | uint64_t(loadU32(p + 4)) << 32;
}

inline void storeU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void storeU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void storeU64(uint8_t* p, uint64_t v) {
    storeU32(p, uint32_t(v));
    storeU32(p + 4, uint32_t(v >> 32));
}

}  // namespace ByteIO

// Reads a byte range it does not own; the range must outlive the reader.
class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    explicit ByteReader(std::span<const uint8_t> bytes) : ByteReader(bytes.data(), bytes.size()) {}

    // Copies n bytes; bytes past the end come out as 0. False when short.
    bool bytes(void* dst, size_t n);
    uint8_t u8();
    int8_t i8() { return int8_t(u8()); }
    uint16_t u16();
    int16_t i16() { return int16_t(u16()); }
    uint32_t u32();
    int32_t i32() { return int32_t(u32()); }
    uint64_t u64();
    int64_t i64() { return int64_t(u64()); }
    float f32();
    // The next n bytes where they lie, for a record decoded in one piece; null
    // (and the error flag) when they do not all fit. Moves past them.
    const uint8_t* view(size_t n) { return take(n); }

    // Moving past the end is allowed: every later read then gives 0.
    void skip(size_t n) { pos_ = n > SIZE_MAX - pos_ ? SIZE_MAX : pos_ + n; }
    void seek(size_t pos) { pos_ = pos; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }
    size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }
    // True when the n bytes at pos lie wholly inside the range.
    bool fits(size_t pos, size_t n) const { return pos <= size_ && n <= size_ - pos; }

    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }

private:
    const uint8_t* take(size_t n);  // null when the n bytes do not all fit

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Writes into a byte range it does not own; the range must outlive it.
class ByteWriter {
public:
    ByteWriter(uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    explicit ByteWriter(std::span<uint8_t> bytes) : ByteWriter(bytes.data(), bytes.size()) {}
    explicit ByteWriter(std::vector<uint8_t>& bytes) : ByteWriter(bytes.data(), bytes.size()) {}

    // A field that does not wholly fit is not written at all.
    bool bytes(const void* src, size_t n);
    void zeros(size_t n);
    void u8(uint8_t v);
    void i8(int8_t v) { u8(uint8_t(v)); }
    void u16(uint16_t v);
    void i16(int16_t v) { u16(uint16_t(v)); }
    void u32(uint32_t v);
    void i32(int32_t v) { u32(uint32_t(v)); }
    void u64(uint64_t v);
    void i64(int64_t v) { u64(uint64_t(v)); }
    void f32(float v);

    void skip(size_t n) { pos_ = n > SIZE_MAX - pos_ ? SIZE_MAX : pos_ + n; }
    void seek(size_t pos) { pos_ = pos; }
    size_t pos() const { return pos_; }
    size_t size() const { return size_; }

    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }

private:
    uint8_t* take(size_t n);

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Appends to a byte vector it does not own, for messages and records whose
// length is only known once they are written; it never runs out of room.
class ByteAppender {
public:
    explicit ByteAppender(std::vector<uint8_t>& out) : out_(out) {}

    void bytes(const void* src, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(src);
        if (n) out_.insert(out_.end(), p, p + n);
    }
    void u8(uint8_t v) { out_.push_back(v); }
    void i8(int8_t v) { u8(uint8_t(v)); }
    void u16(uint16_t v) {
        uint8_t b[2];
        ByteIO::storeU16(b, v);
        bytes(b, 2);
    }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void u32(uint32_t v) {
        uint8_t b[4];
        ByteIO::storeU32(b, v);
        bytes(b, 4);
    }
    size_t size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

// The same bounded reads from an open stream, fetched in large pieces: a pack
// directory of thousands of entries would otherwise cost a system call per
// field.
class StreamReader {
public:
    StreamReader(SDL_IOStream* io, uint64_t start) : io_(io), pos_(start) {}

    bool bytes(void* dst, size_t n);
    uint16_t u16();
    uint32_t u32();

    uint64_t pos() const { return pos_; }  // stream position of the next byte
    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }

private:
    bool refill();

    SDL_IOStream* io_;
    uint64_t pos_;
    std::vector<uint8_t> buf_;
    size_t at_ = 0;
    bool failed_ = false;
};
