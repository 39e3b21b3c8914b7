// The duel's chat panel: lines as they are logged and sent, the display
// wrap, the messages on the chat channel, what a click hits, which events
// the panel takes, and one picture of the panel with the waiting overlay.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "online/duel_chat.h"
#include "online/net_link_state.h"
#include "platform/input_script.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/graphics_fixture.h"
#include "resources/pac.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

// Holds the messages handed to the chat sender, oldest first. It outlives each test, so the
// fixture empties it on both sides of a test and the counts checked below start from zero.
std::vector<std::string>& sent() {
    static std::vector<std::string> gSent;
    return gSent;
}

// Takes the place of the link's sender. It reports success for each message, so the tests see the
// chat as it behaves while the channel accepts what it is given.
bool recordSend(const std::string& text) {
    sent().push_back(text);
    return true;
}

// Runs the chat without a connection: typed input goes in through handleEvent, the other player's
// messages through chatMessage, and what would leave the device lands in sent().
class Chat : public ::testing::Test {
protected:
    void SetUp() override {
        sent().clear();
        NetLink::setChatSender(recordSend);
    }
    // The chat's state belongs to NetLink and not to the fixture, and SetUp does not reset it.
    // Each test therefore relies on this reset to start with an empty log and a hidden panel.
    void TearDown() override {
        NetLink::resetChat();
        NetLink::setChatSender(nullptr);
        sent().clear();
    }
    // Messages and channel events carry the generation of the link they came from. Read it fresh
    // for each call, as the chat drops messages with another number.
    static int generation() { return NetLink::linkGeneration.load(); }
    static SDL_Event key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_EVENT_KEY_DOWN;
        e.key.key = k;
        e.key.repeat = repeat;
        return e;
    }
    // The event keeps only the pointer, so the characters must stay alive until handleEvent has
    // returned.
    static SDL_Event text(const char* t) {
        SDL_Event e{};
        e.type = SDL_EVENT_TEXT_INPUT;
        e.text.text = t;
        return e;
    }
    // Works only while the panel is shown and typing is on; otherwise the panel takes neither
    // event. Calling chat(true) first is enough.
    static void typeAndSend(const std::string& line) {
        const SDL_Event input = text(line.c_str());
        NetLink::handleEvent(input);
        NetLink::handleEvent(key(SDLK_RETURN));
    }
};

// Folding comes before the cut at 160. In the row with 158 letters, four blanks and an x, folding
// leaves 158 + 1 + 1 = 160 bytes, so the x survives; cutting the 163 raw bytes first would lose
// it.
TEST_F(Chat, LinesAreFoldedTrimmedAndCut) {
    struct Case {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"blanks folded", "  GOOD \t\r\n  GAME  ", "GOOD GAME"},
        {"only blanks, tabs and line feeds", " \t\n\r  ", ""},
        {"empty", "", ""},
        {"200 characters", std::string(200, 'a'), std::string(160, 'a')},
        {"trailing blanks go before the cut", std::string(158, 'b') + "    x",
         std::string(158, 'b') + " x"},
        {"other bytes kept", "a\"b\\c@", "a\"b\\c@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetLink::normaliseLine(c.in), c.out);
    }
}

// The typed line may grow past the limit, and the cut happens only when it is sent. The log and
// the message must then hold the same shortened text.
TEST_F(Chat, OwnLinesAreLoggedAndSentOnlyWhenSomethingIsLeft) {
    NetLink::chat(true);
    typeAndSend(" \t ");
    EXPECT_TRUE(NetLink::chatLog().empty());
    EXPECT_TRUE(sent().empty());

    // Below 160 bytes an input goes in whole; at 160 or more nothing more does.
    const std::string fifty = "0123456789012345678901234567890123456789012345678x";
    NetLink::handleEvent(text(std::string(150, 'y').c_str()));
    // The line holds 150 bytes, which is below 160, so all fifty go in and make 200. The x at the
    // end of the fifty shows that the last byte arrived; the next input finds 200 and is refused.
    NetLink::handleEvent(text(fifty.c_str()));
    NetLink::handleEvent(text("zzz"));
    EXPECT_EQ(NetLink::typedLine(), std::string(150, 'y') + fifty);
    // The keypad's Enter sends just as Return does, and sending empties the typed line.
    NetLink::handleEvent(key(SDLK_KP_ENTER));
    EXPECT_EQ(NetLink::typedLine(), "");
    ASSERT_EQ(NetLink::chatLog().size(), 1u);
    EXPECT_TRUE(NetLink::chatLog()[0].mine);
    // Of the 200 typed bytes 160 are left: the 150 letters and the first ten digits.
    EXPECT_EQ(NetLink::chatLog()[0].text, std::string(150, 'y') + "0123456789");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], NetLink::lineMessage(std::string(150, 'y') + "0123456789"));
}

