// Wave packs: the online list and wavepack.txt readers, the ids, local packs
// and online sets against the local stand-in of the web site (downloads,
// stamps, the kept list), the choice and its wavepack.cfg, and the note
// beside a saved game.
#include "content/wave_pack.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/edition.h"
#include "game/debug_switches.h"
#include "play/level_buffer.h"
#include "resources/graphics_fixture.h"
#include "resources/pac.h"
#include "resources/settings.h"
#include "support/log_capture.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using GraphicsFixture::Entries;
using TestSupport::EnvGuard;
using TestSupport::LogCapture;
using TestSupport::TempDir;
using WavePack::Pack;

// The braces take the iterator pair as a range, because string iterators cannot become bytes. The
// result has the length of the text, with no closing zero, so it can stand for a whole file inside
// a pack.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::string textOf(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string readText(const std::string& path) { return textOf(TestSupport::readFile(path)); }

// A wave pack whose first level file says where it comes from.
Entries wavePack(const std::string& name, const std::string& author, const std::string& level) {
    // The level text differs from pack to pack, so reading that one file back through the opened
    // pack tells which layer is on top. The description holds the two keys the pack list shows,
    // name and author.
    return {{"wavepack.txt", bytesOf("name=" + name + "\nauthor=" + author + "\n")},
            {"prael_level_001.lvd", bytesOf(level)}};
}

// The whole line has to match, so a changed word or an added ending in the log message fails the
// test that asks for it.
bool logged(const LogCapture& log, const std::string& line) {
    return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
}

// A match on part of a line suits a check that something was not logged: with a common beginning
// such as "saved game:" one call rules out the variants of the message.
bool loggedPart(const LogCapture& log, const std::string& part) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// A page a web server sends in place of a file, of some hundred bytes:
// more than one tar header's worth.
std::string errorPage() {
    // The opening is 78 bytes and a paragraph 75, so ten paragraphs bring the page to 828 bytes
    // and the closing tags to 843. That is past one tar block of 512 bytes, so a reader gets a
    // full block to examine and cannot turn the page down for its length alone.
    std::string page =
        "<!DOCTYPE html>\n<html><head><title>Down for maintenance</title></head>\n<body>\n";
    while (page.size() < 760)
        page += "<p>The wave sets are being updated. Please come back in a few minutes.</p>\n";
    return page + "</body></html>\n";
}

