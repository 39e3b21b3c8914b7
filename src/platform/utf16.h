#pragma once
// The game's UTF-8 text and Windows' UTF-16, for the calls of the system
// that take or give wide text (Windows files only).
#include <string>

namespace Utf16 {

// Empty when the text is no UTF-8, so that a wrong name never opens another
// file.
std::wstring of(const std::string& text);

// A letter the system gave that is no UTF-16 (a lone half of a pair) becomes
// U+FFFD.
std::string text(const std::wstring& wide);

}  // namespace Utf16
