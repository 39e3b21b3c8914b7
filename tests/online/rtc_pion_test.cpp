// The WebRTC backend on pion (the Windows build's, run under wine): two real
// peers in this process on 127.0.0.1 without STUN, descriptions that are
// none, the release that no event outlives, and the link's contract.
#include "online/rtc_pion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "online/link_contract.h"

namespace {

using LinkContract::announced;
using LinkContract::Got;
using LinkContract::has;
using LinkContract::loopback;
using LinkContract::message;
using LinkContract::opened;
using LinkContract::record;
using LinkContract::waitFor;

const Rtc::Backend& b = RtcPion::kBackend;

// Every candidate line of a description names 127.0.0.1, and there is one;
// no mDNS name and no STUN-found address either.
::testing::AssertionResult onlyLoopbackCandidates(const std::string& sdp) {
    int candidates = 0;
    for (size_t at = sdp.find("a=candidate:"); at != std::string::npos;
         at = sdp.find("a=candidate:", at + 1)) {
        const std::string line = sdp.substr(at, sdp.find('\n', at) - at);
        if (line.find(" 127.0.0.1 ") == std::string::npos ||
            line.find("typ host") == std::string::npos)
            return ::testing::AssertionFailure() << "a candidate off this machine: " << line;
        ++candidates;
    }
    if (candidates == 0) return ::testing::AssertionFailure() << "no candidate in:\n" << sdp;
    if (sdp.find(".local") != std::string::npos)
        return ::testing::AssertionFailure() << "an mDNS name in:\n" << sdp;
    return ::testing::AssertionSuccess();
}

// A host and a guest on pion, on loopback.
struct Pair : LinkContract::Pair {
    explicit Pair(int generation) : LinkContract::Pair(RtcPion::kBackend, generation) {}
};

TEST(RtcPion, TwoPeersOnLoopbackCarryTheDuelAndTheChatBothWays) {
    Pair pair(100);
    pair.connect();
    EXPECT_TRUE(onlyLoopbackCandidates(pair.offer));
    EXPECT_TRUE(onlyLoopbackCandidates(pair.answer));
    Rtc::Channel* guestDuel = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (guestDuel = announced(pair.guestGeneration, "duel")) != nullptr; }));
    ASSERT_TRUE(waitFor([&] {
        return has(pair.hostGeneration, opened(pair.duel)) &&
               has(pair.hostGeneration, opened(pair.hostChat)) &&
               has(pair.guestGeneration, opened(guestDuel)) &&
               has(pair.guestGeneration, opened(pair.guestChat));
    }));
    EXPECT_TRUE(has(pair.hostGeneration, [](const Got& g) {
        return g.kind == Rtc::EventKind::PeerState && g.peerState == Rtc::PeerState::Connected;
    }));

    // The largest chunk the link sends, a flag byte and 16000 bytes.
    std::string toGuest(16001, '\0');
    for (size_t i = 1; i < toGuest.size(); ++i) toGuest[i] = char(i * 31);
    const std::string toHost = std::string(1, '\0') + "H";
    const std::string line = "{\"t\":\"m\",\"x\":\"GOOD LUCK\"}";
    ASSERT_TRUE(b.send(pair.duel, (const uint8_t*)toGuest.data(), toGuest.size(), false));
    ASSERT_TRUE(b.send(guestDuel, (const uint8_t*)toHost.data(), toHost.size(), false));
    ASSERT_TRUE(b.send(pair.hostChat, (const uint8_t*)line.data(), line.size(), true));
    ASSERT_TRUE(b.send(pair.guestChat, (const uint8_t*)line.data(), line.size(), true));
    EXPECT_TRUE(
        waitFor([&] { return has(pair.guestGeneration, message(guestDuel, false, toGuest)); }));
    EXPECT_TRUE(
        waitFor([&] { return has(pair.hostGeneration, message(pair.duel, false, toHost)); }));
    EXPECT_TRUE(
        waitFor([&] { return has(pair.guestGeneration, message(pair.guestChat, true, line)); }));
    EXPECT_TRUE(
        waitFor([&] { return has(pair.hostGeneration, message(pair.hostChat, true, line)); }));

    // A channel the guest opens in band shows on the host as announced: the
    // link decides what becomes of it.
    std::string error;
    ASSERT_NE(b.createChannel(pair.guest, Rtc::ChannelConfig{"duel", false, -1}, error), nullptr)
        << error;
    EXPECT_TRUE(waitFor([&] { return announced(pair.hostGeneration, "duel") != nullptr; }));

    // What was sent right before a close still leaves; then the host sees
    // the guest's channels close.
    const std::string last = std::string(1, '\0') + "QUIT";
    ASSERT_TRUE(b.send(guestDuel, (const uint8_t*)last.data(), last.size(), false));
    b.close(pair.guest);
    EXPECT_FALSE(b.send(guestDuel, (const uint8_t*)last.data(), last.size(), false));
    EXPECT_TRUE(waitFor([&] { return has(pair.hostGeneration, message(pair.duel, false, last)); }));
    EXPECT_TRUE(waitFor([&] {
        return has(pair.hostGeneration, [&](const Got& g) {
            return g.kind == Rtc::EventKind::Closed && g.channel == pair.duel;
        });
    }));
}