// Bytes of no format at all, the same every run.
std::string noise(size_t n) {
    // The product is meant to wrap, which unsigned arithmetic defines. The byte is taken from the
    // top of the state because the low bits of such a generator repeat quickly, the lowest one
    // simply alternating. The fixed start gives each run the same bytes.
    std::string bytes(n, 0);
    uint32_t x = 35;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

// A port of this machine that nothing listens on.
std::string closedSite() { return "http://127.0.0.1:9"; }

// A line counts when it has at least six tab-separated fields and its id is valid; further fields
// are ignored. The reader keeps two lines with the same id, so dropping the later one is left to
// the code that builds the rows of the screen.
TEST(WavePackList, LinesAndFields) {
    // An id may have up to 40 characters. This string sits on the limit, and one more letter takes
    // it over.
    const std::string forty(40, 'a');
    struct Row {
        const char* what;
        std::string text;
        std::vector<std::string> ids;
        std::string lastUrl;
    };
    // The address is the last of the six fields, which is why the line ending matters to it: a CR
    // left in place would become part of the address.
    const Row rows[] = {
        {"six fields",
         "space-race\tSPACE RACE\tANNA\t2026-01-07\tx\t/packs/space-race.pac\n",
         {"space-race"},
         "/packs/space-race.pac"},
        {"five fields", "short\tS\tA\t1\tx\n", {}, ""},
        {"a capital", "Space\tS\tA\t1\tx\t/s.pac\n", {}, ""},
        {"an underscore", "space_race\tS\tA\t1\tx\t/s.pac\n", {}, ""},
        {"41 characters", forty + "b\tS\tA\t1\tx\t/s.pac\n", {}, ""},
        {"40 characters", forty + "\tS\tA\t1\tx\t/s.pac\n", {forty}, "/s.pac"},
        {"an empty id", "\tS\tA\t1\tx\t/s.pac\n", {}, ""},
        {"CR LF", "a\tS\tA\t1\tx\t/a.pac\r\nb\tS\tA\t1\tx\t/b.pac\r\n", {"a", "b"}, "/b.pac"},
        {"more fields",
         "a\tS\tA\t1\tx\thttps://cdn.example/a.pac\textra\n",
         {"a"},
         "https://cdn.example/a.pac"},
        {"no final line feed", "a\tS\tA\t1\tx\t/a.pac", {"a"}, "/a.pac"},
        {"the same id twice",
         "a\tS\tA\t1\tx\t/1.pac\n\na\tT\tB\t2\tx\t/2.pac\n",
         {"a", "a"},
         "/2.pac"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const std::vector<Pack> sets = WavePack::parseList(r.text);
        std::vector<std::string> ids;
        for (const Pack& p : sets) ids.push_back(p.id);
        EXPECT_EQ(ids, r.ids);
        // Rows whose line is refused give an empty list, and back() on an empty vector is
        // undefined, so the address is compared just for the rows that yield a set.
        if (!sets.empty()) {
            EXPECT_EQ(sets.back().url, r.lastUrl);
        }
    }
    const Pack p = WavePack::parseList("space-race\tSPACE RACE\tANNA\t2026-01-07\tx\t/s.pac\n")[0];
    EXPECT_EQ(p.name, "SPACE RACE");
    EXPECT_EQ(p.author, "ANNA");
    EXPECT_EQ(p.stamp, "2026-01-07");
}

// The value runs from the first equals sign to the end of the line, less a CR, so "name=a=b" gives
// "a=b". In "filename=waves.lvd" the text "name=" stands at offset 4 and must not match. A missing
// key and an empty value both give an empty string, so a caller cannot tell them apart.
TEST(WavePackList, FieldOnlyAtTheStartOfALine) {
    struct Row {
        const char* text;
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"name=Nebula Run\nauthor=Kaia\n", "name", "Nebula Run"},
        {"name=Nebula Run\nauthor=Kaia\n", "author", "Kaia"},
        {"filename=waves.lvd\nname=Real\n", "name", "Real"},
        {"filename=waves.lvd\n", "name", ""},
        {"title: name=mid line\n", "name", ""},
        {"name=Windows\r\nauthor=Pc\r\n", "name", "Windows"},
        {"name=last line", "name", "last line"},
        {"name=\n", "name", ""},
        {"", "name", ""},
        {"name=a=b\n", "name", "a=b"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(WavePack::field(r.text, r.key), r.value);
    }
}

// The two checks serve different sources. An online id is 1 to 40 characters without capitals,
// blanks, dots or underscores. A local id is a file name, so length, blanks and UTF-8 bytes pass,
// while separators, control characters, the empty name and the two special folder names do not.
// Three dots are an ordinary file name and pass.
TEST(WavePackList, IdsOfTheListAndLocalNames) {
    struct Row {
        std::string id;
        bool online, local;
    };
    const Row rows[] = {
        {"space-race", true, true},
        {"Space_Race2", false, true},
        {std::string(40, 'x'), true, true},
        {std::string(41, 'x'), false, true},
        {"", false, false},
        {"My Pack", false, true},
        {"../x", false, false},
        {"a/b", false, false},
        {"a\\b", false, false},
        {".", false, false},
        {"..", false, false},
        {"...", false, true},
        {"tab\there", false, false},
        {"del\x7f", false, false},
        {"caf\xc3\xa9", false, true},
        {"iron.tide", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(WavePack::validOnlineId(r.id), r.online);
        EXPECT_EQ(WavePack::validLocalId(r.id), r.local);
    }
}

// The scheme is judged first: https passes for either host here, with the setting unset. Plain
// http needs the setting to be exactly "1" and the host to be this machine. The host is compared
// whole, so 127.0.0.1.example is refused although it begins like the loopback address. A relative
// path is refused too, so it must be joined to the site's address before this check.
TEST(WavePackList, DownloadAddresses) {
    struct Row {
        const char* url;
        const char* setting;
        bool allowed;
    };
    const Row rows[] = {
        {"https://korvanth.invalid/p.pac", nullptr, true},
        {"https://127.0.0.1:5/p.pac", nullptr, true},
        {"http://127.0.0.1:5/p.pac", nullptr, false},
        {"http://127.0.0.1:5/p.pac", "1", true},
        {"http://localhost:5/p.pac", "1", true},
        {"http://[::1]:5/p.pac", "1", true},
        {"http://127.0.0.1:5/p.pac", "yes", false},
        {"http://korvanth.invalid/p.pac", "1", false},
        {"http://127.0.0.1.example/p.pac", "1", false},
        {"ftp://127.0.0.1/p.pac", "1", false},
        {"/p.pac", "1", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.url) + " " + (r.setting ? r.setting : "(unset)"));
        // The guard lives for one row, so a setting made for one address does not carry over to
        // the next. A null setting stands for the variable being unset.
        EnvGuard allow("KORVANTH_ALLOW_LOOPBACK_HTTP", r.setting);
        EXPECT_EQ(WavePack::addressAllowed(r.url), r.allowed);
    }
}

// An install with a base pack and a folder of local packs, a data folder
// of its own, and the stand-in serving a folder of online sets.
class WavePacks : public ::testing::Test {
protected:
    static std::unique_ptr<TempDir> sSets;
    static std::unique_ptr<TestSupport::StandInSite> sSite;

    static void SetUpTestSuite() {
        sSets = std::make_unique<TempDir>();
        sSite = std::make_unique<TestSupport::StandInSite>(
            std::vector<std::string>{"--wavesets", sSets->path()});
    }
    static void TearDownTestSuite() {
        sSite.reset();
        sSets.reset();
    }

    // Clears what the last test left on the shared site, points the program's environment at this
    // test's folders and opens the base pack. Tests therefore start with two base files in mPac
    // and no local packs, no kept list and no wavepack.cfg.
    void SetUp() override {
        ASSERT_TRUE(sSite->started());
        // The request counts start again from zero, which the exact counts in the tests rely on.
        ASSERT_TRUE(sSite->reset());
        clearSets();
        mData = std::make_unique<EnvGuard>("KORVANTH_DATA", mDataDir.path().c_str());
        mSiteUrl = std::make_unique<EnvGuard>("KORVANTH_SITE_URL", sSite->url("").c_str());
        mAllow = std::make_unique<EnvGuard>("KORVANTH_ALLOW_LOOPBACK_HTTP", "1");
        // A pack requested in the environment of whoever runs the tests would answer the choice
        // before the screen is reached, so the variable is unset here.
        mWanted = std::make_unique<EnvGuard>("KORVANTH_WAVEPACK", nullptr);
        // This follows the change of KORVANTH_DATA, so that a data folder remembered from an
        // earlier test is not used in place of this one's.
        Settings::forgetBaseDataDir();
        SDL_CreateDirectory(mInstall.file("data").c_str());
        SDL_CreateDirectory(mInstall.file("data/wavepacks").c_str());
        // The level file tells which waves are in force. The picture is there to show that a
        // refused pack changed nothing else: it must still read "ship" afterwards.
        ASSERT_TRUE(GraphicsFixture::writeTarPack(
            basePath(),
            {{"prael_level_001.lvd", bytesOf("base")}, {"fighter1.tga", bytesOf("ship")}}));
        ASSERT_TRUE(mPac.open(basePath()));
    }
    void TearDown() override { Settings::forgetBaseDataDir(); }

    static void clearSets() {
        SDL_EnumerateDirectory(
            sSets->path().c_str(),
            [](void*, const char* dir, const char* name) {
                // SDL hands the callback a folder name that already ends in a separator, so the
                // two parts are joined as they are. The result is not looked at, and the callback
                // goes on to the next entry either way.
                SDL_RemovePath((std::string(dir) + name).c_str());
                return SDL_ENUM_CONTINUE;
            },
            nullptr);
    }
    // Replaces the whole list the site gives out. A run that has already asked for the list does
    // not see the change until newRun() is called.
    static void offer(const std::string& list) {
        TestSupport::writeText(sSets->file("wavesets.txt"), list);
    }
    // The entries become a pack that the site serves under /wavesets/ and the file's name, the
    // form of address the offered lists use.
    static void serve(const std::string& file, const Entries& entries) {
        GraphicsFixture::writeTarPack(sSets->file(file), entries);
    }
    // Counts requests to the site and not files on disk, so it shows whether a copy was reused or
    // fetched again even when both have the same bytes.
    static int downloads(const std::string& file) { return sSite->count("/wavesets/" + file); }
    static int listRequests() { return sSite->count("/api/wavesets.php"); }

    std::string basePath() const { return mInstall.file("data/korvanth.pac"); }
    std::string local(const std::string& file) const {
        return mInstall.file("data/wavepacks/" + file);
    }
    // Fetched sets, their stamps and the list last received live in the data folder, apart from
    // the local packs, which belong to the install.
    std::string kept(const std::string& file) const { return mDataDir.file("wavepacks/" + file); }
    // wavepack.cfg of the edition in force.
    static std::string cfgPath() { return Settings::dataDir() + "wavepack.cfg"; }
    // Reads through the opened pack with whatever is laid over it, so the answer is the level the
    // game would get.
    std::string firstLevel() const { return textOf(mPac.read("prael_level_001.lvd")); }
    // A new run of the program: the list is asked for again.
    void newRun() { WavePack::reset(); }

    // Members are destroyed in reverse order, so the pack and the environment guards go before the
    // two folders they refer to.
    TempDir mInstall, mDataDir;
    std::unique_ptr<EnvGuard> mData, mSiteUrl, mAllow, mWanted;
    Pac mPac;
};
std::unique_ptr<TempDir> WavePacks::sSets;
std::unique_ptr<TestSupport::StandInSite> WavePacks::sSite;

// What a stand-in screen saw and what it answers.
struct Screen {
    static inline int answer = 0;
    static inline int calls = 0;
    static inline int initialRow = -1;
    static inline std::vector<Pack> packs;
    static int choose(const Pac&, const std::vector<Pack>& list, int initial) {
        ++calls;
        // The list is copied because the tests examine it after the call that passed the reference
        // has returned.
        packs = list;
        initialRow = initial;
        return answer;
    }
    // Sets the answer and wipes the record, so that zero calls and an initial row of -1 mean the
    // screen was not shown since. Call it before each choice, or the figures of the one before are
    // still there.
    static void use(int row) {
        answer = row;
        calls = 0;
        initialRow = -1;
        packs.clear();
        WavePack::chooseRow = choose;
    }
};

std::vector<std::string> idsOf(const std::vector<Pack>& packs) {
    std::vector<std::string> ids;
    for (const Pack& p : packs) ids.push_back(p.id);
    return ids;
}

// The local packs come first, sorted by the name in their description and not by file name; one
// without a description has an empty name and sorts to the front. The extension is matched in
// either case. A file that does not open as a pack, or has another extension, is left out.
TEST_F(WavePacks, LocalPacksByNameThenOnlineSetsALocalIdHides) {
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(local("beta.pac"), wavePack("Beta Swarm", "Noor", "beta")));
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(local("Alpha.PAC"), wavePack("Alpha Run", "Sune", "alpha")));
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("nodesc.pac"),
                                              {{"prael_level_001.lvd", bytesOf("x")}}));
    ASSERT_TRUE(TestSupport::writeText(local("broken.pac"), "not a pack at all"));
    ASSERT_TRUE(TestSupport::writeText(local("readme.txt"), "name=no pack\n"));
    // Two clashes are set up here: beta is also a local pack, and gamma is listed twice. The local
    // file hides the first, and the earlier line wins for the second.
    offer(
        "beta\tOnline Beta\tX\t1\t-\t/wavesets/beta.pac\n"
        "gamma\tGamma\tY\t1\t-\t/wavesets/gamma.pac\n"
        "gamma\tGamma Again\tY\t2\t-\t/wavesets/gamma2.pac\n");
    Screen::use(2);  // the second row: Alpha Run
    WavePack::choose(mPac, mInstall.path(), Edition::kHd, true);

    EXPECT_EQ(idsOf(Screen::packs), (std::vector<std::string>{"nodesc", "Alpha", "beta", "gamma"}));
    EXPECT_EQ(Screen::packs[0].name, "");
    // Noor is the author in the local file, while the online line says X, so this shows which beta
    // stayed in the list.
    EXPECT_EQ(Screen::packs[2].author, "Noor");
    EXPECT_EQ(Screen::packs[3].name, "Gamma");
    // The id is the file name without its extension, with its capitals kept. The same spelling
    // goes into the hall-of-fame name and wavepack.cfg.
    EXPECT_EQ(WavePack::active(), "Alpha");
    EXPECT_EQ(firstLevel(), "alpha");
    EXPECT_EQ(WavePack::hiscoreFile(), "wavepack_Alpha.his");
    EXPECT_EQ(readText(cfgPath()), "Alpha\n");

    // Choosing the local beta lays the local file over; nothing is downloaded.
    newRun();
    // Reopening drops Alpha's layer, so the level read below can come from beta alone. Row 3 is
    // entry 2 of the list, the local beta.
    mPac.open(basePath());
    Screen::use(3);
    WavePack::choose(mPac, mInstall.path(), Edition::kHd, true);
    EXPECT_EQ(WavePack::active(), "beta");
    EXPECT_EQ(firstLevel(), "beta");
    EXPECT_EQ(downloads("beta.pac"), 0);
}

