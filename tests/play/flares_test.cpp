// The flare pool: spawning, fading, motion, children, clearing and drawing.
#include <gtest/gtest.h>

#include "play/stars.h"
#include "play/flares.h"
#include "recorded_draws.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"

using Flares::flares;

namespace {

// Exercises the flare pool through its public calls: a test spawns flares, steps them with
// UpdateFlares, then reads the shared flares array directly or captures what DrawFlares queues.
// The pool and the settings are global, so the fixture empties the pool and restores the setting
// around each test. Slots fill from the lowest free index, which is why tests can address their
// flares as flares[0], flares[1] and so on in spawn order.
class FlaresTest : public testing::Test {
protected:
    void SetUp() override {
        // Must be read before the next line overwrites it, since TearDown puts this value back.
        savedFlares = Settings::getInt(Settings::flareEffects);
        Settings::setInt(Settings::flareEffects, 1);
        InitStarTables();
        // A fixed seed keeps the random size and speed of child flares repeatable.
        RandomSeed(1234);
        ClearFlares();
        picture.width = picture.height = 16;
    }
    void TearDown() override {
        // Flares keep the trigger pointers they were given, and those can point at locals of the
        // finished test, so none may stay active for a later update.
        ClearFlares();
        Settings::setInt(Settings::flareEffects, savedFlares);
    }
    // A flare without children, gravity or spin unless given.
    void spawn(int x, int y, float life, int alpha = 255, int direction = 0, float speed = 0,
               int kind = 0, int childChance = -1, float gravity = 0, int* trigger = nullptr,
               const int* xSource = nullptr) {
        // SpawnFlare takes the x source before the trigger, the reverse of this helper's
        // parameters. The 10 after y is the size, followed by zero size step, rotation and spin.
        SpawnFlare(&picture, x, y, 10, 0, 0, 0, direction, 10, 20, 30, alpha, life, speed,
                   childChance, gravity, kind, xSource, trigger, 7);
    }
    int activeCount() const {
        int n = 0;
        // Works as a count because active is 1 for a used slot and 0 for a free one.
        for (const auto& f : flares) n += f.active;
        return n;
    }
    Graphic picture;
    int savedFlares = 0;
};

TEST_F(FlaresTest, PoolHoldsNineHundredNinetyNineAndReusesTheLowestFreeSlot) {
    // x carries the spawn number, so a slot's x tells which spawn filled it.
    for (int i = 0; i < 1000; ++i) spawn(i, 0, 100);
    EXPECT_EQ(activeCount(), 999);
    EXPECT_EQ(flares[998].x, 998.0f);  // the 1000th spawn found no slot
    flares[500].active = 0;
    flares[700].active = 0;
    spawn(-5, 0, 100);
    EXPECT_EQ(flares[500].x, -5.0f);
    EXPECT_FALSE(flares[700].active);
}

TEST_F(FlaresTest, FadesOverItsLifeAndEndsAfterLifePlusOneUpdates) {
    spawn(100, 100, 20, 255);
    EXPECT_FLOAT_EQ(flares[0].alphaStep, 12.75f);
    // 20 steps of 12.75 use up the 255 alpha just as life reaches 0. A flare at life 0 is still
    // active; only the next update takes it below 0 and ends it.
    for (int i = 0; i < 20; ++i) UpdateFlares();
    EXPECT_TRUE(flares[0].active);
    EXPECT_NEAR(flares[0].alpha, 0.0f, 1e-3);
    UpdateFlares();
    EXPECT_FALSE(flares[0].active);
}

TEST_F(FlaresTest, FlaresOffSpawnsUpdatesAndDrawsNothing) {
    spawn(100, 100, 20, 255, 90, 2);
    // Switching off freezes the pool but does not empty it: the first flare keeps its slot,
    // position and life.
    Settings::setInt(Settings::flareEffects, 0);
    spawn(50, 50, 20);
    EXPECT_EQ(activeCount(), 1);
    UpdateFlares();
    EXPECT_EQ(flares[0].x, 100.0f);
    EXPECT_EQ(flares[0].life, 20.0f);
    {
        RecordedDraws::Recorder rec;
        DrawFlares();
        EXPECT_TRUE(rec.take().empty());
    }
    Settings::setInt(Settings::flareEffects, 1);
    UpdateFlares();
    // The same flare resumes from 100 and makes its first step of 2.
    EXPECT_FLOAT_EQ(flares[0].x, 102.0f);
}

TEST_F(FlaresTest, DirectionAndKindDecideTheMotion) {
    struct Row {
        const char* name;
        int direction;
        int kind;
        float gravity;
        float x, y;  // after two updates from (100, 100) at speed 2
    };
    // Direction 0 points up and 90 right, with y growing downwards. Gravity builds up after each
    // move: at 0.5, the first update adds nothing to y and the second adds 0.5, giving 100.5. At
    // 135 degrees, two steps of 2 cover 2 * 1.414 along each axis.
    const Row rows[] = {
        {"free, up", 0, 0, 0, 100, 96},
        {"free, right, falling", 90, 0, 0.5f, 104, 100.5f},
        {"free, down", 180, 0, 0, 100, 104},
        {"direction above 359 wraps", 450, 0, 0, 104, 100},
        {"negative direction wraps", -90, 0, 0, 96, 100},
        {"band moves in y only", 135, 1, 1, 100, 100 + 2 * 1.41421356f + 1},
        {"column moves in x only", 135, 2, 1, 100 + 2 * 1.41421356f, 100},
        {"other kinds stand still", 90, 5, 1, 100, 100},
    };
    for (const Row& r : rows) {
        // Frees slot 0, so each row's flare is found there again.
        ClearFlares();
        spawn(100, 100, 50, 255, r.direction, 2, r.kind, -1, r.gravity);
        // The range is checked before any update, so the wrapping happens at spawn: 450 becomes 90
        // and -90 becomes 270.
        EXPECT_GE(flares[0].direction, 0) << r.name;
        EXPECT_LT(flares[0].direction, 360) << r.name;
        UpdateFlares();
        UpdateFlares();
        EXPECT_NEAR(flares[0].x, r.x, 1e-3) << r.name;
        EXPECT_NEAR(flares[0].y, r.y, 1e-3) << r.name;
    }
}

TEST_F(FlaresTest, RotationWrapsAndSizeStaysAtLeastOne) {
    SpawnFlare(&picture, 0, 0, 3, -2, 350, 20, 0, 0, 0, 0, 255, 50, 0, -1, 0, 0, nullptr, nullptr,
               0);
    SpawnFlare(&picture, 0, 0, 3, 0, 5, -10, 0, 0, 0, 0, 255, 50, 0, -1, 0, 0, nullptr, nullptr, 0);
    UpdateFlares();
    // 350 + 20 = 370 wraps to 10; below, 5 - 10 = -5 wraps to 355.
    EXPECT_FLOAT_EQ(flares[0].rotation, 10.0f);
    EXPECT_FLOAT_EQ(flares[0].size, 1.0f);
    EXPECT_FLOAT_EQ(flares[1].rotation, 355.0f);
    // The first update brought the size from 3 to exactly 1, so only this one would go below the
    // limit, to -1.
    UpdateFlares();
    EXPECT_FLOAT_EQ(flares[0].size, 1.0f);
}

TEST_F(FlaresTest, ChildrenTakeAQuarterOfTheLifeAndHaveNoChildren) {
    int trigger = 0;
    // The parent in slot 1 and slot 0 free: the child lands below its parent
    // and is not moved in the frame it is born. childChance 0: a child every frame.
    spawn(0, 0, 100);
    SpawnFlare(&picture, 100, 200, 40, 0.5f, 30, 3, 90, 10, 20, 30, 200, 41, 50, 0, 0.25f, 1,
               nullptr, &trigger, 9);
    flares[0].active = 0;
    // A band does not move in x, so the fraction is still there when the child copies the
    // position.
    flares[1].x = 100.7f;
    UpdateFlares();
    ASSERT_TRUE(flares[0].active);
    const auto& c = flares[0];
    EXPECT_FLOAT_EQ(c.life, 10.0f);  // a quarter of the 40 left
    EXPECT_EQ(c.childChance, -1);
    EXPECT_EQ(c.x, 100.0f);      // truncated
    EXPECT_EQ(c.alpha, 195.0f);  // 200 less one step of 200 / 41, truncated
    EXPECT_FLOAT_EQ(c.alphaStep, 19.5f);
    EXPECT_FLOAT_EQ(c.rotation, 33.0f);  // a band keeps the parent's rotation
    // The parent has already grown from 40 to 40.5 when the child's random share of its size is
    // taken.
    EXPECT_GE(c.size, 40.5f * 0.5f);
    EXPECT_LE(c.size, 40.5f * 0.95f);
    EXPECT_GE(c.speed, 0.5f);
    EXPECT_LE(c.speed, 5.0f);
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.clearTrigger, &trigger);
    EXPECT_EQ(c.flag, 9);
    EXPECT_EQ(c.red, 10);
    EXPECT_FLOAT_EQ(c.gravity, 0.25f);
    // One parent, one new child per frame: the children never spawn their own.
    for (int i = 0; i < 5; ++i) UpdateFlares();
    // Parent and first child make 2, plus 5 more. The oldest child started with life 10, so none
    // has ended yet.
    EXPECT_EQ(activeCount(), 7);
}

