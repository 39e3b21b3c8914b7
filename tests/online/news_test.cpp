// The news feed: the reply's reading, the item history, checks against the
// local stand-in site (served, scripted and dropped replies), the logins that
// check, the scrolling line as state, hover and click with the browser
// stubbed, and the question.
#include "online/news.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "dialog/dialogs.h"
#include "platform/platform.h"
#include "records/profile_screens_fixture.h"
#include "records/profiles.h"
#include "resources/random.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "support/log_capture.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"
#include "frontend/hooks.h"

namespace {

using namespace std::string_literals;
using News::kSlots;

// Each wait frame draws this text once, after its marks, so the helpers below take it as the end
// of a frame.
constexpr const char* kWaitText = "CHECKING FOR NEWSFEED!  PLEASE WAIT...";

// What the text drawers were asked to draw while a watch is installed; a
// test may also look at each text as it is drawn.
struct Drawn {
    std::string text;
    int x, y, colour;
};
// The draw watch is a plain function pointer and can carry no state, so the log lives in a
// function static that the watch, the helpers and the tests all share. Tests clear it before the
// frame they want to measure.
std::vector<Drawn>& drawn() {
    static std::vector<Drawn> d;
    return d;
}
// Empty unless a test sets it. A callback that captures a test's locals has to be cleared before
// those locals go out of scope.
std::function<void(const Drawn&)>& onDraw() {
    static std::function<void(const Drawn&)> f;
    return f;
}
void watchText(Text::Font, const char* text, int x, int y, int colour) {
    // The entry is stored before the callback runs, so the callback gets a reference into the log.
    // A callback that drew text itself could make the vector grow and leave that reference
    // dangling.
    drawn().push_back({text, x, y, colour});
    if (onDraw()) onDraw()(drawn().back());
}
int countDrawn(const std::string& text) {
    int n = 0;
    // The whole text must match. A longer text that merely contains this one does not count.
    for (const Drawn& d : drawn()) n += d.text == text;
    return n;
}

// The marks of each frame of the wait screen drawn, in order.
std::vector<std::vector<std::pair<int, int>>> waitFrames() {
    std::vector<std::vector<std::pair<int, int>>> frames;
    std::vector<std::pair<int, int>> marks;
    for (const Drawn& d : drawn()) {
        if (d.text == "N E W S") marks.push_back({d.x, d.y});
        // Marks gather until the wait text closes their frame. Marks with no wait text after them
        // belong to no finished frame and are dropped.
        if (d.text != kWaitText) continue;
        frames.push_back(marks);
        marks.clear();
    }
    return frames;
}
// The wait screens drawn: a frame with the marks of the frame before it is
// the same screen kept up while its check waits.
int waitScreens() {
    const auto frames = waitFrames();
    int n = 0;
    // The first frame counts, and after it each frame whose marks differ from those just before.
    // Frames A A B B give 2. Two checks in a row are told apart because their marks are scattered
    // anew.
    for (size_t i = 0; i < frames.size(); ++i) n += i == 0 || frames[i] != frames[i - 1];
    return n;
}

// Addresses handed to the browser opener, in order. With the stub installed, a click in a test
// lands here.
std::vector<std::string>& opened() {
    static std::vector<std::string> o;
    return o;
}
void watchUrl(const char* url) { opened().push_back(url); }

// The history is two runs of four 32-bit integers in the settings, so slot j sits 4 * j bytes past
// the start of its run.
int32_t seen(int j) { return Settings::getInt(Settings::newsSeen + 4 * j); }
int32_t shownCount(int j) { return Settings::getInt(Settings::newsShown + 4 * j); }
// The array references fix the length at compile time: a list longer than kSlots does not build,
// and a shorter one is filled up with zeros.
void setHistory(const int32_t (&s)[kSlots], const int32_t (&c)[kSlots]) {
    for (int j = 0; j < kSlots; ++j) {
        Settings::setInt(Settings::newsSeen + 4 * j, s[j]);
        Settings::setInt(Settings::newsShown + 4 * j, c[j]);
    }
}

// A dialog that still takes clicks (a closed sliding one stays open while
// it slides out).
bool dialogUp() {
    for (int d = 0; d < Dialogs::kSlots; ++d)
        if (Dialogs::slot(d)->open && Dialogs::slot(d)->active) return true;
    return false;
}

std::string settingsFile() { return Settings::dataDir() + "KorVanth.inf"; }

// The pieces every news test needs: the news address on a port nobody
// listens on, the browser and the text drawers watched, and the feed's state
// and the dialogs put back.
struct NewsBase {
    // As a member it is in place before any SetUp body runs. A check made without a more specific
    // address fails on this machine and sends nothing outside.
    TestSupport::EnvGuard newsUrl{"KORVANTH_NEWS_URL", "http://127.0.0.1:1/api/news.php"};

    void setUpNews() {
        News::reset();
        DialogResetAll();
        drawn().clear();
        opened().clear();
        Text::setDrawWatch(watchText);
        Platform::setUrlOpener(watchUrl);
        Settings::frozen = false;
    }
    void tearDownNews() {
        // The watch goes first, then the callback, since a test that ended early may have left
        // behind a lambda that refers to its dead locals.
        Text::setDrawWatch(nullptr);
        onDraw() = nullptr;
        Platform::setUrlOpener(nullptr);
        DialogResetAll();
        News::reset();
    }
};

// With a data folder of its own, emptied before each test.
struct NewsTest : ::testing::Test, NewsBase {
    // The folder must be declared before the guard below, whose initialiser reads its path.
    // Members are built in order of declaration and destroyed in reverse.
    TestSupport::TempDir data;
    TestSupport::EnvGuard dataEnv{"KORVANTH_DATA", data.path().c_str()};

    void SetUp() override {
        setUpNews();
        // With the file gone before each test, finding it afterwards proves that the code under
        // test saved the settings. Several tests rest on that.
        std::remove(settingsFile().c_str());
        Settings::setDefaults();
        // No profile is logged in. The slot numbers start at 0, so -1 matches none of them.
        ProfileSlot::current = -1;
    }
    void TearDown() override { tearDownNews(); }
};

// One stand-in for the suite: starting Python costs more than a test.
struct NewsSiteTest : NewsTest {
    // Static, so that the tests of the suite share one folder and one server. They are pointers
    // because both are made and destroyed at suite time.
    static TestSupport::TempDir* gFolder;
    static TestSupport::StandInSite* gSite;
    static std::string newsFile() { return gFolder->file("news.txt"); }

