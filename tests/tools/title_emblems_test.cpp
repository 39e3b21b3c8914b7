// The title's emblems as the player sees them: the base eagle is drawn with
// detail (plumage, a lit rim) in base and HD, and Quessa's emblem stands out
// from the red light the title lays behind every edition's emblem, its
// letter in full view beside the fighter that lands on it.
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include "resources/image_decode.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kRoot = KORVANTH_GAMEDATA;

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA
    const uint8_t* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    double light(int x, int y) const {
        const uint8_t* p = at(x, y);
        return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
    }
};

Image load(const std::string& pack, const std::string& name) {
    Pac pac;
    Image img;
    if (!pac.open(kRoot + pack) || !pac.contains(name)) return img;
    const std::vector<uint8_t> bytes = pac.read(name);
    if (!ImageDecode::rgba(bytes.data(), bytes.size(), img.px, img.w, img.h)) return Image{};
    return img;
}

// How far each opaque pixel lies from the nearest one that is not (in the
// picture's pixels, by a chamfer walk), for telling a rim from the inside.
std::vector<int> depth(const Image& img) {
    const int w = img.w, h = img.h, far = w + h;
    std::vector<int> d(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d[size_t(y) * size_t(w) + size_t(x)] = img.at(x, y)[3] >= 250 ? far : 0;
    auto relax = [&](int x, int y, int dx, int dy) {
        const int nx = x + dx, ny = y + dy;
        const int n =
            nx < 0 || ny < 0 || nx >= w || ny >= h ? 0 : d[size_t(ny) * size_t(w) + size_t(nx)];
        int& here = d[size_t(y) * size_t(w) + size_t(x)];
        here = std::min(here, n + 1);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) relax(x, y, -1, 0), relax(x, y, 0, -1);
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) relax(x, y, 1, 0), relax(x, y, 0, 1);
    return d;
}

struct Detail {
    double step;      // mean luminance step between neighbouring opaque pixels
    double rim;       // mean luminance of the opaque pixels at the outline
    double interior;  // and of those well inside it
};

// `scale` is the picture's pixels per base pixel: the rim and the inside are
// taken at the same distances on the screen in base and HD.
Detail detailOf(const Image& img, int scale) {
    const std::vector<int> d = depth(img);
    double steps = 0, rim = 0, inside = 0;
    long nSteps = 0, nRim = 0, nInside = 0;
    for (int y = 0; y + 1 < img.h; ++y)
        for (int x = 0; x + 1 < img.w; ++x) {
            const int here = d[size_t(y) * size_t(img.w) + size_t(x)];
            if (here == 0) continue;
            if (here <= 2 * scale) rim += img.light(x, y), ++nRim;
            if (here > 6 * scale) inside += img.light(x, y), ++nInside;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}})
                if (d[size_t(y + dy) * size_t(img.w) + size_t(x + dx)] > 0) {
                    steps += std::fabs(img.light(x, y) - img.light(x + dx, y + dy));
                    ++nSteps;
                }
        }
    return {nSteps ? steps / double(nSteps) : 0, nRim ? rim / double(nRim) : 0,
            nInside ? inside / double(nInside) : 0};
}

TEST(TitleEmblems, TheEagleIsDrawnWithDetailAndALitRimInBaseAndHd) {
    // A flat shape steps by well under one level from pixel to pixel; the
    // fighter that lands on the eagle steps by about five. An HD pixel is
    // half as wide, so its neighbours differ by less for the same drawing.
    struct Case {
        const char* pack;
        int scale;
        double minStep;
    };
    for (const Case& c :
         {Case{"/data/korvanth.pac", 1, 4.0}, Case{"/data/korvanth-hd.pac", 2, 2.5}}) {
        SCOPED_TRACE(c.pack);
        const Image bird = load(c.pack, "korvanth_logo_bird.tga");
        ASSERT_EQ(bird.w, 256 * c.scale);
        const Detail d = detailOf(bird, c.scale);
        EXPECT_GE(d.step, c.minStep);
        EXPECT_GT(d.rim, d.interior * 1.25) << d.rim << " " << d.interior;
    }
}