// The remembered id is looked up in the rows on offer, and its place becomes the row the screen
// opens on. Sorted by name, the rows are Alpha 1, Beta 2, Iron Tide 3 and Nebula 4. An id that is
// unknown, malformed or missing falls back to row 0.
TEST_F(WavePacks, TheChoiceIsRememberedPerEdition) {
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("beta.pac"), wavePack("Beta", "N", "beta")));
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("alpha.pac"), wavePack("Alpha", "S", "alpha")));
    // Local ids of any file name, as the listing gives them.
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(local("Nebula Run.pac"), wavePack("Nebula", "K", "nebula")));
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(local("iron.tide.pac"), wavePack("Iron Tide", "K", "iron")));
    offer("");
    struct Row {
        const char* cfg;  // nullptr: no file
        int initialRow;
    };
    // The id may end in LF, CR LF or nothing at all, so a file edited by hand on another system
    // still works.
    const Row rows[] = {
        {"beta\r\n", 2},     {"alpha", 1},         {"gone\n", 0},
        {nullptr, 0},        {"original\n", 0},    {"../beta\n", 0},
        {"Nebula Run\n", 4}, {"iron.tide\r\n", 3}, {"a/b\n", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cfg ? r.cfg : "(none)");
        newRun();
        const std::string cfg = cfgPath();
        if (r.cfg)
            ASSERT_TRUE(TestSupport::writeText(cfg, r.cfg));
        else
            SDL_RemovePath(cfg.c_str());
        // Answering 0 rewrites the file whatever it held, which separates the row the screen
        // opened on from the row chosen on it.
        Screen::use(0);
        WavePack::choose(mPac, mInstall.path(), Edition::kQuessa, true);
        EXPECT_EQ(Screen::initialRow, r.initialRow);
        // Row 0 plays the edition's own waves and is written as such.
        EXPECT_EQ(readText(cfg), "original\n");
        EXPECT_EQ(WavePack::active(), "");
        EXPECT_EQ(firstLevel(), "base");
    }
}

