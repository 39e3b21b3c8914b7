// The profile store on files in a temporary folder: the block's layout and
// defaults, loading with gap closing and import, upgrades, odd file sizes,
// backups, passwords, the range clamps and writes that fail half way.
#include "records/profiles.h"

#include "game/game.h"
#include "resources/atomic_file.h"
#include "resources/file_bytes.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/inflated.h"
#include "support/log_capture.h"
#include "support/test_support.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TestSupport::EnvGuard;
using TestSupport::fileExists;
using TestSupport::readFile;
using TestSupport::TempDir;
using TestSupport::writeFile;
using B = Profiles::Block;

constexpr size_t kSize = Profiles::kSize;
constexpr size_t off(uint32_t key) { return key - Profiles::kBase; }

void put32(std::vector<uint8_t>& b, uint32_t key, int32_t v) { std::memcpy(&b[off(key)], &v, 4); }
void put64(std::vector<uint8_t>& b, uint32_t key, int64_t v) { std::memcpy(&b[off(key)], &v, 8); }
int32_t get32(const std::vector<uint8_t>& b, uint32_t key) {
    int32_t v;
    std::memcpy(&v, &b[off(key)], 4);
    return v;
}
int64_t get64(const std::vector<uint8_t>& b, uint32_t key) {
    int64_t v;
    std::memcpy(&v, &b[off(key)], 8);
    return v;
}

// A block as the older game wrote it: version, id and a name.
std::vector<uint8_t> rawProfile(const char* name, int64_t id, int version = 7) {
    std::vector<uint8_t> b(kSize, 0);
    std::memcpy(&b[off(B::name)], name, std::min(std::strlen(name), size_t(30)));
    put32(b, B::version, version);
    put64(b, B::id, id);
    return b;
}

std::vector<uint8_t> packed(const std::vector<uint8_t>& raw) {
    uLongf n = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(n);
    compress2(out.data(), &n, raw.data(), uLong(raw.size()), 8);
    out.resize(n);
    return out;
}

// A profile file: the stream padded to the file's size.
std::vector<uint8_t> fileOf(const std::vector<uint8_t>& raw, size_t size = kSize) {
    std::vector<uint8_t> f = packed(raw);
    f.resize(size, 0xA5);
    return f;
}

std::vector<uint8_t> unpacked(const std::vector<uint8_t>& file) {
    return TestSupport::inflated(file, kSize);
}

std::string nameIn(const std::vector<uint8_t>& raw) {
    return std::string(reinterpret_cast<const char*>(&raw[off(B::name)]),
                       strnlen(reinterpret_cast<const char*>(&raw[off(B::name)]), 30));
}

bool gKillWrites = false;
bool stopBeforeRename(const std::string&) { return !gKillWrites; }

// The one file the file layer refuses to open, as a file without read
// permission (tests run as root here, and root reads it whatever its mode).
std::string gRefusedPath;
bool mayOpen(const std::string& path) { return path != gRefusedPath; }

int linesWith(const TestSupport::LogCapture& log, const std::string& a, const std::string& b) {
    return int(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
        return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
    }));
}

bool isFolder(const std::string& path) {
    SDL_PathInfo info{};
    return SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_DIRECTORY;
}

struct ProfileStore : ::testing::Test {
    TempDir data;
    EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    std::string dir = data.path() + "/";
    std::vector<uint8_t> savedSettings;
    uint32_t savedRandom[5];
    uint32_t savedIterations = 0;
    int savedMouseX = 0, savedMouseY = 0;

    void SetUp() override {
        Settings::forgetBaseDataDir();
        savedSettings.assign(Settings::raw(), Settings::raw() + Settings::kSize);
        RandomGetState(savedRandom);
        RandomSeed(1234);
        savedIterations = Profiles::passwordIterations;
        Profiles::passwordIterations = 50;  // the count is stored beside each hash
        savedMouseX = Game::mouseX;
        savedMouseY = Game::mouseY;
        Game::mouseX = 400;
        Game::mouseY = 300;
        Profiles::reset();
        SDL_CreateDirectory((dir + "profiles").c_str());
    }
    void TearDown() override {
        Profiles::reset();
        AtomicFile::beforeRename = nullptr;
        gKillWrites = false;
        FileBytes::mayOpen = nullptr;
        gRefusedPath.clear();
        Profiles::passwordIterations = savedIterations;
        Game::mouseX = savedMouseX;
        Game::mouseY = savedMouseY;
        RandomSetState(savedRandom);
        std::memcpy(Settings::raw(), savedSettings.data(), Settings::kSize);
        Settings::forgetBaseDataDir();
    }

    std::string acc(int n, const char* folder = "profiles/") const {
        char name[40];
        std::snprintf(name, sizeof name, "%sprofile%03d.acc", folder, n);
        return dir + name;
    }
    std::string beside(int n, const char* ext) const {
        char name[40];
        std::snprintf(name, sizeof name, "profiles/profile%03d.%s", n, ext);
        return dir + name;
    }
    void writeProfile(int n, const std::vector<uint8_t>& raw) {
        ASSERT_TRUE(writeFile(acc(n), fileOf(raw)));
    }
    std::vector<uint8_t> onDisk(int n) { return unpacked(readFile(acc(n))); }
    void load(const std::vector<std::string>& older = {}) { Profiles::loadAllFrom(older); }
};

