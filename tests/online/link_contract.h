#pragma once
// The duel link's contract, written once and run against every backend:
// text from outside reaches the log printable and bounded, a description
// without a usable fingerprint is refused with the link's refusal, a channel
// the other device opens ends the link, and a changed fingerprint is refused
// before anything of the other device counts. Each test program includes
// this once and instantiates the suite with an adapter per backend it has;
// a point that does not apply to a backend is skipped with the adapter's
// reason.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "online/net_link.h"
#include "online/net_link_state.h"
#include "online/peer_events.h"
#include "online/rtc_backend.h"
#include "platform/log_text.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace LinkContract {

inline constexpr const char* kRefused =
    "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED";

// A description whose binding to the device that wrote it is gone or
// unusable, and the reason the log gives for it (null: the backend logs
// none).
struct Unbound {
    const char* what;
    std::function<std::string(const std::string&)> change;
    const char* reason;
};

struct Adapter {
    const char* name;
    const Rtc::Backend* backend;
    // Why its descriptions bind no device (neither a DTLS fingerprint nor a
    // key of its own); null when they do.
    const char* noFingerprint = nullptr;
    // Where they do: descriptions without a usable binding, the text that
    // refuses them, and the binding changed on the way.
    std::vector<Unbound> (*unbound)() = nullptr;
    const char* unboundText = kRefused;
    std::string (*tamper)(std::string description) = nullptr;
    // Why a changed binding is refused without a reason of the refusing
    // device's own (no error, no line); null when it says why.
    const char* quietRefusal = nullptr;
    // Why a channel its sink leaves may stay open (it costs nothing); null
    // when the backend must end the connection at once.
    const char* keepsChannels = nullptr;
    // Why the other device learns of that end only later (no goodbye on
    // the wire); null when its channels close at once.
    const char* endsSilently = nullptr;
    // The stack's own error on a channel, with a text of its own; null when
    // the backend has no such text from outside (noStackError says why).
    void (*stackError)(Rtc::Channel* channel, const char* text) = nullptr;
    const char* noStackError = nullptr;
    // NetLink's link set up to a far end that opens a channel of its own in
    // band; null: the far end is a second peer on the backend, which makes
    // that channel before the descriptions cross.
    bool (*linkWithForeignChannel)(bool linkHosts, const char* label) = nullptr;
    // The far end of that link sends one chunk on its "duel" channel.
    void (*farSends)(const std::string& chunk) = nullptr;
    void (*setUp)() = nullptr;
    void (*tearDown)() = nullptr;
};

inline std::ostream& operator<<(std::ostream& out, const Adapter* adapter) {
    return out << adapter->name;
}

using PeerEvents::Got;
using PeerEvents::waitFor;

// Every peer made here reports to one log, told apart by generation.
inline std::mutex gM;
inline std::vector<Got> gGot;

// Takes every channel announced but a "foreign" one, as a link takes its own.
inline void record(const Rtc::Event& e) {
    if (e.taken && std::string(e.label ? e.label : "") != "foreign") *e.taken = true;
    Got g{e.kind,
          e.generation,
          e.peerState,
          e.channel,
          e.label ? e.label : "",
          e.text,
          std::string((const char*)e.data, e.data ? e.size : 0),
          e.error ? e.error : ""};
    std::lock_guard<std::mutex> lock(gM);
    gGot.push_back(g);
}

inline bool has(int generation, const std::function<bool(const Got&)>& test) {
    std::lock_guard<std::mutex> lock(gM);
    for (const Got& g : gGot)
        if (g.generation == generation && test(g)) return true;
    return false;
}

inline std::function<bool(const Got&)> opened(Rtc::Channel* c) {
    return [c](const Got& g) { return g.kind == Rtc::EventKind::Open && g.channel == c; };
}

inline std::function<bool(const Got&)> closedChannel(Rtc::Channel* c) {
    return [c](const Got& g) { return g.kind == Rtc::EventKind::Closed && g.channel == c; };
}

inline std::function<bool(const Got&)> message(Rtc::Channel* c, bool text,
                                               const std::string& data) {
    return [=](const Got& g) {
        return g.kind == Rtc::EventKind::Message && g.channel == c && g.text == text &&
               g.data == data;
    };
}

