// The title's light summed by hand, held against SDL's own blits of the
// same pixels: a faded add of a picture with alpha, and a linear stretch to
// twice the size, added.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "frontend/glow_sums.h"

namespace {

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h, SDL_PixelFormat format) : s(SDL_CreateSurface(w, h, format)) {}
    ~Surface() { SDL_DestroySurface(s); }
    uint32_t& at(int x, int y) { return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x]; }
};

// The sums held at 255, as XRGB8888 pixels.
std::vector<uint32_t> held(const GlowSums::Sums& sums) {
    std::vector<uint32_t> out;
    for (uint64_t v : sums.lanes) out.push_back(GlowSums::pixelOf(v, 16, 8, 0, 0));
    return out;
}

std::vector<uint32_t> colours(Surface& surface) {
    std::vector<uint32_t> out;
    for (int y = 0; y < surface.s->h; ++y)
        for (int x = 0; x < surface.s->w; ++x) out.push_back(surface.at(x, y) & 0xFFFFFFu);
    return out;
}

// Every alpha and colour byte, some rows clear, and a width that leaves a
// pixel over after the pairs.
TEST(GlowSums, AFadedAddIsSdlsAdditiveBlitUnderAnAlphaModulation) {
    std::mt19937 random(1216);
    Surface picture(37, 23, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) picture.at(x, y) = y % 7 == 3 ? random() & 0xFFFFFFu : uint32_t(random());
    GlowSums::Picture p;
    GlowSums::setPixels(picture.s->pixels, 37, 23, picture.s->pitch, p);
    EXPECT_EQ(p.first[3], p.last[3]);   // a clear row has nothing to add
    SDL_SetSurfaceBlendMode(picture.s, SDL_BLENDMODE_ADD);
    const struct {
        int x, y;
        uint8_t a;
    } adds[] = {{0, 0, 255}, {5, 4, 1}, {-6, -3, 77}, {20, 14, 254}, {30, 25, 0}, {8, 2, 200}, {9, 2, 200}};
    GlowSums::Sums sums(48, 32, 4);
    Surface frame(48, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_FillSurfaceRect(frame.s, nullptr, 0);
    for (const auto& add : adds) {
        SCOPED_TRACE(int(add.a));
        GlowSums::addFaded(p, add.x, add.y, add.a, sums);
        SDL_SetSurfaceAlphaMod(picture.s, add.a);
        SDL_Rect at{add.x, add.y, 37, 23};
        ASSERT_TRUE(SDL_BlitSurface(picture.s, nullptr, frame.s, &at));
        // Held at 255 once at the end or after each add, the same.
        EXPECT_EQ(held(sums), colours(frame));
    }
}

TEST(GlowSums, ADoubledAddIsSdlsLinearStretchAdded) {
    std::mt19937 random(1217);
    GlowSums::Sums from(10, 7, 8);
    Surface small(10, 7, SDL_PIXELFORMAT_XRGB8888);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) {
            // Some sums past 255, which the stretch sees held.
            const uint32_t r = random() % 400, g = random() % 300, b = random() % 256;
            from.lanes[size_t(y) * 10 + size_t(x)] = uint64_t(r) << 32 | uint64_t(g) << 16 | b;
            small.at(x, y) = std::min(r, 255u) << 16 | std::min(g, 255u) << 8 | b;
        }
    GlowSums::Sums to(20, 14, 4);
    Surface big(20, 14, SDL_PIXELFORMAT_XRGB8888);
    for (int i = 0; i < 20 * 14; ++i) {
        const uint32_t v = random() % 200;
        to.lanes[size_t(i)] = uint64_t(v) << 32 | uint64_t(v) << 16 | v;
        big.at(i % 20, i / 20) = v << 16 | v << 8 | v;
    }
    GlowSums::addDoubled(from, to);
    SDL_SetSurfaceBlendMode(small.s, SDL_BLENDMODE_ADD);
    ASSERT_TRUE(SDL_BlitSurfaceScaled(small.s, nullptr, big.s, nullptr, SDL_SCALEMODE_LINEAR));
    EXPECT_EQ(held(to), colours(big));
}

}  // namespace
