// The settings block: its layout and defaults, loading, importing from the
// older game's folders, saving and the range report.
#include "resources/settings.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using TestSupport::EnvGuard;
using TestSupport::TempDir;

// Each kind fixes how many bytes expectedBytes() gives: 27, 1, 2, 4, 8 and 4 for the single
// values, then 8, 16 and 20 for rows of two, four and five 32-bit integers.
enum Kind { Text27, U8, I16, I32, I64, F32, Row2, Row4, Row5 };

// key is the constant the program uses and offset the place written down here by hand; the layout
// test holds one against the other.
struct Field {
    const char* name;
    uint32_t key;
    uint32_t offset;
    Kind kind;
    // A double holds the integer and float defaults used here exactly, so one type serves every
    // kind.
    double first;   // the default (player one's for the rows)
    double second;  // player two's default for the rows
};

// Written from the layout of the older game's settings file.
const Field kLayout[] = {
    {"header", Settings::header, 0x000, Text27, 0, 0},
    {"gamesPlayed", Settings::gamesPlayed, 0x024, I32, 0, 0},
    {"flareEffects", Settings::flareEffects, 0x028, I32, 1, 0},
    {"borderMode", Settings::borderMode, 0x02C, U8, 0, 0},
    {"legacyOptionA", Settings::legacyOptionA, 0x030, I32, 0, 0},
    {"musicMode", Settings::musicMode, 0x034, U8, 1, 0},
    {"soundMixer", Settings::soundMixer, 0x038, I32, 32, 0},
    {"musicVolume", Settings::musicVolume, 0x040, I32, 179, 0},
    {"effectVolume", Settings::effectVolume, 0x044, I32, 204, 0},
    {"gameSpeed", Settings::gameSpeed, 0x048, I32, 60, 0},
    {"starCount", Settings::starCount, 0x04C, F32, 600.0, 0},
    {"legacyOptionB", Settings::legacyOptionB, 0x050, U8, 1, 0},
    {"colourDepth", Settings::colourDepth, 0x054, I32, 16, 0},
    {"voiceMessages", Settings::voiceMessages, 0x058, I32, 1, 0},
    {"legacyOptionC", Settings::legacyOptionC, 0x05C, I32, 0, 0},
    {"collisionDetection", Settings::collisionDetection, 0x060, I32, 3, 0},
    {"starStyle", Settings::starStyle, 0x064, I32, 1, 0},
    {"legacyOptionD", Settings::legacyOptionD, 0x068, I32, 1, 0},
    {"bulletIntensity", Settings::bulletIntensity, 0x06C, U8, 0, 0},
    {"totalPlayTime", Settings::totalPlayTime, 0x070, I64, 0, 0},
    {"inputDevice", Settings::inputDevice, 0x078, Row2, 0, 0},
    {"keyFire", Settings::keyFire, 0x088, Row4, 9, 8},
    {"keyLeft", Settings::keyLeft, 0x098, Row4, 0, 65},
    {"keyRight", Settings::keyRight, 0x0A8, Row4, 3, 67},
    {"keyUp", Settings::keyUp, 0x0B8, Row4, 1, 69},
    {"keyDown", Settings::keyDown, 0x0C8, Row4, 2, 63},
    {"keyRocket", Settings::keyRocket, 0x0D8, Row4, 5, 6},
    {"keySpare", Settings::keySpare, 0x0E8, Row4, 48, 7},
    {"difficulty", Settings::difficulty, 0x0F8, I32, 1, 0},
    {"background", Settings::background, 0x0FC, I32, 0, 0},
    {"backgroundBrightness", Settings::backgroundBrightness, 0x100, I32, 55, 0},
    {"mixFrequency", Settings::mixFrequency, 0x104, I32, 44100, 0},
    {"explosionSparks", Settings::explosionSparks, 0x108, F32, 20.0, 0},
    {"defaultProfile", Settings::defaultProfile, 0x10C, I32, -1, 0},
    {"buttonFire", Settings::buttonFire, 0x110, Row4, 1, 1},
    {"buttonRocket", Settings::buttonRocket, 0x120, Row4, 2, 2},
    {"buttonSpare", Settings::buttonSpare, 0x130, Row4, 4, 4},
    {"voicePack", Settings::voicePack, 0x140, I32, 1, 0},
    {"voiceVolume", Settings::voiceVolume, 0x144, I32, 255, 0},
    {"settingsMarker", Settings::settingsMarker, 0x148, I32, 120, 0},
    {"legacyZeroInts", Settings::legacyZeroInts, 0x14C, Row5, 0, 0},
    {"newsSeen", Settings::newsSeen, 0x160, Row4, 0, 0},
    {"newsShown", Settings::newsShown, 0x170, Row4, 0, 0},
    {"alienBufferCount", Settings::alienBufferCount, 0x180, I32, 5, 0},
    {"legacyZeroByte", Settings::legacyZeroByte, 0x2F4, U8, 0, 0},
    {"legacyFlagA", Settings::legacyFlagA, 0x5F1, U8, 1, 0},
    {"legacyFlagB", Settings::legacyFlagB, 0x5F2, U8, 1, 0},
    {"songRandom", Settings::songRandom, 0x5F3, U8, 1, 0},
    {"windowed", Settings::windowed, 0x5F4, U8, 1, 0},
    {"newsSetting", Settings::newsSetting, 0x5F6, I16, 0, 0},
    {"keyPause", Settings::keyPause, 0x5F8, Row4, 40, 40},
    {"keyProfile", Settings::keyProfile, 0x608, Row4, 23, 23},
    {"buttonPause", Settings::buttonPause, 0x618, Row4, 8, 8},
    {"buttonProfile", Settings::buttonProfile, 0x628, Row4, 16, 16},
};

