#pragma once
// ASCII letter case for names of files, pack entries and protocol fields:
// only A-Z and a-z change, whatever the locale, so a name matches the same
// way on every system.
#include <string>

namespace Ascii {

std::string lower(std::string text);
bool equalsNoCase(const std::string& a, const std::string& b);

}  // namespace Ascii
