#pragma once
// Walkers over fixed binary records described field by field. A record's
// runs are a function template over the walker, io:
//   io.base(offset, size)  starts a record of size bytes at offset of the
//                          image (Writer, Reader);
//   io.at(offset)          places the next field in the record;
//   io(fields...)          the fields from there on, each its own width
//                          (bool and 1-, 2-, 4- and 8-byte numbers, 4-byte
//                          floats, arrays of them), little-endian;
//   io.fixed(value)        a float the file carries that nothing reads back.
// One description then serves the writer, the reader, the compile-time
// checks of the offsets (Layout) and the check of the floats in a file's
// bytes (FloatStretches), all through the bounded reader and writer.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "resources/byte_io.h"

namespace RecordWalk {

// Every field of a record is an integer, a float or an array of them.
template <class T>
constexpr bool kScalar = std::is_arithmetic_v<T>;

// What every walker over a record's runs shares: a run hands over its fields,
// arrays are walked element by element, and each number goes to the walker's
// own `scalar`.
template <class Self>
struct FieldWalk {
    template <class... F>
    constexpr void operator()(F&... fields) {
        (each(fields), ...);
    }
    template <class T, size_t N>
    constexpr void each(T (&a)[N]) {
        for (T& v : a) each(v);
    }
    template <class T>
    requires kScalar<T>
    constexpr void each(T& v) { static_cast<Self&>(*this).scalar(v); }
};

struct Writer : FieldWalk<Writer> {
    ByteWriter out;
    size_t origin = 0;

    void base(size_t at, size_t) { origin = at; }
    void at(size_t offset) { out.seek(origin + offset); }
    void fixed(float v) { out.f32(v); }
    template <class T>
    requires kScalar<T>
    void scalar(T& v) {
        if constexpr (std::is_same_v<T, bool>)
            out.u8(v ? 1 : 0);
        else if constexpr (std::is_same_v<T, float>)
            out.f32(v);
        else if constexpr (sizeof(T) == 1)
            out.u8(uint8_t(v));
        else if constexpr (sizeof(T) == 2)
            out.u16(uint16_t(v));
        else if constexpr (sizeof(T) == 4)
            out.u32(uint32_t(v));
        else
            out.u64(uint64_t(v));
    }
};

static_assert(std::endian::native == std::endian::little,
              "records are copied from the file byte for byte");

// A record's runs mostly list fields that follow one another both in the
// file and in the game's own record: each such stretch is one piece, copied
// at once. The pieces of each kind of record are worked out once, from its
// runs; a flag (a bool) is a piece of its own, as its byte must become 0 or 1.
struct Piece {
    uint16_t from, to, size;  // offset in the file's record, offset in the game's record, bytes
};

struct Pieces {
    static constexpr int kMost = 512;
    Piece list[kMost];
    int count = 0;
    Piece flags[kMost];
    int flagCount = 0;
    bool ok = true;  // every field found a piece inside the record
};

struct Planner : FieldWalk<Planner> {
    const char* record;
    size_t size;
    Pieces& pieces;
    size_t cursor = 0;

    void base(size_t, size_t) {}
    void at(size_t offset) { cursor = offset; }
    void fixed(float) { cursor += 4; }
    template <class T>
    requires kScalar<T>
    void scalar(T& v) {
        static_assert(!std::is_floating_point_v<T> || std::is_same_v<T, float>,
                      "files hold 4-byte floats");
        if (cursor + sizeof(T) > size) {
            pieces.ok = false;
            return;
        }
        const size_t to = size_t(reinterpret_cast<const char*>(&v) - record);
        if (std::is_same_v<T, bool>)
            add(pieces.flags, pieces.flagCount, cursor, to, 1, false);
        else
            add(pieces.list, pieces.count, cursor, to, sizeof(T), true);
        cursor += sizeof(T);
    }
    void add(Piece* list, int& count, size_t from, size_t to, size_t n, bool join) {
        if (count > 0 && join) {
            Piece& last = list[count - 1];
            if (last.from + last.size == from && last.to + last.size == to) {
                last.size = uint16_t(last.size + n);
                return;
            }
        }
        if (count == Pieces::kMost) {
            pieces.ok = false;
            return;
        }
        list[count++] = {uint16_t(from), uint16_t(to), uint16_t(n)};
    }
};

// Worked out on the first call, with that call's size.
template <class R, class Runs>
const Pieces& piecesOf(size_t size, Runs runs) {
    static const Pieces pieces = [size, runs] {
        Pieces p;
        R record{};
        Planner planner{{}, reinterpret_cast<const char*>(&record), size, p};
        runs(planner, record);
        return p;
    }();
    return pieces;
}

// Takes each table of records from the image in one piece through the
// bounded reader, and copies each record's fields out of that piece in the
// stretches worked out above; the values around the tables are read field by
// field. A table the image does not hold reads as zero, as the
// bounded reader's fields do: from `none`, zero bytes at least as many as the
// largest record or table.
struct Reader : FieldWalk<Reader> {
    ByteReader in;
    const uint8_t* none;
    const uint8_t* piece = none;
    size_t cursor = 0;

    void base(size_t at, size_t size) { piece = take(at, size); }
    void at(size_t offset) { cursor = offset; }
    void fixed(float) { cursor += 4; }

    const uint8_t* take(size_t at, size_t size) {
        in.seek(at);
        const uint8_t* bytes = in.view(size);
        return bytes ? bytes : none;
    }

