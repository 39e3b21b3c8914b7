// The WebRTC backend on pion (the Windows build's, run under wine): two real
// peers in this process on 127.0.0.1 without STUN, descriptions that are
// none, a fingerprint changed on the way, and the release that no event
// outlives.
#include "online/rtc_pion.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log_text.h"
#include "support/log_capture.h"

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 15000) {
    for (int i = 0; i < ms / 5; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

const Rtc::Backend& b = RtcPion::kBackend;

struct Got {
    Rtc::EventKind kind;
    int generation;
    Rtc::PeerState peerState;
    Rtc::Channel* channel;
    std::string label;
    bool text;
    std::string data;
    std::string error;
};

// Every peer of these tests reports to one log, told apart by generation.
std::mutex gM;
std::vector<Got> gGot;

// Takes every channel announced but a "foreign" one, as a link takes its own.
void record(const Rtc::Event& e) {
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

bool has(int generation, const std::function<bool(const Got&)>& test) {
    std::lock_guard<std::mutex> lock(gM);
    for (const Got& g : gGot)
        if (g.generation == generation && test(g)) return true;
    return false;
}

std::function<bool(const Got&)> opened(Rtc::Channel* c) {
    return [c](const Got& g) { return g.kind == Rtc::EventKind::Open && g.channel == c; };
}

std::function<bool(const Got&)> message(Rtc::Channel* c, bool text, const std::string& data) {
    return [=](const Got& g) {
        return g.kind == Rtc::EventKind::Message && g.channel == c && g.text == text &&
               g.data == data;
    };
}

// The channel announced in band with this label, or null.
Rtc::Channel* announced(int generation, const std::string& label) {
    std::lock_guard<std::mutex> lock(gM);
    for (const Got& g : gGot)
        if (g.generation == generation && g.kind == Rtc::EventKind::DataChannel && g.label == label)
            return g.channel;
    return nullptr;
}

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

Rtc::PeerConfig loopback() {
    Rtc::PeerConfig config;
    config.localAddress = "127.0.0.1";
    return config;
}

// A host with its "duel" and "chat" channels and a guest with its "chat"
// channel, on loopback; the descriptions cross through change, as a site
// in between might pass them on.
struct Pair {
    int hostGeneration, guestGeneration;
    Rtc::Peer* host = nullptr;
    Rtc::Peer* guest = nullptr;
    Rtc::Channel *duel = nullptr, *hostChat = nullptr, *guestChat = nullptr;
    std::string offer, answer;

    explicit Pair(int generation) : hostGeneration(generation), guestGeneration(generation + 1) {}
    ~Pair() {
        for (Rtc::Peer* p : {host, guest}) {
            if (!p) continue;
            b.close(p);
            b.release(p);
        }
    }
    void connect(const std::function<void(std::string& offer, std::string& answer)>& change = {}) {
        std::string error;
        host = b.createPeer(loopback(), &record, hostGeneration, error);
        guest = b.createPeer(loopback(), &record, guestGeneration, error);
        ASSERT_TRUE(host && guest) << error;
        duel = b.createChannel(host, Rtc::ChannelConfig{"duel", false, -1}, error);
        hostChat = b.createChannel(host, Rtc::ChannelConfig{"chat", true, 7}, error);
        guestChat = b.createChannel(guest, Rtc::ChannelConfig{"chat", true, 7}, error);
        ASSERT_TRUE(duel && hostChat && guestChat) << error;
        ASSERT_TRUE(b.makeOffer(host, error)) << error;
        ASSERT_TRUE(waitFor([&] { return b.gatheringComplete(host); }, 5000));
        offer = b.localDescription(host);
        std::string passedOffer = offer, passedAnswer;
        if (change) change(passedOffer, passedAnswer);
        ASSERT_TRUE(b.acceptOffer(guest, passedOffer, error)) << error;
        ASSERT_TRUE(waitFor([&] { return b.gatheringComplete(guest); }, 5000));
        answer = b.localDescription(guest);
        passedAnswer = answer;
        if (change) {
            std::string unchanged = offer;
            change(unchanged, passedAnswer);
        }
        ASSERT_TRUE(b.setAnswer(host, passedAnswer, error)) << error;
    }
};

// The first hex digit of the sha-256 fingerprint, changed.
void tamper(std::string& description) {
    const std::string mark = "a=fingerprint:sha-256 ";
    const size_t at = description.find(mark);
    ASSERT_NE(at, std::string::npos) << description;
    char& digit = description[at + mark.size()];
    digit = digit == 'A' ? 'B' : 'A';
}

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

// Whoever passes the descriptions on changes the fingerprint of one: the
// device that reads it refuses the other once its certificate shows, with
// the refusal as the reason and no channel of that device open.
TEST(RtcPion, ADeviceWhoseFingerprintWasChangedOnTheWayIsRefusedBeforeAnyChannelOpens) {
    struct Case {
        const char* what;
        bool answerChanged;  // else the offer
        int generation;
    } cases[] = {{"the answer, refused by the host", true, 200},
                 {"the offer, refused by the guest", false, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair pair(c.generation);
        pair.connect([&](std::string& offer, std::string& answer) {
            if (c.answerChanged && !answer.empty()) tamper(answer);
            if (!c.answerChanged && answer.empty()) tamper(offer);
        });
        const int refusing = c.answerChanged ? pair.hostGeneration : pair.guestGeneration;
        EXPECT_TRUE(waitFor([&] {
            return has(refusing, [](const Got& g) {
                return g.kind == Rtc::EventKind::Error &&
                       g.error ==
                           "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED";
            });
        }));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_FALSE(has(refusing, [](const Got& g) {
            return g.kind == Rtc::EventKind::Open || g.kind == Rtc::EventKind::Message ||
                   g.kind == Rtc::EventKind::DataChannel;
        }));
        // The failure the refusal brings is not reported over its reason.
        EXPECT_FALSE(has(refusing, [](const Got& g) {
            return g.kind == Rtc::EventKind::PeerState && g.peerState == Rtc::PeerState::Failed;
        }));
    }
}

TEST(RtcPion, DescriptionsThatAreNoneAreRefusedWithTheirReason) {
    const std::string noData =
        "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\nm=audio 9 RTP/AVP 0\r\n";
    const std::string head = "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\ns=-\r\nt=0 0\r\n";
    const std::string media =
        "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\nc=IN IP4 127.0.0.1\r\na=mid:0\r\n";
    const std::string sha256 =
        "a=fingerprint:sha-256 "
        "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:"
        "45:67:89\r\n";
    const std::string noIce = head + media + sha256;
    const std::string unknownOnly = head + media + "a=fingerprint:md5 AB:CD:EF:01\r\n";
    constexpr const char* kRefused =
        "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED";
    struct Case {
        const char* what;
        std::string text;
        const char* error;
        std::string line = "";  // the log's reason, as on Linux; empty: not checked
    } cases[] = {
        {"no description at all", "HELLO", "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a description without a data channel", noData,
         "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a description with a NUL", std::string("v=0\r\n\0m=application ", 22),
         "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS"},
        {"a data channel pion cannot take", noIce, "THE DEVICES COULD NOT REACH EACH OTHER"},
        // As on every platform: the link's refusal, before pion reads it.
        {"a description with no fingerprint", head + media, kRefused,
         "network duel: the other device was refused: its description holds no fingerprint"},
        {"fingerprints of unknown algorithms only", unknownOnly, kRefused,
         "network duel: the other device was refused: its description holds no fingerprint of a "
         "known algorithm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        Rtc::Peer* guest = b.createPeer(loopback(), &record, 400, error);
        ASSERT_NE(guest, nullptr) << error;
        TestSupport::LogCapture log;
        EXPECT_FALSE(b.acceptOffer(guest, c.text, error));
        EXPECT_EQ(error, c.error);
        if (!c.line.empty()) {
            EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
        }
        b.close(guest);
        b.release(guest);
    }
}

// A channel the other device opens that the link does not take ends the
// connection at once: the guest's own channels close, and the host hears
// nothing more of it.
TEST(RtcPion, AChannelTheLinkDoesNotTakeEndsTheConnectionAtOnce) {
    Pair pair(500);
    pair.connect();
    Rtc::Channel* guestDuel = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (guestDuel = announced(pair.guestGeneration, "duel")) != nullptr; }));
    ASSERT_TRUE(waitFor([&] {
        return has(pair.hostGeneration, opened(pair.duel)) &&
               has(pair.guestGeneration, opened(guestDuel));
    }));
    std::string error;
    ASSERT_NE(b.createChannel(pair.guest, Rtc::ChannelConfig{"foreign", false, -1}, error), nullptr)
        << error;
    ASSERT_TRUE(waitFor([&] { return announced(pair.hostGeneration, "foreign") != nullptr; }));
    EXPECT_TRUE(waitFor(
        [&] {
            return has(pair.guestGeneration, [&](const Got& g) {
                return g.kind == Rtc::EventKind::Closed && g.channel == guestDuel;
            });
        },
        5000));
    const std::string late = std::string(1, '\0') + "LATE";
    b.send(guestDuel, (const uint8_t*)late.data(), late.size(), false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(has(pair.hostGeneration, message(pair.duel, false, late)));
}

// The other device names its channels, and pion's error text may quote
// what it sent: the log shows either only as printable text, within bounds.
TEST(RtcPion, AChannelsLabelAndPionsErrorTextReachTheLogOnlyAsPrintableText) {
    Pair pair(600);
    pair.connect();
    ASSERT_TRUE(waitFor([&] { return has(pair.hostGeneration, opened(pair.duel)); }));
    const std::string label = "\x1b[2J\nnetwork duel: connected as the guest";
    std::string error;
    ASSERT_NE(b.createChannel(pair.guest, Rtc::ChannelConfig{label.c_str(), false, -1}, error),
              nullptr)
        << error;
    Rtc::Channel* theirs = nullptr;
    ASSERT_TRUE(
        waitFor([&] { return (theirs = announced(pair.hostGeneration, label)) != nullptr; }));
    const std::string text =
        "sctp\r\nnetwork duel: the duel ended normally\x1b[0m" + std::string(400, 'x');
    TestSupport::LogCapture log;
    RtcPion::Test::channelError(theirs, text.c_str());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "network duel: the \"" + LogText::printable(label) +
                                "\" channel failed: " + LogText::printable(text));
    EXPECT_EQ(LogText::printable(label), "?[2J?network duel: connected as the guest");
    EXPECT_LT(log.lines[0].size(), 500u);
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
