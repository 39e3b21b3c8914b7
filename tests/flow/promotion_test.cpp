// The promotion ceremony: what is said and shown for each rank, when fire
// may close it (also across a pause), and what follows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "flow/bonus_stage.h"
#include "flow/flow_fixture.h"
#include "flow/promotion.h"
#include "flow/shop.h"
#include "platform/input_script.h"
#include "play/flares.h"
#include "support/test_support.h"

namespace {

using Said = std::vector<std::pair<std::string, int>>;

Said gSaid;
// Stands in for the voice, so the announcement can be compared as a list of names and gaps in the
// order spoken.
void listen(const char* name, int gapMs) { gSaid.emplace_back(name, gapMs); }

// The ceremony runs on a clock that ceremonyFrame() moves, and keys come from a script in an
// environment variable. A test calls begin(), steps frames, changes the keys between them and then
// reads the phase, the voice list or the queued draws.
struct PromotionTest : FlowFixture::Game {
    Graphic ranks, bird, sword, ray, glow, laser, planets;
    // Members are destroyed in reverse order, so the watch goes before the pictures that queued
    // draws point at.
    TestSupport::QueuedDraws ownWatch;  // after the pictures above

    void SetUp() override {
        FlowFixture::Game::SetUp();
        Gfx::ranks2 = &ranks;
        Gfx::bird = &bird;
        Gfx::sverd = &sword;
        Gfx::flare[16] = &ray;
        Gfx::flareplanet = &glow;
        Gfx::flareLaser = &laser;
        Gfx::planeter = &planets;
        gSaid.clear();
        Promotion::speak = listen;
        ClearFlares();
        releaseKeys();
    }
    void TearDown() override {
        releaseKeys();
        // Ends a ceremony that a test left open, so that it does not reach into the next test.
        Promotion::endAtTitle();
        ::Game::inputBlocked = false;
        ::Game::inputBlockedUntil = 0;
        Shop::player = 0;
        Gfx::ranks2 = Gfx::bird = Gfx::sverd = Gfx::flare[16] = nullptr;
        Gfx::flareplanet = Gfx::flareLaser = Gfx::planeter = nullptr;
        ClearFlares();
        FlowFixture::Game::TearDown();
    }

    // Keys held through the input script (the frame counter stays at 0).
    void holdKeys(const char* script) {
        // Without this, the new guard would be built first and the old one destroyed after it,
        // putting the earlier value back over the new script.
        keys.reset();  // the old guard puts the variable back first
        keys = std::make_unique<TestSupport::EnvGuard>("KORVANTH_KEYS", script);
        // Has to follow the guard, since the script is taken from the variable at this call.
        InputScript::reloadFromEnvironment();
    }
    void releaseKeys() { holdKeys(""); }

    void begin(int rank) {
        ::Game::players[0].rank = rank;
        Promotion::start(0);
    }
    void ceremonyFrame(int ms = 16) {
        ::Game::now += ms;
        Promotion::frame();
    }
    std::vector<Layers::Queued> drawn() {
        // Emptied before and after, so the result holds only what this one screen() call queued
        // and nothing stays for the next reader.
        TestSupport::QueuedDraws::clear();
        Promotion::screen();
        std::vector<Layers::Queued> out = TestSupport::QueuedDraws::all();
        TestSupport::QueuedDraws::clear();
        return out;
    }
    static std::vector<Layers::Queued> of(const std::vector<Layers::Queued>& all, Graphic* g) {
        std::vector<Layers::Queued> out;
        for (const Layers::Queued& q : all)
            if (q.g == g) out.push_back(q);
        return out;
    }

