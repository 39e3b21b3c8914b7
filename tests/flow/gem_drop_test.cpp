// The gem drop frame by frame on a seeded generator and a test-driven clock:
// the gem counter's crossings, the pace of the rain, the end of the stage,
// and the catches of one ship, its mirror twin and two ships together.
#include "flow_fixture.h"

#include "flow/gem_drop.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"
#include "records/hiscore.h"
#include "records/profiles.h"

namespace {

using Specials::Gem;

// Tests that walk a table call SetUp() themselves for each case, so the set-up must be repeatable
// and must put back everything a previous case could have changed.
struct GemDrop : FlowFixture::Game {
    // Gfx::diamantbig points at this member while a test runs, so TearDown() nulls the pointer
    // before the fixture and its graphic are destroyed.
    Graphic gems;

    void SetUp() override {
        FlowFixture::Game::SetUp();
        Gfx::diamantbig = &gems;
        ::Game::speedScale = 1.0f;
        Specials::resetGemDrop();
        for (int slot = 0; slot < 2; ++slot) {
            ::Game::players[slot].x = 0;  // clear of every gem lane
            ::Game::players[slot].y = 540;
        }
    }
    void TearDown() override {
        Gfx::diamantbig = nullptr;
        FlowFixture::Game::TearDown();
    }
    Player& p(int slot = 0) { return ::Game::players[slot]; }

