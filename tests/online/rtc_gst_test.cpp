// The WebRTC backend on webrtcbin: its events as the seam gives them, two
// real peers in this process on 127.0.0.1 without STUN (directly, and with
// the link and the stand-in site in between), descriptions that are none,
// a missing element, and connections closed while their callbacks still fire.
#include "online/rtc_gst.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/duel_network.h"
#include "online/net_link.h"
#include "online/net_link_state.h"
#include "online/peer_events.h"
#include "online/text_tools.h"
#include "platform/http.h"
#include "support/log_capture.h"
#include "support/stand_in_site.h"
#include "support/test_support.h"

namespace {

using TextTools::jsonValue;

using PeerEvents::Got;
using PeerEvents::waitFor;

// One far end: its own peer on the backend, its own sink.
class Far {
public:
    // A sink is a plain function pointer with nothing to carry an object, so events find their far
    // end through the static sFar. That allows one live Far at a time: a second would take over
    // the first one's events. A test that needs two peers of its own gives the second its own
    // sink.
    Far() { sFar = this; }
    ~Far() {
        // mPeer stays null when make was not called or failed, and then there is nothing to end.
        // Otherwise close comes before release, and sFar is cleared only once release has
        // returned, because an event may still be on its way into the sink until then.
        if (mPeer) {
            RtcGst::kBackend.close(mPeer);
            RtcGst::kBackend.release(mPeer);
        }
        sFar = nullptr;
    }
    bool make(std::string& error) {
        // The 77 is the generation the backend hands back in each event of this peer, which the
        // event test checks. A failed creation leaves mPeer null and the reason in error, so
        // callers print error when make returns false.
        mPeer = RtcGst::kBackend.createPeer(DuelNetwork::peerConfig(), &Far::sink, 77, error);
        return mPeer != nullptr;
    }
    // With negotiated true both ends must create the channel under the same id, and neither is
    // told about the other's. Callers that want an in-band channel, announced to the other side,
    // pass false and -1. Null means failure, with the reason in error.
    Rtc::Channel* channel(const char* label, bool negotiated, int id, std::string& error) {
        Rtc::ChannelConfig c;
        c.label = label;
        c.negotiated = negotiated;
        c.id = id;
        return RtcGst::kBackend.createChannel(mPeer, c, error);
    }
    // The offer and the answer each travel once, as one text, so the candidates must be inside
    // before the text is read. The result of the wait is dropped: after 15 seconds the description
    // is returned as it stands, and it is left to the caller's checks to notice what is missing.
    std::string gathered() {
        waitFor([this] { return RtcGst::kBackend.gatheringComplete(mPeer); });
        return RtcGst::kBackend.localDescription(mPeer);
    }
    // Returns a copy made under the lock, so a test can walk it at leisure while callbacks on
    // other threads go on adding events.
    std::vector<Got> events() {
        std::lock_guard<std::mutex> lock(mM);
        return mGot;
    }
    // The test runs with mM held, and mM is not recursive: a predicate that called events, has or
    // announced on the same object would deadlock. Predicates should look only at the event they
    // are given.
    bool has(const std::function<bool(const Got&)>& test) {
        std::lock_guard<std::mutex> lock(mM);
        for (const Got& g : mGot)
            if (test(g)) return true;
        return false;
    }
    // Compares the channel pointer and not the label, because two different channels of one
    // connection can both be called "duel".
    bool opened(Rtc::Channel* c) {
        return has([c](const Got& g) { return g.kind == Rtc::EventKind::Open && g.channel == c; });
    }
    // The in-band channel the other side announced, or null.
    Rtc::Channel* announced() {
        // Takes the first announcement and ignores later ones. Channels this side made itself are
        // known from what channel() returned, so a test looks here only for those made by the
        // other side.
        std::lock_guard<std::mutex> lock(mM);
        for (const Got& g : mGot)
            if (g.kind == Rtc::EventKind::DataChannel) return g.channel;
        return nullptr;
    }
    // The binary messages on c, joined as the link would (flag byte dropped).
    std::string joined(Rtc::Channel* c) {
        std::string out;
        std::lock_guard<std::mutex> lock(mM);
        // An empty message has no flag byte, and substr(1) on an empty string would throw, hence
        // the test for empty data. Text messages are left out because the chat has no flags.
        // Chunks of 1 + 16000, 1 + 16000 and 1 + 8000 bytes come out as 40000.
        for (const Got& g : mGot)
            if (g.kind == Rtc::EventKind::Message && g.channel == c && !g.text && !g.data.empty())
                out += g.data.substr(1);
        return out;
    }
    Rtc::Peer* peer() const { return mPeer; }

private:
    static void sink(const Rtc::Event& e) {
        Far* f = sFar;
        if (!f) return;
        // The far end keeps every channel announced to it.
        if (e.taken) *e.taken = true;
        // The event's pointers are turned into owned strings here, inside the callback, so a
        // record stays readable after the callback has returned. Null label and error become empty
        // strings, and null data is paired with length 0. The explicit length keeps zero bytes,
        // which the chunks' flag bytes can be.
        Got g{e.kind,
              e.generation,
              e.peerState,
              e.channel,
              e.label ? e.label : "",
              e.text,
              std::string((const char*)e.data, e.data ? e.size : 0),
              e.error ? e.error : ""};
        // Taken only once the record is built, so the copying of a large message does not hold up
        // a test that is reading the list.
        std::lock_guard<std::mutex> lock(f->mM);
        f->mGot.push_back(g);
    }
    static Far* sFar;
    Rtc::Peer* mPeer = nullptr;
    std::mutex mM;
    std::vector<Got> mGot;
};

Far* Far::sFar = nullptr;

// Every candidate line of a description names 127.0.0.1, and there is one.
::testing::AssertionResult onlyLoopbackCandidates(const std::string& sdp) {
    // The count is what gives the check its force: a description without candidates would pass
    // through the loop untouched, so zero is turned into a failure below.
    int candidates = 0;
    size_t at = sdp.find("a=candidate:");
    while (at != std::string::npos) {
        size_t end = sdp.find('\n', at);
        std::string line = sdp.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.find(" 127.0.0.1 ") == std::string::npos)
            return ::testing::AssertionFailure() << "a candidate off this machine: " << line;
        ++candidates;
        // Searching from at + 1 steps past the hit just handled; from at itself the same line
        // would be found for ever.
        at = sdp.find("a=candidate:", at + 1);
    }
    if (candidates == 0) return ::testing::AssertionFailure() << "no candidate in:\n" << sdp;
    if (sdp.find("stun") != std::string::npos)
        return ::testing::AssertionFailure() << "a STUN mention";
    return ::testing::AssertionSuccess();
}

std::string bytes(size_t n, int seed) {
    std::string s(n, '\0');
    // As 31 is odd, the pattern runs through all 256 byte values before it repeats, and the seed
    // shifts where it starts. Chunks of 16000 are not a multiple of 256: with seed 3 the first
    // begins with byte 3 and the second with byte 131, so swapping those two would show in a
    // comparison.
    for (size_t i = 0; i < n; ++i) s[i] = char((i * 31 + size_t(seed)) & 0xFF);
    return s;
}

