#pragma once
// Reading a whole file through SDL's file functions (which also reach
// Android assets and the like).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FileBytes {

// False when the file cannot be opened or read; an empty file is true with
// no bytes.
bool read(const std::string& path, std::vector<uint8_t>& out);
bool readText(const std::string& path, std::string& out);

// The same for a small file that outside hands may have grown: false too
// (and out empty) when the file holds more than maxBytes bytes, which are
// never all read.
bool readText(const std::string& path, std::string& out, size_t maxBytes);

// Test seam: when set, a path it answers false for fails to open, as a file
// that is there but that the process may not read does (a test run as root
// reads every file whatever its permissions).
using OpenCheck = bool (*)(const std::string& path);
extern OpenCheck mayOpen;

}  // namespace FileBytes
