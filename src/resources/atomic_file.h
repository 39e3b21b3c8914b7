#pragma once
// Replaces a file whole: the bytes go to a temporary file in the same folder,
// which is then renamed over the old one, so a crash or a full disk never
// leaves a short file behind.
#include <cstddef>
#include <string>

namespace AtomicFile {

// False (and one log line) when the file could not be replaced; the old file
// is then left as it was.
bool write(const std::string& path, const void* data, size_t size);

// Test seam: called with the temporary file once it is written and flushed,
// before the rename. Returning false abandons the write there, as a process
// killed at that moment would: the old file stays as it was.
using BeforeRenameHook = bool (*)(const std::string& tmpPath);
extern BeforeRenameHook beforeRename;

// Keeps the bytes of a file the game refuses (and will replace at its next
// save) beside it as `path` + ".bad", replacing an older copy, with one log
// line that gives `why`. False when the copy could not be written.
bool keepAside(const std::string& path, const void* data, size_t size, const char* why);

}  // namespace AtomicFile
