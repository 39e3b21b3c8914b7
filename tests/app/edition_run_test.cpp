// A start of the real game on the generated install without an edition
// asked for: after the splash screens the edition choice screen offers all
// four editions, the scripted keys pick the fourth, and the game lays the
// Quessa edition over the base pack with a data folder of its own.
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL3/SDL.h>

#include "records/profiles.h"
#include "resources/settings.h"
#include "support/inflated.h"

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

TEST(EditionRun, TheChoiceScreenOffersFourEditionsAndThePickIsPlayedAndRemembered) {
    TempDir work, data;
    const std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1", "KORVANTH_MUTE=1", "KORVANTH_DATA=" + data.path(),
        "HOME=" + data.path(), "KORVANTH_DIR=/nonexistent-korvanth-dir", "KORVANTH_EDITION=",
        "KORVANTH_WAVEPACK=", "KORVANTH_OSTREL_DIR=", "KORVANTH_QUESSA_DIR=", "KORVANTH_DEBUG=0",
        "KORVANTH_MOUSE=",
        // Space ends each splash screen; then right three times, a capture
        // of the screen, and Return pressed and released.
        "KORVANTH_KEYS=2-3:4,6-7:4,60-61:3,80-81:3,100-101:3,130-133:7", "KORVANTH_SHOTS=120"};
    const std::string line = "quessa edition: " + std::string(KORVANTH_GAMEDATA) + "/quessa, ";
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA}, env, work.path(), 180000,
        [&](const std::string& out) { return out.find(line) != std::string::npos; });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;

    std::vector<uint8_t> cfg = TestSupport::readFile(data.file("edition.cfg"));
    EXPECT_EQ(std::string(cfg.begin(), cfg.end()), "quessa\n");
    // The edition's own folder, whose first start speaks with voice pack 3.
    std::vector<uint8_t> block = TestSupport::readFile(data.file("quessa/KorVanth.inf"));
    ASSERT_EQ(block.size(), 1592u) << r.output;
    int32_t voice = 0;
    std::memcpy(&voice, block.data() + 0x140, 4);
    EXPECT_EQ(voice, 3);

    // Four panel frames along y 180; the one moved to is the bright one.
    SDL_Surface* bmp = SDL_LoadBMP(work.file("shot_00120.bmp").c_str());
    ASSERT_NE(bmp, nullptr) << r.output;
    SDL_Surface* shot = SDL_ConvertSurface(bmp, SDL_PIXELFORMAT_RGBA32);
    SDL_DestroySurface(bmp);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 800);
    auto red = [&](int x, int y) {
        return int(static_cast<const uint8_t*>(shot->pixels)[y * shot->pitch + 4 * x]);
    };
    const int left[4] = {22, 214, 406, 598};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int frame = red(left[i] + 90, 180);
        if (i == 3)
            EXPECT_GT(frame, 200);
        else
            EXPECT_TRUE(frame > 50 && frame < 110) << frame;
    }
    EXPECT_EQ(red(10, 180), 0);
    SDL_DestroySurface(shot);
}

// A switch inside the running game starts from the HD edition: settings in
// the base and the HD folder, so no presets question comes first, and the
// edition's own waves asked for, so no wave pack screen.
void writeSwitchSettings(const TempDir& data) {
    Settings::setDefaults();
    std::filesystem::create_directories(data.file("hd"));
    for (const char* file : {"KorVanth.inf", "hd/KorVanth.inf"})
        ASSERT_TRUE(TestSupport::writeFile(data.file(file),
                                           {Settings::raw(), Settings::raw() + Settings::kSize}));
}

std::vector<std::string> switchEnv(const TempDir& data, const std::string& mouse,
                                   const std::string& keys, const std::string& shots) {
    return {"SDL_VIDEO_DRIVER=offscreen",
            "SDL_RENDER_DRIVER=software",
            "SDL_AUDIO_DRIVER=dummy",
            "KORVANTH_BACKGROUND=1",
            "KORVANTH_MUTE=1",
            "KORVANTH_DATA=" + data.path(),
            "HOME=" + data.path(),
            "KORVANTH_DIR=/nonexistent-korvanth-dir",
            "KORVANTH_EDITION=",
            "KORVANTH_WAVEPACK=original",
            "KORVANTH_OSTREL_DIR=",
            "KORVANTH_QUESSA_DIR=",
            "KORVANTH_DEBUG=0",
            "KORVANTH_MOUSE=" + mouse,
            "KORVANTH_KEYS=" + keys,
            "KORVANTH_SHOTS=" + shots};
}