// There are three ways past the screen: the base edition outside test mode, which plays its own
// waves even when a pack is asked for; a request in KORVANTH_WAVEPACK; and a caller that wants no
// screen. A request holds for one run, so none of these writes wavepack.cfg.
TEST_F(WavePacks, WhenNoScreenIsShown) {
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("beta.pac"), wavePack("Beta", "N", "beta")));
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(local("Nebula Run.pac"), wavePack("Nebula", "K", "nebula")));
    // The arguments are writable arrays because argv-style parameters are char*, to which a string
    // literal does not convert in C++.
    char name[] = "korvanth", test[] = "--test";
    char* args[] = {name, test};
    struct Row {
        const char* what;
        int kind;
        const char* wanted;
        bool testMode, showScreen;
        std::string active;
        bool asked;  // the site was asked for its list
    };
    const Row rows[] = {
        {"base edition", Edition::kPrael, nullptr, false, true, "", false},
        {"base edition, a pack asked for", Edition::kPrael, "beta", false, true, "", false},
        {"base edition in test mode", Edition::kPrael, "beta", true, false, "beta", false},
        {"a pack asked for", Edition::kOstrel, "beta", false, true, "beta", false},
        {"the own waves asked for", Edition::kOstrel, "original", false, true, "", false},
        {"an online set asked for", Edition::kOstrel, "gamma", false, true, "gamma", true},
        {"an empty request counts as none", Edition::kOstrel, "", false, false, "", false},
        {"a local id with a blank", Edition::kOstrel, "Nebula Run", false, true, "Nebula Run",
         false},
        {"an id out of the folder is no pack", Edition::kOstrel, "../beta", false, true, "", false},
        {"test mode asks nothing", Edition::kHd, nullptr, true, false, "", false},
    };
    serve("gamma.pac", wavePack("Gamma", "Y", "gamma"));
    offer("gamma\tGamma\tY\t1\t-\t/wavesets/gamma.pac\n");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        newRun();
        sSite->reset();
        mPac.open(basePath());
        SDL_RemovePath(cfgPath().c_str());
        EnvGuard wanted("KORVANTH_WAVEPACK", r.wanted);
        // Test mode is a switch of the whole process, so it is cleared before each row and turned
        // on again just for the rows that need it.
        DebugSwitches::resetSwitches();
        if (r.testMode) DebugSwitches::readArguments(2, args);
        // The answer 1 would pick the first pack, so a screen shown by mistake would show up in
        // the active pack as well as in the call count.
        Screen::use(1);
        WavePack::choose(mPac, mInstall.path(), r.kind, r.showScreen);
        EXPECT_EQ(Screen::calls, 0);
        EXPECT_EQ(WavePack::active(), r.active);
        // The site is asked when the id is valid but no local file has it. Here that is gamma
        // alone: beta and Nebula Run are found in the folder, and "../beta" is refused before any
        // lookup.
        EXPECT_EQ(listRequests(), r.asked ? 1 : 0);
        EXPECT_FALSE(TestSupport::fileExists(cfgPath()));
    }
}

// With no local pack, no answer from the site and no kept list, the own waves would be the sole
// row. The screen is then skipped, and nothing is written as a choice.
TEST_F(WavePacks, NothingToChooseShowsNoScreen) {
    EnvGuard down("KORVANTH_SITE_URL", closedSite().c_str());
    LogCapture log;
    Screen::use(1);
    WavePack::choose(mPac, mInstall.path(), Edition::kHd, true);
    EXPECT_EQ(Screen::calls, 0);
    EXPECT_FALSE(TestSupport::fileExists(cfgPath()));
    EXPECT_TRUE(logged(log, "wave sets: the site could not be reached, none offered"));
}

