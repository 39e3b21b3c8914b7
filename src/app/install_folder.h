#pragma once
// The search for the install folder: the first candidate that holds
// data/korvanth.pac.
#include <functional>
#include <string>

namespace InstallFolder {

// The text of the box shown when no candidate holds the pack. On Windows the
// player got a zip, and a zip opened in Explorer starts the game from a
// temporary folder without the install, so the box says to unpack it whole
// first (missing_install_windows.cpp); elsewhere it names the folder
// argument and KORVANTH_DIR (missing_install_posix.cpp).
const char* missingMessage();

using Exists = std::function<bool(const std::string& path)>;

// Candidates in order: the first argument, KORVANTH_DIR, "gamedata", then
// the executable's folder and up to four folders above it (each also with
// "/gamedata"). A null pointer means "not given". Returns "" when none holds
// the pack.
std::string find(const char* firstArgument, const char* envDir, const char* exeDir,
                 const Exists& exists);

// The test for one candidate: <folder>/data/korvanth.pac exists.
bool holdsPack(const std::string& folder, const Exists& exists);

// The same search on the real file system and the real executable folder.
std::string findOnDisk(int argc, char** argv);

}  // namespace InstallFolder