TEST_F(Chat, TheLogKeepsTheLastHundredLines) {
    for (int i = 0; i < 101; ++i)
        NetLink::chatMessage(generation(), NetLink::lineMessage("LINE " + std::to_string(i)));
    const std::vector<NetLink::ChatLine> log = NetLink::chatLog();
    ASSERT_EQ(log.size(), 100u);
    EXPECT_EQ(log.front().text, "LINE 1");
    EXPECT_EQ(log.back().text, "LINE 100");
    EXPECT_FALSE(log.back().mine);
}

TEST_F(Chat, DisplayLinesWrapAtSeventyWithTwoBlanks) {
    const std::string line200(200, 'a');
    const std::string logged = NetLink::normaliseLine(line200);
    ASSERT_EQ(logged.size(), 160u);
    // The log keeps the letters as typed; capitals, the speaker's name and the wrap are added only
    // for display.
    const std::vector<std::string> lines = NetLink::displayLines({{true, logged}}, "");
    // "YOU: " and 160 letters: 70, then two blanks and 68, then two blanks and the rest.
    ASSERT_EQ(lines.size(), 3u);
    // The five characters of "YOU: " count towards the seventy, which leaves 65 letters for the
    // first row.
    EXPECT_EQ(lines[0], "YOU: " + std::string(65, 'A'));
    EXPECT_EQ(lines[1], "  " + std::string(68, 'A'));
    // The 165 characters in all, less 70 and 68, leave 27. The two blanks of a continued row count
    // towards its width.
    EXPECT_EQ(lines[2], "  " + std::string(27, 'A'));

    struct Case {
        const char* name;
        std::vector<NetLink::ChatLine> log;
        std::string theirName;
        std::vector<std::string> out;
    } cases[] = {
        {"empty log", {}, "ANNA", {"NO MESSAGES YET"}},
        {"no name yet", {{false, "hi there"}}, "", {"THE OTHER PLAYER: HI THERE"}},
        {"their name", {{false, "ready?"}}, "ANNA", {"ANNA: READY?"}},
        {"outside the filter", {{true, "a@b_c"}}, "ANNA", {"YOU: A B C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetLink::displayLines(c.log, c.theirName), c.out);
    }
}

TEST_F(Chat, MessagesRoundTripThroughTheChannel) {
    // The control byte row gives its length of 4 explicitly and splits the literal before the b,
    // because b is a hex digit and would otherwise be read as part of the \x1f escape.
    struct Case {
        const char* name;
        std::string line, logged;
    } cases[] = {
        {"quotes", "say \"hi\"", "say \"hi\""},
        {"backslashes", "a\\b\\\\c\\", "a\\b\\\\c\\"},
        {"tab and line feed become blanks", "a\tb\nc\rd", "a b c d"},
        {"control bytes become blanks",
         std::string("a\x01\x1f"
                     "b",
                     4),
         "a b"},
        {"high bytes kept", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"braces and the keys", "{\"t\":\"name\",\"x\":1}", "{\"t\":\"name\",\"x\":1}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log between rows, so that the size of one below speaks for this row's
        // message alone.
        NetLink::resetChat();
        const std::string message = NetLink::lineMessage(c.line);
        NetLink::chatMessage(generation(), message);
        const std::vector<NetLink::ChatLine> log = NetLink::chatLog();
        ASSERT_EQ(log.size(), 1u) << message;
        EXPECT_EQ(log[0].text, c.logged);
    }
    // The exact text is checked too, since a round trip alone would also pass if writing and
    // reading shared the same mistake.
    EXPECT_EQ(NetLink::lineMessage("a \"b\""), "{\"t\":\"m\",\"x\":\"a \\\"b\\\"\"}");
    EXPECT_EQ(NetLink::nameMessage("PC"), "{\"t\":\"name\",\"n\":\"PC\"}");
}

// The conversation stays off the log; runs of whole processes read it from
// the file the chat keeps for them, as the panel shows it.
TEST_F(Chat, TheOtherPlayersLinesStayOffTheLogAndReachTheTestsFile) {
    TestSupport::TempDir dir;
    const std::string file = dir.file("chat.txt");
    {
        TestSupport::LogCapture log;
        NetLink::chatMessage(generation(), NetLink::lineMessage("meet me at dawn"));
        EXPECT_EQ(NetLink::chatLog().size(), 1u);
        // Both spellings are searched for, because the line exists in small letters in the chat's
        // log and in capitals on display.
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find("DAWN"), std::string::npos) << line;
            EXPECT_EQ(line.find("dawn"), std::string::npos) << line;
        }
    }
    EXPECT_FALSE(TestSupport::fileExists(file));  // only when a run asks for it
    TestSupport::EnvGuard asked("KORVANTH_DUEL_CHAT_FILE", file.c_str());
    // The name arrives after the line it belongs to. Display rows are built with the name known at
    // that time, so the earlier line still comes out under ANNA.
    NetLink::chatMessage(generation(), NetLink::nameMessage("anna"));
    NetLink::chat(true);
    typeAndSend("on my way");
    const std::vector<uint8_t> bytes = TestSupport::readFile(file);
    // The first line was logged before the variable was set and is in the file all the same, so
    // the file holds the conversation so far and not just the lines added since.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ANNA: MEET ME AT DAWN\nYOU: ON MY WAY\n");
}

TEST_F(Chat, TheOtherNameIsFilteredAndOtherMessagesAreIgnored) {
    NetLink::chatMessage(generation(), NetLink::nameMessage("anna@home, the very best pilot"));
    // The name is put in capitals, its @ becomes a blank, and it is cut to 24 characters, which
    // here ends exactly after BEST.
    EXPECT_EQ(NetLink::theirName(), "ANNA HOME, THE VERY BEST");
    // A name message without a name is not ignored: it clears the one known before.
    NetLink::chatMessage(generation(), "{\"t\":\"name\"}");
    EXPECT_EQ(NetLink::theirName(), "");

    NetLink::chatMessage(generation(), "{\"t\":\"m\"}");                    // no line
    NetLink::chatMessage(generation(), "{\"t\":\"shout\",\"x\":\"HEY\"}");  // another kind
    NetLink::chatMessage(generation(), "not json");
    // Well formed, but from the generation before, so neither this line nor the name below may
    // reach the current talk.
    NetLink::chatMessage(generation() - 1, NetLink::lineMessage("FROM AN OLD LINK"));
    EXPECT_TRUE(NetLink::chatLog().empty());
    NetLink::chatMessage(generation() - 1, NetLink::nameMessage("OLD"));
    EXPECT_EQ(NetLink::theirName(), "");
}

TEST_F(Chat, TheNameGoesOutWhenSetAndAgainFromTheGameThreadAfterAnOpen) {
    NetLink::chatName("a pilot with a name longer than twenty-four");
    // Our own name is cut to 24 characters but keeps its small letters; the receiving side does
    // the capitals and the filtering.
    EXPECT_EQ(NetLink::myName(), "a pilot with a name long");
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0], NetLink::nameMessage("a pilot with a name long"));

    NetLink::chatOpened(generation() - 1);  // an old connection's channel
    NetLink::chatOpened(generation());
    EXPECT_EQ(sent().size(), 1u);  // nothing from the event itself
    // The open only leaves a note, and the next draw sends the name. The panel was never shown in
    // this test, so the sending must not depend on its being visible.
    NetLink::draw();
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1], sent()[0]);
    // The note is used up by the first draw; otherwise the name would go out again with each
    // frame.
    NetLink::draw();
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(Chat, ClicksHitThePhrasesTheBoxSendAndTheOutside) {
    using K = NetLink::ChatTarget;
    // GOOD GAME (9 letters) spans 114..201, WAIT A MOMENT starts at 210.
    struct Case {
        // Both edges of an area belong to it. A phrase is 8 pixels per letter plus 16 wide, so
        // GOOD GAME is 9 * 8 + 16 = 88 and runs from 114 to 114 + 88 - 1 = 201. The phrase index
        // is -1 for anything that is not a phrase.
        int x, y;
        K::Kind kind;
        int phrase;
    } cases[] = {
        {114, 327, K::Phrase, 0},
        {201, 346, K::Phrase, 0},
        {202, 330, K::Panel, -1},
        {210, 330, K::Phrase, 1},
        {113, 330, K::Panel, -1},
        {150, 326, K::Panel, -1},
        {150, 347, K::Panel, -1},
        // NO, the last: 114 + (88+8) + (120+8) + (56+8) + (128+8) + (40+8) = 586, 32 wide.
        {586, 340, K::Phrase, 5},
        {617, 340, K::Phrase, 5},
        {618, 340, K::Panel, -1},
        {618, 359, K::Send, -1},
        {685, 384, K::Send, -1},
        {686, 370, K::Panel, -1},
        {114, 359, K::TextBox, -1},
        {609, 384, K::TextBox, -1},
        {612, 370, K::Panel, -1},
        {100, 195, K::Panel, -1},
        {699, 404, K::Panel, -1},
        {99, 300, K::Outside, -1},
        {700, 300, K::Outside, -1},
        {400, 194, K::Outside, -1},
        {400, 405, K::Outside, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const K t = NetLink::chatTarget(c.x, c.y);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.phrase, c.phrase);
    }
}

