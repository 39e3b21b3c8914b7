// The effect pools: spawns into full pools, spark counts from the settings,
// explosion animation, popups, debris, fireworks and the warp drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "play/stars.h"
#include "play/effects.h"
#include "play/player.h"
#include "recorded_draws.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/hooks.h"

using namespace Effects;

namespace {

// Spawns, steps and draws the effect pools and compares the outcome with the pool arrays or with
// the draws that a RecordedDraws::Recorder has collected. The fixture points the Gfx sheets at its
// own Graphics, so a draw can be told by the address of its sheet, and it seeds the generator and
// empties the pools before a test starts. Pools, settings and Gfx pointers are globals, so
// TearDown() puts back what SetUp() saved. Where a test starts over with another seed or row, it
// calls clearAll() itself, so that the new effect lands in slot 0 again.
int activeSparks() {
    int n = 0;
    for (const Spark& s : particles) n += s.active;
    return n;
}

int activeExplosions() {
    int n = 0;
    for (const Explosion& e : explosions) n += e.active;
    return n;
}

class EffectsTest : public testing::Test {
protected:
    // Everything is saved before anything is replaced, since TearDown() writes these values back.
    // Flares are off by default because explosion sprites are drawn only in that mode; tests of
    // the flare look switch them on themselves.
    void SetUp() override {
        savedFlares = Settings::getInt(Settings::flareEffects);
        savedSparks = Settings::getFloat(Settings::explosionSparks);
        savedNumbers = Gfx::numbers;
        savedAbcd2 = Gfx::abcd2;
        savedExplo = Gfx::explo;
        savedSmall = Gfx::explSmall;
        Gfx::numbers = &numbers;
        Gfx::abcd2 = &abcd2;
        Gfx::explo = &explo;
        Gfx::explSmall = &small;
        Settings::setInt(Settings::flareEffects, 0);
        setSparks(20);
        InitStarTables();
        RandomSeed(77);
        Game::mode = Game::Mode::Single;
        Game::current = 0;
        // A scroll other than zero makes explosions and sparks drift with the player's
        // scrollSpeed, so both start at zero and the warp test sets them itself.
        Game::players[0].scroll = 0;
        Game::players[0].scrollSpeed = 0;
        clearAll();
    }
    void TearDown() override {
        clearAll();
        Settings::setInt(Settings::flareEffects, savedFlares);
        Settings::setFloat(Settings::explosionSparks, savedSparks);
        // sparksMin is derived from the setting, so it has to be worked out again after the old
        // setting is back.
        UpdateSparksMin();
        Gfx::numbers = savedNumbers;
        Gfx::abcd2 = savedAbcd2;
        Gfx::explo = savedExplo;
        Gfx::explSmall = savedSmall;
    }
    // Changing the setting alone would leave sparksMin at the value for the previous one; the two
    // calls belong together.
    static void setSparks(float n) {
        Settings::setFloat(Settings::explosionSparks, n);
        UpdateSparksMin();
    }
    // ClearEffects(true) covers explosions, sparks and rings. Debris, popups and the ringCount
    // counter are reset separately, so that a test can rely on empty pools and on slot 0 being the
    // next one filled.
    static void clearAll() {
        ClearEffects(true);
        ClearDebris();
        for (Popup& p : popups) p.active = 0;
        ringCount = 0;
    }
    Graphic numbers, abcd2, explo, small;
    Graphic* savedNumbers = nullptr;
    Graphic* savedAbcd2 = nullptr;
    Graphic* savedExplo = nullptr;
    Graphic* savedSmall = nullptr;
    int savedFlares = 0;
    float savedSparks = 0;
};

TEST_F(EffectsTest, SparksMinimumFollowsTheSetting) {
    struct Row {
        float setting;
        int min;
    };
    // The minimum is half the setting, cut to a whole number and held between 5 and 250: 23 gives
    // 11.5 and so 11, 11.9 gives 5.95 and so 5, while zero and negative settings end at 5.
    const Row rows[] = {{20, 10}, {10, 5}, {11.9f, 5}, {12, 6},
                        {23, 11}, {0, 5},  {-4, 5},    {1e9f, 250}};
    for (const Row& r : rows) {
        setSparks(r.setting);
        EXPECT_EQ(sparksMin, r.min) << r.setting;
    }
}

TEST_F(EffectsTest, AnExplosionSpawnsSparksBetweenTheMinimumAndTheSetting) {
    setSparks(20);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        RandomSeed(seed);
        clearAll();
        SpawnExplosion(100, 100, 32, 32, 10, 0, 0, 255, 255, 255, 1, 2, 3);
        EXPECT_GE(activeSparks(), 10) << seed;
        // The setting is an exclusive upper bound: with 20 the count lies between sparksMin, 10,
        // and 19.
        EXPECT_LE(activeSparks(), 19) << seed;
        // Sparks start at the centre of the exploding box: 100 + 32 / 2 = 116. The last three
        // arguments are their colour, hence b is 3.
        EXPECT_FLOAT_EQ(particles[0].x, 116.0f);
        EXPECT_EQ(particles[0].b, 3);
    }
}

