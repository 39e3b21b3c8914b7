// The title controller stepped frame by frame on a scripted clock, with the
// calls it hands out (game start, manual, jukebox, profile list, goodbye)
// recorded instead of run: held panel buttons at their repeat rates; the
// difficulty rules with and without a profile; Escape; the attract demo and
// the page rotation; the quit question; the profile screens over the title.
#include "frontend/title_controller.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "audio/sfx.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/hotkeys.h"
#include "flow/saved_game.h"
#include "flow/shop.h"
#include "dialog/dialogs.h"
#include "frontend/help_pages.h"
#include "frontend/menu_buttons.h"
#include "play/stars.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "frontend/title.h"
#include "frontend/title_controller_fixture.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "play/hud.h"
#include "play/player.h"
#include "records/profile_screens.h"
#include "records/profiles.h"
#include "records/hiscore.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/inflated.h"
#include "support/test_support.h"

namespace {

using TitleControllerFixture::hotkeyState;
using TitleControllerFixture::joined;
using TitleControllerFixture::kPages;
using TitleControllerFixture::kRecording;
using TitleControllerFixture::rec;
using TitleControllerFixture::TitleControllerTest;
using TitleControllerFixture::TitleWithProfiles;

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
        int profile;  // -1 none, 0 normal, 1 easy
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
    Game::escapeLatch = false;  // the Escape that brought the player here
    const std::vector<std::vector<int>> held = {
        {LegacyKey::Space},  {LegacyKey::F1},     {LegacyKey::F1 + 1},
        {LegacyKey::F1 + 2}, {LegacyKey::F1 + 4}, {},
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
    Game::demoAt = Game::now - 1;  // the demo is due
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

TEST_F(TitleControllerTest, LeftAloneTheAttractDemoStartsAfterTwoMinutes) {
    const int start = Game::now;
    int startedAt = -1;
    for (int t = 0; t < 200000 && startedAt < 0; t += 100) {
        frame(100);
        if (!rec().calls.empty()) startedAt = Game::now - start;
    }
    EXPECT_GT(startedAt, 120000);
    EXPECT_LE(startedAt, 120200);
    EXPECT_TRUE(Game::showDemo);
    EXPECT_EQ(joined(rec().calls), "start");
}

TEST_F(TitleControllerTest, AMenuClickPutsTheDemoOffForAMinute) {
    const int start = Game::now;
    hold({LegacyKey::A + 7});  // H: a menu click, shows the hall of fame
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
    Game::demoAt = Game::now + 100000000;  // no demo during this run
    Game::infoPage = 5;
    Game::infoPageAdvance = true;
    std::vector<std::pair<int, int>> shown;  // page, ms it first showed
    const int start = Game::now;
    titleStartIntro = false;
    bool introAgain = false;
    for (int t = 0; t < 400000; t += 10) {
        frame(10);
        if (shown.empty() || shown.back().first != Game::infoPage) {
            shown.push_back({Game::infoPage, Game::now - start});
            if (shown.size() == 7 && titleStartIntro) introAgain = true;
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
    AddButton(300, 580, "MODES", MenuButtons::kBar, 92, -1, 1, 60, 15, 0);
    AddButton(300, 560, "START", MenuButtons::kBar, 10, 92, 1, 60, 15, 0);
    for (MenuButton& b : menuButtons)
        if (b.id == 10) b.visible = 0;
    holdMouse(310, 585, true);
    frame();
    for (MenuButton& b : menuButtons)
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

TEST_F(TitleWithProfiles, AfterALogOutEscapeResumesNoSavedGame) {
    addProfile(0, "PILOT");
    ASSERT_TRUE(SaveGame::save(0));
    frame();
    // A opens the list; USE PROFILE and the login's OK (no password) log
    // in and show the overview, which offers the saved game.
    tap(LegacyKey::A);
    click(ProfileButton::Use + 0);
    tap(LegacyKey::Return);
    ASSERT_EQ(ProfileSlot::current, 0);
    ASSERT_TRUE(overviewUp());
    // A again closes it without resuming; F2 logs out and starts a game
    // for two.
    tap(LegacyKey::A);
    settle();
    EXPECT_EQ(joined(rec().calls), "");
    hold({LegacyKey::F1 + 1});
    frame();  // the game takes over from the title here
    hold({});
    EXPECT_EQ(joined(rec().calls), "start");
    EXPECT_EQ(ProfileSlot::current, -1);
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
    ProfileSlot::current = 0;
    ASSERT_EQ(setting(Settings::keyProfile), LegacyKey::Tab);  // player one's profile key
    frame();
    tap(LegacyKey::Tab);
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(quickViewOpen);
    EXPECT_TRUE(overviewUp());
    // A second Tab, past the debounce, closes it.
    tap(LegacyKey::Tab);
    EXPECT_FALSE(quickViewOpen);
    EXPECT_FALSE(overviewUp());
}

// The overview a login shows is the profile window Tab closes, at the first
// press, held for one frame only: no second overview comes up over it.
TEST_F(TitleWithProfiles, TabClosesTheOverviewALoginShowedAtTheFirstPress) {
    addProfile(0, "PILOT");
    frame();
    tap(LegacyKey::A);
    click(ProfileButton::Use + 0);
    tap(LegacyKey::Return);
    ASSERT_EQ(ProfileSlot::current, 0);
    ASSERT_TRUE(overviewUp());
    for (int i = 0; i < 60; ++i) frame();
    hold({LegacyKey::Tab});
    frame();
    hold({});
    frame();
    EXPECT_FALSE(overviewUp());
    EXPECT_FALSE(quickViewOpen);
    settle();
    EXPECT_FALSE(DialogIsOpen());
    for (int i = 0; i < 60; ++i) frame();
    // The next press opens the quick view again.
    hold({LegacyKey::Tab});
    frame();
    hold({});
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(overviewUp());
    EXPECT_TRUE(quickViewOpen);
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
        welcomePlayed = false;
        AskDefaultProfilePassword();
        ASSERT_TRUE(welcomePlayed);
        frame();
        if (byEscape) {
            Game::escapeLatch = true;
            hold({LegacyKey::Escape});
            frame();
            hold({});
        } else {
            click(ProfileButton::PromptCancel);
        }
        EXPECT_FALSE(welcomePlayed) << "noticed in the frame the prompt closed";
        EXPECT_EQ(Profiles::pending, -1);
        settle();
        tap(LegacyKey::A);
        click(ProfileButton::Use + 1);
        tap(LegacyKey::Return);
        EXPECT_EQ(ProfileSlot::current, 1);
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
    frame();  // the new dialog's typing starts with every key seen up
    for (const char* word : {"EASY", "PW"}) {
        for (char c : std::string(word)) tap(LegacyKey::A + (c - 'A'));
        tap(LegacyKey::Return);  // on to the next input
    }
    click(ProfileButton::EasyProfile);
    ASSERT_STREQ(EasyNameHeld(), "EASY");
    ASSERT_STREQ(EasyPasswordHeld(), "PW");
    click(Dialogs::kCloseButton);  // NO
    EXPECT_STREQ(EasyPasswordHeld(), "");
    EXPECT_STREQ(EasyNameHeld(), "");
    EXPECT_EQ(Profiles::count, 0);
}

// Nine profiles, and at the tenth number a saved game and a song list that
// another player left: NEW and a name make profile 9, which starts with
// nothing of theirs. At no frame of the way is a saved game offered, and
// after the login Escape resumes nothing.
TEST_F(TitleWithProfiles, ATenthProfileMadeOnTheTitleResumesNoGameLeftAtItsNumber) {
    for (int n = 0; n < 9; ++n) addProfile(n, ("P" + std::to_string(n)).c_str());
    ASSERT_TRUE(SaveGame::save(8));
    const std::string svg8 = SaveGame::file(8), svg9 = SaveGame::file(9);
    const std::vector<uint8_t> leftover = TestSupport::readFile(svg8);
    ASSERT_TRUE(TestSupport::writeFile(svg9, leftover));
    std::remove(svg8.c_str());
    const std::string wpl9 = Profiles::filePath(9, "wpl");
    ASSERT_TRUE(TestSupport::writeFile(wpl9, {'s'}));
    Profiles::reset();
    Profiles::loadAll();
    ASSERT_EQ(Profiles::count, 9);
    ASSERT_TRUE(SaveGame::exists(9));
    auto nothingOffered = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_FALSE(Game::resumePending);
        EXPECT_EQ(joined(rec().calls).find("resume"), std::string::npos);
    };
    auto frames = [&](const std::vector<int>& keys, int n, const char* step) {
        hold(keys);
        for (int i = 0; i < n; ++i) {
            frame();
            nothingOffered(step);
        }
    };
    frames({}, 1, "title");
    frames({LegacyKey::A}, 4, "A");
    frames({}, 4, "A let go");
    click(ProfileButton::New);
    nothingOffered("NEW");
    frames({}, 1, "the name's input");
    for (char c : std::string("NEW")) {
        frames({LegacyKey::A + (c - 'A')}, 4, "a letter of the name");
        frames({}, 4, "the letter let go");
    }
    click(ProfileButton::NormalProfile);
    nothingOffered("NORMAL PROFILE");
    ASSERT_EQ(Profiles::count, 10);
    EXPECT_STREQ(Profiles::nameOf(9), "NEW");
    EXPECT_FALSE(SaveGame::exists(9));
    EXPECT_FALSE(TestSupport::fileExists(wpl9));
    EXPECT_EQ(TestSupport::readFile(svg9 + ".old"), leftover);
    EXPECT_EQ(TestSupport::readFile(wpl9 + ".old"), (std::vector<uint8_t>{'s'}));
    // The new profile's login (no password) and the overview it shows.
    click(ProfileButton::Use + 9);
    nothingOffered("USE PROFILE");
    frames({LegacyKey::Return}, 4, "the login's Return");
    frames({}, 4, "Return let go");
    ASSERT_EQ(ProfileSlot::current, 9);
    ASSERT_TRUE(overviewUp());
    Game::escapeLatch = true;
    frames({LegacyKey::Escape}, 4, "Escape");
    frames({}, 4, "Escape let go");
    EXPECT_FALSE(overviewUp());
    EXPECT_EQ(ProfileSlot::current, 9);
}

// A dialog up, not sliding out, shows the line.
bool textUp(const char* text) {
    for (int d = 0; d < Dialogs::kSlots; ++d) {
        const Dialogs::Dialog* s = Dialogs::slot(d);
        if (!s->open || s->slideFactor > 1.0f) continue;
        for (int i = 0; i < s->textCount; ++i)
            if (std::strcmp(s->texts[i].text, text) == 0) return true;
    }
    return false;
}

// A song list another player left at the next number, which can't be moved
// aside (here its .old name is taken by a folder; on Windows a sync tool
// holding it does the same). Through either door, NORMAL PROFILE or EASY
// PROFILE and YES, NEW PROFILE says on screen that it made nothing; the
// report's OK leaves the title as it was. Once the file is free the same
// steps make the profile and the song list goes aside.
TEST_F(TitleWithProfiles, NewProfileSaysSoWhenAFileLeftAtItsNumberCannotBeMovedAside) {
    const std::string wpl = Profiles::filePath(1, "wpl"), obstacle = wpl + ".old";
    for (bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "EASY PROFILE" : "NORMAL PROFILE");
        Profiles::reset();
        std::remove(Profiles::filePath(1, "acc").c_str());
        std::remove(obstacle.c_str());
        addProfile(0, "P0");
        ASSERT_TRUE(TestSupport::writeFile(wpl, {'x'}));
        ASSERT_TRUE(SDL_CreateDirectory(obstacle.c_str()));
        auto makeNew = [&] {
            frame();
            tap(LegacyKey::A);
            click(ProfileButton::New);
            frame();  // the new dialog's typing starts with every key seen up
            for (char c : std::string("NEW")) tap(LegacyKey::A + (c - 'A'));
            if (!easy) {
                click(ProfileButton::NormalProfile);
                return;
            }
            click(ProfileButton::EasyProfile);
            click(ProfileButton::EasyYes);
        };
        makeNew();
        EXPECT_TRUE(textUp("THE PROFILE COULD NOT BE CREATED!"));
        EXPECT_TRUE(textUp("A FILE LEFT AT ITS NUMBER IS IN USE"));
        EXPECT_EQ(Profiles::count, 1);
        EXPECT_FALSE(TestSupport::fileExists(Profiles::filePath(1, "acc")));
        EXPECT_EQ(TestSupport::readFile(wpl), (std::vector<uint8_t>{'x'}));
        click(Dialogs::kCloseButton);
        settle();
        EXPECT_FALSE(DialogIsOpen());
        EXPECT_EQ(Profiles::count, 1);

        ASSERT_TRUE(SDL_RemovePath(obstacle.c_str()));
        makeNew();
        EXPECT_FALSE(textUp("THE PROFILE COULD NOT BE CREATED!"));
        ASSERT_EQ(Profiles::count, 2);
        EXPECT_STREQ(Profiles::nameOf(1), "NEW");
        EXPECT_EQ(Profiles::isEasy(1), easy);
        EXPECT_FALSE(TestSupport::fileExists(wpl));
        EXPECT_EQ(TestSupport::readFile(obstacle), (std::vector<uint8_t>{'x'}));
        DialogCloseAll();
        settle();
    }
}

// The number a new profile would take is that of a file that could not be
// read at the start (a gap below it was filled since). The list offers no
// NEW then, but the start-up's create-a-profile question still leads to the
// new-profile dialog, and NORMAL PROFILE there says why it made nothing.
TEST_F(TitleWithProfiles, NewProfileSaysSoWhenItsNumberIsAFileThatCannotBeRead) {
    addProfile(0, "P0");
    const std::string unreadable = Profiles::filePath(2, "acc");
    ASSERT_TRUE(SDL_CreateDirectory(unreadable.c_str()));  // a folder can't be read as a file
    Profiles::reset();
    Profiles::loadAll();
    ASSERT_EQ(Profiles::count, 1);
    addProfile(1, "P1");
    const bool presets = Settings::presetsAtStart;
    Settings::presetsAtStart = true;
    OfferPresets();
    Settings::presetsAtStart = presets;
    frame();
    click(ProfileButton::Preset + 2);
    click(ProfileButton::QuestionYes);
    frame();  // the new dialog's typing starts with every key seen up
    for (char c : std::string("NEW")) tap(LegacyKey::A + (c - 'A'));
    click(ProfileButton::NormalProfile);
    EXPECT_TRUE(textUp("THE PROFILE COULD NOT BE CREATED!"));
    EXPECT_TRUE(textUp("A PROFILE FILE OF ITS NUMBER CANNOT BE READ"));
    EXPECT_EQ(Profiles::count, 2);
    EXPECT_TRUE(TestSupport::fileExists(unreadable));
}

// Logged in, the player sets HARD and 50 more stars with the title's keys
// and quits; at the next start the login lays the profile's copy of the
// settings over the settings file, so the copy must hold them.
TEST_F(TitleWithProfiles, SettingsChangedWhileLoggedInSurviveQuitAndTheNextLogin) {
    addProfile(0, "PILOT");
    frame();
    tap(LegacyKey::A);
    click(ProfileButton::Use + 0);
    tap(LegacyKey::Return);
    ASSERT_EQ(ProfileSlot::current, 0);
    tap(LegacyKey::A);  // the overview closes
    settle();
    const float stars = Settings::getFloat(Settings::starCount);
    tap(LegacyKey::Num3);  // HARD
    hold({LegacyKey::N});  // ten more stars each frame
    for (int i = 0; i < 5; ++i) frame();
    hold({});
    frame();
    ASSERT_EQ(setting(Settings::difficulty), 2);
    ASSERT_EQ(Settings::getFloat(Settings::starCount), stars + 50);
    // QUIT > YES.
    Game::escapeLatch = true;
    tap(LegacyKey::Escape);
    ASSERT_GE(Title::quitDialog(), 0);
    hold({LegacyKey::Return});
    bool goOn = true;
    for (int i = 0; i < 10 && goOn; ++i) goOn = frame();
    hold({});
    ASSERT_FALSE(goOn);
    // The next start: the profiles read from their files, the settings as
    // they were before this profile's changes, and the same login.
    Profiles::reset();
    Profiles::loadAll();
    Settings::setDefaults();
    DialogResetAll();
    Title::resetController();
    frame();
    tap(LegacyKey::A);
    click(ProfileButton::Use + 0);
    tap(LegacyKey::Return);
    ASSERT_EQ(ProfileSlot::current, 0);
    EXPECT_EQ(setting(Settings::difficulty), 2);
    EXPECT_EQ(Settings::getFloat(Settings::starCount), stars + 50);
}

// The title and the game frame by frame as the dispatcher runs them: the
// title's frame on the title, the phase machine in a game (with the shop's
// screen, which reads the shop's keys), the dialogs drawn over either.
struct TitleAndGame : TitleWithProfiles {
    Graphic panel, flare;
    Graphic* keptPanel = nullptr;
    Graphic* keptFlare = nullptr;
    int lastX = 0, lastY = 0;

    void SetUp() override {
        TitleWithProfiles::SetUp();
        Title::Calls calls = kRecording;
        calls.openProfileList = nullptr;
        calls.startGame = Gameplay::StartGame;
        Title::setCalls(&calls);
        rec().trialLevels = true;
        Settings::frozen = false;
        keptPanel = Gfx::butikk3;
        keptFlare = Gfx::flare[10];
        Gfx::butikk3 = &panel;
        Gfx::flare[10] = &flare;
    }
    void TearDown() override {
        Gfx::butikk3 = keptPanel;
        Gfx::flare[10] = keptFlare;
        TitleWithProfiles::TearDown();
    }

    // The difficulty in the settings file and in profile 0's copy of the
    // settings, -1 for a file not (yet) there.
    static int fileDifficulty() {
        const std::vector<uint8_t> block =
            TestSupport::readFile(Settings::dataDir() + "KorVanth.inf");
        if (block.size() != size_t(Settings::kSize)) return -1;
        int32_t v = 0;
        std::memcpy(&v, block.data() + (Settings::difficulty - Settings::kBase), sizeof v);
        return v;
    }
    static int profileDifficulty() {
        const std::vector<uint8_t> block = TestSupport::inflated(
            TestSupport::readFile(Profiles::filePath(0, "acc")), Profiles::kSize);
        if (block.size() != size_t(Profiles::kSize)) return -1;
        int32_t v = 0;
        std::memcpy(&v,
                    block.data() + (Profiles::Block::settingsCopy - Profiles::kBase) +
                        (Settings::difficulty - Settings::kBase),
                    sizeof v);
        return v;
    }

    // One frame; the files never hold any difficulty but the player's (when
    // one is given).
    static constexpr int kAny = -100;
    bool step(int want = kAny) {
        Game::now += 16;
        // The pointer moved only where the test moved it since the last frame.
        Game::lastMouseX = lastX;
        Game::lastMouseY = lastY;
        lastX = Game::mouseX;
        lastY = Game::mouseY;
        if ((uint32_t)Game::inputBlockedUntil < (uint32_t)Game::now) Game::inputBlocked = false;
        if (!Game::mouseDown) Game::clickTaken = false;
        bool goOn = true;
        if (Game::phase == Game::Phase::Title) {
            goOn = HandleMenuAction();
        } else {
            goOn = Gameplay::UpdatePhase();
            if (Game::phase == Game::Phase::Shop && Game::screen) Game::screen();
        }
        if (Game::quitRequested) goOn = false;  // as the dispatcher ends the loop
        DialogDrawAll();
        if (want != kAny) {
            EXPECT_EQ(fileDifficulty(), want);
            EXPECT_EQ(profileDifficulty(), want);
        }
        return goOn;
    }
    // Keys held for four frames, let go for four; false once a frame ended the loop.
    bool press(const std::vector<int>& keys, int want = kAny) {
        bool goOn = true;
        hold(keys);
        for (int i = 0; i < 4 && goOn; ++i) goOn = step(want);
        hold({});
        for (int i = 0; i < 4 && goOn; ++i) goOn = step(want);
        return goOn;
    }
};

// The warp's last frame with credits to spend: the level flow opens the
// shop, which then slides in.
void warpIntoShop(TitleAndGame& t, int want) {
    Player& p = Game::players[0];
    p.money = 100;
    p.warpBrakeFrames = 1.0f;
    Game::phase = Game::Phase::WarpOut;
    for (int i = 0; i < 60 && Game::phase != Game::Phase::Shop; ++i) t.step(want);
    ASSERT_EQ(Game::phase, Game::Phase::Shop);
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(t.step(want));
}

// The shop's F2 saves the game and leaves to the title without the profile:
// the saved game that waited at the login waits no longer, so Escape twice
// on the title only asks to quit and closes the question. At no frame is
// the saved game resumed.
TEST_F(TitleAndGame, AfterTheShopsSaveAndLeaveEscapeResumesNoSavedGame) {
    addProfile(0, "PILOT");
    ASSERT_TRUE(SaveGame::save(0));
    frame();
    tap(LegacyKey::A);
    click(ProfileButton::Use + 0);
    tap(LegacyKey::Return);
    ASSERT_EQ(ProfileSlot::current, 0);
    ASSERT_TRUE(Game::resumePending);
    tap(LegacyKey::A);  // the overview closes without resuming
    settle();
    auto noResume = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(joined(rec().calls).find("resume"), std::string::npos);
    };
    // Space starts a new game (which grants the profile its saves), and the
    // level flow reaches the shop.
    hold({LegacyKey::Space});
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(step());
        noResume("Space");
    }
    hold({});
    ASSERT_EQ(Game::mode, Game::Mode::Single);
    ASSERT_NE(Game::phase, Game::Phase::Title);
    for (int i = 0; i < 150; ++i) {
        ASSERT_TRUE(step());
        noResume("play");
    }
    ASSERT_NO_FATAL_FAILURE(warpIntoShop(*this, kAny));
    hold({LegacyKey::F2});
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(step());
        noResume("F2");
    }
    hold({});
    ASSERT_FALSE(Shop::saveFailed());
    ASSERT_EQ(Game::phase, Game::Phase::Title);
    EXPECT_EQ(ProfileSlot::current, -1);
    EXPECT_FALSE(Game::resumePending);
    EXPECT_TRUE(SaveGame::exists(0));
    // Escape asks to quit, a second Escape closes the question; no saved
    // game starts without its profile.
    for (int i = 0; i < 40; ++i) {
        step();
        noResume("the title");
    }
    Game::escapeLatch = true;
    ASSERT_TRUE(press({LegacyKey::Escape}));
    ASSERT_GE(Title::quitDialog(), 0);
    ASSERT_TRUE(press({LegacyKey::Escape}));
    EXPECT_EQ(Title::quitDialog(), -1);
    noResume("Escape twice");
    EXPECT_EQ(Game::phase, Game::Phase::Title);
}

