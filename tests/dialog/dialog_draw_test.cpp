// Dialog drawing through the draw recorder: the tiled frame, centred
// buttons and their looks, masked inputs, tooltips kept on screen, the
// slide in and out, the window skin, zoomed buttons, and the greyed
// milestone marker built from a generated interface sheet.
#include "dialog/dialog_fixture.h"

#include "platform/legacy_key.h"
#include "resources/graphics_fixture.h"
#include "resources/pac.h"
#include "resources/text.h"
#include "support/test_support.h"

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using DialogDraw = DialogFixture::Dialogs;
using DialogFixture::Frame;
using DialogFixture::seen;
using Layers::Queued;

// The draws of one picture from one source block.
std::vector<Queued> from(const std::vector<Queued>& draws, const Graphic* g, float sx, float sy) {
    std::vector<Queued> out;
    for (const Queued& q : draws)
        if (q.g == g && q.sx1 == sx && q.sy1 == sy) out.push_back(q);
    return out;
}

struct Glyph {
    float x, y;
    char c;
};

// The small font's glyphs of a frame, read back by their source cells.
std::vector<Glyph> glyphs(const std::vector<Queued>& draws, Graphic* font) {
    static std::map<float, char> cell;
    if (cell.empty()) {
        for (const char* c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789*_#"; *c; ++c) {
            TestSupport::QueuedDraws::clear();
            const char one[2] = {*c, 0};
            DrawTextSmall(one, 0, 0, 1);
            for (const Queued& q : TestSupport::QueuedDraws::of(font)) cell[q.sx1] = *c;
        }
        TestSupport::QueuedDraws::clear();
    }
    std::vector<Glyph> out;
    for (const Queued& q : draws)
        if (q.g == font) out.push_back({q.x1, q.y1, cell.count(q.sx1) ? cell[q.sx1] : '?'});
    return out;
}

TEST_F(DialogDraw, TiledFramePiecesForSizes) {
    struct Case {
        int w, h;
        size_t interior, top, side;
    };
    const Case cases[] = {
        {64, 64, 1, 2, 2},     {48, 48, 0, 1, 1},  {40, 100, 0, 0, 4},
        {200, 140, 15, 10, 6}, {100, 40, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        DialogResetAll();
        DialogCreate(100, 50, c.w, c.h, 1);
        const std::vector<Queued> draws = drawFrame();
        EXPECT_EQ(from(draws, &div, 112, 190).size(), c.interior);
        EXPECT_EQ(from(draws, &div, 32, 190).size(), c.top);
        EXPECT_EQ(from(draws, &div, 32, 222).size(), c.top);
        EXPECT_EQ(from(draws, &div, 80, 206).size(), c.side);
        EXPECT_EQ(from(draws, &div, 80, 190).size(), c.side);
        const std::vector<Queued> corner = from(draws, &div, 48, 222);
        ASSERT_EQ(corner.size(), 1u);
        EXPECT_EQ(corner[0].x1, 100 + c.w - 32);
        EXPECT_EQ(corner[0].y1, 50 + c.h - 32);
        EXPECT_EQ(corner[0].sx2 - corner[0].sx1, 32);
    }
    // The first interior tile and the last right-edge piece of a 200 x 140 frame.
    DialogResetAll();
    DialogCreate(100, 50, 200, 140, 1);
    const std::vector<Queued> draws = drawFrame();
    EXPECT_EQ(from(draws, &div, 112, 190)[0].x1, 132);
    EXPECT_EQ(from(draws, &div, 112, 190)[0].y1, 82);
    EXPECT_EQ(from(draws, &div, 80, 190).back().y1, 50 + 16 + 16 * 5);
}

TEST_F(DialogDraw, CentredButtonIsStoredAndLitOnlyWhenNothingIsSelected) {
    const int d = DialogCreate(-5000, 100, 550, 100, 2);
    DialogAddButton(-5000, 60, d, 1, " OK ", 1);
    DialogAddButton(10, 20, d, 2, "A", 1);
    DialogAddButton(10, 40, d, 3, "B", 1);
    for (int i = 0; i < 60; ++i) drawFrame();  // at rest
    EXPECT_EQ(slot(d).x, 125);
    EXPECT_EQ(slot(d).buttons[0].x, 251);
    EXPECT_EQ(slot(d).buttons[0].width, 48);
    std::vector<Queued> draws = drawFrame();
    std::vector<Queued> caps = from(draws, &div, 0, 254);  // left caps, normal look
    ASSERT_EQ(caps.size(), 3u);
    EXPECT_EQ(caps[0].x1, 125 + 251);
    EXPECT_EQ(caps[0].y1, 160);
    EXPECT_EQ(from(draws, &div, 8, 254).size(), 4u + 1 + 1);  // one middle piece per character
    const std::vector<Glyph> label = glyphs(draws, &small);
    ASSERT_FALSE(label.empty());
    EXPECT_EQ(label[0].c, 'O');
    EXPECT_EQ(label[0].x, 125 + 251 + 8 + 8);  // after the label's leading space
    EXPECT_EQ(label[0].y, 164);

    // Button 2 selected: hovering button 0 leaves it plain; only 2 is lit.
    DialogSelectButton(d, 3);
    step(Frame{{}, 125 + 251 + 4, 165, false});
    ASSERT_TRUE(slot(d).buttons[0].hovered);
    draws = drawFrame();
    const std::vector<Queued> lit = from(draws, &div, 0, 269);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].y1, 140);
    // With no selection the hovered button lights up.
    DialogClearSelection();
    draws = drawFrame();
    ASSERT_EQ(from(draws, &div, 0, 269).size(), 1u);
    EXPECT_EQ(from(draws, &div, 0, 269)[0].y1, 160);
}