// The kept copy is judged by its stamp: the text in the list is compared with the one saved beside
// the copy. Equal stamps use the copy, and a different one downloads the set and replaces both
// files. The content itself is not compared, so a set changed under the same stamp would not be
// noticed.
TEST_F(WavePacks, AMatchingStampAsksNothingANewOneDownloadsAgain) {
    serve("gamma.pac", wavePack("Gamma", "Y", "gamma one"));
    offer("gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\n");
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
    EXPECT_EQ(downloads("gamma.pac"), 1);
    EXPECT_EQ(readText(kept("gamma.pac.stamp")), "v1");
    EXPECT_EQ(firstLevel(), "gamma one");
    // The list as it came, byte for byte.
    EXPECT_EQ(readText(kept("online.txt")), "gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\n");

    // The next run finds the copy up to date: one more list, no download.
    newRun();
    mPac.open(basePath());
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
    // The site was not reset in between, so the counts cover both runs: two lists, but still the
    // one download.
    EXPECT_EQ(listRequests(), 2);
    EXPECT_EQ(downloads("gamma.pac"), 1);
    EXPECT_EQ(firstLevel(), "gamma one");

    // A new stamp on the site fetches the set again.
    serve("gamma.pac", wavePack("Gamma", "Y", "gamma two"));
    offer("gamma\tGamma\tY\tv2\t-\t/wavesets/gamma.pac\n");
    // The list is read once per run, so without this the program would still hold stamp v1 and
    // find its copy up to date.
    newRun();
    mPac.open(basePath());
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
    EXPECT_EQ(downloads("gamma.pac"), 2);
    EXPECT_EQ(readText(kept("gamma.pac.stamp")), "v2");
    EXPECT_EQ(firstLevel(), "gamma two");
}

TEST_F(WavePacks, AListWithCrLfStillDownloads) {
    serve("gamma.pac", wavePack("Gamma", "Y", "gamma"));
    // The CR follows the address, the last field. If it stayed, the request would go to a path the
    // site does not have.
    offer("gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\r\n");
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
    EXPECT_EQ(downloads("gamma.pac"), 1);
    EXPECT_EQ(readText(kept("gamma.pac.stamp")), "v1");
}

// A good copy with stamp v1 is fetched first. Each row then offers v2, which makes the program try
// a download that fails in its own way. The copy, its stamp and the levels played must come out
// unchanged.
TEST_F(WavePacks, AFailedDownloadKeepsTheCopy) {
    serve("gamma.pac", wavePack("Gamma", "Y", "gamma one"));
    offer("gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\n");
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));

    // One byte over the limit; a file of exactly the limit is accepted in a test of its own below.
    const std::string big(WavePack::kMaxDownload + 1, 'x');
    TestSupport::writeText(sSets->file("big.pac"), big);
    TestSupport::writeText(sSets->file("page.pac"), "<html>the site is down for a while</html>");
    TestSupport::writeText(sSets->file("page800.pac"), errorPage());
    TestSupport::writeText(sSets->file("noise.pac"), noise(4096));
    // This one opens as a pack but brings no level file. Its picture differs from the base one, so
    // a trace of it would be seen in fighter1.tga.
    serve("nolevels.pac",
          {{"wavepack.txt", bytesOf("name=Gamma\n")}, {"fighter1.tga", bytesOf("new ship")}});
    struct Row {
        const char* what;
        std::string line;
        const char* script;  // replies scripted for the download, or nullptr
        const char* why;     // a part of the line that says why, or nullptr
    };
    const Row rows[] = {
        {"status 503", "gamma\tGamma\tY\tv2\t-\t/wavesets/gamma.pac\n",
         R"([{"status":503,"body":"busy"}])", nullptr},
        {"no answer", "gamma\tGamma\tY\tv2\t-\t/wavesets/gamma.pac\n", R"([{"status":0}])",
         nullptr},
        {"8 MiB and one byte", "gamma\tGamma\tY\tv2\t-\t/wavesets/big.pac\n", nullptr, nullptr},
        {"a body that is no pack", "gamma\tGamma\tY\tv2\t-\t/wavesets/page.pac\n", nullptr,
         nullptr},
        {"an error page of 800 bytes", "gamma\tGamma\tY\tv2\t-\t/wavesets/page800.pac\n", nullptr,
         nullptr},
        {"random bytes", "gamma\tGamma\tY\tv2\t-\t/wavesets/noise.pac\n", nullptr, nullptr},
        {"a pack without level files", "gamma\tGamma\tY\tv2\t-\t/wavesets/nolevels.pac\n", nullptr,
         nullptr},
        {"plain http elsewhere", "gamma\tGamma\tY\tv2\t-\thttp://korvanth.invalid/gamma.pac\n",
         nullptr,
         "wave set gamma: http://korvanth.invalid/gamma.pac not asked for, plain http goes to this "
         "machine only"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        newRun();
        sSite->reset();
        // The row before left gamma laid over, so the base pack is reopened; otherwise the check
        // on the level would pass without the kept copy being used.
        mPac.open(basePath());
        offer(r.line);
        if (r.script) {
            ASSERT_TRUE(sSite->script("/wavesets/gamma.pac", "", r.script));
        }
        LogCapture log;
        ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
        EXPECT_TRUE(logged(log, "wave set gamma: could not be fetched, the copy kept is played"));
        if (r.why) {
            EXPECT_TRUE(logged(log, r.why));
        }
        EXPECT_TRUE(logged(log, "wave pack gamma laid over the levels"));
        EXPECT_EQ(firstLevel(), "gamma one");
        EXPECT_EQ(textOf(mPac.read("fighter1.tga")), "ship");
        // The stamp stays at v1 because v2 never arrived. The two still differ, so a later run
        // tries the download again.
        EXPECT_EQ(readText(kept("gamma.pac.stamp")), "v1");
        // The download goes to a separate file beside the copy, which is how the copy survives a
        // failure. That file must not be left behind.
        EXPECT_FALSE(TestSupport::fileExists(kept("gamma.pac.new")));
    }
}

TEST_F(WavePacks, ExactlyEightMiBIsTaken) {
    // A tar of one entry: its header, the bytes and the two closing blocks.
    const size_t body = WavePack::kMaxDownload - 512 - 1024;
    serve("full.pac", {{"prael_level_001.lvd", std::vector<uint8_t>(body, 'f')}});
    ASSERT_EQ(TestSupport::fileSize(sSets->file("full.pac")), WavePack::kMaxDownload);
    offer("full\tFull\tY\tv1\t-\t/wavesets/full.pac\n");
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "full"));
    EXPECT_EQ(mPac.read("prael_level_001.lvd").size(), body);
}

