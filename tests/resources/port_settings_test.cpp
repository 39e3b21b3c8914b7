// port.cfg: how its text is read, and the file the setters write.
#include "resources/port_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "resources/settings.h"
#include "support/test_support.h"

namespace {

using TestSupport::EnvGuard;
using TestSupport::TempDir;

// Display 0, preset empty, every flag off.
void resetValues() { PortSettings::parse("display=800x600\npreset=\n"); }

// Display numbers follow size order: 0 is 800x600, 1 is 960x720, 2 is 1024x768 and 3 is 1200x900.
// The rows pin down matching by plain search: a flag or display entry counts when its text, line
// feed included, stands anywhere in the input, while a preset runs to the next line feed or to the
// end.
TEST(PortSettings, ReadingTexts) {
    struct Case {
        const char* text;
        int display;
        // dollar selects which string money() must give: "$" when true, the single byte 0x80 when
        // false.
        bool mouse, dollar, debug;
        const char* preset;
        bool clear;
    };
    const Case cases[] = {
        {"display=1024x768\nmouse=1\ncurrency=USD\ndebug=1\npreset=FAST\nbullets=clear\n", 2, true,
         true, true, "FAST", true},
        {"debug=1", 0, false, false, false, "", false},  // no line feed: off
        {"display=800x600\ndisplay=1200x900\n", 3, false, false, false, "", false},
        {"display=1200x900\ndisplay=800x600\n", 3, false, false, false, "",
         false},                                                 // by size order
        {"display=960x720", 0, false, false, false, "", false},  // no line feed: kept
        {"display=640x480\n", 0, false, false, false, "", false},
        {"mouse=2\ncurrency=EUR\nbullets=normal\n", 0, false, false, false, "", false},
        {"mouse=1\r\n", 0, false, false, false, "", false},  // CR before the line feed
        {"# mouse=1\nxcurrency=USDy\n", 0, true, false, false, "", false},  // plain substrings
        {"preset=ULTRA", 0, false, false, false, "ULTRA", false},           // up to the end
        {"preset=A\npreset=B\n", 0, false, false, false, "A", false},       // the first one
        {"preset=MY PRESET\r\n", 0, false, false, false, "MY PRESET\r", false},
        {"", 0, false, false, false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // parse() keeps the display and preset of an earlier text that the new one does not
        // mention, so without this reset the second row would still show display 2 and preset FAST
        // from the first.
        resetValues();
        PortSettings::parse(c.text);
        EXPECT_EQ(PortSettings::display(), c.display);
        EXPECT_EQ(PortSettings::mouseControl(), c.mouse);
        // Compared as strings, since money() gives a C string; 0x80 is the euro sign in Windows
        // code page 1252, one byte and not UTF-8.
        EXPECT_EQ(std::string(PortSettings::money()), c.dollar ? "$" : "\x80");
        EXPECT_EQ(PortSettings::debugMode(), c.debug);
        EXPECT_EQ(PortSettings::presetName(), c.preset);
        EXPECT_EQ(PortSettings::clearBullets(), c.clear);
    }
    // Without a display or preset line, the earlier values stay.
    PortSettings::parse("display=960x720\npreset=KEEP\nmouse=1\n");
    // This text names neither display nor preset, so 1 and KEEP survive, but the mouse flag goes
    // off: flags are worked out afresh from each text.
    PortSettings::parse("debug=0\n");
    EXPECT_EQ(PortSettings::display(), 1);
    EXPECT_EQ(PortSettings::presetName(), "KEEP");
    EXPECT_FALSE(PortSettings::mouseControl());
}

// Members are built in order, so the folder exists before the variable names it, and only then is
// the remembered base folder dropped. The destructor's body runs before the members go, so the
// next lookup starts anew.
struct DataFolder {
    TempDir dir;
    EnvGuard env{"KORVANTH_DATA", dir.path().c_str()};
    DataFolder() { Settings::forgetBaseDataDir(); }
    ~DataFolder() { Settings::forgetBaseDataDir(); }
    std::string cfg() const { return dir.file("port.cfg"); }
};

std::string readText(const std::string& path) {
    std::vector<uint8_t> b = TestSupport::readFile(path);
    return std::string(b.begin(), b.end());
}

TEST(PortSettings, SettersWriteTheWholeFile) {
    DataFolder data;
    resetValues();
    // The second argument ends up as the bullets line; the other values come from resetValues().
    PortSettings::setPreset("BEST LOOKS", true);
    EXPECT_EQ(
        readText(data.cfg()),
        "display=800x600\nmouse=0\ncurrency=EUR\ndebug=0\npreset=BEST LOOKS\nbullets=clear\n");
    // Three setters run before the file is read once, so each must carry along what the others
    // changed as well as the preset.
    PortSettings::toggleMouse();
    PortSettings::toggleMoney();
    PortSettings::setDebugMode(true);
    EXPECT_EQ(
        readText(data.cfg()),
        "display=800x600\nmouse=1\ncurrency=USD\ndebug=1\npreset=BEST LOOKS\nbullets=clear\n");
    // The new text goes through this side file, which must be gone after a good write.
    EXPECT_FALSE(TestSupport::fileExists(data.cfg() + ".tmp"));

    // The display walks through the four sizes and back to the first.
    const char* names[] = {"960X720", "1024X768", "1200X900", "800X600"};
    for (const char* name : names) {
        PortSettings::toggleDisplay();
        EXPECT_STREQ(PortSettings::displayName(), name);
    }
    // Three steps from 0 lead to 3. The 17 characters compared are the whole first line, line feed
    // included.
    PortSettings::toggleDisplay();
    PortSettings::toggleDisplay();
    PortSettings::toggleDisplay();
    EXPECT_EQ(PortSettings::display(), 3);
    EXPECT_EQ(readText(data.cfg()).substr(0, 17), "display=1200x900\n");
    PortSettings::toggleDisplay();
    EXPECT_EQ(PortSettings::display(), 0);

    // What was written reads back the same.
    std::string written = readText(data.cfg());
    // Without the reset the values in memory would already match the file, and a load() that did
    // nothing would pass.
    resetValues();
    PortSettings::load();
    EXPECT_EQ(PortSettings::text(), written);
}

TEST(PortSettings, MissingFileKeepsTheValuesReadBefore) {
    DataFolder data;
    TestSupport::writeText(
        data.cfg(),
        "display=1024x768\nmouse=1\ncurrency=USD\ndebug=0\npreset=LOW\nbullets=normal\n");
    resetValues();
    PortSettings::load();
    // With the file gone, the second load() must leave the values of the first in place instead of
    // going back to defaults.
    std::filesystem::remove(data.cfg());
    PortSettings::load();
    EXPECT_EQ(PortSettings::display(), 2);
    EXPECT_TRUE(PortSettings::mouseControl());
    EXPECT_STREQ(PortSettings::money(), "$");
    EXPECT_EQ(PortSettings::presetName(), "LOW");
}

TEST(PortSettings, FailedWriteKeepsTheOldFile) {
    DataFolder data;
    resetValues();
    // The flag is already off; the call is there to create a file that the failed write could
    // damage.
    PortSettings::setDebugMode(false);
    std::string before = readText(data.cfg());
    // A folder under the side file's name keeps the next setter from opening it for writing.
    std::filesystem::create_directory(data.cfg() + ".tmp");
    PortSettings::setDebugMode(true);
    EXPECT_EQ(readText(data.cfg()), before);
}

}  // namespace
