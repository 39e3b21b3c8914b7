#pragma once
// The loops that put the title's picture together, a row at a time, over
// pixels of four bytes (ARGB8888), premultiplied.
#include <cstdint>

namespace ComposeRows {

// A pixel's four bytes, each in 16 bits of its own, in the order they lie in.
inline uint64_t spread(uint32_t p) {
    uint64_t v = p;
    v = (v | v << 16) & 0x0000FFFF0000FFFFull;
    return (v | v << 8) & 0x00FF00FF00FF00FFull;
}

// Between two spread pixels (each 16 bits at most 255), w 256ths of the way
// to b, rounded.
inline uint64_t lerp(uint64_t a, uint64_t b, uint32_t w) {
    return ((a * (256 - w) + b * w + 0x0080008000800080ull) >> 8) & 0x00FF00FF00FF00FFull;
}

// n pixels of a row stretched smooth from spread texels: pixel x between
// texels at[x] and at[x] + 1, weight[x] 256ths of the way to the second.
void stretch(const uint64_t* texels, const int* at, const uint32_t* weight, uint32_t* to, int n);

// n pixels of light w 256ths of the way from top's to bottom's, rounded:
// their alpha is clear, and those of two levels at most in each byte are
// left black. With add, they are added to to's, each byte held at 255, to's
// alpha staying.
void between(const uint32_t* top, const uint32_t* bottom, uint32_t w, uint32_t* to, int n,
             bool add = false);

// n texels of a row of light summed in four 16-bit lanes each, as a pixel's
// bytes lie, saturating: texel i takes the spread picture (w texels a row,
// a texel more each side holding the edge's) smoothed at (u + i du, v + i
// dv), 16.16 fixed in the padded picture, held within (uMax, vMax), its
// lanes times weight in 65536ths.
void addSmoothed(const uint64_t* picture, int w, int32_t u, int32_t v, int32_t du, int32_t dv,
                 int32_t uMax, int32_t vMax, const uint16_t (&weight)[4], uint16_t* sum, int n);

// No pixel of the n has anything in it.
bool clear(const uint32_t* px, int n);

// n pixels of from, faded to a, laid over those of to.
void over(const uint32_t* from, uint32_t* to, int n, uint8_t a);

// n pixels' colour of from, faded to a, added to those of to, each byte
// held at 255; to's alpha stays.
void add(const uint32_t* from, uint32_t* to, int n, uint8_t a);

}  // namespace ComposeRows
