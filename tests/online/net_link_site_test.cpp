// The duel's signalling through the stand-in site, with the fake backend
// under the link: the requests of every action, the failures the player sees,
// workers whose connection went stale, the record feed and its bounds.
#include "online/net_link.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/net_link_state.h"
#include "online/rtc_fake.h"
#include "online/rtc_tcp.h"
#include "online/text_tools.h"
#include "platform/http.h"
#include "support/log_capture.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using TextTools::jsonValue;

bool waitFor(const std::function<bool()>& done) {
    // A net for an event that never comes; each pass is 1 ms.
    for (int i = 0; i < 10000; ++i) {
        if (done()) return true;
        SDL_Delay(1);
    }
    return done();
}

// One logged request of the stand-in.
struct Logged {
    std::string method, action, body, query, note;
    int status = 0;
};

std::vector<Logged> entries(const std::string& log) {
    std::vector<Logged> out;
    size_t at = log.find("{\"method\"");
    while (at != std::string::npos) {
        size_t next = log.find("{\"method\"", at + 1);
        size_t end = next == std::string::npos ? log.size() : next;
        Logged e;
        e.method = jsonValue(log, "method", at, end);
        e.action = jsonValue(log, "action", at, end);
        e.body = jsonValue(log, "body", at, end);
        e.note = jsonValue(log, "note", at, end);
        e.status = std::atoi(jsonValue(log, "status", at, end).c_str());
        size_t q = log.find("\"query\": {", at);
        if (q < end) e.query = log.substr(q + 10, log.find('}', q) - q - 10);
        out.push_back(e);
        at = next;
    }
    return out;
}

// The requests of one action, of one room when code is given: workers of an
// earlier test may still be finishing against the same stand-in.
std::vector<Logged> withAction(const std::vector<Logged>& all, const std::string& action,
                               const std::string& code = "") {
    std::vector<Logged> out;
    for (const Logged& e : all) {
        bool room = code.empty() || e.body.find("\"code\":\"" + code + "\"") != std::string::npos ||
                    e.query.find("\"code\": \"" + code + "\"") != std::string::npos;
        if (e.action == action && room) out.push_back(e);
    }
    return out;
}