class RtcGstTest : public ::testing::Test {
protected:
    // Peers of an earlier test may still be winding down, so the number alive now is the baseline
    // that TearDown compares with, and not zero.
    void SetUp() override { mLive = RtcGst::Test::livePeers(); }
    void TearDown() override {
        // Both settings outlast a test, and a failed ASSERT leaves the test body early, so they
        // are put back here whatever happened. Null asks for no extra element and 0 returns to the
        // product's own time limit.
        RtcGst::Test::requireElement(nullptr);
        RtcGst::Test::setPromiseMs(0);
        // Every reaper of this test ends, bounded, before the next test.
        EXPECT_TRUE(waitFor([this] { return RtcGst::Test::livePeers() <= mLive; }, 10000));
    }
    int mLive = 0;
};

TEST_F(RtcGstTest, StunServersBecomeWebrtcbinsSingleUrlForm) {
    struct Case {
        const char* server;
        const char* url;
    } cases[] = {
        {"stun:stun.l.google.com:19302", "stun://stun.l.google.com:19302"},
        {"stun://stun.example.org:3478", "stun://stun.example.org:3478"},
        {"turn:relay.example.org:3478", ""},
        {"stun:stun.example.org", ""},
        {"stun:stun.example.org:34x8", ""},
        {"stun:user@evil:1", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(RtcGst::stunUrl(c.server), c.url);
    }
}

TEST_F(RtcGstTest, TheDuelNetworkComesFromTheEnvironmentOverItsDefaults) {
    struct Case {
        const char* stun;  // null: unset
        const char* noStun;
        const char* addresses;
        const char* first;
        const char* second;
        const char* local;
    } cases[] = {
        {nullptr, nullptr, nullptr, "stun:stun.l.google.com:19302", "stun:stun.cloudflare.com:3478",
         ""},
        {nullptr, "1", "127.0.0.1", "", "", "127.0.0.1"},
        {"stun:a.example:1, bad, stun:b.example:2, stun:c.example:3", "0",
         " 127.0.0.1 , host.example, ::1", "stun:a.example:1", "stun:b.example:2", "127.0.0.1,::1"},
        {"", nullptr, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stun ? c.stun : "(unset)");
        // The three guards have to be alive while peerConfig runs, as it reads the environment at
        // each call. They are made anew for each case, so one case's values do not carry into the
        // next.
        TestSupport::EnvGuard stun("KORVANTH_DUEL_STUN", c.stun);
        TestSupport::EnvGuard off("KORVANTH_DUEL_NO_STUN", c.noStun);
        TestSupport::EnvGuard local("KORVANTH_DUEL_ADDRESSES", c.addresses);
        Rtc::PeerConfig config = DuelNetwork::peerConfig();
        EXPECT_EQ(config.stunServers[0], c.first);
        EXPECT_EQ(config.stunServers[1], c.second);
        EXPECT_EQ(config.localAddress, c.local);
        EXPECT_FALSE(config.iceTcp);
    }
}

TEST_F(RtcGstTest, PeerStatesAndChannelSignalsBecomeTheSeamsEvents) {
    Far far;
    std::string error;
    ASSERT_TRUE(far.make(error)) << error;
    // A negotiated channel exists as soon as it is created, without any connection, which lets the
    // test fire its signals by hand on a peer that never meets another.
    Rtc::Channel* chat = far.channel("chat", true, 7, error);
    ASSERT_NE(chat, nullptr) << error;
    ASSERT_NE(RtcGst::Test::channelObject(chat), nullptr);
    // This peer has no certificate of another device to check, and without this call the channel
    // signals below would be refused, as the next test shows.
    RtcGst::Test::trust(far.peer());
    struct Case {
        const char* what;
        std::function<void()> fire;
        bool reported;
        Rtc::EventKind kind;
        Rtc::PeerState peerState;
        bool text;
        std::string data;
    } cases[] = {
        {"new", [&] { RtcGst::Test::connectionState(far.peer(), 0); }, true,
         Rtc::EventKind::PeerState, Rtc::PeerState::New, false, ""},
        {"connecting", [&] { RtcGst::Test::connectionState(far.peer(), 1); }, true,
         Rtc::EventKind::PeerState, Rtc::PeerState::Connecting, false, ""},
        {"connected", [&] { RtcGst::Test::connectionState(far.peer(), 2); }, true,
         Rtc::EventKind::PeerState, Rtc::PeerState::Connected, false, ""},
        {"disconnected", [&] { RtcGst::Test::connectionState(far.peer(), 3); }, true,
         Rtc::EventKind::PeerState, Rtc::PeerState::Disconnected, false, ""},
        {"failed", [&] { RtcGst::Test::connectionState(far.peer(), 4); }, true,
         Rtc::EventKind::PeerState, Rtc::PeerState::Failed, false, ""},
        {"closed", [&] { RtcGst::Test::connectionState(far.peer(), 5); }, true,
         Rtc::EventKind::PeerState, Rtc::PeerState::Closed, false, ""},
        {"a state webrtcbin does not have", [&] { RtcGst::Test::connectionState(far.peer(), 9); },
         false, Rtc::EventKind::PeerState, Rtc::PeerState::New, false, ""},
        {"open", [&] { RtcGst::Test::onOpen(chat); }, true, Rtc::EventKind::Open,
         Rtc::PeerState::New, false, ""},
        {"open again", [&] { RtcGst::Test::onOpen(chat); }, false, Rtc::EventKind::Open,
         Rtc::PeerState::New, false, ""},
        {"binary message", [&] { RtcGst::Test::onData(chat, "\0ab", 3); }, true,
         Rtc::EventKind::Message, Rtc::PeerState::New, false, std::string("\0ab", 3)},
        {"binary message without bytes", [&] { RtcGst::Test::onData(chat, nullptr, 0); }, true,
         Rtc::EventKind::Message, Rtc::PeerState::New, false, ""},
        {"text message", [&] { RtcGst::Test::onString(chat, "{\"t\":\"m\",\"x\":\"GG\"}"); }, true,
         Rtc::EventKind::Message, Rtc::PeerState::New, true, "{\"t\":\"m\",\"x\":\"GG\"}"},
        {"error", [&] { RtcGst::Test::onError(chat, "sctp gave up"); }, true, Rtc::EventKind::Error,
         Rtc::PeerState::New, false, ""},
        {"close", [&] { RtcGst::Test::onClose(chat); }, true, Rtc::EventKind::Closed,
         Rtc::PeerState::New, false, ""},
    };
    // The order of the cases matters, since they share one peer and one channel: "open again" is
    // silent only because "open" ran before it, and "close" comes last. State 9 lies outside the
    // six known ones, 0 to 5, and must give no event at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t before = far.events().size();
        // The events are read straight after firing, without a wait, so the backend has to call
        // the sink before the fired signal returns. Exactly one more record than before also rules
        // out a doubled report.
        c.fire();
        std::vector<Got> got = far.events();
        if (!c.reported) {
            EXPECT_EQ(got.size(), before);
            continue;
        }
        ASSERT_EQ(got.size(), before + 1);
        const Got& g = got.back();
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.generation, 77);
        if (c.kind == Rtc::EventKind::PeerState) {
            EXPECT_EQ(g.peerState, c.peerState);
        }
        if (c.kind != Rtc::EventKind::PeerState) {
            EXPECT_EQ(g.channel, chat);
        }
        if (c.kind == Rtc::EventKind::Open || c.kind == Rtc::EventKind::Closed) {
            EXPECT_EQ(g.label, "chat");
        }
        // The expected binary data was built with an explicit length of 3: its first byte is zero,
        // and a string made from the bare literal would end there.
        if (c.kind == Rtc::EventKind::Message) {
            EXPECT_EQ(g.text, c.text);
            EXPECT_EQ(g.data, c.data);
        }
        if (c.kind == Rtc::EventKind::Error) {
            // The detail given to the signal, "sctp gave up", does not reach the sink. What
            // arrives is the fixed sentence the player may be shown.
            EXPECT_EQ(g.error, "THE DEVICES COULD NOT REACH EACH OTHER");
        }
    }
    // After close, webrtcbin's late calls reach nobody; the records stay valid.
    RtcGst::kBackend.close(far.peer());
    // Counted after close, so anything close itself might report is not mistaken for a late event.
    // The peer and chat pointers may still be used here because release comes only when far is
    // destroyed.
    size_t before = far.events().size();
    RtcGst::Test::connectionState(far.peer(), 5);
    RtcGst::Test::onClose(chat);
    RtcGst::Test::onData(chat, "\0x", 2);
    RtcGst::Test::onString(chat, "late");
    EXPECT_EQ(far.events().size(), before);
}

