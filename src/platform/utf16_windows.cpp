/*
 * Converts text both ways in two system calls each: the first measures, the second fills a string
 * of that size.
 */
#include "platform/utf16.h"

#include <windows.h>

namespace Utf16 {

std::wstring of(const std::string& text) {
    // The system call treats a length of 0 as an error.
    if (text.empty()) return std::wstring();
    // The length is passed, so n counts no terminating null; ill-formed UTF-8 gives 0.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()),
                                nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), out.data(),
                        n);
    return out;
}

std::string text(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr,
                                nullptr);
    if (n <= 0) return std::string();
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace Utf16
