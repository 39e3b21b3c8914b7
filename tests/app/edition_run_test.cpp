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

#include "resources/settings.h"

namespace {

using TestSupport::RunResult;
using TestSupport::TempDir;

TEST(EditionRun, TheChoiceScreenOffersFourEditionsAndThePickIsPlayedAndRemembered) {
    TempDir work, data;
    const std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1", "KORVANTH_MUTE=1", "KORVANTH_DATA=" + data.path(), "HOME=" + data.path(),
        "KORVANTH_DIR=/nonexistent-korvanth-dir", "KORVANTH_EDITION=", "KORVANTH_WAVEPACK=",
        "KORVANTH_OSTREL_DIR=", "KORVANTH_QUESSA_DIR=", "KORVANTH_DEBUG=0", "KORVANTH_MOUSE=",
        // Space ends each splash screen; then right three times, a capture
        // of the screen, and Return pressed and released.
        "KORVANTH_KEYS=2-3:4,6-7:4,60-61:3,80-81:3,100-101:3,130-133:7", "KORVANTH_SHOTS=120"};
    const std::string line = "quessa edition: " + std::string(KORVANTH_GAMEDATA) + "/quessa, ";
    RunResult r = TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA}, env, work.path(), 180000,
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
    auto red = [&](int x, int y) { return int(static_cast<const uint8_t*>(shot->pixels)[y * shot->pitch + 4 * x]); };
    const int left[4] = {22, 214, 406, 598};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int frame = red(left[i] + 90, 180);
        if (i == 3) EXPECT_GT(frame, 200);
        else EXPECT_TRUE(frame > 50 && frame < 110) << frame;
    }
    EXPECT_EQ(red(10, 180), 0);
    SDL_DestroySurface(shot);
}

// QUIT > CHOOSE EDITION on the title of the HD edition ends the main loop,
// shows the choice screen in the same process and plays the pick.
TEST(EditionRun, ChooseEditionSwitchesInsideTheRunningGame) {
    TempDir work, data;
    // Settings exist in the base and the HD folder, so no presets question
    // comes first, and the edition's own waves are asked for, so no wave
    // pack screen.
    Settings::setDefaults();
    std::filesystem::create_directories(data.file("hd"));
    for (const char* file : {"KorVanth.inf", "hd/KorVanth.inf"})
        ASSERT_TRUE(TestSupport::writeFile(data.file(file), {Settings::raw(), Settings::raw() + Settings::kSize}));
    const std::vector<std::string> env = {
        "SDL_VIDEO_DRIVER=offscreen", "SDL_RENDER_DRIVER=software", "SDL_AUDIO_DRIVER=dummy",
        "KORVANTH_BACKGROUND=1", "KORVANTH_MUTE=1", "KORVANTH_DATA=" + data.path(), "HOME=" + data.path(),
        "KORVANTH_DIR=/nonexistent-korvanth-dir", "KORVANTH_EDITION=", "KORVANTH_WAVEPACK=original",
        "KORVANTH_OSTREL_DIR=", "KORVANTH_QUESSA_DIR=", "KORVANTH_DEBUG=0",
        // On the title: onto QUIT, up onto CHOOSE EDITION, a click; then on
        // the choice screen right three times and Return.
        "KORVANTH_MOUSE=60-90:770:590,91-105:730:559,106-109:730:559:1,110-200:730:559",
        "KORVANTH_KEYS=2-3:4,6-7:4,260-261:3,280-281:3,300-301:3,340-343:7", "KORVANTH_SHOTS="};
    const std::string line = "quessa edition: " + std::string(KORVANTH_GAMEDATA) + "/quessa, ";
    RunResult r = TestSupport::runUntil({KORVANTH_BINARY, KORVANTH_GAMEDATA, "--hd"}, env, work.path(), 180000,
                                        [&](const std::string& out) { return out.find(line) != std::string::npos; });
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // One process: the HD pack was opened at the start, before the switch.
    EXPECT_NE(r.output.find("korvanth-hd.pac"), std::string::npos) << r.output;
    std::vector<uint8_t> cfg = TestSupport::readFile(data.file("edition.cfg"));
    EXPECT_EQ(std::string(cfg.begin(), cfg.end()), "quessa\n");
}

}  // namespace
