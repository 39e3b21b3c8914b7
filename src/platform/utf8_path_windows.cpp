// Paths on Windows: a path is UTF-16, converted from and to the game's UTF-8
// by the system, not by the code page a narrow string would be read in.
#include "platform/utf8_path.h"
#include "platform/utf16.h"

#include <cstdlib>

namespace Utf8Path {

std::filesystem::path of(const std::string& text) { return std::filesystem::path(Utf16::of(text)); }

std::string text(const std::filesystem::path& path) { return Utf16::text(path.native()); }

bool environment(const char* name, std::string& value) {
    value.clear();
    const wchar_t* v = _wgetenv(Utf16::of(name).c_str());
    if (!v) return false;
    value = Utf16::text(v);
    return true;
}

}  // namespace Utf8Path
