#pragma once
// The dialog tests' world: stand-in pictures that the blit layers record,
// sounds heard through the sample watch, a fake platform (keys held through
// the scripted input, the mouse in the Game fields, the button scale, links,
// zooms and text-input requests recorded), and a TearDown that puts all of
// it back as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "dialog/dialogs.h"
#include "dialog/milestone_mark.h"
#include "dialog/typing.h"
#include "platform/input_script.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "support/queued_draws.h"

namespace DialogFixture {

struct Sound {
    int sample, frequency, volume;
    bool operator==(const Sound&) const = default;
};

struct Zoom {
    float x, y, factor;  // factor 0: the zoom ended
};

struct TextRequest {
    int x, y, w, h;
    bool masked;
};

// What the fake platform and the sample watch saw.
struct Seen {
    std::vector<Sound> sounds;
    std::vector<std::string> urls;
    std::vector<Zoom> zooms;
    std::vector<TextRequest> textRequests;
    float scale = 1.0f;
};

inline Seen& seen() {
    static Seen gSeen;
    return gSeen;
}

inline constexpr int kMaximize = 901, kMinimize = 902, kButtonClick = 903, kTast = 904;

// One frame of the fake platform: keys held, the pointer and its button.
struct Frame {
    std::vector<int> keys;
    int x = 0, y = 0;
    bool down = false;
};

struct Dialogs : ::testing::Test {
    Graphic small, div, newscreen, medals;
    TestSupport::QueuedDraws watch;  // after the pictures it records

    struct Saved {
        Graphic *abcd2, *div, *newscreen, *medaljer;
        int maximize, minimize, buttonClick, tast;
        int mouseX, mouseY, lastMouseX, lastMouseY, now, demoAt, idle;
        bool down, up, taken, active;
        int clip[4];
        std::optional<std::string> keys;
        Pac* pac;
    } saved{};

    void SetUp() override {
        saved = {Gfx::abcd2,
                 Gfx::div,
                 Gfx::newscreen,
                 Gfx::medaljer,
                 Sfx::maximize,
                 Sfx::minimize,
                 Sfx::buttonClick,
                 Sfx::tast,
                 Game::mouseX,
                 Game::mouseY,
                 Game::lastMouseX,
                 Game::lastMouseY,
                 Game::now,
                 Game::demoAt,
                 Game::mouseIdleFrames,
                 Game::mouseDown,
                 Game::mouseUp,
                 Game::clickTaken,
                 Game::mouseActive,
                 {Render::clipLeft, Render::clipTop, Render::clipRight, Render::clipBottom},
                 std::nullopt,
                 Game::pac};
        if (const char* keys = std::getenv("KORVANTH_KEYS")) saved.keys = keys;
        Gfx::abcd2 = &small;
        Gfx::div = &div;
        Gfx::newscreen = &newscreen;
        Gfx::medaljer = &medals;
        Sfx::maximize = kMaximize;
        Sfx::minimize = kMinimize;
        Sfx::buttonClick = kButtonClick;
        Sfx::tast = kTast;
        Render::clipLeft = Render::clipTop = 0;
        Render::clipRight = 800;
        Render::clipBottom = 600;
        Game::pac = nullptr;  // no pack: the unlit marker falls back to the sheet
        Game::now = 500000;
        Game::mouseX = Game::mouseY = Game::lastMouseX = Game::lastMouseY = 0;
        Game::mouseDown = Game::clickTaken = Game::mouseActive = false;
        Game::mouseUp = true;
        seen() = Seen{};
        SetSampleWatch([](int sample, int frequency, int volume) {
            seen().sounds.push_back({sample, frequency, volume});
        });
        static const ::Dialogs::PlatformHooks kFake = {
            [] { return seen().scale; },
            [](const char* url) { seen().urls.push_back(url); },
            [](float x, float y, float f) {
                seen().zooms.push_back({x, y, f});
            },
            [] {
                seen().zooms.push_back({0, 0, 0});
            },
            [](int x, int y, int w, int h, bool masked) {
                seen().textRequests.push_back({x, y, w, h, masked});
            },
        };
        ::Dialogs::setPlatformHooks(&kFake);
        MilestoneMark::reset();
        DialogResetAll();
        holdKeys({});
        TestSupport::QueuedDraws::clear();
    }

    void TearDown() override {
        TestSupport::QueuedDraws::clear();
        DialogResetAll();
        MilestoneMark::reset();
        ::Dialogs::setPlatformHooks(nullptr);
        SetSampleWatch(nullptr);
        seen() = Seen{};
        if (saved.keys)
            setenv("KORVANTH_KEYS", saved.keys->c_str(), 1);
        else
            unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
        Gfx::abcd2 = saved.abcd2;
        Gfx::div = saved.div;
        Gfx::newscreen = saved.newscreen;
        Gfx::medaljer = saved.medaljer;
        Sfx::maximize = saved.maximize;
        Sfx::minimize = saved.minimize;
        Sfx::buttonClick = saved.buttonClick;
        Sfx::tast = saved.tast;
        Game::mouseX = saved.mouseX;
        Game::mouseY = saved.mouseY;
        Game::lastMouseX = saved.lastMouseX;
        Game::lastMouseY = saved.lastMouseY;
        Game::now = saved.now;
        Game::demoAt = saved.demoAt;
        Game::mouseIdleFrames = saved.idle;
        Game::mouseDown = saved.down;
        Game::mouseUp = saved.up;
        Game::clickTaken = saved.taken;
        Game::mouseActive = saved.active;
        Render::clipLeft = saved.clip[0];
        Render::clipTop = saved.clip[1];
        Render::clipRight = saved.clip[2];
        Render::clipBottom = saved.clip[3];
        Game::pac = saved.pac;
    }

    // Holds the keys for the frame the tests run in (the frame counter stays 0).
    static void holdKeys(const std::vector<int>& keys) {
        std::string text;
        for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
        setenv("KORVANTH_KEYS", text.c_str(), 1);
        InputScript::reloadFromEnvironment();
    }

    // One frame as the dispatcher and a screen run it: the mouse sampled
    // (the pointer counts as moved), then the dialog input.
    static void step(const Frame& f) {
        holdKeys(f.keys);
        Game::lastMouseX = Game::mouseX;
        Game::lastMouseY = Game::mouseY;
        Game::mouseX = f.x;
        Game::mouseY = f.y;
        Game::mouseActive = true;
        Game::mouseDown = f.down;
        Game::mouseUp = !f.down;
        if (!f.down) {
            Game::clickTaken = false;
            DialogMouseReleased();
        }
        Game::now += 16;
        DialogInput();
    }

    static const ::Dialogs::Dialog& slot(int d) { return *::Dialogs::slot(d); }

    static int sounds(int sample) {
        int n = 0;
        for (const Sound& s : seen().sounds) n += s.sample == sample;
        return n;
    }

    static void clearClick() { ::Dialogs::clickedButton = ::Dialogs::clickedDialog = -1; }

    // One drawn frame and what it queued.
    static std::vector<Layers::Queued> drawFrame() {
        TestSupport::QueuedDraws::clear();
        DialogDrawAll();
        std::vector<Layers::Queued> out = TestSupport::QueuedDraws::all();
        TestSupport::QueuedDraws::clear();
        return out;
    }
};

}  // namespace DialogFixture