// A site that holds each request until the test answers it: one connection
// at a time, the next waits in the backlog.
class HeldSite {
public:
    HeldSite() {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(mListen, (sockaddr*)&a, sizeof a);
        ::listen(mListen, 8);
        getsockname(mListen, (sockaddr*)&a, &len);
        mPort = ntohs(a.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~HeldSite() {
        {
            std::lock_guard<std::mutex> lock(mM);
            mStop = true;
            mAnswered = true;
        }
        mCv.notify_all();
        ::shutdown(mListen, SHUT_RDWR);
        ::close(mListen);
        mThread.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    // Waits for a request that holds needle; any other (a worker of an
    // earlier test, still finishing) is turned away with a 404.
    bool waitForRequest(const std::string& needle, std::string* text = nullptr) {
        for (;;) {
            std::unique_lock<std::mutex> lock(mM);
            if (!mCv.wait_for(lock, std::chrono::seconds(10),
                              [this] { return mHeld && !mAnswered; }))
                return false;
            if (mRequest.find(needle) != std::string::npos) {
                if (text) *text = mRequest;
                return true;
            }
            lock.unlock();
            answer(404, "{}");
        }
    }
    // Answers the held request and waits until the client has gone.
    void answer(int status, const std::string& body) {
        std::unique_lock<std::mutex> lock(mM);
        mStatus = status;
        mBody = body;
        mAnswered = true;
        int done = mDone;
        mCv.notify_all();
        mCv.wait_for(lock, std::chrono::seconds(10), [this, done] { return mDone > done; });
    }

private:
    void serve() {
        for (;;) {
            int c = ::accept(mListen, nullptr, nullptr);
            if (c < 0) return;
            std::string request;
            char buffer[4096];
            size_t length = 0, end = std::string::npos;
            while (end == std::string::npos || request.size() < end + 4 + length) {
                ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
                end = request.find("\r\n\r\n");
                size_t at = request.find("Content-Length: ");
                if (at != std::string::npos && at < end)
                    length = size_t(std::atol(request.c_str() + at + 16));
            }
            std::unique_lock<std::mutex> lock(mM);
            mRequest = request;
            mHeld = true;
            mAnswered = false;
            mCv.notify_all();
            mCv.wait(lock, [this] { return mAnswered; });
            std::string reply = "HTTP/1.1 " + std::to_string(mStatus) +
                                " X\r\nContent-Type: application/json\r\n"
                                "Content-Length: " +
                                std::to_string(mBody.size()) + "\r\nConnection: close\r\n\r\n" +
                                mBody;
            bool stop = mStop;
            lock.unlock();
            if (!stop) ::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            while (::recv(c, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(c);
            lock.lock();
            mHeld = false;
            ++mDone;
            mCv.notify_all();
            if (mStop) return;
        }
    }
    int mListen = -1;
    int mPort = 0;
    std::thread mThread;
    std::mutex mM;
    std::condition_variable mCv;
    bool mHeld = false, mAnswered = false, mStop = false;
    int mDone = 0;  // requests answered and gone
    std::string mRequest, mBody;
    int mStatus = 200;
};

class DuelSignalling : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sSite = std::make_unique<TestSupport::StandInSite>(); }
    static void TearDownTestSuite() { sSite.reset(); }
    void SetUp() override {
        ASSERT_TRUE(sSite->started());
        sSite->reset();
        mOld = NetLink::useBackend(&RtcFake::kBackend);
        mUrl = std::make_unique<TestSupport::EnvGuard>("KORVANTH_SITE_URL", sSite->url("").c_str());
        mTimeouts = Http::timeouts();
        NetLink::Timing& t = NetLink::timing();
        t.gatherMs = 1;
        t.pollMs = 2;
        t.joinMs = 1;
        t.timerMs = 2;
        t.listMs = 2;
    }
    void TearDown() override {
        NetLink::reset();
        RtcFake::reset();
        NetLink::useBackend(mOld);
        Http::setTimeouts(mTimeouts);
        mUrl.reset();
    }
    std::string base() const { return sSite->url("/api/duel.php"); }
    Http::Response post(const std::string& body) {
        return Http::request("POST", base(), body, "Content-Type: application/json");
    }
    Http::Response get(const std::string& query) {
        return Http::request("GET", base() + "?" + query, "", "");
    }
    // The test plays the guest of the room with this code: takes the offer,
    // answers through the site. The guest token, "" on failure.
    std::string guestJoins(const std::string& code) {
        Http::Response room = get("action=room&code=" + code);
        if (room.status != 200) return {};
        std::string answer = RtcFake::farAccept(jsonValue(room.body, "offer", 0, room.body.size()));
        Http::Response r =
            post("{\"action\":\"answer\",\"code\":\"" + code + "\",\"answer\":\"" + answer + "\"}");
        return jsonValue(r.body, "gtoken", 0, r.body.size());
    }
    // The test hosts: a room whose offer the far end made.
    std::string farHosts(std::string* token = nullptr) {
        std::string offer = RtcFake::farOffer();
        Http::Response r = post("{\"action\":\"host\",\"name\":\"far\",\"offer\":\"" + offer +
                                "\",\"public\":false}");
        if (token) *token = jsonValue(r.body, "token", 0, r.body.size());
        return jsonValue(r.body, "code", 0, r.body.size());
    }
    bool settles(int from) {
        return waitFor([from] { return NetLink::state() != from; });
    }

    static std::unique_ptr<TestSupport::StandInSite> sSite;
    const Rtc::Backend* mOld = nullptr;
    std::unique_ptr<TestSupport::EnvGuard> mUrl;
    Http::Timeouts mTimeouts;
};

std::unique_ptr<TestSupport::StandInSite> DuelSignalling::sSite;

TEST_F(DuelSignalling, AHostedDuelSendsEveryActionAsTheSiteExpectsIt) {
    NetLink::host("Anna \"A\"", true);
    ASSERT_TRUE(waitFor([] { return !NetLink::text(0).empty(); }));
    std::string code = NetLink::text(0);
    std::string token;
    {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        token = NetLink::siteToken;
    }
    std::string guestToken = guestJoins(code);
    ASSERT_FALSE(guestToken.empty());
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Open; }));
    // Watched: the record goes to the site, and its tail at the close.
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        return NetLink::isWatched;
    }));
    // Small enough that the site's whole state fits in one reply.
    std::vector<uint8_t> rec(40000);
    for (size_t i = 0; i < rec.size(); ++i) rec[i] = uint8_t(i % 251);
    NetLink::record(rec.data(), 31000);
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        return NetLink::recordSent == 31000;
    }));
    NetLink::record(rec.data() + 31000, 9000);
    const uint8_t report[] = {'K', 'V', 'D', 'G'};
    NetLink::diag(report, 4);
    NetLink::close();
    ASSERT_TRUE(
        waitFor([&] { return withAction(entries(sSite->log()), "close", code).size() == 1; }));
    ASSERT_TRUE(
        waitFor([&] { return withAction(entries(sSite->log()), "diag", code).size() == 1; }));

    std::vector<Logged> log = entries(sSite->log());
    const std::string ct = "{\"action\":";
    std::vector<Logged> hosts;
    for (const Logged& e : withAction(log, "host"))
        if (e.body.find("Anna") != std::string::npos) hosts.push_back(e);
    ASSERT_EQ(hosts.size(), 1u);
    EXPECT_EQ(hosts[0].body,
              "{\"action\":\"host\",\"name\":\"Anna \\\"A\\\"\",\"offer\":\"fake-offer "
              "0\",\"public\":true}");
    EXPECT_EQ(hosts[0].status, 201);
    std::vector<Logged> polls = withAction(log, "poll", code);
    ASSERT_GE(polls.size(), 1u);
    EXPECT_EQ(polls[0].method, "GET");
    EXPECT_EQ(polls[0].query,
              "\"action\": \"poll\", \"code\": \"" + code + "\", \"token\": \"" + token + "\"");
    std::vector<Logged> playing = withAction(log, "playing", code);
    ASSERT_GE(playing.size(), 1u);
    EXPECT_EQ(playing[0].body,
              "{\"action\":\"playing\",\"code\":\"" + code + "\",\"token\":\"" + token + "\"}");
    std::vector<Logged> watched = withAction(log, "watched", code);
    ASSERT_GE(watched.size(), 1u);
    EXPECT_EQ(watched[0].query,
              "\"action\": \"watched\", \"code\": \"" + code + "\", \"token\": \"" + token + "\"");
    std::vector<Logged> feeds = withAction(log, "feed", code);
    // 30000 bytes, the other 1000, then the last 9000: by the timer, or at
    // the close when the timer had not come round to them (or both).
    ASSERT_GE(feeds.size(), 3u);
    EXPECT_EQ(feeds[0].body, "{\"action\":\"feed\",\"code\":\"" + code + "\",\"token\":\"" + token +
                                 "\",\"at\":0,\"data\":\"" + TextTools::base64(rec.data(), 30000) +
                                 "\"}");
    EXPECT_EQ(feeds[1].note, "fed 1000 at 30000");
    EXPECT_EQ(feeds.back().note, "fed 9000 at 31000");
    std::vector<Logged> closes = withAction(log, "close", code);
    EXPECT_EQ(closes[0].body, "{\"action\":\"close\",\"code\":\"" + code + "\",\"token\":\"" +
                                  token + "\",\"gtoken\":\"\"}");
    std::vector<Logged> diags = withAction(log, "diag", code);
    EXPECT_EQ(diags[0].body, "{\"action\":\"diag\",\"code\":\"" + code + "\",\"token\":\"" + token +
                                 "\",\"gtoken\":\"\",\"gz\":false,\"ua\":\"PC "
                                 "app\",\"build\":\"app\",\"data\":\"S1ZERw==\"}");
    // The site holds the whole record.
    std::string state = Http::request("GET", sSite->url("/_duel/state"), "", "").body;
    size_t room = state.find("\"code\": \"" + code + "\"");
    ASSERT_NE(room, std::string::npos);
    EXPECT_TRUE(jsonValue(state, "record", room, state.size()) ==
                TextTools::base64(rec.data(), rec.size()));
    // The duel is over: the room shows as finished, no longer as playing.
    EXPECT_EQ(jsonValue(state, "open", room, state.size()), "false");
    EXPECT_EQ(jsonValue(state, "playing", room, state.size()), "false");
    EXPECT_EQ(jsonValue(state, "finished", room, state.size()), "true");
}

