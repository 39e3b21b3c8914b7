/*
 * Finds a sample's file by name in any letter case and loads it into the mixer. A caller lists a
 * folder once and passes that listing to loadFirst for each name, which saves reading the disk
 * again.
 */
#include "audio/sample_files.h"

#include <SDL3/SDL.h>

#include "audio/mixer.h"
#include "platform/ascii.h"
#include "audio/hooks.h"

namespace SampleFiles {
namespace {

SDL_EnumerationResult SDLCALL addEntry(void* userdata, const char*, const char* name) {
    Listing& listing = *static_cast<Listing*>(userdata);
    // Names that differ only in case share a key, and the one enumerated last stays.
    listing[Ascii::lower(name)] = name;
    return SDL_ENUM_CONTINUE;
}

}  // namespace

int loadFirst(const std::string& name, const Listing& listing, const std::string& folder,
              const char* modFolder, int maxVoices) {
    static const char* const kExtensions[3] = {".wav", ".mp3", ".ogg"};
    // Extension order outranks the mod folder: a mod's .mp3 is tried only after the game's own
    // .wav. A file that fails to load passes the turn to the next candidate.
    for (const char* ext : kExtensions) {
        const std::string file = name + ext;
        if (modFolder) {
            const std::string mod = AudioHooks::modFile(modFolder + file);
            if (!mod.empty()) {
                const int id = Audio::loadSample(mod, maxVoices);
                if (id >= 0) return id;
            }
        }
        const std::string found = find(listing, file);
        if (found.empty()) continue;
        const int id = Audio::loadSample(folder + found, maxVoices);
        if (id >= 0) return id;
    }
    return -1;
}

Listing list(const std::string& folder) {
    Listing listing;
    SDL_EnumerateDirectory(folder.c_str(), addEntry, &listing);
    return listing;
}

std::string find(const Listing& listing, const std::string& name) {
    const auto it = listing.find(Ascii::lower(name));
    return it == listing.end() ? std::string() : it->second;
}

}  // namespace SampleFiles
