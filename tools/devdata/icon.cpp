// The Windows executable's icon: the title emblem's fighter, shrunk to the
// sizes the shell and the window frame ask for, as an icon file of 32-bit
// pictures with an alpha channel (and the one-bit mask older readers use),
// and the large icons' 256 px picture as a PNG, as the shell stores it.
#include "devdata.h"
#include "picture_art.h"

#include "resources/byte_io.h"

#include <cmath>

namespace DevData {

namespace {

using Paint::Canvas;
using Paint::Rgba;

constexpr int kSizes[] = {16, 32, 48, 64};
constexpr int kLarge = 256;  // an entry's size byte of 0 means 256
constexpr int kCount = int(std::size(kSizes)) + 1;
constexpr size_t kDirSize = 2 + 2 + 2;  // reserved, type, count
constexpr size_t kEntrySize =
    4 * 1 + 2 + 2 + 4 + 4;  // w, h, colours, reserved, planes, bits, size, offset
constexpr size_t kInfoSize =
    4 + 4 + 4 + 2 + 2 + 6 * 4;  // the picture header of a device-independent bitmap
static_assert(kDirSize == 6 && kEntrySize == 16 && kInfoSize == 40);

size_t maskRowBytes(int size) { return size_t((size + 31) / 32 * 4); }
size_t imageBytes(int size) {
    return kInfoSize + size_t(size * size) * 4 + maskRowBytes(size) * size_t(size);
}

// The average of each square of source pixels, weighted by their alpha so
// the transparent surround does not darken the edge.
Canvas shrunk(const Canvas& src, int size) {
    Canvas out(size, size, {}, 1);
    const int step = src.pw() / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < step; ++j)
                for (int i = 0; i < step; ++i) {
                    const Rgba p = src.at(x * step + i, y * step + j);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            const float n = float(step * step);
            out.at(x, y) = a > 0 ? Rgba{r / a, g / a, b / a, a / n} : Rgba{};
        }
    return out;
}

uint8_t channel(float v) { return uint8_t(std::lround(Paint::clamp01(v) * 255.f)); }

void appendEntry(ByteAppender& out, int size, size_t bytes, size_t offset) {
    out.u8(uint8_t(size % 256));
    out.u8(uint8_t(size % 256));
    out.u8(0);
    out.u8(0);
    out.u16(1);
    out.u16(32);
    out.u32(uint32_t(bytes));
    out.u32(uint32_t(offset));
}

void appendImage(ByteAppender& out, const Canvas& c) {
    const int size = c.pw();
    out.u32(uint32_t(kInfoSize));
    out.u32(uint32_t(size));
    out.u32(uint32_t(size * 2));  // the colour rows and the mask rows
    out.u16(1);
    out.u16(32);
    for (int i = 0; i < 6; ++i) out.u32(0);  // no compression; sizes and palette unused
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const Rgba p = c.at(x, y);
            const uint8_t bgra[4] = {channel(p.b), channel(p.g), channel(p.r), channel(p.a)};
            out.bytes(bgra, 4);
        }
    for (int y = size - 1; y >= 0; --y) {
        std::vector<uint8_t> row(maskRowBytes(size), 0);
        for (int x = 0; x < size; ++x)
            if (channel(c.at(x, y).a) == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.bytes(row.data(), row.size());
    }
}

}  // namespace

std::vector<uint8_t> iconFile() {
    const Canvas emblem = Art::logoFighter(0);
    std::vector<uint8_t> bytes;
    ByteAppender out(bytes);
    out.u16(0);
    out.u16(1);  // an icon, not a cursor
    out.u16(uint16_t(kCount));
    const std::vector<uint8_t> large = Paint::encodePng(shrunk(emblem, kLarge));
    size_t offset = kDirSize + kEntrySize * kCount;
    for (int size : kSizes) {
        appendEntry(out, size, imageBytes(size), offset);
        offset += imageBytes(size);
    }
    appendEntry(out, kLarge, large.size(), offset);
    for (int size : kSizes) appendImage(out, shrunk(emblem, size));
    out.bytes(large.data(), large.size());
    return bytes;
}

}  // namespace DevData