TEST_F(DuelSignalling, AJoinedDuelAsksForTheRoomAndAnswersIt) {
    std::string hostToken;
    std::string code = farHosts(&hostToken);
    ASSERT_EQ(code.size(), 4u);
    NetLink::join(code);
    ASSERT_TRUE(
        waitFor([&] { return withAction(entries(sSite->log()), "answer", code).size() == 1; }));
    Http::Response poll = get("action=poll&code=" + code + "&token=" + hostToken);
    std::string answer = jsonValue(poll.body, "answer", 0, poll.body.size());
    ASSERT_TRUE(RtcFake::farSetAnswer(answer));
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Open; }));
    std::vector<Logged> log = entries(sSite->log());
    std::vector<Logged> rooms = withAction(log, "room", code);
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].query, "\"action\": \"room\", \"code\": \"" + code + "\"");
    std::vector<Logged> answers = withAction(log, "answer", code);
    EXPECT_EQ(answers[0].body,
              "{\"action\":\"answer\",\"code\":\"" + code + "\",\"answer\":\"" + answer + "\"}");
    // The guest tells the site it went, with its own token only: the token
    // comes with the site's reply to the answer, which the link's worker
    // may take after the link opened.
    std::string guestToken;
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        guestToken = NetLink::guestSiteToken;
        return !guestToken.empty();
    }));
    NetLink::close();
    ASSERT_TRUE(
        waitFor([&] { return withAction(entries(sSite->log()), "close", code).size() == 1; }));
    std::vector<Logged> closes = withAction(entries(sSite->log()), "close", code);
    EXPECT_EQ(closes[0].body, "{\"action\":\"close\",\"code\":\"" + code +
                                  "\",\"token\":\"\",\"gtoken\":\"" + guestToken + "\"}");
    EXPECT_EQ(closes[0].status, 200);
}

