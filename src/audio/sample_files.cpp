#include "audio/sample_files.h"

#include <SDL3/SDL.h>

#include "content/edition.h"
#include "content/hd_edition.h"

namespace SampleFiles {
namespace {

SDL_EnumerationResult SDLCALL addEntry(void* userdata, const char*, const char* name) {
    Listing& listing = *static_cast<Listing*>(userdata);
    listing[lower(name)] = name;
    return SDL_ENUM_CONTINUE;
}

}  // namespace

std::string (*modFile)(const std::string&) = Edition::modFile;
std::string (*hdSoundFile)(const std::string&, const std::string&) = HdEdition::soundFile;

std::string lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

Listing list(const std::string& folder) {
    Listing listing;
    SDL_EnumerateDirectory(folder.c_str(), addEntry, &listing);
    return listing;
}

std::string find(const Listing& listing, const std::string& name) {
    const auto it = listing.find(lower(name));
    return it == listing.end() ? std::string() : it->second;
}

}  // namespace SampleFiles