// QUIT > CHOOSE EDITION on the title of the HD edition ends the main loop,
// shows the choice screen in the same process and plays the pick.
TEST(EditionRun, ChooseEditionSwitchesInsideTheRunningGame) {
    TempDir work, data;
    ASSERT_NO_FATAL_FAILURE(writeSwitchSettings(data));
    // On the title: onto QUIT, up onto CHOOSE EDITION, a click; then on the
    // choice screen right three times and Return.
    const std::vector<std::string> env =
        switchEnv(data, "60-90:770:590,91-105:730:559,106-109:730:559:1,110-200:730:559",
                  "2-3:4,6-7:4,260-261:3,280-281:3,300-301:3,340-343:7", "");
    const std::string line = "quessa edition: " + std::string(KORVANTH_GAMEDATA) + "/quessa, ";
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--hd"}, env, work.path(), 180000,
        [&](const std::string& out) { return out.find(line) != std::string::npos; });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // One process: the HD pack was opened at the start, before the switch.
    EXPECT_NE(r.output.find("korvanth-hd.pac"), std::string::npos) << r.output;
    std::vector<uint8_t> cfg = TestSupport::readFile(data.file("edition.cfg"));
    EXPECT_EQ(std::string(cfg.begin(), cfg.end()), "quessa\n");
}

// A player of the HD edition logs in at the start-up prompt, sets HARD
// (S stores it), plays a time trial (which plays NORMAL), leaves it through
// the game's quit question, turns the collision detection off with C on the
// title and switches to Quessa through QUIT > CHOOSE EDITION. The HD
// edition's settings file (written by C) and the profile (written by the
// log-out on the way out of the edition) hold what the player has on the
// title: HARD from before the trial and the collision detection off from
// after it. The trial's NORMAL has ended when the trial is left, before
// either write, so what a write made while a trial forces its difficulty
// holds is not this run's to show: the title-and-game test walks those
// writes (TitleAndGame.EveryWayAGameOfEachModeEndsLeavesThePlayersOwnSettings).
TEST(EditionRun, AnEditionSwitchAfterATimeTrialStoresTheSettingsThePlayerHasOnTheTitle) {
    TempDir work, data;
    Settings::setDefaults();
    Settings::setInt(Settings::defaultProfile, 0);
    std::filesystem::create_directories(data.file("hd/profiles"));
    for (const char* file : {"KorVanth.inf", "hd/KorVanth.inf"})
        ASSERT_TRUE(TestSupport::writeFile(data.file(file),
                                           {Settings::raw(), Settings::raw() + Settings::kSize}));
    {
        // The profile as this system writes it: no password, named PILOT.
        TestSupport::EnvGuard env{"KORVANTH_DATA", (data.path() + "/hd").c_str()};
        Settings::forgetBaseDataDir();
        Profiles::reset();
        ASSERT_EQ(Profiles::newSlot(), 1);
        Profiles::setDefaults();
        std::memcpy(&Profiles::byteAt(Profiles::Block::name), "PILOT", 5);
        Profiles::store(0);
        ASSERT_TRUE(Profiles::save(0));
        Profiles::reset();
    }
    Settings::forgetBaseDataDir();
    constexpr int kEscape = 24, kReturn = 7, kRight = 3, kS = 43, kF5 = 14, kThree = 54, kC = 27;
    // Space ends each splash; Return answers the start-up prompt. After the
    // login: Escape closes the overview, 3 and S, F5. In the trial: Escape
    // and Return (QUIT CURRENT GAME); then on the title QUIT > CHOOSE
    // EDITION with the pointer, and on the choice screen right three times
    // and Return.
    auto press = [](int at, int key) {
        return std::to_string(at) + "-" + std::to_string(at + 3) + ":" + std::to_string(key);
    };
    const std::string keys =
        "2-3:4,6-7:4," + press(120, kReturn) + ",~profiles: profile 0 logged in," +
        press(60, kEscape) + "," + press(100, kThree) + "," + press(130, kS) + "," +
        press(160, kF5) + ",~game: mode 6 starts," + press(200, kEscape) + "," +
        press(280, kReturn) + "," + press(360, kC) + "," + press(640, kRight) + "," +
        press(660, kRight) + "," + press(680, kRight) + "," + press(720, kReturn);
    const std::string mouse =
        "0-1000000:600:20,~game: mode 6 starts,0-399:600:20,400-430:770:590,431-445:730:559,"
        "446-449:730:559:1,450-1000000:730:559";
    std::vector<std::string> env = switchEnv(data, mouse, keys, "");
    env.push_back("KORVANTH_FRAME_CLOCK=1");
    const std::string line = "quessa edition: " + std::string(KORVANTH_GAMEDATA) + "/quessa, ";
    RunResult r = TestSupport::runUntil(
        {KORVANTH_BINARY, KORVANTH_GAMEDATA, "--hd"}, env, work.path(), 180000,
        [&](const std::string& out) { return out.find(line) != std::string::npos; });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("game: mode 6 starts"), std::string::npos) << r.output;

    auto intIn = [](const std::vector<uint8_t>& block, size_t at, uint32_t key) {
        int32_t v = -1;
        const size_t field = at + (key - Settings::kBase);
        if (block.size() >= field + 4) std::memcpy(&v, block.data() + field, sizeof v);
        return v;
    };
    const std::vector<uint8_t> settings = TestSupport::readFile(data.file("hd/KorVanth.inf"));
    const std::vector<uint8_t> profile = TestSupport::inflated(
        TestSupport::readFile(data.file("hd/profiles/profile000.acc")), Profiles::kSize);
    const size_t copy = Profiles::Block::settingsCopy - Profiles::kBase;
    EXPECT_EQ(intIn(settings, 0, Settings::difficulty), 2);
    EXPECT_EQ(intIn(profile, copy, Settings::difficulty), 2);
    EXPECT_EQ(intIn(settings, 0, Settings::collisionDetection), 0);
    EXPECT_EQ(intIn(profile, copy, Settings::collisionDetection), 0);
}

