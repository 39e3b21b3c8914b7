// The title controller stepped frame by frame on a scripted clock, with the
// calls it hands out (game start, manual, jukebox, profile list, goodbye)
// recorded instead of run: menu ids and hotkeys to their settings, pages,
// input blocks and calls; held panel buttons at their repeat rates; the
// difficulty rules with and without a profile; Escape; the attract demo and
// the page rotation; the quit question.
#include "frontend/title_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/saved_game.h"
#include "game/dialogs.h"
#include "frontend/help_pages.h"
#include "frontend/menu_buttons.h"
#include "play/stars.h"
#include "frontend/title.h"
#include "online/news.h"
#include "online/online_hof.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/hud.h"
#include "play/player.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

struct Recorded {
    std::vector<std::string> calls;
    int clicks = 0;
    int goodbyeMs = -1;
    bool trialLevels = false;
    bool submitTaken = false;   // what the online hall of fame answers a submission
};
Recorded& rec() {
    static Recorded r;
    return r;
}

void page1() {}
void page2() {}
void page3() {}
void page4() {}
void page5() {}
void (*const kPages[6])() = {ScreenTitle, page1, page2, page3, page4, page5};

const Title::Calls kRecording = {
    [](bool) { rec().calls.push_back("start"); },
    [] { rec().calls.push_back("manual"); },
    [] { rec().calls.push_back("jukebox"); },
    [] { rec().calls.push_back("profiles"); },
    [] { rec().calls.push_back("edition"); },
    [](int ms) { rec().goodbyeMs = ms; },
    [] { return rec().trialLevels; },
    [] { rec().calls.push_back("voicepack"); },
    [] { rec().calls.push_back("black"); },
    [] {
        rec().calls.push_back("submit");
        return rec().submitTaken;
    },
    [](int table) { rec().calls.push_back("online page " + std::to_string(table)); },
    [] { rec().calls.push_back("resume"); },
};

std::string joined(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
    return out;
}

struct TitleControllerTest : ::testing::Test {
    struct Saved {
        uint8_t settings[Settings::kSize];
        bool frozen;
        int now, demoAt, mode, savedMode, phase, infoPage, infoPageTimeout, infoPageSince;
        bool infoPageAdvance, inputBlocked;
        int inputBlockedUntil, mouseX, mouseY, idle, hiscoreTable, current;
        bool mouseDown, mouseUp, clickTaken, mouseActive, escapeLatch, quitRequested;
        bool demo, showDemo, demoStarted, showFrameRate, intro, overviewOpen, viewingOther;
        uint32_t trialEnds, overviewTabAt;
        int memoryHint, inputSummary, configLine;
        Game::Screen screen;
        float drift[3];
        Player players[2];
        void (*pages[6])();
        std::optional<std::string> keys;
        int tast;
        bool onlineHof;
    } saved;
    std::vector<MenuButton> buttons;

    void SetUp() override {
        std::memcpy(saved.settings, Settings::raw(), Settings::kSize);
        saved.frozen = Settings::frozen;
        saved.now = Game::now;
        saved.demoAt = Game::demoAt;
        saved.mode = Game::mode;
        saved.savedMode = Game::savedMode;
        saved.phase = Game::phase;
        saved.infoPage = Game::infoPage;
        saved.infoPageTimeout = Game::infoPageTimeout;
        saved.infoPageSince = Game::infoPageSince;
        saved.infoPageAdvance = Game::infoPageAdvance;
        saved.inputBlocked = Game::inputBlocked;
        saved.inputBlockedUntil = Game::inputBlockedUntil;
        saved.mouseX = Game::mouseX;
        saved.mouseY = Game::mouseY;
        saved.idle = Game::mouseIdleFrames;
        saved.hiscoreTable = Game::hiscoreTable;
        saved.current = Game::current;
        saved.mouseDown = Game::mouseDown;
        saved.mouseUp = Game::mouseUp;
        saved.clickTaken = Game::clickTaken;
        saved.mouseActive = Game::mouseActive;
        saved.escapeLatch = Game::escapeLatch;
        saved.quitRequested = Game::quitRequested;
        saved.demo = Gameplay::demo;
        saved.showDemo = Gameplay::showDemo;
        saved.demoStarted = Gameplay::demoStarted;
        saved.showFrameRate = Gameplay::showFrameRate;
        saved.intro = gTitleStartIntro;
        saved.overviewOpen = gOverviewOpen;
        saved.viewingOther = gViewingOther;
        saved.trialEnds = Hud::timeTrialEndsAt;
        saved.overviewTabAt = gOverviewTabAt;
        saved.memoryHint = gMemoryHintUntil;
        saved.inputSummary = gInputSummaryUntil;
        saved.configLine = gConfigLine;
        saved.screen = Game::screen;
        saved.drift[0] = Stars::driftX();
        saved.drift[1] = Stars::driftY();
        saved.drift[2] = Stars::driftZ();
        saved.players[0] = Game::players[0];
        saved.players[1] = Game::players[1];
        for (int p = 0; p < 6; ++p) saved.pages[p] = Title::pageDrawer(p);
        if (const char* k = std::getenv("KORVANTH_KEYS")) saved.keys = k;
        buttons.assign(std::begin(gMenuButtons), std::end(gMenuButtons));
        saved.tast = Sfx::tast;
        saved.onlineHof = OnlineHof::available();
        Sfx::tast = 901;   // the menu click, heard through the sample watch

        Settings::setDefaults();
        Settings::frozen = true;
        RandomSeed(20261215);
        DialogResetAll();
        Title::resetController();
        Title::setCalls(&kRecording);
        for (int p = 1; p < 6; ++p) Title::setPageDrawer(p, kPages[p]);
        rec() = Recorded{};
        SetSampleWatch([](int sample, int, int) {
            if (sample == Sfx::tast) ++rec().clicks;
        });
        for (MenuButton& b : gMenuButtons) b = MenuButton{};
        Profiles::current = -1;
        Game::now = 100000;
        Game::demoAt = Game::now + Title::kDemoAfterMs;
        Game::mode = Game::Mode::Single;
        Game::savedMode = -1;
        Game::phase = Game::Phase::Title;
        Game::infoPage = 0;
        Game::infoPageTimeout = 60000;
        Game::infoPageSince = Game::now;
        Game::infoPageAdvance = false;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::mouseX = Game::mouseY = 0;
        Game::mouseDown = Game::clickTaken = Game::mouseActive = false;
        Game::mouseUp = true;
        Game::mouseIdleFrames = 0;
        Game::escapeLatch = false;
        Game::hiscoreTable = 1;
        Game::current = 0;
        Game::quitRequested = false;
        Gameplay::demo = Gameplay::showDemo = Gameplay::demoStarted = false;
        gOverviewOpen = gViewingOther = false;
        gOverviewTabAt = 0;
        Game::players[0] = Player{};
        Game::players[1] = Player{};
        hold({});
    }