// The trace lambda captures nothing, so it reaches the list of recorded draws through this
// function's static.
std::vector<std::pair<int, int>>& intDraws() {
    static std::vector<std::pair<int, int>> gDraws;
    return gDraws;
}

TEST_F(EffectsTest, ASparkSettingBelowTheMinimumDrawsNoEmptyRange) {
    struct Row {
        float setting;
        int sparks;
    };
    // Below the minimum the setting itself is the count (a burst has at least one).
    const Row rows[] = {{3, 3}, {0, 1}, {-7, 1}};
    for (const Row& r : rows) {
        setSparks(r.setting);
        clearAll();
        intDraws().clear();
        ResourcesHooks::randomTrace = [](char kind, uint32_t a, uint32_t b) {
            // The bounds arrive as unsigned numbers; turning them back into int makes a negative
            // bound compare as negative in the lo <= hi check below.
            if (kind == 'I') intDraws().push_back({int(a), int(b)});
        };
        SpawnExplosion(0, 0, 10, 10, 0, 0, 0, 1, 1, 1, 1, 1, 1);
        // The hook is a global that TearDown() does not reset, so it is taken out right after the
        // spawn and later random draws stay untraced.
        ResourcesHooks::randomTrace = nullptr;
        for (const auto& [lo, hi] : intDraws()) EXPECT_LE(lo, hi) << r.setting;
        EXPECT_EQ(activeSparks(), r.sparks) << r.setting;
    }
}