// Every named field of a new profile at its offset, with its default.
TEST_F(ProfileStore, DefaultsSitAtTheOlderLayoutsOffsets) {
    struct Row {
        const char* name;
        uint32_t key;
        size_t offset;
        int width;
        int64_t value;
    };
    const Row rows[] = {
        {"fastestWaveTime", B::fastestWaveTime, 0x048, 8, 999999999},
        {"fastestStormTime", B::fastestStormTime, 0x050, 8, 999999999},
        {"bestScore", B::bestScore, 0x058, 8, 0},
        {"bestRank", B::bestRank, 0x078, 4, 0},
        {"playTime", B::playTime, 0x088, 8, 0},
        {"secretsTotal", B::secretsTotal, 0x0C4, 4, 30},
        {"reservedDc", B::reservedDc, 0x0DC, 4, 1},
        {"medals", B::medals, 0x0E0, 4, 0},
        {"voicePack", B::voicePack, 0x0E8, 4, 0},
        {"version", B::version, 0x0EC, 4, 7},
        {"planetStage", B::planetStage, 0x0F0, 4, 0},
        {"rankLimit", B::rankLimit, 0x0F8, 4, 20},
        {"medalSequence", B::medalSequence, 0x0FC, 4, -1},
        {"savesLeft", B::savesLeft, 0x100, 4, 0},
        {"level100Score", B::level100Score, 0x108, 8, 0},
        {"statsHidden", B::statsHidden, 0x3B64, 4, 0},
        {"pendingSaveId", B::pendingSaveId, 0x40B8, 8, 0},
    };
    Settings::setInt(Settings::difficulty, 2);
    Profiles::setDefaults();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.key - Profiles::kBase, r.offset);
        int64_t v =
            r.width == 8 ? int64_t(Profiles::int64At(r.key)) : int64_t(Profiles::intAt(r.key));
        EXPECT_EQ(v, r.value);
    }
    int64_t id = Profiles::int64At(B::id);
    EXPECT_GE(id, 1);
    EXPECT_LE(id, 9999999999999);
    EXPECT_EQ(std::memcmp(&Profiles::byteAt(B::settingsCopy), Settings::raw(), Settings::kSize), 0);
    uint16_t year, dayOfWeek;
    std::memcpy(&year, &Profiles::byteAt(B::createdAt), 2);
    std::memcpy(&dayOfWeek, &Profiles::byteAt(B::createdAt) + 4, 2);
    EXPECT_GE(year, 2024);
    EXPECT_LE(dayOfWeek, 6);
    Profiles::close();
}

// Which file lands in which slot, and where the default profile points.
TEST_F(ProfileStore, LoadingClosesGapsAndMovesTheDefault) {
    struct Case {
        std::vector<int> files;
        int defaultBefore;
        int count;
        int defaultAfter;
    };
    const Case cases[] = {
        {{0, 2, 5}, 5, 3, 2},
        {{0, 2, 5}, 2, 3, 1},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 10, 3},
        // The default's file is gone: it must not point at a slot past the count.
        {{0, 1}, 5, 2, -1},
        {{1, 2}, 2, 2, 1},
        {{}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "default " << c.defaultBefore << ", " << c.files.size() << " files");
        for (int n = 0; n < 10; ++n) std::remove(acc(n).c_str());
        for (int n : c.files)
            writeProfile(n, rawProfile(("P" + std::to_string(n)).c_str(), 100 + n));
        Settings::setInt(Settings::defaultProfile, c.defaultBefore);
        load();
        EXPECT_EQ(Profiles::count, c.count);
        EXPECT_EQ(Settings::getInt(Settings::defaultProfile), c.defaultAfter);
        for (int slot = 0; slot < 10; ++slot) {
            SCOPED_TRACE(slot);
            bool inUse = slot < int(c.files.size());
            ASSERT_EQ(fileExists(acc(slot)), inUse);
            if (!inUse) continue;
            std::string expected = "P" + std::to_string(c.files[slot]);
            EXPECT_EQ(nameIn(onDisk(slot)), expected);
            EXPECT_STREQ(Profiles::nameOf(slot), expected.c_str());
        }
    }
}

TEST_F(ProfileStore, RenumberingMovesTheSavedGameAndSetsALeftoverAside) {
    writeProfile(0, rawProfile("ZERO", 10));
    writeProfile(2, rawProfile("TWO", 12));
    writeFile(beside(1, "svg"), {1, 1, 1});  // left by a profile whose file is gone
    writeFile(beside(2, "svg"), {2, 2, 2});
    TestSupport::writeText(beside(2, "svg.wave"), "pack");
    writeFile(beside(2, "wpl"), {'s'});
    load();
    EXPECT_EQ(Profiles::count, 2);
    EXPECT_EQ(readFile(beside(1, "svg")), (std::vector<uint8_t>{2, 2, 2}));
    EXPECT_EQ(readFile(beside(1, "svg.wave")), (std::vector<uint8_t>{'p', 'a', 'c', 'k'}));
    EXPECT_EQ(readFile(beside(1, "wpl")), (std::vector<uint8_t>{'s'}));
    EXPECT_EQ(readFile(beside(1, "svg.old")), (std::vector<uint8_t>{1, 1, 1}));
    EXPECT_FALSE(fileExists(beside(2, "svg")));
}

// A number the loader closes over may still hold what its gone profile
// left: its song list, saved game and the game's wave-pack note. Each goes
// aside as .old, with a line naming it, before the next profile moves in,
// whether or not that profile brings a file of the same kind.
TEST_F(ProfileStore, WhatAGoneProfileLeftGoesAsideBeforeTheNextMovesIntoItsNumber) {
    const char* const kinds[] = {"wpl", "svg", "svg.wave"};
    for (bool bringsOwn : {false, true}) {
        SCOPED_TRACE(bringsOwn ? "the moving profile has its own" : "it has none");
        for (int n = 0; n < 2; ++n)
            for (const char* ext : kinds) {
                std::remove(beside(n, ext).c_str());
                std::remove((beside(n, ext) + ".old").c_str());
            }
        std::remove(acc(0).c_str());
        writeProfile(1, rawProfile("ONE", 11));
        for (const char* ext : kinds) {
            writeFile(beside(0, ext), {'x', uint8_t(ext[0])});
            if (bringsOwn) writeFile(beside(1, ext), {'o', uint8_t(ext[0])});
        }
        TestSupport::LogCapture log;
        load();
        ASSERT_EQ(Profiles::count, 1);
        EXPECT_EQ(nameIn(onDisk(0)), "ONE");
        for (const char* ext : kinds) {
            SCOPED_TRACE(ext);
            EXPECT_EQ(readFile(beside(0, ext) + ".old"),
                      (std::vector<uint8_t>{'x', uint8_t(ext[0])}));
            const std::string leftover = std::string("profile000.") + ext + " belongs to no";
            EXPECT_EQ(linesWith(log, leftover, ".old"), 1);
            const std::vector<uint8_t> own = {'o', uint8_t(ext[0])};
            EXPECT_EQ(readFile(beside(0, ext)), bringsOwn ? own : std::vector<uint8_t>{});
            EXPECT_EQ(fileExists(beside(0, ext)), bringsOwn);
            EXPECT_FALSE(fileExists(beside(1, ext)));
        }
    }
}

