// The shared text tools: the JSON writer and scanner used on the site's
// requests and replies, the name filter, and Base64.
#include "online/text_tools.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using TextTools::base64;
using TextTools::jsonQuote;
using TextTools::jsonValue;
using TextTools::upper;

TEST(TextTools, JsonValueTable) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        const char* key;
        uint64_t from, to;
        std::string value;
    };
    const Case cases[] = {
        {R"({"a":"x","b":2})", "a", 0, 100, "x"},
        {R"({"a":"x","b":2})", "b", 0, 100, "2"},
        {R"({"a":"x"})", "c", 0, 100, ""},
        // Escapes in strings; an escaped quote does not end the string.
        {R"({"a":"l1\nl2\tt\rr"})", "a", 0, 100, "l1\nl2\tt\rr"},
        {R"({"a":"say \"hi\" \\ \/ \q"})", "a", 0, 100, "say \"hi\" \\ / q"},
        {R"({"a":"caf\u00e9"})", "a", 0, 100, "caf?"},
        {R"({"a":"\u0041\u007a"})", "a", 0, 100, "Az"},
        {R"({"a":"\u4gzz!"})", "a", 0, 100, "\x04!"},  // only the leading hex digits count
        {R"({"a":"\uzzzzB"})", "a", 0, 100, "\0B"s},   // no digit: code 0
        {R"({"a":"ab\u12)", "a", 0, 100, "abu12"},     // short \u gives u
        {R"({"a":"ab\)", "a", 0, 100, "ab\\"},         // backslash ends the text
        {R"({"a":"open)", "a", 0, 100, "open"},        // no closing quote
        // Bare values run to , ] or } and keep their blanks.
        {R"({"watch":true })", "watch", 0, 100, "true "},
        {R"({"a":  	17,"b":1})", "a", 0, 100, "17"},
        {R"({"a":[1,2]})", "a", 0, 100, "[1"},
        {R"({"a":null})", "a", 0, 100, "null"},
        {R"({"a":tail)", "a", 0, 100, "tail"},
        {R"({"a":   )", "a", 0, 100, ""},   // nothing after the colon
        {R"({"a" "x"})", "a", 0, 100, ""},  // no colon
        // The first occurrence counts, wherever it stands.
        {R"({"t":"x","a":"y"})", "x", 0, 100, "y"},
        {R"({"n":"the \"a\" key","a":"real"})", "a", 0, 100, "real"},
        {R"({"o":{"a":1},"a":2})", "a", 0, 100, "1"},
        // from and to bound where the key may start.
        {R"({"a":1},{"a":2})", "a", 2, 100, "2"},
        {R"({"a":1})", "a", 0, 2, "1"},
        {R"({"a":1})", "a", 0, 1, ""},     // key at index 1 = to
        {R"(xx{"a":1})", "a", 0, 1, ""},   // key past to
        {R"({"a":1})", "a", 50, 100, ""},  // from past the end
        {"", "a", 0, 100, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.key);
        EXPECT_EQ(jsonValue(c.text, c.key, c.from, c.to), c.value);
    }
}

TEST(TextTools, JsonQuoteTable) {
    using namespace std::string_literals;
    struct Case {
        std::string text, json;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"ACE PILOT", R"("ACE PILOT")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"t\tn\nr\r", R"("t\tn\nr\r")"},
        {"x\x01y\x1f\0z"s, R"("x y  z")"},
        {"\x7f\x80\xe9\xff", "\"\x7f\x80\xe9\xff\""},
        {"</p>{}", R"("</p>{}")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(jsonQuote(c.text), c.json);
    }
    // What the writer makes, the scanner reads back.
    const std::string name = "say \"hi\"\\ \t\n\r";
    EXPECT_EQ(jsonValue("{\"n\":" + jsonQuote(name) + "}", "n", 0, 100), name);
}

TEST(TextTools, UpperTable) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        uint64_t max;
        std::string out;
    };
    const Case cases[] = {
        {"Ace pilot 7", 24, "ACE PILOT 7"},
        {"!',-.:?", 24, "!',-.:?"},
        {"a_b@c#d\"e;f/g", 24, "A B C D E F G"},
        {"caf\xc3\xa9 ok", 24, "CAF   OK"},  // each accented byte a blank
        {"tab\there\n", 24, "TAB HERE "},
        {"a\0b"s, 24, "A\0B"s},
        {"abcdefghijklmnopqrstuvwxyz0123", 24, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        {"abc", 0, ""},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(upper(c.text, c.max), c.out);
    }
}

TEST(TextTools, Base64Rfc4648Vectors) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(base64(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.encoded);
    }
    // The whole alphabet, its last two letters included.
    const uint8_t high[] = {0xfb, 0xff, 0xbf, 0x00, 0x10, 0x83};
    EXPECT_EQ(base64(high, sizeof high), "+/+/ABCD");
    EXPECT_EQ(base64(nullptr, 0), "");
}

TEST(TextTools, UrlComponentTable) {
    using namespace std::string_literals;
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"space-race_2.v~1", "space-race_2.v~1"},
        {"my pack&t=3#x", "my%20pack%26t%3D3%23x"},
        {"a/b?c%d+e", "a%2Fb%3Fc%25d%2Be"},
        {"caf\xC3\xA9\x7F"s, "caf%C3%A9%7F"},
        {"\0\n"s, "%00%0A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextTools::urlComponent(c.text), c.encoded);
    }
}