TEST_F(RtcGstTest, NothingOfTheOtherDeviceComesThroughBeforeItsCertificateMatchesItsDescription) {
    // A peer that never connected has no certificate of the other device to
    // check: its channels' signals are refused once, as one error.
    Far far;
    std::string error;
    ASSERT_TRUE(far.make(error)) << error;
    Rtc::Channel* chat = far.channel("chat", true, 7, error);
    ASSERT_NE(chat, nullptr) << error;
    // Unlike in the test before, nothing has declared this peer trusted. An open, a binary
    // message, a text and a close are fired, and the four together may leave only one record, the
    // refusal.
    RtcGst::Test::onOpen(chat);
    RtcGst::Test::onData(chat, "\0H", 2);
    RtcGst::Test::onString(chat, "{\"t\":\"m\",\"x\":\"HI\"}");
    RtcGst::Test::onClose(chat);
    std::vector<Got> got = far.events();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Rtc::EventKind::Error);
    EXPECT_EQ(got[0].error, "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED");
    // The peer's own state still shows.
    RtcGst::Test::connectionState(far.peer(), 4);
    // The second record is the connection state just fired: the certificate check holds back the
    // channels' signals, not the peer's own state changes.
    EXPECT_EQ(far.events().size(), 2u);
}

// The state a sink reaches, freed by its owner right after release.
struct SinkState {
    // Atomic because three threads run the sink at once while the test polls calls.
    std::atomic<int> calls{0};
    std::atomic<size_t> bytes{0};
};
std::atomic<SinkState*> gSinkState{nullptr};

void slowSink(const Rtc::Event& e) {
    // The pointer is loaded once and used to the end of the call, so setting gSinkState to null
    // stops new calls but not one already in here. Only release waiting for that call keeps the
    // state alive under it.
    SinkState* s = gSinkState.load();
    if (!s) return;
    s->calls.fetch_add(1);
    // A sink may wait a while, as the link's does for its lock.
    SDL_DelayNS(200000);
    // This second write, after the 0.2 ms pause, is the one that matters. If release returned
    // while a sink was still waiting, the state would already be deleted and this line would touch
    // freed memory.
    s->bytes.fetch_add(e.size);
}

TEST_F(RtcGstTest, OnceReleaseReturnsNoEventOfThePeerReachesItsSink) {
    // Whether a callback is running at the moment of release depends on timing, so the whole
    // sequence is repeated 60 times to meet different moments.
    for (int cycle = 0; cycle < 60; ++cycle) {
        SCOPED_TRACE(cycle);
        std::string error;
        Rtc::Peer* peer =
            RtcGst::kBackend.createPeer(DuelNetwork::peerConfig(), &slowSink, 9, error);
        ASSERT_NE(peer, nullptr) << error;
        Rtc::ChannelConfig config;
        config.label = "chat";
        config.negotiated = true;
        config.id = 7;
        Rtc::Channel* chat = RtcGst::kBackend.createChannel(peer, config, error);
        ASSERT_NE(chat, nullptr) << error;
        RtcGst::Test::trust(peer);
        auto* state = new SinkState;
        gSinkState = state;
        // webrtcbin's threads, as the handlers' references keep the peer.
        std::atomic<bool> stop{false};
        std::vector<std::thread> far;
        for (int t = 0; t < 3; ++t) {
            // The reference is taken here, before the thread exists, and given back by the thread
            // as its last act. Taken inside the thread it could come after release, when the peer
            // might be gone.
            RtcGst::Test::keep(peer);
            far.emplace_back([&, peer] {
                while (!stop) RtcGst::Test::onData(chat, "\0m", 2);
                RtcGst::Test::letGo(peer);
            });
        }
        // Closing starts only after three calls have entered the sink, so release really meets
        // running callbacks and not threads that have yet to start.
        waitFor([&] { return state->calls.load() >= 3; });
        // The order is the test. The three threads keep firing through close, release and the
        // delete of the state, and stop is set only afterwards, so each late onData has to be held
        // back by the backend itself.
        RtcGst::kBackend.close(peer);
        RtcGst::kBackend.release(peer);
        gSinkState = nullptr;
        delete state;
        stop = true;
        // Joined inside the cycle because the threads use stop and chat, which are locals of this
        // loop body.
        for (std::thread& t : far) t.join();
    }
}