// An event that is not taken is left for the game. A held Escape shows the difference: while
// typing it is swallowed without effect, and while not typing it is passed on, but in neither case
// does it grant frames to play on.
TEST_F(Chat, ThePanelTakesOnlyItsEvents) {
    enum Typing { Off, On };
    struct Case {
        const char* name;
        bool shown;
        Typing typingBefore;
        SDL_Event event;
        bool taken;
        bool typingAfter;
        int playOn;
    } cases[] = {
        {"panel off: Escape", false, Off, key(SDLK_ESCAPE), false, false, 0},
        {"panel off: text", false, Off, text("a"), false, false, 0},
        {"typing: text", true, On, text("a"), true, true, 0},
        {"typing: a key", true, On, key(SDLK_A), true, true, 0},
        {"typing: Backspace", true, On, key(SDLK_BACKSPACE), true, true, 0},
        {"typing: Escape", true, On, key(SDLK_ESCAPE), true, false, 9},
        {"typing: Escape repeat", true, On, key(SDLK_ESCAPE, true), true, true, 0},
        {"not typing: Escape", true, Off, key(SDLK_ESCAPE), true, false, 9},
        {"not typing: Escape repeat", true, Off, key(SDLK_ESCAPE, true), false, false, 0},
        {"not typing: a key", true, Off, key(SDLK_A), false, false, 0},
        {"not typing: text", true, Off, text("a"), false, false, 0},
        {"a mouse motion", true, On, SDL_Event{SDL_EVENT_MOUSE_MOTION}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the nine frames an Escape row leaves behind, which the repeat row after it would
        // otherwise still count.
        NetLink::resetChat();
        NetLink::chat(c.shown);
        // Set after chat(), because showing the panel leaves typing on and the rows that start
        // without typing need it off.
        NetLink::setTyping(c.typingBefore == On);
        EXPECT_EQ(NetLink::handleEvent(c.event), c.taken);
        EXPECT_EQ(NetLink::typing(), c.typingAfter);
        EXPECT_EQ(NetLink::playOnFrames(), c.playOn);
    }
}

TEST_F(Chat, EscapeHoldsPlayOnForNineFramesEachTime) {
    NetLink::chat(true);
    NetLink::handleEvent(key(SDLK_ESCAPE));
    // Each takePlayOn uses up one frame until it returns false, so the loop ends only if the hold
    // really runs out.
    int frames = 0;
    while (NetLink::takePlayOn()) ++frames;
    EXPECT_EQ(frames, 9);
    EXPECT_FALSE(NetLink::typing());
    // Typing is already off here, and Escape still grants a full nine frames again.
    NetLink::handleEvent(key(SDLK_ESCAPE));
    EXPECT_EQ(NetLink::playOnFrames(), 9);
}

// The pointer of the scripted mouse, pressed in this frame after a frame up.
void clickAt(int x, int y) {
    // The script reads as frame, x, y and button: clickAt(50, 50) runs "0:50:50:0" and then
    // "0:50:50:1".
    const std::string at = "0:" + std::to_string(x) + ":" + std::to_string(y);
    // Each click ends with the button down, so the next one needs a frame with it up before its
    // press can count as new.
    for (const std::string& script : {at + ":0", at + ":1"}) {
        setenv("KORVANTH_MOUSE", script.c_str(), 1);
        InputScript::reloadFromEnvironment();
        NetLink::clicks();
    }
}

// Follows one typed line through several clicks: a phrase goes out at once and leaves the line
// alone, a click outside only stops the typing, and SEND sends what was typed and empties it.
TEST_F(Chat, ClicksSendPhrasesAndTheLineAndMoveTheKeyboard) {
    NetLink::chat(true);
    NetLink::handleEvent(text("half a li"));
    NetLink::handleEvent(key(SDLK_BACKSPACE));
    // The phrase has 13 letters, so it is 13 * 8 + 16 = 120 wide and covers 210 to 329.
    clickAt(230, 335);  // WAIT A MOMENT
    clickAt(205, 340);  // between two phrases: nothing
    EXPECT_EQ(NetLink::typedLine(), "half a l");
    clickAt(50, 50);  // outside: typing stops
    EXPECT_FALSE(NetLink::typing());
    clickAt(300, 370);  // the box: typing again
    EXPECT_TRUE(NetLink::typing());
    clickAt(650, 370);  // SEND
    EXPECT_EQ(NetLink::typedLine(), "");
    // One message from the phrase and one from SEND; the clicks in the gap, outside and in the box
    // sent nothing.
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[0], NetLink::lineMessage("WAIT A MOMENT"));
    EXPECT_EQ(sent()[1], NetLink::lineMessage("half a l"));

    NetLink::chat(false);  // a hidden panel takes no click
    clickAt(230, 335);
    EXPECT_EQ(sent().size(), 2u);
    NetLink::chat(true);
    NetLink::chatClosed();  // the link's close forgets the talk
    EXPECT_FALSE(NetLink::chatShown());
    EXPECT_TRUE(NetLink::chatLog().empty());
}

