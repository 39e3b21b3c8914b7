/*
 * Cuts the text to max bytes first, then replaces bytes one for one, so the result never exceeds
 * max.
 */
#include "platform/log_text.h"

namespace LogText {

std::string printable(const std::string& text, size_t max) {
    std::string out = text.substr(0, max);
    for (char& c : out)
        if ((unsigned char)c < 0x20 || (unsigned char)c > 0x7E) c = '?';
    return out;
}

std::string printable(const char* text, size_t max) {
    return printable(std::string(text ? text : ""), max);
}

}  // namespace LogText
