#pragma once
// The system's half of replacing a file whole (resources/atomic_file.h):
// forcing written bytes onto the disk and renaming the new file over the old
// one, each by the rules of the system the game runs on.
#include <string>

namespace FileReplace {

// Forces what was written to the file onto the disk. False (with SDL's error
// set) when the system refused.
bool flushFile(const std::string& path);

// Forces the folder's entries (a rename into it) onto the disk, where the
// system needs that asked for; failures are not reported.
void flushFolder(const std::string& folder);

// Renames `from` over `to`, replacing it in one step. False (with SDL's
// error set) when the rename did not happen; `to` is then as it was.
bool replace(const std::string& from, const std::string& to);

}  // namespace FileReplace