TEST_F(FlaresTest, AParentAtTheEndOfItsLifeSpawnsNoChild) {
    spawn(10, 10, 1, 255, 0, 0, 0, 0);
    UpdateFlares();  // life 0 now: no child can take a quarter of it
    EXPECT_EQ(activeCount(), 1);
    UpdateFlares();  // life -1: the parent ends
    EXPECT_EQ(activeCount(), 0);
    ClearFlares();
    // Life 0 drops to -1 in the first update, so this parent ends at once, again without a child.
    spawn(10, 10, 0, 255, 0, 0, 0, 0);
    UpdateFlares();
    EXPECT_EQ(activeCount(), 0);
}

TEST_F(FlaresTest, ClearTriggerClearsEveryFlareAtTheNextUpdate) {
    int trigger = 0;
    spawn(1, 1, 100);
    spawn(2, 2, 100, 255, 0, 0, 0, -1, 0, &trigger);
    spawn(3, 3, 100);
    UpdateFlares();
    EXPECT_EQ(activeCount(), 3);
    trigger = 5;
    UpdateFlares();
    EXPECT_EQ(activeCount(), 0);
    // The trigger is reset once used, so flares spawned later with it are not cleared again.
    EXPECT_EQ(trigger, 0);
    EXPECT_FLOAT_EQ(flares[0].life, 98.0f);  // the flare before the trigger was updated first
}

