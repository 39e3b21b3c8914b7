// Blit layers through a recorder in place of the draws.
#include <gtest/gtest.h>

#include "graphics_fixture.h"
#include "support/queued_draws.h"

using GraphicsFixture::Recorder;
using Layers::DrawCall;

namespace {

// Queues pictures on the blit, stretch and sprite layers and checks what reaches the draw
// functions when the layers are flushed. A Recorder collects the draws as DrawCall entries, so the
// usual path is queue, flush, then read calls(). Layers keep their entries until a flush or a
// discard, and the call list grows until it is cleared, so tests with several rounds clear it in
// between. The last test instead watches requests as they are queued, without a flush.
const int kRect[4] = {0, 0, 10, 10};

// Sets the clip rectangle to the full 800 by 600 at both ends instead of restoring earlier values.
// The destructor also runs when a failed ASSERT leaves the test early, so a narrow clip doesn't
// leak into the next test.
struct ClipGuard {
    ClipGuard() { set(0, 0, 800, 600); }
    ~ClipGuard() { set(0, 0, 800, 600); }
    static void set(int l, int t, int r, int b) {
        Render::clipLeft = l;
        Render::clipTop = t;
        Render::clipRight = r;
        Render::clipBottom = b;
    }
};

// Returns the recorder's own list by reference, so clear() here empties the list that later draws
// are added to.
std::vector<DrawCall>& calls() { return Recorder::calls(); }

}  // namespace

TEST(Layers, EachLayerHoldsItsCapacityAndDropsTheRest) {
    Recorder rec;
    Graphic g;
    g.width = 8;
    g.height = 8;
    struct Row {
        const char* name;
        int capacity;
        // Plain function pointers suffice because the lambdas capture nothing. The picture is
        // passed in as an argument for the same reason.
        void (*queue)(Graphic*);
        void (*flush)();
    };
    const Row rows[] = {
        {"blit", 1999, [](Graphic* p) { QueueBlitRect(1, 2, p, kRect); }, FlushBlitLayer},
        {"top", 1999, [](Graphic* p) { QueueBlitRectTop(1, 2, p, kRect); }, FlushBlitTopLayer},
        {"stretch", 149, [](Graphic* p) { QueueStretchRect(0, 0, 4, 4, p, 0, 0, 8, 8); },
         FlushStretchLayer},
        {"sprite", 1499, [](Graphic* p) { QueueSprite(p, 0, 0, 4, 4, 1, 2, 3, 4, 0); },
         FlushSpriteLayer},
        {"rotated low", 999,
         [](Graphic* p) { QueueSpriteRotatedLow(p, 0, 0, 4, 4, 1, 2, 3, 4, 0, 5); },
         FlushRotatedLowLayer},
        {"sprite int", 149, [](Graphic* p) { QueueSpriteInt(p, 0, 0, 4, 4, 1, 2, 3, 4); },
         FlushSpriteIntLayer},
        {"rotated", 19, [](Graphic* p) { QueueSpriteRotated(p, 0, 0, 4, 4, 1, 2, 3, 4, 0, 5); },
         FlushRotatedLayer},
    };
    for (const Row& r : rows) {
        calls().clear();
        // Queues one more than fits. For "rotated" that is 20 requests for 19 places, and the last
        // must vanish without disturbing the others.
        for (int i = 0; i < r.capacity + 1; ++i) r.queue(&g);
        r.flush();
        EXPECT_EQ(int(calls().size()), r.capacity) << r.name;
        calls().clear();
        r.flush();  // the flush emptied it
        EXPECT_TRUE(calls().empty()) << r.name;
    }
    // BlitClipped shares the base layer and its limit.
    for (int i = 0; i < 2100; ++i) BlitClipped(0, 0, &g, 0, 0, 4, 4);
    FlushBlitLayer();
    EXPECT_EQ(calls().size(), 1999u);
}

TEST(Layers, BlitRectRejectsAndSkips) {
    Recorder rec;
    Graphic g;
    // The first three rectangles are refused while queueing, for no width, a right edge of 2001
    // and a negative left edge, so they take no place in the layer.
    const int zeroWide[4] = {0, 0, 0, 10};
    const int beyond[4] = {1990, 0, 2001, 10};
    const int negative[4] = {-1, 0, 5, 10};
    const int flat[4] = {0, 5, 10, 5};
    QueueBlitRect(0, 0, &g, zeroWide);
    QueueBlitRect(0, 0, &g, beyond);
    QueueBlitRect(0, 0, &g, negative);
    QueueBlitRect(0, 0, &g, flat);        // queued, then skipped at the flush
    QueueBlitRect(0, 0, nullptr, kRect);  // queued, skipped: no picture
    for (int i = 0; i < 1999; ++i) QueueBlitRect(3, 4, &g, kRect);
    FlushBlitLayer();
    // The flat rectangle and the missing picture each hold a place until the flush, which leaves
    // 1999 - 2 = 1997 for the good requests. The last two of those are dropped.
    ASSERT_EQ(calls().size(), 1997u);
    const DrawCall& c = calls()[0];
    EXPECT_EQ(c.kind, DrawCall::Blit);
    EXPECT_EQ(c.g, &g);
    EXPECT_EQ(c.sx1, 0);
    EXPECT_EQ(c.sy1, 0);
    EXPECT_EQ(c.sx2, 10);
    EXPECT_EQ(c.sy2, 10);
    EXPECT_EQ(c.dx1, 3);
    EXPECT_EQ(c.dy1, 4);
}