// A leftover that can't be moved aside (here its .old name is taken by a
// folder; on Windows a sync tool holding it does the same) keeps the gap
// open: no profile moves into the number, the later files stay as they are
// and unread, and a new profile can't take the number until the leftover
// moves.
TEST_F(ProfileStore, ALeftoverThatCannotBeMovedAsideKeepsItsNumberFromEveryProfile) {
    writeFile(beside(0, "wpl"), {'x'});
    ASSERT_TRUE(SDL_CreateDirectory((beside(0, "wpl") + ".old").c_str()));
    writeProfile(1, rawProfile("ONE", 11));
    writeProfile(2, rawProfile("TWO", 12));
    const std::vector<uint8_t> one = readFile(acc(1)), two = readFile(acc(2));
    TestSupport::LogCapture log;
    load();
    EXPECT_EQ(Profiles::count, 0);
    EXPECT_EQ(readFile(beside(0, "wpl")), (std::vector<uint8_t>{'x'}));
    EXPECT_FALSE(fileExists(acc(0)));
    EXPECT_EQ(readFile(acc(1)), one);
    EXPECT_EQ(readFile(acc(2)), two);
    EXPECT_EQ(linesWith(log, "number 0 stays", "from number 1 on are not loaded"), 1);

    EXPECT_EQ(Profiles::newSlot(), -1);
    EXPECT_EQ(linesWith(log, "no new profile is made at number 0", "stays"), 1);
    EXPECT_EQ(Profiles::count, 0);
    ASSERT_TRUE(SDL_RemovePath((beside(0, "wpl") + ".old").c_str()));
    EXPECT_EQ(Profiles::newSlot(), 1);
    EXPECT_EQ(readFile(beside(0, "wpl") + ".old"), (std::vector<uint8_t>{'x'}));
    EXPECT_FALSE(fileExists(beside(0, "wpl")));
    EXPECT_FALSE(Profiles::roomForNew()) << "number 1 is the unloaded ONE's";
}

// Whatever number a new profile takes, it starts with no file of another
// player's: a saved game, its wave-pack note or a song list left at that
// number goes aside as .old, byte for byte, and the new profile's own file
// is the only one of its number.
TEST_F(ProfileStore, ANewProfileAtAnyNumberSetsAsideWhatAnotherLeftThere) {
    const struct Leftover {
        const char* ext;
        std::vector<uint8_t> bytes;
    } leftovers[] = {{"svg", {'g', 1}}, {"svg.wave", {'w', 2}}, {"wpl", {'s', 3}}};
    for (int number = 0; number < ProfileSlot::kSlots; ++number) {
        SCOPED_TRACE(number);
        TempDir fresh;
        EnvGuard at{"KORVANTH_DATA", fresh.path().c_str()};
        Settings::forgetBaseDataDir();
        dir = fresh.path() + "/";
        SDL_CreateDirectory((dir + "profiles").c_str());
        for (int n = 0; n < number; ++n)
            writeProfile(n, rawProfile(("P" + std::to_string(n)).c_str(), 100 + n));
        for (const Leftover& l : leftovers) writeFile(beside(number, l.ext), l.bytes);
        load();
        ASSERT_EQ(Profiles::count, number);
        ASSERT_EQ(Profiles::newSlot(), number + 1);
        Profiles::setDefaults();
        Profiles::store(number);
        ASSERT_TRUE(Profiles::save(number));
        for (const Leftover& l : leftovers) {
            SCOPED_TRACE(l.ext);
            EXPECT_FALSE(fileExists(beside(number, l.ext)));
            EXPECT_EQ(readFile(beside(number, l.ext) + ".old"), l.bytes);
        }
        EXPECT_TRUE(fileExists(acc(number)));
        for (int n = 0; n < number; ++n) EXPECT_EQ(nameIn(onDisk(n)), "P" + std::to_string(n));
        Profiles::reset();
    }
    dir = data.path() + "/";
    Settings::forgetBaseDataDir();
}

TEST_F(ProfileStore, ImportFromTheOlderFolderComesFirstAndHashesClearTextPasswords) {
    TempDir older;
    std::string from = older.path() + "/";
    SDL_CreateDirectory((from + "profiles").c_str());
    std::vector<uint8_t> raw = rawProfile("VETERAN", 4242, 6);
    std::memcpy(&raw[off(B::password)], "ABCDEFGHIJKLMNO", 15);  // 15 characters, no terminator
    put32(raw, B::bestScore, 777);
    writeFile(from + "profiles/profile000.acc", fileOf(raw));
    writeFile(from + "profiles/profile000.wpl", {'w'});
    writeFile(from + "profiles/profile000.svg", {'g'});
    writeProfile(1, rawProfile("MINE", 1));  // slot 0 missing: the import still runs first
    load({dir + "nothing-here/", from});
    EXPECT_EQ(Profiles::count, 2);
    EXPECT_EQ(readFile(beside(0, "wpl")), (std::vector<uint8_t>{'w'}));
    EXPECT_EQ(readFile(beside(0, "svg")), (std::vector<uint8_t>{'g'}));
    std::vector<uint8_t> disk = onDisk(0);
    ASSERT_EQ(disk.size(), kSize);
    EXPECT_EQ(nameIn(disk), "VETERAN");
    EXPECT_EQ(get64(disk, B::bestScore), 777);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(disk[off(B::password) + i], 0) << i;
    std::vector<uint8_t> file = readFile(acc(0));
    EXPECT_EQ(std::search(file.begin(), file.end(), raw.begin() + off(B::password),
                          raw.begin() + off(B::password) + 15),
              file.end());
    EXPECT_TRUE(Profiles::hasPassword(0));
    EXPECT_TRUE(Profiles::checkPassword(0, "ABCDEFGHIJKLMNO"));
    EXPECT_FALSE(Profiles::checkPassword(0, "ABCDEFGHIJKLMN"));
    EXPECT_FALSE(Profiles::checkPassword(0, "ABCDEFGHIJKLMNOP"));
    // With an own profile 000 the older folder is left alone.
    writeFile(from + "profiles/profile001.wpl", {'x'});
    load({from});
    EXPECT_NE(readFile(beside(1, "wpl")), (std::vector<uint8_t>{'x'}));
}

