/*
 * Finds the install by testing candidate folders in a fixed order and returning the first that
 * holds the pack. The file test is passed in as a function, so find() runs without a real disk,
 * while findOnDisk() supplies SDL's test and the real inputs. A candidate that fails is passed
 * over without an error, and an empty string means that none matched.
 */
#include "app/install_folder.h"

#include <SDL3/SDL.h>

#include "platform/utf8_path.h"

#include <cstdlib>

namespace InstallFolder {

namespace {
constexpr int kExeWalkFolders = 5;  // the executable's folder and four above

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// A path made only of separators becomes empty, which ends the walk in walkUp().
void stripTrailingSeparators(std::string& folder) {
    while (!folder.empty() && isSeparator(folder.back())) folder.pop_back();
}

// The executable's folder and up to four above it, each bare and with
// "/gamedata"; the found form is returned without trailing separators.
std::string walkUp(std::string folder, const Exists& exists) {
    // From "/a/b/" this tests /a/b, /a/b/gamedata, /a and /a/gamedata, then stops, because cutting
    // "/a" leaves nothing.
    for (int i = 0; i < kExeWalkFolders; ++i) {
        stripTrailingSeparators(folder);
        if (folder.empty()) return "";
        if (holdsPack(folder, exists)) return folder;
        std::string nested = folder + "/gamedata";
        if (holdsPack(nested, exists)) return nested;
        size_t cut = folder.find_last_of("/\\");
        // A bare name has no parent to go on to.
        if (cut == std::string::npos) return "";
        folder.erase(cut);
    }
    return "";
}
}  // namespace

bool holdsPack(const std::string& folder, const Exists& exists) {
    return exists(folder + "/data/korvanth.pac");
}

std::string find(const char* firstArgument, const char* envDir, const char* exeDir,
                 const Exists& exists) {
    if (firstArgument && holdsPack(firstArgument, exists)) return firstArgument;
    if (envDir && holdsPack(envDir, exists)) return envDir;
    if (holdsPack("gamedata", exists)) return "gamedata";
    if (!exeDir) return "";
    return walkUp(exeDir, exists);
}

std::string findOnDisk(int argc, char** argv) {
    Exists onDisk = [](const std::string& path) { return SDL_GetPathInfo(path.c_str(), nullptr); };
    std::string envDir;
    const bool envSet = Utf8Path::environment("KORVANTH_DIR", envDir);
    return find(argc > 1 ? argv[1] : nullptr, envSet ? envDir.c_str() : nullptr, SDL_GetBasePath(),
                onDisk);
}

}  // namespace InstallFolder
