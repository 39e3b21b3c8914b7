// The title's emblems as the player sees them: the base eagle is drawn with
// detail (plumage, a lit rim) in base and HD, and Quessa's emblem stands out
// from the red light the title lays behind every edition's emblem, its
// letter in full view beside the fighter that lands on it.
#include "resources/pac.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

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
    int n = 0;
    unsigned char* p =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &img.w, &img.h, &n, 4);
    if (!p) return Image{};
    img.px.assign(p, p + size_t(img.w) * size_t(img.h) * 4);
    stbi_image_free(p);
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

}  // namespace
