// Writers for both pack formats the game reads: KVZ1 (zlib-compressed
// entries) and plain ustar archives. Output depends only on the entries.
#include "devdata.h"
#include "tool_runner.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace DevData {
namespace {

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in) {
    uLongf size = compressBound(uLong(in.size()));
    std::vector<uint8_t> out(size);
    // zlib's default level: the best one packs the install 2% smaller and
    // takes a fifth of the data tool's time more.
    if (compress2(out.data(), &size, in.data(), uLong(in.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

void putOctal(char* field, size_t width, uint64_t value) {
    // width-1 octal digits and a NUL, as GNU tar writes them.
    std::snprintf(field, width, "%0*llo", int(width - 1), static_cast<unsigned long long>(value));
}

}  // namespace

std::vector<uint8_t> writeKvz1(const PackEntries& entries) {
    std::vector<uint8_t> out = {'K', 'V', 'Z', '1'};
    putU32(out, uint32_t(entries.size()));
    // Each entry is deflated on its own, so they are packed side by side.
    std::vector<std::vector<uint8_t>> deflated(entries.size());
    parallelFor(int(entries.size()), 4,
                [&](int i) { deflated[size_t(i)] = deflateBytes(entries[size_t(i)].bytes); });
    std::vector<std::vector<uint8_t>> blobs;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PackEntry& e = entries[i];
        std::vector<uint8_t>& packed = deflated[i];
        bool store = packed.empty() || packed.size() >= e.bytes.size();
        putU16(out, uint32_t(e.name.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        putU32(out, uint32_t(e.bytes.size()));
        putU32(out, store ? 0 : uint32_t(packed.size()));
        blobs.push_back(store ? e.bytes : std::move(packed));
    }
    for (const auto& b : blobs) out.insert(out.end(), b.begin(), b.end());
    return out;
}

std::vector<uint8_t> writeTar(const PackEntries& entries) {
    std::vector<uint8_t> out;
    for (const PackEntry& e : entries) {
        char h[512] = {};
        // The name field holds 100 bytes; a name of exactly 100 has no NUL.
        std::memcpy(h, e.name.data(), std::min<size_t>(e.name.size(), 100));
        putOctal(h + 100, 8, 0644);
        putOctal(h + 108, 8, 0);
        putOctal(h + 116, 8, 0);
        putOctal(h + 124, 12, e.bytes.size());
        putOctal(h + 136, 12, 0);
        h[156] = '0';
        std::memcpy(h + 257, "ustar", 6);
        std::memcpy(h + 263, "00", 2);
        std::memset(h + 148, ' ', 8);
        unsigned sum = 0;
        for (unsigned char c : h) sum += c;
        std::snprintf(h + 148, 8, "%06o", sum);
        out.insert(out.end(), h, h + 512);
        out.insert(out.end(), e.bytes.begin(), e.bytes.end());
        out.resize((out.size() + 511) / 512 * 512, 0);
    }
    out.resize(out.size() + 1024, 0);  // two empty blocks end the archive
    return out;
}

bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".part";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace DevData