// A set-up step is local work: one that a busy machine takes seconds over
// (here six, longer than the step was once allowed) still makes the offer,
// and only a step that never answers ends the set-up, at its limit, with
// the link's text and one line.
TEST_F(RtcGstTest, ASlowSetUpStepIsWaitedForAndOnlyAHungOneEndsTheSetUp) {
    struct Case {
        const char* what;
        int nextStepMs;  // RtcGst::Test::slowNextStep
        int limitMs;     // 0: the product's own
        bool made;
    } cases[] = {
        {"a step of six seconds", 6000, 0, true},
        {"a step that hangs", -1, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Far host;
        std::string error;
        ASSERT_TRUE(host.make(error)) << error;
        // The channel has to exist before makeOffer, so that the offer has a data channel to
        // describe.
        ASSERT_NE(host.channel("duel", false, -1, error), nullptr) << error;
        // Both settings go in before makeOffer. The first case keeps the product's own limit and
        // delays the step by 6000 ms, which must still succeed. The second never answers, with the
        // limit cut to 300 ms so that the test ends quickly.
        RtcGst::Test::setPromiseMs(c.limitMs);
        RtcGst::Test::slowNextStep(c.nextStepMs);
        TestSupport::ThreadLog log;
        EXPECT_EQ(RtcGst::kBackend.makeOffer(host.peer(), error), c.made) << error;
        // Put back at once, before any check, so that neither the delay nor the short limit
        // touches the gathering below or the next case.
        RtcGst::Test::slowNextStep(0);
        RtcGst::Test::setPromiseMs(0);
        if (c.made) {
            EXPECT_NE(host.gathered().find("a=fingerprint:"), std::string::npos);
            EXPECT_TRUE(log.with("took too long").empty());
        } else {
            EXPECT_EQ(error, "THE DEVICES COULD NOT REACH EACH OTHER");
            // Compared as a whole list, so a second line about the same step would fail the test
            // just as a missing one would.
            EXPECT_EQ(log.with("took too long"),
                      std::vector<std::string>{"network duel: create-offer took too long"});
        }
    }
}

TEST_F(RtcGstTest, TwoPeersOnLoopbackCarryTheDuelAndTheChatBothWays) {
    Far host;
    std::string error;
    ASSERT_TRUE(host.make(error)) << error;
    // Both host channels are made before the offer. The duel is in band and will be announced to
    // the guest, while the chat has id 7, which the guest has to use as well.
    Rtc::Channel* duel = host.channel("duel", false, -1, error);
    Rtc::Channel* hostChat = host.channel("chat", true, 7, error);
    ASSERT_TRUE(duel && hostChat) << error;
    ASSERT_TRUE(RtcGst::kBackend.makeOffer(host.peer(), error)) << error;
    std::string offer = host.gathered();
    EXPECT_TRUE(onlyLoopbackCandidates(offer));

    // The guest's records go through a second far end of its own.
    std::vector<Got> guestGot;
    std::mutex guestM;
    // The sink may not capture anything, as it is passed as a plain function pointer. These two
    // statics are how it reaches the test's list and its lock, and both must be set before the
    // guest is created.
    static std::vector<Got>* sGuest;
    static std::mutex* sGuestM;
    sGuest = &guestGot;
    sGuestM = &guestM;
    Rtc::EventSink guestSink = [](const Rtc::Event& e) {
        if (e.taken) *e.taken = true;
        std::lock_guard<std::mutex> lock(*sGuestM);
        sGuest->push_back(Got{e.kind, e.generation, e.peerState, e.channel, e.label ? e.label : "",
                              e.text, std::string((const char*)e.data, e.data ? e.size : 0), ""});
    };
    Rtc::Peer* guest = RtcGst::kBackend.createPeer(DuelNetwork::peerConfig(), guestSink, 5, error);
    ASSERT_NE(guest, nullptr) << error;
    Rtc::ChannelConfig chatConfig;
    chatConfig.label = "chat";
    chatConfig.negotiated = true;
    chatConfig.id = 7;
    // The same label and id 7 as the host's chat: the two halves find each other by the id, and no
    // announcement is sent for them.
    Rtc::Channel* guestChat = RtcGst::kBackend.createChannel(guest, chatConfig, error);
    ASSERT_NE(guestChat, nullptr) << error;
    // A channel the guest opens in band is told to the host, apart from the
    // host's own "duel" channel: the link ends on it.
    Rtc::ChannelConfig ownConfig;
    ownConfig.label = "duel";
    Rtc::Channel* guestOwn = RtcGst::kBackend.createChannel(guest, ownConfig, error);
    ASSERT_NE(guestOwn, nullptr) << error;
    ASSERT_TRUE(RtcGst::kBackend.acceptOffer(guest, offer, error)) << error;
    ASSERT_TRUE(waitFor([&] { return RtcGst::kBackend.gatheringComplete(guest); }));
    std::string answer = RtcGst::kBackend.localDescription(guest);
    EXPECT_TRUE(onlyLoopbackCandidates(answer));
    // Only now does the host know the guest's side. Before this call neither peer can connect, so
    // all waits for open channels come after it.
    ASSERT_TRUE(RtcGst::kBackend.setAnswer(host.peer(), answer, error)) << error;

    // The same bargain as Far::has: the predicate runs with guestM held and must not lock it
    // again.
    auto guestHas = [&](const std::function<bool(const Got&)>& test) {
        std::lock_guard<std::mutex> lock(guestM);
        for (const Got& g : guestGot)
            if (test(g)) return true;
        return false;
    };
    // The guest did not make this channel and learns its pointer only from the announcement. It is
    // set from inside the polled condition, and sends and comparisons below rely on it.
    Rtc::Channel* guestDuel = nullptr;
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(guestM);
        for (const Got& g : guestGot)
            if (g.kind == Rtc::EventKind::DataChannel && g.label == "duel") guestDuel = g.channel;
        return guestDuel != nullptr;
    }));
    ASSERT_TRUE(waitFor([&] { return host.opened(duel) && host.opened(hostChat); }));
    ASSERT_TRUE(waitFor([&] {
        return guestHas([&](const Got& g) {
                   return g.kind == Rtc::EventKind::Open && g.channel == guestDuel;
               }) &&
               guestHas([&](const Got& g) {
                   return g.kind == Rtc::EventKind::Open && g.channel == guestChat;
               });
    }));
    EXPECT_TRUE(host.has([](const Got& g) {
        return g.kind == Rtc::EventKind::PeerState && g.peerState == Rtc::PeerState::Connected;
    }));

    // The leading zero byte is the flag of a last chunk, here in front of 16000 bytes, the largest
    // chunk the link sends. It is added as std::string(1, '\0') because a "\0" literal would count
    // as an empty string.
    std::string toGuest = std::string(1, '\0') + bytes(16000, 1);
    std::string toHost = std::string(1, '\0') + "H";
    ASSERT_TRUE(RtcGst::kBackend.send(duel, (const uint8_t*)toGuest.data(), toGuest.size(), false));
    ASSERT_TRUE(
        RtcGst::kBackend.send(guestDuel, (const uint8_t*)toHost.data(), toHost.size(), false));
    const std::string line = "{\"t\":\"m\",\"x\":\"GOOD LUCK\"}";
    ASSERT_TRUE(RtcGst::kBackend.send(hostChat, (const uint8_t*)line.data(), line.size(), true));
    ASSERT_TRUE(RtcGst::kBackend.send(guestChat, (const uint8_t*)line.data(), line.size(), true));
    auto message = [](Rtc::Channel* c, bool text, const std::string& data) {
        // Captures by value because the returned predicate outlives this call. References to c,
        // text and data would dangle by the time waitFor uses it.
        return [=](const Got& g) {
            return g.kind == Rtc::EventKind::Message && g.channel == c && g.text == text &&
                   g.data == data;
        };
    };
    EXPECT_TRUE(waitFor([&] { return guestHas(message(guestDuel, false, toGuest)); }));
    EXPECT_TRUE(waitFor([&] { return host.has(message(duel, false, toHost)); }));
    EXPECT_TRUE(waitFor([&] { return guestHas(message(guestChat, true, line)); }));
    EXPECT_TRUE(waitFor([&] { return host.has(message(hostChat, true, line)); }));

    EXPECT_TRUE(waitFor([&] {
        return guestHas(
            [&](const Got& g) { return g.kind == Rtc::EventKind::Open && g.channel == guestOwn; });
    }));
    const std::string own = std::string(1, '\0') + "OWN";
    ASSERT_TRUE(RtcGst::kBackend.send(guestOwn, (const uint8_t*)own.data(), own.size(), false));
    ASSERT_TRUE(
        RtcGst::kBackend.send(guestDuel, (const uint8_t*)toHost.data(), toHost.size(), false));
    EXPECT_TRUE(waitFor([&] {
        int n = 0;
        for (const Got& g : host.events())
            n += g.kind == Rtc::EventKind::Message && g.data == toHost;
        // The host's "H" was sent once above and once more after the guest's own channel had
        // spoken, so two arrivals show that the duel channel keeps working beside the extra one.
        return n == 2;
    }));
    Rtc::Channel* announced = nullptr;
    EXPECT_TRUE(waitFor([&] { return (announced = host.announced()) != nullptr; }));
    // Both channels carry the label "duel", so only the pointers tell them apart: the guest's
    // channel must arrive as a new one and not be folded into the host's.
    EXPECT_NE(announced, duel);
    EXPECT_TRUE(host.has(
        [](const Got& g) { return g.kind == Rtc::EventKind::DataChannel && g.label == "duel"; }));
    // What comes on it never counts as the host's own channel's.
    EXPECT_FALSE(host.has([&](const Got& g) { return g.data == own && g.channel == duel; }));

    // The guest is released while its list and lock are still in scope, since its sink writes to
    // them until release returns.
    RtcGst::kBackend.close(guest);
    RtcGst::kBackend.release(guest);
    // The guest going shows on the host as its channels closing.
    EXPECT_TRUE(waitFor([&] {
        return host.has(
            [&](const Got& g) { return g.kind == Rtc::EventKind::Closed && g.channel == duel; });
    }));
}

