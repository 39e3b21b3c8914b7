// The title page stepped frame by frame on a fixed clock and seed: the
// emblem intro's sounds, the dialog that holds the page, the spark pool,
// the start hint, the mode put back after the attract demo, and the
// controller's resting mouse.
#include "frontend/title.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "game/game_state.h"
#include "flow/promotion.h"
#include "dialog/dialogs.h"
#include "frontend/menu_buttons.h"
#include "play/player.h"
#include "play/recorded_draws.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/random.h"
#include "resources/settings.h"

namespace {

struct Played {
    int sample, frequency, volume, frame;
};
std::vector<Played> gPlayed;
int gFrame = 0;
void watch(int sample, int frequency, int volume) {
    gPlayed.push_back({sample, frequency, volume, gFrame});
}

// Distinct ids for the intro's samples, so the recording can tell them apart.
struct SampleIds {
    int* id;
    int value;
    const char* name;
};
const SampleIds kIntroSamples[] = {
    {&Sfx::zoom, 901, "zoom"},   {&Sfx::thump, 902, "thump"},   {&Sfx::thumpBig, 903, "thumpbig"},
    {&Sfx::whip, 904, "whip"},   {&Sfx::sword, 905, "sword"},   {&Sfx::swoosh, 906, "swoosh"},
    {&Sfx::metal, 907, "metal"}, {&Sfx::coming, 908, "coming"},
};

struct TitleTest : ::testing::Test {
    int oldIds[8] = {};
    Graphic font;
    Graphic* oldFont = nullptr;
    void SetUp() override {
        for (int i = 0; i < 8; ++i) {
            oldIds[i] = *kIntroSamples[i].id;
            *kIntroSamples[i].id = kIntroSamples[i].value;
        }
        oldFont = Gfx::abcd3;
        font.width = 624;
        font.height = 99;
        Gfx::abcd3 = &font;
        Settings::setDefaults();
        Settings::setInt(Settings::background, 0);
        Settings::setFloat(Settings::starCount, 0);
        RandomSeed(20261215);
        DialogResetAll();
        Title::reset();
        gPlayed.clear();
        gFrame = 0;
        SetSampleWatch(watch);
        Game::now = 100000;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        Game::mouseActive = false;
        Game::players[0] = Player{};
        Game::phase = Game::Phase::Title;
        Game::infoPage = 5;
        Game::infoPageTimeout = 60000;
        Game::infoPageSince = 0;
        Game::infoPageAdvance = true;
    }
    void TearDown() override {
        SetSampleWatch(nullptr);
        for (int i = 0; i < 8; ++i) *kIntroSamples[i].id = oldIds[i];
        Gfx::abcd3 = oldFont;
        DialogResetAll();
        Title::reset();
        DiscardLayers(true);
        Game::savedMode = -1;
        Game::mode = Game::Mode::Single;
        Game::infoPage = 5;
        Game::infoPageTimeout = 60000;
        Game::infoPageSince = 0;
        Game::infoPageAdvance = true;
        Game::screen = nullptr;
        Game::mouseActive = false;
        Game::mouseIdleFrames = 0;
        Game::now = 0;
        Game::phase = 0;
        Game::players[0] = Player{};
        Promotion::congratulations = false;
        Settings::setDefaults();
    }
    // One title frame 17 ms after the last; what it queued is dropped.
    void step() {
        Game::now += 17;
        ScreenTitle();
        DiscardLayers(true);
        ++gFrame;
    }
    static std::string nameOf(int sample) {
        for (const SampleIds& s : kIntroSamples)
            if (s.value == sample) return s.name;
        return std::to_string(sample);
    }
    std::map<std::string, std::vector<int>> framesByName() const {
        std::map<std::string, std::vector<int>> out;
        for (const Played& p : gPlayed) out[nameOf(p.sample)].push_back(p.frame);
        return out;
    }
};

TEST_F(TitleTest, EachIntroSoundPlaysOnceInItsPartOfTheIntro) {
    struct Expect {
        const char* name;
        int count, first, last;  // frames of the intro, from 0
    } expected[] = {
        {"zoom", 1, 0, 0},          // the restart
        {"thump", 1, 50, 58},       // the bird complete
        {"whip", 2, 50, 84},        // with the bird, then as the right sword comes
        {"sword", 2, 70, 110},      // each sword as it grows past 160
        {"swoosh", 1, 95, 110},     // the fighter starts
        {"metal", 1, 128, 142},     // the fighter lands and the emblem shakes
        {"coming", 1, 140, 215},    // the logo on its way down
        {"thumpbig", 1, 205, 230},  // the logo in place
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first intro" : "intro asked for again");
        gPlayed.clear();
        gFrame = 0;
        if (round == 1) titleStartIntro = true;
        for (int i = 0; i < 600; ++i) step();
        const auto frames = framesByName();
        for (const Expect& e : expected) {
            SCOPED_TRACE(e.name);
            auto it = frames.find(e.name);
            ASSERT_NE(it, frames.end());
            EXPECT_EQ(int(it->second.size()), e.count);
            for (int f : it->second) {
                EXPECT_GE(f, e.first);
                EXPECT_LE(f, e.last);
            }
        }
        EXPECT_EQ(frames.size(), std::size(expected));
        EXPECT_EQ(Title::logoOffset(), 0);
        EXPECT_TRUE(Title::idle());
        // The order of the story: bird, swords, fighter, landing, logo.
        EXPECT_LT(frames.at("thump")[0], frames.at("swoosh")[0]);
        EXPECT_LT(frames.at("swoosh")[0], frames.at("metal")[0]);
        EXPECT_LT(frames.at("metal")[0], frames.at("coming")[0]);
        EXPECT_LT(frames.at("coming")[0], frames.at("thumpbig")[0]);
    }
    // The zoom and the landing play at their own rates and volumes.
    EXPECT_EQ(gPlayed.front().frequency, 54000);
    EXPECT_EQ(gPlayed.front().volume, 200);
}

TEST_F(TitleTest, AnOpenDialogHoldsThePageAndTheIntro) {
    ASSERT_GE(DialogCreate(-5000, -5000, 250, 100, 2), 0);
    gPlayed.clear();  // the dialog's own opening sound
    Game::infoPageTimeout = 15000;
    for (int i = 0; i < 30; ++i) {
        step();
        ASSERT_EQ(Game::infoPageSince, Game::now);
        ASSERT_EQ(Game::infoPageTimeout, 60000);
    }
    EXPECT_TRUE(gPlayed.empty()) << "the intro started behind the dialog";
    EXPECT_TRUE(titleStartIntro);
    DialogResetAll();
    gPlayed.clear();
    step();
    EXPECT_FALSE(titleStartIntro);
    ASSERT_EQ(gPlayed.size(), 1u);
    EXPECT_EQ(gPlayed[0].sample, Sfx::zoom);
}

TEST_F(TitleTest, TheStartHintBlinksAndNamesTheDevice) {
    // The hint's first letter, centred at y 558; -1 while nothing is drawn.
    auto hintX = []() {
        RecordedDraws::Recorder recorder;
        DrawTitleHints();
        float x = -1;
        for (const Layers::Queued& q : recorder.take())
            if (q.g == Gfx::abcd3 && q.y1 == 558 && (x < 0 || q.x1 < x)) x = q.x1;
        return x;
    };
    struct Case {
        int device;
        float x;  // 19 letters of "PRESS SPACE TO PLAY", 18 of "PRESS FIRE TO PLAY"
    } cases[] = {{0, 400 - 19 * 6}, {1, 400 - 18 * 6}, {2, 400 - 18 * 6}, {7, 400 - 19 * 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Settings::setInt(Settings::inputDevice, c.device);
        Game::now += 451;
        const float first = hintX();
        Game::now += 451;
        const float second = hintX();
        EXPECT_TRUE((first < 0) != (second < 0)) << "the hint did not blink";
        EXPECT_EQ(std::max(first, second), c.x);
        Game::now += 100;  // too soon to blink
        EXPECT_EQ(hintX(), second);
    }
    // Behind a dialog nothing shows, but the blink keeps its time: it turned
    // over while the dialog was open.
    Settings::setInt(Settings::inputDevice, 0);
    Game::now += 451;
    const bool shownBefore = hintX() >= 0;
    ASSERT_GE(DialogCreate(-5000, -5000, 250, 100, 2), 0);
    Game::now += 451;
    EXPECT_LT(hintX(), 0);
    DialogResetAll();
    Game::now += 100;
    EXPECT_EQ(hintX() >= 0, !shownBefore);
}

TEST_F(TitleTest, NoMoreThanFortyNineSparksLiveAtOnce) {
    int most = 0;
    for (int i = 0; i < 3000; ++i) {
        step();
        most = std::max(most, Title::liveSparks());
        ASSERT_LE(Title::liveSparks(), Title::kSparkCount);
    }
    EXPECT_GT(most, 30);
    // A new intro clears them.
    titleStartIntro = true;
    step();
    EXPECT_EQ(Title::liveSparks(), 0);
}

TEST_F(TitleTest, TheFirstFramePutsBackThePlayersModeAfterTheDemo) {
    Game::savedMode = Game::Mode::Turns;
    Game::mode = Game::Mode::Single;
    Promotion::congratulations = true;
    step();
    EXPECT_EQ(Game::mode, Game::Mode::Turns);
    EXPECT_EQ(Game::savedMode, -1);
    EXPECT_FALSE(Promotion::congratulations);
    step();
    EXPECT_EQ(Game::mode, Game::Mode::Turns);
}

TEST_F(TitleTest, TheLogoLandingStartsARedSweepThatCrossesTheScreen) {
    for (int i = 0; i < 260 && !Title::sweeping(); ++i) step();
    ASSERT_TRUE(Title::sweeping());
    EXPECT_EQ(Title::sweepRed(), 255);
    EXPECT_EQ(Title::logoOffset(), 0);
    // 10 pixels a frame: past x 800 within 81 frames (unless a new one starts).
    int frames = 0;
    while (Title::sweeping() && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_LE(frames, 81);
    for (int seed : {1, 2, 3, 4}) {
        RandomSeed(seed);
        RestartTitleSweep();
        EXPECT_TRUE(Title::sweeping());
        EXPECT_GE(Title::sweepRed(), 0);
        EXPECT_LE(Title::sweepRed(), 255);
    }
}

TEST_F(TitleTest, TheMenuBarGoesAfterThreeHundredFramesOfAStillMouse) {
    Game::mouseActive = true;
    Game::mouseIdleFrames = 0;
    const int demoAt = Game::demoAt;
    Game::demoAt = Game::now + 120000;  // the attract demo is not due
    int frames = 0;
    while (Game::mouseActive && frames < 400) {
        HandleMenuAction();
        ++frames;
    }
    Game::demoAt = demoAt;
    EXPECT_EQ(frames, 301);
    // The first frame of the controller shows the title page.
    EXPECT_EQ(Game::screen, &ScreenTitle);
    EXPECT_EQ(Game::infoPage, 0);
}

}  // namespace
