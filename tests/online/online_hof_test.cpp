// The online hall of fame against the local stand-in site, which checks each
// signature with the key the build wrote: the request body and headers, the
// answers and their retries, which entries are collected, the background
// worker and its status line, the tags, and the web page.
#include "online/online_hof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sha256.h"
#include "online/text_tools.h"
#include "records/hiscore.h"
#include "platform/system_random.h"
#include "resources/text.h"
#include "support/log_capture.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using TestSupport::EnvGuard;
using TestSupport::StandInSite;

// The same path builds the address in KORVANTH_HOF_URL and selects the site's scripts and counts,
// so all three speak of the same requests.
constexpr const char* kPath = "/api/hof.php";

// The values the seams give.
int64_t gNow = 0;
uint32_t gTicks = 0;
std::string gWave;
bool gFixedNonce = false;
// Atomic because the test thread clears it while the worker spins on it in randomBytes. A test
// that sets it has to clear it before waitForWorker, or the worker stays stuck until the wait runs
// out.
std::atomic<bool> gHoldRandom{false};
std::vector<std::string> gOpened;

int64_t now() { return gNow; }
uint32_t ticks() { return gTicks; }
std::string wave() { return gWave; }
void opened(const char* url) { gOpened.emplace_back(url); }
bool randomBytes(void* out, size_t size) {
    while (gHoldRandom) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!gFixedNonce) return SystemRandom::fill(out, size);
    // Draws 0, 1, 2, ... give the nonce "ABCD...".
    uint32_t* draws = static_cast<uint32_t*>(out);
    // Writes whole 32-bit words, one draw to a word. The golden nonce, A to X, comes from draws 0
    // to 23.
    for (size_t i = 0; i < size / 4; ++i) draws[i] = uint32_t(i);
    return true;
}

// Strips the tail only. The key file may end in a newline, which must not count as a hex digit.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string keyHex() {
    const std::vector<uint8_t> bytes = TestSupport::readFile(KORVANTH_HOF_KEY_FILE);
    return trimmed(std::string(bytes.begin(), bytes.end()));
}

// The signatures are keyed with the raw bytes, not with the hex text, so two digits make one byte:
// "7f" becomes 0x7F. A lone last digit is dropped.
std::string keyBytes() {
    const std::string hex = keyHex();
    std::string key;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        key += char(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16));
    return key;
}

// The values of one field of every logged request, in order.
std::vector<std::string> logged(const std::string& log, const char* key) {
    std::vector<std::string> out;
    const std::string k = std::string("\"") + key + "\": ";
    // The search resumes one character past the start of the last match, so each occurrence gives
    // one element. Index n stands for the nth request only as long as every logged request carries
    // the field.
    for (size_t at = log.find(k); at != std::string::npos; at = log.find(k, at + 1))
        out.push_back(TextTools::jsonValue(log, key, at, at + 1));
    return out;
}