// After QUIT > CHOOSE EDITION the title starts as it does when the program
// starts: on the title page, whose emblem intro plays from its beginning,
// whatever page the player left. Here the player leaves it on the mission
// page; about ninety frames after the switch the frame shows the intro's
// emblem in the middle (Quessa's own), neither the mission page's heading
// nor its text, and not yet the logo, which drops in at the end of the intro.
TEST(EditionRun, AfterASwitchTheTitleStartsOnItsTitlePageWithTheIntro) {
    TempDir work, data;
    ASSERT_NO_FATAL_FAILURE(writeSwitchSettings(data));
    // The title is up from about frame 55: Right twice shows the mission
    // page, then QUIT > CHOOSE EDITION; on the choice screen right three
    // times and Return pick Quessa, whose loading screen gives way to the
    // title about frame 425. Escape and Return then quit.
    const std::vector<std::string> env = switchEnv(
        data, "100-130:770:590,131-145:730:559,146-149:730:559:1,150-900:730:20",
        "2-3:4,6-7:4,70-71:3,85-86:3,300-301:3,320-321:3,340-341:3,380-383:7,760-761:24,800-803:7",
        "100,520");
    RunResult r =
        TestSupport::run({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--hd"}, env, work.path(), 180000);
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("quessa edition: "), std::string::npos) << r.output;

    struct Shot {
        SDL_Surface* pixels = nullptr;
        explicit Shot(const std::string& path) {
            if (SDL_Surface* bmp = SDL_LoadBMP(path.c_str())) {
                pixels = SDL_ConvertSurface(bmp, SDL_PIXELFORMAT_RGBA32);
                SDL_DestroySurface(bmp);
            }
        }
        ~Shot() { SDL_DestroySurface(pixels); }
        const uint8_t* at(int x, int y) const {
            return static_cast<const uint8_t*>(pixels->pixels) + y * pixels->pitch + 4 * x;
        }
        // The share of lit pixels in a rectangle; the stars alone light
        // well under one in a hundred.
        double lit(int x0, int y0, int x1, int y1) const {
            int n = 0, on = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) {
                    const uint8_t* p = at(x, y);
                    on += p[0] + p[1] + p[2] > 240;
                }
            return double(on) / n;
        }
        int meanOf(int channel, int x0, int y0, int x1, int y1) const {
            long sum = 0, n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++n) sum += at(x, y)[channel];
            return int(sum / n);
        }
    };
    // Before the switch: the mission page, its heading and text lit.
    const Shot before(work.file("shot_00100.bmp"));
    ASSERT_NE(before.pixels, nullptr) << r.output;
    EXPECT_GT(before.lit(277, 4, 525, 48), 0.05);
    EXPECT_GT(before.lit(53, 50, 746, 160), 0.05);
    const Shot after(work.file("shot_00520.bmp"));
    ASSERT_NE(after.pixels, nullptr) << r.output;
    EXPECT_LT(after.lit(277, 4, 525, 48), 0.02) << "the mission page's heading";
    EXPECT_LT(after.lit(53, 50, 746, 160), 0.02)
        << "the mission text, or the logo of a finished intro";
    const int red = after.meanOf(0, 380, 330, 420, 370),
              green = after.meanOf(1, 380, 330, 420, 370),
              blue = after.meanOf(2, 380, 330, 420, 370);
    EXPECT_GT(red + green + blue, 150) << "the emblem in the middle";
    EXPECT_GT(green, 2 * red) << "Quessa's own green emblem, not the crimson bird of before";
}

}  // namespace
