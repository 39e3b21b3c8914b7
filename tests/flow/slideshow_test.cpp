// The mission-complete slideshow, run in process on a clock that moves 16 ms
// a frame and a script of held keys and buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "flow/slideshow.h"
#include "platform/legacy_key.h"
#include "play/player.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/text.h"
#include "support/queued_draws.h"

namespace {

constexpr int kStart = 100000;  // ms at frame 0
constexpr int kFrameMs = 16;

struct Held {
    int key;
    int first, last;  // frames, inclusive
};

struct Drawn {
    int picture;  // 1.. in load order; 0 for the black screen without one
    int level;    // brightness 0..255
};

// The loop's world: the frame number, what is held in it, and what it drew.
struct Script {
    int frame = 0;
    int stopAt = 1 << 30;  // a test-mode deadline, as a frame
    std::vector<Held> keys;
    int rightFrom = 1 << 30, leftFrom = 1 << 30;
    std::vector<std::string> loaded;             // picture names in load order
    std::map<int, int> loadedAt;                 // load order -> frame
    std::map<int, Drawn> drawn;                  // frame -> the picture drawn
    std::map<int, std::vector<float>> helpRows;  // frame -> y of the small-font glyphs
    std::map<int, float> textY;                  // frame -> y of the first end-font glyph
};
Script* gScript = nullptr;
Graphic* gSmall = nullptr;
Graphic* gEnd = nullptr;

int clock() { return kStart + gScript->frame * kFrameMs; }
bool keyDown(int key) {
    for (const Held& h : gScript->keys)
        if (h.key == key && gScript->frame >= h.first && gScript->frame <= h.last) return true;
    return false;
}
bool leftDown() { return gScript->frame >= gScript->leftFrom; }
bool rightDown() { return gScript->frame >= gScript->rightFrom; }
Graphic* load(const char* name) {
    gScript->loaded.push_back(name);
    gScript->loadedAt[int(gScript->loaded.size())] = gScript->frame;
    Graphic* g = new Graphic();
    g->width = int(gScript->loaded.size());  // tells the pictures apart when drawn
    return g;
}
void drawPicture(Graphic* picture, float alpha) {
    gScript->drawn[gScript->frame] = {picture ? picture->width : 0, int(alpha * 255.0f + 0.5f)};
}
void endFrame() {
    for (const Layers::Queued& q : TestSupport::QueuedDraws::all()) {
        if (q.g == gSmall) gScript->helpRows[gScript->frame].push_back(q.y1);
        if (q.g == gEnd && !gScript->textY.count(gScript->frame))
            gScript->textY[gScript->frame] = q.y1;
    }
    TestSupport::QueuedDraws::clear();
    ++gScript->frame;
}
// Also a net for a test whose key never comes.
bool stop() { return gScript->frame >= gScript->stopAt || gScript->frame > 40000; }

const Slideshow::Io kIo = {clock, keyDown, leftDown, rightDown, load, drawPicture, endFrame, stop};

struct SlideshowTest : ::testing::Test {
    Graphic small, end;
    TestSupport::QueuedDraws watch;
    Script script;