TEST_F(DialogDraw, MaskedInputShowsStarsBlanksAndTheCursorNeverTheText) {
    const int d = DialogCreate(100, 100, 300, 200, 1);
    DialogAddInput(20, 40, d, 15, true, 3, true);
    for (const std::vector<int>& keys : std::vector<std::vector<int>>{
             {}, {LegacyKey::S}, {}, {LegacyKey::E}, {}, {LegacyKey::C}, {}})
        step(Frame{keys, 0, 0, false});
    ASSERT_STREQ(DialogInputText(d, 0), "SEC");
    while (!slot(d).cursorVisible) drawFrame();
    std::map<float, std::string> at;  // by x, every glyph drawn there
    for (const Glyph& g : glyphs(drawFrame(), &small)) {
        EXPECT_EQ(g.y, 140);
        at[g.x] += g.c;
    }
    const int x = 120;
    ASSERT_EQ(at.size(), 15u);
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        const std::string expected = k < 3 ? "*" : (k == 3 ? "_#" : "_");
        EXPECT_EQ(at[float(x + 8 * k)], expected);
    }
}

TEST_F(DialogDraw, TooltipsStayFifteenPixelsInsideTheClip) {
    struct Case {
        int dialogX, markerX, clipLeft, clipRight;
        int expectedLeft;
    };
    const std::string tip(40, 'T');
    const Case cases[] = {
        {10, 20, 0, 800, 15},                // 30 px from the left edge
        {100, 30, 100, 800, 115},            // against a narrowed clip
        {500, 280, 0, 800, 800 - 15 - 320},  // near the right edge
        {200, 100, 0, 800, 304 - 160},       // room enough: centred on the marker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markerX);
        DialogResetAll();
        Render::clipLeft = c.clipLeft;
        Render::clipRight = c.clipRight;
        const int d = DialogCreate(c.dialogX, 200, 300, 100, 1);
        DialogAddMilestone(c.markerX, 40, d, true, tip.c_str(), true);
        step(Frame{{}, c.dialogX + c.markerX + 3, 245, true});  // held on the marker
        ASSERT_TRUE(slot(d).milestones[0].tooltipShown);
        const std::vector<Queued> draws = drawFrame();
        const std::vector<Glyph> text = glyphs(draws, &small);
        float first = 9999;
        for (const Glyph& g : text)
            if (g.c == 'T') first = std::min(first, g.x);
        EXPECT_EQ(first, c.expectedLeft);
        const std::vector<Queued> plate = from(draws, &div, 0, 175);
        ASSERT_EQ(plate.size(), 1u);
        EXPECT_EQ(plate[0].y1, 200 + 40 - 12 - 2);
        step(Frame{{}, 0, 0, false});
    }
}