// A left or top cut moves the source start and keeps its end, a right or bottom cut moves the end.
// At x 780 with width 40 the picture passes 800 by 20, so the source ends at 140 - 20 = 120. When
// the left is cut the right is not: in the row over both edges 30 columns remain from x 100 and
// run to 130, past the clip edge at 120.
TEST(Layers, BlitClippedCutsOneEdgePerAxis) {
    Recorder rec;
    ClipGuard guard;
    Graphic g;
    struct Row {
        int clip[4];
        int x, y, sx, sy, w, h;
        bool queued;
        // Expected destination corner, then the source rectangle as two corners rather than as a
        // width and height. Rows that aren't queued leave these at zero and don't compare them.
        int ex, ey, esx1, esy1, esx2, esy2;
    };
    const Row rows[] = {
        // left cut: source x + 10, width 30 at x 0
        {{0, 0, 800, 600}, -10, 5, 100, 50, 40, 42, true, 0, 5, 110, 50, 140, 92},
        // right cut
        {{0, 0, 800, 600}, 780, 5, 100, 50, 40, 42, true, 780, 5, 100, 50, 120, 92},
        // top cut and bottom cut
        {{0, 100, 800, 600}, 10, 90, 0, 0, 40, 42, true, 10, 100, 0, 10, 40, 42},
        {{0, 0, 800, 120}, 10, 100, 0, 0, 40, 42, true, 10, 100, 0, 0, 40, 20},
        // over both edges: only the left and top are cut
        {{100, 100, 120, 120}, 90, 90, 0, 0, 40, 42, true, 100, 100, 10, 10, 40, 42},
        // outside
        {{0, 0, 800, 600}, 800, 0, 0, 0, 8, 8, false, 0, 0, 0, 0, 0, 0},
        {{0, 0, 800, 600}, 0, 600, 0, 0, 8, 8, false, 0, 0, 0, 0, 0, 0},
        {{0, 0, 800, 600}, -8, 0, 0, 0, 8, 8, false, 0, 0, 0, 0, 0, 0},
        {{0, 0, 800, 600}, 0, -8, 0, 0, 8, 8, false, 0, 0, 0, 0, 0, 0},
        // source checks after the cut
        {{0, 0, 800, 600}, 0, 0, -1, 0, 8, 8, false, 0, 0, 0, 0, 0, 0},
        {{0, 0, 800, 600}, 0, 0, 1995, 0, 8, 8, false, 0, 0, 0, 0, 0, 0},
        {{0, 0, 800, 600}, 0, 0, 0, 0, 0, 8, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        calls().clear();
        ClipGuard::set(r.clip[0], r.clip[1], r.clip[2], r.clip[3]);
        BlitClipped(r.x, r.y, &g, r.sx, r.sy, r.w, r.h);
        FlushBlitLayer();
        // Has to be an ASSERT, because the lines below read the first call and there is none if
        // the request was wrongly refused.
        ASSERT_EQ(calls().size(), r.queued ? 1u : 0u) << r.x << "," << r.y;
        if (!r.queued) continue;
        const DrawCall& c = calls()[0];
        EXPECT_EQ(c.dx1, r.ex);
        EXPECT_EQ(c.dy1, r.ey);
        EXPECT_EQ(c.sx1, r.esx1);
        EXPECT_EQ(c.sy1, r.esy1);
        EXPECT_EQ(c.sx2, r.esx2);
        EXPECT_EQ(c.sy2, r.esy2);
    }
    // The top variant goes to the top layer.
    calls().clear();
    ClipGuard::set(0, 0, 800, 600);
    BlitClippedTop(1, 1, &g, 0, 0, 4, 4);
    FlushBlitLayer();
    // An empty base layer shows that the request didn't land there, and the next flush shows where
    // it went.
    EXPECT_TRUE(calls().empty());
    FlushBlitTopLayer();
    EXPECT_EQ(calls().size(), 1u);
}

TEST(Layers, FlushAllDrawsInTheFixedOrder) {
    Recorder rec;
    // The index of a picture is its expected place in the drawing order, so the loop at the end
    // can compare the calls with g[0] to g[6] directly.
    Graphic g[7];
    for (Graphic& p : g) {
        p.width = 8;
        p.height = 8;
    }
    // Queued in reverse of the flush order.
    QueueBlitRectTop(0, 0, &g[6], kRect);
    QueueSpriteRotated(&g[5], 0, 0, 4, 4, 255, 255, 255, 255, 0, 10);
    QueueSpriteInt(&g[4], 0, 0, 4, 4, 255, 255, 255, 255);
    QueueSpriteRotatedLow(&g[3], 0, 0, 4, 4, 255, 255, 255, 255, 0, 20);
    QueueSprite(&g[2], 0, 0, 4, 4, 255, 255, 255, 255, 0);
    QueueStretchRect(0, 0, 4, 4, &g[1], 0, 0, 8, 8);
    QueueBlitRect(0, 0, &g[0], kRect);
    FlushAllLayers();
    ASSERT_EQ(calls().size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(calls()[i].g, &g[i]) << i;
    // Only the two rotated layers carry an angle. The low one is drawn fourth with 20 degrees, the
    // upper one sixth with 10, and the plain sprite in third place has none.
    EXPECT_EQ(calls()[3].degrees, 20.0f);
    EXPECT_EQ(calls()[5].degrees, 10.0f);
    EXPECT_EQ(calls()[2].degrees, 0.0f);
}

// Picture a goes to the five layers that are always discarded, b to the integer layer and c to the
// upper rotated one, so the picture in a recorded call tells which layer survived.
TEST(Layers, DiscardKeepsTheIntegerLayerAndTheUpperRotatedOnRequest) {
    Recorder rec;
    Graphic a, b, c;
    for (bool rotatedToo : {false, true}) {
        calls().clear();
        QueueBlitRect(0, 0, &a, kRect);
        QueueBlitRectTop(0, 0, &a, kRect);
        QueueStretchRect(0, 0, 4, 4, &a, 0, 0, 8, 8);
        QueueSprite(&a, 0, 0, 4, 4, 1, 1, 1, 1, 0);
        QueueSpriteRotatedLow(&a, 0, 0, 4, 4, 1, 1, 1, 1, 0, 0);
        QueueSpriteInt(&b, 0, 0, 4, 4, 1, 1, 1, 1);
        QueueSpriteRotated(&c, 0, 0, 4, 4, 1, 1, 1, 1, 0, 0);
        DiscardLayers(rotatedToo);
        // Draws what the discard left and also empties those layers, so the second round doesn't
        // start with entries from the first.
        FlushAllLayers();
        // Without the flag b and c remain, in flush order. With it only b does.
        ASSERT_EQ(calls().size(), rotatedToo ? 1u : 2u);
        EXPECT_EQ(calls()[0].g, &b);
        if (!rotatedToo) {
            EXPECT_EQ(calls()[1].g, &c);
        }
    }
}

TEST(Layers, SpriteEntriesTintThePictureAndKeepIt) {
    Recorder rec;
    Graphic g;
    g.width = 30;
    g.height = 20;
    QueueSprite(&g, 1.5f, 2.5f, 31.5f, 22.5f, 255, 0, 0, 51, 7);
    // Queued before the first flush on purpose. The picture is still red after the sprite layer is
    // drawn, so the tint is applied at the flush and not by this later white request.
    QueueSpriteInt(&g, -1.7f, 2.9f, 10.2f, -3.5f, 255, 255, 255, 255);
    FlushSpriteLayer();
    ASSERT_EQ(calls().size(), 1u);
    const DrawCall& s = calls()[0];
    EXPECT_EQ(s.kind, DrawCall::Stretch);
    EXPECT_EQ(s.sx1, 0);
    EXPECT_EQ(s.sy1, 0);
    EXPECT_EQ(s.sx2, 30);
    EXPECT_EQ(s.sy2, 20);
    EXPECT_EQ(s.dx1, 1.5f);
    EXPECT_EQ(s.dy2, 22.5f);
    // The alpha goes with the draw, 51 / 255 = 0.2, while the picture's own alpha stays at 1.
    EXPECT_FLOAT_EQ(s.alpha, 0.2f);
    // The colour stays on the picture for later plain blits.
    EXPECT_TRUE(g.tinted);
    EXPECT_EQ(g.tintR, 1.0f);
    EXPECT_EQ(g.tintG, 0.0f);
    EXPECT_EQ(g.alpha, 1.0f);
    calls().clear();
    FlushSpriteIntLayer();
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].dx1, -1.0f);  // truncated toward zero
    EXPECT_EQ(calls()[0].dy1, 2.0f);
    EXPECT_EQ(calls()[0].dx2, 10.0f);
    EXPECT_EQ(calls()[0].dy2, -3.0f);
    EXPECT_FALSE(g.tinted);  // white switches the tint off again

    // The stretch layer draws the source rectangle into the destination.
    calls().clear();
    // Both rectangles are given as position and size, destination first, and recorded as corners:
    // 10 + 30 = 40 and 20 + 40 = 60 for the destination, 1 + 3 = 4 and 2 + 4 = 6 for the source.
    QueueStretchRect(10, 20, 30, 40, &g, 1, 2, 3, 4);
    FlushStretchLayer();
    ASSERT_EQ(calls().size(), 1u);
    const DrawCall& st = calls()[0];
    EXPECT_EQ(st.sx1, 1);
    EXPECT_EQ(st.sy1, 2);
    EXPECT_EQ(st.sx2, 4);
    EXPECT_EQ(st.sy2, 6);
    EXPECT_EQ(st.dx1, 10);
    EXPECT_EQ(st.dy1, 20);
    EXPECT_EQ(st.dx2, 40);
    EXPECT_EQ(st.dy2, 60);
    EXPECT_EQ(st.alpha, 1.0f);

    // Drawn at once, and nothing for no picture.
    calls().clear();
    DrawGraphicTinted(nullptr, 0, 0, 1, 1, 1, 1, 1, 1, 0);
    // No flush follows, so the recorded call must come from this line. It also replaces the
    // picture's tint, which is why tintR is 0 afterwards.
    DrawGraphicTinted(&g, 5, 6, 7, 8, 0, 255, 0, 255, 45);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].degrees, 45.0f);
    EXPECT_EQ(calls()[0].alpha, 1.0f);
    EXPECT_EQ(g.tintR, 0.0f);
}