// Logged in, the player sets HARD (and S, which stores the settings) and
// plays a game of each mode the title starts (auto play logs the profile
// out), which ends each way a player can end it: the game's quit question
// (the title, a retirement's game over, Windows), the shop's F2, the title's
// edition entry. At no frame does the settings file
// or the profile hold another difficulty than HARD (the time trial plays
// NORMAL), and the next start's login finds HARD.
TEST_F(TitleAndGame, EveryWayAGameOfEachModeEndsLeavesThePlayersOwnSettings) {
    enum Ending { ToTitle, Retire, ToWindows, ShopF2, ShopF1, Edition };
    struct Mode {
        const char* name;
        std::vector<int> keys;
        int mode;     // -1: the title's dice choose (auto play)
        bool shop;    // a shop that may save: a profile's own game with credits
        bool retire;  // auto play starts again at once after its game over
    };
    const Mode modes[] = {
        {"one player", {LegacyKey::Space}, Game::Mode::Single, true, true},
        {"time trial", {LegacyKey::F1 + 4}, Game::Mode::TimeTrial, false, true},
        {"two players by turns", {LegacyKey::F1 + 1}, Game::Mode::Turns, false, true},
        {"auto play", {LegacyKey::F1, LegacyKey::Alt, LegacyKey::LShift}, -1, false, false},
    };
    const char* kEndings[] = {"quit to the title", "retire",        "quit to Windows",
                              "the shop's F2",     "the shop's F1", "an edition switch"};
    constexpr int kHard = 2;
    for (const Mode& m : modes) {
        for (int ending = ToTitle; ending <= Edition; ++ending) {
            const bool shop = ending == ShopF2 || ending == ShopF1;
            if ((shop && !m.shop) || (ending == Retire && !m.retire)) continue;
            SCOPED_TRACE(std::string(m.name) + ", " + kEndings[ending]);
            TearDown();
            SetUp();
            addProfile(0, "PILOT");
            frame();
            tap(LegacyKey::A);
            click(ProfileButton::Use + 0);
            tap(LegacyKey::Return);
            ASSERT_EQ(ProfileSlot::current, 0);
            tap(LegacyKey::A);  // the overview closes
            settle();
            tap(LegacyKey::Num3);
            ASSERT_EQ(setting(Settings::difficulty), kHard);
            ASSERT_TRUE(press({LegacyKey::S}, kHard));
            // The game starts from the title's key.
            for (int i = 0; i < 40; ++i) step(kHard);
            ASSERT_TRUE(press(m.keys, kHard));
            if (m.mode >= 0) {
                ASSERT_EQ(Game::mode, m.mode);
            }
            ASSERT_NE(Game::phase, Game::Phase::Title);
            if (Game::mode == Game::Mode::TimeTrial) {
                EXPECT_EQ(setting(Settings::difficulty), 1);
            }
            for (int i = 0; i < 150; ++i) ASSERT_TRUE(step(kHard));  // past the get ready
            bool goOn = true;
            if (ending == ShopF2) {
                // The level flow opens the shop; F2 saves and leaves to the title.
                ASSERT_NO_FATAL_FAILURE(warpIntoShop(*this, kHard));
                ASSERT_TRUE(press({LegacyKey::F2}, kHard));
                ASSERT_FALSE(Shop::saveFailed());
                ASSERT_EQ(Game::phase, Game::Phase::Title);
                EXPECT_EQ(ProfileSlot::current, -1);
            } else if (ending == ShopF1) {
                // F1 saves and ends the program.
                ASSERT_NO_FATAL_FAILURE(warpIntoShop(*this, kHard));
                goOn = press({LegacyKey::F1}, kHard);
                ASSERT_FALSE(Shop::saveFailed());
            } else {
                // Escape asks; Down moves through the answers; Return takes
                // one. The pointer rests away from the question's buttons.
                holdMouse(0, 0, false);
                Game::escapeLatch = true;
                ASSERT_TRUE(press({LegacyKey::Escape}, kHard));
                ASSERT_EQ(Game::phase, Game::Phase::Paused);
                for (int i = 0; i < 30; ++i) step(kHard);
                const int downs = ending == Retire ? 1 : ending == ToWindows ? 2 : 0;
                for (int i = 0; i < downs; ++i) ASSERT_TRUE(press({LegacyKey::Down}, kHard));
                goOn = press({LegacyKey::Return}, kHard);
                // A retirement counts the bonuses; Space skips each stage.
                for (int i = 0; i < 40 && goOn && Game::phase != Game::Phase::Title; ++i)
                    goOn = press({LegacyKey::Space}, kHard);
            }
            EXPECT_EQ(goOn, ending != ToWindows && ending != ShopF1);
            if (goOn) {
                ASSERT_EQ(Game::phase, Game::Phase::Title);
                EXPECT_EQ(setting(Settings::difficulty), kHard);
                for (int i = 0; i < 40; ++i) step(kHard);
                if (ending == Edition) {
                    panelButton(19);
                    Game::mouseActive = true;
                    holdMouse(305, 305, true);
                    goOn = step(kHard);
                    holdMouse(305, 305, false);
                    EXPECT_NE(joined(rec().calls).find("edition"), std::string::npos);
                } else {
                    // The title's own question, QUIT TO WINDOWS.
                    Game::escapeLatch = true;
                    goOn = press({LegacyKey::Escape}, kHard);
                    if (goOn) goOn = press({LegacyKey::Return}, kHard);
                }
                EXPECT_FALSE(goOn);
            }
            // The next start and the same login.
            Game::demo = Game::demoStarted = false;
            Profiles::reset();
            Settings::setDefaults();
            Settings::load();
            EXPECT_EQ(setting(Settings::difficulty), kHard);
            Profiles::loadAll();
            DialogResetAll();
            Title::resetController();
            Game::phase = Game::Phase::Title;
            frame();
            tap(LegacyKey::A);
            click(ProfileButton::Use + 0);
            tap(LegacyKey::Return);
            ASSERT_EQ(ProfileSlot::current, 0);
            EXPECT_EQ(setting(Settings::difficulty), kHard);
        }
    }
}

