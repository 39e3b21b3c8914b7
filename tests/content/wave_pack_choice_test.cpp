// The wave pack choice screen: its rows and scrolling as pure steps, its
// input machine frame by frame, the whole screen on scripted input, and one
// capture of a frame with the development install's fonts.
#include "content/wave_pack_choice.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/input_script.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "support/test_support.h"

namespace {

using WavePackChoice::Reading;
using WavePackChoice::State;
using WavePackChoice::View;

TEST(WavePackChoiceRows, ViewArrowsAndFirstRow) {
    struct Row {
        int packs, initialRow;
        int visible, top;
        bool up, down;
    };
    const Row rows[] = {
        {0, 0, 1, 0, false, false},
        {1, 1, 2, 0, false, false},  // two rows, no arrows
        {4, 4, 5, 0, false, false},
        {5, 0, 5, 0, false, true},  // five of six rows and the down arrow
        {5, 5, 5, 1, true, false},  // at the end: the up arrow only
        {9, 7, 5, 3, true, true},   // rows 3 to 7, row 7 in the last slot
        {9, 2, 5, 0, false, true},  // rows 0 to 4
        {9, 9, 5, 5, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.packs << " packs from row " << r.initialRow);
        const View v = WavePackChoice::viewFor(r.packs);
        EXPECT_EQ(v.visible, r.visible);
        const State s = WavePackChoice::start(v, r.initialRow);
        EXPECT_EQ(s.top, r.top);
        EXPECT_EQ(s.selection, r.initialRow);
        EXPECT_EQ(WavePackChoice::upArrowShown(v, s.top), r.up);
        EXPECT_EQ(WavePackChoice::downArrowShown(v, s.top), r.down);
    }
}

TEST(WavePackChoiceRows, RowUnderThePointer) {
    const View v = WavePackChoice::viewFor(9);
    struct Row {
        int x, y, top, row;
    };
    const Row rows[] = {
        {170, 160, 0, 0},  {629, 207, 0, 0},  {400, 208, 0, -1}, {400, 218, 0, 1}, {400, 439, 2, 6},
        {169, 200, 0, -1}, {630, 200, 0, -1}, {400, 159, 0, -1}, {400, 392, 3, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.x << "," << r.y);
        EXPECT_EQ(WavePackChoice::rowAt(v, r.top, r.x, r.y), r.row);
    }
}

// One frame with one key held: "." none, "d" down, "u" up, "l" left, "r"
// right, "R" Return, "E" Escape, " " Space, "c" left Ctrl; the pointer
// rests off the rows.
Reading key(char c) {
    Reading in;
    in.mouseX = 10;
    in.mouseY = 10;
    switch (c) {
        case 'd':
            in.keyDown = true;
            break;
        case 'u':
            in.keyUp = true;
            break;
        case 'l':
            in.keyLeft = true;
            break;
        case 'r':
            in.keyRight = true;
            break;
        case 'R':
            in.keyReturn = true;
            break;
        case 'E':
            in.keyEscape = true;
            break;
        case ' ':
            in.keySpace = true;
            break;
        case 'c':
            in.keyLCtrl = true;
            break;
        default:
            break;
    }
    in.anyDown = c != '.';
    return in;
}

Reading mouse(int x, int y, bool left) {
    Reading in;
    in.mouseX = x;
    in.mouseY = y;
    in.left = left;
    in.anyDown = left;
    return in;
}

// Runs the frames; the frame index at which the screen ended, -1 if not.
int runFrames(State& s, const View& v, const std::vector<Reading>& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (WavePackChoice::step(s, v, frames[i])) return int(i);
    return -1;
}

std::vector<Reading> keys(const std::string& script) {
    std::vector<Reading> out;
    for (char c : script) out.push_back(key(c));
    return out;
}

TEST(WavePackChoiceInput, KeysMoveOncePerPressAndAChoiceNeedsReleases) {
    struct Row {
        const char* script;
        int packs, initialRow;
        int endsAt, selection;
    };
    const Row rows[] = {
        {"RRR...", 3, 1, -1, 1},     // Return held as the screen opens: no choice
        {"RR..RR..", 3, 1, 6, 1},    // let go, pressed and let go again: chosen
        {".ddddd.", 3, 0, -1, 1},    // held down moves one row only
        {".d.d.d.d.", 3, 0, -1, 3},  // and never past the last row
        {".u.u.", 3, 1, -1, 0},      // nor above row 0
        {".r.r.l.", 4, 0, -1, 1},    // right and left step like down and up
        {".d.E.", 4, 0, 4, 1},       // Escape confirms like Return
        {". .", 2, 2, 2, 2},         // so does Space
        {".c.", 2, 0, 2, 0},         // and the left Ctrl key
        {".R", 2, 0, -1, 0},         // still held: not yet
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.script);
        const View v = WavePackChoice::viewFor(r.packs);
        State s = WavePackChoice::start(v, r.initialRow);
        EXPECT_EQ(runFrames(s, v, keys(r.script)), r.endsAt);
        EXPECT_EQ(s.selection, r.selection);
    }
}