TEST_F(Chat, TheTextBoxShowsTheHintOrTheEndOfTheLine) {
    EXPECT_EQ(NetLink::textBoxText("", false, 0), "CLICK TO TYPE - ESC PLAYS ON");
    EXPECT_EQ(NetLink::textBoxText("", true, 0), "_");
    // The cursor blinks by the time passed in: it is there at 0 and gone at 500, while the hint
    // stays away as long as typing is on.
    EXPECT_EQ(NetLink::textBoxText("", true, 500), "");
    EXPECT_EQ(NetLink::textBoxText("abc", false, 0), "ABC");
    const std::string longLine = std::string(10, 'a') + std::string(58, 'b');
    // Of the 68 characters only the last 58 are shown, so the ten a's drop off the left and the
    // place where typing goes on stays in view.
    EXPECT_EQ(NetLink::textBoxText(longLine, false, 0), std::string(58, 'B'));
}

// One picture of the panel over a paused game with the overlay counting down.
class ChatCapture : public Chat {
protected:
    // The renderer and the graphics belong to the test's body and are gone by now, so the global
    // pointers to them must be cleared before anything draws again.
    void TearDown() override {
        {
            // The wait counter is shared under the link's lock, so it is changed only while
            // holding it; -1 takes the overlay away.
            std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
            NetLink::waitSeconds = -1;
        }
        Platform::useRenderer(nullptr);
        Gfx::abcd2 = Gfx::abcd3 = Gfx::div = nullptr;
        Chat::TearDown();
    }
};

