/*
 * Lowers ASCII letters byte by byte, for a copy or a comparison; bytes of multi-byte UTF-8
 * characters pass unchanged, and strings of different length never match.
 */
#include "platform/ascii.h"

namespace Ascii {

namespace {
char lowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
}  // namespace

std::string lower(std::string text) {
    for (char& c : text) c = lowerChar(c);
    return text;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerChar(a[i]) != lowerChar(b[i])) return false;
    return true;
}

}  // namespace Ascii