    void SetUp() override {
        gScript = &script;
        gSmall = Gfx::abcd2 = &small;
        gEnd = Gfx::endfont = &end;
        Render::clipLeft = 64;
        Render::clipRight = 736;
        // Open above and below, so that the first glyph of the text is
        // queued wherever the scroll has put it.
        Render::clipTop = -20000;
        Render::clipBottom = 20000;
        Game::phase = Game::Phase::WarpOut;
        Slideshow::setIo(&kIo);
    }
    void TearDown() override {
        Slideshow::setIo(nullptr);
        Gfx::abcd2 = Gfx::endfont = nullptr;
        gScript = nullptr;
    }
    void escapeAt(int frame) { script.keys.push_back({LegacyKey::Escape, frame, frame}); }
};

TEST_F(SlideshowTest, PicturesFadeInHoldAndFadeOut) {
    escapeAt(2000);
    ShowMissionComplete();
    ASSERT_GE(script.loaded.size(), 3u);
    EXPECT_EQ(script.loaded[0], "ending_4.jpg");
    EXPECT_EQ(script.loaded[1], "ending_6.jpg");
    EXPECT_EQ(script.loaded[2], "ending_3.jpg");
    // Frame 0 is the start itself; the first picture comes with the first
    // later frame and is drawn from the next one, 1 brighter each frame.
    EXPECT_FALSE(script.drawn.count(0));
    EXPECT_FALSE(script.drawn.count(1));
    EXPECT_EQ(script.loadedAt[1], 1);
    // Its hold ends 15000 ms after its load (frame 1, 100016 ms): the first
    // frame past 115016 ms is 939; from 940 it loses 5 a frame, and the
    // frame that takes it below 0 loads the next picture.
    const struct {
        int frame, picture, level;
    } kLevels[] = {
        {2, 1, 0},     {3, 1, 1},   {201, 1, 199}, {202, 1, 200}, {600, 1, 200},  {940, 1, 200},
        {941, 1, 195}, {979, 1, 5}, {980, 1, 0},   {981, 2, 0},   {1181, 2, 200},
    };
    for (const auto& c : kLevels) {
        ASSERT_TRUE(script.drawn.count(c.frame)) << "frame " << c.frame;
        EXPECT_EQ(script.drawn[c.frame].picture, c.picture) << "frame " << c.frame;
        EXPECT_EQ(script.drawn[c.frame].level, c.level) << "frame " << c.frame;
    }
    EXPECT_EQ(script.loadedAt[2], 980);
    EXPECT_EQ(script.loadedAt[3], 980 + 979);
}

TEST_F(SlideshowTest, PeaksFollowThePictureTable) {
    escapeAt(12 * 980);
    ShowMissionComplete();
    ASSERT_EQ(script.loaded.size(), 12u);
    std::map<int, int> peak;
    for (const auto& [frame, d] : script.drawn)
        peak[d.picture] = std::max(peak[d.picture], d.level);
    const int kPeaks[12] = {200, 200, 200, 200, 200, 200, 160, 150, 150, 170, 170, 50};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(script.loaded[size_t(i)], Slideshow::kPictures[i].file);
        EXPECT_EQ(peak[i + 1], kPeaks[i]) << "picture " << i + 1;
    }
}

TEST_F(SlideshowTest, HelpLinesForEightSeconds) {
    escapeAt(520);
    ShowMissionComplete();
    // 8000 ms after the start is frame 500.
    for (int frame : {0, 250, 499}) {
        ASSERT_TRUE(script.helpRows.count(frame)) << "frame " << frame;
        std::vector<float> rows = script.helpRows[frame];
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        EXPECT_EQ(rows, (std::vector<float>{20, 30, 40})) << "frame " << frame;
    }
    EXPECT_FALSE(script.helpRows.count(500));
    EXPECT_FALSE(script.helpRows.count(510));
}

TEST_F(SlideshowTest, MouseButtonsStopAndSpeedTheText) {
    script.leftFrom = 100;
    script.keys.push_back({LegacyKey::Space, 300, 300});
    ShowMissionComplete();
    // 0.5 px a frame from 610, cut to whole pixels; the left button holds it.
    const float top = script.textY[0];  // where a line drawn at 610 lands
    EXPECT_EQ(script.textY[2] - top, -1);
    EXPECT_EQ(script.textY[100] - top, -50);
    EXPECT_EQ(script.textY[299] - top, -50);

    Script fast;
    gScript = &fast;
    fast.rightFrom = 0;
    fast.keys.push_back({LegacyKey::Return, 10, 10});
    ShowMissionComplete();
    EXPECT_EQ(fast.textY[1] - top, -4);
    EXPECT_EQ(fast.textY[9] - top, -36);
}