// The channel announced in band with this label, or null.
inline Rtc::Channel* announced(int generation, const std::string& label) {
    std::lock_guard<std::mutex> lock(gM);
    for (const Got& g : gGot)
        if (g.generation == generation && g.kind == Rtc::EventKind::DataChannel && g.label == label)
            return g.channel;
    return nullptr;
}

inline Rtc::PeerConfig loopback() {
    Rtc::PeerConfig config;
    config.localAddress = "127.0.0.1";
    return config;
}

inline const Adapter*& current() {
    static const Adapter* adapter = nullptr;
    return adapter;
}

inline const Rtc::Backend& backend() { return *current()->backend; }

inline bool gathered(const Rtc::Backend& b, Rtc::Peer* peer) {
    return waitFor([&b, peer] { return b.gatheringComplete(peer); });
}

// A host with its "duel" and "chat" channels (and one more in band when
// extra is given) and a guest with its "chat" channel; the descriptions
// cross through change, as a site in between might pass them on.
struct Pair {
    const Rtc::Backend& b;
    int hostGeneration, guestGeneration;
    Rtc::Peer* host = nullptr;
    Rtc::Peer* guest = nullptr;
    Rtc::Channel *duel = nullptr, *hostChat = nullptr, *guestChat = nullptr;
    std::string offer, answer;

    Pair(const Rtc::Backend& backend, int generation)
        : b(backend), hostGeneration(generation), guestGeneration(generation + 1) {}
    ~Pair() {
        for (Rtc::Peer* p : {host, guest}) {
            if (!p) continue;
            b.close(p);
            b.release(p);
        }
    }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;
    void connect(const std::function<void(std::string& offer, std::string& answer)>& change = {},
                 const char* extra = nullptr) {
        std::string error;
        host = b.createPeer(loopback(), &record, hostGeneration, error);
        guest = b.createPeer(loopback(), &record, guestGeneration, error);
        ASSERT_TRUE(host && guest) << error;
        duel = b.createChannel(host, Rtc::ChannelConfig{"duel", false, -1}, error);
        hostChat = b.createChannel(host, Rtc::ChannelConfig{"chat", true, 7}, error);
        guestChat = b.createChannel(guest, Rtc::ChannelConfig{"chat", true, 7}, error);
        ASSERT_TRUE(duel && hostChat && guestChat) << error;
        if (extra) {
            ASSERT_NE(b.createChannel(host, {extra, false, -1}, error), nullptr) << error;
        }
        ASSERT_TRUE(b.makeOffer(host, error)) << error;
        ASSERT_TRUE(gathered(b, host));
        offer = b.localDescription(host);
        std::string passedOffer = offer, passedAnswer;
        if (change) change(passedOffer, passedAnswer);
        ASSERT_TRUE(b.acceptOffer(guest, passedOffer, error)) << error;
        ASSERT_TRUE(gathered(b, guest));
        answer = b.localDescription(guest);
        passedAnswer = answer;
        if (change) {
            std::string unchanged = offer;
            change(unchanged, passedAnswer);
        }
        ASSERT_TRUE(b.setAnswer(host, passedAnswer, error)) << error;
    }
};

// Description changes, as whoever sits between the devices could make them.
// The first hex digit of the sha-256 fingerprint, changed.
inline std::string tampered(std::string sdp) {
    const std::string mark = "a=fingerprint:sha-256 ";
    const size_t at = sdp.find(mark);
    if (at == std::string::npos) return sdp;
    char& digit = sdp[at + mark.size()];
    digit = digit == 'A' ? 'B' : 'A';
    return sdp;
}

using PeerEvents::renamed;
using PeerEvents::stripped;

// The far end of NetLink's link when it is a second peer on the backend.
struct FarEnd {
    static constexpr int kGeneration = 9000;
    Rtc::Peer* peer = nullptr;
    Rtc::Channel* duel = nullptr;
    Rtc::Channel* chat = nullptr;
};
inline FarEnd gFar;