TEST(WavePackChoiceInput, TheViewFollowsTheSelection) {
    const View v = WavePackChoice::viewFor(9);
    State s = WavePackChoice::start(v, 0);
    runFrames(s, v, keys(".d.d.d.d.d.d."));
    EXPECT_EQ(s.selection, 6);
    EXPECT_EQ(s.top, 2);
    runFrames(s, v, keys(".u.u.u.u.u."));
    EXPECT_EQ(s.selection, 1);
    EXPECT_EQ(s.top, 1);
}

TEST(WavePackChoiceInput, TheWheelScrollsTheViewAndDragsTheSelectionAlong) {
    const View v = WavePackChoice::viewFor(9);
    struct Row {
        std::vector<float> wheel;
        int initialRow;
        int top, selection;
    };
    const Row rows[] = {
        {{-1}, 2, 1, 2},  // one notch toward the player: one row down
        {{-1}, 0, 1, 1},  // the selection moves only as it leaves the view
        {{-1, -1, -1}, 0, 3, 3},   {{1}, 9, 4, 8},  // away from the player: up
        {{-0.5f, -0.4f}, 0, 0, 0},                  // fractions gather...
        {{-0.5f, -0.6f}, 0, 1, 1},                  // ...into a row
        {{-20}, 0, 5, 5},                           // never past the end
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "row " << r.initialRow << ", " << r.wheel.size() << " turns");
        State s = WavePackChoice::start(v, r.initialRow);
        std::vector<Reading> frames;
        for (float w : r.wheel) {
            Reading in;
            in.wheel = w;
            frames.push_back(in);
        }
        EXPECT_EQ(runFrames(s, v, frames), -1);
        EXPECT_EQ(s.top, r.top);
        EXPECT_EQ(s.selection, r.selection);
    }
}

TEST(WavePackChoiceInput, ArrowClicksScrollOneRowPerFreshPress) {
    const View v = WavePackChoice::viewFor(9);
    State s = WavePackChoice::start(v, 0);
    // The up arrow's area while the view is at the top does nothing.
    runFrames(s, v, {mouse(400, 130, false), mouse(400, 130, true), mouse(400, 130, false)});
    EXPECT_EQ(s.top, 0);
    // The down arrow's area: one row per press, none for holding.
    runFrames(s, v,
              {mouse(400, 455, true), mouse(400, 455, true), mouse(400, 455, false),
               mouse(400, 455, true), mouse(400, 455, false)});
    EXPECT_EQ(s.top, 2);
    EXPECT_EQ(s.selection, 2);
    runFrames(s, v, {mouse(400, 130, true), mouse(400, 130, false)});
    EXPECT_EQ(s.top, 1);
    EXPECT_EQ(s.selection, 2);
}

TEST(WavePackChoiceInput, TheMouseSelectsAndAClickChoosesOnRelease) {
    const View v = WavePackChoice::viewFor(4);
    State s = WavePackChoice::start(v, 0);
    std::vector<Reading> frames = keys(".d.d.");  // the keyboard selects row 2
    frames.push_back(mouse(300, 250, false));     // the pointer comes in over row 1
    frames.push_back(mouse(300, 251, false));
    EXPECT_EQ(runFrames(s, v, frames), -1);
    EXPECT_EQ(s.selection, 1);
    EXPECT_TRUE(s.pointer);
    // Hover off the rows, the keyboard moves to row 3, then a click on row 4.
    EXPECT_EQ(runFrames(s, v, {mouse(50, 50, false), key('d'), key('.'), key('d'), key('.')}), -1);
    EXPECT_EQ(s.selection, 3);
    EXPECT_EQ(
        runFrames(s, v, {mouse(300, 400, true), mouse(300, 400, true), mouse(300, 400, false)}), 2);
    EXPECT_EQ(s.selection, 4);
}

TEST(WavePackChoiceInput, JoystickAxisAndButtons) {
    const View v = WavePackChoice::viewFor(3);
    struct Row {
        int axis;
        int joysticks;
        uint32_t buttons;
        int selection;
        bool ends;
    };
    const Row rows[] = {
        {0x3fff, 1, 0, 0, false},                                                      // up
        {0x4000, 1, 0, 1, false}, {0xC000, 1, 0, 1, false}, {0xC001, 1, 0, 2, false},  // down
        {0x7fff, 1, 4, 1, true},   // a button confirms
        {0x7fff, 0, 4, 1, false},  // not without a joystick
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << std::hex << r.axis << " buttons " << r.buttons);
        State s = WavePackChoice::start(v, 1);
        Reading idle;
        Reading held;
        held.axisY = r.axis;
        held.joysticks = r.joysticks;
        held.buttons = r.buttons;
        held.anyDown = r.buttons != 0;
        EXPECT_EQ(runFrames(s, v, {idle, held, idle}) >= 0, r.ends);
        EXPECT_EQ(s.selection, r.selection);
    }
}