TEST_F(DuelSignalling, FailuresOfTheSiteShowTheirText) {
    struct Case {
        const char* what;
        const char* action;
        const char* replies;
        const char* text;
    };
    const Case cases[] = {
        {"200 is not 201", "host",
         R"([{"status":200,"body":"{\"code\":\"1234\",\"token\":\"t\",\"message\":\"Try later!\"}"}])",
         "TRY LATER!"},
        {"no answer at all", "host", R"([{"status":0}])", "NO CONNECTION TO THE SITE"},
        {"a failure without a message", "host", R"([{"status":500,"body":"{}"}])", ""},
        {"no room code", "host", R"([{"status":201,"body":"{\"token\":\"t\"}"}])",
         "THE SITE GAVE NO ROOM CODE"},
        {"a room code over the bound", "host",
         R"([{"status":201,"body":"{\"code\":\"123456789012345678901234567890123\",\"token\":\"t\",\"message\":\"odd\"}"}])",
         "ODD"},
        {"poll refused", "poll", R"([{"status":410,"body":"{\"message\":\"Room expired\"}"}])",
         "ROOM EXPIRED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sSite->reset();
        ASSERT_TRUE(sSite->script("/api/duel.php", c.action, c.replies));
        NetLink::host("ANNA", false);
        ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
        EXPECT_EQ(NetLink::text(1), c.text);
        NetLink::close();
    }
}

// The site decides what a room code looks like: any code within the bound
// goes to it, percent-encoded, and its answer decides; only an empty code,
// one over the bound, and one holding the list's separators ("|", line
// ends) or another control byte stay on this device.
TEST_F(DuelSignalling, CodesGoToTheSiteWithinTheirBound) {
    const std::string overBound(NetLink::kMaxCode + 1, '7');
    for (const std::string& code : {std::string(), overBound, std::string("12|34"),
                                    std::string("12\r34"), std::string("12\n34"),
                                    std::string("12\x01"
                                                "34"),
                                    std::string("\x1b[0m"), std::string("12\x7f"),
                                    std::string("12\0"
                                                "34",
                                                5)}) {
        SCOPED_TRACE(code);
        NetLink::join(code);
        EXPECT_EQ(NetLink::state(), NetLink::Failed);
        EXPECT_EQ(NetLink::text(1), "NO GAME HAS THAT CODE");
    }
    EXPECT_EQ(sSite->count("/api/duel.php", "room"), 0);
    const std::string atBound(NetLink::kMaxCode, '7');
    for (const std::string& code : {std::string("12"), std::string("1&a="), std::string("12345"),
                                    std::string("a b"), std::string("<12>"), atBound}) {
        SCOPED_TRACE(code);
        NetLink::join(code);  // the site knows no such room
        ASSERT_TRUE(settles(NetLink::Joining));
        EXPECT_EQ(NetLink::text(1), "NO GAME HAS THAT CODE");
        // The stand-in shows the query decoded: the code arrived whole, as one value.
        std::vector<Logged> rooms = withAction(entries(sSite->log()), "room", code);
        ASSERT_EQ(rooms.size(), 1u);
        EXPECT_EQ(rooms[0].query, "\"action\": \"room\", \"code\": \"" + code + "\"");
    }
}