inline void dropFar() {
    if (!gFar.peer) return;
    backend().close(gFar.peer);
    backend().release(gFar.peer);
    gFar = FarEnd{};
}

// As the signalling would, without the site: NetLink's own peer and
// channels on one side, the far end on the other, which opens a channel
// "foreign" of its own beside what the link expects when it is given, and
// whose description reaches the link through change when that is given.
inline bool peerLink(bool linkHosts, const char* foreign, std::string (*change)(std::string)) {
    const Rtc::Backend& b = backend();
    NetLink::close();
    dropFar();
    int generation;
    {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        generation = NetLink::linkGeneration.load();
        NetLink::linkState = linkHosts ? NetLink::Hosting : NetLink::Joining;
    }
    std::string error;
    NetLink::PeerRef peer = NetLink::newPeer(generation, error);
    gFar.peer = b.createPeer(loopback(), &record, FarEnd::kGeneration, error);
    if (!peer || !gFar.peer) return false;
    Rtc::Channel* chat = NetLink::chatChannel(peer, error);
    gFar.chat = b.createChannel(gFar.peer, {"chat", true, 7}, error);
    if (!chat || !gFar.chat) return false;
    const auto passed = [change](const std::string& description) {
        return change ? change(description) : description;
    };
    // The far end's own in-band channel, made before the descriptions cross,
    // opens with the connection.
    if (linkHosts) {
        Rtc::Channel* duel = NetLink::duelChannel(peer, error);
        if (!NetLink::adopt(generation, peer, duel, chat) || !b.makeOffer(peer.get(), error) ||
            !gathered(b, peer.get()))
            return false;
        if (foreign && !b.createChannel(gFar.peer, {foreign, false, -1}, error)) return false;
        if (!b.acceptOffer(gFar.peer, b.localDescription(peer.get()), error) ||
            !gathered(b, gFar.peer))
            return false;
        return b.setAnswer(peer.get(), passed(b.localDescription(gFar.peer)), error);
    }
    gFar.duel = b.createChannel(gFar.peer, {"duel", false, -1}, error);
    if (!gFar.duel || (foreign && !b.createChannel(gFar.peer, {foreign, false, -1}, error)) ||
        !b.makeOffer(gFar.peer, error) || !gathered(b, gFar.peer))
        return false;
    if (!NetLink::adopt(generation, peer, nullptr, chat) ||
        !b.acceptOffer(peer.get(), passed(b.localDescription(gFar.peer)), error) ||
        !gathered(b, peer.get()))
        return false;
    return b.setAnswer(gFar.peer, b.localDescription(peer.get()), error);
}

// The far end's "duel" channel: its own when it hosts, else the one the
// link announced to it.
inline Rtc::Channel* farDuel() {
    if (!gFar.duel) gFar.duel = announced(FarEnd::kGeneration, "duel");
    return gFar.duel;
}

inline void peerFarSends(const std::string& chunk) {
    if (Rtc::Channel* duel = farDuel())
        backend().send(duel, (const uint8_t*)chunk.data(), chunk.size(), false);
}

class Contract : public ::testing::TestWithParam<const Adapter*> {
protected:
    void SetUp() override {
        current() = GetParam();
        {
            std::lock_guard<std::mutex> lock(gM);
            gGot.clear();
        }
        if (GetParam()->setUp) GetParam()->setUp();
        mOld = NetLink::useBackend(GetParam()->backend);
    }
    void TearDown() override {
        NetLink::reset();
        dropFar();
        NetLink::useBackend(mOld);
        if (GetParam()->tearDown) GetParam()->tearDown();
    }
    bool linkWithForeignChannel(bool linkHosts, const char* label) {
        auto setUp = GetParam()->linkWithForeignChannel;
        return setUp ? setUp(linkHosts, label) : peerLink(linkHosts, label, nullptr);
    }
    void farSends(const std::string& chunk) {
        auto send = GetParam()->farSends;
        send ? send(chunk) : peerFarSends(chunk);
    }
    const Rtc::Backend* mOld = nullptr;
    TestSupport::EnvGuard mNoStun{"KORVANTH_DUEL_NO_STUN", "1"};
    TestSupport::EnvGuard mLocal{"KORVANTH_DUEL_ADDRESSES", "127.0.0.1"};
};