TEST_F(DialogDraw, SlidingDialogOpensInAboutFiftyFiveFramesAndClosesInAboutTwentyEight) {
    const int d = DialogCreate(-5000, -5000, 550, 200, 2);
    DialogAddText(10, 10, d, "HELLO", 1);
    DialogAddInput(10, 40, d, 10, true, 1, true);
    for (const std::vector<int>& keys : std::vector<std::vector<int>>{{}, {LegacyKey::P}, {}})
        step(Frame{keys, 0, 0, false});
    // The first frame lies far off to the left, so the clip drops every glyph.
    EXPECT_TRUE(glyphs(drawFrame(), &small).empty());
    EXPECT_EQ(slot(d).x, 125);
    EXPECT_FLOAT_EQ(slot(d).slideOffset, -595.0f);
    int frames = 1;
    while (slot(d).slideOffset != 0.0f && frames < 200) {
        drawFrame();
        ++frames;
    }
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 60);
    EXPECT_EQ(glyphs(drawFrame(), &small)[0].x, 135);

    DialogClose(d);
    frames = 0;
    float lastOffset = 0;
    while (slot(d).open && frames < 100) {
        drawFrame();
        EXPECT_LT(slot(d).slideOffset, lastOffset);
        lastOffset = slot(d).slideOffset;
        if (slot(d).open) {
            EXPECT_STREQ(DialogInputText(d, 0), "P");  // an OK may still read it
        }
        ++frames;
    }
    EXPECT_GE(frames, 25);
    EXPECT_LE(frames, 30);
    EXPECT_STREQ(DialogInputText(d, 0), "");  // wiped once it is gone
    EXPECT_EQ(DialogCreate(0, 0, 10, 10, 1), d);
}

TEST_F(DialogDraw, WindowSkinPiecesAtTheirPlaces) {
    const int d = DialogCreate(200, 150, 400, 300, 2);
    for (int i = 0; i < 60; ++i) drawFrame();
    ASSERT_EQ(slot(d).slideOffset, 0.0f);
    const std::vector<Queued> draws = drawFrame();
    std::vector<Queued> skin;
    for (const Queued& q : draws)
        if (q.g == &newscreen) skin.push_back(q);
    ASSERT_EQ(skin.size(), 14u);
    using Rect = std::tuple<float, float, float, float>;
    auto dst = [](const Queued& q) { return Rect{q.x1, q.y1, q.x2 - q.x1, q.y2 - q.y1}; };
    // The badge and the clasp unscaled, then the stretched pieces.
    EXPECT_EQ(skin[0].x1, 110);
    EXPECT_EQ(skin[0].y1, 69);
    EXPECT_EQ(skin[1].x1, 157);
    EXPECT_EQ(skin[1].y1, 150);
    EXPECT_EQ(dst(skin[2]), (Rect{-120, 77, 230, 31}));   // the header's wing
    EXPECT_EQ(dst(skin[3]), (Rect{200, 150, 400, 300}));  // the body
    EXPECT_EQ(dst(skin[13]), (Rect{599, 152, 15, 297}));  // the right edge
}

