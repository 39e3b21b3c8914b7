// The pack archive. A pack's directory is outside input (fan editions and
// downloaded wave packs ship their own), so every size it claims is checked
// against the file before anything is allocated for it.
#include "resources/pac.h"

#include "platform/ascii.h"
#include "resources/byte_io.h"

#include <SDL3/SDL.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr size_t kTarBlock = 512;

struct Pending {
    std::string name;
    uint32_t size;
    uint32_t packed;
};

// An unpacked size no stored stream of this length could produce marks the
// record as forged; so does a blob that does not lie inside the file.
bool recordFits(const Pending& r, uint64_t offset, uint64_t fileSize) {
    if (r.packed != 0 &&
        (r.size > Pac::kMaxEntrySize || uint64_t(r.size) > uint64_t(r.packed) * Pac::kMaxRatio))
        return false;
    uint64_t stored = r.packed ? r.packed : r.size;
    return offset <= fileSize && stored <= fileSize - offset;
}

uint64_t tarSize(const uint8_t* field) {
    // The first byte must be an octal digit, else the size is 0; then up to
    // eleven more while they are octal digits.
    if (field[0] < '0' || field[0] > '7') return 0;
    uint64_t v = uint64_t(field[0] - '0');
    for (int i = 1; i < 12 && field[i] >= '0' && field[i] <= '7'; ++i)
        v = v * 8 + uint64_t(field[i] - '0');
    return v;
}

// A header counts only when its checksum field (offset 148, octal digits
// ended by a NUL or a blank) holds the sum of the header's bytes with the
// field itself taken as eight blanks. Without it any file, a web page or
// random bytes, would open as a tar. Old writers summed signed
// bytes; tar readers take either sum, and so does this one.
bool tarChecksumMatches(const uint8_t* header) {
    const uint8_t* field = header + 148;
    int i = 0;
    while (i < 8 && field[i] == ' ') ++i;
    if (i == 8 || field[i] < '0' || field[i] > '7') return false;
    uint32_t stored = 0;
    for (; i < 8 && field[i] >= '0' && field[i] <= '7'; ++i)
        stored = stored * 8 + uint32_t(field[i] - '0');
    for (; i < 8; ++i)
        if (field[i] != ' ' && field[i] != 0) return false;
    uint32_t sum = 0;
    int32_t signedSum = 0;
    for (size_t k = 0; k < kTarBlock; ++k) {
        const uint8_t c = k >= 148 && k < 156 ? uint8_t(' ') : header[k];
        sum += c;
        signedSum += int8_t(c);
    }
    return stored == sum || int64_t(stored) == int64_t(signedSum);
}

}  // namespace

bool Pac::open(const std::string& path) {
    files.clear();
    entries.clear();
    return load(path);
}

bool Pac::overlay(const std::string& path) {
    if (files.empty()) return false;
    return load(path);
}

bool Pac::load(const std::string& path) {
    SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "rb");
    if (!io) return false;
    bool ok = loadStream(io, path);
    SDL_CloseIO(io);
    return ok;
}

namespace {

// The whole directory into pending, checked against the file; false when it
// is cut short or any record does not fit.
bool readDirectory(StreamReader& in, uint64_t fileSize, std::vector<Pending>& pending) {
    uint32_t count = in.u32();
    if (in.failed()) return false;
    // Each record takes at least 10 bytes, which bounds the reservation.
    pending.reserve(std::min<uint64_t>(count, (fileSize - 8) / 10));
    for (uint32_t i = 0; i < count; ++i) {
        Pending r;
        uint32_t len = in.u16();
        if (in.failed()) return false;
        r.name.resize(len);
        in.bytes(r.name.data(), len);
        r.size = in.u32();
        r.packed = in.u32();
        if (in.failed()) return false;
        pending.push_back(std::move(r));
    }
    uint64_t offset = in.pos();
    for (const Pending& r : pending) {
        if (!recordFits(r, offset, fileSize)) return false;
        offset += r.packed ? r.packed : r.size;
    }
    return true;
}

// The entries of a tar archive into entries; gives how many headers it took.
size_t walkTar(SDL_IOStream* io, uint64_t fileSize, uint32_t fileId,
               std::unordered_map<std::string, Pac::Entry>& entries) {
    uint64_t p = 0;
    size_t taken = 0;
    uint8_t header[kTarBlock];
    while (p <= fileSize && fileSize - p >= kTarBlock) {
        if (SDL_SeekIO(io, Sint64(p), SDL_IO_SEEK_SET) < 0) break;
        if (SDL_ReadIO(io, header, kTarBlock) != kTarBlock || header[0] == 0) break;
        // A header that is no header ends the archive, as its end blocks would.
        if (!tarChecksumMatches(header)) break;
        uint64_t size = tarSize(header + 124);
        uint64_t data = p + kTarBlock;
        // Data that runs past the end of the file ends the walk: the archive
        // is cut short there.
        if (size > fileSize - data) break;
        size_t nameLen = 0;
        while (nameLen < 100 && header[nameLen] != 0) ++nameLen;
        std::string name(reinterpret_cast<const char*>(header), nameLen);
        entries[Ascii::lower(std::move(name))] = Pac::Entry{data, size, 0, fileId};
        ++taken;
        p = data + (size + kTarBlock - 1) / kTarBlock * kTarBlock;
    }
    return taken;
}

}  // namespace