// The other device names its channels, and the stack's error text may quote
// what it sent: the log shows either only as printable text, within bounds.
TEST_P(Contract, AChannelsLabelAndTheStacksErrorTextReachTheLogOnlyAsPrintableText) {
    if (!GetParam()->stackError) GTEST_SKIP() << GetParam()->noStackError;
    const std::string label = "\x1b[2J\nnetwork duel: connected as the guest";
    Pair pair(backend(), 600);
    pair.connect({}, label.c_str());
    Rtc::Channel* theirs = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (theirs = announced(pair.guestGeneration, label)) != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return has(pair.guestGeneration, opened(theirs)); }));
    const std::string text =
        "sctp\r\nnetwork duel: the duel ended normally\x1b[0m" + std::string(400, 'x');
    TestSupport::ThreadLog log;
    GetParam()->stackError(theirs, text.c_str());
    std::vector<std::string> lines = log.with("channel failed");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "network duel: the \"" + LogText::printable(label) +
                            "\" channel failed: " + LogText::printable(text));
    EXPECT_EQ(LogText::printable(label), "?[2J?network duel: connected as the guest");
    EXPECT_LT(lines[0].size(), 500u);
}

// The DTLS stacks' descriptions without a fingerprint of a known algorithm.
inline std::vector<Unbound> sdpUnbound() {
    const std::string head = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n";
    const std::string media =
        "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\nc=IN IP4 127.0.0.1\r\na=mid:0\r\n";
    constexpr const char* kNone = "its description holds no fingerprint";
    constexpr const char* kUnknown = "its description holds no fingerprint of a known algorithm";
    return {
        {"no fingerprint", PeerEvents::stripped, kNone},
        {"fingerprints of unknown algorithms only", PeerEvents::renamed, kUnknown},
        {"a bare data channel", [=](const std::string&) { return head + media; }, kNone},
        {"an md5 fingerprint only",
         [=](const std::string&) { return head + media + "a=fingerprint:md5 AB:CD:EF:01\r\n"; },
         kUnknown},
    };
}

// Through either door a description comes in (the guest's offer, the
// host's answer), one without a usable binding is refused before the stack
// reads it: the backend's refusal for the player, and where the backend
// gives one, a line with the reason for the log.
TEST_P(Contract, ADescriptionWithoutAUsableFingerprintIsRefusedWithTheLinksText) {
    if (!GetParam()->unbound) GTEST_SKIP() << GetParam()->noFingerprint;
    for (const Unbound& c : GetParam()->unbound())
        for (bool atHost : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (atHost ? ", the host's answer" : ", the offer"));
            const Rtc::Backend& b = backend();
            std::string error;
            Pair pair(b, 700);
            pair.host = b.createPeer(loopback(), &record, pair.hostGeneration, error);
            pair.guest = b.createPeer(loopback(), &record, pair.guestGeneration, error);
            ASSERT_TRUE(pair.host && pair.guest) << error;
            ASSERT_NE(b.createChannel(pair.host, {"duel", false, -1}, error), nullptr) << error;
            ASSERT_TRUE(b.makeOffer(pair.host, error)) << error;
            ASSERT_TRUE(gathered(b, pair.host));
            std::string offer = b.localDescription(pair.host);
            TestSupport::ThreadLog log;
            bool taken;
            if (atHost) {
                ASSERT_TRUE(b.acceptOffer(pair.guest, offer, error)) << error;
                ASSERT_TRUE(gathered(b, pair.guest));
                taken = b.setAnswer(pair.host, c.change(b.localDescription(pair.guest)), error);
            } else {
                taken = b.acceptOffer(pair.guest, c.change(offer), error);
            }
            EXPECT_FALSE(taken);
            EXPECT_EQ(error, GetParam()->unboundText);
            std::vector<std::string> lines;
            if (c.reason)
                lines.push_back(std::string("network duel: the other device was refused: ") +
                                c.reason);
            EXPECT_EQ(log.with("network duel:"), lines);
        }
}