// UTC rather than local time, because put() dates entries from it. 1767225600 is the first second
// of January 2026 here; in a time zone west of Greenwich it would still be December, and the entry
// would count as last month's.
std::tm utc(int64_t seconds) {
    const std::time_t t = std::time_t(seconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

class OnlineHofTest : public ::testing::Test {
protected:
    void SetUp() override {
        gNow = std::time(nullptr);
        gTicks = 1000;
        gWave.clear();
        gFixedNonce = false;
        gOpened.clear();
        OnlineHof::reset();
        // The seams go in after reset(), here and wherever a test resets and then carries on.
        installSeams();
        Hiscore::makeEmpty();
        startSite({});
    }
    void TearDown() override {
        // Released before anything else, so that a worker still spinning in randomBytes after a
        // test that stopped early can run to its end.
        gHoldRandom = false;
        OnlineHof::reset();
        Hiscore::makeEmpty();
        Hiscore::frozen = false;
        mUrl.reset();
        mSite.reset();
    }

    static void installSeams() {
        OnlineHof::Seams s;
        s.unixTime = now;
        s.randomFill = randomBytes;
        s.ticks = ticks;
        s.openUrl = opened;
        s.waveId = wave;
        OnlineHof::setSeams(s);
    }

    // Replaces the running site, and with it the memory of the entries it took. The old address is
    // withdrawn before its site stops, and the new one is set once the new site is up and its
    // address is known.
    void startSite(std::vector<std::string> args) {
        mUrl.reset();
        mSite.reset();
        // The build's key file goes in front of the caller's arguments, so a second --hof-key-file
        // among them comes later and takes its place. The test with a foreign key relies on this.
        args.insert(args.begin(), {"--hof-key-file", KORVANTH_HOF_KEY_FILE});
        mSite = std::make_unique<StandInSite>(args);
        ASSERT_TRUE(mSite->started());
        mUrl.emplace("KORVANTH_HOF_URL", mSite->url(kPath).c_str());
    }

    // A fresh start for one row of a table: no entries, no sends, the site
    // without scripts or log (the entries it took stay taken).
    void freshRow() {
        // The values behind the seams, such as gNow and gWave, stay as the test left them. As the
        // site still knows the entries it took, loops that expect a 201 raise the score from row
        // to row.
        OnlineHof::reset();
        installSeams();
        Hiscore::makeEmpty();
        ASSERT_TRUE(mSite->reset());
    }

    // An entry of the current month, tagged as a new entry of player one
    // with the statistics given.
    static Hiscore::Entry& put(int table, int row, const char* name, int64_t score,
                               HofStats::Stats stats = {120, 130, 5000}, int monthsBack = 0) {
        // The result refers to the row in the hall of fame itself, so a test can change the entry
        // after it was tagged. Whatever stood in the row before is overwritten.
        Hiscore::Entry& e = Hiscore::entry(table, row);
        std::memset(&e, 0, sizeof e);
        // A name that fills the field gets no terminating NUL, and a longer one is cut.
        std::memcpy(e.name, name, std::min(std::strlen(name), sizeof e.name));
        e.score = score;
        e.rank = 3;
        e.level = 7;
        // Counted in units of 100 ns. The body carries whole seconds, cut and not rounded: this
        // value is sent as 754.
        e.duration = 7549999999;  // 754.9999999 s
        e.shotsFired = 900;
        e.shotsHit = 450;
        std::tm t = utc(gNow);
        int year = t.tm_year + 1900, month = t.tm_mon + 1 - monthsBack;
        // One correction is enough for up to twelve months back. In January, one month back gives
        // 0, which becomes December of the year before; in March, twelve back gives -9, which
        // becomes March of the year before.
        if (month < 1) month += 12, year -= 1;
        // The weekday sits third, between the month and the day, and the last value is
        // milliseconds.
        const int parts[8] = {year,      month,    t.tm_wday, t.tm_mday,
                              t.tm_hour, t.tm_min, t.tm_sec,  250};
        for (int k = 0; k < 8; ++k) e.recordedAt[k] = uint16_t(parts[k]);
        // The statistics have to be in place before recordEntry, which keeps them with the entry.
        // The tag is made from the fields as they are now, so a later change to a tagged field
        // needs signEntry again.
        HofStats::playerStats[0] = stats;
        OnlineHof::recordEntry(table, 0, e);
        return e;
    }

    static void waitForWorker() {
        // A steady clock with a limit, so a worker that hangs fails the test after 30 seconds
        // instead of blocking the run, whatever happens to the system time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (OnlineHof::sending() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(OnlineHof::sending());
    }

    // Counts attempts, not entries: a retry adds one, and so does a request whose connection the
    // site was told to drop.
    int requests() { return mSite->count(kPath); }
    std::vector<std::string> bodies() { return logged(mSite->log(), "body"); }

    // The address is declared after the site and is therefore destroyed before it.
    std::unique_ptr<StandInSite> mSite;
    std::optional<EnvGuard> mUrl;
};

// ---- The request ----

TEST_F(OnlineHofTest, GoldenBodyCarriesAValidSignature) {
    gNow = 1767225600;  // 2026-01-01 00:00:00 UTC; the stand-in's clock is set to it
    startSite({"--clock-offset", std::to_string(gNow - int64_t(std::time(nullptr)))});
    gFixedNonce = true;
    gWave = "space-race";
    put(Hiscore::Normal, 0, "ANNA", 12345678);
    TestSupport::LogCapture capture;
    EXPECT_TRUE(OnlineHof::submitAll());

    const std::string log = mSite->log();
    ASSERT_EQ(logged(log, "body").size(), 1u) << log;
    // Field order and the lack of spaces matter, since the signature covers exactly these bytes.
    // The statistics follow the nonce, and the wave id comes last.
    EXPECT_EQ(
        logged(log, "body")[0],
        "{\"v\":1,\"table\":1,\"name\":\"ANNA\",\"score\":12345678,\"level\":7,\"rank\":3,"
        "\"duration\":754,"
        "\"shots_fired\":900,\"shots_hit\":450,\"platform\":\"windows\",\"version\":\"1.35\","
        "\"ts\":1767225600,\"nonce\":\"ABCDEFGHIJKLMNOPQRSTUVWX\",\"kills\":120,\"awards\":130,"
        "\"largest\":5000,\"wave\":\"space-race\"}");
    EXPECT_EQ(logged(log, "method")[0], "POST");
    EXPECT_EQ(logged(log, "content-type")[0], "application/json");
    EXPECT_EQ(logged(log, "x-korvanth-key")[0], "1");
    const std::string signature = logged(log, "x-korvanth-signature")[0];
    EXPECT_EQ(signature, Sha256::hmacHex(keyBytes(), logged(log, "body")[0]));
    EXPECT_EQ(logged(log, "note")[0], "signature ok");
    EXPECT_EQ(logged(log, "status")[0], "201");
    EXPECT_EQ(OnlineHof::lastStatus(), 201);

    // Neither the key nor the signature reaches the log.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0],
              "online hall of fame, table 1, ANNA: 201 {\"ok\":true,\"count\":1}");
    for (const std::string& line : capture.lines) {
        // The first 16 hex digits are enough to find the key even if a line held only the
        // beginning of it.
        EXPECT_EQ(line.find(keyHex().substr(0, 16)), std::string::npos);
        EXPECT_EQ(line.find(signature.substr(0, 16)), std::string::npos);
    }
}

TEST_F(OnlineHofTest, FieldsOutOfRangeAreSentAsZeroAndUnknownStatisticsAreLeftOut) {
    Hiscore::Entry& e = put(Hiscore::Hard, 0, "BO", 200000);
    e.level = -4;
    e.rank = 33;
    e.duration = -1;
    e.shotsFired = -2;
    e.shotsHit = -3;
    // The changed fields are part of the tag, so without signing again the entry would be passed
    // over as edited. This call also replaces the statistics put() stored with 1, 2 and 3.
    OnlineHof::signEntry(Hiscore::Hard, e, {1, 2, 3});
    // The statistics are kept under (table, tag): a copy with another tag has none.
    Hiscore::Entry& other = put(Hiscore::Ace, 0, "CY", 300000);
    // put() has just tagged this entry for player one. Recording it for player 2 sets the tag to
    // 0, which keeps it from being collected, so a single body is expected below.
    OnlineHof::recordEntry(Hiscore::Ace, 2, other);  // a player without statistics: no tag
    ASSERT_EQ(other.tag, 0u);
    OnlineHof::submitAll();
    const std::vector<std::string> sent = bodies();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& body = sent[0];
    EXPECT_NE(body.find("\"level\":0,\"rank\":0,\"duration\":0,\"shots_fired\":0,\"shots_hit\":0,"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(",\"kills\":1,\"awards\":2,\"largest\":3}"), std::string::npos) << body;

    // An entry tagged in an earlier run has no statistics here.
    freshRow();
    // A reference into the hall of fame, which OnlineHof::reset() leaves alone. The tag depends on
    // the key and the fields and not on the run, so the entry still passes and goes out without
    // statistics.
    Hiscore::Entry& old = put(Hiscore::Hard, 0, "DA", 200001);
    const uint32_t tag = old.tag;
    OnlineHof::reset();  // the statistics map goes, as at a new start
    installSeams();
    EXPECT_EQ(old.tag, tag);
    OnlineHof::submitAll();
    ASSERT_EQ(bodies().size(), 1u);
    EXPECT_EQ(bodies()[0].find("kills"), std::string::npos) << bodies()[0];
    EXPECT_EQ(bodies()[0].back(), '}');
}

TEST_F(OnlineHofTest, NamesAreCleanedAndQuoted) {
    struct Case {
        std::string name;  // the 30 bytes of the entry, NUL-padded
        std::string sent;  // the JSON text of the name; empty: nothing sent
    };
    // Blanks are trimmed at both ends, quotes and backslashes are escaped while the slash is not,
    // and bytes outside printable ASCII become question marks. The name ends at its first NUL, so
    // CD is dropped. The explicit length 5 is what keeps that NUL in the string.
    const Case cases[] = {
        {"  ANNA  ", "\"ANNA\""},
        {"SAY \"HI\" \\O/", "\"SAY \\\"HI\\\" \\\\O/\""},
        {"\x01"
         "X\xE9Y\x7F",
         "\"?X?Y?\""},
        {std::string(30, 'W'), "\"" + std::string(30, 'W') + "\""},  // no terminator at 30
        {std::string("AB\0CD", 5), "\"AB\""},
        {"      ", ""},
        {std::string(30, ' '), ""},
    };
    int64_t score = 300000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRow();
        Hiscore::Entry& e = put(Hiscore::Hard, 0, "", ++score);
        // The name is written after put() tagged the entry. That needs no new signature, because
        // the tag does not cover the name.
        std::memset(e.name, 0, sizeof e.name);
        std::memcpy(e.name, c.name.data(), std::min(c.name.size(), sizeof e.name));
        OnlineHof::submitAll();
        const std::vector<std::string> sent = bodies();
        if (c.sent.empty()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(OnlineHof::lastStatus(), 0);
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_NE(sent[0].find("\"name\":" + c.sent + ",\"score\":"), std::string::npos) << sent[0];
        EXPECT_EQ(logged(mSite->log(), "note")[0], "signature ok");
    }
}

TEST_F(OnlineHofTest, ABodyThatWouldBeCutIsNotSent) {
    put(Hiscore::Hard, 0, "ANNA", 200000);
    ASSERT_TRUE(OnlineHof::submitAll());
    ASSERT_EQ(OnlineHof::lastStatus(), 201);
    // With a wave id the body grows by ,"wave":"<id>"; each new wave pack
    // makes the same entry due again.
    const size_t plain = bodies()[0].size();
    // The longest body that goes out has 1023 bytes. The empty wave field itself takes 10, so a
    // plain body of 300 bytes would leave 713 for the id.
    const size_t fits = 1023 - plain - std::strlen(",\"wave\":\"\"");
    gWave = std::string(fits + 1, 'w');
    TestSupport::LogCapture capture;
    EXPECT_FALSE(OnlineHof::submitAll());
    EXPECT_EQ(requests(), 1);
    // Still the answer to the first submission: an entry that is not sent leaves the last status
    // as it was.
    EXPECT_EQ(OnlineHof::lastStatus(), 201);
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0],
              "online hall of fame, table 2, ANNA: the entry is too long to send");

    gWave = std::string(fits, 'v');
    EXPECT_FALSE(OnlineHof::submitAll());  // the stand-in has it already: 200
    ASSERT_EQ(requests(), 2);
    EXPECT_EQ(bodies()[1].size(), 1023u);
    EXPECT_EQ(logged(mSite->log(), "note")[1], "signature ok");
}

