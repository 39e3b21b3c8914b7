// The title controller with the online services present: the menu ids and
// hotkeys, the news question among them, and the submit button of the
// hall-of-fame page with what the online hall of fame answers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog/dialogs.h"
#include "flow/game_phases.h"
#include "frontend/menu_buttons.h"
#include "frontend/title.h"
#include "frontend/title_controller.h"
#include "frontend/title_controller_fixture.h"
#include "game/game.h"
#include "online/duel_peer.h"
#include "online/net_duel.h"
#include "online/news.h"
#include "online/online_hof.h"
#include "platform/legacy_key.h"
#include "platform/platform.h"
#include "play/hud.h"
#include "resources/settings.h"
#include "support/test_support.h"
#include "frontend/hooks.h"

namespace {

using TitleControllerFixture::joined;
using TitleControllerFixture::kPages;
using TitleControllerFixture::rec;

// The offer of the online hall of fame put back as it was.
struct TitleControllerTest : TitleControllerFixture::TitleControllerTest {
    // What OnlineHof::available() said before the test. The setting is global, so a row that
    // changes it would otherwise affect the tests that follow.
    bool onlineHof = false;

    void SetUp() override {
        // Read before the base SetUp runs, so that the value kept is the one from outside the
        // fixture. The tests below call SetUp and TearDown again for each row, and each pair saves
        // and restores it anew.
        onlineHof = OnlineHof::available();
        TitleControllerFixture::TitleControllerTest::SetUp();
    }
    void TearDown() override {
        TitleControllerFixture::TitleControllerTest::TearDown();
        // Comes after the base TearDown, so this value is the last one written.
        OnlineHof::setAvailable(onlineHof);
    }