    // runs(io, record) walks one record's runs.
    template <class R, size_t N, class Runs>
    void table(size_t at, size_t size, R (&records)[N], Runs runs) {
        const Pieces& pieces = piecesOf<R>(size, runs);
        if (!pieces.ok) {  // not a layout the compile-time checks let through
            for (size_t i = 0; i < N; ++i) {
                base(at + size * i, size);
                runs(*this, records[i]);
            }
            return;
        }
        // A piece at a time down the whole table: the piece's offsets and
        // size stay put while the records go by.
        const uint8_t* table = take(at, size * N);
        char* live = reinterpret_cast<char*>(records);
        for (const Piece p : std::span(pieces.list, size_t(pieces.count)))
            for (size_t n = 0; n < N; ++n)
                std::memcpy(live + sizeof(R) * n + p.to, table + size * n + p.from, p.size);
        for (const Piece p : std::span(pieces.flags, size_t(pieces.flagCount)))
            for (size_t n = 0; n < N; ++n)
                *reinterpret_cast<bool*>(live + sizeof(R) * n + p.to) =
                    table[size * n + p.from] != 0;
    }

    template <class T>
    requires kScalar<T>
    void scalar(T& v) {
        const uint8_t* p = piece + cursor;
        cursor += sizeof(T);
        if constexpr (std::is_same_v<T, bool>) {
            v = p[0] != 0;
        } else if constexpr (std::is_same_v<T, float>) {
            v = std::bit_cast<float>(ByteIO::loadU32(p));
        } else if constexpr (sizeof(T) == 1) {
            v = T(p[0]);
        } else if constexpr (sizeof(T) == 2) {
            v = T(ByteIO::loadU16(p));
        } else if constexpr (sizeof(T) == 4) {
            v = T(ByteIO::loadU32(p));
        } else {
            v = T(ByteIO::loadU64(p));
        }
    }
};

// Walks the runs at compile time: where one field lands, where the record
// ends, and whether a run starts before the previous one ended.
struct Layout : FieldWalk<Layout> {
    const void* target = nullptr;
    int cursor = 0, found = -1, end = 0;
    bool overlap = false;

    constexpr void at(int offset) {
        if (offset < cursor) overlap = true;
        cursor = offset;
    }
    constexpr void fixed(float) { cursor += 4; }
    template <class T>
    requires kScalar<T>
    constexpr void scalar(T& v) {
        if (static_cast<const void*>(&v) == target) found = cursor;
        cursor += int(sizeof(T));
        end = std::max(end, cursor);
    }
};

template <class R, class F>
constexpr Layout layoutOf(F R::*field, void (*runs)(Layout&, R&)) {
    R record{};
    Layout l;
    if (field) l.target = &(record.*field);
    runs(l, record);
    return l;
}

// Where a record's runs place floats, as stretches of the file's record
// (of the image, for fields placed from its start); worked out at compile
// time.
struct FloatStretches {
    struct Stretch {
        int from = 0, size = 0;
    };
    Stretch list[24]{};
    int count = 0;
};

struct FloatPlanner : FieldWalk<FloatPlanner> {
    FloatStretches out;
    int cursor = 0;

    constexpr void at(int offset) { cursor = offset; }
    constexpr void fixed(float) { cursor += 4; }
    template <class T>
    requires kScalar<T>
    constexpr void scalar(T&) {
        if (std::is_same_v<T, float>) add(cursor);
        cursor += int(sizeof(T));
    }
    constexpr void add(int from) {
        if (out.count > 0 && out.list[out.count - 1].from + out.list[out.count - 1].size == from) {
            out.list[out.count - 1].size += 4;
            return;
        }
        out.list[out.count++] = {from, 4};  // past the list's end does not compile
    }
};

template <class R, class Runs>
constexpr FloatStretches floatsOf(Runs runs) {
    R record{};
    FloatPlanner planner;
    runs(planner, record);
    return planner.out;
}

// Whether a float's exponent bits are all ones (no number, or infinite),
// two floats at a time and without a branch: a load looks at tens of
// thousands of them. An exponent of all ones carries into the bit above it.
constexpr uint64_t kExponents = 0x000000ff000000ffull, kOne = 0x0000000100000001ull;
constexpr uint64_t kCarried = 0x0000010000000100ull;

inline uint64_t exponentCarries(const uint8_t* p, int bytes) {
    if (bytes == 8) {
        uint64_t bits;
        std::memcpy(&bits, p, 8);
        return ((bits >> 23) & kExponents) + kOne;
    }
    uint32_t bits;
    std::memcpy(&bits, p, 4);
    return ((bits >> 23) & 0xff) + 1;
}

// The stretches and their lengths are constants, so this unfolds into
// straight-line code with no loop to count.
template <int Size>
uint64_t nonNumbers(const uint8_t* p) {
    return [p]<size_t... W>(std::index_sequence<W...>) {
        uint64_t found = (exponentCarries(p + 8 * W, 8) | ... | 0);
        if constexpr (Size % 8 != 0) found |= exponentCarries(p + Size - 4, 4);
        return found;
    }
    (std::make_index_sequence<Size / 8>{});
}

template <const FloatStretches& F>
uint64_t nonNumbersIn(const uint8_t* record) {
    return [record]<size_t... I>(std::index_sequence<I...>) {
        return (nonNumbers<F.list[I].size>(record + F.list[I].from) | ... | 0);
    }
    (std::make_index_sequence<F.count>{}) & kCarried;
}

}  // namespace RecordWalk
