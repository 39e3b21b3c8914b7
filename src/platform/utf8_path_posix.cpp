// Paths on Linux: a narrow path is bytes, which the game's UTF-8 text is.
#include "platform/utf8_path.h"

#include <cstdlib>

namespace Utf8Path {

std::filesystem::path of(const std::string& text) { return std::filesystem::path(text); }

std::string text(const std::filesystem::path& path) { return path.native(); }

bool environment(const char* name, std::string& value) {
    const char* v = std::getenv(name);
    value = v ? v : "";
    return v != nullptr;
}

}  // namespace Utf8Path
