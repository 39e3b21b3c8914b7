/*
 * Writes JSON strings, picks single values out of JSON text, filters text and encodes bytes as
 * Base64 or percent escapes. jsonValue finds its key by plain search and hands a quoted value to
 * scanString, which undoes the escapes with the help of leadingHex and hexDigit. The other
 * functions stand alone, each building its result in one pass over the input. Lengths and indices
 * count bytes, not characters.
 */
#include "online/text_tools.h"

#include <SDL3/SDL_stdinc.h>

#include <cstring>

namespace TextTools {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number that the leading hexadecimal digits of four characters make
// (0 when the first is none).
int leadingHex(const char* four) {
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        int d = hexDigit(four[i]);
        // The digits so far are the whole number, not shifted up to four places: 41zz gives 0x41,
        // which is 65.
        if (d < 0) break;
        code = code * 16 + d;
    }
    return code;
}

// The string starting after its opening quote at index i, unescaped.
std::string scanString(const std::string& text, size_t i) {
    std::string out;
    size_t n = text.size();
    // A string without a closing quote ends with the text and gives what was read so far.
    while (i < n && text[i] != '"') {
        char c = text[i];
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= n) {
            out += '\\';
            break;
        }
        char e = text[i + 1];
        if (e == 'u') {
            // The check above proved i + 1 < n, so i + 2 is at most n and the unsigned subtraction
            // cannot wrap. With fewer than four characters left, the u stays as a letter and the
            // rest is read as plain text.
            if (n - (i + 2) < 4) {
                out += 'u';
                i += 2;
                continue;
            }
            int code = leadingHex(text.data() + i + 2);
            // Code 0041 is 65 and gives A; 00e9 is 233 and gives a question mark.
            out += code < 128 ? char(code) : '?';
            i += 6;
            continue;
        }
        out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
        i += 2;
    }
    return out;
}

bool keptByUpper(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == 0 ||
           std::strchr(" !',-.:?", c) != nullptr;
}

}  // namespace

std::string jsonQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test against
        // 0x21, turning UTF-8 text into blanks.
        unsigned char b = (unsigned char)c;
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += {'\\', c};
        else
            out += b < 0x21 ? ' ' : c;
    }
    out += '"';
    return out;
}

std::string jsonValue(const std::string& text, const char* key, uint64_t from, uint64_t to) {
    if (!key || from > text.size()) return {};
    // The quotes are part of the search, so the key id does not match inside "uid".
    std::string quoted = std::string("\"") + key + "\"";
    size_t at = text.find(quoted, size_t(from));
    if (at == std::string::npos || at >= to) return {};
    size_t colon = text.find(':', at + quoted.size());
    if (colon == std::string::npos) return {};
    size_t start = text.find_first_not_of(" \t", colon + 1);
    if (start == std::string::npos) return {};
    if (text[start] == '"') return scanString(text, start + 1);
    size_t end = text.find_first_of(",]}", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string upper(const std::string& text, uint64_t max) {
    std::string out;
    for (char c : text) {
        if (out.size() >= max) break;
        // Bytes from 128 up are never letters here, whatever the locale.
        unsigned char b = (unsigned char)c;
        unsigned char u = b < 128 ? (unsigned char)SDL_toupper(b) : b;
        out += keptByUpper(u) ? char(u) : ' ';
    }
    return out;
}

std::string base64(const uint8_t* data, uint64_t len) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    if (!data) return out;
    // Rounds up to whole groups of three: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve(size_t((len + 2) / 3 * 4));
    for (uint64_t i = 0; i < len; i += 3) {
        // Three bytes fill 24 bits, read as four 6-bit indices; missing bytes count as zero bits.
        // The single byte 0x4D gives indices 19 and 16, so TQ and two padding signs.
        uint32_t word = uint32_t(data[i]) << 16;
        if (i + 1 < len) word |= uint32_t(data[i + 1]) << 8;
        if (i + 2 < len) word |= data[i + 2];
        out += kAlphabet[(word >> 18) & 63];
        out += kAlphabet[(word >> 12) & 63];
        out += i + 1 < len ? kAlphabet[(word >> 6) & 63] : '=';
        out += i + 2 < len ? kAlphabet[word & 63] : '=';
    }
    return out;
}

std::string urlComponent(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index into kHex.
    for (unsigned char c : text) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letterOrDigit || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace TextTools