// The same kinds of failure with nothing to fall back on: layOver reports false, the edition's own
// waves stay, and neither a pack nor a stamp is written. A refused address is never requested,
// while a bad body costs one request.
TEST_F(WavePacks, RefusedDownloadsWithoutACopy) {
    TestSupport::writeText(sSets->file("page.pac"), "<html>no</html>");
    TestSupport::writeText(sSets->file("page800.pac"), errorPage());
    TestSupport::writeText(sSets->file("noise.pac"), noise(4096));
    serve("nolevels.pac", {{"wavepack.txt", bytesOf("name=Gamma\n")}});
    const std::string off =
        "plain http is off (KORVANTH_ALLOW_LOOPBACK_HTTP=1 allows it to this machine)";
    struct Row {
        const char* what;
        const char* allow;
        std::string url;
        int requests;     // to the pack's address
        std::string why;  // the line that says why, when the address is refused
    };
    // The second row gives a relative path, yet its log line names the full address. The path is
    // joined to the site first, and the rule on plain http is applied to the result.
    const Row rows[] = {
        {"plain http without the setting", nullptr, sSite->url("/wavesets/page.pac"), 0,
         "wave set gamma: " + sSite->url("/wavesets/page.pac") + " not asked for, " + off},
        {"relative, without the setting", nullptr, "/wavesets/page.pac", 0,
         "wave set gamma: " + sSite->url("/wavesets/page.pac") + " not asked for, " + off},
        {"a body that is no pack", "1", "/wavesets/page.pac", 1, ""},
        {"an error page of 800 bytes", "1", "/wavesets/page800.pac", 1, ""},
        {"random bytes", "1", "/wavesets/noise.pac", 1, ""},
        {"a pack without level files", "1", "/wavesets/nolevels.pac", 1, ""},
        {"status 404", "1", "/wavesets/missing.pac", 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        newRun();
        sSite->reset();
        mPac.open(basePath());
        // Overrides the permission given in SetUp for the length of this row.
        EnvGuard allow("KORVANTH_ALLOW_LOOPBACK_HTTP", r.allow);
        offer("gamma\tGamma\tY\tv1\t-\t" + r.url + "\n");
        LogCapture log;
        EXPECT_FALSE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
        EXPECT_TRUE(logged(log, "wave set gamma: could not be fetched"));
        EXPECT_TRUE(logged(log, "wave pack gamma: not found, the edition's own waves are played"));
        if (!r.why.empty()) {
            EXPECT_TRUE(logged(log, r.why));
        }
        // Cuts an absolute address down to its path, which is what the site counts by. For a
        // relative one the match is at position 0 and the string stays whole.
        const std::string path = r.url.substr(r.url.find("/wavesets/"));
        EXPECT_EQ(sSite->count(path), r.requests);
        EXPECT_EQ(WavePack::active(), "");
        EXPECT_EQ(firstLevel(), "base");
        EXPECT_FALSE(TestSupport::fileExists(kept("gamma.pac")));
        EXPECT_FALSE(TestSupport::fileExists(kept("gamma.pac.stamp")));
    }
}

// A local file has to open as a pack and contain a level file before it is laid over. The first
// two fail to open and the third has no levels, and all three end with the same message and the
// campaign's hall of fame.
TEST_F(WavePacks, ALocalFileWithoutLevelFilesIsNoWavePack) {
    ASSERT_TRUE(TestSupport::writeText(local("page.pac"), errorPage()));
    ASSERT_TRUE(TestSupport::writeText(local("noise.pac"), noise(4096)));
    ASSERT_TRUE(GraphicsFixture::writeTarPack(
        local("art.pac"),
        {{"wavepack.txt", bytesOf("name=Art\n")}, {"fighter1.tga", bytesOf("new ship")}}));
    // The site lists nothing, so an id turned down in the folder cannot be filled from an online
    // set.
    offer("");
    for (const char* id : {"page", "noise", "art"}) {
        SCOPED_TRACE(id);
        newRun();
        mPac.open(basePath());
        LogCapture log;
        EXPECT_FALSE(WavePack::layOver(mPac, mInstall.path(), id));
        EXPECT_TRUE(logged(log, std::string("wave pack ") + id +
                                    ": not found, the edition's own waves are played"));
        EXPECT_EQ(WavePack::active(), "");
        EXPECT_EQ(WavePack::hiscoreFile(), "korvanth_132.his");
        EXPECT_EQ(textOf(mPac.read("fighter1.tga")), "ship");
    }
    // Nor does the list offer the page or the noise: they open as no pack.
    Screen::use(0);
    WavePack::choose(mPac, mInstall.path(), Edition::kHd, true);
    // The art pack opens, so it is listed, although laying it over was refused above: the list
    // does not ask for level files.
    EXPECT_EQ(idsOf(Screen::packs), std::vector<std::string>{"art"});
}

// The stamps agree, so by the stamp alone the copy would count as up to date. A copy is also tried
// for opening, and a damaged one is fetched again.
TEST_F(WavePacks, AKeptCopyThatNoLongerOpensIsFetchedAgain) {
    serve("gamma.pac", wavePack("Gamma", "Y", "gamma"));
    offer("gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\n");
    SDL_CreateDirectory(mDataDir.file("wavepacks").c_str());
    TestSupport::writeText(kept("gamma.pac"), "damaged");
    TestSupport::writeText(kept("gamma.pac.stamp"), "v1");
    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "gamma"));
    EXPECT_EQ(downloads("gamma.pac"), 1);
    EXPECT_EQ(firstLevel(), "gamma");
}

TEST_F(WavePacks, SiteDownWithAndWithoutTheListKept) {
    EnvGuard down("KORVANTH_SITE_URL", closedSite().c_str());
    {
        LogCapture log;
        EXPECT_TRUE(WavePack::onlineSets().empty());
        EXPECT_TRUE(WavePack::onlineSets().empty());
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                             "wave sets: the site could not be reached, none offered"),
                  1);  // asked once per run
    }
    // The empty result is remembered for the run. Without a new one, the list written below would
    // not be looked at.
    newRun();
    SDL_CreateDirectory(mDataDir.file("wavepacks").c_str());
    TestSupport::writeText(kept("online.txt"), "gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\n");
    LogCapture log;
    EXPECT_EQ(idsOf(WavePack::onlineSets()), std::vector<std::string>{"gamma"});
    EXPECT_TRUE(
        logged(log, "wave sets: the site could not be reached, the list fetched last is used"));
    // The list is kept as it was.
    EXPECT_EQ(readText(kept("online.txt")), "gamma\tGamma\tY\tv1\t-\t/wavesets/gamma.pac\n");
}

