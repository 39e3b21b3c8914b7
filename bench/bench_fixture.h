#pragma once
// What several benchmarks share: the generated install and a software
// screen that the pictures draw into.
#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "resources/pac.h"

namespace BenchFixture {

// The data pack: KORVANTH_DIR, else the gamedata folder of the build; empty
// when none exists.
std::string packPath();

// Turns on test mode, so that loading screens never wait for a frame.
void useTestMode();

// Seeds the whole of the game's generator, so that every repetition of a
// benchmark plays the same frames: a seed alone leaves two of its five
// words as the last run left them.
void seedRandom(uint32_t seed);

// A window's screen has no alpha; a surface made for drawing often has.
inline constexpr SDL_PixelFormat kWindowFormat = SDL_PIXELFORMAT_XRGB8888;

// An 800x600 surface with a software renderer, made current for Graphic.
struct SoftwareScreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit SoftwareScreen(SDL_PixelFormat format = SDL_PIXELFORMAT_RGBA32);
    ~SoftwareScreen();
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;
};

// The generated install opened and its edition loaded in test mode, with
// default settings, onto a software screen; ok is false without a pack.
struct LoadedEdition {
    Pac pac;
    SoftwareScreen screen;
    bool ok = false;
    explicit LoadedEdition(SDL_PixelFormat format = SDL_PIXELFORMAT_RGBA32);
    ~LoadedEdition();
    LoadedEdition(const LoadedEdition&) = delete;
    LoadedEdition& operator=(const LoadedEdition&) = delete;
};

inline constexpr const char* kNoPack =
    "no generated pack: run korvanth_devdata or set KORVANTH_DIR";

}  // namespace BenchFixture