// A player with a profile 001 and its saved game but no 000: the import
// brings the older game's 000 and 002, and leaves 001 as the player has it.
TEST_F(ProfileStore, TheImportNeverWritesOverAFileOfThisSystem) {
    TempDir older;
    std::string from = older.path() + "/";
    SDL_CreateDirectory((from + "profiles").c_str());
    for (int n = 0; n < 3; ++n) {
        writeFile(from + "profiles/profile00" + std::to_string(n) + ".acc",
                  fileOf(rawProfile(("OLD" + std::to_string(n)).c_str(), 900 + n)));
        writeFile(from + "profiles/profile00" + std::to_string(n) + ".svg", {'o'});
    }
    writeProfile(1, rawProfile("MINE", 1));
    writeFile(beside(1, "svg"), {'m'});
    writeFile(beside(2, "wpl"), {'s'});  // a song list alone also keeps its number
    TestSupport::LogCapture log;
    load({from});
    EXPECT_EQ(linesWith(log, "profile001", "not imported"), 1);
    EXPECT_EQ(linesWith(log, "profile002", "not imported"), 1);
    EXPECT_EQ(linesWith(log, "profile000", "not imported"), 0);
    EXPECT_EQ(nameIn(onDisk(0)), "OLD0");
    EXPECT_EQ(readFile(beside(0, "svg")), (std::vector<uint8_t>{'o'}));
    EXPECT_EQ(nameIn(onDisk(1)), "MINE");
    EXPECT_EQ(readFile(beside(1, "svg")), (std::vector<uint8_t>{'m'}));
    EXPECT_FALSE(fileExists(beside(1, "svg.old")));
    EXPECT_EQ(readFile(beside(2, "wpl")), (std::vector<uint8_t>{'s'}));
    EXPECT_FALSE(fileExists(beside(2, "svg")));
    EXPECT_EQ(Profiles::count, 2);
}

// A profile file that is there but won't open is the player's still: nothing
// closes over it, renames it or writes it, and its slot keeps its number.
TEST_F(ProfileStore, AFileThatCannotBeReadIsLeftAsItIs) {
    struct Way {
        const char* what;
        bool folder;
    };
    const Way ways[] = {{"a folder of that name", true},
                        {"a file the process may not open", false}};
    const std::vector<uint8_t> oneFile = fileOf(rawProfile("ONE", 11));
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        TempDir fresh;
        EnvGuard at{"KORVANTH_DATA", fresh.path().c_str()};
        Settings::forgetBaseDataDir();
        dir = fresh.path() + "/";
        SDL_CreateDirectory((dir + "profiles").c_str());
        auto makeUnreadable = [&] {
            if (w.folder) {
                ASSERT_TRUE(SDL_CreateDirectory(acc(1).c_str()));
            } else {
                writeFile(acc(1), oneFile);
                gRefusedPath = acc(1);
                FileBytes::mayOpen = mayOpen;
            }
        };
        auto untouched = [&] {
            if (w.folder)
                EXPECT_TRUE(isFolder(acc(1)));
            else
                EXPECT_EQ(readFile(acc(1)), oneFile);
            EXPECT_EQ(readFile(beside(1, "svg")), (std::vector<uint8_t>{1}));
            EXPECT_FALSE(fileExists(beside(1, "svg.old")));
            EXPECT_FALSE(fileExists(acc(1) + ".bad"));
            EXPECT_EQ(nameIn(onDisk(2)), "TWO");
            EXPECT_EQ(readFile(beside(2, "svg")), (std::vector<uint8_t>{2}));
        };

        // Between two readable profiles: the slot shows the file's name, no
        // password opens it, and what the screens store for it stays in memory.
        writeProfile(0, rawProfile("ZERO", 10));
        makeUnreadable();
        writeFile(beside(1, "svg"), {1});
        writeProfile(2, rawProfile("TWO", 12));
        writeFile(beside(2, "svg"), {2});
        {
            TestSupport::LogCapture log;
            load();
            EXPECT_EQ(linesWith(log, "profile001.acc", "can't be read"), 1);
        }
        EXPECT_EQ(Profiles::count, 3);
        EXPECT_STREQ(Profiles::nameOf(1), "PROFILE001.ACC CANNOT BE READ");
        EXPECT_TRUE(Profiles::hasPassword(1));
        EXPECT_FALSE(Profiles::checkPassword(1, ""));
        EXPECT_STREQ(Profiles::nameOf(2), "TWO");
        Profiles::storeSettings(1);
        Profiles::open(1);
        Profiles::store(1);
        EXPECT_FALSE(Profiles::save(1));
        untouched();
        load();  // a second start finds it as the first did
        EXPECT_EQ(Profiles::count, 3);
        untouched();

        // Right above a gap: the gap can't be closed without moving it, so
        // loading stops there and the one free number is the gap's.
        std::remove(acc(0).c_str());
        load();
        EXPECT_EQ(Profiles::count, 0);
        untouched();
        EXPECT_FALSE(fileExists(acc(0)));
        EXPECT_EQ(Profiles::newSlot(), 1);
        EXPECT_EQ(Profiles::newSlot(), -1);
        FileBytes::mayOpen = nullptr;
        gRefusedPath.clear();
        Profiles::reset();
        dir = data.path() + "/";
    }
    Settings::forgetBaseDataDir();
}

