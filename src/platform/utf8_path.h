#pragma once
// Paths from the game's text, which is UTF-8 everywhere (SDL's file and
// folder functions take and give UTF-8). A std::filesystem::path made from a
// narrow string reads it in the system's code page on Windows, which turns
// any letter outside ASCII into another one: every path the game builds from
// text, and every name it reads back from one, goes through here.
#include <filesystem>
#include <string>

namespace Utf8Path {

// The path named by UTF-8 text; an empty path when the text is no UTF-8.
std::filesystem::path of(const std::string& text);

// The UTF-8 text of a path (a name the system gave back).
std::string text(const std::filesystem::path& path);

// An environment variable's value as UTF-8 text; false (and the value
// empty) when it is not set. The C library's getenv gives it in the system's
// code page on Windows.
bool environment(const char* name, std::string& value);

}  // namespace Utf8Path