bool Pac::loadStream(SDL_IOStream* io, const std::string& path) {
    Sint64 ioSize = SDL_GetIOSize(io);
    if (ioSize < 0 || SDL_SeekIO(io, 0, SDL_IO_SEEK_SET) < 0) return false;
    uint64_t fileSize = uint64_t(ioSize);
    uint32_t fileId = uint32_t(files.size());

    StreamReader in(io, 0);
    uint8_t magic[4];
    if (in.bytes(magic, 4) && std::memcmp(magic, "KVZ1", 4) == 0) {
        std::vector<Pending> pending;
        if (!readDirectory(in, fileSize, pending)) {
            SDL_Log("pac: damaged directory in %s", path.c_str());
            return false;
        }
        files.push_back(path);
        uint64_t offset = in.pos();
        for (Pending& r : pending) {
            entries[Ascii::lower(std::move(r.name))] = Entry{offset, r.size, r.packed, fileId};
            offset += r.packed ? r.packed : r.size;
        }
        SDL_Log("pac: %zu entries in %s (compressed)", entries.size(), path.c_str());
        // True only for a file that brought entries of its own: over the
        // base pack the map is never empty, whatever this file held.
        return !pending.empty();
    }

    files.push_back(path);
    const size_t taken = walkTar(io, fileSize, fileId, entries);
    SDL_Log("pac: %zu entries in %s", entries.size(), path.c_str());
    return taken > 0;
}

bool Pac::contains(const std::string& name) const {
    return entries.find(Ascii::lower(name)) != entries.end();
}

std::vector<uint8_t> Pac::read(const std::string& name) const {
    auto it = entries.find(Ascii::lower(name));
    if (it == entries.end() || it->second.file >= files.size()) return {};
    SDL_IOStream* io = SDL_IOFromFile(files[it->second.file].c_str(), "rb");
    if (!io) return {};
    std::vector<uint8_t> bytes = readEntry(io, it->second);
    SDL_CloseIO(io);
    return bytes;
}

std::vector<uint8_t> Pac::readEntry(SDL_IOStream* io, const Entry& e) {
    if (e.size == 0 || (e.packed != 0 && e.size > kMaxEntrySize)) return {};
    uint64_t n = e.packed ? e.packed : e.size;
    // The file may have changed since its directory was read: never allocate
    // more than it now holds.
    Sint64 fileSize = SDL_GetIOSize(io);
    if (fileSize < 0 || e.offset > uint64_t(fileSize) || n > uint64_t(fileSize) - e.offset)
        return {};
    if (SDL_SeekIO(io, Sint64(e.offset), SDL_IO_SEEK_SET) < 0) return {};
    std::vector<uint8_t> stored(n);
    if (SDL_ReadIO(io, stored.data(), n) != n) return {};
    if (e.packed == 0) return stored;
    if (n > uint64_t(INT_MAX)) return {};

    // zlib checks the stream's Adler-32 as well as its length: damaged data
    // that still inflates to the right size reads as empty too.
    std::vector<uint8_t> out(e.size);
    uLongf got = uLongf(out.size());
    if (uncompress(out.data(), &got, stored.data(), uLong(stored.size())) != Z_OK || got != e.size)
        return {};
    return out;
}
