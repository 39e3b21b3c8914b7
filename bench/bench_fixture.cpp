/*
 * Finds the data pack, switches on test mode, seeds the random generator and provides an 800x600
 * software screen for the benchmarks. LoadedEdition joins most of this: its screen exists before
 * the constructor body opens the pack, and ok stays false if the pack or the edition fails to
 * load. Graphic, Platform and Game are reached through shared state that the destructors reset, so
 * two screens should not be alive at once.
 */
#include "bench_fixture.h"

#include <cstdlib>
#include <vector>

#include "game/game.h"
#include "app/load_edition.h"
#include "flow/debug_keys.h"
#include "platform/platform.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace BenchFixture {

std::string packPath() {
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("KORVANTH_DIR")) folders.push_back(dir);
    folders.push_back("gamedata");
    // The base path already ends in a separator, so the relative part is appended without one.
    if (const char* base = SDL_GetBasePath()) folders.push_back(std::string(base) + "../gamedata");
    for (const std::string& f : folders) {
        const std::string path = f + "/data/korvanth.pac";
        if (SDL_GetPathInfo(path.c_str(), nullptr)) return path;
    }
    return "";
}

void useTestMode() {
    char arg0[] = "bench", arg1[] = "--test";
    char* argv[] = {arg0, arg1, nullptr};
    DebugSwitches::readArguments(2, argv);
}

void seedRandom(uint32_t seed) {
    RandomSeed(seed);
    uint32_t state[5];
    RandomGetState(state);
    // Must follow RandomSeed, which would otherwise work on the state after these words are set.
    // Both products of the seed wrap at 32 bits.
    state[0] = seed ^ 0x9E3779B9u;
    state[4] = seed * 2654435761u + 1u;
    RandomSetState(state);
}

SoftwareScreen::SoftwareScreen(SDL_PixelFormat format) {
    surface = SDL_CreateSurface(800, 600, format);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    Graphic::useRenderer(renderer);
    // The star pixels and filled shapes land on the same surface as the pictures.
    Platform::useRenderer(renderer);
}

SoftwareScreen::~SoftwareScreen() {
    // Both users let go of the renderer before it is destroyed, and the renderer goes before the
    // surface it draws on.
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_DestroySurface(surface);
}

LoadedEdition::LoadedEdition(SDL_PixelFormat format) : screen(format) {
    const std::string path = packPath();
    if (path.empty() || !pac.open(path)) return;
    useTestMode();
    SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
    Settings::setDefaults();
    Game::pac = &pac;
    ok = LoadEdition(pac);
}

// The body runs before the members are destroyed, so the global pointer is cleared while the pack
// still exists.
LoadedEdition::~LoadedEdition() { Game::pac = nullptr; }

}  // namespace BenchFixture