void putLE(Bytes& b, uint64_t v, int width) {
    // Lowest byte first, whatever the host's byte order: 0x01020304 with width 4 becomes 04 03 02
    // 01.
    for (int i = 0; i < width; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The expected bytes of a field at its default.
Bytes expectedBytes(const Field& f) {
    Bytes b;
    // Goes through int32_t first, since converting a negative double straight to an unsigned type
    // is undefined; -1 becomes four bytes of 0xFF.
    auto i32 = [&](double v) { putLE(b, uint32_t(int32_t(v)), 4); };
    switch (f.kind) {
        case Text27:
            b.assign(Settings::kHeader, Settings::kHeader + 27);
            break;
        case U8:
            putLE(b, uint8_t(f.first), 1);
            break;
        case I16:
            putLE(b, uint16_t(f.first), 2);
            break;
        case I32:
            i32(f.first);
            break;
        case I64:
            putLE(b, uint64_t(int64_t(f.first)), 8);
            break;
        case F32: {
            // The float's bit pattern is taken as an integer so that putLE() decides the byte
            // order.
            float v = float(f.first);
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            putLE(b, bits, 4);
            break;
        }
        case Row2:
            i32(f.first);
            i32(f.second);
            break;
        // Slots one and two belong to the two players; the third and fourth are 0 in the defaults.
        case Row4:
            i32(f.first);
            i32(f.second);
            i32(0);
            i32(0);
            break;
        case Row5:
            for (int i = 0; i < 5; ++i) i32(0);
            break;
    }
    return b;
}

TEST(Settings, LayoutAndDefaultsFieldByField) {
    Settings::setDefaults();
    const uint8_t* block = Settings::raw();
    // One mark per byte of the block: a byte marked twice means two fields overlap, and an
    // unmarked one at the end is reserved.
    std::vector<bool> covered(Settings::kSize, false);
    for (const Field& f : kLayout) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.key - Settings::kBase, f.offset);
        // Pins the absolute key as well; the check above would still pass if the base and the keys
        // all moved together.
        EXPECT_EQ(f.key, 0xAF7848u + f.offset);
        Bytes want = expectedBytes(f);
        // Stops the test before the comparison below could read past the end of the block.
        ASSERT_LE(f.offset + want.size(), size_t(Settings::kSize));
        EXPECT_EQ(Bytes(block + f.offset, block + f.offset + want.size()), want);
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_FALSE(covered[f.offset + i]) << "overlaps at " << f.offset + i;
            covered[f.offset + i] = true;
        }
    }
    // Everything else is reserved and left 0 by the defaults.
    for (int i = 0; i < Settings::kSize; ++i) {
        if (!covered[size_t(i)]) {
            EXPECT_EQ(block[i], 0) << "reserved byte " << i;
        }
    }
    // The last field starts at 0x628 and takes 16 bytes, so it ends at 0x638 = 1592, the block's
    // size.
    EXPECT_TRUE(covered[Settings::kSize - 1]);
}

