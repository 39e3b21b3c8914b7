#pragma once
// The pack archive: compressed "KVZ1" packs or plain tar archives. Packs laid
// over earlier ones replace entries of the same lower-cased name. Only the
// directory is read when a pack loads; entries are read on demand.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_IOStream;

class Pac {
public:
    struct Entry {
        uint64_t offset = 0;  // absolute position of the stored bytes
        uint64_t size = 0;    // unpacked size
        uint64_t packed = 0;  // stored size; 0 = stored uncompressed
        uint32_t file = 0;    // index into files
    };

    Pac() = default;
    Pac(Pac&&) noexcept = default;
    Pac& operator=(Pac&&) noexcept = default;
    Pac(const Pac&) = delete;
    Pac& operator=(const Pac&) = delete;

    bool open(const std::string& path);
    bool overlay(const std::string& path);
    // True only when this file added entries of its own.
    bool load(const std::string& path);
    bool contains(const std::string& name) const;
    std::vector<uint8_t> read(const std::string& name) const;

    // The readers behind load and read, on a stream that is already open
    // (the fuzz targets feed them memory). loadStream records path as the
    // pack file of the entries it adds.
    bool loadStream(SDL_IOStream* io, const std::string& path);
    static std::vector<uint8_t> readEntry(SDL_IOStream* io, const Entry& entry);

    // Limits on what a pack's directory may claim: a compressed entry unpacks
    // to at most kMaxEntrySize bytes and at most kMaxRatio times its stored size
    // (deflate's own ceiling is about 1032).
    static constexpr uint64_t kMaxEntrySize = 256ull << 20;
    static constexpr uint64_t kMaxRatio = 1032;

    std::vector<std::string> files;
    std::unordered_map<std::string, Entry> entries;
};
