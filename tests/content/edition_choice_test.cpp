// The edition choice screen: panel layout and hit tests as pure functions,
// the input machine fed frame by frame, and one drawn frame of four panels
// with the generated install's pictures.
#include "content/edition_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/edition.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/graphics_fixture.h"
#include "resources/layers.h"
#include "resources/pac.h"
#include "support/test_support.h"

namespace {

using Edition::Kind;
using EditionChoice::Input;
using EditionChoice::Loop;
using EditionChoice::Panel;

// Building the list and placing it are two steps. layOut() also sets EditionChoice::panelW, which
// all panels share, so that width belongs to the list laid out last.
std::vector<Panel> panels(bool hd, bool ostrel, bool quessa) {
    std::vector<Panel> p = EditionChoice::panelsFor(hd, ostrel, quessa);
    EditionChoice::layOut(p);
    return p;
}

TEST(EditionChoiceLayout, PanelsStandCentredSideBySide) {
    struct Case {
        bool hd, ostrel, quessa;
        int width;
        std::vector<int> x;
        std::vector<int> kinds;
    };
    // The row is centred on a width of 800. Two panels of 210 with a gap of 25 take 445, and half
    // of the remaining 355 is 177 after rounding down; the second starts at 177 + 210 + 25 = 412.
    // Four panels need the narrower 180 with gaps of 12: 756 in all, which leaves 22 at the left.
    const Case cases[] = {
        {false, false, false, 210, {295}, {Kind::Prael}},
        {true, false, false, 210, {177, 412}, {Kind::Prael, Kind::Hd}},
        {false, true, true, 210, {60, 295, 530}, {Kind::Prael, Kind::Ostrel, Kind::Quessa}},
        {true,
         true,
         true,
         180,
         {22, 214, 406, 598},
         {Kind::Prael, Kind::Hd, Kind::Ostrel, Kind::Quessa}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x.size());
        std::vector<Panel> p = panels(c.hd, c.ostrel, c.quessa);
        // Read after panels(), which has just set the width for this number of panels.
        EXPECT_EQ(EditionChoice::panelW, c.width);
        ASSERT_EQ(p.size(), c.x.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].x, c.x[i]);
            EXPECT_EQ(p[i].kind, c.kinds[i]);
        }
    }
}

TEST(EditionChoiceLayout, OnlyThePraelAndFanPanelsCarryACreditLineWithALink) {
    std::vector<Panel> p = panels(true, true, true);
    EXPECT_EQ(p[0].title, "PRAEL");
    EXPECT_EQ(p[1].title, "HD");
    EXPECT_EQ(p[1].credit, nullptr);
    EXPECT_EQ(p[1].link, nullptr);
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        ASSERT_NE(p[i].credit, nullptr);
        ASSERT_NE(p[i].link, nullptr);
        // The game's own site, whose name no stranger's server answers to.
        EXPECT_EQ(std::string(p[i].link).rfind("https://korvanth.invalid/", 0), 0u);
        // The line stands clear of the frame of the narrowest panel.
        EXPECT_LE(8 * int(std::string(p[i].credit).size()), EditionChoice::panelW - 2 * 12)
            << p[i].credit;
    }
    // The two fan editions share one credit text and one link, so a test that opens a link cannot
    // tell these two panels apart by its text.
    EXPECT_STREQ(p[2].credit, p[3].credit);
    EXPECT_STREQ(p[2].link, p[3].link);
}

TEST(EditionChoiceLayout, HitTestsFollowTheBandsAndTheCreditLines) {
    std::vector<Panel> p = panels(true, false, false);  // x 177 and 412, width 210
    // Half the width of the credit line, at 8 pixels a character. The line is centred in the
    // panel, so its ends are cx - half and cx + half.
    const int half = 4 * int(std::string(p[0].credit).size());
    const int cx = 177 + 105;
    struct Case {
        int x, y, panel, link;
    };
    // Left and top edges belong to a panel, right and bottom edges do not: x 177 to 386 and y 180
    // to 429 hit the first one, and 387 to 411 is the gap. The link reaches 2 pixels past the text
    // on both sides and covers y 399 to 413. A point on the link still counts as on its panel, so
    // callers have to ask for the link separately.
    const Case cases[] = {
        {177, 180, 0, -1},           {386, 429, 0, -1},          {387, 300, -1, -1},
        {411, 300, -1, -1},          {412, 300, 1, -1},          {300, 179, -1, -1},
        {300, 430, -1, -1},          {cx - half - 2, 399, 0, 0}, {cx + half + 1, 413, 0, 0},
        {cx + half + 2, 405, 0, -1}, {cx, 398, 0, -1},           {cx, 414, 0, -1},
        {517, 405, 1, -1},  // the HD panel has no credit line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(EditionChoice::panelAt(p, c.x, c.y), c.panel);
        EXPECT_EQ(EditionChoice::linkAt(p, c.x, c.y), c.link);
    }
}