    // The stage under way after its intro.
    void raining() {
        // The jump comes after the start so that it counts against the intro: 4001 ms takes the
        // clock just past it, and the next frame belongs to the rain.
        Specials::startGemDrop();
        ::Game::now += 4001;
    }
    int active() {
        int n = 0;
        // Adding up the flags gives a count as long as active holds 0 or 1, which is what place()
        // writes.
        for (int i = 0; i < Specials::kGemSlots; ++i) n += Specials::gemSlots()[i].active;
        return n;
    }
    // A still gem of colour c at (x, y) in slot `slot`.
    void place(int slot, int colour, float x, float y) {
        Gem& g = Specials::gemSlots()[slot];
        // Starting from a default Gem drops whatever the slot's last gem left behind. The colour
        // picks an 80 pixel wide column of the graphic, so colour 2 reads from srcX 160, and a gem
        // placed at x 100 has its centre at 140.
        g = Gem{};
        g.active = 1;
        g.srcX = 80 * colour;
        g.width = 80;
        g.height = 51;
        g.animReload = g.animWait = 3;
        g.x = x;
        g.y = y;
    }
};

TEST_F(GemDrop, TheCounterReportsEachHundredCrossedAndTheThousandsMakeItSuper) {
    // A drop is due when the sum reaches or passes a multiple of 100: 97 + 5 = 102 and 98 + 2 =
    // 100 are due, 100 + 1 is not. A sum of 1000 or more loses 1000 and makes the drop super, so
    // 998 + 5 = 1003 leaves 3 and 1099 + 1 = 1100 leaves 100. Zero and negative counts change
    // nothing.
    struct Case {
        int gems, count;
        bool due;
        int after;
        bool super;
    };
    const Case cases[] = {
        {97, 5, true, 102, false},  {98, 2, true, 100, false},  {100, 1, false, 101, false},
        {50, 0, false, 50, false},  {50, -3, false, 50, false}, {998, 5, true, 3, true},
        {1099, 1, true, 100, true}, {10, 89, false, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gems << " + " << c.count);
        SetUp();
        p().gems = c.gems;
        EXPECT_EQ(Specials::addGems(c.count, true), c.due);
        EXPECT_EQ(p().gems, c.after);
        EXPECT_EQ(Specials::superGemDrop(), c.super);
        // The message runs 3000 ms for a super drop and 2000 ms for an ordinary one. With no drop
        // due, the end time must still be the 0 it had after SetUp().
        const uint32_t shown = c.super ? 3000 : c.due ? 2000 : 0;
        EXPECT_EQ(::Game::messageUntil, shown ? uint32_t(::Game::now) + shown : 0u);
    }
    // The stages' own gems leave the message's end time alone.
    SetUp();
    // 99 + 2 = 101 still makes a drop due; passing false for the second argument leaves out just
    // the message.
    p().gems = 99;
    EXPECT_TRUE(Specials::addGems(2, false));
    EXPECT_EQ(::Game::messageUntil, 0u);
}

TEST_F(GemDrop, OneGemFallsAtFirstAndASecondOnlyAfterFiveHundredFrames) {
    raining();
    int most = 0;
    // Stopping at 495 and going on to 505 leaves a few frames of slack on both sides of the five
    // hundredth. A maximum of exactly 1 shows that a gem did fall and that no second one joined
    // it.
    for (int i = 1; i <= 495; ++i) {
        frame();
        most = std::max(most, active());
        EXPECT_EQ(active(), Specials::gemsFalling());
    }
    EXPECT_EQ(most, 1);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(active(), 2);
    for (int i = 0; i < Specials::kGemSlots; ++i) {
        const Gem& g = Specials::gemSlots()[i];
        if (!g.active) continue;
        EXPECT_GE(g.x, 70.0f);
        EXPECT_LE(g.x, 650.0f);
    }
}

TEST_F(GemDrop, ACollectedGemThatCrossesAHundredStartsTheDrop) {
    // Every case starts with 3 of 30 killed and picks up one diamond. When that brings the counter
    // to a multiple of 100 on a bonus level, bonusKills is raised to waveTotal; on a formation
    // level the drop starts but the kills stay at 3.
    struct Case {
        const char* what;
        int gems, bonusLevel;
        int kills;  // bonusKills after, of a wave of 30 with 3 killed
        bool drop;
    };
    const Case cases[] = {
        {"the hundredth on a bonus level counts the level complete", 99, 1, 30, true},
        {"the hundredth on a formation level", 99, 0, 3, true},
        {"the ninety-ninth on a bonus level", 98, 1, 3, false},
        {"the thousandth on a bonus level", 999, 1, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ::Game::phase = ::Game::Phase::Playing;
        p().gems = c.gems;
        p().bonusLevel = c.bonusLevel;
        p().waveTotal = 30;
        p().bonusKills = 3;
        ApplyPickup(Pickups::Kind::Diamond);
        EXPECT_EQ(p().bonusKills, c.kills);
        EXPECT_EQ(::Game::phase == ::Game::Phase::GemDrop, c.drop);
        TearDown();
    }
    // The loop's last case has already been torn down, so this gives the test framework's own
    // TearDown() a set-up fixture to work on.
    SetUp();
}

TEST_F(GemDrop, TheStageEndsAfterItsFrameStepsAndClearsTheSuperDrop) {
    // The stage has 2680 steps and a frame uses up speedScale of them. Play resumes one frame
    // after they are spent: 2680 / 1 + 1 = 2681, and 2680 / 2 + 1 = 1341.
    struct Case {
        float speed;
        int lastFrame;  // the frame in which play resumes
    };
    for (const Case c : {Case{1.0f, 2681}, Case{2.0f, 1341}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        p().gems = 998;
        ASSERT_TRUE(Specials::addGems(5, true));
        Specials::startGemDrop();
        for (int i = 0; i < 200; ++i) frame();  // the intro holds the clock
        EXPECT_EQ(Specials::gemTimeLeft(), 2680.0f);
        ::Game::speedScale = c.speed;
        ::Game::now += 4001;
        // Running one frame short of the end shows that the stage and its super flag last until
        // then; the single frame after the loop must change both.
        for (int i = 1; i < c.lastFrame; ++i) frame();
        EXPECT_EQ(::Game::phase, ::Game::Phase::GemDrop);
        EXPECT_TRUE(Specials::superGemDrop());
        frame();
        EXPECT_EQ(::Game::phase, ::Game::Phase::Playing);
        EXPECT_FALSE(Specials::superGemDrop());
        EXPECT_TRUE(::Game::inputBlocked);
    }
}

TEST_F(GemDrop, AGemOnTheShipPaysByItsColourAndTheDropsKind) {
    // The points are the gem's base value times the multiplier. Ordinary gems are worth 50000,
    // 100000 and 500000 by colour, so colour 2 at multiplier 3 pays 1500000; in a super drop they
    // are worth 1, 5 and 10 million.
    struct Case {
        int colour;
        bool super;
        int64_t multiplier, points;
    };
    const Case cases[] = {
        {0, false, 1, 50000},  {1, false, 2, 200000}, {2, false, 3, 1500000},
        {0, true, 1, 1000000}, {1, true, 1, 5000000}, {2, true, 2, 20000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colour << " super " << c.super);
        SetUp();
        if (c.super) {
            // 999 + 1 reaches the thousand, which is how the super flag gets set here before the
            // stage starts.
            p().gems = 999;
            Specials::addGems(1, false);
        }
        ::Game::scoreMultiplier[0] = c.multiplier;
        raining();
        p().x = 380;
        place(9, c.colour, 360, 530);
        Specials::gemSlots()[9].vy = 0;
        frame();
        EXPECT_EQ(Specials::gemSlots()[9].active, 0);
        EXPECT_EQ(p().score, c.points);
    }
}

TEST_F(GemDrop, AMirroredShipCatchesEitherAtItselfOrAtItsTwin) {
    // One gem at the ship (x 100), one at its twin (x 660).
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        int atShip = 0, atTwin = 0;
        // Which of the two places catches is drawn at random in the frame, so one seed proves
        // little. Over 24 seeds a mirrored ship must have caught at both places, while a ship
        // without a mirror must never catch at x 660.
        for (uint32_t seed = 1; seed <= 24; ++seed) {
            SetUp();
            RandomSeed(seed);
            raining();
            p().x = 100;
            // Set after raining(), which moves the clock on by 4001 ms, so the mirror has its full
            // 60000 ms left in the tested frame.
            p().mirrorUntil = mirror ? ::Game::now + 60000 : 0;
            place(8, 0, 80, 530);
            place(9, 0, 640, 530);
            frame();
            const bool ship = !Specials::gemSlots()[8].active;
            const bool twin = !Specials::gemSlots()[9].active;
            EXPECT_NE(ship, twin);  // one box, one place, one gem
            atShip += ship;
            atTwin += twin;
        }
        if (mirror) {
            EXPECT_GT(atShip, 0);
            EXPECT_GT(atTwin, 0);
        } else {
            EXPECT_EQ(atTwin, 0);
        }
    }
}

TEST_F(GemDrop, BothShipsCatchTogether) {
    ::Game::mode = ::Game::Mode::Together;
    ::Game::duelPointers = true;
    p(1).lives = 3;
    raining();
    p(0).x = 150;
    p(1).x = 500;
    // Both gems lie 20 pixels left of their ship. Their colours differ, so the scores also show
    // that each catch is paid to the ship that made it.
    place(0, 2, 130, 530);
    place(1, 0, 480, 530);
    frame();
    EXPECT_EQ(Specials::gemSlots()[0].active, 0);
    EXPECT_EQ(Specials::gemSlots()[1].active, 0);
    EXPECT_EQ(p(0).score, 500000);
    EXPECT_EQ(p(1).score, 50000);
}

TEST_F(GemDrop, TheTargetIsTheLowestGemAboveTheShipInsideTheLanes) {
    raining();
    // raining() may leave gems of its own; emptying the slots gives the no-target answer of -1 and
    // leaves just the placed gems to choose from.
    for (int i = 0; i < Specials::kGemSlots; ++i) Specials::gemSlots()[i].active = 0;
    EXPECT_EQ(Specials::gemTargetX(), -1.0f);
    place(0, 0, 100, 200);  // centre 140
    place(1, 0, 300, 400);  // centre 340
    place(2, 0, 500, 560);  // past the ship's line
    place(3, 0, 660, 450);  // centre 700, still inside: the lowest
    place(4, 0, 0, 500);    // centre 40: outside the lanes
    EXPECT_EQ(Specials::gemTargetX(), 700.0f);
    // With slot 3 gone, slots 2 and 4 are still refused although they lie lower, so the choice
    // falls on slot 1 at y 400 over slot 0 at y 200.
    Specials::gemSlots()[3].active = 0;
    EXPECT_EQ(Specials::gemTargetX(), 340.0f);
}

// A constant time for Gameplay::playClockNow, so that starting a game does not depend on the real
// clock.
int64_t fixedClock() { return 1000000000; }

TEST_F(GemDrop, ANewGameHasNoSuperDropPending) {
    Settings::frozen = true;
    ProfileSlot::current = -1;
    Gameplay::playClockNow = fixedClock;
    p().gems = 999;
    ASSERT_TRUE(Specials::addGems(1, false));
    ASSERT_TRUE(Specials::superGemDrop());
    // The drop is left unplayed (the game is quit), and a new game starts.
    Gameplay::StartGame(true);
    // The clock hook is a global that outlives the test, so it is put back before the check.
    Gameplay::playClockNow = Hiscore::fileTimeNow;
    EXPECT_FALSE(Specials::superGemDrop());
}

}  // namespace
