#pragma once
// The bytes of a record file inflated, or nothing when the stream does not
// end within size bytes.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSupport {

inline std::vector<uint8_t> inflated(const std::vector<uint8_t>& file, size_t size) {
    std::vector<uint8_t> out(size + 1);
    z_stream z{};
    inflateInit(&z);
    z.next_in = const_cast<Bytef*>(file.data());
    z.avail_in = uInt(file.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return {};
    out.resize(z.total_out);
    return out;
}

}  // namespace TestSupport