TEST_F(DuelSignalling, CodesAndTokensGoPercentEncodedIntoQueries) {
    for (const char* code : {"0007", "12345", "1&a="}) {
        SCOPED_TRACE(code);
        sSite->reset();
        const std::string host = "[{\"status\":201,\"body\":" +
                                 TextTools::jsonQuote("{\"code\":" + TextTools::jsonQuote(code) +
                                                      ",\"token\":\"a&b=c d\"}") +
                                 "}]";
        ASSERT_TRUE(sSite->script("/api/duel.php", "host", host));
        ASSERT_TRUE(sSite->script("/api/duel.php", "poll",
                                  R"([{"status":404,"body":"{\"message\":\"gone\"}"}])"));
        NetLink::host("ANNA", false);
        ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
        EXPECT_EQ(NetLink::text(1), "GONE");
        std::vector<Logged> polls = withAction(entries(sSite->log()), "poll", code);
        ASSERT_EQ(polls.size(), 1u);
        // The stand-in shows the query decoded: code and token arrived whole, each as one value.
        EXPECT_EQ(polls[0].query, std::string("\"action\": \"poll\", \"code\": \"") + code +
                                      "\", \"token\": \"a&b=c d\"");
        NetLink::close();
    }
}

// Once the site holds the answer, either device whose link does not open
// within the link's time-out (the other device refused it, or went) says so
// instead of waiting on.
TEST_F(DuelSignalling, ALinkThatNeverOpensAfterTheAnswerFailsOnEitherDevice) {
    NetLink::timing().joinPasses = 20;
    for (bool hosts : {false, true}) {
        SCOPED_TRACE(hosts ? "host" : "guest");
        RtcFake::knobs().holdConnect = true;  // the far end answers; nothing opens
        if (hosts) {
            NetLink::host("ANNA", false);
            ASSERT_TRUE(waitFor([] { return !NetLink::text(0).empty(); }));
            ASSERT_FALSE(guestJoins(NetLink::text(0)).empty());
        } else {
            NetLink::join(farHosts());
        }
        ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
        EXPECT_EQ(NetLink::text(1), "NO CONNECTION TO THE OTHER DEVICE");
        NetLink::close();
        RtcFake::reset();
    }
}

TEST_F(DuelSignalling, RefusedDescriptionsEndInFailed) {
    // The host's offer refused by this guest.
    RtcFake::knobs().refuseOffer = true;
    NetLink::join(farHosts());
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
    EXPECT_EQ(NetLink::text(1), "THE OFFER WAS REFUSED");
    // A guest's answer refused by this host.
    RtcFake::knobs().refuseOffer = false;
    RtcFake::knobs().refuseAnswer = true;
    NetLink::host("ANNA", false);
    ASSERT_TRUE(waitFor([] { return !NetLink::text(0).empty(); }));
    ASSERT_FALSE(guestJoins(NetLink::text(0)).empty());
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
    EXPECT_EQ(NetLink::text(1), "THE ANSWER WAS REFUSED");
}

TEST_F(DuelSignalling, TheHostWaitsUntilTheSiteFailsOrTheLinkCloses) {
    NetLink::timing().pollMs = 1;
    // A hundred polls without an answer: the host still waits. (The site is
    // asked how many it took every 20 ms; the net is ten seconds.)
    NetLink::host("ANNA", false);
    bool hundred = false;
    for (int i = 0; i < 500 && !hundred; ++i) {
        SDL_Delay(20);
        hundred = sSite->count("/api/duel.php", "poll") >= 100;
    }
    ASSERT_TRUE(hundred);
    EXPECT_EQ(NetLink::state(), NetLink::Hosting);
    EXPECT_EQ(NetLink::text(1), "");
    // Closed, it asks no more.
    NetLink::close();
    SDL_Delay(50);
    const int polls = sSite->count("/api/duel.php", "poll");
    SDL_Delay(100);
    EXPECT_EQ(sSite->count("/api/duel.php", "poll"), polls);
    // A failure status ends the wait with the site's text.
    sSite->reset();
    ASSERT_TRUE(sSite->script(
        "/api/duel.php", "poll",
        R"([{"status":200,"body":"{\"answer\":null}"},{"status":410,"body":"{\"message\":\"Room expired\"}"}])"));
    NetLink::host("ANNA", false);
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
    EXPECT_EQ(NetLink::text(1), "ROOM EXPIRED");
    EXPECT_EQ(sSite->count("/api/duel.php", "poll"), 2);
}