    // Null until SetUp first calls releaseKeys(). It owns the variable's current value, and
    // destroying it puts the earlier one back.
    std::unique_ptr<TestSupport::EnvGuard> keys;
};

TEST_F(PromotionTest, AnnouncementByRank) {
    // From rank 5 to 13 the stars run in threes: (rank - 5) % 3 + 1 of them, so 7 has three Bronze
    // and 13 has 8 % 3 + 1 = 3 gold. Ranks 0 and 33, on either side of the named ones, get the
    // congratulations alone.
    const struct {
        int rank;
        Said said;  // after "congratulations" (100)
    } kCases[] = {
        {1, {{"lieutenant", 50}, {"rank", 50}}},
        {4, {{"admiral", 50}, {"rank", 50}}},
        {5, {{"admiral", 100}, {"rank", 50}, {"one", 5}, {"Bronze", 5}, {"star", 0}}},
        {7, {{"admiral", 100}, {"rank", 50}, {"three", 5}, {"Bronze", 5}, {"stars", 0}}},
        {8, {{"admiral", 100}, {"rank", 50}, {"one", 5}, {"Silver", 5}, {"star", 0}}},
        {11, {{"admiral", 100}, {"rank", 50}, {"one", 5}, {"gold", 5}, {"star", 0}}},
        {13, {{"admiral", 100}, {"rank", 50}, {"three", 5}, {"gold", 5}, {"stars", 0}}},
        {14, {{"korvanth", 20}, {"knight", 50}, {"rank", 50}}},
        {17, {{"korvanth", 20}, {"grandmaster", 50}, {"rank", 50}}},
        {18,
         {{"korvanth", 20},
          {"grandmaster", 20},
          {"rank", 50},
          {"one", 5},
          {"gold", 5},
          {"star", 0}}},
        {20,
         {{"korvanth", 20},
          {"grandmaster", 20},
          {"rank", 50},
          {"three", 5},
          {"gold", 5},
          {"stars", 0}}},
        {21, {{"korvanth", 40}, {"champion", 50}, {"rank", 50}}},
        {22, {{"korvanth", 40}, {"god", 50}, {"rank", 50}}},
        {23, {{"korvanth", 40}, {"god", 300}, {"pluto", 40}, {"rank", 50}}},
        {31, {{"korvanth", 40}, {"god", 300}, {"mercury", 40}, {"rank", 50}}},
        {32, {{"ultimaterank", 150}, {"korvanth", 100}, {"god", 100}, {"sol", 40}, {"rank", 50}}},
        {0, {}},
        {33, {}},
    };
    for (const auto& c : kCases) {
        // SetUp runs once for the whole table, so the list is emptied here for each rank.
        gSaid.clear();
        begin(c.rank);
        Said expected = {{"congratulations", 100}};
        expected.insert(expected.end(), c.said.begin(), c.said.end());
        EXPECT_EQ(gSaid, expected) << "rank " << c.rank;
        EXPECT_EQ(::Game::phase, ::Game::Phase::Promotion);
    }
}

TEST_F(PromotionTest, DecorationByRank) {
    // What the screen lays under the text: the insignia and band flares
    // below 21, sword or bird with tinted rays at 21 and 22, the glow of
    // planet row 32 - rank above.
    const struct {
        // The planet row counts down as the rank rises: 23 takes row 9, 29 takes row 3 and 32
        // takes row 0.
        int rank;
        Graphic* emblem;  // null: none
        int rays;         // flare 16 sprites
        uint8_t rayG, rayB;
        int glowSize;  // 0: no planet glow
        uint8_t glowR, glowG, glowB;
    } kCases[] = {
        {1, nullptr, 0, 0, 0, 0, 0, 0, 0},          {20, nullptr, 0, 0, 0, 0, 0, 0, 0},
        {21, &sword, 3, 255, 255, 0, 0, 0, 0},      {22, &bird, 3, 0, 220, 0, 0, 0, 0},
        {23, nullptr, 0, 0, 0, 260, 130, 130, 130}, {29, nullptr, 0, 0, 0, 320, 50, 160, 210},
        {32, nullptr, 0, 0, 0, 470, 255, 100, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // Bands of the previous rank would otherwise be counted again below.
        ClearFlares();
        Specials::introFlareAt = 0;
        begin(c.rank);
        ceremonyFrame();
        std::vector<Layers::Queued> all = drawn();
        const bool band = c.rank < 21;
        EXPECT_EQ(of(all, &ranks).size(), band ? 1u : 0u);
        EXPECT_EQ(Promotion::congratulations, !band);
        EXPECT_EQ(Promotion::planet, c.glowSize > 0);
        int bands = 0;
        for (const Flares::Flare& f : Flares::flares)
            bands += f.active && f.kind == Flares::Kind::Band;
        EXPECT_EQ(bands, band ? 4 : 0);
        if (c.emblem) {
            // Asserted, not expected, because the next line indexes the first element.
            ASSERT_EQ(of(all, c.emblem).size(), 1u);
            EXPECT_EQ(of(all, c.emblem)[0].x1, 150);
        }
        std::vector<Layers::Queued> rays = of(all, &ray);
        ASSERT_EQ(int(rays.size()), c.rays);
        for (const Layers::Queued& q : rays) {
            EXPECT_EQ(q.r, 255);
            EXPECT_EQ(q.gr, c.rayG);
            EXPECT_EQ(q.b, c.rayB);
        }
        std::vector<Layers::Queued> glows = of(all, &glow);
        // The glow is laid down three times with the same size and colour.
        ASSERT_EQ(glows.size(), c.glowSize ? 3u : 0u);
        for (const Layers::Queued& q : glows) {
            EXPECT_EQ(q.x2 - q.x1, c.glowSize);
            // Edges adding up to 800 and 480 put the centre at 400, 240. For size 260 the sides
            // are at 270 and 530.
            EXPECT_EQ(q.x1 + q.x2, 800);
            EXPECT_EQ(q.y1 + q.y2, 480);
            EXPECT_EQ(q.r, c.glowR);
            EXPECT_EQ(q.gr, c.glowG);
            EXPECT_EQ(q.b, c.glowB);
        }
        // Closes this ceremony before the next row begins its own.
        Promotion::endAtTitle();
    }
}

TEST_F(PromotionTest, BandsAreLinesWithFlareEffectsOff) {
    Settings::setInt(Settings::flareEffects, 0);
    begin(3);
    ceremonyFrame();
    drawn();
    // Both the frame and the drawing have run by now, so a flare lit by either would be found.
    for (const Flares::Flare& f : Flares::flares) EXPECT_FALSE(f.active);
}

// Fire held from before the start is no answer, neither before the prompt
// shows nor after; let go and pressed again it closes the ceremony.
TEST_F(PromotionTest, FireHeldFromBeforeTheStartClosesOnlyPressedAgain) {
    // The range 0-0 covers the frozen frame 0, so the key stays down until the script is replaced.
    holdKeys("0-0:9");    // player one's fire, held from before the start
    ::Game::now += 1000;  // no wait has read the skip input lately
    begin(3);
    const int started = ::Game::now;
    // 249 frames of 16 ms end exactly at 3984, still without a prompt. The next frame lands on
    // 4000, where the loop below already expects it.
    while (::Game::now - started < 3984) {
        ceremonyFrame();
        ASSERT_EQ(::Game::phase, ::Game::Phase::Promotion) << ::Game::now - started;
        ASSERT_EQ(::Game::fireShown, 0);
    }
    while (::Game::now - started < 6000) {
        ceremonyFrame();
        ASSERT_EQ(::Game::phase, ::Game::Phase::Promotion) << ::Game::now - started;
        ASSERT_EQ(::Game::fireShown, 1);
    }
    // One frame has to see fire released; only then does the same key count as a new press.
    releaseKeys();
    ceremonyFrame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::Promotion);
    holdKeys("0-0:9");
    ceremonyFrame();
    EXPECT_NE(::Game::phase, ::Game::Phase::Promotion);
    EXPECT_FALSE(Promotion::shown());
}

TEST_F(PromotionTest, SkipInputClosesAtOnce) {
    begin(3);
    // This frame sees Space up, so the next one takes it as fresh. The ceremony closes 32 ms in,
    // long before the prompt at 4000.
    ceremonyFrame();
    holdKeys("0-0:4");  // a fresh Space press
    ceremonyFrame();
    EXPECT_FALSE(Promotion::shown());
    EXPECT_NE(::Game::phase, ::Game::Phase::Promotion);
}

TEST_F(PromotionTest, WithoutInputTheCeremonyLastsTwentyMinutes) {
    begin(3);
    ceremonyFrame(1000);
    // 1000 + (limit - 1001) leaves the clock one millisecond short of the limit, and the last
    // frame adds it.
    ceremonyFrame(Promotion::kLimitMs - 1001);
    EXPECT_TRUE(Promotion::shown());
    ceremonyFrame(1);
    EXPECT_FALSE(Promotion::shown());
}

TEST_F(PromotionTest, PauseKeepsThePromptsRemainingTime) {
    begin(3);
    // 62 * 16 + 8 = 1000 ms, which leaves 3000 of the prompt's 4000.
    for (int i = 0; i < 62; ++i) ceremonyFrame();  // 992 ms
    ceremonyFrame(8);                              // 1000 ms in
    // Ten seconds of paused frames, each shifting the deadlines by its length.
    for (int i = 0; i < 625; ++i) {
        ::Game::now += 16;
        // No ceremony frame runs during the pause; only the deadlines move along with the clock.
        // Without the shift, 11000 ms would have passed and the prompt would show at once after
        // the resume.
        Promotion::shiftTimers(16);
    }
    const int resumed = ::Game::now;
    // 187 frames reach 2992, and the 8 ms after the loop complete the remaining 3000.
    while (::Game::now - resumed < 2992) {
        ceremonyFrame();
        ASSERT_EQ(::Game::fireShown, 0) << ::Game::now - resumed;
    }
    ceremonyFrame(8);  // 3000 ms after the resume
    EXPECT_EQ(::Game::fireShown, 1);
}

TEST_F(PromotionTest, ShiftTooFarAheadRestartsBothDeadlines) {
    begin(3);
    ceremonyFrame(2000);
    // The clock stands still here, so 2000 ms left plus 5000 would be more than the full wait of
    // 4000. Both deadlines are set afresh from now instead.
    Promotion::shiftTimers(5000);  // would leave 7000 ms to the prompt
    ceremonyFrame(3999);
    EXPECT_EQ(::Game::fireShown, 0);
    ceremonyFrame(1);
    EXPECT_EQ(::Game::fireShown, 1);
    // 3999 + 1 + (limit - 4001) is limit - 1 since the restart, so the ceremony is still open.
    // With the old deadline it would have closed by now.
    ceremonyFrame(Promotion::kLimitMs - 4001);
    EXPECT_TRUE(Promotion::shown());
}

TEST_F(PromotionTest, CloseHandsOverToPlayerTwosShopOrTheNextLevel) {
    // The shop opens for player two only with both players in the game, at least 50 money and a
    // life left. The second and third rows each miss one condition by one.
    const struct {
        int mode;
        int money;
        int lives;
        bool shopForTwo;
    } kCases[] = {
        {::Game::Mode::Together, 50, 1, true},
        {::Game::Mode::Together, 49, 1, false},
        {::Game::Mode::Together, 50, 0, false},
        {::Game::Mode::Single, 500, 3, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " money " + std::to_string(c.money) +
                     " lives " + std::to_string(c.lives));
        ::Game::mode = c.mode;
        ::Game::current = 0;
        ::Game::phase = ::Game::Phase::Playing;
        Level::advanced =
            true;  // the step to the next level was taken: the wave fields stay to be seen
        ::Game::inputBlocked = false;
        // Put back for each row, since a row that opens the shop leaves 1 here.
        Shop::player = 0;
        Player& one = ::Game::players[0];
        // An unfinished wave: 3 of 12 killed, 2 gone and 4 shots in flight. Closing has to turn it
        // into a finished one, with 12 killed and the other two counts at 0.
        one.waveCleared = 0;
        one.nextWaveAt = 0;
        one.waveTotal = 12;
        one.waveKilled = 3;
        one.waveGone = 2;
        one.shotsInFlight = 4;
        ::Game::players[1].money = c.money;
        ::Game::players[1].lives = c.lives;
        begin(3);
        ceremonyFrame();  // the skip input is seen released first
        holdKeys("0-0:4");
        ceremonyFrame();
        // Released before the checks, so that the first frame of the next row sees the key up.
        releaseKeys();
        EXPECT_FALSE(Promotion::shown());
        EXPECT_EQ(Shop::player, c.shopForTwo ? 1 : 0);
        if (!c.shopForTwo) {
            EXPECT_TRUE(::Game::inputBlocked);
            // Counted from the closing frame, whose time is still the current one.
            EXPECT_EQ(::Game::inputBlockedUntil, ::Game::now + 500);
            EXPECT_EQ(one.waveCleared, 1);
            EXPECT_EQ(one.waveKilled, 12);
            EXPECT_EQ(one.waveGone, 0);
            EXPECT_EQ(one.shotsInFlight, 0);
        }
    }
    // Without that step taken, the next level's get ready follows.
    ::Game::mode = ::Game::Mode::Single;
    Level::advanced = false;
    // Read before the ceremony, because closing it raises the level.
    const int level = ::Game::players[0].level;
    begin(3);
    ceremonyFrame();
    holdKeys("0-0:4");
    ceremonyFrame();
    EXPECT_EQ(::Game::phase, ::Game::Phase::GetReady);
    EXPECT_EQ(::Game::players[0].level, level + 1);
}

}  // namespace