// An answer with an error status is treated like no answer: its body is neither parsed nor saved,
// so the list kept from before is used and stays on disk.
TEST_F(WavePacks, AStatusOtherThan200UsesTheListKept) {
    SDL_CreateDirectory(mDataDir.file("wavepacks").c_str());
    TestSupport::writeText(kept("online.txt"), "old\tOld\tY\tv1\t-\t/wavesets/old.pac\n");
    offer("new\tNew\tY\tv1\t-\t/wavesets/new.pac\n");
    ASSERT_TRUE(sSite->script("/api/wavesets.php", "", R"([{"status":500,"body":"oops"}])"));
    EXPECT_EQ(idsOf(WavePack::onlineSets()), std::vector<std::string>{"old"});
    EXPECT_EQ(readText(kept("online.txt")), "old\tOld\tY\tv1\t-\t/wavesets/old.pac\n");
}

TEST_F(WavePacks, AListOverTheClientsBoundIsCutAndKeptAsRead) {
    // 2,000 lines of 42 bytes: 84,000 bytes, more than the client reads.
    std::string list;
    for (int i = 0; i < 2000; ++i) {
        // The line is 42 bytes and its terminator one more, so it fits. The four-digit numbers
        // keep the lines equally long, which the divisions by 42 below depend on.
        char line[64];
        std::snprintf(line, sizeof line, "set-%04d\tSet %04d\tAuthor\tv1\t-\t/w/%04d.pac\n", i, i,
                      i);
        list += line;
    }
    ASSERT_EQ(list.size(), 84000u);
    offer(list);
    const size_t sets = WavePack::onlineSets().size();
    const uint64_t size = TestSupport::fileSize(kept("online.txt"));
    // Reading may run past 65,536 bytes by less than 1,024, so the test accepts a range and takes
    // the real length from the file for the checks that follow.
    EXPECT_GE(size, 65536u);
    EXPECT_LE(size, 65536u + 1023u);
    EXPECT_EQ(readText(kept("online.txt")), list.substr(0, size));
    // The lines read whole, and the one at the cut when six fields made it.
    EXPECT_GE(sets, size / 42);
    EXPECT_LE(sets, size / 42 + 1);
    // The list kept that way still serves when the site is down.
    newRun();
    EnvGuard down("KORVANTH_SITE_URL", closedSite().c_str());
    // The same number must come back, because the kept file is the cut text itself, and reading it
    // again meets the same last line.
    EXPECT_EQ(WavePack::onlineSets().size(), sets);
}

// A saved game carries the id of its pack in a file of its own next to it. noteSave writes or
// removes that file; useForSave reads it, switches the pack if needed, reloads the levels and
// deletes it. The steps below build on each other, so their order matters.
TEST_F(WavePacks, TheNoteBesideASavedGame) {
    char name[] = "korvanth",
         test[] = "--test";  // the level buffer fills without its loading screen
    char* args[] = {name, test};
    DebugSwitches::readArguments(2, args);
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("beta.pac"), wavePack("Beta", "N", "beta")));
    offer("");
    const std::string save = mDataDir.file("profile000.sav");
    const std::string note = save + ".wave";

    ASSERT_TRUE(WavePack::layOver(mPac, mInstall.path(), "beta"));
    WavePack::noteSave(save);
    EXPECT_EQ(readText(note), "beta");

    // Resumed in a run without the pack: it is laid over and the levels reload.
    WavePack::leave(mPac, mInstall.path());
    EXPECT_EQ(firstLevel(), "base");
    {
        LogCapture log;
        WavePack::useForSave(mPac, mInstall.path(), save);
        EXPECT_EQ(WavePack::active(), "beta");
        // The level buffer holds levels already loaded, so laying the pack over mPac is not
        // enough. This shows that the buffer was filled again from the new layer.
        EXPECT_EQ(textOf(LevelBuffer::slots[0].image), "beta");
        EXPECT_EQ(WavePack::hiscoreFile(), "wavepack_beta.his");
        EXPECT_TRUE(logged(log, "saved game: played with beta"));
        EXPECT_FALSE(TestSupport::fileExists(note));
    }
    // A note for the pack in force reloads nothing, and still goes.
    WavePack::noteSave(save);
    {
        LogCapture log;
        WavePack::useForSave(mPac, mInstall.path(), save);
        // Matches the beginning shared by the messages on a switch, so neither a change to a pack
        // nor one to the own waves may have been logged.
        EXPECT_FALSE(loggedPart(log, "saved game:"));
        EXPECT_FALSE(TestSupport::fileExists(note));
    }
    // No note while a pack is in force: the edition's own waves come back.
    {
        LogCapture log;
        // The note was used up by the call before. A missing note says that the game was saved on
        // the own waves, so beta, still in force, has to go.
        WavePack::useForSave(mPac, mInstall.path(), save);
        EXPECT_EQ(WavePack::active(), "");
        EXPECT_EQ(firstLevel(), "base");
        EXPECT_EQ(textOf(LevelBuffer::slots[0].image), "base");
        EXPECT_TRUE(logged(log, "saved game: played with the edition's own waves"));
    }
    // The pack vanished: the edition's own waves.
    TestSupport::writeText(note, "beta");
    // The pack is taken off before its file is deleted, so what follows starts from the base pack
    // and a note whose pack no longer exists.
    WavePack::leave(mPac, mInstall.path());
    SDL_RemovePath(local("beta.pac").c_str());
    {
        LogCapture log;
        WavePack::useForSave(mPac, mInstall.path(), save);
        EXPECT_EQ(WavePack::active(), "");
        EXPECT_EQ(textOf(LevelBuffer::slots[0].image), "base");
        EXPECT_TRUE(logged(log, "wave pack beta: not found, the edition's own waves are played"));
        EXPECT_TRUE(logged(log, "saved game: played with the edition's own waves"));
        EXPECT_FALSE(TestSupport::fileExists(note));
    }
    // A save with no pack in force leaves no note behind.
    TestSupport::writeText(note, "beta");
    // A note left from an earlier save under the same name would bring beta back for a game played
    // without it. Saving with no pack in force therefore deletes the note.
    WavePack::noteSave(save);
    EXPECT_FALSE(TestSupport::fileExists(note));
    EXPECT_EQ(WavePack::hiscoreFile(), "korvanth_132.his");
}