// Rooms whose code the list text could not carry are left out.
TEST_F(DuelSignalling, TheListShowsEveryRoomWithACodeWithinTheBound) {
    const char* body =
        R"([{"code":"1234","name":"anna é!","public":true,"local":false},)"
        R"({"code":"5678","name":"Bob","public":true,"local":true},)"
        R"({"code":"123","name":"short"},{"name":"none"},{"code":"","name":"empty"},{"code":"1&a=","name":"odd"},)"
        R"({"code":"123456789012345678901234567890123","name":"over the bound"},)"
        R"({"code":"12|34","name":"bar"},{"code":"12\r34","name":"cr"},{"code":"12\n34","name":"lf"},)"
        R"({"code":"12\u001b34","name":"escape"},{"code":"12\t34","name":"tab"},)"
        R"({"code":"0001","name":"a name longer than twenty-four","public":true }])";
    // The list is asked for again and again, and past the scripted replies
    // the stand-in's own (empty) list takes its place: the replies last for
    // seconds, however long a loaded machine takes to look.
    NetLink::timing().listMs = 200;
    std::string replies = "[";
    for (int i = 0; i < 50; ++i)
        replies += std::string(i ? "," : "") +
                   "{\"status\":200,\"body\":" + TextTools::jsonQuote(body) + "}";
    ASSERT_TRUE(sSite->script("/api/duel.php", "list", replies + "]"));
    NetLink::listen(true);
    ASSERT_TRUE(waitFor([] { return !NetLink::text(2).empty(); }));
    EXPECT_EQ(NetLink::text(2),
              "1234|ANNA   !|P\n5678|BOB\n123|SHORT\n1&a=|ODD\n0001|A NAME LONGER THAN TWENT");
    std::vector<Logged> lists = withAction(entries(sSite->log()), "list");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].method, "GET");
    EXPECT_EQ(lists[0].query, "\"action\": \"list\"");
    NetLink::listen(false);
    EXPECT_EQ(NetLink::text(2), "");
}

TEST_F(DuelSignalling, AWorkerOfAStaleConnectionStoresNothing) {
    HeldSite held;
    TestSupport::EnvGuard url("KORVANTH_SITE_URL", held.url().c_str());
    // The first host's request is held while a second host begins.
    NetLink::host("FIRST", false);
    ASSERT_TRUE(held.waitForRequest("FIRST"));
    NetLink::host("SECOND", false);
    held.answer(201, R"({"code":"1111","token":"one"})");
    std::string second;
    ASSERT_TRUE(held.waitForRequest("SECOND", &second));
    EXPECT_NE(second.find("\"action\":\"host\""), std::string::npos);
    EXPECT_EQ(NetLink::text(0), "");
    held.answer(201, R"({"code":"2222","token":"two"})");
    ASSERT_TRUE(waitFor([] { return NetLink::text(0) == "2222"; }));
    std::string poll;
    ASSERT_TRUE(held.waitForRequest("action=poll", &poll));
    EXPECT_NE(poll.find("code=2222&token=two"), std::string::npos);
    NetLink::close();
    held.answer(200, R"({"answer":"fake-answer 9"})");
    std::string notice;
    ASSERT_TRUE(held.waitForRequest("\"action\":\"close\"", &notice));  // the close tells the site
    EXPECT_NE(notice.find("\"code\":\"2222\""), std::string::npos);
    held.answer(200, "{}");

    // A join whose room reply comes after the close makes no peer.
    int peers = RtcFake::peerCount();
    NetLink::join("1234");
    ASSERT_TRUE(held.waitForRequest("action=room"));
    NetLink::close();
    held.answer(200, R"({"offer":"fake-offer 0"})");
    EXPECT_EQ(NetLink::state(), NetLink::Idle);
    EXPECT_EQ(NetLink::text(0), "");
    EXPECT_EQ(RtcFake::peerCount(), peers);
}

// A host closed at once, before its worker began, and another backend put in
// place (as a test's tear-down does): the late worker sets up no peer on it.
std::atomic<int> gLatePeers{0};
Rtc::Peer* countLatePeer(const Rtc::PeerConfig& config, Rtc::EventSink sink, int generation,
                         std::string& error) {
    gLatePeers.fetch_add(1);
    return RtcFake::kBackend.createPeer(config, sink, generation, error);
}

TEST_F(DuelSignalling, AWorkerOfAClosedHostSetsUpNoPeerOnTheBackendPutInPlaceLater) {
    Rtc::Backend counting = RtcFake::kBackend;
    counting.createPeer = &countLatePeer;
    gLatePeers.store(0);
    for (int round = 0; round < 20; ++round) {
        NetLink::useBackend(&RtcFake::kBackend);
        NetLink::host("ANNA", false);
        NetLink::close();
        NetLink::useBackend(&counting);
    }
    // The workers get no further once their generation is gone; give the
    // slowest of them time to reach the backend if it were going to.
    SDL_Delay(300);
    NetLink::useBackend(&RtcFake::kBackend);
    EXPECT_EQ(gLatePeers.load(), 0);
    EXPECT_EQ(NetLink::state(), NetLink::Idle);
}

