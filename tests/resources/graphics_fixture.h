#pragma once
// Helpers of the picture tests: a software renderer drawing into a surface,
// small pictures encoded in memory, tar packs written to a folder, and a
// recorder of the draws the blit layers make.
#include <SDL3/SDL.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "resources/graphic.h"
#include "resources/layers.h"
#include "support/test_support.h"

namespace GraphicsFixture {

// An 800x600 software screen that Graphic uses while the object lives; RGBA
// unless another format is asked for (a window's screen has no alpha).
struct Screen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit Screen(SDL_PixelFormat format = SDL_PIXELFORMAT_RGBA32) {
        surface = SDL_CreateSurface(800, 600, format);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        Graphic::useRenderer(renderer);
    }
    ~Screen() {
        Graphic::useRenderer(nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_DestroySurface(surface);
    }
    void clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        SDL_SetRenderDrawColor(renderer, r, g, b, a);
        SDL_RenderClear(renderer);
    }
    // RGBA of one pixel of what has been drawn so far.
    std::vector<int> pixel(int x, int y) {
        SDL_Rect rect{x, y, 1, 1};
        SDL_Surface* read = SDL_RenderReadPixels(renderer, &rect);
        std::vector<int> out(4, -1);
        if (!read) return out;
        SDL_Surface* rgba = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGBA32);
        SDL_DestroySurface(read);
        if (!rgba) return out;
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels);
        for (int i = 0; i < 4; ++i) out[i] = p[i];
        SDL_DestroySurface(rgba);
        return out;
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};

inline std::vector<uint8_t> solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return px;
}

inline void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

enum class Format { Png, Tga, Jpg };

inline std::vector<uint8_t> encode(const std::vector<uint8_t>& rgba, int w, int h, Format f) {
    std::vector<uint8_t> out;
    switch (f) {
        case Format::Png:
            stbi_write_png_to_func(appendBytes, &out, w, h, 4, rgba.data(), w * 4);
            break;
        case Format::Tga:
            stbi_write_tga_to_func(appendBytes, &out, w, h, 4, rgba.data());
            break;
        case Format::Jpg:
            stbi_write_jpg_to_func(appendBytes, &out, w, h, 4, rgba.data(), 95);
            break;
    }
    return out;
}

using Entries = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// A plain tar archive, which the pack reader takes besides its own format.
inline bool writeTarPack(const std::string& path, const Entries& entries) {
    std::vector<uint8_t> tar;
    for (const auto& [name, bytes] : entries) {
        uint8_t header[512] = {};
        std::memcpy(header, name.data(), name.size() < 99 ? name.size() : 99);
        std::snprintf(reinterpret_cast<char*>(header + 124), 12, "%011o", unsigned(bytes.size()));
        header[156] = '0';
        std::memcpy(header + 257, "ustar", 5);
        TestSupport::sealTarHeader(header);
        tar.insert(tar.end(), header, header + 512);
        tar.insert(tar.end(), bytes.begin(), bytes.end());
        tar.resize((tar.size() + 511) / 512 * 512, 0);
    }
    tar.resize(tar.size() + 1024, 0);
    return TestSupport::writeFile(path, tar);
}

// Records every draw the layer flushes make while installed.
struct Recorder {
    static std::vector<Layers::DrawCall>& calls() {
        static std::vector<Layers::DrawCall> gCalls;
        return gCalls;
    }
    static void sink(const Layers::DrawCall& call) { calls().push_back(call); }
    Recorder() {
        Layers::setDrawSink(sink);
        empty();
    }
    ~Recorder() {
        empty();
        Layers::setDrawSink(nullptr);
    }
    // Leaves every layer empty without drawing anything.
    static void empty() {
        DiscardLayers(true);
        FlushSpriteIntLayer();
        calls().clear();
    }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
};

}  // namespace GraphicsFixture