TEST_F(EffectsTest, FullPoolsDropNewEffects) {
    // Each small explosion takes one slot, so exactly kExplosions of them leave no room for the
    // one that follows.
    for (int i = 0; i < kExplosions; ++i) SpawnExplosionSmall(float(i), 0);
    ASSERT_EQ(activeExplosions(), kExplosions);
    SpawnExplosion(0, 0, 10, 10, 0, 0, 0, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(activeSparks(), 0);  // no explosion slot: no sparks either
    clearAll();

    // A fifth ring is refused; its explosion still happens.
    for (int i = 0; i < 5; ++i) SpawnExplosionBig(float(i * 10), 0, 32, 32, 0, 0, 9, 9, 9, 1);
    int ringsActive = 0;
    for (const Ring& r : rings) ringsActive += r.active;
    EXPECT_EQ(ringsActive, 4);
    // The fourth ring came from the spawn at x 30 and sits at the centre of its 32 wide box: 30 +
    // 16 = 46. The fifth spawn, at x 40, has not replaced it.
    EXPECT_EQ(rings[3].x, 46);
    EXPECT_EQ(activeExplosions(), 5);
    // ringCount is not the number of active rings: it reads 1 here while four are active.
    EXPECT_EQ(ringCount, 1);

    // One popup more than the pool holds. The last slot still has x 9, from the popup that filled
    // it, so the extra one was dropped and overwrote nothing.
    for (int i = 0; i < kPopups + 1; ++i) SpawnScorePopup(i, 100, 100, false);
    EXPECT_EQ(popups[kPopups - 1].x, 9.0f);

    // A burst fills what is free and drops the rest.
    SpawnDebris(0, 0, 899, 255, 255, 255);
    // A burst makes one piece more than the number asked for: 899 gives 900. The next call would
    // add 500, which exceeds the room left, and the count stops at kDebris.
    EXPECT_EQ(debrisCount, 900);
    SpawnDebris(0, 0, 499, 255, 255, 255);
    EXPECT_EQ(debrisCount, kDebris);
}

TEST_F(EffectsTest, WithFlaresOffTheSpritePlaysEveryFrameEveryThreeToFiveSteps) {
    struct Row {
        const char* name;
        bool small;
        int frames;
        int minWait, maxWait;  // updates per frame
    };
    // The big explosion has 14 frames, each shown for 3 to 5 updates; the small one has 13 frames
    // of 1 or 2 updates.
    const Row rows[] = {{"big", false, 14, 3, 5}, {"small", true, 13, 1, 2}};
    for (const Row& r : rows) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            RandomSeed(seed);
            clearAll();
            if (r.small)
                SpawnExplosionSmall(200, 300);
            else
                SpawnExplosion(178, 278, 44, 44, 0, 2, 0, 1, 1, 1, 1, 1, 1);
            const Explosion& e = explosions[0];
            // A delay of 2 means three updates per frame, because the update in which the wait
            // reaches its end counts as well. The random delay is read from the explosion, so the
            // expectations fit whichever seed is in use.
            const int wait = int(e.delay) + 1;
            EXPECT_GE(wait, r.minWait) << r.name;
            EXPECT_LE(wait, r.maxWait) << r.name;
            std::vector<int> seen;
            RecordedDraws::Recorder rec;
            // Drawing comes before updating, so the very first frame is seen too. The longest run
            // is 14 frames of 5 updates, 70 in all, well inside the limit of 200 that keeps a
            // stuck explosion from looping forever.
            for (int step = 0; step < 200 && e.active; ++step) {
                DrawRingsAndExplosions();
                for (const auto& d : rec.take()) {
                    seen.push_back(int(d.sx1));
                    EXPECT_EQ(d.g, r.small ? &small : &explo) << r.name;
                    // The small sprite is centred on its point, 200 - 16 = 184 and 300 - 16 = 284.
                    // The big one is drawn here at the corner it was spawned with.
                    EXPECT_EQ(d.x1, r.small ? 184.0f : 178.0f) << r.name;
                    EXPECT_EQ(d.y1, r.small ? 284.0f : 278.0f) << r.name;
                }
                UpdateExplosions();
            }
            EXPECT_EQ(int(seen.size()), r.frames * wait) << r.name << " seed " << seed;
            // Every frame in turn, each for the same number of steps.
            for (size_t i = 0; i < seen.size(); ++i) {
                const int f = int(i) / wait;
                // Big frames lie 45 apart in one row: with three updates per frame, draw 7 belongs
                // to frame 2 at source x 90. Small frames lie 32 apart and five to a row, so frame
                // 5 is back at source x 0.
                const int want = r.small ? 32 * (f % 5) : 45 * f;
                EXPECT_EQ(seen[i], want) << r.name << " draw " << i;
            }
        }
    }
}

TEST_F(EffectsTest, WithFlaresOnExplosionsShowOnlyTheirSparks) {
    Settings::setInt(Settings::flareEffects, 1);
    SpawnExplosion(100, 100, 32, 32, 0, 0, 0, 1, 1, 1, 1, 1, 1);
    RecordedDraws::Recorder rec;
    for (int i = 0; i < 5; ++i) {
        DrawRingsAndExplosions();
        UpdateExplosions();
    }
    EXPECT_TRUE(rec.take().empty());
    // UpdateParticles() is not called in this test, so the sparks from the spawn are still all
    // there.
    EXPECT_GT(activeSparks(), 0);
}

TEST_F(EffectsTest, PopupDigitsTakeTheirColourColumnFromTheValue) {
    struct Row {
        int64_t value;
        int firstColumn;  // source x of the first digit
    };
    // Below 5000, 10000 and 30000 the columns 168, 336 and 504; above, column 0.
    const Row rows[] = {{1234, 168 + 8},   {4999, 168 + 32}, {5000, 336 + 40},
                        {7000, 336 + 56},  {10000, 504 + 8}, {12000, 504 + 8},
                        {29999, 504 + 16}, {30000, 0 + 24},  {50000, 0 + 40}};
    for (const Row& r : rows) {
        clearAll();
        SpawnScorePopup(300, 200, r.value, false);
        RecordedDraws::Recorder rec;
        DrawPopups();
        const auto draws = rec.take();
        ASSERT_FALSE(draws.empty()) << r.value;
        EXPECT_EQ(int(draws[0].sx1), r.firstColumn) << r.value;
        EXPECT_EQ(draws[0].g, &numbers);
    }
}