// A gap right below a file that can't be read stops the loading there, and
// the gap's numbers are what new profiles take: a saved game left at one of
// them goes aside, so no new profile is offered another player's game. The
// default keeps its number while its file is there, and once the gap is
// filled no new profile is offered, with a line saying why.
TEST_F(ProfileStore, AGapBelowAFileThatCannotBeReadHandsOutNothingOfAnotherProfile) {
    struct Case {
        int defaultBefore;
        int defaultAfter;
    };
    const Case cases[] = {
        {3, 3},   // past the file that can't be read: its file is there
        {2, 2},   // the file that can't be read
        {0, 0},   // below the gap
        {1, -1},  // in the gap: its file is gone
        {4, -1},  // past it, with no file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultBefore);
        TempDir fresh;
        EnvGuard at{"KORVANTH_DATA", fresh.path().c_str()};
        Settings::forgetBaseDataDir();
        dir = fresh.path() + "/";
        SDL_CreateDirectory((dir + "profiles").c_str());
        writeProfile(0, rawProfile("ZERO", 10));
        writeFile(beside(1, "svg"), {1});  // left by a profile whose file is gone
        TestSupport::writeText(beside(1, "svg.wave"), "pack");
        ASSERT_TRUE(SDL_CreateDirectory(acc(2).c_str()));  // a folder can't be read as a file
        writeProfile(3, rawProfile("THREE", 13));
        Settings::setInt(Settings::defaultProfile, c.defaultBefore);
        load();
        EXPECT_EQ(Profiles::count, 1);
        EXPECT_EQ(Settings::getInt(Settings::defaultProfile), c.defaultAfter);
        EXPECT_FALSE(fileExists(beside(1, "svg")));
        EXPECT_FALSE(fileExists(beside(1, "svg.wave")));
        EXPECT_EQ(readFile(beside(1, "svg.old")), (std::vector<uint8_t>{1}));
        EXPECT_EQ(nameIn(onDisk(3)), "THREE");
        // The gap's number is free; the next is the unreadable file's.
        EXPECT_TRUE(Profiles::roomForNew());
        EXPECT_EQ(Profiles::newSlot(), 2);
        TestSupport::LogCapture log;
        EXPECT_FALSE(Profiles::roomForNew());
        EXPECT_EQ(linesWith(log, "profile002.acc", "no new profile"), 1);
        EXPECT_EQ(Profiles::newSlot(), -1);
        EXPECT_EQ(Profiles::count, 2);
        Profiles::reset();
    }
    dir = data.path() + "/";
    Settings::forgetBaseDataDir();
}

// The copy kept of a refused file holds no clear-text password; the rest of
// its block is the file's.
TEST_F(ProfileStore, AKeptCopyHasItsPasswordWiped) {
    std::vector<uint8_t> raw = rawProfile("FIVE", 55, 5);
    std::memcpy(&raw[off(B::password)], "SECRET12345", 11);
    put32(raw, B::gamesPlayed, 31);
    std::vector<uint8_t> file = fileOf(raw);
    writeFile(acc(0), file);
    load();
    std::vector<uint8_t> kept = readFile(acc(0) + ".bad");
    const char* secret = "SECRET12345";
    EXPECT_EQ(std::search(kept.begin(), kept.end(), secret, secret + 11), kept.end());
    std::vector<uint8_t> want = raw;
    std::fill_n(want.begin() + off(B::password), 15, 0);
    EXPECT_EQ(unpacked(kept), want);
    // What followed the stream follows it still.
    ASSERT_GE(kept.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(kept.end() - 16, kept.end()), std::vector<uint8_t>(16, 0xA5));
}

TEST_F(ProfileStore, Version6IsUpgradedAndVersion5ResetWithAKeptCopy) {
    std::vector<uint8_t> six = rawProfile("SIX", 66, 6);
    put32(six, B::gamesPlayed, 12);
    put64(six, B::loadedSaveIds + 8 * 49, 555);
    put64(six, B::pendingSaveId, 556);
    writeProfile(0, six);
    std::vector<uint8_t> fiveFile = fileOf(rawProfile("FIVE", 55, 5));
    writeFile(acc(1), fiveFile);
    load();
    std::vector<uint8_t> a = onDisk(0);
    EXPECT_EQ(nameIn(a), "SIX");
    EXPECT_EQ(get32(a, B::version), 7);
    EXPECT_EQ(get32(a, B::gamesPlayed), 12);
    EXPECT_EQ(get64(a, B::id), 66);
    EXPECT_EQ(get64(a, B::loadedSaveIds + 8 * 49), 0);
    EXPECT_EQ(get64(a, B::pendingSaveId), 0);
    std::vector<uint8_t> b = onDisk(1);
    EXPECT_EQ(nameIn(b), "");
    EXPECT_EQ(get32(b, B::version), 7);
    EXPECT_NE(get64(b, B::id), 55);
    EXPECT_EQ(readFile(acc(1) + ".bad"), fiveFile);
}

TEST_F(ProfileStore, FileSizesAndBrokenStreams) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        bool kept;
    };
    std::vector<uint8_t> raw = rawProfile("SIZED", 99);
    std::vector<uint8_t> cut = fileOf(raw);
    cut.resize(packed(raw).size() / 2);
    std::vector<uint8_t> garbage(300, 0x5A);
    const Case cases[] = {
        {"20000 bytes", fileOf(raw, 20000), true},
        {"100 bytes", fileOf(raw, 100), true},
        {"a cut stream", cut, false},
        {"no stream", garbage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove((acc(0) + ".bad").c_str());
        ASSERT_TRUE(writeFile(acc(0), c.file));
        load();
        EXPECT_EQ(Profiles::count, 1);
        EXPECT_EQ(readFile(acc(0)).size(), kSize);
        EXPECT_EQ(Profiles::idOf(0) == 99, c.kept);
        EXPECT_EQ(fileExists(acc(0) + ".bad"), !c.kept);
        if (!c.kept) {
            EXPECT_EQ(readFile(acc(0) + ".bad"), c.file);
        }
    }
}