// Local packs whose file names are no online id: chosen on the screen,
// offered again at the next start, noted with a saved game and laid over
// again when it is resumed in a run that began without them.
TEST_F(WavePacks, ALocalPackOfAnyNameIsRememberedAcrossARestartAndAResumedSave) {
    char name[] = "korvanth",
         test[] = "--test";  // the level buffer fills without its loading screen
    char* args[] = {name, test};
    DebugSwitches::readArguments(2, args);
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("Nebula Run.pac"),
                                              wavePack("Nebula Run", "Kaia", "nebula")));
    ASSERT_TRUE(GraphicsFixture::writeTarPack(local("iron.tide.pac"),
                                              wavePack("Iron Tide", "Sune", "iron")));
    offer("");
    const std::string save = mDataDir.file("profile000.sav");
    struct Row {
        const char* id;
        int row;  // on the screen: Iron Tide, then Nebula Run
        const char* level;
    };
    // The list is sorted by the name in the description, so Iron Tide is row 1 and Nebula Run row
    // 2, whatever order the files were written in.
    const Row rows[] = {{"Nebula Run", 2, "nebula"}, {"iron.tide", 1, "iron"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // Picked on the screen.
        newRun();
        mPac.open(basePath());
        Screen::use(r.row);
        WavePack::choose(mPac, mInstall.path(), Edition::kHd, true);
        // A failure here ends the test, because the remembered choice and the note below both
        // depend on this pack being in force.
        ASSERT_EQ(WavePack::active(), r.id);
        EXPECT_EQ(readText(cfgPath()), std::string(r.id) + "\n");

        // The next start opens the screen on it; confirmed, it is laid over.
        newRun();
        mPac.open(basePath());
        Screen::use(r.row);
        WavePack::choose(mPac, mInstall.path(), Edition::kHd, true);
        EXPECT_EQ(Screen::initialRow, r.row);
        ASSERT_EQ(WavePack::active(), r.id);
        EXPECT_EQ(firstLevel(), r.level);

        // Saved, then resumed in a run on the edition's own waves.
        WavePack::noteSave(save);
        EXPECT_EQ(readText(save + ".wave"), r.id);
        // The state and the opened pack both start afresh, which leaves the note as what brings
        // the pack back. wavepack.cfg names it too, but no choice is made in this run.
        newRun();
        mPac.open(basePath());
        WavePack::useForSave(mPac, mInstall.path(), save);
        EXPECT_EQ(WavePack::active(), r.id);
        EXPECT_EQ(textOf(LevelBuffer::slots[0].image), r.level);
        EXPECT_EQ(WavePack::hiscoreFile(), "wavepack_" + std::string(r.id) + ".his");
    }
}

// The ids are tried by all three ways in: the request in the environment, the note beside a saved
// game and a direct call. Real packs are placed where the paths would lead, so an id used
// unchecked would succeed and show in the level, instead of failing for want of a file.
TEST_F(WavePacks, NoIdLeadsOutOfItsFolder) {
    char name[] = "korvanth", test[] = "--test";
    char* args[] = {name, test};
    DebugSwitches::readArguments(2, args);
    // Packs a path could reach from the folders of wave packs.
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(mInstall.file("data/x.pac"), wavePack("X", "x", "outside")));
    SDL_CreateDirectory(local("a").c_str());
    ASSERT_TRUE(
        GraphicsFixture::writeTarPack(local("a/b.pac"), wavePack("B", "b", "inside a folder")));
    offer("");
    const std::string save = mDataDir.file("profile000.sav");
    // A local id that is no file here asks the site, which lists none.
    const std::string ids[] = {"../x", "a/b", std::string(41, 'x'), "", "..\\x", "x\nx"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        // Of these ids just the 41 letters pass as a local name. They are too long for an online
        // id, but the lookup still goes as far as asking for the list.
        const bool local = WavePack::validLocalId(id);
        newRun();
        sSite->reset();
        mPac.open(basePath());
        {
            // The guard ends with the block, so when the save is resumed the note alone names the
            // pack.
            EnvGuard wanted("KORVANTH_WAVEPACK", id.c_str());
            WavePack::choose(mPac, mInstall.path(), Edition::kHd, false);
        }
        TestSupport::writeText(save + ".wave", id);
        WavePack::useForSave(mPac, mInstall.path(), save);
        EXPECT_EQ(WavePack::active(), "");
        EXPECT_EQ(firstLevel(), "base");
        EXPECT_EQ(WavePack::hiscoreFile(), "korvanth_132.his");
        // The id is handed over twice in this run, by the request and by the note, yet the list is
        // asked for once at most.
        EXPECT_EQ(listRequests(), local ? 1 : 0);
    }
    // Not even laid over directly.
    EXPECT_FALSE(WavePack::layOver(mPac, mInstall.path(), "../x"));
    EXPECT_FALSE(WavePack::layOver(mPac, mInstall.path(), "a/b"));
    EXPECT_EQ(firstLevel(), "base");
}

// The file name is built from the active id, so scores made on different packs do not mix. No
// active pack gives the campaign's own file.
TEST(WavePackNames, HallOfFameFiles) {
    struct Row {
        const char* active;
        const char* file;
    };
    const Row rows[] = {{"", "korvanth_132.his"}, {"space-race", "wavepack_space-race.his"}};
    for (const Row& r : rows) {
        WavePack::setActive(r.active);
        EXPECT_EQ(WavePack::hiscoreFile(), r.file);
    }
}

}  // namespace