TEST_F(DuelSignalling, ListeningOffDropsAListUnderWay) {
    HeldSite held;
    TestSupport::EnvGuard url("KORVANTH_SITE_URL", held.url().c_str());
    NetLink::listen(true);
    ASSERT_TRUE(held.waitForRequest("action=list"));
    NetLink::listen(false);
    held.answer(200, R"([{"code":"1234","name":"ANNA"}])");
    EXPECT_EQ(NetLink::text(2), "");
    std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
    EXPECT_FALSE(NetLink::listening);
}

TEST_F(DuelSignalling, AFeedReplyWithoutAUsableSizeLeavesThePosition) {
    NetLink::host("ANNA", false);
    ASSERT_TRUE(waitFor([] { return !NetLink::text(0).empty(); }));
    // The site's three bad answers come first, each used once.
    ASSERT_TRUE(sSite->script(
        "/api/duel.php", "feed",
        R"([{"status":200,"body":"{\"size\":\"x\"}"},{"status":200,"body":"{}"},)"
        R"({"status":200,"body":"{\"size\":999999}"},{"status":503,"body":"{\"size\":5}"}])"));
    std::vector<uint8_t> rec(100, 7);
    NetLink::record(rec.data(), 100);
    ASSERT_FALSE(guestJoins(NetLink::text(0)).empty());
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        return NetLink::recordSent == 100;
    }));
    std::vector<Logged> feeds = withAction(entries(sSite->log()), "feed", NetLink::text(0));
    ASSERT_EQ(feeds.size(), 5u);
    for (const Logged& f : feeds) EXPECT_NE(f.body.find("\"at\":0,"), std::string::npos) << f.body;
}

// Hosting and closing in quick turns while old peers keep firing: every
// close ends in Idle and nothing old comes back.
TEST_F(DuelSignalling, HostAndCloseInQuickTurnsWithOldCallbacksFiring) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        NetLink::host("ANNA", round % 2 == 0);
        if (round % 3 == 0) waitFor([] { return !NetLink::text(0).empty(); });
        for (int p = 0; p < RtcFake::peerCount(); ++p) {
            Rtc::Event e;
            e.kind = p % 2 ? Rtc::EventKind::Open : Rtc::EventKind::PeerState;
            e.peerState = Rtc::PeerState::Failed;
            e.channel = RtcFake::channelOf(p, "duel");
            if (p + 1 < RtcFake::peerCount()) RtcFake::fire(p, e);
        }
        NetLink::close();
        EXPECT_EQ(NetLink::state(), NetLink::Idle);
        EXPECT_EQ(NetLink::text(0), "");
    }
}

// The link over the loopback TCP backend, hosted and joined through the
// stand-in, with the test playing the other device on a peer of its own.
struct FarTcp {
    std::vector<std::string> opened;
    std::vector<uint8_t> parts;
    std::vector<std::vector<uint8_t>> messages;
    Rtc::Channel* duel = nullptr;
    bool closed = false;
};
// The far peer's thread may deliver a last event after the test: the sink
// then finds no test to tell.
std::mutex& gFarTcpLock = *new std::mutex;
FarTcp* gFarTcp = nullptr;

void farTcpSink(const Rtc::Event& e) {
    std::lock_guard<std::mutex> lock(gFarTcpLock);
    if (!gFarTcp) return;
    if (e.kind == Rtc::EventKind::DataChannel) gFarTcp->duel = e.channel;
    if (e.kind == Rtc::EventKind::Open) gFarTcp->opened.push_back(e.label);
    if (e.kind == Rtc::EventKind::PeerState && e.peerState == Rtc::PeerState::Closed)
        gFarTcp->closed = true;
    if (e.kind == Rtc::EventKind::Message && !e.text && e.size > 0 &&
        std::string(e.label) == "duel") {
        gFarTcp->parts.insert(gFarTcp->parts.end(), e.data + 1, e.data + e.size);
        if (e.data[0] == 0) {
            gFarTcp->messages.push_back(gFarTcp->parts);
            gFarTcp->parts.clear();
        }
    }
}

class DuelOverTcp : public DuelSignalling {
protected:
    void SetUp() override {
        DuelSignalling::SetUp();
        NetLink::useBackend(&RtcTcp::kBackend);
        {
            std::lock_guard<std::mutex> lock(gFarTcpLock);
            gFarTcp = &mFar;
        }
        std::string error;
        mPeer = RtcTcp::kBackend.createPeer(Rtc::PeerConfig{}, &farTcpSink, 1, error);
        mChat = RtcTcp::kBackend.createChannel(mPeer, Rtc::ChannelConfig{"chat", true, 7}, error);
    }
    void TearDown() override {
        NetLink::close();
        RtcTcp::kBackend.close(mPeer);
        RtcTcp::kBackend.release(mPeer);
        {
            std::lock_guard<std::mutex> lock(gFarTcpLock);
            gFarTcp = nullptr;
        }
        DuelSignalling::TearDown();
    }
    std::vector<std::vector<uint8_t>> farMessages(size_t n) {
        waitFor([this, n] {
            std::lock_guard<std::mutex> lock(gFarTcpLock);
            return mFar.messages.size() >= n;
        });
        std::lock_guard<std::mutex> lock(gFarTcpLock);
        return mFar.messages;
    }
    FarTcp mFar;
    Rtc::Peer* mPeer = nullptr;
    Rtc::Channel* mChat = nullptr;
};