// A picture stretched over a box of the screen, sampled at a screen point
// (nearest pixel): its alpha there, 0 outside the box.
double alphaOver(const Image& img, double x1, double y1, double x2, double y2, double sx,
                 double sy) {
    const int x = int(std::floor((sx - x1) / (x2 - x1) * img.w));
    const int y = int(std::floor((sy - y1) / (y2 - y1) * img.h));
    if (x < 0 || y < 0 || x >= img.w || y >= img.h) return 0;
    return img.at(x, y)[3] / 255.0;
}

// Relative luminance of an sRGB colour, as contrast ratios count it.
double relativeLuminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST(TitleEmblems, QuessasEmblemReadsOnTheRedLightWithItsLetterInFullView) {
    const std::string pack = "/quessa/data/korvanth.pac";
    const Image emblem = load(pack, "korvanth_logo_bird.tga"),
                flare = load(pack, "korvanth_logo_bird_flare.tga"),
                fighter = load(pack, "korvanth_logo_fighter.tga"),
                shadow = load(pack, "korvanth_logo_fightershadow.tga");
    ASSERT_EQ(emblem.w, 256);
    ASSERT_FALSE(flare.px.empty());
    ASSERT_FALSE(fighter.px.empty());
    ASSERT_FALSE(shadow.px.empty());
    // The emblem at rest: the eagle's box, and the fighter and its two
    // shadows landed on it; the red light is the emblem's glow at its full.
    const double ex = 220, ey = 170, es = 360.0 / 256;
    auto screen = [&](int x, int y) { return std::pair{ex + (x + 0.5) * es, ey + (y + 0.5) * es}; };

    // The letter: the emblem's warm gold and coral pixels on its teal and
    // green. None of it lies under the fighter, nor darkened by its shadows.
    long letter = 0, hidden = 0;
    for (int y = 0; y < emblem.h; ++y)
        for (int x = 0; x < emblem.w; ++x) {
            const uint8_t* p = emblem.at(x, y);
            if (p[3] < 250 || p[0] < 150 || p[0] < p[2] + 80 || p[1] > p[0]) continue;
            ++letter;
            const auto [sx, sy] = screen(x, y);
            const double ship = alphaOver(fighter, 316, 216, 484, 384, sx, sy);
            const double dark =
                1 - (1 - 140 / 255.0 * alphaOver(shadow, 331, 231, 499, 399, sx, sy)) *
                        (1 - 200 / 255.0 * alphaOver(shadow, 333, 233, 483, 383, sx, sy));
            hidden += ship >= 0.25 || dark >= 0.5;
        }
    EXPECT_GT(letter, 2000);
    EXPECT_EQ(hidden, 0) << "of " << letter;

    // Contrast across the emblem's outline: its pixels just inside against
    // the light just outside.
    const std::vector<int> in = depth(emblem);
    Image outside = emblem;
    for (size_t i = 3; i < outside.px.size(); i += 4) outside.px[i] = emblem.px[i] < 5 ? 255 : 0;
    const std::vector<int> out = depth(outside);
    double inner[3] = {0, 0, 0}, light = 0;
    long nInner = 0, nLight = 0;
    for (int y = 0; y < emblem.h; ++y)
        for (int x = 0; x < emblem.w; ++x) {
            const size_t i = size_t(y) * size_t(emblem.w) + size_t(x);
            if (in[i] > 0 && in[i] <= 3) {
                for (int c = 0; c < 3; ++c) inner[c] += emblem.at(x, y)[c];
                ++nInner;
            }
            if (out[i] >= 2 && out[i] <= 6) {
                const auto [sx, sy] = screen(x, y);
                light += 255 * alphaOver(flare, 170, 125, 630, 585, sx, sy);
                ++nLight;
            }
        }
    ASSERT_GT(nInner, 0);
    ASSERT_GT(nLight, 0);
    const double a = relativeLuminance(inner[0] / double(nInner), inner[1] / double(nInner),
                                       inner[2] / double(nInner));
    const double b = relativeLuminance(light / double(nLight), 0, 0);
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    EXPECT_GE(ratio, 3.0) << a << " " << b;
}

}  // namespace