// ---- The answers ----

TEST_F(OnlineHofTest, AnswersRetriesAndResults) {
    struct Case {
        const char* name;
        const char* replies;  // scripted, before the stand-in's own answer
        bool accepted;
        int lastStatus;
        int requests;
        bool clockWrong;
        int background;  // the status the background line takes
    };
    // A 200 to the first attempt is a repeat and does not count as accepted. After a failed
    // attempt it does, as that one may have reached the site. No answer, 500 and 503 lead to one
    // more attempt; 401 and 404 do not. The clock is blamed only when the error is exactly
    // "stale", not when it merely starts with that word.
    const Case cases[] = {
        {"taken", "[]", true, 201, 1, false, OnlineHof::Accepted},
        {"503 then 200", R"([{"status":503,"body":"busy"},{"status":200,"body":"{}"}])", true, 200,
         2, false, OnlineHof::Accepted},
        {"200 first", R"([{"status":200,"body":"{}"}])", false, 200, 1, false, OnlineHof::Refused},
        {"stale", R"([{"status":401,"body":"{\"error\":\"stale\"}"}])", false, 401, 1, true,
         OnlineHof::Refused},
        {"401 without the word", R"([{"status":401,"body":"{\"error\":\"stale signature\"}"}])",
         false, 401, 1, false, OnlineHof::Refused},
        {"dropped twice", R"([{"status":0},{"status":0}])", false, 0, 2, false,
         OnlineHof::Unreachable},
        {"dropped then taken", R"([{"status":0}])", true, 201, 2, false, OnlineHof::Accepted},
        {"500 twice", R"([{"status":500,"body":"x"},{"status":500,"body":"x"}])", false, 500, 2,
         false, OnlineHof::Refused},
        {"404 is not retried", R"([{"status":404,"body":"x"}])", false, 404, 1, false,
         OnlineHof::Refused},
    };
    int64_t score = 500000;
    for (const Case& c : cases) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (background ? " in the background" : " from the menu"));
            freshRow();
            put(Hiscore::Ace, 0, "ANNA", ++score);
            ASSERT_TRUE(mSite->script(kPath, "", c.replies));
            if (background) {
                // Set before the worker starts. Otherwise it could be done before the status is
                // read, and Sending would be missed.
                gHoldRandom = true;  // the worker waits at its nonce, so Sending is seen
                OnlineHof::submitInBackground();
                EXPECT_EQ(OnlineHof::status(), OnlineHof::Sending);
                gHoldRandom = false;
                waitForWorker();
                EXPECT_EQ(OnlineHof::status(), c.background);
            } else {
                EXPECT_EQ(OnlineHof::submitAll(), c.accepted);
                EXPECT_EQ(OnlineHof::status(), OnlineHof::None);  // the menu leaves the line alone
            }
            EXPECT_EQ(OnlineHof::lastStatus(), c.lastStatus);
            EXPECT_EQ(requests(), c.requests);
            EXPECT_EQ(OnlineHof::clockWrong(), c.clockWrong);
            // Every attempt is signed anew: a new nonce each time.
            const std::vector<std::string> sent = bodies();
            if (sent.size() == 2) {
                // gNow stands still during the test, so only the nonce can make the two bodies
                // differ.
                EXPECT_NE(sent[0], sent[1]);
            }
        }
    }
}