TEST_F(DuelOverTcp, AHostedLinkCarriesMessagesBothWaysAndItsLastOneBeforeTheClose) {
    NetLink::host("ANNA", false);
    ASSERT_TRUE(waitFor([] { return !NetLink::text(0).empty(); }));
    std::string code = NetLink::text(0);
    Http::Response room = get("action=room&code=" + code);
    std::string error;
    ASSERT_TRUE(RtcTcp::kBackend.acceptOffer(
        mPeer, jsonValue(room.body, "offer", 0, room.body.size()), error))
        << error;
    std::string answer = RtcTcp::kBackend.localDescription(mPeer);
    ASSERT_EQ(post("{\"action\":\"answer\",\"code\":\"" + code +
                   "\",\"answer\":" + TextTools::jsonQuote(answer) + "}")
                  .status,
              200);
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Open; }));

    std::vector<uint8_t> start(40000);
    for (size_t i = 0; i < start.size(); ++i) start[i] = uint8_t(i * 13);
    EXPECT_TRUE(NetLink::send(start.data(), int(start.size())));
    ASSERT_EQ(farMessages(1).size(), 1u);
    EXPECT_EQ(farMessages(1)[0], start);

    Rtc::Channel* duel;
    {
        std::lock_guard<std::mutex> lock(gFarTcpLock);
        duel = mFar.duel;
    }
    ASSERT_NE(duel, nullptr);
    const uint8_t hello[] = {0, 'h', 'i'};
    ASSERT_TRUE(RtcTcp::kBackend.send(duel, hello, sizeof hello, false));
    uint8_t buffer[16];
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        return !NetLink::inbox.empty();
    }));
    EXPECT_EQ(NetLink::receive(buffer, sizeof buffer), 2);

    const uint8_t quit[] = {9, 1};
    EXPECT_TRUE(NetLink::send(quit, 2));
    NetLink::close();
    std::vector<std::vector<uint8_t>> got = farMessages(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], std::vector<uint8_t>(quit, quit + 2));
    EXPECT_TRUE(waitFor([this] {
        std::lock_guard<std::mutex> lock(gFarTcpLock);
        return mFar.closed;
    }));
}

TEST_F(DuelOverTcp, AJoinedLinkOpensOnTheChannelTheHostAnnounces) {
    std::string error;
    Rtc::Channel* duel =
        RtcTcp::kBackend.createChannel(mPeer, Rtc::ChannelConfig{"duel", false, -1}, error);
    ASSERT_NE(duel, nullptr);
    ASSERT_TRUE(RtcTcp::kBackend.makeOffer(mPeer, error));
    Http::Response hosted =
        post("{\"action\":\"host\",\"name\":\"far\",\"offer\":" +
             TextTools::jsonQuote(RtcTcp::kBackend.localDescription(mPeer)) + ",\"public\":false}");
    std::string code = jsonValue(hosted.body, "code", 0, hosted.body.size());
    std::string token = jsonValue(hosted.body, "token", 0, hosted.body.size());
    NetLink::join(code);
    std::string answer;
    ASSERT_TRUE(waitFor([&] {
        Http::Response r = get("action=poll&code=" + code + "&token=" + token);
        answer = jsonValue(r.body, "answer", 0, r.body.size());
        return !answer.empty() && answer != "null";
    }));
    ASSERT_TRUE(RtcTcp::kBackend.setAnswer(mPeer, answer, error)) << error;
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Open; }));
    const uint8_t ping[] = {0, 7};
    ASSERT_TRUE(RtcTcp::kBackend.send(duel, ping, 2, false));
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        return !NetLink::inbox.empty();
    }));
    uint8_t buffer[4];
    EXPECT_EQ(NetLink::receive(buffer, 4), 1);
    EXPECT_EQ(buffer[0], 7);
    EXPECT_TRUE(NetLink::sendChat("{\"t\":\"m\",\"x\":\"HI\"}"));
}

}  // namespace
