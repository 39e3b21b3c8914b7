#pragma once
// Small level files and packs built by the level tests. Offsets are written
// out from the file layout here on purpose, not taken from the code.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "resources/graphics_fixture.h"
#include "resources/pac.h"
#include "support/test_support.h"

namespace LevelFixture {

constexpr size_t kFull = 117656;

struct LevelFile {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kFull, 0);

    void i32(size_t at, int32_t v) {
        if (bytes.size() < at + 4) bytes.resize(at + 4, 0);
        uint32_t u = uint32_t(v);
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(u >> (8 * i));
    }
    void type(int32_t v) { i32(0, v); }
    void groupCount(int32_t v) { i32(4, v); }
    // count, kind, hit points, shoot rate, shoot-rate step
    void extra(int r, int32_t count, int32_t kind, int32_t hp, int32_t rate, int32_t step) {
        size_t at = 8 + 20 * size_t(r);
        i32(at, count);
        i32(at + 4, kind);
        i32(at + 8, hp);
        i32(at + 12, rate);
        i32(at + 16, step);
    }
    static size_t group(int g) { return 108 + 1636 * size_t(g); }
    void groupHeader(int g, int32_t x, int32_t y, int32_t delay, int32_t step, int32_t members,
                     int32_t vx, int32_t vy, int32_t id, int32_t kind) {
        size_t at = group(g);
        const int32_t v[9] = {x, y, delay, step, members, vx, vy, id, kind};
        for (int i = 0; i < 9; ++i) i32(at + 4 * size_t(i), v[i]);
    }
    // x, y, kind, hp, shoot rate, shoot-rate step, attack chance, attack-chance step
    void member(int g, int m, int32_t x, int32_t y, int32_t kind, int32_t hp, int32_t rate,
                int32_t rateStep, int32_t chance, int32_t chanceStep) {
        size_t at = group(g) + 36 + 32 * size_t(m);
        const int32_t v[8] = {x, y, kind, hp, rate, rateStep, chance, chanceStep};
        for (int i = 0; i < 8; ++i) i32(at + 4 * size_t(i), v[i]);
    }
    void pathLength(int g, int32_t n) { i32(41008 + 4 * size_t(g), n); }
    void point(int g, int k, int32_t ax, int32_t ay, int32_t cmd, int32_t duration) {
        size_t at = 41196 + 3000 * size_t(g) + 20 * size_t(k);
        i32(at, ax);
        i32(at + 4, ay);
        i32(at + 8, cmd);
        i32(at + 16, duration);
    }
    void name(int length, char fill) {
        bytes[41108] = uint8_t(length);
        for (int i = 0; i < length && i < 87; ++i) bytes[41109 + size_t(i)] = uint8_t(fill);
    }
    void alienName(int j, const std::string& name) {
        size_t at = 116196 + 51 * size_t(j);
        std::memset(bytes.data() + at, 0, 51);
        std::memcpy(bytes.data() + at, name.data(), name.size() < 51 ? name.size() : 51);
    }
    void animation(int r, int32_t frames, int32_t pingPong) {
        i32(116808 + 16 * size_t(r), frames);
        i32(116808 + 16 * size_t(r) + 4, pingPong);
    }
    void memberPoints(int k, int32_t v) { i32(117608 + 4 * size_t(k), v); }
    void extraPoints(int k, int32_t v) { i32(117632 + 4 * size_t(k), v); }
};

// A 576 x 96 alien sheet, its mask sheet and its hit mask (solid where
// `solid` is set) under the stem.
inline void addAlien(GraphicsFixture::Entries& entries, const std::string& stem,
                     bool withMask = true) {
    using namespace GraphicsFixture;
    std::vector<uint8_t> px = solid(576, 96, 200, 100, 50, 255);
    entries.push_back({stem + ".tga", encode(px, 576, 96, Format::Tga)});
    entries.push_back(
        {stem + "_mask.tga", encode(solid(576, 96, 255, 255, 255, 255), 576, 96, Format::Tga)});
    if (withMask) entries.push_back({stem + ".hma", std::vector<uint8_t>(576 * 96, 1)});
}

// Writes the entries as a pack and opens it.
inline bool openPack(Pac& pac, const TestSupport::TempDir& dir,
                     const GraphicsFixture::Entries& entries) {
    std::string path = dir.file("levels.pac");
    return GraphicsFixture::writeTarPack(path, entries) && pac.open(path);
}

inline std::string campaign(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "prael_level_%03d.lvd", n);
    return name;
}

}  // namespace LevelFixture
