// The game screen through the layers' queue watch: what it draws, in which
// order, the texts with their end times, the bonus results and the borders.
#include "flow_fixture.h"

#include "play/enemies.h"

namespace {

using FlowFixture::Line;
using Layers::Queued;

// Deriving from a class called Game puts that name in scope inside the tests, where it hides the
// namespace. Hence the leading colons in ::Game::phase and the like.
struct GameScreen : FlowFixture::Game {};

// Uses find and not the index operator, so asking about a line that was not drawn adds no empty
// entry to the map. The key is an exact float position.
bool has(const std::map<float, Line>& lines, float y, const std::string& text) {
    auto it = lines.find(y);
    return it != lines.end() && it->second.text == text;
}

TEST_F(GameScreen, TextsShowUntilTheirEndTimeAndThenClear) {
    struct Case {
        const char* name;
        bool paused;
        int after;  // ms after the texts were set
        // messageShown and messageCleared are separate because a paused message that is past its
        // time is neither on screen nor cleared.
        bool messageShown;
        bool messageCleared;
        bool readyShown;
    };
    const Case cases[] = {
        {"running", false, 500, true, false, true},
        {"expired", false, 2500, false, true, false},
        // While paused the message is neither drawn nor expired; the
        // get-ready texts are both.
        {"paused", true, 500, false, false, true},
        {"paused expired", true, 2500, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::Game::phase = c.paused ? ::Game::Phase::Paused : ::Game::Phase::Playing;
        // The message ends 1000 ms after this moment and the get-ready texts after 2000 ms. A
        // frame at 500 lies inside both windows and one at 2500 outside both.
        uint32_t at = (uint32_t)::Game::now;
        Hud::showMessage("TEN ROCKETS", 3, at + 1000);
        Gameplay::setGetReadyTexts("G E T   R E A D Y", "LEVEL 5", "THE FIRST WAVE");
        ::Game::getReadyUntil = at + 2000;
        ::Game::now = (int)(at + c.after);
        std::map<float, Line> text = mediumLines(drawFrame());
        // Expected texts have no spaces, so a spaced-out G E T reads the same as GET.
        EXPECT_EQ(has(text, 400, "TENROCKETS"), c.messageShown);
        if (c.messageShown) {
            EXPECT_EQ(text[400].colour, 3);
        }
        EXPECT_EQ(::Game::messageUntil == 0, c.messageCleared);
        EXPECT_EQ(has(text, 250, "GETREADY"), c.readyShown);
        EXPECT_EQ(has(text, 275, "LEVEL5"), c.readyShown);
        EXPECT_EQ(has(text, 300, "THEFIRSTWAVE"), c.readyShown);
        if (c.readyShown) {
            EXPECT_EQ(text[250].colour, 2);
            EXPECT_EQ(text[275].colour, 5);
            EXPECT_EQ(text[300].colour, 0);
        }
        // These texts expire in a pause too, so their end time is 0 in exactly the cases where
        // they are not shown.
        EXPECT_EQ(::Game::getReadyUntil == 0, !c.readyShown);
    }
}

TEST_F(GameScreen, MessageTextAndColourSetAlone) {
    Hud::showMessage("ARMOUR", 1, (uint32_t)::Game::now + 1000);
    // Only the text changes here and only the colour on the next line. The end time from
    // showMessage stays, otherwise the message would not be drawn.
    Hud::setMessageText("GEM DROP");
    Hud::setMessageColour(4);
    std::map<float, Line> text = mediumLines(drawFrame());
    EXPECT_TRUE(has(text, 400, "GEMDROP"));
    EXPECT_EQ(text[400].colour, 4);
}

TEST_F(GameScreen, ColourEightChangesEveryFrame) {
    // The end lies far ahead, so the message is present in all 40 frames and the lookup by
    // position finds it.
    Hud::showMessage("HURRY UP", 8, (uint32_t)::Game::now + 100000);
    std::map<int, int> seen;
    for (int i = 0; i < 40; ++i) ++seen[mediumLines(drawFrame())[400].colour];
    // The colours run from 0 to 6. Asking for four different ones in 40 frames leaves room for
    // repeats.
    EXPECT_GE(seen.size(), 4u);
    for (auto& [colour, count] : seen) {
        EXPECT_GE(colour, 0);
        EXPECT_LE(colour, 6);
    }
}

TEST_F(GameScreen, HotkeyNoticeTopCentreInTwoPlayerModesElseTopLeft) {
    struct Case {
        int mode;
        bool centred;
    };
    const Case cases[] = {{::Game::Mode::Single, false},
                          {::Game::Mode::Turns, true},
                          {::Game::Mode::Together, true},
                          {::Game::Mode::TimeTrial, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ::Game::mode = c.mode;
        Gameplay::showHotkeyText("VOICE ON");
        EXPECT_EQ(::Game::hotkeyUntil, (uint32_t)::Game::now + 2000);
        std::map<float, Line> text = smallLines(drawFrame());
        float y = c.centred ? 15 : 1;
        ASSERT_TRUE(has(text, y, "VOICEON"));
        EXPECT_EQ(text[y].colour, 4);
        if (c.centred)
            EXPECT_EQ(text[y].x, 400 - 8 * 8 / 2);
        else
            EXPECT_EQ(text[y].x, 67);
    }
}

TEST_F(GameScreen, BlinkingWarningTogglesEvery70Ms) {
    uint32_t at = (uint32_t)::Game::now;
    Gameplay::showBlinkText("W A R P   M A L F U N C T I O N", at + 2000);
    // No toggle in the first 100 ms; then one per 70 ms.
    int first = mediumLines(drawFrame())[300].colour;
    ::Game::now = (int)(at + 99);
    EXPECT_EQ(mediumLines(drawFrame())[300].colour, first);
    ::Game::now = (int)(at + 101);
    // The next toggle counts from this frame at 101 ms, so it is due at 171: at 160 the colour
    // still holds, and at 172 it is back to the first.
    int second = mediumLines(drawFrame())[300].colour;
    EXPECT_NE(second, first);
    ::Game::now = (int)(at + 160);
    EXPECT_EQ(mediumLines(drawFrame())[300].colour, second);
    ::Game::now = (int)(at + 172);
    EXPECT_EQ(mediumLines(drawFrame())[300].colour, first);
    EXPECT_TRUE(first == 0 || first == 2);
    EXPECT_TRUE(second == 0 || second == 2);
    ::Game::now = (int)(at + 2001);
    // Asks with count, as the index operator would create the very line that must be missing.
    EXPECT_EQ(mediumLines(drawFrame()).count(300), 0u);
    EXPECT_EQ(::Game::blinkUntil, 0u);
}

// Texts, then the boss bar, the borders, the pause overlay and the HUD last.
TEST_F(GameScreen, DrawingOrderOfAPausedBossFrame) {
    // Static, so that the lambda below can use it without a capture.
    static Graphic* hudMark = &hud;
    // Stands in for the whole HUD with a single sprite, which makes its place in the queue easy to
    // find.
    Hud::draw = [] { QueueSprite(hudMark, 0, 0, 1, 1, 255, 255, 255, 255, 0); };
    Level::current.type = Level::Boss;
    // The bar reads its boss from this slot of the first enemy table, so index and slot have to
    // agree.
    Enemies::bossIndex = 3;
    Enemy& boss = Enemies::enemies[0][3];
    boss.active = 1;
    boss.hitPoints = 50;
    boss.maxHitPoints = 100;
    Gameplay::setGetReadyTexts("G E T   R E A D Y", "", "");
    ::Game::getReadyUntil = (uint32_t)::Game::now + 1000;
    Gameplay::resetPauseOverlay();
    ::Game::phase = ::Game::Phase::Paused;
    std::vector<Queued> draws = drawFrame();

    auto firstOf = [&](Graphic* g) {
        // Gives -1 for a sheet that was not drawn.
        for (size_t i = 0; i < draws.size(); ++i)
            if (draws[i].g == g) return (int)i;
        return -1;
    };
    auto lastOf = [&](Graphic* g) {
        // The test comes before the decrement, so the unsigned index stops at 0 and does not wrap
        // round.
        for (size_t i = draws.size(); i-- > 0;)
            if (draws[i].g == g) return (int)i;
        return -1;
    };
    // Needed before the comparisons: the -1 of a missing sheet would pass as the smaller side of a
    // less-than check.
    ASSERT_GE(firstOf(&medium), 0);
    ASSERT_GE(firstOf(&div), 0);
    // The last sprite of one group against the first of the next proves that the groups do not
    // interleave, which comparing first sprites alone would not.
    EXPECT_LT(lastOf(&medium), firstOf(&div));
    EXPECT_LT(lastOf(&div), firstOf(&small));  // "BOSS" after the bar
    EXPECT_LT(lastOf(&small), firstOf(&border));
    EXPECT_LT(lastOf(&border), firstOf(&pause));
    EXPECT_LT(lastOf(&pause), firstOf(&hud));
    EXPECT_EQ(lastOf(&hud), (int)draws.size() - 1);
    int pauseCopies = 0;
    for (const Queued& q : draws)
        if (q.g == &pause) {
            ++pauseCopies;
            EXPECT_EQ(q.layer, Layers::LayerId::RotatedLow);
            EXPECT_EQ(q.x1, 225);
            EXPECT_EQ(q.y2, 330);
        }
    EXPECT_EQ(pauseCopies, 10);
    for (const Queued& q : draws)
        if (q.g == &border) {
            EXPECT_EQ(q.layer, Layers::LayerId::BlitTop);
        }
}

TEST_F(GameScreen, BossBarShowsTheHitPointsLeftInThreeColours) {
    struct Case {
        float hitPoints, maxHitPoints;
        // The full bar has 40 pieces, scaled by the share of hit points left: 25 of 100 gives 10.
        // With a maximum of 0 taken as 1, 0.6 gives 24.
        int pieces;
        // The column of the sheet the pieces come from, which sets their colour. It changes with
        // the share left: 80 for a full bar, 64 at a half, 48 at a quarter.
        float sourceX;
    };
    const Case cases[] = {
        {100, 100, 40, 80}, {50, 100, 20, 64}, {25, 100, 10, 48}, {0.6f, 0, 24, 64},  // 0 becomes 1
    };
    Level::current.type = Level::Boss;
    Enemies::bossIndex = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitPoints);
        Enemy& boss = Enemies::enemies[0][0];
        boss.hitPoints = c.hitPoints;
        boss.maxHitPoints = c.maxHitPoints;
        int frames = 0, bars = 0;
        float sx = -1;
        // Frame and filling come from the same sheet, so they are told apart by source row and
        // screen height. A piece is also recognised by its width of 2 pixels.
        for (const Queued& q : drawFrame())
            if (q.g == &div && q.sy1 == 57 && q.y1 == 30)
                ++frames;
            else if (q.g == &div && q.sy1 == 48 && q.sx2 - q.sx1 == 2 && q.y1 == 32) {
                ++bars;
                sx = q.sx1;
                // Pieces lie side by side without a gap: the first at 122, the fortieth at 200.
                EXPECT_EQ(q.x1, 122 + 2 * (bars - 1));
            }
        // The frame keeps its 15 sprites however short the bar is.
        EXPECT_EQ(frames, 15);
        EXPECT_EQ(bars, c.pieces);
        EXPECT_EQ(sx, c.sourceX);
    }
    Level::current.type = Level::Formation;
    int drawn = 0;
    for (const Queued& q : drawFrame()) drawn += q.g == &div;
    EXPECT_EQ(drawn, 0);
}

struct Strip {
    float y, sourceY, rows;
};

// A left x of 0 picks the left border out; the right one starts at 736. The strips stay in drawing
// order, which is top to bottom in the checks below.
std::vector<Strip> leftStrips(const std::vector<Queued>& draws, const Graphic* border) {
    std::vector<Strip> out;
    for (const Queued& q : draws)
        if (q.g == border && q.x1 == 0) out.push_back({q.y1, q.sy1, q.sy2 - q.sy1});
    return out;
}

TEST_F(GameScreen, ScrollingBordersMoveAnEighthOfTheStarSpeed) {
    Player& p = ::Game::players[0];
    Gameplay::setBorderScroll(0.0f);
    p.starSpeedY = 80.0f;  // 10 rows a frame
    std::vector<Queued> draws = drawFrame();
    std::vector<Strip> strips = leftStrips(draws, &border);
    // The picture is 480 rows high and the screen 600, so at scroll 10 copies start at -470, 10
    // and 490.
    ASSERT_EQ(strips.size(), 3u);
    // At scroll 10: the strip above is clipped at the top, the one below at the bottom.
    EXPECT_EQ(strips[0].y, 0);
    // The top copy loses its first 470 rows, which lie above the screen, and shows the last 10.
    EXPECT_EQ(strips[0].sourceY, 470);
    EXPECT_EQ(strips[0].rows, 10);
    EXPECT_EQ(strips[1].y, 10);
    EXPECT_EQ(strips[1].sourceY, 0);
    EXPECT_EQ(strips[1].rows, 480);
    EXPECT_EQ(strips[2].y, 490);
    EXPECT_EQ(strips[2].sourceY, 0);
    // From 490 to the bottom edge at 600 there is room for 110 rows, so the three strips fill the
    // height: 10 + 480 + 110.
    EXPECT_EQ(strips[2].rows, 110);
    int right = 0;
    for (const Queued& q : draws)
        if (q.g == &border && q.x1 == 736) {
            ++right;
            EXPECT_EQ(q.sx1, 64);
        }
    EXPECT_EQ(right, 3);
    // 47 frames more make 480: the scroll wraps to 0.
    for (int i = 0; i < 47; ++i) drawFrame();
    strips = leftStrips(drawFrame(), &border);
    ASSERT_EQ(strips.size(), 3u);
    // This draw is the 49th frame: after the wrap to 0 it moves 10 rows on, which brings back the
    // first position.
    EXPECT_EQ(strips[1].y, 10);
    // Paused, the border stands still.
    ::Game::phase = ::Game::Phase::Paused;
    EXPECT_EQ(leftStrips(drawFrame(), &border)[1].y, 10);
}

TEST_F(GameScreen, StillBordersAndNone) {
    struct Case {
        int mode;
        int difficulty;
        size_t strips;
    };
    const Case cases[] = {{1, 1, 2}, {2, 0, 2}, {3, 1, 0}, {0, 4, 0}};
    for (const Case& c : cases) {
        // Both numbers in one trace: mode 1 with difficulty 1 shows as 11.
        SCOPED_TRACE(c.mode * 10 + c.difficulty);
        *Settings::byteAt(Settings::borderMode) = (uint8_t)c.mode;
        Settings::setInt(Settings::difficulty, c.difficulty);
        std::vector<Strip> strips = leftStrips(drawFrame(), &border);
        ASSERT_EQ(strips.size(), c.strips);
        if (c.strips == 2) {
            EXPECT_EQ(strips[0].y, 0);
            EXPECT_EQ(strips[0].rows, 480);
            EXPECT_EQ(strips[1].y, 480);
            // Without scrolling two copies are enough: one full picture of 480 rows and the first
            // 120 of the next.
            EXPECT_EQ(strips[1].rows, 120);
        }
    }
}

// Sets up the results of a cleared bonus wave as the level flow starts them.
void startResults(Player& p, int total, int killed) {
    // Starts the count from zero with nothing paid yet. The 4000 ms window at the end is what
    // keeps the results on screen.
    p.bonusLevel = 1;
    p.resultsDone = 1;
    p.resultsShown = 0;
    p.perfectPaid = 0;
    p.waveTotal = total;
    p.bonusKills = killed;
    Game::rewardMessageUntil = (uint32_t)::Game::now + 4000;
}

struct Showing {
    int frames = 0;
    // Overwritten in every frame that shows the line, so after the run it holds the final count.
    std::string lastCount;
    std::string perfectText;
};

// Plays frames of 16 ms until the window closes, which sets its end time to 0. The limit of 2000
// frames keeps a window that does not close from hanging the test, so callers check that frames
// stayed below it.
Showing runResults(GameScreen& t) {
    Showing s;
    while (Game::rewardMessageUntil != 0 && s.frames < 2000) {
        ::Game::now += 16;
        std::map<float, Line> text = t.mediumLines(t.drawFrame());
        ++s.frames;
        for (auto& [y, line] : text) {
            // A search backwards from position 0 can match only at the start of the text.
            if (line.text.rfind("YOUGOT", 0) == 0) s.lastCount = line.text;
            if (line.text.rfind("PERFECT", 0) == 0) s.perfectText = line.text;
        }
    }
    return s;
}

TEST_F(GameScreen, BonusResultsCountTheKillsAndResetTheLadderWhenNotPerfect) {
    Player& p = ::Game::players[0];
    // The ladder stands above its lowest rung here, so that the fall back to 10000, streak 0 and
    // step 0 is visible.
    p.perfectBonus = 25000;
    p.perfectStreak = 3;
    Gameplay::perfectStep = 1;
    Level::perfectStepPending = 1;
    startResults(p, 15, 12);
    Showing s = runResults(*this);
    EXPECT_LT(s.frames, 2000);
    EXPECT_EQ(s.lastCount, "YOUGOT12OF15ALIENS");
    EXPECT_EQ(s.perfectText, "");
    EXPECT_EQ(p.resultsShown, 12);
    // Each alien counted pays 500 points, so 12 make 6000.
    EXPECT_EQ(p.score, 12 * 500);  // no perfect bonus for 12 of 15
    // One alien every fourth frame, and the window closes 4000 ms after the last.
    EXPECT_GE(s.frames, 12 * 4 + 4000 / 16 - 4);
    // 12 aliens at 4 frames each are 48 frames, and 4000 ms at 16 ms are 250, so about 298 are
    // expected, give or take 4.
    EXPECT_LE(s.frames, 12 * 4 + 4000 / 16 + 4);
    EXPECT_EQ(p.perfectBonus, 10000);
    EXPECT_EQ(p.perfectStreak, 0);
    EXPECT_EQ(Gameplay::perfectStep, 0);
    EXPECT_EQ(Level::perfectStepPending, 0);
    EXPECT_EQ(p.bonusLevel, 0);
    EXPECT_EQ(p.resultsDone, 0);
    EXPECT_EQ(::Game::perfectBonusLevels, 0);
}

TEST_F(GameScreen, PerfectWavesClimbTheLadder) {
    Player& p = ::Game::players[0];
    struct Step {
        const char* shown;
        int64_t paid, next;
        int step;
    };
    // The second row builds on the state the first leaves: the bonus of 25000 it pays is the next
    // value of the row above.
    const Step steps[] = {
        {"PERFECTBONUS10.000POINTS", 10000, 25000, 1},
        {"PERFECTBONUS25.000POINTS", 25000, 50000, 2},
    };
    int n = 0;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.shown);
        Level::perfectStepPending = 1;  // as each level set-up leaves it
        startResults(p, 8, 8);
        // The score carries over between the waves, so the gain is measured: 4000 for eight aliens
        // plus the bonus.
        const int64_t before = p.score;
        Showing s = runResults(*this);
        EXPECT_EQ(p.score - before, 8 * 500 + st.paid);
        EXPECT_EQ(s.lastCount, "YOUGOT8OF8ALIENS");
        EXPECT_EQ(s.perfectText, st.shown);
        EXPECT_EQ(p.perfectBonus, st.next);
        EXPECT_EQ(Gameplay::perfectStep, st.step);
        // The counter goes up inside this check, which evaluates it once; the lines below rely on
        // the new value.
        EXPECT_EQ(p.perfectStreak, ++n);
        EXPECT_EQ(p.perfects, (float)n);
        EXPECT_EQ(::Game::perfectBonusLevels, n);
        EXPECT_EQ(p.bonusLevel, 0);
    }
}