TEST(EditionChoiceLayout, TheSelectionStartsOnTheLastChoiceWhenItIsOffered) {
    std::vector<Panel> two = panels(true, false, false);
    // The result is a position in the list, not an edition: HD is at 1 among two panels. Quessa is
    // not in that list, so the selection falls back to the first panel.
    EXPECT_EQ(EditionChoice::startSelection(two, Kind::Hd), 1);
    EXPECT_EQ(EditionChoice::startSelection(two, Kind::Quessa), 0);
    EXPECT_EQ(EditionChoice::startSelection(panels(true, true, true), Kind::Quessa), 3);
}

// One frame of input, written as the keys and pointer a player holds.
struct Frame {
    // The default frame has no key down and the pointer at 0,0, which lies outside the panels, so
    // a frame that names keys alone does not hover over anything.
    const char* held = "";  // r return, e escape, < left, > right
    int mx = 0, my = 0;
    bool down = false;
};

// Return and escape both become `confirm`. `any` covers keys and the mouse button but not
// movement, so it turns false exactly when everything has been let go, the moment a choice waits
// for.
Input inputOf(const Frame& f) {
    Input in;
    in.mx = f.mx;
    in.my = f.my;
    in.mouseDown = f.down;
    const std::string held = f.held;
    in.left = held.find('<') != std::string::npos;
    in.right = held.find('>') != std::string::npos;
    in.confirm = held.find('r') != std::string::npos || held.find('e') != std::string::npos;
    in.any = !held.empty() || f.down;
    return in;
}

// The outcome of a run of frames. A `chosen` and `frame` of -1 mean that the frames ran out
// without a choice.
struct Played {
    int chosen = -1;
    int frame = -1;  // the frame that returned
    // Links that step() asked to have opened, in order; a size above one would show a click that
    // fired again.
    std::vector<std::string> opened;
    int selected = -1;
};

// Feeds the frames to step() with one Loop, which carries the state between them, and stops at the
// first choice. Frames after that are not fed, so `frame` is the exact one on which the choice
// came.
Played play(const std::vector<Panel>& p, int last, const std::vector<Frame>& frames) {
    Loop loop;
    loop.selected = EditionChoice::startSelection(p, last);
    Played run;
    for (size_t i = 0; i < frames.size() && run.chosen < 0; ++i) {
        // Cleared for every frame, so a link opened earlier is not counted again.
        const char* open = nullptr;
        run.chosen = EditionChoice::step(loop, p, inputOf(frames[i]), open);
        if (open) run.opened.push_back(open);
        if (run.chosen >= 0) run.frame = int(i);
    }
    run.selected = loop.selected;
    return run;
}

