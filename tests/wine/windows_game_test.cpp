// The Windows executable under wine, headless, on the install of the Windows
// build: a test-mode game played by scripted keys to game over writes the
// hall of fame into the Windows per-user folder, where the Linux reader reads
// it, and a frame it captured matches the one the Linux build draws.
// tools/test_windows.sh runs this program with KORVANTH_WINDOWS_BUILD,
// KORVANTH_WINE and a WINEPREFIX whose wineserver it keeps running.
#include "records/hiscore.h"
#include "resources/byte_io.h"
#include "resources/settings.h"
#include "support/bitmap.h"
#include "support/settings_file.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

bool has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Fire five times a second for 25 s, retire through the quit dialog, skip
// the count and the zoom, and enter "AB" (the hall-of-fame run's script).
std::string retiringKeys() {
    std::string keys;
    for (int f = 30; f < 1500; f += 12)
        keys += std::to_string(f) + "-" + std::to_string(f + 5) + ":9,";
    return keys +
           "1600-1605:24,1615-1620:2,1630-1635:7,1700-1705:4,1760-1765:4,"
           "1830-1833:25,1840-1843:26,1860-1865:7";
}

constexpr const char* kShotFrame = "120";
constexpr const char* kShotFile = "shot_00120.bmp";

std::vector<std::string> gameEnvironment() {
    return {"SDL_VIDEO_DRIVER=offscreen",
            "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",
            "WINEDEBUG=-all",
            "KORVANTH_BACKGROUND=1",
            "KORVANTH_DIR=",
            "KORVANTH_EDITION=",
            "KORVANTH_WAVEPACK=",
            "KORVANTH_DEBUG=0",
            "KORVANTH_LEVEL=",
            "KORVANTH_MOUSE=",
            std::string("KORVANTH_SHOTS=") + kShotFrame,
            "KORVANTH_KEYS=" + retiringKeys()};
}

// The per-user folder the game's preference path gives under wine, for the
// prefix's one user.
std::string windowsDataFolder() {
    std::error_code ec;
    for (const auto& user :
         std::filesystem::directory_iterator(env("WINEPREFIX") + "/drive_c/users", ec)) {
        const std::filesystem::path roaming = user.path() / "AppData/Roaming";
        if (user.path().filename() != "Public" && std::filesystem::is_directory(roaming, ec))
            return (roaming / "QIR Software/Korvanth/original").string();
    }
    return "";
}

// The share of pixels two frames have alike; the star field is the only part
// drawn from the clock-seeded generator.
double alike(const TestSupport::Bitmap& a, const TestSupport::Bitmap& b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) return 0;
    size_t same = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3)
        same +=
            a.rgb[i] == b.rgb[i] && a.rgb[i + 1] == b.rgb[i + 1] && a.rgb[i + 2] == b.rgb[i + 2];
    return double(same) / double(a.rgb.size() / 3);
}

