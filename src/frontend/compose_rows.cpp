// The title's picture is put together from about a million and a half
// pixels a frame; the plain loops cost several times what a play frame
// costs in all, so where SSE2 is there they go four pixels at a time, two to
// a register, each byte in 16 bits, and round as the plain loops do.
#include "frontend/compose_rows.h"

#include <SDL3/SDL_intrin.h>

#include <algorithm>

namespace ComposeRows {

namespace {

// v / 255, rounded, for v up to 255 * 255.
uint32_t div255(uint32_t v) {
    // Adding the high byte back in turns the shift by 8 into a division by 255: 127 gives 0, 128
    // gives 1, 255 * 255 gives 255. The largest sum on the way is 65407, so it also fits the
    // 16-bit lanes of the SSE2 twin.
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Light of two levels at most in each byte shows nothing to the eye: none.
uint32_t shown(uint32_t p) { return (((p & 0x7F7F7F) + 0x7D7D7D) | p) & 0x808080 ? p : 0; }

#ifdef SDL_SSE2_INTRINSICS
__m128i div255(__m128i v) {
    v = _mm_add_epi16(v, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
}

// Each pixel's alpha in all four of its 16-bit bytes.
__m128i alphas(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

// Source over destination, the colour already multiplied by its alpha: 100 with alpha 128 over 200
// gives 100 + 100 = 200. The fade scales colour and alpha alike, which keeps that form.
__m128i over2(__m128i s, __m128i d, __m128i fade, bool faded) {
    if (faded) s = div255(_mm_mullo_epi16(s, fade));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alphas(s));
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, keep)));
}
#endif

}  // namespace

// Blends texel at[x] with its right neighbour, which gets weight[x] of 256 parts: 100 and 200 at
// 64 give 125. The neighbour is read even at weight 0, so the row needs one texel past the last
// one used.
void stretch(const uint64_t* texels, const int* at, const uint32_t* weight, uint32_t* to, int n) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i half = _mm_set1_epi16(128);
    for (; x < n; ++x) {
        const __m128i w = _mm_set1_epi16(short(weight[x]));
        const __m128i both = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + at[x]));
        // The low half holds the left texel times 256 - w, the high half the right one times w.
        // With levels up to 255 the two add up to 65280 at most, which leaves room for the 128
        // that rounds.
        const __m128i m =
            _mm_mullo_epi16(both, _mm_unpacklo_epi64(_mm_sub_epi16(_mm_set1_epi16(256), w), w));
        const __m128i v =
            _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), half), 8);
        to[x] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
#endif
    // With SSE2 x is already n here and this loop makes no pass.
    for (; x < n; ++x) {
        const uint64_t v = lerp(texels[at[x]], texels[at[x] + 1], weight[x]);
        to[x] = uint32_t(v & 0xFF) | uint32_t(v >> 8 & 0xFF00) | uint32_t(v >> 16 & 0xFF0000);
    }
}

// Blends two rows, w of 256 parts from the bottom one, and blanks what is too dim. With 0 above
// and 5 below, w = 128 gives 3 and the pixel stays; w = 100 gives 2, and it goes black if its
// other colours are no brighter.
void between(const uint32_t* top, const uint32_t* bottom, uint32_t w, uint32_t* to, int n,
             bool add) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i wb = _mm_set1_epi16(short(w)), wt = _mm_set1_epi16(short(256 - w));
    const __m128i low7 = _mm_set1_epi32(0x7F7F7F), past2 = _mm_set1_epi32(0x7D7D7D),
                  high = _mm_set1_epi32(0x808080);
    auto mix = [&](__m128i t, __m128i b) {
        const __m128i m = _mm_add_epi16(_mm_mullo_epi16(t, wt), _mm_mullo_epi16(b, wb));
        return _mm_srli_epi16(_mm_add_epi16(m, half), 8);
    };
    for (; x + 4 <= n; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        __m128i p = _mm_packus_epi16(mix(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(b, zero)),
                                     mix(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(b, zero)));
        // Adding 0x7D to the low seven bits carries into the top bit from 3 up, and the or with p
        // catches 128 and more. A pixel with none of its three top bits set is cleared as a whole.
        const __m128i lit =
            _mm_and_si128(_mm_or_si128(_mm_add_epi32(_mm_and_si128(p, low7), past2), p), high);
        p = _mm_andnot_si128(_mm_cmpeq_epi32(lit, zero), p);
        auto* at = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(at, add ? _mm_adds_epu8(_mm_loadu_si128(at), p) : p);
    }
#endif
    for (; x < n; ++x) {
        const uint64_t v = lerp(spread(top[x]), spread(bottom[x]), w);
        const uint32_t p =
            shown(uint32_t(v & 0xFF) | uint32_t(v >> 8 & 0xFF00) | uint32_t(v >> 16 & 0xFF0000));
        if (!add) {
            to[x] = p;
            continue;
        }
        uint32_t out = to[x] & 0xFF000000u;
        for (int k = 0; k < 24; k += 8)
            out |= std::min(255u, (to[x] >> k & 0xFF) + (p >> k & 0xFF)) << k;
        to[x] = out;
    }
}

