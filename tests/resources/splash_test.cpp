// The splash fade stepped frame by frame, and the game's start-up ending its
// splashes on scripted presses and showing the loading screen.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include "resources/splash.h"
#include "support/test_support.h"

namespace {

constexpr uint32_t kFrameMs = 17;

// Runs a fade from clock 1000 with input[i] in frame i; returns the frames
// drawn until it ends.
int framesUntilEnd(const std::vector<bool>& input, int limit = 1000) {
    Splash::Fade fade = Splash::start(1000);
    for (int frame = 0; frame < limit; ++frame) {
        const bool down = frame < int(input.size()) && input[frame];
        if (!Splash::step(fade, 1000 + frame * kFrameMs, down)) return frame;
    }
    return -1;
}

}  // namespace

TEST(Splash, FadesInHoldsAndFadesOut) {
    Splash::Fade fade = Splash::start(1000);
    EXPECT_FLOAT_EQ(fade.level(), 0.02f);
    int frame = 0;
    int fadeOutStart = -1;
    float lastLevel = 0;
    for (; frame < 1000; ++frame) {
        if (!Splash::step(fade, 1000 + frame * kFrameMs, false)) break;
        if (fade.f < 1.0f && fadeOutStart < 0) fadeOutStart = frame;
        if (fadeOutStart < 0 && frame > 0) {
            EXPECT_GE(fade.level(), lastLevel);
        }
        lastLevel = fade.level();
    }
    // The hold ends with the first frame past 750 ms; the fade-out from 1.0
    // by 0.77 a frame falls below 0.02 after 15 more frames.
    EXPECT_EQ(fadeOutStart, 45);
    EXPECT_EQ(frame - fadeOutStart - 1, 15);
}

TEST(Splash, AFreshPressAndReleaseEndsIt) {
    struct Row {
        std::vector<bool> input;
        int frames;
    };
    const Row rows[] = {
        // pressed in frames 3-4, released in frame 5
        {{false, false, false, true, true, false}, 5},
        // held since before the splash: its release does not count...
        {{true, true, true, false, false}, 61},
        // ...but a new press after it does
        {{true, true, false, true, false}, 4},
        // held the whole time: the splash runs its course
        {std::vector<bool>(200, true), 61},
    };
    for (const Row& r : rows) EXPECT_EQ(framesUntilEnd(r.input), r.frames);
}

TEST(Splash, StartUpEndsSplashesOnPressesAndShowsTheLoadingScreen) {
    TestSupport::TempDir work, data;
    // Space (key 4) pressed and released in each splash; the loading
    // screen follows a few frames later instead of after two full fades.
    std::string shots = "KORVANTH_SHOTS=";
    for (int f = 3; f <= 20; ++f) shots += std::to_string(f) + (f < 20 ? "," : "");
    // The last capture ends the run, however slowly the frames came.
    const auto result = TestSupport::runUntil(
        {KORVANTH_BINARY, "--prael"},
        {"KORVANTH_DIR=" KORVANTH_GAMEDATA, "KORVANTH_DATA=" + data.path(), "HOME=" + data.path(),
         "KORVANTH_KEYS=2-3:4,6-7:4", shots, "KORVANTH_MUTE=1"},
        work.path(), 240000,
        [&](const std::string&) { return TestSupport::fileExists(work.file("shot_00020.bmp")); });
    ASSERT_FALSE(result.timedOut) << "frame 20 was never captured\n" << result.output;
    int loadingFrame = -1;
    for (int f = 3; f <= 20 && loadingFrame < 0; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/shot_%05d.bmp", f);
        SDL_Surface* bmp = SDL_LoadBMP((work.path() + name).c_str());
        if (!bmp) continue;
        SDL_Surface* s = SDL_ConvertSurface(bmp, SDL_PIXELFORMAT_RGBA32);
        SDL_DestroySurface(bmp);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(s->w, 800);
        auto lit = [&](int x1, int y1, int x2, int y2) {
            int n = 0;
            for (int y = y1; y < y2; ++y)
                for (int x = x1; x < x2; ++x) {
                    const uint8_t* p =
                        static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                    n += (p[0] + p[1] + p[2]) > 60;
                }
            return n;
        };
        // Two centred lines of text on black, nothing elsewhere.
        if (lit(274, 270, 526, 279) > 100 && lit(262, 310, 538, 319) > 60 &&
            lit(0, 0, 800, 260) == 0 && lit(0, 285, 800, 305) == 0 && lit(0, 325, 800, 600) == 0)
            loadingFrame = f;
        SDL_DestroySurface(s);
    }
    EXPECT_GT(loadingFrame, 0) << result.output;
    EXPECT_LE(loadingFrame, 12);
}