TEST(WindowsGame, ARetiredGameWritesItsHallOfFameInTheWindowsUserFolderAndDrawsAsOnLinux) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD"), wine = env("KORVANTH_WINE");
    ASSERT_FALSE(build.empty() || wine.empty() || env("WINEPREFIX").empty())
        << "run by tools/test_windows.sh, which sets KORVANTH_WINDOWS_BUILD, KORVANTH_WINE and "
           "WINEPREFIX";
    // Wine makes the user's folders at its first start; the prefix is made
    // before this program runs.
    const std::string folder = windowsDataFolder();
    ASSERT_FALSE(folder.empty()) << "no user folder in " << env("WINEPREFIX");
    const std::string file = folder + "/korvanth_132.his";
    std::error_code ec;
    std::filesystem::remove(file, ec);

    TempDir windowsWork, linuxWork, linuxData;
    const auto ended = [&](const std::string& hisFile) {
        return [hisFile](const std::string& out) {
            return has(out, "hall of fame: no entry") ||
                   (has(out, "hall of fame: player 1 enters") && TestSupport::fileExists(hisFile));
        };
    };
    RunResult win =
        TestSupport::runUntil({wine, build + "/korvanth.exe", build + "/gamedata", "--test"},
                              gameEnvironment(), windowsWork.path(), 400000, ended(file));
    ASSERT_FALSE(win.timedOut) << win.output;
    ASSERT_TRUE(has(win.output, "hall of fame: player 1 enters")) << win.output;

    // The Linux reader takes the file the Windows game wrote.
    Hiscore::loadFrom(file.c_str(), {});
    char name[Hiscore::kNameLength + 1];
    Hiscore::nameText(Hiscore::entry(1, 0), name);
    // Names are kept padded with blanks to their full length.
    EXPECT_EQ(std::string(name), "AB" + std::string(Hiscore::kNameLength - 2, ' '));
    EXPECT_GT(Hiscore::entry(1, 0).score, 0);

    std::vector<std::string> linuxEnv = gameEnvironment();
    linuxEnv.push_back("KORVANTH_DATA=" + linuxData.path());
    RunResult lin =
        TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--test"}, linuxEnv,
                              linuxWork.path(), 300000, ended(linuxData.file("korvanth_132.his")));
    ASSERT_FALSE(lin.timedOut) << lin.output;
    ASSERT_TRUE(has(lin.output, "hall of fame: player 1 enters")) << lin.output;
    const TestSupport::Bitmap windowsShot = TestSupport::readBitmap(windowsWork.file(kShotFile));
    const TestSupport::Bitmap linuxShot = TestSupport::readBitmap(linuxWork.file(kShotFile));
    ASSERT_EQ(windowsShot.width, 800);
    ASSERT_EQ(windowsShot.height, 600);
    EXPECT_GT(windowsShot.lit(0, 0, 800, 600), 2000);
    EXPECT_GT(alike(windowsShot, linuxShot), 0.97);
}

// What a Windows player gets: korvanth-win64.zip unpacked into a folder
// whose name has a blank, the game started with no install folder named,
// which it finds beside itself, played to the hall of fame.
TEST(WindowsGame, ThePackageUnpackedIntoAFolderWithABlankInItsNamePlays) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD"), wine = env("KORVANTH_WINE");
    ASSERT_FALSE(build.empty() || wine.empty() || env("WINEPREFIX").empty())
        << "run by tools/test_windows.sh, which sets KORVANTH_WINDOWS_BUILD, KORVANTH_WINE and "
           "WINEPREFIX";
    const std::string folder = windowsDataFolder();
    ASSERT_FALSE(folder.empty()) << "no user folder in " << env("WINEPREFIX");
    const std::string file = folder + "/korvanth_132.his";
    std::error_code ec;
    std::filesystem::remove(file, ec);

    TempDir unpacked, work;
    const std::string games = unpacked.file("Korvanth games");
    const std::string unzip = "unzip -q '" + build + "/korvanth-win64.zip' -d '" + games + "'";
    ASSERT_EQ(std::system(unzip.c_str()), 0) << unzip;
    RunResult win = TestSupport::runUntil(
        {wine, games + "/Korvanth/korvanth.exe", "--test"}, gameEnvironment(), work.path(), 400000,
        [&file](const std::string& out) {
            return has(out, "hall of fame: no entry") ||
                   (has(out, "hall of fame: player 1 enters") && TestSupport::fileExists(file));
        });
    ASSERT_FALSE(win.timedOut) << win.output;
    EXPECT_TRUE(has(win.output, "Korvanth games")) << win.output;
    EXPECT_TRUE(has(win.output, "hall of fame: player 1 enters")) << win.output;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The player's zip, unpacked below `parent`, to the Korvanth folder in it.
std::string unpack(const std::string& build, const std::string& parent) {
    const std::string unzip = "unzip -q '" + build + "/korvanth-win64.zip' -d '" + parent + "'";
    return std::system(unzip.c_str()) == 0 ? parent + "/Korvanth" : "";
}

