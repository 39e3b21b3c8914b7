// Medal rows: one sprite of the interface sheet per medal, 19 pixels apart.
#include <gtest/gtest.h>

#include "game/medals.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "support/queued_draws.h"

namespace {

// Draws a row of medals and checks the sprites queued for it. A local Graphic stands in for the
// interface sheet, so its address picks the row's draws out of the queue. The sheet pointer goes
// back to its old value at the end, because the local one dies with the test.
TEST(Medals, RowOfTheKindsSprite) {
    Graphic div;
    Graphic* old = Gfx::div;
    Gfx::div = &div;
    {
        TestSupport::QueuedDraws record;
        const struct { int kind, count; } kCases[] = {{0, 1}, {1, 3}, {2, 2}, {2, 0}};
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.kind * 10 + c.count);
            TestSupport::QueuedDraws::clear();
            DrawMedals(100, 50, c.kind, c.count);
            const std::vector<Layers::Queued> medals = TestSupport::QueuedDraws::of(&div);
            ASSERT_EQ((int)medals.size(), c.count);
            for (int i = 0; i < c.count; ++i) {
                // Sprites are 16 wide, so a step of 19 leaves 3 pixels between them.
                EXPECT_EQ(medals[i].x1, 100 + 19 * i);
                EXPECT_EQ(medals[i].y1, 50);
                EXPECT_EQ(medals[i].sx1, 16 * c.kind);
                EXPECT_EQ(medals[i].sy1, 160);
                EXPECT_EQ(medals[i].sx2 - medals[i].sx1, 16);
                EXPECT_EQ(medals[i].sy2 - medals[i].sy1, 15);
            }
        }
    }
    Gfx::div = old;
}

}  // namespace