TEST_F(EffectsTest, PopupTextIsSpacedByCharacterAndAgesDownTheRows) {
    SpawnScorePopup(300, 200, 12000, false);
    RecordedDraws::Recorder rec;
    DrawPopups();
    auto draws = rec.take();
    ASSERT_EQ(draws.size(), 6u);  // "12.000"
    // The step depends on the character just drawn: 7 after a 1, 4 after the point, 6 after the
    // other digits here. That gives 300, 307, 313, 317, 323, 329.
    const float wantX[] = {300, 307, 313, 317, 323, 329};
    // The first character comes from the start of the colour column, the later ones from 80
    // further right. The point sits in the place after the nine, 10 * 8 = 80, so its source x is
    // 504 + 80 + 80.
    const int wantSx[] = {512, 504 + 16 + 80, 504 + 80 + 80, 504 + 80, 504 + 80, 504 + 80};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(draws[i].x1, wantX[i]) << i;
        EXPECT_EQ(int(draws[i].sx1), wantSx[i]) << i;
        EXPECT_EQ(int(draws[i].sy1), 0) << i;
        EXPECT_EQ(int(draws[i].sy2 - draws[i].sy1), 9) << i;
    }
    // Life 91 draws row 0; at life 77 (age 5) row 18; late in life the last row.
    for (int i = 0; i < 14; ++i) UpdatePopups();
    DrawPopups();
    draws = rec.take();
    EXPECT_EQ(int(draws[0].sy1), 18);
    // A popup climbs 0.3 per update, so after 14 updates it is 4.2 above its start.
    EXPECT_NEAR(draws[0].y1, 200 - 14 * 0.3f, 1e-3);
    for (int i = 0; i < 70; ++i) UpdatePopups();
    DrawPopups();
    draws = rec.take();
    EXPECT_EQ(int(draws[0].sy1), 54);
    for (int i = 0; i < 8; ++i) UpdatePopups();
    EXPECT_FALSE(popups[0].active);  // life below 0 after 92 updates
}

TEST_F(EffectsTest, ABigPopupIsCentredAndBlinksLateInItsLife) {
    SpawnScorePopup(400, 300, 50000, true);
    RecordedDraws::Recorder rec;
    DrawPopups();
    auto draws = rec.take();
    ASSERT_EQ(draws.size(), 6u);  // "50.000"
    // 33 + 33 + 7 + 33 + 33 + 33 plus five gaps of 4: 192 wide.
    EXPECT_FLOAT_EQ(draws[0].x1, 304);
    EXPECT_EQ(int(draws[0].sx1), 157);
    EXPECT_EQ(int(draws[2].sx1), 361);
    // Each wide digit advances by 33 + 4 = 37 and the point by 7 + 4 = 11, which puts the sixth
    // character at 463.
    EXPECT_FLOAT_EQ(draws[5].x1, 304 + 37 + 37 + 11 + 37 + 37);
    EXPECT_EQ(draws[0].g, &abcd2);
    std::vector<bool> shown;
    // shown[i] holds the state after i + 1 updates, because the update comes before the draw. The
    // popup is visible through update 145, hidden after 146, and then alternates.
    for (int i = 0; i < 149; ++i) {
        UpdatePopups();
        DrawPopups();
        shown.push_back(!rec.take().empty());
    }
    for (int i = 0; i < 145; ++i) EXPECT_TRUE(shown[i]) << i;  // until life falls below 78
    const bool late[] = {false, true, false, true};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown[145 + i], late[i]) << i;
}

TEST_F(EffectsTest, SparksSlowDownAndDie) {
    SpawnSparks(3, 100, 100, 1.5f, 5, 1, 4, 9, 9, 9);
    particles[0].vy = 0;
    // Giving the second spark a known speed of 2 both ways keeps the random spawn velocity from
    // ending it in the first update.
    particles[1].vx = particles[1].vy = 2;
    UpdateParticles();
    EXPECT_FALSE(particles[0].active);  // no vertical speed: it dies at once
    EXPECT_TRUE(particles[1].active);
    for (int i = 0; i < 2000 && activeSparks(); ++i) UpdateParticles();
    EXPECT_EQ(activeSparks(), 0);
}

