/*
 * Splits a screenshot into two steps: save picks a free file name and parks it in gPending, and
 * writePending later reads the rendered frame back and encodes it as a JPEG under that name. A
 * second save before the write replaces the parked name, so one frame yields one file at most.
 */
#include "resources/screenshot.h"

#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "resources/settings.h"

#include <SDL3/SDL.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>

namespace Screenshot {

bool latch = true;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kQuality = 90;
constexpr int kMaxNumber = 1000000;  // give up rather than probe forever

std::string gPending;

bool exists(const std::string& path) { return SDL_GetPathInfo(path.c_str(), nullptr); }

void writeToStream(void* context, void* data, int size) {
    SDL_IOStream* io = static_cast<SDL_IOStream*>(context);
    SDL_WriteIO(io, data, (size_t)size);
}

// The finished frame as tightly packed 800x600 RGB, or null.
SDL_Surface* capture() {
    SDL_Surface* pixels = SDL_RenderReadPixels(Platform::renderer(), nullptr);
    if (!pixels) return nullptr;
    if (pixels->w != kWidth || pixels->h != kHeight) {
        SDL_Surface* scaled = SDL_ScaleSurface(pixels, kWidth, kHeight, SDL_SCALEMODE_LINEAR);
        SDL_DestroySurface(pixels);
        if (!scaled) return nullptr;
        pixels = scaled;
    }
    SDL_Surface* rgb = SDL_ConvertSurface(pixels, SDL_PIXELFORMAT_RGB24);
    SDL_DestroySurface(pixels);
    return rgb;
}

}  // namespace

std::string folder() {
    // A data folder set through the environment keeps the shots inside it, ahead of the pictures
    // folder.
    if (Settings::dataFolderVariable()) return Settings::dataDir() + "screenshots/";
    if (const char* pictures = SDL_GetUserFolder(SDL_FOLDER_PICTURES)) {
        std::string path = pictures;
        if (!path.empty() && path.back() != '/') path += '/';
        return path + "Korvanth/";
    }
    return Settings::dataDir() + "screenshots/";
}

bool checkKey() {
    if (!Platform::isKeyDown(LegacyKey::F7)) {
        latch = true;
        return false;
    }
    // A held key finds the latch down and takes no further shot until a poll sees the key up.
    if (!latch) return false;
    save();
    latch = false;
    return true;
}

void save() {
    std::string dir = folder();
    if (!exists(dir) && !SDL_CreateDirectory(dir.c_str())) return;
    // Numbers above 999 grow a digit, and when no number is free gPending stays as it was.
    for (int n = 1; n <= kMaxNumber; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ScreenShot%03d.jpg", n);
        std::string path = dir + name;
        if (!exists(path)) {
            gPending = path;
            return;
        }
    }
}

void writePending() {
    if (gPending.empty()) return;
    std::string path;
    // The swap empties gPending before anything can fail, so a failed shot is dropped and not
    // tried again on the next frame.
    path.swap(gPending);
    SDL_Surface* rgb = capture();
    if (!rgb) return;
    // The JPEG writer takes no row pitch and expects rows without padding, 2400 bytes each at
    // width 800.
    if (rgb->pitch == 3 * rgb->w) {
        if (SDL_IOStream* io = SDL_IOFromFile(path.c_str(), "wb")) {
            stbi_write_jpg_to_func(writeToStream, io, rgb->w, rgb->h, 3, rgb->pixels, kQuality);
            SDL_CloseIO(io);
        }
    }
    SDL_DestroySurface(rgb);
}

}  // namespace Screenshot