TEST(EditionChoiceInput, AChoiceTakesARelease_AConfirmAndARelease) {
    const std::vector<Panel> p = panels(true, true, true);
    // The panels are 180 wide here, so adding 90 gives their centres: 304 for the second and 688
    // for the fourth.
    const int cx1 = p[1].x + 90, cx3 = p[3].x + 90;
    const Frame none{}, ret{"r"}, esc{"e"}, left{"<"}, right{">"};
    // The centre of the third panel. Together with y 405 it lies on the credit line, with y 380 it
    // is on the panel but above that line.
    const int credit = p[2].x + 90;
    struct Case {
        const char* name;
        int last;
        std::vector<Frame> frames;
        int chosen, frame;
        size_t opened;
    };
    // Input held when the screen opens is ignored until it is let go, after which a choice needs a
    // press and a release. In the second case frames 0 and 1 are the old press, 2 releases it, 3
    // presses again and 4 returns the choice. In the long case the presses of right reach panels
    // 1, 2 and 3 and then stay at 3; one left leads to 2, Ostrel, and the release in frame 15
    // returns it. A press that began beside a credit line remains a click on the panel, even when
    // it slides onto the line.
    const Case cases[] = {
        {"return held at open, released: nothing",
         Kind::Hd,
         {ret, ret, none, none, none},
         -1,
         -1,
         0},
        {"then pressed and released", Kind::Hd, {ret, ret, none, ret, none}, Kind::Hd, 4, 0},
        {"escape confirms like return", Kind::Ostrel, {none, esc, esc, none}, Kind::Ostrel, 3, 0},
        {"one panel per press, stopping at the ends",
         Kind::Prael,
         {none, right, right, none, right, none, right, none, right, none, right, none, left, none,
          ret, none},
         Kind::Ostrel,
         15,
         0},
        {"left stops at the first panel",
         Kind::Hd,
         {none, left, none, left, none, ret, none},
         Kind::Prael,
         6,
         0},
        {"hover selects, leaving the panels keeps it",
         Kind::Prael,
         {{"", 10, 10}, {"", cx3, 300}, {"", 400, 550}, {"<"}, none, ret, none},
         Kind::Ostrel,
         6,
         0},
        {"a click on a panel chooses it once released",
         Kind::Prael,
         {{"", cx1, 300}, {"", cx1, 300, true}, {"", cx1, 300}},
         Kind::Hd,
         2,
         0},
        {"a click on a credit line opens it and chooses nothing",
         Kind::Prael,
         {{"", credit, 405}, {"", credit, 405, true}, {"", credit, 405}, {"", credit, 405}},
         -1,
         -1,
         1},
        {"sliding onto a credit line opens nothing",
         Kind::Prael,
         {{"", credit, 380}, {"", credit, 380, true}, {"", credit, 405, true}, {"", credit, 405}},
         Kind::Ostrel,
         3,
         0},
        {"a click held from the start opens nothing",
         Kind::Prael,
         {{"", credit, 405, true}, {"", credit, 405}, {"", credit, 405}},
         -1,
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played r = play(p, c.last, c.frames);
        EXPECT_EQ(r.chosen, c.chosen);
        EXPECT_EQ(r.frame, c.frame);
        EXPECT_EQ(r.opened.size(), c.opened);
        if (!r.opened.empty()) {
            // The credit line clicked in the cases is the one of the third panel.
            EXPECT_STREQ(r.opened[0].c_str(), p[2].link);
        }
    }
}

TEST(EditionChoiceInput, ThePointerShowsOnceTheMouseMovesOrClicks) {
    const std::vector<Panel> p = panels(false, false, false);
    Loop loop;
    const char* open = nullptr;
    // The first step has no earlier position, so it stores 5,5 and does not take it for a movement
    // from elsewhere. The same position again is no movement either; a single pixel is enough.
    EditionChoice::step(loop, p, inputOf({"", 5, 5}), open);
    EXPECT_FALSE(loop.pointerShown);  // nothing to compare with yet
    EditionChoice::step(loop, p, inputOf({"", 5, 5}), open);
    EXPECT_FALSE(loop.pointerShown);
    EditionChoice::step(loop, p, inputOf({"", 6, 5}), open);
    EXPECT_TRUE(loop.pointerShown);
    // A fresh state, so that the click alone has to bring up the pointer, here on the very first
    // step.
    Loop clicked;
    EditionChoice::step(clicked, p, inputOf({"", 5, 5, true}), open);
    EXPECT_TRUE(clicked.pointerShown);
}

// The generated install's fonts and fighters, four panels, the Ostrel panel
// selected and the Prael credit line under the pointer.
struct EditionChoiceCapture : ::testing::Test {
    GraphicsFixture::Screen screen;
    Pac pack;
    // The fixture owns these pictures, and Gfx::abcd3 and Gfx::abcd2 merely point at two of them
    // during a test.
    Graphic medium, small, div, fighter;
    Graphic* oldMedium = nullptr;
    Graphic* oldSmall = nullptr;
    void SetUp() override {
        ASSERT_NE(screen.renderer, nullptr);
        ASSERT_TRUE(pack.open(TestSupport::gamedataPack()));
        ASSERT_TRUE(medium.load(pack, "abcd_3.tga"));
        ASSERT_TRUE(small.load(pack, "abcd_2.tga"));
        ASSERT_TRUE(div.load(pack, "div.tga"));
        ASSERT_TRUE(fighter.load(pack, "fighter1.tga"));
        // Saved before they are replaced, for TearDown() to put back; the global pointers must not
        // outlive the fixture's fonts.
        oldMedium = Gfx::abcd3;
        oldSmall = Gfx::abcd2;
        Gfx::abcd3 = &medium;
        Gfx::abcd2 = &small;
        Platform::useRenderer(screen.renderer);
    }
    // Runs while the members still exist, so the platform lets go of the renderer and the fonts
    // before the screen and the graphics are destroyed.
    void TearDown() override {
        Platform::useRenderer(nullptr);
        DiscardLayers(true);
        Gfx::abcd3 = oldMedium;
        Gfx::abcd2 = oldSmall;
    }
    // Counts the pixels whose red, green and blue add up to more than 150. The right and bottom
    // bounds are excluded. The grey of 40 that the test clears to adds up to 120, so a background
    // left unpainted does not count as lit.
    int litIn(int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const std::vector<int> c = screen.pixel(x, y);
                n += c[0] + c[1] + c[2] > 150;
            }
        return n;
    }
};