TEST_F(GameScreen, LadderStopsAtTheTopRung) {
    Player& p = ::Game::players[0];
    p.perfectBonus = 10000000;
    Gameplay::perfectStep = 9;
    Level::perfectStepPending = 1;
    startResults(p, 5, 5);
    Showing s = runResults(*this);
    EXPECT_EQ(s.perfectText, "PERFECTBONUS10.000.000POINTS");
    EXPECT_EQ(p.score, 5 * 500 + 10000000);
    // On the top rung the bonus is still paid in full, but neither the amount nor the step rises
    // any further.
    EXPECT_EQ(p.perfectBonus, 10000000);
    EXPECT_EQ(Gameplay::perfectStep, 9);
}

TEST_F(GameScreen, TwoShipsCountTheirOwnResults) {
    ::Game::mode = ::Game::Mode::Together;
    Player& one = ::Game::players[0];
    Player& two = ::Game::players[1];
    // Gives the second ship the same starting state as the first, so their results differ only by
    // the kills.
    two = one;
    startResults(one, 10, 7);
    startResults(two, 10, 3);
    std::map<float, Line> last;
    // Seven aliens need about 28 frames, so 60 are plenty. They last 960 ms, which keeps the
    // window open for the texts read from the last frame.
    for (int i = 0; i < 60; ++i) {
        ::Game::now += 16;
        last = mediumLines(drawFrame());
    }
    EXPECT_EQ(one.resultsShown, 7);
    EXPECT_EQ(two.resultsShown, 3);
    EXPECT_EQ(one.score, 7 * 500);
    EXPECT_EQ(two.score, 3 * 500);
    bool sawOne = false, sawTwo = false;
    for (auto& [y, line] : last) {
        if (line.text == "PLAYERONEGOT7OF10ALIENS") sawOne = line.colour == 1;
        if (line.text == "PLAYERTWOGOT3OF10ALIENS") sawTwo = line.colour == 4;
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawTwo);
}