TEST_F(OnlineHofTest, TheMenuSubmissionClearsTheWrongClockFirst) {
    put(Hiscore::Ace, 0, "ANNA", 400000);
    ASSERT_TRUE(mSite->script(kPath, "", R"([{"status":401,"body":"{\"error\":\"stale\"}"}])"));
    OnlineHof::submitAll();
    ASSERT_TRUE(OnlineHof::clockWrong());
    OnlineHof::submitAll();  // nothing new to send, but the mark goes
    EXPECT_FALSE(OnlineHof::clockWrong());
}

TEST_F(OnlineHofTest, TheStandInJudgesClockSignatureAndRepeats) {
    // Its clock a day ahead: the device's time stamp is stale.
    startSite({"--clock-offset", "86400"});
    put(Hiscore::Ace, 0, "ANNA", 400000);
    EXPECT_FALSE(OnlineHof::submitAll());
    EXPECT_TRUE(OnlineHof::clockWrong());
    EXPECT_EQ(OnlineHof::lastStatus(), 401);

    // A site that holds another key refuses the signature.
    TestSupport::TempDir dir;
    // 128 hex digits, that is 64 bytes. The clock of this site is right again, so the refusal
    // comes from the signature alone.
    ASSERT_TRUE(TestSupport::writeText(dir.file("key.txt"), std::string(128, '7') + "\n"));
    startSite({"--hof-key-file", dir.file("key.txt")});
    // Needed because the entry has already been tried in this run. Without a reset the same one
    // would not be collected again, and no request would reach the new site.
    freshRow();
    put(Hiscore::Ace, 0, "ANNA", 400000);
    EXPECT_FALSE(OnlineHof::submitAll());
    EXPECT_EQ(logged(mSite->log(), "note")[0], "signature bad");

    // The same (table, name, score) a second time is a repeat: 200, refused.
    startSite({});
    // The new site has taken nothing yet, so the first round gets 201. freshRow makes the client
    // forget the entry but not the site, which gives the second round its 200.
    for (int round = 0; round < 2; ++round) {
        freshRow();
        put(Hiscore::Ace, 0, "ANNA", 400000);
        EXPECT_EQ(OnlineHof::submitAll(), round == 0);
        EXPECT_EQ(OnlineHof::lastStatus(), round == 0 ? 201 : 200);
    }
}