    void TearDown() override {
        DialogResetAll();
        Title::resetController();
        Title::setCalls(nullptr);
        SetSampleWatch(nullptr);
        Sfx::tast = saved.tast;
        OnlineHof::setAvailable(saved.onlineHof);
        Profiles::current = -1;
        Profiles::reset();
        for (int p = 1; p < 6; ++p) Title::setPageDrawer(p, saved.pages[p]);
        std::copy(buttons.begin(), buttons.end(), gMenuButtons);
        std::memcpy(Settings::raw(), saved.settings, Settings::kSize);
        Settings::frozen = saved.frozen;
        Game::now = saved.now;
        Game::demoAt = saved.demoAt;
        Game::mode = saved.mode;
        Game::savedMode = saved.savedMode;
        Game::phase = saved.phase;
        Game::infoPage = saved.infoPage;
        Game::infoPageTimeout = saved.infoPageTimeout;
        Game::infoPageSince = saved.infoPageSince;
        Game::infoPageAdvance = saved.infoPageAdvance;
        Game::inputBlocked = saved.inputBlocked;
        Game::inputBlockedUntil = saved.inputBlockedUntil;
        Game::mouseX = saved.mouseX;
        Game::mouseY = saved.mouseY;
        Game::mouseIdleFrames = saved.idle;
        Game::hiscoreTable = saved.hiscoreTable;
        Game::current = saved.current;
        Game::mouseDown = saved.mouseDown;
        Game::mouseUp = saved.mouseUp;
        Game::clickTaken = saved.clickTaken;
        Game::mouseActive = saved.mouseActive;
        Game::escapeLatch = saved.escapeLatch;
        Game::quitRequested = saved.quitRequested;
        Gameplay::demo = saved.demo;
        Gameplay::showDemo = saved.showDemo;
        Gameplay::demoStarted = saved.demoStarted;
        Gameplay::showFrameRate = saved.showFrameRate;
        gTitleStartIntro = saved.intro;
        gOverviewOpen = saved.overviewOpen;
        gViewingOther = saved.viewingOther;
        Hud::timeTrialEndsAt = saved.trialEnds;
        gOverviewTabAt = saved.overviewTabAt;
        gMemoryHintUntil = saved.memoryHint;
        gInputSummaryUntil = saved.inputSummary;
        gConfigLine = saved.configLine;
        Game::screen = saved.screen;
        Stars::driftX() = saved.drift[0];
        Stars::driftY() = saved.drift[1];
        Stars::driftZ() = saved.drift[2];
        Game::players[0] = saved.players[0];
        Game::players[1] = saved.players[1];
        if (saved.keys) setenv("KORVANTH_KEYS", saved.keys->c_str(), 1);
        else unsetenv("KORVANTH_KEYS");
        InputScript::reloadFromEnvironment();
    }

    // Holds the keys for the frames that follow (the frame counter stays 0).
    static void hold(const std::vector<int>& keys) {
        std::string text;
        for (int k : keys) text += (text.empty() ? "0:" : ",0:") + std::to_string(k);
        setenv("KORVANTH_KEYS", text.c_str(), 1);
        InputScript::reloadFromEnvironment();
    }

    // One title frame as the dispatcher runs it, ms after the last one.
    static bool frame(int ms = 16) {
        Game::now += ms;
        if ((uint32_t)Game::inputBlockedUntil < (uint32_t)Game::now) Game::inputBlocked = false;
        if (!Game::mouseDown) Game::clickTaken = false;
        return HandleMenuAction();
    }

    // A pressed panel button at (x, y) with the given id, visible.
    static void panelButton(int id, int x = 300, int y = 300) {
        addButton(x, y, "X", MenuButtons::kPanel, id, -1, 2, 20, 11, 0);
    }

    static void holdMouse(int x, int y, bool down) {
        Game::mouseX = x;
        Game::mouseY = y;
        Game::mouseDown = down;
        Game::mouseUp = !down;
    }

    static void logInProfile(bool easy) {
        Profiles::reset();
        ASSERT_EQ(Profiles::newSlot(), 1);
        Profiles::setDefaults();
        Profiles::byteAt(Profiles::Block::easy) = easy ? 1 : 0;
        Profiles::store(0);
        Profiles::close();
        Profiles::current = 0;
    }

    static int setting(uint32_t key) { return Settings::getInt(key); }

    static bool newsQuestionUp() {
        for (int d = 0; d < Dialogs::kSlots; ++d) {
            const Dialogs::Dialog* q = Dialogs::slot(d);
            if (q->open && q->active && q->textCount > 0 && std::strcmp(q->texts[0].text, "KORVANTH NEWS FEED") == 0)
                return true;
        }
        return false;
    }
};