// The screen itself on the offscreen driver, with the development install.
class WavePackChoiceScreen : public ::testing::Test {
protected:
    static inline Pac* sPack = nullptr;
    static inline bool sReady = false;

    static void SetUpTestSuite() {
        sReady = Platform::init();
        sPack = new Pac();
        sReady = sReady && sPack->open(TestSupport::gamedataPack());
    }
    static void TearDownTestSuite() {
        delete sPack;
        sPack = nullptr;
        Platform::shutdown();
    }
    void SetUp() override { ASSERT_TRUE(sReady) << SDL_GetError(); }

    static std::vector<WavePack::Pack> packs() {
        return {{"nebula-run", "Nebula Run", "Kaia Brennvik", "", ""},
                {"iron-tide", "Iron Tide", "Old Fox", "", ""},
                {"comet-dance", "Comet Dance", "", "https://korvanth.invalid/c.pac", "1"},
                {"space-race", "Space Race", "Anna", "", ""},
                {"quiet-ones", "The Quiet Ones", "Sune", "", ""},
                {"last-stand", "Last Stand", "Noor", "", ""}};
    }
};

TEST_F(WavePackChoiceScreen, ScriptedKeysChooseARow) {
    // Return is held as the screen opens; two rows down, then Return
    // pressed and let go: the third pack.
    const int f = int(Platform::frameCounter());
    auto at = [&](int a, int b, int k) {
        return std::to_string(f + a) + "-" + std::to_string(f + b) + ":" + std::to_string(k);
    };
    const std::string script =
        at(0, 3, 7) + "," + at(5, 6, 2) + "," + at(8, 9, 2) + "," + at(11, 12, 7);
    TestSupport::EnvGuard keys("KORVANTH_KEYS", script.c_str());
    InputScript::reloadFromEnvironment();
    const int row = WavePackChoice::run(*sPack, packs(), 1);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(Platform::frameCounter(), uint32_t(f + 13));  // ended on the frame all was let go
    EXPECT_EQ(Gfx::abcd3, nullptr);
    EXPECT_EQ(Gfx::abcd2, nullptr);
}

TEST_F(WavePackChoiceScreen, OneFrame) {
    Graphic medium, small, div;
    ASSERT_TRUE(medium.load(*sPack, "abcd_3.tga"));
    ASSERT_TRUE(small.load(*sPack, "abcd_2.tga"));
    ASSERT_TRUE(div.load(*sPack, "div.tga"));
    Gfx::abcd3 = &medium;
    Gfx::abcd2 = &small;
    const std::vector<WavePack::Pack> list = packs();
    const View v = WavePackChoice::viewFor(int(list.size()));
    State s = WavePackChoice::start(v, 3);
    WavePackChoice::step(s, v, mouse(520, 350, false));
    WavePackChoice::step(s, v, mouse(520, 351, false));  // the pointer over row 3
    ASSERT_EQ(s.selection, 3);
    ASSERT_EQ(s.top, 0);

    WavePackChoice::drawFrame(s, v, list, &div);
    SDL_Surface* read = SDL_RenderReadPixels(Platform::renderer(), nullptr);
    ASSERT_NE(read, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurface(read, SDL_PIXELFORMAT_RGB24);
    SDL_DestroySurface(read);
    ASSERT_NE(rgb, nullptr);
    const std::string folder = std::string(KORVANTH_GAMEDATA) + "/../captures";
    SDL_CreateDirectory(folder.c_str());
    stbi_write_png((folder + "/wave_pack_choice.png").c_str(), rgb->w, rgb->h, 3, rgb->pixels,
                   rgb->pitch);
    auto light = [&](int x, int y) {
        const uint8_t* p =
            (const uint8_t*)rgb->pixels + (y * rgb->h / 600) * rgb->pitch + (x * rgb->w / 800) * 3;
        return p[0] + p[1] + p[2];
    };
    auto lit = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += light(x, y) > 150;
        return n;
    };
    EXPECT_GT(lit(304, 100, 496, 113), 100) << "the title";
    EXPECT_GT(light(400, 334), 600) << "the selected frame, light grey";
    EXPECT_LT(light(400, 160), 250) << "another frame, dark grey";
    EXPECT_GT(light(400, 160), 40);
    EXPECT_GT(light(400, 448), 300) << "the down arrow";
    EXPECT_LT(light(400, 128), 40) << "no up arrow";
    EXPECT_GT(lit(170, 170, 630, 200), 60) << "ORIGINAL WAVES";
    EXPECT_GT(lit(204, 470, 600, 480), 60) << "the hall-of-fame line";
    EXPECT_GT(lit(520, 351, 560, 393), 40) << "the pointer";
    SDL_DestroySurface(rgb);
    Gfx::abcd3 = nullptr;
    Gfx::abcd2 = nullptr;
    DiscardLayers(true);
}

}  // namespace