// A letter still down past the Return that ends a typed text went into the
// text: the screen that follows takes it for none of its keys on any frame
// while it stays down (a hotkey that toggles could toggle twice and look
// untouched at the end), and pressed again it acts.
struct LetterHeldPastReturn : TitleWithProfiles {
    std::string port = PortSettings::text();
    void (*stars)() = DrawStars;
    uint32_t iterations = Profiles::passwordIterations;

    void SetUp() override {
        TitleWithProfiles::SetUp();
        Profiles::passwordIterations = 20;  // a cheap hash; the count is stored beside it
        Hiscore::makeEmpty();
        GameOver::clearPending();
        GameOver::newGame();
        NameMemory::forgetAll();
    }

    void TearDown() override {
        Hiscore::makeEmpty();
        GameOver::clearPending();
        NameMemory::forgetAll();
        TitleWithProfiles::TearDown();
        PortSettings::parse(port);
        DrawStars = stars;  // the star style's key installs its drawer
        Profiles::passwordIterations = iterations;
    }

    // A frame of the name entry as the phase runs it, else of the title.
    static void step() {
        if (Game::phase != Game::Phase::NameEntry) {
            frame();
            return;
        }
        Game::now += 16;
        GameOver::updateNameEntry();
        GameOver::ScreenNameEntry();
    }