TEST(Layers, QueueWatchSeesAcceptedRequestsWithTheirLayerAndTint) {
    Graphic g;
    g.width = 8;
    g.height = 8;
    // Must exist before the first request, since it notes requests as they are queued.
    TestSupport::QueuedDraws seen;
    ClipGuard clip;
    const int empty[4] = {3, 0, 3, 10};
    QueueBlitRect(5, 6, &g, empty);  // rejected: zero width
    QueueBlitRectTop(5, 6, &g, kRect);
    BlitClipped(-2, 590, &g, 0, 0, 4, 20);  // cut at the left and the bottom
    BlitClipped(900, 0, &g, 0, 0, 4, 4);    // wholly outside
    QueueStretchRect(1, 2, 3, 4, &g, 5, 6, 7, 8);
    QueueSpriteInt(&g, 1.7f, 2.2f, 3, 4, 10, 20, 30, 40);
    QueueSpriteRotated(&g, 0, 0, 4, 4, 1, 2, 3, 4, 0, 45);
    const auto& q = seen.all();
    // Seven requests are made, and the one without width and the one outside the clip are not
    // reported.
    ASSERT_EQ(q.size(), 5u);
    using Layers::LayerId;
    EXPECT_EQ(q[0].layer, LayerId::BlitTop);
    EXPECT_EQ(q[0].x1, 5);
    EXPECT_EQ(q[0].y2, 16);
    EXPECT_EQ(q[0].sx2, 10);
    EXPECT_EQ(q[1].layer, LayerId::Blit);
    // The reported values are those after clipping. Two columns are lost at the left, so the
    // source starts at 2, and 590 + 20 passes 600 by 10, so the source ends at row 10.
    EXPECT_EQ(q[1].x1, 0);
    EXPECT_EQ(q[1].sx1, 2);
    EXPECT_EQ(q[1].sx2, 4);
    EXPECT_EQ(q[1].y1, 590);
    EXPECT_EQ(q[1].sy2, 10);
    EXPECT_EQ(q[2].layer, LayerId::Stretch);
    EXPECT_EQ(q[2].x2, 4);
    EXPECT_EQ(q[2].y2, 6);
    EXPECT_EQ(q[2].sx2, 12);
    EXPECT_EQ(q[2].sy2, 14);
    EXPECT_EQ(q[3].layer, LayerId::SpriteInt);
    EXPECT_EQ(q[3].x1, 1);
    // Colours are reported as they were passed, from 0 to 255, and not yet scaled to fractions as
    // in the recorded draws.
    EXPECT_EQ(q[3].gr, 20);
    EXPECT_EQ(q[3].a, 40);
    EXPECT_EQ(q[4].layer, LayerId::Rotated);
    EXPECT_EQ(q[4].degrees, 45);
    EXPECT_EQ(TestSupport::QueuedDraws::of(&g).size(), 5u);
}
