// Outside text as a log line shows it: printable ASCII stays, every other
// byte is "?", and the text stops at its bound.
#include "platform/log_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Replacement goes byte by byte, so a character of two bytes in UTF-8 becomes two question marks
// and the length is kept up to the bound.
TEST(LogText, OutsideTextBecomesPrintableAndStopsAtItsBound) {
    struct Case {
        const char* what;
        // A std::string carries its own length, which the case with a NUL inside needs: as a plain
        // literal it would end after "ab".
        std::string text;
        size_t max;
        std::string shown;
    } cases[] = {
        {"printable ASCII", "sha-256 AB:CD ~!{}", 200, "sha-256 AB:CD ~!{}"},
        {"an escape sequence", "\x1b[2J\x1b]0;title\x07", 200, "?[2J?]0;title?"},
        {"a forged line", "duel\nnetwork duel: connected as the guest", 200,
         "duel?network duel: connected as the guest"},
        {"carriage return, tab, delete", "a\rb\tc\x7f", 200, "a?b?c?"},
        {"bytes of 0x80 and above, an 8-bit CSI among them",
         "\xc3\xa9\x9b"
         "1m",
         200, "???1m"},
        {"a NUL inside", std::string("ab\0cd", 5), 200, "ab?cd"},
        {"cut at the bound", std::string(300, 'x'), 200, std::string(200, 'x')},
        {"a bound of its own", "wavepack-long-name", 8, "wavepack"},
        {"empty", "", 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LogText::printable(c.text, c.max), c.shown);
    }
    // A null pointer counts as empty text. The cast gives the argument a character pointer's type,
    // which a bare nullptr lacks.
    EXPECT_EQ(LogText::printable((const char*)nullptr), "");
    EXPECT_EQ(LogText::printable("line\n"), "line?");
    // One byte more than the default bound is enough to show the cut.
    EXPECT_EQ(LogText::printable(std::string(LogText::kDefaultMax + 1, 'y')).size(),
              LogText::kDefaultMax);
}

}  // namespace