    static void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    // The letter typed as the text's last, then Return with it still down.
    static void typeThenReturn(int letter) {
        hold({letter});
        steps(2);
        hold({letter, LegacyKey::Return});
        step();
    }

    // The letter stays down for 40 frames, every one checked; then let go.
    static void staysDownUnused(int letter) {
        const std::string before = hotkeyState();
        hold({letter});
        for (int i = 0; i < 40; ++i) {
            step();
            ASSERT_TRUE(hotkeyState() == before) << "a hotkey acted on held frame " << i;
        }
        hold({});
        step();
        ASSERT_TRUE(hotkeyState() == before);
    }

    // Pressed again, the letter acts.
    static void actsWhenPressedAgain(int letter) {
        const std::string before = hotkeyState();
        tap(letter);
        EXPECT_FALSE(hotkeyState() == before);
    }
};

TEST_F(LetterHeldPastReturn, ThroughTheLoginsPassword) {
    // C collision detection, F flares, Z star style, A closes the overview
    // the login shows.
    for (int letter : {LegacyKey::C, LegacyKey::F, LegacyKey::Z, LegacyKey::A}) {
        SCOPED_TRACE(letter);
        TearDown();
        SetUp();
        addProfile(0, "PILOT");
        Profiles::open(0);
        const char password[2] = {char('A' + letter - LegacyKey::A), 0};
        Profiles::setPassword(password);
        Profiles::store(0);
        frame();
        tap(LegacyKey::A);
        click(ProfileButton::Use + 0);
        frame();
        typeThenReturn(letter);
        ASSERT_EQ(ProfileSlot::current, 0);
        staysDownUnused(letter);
        ASSERT_TRUE(overviewUp());
        if (letter != LegacyKey::A) {
            tap(LegacyKey::A);  // the overview closes
            settle();
        }
        actsWhenPressedAgain(letter);
    }
}