    static void SetUpTestSuite() {
        gFolder = new TestSupport::TempDir;
        // The file exists, empty, before the server is given its path. serve() rewrites it later
        // while the server runs, so the text is picked up without a restart.
        TestSupport::writeText(newsFile(), "");
        gSite = new TestSupport::StandInSite({"--news", newsFile()});
    }
    static void TearDownTestSuite() {
        // The server goes before the folder that holds the file it serves.
        delete gSite;
        delete gFolder;
        gSite = nullptr;
        gFolder = nullptr;
    }

    // Held by pointer because the address is known only once the server has started, and because
    // TearDown has to drop it at a chosen moment.
    std::unique_ptr<TestSupport::EnvGuard> siteUrl;
    void SetUp() override {
        NewsTest::SetUp();
        ASSERT_TRUE(gSite->started());
        // Starts the request count over, so that each test, and each table row that calls SetUp
        // again, can compare requests() with a plain number.
        ASSERT_TRUE(gSite->reset());
        siteUrl = std::make_unique<TestSupport::EnvGuard>("KORVANTH_NEWS_URL",
                                                          gSite->url("/api/news.php").c_str());
        *NewsSetting::setting() = NewsSetting::On;
    }
    void TearDown() override {
        // Guards nest, so this inner one goes before the rest is torn down. It also has to be gone
        // before SetUp makes the next: make_unique builds the new guard before the assignment
        // destroys the old one, and the old one would then act last.
        siteUrl.reset();
        NewsTest::TearDown();
    }
    // A failed ASSERT in a helper leaves only the helper. The test goes on, with the failure
    // recorded.
    static void serve(const std::string& body) {
        ASSERT_TRUE(TestSupport::writeText(newsFile(), body));
    }
    // The replies are a JSON list used up one per request. Once it is empty, the served file
    // answers again.
    static void script(const std::string& replies) {
        ASSERT_TRUE(gSite->script("/api/news.php", "", replies));
    }
    static int requests() { return gSite->count("/api/news.php"); }
};
TestSupport::TempDir* NewsSiteTest::gFolder = nullptr;
TestSupport::StandInSite* NewsSiteTest::gSite = nullptr;

// ---- the reply ----

TEST(NewsReply, ReadTable) {
    // The strings are std::string because some bodies hold a NUL, which would end a plain C
    // string.
    struct Case {
        const char* name;
        std::string body;
        bool found;
        int32_t number;
        std::string text;
    };
    // After the key come three characters of number, one separator of any kind, then the text.
    // With fewer than three characters the item is still found, with number 0 and no text. The
    // literals with \xA4 are split because a hex escape takes in every hex digit after it, so "CD"
    // or "005" would become part of the escape. The s suffix keeps the bytes after a NUL.
    const Case cases[] = {
        {"an item", "NEWS1:005 NEW WAVE PACK OUT\nNEWS2:006 X\n", true, 5, "NEW WAVE PACK OUT"},
        {"no key", "NEWS2:006 X\n", false, 0, ""},
        {"two characters", "NEWS1:12\n", true, 0, ""},
        {"three characters", "NEWS1:123\n", true, 123, ""},
        {"four characters", "NEWS1:123 \n", true, 123, ""},
        {"five characters", "NEWS1:123 A\n", true, 123, "A"},
        {"any separator", "NEWS1:042-TEXT", true, 42, "TEXT"},
        {"to the end of the body", "NEWS1:999 LAST", true, 999, "LAST"},
        {"first occurrence, also mid-line", "HEADLINE NEWS1:009 HI\nNEWS1:010 NO\n", true, 9, "HI"},
        {"0xA4 ends the value",
         "NEWS1:007 AB\xA4"
         "CD\n",
         true, 7, "AB"},
        {"NUL ends the value", "NEWS1:007 AB\0CD\n"s, true, 7, "AB"},
        {"0xA4 right after the key",
         "NEWS1:\xA4"
         "005 X\n",
         true, 0, ""},
        // A line end right after the key is an empty value, not the next line.
        {"line feed right after the key", "NEWS1:\n005 NEXT LINE\n", true, 0, ""},
        {"NUL right after the key",
         "NEWS1:\0"
         "005 X"s,
         true, 0, ""},
        // Each character counts by its code minus '0', digit or not.
        {"00/ is the skip mark", "NEWS1:00/ SKIP?\n", true, -1, "SKIP?"},
        {"letters", "NEWS1:ABC HELLO\n", true, 1899, "HELLO"},
        {"a blank among the digits", "NEWS1: 12 TEXT\n", true, -1588, "TEXT"},
        {"a sign", "NEWS1:-12 TEXT\n", true, -288, "TEXT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const News::Reply r = News::read(c.body);
        EXPECT_EQ(r.items[0].found, c.found);
        // The number is 100a + 10b + c, each character taken as its code minus 48. "ABC" gives
        // 1700 + 180 + 19 = 1899, " 12" gives -1600 + 10 + 2 = -1588, "-12" gives -300 + 10 + 2 =
        // -288, and "00/" gives 0 + 0 - 1 = -1.
        EXPECT_EQ(r.items[0].number, c.number);
        EXPECT_EQ(r.items[0].text, c.text);
    }
}

TEST(NewsReply, AllFourSlotsAndTheLink) {
    // The keys come in reverse with the link in front, so a reader that relied on their order in
    // the body would fail here.
    const News::Reply r = News::read(
        "LINK1:https://korvanth.invalid/news\nNEWS4:004 D\nNEWS3:003 C\n"
        "NEWS2:002 B\nNEWS1:001 A\n");
    const char* texts[kSlots] = {"A", "B", "C", "D"};
    for (int i = 0; i < kSlots; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(r.items[i].found);
        EXPECT_EQ(r.items[i].number, i + 1);
        EXPECT_EQ(r.items[i].text, texts[i]);
    }
    EXPECT_TRUE(r.link.found);
    EXPECT_EQ(r.link.text, "https://korvanth.invalid/news");
    // A missing link is reported as not found, which is a different result from a link that is
    // present and empty.
    EXPECT_FALSE(News::read("NEWS1:001 A\n").link.found);
}

TEST(NewsReply, OnlyAPlainHttpsLinkOpens) {
    struct Case {
        std::string link;
        bool opens;
    };
    const Case cases[] = {
        {"https://korvanth.invalid/news?id=5", true},
        {"http://korvanth.invalid/news", false},
        {"HTTPS://korvanth.invalid/", false},
        {"", false},
        {"https:/", false},
        {"https://a b", false},
        {"https://a\tb", false},
        {"https://a\rb", false},
        {"https://a\x7f", false},
        {"https://caf\xc3\xa9", false},
        {"javascript:alert(1)", false},
        {" https://korvanth.invalid/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(News::linkOpens(c.link), c.opens);
    }
}

TEST(NewsReply, AddressTable) {
    struct Case {
        const char* name;
        const char* news;  // KORVANTH_NEWS_URL, null unset
        const char* site;  // KORVANTH_SITE_URL, which never applies to the news
        std::string address;
    };
    // Unset and empty differ: unset falls back to the built-in address, while empty stays empty
    // and makes each attempt fail without a request.
    const Case cases[] = {
        {"built in", nullptr, nullptr, "https://korvanth.invalid/api/news.php"},
        {"the site variable does not apply", nullptr, "http://127.0.0.1:9",
         "https://korvanth.invalid/api/news.php"},
        {"set", "http://127.0.0.1:9/n", nullptr, "http://127.0.0.1:9/n"},
        {"set and empty", "", "http://127.0.0.1:9", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both guards live for one pass of the loop, so a row cannot leak its variables into the
        // next.
        TestSupport::EnvGuard news("KORVANTH_NEWS_URL", c.news);
        TestSupport::EnvGuard site("KORVANTH_SITE_URL", c.site);
        EXPECT_EQ(News::address(), c.address);
    }
}

// ---- the item history ----

TEST(NewsHistory, MeetTable) {
    struct Case {
        const char* name;
        int32_t seen[kSlots], shown[kSlots], number[kSlots];
        int32_t seenAfter[kSlots], shownAfter[kSlots], found[kSlots];
    };
    // The slots are met from the fourth down to the first. A number already in the history raises
    // the count of every entry that holds it, and found gets the raised count. An unknown number
    // enters in front with count 0, pushing the last entry out. For "one number twice": slot 4
    // puts 0 in front, slot 3 meets it at 1, slot 2 puts 7 in front, and slot 1 meets that at 1.
    const Case cases[] = {
        // The missing slots count as item 0 and meet all four zeros of a
        // fresh block, three times over; then 5 enters in front.
        {"a fresh block and NEWS1 = 5",
         {0, 0, 0, 0},
         {0, 0, 0, 0},
         {5, 0, 0, 0},
         {5, 0, 0, 0},
         {0, 3, 3, 3},
         {0, 3, 2, 1}},
        {"the next check finds 5 again",
         {5, 0, 0, 0},
         {0, 3, 3, 3},
         {5, 0, 0, 0},
         {5, 0, 0, 0},
         {1, 6, 6, 6},
         {1, 6, 5, 4}},
        {"four new items push the old ones out",
         {1, 2, 3, 4},
         {7, 7, 7, 7},
         {11, 12, 13, 14},
         {11, 12, 13, 14},
         {0, 0, 0, 0},
         {0, 0, 0, 0}},
        {"the skip mark takes no part",
         {1, 2, 3, 4},
         {0, 1, 2, 3},
         {-1, -1, 3, -1},
         {1, 2, 3, 4},
         {0, 1, 3, 3},
         {-1, -1, 3, -1}},
        {"one number twice in a reply",
         {1, 2, 3, 4},
         {0, 0, 0, 0},
         {7, 7, 0, 0},
         {7, 0, 1, 2},
         {1, 1, 0, 0},
         {1, 0, 1, 0}},
        // A count read from a damaged settings file cannot overflow.
        {"a count at its largest stays there",
         {9, 1, 2, 3},
         {2147483647, 0, 0, 0},
         {9, -1, -1, -1},
         {9, 1, 2, 3},
         {2147483647, 0, 0, 0},
         {2147483647, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The found array starts at -1, the value expected of a skipped slot, so the test passes
        // whether meetItems writes -1 there or leaves the slot alone.
        int32_t s[kSlots], n[kSlots], f[kSlots] = {-1, -1, -1, -1};
        // meetItems changes the history in place, so it works on copies and the table stays
        // constant.
        std::memcpy(s, c.seen, sizeof s);
        std::memcpy(n, c.shown, sizeof n);
        News::meetItems(c.number, s, n, f);
        for (int j = 0; j < kSlots; ++j) {
            SCOPED_TRACE(j);
            EXPECT_EQ(s[j], c.seenAfter[j]);
            EXPECT_EQ(n[j], c.shownAfter[j]);
            EXPECT_EQ(f[j], c.found[j]);
        }
    }
}

// ---- checks against the stand-in ----

TEST_F(NewsSiteTest, CheckTable) {
    struct Case {
        const char* name;
        const char* replies;  // scripted before the served text, "" none
        int requests;
        bool reply;  // a reply with status 200 came
    };
    // Status 0 makes the site drop the connection without an answer. A drop is the one failure
    // tried again, and just once: "dropped once" spends its script on the first attempt and gets
    // the served text on the second. A reply with any of the other statuses here ends the check at
    // once, and its body is not read as news.
    const Case cases[] = {
        {"served", "", 1, true},
        {"dropped once", R"([{"status":0}])", 2, true},
        {"dropped twice", R"([{"status":0},{"status":0}])", 2, false},
        {"503 is not retried", R"([{"status":503,"body":"NEWS1:007 BUSY"}])", 1, false},
        {"404", R"([{"status":404,"body":"NEWS1:007 GONE"}])", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs fresh state, so the fixture is cycled by hand. The pairs still balance:
        // the framework's own SetUp comes before the first TearDown here, and its TearDown follows
        // the last SetUp.
        TearDown();
        SetUp();
        serve("NEWS1:005 NEW WAVE PACK OUT\nLINK1:https://korvanth.invalid/news\n");
        // Set after SetUp, which resets the line, and before the check, so that the check has an
        // old text to keep or overwrite.
        News::line().text[1] = "AN OLDER ITEM";
        if (*c.replies) script(c.replies);
        TestSupport::LogCapture log;
        News::check();
        const News::Line& l = News::line();
        EXPECT_EQ(requests(), c.requests);
        // Despite its name, down is true when a reply came and false when the failure text is
        // showing.
        EXPECT_EQ(l.down, c.reply);
        EXPECT_EQ(l.fetched, c.reply);
        EXPECT_EQ(l.text[1], "AN OLDER ITEM");  // a reply without NEWS2 leaves its text
        if (c.reply) {
            EXPECT_EQ(l.number[0], 5);
            EXPECT_EQ(l.text[0], "NEW WAVE PACK OUT");
            EXPECT_EQ(l.link, "https://korvanth.invalid/news");
            EXPECT_EQ(seen(0), 5);
            // The reply lacks three items. Each counts as number 0 and meets the zeros of the
            // fresh history, so their count is 3 by the time 5 enters in front.
            EXPECT_EQ(shownCount(1), 3);
            EXPECT_TRUE(TestSupport::fileExists(settingsFile()));
            EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), "Checking for news!"),
                      log.lines.end());
        } else {
            // The failure text alone, as item 1 seen for the first time.
            EXPECT_EQ(l.text[0], News::kDownText);
            // A number other than 0 is needed for the line to show at all, since it stays dark
            // while the four numbers sum to 0. The stored history is left alone: a failed check
            // neither counts as a showing nor saves the settings.
            EXPECT_EQ(l.number[0], 1);
            EXPECT_EQ(l.number[1] + l.number[2] + l.number[3], 0);
            EXPECT_EQ(l.shown[0], 0);
            EXPECT_EQ(seen(0), 0);
            EXPECT_EQ(shownCount(0), 0);
            EXPECT_FALSE(TestSupport::fileExists(settingsFile()));
        }
    }
}

TEST_F(NewsSiteTest, TheRequestIsAPlainGet) {
    serve("NEWS1:001 A\n");
    News::check();
    const std::string log = gSite->log();
    // The site's log is searched as raw text, so these patterns depend on its spacing, with one
    // blank after each colon.
    EXPECT_NE(log.find("\"method\": \"GET\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"body\": \"\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"status\": 200"), std::string::npos) << log;
}

TEST_F(NewsSiteTest, AReplyWithoutItemsGivesNoLineAndSavesNothing) {
    serve("NOTHING NEW TODAY\n");
    News::check();
    // A reply with no items is still a reply. fetched becomes true, and that is what keeps later
    // logins from asking again. The line stays dark because its four numbers are all 0.
    EXPECT_TRUE(News::line().fetched);
    EXPECT_TRUE(News::line().down);
    drawn().clear();  // the frames of the wait, if the answer took one
    News::drawLine();
    EXPECT_TRUE(drawn().empty());
    EXPECT_FALSE(TestSupport::fileExists(settingsFile()));
}

// Numbers are not checked for digits: letters make a number of their own
// and the item shows; "00/" makes -1, which the history passes over.
TEST_F(NewsSiteTest, LettersMakeANumberAndTheSkipMarkStaysOutOfTheHistory) {
    serve("NEWS1:ABC HELLO\nNEWS2:00/ SKIPPED\n");
    News::check();
    const News::Line& l = News::line();
    EXPECT_EQ(l.number[0], 1899);
    EXPECT_EQ(l.text[0], "HELLO");
    EXPECT_EQ(l.number[1], -1);
    EXPECT_EQ(l.shown[1], -1) << "the skip mark meets no entry";
    // NEWS4 and NEWS3 meet the four zeros of a fresh block twice, then
    // NEWS1 enters in front; NEWS2 takes no part.
    const int32_t wantSeen[kSlots] = {1899, 0, 0, 0}, wantShown[kSlots] = {0, 2, 2, 2};
    for (int j = 0; j < kSlots; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(seen(j), wantSeen[j]);
        EXPECT_EQ(shownCount(j), wantShown[j]);
    }
    // The numbers sum to 1899 - 1 = 1898, which is not 0, so the line is lit and its first slot
    // shows.
    News::drawLine();
    EXPECT_EQ(countDrawn("HELLO"), 1);
}

TEST_F(NewsSiteTest, FeedOffAsksNobodyAndDarkensTheLine) {
    serve("NEWS1:001 A\n");
    // One check with the feed on first, so that there is an item for the later checks to take
    // away.
    News::check();
    ASSERT_EQ(News::line().number[0], 1);
    // The 7 stands for a value the settings do not define. Anything but On counts as off.
    for (int16_t off : {int16_t(NewsSetting::Off), int16_t(NewsSetting::NotAsked), int16_t(7)}) {
        SCOPED_TRACE(off);
        *NewsSetting::setting() = off;
        News::check();
        EXPECT_EQ(News::line().number[0], 0);
        EXPECT_EQ(News::line().shown[0], -1);
    }
    // The one request is from the check made while the feed was on.
    EXPECT_EQ(requests(), 1);
}

// The same item met at check after check: it scrolls while its count is
// 0 to 7 and stops in the check that raises it to 8.
TEST_F(NewsSiteTest, AnItemScrollsInEightChecksAtMost) {
    serve("NEWS1:005 FIVE\n");
    for (int checkNo = 1; checkNo <= 10; ++checkNo) {
        SCOPED_TRACE(checkNo);
        News::check();
        // The first check enters the item at 0 and each later one adds 1, so check 8 leaves 7 and
        // still draws, while check 9 leaves 8 and does not. The count goes on rising while the
        // item is hidden, to 9 after ten checks.
        EXPECT_EQ(News::line().shown[0], checkNo - 1);
        // The check itself may have drawn wait frames, which must not mix with the frame of the
        // line.
        drawn().clear();
        News::drawLine();
        EXPECT_EQ(countDrawn("FIVE"), checkNo <= 8 ? 1 : 0);
    }
    EXPECT_EQ(seen(0), 5);
    EXPECT_EQ(shownCount(0), 9);
}

TEST_F(NewsSiteTest, AnEmptyAddressFailsBothAttempts) {
    // This guard lies on top of the one from SetUp. The site is running but is never asked, hence
    // the request count of 0 below.
    TestSupport::EnvGuard empty("KORVANTH_NEWS_URL", "");
    News::check();
    EXPECT_FALSE(News::line().down);
    EXPECT_EQ(News::line().text[0], News::kDownText);
    EXPECT_EQ(requests(), 0);
    News::drawLine();
    EXPECT_EQ(countDrawn(News::kDownText), 1);
}

TEST_F(NewsSiteTest, EnableTurnsTheFeedOnAndChecksBehindTheWaitScreen) {
    serve("NEWS1:005 FIVE\n");
    *NewsSetting::setting() = NewsSetting::Off;
    // A count of 100 is what a click leaves behind. Unless enable() clears the counts, meeting 5
    // again would raise 100 to 101 and the item would stay hidden.
    setHistory({5, 0, 0, 0}, {100, 100, 100, 100});
    // Position and speed are moved away from their starting values so that the checks below prove
    // they are put back.
    News::line().x = -300;
    News::line().speed = 3.1f;
    News::askToEnable();
    ASSERT_TRUE(dialogUp());
    News::enable();
    EXPECT_EQ(*NewsSetting::setting(), NewsSetting::On);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(waitScreens(), 1);
    // Seen items may scroll again: 5 is met once more, at count 1.
    EXPECT_EQ(News::line().shown[0], 1);
    EXPECT_EQ(News::line().x, 850.0f);
    EXPECT_FLOAT_EQ(News::line().speed, 1.1f);
    EXPECT_FALSE(dialogUp());
    EXPECT_TRUE(TestSupport::fileExists(settingsFile()));
}

TEST_F(NewsSiteTest, WaitScreenScattersFortyToFortyNineMarksInEachBand) {
    // A fixed seed makes the scatter the same on every run, so a failure can be repeated.
    RandomSeed(20261216);
    News::drawWaitScreen();
    int top = 0, bottom = 0;
    for (const Drawn& d : drawn()) {
        if (d.text != "N E W S") continue;
        EXPECT_EQ(d.colour, 8);
        EXPECT_TRUE(d.x >= 0 && d.x < 800);
        // The rows from 250 to 349 must stay free of marks. A mark in that gap, or off the screen,
        // fails the test.
        if (d.y >= 0 && d.y < 250)
            ++top;
        else if (d.y >= 350 && d.y < 600)
            ++bottom;
        else
            ADD_FAILURE() << "a mark at y " << d.y;
    }
    // The bands must agree in number as well as each lie within 40 to 49.
    EXPECT_EQ(top, bottom);
    EXPECT_GE(top, 40);
    EXPECT_LE(top, 49);
    EXPECT_EQ(countDrawn("CHECKING FOR NEWSFEED!  PLEASE WAIT..."), 1);
}

// ---- logins ----

struct NewsLoginTest : ProfileScreensFixture::ProfileScreens, NewsBase {
    void SetUp() override {
        // The profile fixture is set up first and torn down last, so the news state is built on it
        // and removed before it.
        ProfileScreens::SetUp();
        setUpNews();
        Settings::setDefaults();
    }
    void TearDown() override {
        tearDownNews();
        ProfileScreens::TearDown();
    }
};

TEST_F(NewsLoginTest, ALoginChecksWhileNoReplyCameInThisRun) {
    // Declared before the site, so the folder outlives the server that reads from it.
    TestSupport::TempDir folder;
    TestSupport::writeText(folder.file("news.txt"), "NEWS1:003 THREE\n");
    TestSupport::StandInSite site({"--news", folder.file("news.txt")});
    ASSERT_TRUE(site.started());
    TestSupport::EnvGuard url("KORVANTH_NEWS_URL", site.url("/api/news.php").c_str());
    struct Case {
        const char* name;
        int16_t feed;
        int games;
        bool fetchedBefore;
        const char* replies;
        int requests, waitScreens;
        bool line;
    };
    // Four drops cover the longest row, two checks of two attempts. The row with 10 games uses two
    // of them, and the reset at the start of the next row has to discard the rest, or "served"
    // would meet them.
    const char* dropped = R"([{"status":0},{"status":0},{"status":0},{"status":0}])";
    // More than 10 games allow a second check, but only while no reply has come. Hence 2 x 2 = 4
    // requests with the site down and 11 games, 2 with 10 games, and 1 when the first check
    // succeeds. The line shows in the failed rows too, with the failure text.
    const Case cases[] = {
        // Unreachable after 11 games: two checks of two attempts each.
        {"site down, 11 games", NewsSetting::On, 11, false, dropped, 4, 2, true},
        {"site down, 10 games", NewsSetting::On, 10, false, dropped, 2, 1, true},
        {"served, 11 games", NewsSetting::On, 11, false, "", 1, 1, true},
        {"a reply came already", NewsSetting::On, 11, true, "", 0, 0, false},
        {"feed off", NewsSetting::Off, 11, false, "", 0, 0, false},
        {"not asked", NewsSetting::NotAsked, 11, false, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(site.reset());
        addProfile(0, "PILOT", "", [&] {
            validCopy();
            // The setting goes into the profile's stored copy, because logging in brings in that
            // profile's settings. It is a 16-bit value, copied as bytes into the block.
            std::memcpy(copyAt(Settings::newsSetting), &c.feed, sizeof c.feed);
            copyInt(Settings::gamesPlayed, c.games);
        });
        // After SetUp, which resets the feed, and before the login, which reads it.
        News::line().fetched = c.fetchedBefore;
        if (*c.replies) {
            ASSERT_TRUE(site.script("/api/news.php", "", c.replies));
        }
        logIn(0, "");
        ASSERT_EQ(ProfileSlot::current, 0);
        EXPECT_EQ(site.count("/api/news.php"), c.requests);
        EXPECT_EQ(waitScreens(), c.waitScreens);
        drawn().clear();
        News::drawLine();
        EXPECT_EQ(drawn().size(), c.line ? 1u : 0u);
    }
}

// A site that takes the request and never answers: through each door to a
// check, the wait screen stays up frame after frame with the window's events
// pumped, until the answer comes. The stand-in holds the request until the
// wait has drawn five frames; only the client's time-out would end a wait
// that draws none, and then the retry's request is logged too.
TEST_F(NewsLoginTest, AStalledSiteKeepsTheWaitScreenUpAndTheEventsPumped) {
    TestSupport::StandInSite site;
    ASSERT_TRUE(site.started());
    TestSupport::EnvGuard url("KORVANTH_NEWS_URL", site.url("/api/news.php").c_str());
    // Pushing and finding events below needs SDL's event subsystem, which another part of the
    // program may or may not have started by now.
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_EVENTS) || SDL_InitSubSystem(SDL_INIT_EVENTS));
    struct Door {
        const char* name;
        std::function<void()> walk;
        bool endsWithTheCheck;  // nothing after the check draws from the generator
    };
    const Door doors[] = {
        {"the question's YES",
         [] {
             News::askToEnable();
             News::enable();
         },
         true},
        {"a login after eleven games",
         [] {
             addProfile(0, "PILOT", "", [] {
                 validCopy();
                 const int16_t on = NewsSetting::On;
                 std::memcpy(copyAt(Settings::newsSetting), &on, sizeof on);
                 copyInt(Settings::gamesPlayed, 11);
             });
             logIn(0, "");
         },
         false},
    };
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        TearDown();
        SetUp();
        ASSERT_TRUE(site.reset());
        // With hold, the site keeps the request open until release() is called, so the length of
        // the wait is set by the frames drawn and not by a timer.
        ASSERT_TRUE(site.script("/api/news.php", "",
                                R"([{"hold":true,"status":200,"body":"NEWS1:007 SEVEN\n"}])"));
        RandomSeed(20261218);
        // Old events are cleared so that the ping is the one user event in the queue. Its
        // disappearance then shows that the wait pumped the queue.
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
        SDL_Event ping{};
        ping.type = SDL_EVENT_USER;
        ASSERT_TRUE(SDL_PushEvent(&ping));
        int frames = 0;
        bool pumped = false, released = false;
        // The generator's whole state is five words, taken once the first frame is drawn and
        // compared after the check.
        uint32_t afterFirst[5] = {};
        // The callback captures locals of this loop pass by reference, so it is removed right
        // after the walk.
        onDraw() = [&](const Drawn& d) {
            if (d.text != kWaitText) return;
            // The wait text comes after the marks, so by now the first frame has taken all its
            // random numbers.
            if (++frames == 1) RandomGetState(afterFirst);
            // Released only once the site holds the request: on a busy
            // machine the worker's request may reach it after five frames.
            if (frames < 5 || released || site.count("/api/news.php") < 1) return;
            // Looked at before the release, while the check is still waiting, so the ping can only
            // have been taken by the wait and not by something after it.
            pumped = !SDL_HasEvent(SDL_EVENT_USER);
            released = site.release();
            EXPECT_TRUE(released);
        };
        door.walk();
        onDraw() = nullptr;
        EXPECT_GE(frames, 5);
        EXPECT_TRUE(pumped);
        // A second request would mean the first had timed out and been tried again, so the wait
        // would not have ended through the release.
        EXPECT_EQ(site.count("/api/news.php"), 1);
        EXPECT_EQ(News::line().number[0], 7);
        EXPECT_EQ(News::line().text[0], "SEVEN");
        // Every frame of the wait shows the picture of the first, and the
        // generator goes on as though it had been drawn once.
        EXPECT_EQ(waitScreens(), 1);
        if (door.endsWithTheCheck) {
            uint32_t now[5];
            RandomGetState(now);
            // Later frames redraw the same marks, so the state must equal that after the first
            // frame however many frames the wait took. A login draws from the generator
            // afterwards, which is why it is left out.
            EXPECT_TRUE(std::equal(std::begin(now), std::end(now), std::begin(afterFirst)));
        }
    }
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
}

// ---- the line ----

struct NewsLineTest : NewsTest {
    void SetUp() override {
        NewsTest::SetUp();
        *NewsSetting::setting() = NewsSetting::On;
    }
    // Fills the slots from the front. A slot with text gets number 10 + i, so two texts give 10
    // and 11; an empty or missing one gets 0. With no texts the numbers sum to 0 and the line is
    // dark. The counts start at 0, so each slot with text may show.
    static void items(std::vector<std::string> texts) {
        News::Line& l = News::line();
        for (int i = 0; i < kSlots; ++i) {
            l.text[i] = i < int(texts.size()) ? texts[i] : "";
            l.number[i] = l.text[i].empty() ? 0 : 10 + i;
            l.shown[i] = 0;
            l.scrolls[i] = 0;
        }
        l.down = true;
    }
};

TEST_F(NewsLineTest, ItemsScrollLeftOneAfterAnother) {
    items({"AB", "", "CD"});
    News::Line& l = News::line();
    l.x = -15.0f;
    l.speed = 1.1f;
    l.colour = 7;
    struct Step {
        std::vector<std::pair<std::string, int>> drawn;  // text and x, in order
        int item;
        float xAfter;
    };
    // "AB" is 16 pixels wide: it has left once x is below -16.
    const Step steps[] = {
        {{{"AB", -15}}, 0, -16.1f},
        {{{"AB", -16}, {"CD", 800}}, 2, 798.9f},  // the next shown slot enters in the same frame
        {{{"CD", 798}}, 2, 797.8f},
    };
    for (size_t s = 0; s < std::size(steps); ++s) {
        SCOPED_TRACE(s);
        drawn().clear();
        News::drawLine();
        ASSERT_EQ(drawn().size(), steps[s].drawn.size());
        for (size_t k = 0; k < drawn().size(); ++k) {
            EXPECT_EQ(drawn()[k].text, steps[s].drawn[k].first);
            EXPECT_EQ(drawn()[k].x, steps[s].drawn[k].second);
            EXPECT_EQ(drawn()[k].y, 570);
            EXPECT_EQ(drawn()[k].colour, 7);
        }
        EXPECT_EQ(l.item, steps[s].item);
        // The positions are floats built up by repeated subtraction, so they are compared within a
        // tolerance.
        EXPECT_NEAR(l.x, steps[s].xAfter, 1e-3);
    }
    // A scroll is counted when the text has left on the left side, not when it enters.
    EXPECT_EQ(l.scrolls[0], 1);
    EXPECT_EQ(l.scrolls[2], 0);
}

TEST_F(NewsLineTest, AfterTheLastSlotTheFirstComesBackNextFrame) {
    items({"", "", "", "XY"});
    News::Line& l = News::line();
    l.item = 3;
    // Two characters are 16 pixels wide, so at -16.5 this is the last frame of the text.
    l.x = -16.5f;
    l.speed = 1.0f;
    News::drawLine();  // XY leaves; slot 3 was the last
    EXPECT_EQ(l.item, 0);
    // Exactly 800, since no step is taken in the frame that wraps. Passing the last slot ends the
    // frame's search, and the next frame starts again at slot 0.
    EXPECT_EQ(l.x, 800.0f);
    EXPECT_EQ(drawn().size(), 1u);
    drawn().clear();
    News::drawLine();  // 0, 1, 2 are empty: XY enters again
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].x, 800);
    EXPECT_EQ(l.item, 3);
}

