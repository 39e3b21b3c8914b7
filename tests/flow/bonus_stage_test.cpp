// The steps the bonus stages share: warp save and restore, the side ships,
// the finished wave and the decoration flares.
#include <gtest/gtest.h>

#include <vector>

#include "flow/bonus_stage.h"
#include "flow/flow_fixture.h"
#include "play/flares.h"
#include "play/shots.h"
#include "play/pickups.h"
#include "play/enemies.h"
#include "play/effects.h"
#include "play/bullets.h"

namespace {

// Fixture for the bonus stage steps. The flare pool, the flare clock and the kill flags are
// global, so they are cleared before each test, and the pool is emptied again afterwards so that
// no flare is left pointing at a graphic that dies with the fixture.
struct FrameTest : FlowFixture::Game {
    Graphic line, laser;
    void SetUp() override {
        FlowFixture::Game::SetUp();
        // Two plain graphics take the place of the loaded pictures. A test compares addresses to
        // learn which picture a flare uses. TearDown must set both pointers back to null, because
        // the graphics are members of the fixture.
        Gfx::flareLine = &line;
        Gfx::flareLaser = &laser;
        ClearFlares();
        Specials::introFlareAt = 0;
        Specials::introFlareKill = Specials::endFlareKill = 0;
    }
    void TearDown() override {
        ClearFlares();
        Gfx::flareLine = Gfx::flareLaser = nullptr;
        FlowFixture::Game::TearDown();
    }
    // Copies the active flares out in pool order, so a test can count and read them without
    // knowing which slots the spawns took. The copies do not follow later updates of the pool.
    static std::vector<Flares::Flare> live() {
        std::vector<Flares::Flare> out;
        for (const Flares::Flare& f : Flares::flares)
            if (f.active) out.push_back(f);
        return out;
    }
};

// The eight warp fields go into savedWarp in their stored order, the live
// ones calm down, and the restore may land in another player's record.
TEST_F(FrameTest, WarpSaveAndRestore) {
    // One row ties a live field to its slot in savedWarp and to the value it must hold once
    // saveWarp has run.
    struct Field {
        float Player::*field;
        int index;
        float calm;
    } fields[] = {
        {&Player::scroll, 0, 0},          {&Player::warpPhaseFrames, 1, 100},
        {&Player::warpBrakeFrames, 2, 0}, {&Player::warpAccelFrames, 3, 0},
        {&Player::starSpeedY, 4, 5},      {&Player::starSpeedZ, 5, 0},
        {&Player::scrollSpeed, 6, 0},     {&Player::warpCruiseFrames, 7, 0},
    };
    Player& a = ::Game::players[1];
    Player& b = ::Game::players[0];
    // The fields get 11 to 18, all different from one another and from the calm values 0, 5 and
    // 100. Two swapped slots or a field left alone would therefore fail.
    for (const Field& f : fields) a.*f.field = 11.0f + float(f.index);
    Specials::saveWarp(a);
    for (const Field& f : fields) {
        EXPECT_EQ(a.savedWarp[f.index], 11.0f + float(f.index)) << f.index;
        EXPECT_EQ(a.*f.field, f.calm) << f.index;
    }
    // The values come from the first player's savedWarp and go into the second player's live
    // fields. The first player's own fields must stay calm, which the last check of the loop
    // confirms.
    Specials::restoreWarp(a, b);
    for (const Field& f : fields) {
        EXPECT_EQ(b.*f.field, 11.0f + float(f.index)) << f.index;
        EXPECT_EQ(a.*f.field, f.calm) << f.index;
    }
}

// Side ships leave with the stage unless the player holds the alien lock;
// an index out of range is clamped to the table.
TEST_F(FrameTest, SideShipsReleasedOnlyWithoutTheLock) {
    // A row with one side at -1 expects that side's flag to prevent any release, not the index to
    // be clamped to 0. In the fourth row both ships exist, so 400 becomes 149, the last slot, and
    // -8 becomes 0.
    struct Case {
        bool lock;
        int mode;
        int slot;
        int leftIndex, rightIndex;  // -1: no ship on that side
        int table;                  // the table the ships fly in
        int clearedLeft, clearedRight;
    } cases[] = {
        {false, ::Game::Mode::Single, 0, 7, 9, 0, 7, 9},
        {true, ::Game::Mode::Single, 0, 7, 9, 0, -1, -1},
        {false, ::Game::Mode::Single, 1, -1, 20, 1, -1, 20},
        {false, ::Game::Mode::Single, 0, 400, -8, 0, 149, 0},
        {false, ::Game::Mode::Together, 1, 3, -1, 0, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftIndex);
        // Every enemy in every table starts active and settled, so a release in the wrong slot or
        // the wrong table shows up as well as a missing one.
        for (auto& table : Enemies::enemies)
            for (Enemy& e : table) e.active = e.sideSettled = 1;
        ::Game::mode = c.mode;
        Player& p = ::Game::players[c.slot];
        p.alienLock = c.lock;
        p.sideShipLeft = c.leftIndex != -1;
        p.sideShipLeftIndex = c.leftIndex;
        p.sideShipRight = c.rightIndex != -1;
        p.sideShipRightIndex = c.rightIndex;
        // The second argument picks the enemy table. Two players together share table 0, so player
        // slot 1 releases from table 0 there, while in the single mode slot 1 uses table 1.
        Specials::releaseSideShips(c.slot, c.mode == ::Game::Mode::Together ? 0 : c.slot);
        int freed = 0;
        for (int t = 0; t < Enemies::kTables; ++t)
            for (int i = 0; i < Enemies::kPerTable; ++i) {
                const Enemy& e = Enemies::enemies[t][i];
                // Both marks must drop for a released ship and for no other enemy. With the lock
                // held the row has -1 twice, which matches no slot, so nothing may change.
                const bool want = t == c.table && (i == c.clearedLeft || i == c.clearedRight);
                EXPECT_EQ(e.active == 0, want) << t << " " << i;
                EXPECT_EQ(e.sideSettled == 0, want) << t << " " << i;
                freed += e.active == 0;
            }
        EXPECT_EQ(freed, (c.clearedLeft != -1) + (c.clearedRight != -1));
        // The player's own flags follow the release: they fall without the lock and keep their
        // former value with it.
        EXPECT_EQ(p.sideShipLeft, c.lock && c.leftIndex != -1 ? 1 : 0);
        EXPECT_EQ(p.sideShipRight, c.lock && c.rightIndex != -1 ? 1 : 0);
    }
}

// The next wave is timed for 3000 ms from now when the wave was not yet cleared and no time was
// set. A time already set, such as 555, stays, and a wave already cleared gets no new time even if
// the field is 0.
TEST_F(FrameTest, FinishWaveCountsTheWaveDone) {
    struct Case {
        int cleared, nextAt;
        // Here -1 means that nextAt must be kept as given, and 0 that it must stay 0.
        int wantNextAt;  // relative to now when positive and set here
    } cases[] = {{0, 0, 3000}, {0, 555, -1}, {1, 0, 0}, {1, 777, -1}};
    for (const Case& c : cases) {
        Player p{};
        p.waveCleared = c.cleared;
        p.nextWaveAt = c.nextAt;
        // Of 40 enemies 10 were killed and 6 had gone. Finishing counts the whole wave as killed,
        // so the pair becomes 40 and 0 in every row.
        p.waveTotal = 40;
        p.waveKilled = 10;
        p.waveGone = 6;
        Specials::finishWave(p);
        EXPECT_EQ(p.waveCleared, 1);
        EXPECT_EQ(p.nextWaveAt, c.wantNextAt == -1  ? c.nextAt
                                : c.wantNextAt == 0 ? 0
                                                    : ::Game::now + c.wantNextAt);
        EXPECT_EQ(p.waveKilled, 40);
        EXPECT_EQ(p.waveGone, 0);
    }
}

TEST_F(FrameTest, ClearFieldForgetsShotsInFlight) {
    // Both the current player and the others get a count, since clearField has to reset each
    // record and not just the one in play.
    for (Player& p : ::Game::players) p.shotsInFlight = 3;
    Specials::clearField();
    for (const Player& p : ::Game::players) EXPECT_EQ(p.shotsInFlight, 0);
}

TEST_F(FrameTest, ClearFieldEmptiesThePlayFieldButKeepsSideShipsAndRings) {
    Shots::shots[4].active = 1;
    Pickups::pickups[7].active = 1;
    Bullets::bullets[9].active = 1;
    Effects::explosions[2].active = 1;
    Effects::rings[1].active = 1;
    // Slots 3 and 5 differ only in their state, so it is the state that decides which enemy
    // survives clearField.
    Enemy* table = Enemies::enemies[0];
    table[3].active = 1;
    table[3].state = Enemies::State::Formation;
    table[5].active = 1;
    table[5].state = Enemies::State::SideShip;
    Specials::clearField();
    EXPECT_FALSE(Shots::shots[4].active);
    EXPECT_FALSE(Pickups::pickups[7].active);
    EXPECT_FALSE(Bullets::bullets[9].active);
    EXPECT_FALSE(Effects::explosions[2].active);
    EXPECT_TRUE(Effects::rings[1].active) << "shock rings outlast a bonus stage";
    EXPECT_FALSE(table[3].active);
    EXPECT_TRUE(table[5].active) << "a side ship flies on";
    // The ring and the side ship outlive clearField, so they are removed by hand to keep the
    // global pools from carrying them into a later test.
    Effects::rings[1].active = 0;
    table[5] = Enemy{};
}

// At most one spawn per 8 ms, each a pair at y 200 and 400 drifting apart
// (the ending bands add a pair at 199 and 401); none with flares off.
TEST_F(FrameTest, FlarePairRate) {
    // The kill pointer names the flag that each flare must watch. It is null in the row with
    // flares off, where no flare exists to be compared.
    struct Case {
        int band;
        Graphic* picture;
        bool flares;
        int perSpawn;
        int* kill;
    } cases[] = {
        {Specials::Band::MemoryIntro, &line, true, 2, &Specials::introFlareKill},
        {Specials::Band::MemoryEnding, &line, true, 4, &Specials::endFlareKill},
        {Specials::Band::StormIntro, &laser, true, 2, &Specials::introFlareKill},
        {Specials::Band::StormFinished, &laser, true, 4, &Specials::introFlareKill},
        {Specials::Band::GemDropIntro, &laser, true, 2, &Specials::introFlareKill},
        {Specials::Band::MemoryIntro, &line, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        ClearFlares();
        Settings::setInt(Settings::flareEffects, c.flares ? 1 : 0);
        // A spawn time of 0 lets the first frame of each row spawn at once, whatever the row
        // before left behind. The clock itself runs on from row to row.
        Specials::introFlareAt = 0;
        const int start = ::Game::now;
        // A spawn 8 ms after the last is still too early, so with one draw per millisecond the
        // ninth brings the next. Forty draws give 5 spawns, which makes 10 flares for an intro
        // band and 20 for an ending band.
        for (int ms = 0; ms < 40; ++ms) {  // drawn every millisecond
            ::Game::now = start + ms;
            Specials::drawBand(c.band);
        }
        // Spawns at +0, +9, +18, +27 and +36.
        const std::vector<Flares::Flare> f = live();
        ASSERT_EQ(f.size(), size_t(5 * c.perSpawn));
        for (size_t i = 0; i < f.size(); ++i) {
            const Flares::Flare& one = f[i];
            EXPECT_EQ(one.graphic, c.picture);
            EXPECT_EQ(one.kind, Flares::Kind::Band);
            EXPECT_EQ(one.clearTrigger, c.kill);
            const int y = int(one.y);
            // The sign of the gravity goes by the line: positive at 200 and 401, zero or negative
            // at 400 and 199. The two flares of a close pair such as 199 and 200 thus differ.
            const bool drifts = y == 200 || y == 401;
            EXPECT_TRUE(y == 200 || y == 400 || y == 199 || y == 401) << y;
            EXPECT_EQ(one.gravity > 0, drifts) << y;
        }
    }
}

// A band flare ends with the whole pool once its kill flag is raised.
TEST_F(FrameTest, KillFlagEmptiesThePool) {
    Settings::setInt(Settings::flareEffects, 1);
    Specials::drawBand(Specials::Band::MemoryIntro);
    ASSERT_EQ(live().size(), 2u);
    // With the flag down an update leaves both flares alive, so the emptying below is due to the
    // flag.
    UpdateFlares();
    EXPECT_EQ(live().size(), 2u);
    Specials::introFlareKill = 1;
    // This update empties the pool and also lowers the flag again, so a band drawn later is not
    // ended by an old request.
    UpdateFlares();
    EXPECT_TRUE(live().empty());
    EXPECT_EQ(Specials::introFlareKill, 0);
}

}  // namespace