// The link itself on webrtcbin, with the stand-in site between it and a far
// end on the backend.
class RtcGstLink : public RtcGstTest {
protected:
    // One site serves the whole suite, which saves a start for each test. SetUp resets it, so that
    // no room or scripted reply carries over.
    static void SetUpTestSuite() { sSite = std::make_unique<TestSupport::StandInSite>(); }
    static void TearDownTestSuite() { sSite.reset(); }
    void SetUp() override {
        RtcGstTest::SetUp();
        ASSERT_TRUE(sSite->started());
        sSite->reset();
        // useBackend hands back the backend in use before, which TearDown needs in order to
        // restore it.
        mOld = NetLink::useBackend(&RtcGst::kBackend);
        mUrl = std::make_unique<TestSupport::EnvGuard>("KORVANTH_SITE_URL", sSite->url("").c_str());
        // timing() returns a reference to the link's own intervals. Shorter pauses between
        // requests keep these tests from spending their time waiting for the next poll.
        NetLink::Timing& t = NetLink::timing();
        t.pollMs = 20;
        t.joinMs = 20;
        t.listMs = 50;
    }
    void TearDown() override {
        // The link is reset while its webrtcbin backend is still in place, and only then is the
        // old backend put back. The base TearDown comes last because it waits for the peers, the
        // link's among them, to be gone.
        NetLink::reset();
        NetLink::useBackend(mOld);
        mUrl.reset();
        RtcGstTest::TearDown();
    }
    Http::Response post(const std::string& body) {
        return Http::request("POST", sSite->url("/api/duel.php"), body,
                             "Content-Type: application/json");
    }
    Http::Response get(const std::string& query) {
        return Http::request("GET", sSite->url("/api/duel.php") + "?" + query, "", "");
    }
    std::string value(const Http::Response& r, const char* key) {
        return jsonValue(r.body, key, 0, r.body.size());
    }
    std::string hostedCode() {
        // Also stops when the link has failed, so an error does not cost the full wait. The result
        // is then no code, which is why callers assert four characters and print text(1), the
        // link's error.
        waitFor([] { return !NetLink::text(0).empty() || NetLink::state() == NetLink::Failed; });
        return NetLink::text(0);
    }

    static std::unique_ptr<TestSupport::StandInSite> sSite;
    const Rtc::Backend* mOld = nullptr;
    std::unique_ptr<TestSupport::EnvGuard> mUrl;
};

std::unique_ptr<TestSupport::StandInSite> RtcGstLink::sSite;

TEST_F(RtcGstLink, TheLinkCarriesChunkedMessagesAndTheChatInEitherRole) {
    for (bool linkHosts : {true, false}) {
        SCOPED_TRACE(linkHosts ? "the link hosts" : "the link joins");
        Far far;
        std::string error;
        ASSERT_TRUE(far.make(error)) << error;
        // Created before any description is made or accepted, as the chat must exist on both sides
        // under id 7.
        Rtc::Channel* farChat = far.channel("chat", true, 7, error);
        Rtc::Channel* farDuel = nullptr;
        ASSERT_NE(farChat, nullptr) << error;
        std::string offer, answer;
        if (linkHosts) {
            NetLink::host("ANNA", false);
            std::string code = hostedCode();
            ASSERT_EQ(code.size(), 4u) << NetLink::text(1);
            // Plays the joining device by hand: it fetches the offer from the site, lets the far
            // end answer, and posts the finished answer for the link's next poll.
            offer = value(get("action=room&code=" + code), "offer");
            ASSERT_TRUE(RtcGst::kBackend.acceptOffer(far.peer(), offer, error)) << error;
            answer = far.gathered();
            ASSERT_EQ(post("{\"action\":\"answer\",\"code\":\"" + code +
                           "\",\"answer\":" + TextTools::jsonQuote(answer) + "}")
                          .status,
                      200);
            // When the link hosts, it is the one that made the duel channel, so the far end has to
            // wait for the announcement. In the other role the far end makes the channel itself,
            // before its offer.
            ASSERT_TRUE(waitFor([&] { return (farDuel = far.announced()) != nullptr; }));
        } else {
            farDuel = far.channel("duel", false, -1, error);
            ASSERT_NE(farDuel, nullptr) << error;
            ASSERT_TRUE(RtcGst::kBackend.makeOffer(far.peer(), error)) << error;
            offer = far.gathered();
            Http::Response hosted = post("{\"action\":\"host\",\"name\":\"FAR\",\"offer\":" +
                                         TextTools::jsonQuote(offer) + ",\"public\":false}");
            std::string code = value(hosted, "code"), token = value(hosted, "token");
            NetLink::join(code);
            // Until the link has posted its answer the field can read as the text "null", so both
            // that and an empty value mean "ask again". The token returned with the room is what
            // lets the host side poll.
            ASSERT_TRUE(waitFor([&] {
                answer = value(get("action=poll&code=" + code + "&token=" + token), "answer");
                return !answer.empty() && answer != "null";
            }));
            ASSERT_TRUE(RtcGst::kBackend.setAnswer(far.peer(), answer, error)) << error;
        }
        EXPECT_TRUE(onlyLoopbackCandidates(offer));
        EXPECT_TRUE(onlyLoopbackCandidates(answer));
        ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Open; })) << NetLink::text(1);
        // The link being Open speaks for this side only. The far end's own two open events are
        // awaited as well before it is asked to send or receive.
        ASSERT_TRUE(waitFor([&] { return far.opened(farDuel) && far.opened(farChat); }));

        // A Start-sized message leaves in chunks of 16000 behind their flags.
        std::string big = bytes(40000, linkHosts ? 3 : 4);
        // 40000 bytes leave as three messages of 16001, 16001 and 8001 bytes, flagged 1, 1 and 0.
        // The seed differs between the roles, so a leftover from the first round could not pass
        // for the second.
        ASSERT_TRUE(NetLink::send((const uint8_t*)big.data(), int(big.size())));
        EXPECT_TRUE(waitFor([&] { return far.joined(farDuel) == big; }));
        EXPECT_TRUE(far.has([&](const Got& g) {
            return g.kind == Rtc::EventKind::Message && g.channel == farDuel &&
                   g.data.size() == 16001 && g.data[0] == 1;
        }));
        // And the far end's chunks come back as one message.
        std::string reply = bytes(20000, 5);
        // The far end does the link's chunking by hand: 16000 bytes behind flag 1, more to come,
        // then the remaining 4000 behind flag 0. The receiver must give out nothing until the
        // second has arrived.
        std::string first = "\x01" + reply.substr(0, 16000),
                    last = std::string(1, '\0') + reply.substr(16000);
        ASSERT_TRUE(
            RtcGst::kBackend.send(farDuel, (const uint8_t*)first.data(), first.size(), false));
        ASSERT_TRUE(
            RtcGst::kBackend.send(farDuel, (const uint8_t*)last.data(), last.size(), false));
        std::vector<uint8_t> in(NetLink::kMaxMessage);
        int n = 0;
        // Zero means nothing has arrived yet, and any other value ends the wait, a negative one
        // too. The std::max below keeps a negative count from turning into a huge size.
        ASSERT_TRUE(
            waitFor([&] { return (n = NetLink::receive(in.data(), int(in.size()))) != 0; }));
        EXPECT_EQ(std::string((const char*)in.data(), size_t(std::max(n, 0))), reply);
        // The chat travels on the negotiated channel 7 beside the duel.
        ASSERT_TRUE(NetLink::sendChat("{\"t\":\"name\",\"n\":\"ANNA\"}"));
        EXPECT_TRUE(waitFor([&] {
            return far.has([&](const Got& g) {
                return g.kind == Rtc::EventKind::Message && g.channel == farChat && g.text &&
                       g.data == "{\"t\":\"name\",\"n\":\"ANNA\"}";
            });
        }));

        // The last message sent before close still arrives.
        const uint8_t quit[2] = {'Q', 1};
        // Close follows the send at once, with no wait between, so the link must be Idle straight
        // away and yet still deliver these two bytes. They arrive as three: flag 0, 'Q' and 1.
        ASSERT_TRUE(NetLink::send(quit, 2));
        NetLink::close();
        EXPECT_EQ(NetLink::state(), NetLink::Idle);
        EXPECT_TRUE(waitFor([&] {
            return far.has([&](const Got& g) {
                return g.kind == Rtc::EventKind::Message && g.channel == farDuel &&
                       g.data == std::string("\0Q\x01", 3);
            });
        }));
    }
}