TEST_F(FlaresTest, EachKindIsQueuedAsItsRectangle) {
    const int followed = 300;
    spawn(100, 200, 50, 400);  // kind 0, alpha capped
    SpawnFlare(&picture, 0, 250, 20, 0, 90, 0, 0, 1, 2, 3, 100, 50, 0, -1, 0, 1, nullptr, nullptr,
               0);                                               // band
    spawn(50, 60, 50, 128, 0, 0, 2, -1, 0, nullptr, &followed);  // column at the followed x
    spawn(50, 60, 50, 128, 0, 0, 3);                             // not drawn
    spawn(70, 80, 50, 128, 0, 0, 0, -1, 0, nullptr, &followed);  // free flare follows the x
    RecordedDraws::Recorder rec;
    DrawFlares();
    const auto draws = rec.take();
    ASSERT_EQ(draws.size(), 4u);
    struct Box {
        float x1, y1, x2, y2;
        int a;
        float degrees;
    };
    // In slot order, with the kind 3 flare left out. The band's box is centred on (400, 250), 40
    // wide and 900 high; a quarter turn about that centre makes it 900 wide and 40 high.
    const Box want[] = {
        {94, 194, 106, 206, 255, 0},
        {380, -200, 420, 700, 100, 90},
        {290, 0, 310, 600, 128, 0},
        {294, 74, 306, 86, 128, 0},
    };
    for (size_t i = 0; i < 4; ++i) {
        const auto& d = draws[i];
        EXPECT_EQ(d.layer, Layers::LayerId::RotatedLow) << i;
        EXPECT_NEAR(d.x1, want[i].x1, 1e-4) << i;
        EXPECT_NEAR(d.y1, want[i].y1, 1e-4) << i;
        EXPECT_NEAR(d.x2, want[i].x2, 1e-4) << i;
        EXPECT_NEAR(d.y2, want[i].y2, 1e-4) << i;
        EXPECT_EQ(d.a, want[i].a) << i;
        EXPECT_FLOAT_EQ(d.degrees, want[i].degrees) << i;
        EXPECT_EQ(d.g, &picture);
    }
    EXPECT_EQ(draws[0].r, 10);
    EXPECT_EQ(draws[0].gr, 20);
    EXPECT_EQ(draws[0].b, 30);
}

}  // namespace