// The executable the player gets carries no debug information; its symbols
// stay in the build folder, named by its debug link.
TEST(WindowsGame, ThePackagedExecutableIsStrippedAndItsSymbolsStayInTheBuild) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD");
    ASSERT_FALSE(build.empty()) << "run by tools/test_windows.sh";
    TempDir unpacked;
    const std::string folder = unpack(build, unpacked.path());
    ASSERT_FALSE(folder.empty());
    const std::string packed = bytesOf(folder + "/korvanth.exe");
    const std::string built = bytesOf(build + "/korvanth.exe");
    const std::string symbols = bytesOf(build + "/korvanth.exe.debug");
    ASSERT_FALSE(packed.empty());
    EXPECT_EQ(packed.find(".debug_info"), std::string::npos);
    EXPECT_NE(packed.find("korvanth.exe.debug"), std::string::npos) << "the debug link";
    EXPECT_LT(packed.size(), built.size() * 2 / 3);
    EXPECT_NE(symbols.find(".debug_info"), std::string::npos);
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(folder + "/korvanth.exe.debug", ec));
}

// The package unpacked into a folder whose name has a blank and a letter
// beyond ASCII, played as a fan edition: the edition lists every loose file
// of its own there, so its own songs and voices play.
TEST(WindowsGame, ThePackageBelowAFolderWithAnUmlautPlaysAFanEditionWithAllItsFiles) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD"), wine = env("KORVANTH_WINE");
    ASSERT_FALSE(build.empty() || wine.empty() || env("WINEPREFIX").empty())
        << "run by tools/test_windows.sh, which sets KORVANTH_WINDOWS_BUILD, KORVANTH_WINE and "
           "WINEPREFIX";
    TempDir unpacked, work;
    const std::string folder = unpack(build, unpacked.file("Spiele f\xC3\xBCr mich"));
    ASSERT_FALSE(folder.empty());
    size_t files = 0;
    std::error_code ec;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(folder + "/ostrelle/data", ec))
        files += e.is_regular_file();
    ASSERT_GT(files, 1u);

    // The frame after the one looked at is captured too: once its file is
    // there, the first is whole.
    std::vector<std::string> gameEnv = gameEnvironment();
    for (std::string& e : gameEnv)
        if (e.rfind("KORVANTH_SHOTS=", 0) == 0) e += ",130";
    gameEnv.push_back("KORVANTH_FRAME_CLOCK=1");
    const std::regex line(
        "ostrelle edition: .*Spiele f\xC3\xBCr mich.*, ([0-9]+) files over the original's");
    RunResult win =
        TestSupport::runUntil({wine, folder + "/korvanth.exe", "--test", "--ostrel"}, gameEnv,
                              work.path(), 300000, [&](const std::string& out) {
                                  return has(out, "edition: its data is missing") ||
                                         (has(out, "files over the original's") &&
                                          TestSupport::fileExists(work.file("shot_00130.bmp")));
                              });
    ASSERT_FALSE(win.timedOut) << win.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(win.output, m, line)) << win.output;
    EXPECT_EQ(std::stoul(m[1].str()), files) << win.output;
    // It played: the frame asked for was drawn, and not black.
    const TestSupport::Bitmap shot = TestSupport::readBitmap(work.file(kShotFile));
    ASSERT_EQ(shot.width, 800);
    EXPECT_GT(shot.lit(0, 0, 800, 600), 2000);
}

// ---- what Explorer and the loader read of the executable ----

// A little-endian word (2 bytes) or double word (4) of the file; 0 past its end.
uint32_t le(const std::string& b, size_t at, int width) {
    ByteReader r(reinterpret_cast<const uint8_t*>(b.data()), b.size());
    r.seek(at);
    return width == 2 ? r.u16() : r.u32();
}

// The parts of a PE32+ file the checks need: the export directory's size and
// each resource's bytes by type and name (or number).
struct PeFile {
    bool valid = false;
    uint32_t exportSize = 0;
    std::map<std::pair<uint32_t, uint32_t>, std::string> resources;  // (type, id) -> bytes
};