// A stored file is the stream followed by the generator's padding; unnamed
// bytes go through open and store unchanged.
TEST_F(ProfileStore, StoreKeepsUnnamedBytesAndPadsFromTheGenerator) {
    std::vector<uint8_t> raw = rawProfile("KEEP", 7);
    const size_t unnamed[] = {0x000,  0x034,  0x0C2,  0x104,  0x110,  0x200, 0x1500,
                              0x1B56, 0x3000, 0x3B57, 0x3BC0, 0x3D98, 0x40C0};
    for (size_t at : unnamed) raw[at] = uint8_t(0x40 + at % 100);
    writeProfile(0, raw);
    load();
    Profiles::open(0);
    Profiles::intAt(B::gamesPlayed) = 3;
    const uint32_t start[5] = {11, 22, 33, 44, 55};
    RandomSetState(start);
    Profiles::store(0);
    uint32_t afterStore[5];
    RandomGetState(afterStore);
    RandomSetState(start);
    for (size_t i = 0; i < kSize; ++i) RandomInt(0, 255);
    uint32_t expected[5];
    RandomGetState(expected);
    EXPECT_EQ(std::memcmp(afterStore, expected, sizeof expected), 0)
        << "one draw per byte of the file";
    ASSERT_TRUE(Profiles::save(0));
    std::vector<uint8_t> disk = onDisk(0);
    for (size_t at : unnamed) EXPECT_EQ(disk[at], uint8_t(0x40 + at % 100)) << at;
    EXPECT_EQ(get32(disk, B::gamesPlayed), 3);
    std::vector<uint8_t> file = readFile(acc(0));
    size_t streamEnd = packed(disk).size();
    for (size_t i = streamEnd; i < kSize; ++i) ASSERT_LT(file[i], 255) << i;
}

TEST_F(ProfileStore, AnImageTooLargeForTheFileIsRefused) {
    writeProfile(0, rawProfile("SMALL", 5));
    load();
    std::vector<uint8_t> before = Profiles::storedImage(0);
    Profiles::open(0);
    uint8_t* block = &Profiles::byteAt(Profiles::kBase);
    for (size_t i = 0; i < kSize; ++i) block[i] = uint8_t(RandomNext());  // does not compress
    Profiles::store(0);
    EXPECT_EQ(Profiles::storedImage(0), before);
    EXPECT_EQ(Profiles::idOf(0), 5);
}

TEST_F(ProfileStore, AWriteStoppedBeforeTheRenameKeepsTheOldFile) {
    writeProfile(0, rawProfile("SAFE", 8));
    load();
    std::vector<uint8_t> before = readFile(acc(0));
    Profiles::open(0);
    Profiles::intAt(B::gamesPlayed) = 41;
    Profiles::store(0);
    AtomicFile::beforeRename = stopBeforeRename;
    gKillWrites = true;
    EXPECT_FALSE(Profiles::save(0));
    EXPECT_EQ(readFile(acc(0)), before);
    gKillWrites = false;
    EXPECT_TRUE(Profiles::save(0));  // the change waits in memory for the next save
    EXPECT_EQ(get32(onDisk(0), B::gamesPlayed), 41);
}

constexpr const char kWaitingToBeKilled[] = "waiting to be killed: ";

// Tells the test that started this program where the new bytes wait, then
// waits there, past the flush and before the rename, for the end.
bool waitToBeKilled(const std::string& tmpPath) {
    std::fprintf(stderr, "%s%s\n", kWaitingToBeKilled, tmpPath.c_str());
    std::fflush(stderr);
    for (;;) SDL_Delay(1000);
}

// The child half of the next test, run in a copy of this program on the
// folder that test gives: a save that waits to be killed before its rename.
TEST_F(ProfileStore, DISABLED_ASaveWaitingToBeKilled) {
    const char* there = std::getenv("KORVANTH_TEST_SAVE_DIR");
    ASSERT_NE(there, nullptr);
    EnvGuard data{"KORVANTH_DATA", there};
    Settings::forgetBaseDataDir();
    load();
    ASSERT_EQ(Profiles::count, 1);
    Profiles::open(0);
    Profiles::intAt(B::gamesPlayed) = 1000;
    Profiles::store(0);
    AtomicFile::beforeRename = waitToBeKilled;
    Profiles::save(0);
    ADD_FAILURE() << "the save came back";
}

// A process killed for real in the middle of a save, once the new bytes are
// on the disk and before they replace the file: the next start finds the
// old profile whole.
TEST_F(ProfileStore, AProcessKilledDuringASaveLeavesTheOldFileWhole) {
    writeProfile(0, rawProfile("SURVIVOR", 77));
    load();  // upgrades the file: the copy's load then leaves it as it is
    const std::vector<uint8_t> before = readFile(acc(0));
    const auto waiting = [](const std::string& out) {
        return out.find(kWaitingToBeKilled) != std::string::npos &&
               out.find('\n', out.find(kWaitingToBeKilled)) != std::string::npos;
    };
    const TestSupport::RunResult r = TestSupport::runUntil(
        TestSupport::ownCase("ProfileStore.DISABLED_ASaveWaitingToBeKilled"),
        {"KORVANTH_TEST_SAVE_DIR=" + data.path()}, data.path(), 30000, waiting);
    ASSERT_TRUE(waiting(r.output)) << r.output;
    EXPECT_EQ(r.exitCode, -1) << "the copy was to be killed, not to end\n" << r.output;
    // The new bytes were whole on the disk when it died.
    const size_t from = r.output.find(kWaitingToBeKilled) + sizeof kWaitingToBeKilled - 1;
    std::string tmpPath = r.output.substr(from, r.output.find('\n', from) - from);
    if (!tmpPath.empty() && tmpPath.back() == '\r') tmpPath.pop_back();
    const std::vector<uint8_t> fresh = readFile(tmpPath);
    ASSERT_FALSE(fresh.empty()) << tmpPath;
    EXPECT_EQ(get32(unpacked(fresh), B::gamesPlayed), 1000);

    EXPECT_EQ(readFile(acc(0)), before);
    load();
    EXPECT_EQ(Profiles::count, 1);
    EXPECT_STREQ(Profiles::nameOf(0), "SURVIVOR");
    EXPECT_EQ(Profiles::idOf(0), 77);
}

