#include "frontend/glow_sums.h"

#include "resources/graphic.h"

#include <SDL3/SDL_intrin.h>

#include <algorithm>
#include <cstring>

namespace GlowSums {

namespace {

// One pixel of a picture with alpha faded by a, as the colour the renderer's
// add puts on the frame (before holding at 255).
uint64_t fadedLight(uint32_t p, uint32_t a) {
    const uint32_t alpha = Graphic::timesOver255(p >> 24, a);
    const uint64_t r = Graphic::timesOver255((p >> 16) & 0xFF, alpha), g = Graphic::timesOver255((p >> 8) & 0xFF, alpha);
    return r << 32 | g << 16 | Graphic::timesOver255(p & 0xFF, alpha);
}

void addFadedRow(const uint32_t* from, int n, uint8_t a, uint64_t* to) {
    int i = 0;
#ifdef SDL_SSE2_INTRINSICS
    // Two pixels at a time, a byte in each 16-bit part: the alpha spread
    // over its pixel's parts, faded, and each colour part times it.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), fade = _mm_set1_epi16(short(a));
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto over255 = [&](__m128i x, __m128i y) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(x, y), one);
        v = _mm_add_epi16(v, _mm_srli_epi16(v, 8));
        return _mm_srli_epi16(v, 8);
    };
    for (; i + 2 <= n; i += 2) {
        const __m128i p = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i)), zero);
        const __m128i alpha = over255(_mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF), fade);
        const __m128i light = _mm_and_si128(over255(p, alpha), colour);
        auto* at = reinterpret_cast<__m128i*>(to + i);
        _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), light));
    }
#endif
    for (; i < n; ++i) to[i] += fadedLight(from[i], a);
}

}  // namespace

void Sums::clear() { std::fill(lanes.begin(), lanes.end(), uint64_t(0)); }

Tap tapAt(int i, int n, int m) {
    const int64_t step = (int64_t(n) << 16) / m;
    const int64_t at = (int64_t(1) << 15) * n / m - (int64_t(1) << 15) + int64_t(i) * step;
    if (at < 0) return {0, 0, 0};
    const int t = int(at >> 16);
    if (t > n - 2) return {n - 1, n - 1, 0};
    return {t, t + 1, int(at >> 9) & 127};
}

void setPixels(const void* argb, int w, int h, int pitch, Picture& out) {
    out.w = std::max(w, 0);
    out.h = std::max(h, 0);
    out.pixels.resize(size_t(out.w) * size_t(out.h));
    out.first.assign(size_t(out.h), 0);
    out.last.assign(size_t(out.h), 0);
    for (int y = 0; y < out.h; ++y) {
        uint32_t* row = out.pixels.data() + size_t(y) * size_t(out.w);
        std::memcpy(row, static_cast<const uint8_t*>(argb) + size_t(y) * size_t(pitch), size_t(out.w) * 4);
        // Clear pixels add nothing, whatever their colour.
        int first = 0, last = out.w;
        while (first < last && !(row[first] >> 24)) ++first;
        while (last > first && !(row[last - 1] >> 24)) --last;
        out.first[size_t(y)] = first;
        out.last[size_t(y)] = last;
    }
}

void addFaded(const Picture& p, int x, int y, uint8_t a, Sums& to) {
    if (a == 0) return;
    for (int j = std::max(0, -y); j < p.h && y + j < to.h; ++j) {
        const int first = std::max(p.first[size_t(j)], -x), last = std::min(p.last[size_t(j)], to.w - x);
        if (first >= last) continue;
        addFadedRow(p.pixels.data() + size_t(j) * size_t(p.w) + size_t(first), last - first, a,
                    to.lanes.data() + size_t(y + j) * size_t(to.w) + size_t(x + first));
    }
}