TEST_F(OnlineHofTest, TheLogLineShowsACutPrintableBody) {
    std::string controls;
    for (int i = 0; i < 64 * 1024; ++i) {
        char code[8];
        // The codes run from 1 to 31 and start over, so NUL does not occur. They are written as
        // JSON escapes because a JSON string may not hold raw control characters. Six characters
        // and the terminator fit in code.
        std::snprintf(code, sizeof code, "\\u%04x", 1 + i % 31);
        controls += code;
    }
    put(Hiscore::Ace, 0, "ANNA", 400000);
    ASSERT_TRUE(mSite->script(kPath, "", "[{\"status\":201,\"body\":\"" + controls + "\"}]"));
    TestSupport::LogCapture capture;
    EXPECT_TRUE(OnlineHof::submitAll());
    ASSERT_EQ(capture.lines.size(), 1u);
    // 65536 control characters come back. The log keeps 200 and shows each as a question mark,
    // while the entry still counts as accepted by its status.
    EXPECT_EQ(capture.lines[0], "online hall of fame, table 3, ANNA: 201 " + std::string(200, '?'));
}

TEST_F(OnlineHofTest, TheAddressIsTheVariableWheneverItIsSet) {
    put(Hiscore::Ace, 0, "ANNA", 400000);
    // Lies over the address the fixture set and ends with the test body, before TearDown removes
    // that one. An empty variable still counts as set, so no default address takes its place.
    EnvGuard empty("KORVANTH_HOF_URL", "");
    TestSupport::LogCapture capture;
    EXPECT_FALSE(OnlineHof::submitAll());
    EXPECT_EQ(OnlineHof::lastStatus(), 0);
    int attempts = 0;
    for (const std::string& line : capture.lines)
        if (line == "online hall of fame, table 3, ANNA: 0 ") ++attempts;
    // A missing answer is retried once, and both attempts leave a line with status 0 and an empty
    // body.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(requests(), 0);
}

// ---- Which entries go ----