PeFile readPe(const std::string& b) {
    PeFile pe;
    const size_t header = le(b, 0x3C, 4);
    if (b.compare(0, 2, "MZ") != 0 || b.compare(header, 4, std::string("PE\0\0", 4)) != 0)
        return pe;
    const size_t coff = header + 4, optional = coff + 20;
    const uint32_t sections = le(b, coff + 2, 2), optionalSize = le(b, coff + 16, 2);
    if (le(b, optional, 2) != 0x20B) return pe;  // PE32+
    const size_t directories = optional + 112;
    pe.exportSize = le(b, directories + 4, 4);
    const uint32_t resourceRva = le(b, directories + 16, 4);
    // The file offset of an address of the loaded image.
    const auto fileAt = [&](uint32_t rva) -> size_t {
        for (uint32_t i = 0; i < sections; ++i) {
            const size_t s = optional + optionalSize + size_t(i) * 40;
            const uint32_t va = le(b, s + 12, 4), size = le(b, s + 16, 4), raw = le(b, s + 20, 4);
            if (rva >= va && rva < va + size) return raw + (rva - va);
        }
        return b.size();
    };
    const size_t root = fileAt(resourceRva);
    // Each entry of a resource directory: its id (a name's offset when the
    // high bit is set) and where it leads.
    const auto entries = [&](size_t dir) {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        const uint32_t count = le(b, dir + 12, 2) + le(b, dir + 14, 2);
        for (uint32_t i = 0; i < count && i < 4096; ++i)
            out.push_back({le(b, dir + 16 + i * 8, 4), le(b, dir + 20 + i * 8, 4)});
        return out;
    };
    constexpr uint32_t kSub = 0x80000000u;
    for (const auto& type : entries(root)) {
        if (!(type.second & kSub)) continue;
        for (const auto& name : entries(root + (type.second & ~kSub))) {
            if (!(name.second & kSub)) continue;
            for (const auto& language : entries(root + (name.second & ~kSub))) {
                if (language.second & kSub) continue;
                const size_t data = root + language.second;
                const size_t at = fileAt(le(b, data, 4));
                pe.resources[{type.first, name.first}] = b.substr(at, le(b, data + 4, 4));
            }
        }
    }
    pe.valid = true;
    return pe;
}

// A text as the version resource stores it: UTF-16, little-endian.
std::string utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The executable a player gets and the one the build links: each carries the
// version Explorer shows (the maker's name as the settings folder has it),
// the manifest that names the Windows versions it was made for and makes it
// aware of each monitor's scale, and exports nothing.
TEST(WindowsGame, TheExecutableCarriesItsVersionItsManifestAndNoExports) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD");
    ASSERT_FALSE(build.empty()) << "run by tools/test_windows.sh";
    TempDir unpacked;
    const std::string folder = unpack(build, unpacked.path());
    ASSERT_FALSE(folder.empty());
    for (const std::string& path : {folder + "/korvanth.exe", build + "/korvanth.exe"}) {
        SCOPED_TRACE(path);
        const PeFile pe = readPe(bytesOf(path));
        ASSERT_TRUE(pe.valid);
        EXPECT_EQ(pe.exportSize, 0u);
        constexpr uint32_t kIconGroup = 14, kVersion = 16, kManifest = 24;
        EXPECT_TRUE(pe.resources.count({kIconGroup, 1}));
        ASSERT_TRUE(pe.resources.count({kVersion, 1}));
        const std::string& version = pe.resources.at({kVersion, 1});
        for (const char* text : {"VS_VERSION_INFO", "CompanyName", "QIR Software", "ProductName",
                                 "Korvanth", "ProductVersion", "1.35", "korvanth.exe"})
            EXPECT_NE(version.find(utf16(text)), std::string::npos) << text;
        // VS_FIXEDFILEINFO after the key: its signature, then the file
        // version 1.35.0.0 as two words of two halves.
        const size_t fixed = version.find(std::string("\xBD\x04\xEF\xFE", 4));
        ASSERT_NE(fixed, std::string::npos);
        EXPECT_EQ(le(version, fixed + 8, 4), (1u << 16) | 35u);
        EXPECT_EQ(le(version, fixed + 12, 4), 0u);
        ASSERT_TRUE(pe.resources.count({kManifest, 1}));
        const std::string& manifest = pe.resources.at({kManifest, 1});
        for (const char* text : {"<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
                                 ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>",
                                 "level=\"asInvoker\""})
            EXPECT_NE(manifest.find(text), std::string::npos) << text;
    }
}