TEST_F(ChatCapture, PanelAndOverlayLieWhereTheyBelong) {
    GraphicsFixture::Screen screen;
    ASSERT_NE(screen.renderer, nullptr);
    Platform::useRenderer(screen.renderer);
    Pac pack;
    ASSERT_TRUE(pack.open(TestSupport::gamedataPack()));
    Graphic small, medium, sheet;
    ASSERT_TRUE(small.load(pack, "abcd_2.tga"));
    ASSERT_TRUE(medium.load(pack, "abcd_3.tga"));
    ASSERT_TRUE(sheet.load(pack, "div.tga"));
    Gfx::abcd2 = &small;
    Gfx::abcd3 = &medium;
    Gfx::div = &sheet;

    NetLink::chat(true);
    NetLink::chatMessage(generation(), NetLink::nameMessage("anna"));
    NetLink::chatMessage(generation(), NetLink::lineMessage("one more game?"));
    typeAndSend("ready when you are");
    {
        // Held just for the assignment and released before the drawing below.
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        NetLink::waitSeconds = 17;
    }
    screen.clear(0, 0, 0);
    NetLink::draw();
    // The renderer queues its drawing, so it has to be flushed before pixels are read from the
    // surface.
    SDL_FlushRenderer(screen.renderer);
    // The picture is written only when a run names a folder for it; the checks below do not depend
    // on it.
    if (const char* dir = std::getenv("KORVANTH_TEST_CAPTURES"))
        SDL_SaveBMP(screen.surface, (std::string(dir) + "/duel_chat.bmp").c_str());

    // The border lies outside the area that counts for clicks: x 98 is border here, while
    // chatTarget takes x 99 as outside the panel.
    struct Spot {
        const char* what;
        int x, y;
        int r, g, b;
    } spots[] = {
        {"panel border", 98, 300, 199, 204, 212},
        {"panel, over the border's fill", 105, 300, 15, 17, 68},
        {"first phrase's border", 114, 327, 128, 209, 138},
        {"first phrase's face", 117, 330, 10, 107, 28},
        {"text box border (typing)", 114, 372, 102, 204, 102},
        {"text box", 300, 380, 0, 0, 0},
        {"SEND's face", 680, 380, 10, 107, 28},
        {"overlay border", 218, 300, 199, 204, 212},
        {"overlay", 230, 340, 15, 17, 68},
        {"outside", 50, 50, 0, 0, 0},
    };
    // Each channel may be off by 3, which leaves room for rounding in blending.
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        const std::vector<int> px = screen.pixel(s.x, s.y);
        EXPECT_NEAR(px[0], s.r, 3);
        EXPECT_NEAR(px[1], s.g, 3);
        EXPECT_NEAR(px[2], s.b, 3);
    }
    // Text lies in the panel's log rows and the overlay's lines.
    auto inked = [&](int x1, int y1, int x2, int y2) {
        // The right and lower edges are left out. One pixel with a sum above 200 is enough, and
        // the panel's own fill, 15 + 17 + 68 = 100, stays well below that, so only something
        // brighter counts as text.
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const std::vector<int> px = screen.pixel(x, y);
                if (px[0] + px[1] + px[2] > 200) return true;
            }
        return false;
    };
    EXPECT_TRUE(inked(380, 205, 420, 213)) << "CHAT";
    EXPECT_TRUE(inked(114, 225, 200, 233)) << "the first log line";
    EXPECT_TRUE(inked(114, 237, 200, 245)) << "the second log line";
    // Log rows lie 12 pixels apart, at 225, 237 and 249. Two lines were logged, so the third row
    // must be empty.
    EXPECT_FALSE(inked(114, 249, 200, 257)) << "no third line";
    EXPECT_TRUE(inked(300, 264, 500, 272)) << "CONNECTION LOST";
    EXPECT_TRUE(inked(385, 312, 415, 324)) << "the seconds";
}

}  // namespace
