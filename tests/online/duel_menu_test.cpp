// The duel menus over a fake link: the list of open games, the buttons and
// the link's states as they move the stage and the screen, the test request,
// and the guest's settings and hall of fame given back when a duel ends.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <functional>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "frontend/title_controller.h"
#include "frontend/title_controller_fixture.h"
#include "platform/input_script.h"
#include "platform/legacy_key.h"
#include "dialog/dialogs.h"
#include "online/duel_chat.h"
#include "online/duel_menu.h"
#include "online/net_duel_state.h"
#include "online/net_link.h"
#include "records/hiscore.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "support/test_support.h"

namespace {

using namespace NetDuel;

// What the fake link and site were asked, and what they answer.
struct FakeLink {
    // What the link's state call answers. Nothing moves it by itself: a test sets it by hand, and
    // the code under test notices at its next menuFrame(). The fake's close puts it back to Idle.
    int state = NetLink::Idle;
    // The tests use 0 for the room's code, 1 for the link's failure text, 2 for the list of open
    // games and 5 for the test request. 4 is the device's name, which falls back to "PC" when
    // unset.
    std::map<int, std::string> texts;  // text(which); 5 is given once
    std::vector<std::vector<uint8_t>> sent;
    std::deque<std::vector<uint8_t>> inbox;  // what the other device sent, oldest first
    std::vector<bool> listens;
    std::vector<std::pair<std::string, bool>> hosts;
    std::vector<std::string> joins;
    std::vector<std::string> chatNames;
    std::vector<int> waits;
    int closes = 0;
    // The only clock the menus see here. It stands still between frames unless a test adds to it
    // or the code under test sleeps, so nothing comes due by accident.
    uint32_t ticks = 10000;
};

// The call tables below are lambdas without captures, so they have no object of their own to
// record into and reach the shared record through this function. It returns a reference, which
// lets SetUp() clear everything with one assignment.
FakeLink& fake() {
    static FakeLink gFake;
    return gFake;
}

// The entries are matched to the fields of LinkCalls by position, so a field added or moved there
// must be added or moved here too. The calls that matter to the menus record or answer from
// fake(); the rest do nothing or say false.
const LinkCalls kLink = {
    [](const uint8_t* data, int len) {
        fake().sent.emplace_back(data, data + len);
        return true;
    },
    [](uint8_t* dst, int capacity) {
        if (fake().inbox.empty()) return 0;
        // Copied before the pop, which destroys the element in the queue.
        const std::vector<uint8_t> m = fake().inbox.front();
        fake().inbox.pop_front();
        // The message has already left the inbox, so one too long for the buffer is reported once
        // with -1 and dropped, and the next call gets the one behind it. An empty inbox gives 0
        // instead.
        if (int(m.size()) > capacity) return -1;
        std::copy(m.begin(), m.end(), dst);
        return int(m.size());
    },
    [] { return fake().state; },
    [](int seconds) { fake().waits.push_back(seconds); },
    [](bool on) { fake().listens.push_back(on); },
    [](const uint8_t*, int) {},
    [](const uint8_t*, int) {},
    [] { return false; },
    [] { return false; },
    [](bool) {},
};

// All the times come from the one tick count. The second entry widens before it multiplies: the
// starting 10000 ms becomes 10,000,000,000 ns, which no longer fits 32 bits. Sleeping just moves
// the count on, so a wait costs the test no real time.
const ClockCalls kClock = {
    [] { return fake().ticks; },
    [] { return uint64_t(fake().ticks) * 1000000u; },
    [](uint32_t ms) { fake().ticks += ms; },
    [] {},
};

// Hosting and joining are only written down and leave the link's state alone. Any change of stage
// after a button is therefore the menu's own doing, and the link's progress has to be played by
// the test.
const MenuCalls kMenu = {
    [](const std::string& name, bool isPublic) { fake().hosts.emplace_back(name, isPublic); },
    [](const std::string& code) { fake().joins.push_back(code); },
    [](int which) {
        std::string t = fake().texts.count(which) ? fake().texts[which] : std::string();
        // The request goes away once read. Were it kept, each later menuFrame() would find it
        // again and start the hosting or joining afresh.
        if (which == 5) fake().texts.erase(5);
        return which == 4 && t.empty() ? std::string("PC") : t;
    },
    [] {
        ++fake().closes;
        fake().state = NetLink::Idle;
    },
    [](const std::string& name) { fake().chatNames.push_back(name); },
};

class DuelMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The record is cleared before the fake calls are installed, so nothing counted by an
        // earlier test shows up in this one.
        fake() = FakeLink{};
        DialogResetAll();
        setLinkCalls(&kLink);
        setClockCalls(&kClock);
        setMenuCalls(&kMenu);
    }
    // The order matters: dialogs, duel, menu and chat are reset while the fake calls are still
    // installed, so whatever the resets ask of the link or the clock lands in the fake. Only then
    // are the calls taken out, and the record is cleared last because the resets may have written
    // to it.
    void TearDown() override {
        DialogResetAll();
        NetDuel::reset();
        resetMenu();
        NetLink::resetChat();
        setMenuCalls(nullptr);
        setClockCalls(nullptr);
        setLinkCalls(nullptr);
        fake() = FakeLink{};
    }

    // With no menu dialog open this gives an empty one instead of a null, so line(), button() and
    // hasText() fail a comparison rather than crash. It is static because a reference to it is
    // returned.
    static const Dialogs::Dialog& dialog() {
        static Dialogs::Dialog none{};
        const Dialogs::Dialog* d = Dialogs::slot(menuDialog());
        return d ? *d : none;
    }
    static std::string line(int i) { return i < dialog().textCount ? dialog().texts[i].text : "?"; }
    static const Dialogs::ButtonItem* button(int id) {
        for (int i = 0; i < dialog().buttonCount; ++i)
            if (dialog().buttons[i].id == id) return &dialog().buttons[i];
        return nullptr;
    }
    static bool hasText(const std::string& text) {
        for (int i = 0; i < dialog().textCount; ++i)
            if (text == dialog().texts[i].text) return true;
        return false;
    }
    // The code entry's input as if typed (the dialog tests cover typing itself).
    static void typeCode(const char* code) {
        // Needs the code entry to be open, since neither the slot nor the input is checked. The
        // cast is there because slot() hands out dialogs as const, while a test has to write the
        // text and put the cursor behind it, as typing would.
        Dialogs::InputItem& in =
            const_cast<Dialogs::Dialog*>(Dialogs::slot(menuDialog()))->inputs[0];
        std::snprintf(in.text, sizeof in.text, "%s", code);
        in.cursor = int(std::strlen(code));
    }
    // Goes straight to the menu's handler, past the dialog's own click handling, so it also works
    // for ids that no visible button has. The handler must claim the id by returning true.
    static void press(int id) { EXPECT_TRUE(handleDialogButton(id)); }
    // A menu frame after the list's refresh is due.
    static void frameLater() {
        // The list is asked for again after 1500 ms, so 1501 is just past it. A plain menuFrame()
        // leaves the fake clock where it is and does not refresh.
        fake().ticks += 1501;
        menuFrame();
    }
};