TEST(Settings, ViewsPointIntoTheBlock) {
    Settings::setDefaults();
    uint8_t* block = Settings::raw();
    // 0xAF7848 + 0x60: a key is the base plus the field's offset, not an offset by itself.
    EXPECT_EQ(Settings::collisionDetection, 0xAF78A8u);
    // The view must refer to the block's own bytes and not to a copy, or writes through it would
    // be lost.
    EXPECT_EQ(Settings::intAt(Settings::collisionDetection).bytes(), block + 0x60);
    *Settings::intAt(Settings::keyFire + 4) = 0x01020304;
    // keyFire starts at 0x88, so key + 4 is player two's slot at 0x8C; the bytes show that
    // integers are stored lowest byte first.
    EXPECT_EQ(Bytes(block + 0x8C, block + 0x90), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(*Settings::floatAt(Settings::starCount), 600.0f);
    *Settings::int64At(Settings::totalPlayTime) = -2;
    // -2 in 64 bits has an upper half of all ones, which reads as -1, so the view must have
    // written all eight bytes.
    EXPECT_EQ(Settings::getInt(Settings::totalPlayTime + 4), -1);
    Settings::setFloat(Settings::explosionSparks, 150.0f);
    EXPECT_EQ(*Settings::floatAt(Settings::explosionSparks), 150.0f);
    *Settings::shortAt(Settings::newsSetting) = 2;
    EXPECT_EQ(block[0x5F6], 2);
    *Settings::byteAt(Settings::windowed) = 0;
    EXPECT_EQ(block[0x5F4], 0);
}

// Fields whose meaning gives a range (a choice, a volume, a key code, a
// count with limits); a loaded block keeps every other byte as it is.
const char* const kRanged[] = {
    "flareEffects",  "borderMode",         "musicMode",
    "soundMixer",    "musicVolume",        "effectVolume",
    "gameSpeed",     "starCount",          "colourDepth",
    "voiceMessages", "collisionDetection", "bulletIntensity",
    "totalPlayTime", "inputDevice",        "keyFire",
    "keyLeft",       "keyRight",           "keyUp",
    "keyDown",       "keyRocket",          "keySpare",
    "difficulty",    "background",         "backgroundBrightness",
    "mixFrequency",  "explosionSparks",    "defaultProfile",
    "voicePack",     "voiceVolume",        "alienBufferCount",
    "newsSetting",   "keyPause",           "keyProfile",
};

// Reports an unknown name as a failure but still gives a valid field, so the caller can go on
// without a null check.
const Field& fieldNamed(const std::string& name) {
    for (const Field& f : kLayout)
        if (name == f.name) return f;
    ADD_FAILURE() << "no field " << name;
    return kLayout[0];
}

// A block that differs from the defaults in every byte that has no range
// (the ranged fields hold their defaults, so loading keeps it whole).
Bytes markedBlock(uint8_t mark) {
    // The mark lands in reserved bytes too. Offset 0x200 is one of them, and later cases read it
    // to tell which file was loaded.
    Bytes b(Settings::kSize, mark);
    // 26 characters and the closing zero fill the 27 header bytes, with a text that differs from
    // the program's own header.
    std::memcpy(b.data(), "Somebody else's header....", 27);
    // A mark repeated across a ranged field, such as 0x5A5A5A5A in a key code, would be reset
    // while loading, and the block would no longer match the file.
    for (const char* name : kRanged) {
        const Field& f = fieldNamed(name);
        Bytes def = expectedBytes(f);
        std::copy(def.begin(), def.end(), b.begin() + f.offset);
    }
    return b;
}

// Puts back the live block and the presets flag, which loading replaces.
struct BlockGuard {
    // Copied when the guard is built, so declare the guard before anything changes the block.
    Bytes saved = Bytes(Settings::raw(), Settings::raw() + Settings::kSize);
    bool presets = Settings::presetsAtStart;
    ~BlockGuard() {
        std::memcpy(Settings::raw(), saved.data(), saved.size());
        Settings::presetsAtStart = presets;
    }
};

using TestSupport::LogCapture;

Bytes currentBlock() { return Bytes(Settings::raw(), Settings::raw() + Settings::kSize); }

// The folder is made before the variable names it, and the base folder is forgotten last, so the
// next lookup reads the new variable. On the way out it is forgotten again, before the variable
// and the folder go, so no later case is handed this path.
struct DataFolder {
    TempDir dir;
    EnvGuard env{"KORVANTH_DATA", dir.path().c_str()};
    DataFolder() { Settings::forgetBaseDataDir(); }
    ~DataFolder() { Settings::forgetBaseDataDir(); }
    std::string inf() const { return dir.file("KorVanth.inf"); }
};

TEST(Settings, OnlyAFileOfExactlyTheBlockSizeLoads) {
    struct Case {
        size_t size;
        bool loads;
    };
    // One byte too few, the exact size, one too many, and an empty file.
    for (Case c : {Case{1591, false}, Case{1592, true}, Case{1593, false}, Case{0, false}}) {
        SCOPED_TRACE(c.size);
        DataFolder data;
        EXPECT_EQ(Settings::baseDataDir(), data.dir.path() + "/");
        Bytes file = markedBlock(0x5A);
        // Cuts the block to 1591 or 0 bytes, or adds one more 0x5A for 1593.
        file.resize(c.size, 0x5A);
        TestSupport::writeFile(data.inf(), file);
        // Starts as false so that true afterwards can only come from the load that fell back to
        // the defaults.
        Settings::presetsAtStart = false;
        // With no older folders to import from, a refused file leaves only the defaults.
        Settings::loadFrom({});
        if (c.loads) {
            EXPECT_EQ(currentBlock(), file);  // in range: taken as it is, header and all
            EXPECT_FALSE(Settings::presetsAtStart);
        } else {
            EXPECT_EQ(Settings::getInt(Settings::musicVolume), 179);
            // The header is what tells the defaults from the refused file: markedBlock() holds 179
            // as its music volume too.
            EXPECT_EQ(std::memcmp(Settings::raw(), Settings::kHeader, 27), 0);
            EXPECT_TRUE(Settings::presetsAtStart);
        }
    }
}

TEST(Settings, ImportsTheFirstOlderFileOfTheRightSizeAndSavesIt) {
    DataFolder data;
    TempDir older;
    // The order matters: loadFrom() tries the folders from first to last.
    std::vector<std::string> dirs = {older.file("docs/korvanth/"),
                                     older.file("home/Documents/korvanth/")};
    for (const std::string& d : dirs) std::filesystem::create_directories(d);
    TestSupport::writeFile(dirs[0] + "KorVanth.inf", Bytes(1593, 1));  // wrong size: skipped
    TestSupport::writeFile(dirs[1] + "KorVanth.inf", markedBlock(0x22));

    Settings::presetsAtStart = false;
    Settings::loadFrom(dirs);
    Bytes imported = markedBlock(0x22);
    // The header is left out of this comparison because the import saves at once, and saving puts
    // the program's own header into the block.
    EXPECT_EQ(Bytes(Settings::raw() + 27, Settings::raw() + Settings::kSize),
              Bytes(imported.begin() + 27, imported.end()));
    EXPECT_FALSE(Settings::presetsAtStart);
    // Saved at once, with our header, so the next start reads the new file.
    Bytes saved = TestSupport::readFile(data.inf());
    EXPECT_EQ(saved, currentBlock());
    EXPECT_EQ(std::memcmp(saved.data(), Settings::kHeader, 27), 0);
    // With the imported file gone and the block back at its defaults, the marks can only return
    // from the file the import saved.
    std::filesystem::remove_all(older.path() + "/home");
    Settings::setDefaults();
    Settings::loadFrom(dirs);
    EXPECT_EQ(currentBlock(), saved);

    // The first folder wins when both hold a good file.
    std::filesystem::remove(data.inf());
    // This folder went with the removal of home above and must exist again before a file can be
    // written there.
    std::filesystem::create_directories(dirs[1]);
    TestSupport::writeFile(dirs[0] + "KorVanth.inf", markedBlock(0x11));
    TestSupport::writeFile(dirs[1] + "KorVanth.inf", markedBlock(0x22));
    Settings::loadFrom(dirs);
    // 0x200 is a reserved byte, so it still carries the mark: 0x11 from the first folder, 0x22
    // from the second.
    EXPECT_EQ(Settings::raw()[0x200], 0x11);
}

TEST(Settings, LoadImportsFromTheHomeFoldersDocuments) {
    DataFolder data;
    TempDir home;
    EnvGuard env("HOME", home.path().c_str());
    std::vector<std::string> dirs = Settings::originalDataDirs();
    ASSERT_FALSE(dirs.empty());
    // With two entries the first is the platform's own documents folder, which this case does not
    // control. A file there would be tried before the one in the temporary home.
    if (dirs.size() == 2 && TestSupport::fileExists(dirs[0] + "KorVanth.inf"))
        GTEST_SKIP() << "this machine's documents folder holds an older settings file";
    std::filesystem::create_directories(home.file("Documents/korvanth"));
    TestSupport::writeFile(home.file("Documents/korvanth/KorVanth.inf"), markedBlock(0x33));
    Settings::presetsAtStart = false;
    // load() finds the older folders by itself, unlike loadFrom(), which is given them.
    Settings::load();
    EXPECT_EQ(Settings::raw()[0x200], 0x33);
    EXPECT_FALSE(Settings::presetsAtStart);
    // The import must also have been written to the data folder.
    EXPECT_EQ(TestSupport::readFile(data.inf()), currentBlock());
}

TEST(Settings, OlderFolders) {
    struct Case {
        const char* documents;
        const char* home;
        std::vector<std::string> dirs;
    };
    // The documents folder comes first, then Documents under the home folder. When both are the
    // same place, as for "/h/Documents/" with "/h", one entry remains, spelled the way the
    // documents folder was given. A slash is added only where the path does not already end in a
    // separator of either kind, and a null or empty path adds no entry.
    const Case cases[] = {
        {"/d", "/h", {"/d/korvanth/", "/h/Documents/korvanth/"}},
        {"/d/", "/h/", {"/d/korvanth/", "/h/Documents/korvanth/"}},
        {"/h/Documents/", "/h", {"/h/Documents/korvanth/"}},
        {"/h/Documents", "/h/", {"/h/Documents/korvanth/"}},
        {nullptr, "/h", {"/h/Documents/korvanth/"}},
        {"/d", nullptr, {"/d/korvanth/"}},
        {"C:\\Docs\\", nullptr, {"C:\\Docs\\korvanth/"}},
        // Windows names the documents folder with its own separator: still
        // the home folder's Documents, so one entry.
        {"C:\\Users\\p\\Documents\\", "C:\\Users\\p\\", {"C:\\Users\\p\\Documents\\korvanth/"}},
        {"C:\\Users\\p\\Documents", "C:\\Users\\p", {"C:\\Users\\p\\Documents/korvanth/"}},
        {"C:\\Users\\p\\Docs\\",
         "C:\\Users\\p",
         {"C:\\Users\\p\\Docs\\korvanth/", "C:\\Users\\p/Documents/korvanth/"}},
        {nullptr, nullptr, {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        // A null pointer cannot become a std::string, so the trace shows the word null for it.
        SCOPED_TRACE(std::string(c.documents ? c.documents : "null") + " " +
                     (c.home ? c.home : "null"));
        EXPECT_EQ(Settings::originalDataDirsFrom(c.documents, c.home), c.dirs);
    }
    // The live list reads HOME as it is now; the documents folder comes from
    // the platform, so HOME's entry is the last one (or the only one).
    TempDir home;
    EnvGuard env("HOME", home.path().c_str());
    std::vector<std::string> live = Settings::originalDataDirs();
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live.back(), home.path() + "/Documents/korvanth/");
}

TEST(Settings, BaseFolder) {
    // The variable's folder is used as it is, with a closing slash added; without it, "original/"
    // goes under the preference folder, or stands alone as a relative path when there is none.
    EXPECT_EQ(Settings::baseDataDirFrom("/x", "/pref/"), "/x/");
    EXPECT_EQ(Settings::baseDataDirFrom(nullptr, "/pref/"), "/pref/original/");
    EXPECT_EQ(Settings::baseDataDirFrom(nullptr, nullptr), "original/");

    TempDir dir;
    // Two levels that do not exist yet, so the lookup has to create the parent as well.
    std::string fresh = dir.file("new/data");
    EnvGuard env("KORVANTH_DATA", fresh.c_str());
    // A folder remembered from an earlier case would be given back instead of the one the variable
    // names now.
    Settings::forgetBaseDataDir();
    EXPECT_EQ(Settings::baseDataDir(), fresh + "/");
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_EQ(Settings::dataDir(), fresh + "/");
    {
        // Computed once: a later change of the variable does not move it.
        EnvGuard other("KORVANTH_DATA", dir.file("other").c_str());
        EXPECT_EQ(Settings::baseDataDir(), fresh + "/");
    }
    // Drops the remembered path, or later cases in this process would go on using this case's
    // folder.
    Settings::forgetBaseDataDir();
}

TEST(Settings, SaveRewritesTheHeaderAndNothingWhileFrozen) {
    DataFolder data;
    Settings::setDefaults();
    // Spoils the header, so the test can see whether a save rewrote it: not while frozen, but in
    // the save after that.
    Settings::raw()[0] = 'X';
    Settings::frozen = true;
    Settings::save();
    // Taken back before the checks, since the flag is global and would block the saves below and
    // in later cases.
    Settings::frozen = false;
    EXPECT_FALSE(TestSupport::fileExists(data.inf()));
    EXPECT_EQ(Settings::raw()[0], 'X');

    Settings::setInt(Settings::gamesPlayed, 12);
    Settings::save();
    EXPECT_EQ(Settings::raw()[0], 'K');
    // The header is renewed in the live block as well as in the file, so the two stay identical.
    EXPECT_EQ(TestSupport::readFile(data.inf()), currentBlock());
    EXPECT_FALSE(TestSupport::fileExists(data.inf() + ".tmp"));

    // A write that cannot be made leaves the old file whole.
    std::filesystem::create_directory(data.inf() + ".tmp");
    Settings::setInt(Settings::gamesPlayed, 13);
    Settings::save();
    Bytes kept = TestSupport::readFile(data.inf());
    ASSERT_EQ(kept.size(), size_t(Settings::kSize));
    // 0x24 is the low byte of gamesPlayed: still 12 from the good save, not 13.
    EXPECT_EQ(kept[0x24], 12);
}

// A forced field plays its forced value and is written as the player's
// own; forcing it again keeps the first own value; the end of the forcing
// puts the player's value back; a block loaded whole has nothing forced.
TEST(Settings, AForcedFieldIsWrittenAsThePlayersOwnUntilItsForcingEnds) {
    DataFolder data;
    // Reads one integer straight from the saved file. It gives -1 when the file is missing or has
    // the wrong size, a value none of the checks expects.
    auto saved = [&](uint32_t key) {
        Bytes file = TestSupport::readFile(data.inf());
        int32_t v = -1;
        if (file.size() == size_t(Settings::kSize))
            std::memcpy(&v, file.data() + (key - Settings::kBase), sizeof v);
        return v;
    };
    Settings::setDefaults();
    Settings::setInt(Settings::difficulty, 2);
    Settings::setInt(Settings::gameSpeed, 70);
    // Forced twice on purpose: the value to save is the 2 from before the first forcing, not the 1
    // that the second one finds in the block.
    Settings::force(Settings::difficulty, 1);
    Settings::force(Settings::difficulty, 0);
    Settings::setInt(Settings::musicVolume, 99);  // the player's change meanwhile
    EXPECT_EQ(Settings::getInt(Settings::difficulty), 0);
    // Saving has to write 2 while the block goes on holding 0, so the field is read again after
    // the file checks.
    Settings::save();
    EXPECT_EQ(saved(Settings::difficulty), 2);
    EXPECT_EQ(saved(Settings::gameSpeed), 70);
    // A plain setInt() made during the forcing is the player's own change and must reach the file.
    EXPECT_EQ(saved(Settings::musicVolume), 99);
    EXPECT_EQ(Settings::getInt(Settings::difficulty), 0);
    Settings::endForced();
    EXPECT_EQ(Settings::getInt(Settings::difficulty), 2);
    Settings::endForced();  // nothing left to put back
    EXPECT_EQ(Settings::getInt(Settings::difficulty), 2);

    // Left unended on purpose: load() has to forget it. If it did not, the save below would write
    // the old 2 instead of the new 3.
    Settings::force(Settings::difficulty, 1);
    Settings::load();  // the saved block, with nothing forced in it
    Settings::setInt(Settings::difficulty, 3);
    Settings::save();
    EXPECT_EQ(saved(Settings::difficulty), 3);
}

TEST(Settings, RangeReport) {
    Settings::setDefaults();
    EXPECT_TRUE(Settings::checkRanges().allInRange());

    using R = Settings::Ranges;
    struct Case {
        const char* what;
        uint32_t key;
        int32_t value;
        // Byte fields are set through byteAt(), because setInt() would also overwrite the three
        // bytes after them.
        bool isByte;
        // A pointer to member lets each row name the flag it expects to change. inputDevice is an
        // array with one flag per player, so it gets its own check after the loop.
        bool R::*flag;
        bool ok;
    };
    // The rows sit on the edges: default profile -1 to 9, alien buffers up to 100 with 4 too few,
    // difficulty 0 to 3, and key codes up to 99 with -1 refused.
    const Case cases[] = {
        {"defaultProfile -1", Settings::defaultProfile, -1, false, &R::defaultProfile, true},
        {"defaultProfile 9", Settings::defaultProfile, 9, false, &R::defaultProfile, true},
        {"defaultProfile 10", Settings::defaultProfile, 10, false, &R::defaultProfile, false},
        {"defaultProfile -2", Settings::defaultProfile, -2, false, &R::defaultProfile, false},
        {"voicePack 0", Settings::voicePack, 0, false, &R::voicePack, false},
        {"voicePack huge", Settings::voicePack, 1 << 30, false, &R::voicePack, false},
        {"alienBufferCount 4", Settings::alienBufferCount, 4, false, &R::alienBufferCount, false},
        {"alienBufferCount 100", Settings::alienBufferCount, 100, false, &R::alienBufferCount,
         true},
        {"alienBufferCount 101", Settings::alienBufferCount, 101, false, &R::alienBufferCount,
         false},
        {"musicMode 2", Settings::musicMode, 2, true, &R::musicMode, true},
        {"musicMode 3", Settings::musicMode, 3, true, &R::musicMode, false},
        {"borderMode 255", Settings::borderMode, 255, true, &R::borderMode, false},
        {"bulletIntensity 3", Settings::bulletIntensity, 3, true, &R::bulletIntensity, false},
        {"difficulty 3", Settings::difficulty, 3, false, &R::difficulty, true},
        {"difficulty 4", Settings::difficulty, 4, false, &R::difficulty, false},
        {"difficulty -1", Settings::difficulty, -1, false, &R::difficulty, false},
        {"keyFire -1", Settings::keyFire, -1, false, &R::keys, false},
        {"keyProfile of player two 100", Settings::keyProfile + 4, 100, false, &R::keys, false},
        {"keySpare 99", Settings::keySpare, 99, false, &R::keys, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row from defaults that are in range, so allInRange() depends on this one
        // value alone.
        Settings::setDefaults();
        if (c.isByte)
            *Settings::byteAt(c.key) = uint8_t(c.value);
        else
            Settings::setInt(c.key, c.value);
        R r = Settings::checkRanges();
        EXPECT_EQ(r.*(c.flag), c.ok);
        EXPECT_EQ(r.allInRange(), c.ok);
    }
    Settings::setDefaults();
    // Key + 4 is player two's device; only that player's flag may fall.
    Settings::setInt(Settings::inputDevice + 4, 3);
    Settings::Ranges r = Settings::checkRanges();
    EXPECT_TRUE(r.inputDevice[0]);
    EXPECT_FALSE(r.inputDevice[1]);
    // Key rows beyond player two are never used and not checked.
    Settings::setDefaults();
    // Key + 8 is the third slot of the row.
    Settings::setInt(Settings::keyFire + 8, 5000);
    EXPECT_TRUE(Settings::checkRanges().allInRange());
}

// At load, and for any block a caller hands over, each field with a range
// that lies outside it takes its default; the rest stay as they are.
TEST(SettingsRanges, AFieldOutOfItsRangeTakesItsDefaultAndNothingElseMoves) {
    // setDefaults() below replaces the live block, and the guard puts the earlier one back at the
    // end.
    BlockGuard guard;
    // How many bytes a row writes into the block and in which type: 1, 2, 4 or 8 bytes of integer,
    // or a float.
    enum W { B8, S16, W32, W64, FL };
    struct Case {
        const char* what;
        uint32_t key;
        W width;
        // A double carries the integers exactly and can also hold the NaN and the infinity.
        double value;
        bool resets;
        // Null where nothing is reset, since no line is logged then; it is only read when resets
        // is true.
        const char* logged;  // the field named in the log line
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Some fields accept a set of values and not a span: colour depth takes 32 but not 24, the
    // mixer 64 but not 48, collision 0 but not 1. NaN gets a row because it compares false with
    // everything, so a check for "below the least or above the most" would let it through.
    const Case cases[] = {
        {"fire key unbound", Settings::keyFire, W32, -1, true, "keyFire of player one"},
        {"fire key 99", Settings::keyFire, W32, 99, false, nullptr},
        {"player two's fire key 100", Settings::keyFire + 4, W32, 100, true,
         "keyFire of player two"},
        {"profile key huge", Settings::keyProfile + 4, W32, 1e9, true, "keyProfile of player two"},
        {"a row's unused third slot", Settings::keyFire + 8, W32, 5000, false, nullptr},
        {"input device 3", Settings::inputDevice + 4, W32, 3, true, "inputDevice of player two"},
        {"input device 2", Settings::inputDevice, W32, 2, false, nullptr},
        {"music volume 256", Settings::musicVolume, W32, 256, true, "musicVolume"},
        {"music volume 0", Settings::musicVolume, W32, 0, false, nullptr},
        {"effect volume -1", Settings::effectVolume, W32, -1, true, "effectVolume"},
        {"voice volume 255", Settings::voiceVolume, W32, 255, false, nullptr},
        {"stars 49.5", Settings::starCount, FL, 49.5, true, "starCount"},
        {"stars NaN", Settings::starCount, FL, nan, true, "starCount"},
        {"stars 3000", Settings::starCount, FL, 3000, false, nullptr},
        {"sparks infinite", Settings::explosionSparks, FL, inf, true, "explosionSparks"},
        {"sparks 10", Settings::explosionSparks, FL, 10, false, nullptr},
        {"colour depth 24", Settings::colourDepth, W32, 24, true, "colourDepth"},
        {"colour depth 32", Settings::colourDepth, W32, 32, false, nullptr},
        {"collision 1", Settings::collisionDetection, W32, 1, true, "collisionDetection"},
        {"collision 0", Settings::collisionDetection, W32, 0, false, nullptr},
        {"mix 48000", Settings::mixFrequency, W32, 48000, true, "mixFrequency"},
        {"mix 22050", Settings::mixFrequency, W32, 22050, false, nullptr},
        {"brightness 50", Settings::backgroundBrightness, W32, 50, true, "backgroundBrightness"},
        {"brightness 100", Settings::backgroundBrightness, W32, 100, false, nullptr},
        {"brightness 130", Settings::backgroundBrightness, W32, 130, true, "backgroundBrightness"},
        {"mixer 48", Settings::soundMixer, W32, 48, true, "soundMixer"},
        {"mixer 64", Settings::soundMixer, W32, 64, false, nullptr},
        {"background 2", Settings::background, W32, 2, true, "background"},
        {"flares 2", Settings::flareEffects, W32, 2, true, "flareEffects"},
        {"voices -1", Settings::voiceMessages, W32, -1, true, "voiceMessages"},
        {"border 3", Settings::borderMode, B8, 3, true, "borderMode"},
        {"music mode 3", Settings::musicMode, B8, 3, true, "musicMode"},
        {"bullets 255", Settings::bulletIntensity, B8, 255, true, "bulletIntensity"},
        {"difficulty 4", Settings::difficulty, W32, 4, true, "difficulty"},
        {"difficulty 0", Settings::difficulty, W32, 0, false, nullptr},
        {"profile -2", Settings::defaultProfile, W32, -2, true, "defaultProfile"},
        {"profile 9", Settings::defaultProfile, W32, 9, false, nullptr},
        {"alien buffer 4", Settings::alienBufferCount, W32, 4, true, "alienBufferCount"},
        {"voice pack 0", Settings::voicePack, W32, 0, true, "voicePack"},
        {"news -1", Settings::newsSetting, S16, -1, true, "newsSetting"},
        {"news on", Settings::newsSetting, S16, 2, false, nullptr},
        {"play time negative", Settings::totalPlayTime, W64, -5, true, "totalPlayTime"},
        {"game speed 49", Settings::gameSpeed, W32, 49, true, "gameSpeed"},
        {"game speed 90", Settings::gameSpeed, W32, 90, false, nullptr},
        // Fields whose every value means something keep what they hold.
        {"star style 7", Settings::starStyle, W32, 7, false, nullptr},
        {"song order 200", Settings::songRandom, B8, 200, false, nullptr},
        {"fire button mask", Settings::buttonFire, W32, 0x7fffffff, false, nullptr},
        {"games played", Settings::gamesPlayed, W32, -7, false, nullptr},
    };
    Settings::setDefaults();
    const Bytes defaults = currentBlock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes block = defaults;
        // Turns the key into an offset, because the row changes a private copy and not the live
        // block.
        uint8_t* at = block.data() + (c.key - Settings::kBase);
        switch (c.width) {
            case B8:
                *at = uint8_t(c.value);
                break;
            case S16: {
                int16_t v = int16_t(c.value);
                // The values are copied in as bytes because the block is a plain byte array; a
                // typed pointer into it would break aliasing rules and might be misaligned.
                std::memcpy(at, &v, 2);
                break;
            }
            case W32: {
                int32_t v = int32_t(c.value);
                std::memcpy(at, &v, 4);
                break;
            }
            case W64: {
                int64_t v = int64_t(c.value);
                std::memcpy(at, &v, 8);
                break;
            }
            case FL: {
                float v = float(c.value);
                std::memcpy(at, &v, 4);
                break;
            }
        }
        const Bytes changed = block;
        LogCapture log;
        // The result is the number of fields reset, at most one here since the rest of the block
        // holds defaults.
        EXPECT_EQ(Settings::resetOutOfRange(block.data(), "test block"), c.resets ? 1 : 0);
        // Comparing the whole block shows that a reset restores the field and touches no
        // neighbour, and that an accepted value stays exactly as written.
        EXPECT_EQ(block, c.resets ? defaults : changed);
        // An assertion, because the lines below read the first entry, which must exist.
        ASSERT_EQ(log.lines.size(), c.resets ? 1u : 0u);
        if (c.resets) {
            EXPECT_NE(log.lines[0].find("test block"), std::string::npos) << log.lines[0];
            // For rows of two players the logged name also says whose slot was reset.
            EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        }
    }
    // The live block is not what the helper works on.
    EXPECT_EQ(currentBlock(), defaults);
}

TEST(SettingsRanges, ARandomFileOfTheRightSizeStillBindsTheKeys) {
    BlockGuard guard;
    DataFolder data;
    Bytes hostile(Settings::kSize, 0xFF);  // every int -1, every float NaN
    TestSupport::writeFile(data.inf(), hostile);
    int resets = 0;
    {
        // The inner scope ends the capture once loading is done, so only the load's own lines are
        // counted.
        LogCapture log;
        Settings::loadFrom({});
        resets = int(log.lines.size());
    }
    EXPECT_TRUE(Settings::checkRanges().allInRange());
    // Player one's and player two's default fire keys: both slots of a row are repaired, not just
    // the first.
    EXPECT_EQ(Settings::getInt(Settings::keyFire), 9);
    EXPECT_EQ(Settings::getInt(Settings::keyFire + 4), 8);
    EXPECT_EQ(Settings::getFloat(Settings::starCount), 600.0f);
    EXPECT_EQ(Settings::getInt(Settings::voiceVolume), 255);
    // Bytes without a range are the file's, and one line per reset field.
    EXPECT_EQ(Settings::raw()[0x200], 0xFF);
    // Button masks have no range, so the -1 from the file stays.
    EXPECT_EQ(Settings::getInt(Settings::buttonFire), -1);
    // Only a lower bound, so adding or dropping a ranged field does not break the case.
    EXPECT_GT(resets, 20);
    Settings::save();
    Bytes saved = TestSupport::readFile(data.inf());
    ASSERT_EQ(saved.size(), size_t(Settings::kSize));
    // 0x88 is the low byte of player one's fire key: the repaired value reaches the file, so the
    // next start has nothing to reset there.
    EXPECT_EQ(saved[0x88], 9);
}

TEST(SettingsRanges, AFileOfTheWrongSizeIsKeptBesideBeforeItIsReplaced) {
    BlockGuard guard;
    struct Case {
        size_t size;
        bool kept;
    };
    // Any wrong size but zero gets a copy; an empty file holds nothing to keep, and one of the
    // right size is simply loaded.
    for (Case c : {Case{1591, true}, Case{1593, true}, Case{3000, true}, Case{1592, false},
                   Case{0, false}}) {
        SCOPED_TRACE(c.size);
        // A new folder for each row, so a copy left by the row before cannot be mistaken for this
        // one's.
        DataFolder data;
        Bytes file = markedBlock(0x3C);
        file.resize(c.size, 0x3C);
        TestSupport::writeFile(data.inf(), file);
        LogCapture log;
        Settings::loadFrom({});
        const std::string copy = data.inf() + ".bad";
        EXPECT_EQ(TestSupport::fileExists(copy), c.kept);
        if (!c.kept) continue;
        // The copy has to hold the refused bytes unchanged, at their full length, even for 3000.
        EXPECT_EQ(TestSupport::readFile(copy), file);
        // One line in all: the block is at its defaults after the refusal, so no range resets add
        // to the log.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(copy), std::string::npos) << log.lines[0];
        // This replaces the refused file with a block of the right size; the copy beside it must
        // survive that.
        Settings::save();
        EXPECT_EQ(TestSupport::readFile(data.inf()).size(), size_t(Settings::kSize));
        EXPECT_EQ(TestSupport::readFile(copy), file);
    }
}

TEST(SettingsRanges, AnEmptyDataVariableCountsAsUnset) {
    EXPECT_EQ(Settings::baseDataDirFrom("", "/pref/"), "/pref/original/");
    EXPECT_EQ(Settings::baseDataDirFrom("", nullptr), "original/");
    TempDir home;
    EnvGuard homeEnv("HOME", home.path().c_str());
    // On Linux the user's data folder follows XDG_DATA_HOME before HOME, so it is unset to keep
    // both lookups inside the temporary home.
    EnvGuard xdg("XDG_DATA_HOME", nullptr);
    std::string unset;
    {
        // This guard ends with the block, so the first lookup sees no variable at all and the
        // second sees an empty one.
        EnvGuard env("KORVANTH_DATA", nullptr);
        Settings::forgetBaseDataDir();
        unset = Settings::baseDataDir();
    }
    EnvGuard env("KORVANTH_DATA", "");
    EXPECT_EQ(Settings::dataFolderVariable(), nullptr);
    // Without this the path remembered from the first lookup would come back, and the comparison
    // would prove nothing.
    Settings::forgetBaseDataDir();
    EXPECT_EQ(Settings::baseDataDir(), unset);
    // "/" is what adding the closing slash to an empty folder name would give.
    EXPECT_NE(unset, "/");
    Settings::forgetBaseDataDir();
}

}  // namespace