TEST_F(ProfileStore, RestoreResults) {
    writeProfile(0, rawProfile("FIRST", 21));
    writeProfile(1, rawProfile("SECOND", 22));
    load();
    EXPECT_EQ(Profiles::restore(0), 1) << "no backup folder";
    ASSERT_TRUE(Profiles::backup(0));
    ASSERT_TRUE(Profiles::backup(1));
    Profiles::open(0);
    Profiles::intAt(B::gamesPlayed) = 9;
    Profiles::store(0);
    Profiles::save(0);

    EXPECT_EQ(Profiles::restore(0), 0);
    EXPECT_EQ(get32(onDisk(0), B::gamesPlayed), 0);
    Profiles::open(0);
    EXPECT_EQ(int(Profiles::intAt(B::gamesPlayed)), 0);
    Profiles::close();

    // Another profile's backup: refused, the profile as it was.
    writeFile(acc(0, "backup/"), readFile(acc(1, "backup/")));
    std::vector<uint8_t> before = readFile(acc(0));
    EXPECT_EQ(Profiles::restore(0), 2);
    EXPECT_EQ(readFile(acc(0)), before);
    EXPECT_STREQ(Profiles::nameOf(0), "FIRST");
    std::remove(acc(0, "backup/").c_str());
    EXPECT_EQ(Profiles::restore(0), 2) << "no backup file";

    ASSERT_TRUE(Profiles::backup(1));
    AtomicFile::beforeRename = stopBeforeRename;
    gKillWrites = true;
    EXPECT_EQ(Profiles::restore(1), 3);
    EXPECT_STREQ(Profiles::nameOf(1), "SECOND");
}

TEST_F(ProfileStore, RestoringAnOlderBackupHashesItsClearTextPassword) {
    writeProfile(0, rawProfile("OLD", 31));
    load();
    std::vector<uint8_t> old = rawProfile("OLD", 31, 6);
    std::memcpy(&old[off(B::password)], "hunter2", 7);
    SDL_CreateDirectory((dir + "backup").c_str());
    writeFile(acc(0, "backup/"), fileOf(old));
    EXPECT_EQ(Profiles::restore(0), 0);
    std::vector<uint8_t> disk = onDisk(0);
    EXPECT_EQ(disk[off(B::password)], 0);
    EXPECT_TRUE(Profiles::checkPassword(0, "hunter2"));
    EXPECT_FALSE(Profiles::checkPassword(0, "hunter3"));
}

TEST_F(ProfileStore, PasswordRoundTrip) {
    ASSERT_EQ(Profiles::newSlot(), 1);
    Profiles::setDefaults();
    std::memcpy(&Profiles::byteAt(B::name), "NEW", 3);
    char typed[16] = "s3cret pass";
    Profiles::setPassword(typed);
    Profiles::wipeText(typed, sizeof typed);
    EXPECT_EQ(std::string(typed), "");
    Profiles::store(0);
    ASSERT_TRUE(Profiles::save(0));
    std::vector<uint8_t> file = readFile(acc(0)), disk = onDisk(0);
    std::string text = "s3cret pass";
    EXPECT_EQ(std::search(disk.begin(), disk.end(), text.begin(), text.end()), disk.end());
    EXPECT_EQ(disk[off(B::password)], 0);
    EXPECT_TRUE(Profiles::hasPassword(0));
    // Checked with the count stored beside the hash, whatever the count now.
    Profiles::passwordIterations = 7;
    struct Case {
        const char* typed;
        bool ok;
    };
    const Case cases[] = {
        {"s3cret pass", true}, {"s3cret pasS", false}, {"s3cret pas", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Profiles::checkPassword(0, c.typed), c.ok);
    }
    // Two hashes of one password differ by their salt.
    Profiles::open(0);
    std::vector<uint8_t> first(&Profiles::byteAt(B::passwordHash),
                               &Profiles::byteAt(B::passwordHash) + 56);
    Profiles::setPassword("s3cret pass");
    std::vector<uint8_t> second(&Profiles::byteAt(B::passwordHash),
                                &Profiles::byteAt(B::passwordHash) + 56);
    EXPECT_NE(first, second);
    Profiles::setPassword("");
    Profiles::store(0);
    EXPECT_FALSE(Profiles::hasPassword(0));
    EXPECT_TRUE(Profiles::checkPassword(0, ""));
}

TEST_F(ProfileStore, ALegacyPasswordIsComparedAsText) {
    // An image that was never loaded (no upgrade ran): the Part's rule for
    // a clear-text field, and the hash at the first login.
    Profiles::newSlot();
    Profiles::setDefaults();
    std::memcpy(&Profiles::byteAt(B::password), "ABCDEFGHIJKLMNO", 15);
    Profiles::store(0);
    EXPECT_FALSE(Profiles::checkPassword(0, "ABCDEFGHIJKLMN"));
    EXPECT_TRUE(Profiles::checkPassword(0, "ABCDEFGHIJKLMNO"));
    Profiles::open(0);
    EXPECT_EQ(Profiles::byteAt(B::password), 0);
    Profiles::close();
    EXPECT_TRUE(Profiles::checkPassword(0, "ABCDEFGHIJKLMNO"));
}