void addDoubled(const Sums& from, Sums& to) {
    if (from.w < 2 || from.h < 2 || to.w != 2 * from.w || to.h != 2 * from.h) return;
    // Stretched to twice the size every weight is whole quarters, so in
    // 16-bit parts a column's blend is at most 255 * 4 and a row's of those
    // 255 * 16; SDL's weights in 128ths, cut once at the end, give the same.
    static std::vector<uint64_t> held, down;
    static std::vector<Tap> columns;
    held.resize(from.lanes.size());
    for (size_t i = 0; i < held.size(); ++i) {
        const uint64_t v = from.lanes[i];
        held[i] = uint64_t(heldAt255(v, 2)) << 32 | uint64_t(heldAt255(v, 1)) << 16 | heldAt255(v, 0);
    }
    columns.resize(size_t(to.w));
    for (int x = 0; x < to.w; ++x) columns[size_t(x)] = tapAt(x, from.w, to.w);
    // Inside the edges pixels 2m and 2m + 1 take texels m - 1 and m, then m and m + 1.
    bool paired = true;
    for (int m = 1; m < from.w - 1; ++m) {
        const Tap &even = columns[size_t(2 * m)], &odd = columns[size_t(2 * m + 1)];
        paired = paired && even.first == m - 1 && even.weight == columns[2].weight && odd.first == m &&
                 odd.weight == columns[3].weight;
    }
    down.resize(size_t(from.w) + 1);
    uint64_t* v = down.data();
    constexpr uint64_t kBytes = 0x00FF00FF00FF00FFull;
    for (int y = 0; y < to.h; ++y) {
        // Down the column first, as SDL does ...
        const Tap t = tapAt(y, from.h, to.h);
        const uint64_t* upper = held.data() + size_t(t.first) * size_t(from.w);
        const uint64_t* lower = held.data() + size_t(t.second) * size_t(from.w);
        const uint64_t take = uint64_t(t.weight >> 5), keep = 4 - take;
        for (int i = 0; i < from.w; ++i) v[i] = upper[i] * keep + lower[i] * take;
        // ... then along the row.
        uint64_t* out = to.lanes.data() + size_t(y) * size_t(to.w);
        auto one = [&](int x) {
            const Tap& u = columns[size_t(x)];
            const uint64_t right = uint64_t(u.weight >> 5), left = 4 - right;
            out[x] += ((v[u.first] * left + v[u.second] * right) >> 4) & kBytes;
        };
        int x = 0;
#ifdef SDL_SSE2_INTRINSICS
        if (paired) {
            one(0);
            one(1);
            const short evenRight = short(columns[2].weight >> 5), oddRight = short(columns[3].weight >> 5);
            const __m128i left = _mm_set_epi16(4 - oddRight, 4 - oddRight, 4 - oddRight, 4 - oddRight,
                                               4 - evenRight, 4 - evenRight, 4 - evenRight, 4 - evenRight);
            const __m128i right = _mm_set_epi16(oddRight, oddRight, oddRight, oddRight, evenRight, evenRight,
                                                evenRight, evenRight);
            for (int m = 1; m < from.w - 1; ++m) {
                const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + m - 1));
                const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + m));
                const __m128i row = _mm_srli_epi16(
                    _mm_add_epi16(_mm_mullo_epi16(before, left), _mm_mullo_epi16(after, right)), 4);
                auto* at = reinterpret_cast<__m128i*>(out + 2 * m);
                _mm_storeu_si128(at, _mm_add_epi16(_mm_loadu_si128(at), row));
            }
            x = 2 * (from.w - 1);
        }
#endif
        for (; x < to.w; ++x) one(x);
    }
}

void toPixels(const uint64_t* lanes, uint32_t* out, int n, int redShift, int greenShift, int blueShift,
              uint32_t alphaMask) {
    int i = 0;
#ifdef SDL_SSE2_INTRINSICS
    // Where the parts already lie in the pixel's byte order (blue lowest),
    // four sums pack to four pixels at once, held at 255 by the packing;
    // the spare part is always zero.
    if (redShift == 16 && greenShift == 8 && blueShift == 0) {
        const __m128i alpha = _mm_set1_epi32(int(alphaMask));
        for (; i + 4 <= n; i += 4) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + i + 2));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(_mm_packus_epi16(low, high), alpha));
        }
    }
#endif
    for (; i < n; ++i) out[i] = pixelOf(lanes[i], redShift, greenShift, blueShift, alphaMask);
}

}  // namespace GlowSums
