/*
 * Keeps at most one HD pack in force, with its install folder, and serves pictures and sound paths
 * from it. use() sets both together, and the lookups give empty results while no pack is held.
 * upgrade() goes through pixels() to pixelsOf(), which also works on a pack not yet in force.
 */
#include "content/hd_edition.h"

#include <SDL3/SDL.h>

#include "platform/ascii.h"
#include "resources/graphic.h"
#include "resources/image_decode.h"
#include "resources/pac.h"

namespace HdEdition {

namespace {
std::unique_ptr<Pac> gPac;
std::string gInstallDir;

bool isFile(const std::string& path) {
    SDL_PathInfo info;
    return SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE;
}
}  // namespace

std::unique_ptr<Pac> openPac(const std::string& installDir) {
    auto pack = std::make_unique<Pac>();
    if (!pack->open(installDir + "/data/korvanth-hd.pac")) return nullptr;
    return pack;
}

// A null pack switches the HD edition off. The folder is still stored, but soundFile() checks the
// pack first.
void use(std::unique_ptr<Pac> pack, const std::string& installDir) {
    gPac = std::move(pack);
    gInstallDir = installDir;
}

bool active() { return gPac != nullptr; }

std::vector<uint8_t> read(const std::string& name) {
    if (!gPac || !gPac->contains(name)) return {};
    return gPac->read(name);
}

std::vector<uint8_t> pixelsOf(const Pac& pack, const std::string& name, int& width, int& height) {
    if (!pack.contains(name)) return {};
    std::vector<uint8_t> bytes = pack.read(name);
    if (bytes.empty()) return {};
    std::vector<uint8_t> out;
    // Decoding goes into locals, so the caller's width and height stay untouched on failure.
    int w = 0, h = 0;
    const char* reason = "";
    if (!ImageDecode::rgba(bytes.data(), bytes.size(), out, w, h, &reason)) {
        SDL_Log("HD edition: could not load %s: %s", name.c_str(), reason);
        return {};
    }
    width = w;
    height = h;
    return out;
}

std::vector<uint8_t> pixels(const std::string& name, int& width, int& height) {
    if (!gPac) return {};
    return pixelsOf(*gPac, name, width, height);
}

void upgrade(Graphic& graphic, const std::string& name) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba = pixels(name, w, h);
    if (!rgba.empty()) graphic.loadHdPixels(rgba.data(), w, h);
}

std::string soundFile(const std::string& folder, const std::string& name) {
    if (!gPac) return "";
    // Only the name is lower-cased, not the folder. "Boom" in "samples" is looked for as
    // data/hd/samples/boom.wav, then boom.ogg.
    const std::string stem = gInstallDir + "/data/hd/" + folder + "/" + Ascii::lower(name);
    for (const char* extension : {".wav", ".ogg"})
        if (isFile(stem + extension)) return stem + extension;
    return "";
}

}  // namespace HdEdition