// A channel the other device opens that the link does not expect ends the
// link with one line, and nothing of that connection counts after it.
TEST_P(Contract, AChannelTheOtherDeviceOpensOfItsOwnEndsTheLink) {
    const std::string label = "\x1b[2J\nforeign";
    const std::string line = "network duel: the other device opened a channel \"" +
                             LogText::printable(label) + "\" of its own; the link ends";
    for (bool linkHosts : {true, false}) {
        SCOPED_TRACE(linkHosts ? "the link hosts" : "the link joins");
        TestSupport::ThreadLog log;
        ASSERT_TRUE(linkWithForeignChannel(linkHosts, label.c_str()));
        ASSERT_TRUE(waitFor([&] { return log.count(line) == 1; })) << NetLink::state();
        const int ended = NetLink::state();
        EXPECT_TRUE(ended == NetLink::Lost || ended == NetLink::Failed) << ended;
        farSends(std::string(1, '\0') + "H");
        SDL_Delay(200);
        uint8_t in[16];
        EXPECT_EQ(NetLink::receive(in, sizeof in), 0);
        EXPECT_EQ(NetLink::state(), ended);
        EXPECT_EQ(log.with("of its own").size(), 1u);
        NetLink::close();
    }
}

// A backend whose channels cost threads and memory ends the connection on
// a channel its sink leaves: what the other device sends after reaches no
// one, and (where the stack says goodbye) the other device's channels close.
inline void foreignChannelOnAnOpenPair(bool farSeesTheEnd) {
    Pair pair(backend(), 500);
    pair.connect();
    Rtc::Channel* guestDuel = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (guestDuel = announced(pair.guestGeneration, "duel")) != nullptr; }));
    ASSERT_TRUE(waitFor([&] {
        return has(pair.hostGeneration, opened(pair.duel)) &&
               has(pair.guestGeneration, opened(guestDuel));
    }));
    std::string error;
    ASSERT_NE(backend().createChannel(pair.guest, {"foreign", false, -1}, error), nullptr) << error;
    ASSERT_TRUE(waitFor([&] { return announced(pair.hostGeneration, "foreign") != nullptr; }));
    if (farSeesTheEnd) {
        EXPECT_TRUE(
            waitFor([&] { return has(pair.guestGeneration, closedChannel(guestDuel)); }, 5000));
    }
    const std::string late = std::string(1, '\0') + "LATE";
    backend().send(guestDuel, (const uint8_t*)late.data(), late.size(), false);
    SDL_Delay(300);
    EXPECT_FALSE(has(pair.hostGeneration, message(pair.duel, false, late)));
}

TEST_P(Contract, AChannelTheLinkDoesNotTakeEndsTheConnectionAtOnce) {
    if (GetParam()->keepsChannels) GTEST_SKIP() << GetParam()->keepsChannels;
    foreignChannelOnAnOpenPair(false);
}

TEST_P(Contract, TheOtherDeviceSeesTheConnectionEndedOnAChannelTheLinkDoesNotTake) {
    if (GetParam()->keepsChannels) GTEST_SKIP() << GetParam()->keepsChannels;
    if (GetParam()->endsSilently) GTEST_SKIP() << GetParam()->endsSilently;
    foreignChannelOnAnOpenPair(true);
}