TEST_F(OnlineHofTest, CollectionTakesThisMonthsBestTaggedEntryPerTable) {
    struct Case {
        const char* name;
        int table;
        int64_t score;
        int monthsBack;
        bool spoilTag;
        bool sent;
    };
    // The minimum itself is enough: 9999999 stays behind in the normal table and 10000000 goes.
    // Both month and year have to match, which the row a year back shows, as its month is the
    // current one.
    const Case cases[] = {
        {"easy below its minimum", Hiscore::Easy, 99999999, 0, false, false},
        {"easy at its minimum", Hiscore::Easy, 100000000, 0, false, true},
        {"normal below", Hiscore::Normal, 9999999, 0, false, false},
        {"normal at", Hiscore::Normal, 10000000, 0, false, true},
        {"hard at", Hiscore::Hard, 100000, 0, false, true},
        {"ace below", Hiscore::Ace, 99999, 0, false, false},
        {"storm at", Hiscore::MeteorStorm, 1000000, 0, false, true},
        {"storm below", Hiscore::MeteorStorm, 999999, 0, false, false},
        {"time trial at", Hiscore::TimeTrial, 10000000, 0, false, true},
        {"last month", Hiscore::Hard, 5000000, 1, false, false},
        {"a year ago this month", Hiscore::Hard, 5000000, 12, false, false},
        {"edited after its tag", Hiscore::Hard, 5000000, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRow();
        Hiscore::Entry& e = put(c.table, 0, "ANNA", c.score, {1, 1, 1}, c.monthsBack);
        // The hits are part of the tagged text, so the stored tag no longer matches the entry.
        if (c.spoilTag) e.shotsHit += 1;
        EXPECT_EQ(OnlineHof::submitAll(), c.sent);
        EXPECT_EQ(requests(), c.sent ? 1 : 0);
    }

    // Of a table's rows, the first that passes goes, and only that one.
    freshRow();
    // The highest score of the table, but from last month. It has to be skipped without holding
    // back the rows below it.
    Hiscore::Entry& best = put(Hiscore::Hard, 0, "LAST", 900000, {1, 1, 1}, 1);
    (void)best;
    put(Hiscore::Hard, 1, "SECOND", 800000);
    put(Hiscore::Hard, 2, "THIRD", 700000);
    // Row 5 with the rows above it empty: empty rows do not end the search. The two bodies then
    // arrive in table order, hard before ace.
    put(Hiscore::Ace, 5, "ACE", 100000);
    OnlineHof::submitAll();
    const std::vector<std::string> sent = bodies();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("\"name\":\"SECOND\""), std::string::npos);
    EXPECT_NE(sent[1].find("\"name\":\"ACE\""), std::string::npos);
}

TEST_F(OnlineHofTest, AnEntryGoesOncePerRunAndWavePack) {
    put(Hiscore::Hard, 0, "ANNA", 300000);
    // Both attempts are dropped, so the site never takes ANNA and nothing but the client's own
    // mark can keep her from going again.
    ASSERT_TRUE(mSite->script(kPath, "", R"([{"status":0},{"status":0}])"));
    EXPECT_FALSE(OnlineHof::submitAll());
    EXPECT_EQ(requests(), 2);
    // Failed or not, it is not collected again...
    EXPECT_FALSE(OnlineHof::submitAll());
    EXPECT_EQ(requests(), 2);
    // ...until a better one comes, which goes alone.
    put(Hiscore::Hard, 1, "BO", 200000);
    OnlineHof::submitAll();
    EXPECT_EQ(requests(), 2);
    // Takes ANNA's row. CY's 400000 beats the mark, while BO below it stays at home.
    put(Hiscore::Hard, 0, "CY", 400000);
    EXPECT_TRUE(OnlineHof::submitAll());
    EXPECT_EQ(requests(), 3);
    // Another wave pack starts the count anew, and its id goes with the entry;
    // back to the edition's own waves, anew again.
    gWave = "space-race";
    OnlineHof::submitAll();  // the stand-in has CY already and says so
    ASSERT_EQ(requests(), 4);
    // Only CY goes under the new pack, as the best of the table, and BO is not sent in her wake.
    EXPECT_NE(bodies().back().find("\"name\":\"CY\""), std::string::npos);
    EXPECT_NE(bodies().back().find(",\"wave\":\"space-race\"}"), std::string::npos);
    gWave.clear();
    OnlineHof::submitAll();
    EXPECT_EQ(requests(), 5);
    EXPECT_EQ(bodies().back().find("wave"), std::string::npos);
}

// ---- The background submission ----

TEST_F(OnlineHofTest, OneWorkerAtATime) {
    put(Hiscore::Hard, 0, "ANNA", 300000);
    gHoldRandom = true;  // the worker waits at its nonce
    OnlineHof::submitInBackground();
    ASSERT_TRUE(OnlineHof::sending());
    // Entered while the worker is held. The call below neither sends it nor queues it, so it takes
    // another call after the worker has ended.
    put(Hiscore::Ace, 0, "BO", 300000);
    OnlineHof::submitInBackground();  // still sending: nothing is collected
    gHoldRandom = false;
    waitForWorker();
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(OnlineHof::status(), OnlineHof::Accepted);
    OnlineHof::submitInBackground();
    waitForWorker();
    // ANNA keeps her mark from the first round, so the second worker has BO alone to send.
    EXPECT_EQ(requests(), 2);
    EXPECT_NE(bodies().back().find("\"name\":\"BO\""), std::string::npos);
}