TEST_F(SlideshowTest, TextScrollsInAgainOnceItHasLeft) {
    script.rightFrom = 0;
    script.keys.push_back({LegacyKey::Space, 2420, 2420});
    ShowMissionComplete();
    // 4 px a frame: the 9025 px text has left the top in frame 2409, and
    // the next frame draws it from 610 again.
    const float top = script.textY[0];
    EXPECT_EQ(script.textY[2408] - top, -4 * 2408);
    EXPECT_EQ(script.textY[2409] - top, -4 * 2409);
    EXPECT_EQ(script.textY[2410] - top, 0);
}

TEST_F(SlideshowTest, LeavingKeysAreWaitedOutInOrder) {
    escapeAt(50);
    script.keys.push_back({LegacyKey::Escape, 50, 70});
    script.keys.push_back({LegacyKey::LCtrl, 60, 90});
    ShowMissionComplete();
    // The loop leaves in frame 50; frames are then presented until Escape
    // and then Left Ctrl are up.
    EXPECT_EQ(script.frame, 91);
    EXPECT_FALSE(script.drawn.count(50));
    EXPECT_EQ(Game::phase, Game::Phase::MissionComplete);
    EXPECT_EQ(Render::clipLeft, 64);
    EXPECT_EQ(Render::clipRight, 736);
    EXPECT_EQ(Game::demoAt, kStart + 50 * kFrameMs + 120000);
}

TEST_F(SlideshowTest, ClipIsWideWhileShownAndRestoredAfter) {
    Game::players[2].shotsInFlight = 3;
    script.keys.push_back({LegacyKey::Return, 5, 5});
    ShowMissionComplete();
    EXPECT_EQ(Render::clipLeft, 64);
    EXPECT_EQ(Render::clipRight, 736);
    EXPECT_EQ(Game::players[2].shotsInFlight, 0);
}

TEST_F(SlideshowTest, TestModeDeadlineEndsTheShowAndTheWait) {
    script.stopAt = 30;
    ShowMissionComplete();
    EXPECT_EQ(script.frame, 30);
    EXPECT_EQ(Render::clipRight, 736);

    Script held;
    gScript = &held;
    held.stopAt = 30;
    held.keys.push_back({LegacyKey::Space, 0, 1000});  // never let go
    ShowMissionComplete();
    EXPECT_EQ(held.frame, 30);
}

TEST(EndText, HasTheLayoutOfTheEnding) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* p = Slideshow::kEndText;; ++p) {
        if (*p == '\n' || *p == 0) {
            lines.push_back(line);
            line.clear();
            if (*p == 0) break;
        } else {
            line += *p;
        }
    }
    ASSERT_EQ(lines.size(), 361u);  // 9025 px at 25 px a line
    EXPECT_EQ(lines[0], "|Congratulations");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "");
    EXPECT_FALSE(lines[3].empty());
    auto at = [&](const std::string& text) {
        return int(std::find(lines.begin(), lines.end(), text) - lines.begin());
    };
    const int credits = at("- - -  CREDITS  - - -");
    ASSERT_LT(credits, 361);
    for (int i = credits - 15; i < credits; ++i) EXPECT_EQ(lines[size_t(i)], "") << i;
    EXPECT_FALSE(lines[size_t(credits - 16)].empty());
    for (const char* section : {"Other MOD music credits", "- - -  Beta Testers  - - -",
                                "- - -  End Story  - - -", "- - -  Greetings  - - -"})
        EXPECT_LT(at(section), 361) << section;
    const int fun = at("HAVE FUN!!!");
    ASSERT_EQ(fun, 340);
    for (int i = 320; i < 361; ++i) {
        if (i == fun) continue;
        EXPECT_EQ(lines[size_t(i)], "") << i;
    }
    EXPECT_FALSE(lines[319].empty());
    // Every character is one the end font has: no glyph falls back to 'A'.
    for (const std::string& l : lines)
        for (size_t k = 0; k < l.size(); ++k) {
            const char c = l[k];
            const bool known = std::isalnum((unsigned char)c) || std::strchr(" !?.,-;:()", c) ||
                               (k == 0 && c == '|');
            EXPECT_TRUE(known) << "'" << c << "' in \"" << l << "\"";
        }
}

}  // namespace