// The description with the last digit of every fingerprint changed, as
// whoever sits between the devices could change it.
std::string tampered(std::string sdp) {
    for (size_t at = sdp.find("a=fingerprint:"); at != std::string::npos;
         at = sdp.find("a=fingerprint:", at + 1)) {
        // The line may end in \r\n, in \n or with the text itself. In each case the character
        // before the end is the last digit of the fingerprint.
        size_t end = sdp.find_first_of("\r\n", at);
        char& last = sdp[(end == std::string::npos ? sdp.size() : end) - 1];
        // The digit always changes, since '0' becomes '1' and anything else becomes '0'. It stays
        // a valid hexadecimal digit, so the description still parses and only the comparison with
        // the certificate can fail.
        last = last == '0' ? '1' : '0';
    }
    return sdp;
}

using PeerEvents::renamed;
using PeerEvents::stripped;
using TestSupport::ThreadLog;

TEST_F(RtcGstLink, ADescriptionWhoseFingerprintWasChangedOnTheWayEndsTheLinkBeforeAnyMessage) {
    struct Case {
        const char* what;
        std::string (*change)(std::string);
        const char* reason;
    } cases[] = {
        {"a digit changed", tampered, "its certificate does not match its description"},
        {"no fingerprint left", stripped, "its description holds no fingerprint"},
        {"only an unknown algorithm", renamed,
         "its description holds no fingerprint of a known algorithm"},
    };
    // Three changes in two roles make six runs. Each begins with a reset site and a fresh log, as
    // the refusal is counted per run.
    for (const Case& c : cases)
        for (bool linkHosts : {true, false}) {
            SCOPED_TRACE(std::string(c.what) +
                         (linkHosts ? ", the link hosts" : ", the link joins"));
            sSite->reset();
            ThreadLog log;
            Far far;
            std::string error;
            ASSERT_TRUE(far.make(error)) << error;
            Rtc::Channel* farChat = far.channel("chat", true, 7, error);
            ASSERT_NE(farChat, nullptr) << error;
            Rtc::Channel* farDuel = nullptr;
            if (linkHosts) {
                NetLink::host("ANNA", false);
                std::string code = hostedCode();
                ASSERT_EQ(code.size(), 4u) << NetLink::text(1);
                std::string offer = value(get("action=room&code=" + code), "offer");
                ASSERT_TRUE(RtcGst::kBackend.acceptOffer(far.peer(), offer, error)) << error;
                // Only the copy on its way to the link is changed. The far end's own backend keeps
                // its true description and takes part as an honest peer would.
                std::string answer = c.change(far.gathered());
                // Shows that the change took out no more than it should: the connection details
                // are still there, so a failure below is due to the fingerprint.
                ASSERT_NE(answer.find("a=ice-ufrag:"), std::string::npos);
                ASSERT_EQ(post("{\"action\":\"answer\",\"code\":\"" + code +
                               "\",\"answer\":" + TextTools::jsonQuote(answer) + "}")
                              .status,
                          200);
            } else {
                farDuel = far.channel("duel", false, -1, error);
                ASSERT_NE(farDuel, nullptr) << error;
                ASSERT_TRUE(RtcGst::kBackend.makeOffer(far.peer(), error)) << error;
                Http::Response hosted =
                    post("{\"action\":\"host\",\"name\":\"FAR\",\"offer\":" +
                         TextTools::jsonQuote(c.change(far.gathered())) + ",\"public\":false}");
                std::string code = value(hosted, "code"), token = value(hosted, "token");
                NetLink::join(code);
                // A changed digit is found only once the certificate itself is seen, so the link
                // first answers and the far end has to go on with the connection. In the other two
                // cases the offer alone is enough to refuse, and no answer is waited for.
                if (c.change == tampered) {
                    std::string answer;
                    ASSERT_TRUE(waitFor([&] {
                        answer =
                            value(get("action=poll&code=" + code + "&token=" + token), "answer");
                        return !answer.empty() && answer != "null";
                    }));
                    ASSERT_TRUE(RtcGst::kBackend.setAnswer(far.peer(), answer, error)) << error;
                }
            }
            // The far end speaks as soon as its channels open: none of it may count.
            bool spoke = false;
            bool failed = waitFor([&] {
                // When the link hosts, the far end has no duel channel until one is announced, so
                // the search is part of the polling. In a run where the channels do not open,
                // nothing is sent and the refusal has to come without it.
                if (!farDuel) farDuel = far.announced();
                if (!spoke && farDuel && far.opened(farDuel) && far.opened(farChat)) {
                    // The literal is split because \x takes as many hexadecimal digits as follow:
                    // "\x001" would swallow the '1' of the text. The length 9 is given because the
                    // third byte is zero.
                    const std::string hello = std::string(1, '\0') + std::string(
                                                                         "H\x06\x00"
                                                                         "1.35-1",
                                                                         9);
                    const std::string line = "{\"t\":\"m\",\"x\":\"HI\"}";
                    RtcGst::kBackend.send(farDuel, (const uint8_t*)hello.data(), hello.size(),
                                          false);
                    RtcGst::kBackend.send(farChat, (const uint8_t*)line.data(), line.size(), true);
                    spoke = true;
                }
                return NetLink::state() == NetLink::Failed;
            });
            ASSERT_TRUE(failed) << NetLink::state();
            EXPECT_EQ(NetLink::text(1),
                      "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED");
            // Leaves time for messages and callbacks still under way. After it there must be
            // nothing to receive, and neither the state nor the text may have changed.
            SDL_Delay(300);
            uint8_t in[64];
            EXPECT_EQ(NetLink::receive(in, sizeof in), 0);
            EXPECT_EQ(NetLink::state(), NetLink::Failed);
            EXPECT_EQ(NetLink::text(1),
                      "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED");
            {
                // The two flags are read under the link's own lock, because callbacks can be at
                // work on other threads. The braces give the lock back before close is called.
                std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
                EXPECT_FALSE(NetLink::duelChannelOpen);
                EXPECT_FALSE(NetLink::chatChannelOpen);
            }
            // Exactly one line, although several signals may arrive on a refused connection.
            EXPECT_EQ(
                log.count(std::string("network duel: the other device was refused: ") + c.reason),
                1);
            NetLink::close();
        }
}

