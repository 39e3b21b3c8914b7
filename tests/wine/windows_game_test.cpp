// The Windows executable under wine, headless, on the install of the Windows
// build: a test-mode game played by scripted keys to game over writes the
// hall of fame into the Windows per-user folder, where the Linux reader reads
// it, and a frame it captured matches the one the Linux build draws.
// tools/test_windows.sh runs this program with KORVANTH_WINDOWS_BUILD,
// KORVANTH_WINE and a WINEPREFIX whose wineserver it keeps running.
#include "records/hiscore.h"
#include "support/bitmap.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

}  // namespace