// u and v are 16.16 fixed point: 0x28000 is column 2 with 128 of 256 parts from column 3. Rows are
// w + 2 texels long; the next column and the next row are read too, so uMax and vMax must leave
// one of each beyond them.
void addSmoothed(const uint64_t* picture, int w, int32_t u, int32_t v, int32_t du, int32_t dv,
                 int32_t uMax, int32_t vMax, const uint16_t (&weight)[4], uint16_t* sum, int n) {
    const size_t pw = size_t(w) + 2;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weight));
    for (int i = 0; i < n; ++i, u += du, v += dv, sum += 4) {
        const int32_t cu = std::clamp(u, 0, uMax), cv = std::clamp(v, 0, vMax);
        const uint64_t* p = &picture[size_t(cv >> 16) * pw + size_t(cu >> 16)];
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + pw));
        // Four empty texels add nothing; the loop's step still moves sum on, so the output stays
        // in line.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(t, b), zero)) == 0xFFFF) continue;
        const __m128i wx = _mm_set1_epi16(short((cu >> 8) & 255)),
                      wy = _mm_set1_epi16(short((cv >> 8) & 255));
        const __m128i across = _mm_unpacklo_epi64(_mm_sub_epi16(_mm_set1_epi16(256), wx), wx);
        const __m128i down = _mm_unpacklo_epi64(_mm_sub_epi16(_mm_set1_epi16(256), wy), wy);
        const __m128i mt = _mm_mullo_epi16(t, across), mb = _mm_mullo_epi16(b, across);
        __m128i rows = _mm_unpacklo_epi64(_mm_add_epi16(mt, _mm_srli_si128(mt, 8)),
                                          _mm_add_epi16(mb, _mm_srli_si128(mb, 8)));
        rows = _mm_srli_epi16(_mm_add_epi16(rows, half), 8);
        const __m128i m = _mm_mullo_epi16(rows, down);
        // In 256ths of a level, then whole ones, rounded.
        const __m128i fine = _mm_add_epi16(m, _mm_srli_si128(m, 8));
        // weight counts in 65536ths: 255 at 32768 gives 128. Rounding after mulhi's cut gives the
        // same result as the plain loop's 1 << 23, which is 128 * 65536.
        const __m128i level = _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(fine, k), half), 8);
        auto* at = reinterpret_cast<__m128i*>(sum);
        // The sums stop at 65535 instead of wrapping, which is room for 257 additions of 255.
        _mm_storel_epi64(at, _mm_adds_epu16(_mm_loadl_epi64(at), level));
    }
#else
    for (int i = 0; i < n; ++i, u += du, v += dv, sum += 4) {
        const int32_t cu = std::clamp(u, 0, uMax), cv = std::clamp(v, 0, vMax);
        const uint32_t wx = uint32_t(cu >> 8) & 255, wy = uint32_t(cv >> 8) & 255;
        const uint64_t* p = &picture[size_t(cv >> 16) * pw + size_t(cu >> 16)];
        if (!(p[0] | p[1] | p[pw] | p[pw + 1])) continue;
        // The four lanes share one 64-bit number. The parts add up to 256, so a lane reaches 65280
        // at most and does not carry into the next.
        const uint64_t fine = lerp(p[0], p[1], wx) * (256 - wy) + lerp(p[pw], p[pw + 1], wx) * wy;
        for (int lane = 0; lane < 4; ++lane) {
            const uint32_t level =
                uint32_t((((fine >> (16 * lane)) & 0xFFFF) * weight[lane] + (1u << 23)) >> 24);
            sum[lane] = uint16_t(std::min<uint32_t>(65535, sum[lane] + level));
        }
    }
#endif
}

// True when the n pixels are zero in all four bytes, alpha included; with n = 0 it is true as
// well.
bool clear(const uint32_t* px, int n) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    __m128i any = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4)
        any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + x)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF) return false;
#endif
    for (; x < n; ++x)
        if (px[x]) return false;
    return true;
}

// from must hold colour already multiplied by alpha; a pixel with alpha 0 but some colour still
// adds its light. Skipping zero pixels saves time and changes nothing, as they would leave to as
// it is.
void over(const uint32_t* from, uint32_t* to, int n, uint8_t a) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i zero = _mm_setzero_si128(), fade = _mm_set1_epi16(a);
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(to + x);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i low =
            over2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), fade, a != 255);
        const __m128i high =
            over2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), fade, a != 255);
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
#endif
    for (; x < n; ++x) {
        uint32_t s = from[x];
        if (!s) continue;
        if (a != 255) {
            uint32_t faded = 0;
            for (int k = 0; k < 32; k += 8) faded |= div255((s >> k & 0xFF) * a) << k;
            s = faded;
        }
        const uint32_t keep = 255 - (s >> 24), d = to[x];
        uint32_t out = 0;
        for (int k = 0; k < 32; k += 8)
            out |= std::min(255u, (s >> k & 0xFF) + div255((d >> k & 0xFF) * keep)) << k;
        to[x] = out;
    }
}

// Adds a of 255 parts of the source's light and keeps the destination's top byte; the source's
// alpha plays no part. 100 at a = 128 onto 200 gives 250, and sums past 255 stop there.
void add(const uint32_t* from, uint32_t* to, int n, uint8_t a) {
    int x = 0;
#ifdef SDL_SSE2_INTRINSICS
    const __m128i zero = _mm_setzero_si128(), fade = _mm_set1_epi16(a);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (; x + 4 <= n; x += 4) {
        const __m128i s =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)), colour);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;
        const __m128i low = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), fade));
        const __m128i high = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), fade));
        auto* at = reinterpret_cast<__m128i*>(to + x);
        _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), _mm_packus_epi16(low, high)));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t s = from[x], d = to[x];
        if (!s) continue;
        uint32_t out = d & 0xFF000000u;
        for (int k = 0; k < 24; k += 8)
            out |= std::min(255u, (d >> k & 0xFF) + div255((s >> k & 0xFF) * a)) << k;
        to[x] = out;
    }
}

}  // namespace ComposeRows