TEST_F(GameScreen, PauseShiftsTheResultsClock) {
    // The perfect bonus comes a second after the last count; a pause in
    // between moves that second along.
    Player& p = ::Game::players[0];
    startResults(p, 2, 2);
    // Two aliens are counted after about 8 frames, and the 192 ms that pass are well short of the
    // second before the bonus.
    for (int i = 0; i < 12; ++i) {
        ::Game::now += 16;
        drawFrame();
    }
    ASSERT_EQ(p.resultsShown, 2);
    Gameplay::shiftResultsClock(5000);
    ::Game::now += 2000;
    ::Game::rewardMessageUntil = (uint32_t)::Game::now + 4000;
    drawFrame();
    // With the shift the bonus is due 6000 ms after the last count. Some 2000 ms have passed,
    // which without the shift would have been enough to pay it.
    EXPECT_EQ(p.perfectPaid, 0);
    ::Game::now += 5000;
    ::Game::rewardMessageUntil = (uint32_t)::Game::now + 4000;
    drawFrame();
    // About 7000 ms after the count the shifted second is over. The window was renewed before each
    // draw so that it does not close first.
    EXPECT_EQ(p.perfectPaid, 1);
}

TEST_F(GameScreen, ALongPauseDuringTheResultsKeepsThePerfectBonus) {
    // Every deadline moves once per pause: the count's second and the
    // window's four seconds move alike, so the bonus still comes.
    Player& p = ::Game::players[0];
    p.score = 0;
    startResults(p, 2, 2);
    for (int i = 0; i < 12; ++i) {
        ::Game::now += 16;
        drawFrame();
    }
    ASSERT_EQ(p.resultsShown, 2);
    EXPECT_EQ(p.score, 2 * 500);
    Gameplay::Pause();
    // Longer than the window of 4 s on purpose: if the pause did not move the window along, it
    // would be over at the resume and the bonus would be lost.
    for (int i = 0; i < 400; ++i) {  // 6.4 s paused
        ::Game::now += 16;
        // Does the shifting during the pause, one frame at a time.
        Gameplay::UpdatePhase();
    }
    Gameplay::Resume();
    Showing s = runResults(*this);
    EXPECT_LT(s.frames, 2000);
    EXPECT_EQ(p.perfectPaid, 1);
    EXPECT_EQ(s.perfectText, "PERFECTBONUS10.000POINTS");
    EXPECT_EQ(p.score, 2 * 500 + 10000);
}