TEST_F(RtcGstLink, AnAnswerThatIsNoUsableDescriptionEndsTheHostInFailed) {
    // A well-formed digest, so that the case using it passes the fingerprint check and fails on
    // the channel's details, with the general text and not with the refusal.
    const std::string kSomeDigest =
        "51:D8:DF:60:9A:B2:28:EA:08:BB:32:AF:76:84:A8:76:2C:B8:E9:72:1F:2D:5C:E8:C7:24:CB:70:E8:38:"
        "69:0E";
    struct Case {
        const char* what;
        std::string answer;
        const char* error;
    } cases[] = {
        {"no description at all", "HELLO", "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a description without a data channel",
         "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n"
         "m=audio 9 RTP/AVP 0\r\nc=IN IP4 127.0.0.1\r\n",
         "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a data channel the host cannot take",
         "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=application 9 UDP/DTLS/SCTP "
         "webrtc-datachannel\r\n"
         "c=IN IP4 127.0.0.1\r\na=mid:7\r\na=fingerprint:sha-256 " +
             kSomeDigest + "\r\n",
         "THE DEVICES COULD NOT REACH EACH OTHER"},
        // Nothing could prove the other device: the link refuses it, whatever else the description
        // holds.
        {"a data channel without a fingerprint",
         "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=application 9 UDP/DTLS/SCTP "
         "webrtc-datachannel\r\n"
         "c=IN IP4 127.0.0.1\r\na=mid:7\r\n",
         "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED"},
        {"a data channel with a fingerprint of an unknown algorithm only",
         "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=application 9 UDP/DTLS/SCTP "
         "webrtc-datachannel\r\n"
         "c=IN IP4 127.0.0.1\r\na=mid:7\r\na=fingerprint:md5 "
         "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF\r\n",
         "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Quoted twice: the description becomes a JSON string inside the reply body, and the body
        // becomes a JSON string inside the script. With one layer missing the script would not
        // parse.
        std::string body = "{\"answer\":" + TextTools::jsonQuote(c.answer) + "}";
        // Scripted before the link hosts, so that its poll for an answer gets this text. No far
        // end is needed, as the site's reply plays its part.
        ASSERT_TRUE(
            sSite->script("/api/duel.php", "poll",
                          "[{\"status\":200,\"body\":" + TextTools::jsonQuote(body) + "}]"));
        NetLink::host("ANNA", false);
        ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }))
            << NetLink::state();
        EXPECT_EQ(NetLink::text(1), c.error);
        // Brings the link back from Failed before the next case hosts again.
        NetLink::close();
    }
}

TEST_F(RtcGstLink, AMissingElementEndsTheDuelInFailedWithItsName) {
    // Adds a name no plugin provides to what the backend asks for. The error shows the name in
    // capitals, and TearDown takes the demand away again.
    RtcGst::Test::requireElement("korvanthnosuchelement");
    NetLink::host("ANNA", false);
    ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Failed; }));
    EXPECT_EQ(NetLink::text(1), "THE DUEL NEEDS THE GSTREAMER ELEMENT KORVANTHNOSUCHELEMENT");
    // The elements are checked before the site is asked for a room, so a machine that cannot play
    // leaves no room behind that others could try to join.
    EXPECT_EQ(sSite->count("/api/duel.php", "host"), 0);
}

TEST_F(RtcGstLink, ConnectionsClosedAtAnyStepLeaveIdleWhileTheirCallbacksStillFire) {
    // Each cycle closes at another step: while gathering, after the room is
    // up, while the far end is answering, once open with messages in flight.
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        Far far;
        std::string error;
        ASSERT_TRUE(far.make(error)) << error;
        ASSERT_NE(far.channel("chat", true, 7, error), nullptr);
        NetLink::host("ANNA", false);
        // The conditions build on each other: cycle 0 closes right after host, cycle 1 has a code,
        // cycle 2 has also posted an answer, and cycle 3 has waited for the open link.
        if (cycle >= 1) {
            std::string code = hostedCode();
            ASSERT_EQ(code.size(), 4u);
            if (cycle >= 2) {
                std::string offer = value(get("action=room&code=" + code), "offer");
                ASSERT_TRUE(RtcGst::kBackend.acceptOffer(far.peer(), offer, error)) << error;
                // In cycle 2 the link is closed straight after this post, without waiting for it
                // to pick up the answer, so the close can fall anywhere in the connecting.
                post("{\"action\":\"answer\",\"code\":\"" + code +
                     "\",\"answer\":" + TextTools::jsonQuote(far.gathered()) + "}");
            }
            if (cycle >= 3) {
                ASSERT_TRUE(waitFor([] { return NetLink::state() == NetLink::Open; }));
                Rtc::Channel* farDuel = nullptr;
                ASSERT_TRUE(
                    waitFor([&] { return (farDuel = far.announced()) && far.opened(farDuel); }));
                std::string chunk = std::string(1, '\0') + "late";
                // Fifty messages each way with nothing read in between, so that some are queued or
                // still travelling when close comes.
                for (int i = 0; i < 50; ++i) {
                    RtcGst::kBackend.send(farDuel, (const uint8_t*)chunk.data(), chunk.size(),
                                          false);
                    NetLink::send((const uint8_t*)"x", 1);
                }
            }
        }
        NetLink::close();
        EXPECT_EQ(NetLink::state(), NetLink::Idle);
        // What the old connection still says changes nothing.
        SDL_Delay(50);
        uint8_t in[16];
        // In cycle 3 the far end's messages may have been waiting unread. Closing must drop them
        // along with whatever arrives during the 50 ms.
        EXPECT_EQ(NetLink::receive(in, sizeof in), 0);
        EXPECT_EQ(NetLink::state(), NetLink::Idle);
    }
}

}  // namespace