TEST_F(LetterHeldPastReturn, ThroughTheNewProfilesName) {
    // Return goes on to the password, which the held letter does not reach;
    // NORMAL PROFILE makes the profile and the list comes back, under which
    // C, F and Z act.
    for (int letter : {LegacyKey::C, LegacyKey::F, LegacyKey::Z}) {
        SCOPED_TRACE(letter);
        TearDown();
        SetUp();
        frame();
        tap(LegacyKey::A);
        click(ProfileButton::New);
        frame();
        for (int key : {LegacyKey::P, LegacyKey::I}) tap(key);
        typeThenReturn(letter);
        staysDownUnused(letter);
        const int d = dialogWith(ProfileButton::NormalProfile);
        ASSERT_GE(d, 0);
        EXPECT_STREQ(DialogInputText(d, 1), "");
        click(ProfileButton::NormalProfile);
        ASSERT_EQ(Profiles::count, 1);
        EXPECT_EQ(std::string(Profiles::nameOf(0)),
                  std::string("PI") + char('A' + letter - LegacyKey::A));
        actsWhenPressedAgain(letter);
    }
}

TEST_F(LetterHeldPastReturn, ThroughTheNewProfilesNameToTheEscapeThatClosesIt) {
    // In a dialog of two inputs Return only moves the focus, and a held
    // letter forgets a click: with the letter still down from the name,
    // Escape is what closes the dialog. The title takes the letter for none
    // of its keys while it stays down; pressed again it acts.
    for (int letter : {LegacyKey::C, LegacyKey::F, LegacyKey::Z}) {
        SCOPED_TRACE(letter);
        TearDown();
        SetUp();
        frame();
        tap(LegacyKey::A);
        click(ProfileButton::New);
        frame();
        for (int key : {LegacyKey::P, LegacyKey::I}) tap(key);
        // What the title's keys change, less which dialogs are open.
        auto keysState = [] {
            const std::string all = hotkeyState();
            return all.substr(0, all.size() - Dialogs::kSlots);
        };
        const std::string before = keysState();
        typeThenReturn(letter);
        hold({letter});
        steps(4);
        const int d = dialogWith(ProfileButton::NormalProfile);
        ASSERT_GE(d, 0);
        EXPECT_STREQ(DialogInputText(d, 0),
                     (std::string("PI") + char('A' + letter - LegacyKey::A)).c_str());
        EXPECT_STREQ(DialogInputText(d, 1), "");
        Game::escapeLatch = true;
        hold({letter, LegacyKey::Escape});
        step();
        ASSERT_LT(dialogWith(ProfileButton::NormalProfile), 0);
        hold({letter});
        settle();
        EXPECT_FALSE(DialogIsOpen());
        EXPECT_EQ(Profiles::count, 0);
        ASSERT_TRUE(keysState() == before);
        staysDownUnused(letter);
        actsWhenPressedAgain(letter);
    }
}