TEST_F(NewsLineTest, WhichSlotsShowTable) {
    struct Case {
        const char* name;
        int32_t number, shown, scrolls;
        std::string text;
        bool drawn;
    };
    // A slot shows while its text is not empty, its shown count is below 8 and its finished
    // scrolls are below 5. Apart from that, the four numbers must not sum to 0. The rows take each
    // limit from both sides: 7 and 8, 4 and 5.
    const Case cases[] = {
        {"fresh", 5, 0, 0, "HI", true},          {"shown count 7", 5, 7, 0, "HI", true},
        {"shown count 8", 5, 8, 0, "HI", false}, {"clicked away", 5, 100, 0, "HI", false},
        {"fifth scroll", 5, 0, 4, "HI", true},   {"after five scrolls", 5, 0, 5, "HI", false},
        {"no text", 5, 0, 0, "", false},         {"numbers sum to 0", 0, 0, 0, "HI", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items({c.text});
        News::Line& l = News::line();
        // These overwrite what items() filled in. The other slots are empty with number 0, so the
        // sum is this number alone.
        l.number[0] = c.number;
        l.number[1] = 0;
        l.shown[0] = c.shown;
        l.scrolls[0] = c.scrolls;
        l.item = 0;
        l.x = 400.0f;
        drawn().clear();
        News::drawLine();
        EXPECT_EQ(countDrawn("HI"), c.drawn ? 1 : 0);
    }
}

TEST_F(NewsLineTest, TheFailureTextScrollsFiveTimes) {
    News::check();  // nobody listens on the news address
    ASSERT_EQ(News::line().text[0], News::kDownText);
    News::line().speed = 50.0f;
    // 400 frames of 50 pixels cover 20000 pixels, enough for five passes of 800 pixels plus the
    // width of the text, with frames left over to show that the count stops at 5.
    for (int frame = 0; frame < 400; ++frame) News::drawLine();
    EXPECT_EQ(News::line().scrolls[0], 5);
    drawn().clear();
    News::drawLine();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(NewsLineTest, Colour12FlickersBetween12And8) {
    items({"HI"});
    News::line().colour = 12;
    // With no speed the text stays in place, so each of the 200 frames draws it exactly once.
    News::line().speed = 0.0f;
    RandomSeed(1234);
    int colours[13] = {};
    for (int frame = 0; frame < 200; ++frame) {
        drawn().clear();
        News::drawLine();
        ASSERT_EQ(drawn().size(), 1u);
        // This must be an ASSERT: it keeps any other colour from indexing past the 13 counters on
        // the next line.
        ASSERT_TRUE(drawn()[0].colour == 12 || drawn()[0].colour == 8) << drawn()[0].colour;
        ++colours[drawn()[0].colour];
    }
    EXPECT_GT(colours[12], 50);
    EXPECT_GT(colours[8], 50);
}

// ---- hover and click ----

struct NewsInputTest : NewsLineTest {
    // These are globals of the whole game. They are saved here and put back in TearDown so that
    // later tests find them unchanged.
    struct Saved {
        int mouseY, now, blockedUntil;
        bool mouseDown, rightDown, clickTaken, blocked;
    } saved{};
    void SetUp() override {
        NewsLineTest::SetUp();
        saved = {Game::mouseY,         Game::now,        Game::inputBlockedUntil, Game::mouseDown,
                 Game::mouseRightDown, Game::clickTaken, Game::inputBlocked};
        // A round time, so that the block after a click can be checked as 50000 + 500.
        Game::now = 50000;
        // The middle of the rows that react, 571 to 577.
        Game::mouseY = 574;
        Game::mouseDown = Game::mouseRightDown = Game::clickTaken = Game::inputBlocked = false;
        Game::inputBlockedUntil = 0;
        items({"ITEM ONE", "ITEM TWO"});
        News::line().link = "https://korvanth.invalid/news/5";
        // The numbers match those items() gives its two texts, so the history looks as it would
        // after those items had come in.
        setHistory({10, 11, 0, 0}, {0, 0, 3, 3});
    }
    void TearDown() override {
        Game::mouseY = saved.mouseY;
        Game::now = saved.now;
        Game::inputBlockedUntil = saved.blockedUntil;
        Game::mouseDown = saved.mouseDown;
        Game::mouseRightDown = saved.rightDown;
        Game::clickTaken = saved.clickTaken;
        Game::inputBlocked = saved.blocked;
        NewsLineTest::TearDown();
    }
};

TEST_F(NewsInputTest, HoverTable) {
    struct Case {
        const char* name;
        int y, pressed, clicked;
        std::function<void()> before;
        int colour;
    };
    // -1 means that no menu button is pressed or clicked; the 10 stands for some button. Colour 9
    // marks the hovered line, 12 the line at rest. A button in use takes precedence over the line,
    // and a line that is dark, switched off or showing the failure text does not react.
    const Case cases[] = {
        {"on the line", 574, -1, -1, nullptr, 9},
        {"top row", 571, -1, -1, nullptr, 9},
        {"bottom row", 577, -1, -1, nullptr, 9},
        {"above", 570, -1, -1, nullptr, 12},
        {"below", 578, -1, -1, nullptr, 12},
        {"a menu button pressed", 574, 10, -1, nullptr, 12},
        {"a menu button clicked", 574, -1, 10, nullptr, 12},
        {"feed off", 574, -1, -1, [] { *NewsSetting::setting() = NewsSetting::Off; }, 12},
        {"the failure line", 574, -1, -1, [] { News::line().down = false; }, 12},
        {"no items", 574, -1, -1, [] { items({}); }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Game::mouseY = c.y;
        // Runs after SetUp and just before the input, so it can undo one thing the fixture
        // prepared.
        if (c.before) c.before();
        News::menuInput(c.pressed, c.clicked);
        EXPECT_EQ(News::line().colour, c.colour);
        EXPECT_TRUE(opened().empty());
    }
}

TEST_F(NewsInputTest, TheRightButtonSpeedsTheLineUpWhileHeld) {
    Game::mouseRightDown = true;
    News::menuInput(-1, -1);
    EXPECT_FLOAT_EQ(News::line().speed, 3.1f);
    Game::mouseRightDown = false;
    News::menuInput(-1, -1);
    EXPECT_FLOAT_EQ(News::line().speed, 1.1f);
    Game::mouseRightDown = true;
    Game::mouseY = 500;
    // The button is still held, but the mouse is at 500, off the line. The speed is chosen anew on
    // each call, so it drops back by itself.
    News::menuInput(-1, -1);
    EXPECT_FLOAT_EQ(News::line().speed, 1.1f);
}

TEST_F(NewsInputTest, AClickOpensTheLinkAndPutsTheItemsAwayForGood) {
    struct Case {
        std::string link;
        std::string opened;
    };
    // A link that linkOpens() refuses does not make the click fail: the built-in page opens in its
    // place. The first row is the one whose link is used as given.
    const Case cases[] = {
        {"https://korvanth.invalid/news/5", "https://korvanth.invalid/news/5"},
        {"", "https://korvanth.invalid/blog.php"},
        {"http://korvanth.invalid/news/5", "https://korvanth.invalid/blog.php"},
        {"https://korvanth.invalid/a b", "https://korvanth.invalid/blog.php"},
        {"https://korvanth.invalid/\x01", "https://korvanth.invalid/blog.php"},
        {"file:///etc/passwd", "https://korvanth.invalid/blog.php"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        TearDown();
        SetUp();
        News::line().link = c.link;
        // A dialog is up beforehand so that the click can be seen to close it. A sliding one may
        // stay open while it slides out, so dialogUp() also looks at whether it is active.
        DialogCreate(-5000, 100, 200, 100, Dialogs::Style::Sliding);
        Game::mouseDown = true;
        News::menuInput(-1, -1);
        ASSERT_EQ(opened().size(), 1u);
        EXPECT_EQ(opened()[0], c.opened);
        for (int j = 0; j < kSlots; ++j) {
            // 100 is far past the limit of 8, so an item met again at later checks goes to 101 and
            // stays hidden. The zero numbers darken the line at once.
            EXPECT_EQ(shownCount(j), 100);
            EXPECT_EQ(News::line().number[j], 0);
        }
        EXPECT_FALSE(dialogUp());
        // The click is used up and input is blocked for 500 after the current time, so the same
        // press does not reach anything else.
        EXPECT_FALSE(Game::mouseDown);
        EXPECT_TRUE(Game::inputBlocked);
        EXPECT_EQ(Game::inputBlockedUntil, 50500);
        EXPECT_TRUE(TestSupport::fileExists(settingsFile()));
        drawn().clear();
        News::drawLine();
        EXPECT_TRUE(drawn().empty());
    }
}

TEST_F(NewsInputTest, AClickTakenElsewhereOpensNothing) {
    Game::mouseDown = true;
    Game::clickTaken = true;
    News::menuInput(-1, -1);
    EXPECT_TRUE(opened().empty());
    // The line still lights up under the mouse; just the click is ignored. The button state stays
    // as it was, and no item is put away.
    EXPECT_EQ(News::line().colour, 9);
    EXPECT_EQ(shownCount(0), 0);
    EXPECT_TRUE(Game::mouseDown);
}

// ---- the question ----

TEST_F(NewsTest, TheQuestionOffersToTurnTheFeedOnOrOff) {
    struct Case {
        int16_t feed;
        const char* yes;
        const char* no;
        int noX;
    };
    // With the feed on, the same two buttons keep or turn off the feed. The longer label starts
    // further left, at 350 and not 470.
    const Case cases[] = {
        {NewsSetting::NotAsked, " YES! TURN NEWS FEED ON ", " NO ", 470},
        {NewsSetting::Off, " YES! TURN NEWS FEED ON ", " NO ", 470},
        {NewsSetting::On, " KEEP NEWS FEED ON ", " TURN OFF NEWS FEED ", 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feed);
        DialogResetAll();
        *NewsSetting::setting() = c.feed;
        News::askToEnable();
        // All dialogs were just reset, so the question is expected in the first slot.
        const Dialogs::Dialog* d = Dialogs::slot(0);
        ASSERT_TRUE(d->open);
        EXPECT_EQ(d->y, 220);
        EXPECT_EQ(d->width, 550);
        EXPECT_EQ(d->height, 170);
        EXPECT_EQ(d->style, Dialogs::Style::Sliding);
        ASSERT_EQ(d->textCount, 6);
        EXPECT_STREQ(d->texts[0].text, "KORVANTH NEWS FEED");
        EXPECT_STREQ(d->texts[5].text,
                     "SOME FIREWALL SOFTWARE MUST BE CONFIGURED BEFORE THIS WILL WORK!");
        EXPECT_EQ(d->texts[4].colour, 2);
        ASSERT_EQ(d->buttonCount, 2);
        EXPECT_EQ(d->buttons[0].id, FrontendHooks::kNewsDialogYes);
        EXPECT_STREQ(d->buttons[0].label, c.yes);
        EXPECT_EQ(d->buttons[0].x, 20);
        EXPECT_EQ(d->buttons[1].id, FrontendHooks::kNewsDialogNo);
        EXPECT_STREQ(d->buttons[1].label, c.no);
        EXPECT_EQ(d->buttons[1].x, c.noX);
        EXPECT_EQ(d->buttons[1].y, 140);
        // The default is the second button in each row. With the feed on, that is the one labelled
        // to turn it off.
        EXPECT_EQ(d->defaultButton, FrontendHooks::kNewsDialogNo);
    }
}

TEST_F(NewsTest, TheTitleAsksWhileTheSettingIsUnaskedAfterElevenGames) {
    struct Case {
        int16_t feed;
        int games;
        bool asks;
        int16_t after;
    };
    // The question comes after more than 10 games and while the setting is not decided. The values
    // 3 and 5 are none the settings define and become NotAsked even when too few games keep the
    // question away, as the row with 3 shows. -1 is left as it is and does not ask.
    const Case cases[] = {
        {NewsSetting::NotAsked, 11, true, NewsSetting::NotAsked},
        {NewsSetting::NotAsked, 10, false, NewsSetting::NotAsked},
        {5, 11, true, NewsSetting::NotAsked},
        {3, 10, false, NewsSetting::NotAsked},
        {NewsSetting::Off, 11, false, NewsSetting::Off},
        {NewsSetting::On, 11, false, NewsSetting::On},
        {-1, 11, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.feed << " after " << c.games);
        // A dialog left by the row before would make dialogUp() true for a row that must not ask.
        DialogResetAll();
        *NewsSetting::setting() = c.feed;
        Settings::setInt(Settings::gamesPlayed, c.games);
        News::askAtTitle();
        EXPECT_EQ(dialogUp(), c.asks);
        EXPECT_EQ(*NewsSetting::setting(), c.after);
    }
}

}  // namespace