TEST(RtcPion, DescriptionsThatAreNoneAreRefusedWithTheirReason) {
    const std::string noData =
        "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=audio 9 RTP/AVP 0\r\n";
    // Those without a usable fingerprint are the link's contract's.
    const std::string head = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n";
    const std::string media =
        "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\nc=IN IP4 127.0.0.1\r\na=mid:0\r\n";
    const std::string sha256 =
        "a=fingerprint:sha-256 "
        "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:"
        "45:67:89\r\n";
    const std::string noIce = head + media + sha256;
    struct Case {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"no description at all", "HELLO", "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a description without a data channel", noData,
         "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a description with a NUL", std::string("v=0\r\n\0m=application ", 22),
         "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a data channel pion cannot take", noIce, "THE DEVICES COULD NOT REACH EACH OTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Rtc::Peer* guest = b.createPeer(loopback(), &record, 400, error);
        ASSERT_NE(guest, nullptr) << error;
        EXPECT_FALSE(b.acceptOffer(guest, c.text, error));
        EXPECT_EQ(error, c.error);
        b.close(guest);
        b.release(guest);
    }
}

struct SinkState {
    std::atomic<bool> released{false};
    std::atomic<int> calls{0};
    std::atomic<int> late{0};  // calls that began after release returned
};
std::atomic<SinkState*> gSinkState{nullptr};

void slowSink(const Rtc::Event& e) {
    SinkState* s = gSinkState.load();
    if (!s) return record(e);
    if (s->released) s->late.fetch_add(1);
    s->calls.fetch_add(1);
    // A sink may wait a while, as the link's does for its lock.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    if (s->released) s->late.fetch_add(1);
}

// The host's chat takes a stream of the guest's lines through a slow sink;
// the host's release, with no close before it, waits for the call under way
// and lets none begin after it.
TEST(RtcPion, OnceReleaseReturnsNoEventOfThePeerReachesItsSink) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        SinkState state;
        std::string error;
        Rtc::Peer* host = b.createPeer(loopback(), &slowSink, 500 + cycle, error);
        Rtc::Peer* guest = b.createPeer(loopback(), &record, 510 + cycle, error);
        ASSERT_TRUE(host && guest) << error;
        Rtc::Channel* hostChat = b.createChannel(host, Rtc::ChannelConfig{"chat", true, 7}, error);
        Rtc::Channel* guestChat =
            b.createChannel(guest, Rtc::ChannelConfig{"chat", true, 7}, error);
        ASSERT_TRUE(hostChat && guestChat) << error;
        ASSERT_TRUE(b.makeOffer(host, error)) << error;
        ASSERT_TRUE(waitFor([&] { return b.gatheringComplete(host); }, 5000));
        ASSERT_TRUE(b.acceptOffer(guest, b.localDescription(host), error)) << error;
        ASSERT_TRUE(waitFor([&] { return b.gatheringComplete(guest); }, 5000));
        gSinkState = &state;
        ASSERT_TRUE(b.setAnswer(host, b.localDescription(guest), error)) << error;
        ASSERT_TRUE(waitFor([&] { return has(510 + cycle, opened(guestChat)); }));
        std::atomic<bool> stop{false};
        std::thread far([&] {
            const std::string line = "{\"t\":\"m\",\"x\":\"GG\"}";
            while (!stop) {
                b.send(guestChat, (const uint8_t*)line.data(), line.size(), true);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        ASSERT_TRUE(waitFor([&] { return state.calls.load() >= 20; }));
        b.release(host);
        state.released = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop = true;
        far.join();
        EXPECT_EQ(state.late.load(), 0);
        gSinkState = nullptr;
        b.close(guest);
        b.release(guest);
    }
}

}  // namespace

namespace LinkContract {

const Adapter kPion = {
    .name = "pion",
    .backend = &RtcPion::kBackend,
    .unbound = sdpUnbound,
    .tamper = tampered,
    .stackError = RtcPion::Test::channelError,
};

INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::Values(&kPion),
                         [](const ::testing::TestParamInfo<const Adapter*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace LinkContract