TEST_F(LetterHeldPastReturn, ThroughTheHallOfFamesNameEntry) {
    // D debug mode and R the window size (both kept in the port's file), C
    // collision detection, F flares, Z star style.
    for (int letter : {LegacyKey::D, LegacyKey::R, LegacyKey::C, LegacyKey::F, LegacyKey::Z}) {
        SCOPED_TRACE(letter);
        TearDown();
        SetUp();
        Game::players[0].score = 5000;
        GameOver::hiscoreCheckDue = true;
        Game::phase = Game::Phase::GameOver;
        GameOver::update();
        ASSERT_EQ(Game::phase, Game::Phase::NameEntry);
        steps(GameOver::keyDelayFrames);
        for (int key : {LegacyKey::A, LegacyKey::C, LegacyKey::E}) {
            hold({key});
            steps(2);
            hold({});
            steps(2);
        }
        typeThenReturn(letter);
        ASSERT_EQ(Game::phase, Game::Phase::Title);
        staysDownUnused(letter);
        settle();
        for (int i = 0; i < 40; ++i) frame();  // past the title's input block
        actsWhenPressedAgain(letter);
    }
}

// A dialog that slides out takes no keys, so the title's keys answer at once.
TEST_F(TitleControllerTest, TheTitlesKeysAnswerTheFrameATypingDialogCloses) {
    Settings::setInt(Settings::collisionDetection, 0);
    const int d =
        DialogCreate(Dialogs::kCentred, Dialogs::kCentred, 450, 110, Dialogs::Style::Sliding);
    DialogAddInput(115, 40, d, 15, true, 7, true);
    frame();
    DialogClose(d);
    hold({LegacyKey::A + 2});  // C: collision detection
    frame();
    EXPECT_EQ(setting(Settings::collisionDetection), 3);
}

}  // namespace