namespace {

// An independent peer, aiortc, against the link on webrtcbin, in both roles.
TEST_F(RtcGstLink, AnAiortcPeerSpeaksTheLinkInEitherRole) {
    for (bool linkHosts : {true, false}) {
        SCOPED_TRACE(linkHosts ? "the link hosts" : "aiortc hosts");
        sSite->reset();
        std::string code;
        if (linkHosts) {
            NetLink::host("ANNA", false);
            code = hostedCode();
            ASSERT_EQ(code.size(), 4u) << NetLink::text(1);
        }
        // code is copied into the arguments here. When aiortc hosts it is still unset, and the
        // test fills it in later from the room list without touching what the running process was
        // given.
        std::vector<std::string> argv = {TestSupport::python(),
                                         KORVANTH_SOURCE_DIR "/tests/online/aiortc_peer.py",
                                         "--site",
                                         sSite->url(""),
                                         "--role",
                                         linkHosts ? "guest" : "host",
                                         "--code",
                                         code};
        TestSupport::RunResult result;
        // runUntil blocks until one of the two closing words appears or 60 seconds pass, so it
        // gets its own thread while the test drives the link. result belongs to that thread until
        // the join.
        std::thread peer([&] {
            result = TestSupport::runUntil(argv, {}, ".", 60000, [](const std::string& out) {
                return out.find("interop: done") != std::string::npos ||
                       out.find("interop: failed") != std::string::npos;
            });
        });
        if (!linkHosts) {
            // The room aiortc hosts is public: the list names it.
            ASSERT_TRUE(waitFor([&] {
                Http::Response list = get("action=list");
                // Finds the host's name, then goes back to the brace that opens its room and
                // forward to the one that closes it, so the code is read from that room and not
                // from another in the list. Without the name the condition is false and the list
                // is fetched again.
                size_t at = list.body.find("AIORTC");
                size_t start = at == std::string::npos ? at : list.body.rfind('{', at);
                if (start == std::string::npos) return false;
                code = jsonValue(list.body, "code", start, list.body.find('}', start));
                return code.size() == 4;
            }));
            NetLink::join(code);
        }
        // Given 30 seconds because a Python process has to start first. The result is kept and
        // asserted only after the join, when the peer's output can be added to the message.
        bool open = waitFor([] { return NetLink::state() == NetLink::Open; }, 30000);
        std::vector<uint8_t> in(NetLink::kMaxMessage);
        // Gives the next whole message, or an empty string when none comes within 10 seconds, so a
        // silent peer shows up as a failed comparison.
        auto next = [&]() {
            int n = 0;
            waitFor([&] { return (n = NetLink::receive(in.data(), int(in.size()))) != 0; }, 10000);
            return std::string((const char*)in.data(), size_t(std::max(n, 0)));
        };
        if (open) {
            EXPECT_EQ(next(), std::string("H\x06\x00"
                                          "1.35-1",
                                          9));
            std::string big = bytes(40000, 9);
            ASSERT_TRUE(NetLink::send((const uint8_t*)big.data(), int(big.size())));
            // The peer sends back what it gets, so one comparison covers the link's chunking on
            // the way out and its joining on the way in, against a second implementation.
            EXPECT_EQ(next(), big);
            for (int i = 0; i < 5; ++i) {
                const uint8_t ping = 'P';
                ASSERT_TRUE(NetLink::send(&ping, 1));
                EXPECT_EQ(next(), "P");
            }
            // Retried until the link takes the line, since nothing here has waited for the chat
            // channel to open; an open duel alone does not promise it.
            ASSERT_TRUE(waitFor(
                [] { return NetLink::sendChat("{\"t\":\"m\",\"x\":\"HI FROM KORVANTH\"}"); }));
            const uint8_t quit[2] = {'Q', 1};
            ASSERT_TRUE(NetLink::send(quit, 2));
            EXPECT_EQ(next(), std::string("Q\x01", 2));
        }
        peer.join();
        NetLink::close();
        ASSERT_TRUE(open) << NetLink::text(1) << "\n" << result.output;
        EXPECT_FALSE(result.timedOut) << result.output;
        EXPECT_NE(result.output.find("interop: chat {\"t\":\"m\",\"x\":\"HI FROM KORVANTH\"}"),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find("interop: done"), std::string::npos) << result.output;
        std::string log = sSite->log();
        std::string offer = jsonValue(log, "offer", 0, log.size());
        // The offer is looked up in the site's log, which need not hold one, so an empty result is
        // accepted and only an offer that was found is checked.
        EXPECT_TRUE(offer.empty() || onlyLoopbackCandidates(offer));
    }
}

// What this process holds now: its threads and its resident memory.
int threadCount() {
    // Linux shows one entry under /proc/self/task for each thread of the process, so counting
    // entries counts threads. The callback has no captures and reaches n through the pointer
    // passed along. A directory that cannot be read gives -1.
    int n = 0;
    if (SDL_EnumerateDirectory(
            "/proc/self/task",
            [](void* count, const char*, const char*) {
                ++*static_cast<int*>(count);
                return SDL_ENUM_CONTINUE;
            },
            &n))
        return n;
    return -1;
}

long residentBytes() {
    const std::vector<uint8_t> statm = TestSupport::readFile("/proc/self/statm");
    const std::string text(statm.begin(), statm.end());
    // The second number in statm is the resident size in pages, so reading starts after the first
    // blank and the value is multiplied by the page size: "5000 1200" with 4096-byte pages is
    // 4915200 bytes. A text without a blank gives -1.
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return -1;
    return std::atol(text.c_str() + blank + 1) * long(sysconf(_SC_PAGESIZE));
}

// A guest that opens thousands of channels of its own once the link is
// open: the host ends the link on the first and keeps nothing of the rest,
// so its threads stay few all along and its memory comes back.
TEST_F(RtcGstLink, AFloodOfChannelsEndsTheLinkWithoutCostingTheHostThreadsOrMemory) {
    constexpr int kChannels = 3000;
    // Set far below the 3000 channels, so a host that spent even one thread on each would go over
    // it long before the flood ended.
    constexpr int kMostThreads = 100;
#ifdef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory back in its quarantine (256 MB by
    // default), so what the host gives back does not show in its size.
    constexpr long kMostKept = 256l * 1024 * 1024;
#else
    constexpr long kMostKept = 20l * 1024 * 1024;
#endif
    NetLink::host("ANNA", false);
    const std::string code = hostedCode();
    ASSERT_EQ(code.size(), 4u) << NetLink::text(1);
    std::vector<std::string> argv = {TestSupport::python(),
                                     KORVANTH_SOURCE_DIR "/tests/online/aiortc_peer.py",
                                     "--site",
                                     sSite->url(""),
                                     "--role",
                                     "guest",
                                     "--code",
                                     code,
                                     "--flood",
                                     std::to_string(kChannels),
                                     "--timeout",
                                     "5"};
    TestSupport::RunResult result;
    std::atomic<bool> ended{false};
    std::thread peer([&] {
        result = TestSupport::runUntil(argv, {}, ".", 120000, [](const std::string& out) {
            return out.find("interop: the duel channel is") != std::string::npos ||
                   out.find("interop: done") != std::string::npos ||
                   out.find("interop: failed") != std::string::npos;
        });
        // Set only after result is complete. The flag is atomic because the sampling loop below
        // reads it from the test's thread.
        ended = true;
    });
    // The flood ends the link moments after it opens, and Lost follows only
    // Open: either shows the link came up.
    const bool open = waitFor(
        [] { return NetLink::state() == NetLink::Open || NetLink::state() == NetLink::Lost; },
        30000);
    // Measured once the link has come up, so the cost of setting up the connection does not count
    // as memory kept from the flood.
    const long before = residentBytes();
    int most = threadCount();
    while (!ended) {
        // The highest count during the flood is what is judged, as threads that came and went
        // again would not show in a count at the end.
        most = std::max(most, threadCount());
        SDL_Delay(2);
    }
    peer.join();
    // Read before close, which would turn it into Idle and hide how the link had ended.
    const int after = NetLink::state();
    NetLink::close();
    ASSERT_TRUE(open) << NetLink::text(1) << "\n" << result.output;
    EXPECT_EQ(after, NetLink::Lost);
    // Shows that the guest really got to open channels. Without it a peer that did nothing would
    // pass the limits on threads and memory just as well.
    EXPECT_NE(result.output.find("interop: opened "), std::string::npos) << result.output;
    // The host's peer is given time to go before memory is measured again, or what it still held
    // would be counted as kept.
    EXPECT_TRUE(waitFor([this] { return RtcGst::Test::livePeers() <= mLive; }, 10000));
    EXPECT_LE(most, kMostThreads);
    const long kept = residentBytes() - before;
    EXPECT_LE(kept, kMostKept) << kept / 1024 << " KiB kept";
    // Stored with the test's result, so the two figures can be compared from run to run even while
    // they stay within the limits.
    RecordProperty("most_threads", most);
    RecordProperty("kept_kib", int(kept / 1024));
}

}  // namespace