// Whoever passes the descriptions on changes the binding of one (the
// fingerprint, the key): the device that reads it refuses the other once it
// shows itself, with the refusal as the reason, before any channel of that
// device opens. A backend that refuses quietly ends the connection the
// host makes, and no channel opens on either side.
TEST_P(Contract, AFingerprintChangedOnTheWayIsRefusedBeforeAnyChannelOpens) {
    if (!GetParam()->tamper) GTEST_SKIP() << GetParam()->noFingerprint;
    const char* quiet = GetParam()->quietRefusal;
    const auto seen = [](const Got& g) {
        return g.kind == Rtc::EventKind::Open || g.kind == Rtc::EventKind::Message ||
               g.kind == Rtc::EventKind::DataChannel;
    };
    const auto failed = [](const Got& g) {
        return g.kind == Rtc::EventKind::PeerState && g.peerState == Rtc::PeerState::Failed;
    };
    struct Case {
        const char* what;
        bool answerChanged;  // else the offer
        int generation;
    } cases[] = {{"the answer, refused by the host", true, 200},
                 {"the offer, refused by the guest", false, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ThreadLog log;
        Pair pair(backend(), c.generation);
        pair.connect([&](std::string& offer, std::string& answer) {
            if (c.answerChanged && !answer.empty()) answer = GetParam()->tamper(answer);
            if (!c.answerChanged && answer.empty()) offer = GetParam()->tamper(offer);
        });
        const int refusing = c.answerChanged ? pair.hostGeneration : pair.guestGeneration;
        if (quiet) {
            SCOPED_TRACE(quiet);
            EXPECT_TRUE(waitFor([&] { return has(pair.hostGeneration, failed); }));
            SDL_Delay(500);
            EXPECT_FALSE(has(pair.hostGeneration, seen));
            EXPECT_FALSE(has(pair.guestGeneration, seen));
            continue;
        }
        EXPECT_TRUE(waitFor([&] {
            return has(refusing, [](const Got& g) {
                return g.kind == Rtc::EventKind::Error && g.error == kRefused;
            });
        }));
        SDL_Delay(500);
        EXPECT_FALSE(has(refusing, seen));
        // The failure the refusal brings is not reported over its reason.
        EXPECT_FALSE(has(refusing, failed));
        EXPECT_EQ(log.count("network duel: the other device was refused: its certificate does not "
                            "match its description"),
                  1);
    }
}

// The same through the link, in either role, with the far end speaking as
// soon as its channels open: the link ends in the refusal, and none of what
// the far end said counts. Where the backend refuses quietly, the host's
// connection ends (the link's, or the far end's while the link waits to be
// reached), and the link never opens.
TEST_P(Contract, AFingerprintChangedOnTheWayEndsTheLinkInTheRefusalBeforeAnyMessage) {
    if (!GetParam()->tamper) GTEST_SKIP() << GetParam()->noFingerprint;
    const char* quiet = GetParam()->quietRefusal;
    const auto farFailed = [] {
        return has(FarEnd::kGeneration, [](const Got& g) {
            return g.kind == Rtc::EventKind::PeerState && g.peerState == Rtc::PeerState::Failed;
        });
    };
    for (bool linkHosts : {true, false}) {
        SCOPED_TRACE(linkHosts ? "the link hosts" : "the link joins");
        TestSupport::ThreadLog log;
        ASSERT_TRUE(peerLink(linkHosts, nullptr, GetParam()->tamper));
        bool spoke = false;
        const bool failed = waitFor([&] {
            if (!spoke && farDuel() && has(FarEnd::kGeneration, opened(farDuel())) &&
                has(FarEnd::kGeneration, opened(gFar.chat))) {
                const std::string hello = std::string(1, '\0') + "H";
                const std::string line = "{\"t\":\"m\",\"x\":\"HI\"}";
                backend().send(farDuel(), (const uint8_t*)hello.data(), hello.size(), false);
                backend().send(gFar.chat, (const uint8_t*)line.data(), line.size(), true);
                spoke = true;
            }
            return NetLink::state() == NetLink::Failed || (quiet && farFailed());
        });
        ASSERT_TRUE(failed) << NetLink::state();
        SDL_Delay(300);
        uint8_t in[64];
        EXPECT_EQ(NetLink::receive(in, sizeof in), 0);
        {
            std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
            EXPECT_FALSE(NetLink::duelChannelOpen);
            EXPECT_FALSE(NetLink::chatChannelOpen);
        }
        if (quiet) {
            SCOPED_TRACE(quiet);
            EXPECT_NE(NetLink::state(), NetLink::Open);
            NetLink::close();
            continue;
        }
        EXPECT_EQ(NetLink::state(), NetLink::Failed);
        EXPECT_EQ(NetLink::text(1), kRefused);
        EXPECT_EQ(log.count("network duel: the other device was refused: its certificate does not "
                            "match its description"),
                  1);
        NetLink::close();
    }
}

}  // namespace LinkContract