TEST_F(OnlineHofTest, NothingToSendOrAFrozenHallOfFameLeavesTheStatusAlone) {
    OnlineHof::submitInBackground();
    EXPECT_FALSE(OnlineHof::sending());
    EXPECT_EQ(OnlineHof::status(), OnlineHof::None);

    put(Hiscore::Hard, 0, "ANNA", 300000);
    // The refused call must not mark the entry as sent; the same entry goes out below once the
    // hall of fame is released.
    Hiscore::frozen = true;  // a duel guest holds the host's hall of fame
    OnlineHof::submitInBackground();
    EXPECT_FALSE(OnlineHof::sending());
    EXPECT_EQ(OnlineHof::status(), OnlineHof::None);
    Hiscore::frozen = false;
    OnlineHof::submitInBackground();
    waitForWorker();
    EXPECT_EQ(requests(), 1);
}

TEST_F(OnlineHofTest, StatusLineAndItsTwentySeconds) {
    struct Drawn {
        std::string text;
        int x, y, colour;
        Text::Font font;
    };
    // Static so that the lambda can reach it without a capture, which lets it serve as a plain
    // function pointer.
    static std::vector<Drawn> drawn;
    Text::setDrawWatch([](Text::Font font, const char* text, int x, int y, int colour) {
        drawn.push_back({text, x, y, colour, font});
    });
    struct Case {
        int status;
        uint32_t elapsed;
        const char* text;  // null: nothing drawn
        int colour;
    };
    // Sending has no time limit, because it stands until a result replaces it. A result is shown
    // up to and including 20000 ticks and is gone at 20001.
    const Case cases[] = {
        {OnlineHof::None, 0, nullptr, 0},
        {OnlineHof::Sending, 0, "SENDING YOUR HISCORE TO THE ONLINE HALL OF FAME ...", 1},
        {OnlineHof::Sending, 90000, "SENDING YOUR HISCORE TO THE ONLINE HALL OF FAME ...", 1},
        {OnlineHof::Accepted, 0, "YOUR HISCORE IS IN THE ONLINE HALL OF FAME", 3},
        {OnlineHof::Accepted, 20000, "YOUR HISCORE IS IN THE ONLINE HALL OF FAME", 3},
        {OnlineHof::Accepted, 20001, nullptr, 0},
        {OnlineHof::Refused, 19999, "THE ONLINE HALL OF FAME TOOK NO NEW HISCORE", 1},
        {OnlineHof::Unreachable, 5000, "THE ONLINE HALL OF FAME COULD NOT BE REACHED", 1},
        {OnlineHof::Unreachable, 30000, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " after " + std::to_string(c.elapsed));
        // 4096 ticks before the wrap. With 20000 added the count reads 15904, yet the unsigned
        // difference is still 20000, so the age has to be taken by subtraction and not by
        // comparing with an end time.
        gTicks = 0xFFFFF000u;  // the tick count wraps in between
        OnlineHof::setStatus(c.status);
        gTicks += c.elapsed;
        drawn.clear();
        OnlineHof::drawStatus(464);
        if (!c.text) {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, c.text);
        EXPECT_EQ(drawn[0].x, Text::kCentre);
        EXPECT_EQ(drawn[0].y, 464);
        EXPECT_EQ(drawn[0].colour, c.colour);
        EXPECT_EQ(drawn[0].font, Text::Font::Small);
    }
    Text::setDrawWatch(nullptr);
    drawn.clear();
}

// ---- Tags, statistics and the page ----