// Explorer starts a program opened inside a zip from a temporary folder that
// holds that one file: the game finds no install there and says to unpack
// the whole zip first.
TEST(WindowsGame, StartedOnItsOwnOutOfTheZipItSaysToUnpackTheWholeZip) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD"), wine = env("KORVANTH_WINE");
    ASSERT_FALSE(build.empty() || wine.empty() || env("WINEPREFIX").empty())
        << "run by tools/test_windows.sh, which sets KORVANTH_WINDOWS_BUILD, KORVANTH_WINE and "
           "WINEPREFIX";
    TempDir unpacked, alone, work;
    const std::string folder = unpack(build, unpacked.path());
    ASSERT_FALSE(folder.empty());
    std::filesystem::copy_file(folder + "/korvanth.exe", alone.file("korvanth.exe"));
    RunResult r = TestSupport::run({wine, alone.file("korvanth.exe")}, gameEnvironment(),
                                   work.path(), 120000);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(has(r.output, "Could not find data/korvanth.pac.")) << r.output;
    EXPECT_TRUE(has(r.output, "Unpack the whole Korvanth zip first")) << r.output;
}

// The news check of the Windows game against a site that takes the request
// and never answers: the player says YES to the start-up question and the
// wait screen goes on being drawn, frame after frame, while the one request
// is held (the Linux game's run of the same steps: tests/app).
TEST(WindowsGame, AStalledNewsSiteLeavesTheWindowDrawing) {
    const std::string build = env("KORVANTH_WINDOWS_BUILD"), wine = env("KORVANTH_WINE");
    ASSERT_FALSE(build.empty() || wine.empty() || env("WINEPREFIX").empty())
        << "run by tools/test_windows.sh, which sets KORVANTH_WINDOWS_BUILD, KORVANTH_WINE and "
           "WINEPREFIX";
    TestSupport::StandInSite site;
    ASSERT_TRUE(site.started());
    ASSERT_TRUE(site.script("/api/news.php", "", R"([{"hold":true,"status":0}])"));
    TempDir work, data;
    // Eleven games behind the player and the question not yet answered.
    TestSupport::writeSettingsFile(data.path(),
                                   [] { Settings::setInt(Settings::gamesPlayed, 11); });
    // On the frame clock the question is up and still by frame 400, its YES
    // at (230, 368); frames 412 and 442 are of the wait, half a second apart
    // (well inside the client's time-out, which would end the wait).
    std::vector<std::string> gameEnv = gameEnvironment();
    for (std::string& e : gameEnv) {
        if (e.rfind("KORVANTH_SHOTS=", 0) == 0) e = "KORVANTH_SHOTS=399,412,442,443";
        if (e.rfind("KORVANTH_KEYS=", 0) == 0) e = "KORVANTH_KEYS=";
        if (e.rfind("KORVANTH_MOUSE=", 0) == 0)
            e = "KORVANTH_MOUSE=0-380:600:20,381-399:230:368,400-405:230:368:1,"
                "406-1000000:230:368";
    }
    gameEnv.push_back("KORVANTH_FRAME_CLOCK=1");
    gameEnv.push_back("KORVANTH_DATA=Z:" + data.path());
    gameEnv.push_back("KORVANTH_NEWS_URL=" + site.url("/api/news.php"));
    int requestsWhenDrawn = -1;
    RunResult win =
        TestSupport::runUntil({wine, build + "/korvanth.exe", build + "/gamedata", "--prael"},
                              gameEnv, work.path(), 300000, [&](const std::string& out) {
                                  // A check that got its answer waits no more.
                                  if (has(out, "Checking for news!")) return true;
                                  if (!TestSupport::fileExists(work.file("shot_00443.bmp")))
                                      return false;
                                  requestsWhenDrawn = site.count("/api/news.php");
                                  return true;
                              });
    ASSERT_FALSE(win.timedOut) << win.output;
    EXPECT_EQ(requestsWhenDrawn, 1) << win.output;
    const TestSupport::Bitmap question = TestSupport::readBitmap(work.file("shot_00399.bmp"));
    const TestSupport::Bitmap early = TestSupport::readBitmap(work.file("shot_00412.bmp"));
    const TestSupport::Bitmap late = TestSupport::readBitmap(work.file("shot_00442.bmp"));
    ASSERT_EQ(early.width, 800);
    EXPECT_GT(early.lit(0, 0, 800, 600), 2000);
    EXPECT_TRUE(early.rgb == late.rgb) << "the wait screen changed while it waited";
    EXPECT_FALSE(question.rgb == early.rgb) << "no wait screen after the YES";
}

}  // namespace
