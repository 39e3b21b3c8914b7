#pragma once
// The title's soft additive light summed by hand on a small grid, to the
// byte as SDL's software renderer adds it there: the renderer blends each
// pixel of such a draw through its slowest loop, and for dozens of sparks a
// frame that costs more than the whole play field. Light only adds, so the
// sums can be taken in any order and held at 255 only once, when they are
// used: a renderer's add, held at 255 after each draw, lands on the same.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GlowSums {

// The light on a grid of w x h pixels, 1/scale of the screen each way:
// each pixel's blue, green and red in the low three 16-bit parts of a word,
// the fourth zero. A frame adds a few dozen bytes to a pixel at most, so no
// part comes near 2^15.
struct Sums {
    int w = 0, h = 0, scale = 1;
    std::vector<uint64_t> lanes;
    Sums(int width, int height, int s) : w(width), h(height), scale(s), lanes(std::size_t(width) * std::size_t(height)) {}
    void clear();
};

// The four bytes of a pixel, byte k in the 16-bit part k of a word.
inline uint64_t spread(uint32_t p) {
    const uint64_t q = p;
    return (q & 0xFF) | (q & 0xFF00) << 8 | (q & 0xFF0000) << 16 | (q & 0xFF000000) << 24;
}

// Where pixel i of SDL's linear stretch of n texels over m pixels samples:
// the two texels and the second's weight in 128ths, on the fixed-point
// steps of SDL's own stretch (texel centres on pixel centres, the edges held).
struct Tap {
    int first, second, weight;
};
Tap tapAt(int i, int n, int m);

// A picture with alpha, read back to be added by hand: its pixels as
// ARGB8888 and, of each row, the first lit pixel and one past the last.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    std::vector<int> first, last;
};
// Takes w x h ARGB8888 pixels whose rows lie pitch bytes apart.
void setPixels(const void* argb, int w, int h, int pitch, Picture& out);

// p added with its top left pixel at (x, y), faded by a, where it falls on
// the sums: as SDL adds a picture with alpha under an alpha modulation of a
// (the alpha times a, the colour times that, each rounded as SDL does).
void addFaded(const Picture& p, int x, int y, uint8_t a, Sums& to);

// from, each sum held at 255, stretched to twice its size each way as SDL's
// linear stretch does it (texel centres on pixel centres, the edges held)
// and added to to, which is twice from's size.
void addDoubled(const Sums& from, Sums& to);

// Part k of a word of sums held at 255.
inline uint32_t heldAt255(uint64_t lanes, int k) {
    const uint32_t v = uint32_t(lanes >> (16 * k)) & 0xFFFF;
    return v < 255 ? v : 255;
}

// Sums held at 255 as a 32-bit pixel: red, green and blue at the shifts
// given, with alpha (the mask given) full.
inline uint32_t pixelOf(uint64_t lanes, int redShift, int greenShift, int blueShift, uint32_t alphaMask) {
    return alphaMask | heldAt255(lanes, 2) << redShift | heldAt255(lanes, 1) << greenShift |
           heldAt255(lanes, 0) << blueShift;
}

// n sums as pixelOf gives them.
void toPixels(const uint64_t* lanes, uint32_t* out, int n, int redShift, int greenShift, int blueShift,
              uint32_t alphaMask);

}  // namespace GlowSums