TEST_F(DialogDraw, ZoomedButtonIsDrawnBetweenFlushesAboutItsCentre) {
    seen().scale = 2.0f;
    const int d = DialogCreate(100, 100, 200, 100, 1);
    DialogAddButton(-5000, 40, d, 7, "OK", 3);
    drawFrame();
    ASSERT_EQ(seen().zooms.size(), 2u);
    EXPECT_FLOAT_EQ(seen().zooms[0].x, 200.0f);
    EXPECT_FLOAT_EQ(seen().zooms[0].y, 147.5f);
    EXPECT_FLOAT_EQ(seen().zooms[0].factor, 2.0f);
    EXPECT_FLOAT_EQ(seen().zooms[1].factor, 0.0f);
    seen().scale = 1.0f;
    seen().zooms.clear();
    drawFrame();
    EXPECT_TRUE(seen().zooms.empty());
}

TEST(MilestoneGrey, RampOfTheRedChannel) {
    const struct {
        int red, grey;
    } cases[] = {{0, 168}, {61, 168}, {62, 168}, {100, 195}, {183, 254}, {184, 255}, {255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.red);
        EXPECT_EQ(MilestoneMark::greyOf(uint8_t(c.red)), c.grey);
    }
}

TEST_F(DialogDraw, UnlitMarkerIsGreyedFromThePacksSheetOrFallsBackToIt) {
    GraphicsFixture::Screen screen;
    ASSERT_NE(screen.renderer, nullptr);
    TestSupport::TempDir dir;
    struct Case {
        const char* name;
        int w, h;
        bool built;
    };
    const Case cases[] = {
        {"sheet", 16, 96, true}, {"too small", 8, 96, false}, {"too short", 16, 88, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker block red 100 with alpha 200, the rest red 250.
        std::vector<uint8_t> px = GraphicsFixture::solid(c.w, c.h, 250, 10, 20, 255);
        for (int y = 78; y < 89 && y < c.h; ++y)
            for (int x = 2; x < 9 && x < c.w; ++x) {
                uint8_t* p = &px[(size_t(y) * c.w + x) * 4];
                p[0] = 100;
                p[3] = 200;
            }
        const std::string path = dir.file(std::string(c.name) + ".tar");
        ASSERT_TRUE(GraphicsFixture::writeTarPack(
            path,
            {{"div.tga", GraphicsFixture::encode(px, c.w, c.h, GraphicsFixture::Format::Tga)}}));
        Pac pack;
        ASSERT_TRUE(pack.open(path));
        Game::pac = &pack;
        MilestoneMark::reset();
        Graphic* mark = MilestoneMark::unlit();
        ASSERT_EQ(mark != nullptr, c.built);
        if (mark) {
            EXPECT_EQ(mark->width, 7);
            EXPECT_EQ(mark->height, 11);
            screen.clear(0, 0, 0);
            mark->blitAlphaRect(0, 0, 7, 11, 0, 0);
            const std::vector<int> p = screen.pixel(3, 5);
            // 195 grey at alpha 200 over black.
            EXPECT_NEAR(p[0], 195 * 200 / 255, 2);
            EXPECT_NEAR(p[1], p[0], 1);
            EXPECT_NEAR(p[2], p[0], 1);
        }
        // Built at most once: a second call gives the same answer without a rebuild.
        EXPECT_EQ(MilestoneMark::unlit(), mark);
        // The unlit milestone draws the grey picture, or else the sheet's block.
        DialogResetAll();
        const int d = DialogCreate(100, 100, 200, 100, 1);
        DialogAddMilestone(10, 10, d, false, "", false);
        DialogAddMilestone(20, 10, d, true, "", false);
        const std::vector<Queued> draws = drawFrame();
        EXPECT_EQ(from(draws, &div, 10, 78).size(), 1u);  // the lit one
        EXPECT_EQ(from(draws, &div, 2, 78).size(), c.built ? 0u : 1u);
        if (mark) {
            EXPECT_EQ(from(draws, mark, 0, 0).size(), 1u);
        }
        MilestoneMark::reset();
        Game::pac = nullptr;
    }
}

}  // namespace