    // Finds the question by its first text, in whichever slot it stands. A dialog that was
    // answered may still be open while it slides out, so it must be active as well to count as up.
    static bool newsQuestionUp() {
        for (int d = 0; d < Dialogs::kSlots; ++d) {
            const Dialogs::Dialog* q = Dialogs::slot(d);
            if (q->open && q->active && q->textCount > 0 &&
                std::strcmp(q->texts[0].text, "KORVANTH NEWS FEED") == 0)
                return true;
        }
        return false;
    }
};

// One pressed id or one hotkey, one frame: what it must change.
struct Case {
    const char* name;
    int id;   // menu id pressed, or -1
    int key;  // LegacyKey held, or -1
    // Prepares the state for this row. It may be empty, and it runs after the fixture is fresh and
    // one idle frame has passed.
    std::function<void()> before;
    std::function<void()> expect;
};

TEST_F(TitleControllerTest, EachMenuIdAndHotkeyGivesItsSettingPageBlockAndCall) {
    using S = TitleControllerTest;
    // Gives back a check instead of running it, which is why the rows write calls("start")() with
    // a second pair of brackets. The recorded calls are compared as one string joined by commas,
    // so their order and number count too.
    auto calls = [](const char* want) { return [want] { EXPECT_EQ(joined(rec().calls), want); }; };
    // A page counts as shown only when its number, its time limit, its start time and its picture
    // all agree. The start time must equal Game::now, so the page has to come up in the very frame
    // of the press.
    auto page = [](int p, int ms) {
        EXPECT_EQ(Game::infoPage, p);
        EXPECT_EQ(Game::infoPageTimeout, ms);
        EXPECT_EQ(Game::infoPageSince, Game::now);
        EXPECT_EQ(Game::screen, kPages[p]);
    };
    // The block is counted from the current frame. In the rows below, switches and jumps to a
    // volume's end block for 500 ms and single volume steps for 50 ms.
    auto blocked = [](int ms) {
        EXPECT_TRUE(Game::inputBlocked);
        EXPECT_EQ(Game::inputBlockedUntil, Game::now + ms);
    };
    // The checks capture the helpers above by reference, so the table must not outlive this
    // function.
    const Case cases[] = {
        {"START", 10, -1, nullptr,
         [&] {
             calls("start")();
             EXPECT_EQ(Game::mode, 0);
             EXPECT_EQ(rec().clicks, 1);
         }},
        {"two in turns", 12, -1, nullptr,
         [&] {
             calls("start")();
             EXPECT_EQ(Game::mode, 1);
         }},
        {"two together", 13, -1, nullptr,
         [&] {
             calls("start")();
             EXPECT_EQ(Game::mode, 2);
         }},
        {"empty entry", 14, -1, nullptr,
         [&] {
             // An entry that does nothing must stay silent as well: no call, no page and no click.
             calls("")();
             EXPECT_EQ(Game::infoPage, 0);
             EXPECT_EQ(rec().clicks, 0);
         }},
        {"time trial without levels", 15, -1, nullptr,
         [&] {
             // The fixture starts with no trial levels, and the press is then ignored without a
             // click. The next row sets trialLevels and the same id starts a game.
             calls("")();
             EXPECT_EQ(rec().clicks, 0);
         }},
        {"time trial", 15, -1, [] { rec().trialLevels = true; },
         [&] {
             calls("start")();
             EXPECT_EQ(Game::mode, 6);
             EXPECT_EQ(Game::hiscoreTable, 5);
             // The end is fixed at the start, as a point in time 181 seconds from this frame. The
             // cast brings the sum to the unsigned 32-bit type of the field.
             EXPECT_EQ(Hud::timeTrialEndsAt, uint32_t(Game::now + 181000));
         }},
        {"about", 20, -1, nullptr, [&] { page(1, 60000); }},
        {"mission", 30, -1, nullptr, [&] { page(2, 60000); }},
        {"controls", 40, -1, nullptr, [&] { page(3, 60000); }},
        {"bonuses", 50, -1, nullptr, [&] { page(4, 60000); }},
        {"input configuration", 41, -1, nullptr,
         [&] { EXPECT_EQ(Game::phase, Game::Phase::InputConfig); }},
        {"hall of fame", 60, -1, [] { Settings::setInt(Settings::difficulty, 2); },
         [&] {
             page(5, 60000);
             // The page opens on the table of the difficulty in force: difficulty 2 gives table 2.
             EXPECT_EQ(Game::hiscoreTable, 2);
         }},
        {"hall of fame table", 64, -1, nullptr,
         [&] {
             page(5, 60000);
             EXPECT_EQ(Game::hiscoreTable, 3);
         }},
        {"manual", 91, -1, nullptr, [&] { calls("manual")(); }},
        {"profile list", 90, -1, nullptr, [&] { calls("profiles")(); }},
        {"profile list entry", 174, -1, nullptr, [&] { calls("profiles")(); }},
        {"edition", 19, -1, nullptr, [&] { calls("edition")(); }},
        {"music volume off", 105, -1, nullptr,
         [&] {
             EXPECT_EQ(S::setting(Settings::musicVolume), 0);
             blocked(500);
             page(3, 60000);
         }},
        {"music volume max", 108, -1, nullptr,
         [&] {
             EXPECT_EQ(S::setting(Settings::musicVolume), 255);
             blocked(500);
         }},
        {"effect volume down", 110, -1, [] { Settings::setInt(Settings::effectVolume, 3); },
         [&] {
             // A step down from 3 would pass zero, so the value stops at 0.
             EXPECT_EQ(S::setting(Settings::effectVolume), 0);
             blocked(50);
         }},
        {"voice volume up", 702, -1, [] { Settings::setInt(Settings::voiceVolume, 253); },
         [&] {
             // The same limit at the upper end: from 253 a step up stops at 255 and does not wrap.
             EXPECT_EQ(S::setting(Settings::voiceVolume), 255);
             blocked(50);
         }},
        {"brightness down wraps", 119, -1,
         [] { Settings::setInt(Settings::backgroundBrightness, 40); },
         [&] { EXPECT_EQ(S::setting(Settings::backgroundBrightness), 115); }},
        {"brightness up", 120, -1, [] { Settings::setInt(Settings::backgroundBrightness, 40); },
         [&] { EXPECT_EQ(S::setting(Settings::backgroundBrightness), 55); }},
        {"brightness odd value", 120, -1,
         [] { Settings::setInt(Settings::backgroundBrightness, 41); },
         [&] { EXPECT_EQ(S::setting(Settings::backgroundBrightness), 40); }},
        {"fewest stars", 127, -1, [] { Settings::setFloat(Settings::starCount, 60); },
         [&] {
             EXPECT_EQ(Settings::getFloat(Settings::starCount), 50);
             blocked(50);
         }},
        {"collision off", 129, -1, [] { Settings::setInt(Settings::collisionDetection, 3); },
         [&] {
             EXPECT_EQ(S::setting(Settings::collisionDetection), 0);
             blocked(500);
         }},
        {"border", 115, -1, [] { *Settings::byteAt(Settings::borderMode) = 2; },
         [&] { EXPECT_EQ(*Settings::byteAt(Settings::borderMode), 0); }},
        {"alien buffer floor", 1033, -1, [] { Settings::setInt(Settings::alienBufferCount, 5); },
         [&] {
             // At its lower limit the count stays at 5, but the press still counts: input is
             // blocked for 62 ms and the memory hint is shown for ten seconds.
             EXPECT_EQ(S::setting(Settings::alienBufferCount), 5);
             blocked(62);
             EXPECT_EQ(memoryHintUntil, Game::now + 10000);
         }},
        {"alien buffer ceiling", 1034, -1,
         [] { Settings::setInt(Settings::alienBufferCount, 100); },
         [&] { EXPECT_EQ(S::setting(Settings::alienBufferCount), 100); }},
        {"jukebox", 137, -1, nullptr, [&] { calls("jukebox")(); }},
        {"auto play", 17, -1, nullptr,
         [&] {
             calls("start")();
             EXPECT_TRUE(Game::demo);
         }},
        {"attract demo", 16, -1, [] { Game::mode = 1; },
         [&] {
             calls("start")();
             EXPECT_TRUE(Game::showDemo);
             // The attract demo plays in mode 0 whatever was chosen, so the player's mode, 1 here,
             // is put aside in savedMode first.
             EXPECT_EQ(Game::savedMode, 1);
             EXPECT_EQ(Game::mode, 0);
         }},
        {"voice pack", 150, -1, nullptr,
         [&] {
             calls("voicepack")();
             page(3, 15000);
         }},
        {"sound mixer", 177, -1, [] { Settings::setInt(Settings::soundMixer, 7); },
         [&] {
             // The value 7 set beforehand is replaced by 32. The S hotkey row at the end of the
             // table goes on from 32 to 64.
             EXPECT_EQ(S::setting(Settings::soundMixer), 32);
             EXPECT_TRUE(Game::clickTaken);
         }},
        {"swap players", 175, -1,
         [] {
             // The two players' fire keys lie four settings apart. Different values are used so
             // that copying one over the other, in place of a swap, would be noticed.
             Settings::setInt(Settings::keyFire, 11);
             Settings::setInt(Settings::keyFire + 4, 22);
         },
         [&] {
             EXPECT_EQ(S::setting(Settings::keyFire), 22);
             EXPECT_EQ(S::setting(Settings::keyFire + 4), 11);
             EXPECT_EQ(inputSummaryUntil, Game::now + 10000);
             page(3, 15000);
         }},
        {"key C", -1, LegacyKey::A + 2, [] { Settings::setInt(Settings::collisionDetection, 0); },
         [&] {
             // The key works as a switch between 0 and 3: the collision row above goes from 3 to
             // 0, this one from 0 back to 3.
             EXPECT_EQ(S::setting(Settings::collisionDetection), 3);
             blocked(500);
             page(3, 60000);
         }},
        {"key H", -1, LegacyKey::A + 7, nullptr, [&] { page(5, 60000); }},
        {"key Up at the last table", -1, LegacyKey::Up, [] { Game::hiscoreTable = 5; },
         [&] {
             // Table 5 is the last, so Up leaves it as it is, but the hall of fame page still
             // comes up.
             EXPECT_EQ(Game::hiscoreTable, 5);
             page(5, 60000);
         }},
        {"key Down at the first table", -1, LegacyKey::Down, [] { Game::hiscoreTable = 0; },
         [&] { EXPECT_EQ(Game::hiscoreTable, 0); }},
        {"key 1 without a profile", -1, LegacyKey::Num0 + 1, nullptr,
         [&] {
             // A number key gives the difficulty one below its digit and sets the game speed with
             // it: key 1 gives difficulty 0 and speed 50, key 4 gives difficulty 3 and speed 200.
             EXPECT_EQ(S::setting(Settings::difficulty), 0);
             EXPECT_EQ(S::setting(Settings::gameSpeed), 50);
             EXPECT_EQ(Game::hiscoreTable, 0);
             page(3, 15000);
         }},
        {"key 4", -1, LegacyKey::Num0 + 4, nullptr,
         [&] {
             EXPECT_EQ(S::setting(Settings::difficulty), 3);
             EXPECT_EQ(S::setting(Settings::gameSpeed), 200);
         }},
        {"key 1 with a normal profile", -1, LegacyKey::Num0 + 1,
         [] {
             // With a profile logged in the number keys are limited. A normal profile can't drop
             // to the easy difficulty 0, so key 1 leaves the 2 in place.
             S::logInProfile(false);
             Settings::setInt(Settings::difficulty, 2);
         },
         [&] { EXPECT_EQ(S::setting(Settings::difficulty), 2); }},
        {"key 2 with an easy profile", -1, LegacyKey::Num0 + 2,
         [] {
             // The reverse case: an easy profile stays at difficulty 0, although key 2 would
             // otherwise set 1.
             S::logInProfile(true);
             Settings::setInt(Settings::difficulty, 0);
         },
         [&] { EXPECT_EQ(S::setting(Settings::difficulty), 0); }},
        {"Space", -1, LegacyKey::Space, [] { Game::mode = 2; },
         [&] {
             calls("start")();
             // Space starts the mode already chosen, here 2, where F2 in the next row picks mode 1
             // itself.
             EXPECT_EQ(Game::mode, 2);
         }},
        {"F2", -1, LegacyKey::F1 + 1, nullptr,
         [&] {
             calls("start")();
             EXPECT_EQ(Game::mode, 1);
         }},
        {"F5 without levels", -1, LegacyKey::F1 + 4, nullptr, [&] { calls("")(); }},
        {"F6", -1, LegacyKey::F1 + 5, nullptr, [&] { calls("jukebox")(); }},
        {"F9", -1, LegacyKey::F1 + 8, nullptr,
         [&] { EXPECT_EQ(Game::phase, Game::Phase::InputConfig); }},
        {"F11", -1, LegacyKey::F1 + 10, nullptr, [&] { EXPECT_TRUE(S::newsQuestionUp()); }},
        {"news question entry", 171, -1, nullptr, [&] { EXPECT_TRUE(S::newsQuestionUp()); }},
        {"Right skips to the next page at once", -1, LegacyKey::Right, nullptr,
         [&] { page(1, 30000); }},
        {"B", -1, LegacyKey::A + 1, nullptr,
         [&] {
             EXPECT_EQ(*Settings::byteAt(Settings::borderMode), 1);
             page(3, 15000);
         }},
        {"W", -1, LegacyKey::A + 22, [] { *Settings::byteAt(Settings::windowed) = 0; },
         [&] { EXPECT_EQ(*Settings::byteAt(Settings::windowed), 1); }},
        {"S", -1, LegacyKey::A + 18, [] { Settings::setInt(Settings::soundMixer, 32); },
         [&] { EXPECT_EQ(S::setting(Settings::soundMixer), 64); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each row first tears that down and
        // then builds a fresh fixture. The last row's fixture is left for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        // Hotkeys act on a press: the latch is armed by a frame with the key up.
        frame();
        // The arming frame may have counted clicks, and a row is to see only its own.
        rec().clicks = 0;
        if (c.before) c.before();
        if (c.id >= 0) PressMenuButton(c.id);
        if (c.key >= 0) hold({c.key});
        frame();
        // Checked before another frame runs, because many of the checks compare with Game::now,
        // which must still be the time of the press.
        c.expect();
        hold({});
    }
}

TEST_F(TitleControllerTest, TheNewsQuestionsAnswersTurnTheFeedOffOrOnAndTheLineTakesTheMouse) {
    TestSupport::EnvGuard url("KORVANTH_NEWS_URL", "http://127.0.0.1:1/api/news.php");
    // Any value but 0 would do: it makes the reset to 0 at the end visible.
    Settings::setInt(Settings::newsShown, 100);
    struct Case {
        int answer;
        int16_t feed;
    };
    // NO comes first and YES last on purpose, since the checks after the loop look at what YES has
    // left behind.
    for (const Case& c : {Case{FrontendHooks::kNewsDialogNo, NewsSetting::Off},
                          Case{FrontendHooks::kNewsDialogYes, NewsSetting::On}}) {
        SCOPED_TRACE(c.answer);
        DialogResetAll();  // the last answer's dialog would slide out over drawn frames
        // A frame with no key held arms the latch, the next one presses F11, and the key is let go
        // again so that the frame with the answer does not ask a second time.
        hold({});
        frame();
        hold({LegacyKey::F1 + 10});
        frame();
        hold({});
        ASSERT_TRUE(newsQuestionUp());
        // Plays the part of a mouse click by writing the slot and the button id where the title
        // looks for them. Slot 0 is right because all dialogs were reset above.
        Dialogs::clickedDialog = 0;
        Dialogs::clickedButton = c.answer;
        frame();
        EXPECT_FALSE(newsQuestionUp());
        EXPECT_EQ(*NewsSetting::setting(), c.feed);
        // The answer must be used up, or the next frame would act on it again.
        EXPECT_EQ(Dialogs::clickedButton, -1);
    }
    // YES checked at once: nobody answered, so the line shows the failure
    // text, and turning the feed on let seen items scroll again.
    EXPECT_EQ(News::line().text[0], News::kDownText);
    EXPECT_EQ(setting(Settings::newsShown), 0);
    // Each menu frame hands the mouse to the line.
    News::line().down = true;
    // Only the mouse height changes between the two frames: at 574 the pointer is on the line and
    // it turns to colour 9, at 300 it is away and the colour is 12.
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
        // The first two are the conditions for a submission, the third is what the recorder's
        // submit call reports back. The rows that expect no dialog set taken to true, so only the
        // missing condition can be the cause.
        bool offered, onHallOfFame, taken;
        // The id of the dialog button to click, or -1 in rows where no dialog comes up to be
        // answered.
        int answer;
        const char* calls;  // after the press and the answer
        int height;         // of the dialog; 0 when none opens
        std::vector<std::string> texts;
        // Measured from the top, and 35 above the bottom in both dialogs: 140 gives 105 and 120
        // gives 85.
        int buttonsY;
    };
    const Case cases[] = {
        {"taken, then the online page",
         true,
         true,
         true,
         8802,
         "submit,online page 3",
         140,
         {"SUBMIT HISCORE", "A NEW HISCORE WAS ADDED TO ONLINE", "HALL OF FAME LIST"},
         105},
        {"nothing taken, then OK",
         true,
         true,
         false,
         8803,
         "submit",
         120,
         {"SUBMIT HISCORE", "NO NEW HISCORE WAS ADDED"},
         85},
        {"the service not offered", false, true, true, -1, "", 0, {}, 0},
        {"another page showing", true, false, true, -1, "", 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        OnlineHof::setAvailable(c.offered);
        rec().submitTaken = c.taken;
        // A table other than 0, so that the "online page 3" in the first row proves that the
        // number was passed on.
        Game::hiscoreTable = 3;
        Title::showPage(c.onHallOfFame ? 5 : 4, 60000);
        frame();
        PressMenuButton(555);
        frame();
        int open = -1;
        for (int d = 0; d < Dialogs::kSlots; ++d)
            if (Dialogs::slot(d)->open) open = d;
        // With no dialog there is no slot to look at, so these rows end here, after checking that
        // nothing was submitted.
        if (c.height == 0) {
            EXPECT_EQ(open, -1);
            EXPECT_EQ(joined(rec().calls), c.calls);
            continue;
        }
        // Stops the test at -1, which is no valid slot for the lines below.
        ASSERT_GE(open, 0);
        const Dialogs::Dialog* d = Dialogs::slot(open);
        EXPECT_EQ(d->width, 550);
        EXPECT_EQ(d->height, c.height);
        // An assertion and not a mere expectation, because the loop below uses the dialog's count
        // to index the row's texts.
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
        // The page was opened with 60000, so 50000 shows that the press itself gave the page a new
        // time limit.
        EXPECT_EQ(Game::infoPageTimeout, 50000);
        Dialogs::clickedDialog = open;
        Dialogs::clickedButton = c.answer;
        frame();
        // The submission was made at the press, before any answer. Button 8802 adds the online
        // page to the calls and 8803 adds nothing.
        EXPECT_EQ(joined(rec().calls), c.calls);
        // Only active is checked, since an answered dialog may remain open while it slides out.
        EXPECT_FALSE(Dialogs::slot(open)->active);
        EXPECT_EQ(Dialogs::clickedButton, -1);
    }
}

// A duel played on the frame clock by a guest whose machine's ticks ran far
// ahead of its frames (a busy machine): the duel's game ends at the title,
// and the title then waits its whole idle time, counted on the clock that
// went on from the duel's, before the attract demo starts.
TEST_F(TitleControllerTest, AfterADuelTheTitleWaitsItsWholeIdleTimeBeforeTheDemo) {
    using namespace DuelPeer;
    Platform::setFrameClock(1);
    // The peer is shared state, so whatever an earlier test left in it is cleared before the
    // fields below are set.
    peer() = Peer{};
    peer().ms = 300000;  // the machine's ticks, minutes ahead of its frame clock
    // The partner answers for any frame with an empty input, so the duel can advance without a
    // second program.
    peer().partner = [](uint32_t) { return NetDuel::Input{}; };
    NetDuel::setLinkCalls(&kPeerLink);
    NetDuel::setClockCalls(&kPeerClock);
    // The role and the stage are set by hand, in place of the joining menu, and have to stand
    // before the handshake begins.
    NetDuel::isGuest = true;
    NetDuel::duelStage = NetDuel::Stage::Joining;
    NetDuel::beginHandshake();
    // The partner's side of the handshake is queued in order: hello, ping, then the start message.
    // The poll below takes them in, and the duel must be active after it.
    sendToUs(hello());
    sendKind(NetDuel::MessageKind::Ping);
    const uint32_t seeds[5] = {1, 2, 3, 4, 5};
    sendToUs(startMessage(seeds, 5000, 3));
    NetDuel::poll();
    ASSERT_TRUE(NetDuel::active());
    Platform::flipBackBuffer();  // the boundary of the frame the start came in
    // One pass of the main loop: the clock, the duel's start, the title's
    // frame when it is up, the frame boundary.
    auto pass = [] {
        // Read once at the top, so everything in the pass works with the same time.
        Game::now = Platform::getMilliseconds();
        // Looked at before the title: in the pass that starts the duel the menu must not run as
        // well.
        if (NetDuel::startPending()) {
            StartNetworkDuel();
            Game::phase = Game::Phase::Playing;
        } else if (Game::phase == Game::Phase::Title) {
            HandleMenuAction();
        }
        Platform::flipBackBuffer();
    };
    while (NetDuel::active() && NetDuel::duelFrame < 20) pass();
    // The duel's own start is recorded like any other, so the demo's start will be the second one.
    ASSERT_EQ(joined(rec().calls), "start");
    Gameplay::ReturnToTitle();
    // The idle time is measured from the last pass of the duel, on the frame clock and not on the
    // peer's ticks, which began at 300000.
    const uint32_t back = uint32_t(Game::now);
    int frames = 0;
    // The frame limit ends the loop if the demo never comes; the assertion after it then fails and
    // prints the count.
    while (!Game::showDemo && frames < 8000) {
        pass();
        ++frames;
    }
    EXPECT_FALSE(NetDuel::active());
    ASSERT_TRUE(Game::showDemo) << frames << " frames";
    EXPECT_EQ(joined(rec().calls), "start,start");
    const uint32_t idle = uint32_t(Game::now) - back;
    // Strictly greater: the demo may start only once the full idle time has passed. Ticks running
    // ahead and mixed into the count would shift the start out of these bounds.
    EXPECT_GT(idle, uint32_t(Title::kDemoAfterMs)) << frames << " frames";
    // Time moves on in whole frames, so the start may come a little after the limit; 34 ms is all
    // the delay allowed.
    EXPECT_LE(idle, uint32_t(Title::kDemoAfterMs) + 34) << frames << " frames";
}

}  // namespace
