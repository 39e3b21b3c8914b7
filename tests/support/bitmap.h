#pragma once
// Reads the frame captures of scripted runs (uncompressed 24- or 32-bit
// bitmaps) and counts their lit pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace TestSupport {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // The sum of the channels of a pixel, or -1 outside the picture.
    int light(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return -1;
        const uint8_t* p = &rgb[3 * ((size_t)y * width + x)];
        return p[0] + p[1] + p[2];
    }
    // Pixels of the rectangle brighter than a dim star.
    int lit(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += light(x, y) > 60;
        return n;
    }
};

inline Bitmap readBitmap(const std::string& path) {
    auto le32 = [](const std::vector<uint8_t>& b, size_t at) {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24;
    };
    Bitmap out;
    std::vector<uint8_t> b = readFile(path);
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return out;
    const uint32_t offset = le32(b, 10);
    const int w = (int)le32(b, 18);
    int h = (int)le32(b, 22);
    const int bytes = (b[28] | b[29] << 8) / 8;
    const bool bottomUp = h > 0;
    if (h < 0) h = -h;
    if (w <= 0 || h <= 0 || (bytes != 3 && bytes != 4)) return out;
    const size_t stride = ((size_t)w * bytes + 3) & ~size_t(3);
    if (offset + stride * h > b.size()) return out;
    out.width = w;
    out.height = h;
    out.rgb.resize((size_t)w * h * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &b[offset + stride * (bottomUp ? h - 1 - y : y)];
        for (int x = 0; x < w; ++x) {
            uint8_t* o = &out.rgb[3 * ((size_t)y * w + x)];
            o[0] = row[x * bytes + 2];
            o[1] = row[x * bytes + 1];
            o[2] = row[x * bytes];
        }
    }
    return out;
}

}  // namespace TestSupport