TEST_F(DuelMenu, TheListShowsFiveGamesWithTheirPublicMark) {
    // Seven lines come in and five come out: the list is cut at the end, so the last one kept is
    // 5555 and the order stays the site's.
    const std::vector<ListedGame> seven =
        listedGames("1111|A|P\n2222|B\n3333|C|P\n4444|D\n5555|E\n6666|F\n7777|G");
    ASSERT_EQ(seven.size(), 5u);
    EXPECT_EQ(seven[4].code, "5555");

    // Each case runs a raw list through both listedGames() and joinLabel(). A line without a bar
    // takes up no row, an empty name still makes one, and the mark counts only if the third field
    // is exactly "P", so "PP", "p" and an empty field give a label without PUBLIC.
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::string> labels;
    } cases[] = {
        {"public and private",
         "1234|ANNA|P\n5678|BOB",
         {" JOIN ANNA, 1234, PUBLIC ", " JOIN BOB, 5678 "}},
        {"a line without a bar is skipped", "garbage\n4321|EVE|P", {" JOIN EVE, 4321, PUBLIC "}},
        {"only exactly P is public",
         "1111|X|PP\n2222|Y|\n3333|Z|p",
         {" JOIN X, 1111 ", " JOIN Y, 2222 ", " JOIN Z, 3333 "}},
        {"an empty list", "", {}},
        {"an empty name", "9999|", {" JOIN , 9999 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> labels;
        for (const ListedGame& g : listedGames(c.list)) labels.push_back(joinLabel(g));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST_F(DuelMenu, TheMenuGrowsWithTheListAndKeepsItsButtonsForNoneAndOne) {
    // The height is 220 plus 20 for each listed game: 240 for one, 320 for the five shown of
    // seven. The host buttons move down only from the second game on, because with no game the "NO
    // GAME IS WAITING" line stands where the first row would: 155 for none and one, 155 + 4 * 20 =
    // 235 for five.
    struct Case {
        const char* name;
        std::string list;
        int height;
        int listed;
        int hostY;
    } cases[] = {
        {"no game", "", 220, 0, 155},
        {"one game", "1234|ANNA|P", 240, 1, 155},
        {"seven games", "1111|A\n2222|B\n3333|C\n4444|D\n5555|E\n6666|F\n7777|G", 320, 5, 235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the dialog and menu of the case before have to go first.
        // The fake clock runs on, which does no harm, as frameLater() counts from wherever it
        // stands.
        DialogResetAll();
        resetMenu();
        fake().texts[2] = c.list;
        openMenu();
        frameLater();
        ASSERT_EQ(screen(), Screen::Menu);
        EXPECT_EQ(dialog().height, c.height);
        EXPECT_EQ(dialog().y, 150);
        EXPECT_EQ(dialog().width, 550);
        EXPECT_EQ(hasText("NO GAME IS WAITING"), c.listed == 0);
        int listed = 0;
        for (int i = 0; i < dialog().buttonCount; ++i)
            if (dialog().buttons[i].id >= MenuButton::Listed) {
                // Rows are 20 apart from 115 on, so the fifth is at 195 and the host buttons
                // follow at 235. The count doubles as the row number, which relies on the listed
                // buttons being stored in the list's order and on the other buttons' ids lying
                // below Listed.
                EXPECT_EQ(dialog().buttons[i].y, 115 + 20 * listed);
                EXPECT_EQ(std::string(dialog().buttons[i].label).find('|'), std::string::npos);
                ++listed;
            }
        EXPECT_EQ(listed, c.listed);
        ASSERT_NE(button(MenuButton::HostPrivate), nullptr);
        EXPECT_EQ(button(MenuButton::HostPrivate)->y, c.hostY);
        EXPECT_EQ(button(MenuButton::HostPublic)->y, c.hostY);
        EXPECT_EQ(button(MenuButton::JoinWithCode)->y, c.hostY + 25);
        EXPECT_EQ(button(MenuButton::Cancel)->y, c.hostY + 25);
        EXPECT_EQ(dialog().defaultButton, MenuButton::Cancel);
    }
}

TEST_F(DuelMenu, ButtonsAndLinkStatesMoveTheStageAndTheScreen) {
    // Each row plays some steps, then the stage and the screen are compared, and last its own
    // check looks at what the fake recorded. An ASSERT inside a check leaves only that lambda,
    // which is enough to guard the index on the lines after it.
    struct Case {
        const char* name;
        std::function<void()> steps;
        int stage;
        int screen;
        std::function<void()> check;
    } cases[] = {
        {"the menu opens and lists", [] { openMenu(); }, Stage::Idle, Screen::Menu,
         [] { EXPECT_EQ(fake().listens, std::vector<bool>{true}); }},
        {"host a private game",
         [] {
             openMenu();
             press(MenuButton::HostPrivate);
         },
         Stage::Hosting, Screen::Hosting,
         [] {
             ASSERT_EQ(fake().hosts.size(), 1u);
             EXPECT_EQ(fake().hosts[0], std::make_pair(std::string("PC"), false));
             // Opening the menu turned the listening for open games on; hosting turns it off
             // again, so the last entry must be false.
             EXPECT_EQ(fake().listens.back(), false);
             EXPECT_EQ(line(1), "WAITING FOR A SECOND PLAYER");
             EXPECT_EQ(line(2), "PREPARING...");
         }},
        {"host a public game and show its code",
         [] {
             openMenu();
             press(MenuButton::HostPublic);
             // The code reaches the screen only through a menuFrame() that reads text 0. Until
             // then the line says "PREPARING...", as in the case before.
             fake().texts[0] = "4711";
             menuFrame();
         },
         Stage::Hosting, Screen::Hosting,
         [] {
             EXPECT_TRUE(fake().hosts.at(0).second);
             EXPECT_EQ(line(2), "CODE  4711");
             EXPECT_EQ(line(3), "ANYONE CAN PICK THIS GAME UNDER NETWORK DUEL");
         }},
        {"a private game's code",
         [] {
             // The buttons work without openMenu() first: the handler goes by the id and not by
             // which dialog is up. Many of the cases below leave the menu out for this reason.
             press(MenuButton::HostPrivate);
             fake().texts[0] = "0815";
             menuFrame();
         },
         Stage::Hosting, Screen::Hosting,
         [] { EXPECT_EQ(line(3), "OR PICK THIS GAME UNDER NETWORK DUEL ON THE OTHER DEVICE"); }},
        {"join with code",
         [] {
             openMenu();
             press(MenuButton::JoinWithCode);
         },
         Stage::Idle, Screen::CodeEntry,
         [] { EXPECT_EQ(dialog().defaultButton, MenuButton::Join); }},
        {"cancel in the code entry",
         [] {
             openMenu();
             press(MenuButton::JoinWithCode);
             // Cancel here goes one screen back to the menu. No link has been started, so none may
             // be closed, unlike the cancel while hosting below.
             press(MenuButton::Cancel);
         },
         Stage::Idle, Screen::Menu, [] { EXPECT_EQ(fake().closes, 0); }},
        {"two digits are not sent",
         [] {
             press(MenuButton::JoinWithCode);
             typeCode("12");
             press(MenuButton::Join);
         },
         Stage::Idle, Screen::CodeEntry, [] { EXPECT_TRUE(fake().joins.empty()); }},
        {"four digits join",
         [] {
             press(MenuButton::JoinWithCode);
             typeCode("1234");
             press(MenuButton::Join);
         },
         Stage::Joining, Screen::Connecting,
         [] {
             EXPECT_EQ(fake().joins, std::vector<std::string>{"1234"});
             EXPECT_EQ(line(1), "CONNECTING...");
             EXPECT_EQ(line(2), "");
         }},
        {"a listed game joins",
         [] {
             fake().texts[2] = "1234|ANNA|P\n5678|BOB";
             openMenu();
             // The list set above is taken in only by a refresh, so without this frame there would
             // be no row to press.
             frameLater();
             // Rows count from 0, so Listed + 1 is the second game, 5678.
             press(MenuButton::Listed + 1);
         },
         Stage::Joining, Screen::Connecting,
         [] { EXPECT_EQ(fake().joins, std::vector<std::string>{"5678"}); }},
        {"a row past the list does nothing",
         [] {
             fake().texts[2] = "1234|ANNA|P";
             openMenu();
             frameLater();
             // Both ids are claimed by the menu, which press() checks, yet neither may start a
             // join: one lies past the single game listed, the other past the five rows the menu
             // can have.
             press(MenuButton::Listed + 3);
             press(MenuButton::Listed + 6);  // an id of the range without a button
         },
         Stage::Idle, Screen::Menu, [] { EXPECT_TRUE(fake().joins.empty()); }},
        {"cancel while hosting",
         [] {
             openMenu();
             press(MenuButton::HostPrivate);
             press(MenuButton::Cancel);
         },
         Stage::Idle, Screen::None,
         [] {
             EXPECT_EQ(fake().closes, 1);
             EXPECT_EQ(fake().listens.back(), false);
         }},
        {"the link opens while hosting",
         [] {
             press(MenuButton::HostPrivate);
             // The link's opening is noticed by the frame, not by a call back. That one frame
             // enters the handshake, sends the Hello as the first message and gives the chat the
             // player's name, while the hosting dialog stays up with a new text.
             fake().state = NetLink::Open;
             menuFrame();
         },
         Stage::Handshake, Screen::Hosting,
         [] {
             EXPECT_EQ(line(1), "CONNECTED - STARTING THE DUEL");
             ASSERT_FALSE(fake().sent.empty());
             EXPECT_EQ(fake().sent[0][0], MessageKind::Hello);
             EXPECT_EQ(fake().chatNames, std::vector<std::string>{"PC"});
         }},
        {"cancel in the handshake tells the other device",
         [] {
             press(MenuButton::HostPrivate);
             fake().state = NetLink::Open;
             menuFrame();
             // Once the handshake has begun there is another device to tell, so a Quit goes out
             // before the link is closed. Its second byte is 0 here; finish() called with true
             // sends 1 there, as a later test shows.
             press(MenuButton::Cancel);
         },
         Stage::Idle, Screen::None,
         [] {
             ASSERT_FALSE(fake().sent.empty());
             EXPECT_EQ(fake().sent.back(),
                       (std::vector<uint8_t>{MessageKind::Quit, 0, 0, 0, 0, 0}));
             EXPECT_EQ(fake().closes, 1);
         }},
        {"the site fails while joining",
         [] {
             press(MenuButton::JoinWithCode);
             typeCode("1234");
             press(MenuButton::Join);
             fake().state = NetLink::Failed;
             fake().texts[1] = "NO CONNECTION TO THE SITE";
             menuFrame();
         },
         Stage::Idle, Screen::Message,
         [] {
             EXPECT_EQ(line(1), "NO CONNECTION TO THE SITE");
             EXPECT_EQ(dialog().defaultButton, MenuButton::Ok);
         }},
        {"a link lost without a text",
         [] {
             press(MenuButton::HostPublic);
             // No text 1 is set, so the menu has to supply its own words. The case before shows
             // that a text from the link wins over them.
             fake().state = NetLink::Lost;
             menuFrame();
         },
         Stage::Idle, Screen::Message, [] { EXPECT_EQ(line(1), "THE CONNECTION WAS LOST"); }},
        {"the link ends after the other device refused this game in its Hello",
         [] {
             press(MenuButton::HostPrivate);
             fake().state = NetLink::Open;
             menuFrame();
             std::vector<uint8_t> hello = {MessageKind::Hello, 6, 0, '1', '.', '3', '5', '-', '1',
                                           kGameDigestSize,    0};
             hello.resize(size_t(kHelloSize), 0xEE);  // another game's digest
             // The messages and the loss are both in place before one frame runs. The frame must
             // read the inbox before it acts on the lost link, or the player would be told only
             // that the connection was lost and never why.
             fake().inbox = {hello, {MessageKind::Quit, 0, 0, 0, 0, 0}};
             fake().state = NetLink::Lost;
             menuFrame();
         },
         Stage::Idle, Screen::Message,
         [] { EXPECT_EQ(line(1), "THE OTHER DEVICE PLAYS ANOTHER EDITION OR OTHER WAVES"); }},
        {"OK closes the message",
         [] {
             press(MenuButton::HostPublic);
             fake().state = NetLink::Lost;
             menuFrame();
             // The failure has already brought the stage back to Idle, so OK has nothing but the
             // dialog to close.
             press(MenuButton::Ok);
         },
         Stage::Idle, Screen::None, [] {}},
        {"the test asks to host in public",
         [] {
             // The request is looked for in every menuFrame(), with no menu open and no wait for
             // the list's refresh.
             fake().texts[5] = "host-public";
             menuFrame();
         },
         Stage::Hosting, Screen::Hosting, [] { EXPECT_TRUE(fake().hosts.at(0).second); }},
        {"the test asks to host",
         [] {
             fake().texts[5] = "host";
             menuFrame();
         },
         Stage::Hosting, Screen::Hosting, [] { EXPECT_FALSE(fake().hosts.at(0).second); }},
        {"the test asks to join",
         [] {
             fake().texts[5] = "join:4321";
             menuFrame();
         },
         Stage::Joining, Screen::Connecting,
         [] { EXPECT_EQ(fake().joins, std::vector<std::string>{"4321"}); }},
        {"another test value only closes the dialogs",
         [] {
             openMenu();
             fake().texts[5] = "watch";
             menuFrame();
         },
         Stage::Idle, Screen::None,
         [] { EXPECT_FALSE(DialogIsOpen() && Dialogs::slot(0)->active); }},
        {"other ids are not the menu's",
         [] {
             openMenu();
             // Called directly because press() expects true. A false tells the caller that the id
             // belongs to some other dialog.
             EXPECT_FALSE(handleDialogButton(32511));
             EXPECT_FALSE(handleDialogButton(32536));
         },
         Stage::Idle, Screen::Menu, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows leave stages, dialogs and records behind, so each starts from a full reset. The
        // test framework's own SetUp() and TearDown() still run around the whole loop, which means
        // both must bear being run again.
        TearDown();
        SetUp();
        c.steps();
        EXPECT_EQ(duelStage, c.stage);
        EXPECT_EQ(screen(), c.screen);
        c.check();
    }
}

TEST_F(DuelMenu, TheListWaitsWhileTheCodeIsTypedAndRefreshesInPlace) {
    fake().texts[2] = "1234|ANNA";
    openMenu();
    frameLater();
    // Kept to show that a refresh fills the open dialog again. A second dialog would have another
    // number and would open anew every 1500 ms.
    const int first = menuDialog();
    fake().texts[2] = "1234|ANNA\n5678|BOB";
    menuFrame();  // not yet 1500 ms
    EXPECT_EQ(dialog().height, 240);
    frameLater();
    EXPECT_EQ(menuDialog(), first);  // the same dialog, filled again
    // Two games now: 220 + 2 * 20.
    EXPECT_EQ(dialog().height, 260);
}

// Room codes are the site's to judge: four characters typed, or whatever
// the test variable asks for, go to the link's own join as they stand, and
// the site's answer ends the join (here no site listens).
TEST_F(DuelMenu, CodesOfAnyFormGoToTheSiteWhoseAnswerEndsTheJoin) {
    TestSupport::EnvGuard site("KORVANTH_SITE_URL", "http://127.0.0.1:9");
    LinkCalls link = kLink;
    // The join runs on the real link here, so its state has to come from there as well. The fake's
    // would stay Idle and the failure would never reach the menu.
    link.state = [] { return NetLink::state(); };
    setLinkCalls(&link);
    MenuCalls menu = kMenu;
    menu.join = nullptr;  // the link's own
    menu.close = nullptr;
    // The failure text is the real link's; the other texts still come from the fake. Each is
    // dropped once read, so a scripted request starts a single join.
    menu.text = [](int which) {
        if (which == 1) return NetLink::text(1);
        std::string t = fake().texts.count(which) ? fake().texts[which] : std::string();
        fake().texts.erase(which);
        return which == 4 ? std::string("PC") : t;
    };
    setMenuCalls(&menu);
    struct Case {
        const char* name;
        const char* typed;  // null: the test variable asks
        const char* scripted;
    } cases[] = {
        {"typed with a query in it", "1&a=", nullptr},
        {"typed letters", "12ab", nullptr},
        {"asked for with five digits", nullptr, "join:12345"},
        {"asked for with two digits", nullptr, "join:12"},
        {"asked for with a query in it", nullptr, "join:1&a="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the dialogs and the menu are reset between cases. The fixture's SetUp() would
        // install the fake tables again in place of the two made above.
        DialogResetAll();
        resetMenu();
        if (c.typed) {
            openMenu();
            press(MenuButton::JoinWithCode);
            typeCode(c.typed);
            press(MenuButton::Join);
        } else {
            fake().texts[5] = c.scripted;
            menuFrame();
        }
        // The join worker asks the site; the menu shows its failure.
        for (int i = 0; i < 10000 && screen() != Screen::Message; ++i) {
            // The worker runs in real time, which the fake clock does not touch, so the loop
            // really sleeps 1 ms a round. The 10000 rounds are a bound of ten seconds or more,
            // after which the checks below fail instead of the test hanging.
            menuFrame();
            SDL_Delay(1);
        }
        EXPECT_EQ(duelStage, Stage::Idle);
        ASSERT_EQ(screen(), Screen::Message);
        EXPECT_EQ(line(1), "NO CONNECTION TO THE SITE");
    }
    // The join used the real link, so that is what has to be closed, before the fixture's clean-up
    // goes back to the fake.
    NetLink::close();
}

// A guest plays with the host's block and hall of fame; the end of the duel
// gives it its own again and lets both be saved again.
class DuelSwap : public DuelMenu {
protected:
    // Holds the guest's hall-of-fame file, so that the save in the test writes to a folder of its
    // own.
    TestSupport::TempDir data;
    std::unique_ptr<TestSupport::EnvGuard> env;
    void SetUp() override {
        DuelMenu::SetUp();
        // The variable is set first and the remembered folder forgotten after it, so that the next
        // look-up finds the new one. TearDown() keeps the same order: the variable goes back, then
        // the folder is forgotten.
        env = std::make_unique<TestSupport::EnvGuard>("KORVANTH_DATA", data.path().c_str());
        Settings::forgetBaseDataDir();
    }
    void TearDown() override {
        DuelMenu::TearDown();
        env.reset();
        Settings::forgetBaseDataDir();
    }
};

TEST_F(DuelSwap, TheGuestGetsItsOwnSettingsAndHallOfFameBack) {
    struct Case {
        const char* name;
        int stage;
        const char* message;
    } cases[] = {
        {"a duel played to the end", Stage::Running, nullptr},
        {"a start refused in the handshake", Stage::Handshake, "THE DUEL COULD NOT START"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The guest's own: music off, its own best pilot on its disk.
        Hiscore::makeEmpty();
        std::snprintf(Hiscore::entry(1, 0).name, sizeof Hiscore::entry(1, 0).name, "%s",
                      "GUEST PILOT");
        // Saved while nothing is frozen, so the guest's pilot is on the disk. The test needs that:
        // the entry in memory is overwritten further down, and the file is then the only place
        // left that has the name.
        Hiscore::save();
        *Settings::intAt(Settings::musicVolume) = 0;
        // Copied after the music was set to 0, so this is the block finish() has to bring back.
        const std::vector<uint8_t> own(Settings::raw(), Settings::raw() + Settings::kSize);

        // The host's block and hall of fame in force, as the Start left them.
        isGuest = true;
        // No handshake runs here. The test sets by hand the state a guest is in after the Start:
        // its own block put aside, the host's values in memory and both stores frozen.
        duelStage = c.stage;
        ownSettings = own;
        *Settings::intAt(Settings::musicVolume) = 180;
        std::snprintf(Hiscore::entry(1, 0).name, sizeof Hiscore::entry(1, 0).name, "%s",
                      "HOST PILOT");
        Settings::frozen = true;
        Hiscore::frozen = true;
        Hiscore::save();  // frozen: the guest's file keeps its pilot

        // The settings come back from ownSettings, 180 to 0, and the hall of fame from the file.
        // Had the save above gone through in spite of the freeze, HOST PILOT would come back here
        // instead.
        finish(c.message, false);
        EXPECT_EQ(*Settings::intAt(Settings::musicVolume), 0);
        EXPECT_STREQ(Hiscore::entry(1, 0).name, "GUEST PILOT");
        EXPECT_FALSE(Settings::frozen);
        EXPECT_FALSE(Hiscore::frozen);
        EXPECT_TRUE(ownSettings.empty());
        EXPECT_FALSE(isGuest);
        EXPECT_EQ(duelStage, Stage::Idle);
        // A null message ends the duel without a dialog; with a text the menu shows it and waits
        // for OK.
        EXPECT_EQ(screen(), c.message ? Screen::Message : Screen::None);
        DialogResetAll();
    }
}

TEST_F(DuelSwap, TheHostKeepsItsOwnSettings) {
    isGuest = false;
    duelStage = Stage::Handshake;
    *Settings::intAt(Settings::musicVolume) = 77;
    // A host never put its block aside, so finish() must leave the settings as they are; copying
    // back an empty one would lose the 77. The true shows up as the 1 in the second byte of the
    // Quit.
    finish(nullptr, true);
    EXPECT_EQ(*Settings::intAt(Settings::musicVolume), 77);
    ASSERT_FALSE(fake().sent.empty());
    EXPECT_EQ(fake().sent.back(), (std::vector<uint8_t>{MessageKind::Quit, 1, 0, 0, 0, 0}));
}

TEST_F(DuelMenu, TheOwnNameIsTheProfilesWithoutTrailingBlanks) {
    // No profile is chosen yet, so the name is the device's, the fake's "PC".
    EXPECT_EQ(ownName(), "PC");
    const int slot = Profiles::newSlot();
    ASSERT_GE(slot, 0);
    Profiles::setDefaults();
    // Exactly 12 bytes with no closing zero: the nine of "ACE PILOT" and three blanks. Only the
    // blanks at the end may go; the one between the words stays.
    std::memcpy(&Profiles::byteAt(Profiles::Block::name), "ACE PILOT   ", 12);
    Profiles::store(slot);
    ProfileSlot::current = slot;
    EXPECT_EQ(ownName(), "ACE PILOT");
    Profiles::reset();
}

// The title's way in: the NETWORK DUEL entry and F4, the duel's dialog
// answers and its frame, all in the title controller's frame.
class TitleDuel : public DuelMenu {
protected:
    void SetUp() override {
        DuelMenu::SetUp();
        // Static because the controller is given its address and uses it until TearDown() takes it
        // out. The entries go by position, as in the tables above.
        static const Title::Calls kNone = {
            [](bool) {},
            [] {},
            [] {},
            [] {},
            [] {},
            [](int) {},
            [] { return false; },
            [] {},
            [] {},
            [] { return false; },
            [](int) {},
            nullptr,  // these tests resume no saved game
        };
        Title::resetController();
        Title::setCalls(&kNone);
        RandomSeed(20261215);
        Game::phase = Game::Phase::Title;
        Game::now = 100000;
        // The demo and the change of info page are both put far off. A frame is 16 ms, so even a
        // hundred frames are only 1.6 seconds, well short of the page's 60.
        Game::demoAt = Game::now + Title::kDemoAfterMs;
        Game::infoPage = 0;
        Game::infoPageTimeout = 60000;
        Game::infoPageSince = Game::now;
        Game::infoPageAdvance = false;
        Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        Game::mouseDown = false;
        Game::mouseUp = true;
        hold("");
    }
    void TearDown() override {
        Title::setCalls(nullptr);
        Title::resetController();
        DuelMenu::TearDown();
    }
    // Replaces the whole key script. An entry such as "0:" and a key, without a last frame, keeps
    // that key down until the next hold(), and an empty script lets everything go.
    static void hold(const std::string& keys) {
        setenv("KORVANTH_KEYS", keys.c_str(), 1);
        InputScript::reloadFromEnvironment();
    }
    static void frame() {
        Game::now += 16;
        // The block is lifted before the title acts, on the first frame past its end. With the 500
        // ms set when the menu opens that is the 32nd frame: 31 * 16 = 496 is still short, 32 * 16
        // = 512 is past it.
        if (uint32_t(Game::inputBlockedUntil) < uint32_t(Game::now)) Game::inputBlocked = false;
        HandleMenuAction();
    }
};

TEST_F(TitleDuel, TheEntryAndF4OpenTheMenuUnlessEscapeIsHeldOrInputIsBlocked) {
    // 18 is the title's NETWORK DUEL entry, and -1 means no entry is pressed and only the keys
    // count.
    struct Case {
        const char* name;
        int id;
        std::string keys;
        bool blockedBefore;
        bool opens;
    } cases[] = {
        {"NETWORK DUEL", 18, "", false, true},
        {"F4", -1, "0:" + std::to_string(LegacyKey::F1 + 3), false, true},
        {"NETWORK DUEL with Escape held", 18, "0:" + std::to_string(LegacyKey::Escape), false,
         false},
        {"F4 while input is blocked", -1, "0:" + std::to_string(LegacyKey::F1 + 3), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        frame();
        if (c.blockedBefore) {
            Game::inputBlocked = true;
            // Set well ahead, since frame() itself would lift a block that had run out and the
            // case would test nothing.
            Game::inputBlockedUntil = Game::now + 5000;
        }
        if (c.id >= 0) PressMenuButton(c.id);
        // The press and the keys are both in place before the one frame that handles them, so
        // Escape is already down when the entry is acted on.
        hold(c.keys);
        frame();
        EXPECT_EQ(screen(), c.opens ? Screen::Menu : Screen::None);
        if (c.opens) {
            EXPECT_TRUE(Game::inputBlocked);
            EXPECT_EQ(Game::inputBlockedUntil, Game::now + 500);
            EXPECT_EQ(fake().listens, std::vector<bool>{true});
        }
        hold("");
    }
}

TEST_F(TitleDuel, TheTitleHandsTheDuelItsButtonsAndItsFrame) {
    frame();
    PressMenuButton(18);
    frame();
    ASSERT_EQ(screen(), Screen::Menu);
    Dialogs::clickedButton = MenuButton::HostPublic;  // as the dialog input reports a click
    // A click is a button and the dialog it belongs to; both are set, as the title has to find out
    // whose it is.
    Dialogs::clickedDialog = menuDialog();
    frame();
    EXPECT_EQ(duelStage, Stage::Hosting);
    // The title has used up the click. Left standing, it would be handled again on the next frame.
    EXPECT_EQ(Dialogs::clickedButton, -1);
    fake().texts[0] = "2468";
    frame();  // the duel's frame runs in the title's
    EXPECT_EQ(line(2), "CODE  2468");
}

// A duel being set up keeps the title's demo away: the host's start closes
// the lobby, and a demo that started before the other device's answer would
// play a game of its own, whose frames leave the handshake unanswered. Each
// frame of the setting up puts the demo a whole idle time off.
TEST_F(DuelMenu, NoDemoComesDueWhileADuelIsSetUp) {
    for (const int stage : {Stage::Hosting, Stage::Joining, Stage::Handshake}) {
        SCOPED_TRACE(stage);
        duelStage = stage;
        Game::now = 500000;
        // Without the menu's push the demo would start at once, as its time is 499 seconds past.
        // The stage alone is set by hand; the fake link stays Idle, which must not end the set-up.
        Game::demoAt = 1000;  // due long ago
        menuFrame();
        EXPECT_EQ(Game::demoAt, Game::now + Title::kDemoAfterMs);
    }
    duelStage = Stage::Idle;
    Game::demoAt = 1000;
    menuFrame();
    EXPECT_EQ(Game::demoAt, 1000) << "with no duel under way the demo keeps its time";
}

// The code's last character still down past the Return that joins: the
// title behind the connecting dialog takes it for none of its keys on any
// frame while it stays down; let go and pressed again (the menu cancelled
// for the digit, whose key wants no dialog up) it acts.
TEST_F(TitleDuel, AKeyHeldPastTheCodesReturnIsNoHotkey) {
    struct Case {
        int key;           // C collision detection, 4 the difficulty ACE
        const char* code;  // typed before it
    } cases[] = {{LegacyKey::C, "1234"}, {LegacyKey::Num4, "123"}};
    std::vector<uint8_t> settings(Settings::raw(), Settings::raw() + Settings::kSize);
    const bool frozen = Settings::frozen;
    // The hotkeys change the settings, and frozen they are not saved. The block is shared by all
    // the tests in the process, so its bytes and the flag are put back at the end.
    Settings::frozen = true;
    auto key = [](int k) { return std::to_string(k); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Settings::setDefaults();
        frame();
        PressMenuButton(18);
        frame();
        Dialogs::clickedButton = MenuButton::JoinWithCode;
        Dialogs::clickedDialog = menuDialog();
        frame();
        ASSERT_EQ(screen(), Screen::CodeEntry);
        frame();
        for (const char* d = c.code; *d; ++d) {
            // Each digit is two frames down and two frames up, so each is a press of its own.
            hold("0:" + key(LegacyKey::Num0 + (*d - '0')));
            frame();
            frame();
            hold("");
            frame();
            frame();
        }
        hold("0:" + key(c.key));
        frame();
        frame();
        // The tested key stays in the script beside Return, so it is never let go. Both cases join
        // with 1234: for 4 the held key is the fourth digit, while C comes after a full code and
        // adds nothing to it.
        hold("0:" + key(c.key) + ",0:" + key(LegacyKey::Return));
        frame();
        ASSERT_EQ(fake().joins, std::vector<std::string>{"1234"});
        ASSERT_EQ(screen(), Screen::Connecting);
        // Taken after the join's own frame, so only what the held key does from here on counts.
        // The 40 frames are 640 ms, longer than the half second of blocked input that opening the
        // menu brings.
        const std::string before = TitleControllerFixture::hotkeyState();
        hold("0:" + key(c.key));
        for (int i = 0; i < 40; ++i) {
            frame();
            ASSERT_TRUE(TitleControllerFixture::hotkeyState() == before)
                << "a hotkey acted on held frame " << i;
        }
        hold("");
        frame();
        if (c.key != LegacyKey::C) {
            Dialogs::clickedButton = MenuButton::Cancel;
            Dialogs::clickedDialog = menuDialog();
            frame();
            for (int i = 0; i < 60; ++i) {  // slid out, past the input block
                // The closing dialog moves on only when it is drawn, so frames of the title alone
                // would leave it open for ever.
                DialogDrawAll();
                frame();
            }
            ASSERT_FALSE(DialogIsOpen());
        }
        // Taken anew, so that nothing the release or the cancel changed is put down to the key.
        const std::string released = TitleControllerFixture::hotkeyState();
        hold("0:" + key(c.key));
        for (int i = 0; i < 4; ++i) frame();
        hold("");
        frame();
        // The same key does act once it is pressed afresh. Without this the quiet frames above
        // would prove little, as a key that does nothing at all would pass them too.
        EXPECT_FALSE(TitleControllerFixture::hotkeyState() == released);
    }
    std::memcpy(Settings::raw(), settings.data(), settings.size());
    Settings::frozen = frozen;
}

}  // namespace