TEST_F(ProfileStore, NewSlotStopsAtTen) {
    for (int n = 0; n < 10; ++n) writeProfile(n, rawProfile("X", 1 + n));
    load();
    ASSERT_EQ(Profiles::count, 10);
    EXPECT_EQ(Profiles::newSlot(), -1);
    EXPECT_EQ(Profiles::count, 10);
    Profiles::reset();
    EXPECT_EQ(Profiles::newSlot(), 1);
    EXPECT_EQ(Profiles::newSlot(), 2);
}

TEST_F(ProfileStore, OpeningASlotPastTheCountWritesNothing) {
    writeProfile(0, rawProfile("ONLY", 3));
    load();
    Profiles::open(4);
    EXPECT_EQ(int(Profiles::intAt(B::version)), 7);
    Profiles::close();
    EXPECT_STREQ(Profiles::nameOf(4), "");
    EXPECT_FALSE(fileExists(acc(4)));
    EXPECT_EQ(Profiles::count, 1);
}

TEST_F(ProfileStore, ValuesFromFilesAreClampedToTheirRanges) {
    std::vector<uint8_t> raw =
        rawProfile("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 4);  // 30 characters, no terminator
    raw[off(B::password) - 1 + 1] = 'Q';                  // the byte after the name
    put32(raw, B::bestRank, -5);
    put32(raw, B::voicePack, -1);
    put32(raw, B::planetStage, 9);
    put32(raw, B::mostSecretsInGame, 1000);
    int16_t medals = 300;
    std::memcpy(&raw[off(B::recentMedalCount)], &medals, 2);
    double money = NAN;
    std::memcpy(&raw[off(B::mostMoney)], &money, 8);
    uint8_t* copy = &raw[off(B::settingsCopy)];
    auto setCopy = [&](uint32_t key, int32_t v) {
        std::memcpy(copy + (key - Settings::kBase), &v, 4);
    };
    setCopy(Settings::settingsMarker, 120);
    setCopy(Settings::difficulty, -3);
    setCopy(Settings::keyFire, 4000);
    float nan = NAN;
    std::memcpy(copy + (Settings::starCount - Settings::kBase), &nan, 4);
    writeProfile(0, raw);
    load();
    EXPECT_STREQ(Profiles::nameOf(0), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    Profiles::open(0);
    EXPECT_EQ(int(Profiles::intAt(B::bestRank)), 0);
    EXPECT_EQ(int(Profiles::intAt(B::voicePack)), 0);
    EXPECT_EQ(int(Profiles::intAt(B::planetStage)), 0);
    EXPECT_EQ(int(Profiles::intAt(B::mostSecretsInGame)), 0);
    int16_t count;
    std::memcpy(&count, &Profiles::byteAt(B::recentMedalCount), 2);
    EXPECT_EQ(count, 0);
    uint8_t* live = &Profiles::byteAt(B::settingsCopy);
    int32_t difficulty, fire;
    float stars;
    std::memcpy(&difficulty, live + (Settings::difficulty - Settings::kBase), 4);
    std::memcpy(&fire, live + (Settings::keyFire - Settings::kBase), 4);
    std::memcpy(&stars, live + (Settings::starCount - Settings::kBase), 4);
    EXPECT_GE(difficulty, 0);
    EXPECT_LE(difficulty, 3);
    EXPECT_GE(fire, 0);
    EXPECT_LE(fire, 99);
    EXPECT_TRUE(std::isfinite(stars));
    Profiles::close();
}

TEST_F(ProfileStore, StoreSettingsKeepsTheLargerPlayTimeAndMarksTheCopy) {
    struct Case {
        int64_t stored, live, kept;
    };
    const Case cases[] = {{5000, 3000, 5000}, {3000, 5000, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<uint8_t> raw = rawProfile("TIME", 6);
        std::memcpy(&raw[off(B::settingsCopy) + (Settings::totalPlayTime - Settings::kBase)],
                    &c.stored, 8);
        writeProfile(0, raw);
        load();
        *Settings::int64At(Settings::totalPlayTime) = c.live;
        Profiles::storeSettings(0);
        std::vector<uint8_t> disk = onDisk(0);
        EXPECT_EQ(get64(disk, B::settingsCopy + (Settings::totalPlayTime - Settings::kBase)),
                  c.kept);
        EXPECT_EQ(get32(disk, B::settingsCopy + (Settings::settingsMarker - Settings::kBase)), 120);
    }
    Profiles::storeSettings(-1);  // nobody logged in: nothing to do
}

TEST_F(ProfileStore, ClearMedalsTakesOneBitAndEndsTheSequence) {
    std::vector<uint8_t> raw = rawProfile("MEDAL", 6);
    put32(raw, B::medals, 63);
    put32(raw, B::medalSequence, 4);
    writeProfile(0, raw);
    load();
    Profiles::clearMedals(0, 8);
    std::vector<uint8_t> disk = onDisk(0);
    EXPECT_EQ(get32(disk, B::medals), 63 - 8);
    EXPECT_EQ(get32(disk, B::medalSequence), -1);
}

TEST_F(ProfileStore, IdsStayInRange) {
    const int mice[][2] = {{0, 0}, {400, 300}, {799, 599}, {-5, 7}};
    for (const auto& m : mice) {
        Game::mouseX = m[0];
        Game::mouseY = m[1];
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            RandomSeed(seed * 7919u);
            int64_t id = Profiles::makeId();
            ASSERT_GE(id, 1) << seed;
            ASSERT_LE(id, 9999999999999) << seed;
        }
    }
}

TEST_F(ProfileStore, SlotMinusOneAnswersNothing) {
    EXPECT_EQ(Profiles::idOf(-1), 0);
    EXPECT_STREQ(Profiles::nameOf(-1), "");
    EXPECT_FALSE(Profiles::isEasy(-1));
    EXPECT_FALSE(Profiles::hasPassword(-1));
    EXPECT_FALSE(Profiles::checkPassword(-1, "x"));
}

}  // namespace
