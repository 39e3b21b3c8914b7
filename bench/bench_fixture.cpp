#include "bench_fixture.h"

#include <cstdlib>
#include <vector>

#include "flow/debug_keys.h"
#include "platform/platform.h"
#include "resources/graphic.h"

namespace BenchFixture {

std::string packPath() {
    std::vector<std::string> folders;
    if (const char* dir = std::getenv("KORVANTH_DIR")) folders.push_back(dir);
    folders.push_back("gamedata");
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
    DebugKeys::readArguments(2, argv);
}

SoftwareScreen::SoftwareScreen() {
    surface = SDL_CreateSurface(800, 600, SDL_PIXELFORMAT_RGBA32);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    Graphic::useRenderer(renderer);
    // The star pixels and filled shapes land on the same surface as the pictures.
    Platform::useRenderer(renderer);
}

SoftwareScreen::~SoftwareScreen() {
    Graphic::useRenderer(nullptr);
    Platform::useRenderer(nullptr);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_DestroySurface(surface);
}

}  // namespace BenchFixture
