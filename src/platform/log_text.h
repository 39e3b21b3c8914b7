#pragma once
// Text that comes from outside this program (the other device of a duel,
// GLib and GStreamer, the web site, a downloaded or imported file) as a log
// line may show it: every byte outside printable ASCII becomes "?", so no
// escape sequence reaches a terminal and no line feed starts a forged line,
// and the text is cut to a bound.
#include <cstddef>
#include <string>

namespace LogText {

inline constexpr size_t kDefaultMax = 200;

std::string printable(const std::string& text, size_t max = kDefaultMax);
// A null text reads as empty.
std::string printable(const char* text, size_t max = kDefaultMax);

}  // namespace LogText