TEST_F(EffectsTest, WithFlaresOnSparksAreTintedSpritesOfTheirSize) {
    Graphic flare;
    Graphic* saved = Gfx::flareTable[4];
    Gfx::flareTable[4] = &flare;
    Settings::setInt(Settings::flareEffects, 1);
    SpawnSparks(2, 100, 200, 1.5f, 5, 1, 4, 10, 20, 30);
    particles[1].alpha = 120;
    RecordedDraws::Recorder rec;
    DrawParticles();
    const auto draws = rec.take();
    ASSERT_EQ(draws.size(), 2u);
    const float size = particles[0].size;
    // A mirrored sprite is drawn with x1 and x2 swapped, so the edges are compared as smaller and
    // larger. The y edges keep their order.
    EXPECT_FLOAT_EQ(std::min(draws[0].x1, draws[0].x2), 100 - size / 2);  // either way round
    EXPECT_FLOAT_EQ(std::max(draws[0].x1, draws[0].x2), 100 + size / 2);
    EXPECT_FLOAT_EQ(draws[0].y2, 200 + size / 2);
    EXPECT_EQ(draws[0].g, &flare);
    EXPECT_EQ(draws[0].a, 255);  // 350 at spawn, capped
    EXPECT_EQ(draws[1].a, 120);
    EXPECT_EQ(draws[0].r, 10);
    EXPECT_EQ(draws[0].b, 30);
    Gfx::flareTable[4] = saved;
}

// Every spark of one explosion is the same picture in the same tint: each
// is drawn turned its own way, or mirrored, so no two pieces look alike.
TEST_F(EffectsTest, NoTwoSparksOfAnExplosionAreDrawnAlike) {
    Graphic flare;
    Graphic* saved = Gfx::flareTable[4];
    Gfx::flareTable[4] = &flare;
    Settings::setInt(Settings::flareEffects, 1);
    const struct {
        const char* what;
        void (*spawn)();
        // Two sparks with the same handedness must differ by at least this angle; the large
        // explosion gets the smaller gap.
        float apart;  // degrees between two sparks drawn the same way round
    } kCases[] = {
        {"explosion", [] { SpawnExplosion(300, 200, 32, 32, 150, 0, 0, 9, 9, 9, 50, 255, 50); },
         10},
        {"large", [] { SpawnExplosionLarge(300, 200, 32, 32, 0, 0, 50, 255, 50); }, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        clearAll();
        c.spawn();
        RecordedDraws::Recorder rec;
        DrawParticles();
        const auto draws = rec.take();
        ASSERT_GE(draws.size(), 10u);
        for (size_t i = 0; i < draws.size(); ++i)
            for (size_t j = i + 1; j < draws.size(); ++j) {
                // Swapped x edges mark a mirrored draw. A mirrored and an unmirrored spark already
                // look different, so only pairs of the same kind have their angles compared.
                const bool mirrored = draws[i].x1 > draws[i].x2;
                if (mirrored != (draws[j].x1 > draws[j].x2)) continue;
                // The smallest angle between the two, whatever their sign. For 350 and 10 degrees:
                // 340 + 540 = 880, modulo 360 is 160, minus 180 is -20, so they are 20 apart.
                // Adding 540 keeps the fmod argument positive for ordinary angles.
                const float d =
                    std::fabs(std::fmod(draws[i].degrees - draws[j].degrees + 540, 360.0f) - 180);
                EXPECT_GE(d, c.apart) << "sparks " << i << " and " << j;
            }
    }
    Gfx::flareTable[4] = saved;
}

TEST_F(EffectsTest, DuringAWarpExplosionsAndSparksDriftWithTheScroll) {
    SpawnExplosion(100, 100, 32, 32, 0, 0, 0, 1, 1, 1, 1, 1, 1);
    // A copy, because UpdateParticles() changes the pool entry in place and the old position is
    // needed afterwards.
    const Spark before = particles[0];
    Game::players[0].scroll = 50;
    Game::players[0].scrollSpeed = 3;
    const float waitBefore = explosions[0].wait;
    UpdateExplosions();
    UpdateParticles();
    // The explosion started at the box centre, 116, and drifts by scrollSpeed 3 in one update.
    EXPECT_FLOAT_EQ(explosions[0].y, 119.0f);
    EXPECT_FLOAT_EQ(explosions[0].wait, waitBefore - 1);  // it still animates
    // During the warp a spark moves by the scroll alone: its own vertical speed is not added, its
    // x stands still and vx is not slowed.
    EXPECT_FLOAT_EQ(particles[0].y, before.y + 3);
    EXPECT_FLOAT_EQ(particles[0].x, before.x);
    EXPECT_FLOAT_EQ(particles[0].vx, before.vx);
    // In the together mode the drift is player one's.
    Game::mode = Game::Mode::Together;
    Game::current = 1;
    UpdateExplosions();
    // UpdateExplosions() switches Game::current to player one and leaves it there, so a caller
    // must not expect its own value back. The second step takes y from 119 to 122.
    EXPECT_EQ(Game::current, 0);
    EXPECT_FLOAT_EQ(explosions[0].y, 122.0f);
}

TEST_F(EffectsTest, DebrisFadesOutAndCountsItsPieces) {
    SpawnDebris(100, 100, 9, 255, 0, 0);
    EXPECT_EQ(debrisCount, 10);
    const float distance = debris[0].distance, speed = debris[0].speed;
    // The argument scales the step: distance grows by two times the speed and the colour fades by
    // two times its rate. Green starts at 0 and stops there instead of turning negative.
    UpdateDebris(2);
    EXPECT_FLOAT_EQ(debris[0].distance, distance + 2 * speed);
    EXPECT_FLOAT_EQ(debris[0].g, 0.0f);
    EXPECT_FLOAT_EQ(debris[0].r, 255 - 2 * debris[0].fadeR);
    for (int i = 0; i < 200 && debrisCount > 0; ++i) UpdateDebris(1);
    EXPECT_EQ(debrisCount, 0);
    for (const Debris& d : debris) EXPECT_FALSE(d.active);
}

TEST_F(EffectsTest, ClearingKeepsRingsUnlessAsked) {
    SpawnExplosionBig(0, 0, 32, 32, 0, 0, 1, 1, 1, 2);
    ClearEffects(false);
    EXPECT_EQ(activeExplosions(), 0);
    EXPECT_EQ(activeSparks(), 0);
    EXPECT_TRUE(rings[0].active);
    ClearEffects(true);
    EXPECT_FALSE(rings[0].active);
}

TEST_F(EffectsTest, RingsGrowFadeAndStopBeingDrawn) {
    Graphic ring;
    Graphic* saved = Gfx::flarebomb3;
    Gfx::flarebomb3 = &ring;
    Settings::setInt(Settings::flareEffects, 1);  // the explosion itself draws no sprite
    SpawnExplosionBig(84, 84, 32, 32, 0, 0, 10, 20, 30, 2);
    RecordedDraws::Recorder rec;
    DrawRingsAndExplosions();
    auto draws = rec.take();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].g, &ring);
    EXPECT_FLOAT_EQ(draws[0].x1, 100 - 16);
    EXPECT_FLOAT_EQ(draws[0].x2, 100 + 16);
    EXPECT_EQ(draws[0].a, 255);
    EXPECT_EQ(draws[0].gr, 20);
    // The draw itself grows the ring, from half the box width, 16, to 51 after one pass. That is
    // why the loop below calls no update: each draw is one step of the ring's life.
    EXPECT_EQ(rings[0].radius, 16 + 35);
    int passes = 1;
    while (ringCount > 0 && passes < 500) {
        DrawRingsAndExplosions();
        ++passes;
    }
    EXPECT_FALSE(rings[0].active);
    EXPECT_LT(passes, 100);
    // Throws away what the loop recorded, so that the last check sees just the pass made after the
    // ring ended.
    rec.take();
    DrawRingsAndExplosions();
    EXPECT_TRUE(rec.take().empty());
    Gfx::flarebomb3 = saved;
}