TEST_F(OnlineHofTest, TagsComeFromTheEntryTextUnderTheTagKey) {
    Hiscore::Entry e{};
    std::memcpy(e.name, "ANNA", 4);
    e.score = 12345678;
    e.rank = 3;
    e.level = 7;
    const uint16_t when[8] = {2026, 12, 6,  5,
                              10,   20, 30, 456};  // a Saturday; the weekday is not used
    std::memcpy(e.recordedAt, when, sizeof when);
    e.duration = 7540000000;
    e.shotsFired = 900;
    e.shotsHit = 450;
    e.profileId = 42;
    // A leftover value that recordEntry has to replace and that must not enter the text.
    e.tag = 99;
    HofStats::playerStats[1] = {5, 6, 7};
    OnlineHof::recordEntry(Hiscore::Normal, 1, e);

    // The 1 after the word is the table. The duration stands in its raw 100 ns units here, not in
    // seconds as in the request body.
    const std::string text = "entry|1|12345678|3|7|2026-12-05 10:20:30.456|7540000000|900|450|42";
    // The suffix is added to the raw key bytes, so tags and request signatures are made with
    // different keys.
    const std::string tagKey = keyBytes() + KORVANTH_HOF_TAG_SUFFIX;
    const std::string mac = Sha256::hmacHex(tagKey, text);
    EXPECT_EQ(OnlineHof::sign(text), mac);
    // The tag is the first eight hex digits of the code read as one number: a code that starts
    // with 0000002a gives 42.
    EXPECT_EQ(e.tag, uint32_t(std::strtoul(mac.substr(0, 8).c_str(), nullptr, 16)));

    // The name and the weekday are not part of it; every other field is.
    const uint32_t tag = e.tag;
    Hiscore::Entry renamed = e;
    std::memcpy(renamed.name, "BORIS", 5);
    renamed.recordedAt[2] = 1;
    OnlineHof::signEntry(Hiscore::Normal, renamed, {});
    EXPECT_EQ(renamed.tag, tag);
    Hiscore::Entry other = e;
    other.profileId = 43;
    OnlineHof::signEntry(Hiscore::Normal, other, {});
    EXPECT_NE(other.tag, tag);
    // The assignment runs before the call, so other is a fresh copy of e with its own profile
    // again and differs in nothing but the table.
    OnlineHof::signEntry(Hiscore::Hard, other = e, {});
    EXPECT_NE(other.tag, tag);

    // Players other than 0 and 1 give no tag.
    for (int player : {2, 3, -1}) {
        SCOPED_TRACE(player);
        // The copy arrives with a valid tag, so the 0 shows that recordEntry clears it and does
        // not just leave it alone.
        Hiscore::Entry x = e;
        OnlineHof::recordEntry(Hiscore::Normal, player, x);
        EXPECT_EQ(x.tag, 0u);
    }
}

TEST_F(OnlineHofTest, PlayStatistics) {
    // Leftovers that would spoil the counts below if resetStats missed a field.
    HofStats::playerStats[0] = {9, 9, 9};
    HofStats::resetStats(0);
    HofStats::countKill(0);
    HofStats::countKill(0);
    HofStats::countAward(0, 500, 52);
    HofStats::countAward(0, 2500, 0);
    HofStats::countAward(0, 1000, 48);
    // A negative last argument keeps the award out of both the count and the largest value, while
    // 0 is counted like the others. That leaves three awards and 2500 as the largest.
    HofStats::countAward(0, 999999999, -1);  // the end-of-game bonus
    EXPECT_EQ(HofStats::playerStats[0].kills, 2);
    EXPECT_EQ(HofStats::playerStats[0].awards, 3);
    EXPECT_EQ(HofStats::playerStats[0].largest, 2500);
    // Player two counts apart; other slots are ignored.
    HofStats::resetStats(1);
    HofStats::countAward(1, 7, 3);
    // Slots on both sides of the two players. The checks below show that none of these calls
    // spills over into their counts.
    for (int player : {2, 3, -1, 4}) {
        HofStats::resetStats(player);
        HofStats::countKill(player);
        HofStats::countAward(player, 1, 1);
    }
    EXPECT_EQ(HofStats::playerStats[1].awards, 1);
    EXPECT_EQ(HofStats::playerStats[1].largest, 7);
    EXPECT_EQ(HofStats::playerStats[0].kills, 2);
    EXPECT_TRUE(OnlineHof::available());
}

TEST_F(OnlineHofTest, ThePageOfATable) {
    struct Case {
        int table;
        const char* wave;
        const char* url;
    };
    // Table numbers such as 7 and -1, which have no page, fall back to table 1. The wave id is
    // percent-encoded: a bare & in the last row would end it and add a second t to the query.
    const Case cases[] = {
        {0, "", "https://korvanth.invalid/hof.php?t=0"},
        {5, "", "https://korvanth.invalid/hof.php?t=5"},
        {7, "", "https://korvanth.invalid/hof.php?t=1"},
        {-1, "", "https://korvanth.invalid/hof.php?t=1"},
        {3, "space-race", "https://korvanth.invalid/hof.php?t=3&w=space-race"},
        // A local pack's file name may hold anything but separators.
        {2, "my pack&t=5", "https://korvanth.invalid/hof.php?t=2&w=my%20pack%26t%3D5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        gWave = c.wave;
        gOpened.clear();
        OnlineHof::openPage(c.table);
        ASSERT_EQ(gOpened.size(), 1u);
        EXPECT_EQ(gOpened[0], c.url);
    }
}

}  // namespace
