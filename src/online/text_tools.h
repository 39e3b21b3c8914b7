#pragma once
// The small text tools the online services share: a JSON string writer, a
// JSON value scanner for the site's replies, the name and line filter, and
// Base64. No state: safe on any thread.
#include <cstdint>
#include <string>

namespace TextTools {

// The JSON text of a string value: quotes around it; quote and backslash
// escaped; tab, line feed and carriage return as \t, \n and \r; any other
// byte below 0x21 as a blank; every other byte (also 0x80 and up) as it is.
std::string jsonQuote(const std::string& text);

// A scanner, not a parser: the value after the first "key" found at index
// from or later, when that key starts below index to; empty when there is
// none. A string value is unescaped (an escaped code of 128 or more gives
// "?"); a bare value runs to the next ',', ']' or '}' and is not trimmed.
std::string jsonValue(const std::string& text, const char* key, uint64_t from, uint64_t to);

// Upper-cased, with every byte outside A-Z, 0-9, blank, ! ' , - . : ? and
// the byte 0 turned into a blank; at most max characters.
std::string upper(const std::string& text, uint64_t max);

// Standard Base64 with "=" padding.
std::string base64(const uint8_t* data, uint64_t len);

// The text as one component of an address (a query value, a path step):
// letters, digits and - _ . ~ as they are, every other byte as %XX.
std::string urlComponent(const std::string& text);

}  // namespace TextTools