TEST_F(EffectsTest, FireworksLeaveTrailsAndBurnOut) {
    Graphic flare;
    Graphic* saved[36];
    for (int i = 0; i < 36; ++i) saved[i] = Gfx::flare[i], Gfx::flare[i] = &flare;
    Settings::setInt(Settings::flareEffects, 1);
    Game::phase = Game::Phase::Title;
    SpawnFireworks();
    EXPECT_TRUE(titleExtra());
    auto live = [] {
        int n = 0;
        for (int i = 0; i < kFireworks; ++i) n += fireworks()[i].active;
        return n;
    };
    const int launched = live();
    EXPECT_GE(launched, 10);
    EXPECT_LT(launched, 50 + 25);
    RecordedDraws::Recorder rec;
    int most = launched;
    // DrawTitleExtra() also moves the fireworks on, so no update call is needed. The recorded
    // draws are dropped each round, because only the number of live records matters here.
    for (int i = 0; i < 400 && titleExtra(); ++i) {
        DrawTitleExtra();
        rec.take();
        most = std::max(most, live());
    }
    EXPECT_GT(most, launched);  // the heads left trail sparks
    EXPECT_EQ(live(), 0);
    EXPECT_FALSE(titleExtra());
    for (int i = 0; i < 36; ++i) Gfx::flare[i] = saved[i];
}

}  // namespace