TEST_F(EditionChoiceCapture, FourPanelsWithTheSelectionFramedAndTheSlashDrawnAsAStroke) {
    std::vector<Panel> p = panels(true, true, true);
    // One picture for all four, so the same test area holds for each panel.
    for (Panel& panel : p) panel.picture = &fighter;
    const char* credit = "AB/CD";  // a slash at position 2
    p[0].credit = credit;
    // The state is set by hand because step() does not run here. Selection 2 is the Ostrel panel
    // at x 406, and the pointer at 700,40 stands above the panels, which begin at y 180.
    Loop loop;
    loop.selected = 2;
    loop.hoveredLink = -1;
    loop.pointerShown = true;
    loop.lastX = 700;
    loop.lastY = 40;
    // Grey rather than black, so that the black corner checked below proves that drawFrame()
    // painted the background itself.
    screen.clear(40, 40, 40);
    EditionChoice::drawFrame(p, loop, &div);
    // SDL collects draw calls in batches; without the flush the pixels could be read before the
    // drawing has reached the surface.
    SDL_FlushRenderer(screen.renderer);
    // The picture is saved for viewing when the variable names a folder; no expectation depends on
    // it.
    if (const char* dir = std::getenv("KORVANTH_TEST_CAPTURES"))
        SDL_SaveBMP(screen.surface, (std::string(dir) + "/edition_choice.bmp").c_str());
    // Black everywhere but what the screen draws.
    EXPECT_EQ(screen.pixel(5, 590), (std::vector<int>{0, 0, 0, 255}));
    // The selected frame is light grey, the others dark grey.
    EXPECT_GT(screen.pixel(406 + 90, 180)[0], 200);
    EXPECT_LT(screen.pixel(214 + 90, 180)[0], 100);
    // Above 50 also rules out the black background and the cleared grey of 40, so a missing frame
    // fails too.
    EXPECT_GT(screen.pixel(214 + 90, 180)[0], 50);
    // Each panel shows its fighter and its title.
    for (const Panel& panel : p) {
        SCOPED_TRACE(panel.title);
        EXPECT_GT(litIn(panel.x + 30, 210, panel.x + 150, 294), 100);
        EXPECT_GT(litIn(panel.x + 40, 325, panel.x + 140, 336), 10);
    }
    // The stroke of the slash: green where the small font has no glyph.
    const int tx = 22 + 90 - 4 * 5;
    // Five characters of 8 pixels centred on 112 start at 92, so the slash at position 2 covers x
    // 108 to 116. One pixel of the stroke's green within that box is enough, which leaves its
    // exact slope free.
    bool stroke = false;
    for (int y = 402; y <= 409; ++y)
        for (int x = tx + 16; x <= tx + 24; ++x) {
            const std::vector<int> c = screen.pixel(x, y);
            stroke = stroke || (c[1] > 200 && c[0] > 90 && c[0] < 140 && c[2] > 90 && c[2] < 140);
        }
    EXPECT_TRUE(stroke);
    // The pointer at the mouse position of the last frame.
    EXPECT_GT(litIn(700, 40, 740, 82), 50);
    // The area just left of the pointer must stay dark, so the lit pixels before come from a
    // pointer at its place and not from a bright background.
    EXPECT_EQ(litIn(600, 40, 690, 82), 0);
}

}  // namespace