// Medal rows: one sprite of the interface sheet per medal, 19 pixels apart.
TEST(Medals, RowOfTheKindsSprite) {
    Graphic div;
    // The sheet is a global pointer, aimed at a local object for the length of this test.
    Graphic* old = Gfx::div;
    Gfx::div = &div;
    {
        TestSupport::QueuedDraws record;
        // The last case has a count of 0 and must draw nothing.
        const struct { int kind, count; } kCases[] = {{0, 1}, {1, 3}, {2, 2}, {2, 0}};
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.kind * 10 + c.count);
            // Drops the draws of the case before, which would otherwise be counted with these.
            TestSupport::QueuedDraws::clear();
            DrawMedals(100, 50, c.kind, c.count);
            const std::vector<Layers::Queued> medals = TestSupport::QueuedDraws::of(&div);
            ASSERT_EQ((int)medals.size(), c.count);
            for (int i = 0; i < c.count; ++i) {
                // A sprite is 16 pixels wide, so a step of 19 leaves a gap of 3.
                EXPECT_EQ(medals[i].x1, 100 + 19 * i);
                EXPECT_EQ(medals[i].y1, 50);
                // The kinds lie side by side in the sheet: kind 2 starts at column 32.
                EXPECT_EQ(medals[i].sx1, 16 * c.kind);
                EXPECT_EQ(medals[i].sy1, 160);
                EXPECT_EQ(medals[i].sx2 - medals[i].sx1, 16);
                EXPECT_EQ(medals[i].sy2 - medals[i].sy1, 15);
            }
        }
    }
    // Put back before the local sheet goes out of scope, so that no later test draws from a
    // dangling pointer.
    Gfx::div = old;
}

}  // namespace