// One pressed id or one hotkey, one frame: what it must change.
struct Case {
    const char* name;
    int id;                              // menu id pressed, or -1
    int key;                             // LegacyKey held, or -1
    std::function<void()> before;
    std::function<void()> expect;
};

TEST_F(TitleControllerTest, EachMenuIdAndHotkeyGivesItsSettingPageBlockAndCall) {
    using S = TitleControllerTest;
    auto calls = [](const char* want) { return [want] { EXPECT_EQ(joined(rec().calls), want); }; };
    auto page = [](int p, int ms) {
        EXPECT_EQ(Game::infoPage, p);
        EXPECT_EQ(Game::infoPageTimeout, ms);
        EXPECT_EQ(Game::infoPageSince, Game::now);
        EXPECT_EQ(Game::screen, kPages[p]);
    };
    auto blocked = [](int ms) {
        EXPECT_TRUE(Game::inputBlocked);
        EXPECT_EQ(Game::inputBlockedUntil, Game::now + ms);
    };
    const Case cases[] = {
        {"START", 10, -1, nullptr, [&] { calls("start")(); EXPECT_EQ(Game::mode, 0); EXPECT_EQ(rec().clicks, 1); }},
        {"two in turns", 12, -1, nullptr, [&] { calls("start")(); EXPECT_EQ(Game::mode, 1); }},
        {"two together", 13, -1, nullptr, [&] { calls("start")(); EXPECT_EQ(Game::mode, 2); }},
        {"empty entry", 14, -1, nullptr, [&] { calls("")(); EXPECT_EQ(Game::infoPage, 0); EXPECT_EQ(rec().clicks, 0); }},
        {"time trial without levels", 15, -1, nullptr, [&] { calls("")(); EXPECT_EQ(rec().clicks, 0); }},
        {"time trial", 15, -1, [] { rec().trialLevels = true; },
         [&] { calls("start")(); EXPECT_EQ(Game::mode, 6); EXPECT_EQ(Game::hiscoreTable, 5);
               EXPECT_EQ(Hud::timeTrialEndsAt, uint32_t(Game::now + 181000)); }},
        {"about", 20, -1, nullptr, [&] { page(1, 60000); }},
        {"mission", 30, -1, nullptr, [&] { page(2, 60000); }},
        {"controls", 40, -1, nullptr, [&] { page(3, 60000); }},
        {"bonuses", 50, -1, nullptr, [&] { page(4, 60000); }},
        {"input configuration", 41, -1, nullptr, [&] { EXPECT_EQ(Game::phase, Game::Phase::InputConfig); }},
        {"hall of fame", 60, -1, [] { Settings::setInt(Settings::difficulty, 2); },
         [&] { page(5, 60000); EXPECT_EQ(Game::hiscoreTable, 2); }},
        {"hall of fame table", 64, -1, nullptr, [&] { page(5, 60000); EXPECT_EQ(Game::hiscoreTable, 3); }},
        {"manual", 91, -1, nullptr, [&] { calls("manual")(); }},
        {"profile list", 90, -1, nullptr, [&] { calls("profiles")(); }},
        {"profile list entry", 174, -1, nullptr, [&] { calls("profiles")(); }},
        {"edition", 19, -1, nullptr, [&] { calls("edition")(); }},
        {"music volume off", 105, -1, nullptr, [&] { EXPECT_EQ(S::setting(Settings::musicVolume), 0); blocked(500); page(3, 60000); }},
        {"music volume max", 108, -1, nullptr, [&] { EXPECT_EQ(S::setting(Settings::musicVolume), 255); blocked(500); }},
        {"effect volume down", 110, -1, [] { Settings::setInt(Settings::effectVolume, 3); },
         [&] { EXPECT_EQ(S::setting(Settings::effectVolume), 0); blocked(50); }},
        {"voice volume up", 702, -1, [] { Settings::setInt(Settings::voiceVolume, 253); },
         [&] { EXPECT_EQ(S::setting(Settings::voiceVolume), 255); blocked(50); }},
        {"brightness down wraps", 119, -1, [] { Settings::setInt(Settings::backgroundBrightness, 40); },
         [&] { EXPECT_EQ(S::setting(Settings::backgroundBrightness), 115); }},
        {"brightness up", 120, -1, [] { Settings::setInt(Settings::backgroundBrightness, 40); },
         [&] { EXPECT_EQ(S::setting(Settings::backgroundBrightness), 55); }},
        {"brightness odd value", 120, -1, [] { Settings::setInt(Settings::backgroundBrightness, 41); },
         [&] { EXPECT_EQ(S::setting(Settings::backgroundBrightness), 40); }},
        {"fewest stars", 127, -1, [] { Settings::setFloat(Settings::starCount, 60); },
         [&] { EXPECT_EQ(Settings::getFloat(Settings::starCount), 50); blocked(50); }},
        {"collision off", 129, -1, [] { Settings::setInt(Settings::collisionDetection, 3); },
         [&] { EXPECT_EQ(S::setting(Settings::collisionDetection), 0); blocked(500); }},
        {"border", 115, -1, [] { *Settings::byteAt(Settings::borderMode) = 2; },
         [&] { EXPECT_EQ(*Settings::byteAt(Settings::borderMode), 0); }},
        {"alien buffer floor", 1033, -1, [] { Settings::setInt(Settings::alienBufferCount, 5); },
         [&] { EXPECT_EQ(S::setting(Settings::alienBufferCount), 5); blocked(62);
               EXPECT_EQ(gMemoryHintUntil, Game::now + 10000); }},
        {"alien buffer ceiling", 1034, -1, [] { Settings::setInt(Settings::alienBufferCount, 100); },
         [&] { EXPECT_EQ(S::setting(Settings::alienBufferCount), 100); }},
        {"jukebox", 137, -1, nullptr, [&] { calls("jukebox")(); }},
        {"auto play", 17, -1, nullptr, [&] { calls("start")(); EXPECT_TRUE(Gameplay::demo); }},
        {"attract demo", 16, -1, [] { Game::mode = 1; },
         [&] { calls("start")(); EXPECT_TRUE(Gameplay::showDemo); EXPECT_EQ(Game::savedMode, 1); EXPECT_EQ(Game::mode, 0); }},
        {"voice pack", 150, -1, nullptr, [&] { calls("voicepack")(); page(3, 15000); }},
        {"sound mixer", 177, -1, [] { Settings::setInt(Settings::soundMixer, 7); },
         [&] { EXPECT_EQ(S::setting(Settings::soundMixer), 32); EXPECT_TRUE(Game::clickTaken); }},
        {"swap players", 175, -1, [] { Settings::setInt(Settings::keyFire, 11); Settings::setInt(Settings::keyFire + 4, 22); },
         [&] { EXPECT_EQ(S::setting(Settings::keyFire), 22); EXPECT_EQ(S::setting(Settings::keyFire + 4), 11);
               EXPECT_EQ(gInputSummaryUntil, Game::now + 10000); page(3, 15000); }},
        {"key C", -1, LegacyKey::A + 2, [] { Settings::setInt(Settings::collisionDetection, 0); },
         [&] { EXPECT_EQ(S::setting(Settings::collisionDetection), 3); blocked(500); page(3, 60000); }},
        {"key H", -1, LegacyKey::A + 7, nullptr, [&] { page(5, 60000); }},
        {"key Up at the last table", -1, LegacyKey::Up, [] { Game::hiscoreTable = 5; },
         [&] { EXPECT_EQ(Game::hiscoreTable, 5); page(5, 60000); }},
        {"key Down at the first table", -1, LegacyKey::Down, [] { Game::hiscoreTable = 0; },
         [&] { EXPECT_EQ(Game::hiscoreTable, 0); }},
        {"key 1 without a profile", -1, LegacyKey::Num0 + 1, nullptr,
         [&] { EXPECT_EQ(S::setting(Settings::difficulty), 0); EXPECT_EQ(S::setting(Settings::gameSpeed), 50);
               EXPECT_EQ(Game::hiscoreTable, 0); page(3, 15000); }},
        {"key 4", -1, LegacyKey::Num0 + 4, nullptr,
         [&] { EXPECT_EQ(S::setting(Settings::difficulty), 3); EXPECT_EQ(S::setting(Settings::gameSpeed), 200); }},
        {"key 1 with a normal profile", -1, LegacyKey::Num0 + 1, [] { S::logInProfile(false); Settings::setInt(Settings::difficulty, 2); },
         [&] { EXPECT_EQ(S::setting(Settings::difficulty), 2); }},
        {"key 2 with an easy profile", -1, LegacyKey::Num0 + 2, [] { S::logInProfile(true); Settings::setInt(Settings::difficulty, 0); },
         [&] { EXPECT_EQ(S::setting(Settings::difficulty), 0); }},
        {"Space", -1, LegacyKey::Space, [] { Game::mode = 2; }, [&] { calls("start")(); EXPECT_EQ(Game::mode, 2); }},
        {"F2", -1, LegacyKey::F1 + 1, nullptr, [&] { calls("start")(); EXPECT_EQ(Game::mode, 1); }},
        {"F5 without levels", -1, LegacyKey::F1 + 4, nullptr, [&] { calls("")(); }},
        {"F6", -1, LegacyKey::F1 + 5, nullptr, [&] { calls("jukebox")(); }},
        {"F9", -1, LegacyKey::F1 + 8, nullptr, [&] { EXPECT_EQ(Game::phase, Game::Phase::InputConfig); }},
        {"F11", -1, LegacyKey::F1 + 10, nullptr, [&] { EXPECT_TRUE(S::newsQuestionUp()); }},
        {"news question entry", 171, -1, nullptr, [&] { EXPECT_TRUE(S::newsQuestionUp()); }},
        {"Right skips to the next page at once", -1, LegacyKey::Right, nullptr, [&] { page(1, 30000); }},
        {"B", -1, LegacyKey::A + 1, nullptr, [&] { EXPECT_EQ(*Settings::byteAt(Settings::borderMode), 1); page(3, 15000); }},
        {"W", -1, LegacyKey::A + 22, [] { *Settings::byteAt(Settings::windowed) = 0; },
         [&] { EXPECT_EQ(*Settings::byteAt(Settings::windowed), 1); }},
        {"S", -1, LegacyKey::A + 18, [] { Settings::setInt(Settings::soundMixer, 32); },
         [&] { EXPECT_EQ(S::setting(Settings::soundMixer), 64); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Hotkeys act on a press: the latch is armed by a frame with the key up.
        frame();
        rec().clicks = 0;
        if (c.before) c.before();
        if (c.id >= 0) PressMenuButton(c.id);
        if (c.key >= 0) hold({c.key});
        frame();
        c.expect();
        hold({});
    }
}

TEST_F(TitleControllerTest, AHeldPanelButtonRepeatsAtItsBlockRateAndStopsAtItsLimit) {
    struct Held {
        const char* name;
        int id;
        uint32_t key;
        int start, step, limit, periodMs, clicksPerStep;
    };
    const Held cases[] = {
        {"music volume >", 107, Settings::musicVolume, 200, 4, 255, 50, 0},
        {"difficulty >", 102, Settings::difficulty, 0, 1, 3, 500, 2},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Settings::setInt(c.key, c.start);
        panelButton(c.id);
        holdMouse(305, 305, true);
        std::vector<int> risesAt;
        int clicksAtRise = 0, last = c.start;
        for (int t = 0; t < 3000; t += 10) {
            const int clicksBefore = rec().clicks;
            frame(10);
            const int v = setting(c.key);
            if (v != last) {
                EXPECT_EQ(v, std::min(last + c.step, c.limit));
                risesAt.push_back(Game::now);
                clicksAtRise = rec().clicks - clicksBefore;
                EXPECT_EQ(clicksAtRise, c.clicksPerStep);
                last = v;
            }
        }
        EXPECT_EQ(last, c.limit);
        ASSERT_GE(risesAt.size(), 2u);
        for (size_t i = 1; i < risesAt.size(); ++i) {
            EXPECT_GE(risesAt[i] - risesAt[i - 1], c.periodMs);
            EXPECT_LE(risesAt[i] - risesAt[i - 1], c.periodMs + 10);
        }
    }
}

TEST_F(TitleControllerTest, DifficultyButtonsKeepNormalProfilesAtNormalAndEasyProfilesAtEasy) {
    struct Row {
        const char* name;
        int profile;   // -1 none, 0 normal, 1 easy
        int id, from, want, wantSpeed;
    };
    const Row rows[] = {
        {"no profile lowers to EASY", -1, 101, 1, 0, -1},
        {"normal profile stops at NORMAL", 0, 101, 1, 1, 60},
        {"normal profile from EASY is raised", 0, 101, 0, 1, 60},
        {"easy profile stays EASY on <", 1, 101, 0, 0, -1},
        {"easy profile stays EASY on >", 1, 102, 0, 0, -1},
        {"no profile rises", -1, 102, 0, 1, -1},
        {"HARD rises to ACE and no further", -1, 102, 3, 3, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        if (r.profile >= 0) logInProfile(r.profile == 1);
        Settings::setInt(Settings::difficulty, r.from);
        Settings::setInt(Settings::gameSpeed, 99);
        PressMenuButton(r.id);
        frame();
        EXPECT_EQ(setting(Settings::difficulty), r.want);
        EXPECT_EQ(Game::hiscoreTable, r.want);
        EXPECT_EQ(setting(Settings::gameSpeed), r.wantSpeed < 0 ? 99 : r.wantSpeed);
    }
}

TEST_F(TitleControllerTest, EscapeHeldStartsNothing) {
    rec().trialLevels = true;
    Game::escapeLatch = false;   // the Escape that brought the player here
    const std::vector<std::vector<int>> held = {
        {LegacyKey::Space}, {LegacyKey::F1}, {LegacyKey::F1 + 1}, {LegacyKey::F1 + 2}, {LegacyKey::F1 + 4}, {},
    };
    for (const auto& keys : held) {
        std::vector<int> withEscape = keys;
        withEscape.push_back(LegacyKey::Escape);
        hold(withEscape);
        for (int id : {10, 12, 13, 15, 16, 17}) {
            PressMenuButton(id);
            frame();
        }
    }
    Game::demoAt = Game::now - 1;   // the demo is due
    frame();
    EXPECT_EQ(joined(rec().calls), "");
    EXPECT_FALSE(DialogIsOpen());
}

TEST_F(TitleControllerTest, EscapeAsksTheQuitQuestionAndASecondEscapeClosesIt) {
    Game::escapeLatch = true;
    hold({LegacyKey::Escape});
    frame();
    const int d = Title::quitDialog();
    ASSERT_GE(d, 0);
    const Dialogs::Dialog* q = Dialogs::slot(d);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->width, 250);
    EXPECT_EQ(q->height, 100);
    EXPECT_EQ(q->style, Dialogs::Style::Sliding);
    ASSERT_EQ(q->textCount, 1);
    EXPECT_STREQ(q->texts[0].text, "QUIT TO WINDOWS?");
    EXPECT_EQ(q->texts[0].colour, 4);
    EXPECT_EQ(q->texts[0].y, 20);
    ASSERT_EQ(q->buttonCount, 2);
    EXPECT_EQ(q->buttons[0].id, Title::kQuitYes);
    EXPECT_STREQ(q->buttons[0].label, " YES! QUIT TO WINDOWS ");
    EXPECT_EQ(q->buttons[0].y, 40);
    EXPECT_EQ(q->buttons[1].id, Title::kQuitNo);
    EXPECT_STREQ(q->buttons[1].label, "         NO!!         ");
    EXPECT_EQ(q->buttons[1].y, 60);
    EXPECT_EQ(q->buttons[0].style, 3);
    EXPECT_EQ(q->buttons[1].style, 3);
    EXPECT_EQ(q->defaultButton, Title::kQuitYes);
    EXPECT_TRUE(q->buttons[0].selected);
    // Held, it asks nothing more; released and pressed again, it closes.
    for (int i = 0; i < 5; ++i) frame();
    hold({});
    frame();
    hold({LegacyKey::Escape});
    frame();
    EXPECT_EQ(Title::quitDialog(), -1);
    EXPECT_EQ(joined(rec().calls), "");
}

TEST_F(TitleControllerTest, QuitYesBlanksTheScreenAndEndsAtOnceWithoutAGoodbyeVoice) {
    Game::escapeLatch = true;
    hold({LegacyKey::Escape});
    frame();
    hold({});
    frame();
    ASSERT_GE(Title::quitDialog(), 0);
    hold({LegacyKey::Return});
    bool goOn = true;
    for (int i = 0; i < 10 && goOn; ++i) goOn = frame();
    EXPECT_FALSE(goOn);
    EXPECT_EQ(joined(rec().calls), "black");
    EXPECT_EQ(rec().goodbyeMs, -1);
    EXPECT_EQ(Title::quitDialog(), -1);
}

TEST_F(TitleControllerTest, TheNewsQuestionsAnswersTurnTheFeedOffOrOnAndTheLineTakesTheMouse) {
    TestSupport::EnvGuard url("KORVANTH_NEWS_URL", "http://127.0.0.1:1/api/news.php");
    Settings::setInt(Settings::newsShown, 100);
    struct Case {
        int answer;
        int16_t feed;
    };
    for (const Case& c : {Case{News::kDialogNo, News::Off}, Case{News::kDialogYes, News::On}}) {
        SCOPED_TRACE(c.answer);
        DialogResetAll();   // the last answer's dialog would slide out over drawn frames
        hold({});
        frame();
        hold({LegacyKey::F1 + 10});
        frame();
        hold({});
        ASSERT_TRUE(newsQuestionUp());
        Dialogs::clickedDialog = 0;
        Dialogs::clickedButton = c.answer;
        frame();
        EXPECT_FALSE(newsQuestionUp());
        EXPECT_EQ(*News::setting(), c.feed);
        EXPECT_EQ(Dialogs::clickedButton, -1);
    }
    // YES checked at once: nobody answered, so the line shows the failure
    // text, and turning the feed on let seen items scroll again.
    EXPECT_EQ(News::line().text[0], News::kDownText);
    EXPECT_EQ(setting(Settings::newsShown), 0);
    // Each menu frame hands the mouse to the line.
    News::line().down = true;
    Game::mouseY = 574;
    frame();
    EXPECT_EQ(News::line().colour, 9);
    Game::mouseY = 300;
    frame();
    EXPECT_EQ(News::line().colour, 12);
}

TEST_F(TitleControllerTest, TheSubmitButtonSendsAtOnceAndItsDialogSaysWhatTheOnlineHallOfFameTook) {
    struct Case {
        const char* name;
        bool offered, onHallOfFame, taken;
        int answer;
        const char* calls;   // after the press and the answer
        int height;          // of the dialog; 0 when none opens
        std::vector<std::string> texts;
        int buttonsY;
    };
    const Case cases[] = {
        {"taken, then the online page", true, true, true, 8802, "submit,online page 3", 140,
         {"SUBMIT HISCORE", "A NEW HISCORE WAS ADDED TO ONLINE", "HALL OF FAME LIST"}, 105},
        {"nothing taken, then OK", true, true, false, 8803, "submit", 120,
         {"SUBMIT HISCORE", "NO NEW HISCORE WAS ADDED"}, 85},
        {"the service not offered", false, true, true, -1, "", 0, {}, 0},
        {"another page showing", true, false, true, -1, "", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OnlineHof::setAvailable(c.offered);
        rec().submitTaken = c.taken;
        Game::hiscoreTable = 3;
        Title::showPage(c.onHallOfFame ? 5 : 4, 60000);
        frame();
        PressMenuButton(555);
        frame();
        int open = -1;
        for (int d = 0; d < Dialogs::kSlots; ++d)
            if (Dialogs::slot(d)->open) open = d;
        if (c.height == 0) {
            EXPECT_EQ(open, -1);
            EXPECT_EQ(joined(rec().calls), c.calls);
            continue;
        }
        ASSERT_GE(open, 0);
        const Dialogs::Dialog* d = Dialogs::slot(open);
        EXPECT_EQ(d->width, 550);
        EXPECT_EQ(d->height, c.height);
        ASSERT_EQ(d->textCount, int(c.texts.size()));
        for (int t = 0; t < d->textCount; ++t) EXPECT_EQ(d->texts[t].text, c.texts[t]);
        ASSERT_EQ(d->buttonCount, 2);
        EXPECT_EQ(d->buttons[0].id, 8802);
        EXPECT_EQ(d->buttons[0].x, 30);
        EXPECT_EQ(d->buttons[1].id, 8803);
        EXPECT_EQ(d->buttons[1].x, 480);
        EXPECT_EQ(d->buttons[0].y, c.buttonsY);
        EXPECT_EQ(d->buttons[1].y, c.buttonsY);
        EXPECT_EQ(d->defaultButton, 8803);
        EXPECT_EQ(Game::infoPage, 5);
        EXPECT_EQ(Game::infoPageTimeout, 50000);
        Dialogs::clickedDialog = open;
        Dialogs::clickedButton = c.answer;
        frame();
        EXPECT_EQ(joined(rec().calls), c.calls);
        EXPECT_FALSE(Dialogs::slot(open)->active);
        EXPECT_EQ(Dialogs::clickedButton, -1);
    }
}

TEST_F(TitleControllerTest, LeftAloneTheAttractDemoStartsAfterTwoMinutes) {
    const int start = Game::now;
    int startedAt = -1;
    for (int t = 0; t < 200000 && startedAt < 0; t += 100) {
        frame(100);
        if (!rec().calls.empty()) startedAt = Game::now - start;
    }
    EXPECT_GT(startedAt, 120000);
    EXPECT_LE(startedAt, 120200);
    EXPECT_TRUE(Gameplay::showDemo);
    EXPECT_EQ(joined(rec().calls), "start");
}

TEST_F(TitleControllerTest, AMenuClickPutsTheDemoOffForAMinute) {
    const int start = Game::now;
    hold({LegacyKey::A + 7});   // H: a menu click, shows the hall of fame
    frame(100);
    hold({});
    const int clickedAt = Game::now;
    EXPECT_LT(Game::now - start, 1000);
    int startedAt = -1;
    for (int t = 0; t < 200000 && startedAt < 0; t += 100) {
        frame(100);
        if (!rec().calls.empty()) startedAt = Game::now - clickedAt;
    }
    EXPECT_GT(startedAt, 60000);
    EXPECT_LE(startedAt, 60200);
}

TEST_F(TitleControllerTest, LeftAloneThePagesTurnAtTheirTimesAndTheTitleReturnsWithItsIntro) {
    Game::demoAt = Game::now + 100000000;   // no demo during this run
    Game::infoPage = 5;
    Game::infoPageAdvance = true;
    std::vector<std::pair<int, int>> shown;   // page, ms it first showed
    const int start = Game::now;
    gTitleStartIntro = false;
    bool introAgain = false;
    for (int t = 0; t < 400000; t += 10) {
        frame(10);
        if (shown.empty() || shown.back().first != Game::infoPage) {
            shown.push_back({Game::infoPage, Game::now - start});
            if (shown.size() == 7 && gTitleStartIntro) introAgain = true;
        }
        EXPECT_EQ(Game::screen, kPages[Game::infoPage]);
        if (shown.size() == 7) break;
    }
    ASSERT_EQ(shown.size(), 7u);
    const int wantPages[7] = {0, 1, 2, 3, 4, 5, 0};
    const int wantShownFor[6] = {60000, 30000, 30000, 15000, 15000, 15000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(shown[i].first, wantPages[i]);
    for (int i = 0; i < 6; ++i) {
        const int lasted = shown[i + 1].second - shown[i].second;
        EXPECT_GT(lasted, wantShownFor[i]) << "page " << i;
        EXPECT_LE(lasted, wantShownFor[i] + 30) << "page " << i;
    }
    EXPECT_TRUE(introAgain);
}

TEST_F(TitleControllerTest, APressOnTheBarWhileADialogIsOpenNeverReachesTheMenu) {
    panelButton(10);
    const int d = DialogCreate(600, 500, 100, 50, Dialogs::Style::Tiled);
    ASSERT_GE(d, 0);
    holdMouse(305, 305, true);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(joined(rec().calls), "");
    DialogResetAll();
    holdMouse(305, 305, false);
    frame();
    holdMouse(305, 305, true);
    frame();
    EXPECT_EQ(joined(rec().calls), "start");
}

TEST_F(TitleControllerTest, APressOnATopButtonWithAClosedSubmenuOnlyOpensIt) {
    addButton(300, 580, "MODES", MenuButtons::kBar, 92, -1, 1, 60, 15, 0);
    addButton(300, 560, "START", MenuButtons::kBar, 10, 92, 1, 60, 15, 0);
    for (MenuButton& b : gMenuButtons)
        if (b.id == 10) b.visible = 0;
    holdMouse(310, 585, true);
    frame();
    for (MenuButton& b : gMenuButtons)
        if (b.id == 10) b.visible = 1;
    // Still held and moved onto the entry: the opening press counts for nothing.
    holdMouse(310, 565, true);
    frame();
    EXPECT_EQ(joined(rec().calls), "");
    holdMouse(310, 565, false);
    frame();
    holdMouse(310, 565, true);
    frame();
    EXPECT_EQ(joined(rec().calls), "start");
}


// The title with the real profile screens over profiles in a data folder of
// the test's own: the player's steps are keys and clicks on the dialogs'
// buttons, frame by frame.
struct TitleWithProfiles : TitleControllerTest {
    TestSupport::TempDir data;
    TestSupport::EnvGuard env{"KORVANTH_DATA", data.path().c_str()};
    bool resume = false, welcome = false;
    int pending = -1;
    Game::Screen screen = nullptr;

    void SetUp() override {
        TitleControllerTest::SetUp();
        resume = SaveGame::resumePending;
        welcome = gWelcomePlayed;
        pending = Profiles::pending;
        Settings::forgetBaseDataDir();
        Profiles::reset();
        ResetProfileScreens();
        SaveGame::resumePending = false;
        Title::Calls calls = kRecording;
        calls.openProfileList = nullptr;   // the real list
        Title::setCalls(&calls);
    }

    void TearDown() override {
        ResetProfileScreens();
        TitleControllerTest::TearDown();
        SaveGame::resumePending = resume;
        gWelcomePlayed = welcome;
        Profiles::pending = pending;
        Settings::forgetBaseDataDir();
    }

    // Slot `slot` as a new profile, saved in the data folder.
    static void addProfile(int slot, const char* name) {
        Profiles::count = std::max(Profiles::count, slot + 1);
        Profiles::setDefaults();
        std::memset(&Profiles::byteAt(Profiles::Block::name), 0, Profiles::kNameSize);
        std::memcpy(&Profiles::byteAt(Profiles::Block::name), name, std::strlen(name));
        Profiles::store(slot);
        Profiles::save(slot);
        Profiles::close();
    }

    // The dialog that shows the button, not sliding out; -1 when none.
    static int dialogWith(int id) {
        for (int d = Dialogs::kSlots - 1; d >= 0; --d) {
            const Dialogs::Dialog* s = Dialogs::slot(d);
            if (!s->open || s->slideFactor > 1.0f) continue;
            for (int i = 0; i < s->buttonCount; ++i)
                if (s->buttons[i].id == id) return d;
        }
        return -1;
    }

    // Pressed and let go over the button, a frame each.
    static void click(int id) {
        const int d = dialogWith(id);
        ASSERT_GE(d, 0) << "no button " << id;
        const Dialogs::Dialog* s = Dialogs::slot(d);
        const Dialogs::ButtonItem* b = nullptr;
        for (int i = 0; i < s->buttonCount; ++i)
            if (s->buttons[i].id == id) b = &s->buttons[i];
        const int left = (s->x == Dialogs::kCentred ? 400 - s->width / 2 : s->x) +
                         (b->x == Dialogs::kCentred ? s->width / 2 - 4 * b->labelLength - 8 : b->x);
        const int top = (s->y == Dialogs::kCentred ? 300 - s->height / 2 : s->y) + b->y;
        Game::mouseActive = true;
        holdMouse(left + b->width / 2, top + b->height / 2, true);
        frame();
        holdMouse(left + b->width / 2, top + b->height / 2, false);
        frame();
    }

    // Keys held for a few frames, then let go for a few.
    static void tap(int key) {
        hold({key});
        for (int i = 0; i < 4; ++i) frame();
        hold({});
        for (int i = 0; i < 4; ++i) frame();
    }

    // Until the dialogs have slid out (they mute the title's keys meanwhile).
    static void settle() {
        for (int i = 0; i < 60 && DialogIsOpen(); ++i) {
            DialogDrawAll();
            frame();
        }
    }

    static bool overviewUp() {
        for (int d = 0; d < Dialogs::kSlots; ++d) {
            const Dialogs::Dialog* s = Dialogs::slot(d);
            if (s->open && s->slideFactor <= 1.0f && s->width == 550 && s->textCount > 0 &&
                std::strcmp(s->texts[0].text, "USER:") == 0)
                return true;
        }
        return false;
    }
};

TEST_F(TitleWithProfiles, AfterALogOutEscapeResumesNoSavedGame) {
    addProfile(0, "PILOT");
    ASSERT_TRUE(SaveGame::save(0));
    frame();
    // A opens the list; USE PROFILE and the login's OK (no password) log
    // in and show the overview, which offers the saved game.
    tap(LegacyKey::A);
    click(ProfileButton::Use + 0);
    tap(LegacyKey::Return);
    ASSERT_EQ(Profiles::current, 0);
    ASSERT_TRUE(overviewUp());
    // A again closes it without resuming; F2 logs out and starts a game
    // for two.
    tap(LegacyKey::A);
    settle();
    EXPECT_EQ(joined(rec().calls), "");
    hold({LegacyKey::F1 + 1});
    frame();   // the game takes over from the title here
    hold({});
    EXPECT_EQ(joined(rec().calls), "start");
    EXPECT_EQ(Profiles::current, -1);
    // Back on the title: Escape asks to quit, a second Escape closes it.
    Game::escapeLatch = true;
    tap(LegacyKey::Escape);
    ASSERT_GE(Title::quitDialog(), 0);
    tap(LegacyKey::Escape);
    EXPECT_EQ(Title::quitDialog(), -1);
    EXPECT_EQ(joined(rec().calls), "start");
}

TEST_F(TitleWithProfiles, OneTabOpensTheQuickProfileViewAndItStaysOpen) {
    addProfile(0, "PILOT");
    Profiles::current = 0;
    ASSERT_EQ(setting(Settings::keyProfile), LegacyKey::Tab);   // player one's profile key
    frame();
    tap(LegacyKey::Tab);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(gOverviewOpen);
    EXPECT_TRUE(overviewUp());
    // A second Tab, past the debounce, closes it.
    tap(LegacyKey::Tab);
    EXPECT_FALSE(gOverviewOpen);
    EXPECT_FALSE(overviewUp());
}

// CANCEL of the start-up prompt is the dialog system's own closing id, and
// Escape closes it as it closes any dialog: either way the greeting follows
// and the list's login works afterwards.
TEST_F(TitleWithProfiles, AStartUpPromptClosedWithoutALoginLetsTheGreetingPlayAndALaterLoginWork) {
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Escape" : "CANCEL");
        TearDown();
        SetUp();
        addProfile(0, "PILOT");
        addProfile(1, "OTHER");
        Settings::setInt(Settings::defaultProfile, 0);
        frame();
        gWelcomePlayed = false;
        AskDefaultProfilePassword();
        ASSERT_TRUE(gWelcomePlayed);
        frame();
        if (byEscape) {
            Game::escapeLatch = true;
            hold({LegacyKey::Escape});
            frame();
            hold({});
        } else {
            click(ProfileButton::PromptCancel);
        }
        EXPECT_FALSE(gWelcomePlayed) << "noticed in the frame the prompt closed";
        EXPECT_EQ(Profiles::pending, -1);
        settle();
        tap(LegacyKey::A);
        click(ProfileButton::Use + 1);
        tap(LegacyKey::Return);
        EXPECT_EQ(Profiles::current, 1);
        EXPECT_TRUE(overviewUp());
    }
}

// The easy warning's NO is the dialog system's closing id too: what was
// typed for the easy profile goes with the warning.
TEST_F(TitleWithProfiles, NoOnTheEasyProfileWarningForgetsWhatWasTyped) {
    frame();
    tap(LegacyKey::A);
    click(ProfileButton::New);
    ASSERT_GE(dialogWith(ProfileButton::EasyProfile), 0);
    frame();   // the new dialog's typing starts with every key seen up
    for (const char* word : {"EASY", "PW"}) {
        for (char c : std::string(word)) tap(LegacyKey::A + (c - 'A'));
        tap(LegacyKey::Return);   // on to the next input
    }
    click(ProfileButton::EasyProfile);
    ASSERT_STREQ(EasyNameHeld(), "EASY");
    ASSERT_STREQ(EasyPasswordHeld(), "PW");
    click(Dialogs::kCloseButton);   // NO
    EXPECT_STREQ(EasyPasswordHeld(), "");
    EXPECT_STREQ(EasyNameHeld(), "");
    EXPECT_EQ(Profiles::count, 0);
}

// A dialog that slides out takes no keys, so the title's keys answer at once.
TEST_F(TitleControllerTest, TheTitlesKeysAnswerTheFrameATypingDialogCloses) {
    Settings::setInt(Settings::collisionDetection, 0);
    const int d = DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 450, 110, Dialogs::Style::Sliding);
    DialogAddInput(115, 40, d, 15, true, 7, true);
    frame();
    DialogClose(d);
    hold({LegacyKey::A + 2});   // C: collision detection
    frame();
    EXPECT_EQ(setting(Settings::collisionDetection), 3);
}

}  // namespace
