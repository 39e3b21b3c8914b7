// The loopback TCP link backend: its descriptions, two peers of one process
// on 127.0.0.1, a program that connects without the keys, and the last
// message before a close.
#include "online/rtc_tcp.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Thirty-two lower-case hex digits. The table below shows that this form matters: a key of 4
// digits and one of 32 upper-case letters are both refused.
const std::string kKey = "0123456789abcdef0123456789abcdef";

TEST(RtcTcpDescriptions, OnlyWellFormedLoopbackDescriptionsAreTaken) {
    struct Case {
        const char* what;
        std::string text;
        // Picks the parser, not the kind of text: true sends the text to parseAnswer, false to
        // parseOffer. That is how one row can hand an offer to the answer parser.
        bool answer;
        bool ok;
        // An offer names no address, so a parsed offer must leave the port at 0.
        int port;
        // Compared on success too, so a parser that takes a text must leave the error empty.
        const char* error;
    };
    // The rows keep pointers from c_str(), so this string has to outlive the table and stay
    // unchanged.
    const std::string none = "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS";
    const Case cases[] = {
        {"offer", RtcTcp::offerText(kKey), false, true, 0, ""},
        {"answer", RtcTcp::answerText(kKey, 40123), true, true, 40123, ""},
        {"answer with CR LF", "korvanth-tcp 1\r\nkey " + kKey + "\r\naddress 127.0.0.1 5\r\n", true,
         true, 5, ""},
        {"an offer is no answer", RtcTcp::offerText(kKey), true, false, 0, none.c_str()},
        {"other version", "korvanth-tcp 2\nkey " + kKey + "\n", false, false, 0, none.c_str()},
        {"short key", "korvanth-tcp 1\nkey 0123\n", false, false, 0, none.c_str()},
        {"upper-case key", "korvanth-tcp 1\nkey " + std::string(32, 'A') + "\n", false, false, 0,
         none.c_str()},
        {"an SDP", "v=0\r\no=- 1 1 IN IP4 127.0.0.1\r\n", false, false, 0, none.c_str()},
        {"empty", "", false, false, 0, none.c_str()},
        {"port 0", "korvanth-tcp 1\nkey " + kKey + "\naddress 127.0.0.1 0\n", true, false, 0,
         none.c_str()},
        {"port 70000", "korvanth-tcp 1\nkey " + kKey + "\naddress 127.0.0.1 70000\n", true, false,
         0, none.c_str()},
        {"port with a sign", "korvanth-tcp 1\nkey " + kKey + "\naddress 127.0.0.1 +80\n", true,
         false, 0, none.c_str()},
        {"another machine", "korvanth-tcp 1\nkey " + kKey + "\naddress 192.168.1.20 4000\n", true,
         false, 0, "THE OTHER DEVICE IS NOT ON THIS MACHINE"},
        {"a name", "korvanth-tcp 1\nkey " + kKey + "\naddress localhost 4000\n", true, false, 0,
         "THE OTHER DEVICE IS NOT ON THIS MACHINE"},
        {"any address", "korvanth-tcp 1\nkey " + kKey + "\naddress 0.0.0.0 4000\n", true, false, 0,
         "THE OTHER DEVICE IS NOT ON THIS MACHINE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so a key, port or error left by one row can't make the next one
        // pass.
        RtcTcp::Description d;
        std::string error;
        bool ok =
            c.answer ? RtcTcp::parseAnswer(c.text, d, error) : RtcTcp::parseOffer(c.text, d, error);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(error, c.error);
        if (ok) {
            EXPECT_EQ(d.key, kKey);
            EXPECT_EQ(d.port, c.port);
        }
    }
}

// What one side's sink saw. Sinks run on the I/O threads.
struct Seen {
    // Guards all the fields below: the sinks write them on the I/O threads while the test thread
    // reads them.
    std::mutex m;
    std::vector<Rtc::PeerState> states;
    std::vector<std::string> opened, announced, closed;
    std::vector<std::string> messages;  // label + ":" + (t|b) + bytes
    // The channel of the latest DataChannel event. For the guest this is its end of "duel", which
    // it never creates itself.
    Rtc::Channel* announcedChannel = nullptr;
};
// Made once and kept: the peers' threads may deliver their last events while
// the process already ends.
Seen& gHostSeen = *new Seen;
Seen& gGuestSeen = *new Seen;
// Each test's peers have generations of their own: the last events of an
// earlier test's peers, still closing, are not counted.
std::atomic<int> gTestGeneration{0};

void record(Seen& s, const Rtc::Event& e) {
    std::lock_guard<std::mutex> lock(s.m);
    // SetUp numbers the host 2g and the guest 2g + 1, so halving gives g for both: 6 and 7 belong
    // to test 3.
    if (e.generation / 2 != gTestGeneration.load()) return;
    // An event may come without a label, and building a std::string from a null pointer is
    // undefined.
    std::string label = e.label ? e.label : "";
    switch (e.kind) {
        case Rtc::EventKind::PeerState:
            s.states.push_back(e.peerState);
            break;
        case Rtc::EventKind::DataChannel:
            s.announced.push_back(label);
            s.announcedChannel = e.channel;
            break;
        case Rtc::EventKind::Open:
            s.opened.push_back(label);
            break;
        case Rtc::EventKind::Closed:
            s.closed.push_back(label);
            break;
        case Rtc::EventKind::Message:
            // Built with an explicit size so that zero bytes survive: the three bytes "\0ok" sent
            // as binary are kept as the four characters "b\0ok".
            s.messages.push_back(std::string(e.text ? "t" : "b") +
                                 std::string((const char*)e.data, e.size));
            break;
        case Rtc::EventKind::Error:
            break;
    }
}

void hostSink(const Rtc::Event& e) { record(gHostSeen, e); }
void guestSink(const Rtc::Event& e) { record(gGuestSeen, e); }

// Polls the condition until it holds or about ten seconds have gone. The conditions used here lock
// a Seen themselves, so the caller must not hold that mutex while waiting.
bool waitFor(const std::function<bool()>& done) {
    // A net for a link that never comes up; each pass is 1 ms.
    for (int i = 0; i < 10000; ++i) {
        if (done()) return true;
        SDL_Delay(1);
    }
    // One more look, for an event that came during the last delay.
    return done();
}

// The member pointer picks the list, so one helper serves them all. It takes the lock itself and
// must not be called with s.m already held.
size_t count(Seen& s, std::vector<std::string> Seen::*list) {
    std::lock_guard<std::mutex> lock(s.m);
    return (s.*list).size();
}

// Brings both peers up to the point where the answer exists but the host has not been given it.
// Each test then decides when, or whether, the link is made.
class RtcTcpLink : public ::testing::Test {
protected:
    void SetUp() override {
        for (Seen* s : {&gHostSeen, &gGuestSeen}) {
            std::lock_guard<std::mutex> lock(s->m);
            s->states.clear();
            s->opened.clear();
            s->announced.clear();
            s->closed.clear();
            s->messages.clear();
            s->announcedChannel = nullptr;
        }
        std::string error;
        const Rtc::Backend& b = RtcTcp::kBackend;
        // fetch_add returns the old value, hence the + 1: the first test gets 1 and its peers get
        // 2 and 3.
        int generation = gTestGeneration.fetch_add(1) + 1;
        mHost = b.createPeer(Rtc::PeerConfig{}, &hostSink, 2 * generation, error);
        mGuest = b.createPeer(Rtc::PeerConfig{}, &guestSink, 2 * generation + 1, error);
        ASSERT_TRUE(mHost && mGuest);
        // "duel" is made on the host alone and has to be announced to the guest. "chat" is made on
        // both sides with the same number, 7, and must not be announced.
        mDuel = b.createChannel(mHost, Rtc::ChannelConfig{"duel", false, -1}, error);
        mHostChat = b.createChannel(mHost, Rtc::ChannelConfig{"chat", true, 7}, error);
        mGuestChat = b.createChannel(mGuest, Rtc::ChannelConfig{"chat", true, 7}, error);
        ASSERT_TRUE(mDuel && mHostChat && mGuestChat);
        ASSERT_TRUE(b.makeOffer(mHost, error));
        // Asserted without waiting: the offer must be complete as soon as makeOffer returns.
        ASSERT_TRUE(b.gatheringComplete(mHost));
        ASSERT_TRUE(b.acceptOffer(mGuest, b.localDescription(mHost), error)) << error;
        mAnswer = b.localDescription(mGuest);
        RtcTcp::Description d;
        ASSERT_TRUE(RtcTcp::parseAnswer(mAnswer, d, error));
        mGuestPort = d.port;
    }
    void TearDown() override {
        const Rtc::Backend& b = RtcTcp::kBackend;
        // A test may have closed a peer already, so close has to accept a second call until the
        // peer is released.
        b.close(mHost);
        b.close(mGuest);
        b.release(mHost);
        b.release(mGuest);
    }
    // Hands the host the answer and waits for two Open events on each side, one for "duel" and one
    // for "chat".
    bool connect() {
        std::string error;
        if (!RtcTcp::kBackend.setAnswer(mHost, mAnswer, error)) return false;
        return waitFor([] {
            return count(gHostSeen, &Seen::opened) == 2 && count(gGuestSeen, &Seen::opened) == 2;
        });
    }
    Rtc::Peer* mHost = nullptr;
    Rtc::Peer* mGuest = nullptr;
    Rtc::Channel *mDuel = nullptr, *mHostChat = nullptr, *mGuestChat = nullptr;
    std::string mAnswer;
    int mGuestPort = 0;
};

TEST_F(RtcTcpLink, BothChannelsOpenOnOneConnectionAndCarryMessagesBothWays) {
    const Rtc::Backend& b = RtcTcp::kBackend;
    const uint8_t early[] = {1};
    EXPECT_FALSE(b.send(mDuel, early, 1, false));  // nothing goes before the link is up
    ASSERT_TRUE(connect());
    {
        std::lock_guard<std::mutex> lock(gGuestSeen.m);
        EXPECT_EQ(gGuestSeen.announced, std::vector<std::string>{"duel"});
    }
    Rtc::Channel* guestDuel = gGuestSeen.announcedChannel;
    ASSERT_NE(guestDuel, nullptr);
    // A long message has to arrive whole, as a single Message event.
    std::string big(16001, 'x');
    EXPECT_TRUE(b.send(mDuel, (const uint8_t*)big.data(), big.size(), false));
    EXPECT_TRUE(b.send(mHostChat, (const uint8_t*)"hi", 2, true));
    EXPECT_TRUE(b.send(guestDuel, (const uint8_t*)"\0ok", 3, false));
    EXPECT_TRUE(b.send(mGuestChat, (const uint8_t*)"yo", 2, true));
    ASSERT_TRUE(waitFor([] {
        return count(gGuestSeen, &Seen::messages) == 2 && count(gHostSeen, &Seen::messages) == 2;
    }));
    // The messages went out on different channels, yet their order is checked as well: "duel"
    // first, then "chat", as they were sent.
    std::lock_guard<std::mutex> lock(gGuestSeen.m);
    EXPECT_EQ(gGuestSeen.messages[0], "b" + big);
    EXPECT_EQ(gGuestSeen.messages[1], "thi");
    std::lock_guard<std::mutex> lock2(gHostSeen.m);
    EXPECT_EQ(gHostSeen.messages[0], std::string("b\0ok", 4));
    EXPECT_EQ(gHostSeen.messages[1], "tyo");
    EXPECT_EQ(gHostSeen.states.back(), Rtc::PeerState::Connected);
}

TEST_F(RtcTcpLink, AProgramWithoutTheKeysCannotTakeTheHostsPlace) {
    int intruder = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(mGuestPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(intruder, (sockaddr*)&a, sizeof a), 0);
    // A hello frame with made-up keys: refused, and the connection dropped.
    std::string payload(64, 'a');
    // The leading 66 matches the 64 payload bytes plus the two bytes just before them.
    std::string f = {char(66), 0, 0, 0, 0, 3};
    f += payload;
    ASSERT_EQ(::send(intruder, f.data(), f.size(), 0), ssize_t(f.size()));
    char c;
    // This blocks until the guest acts. A result of 0 means the guest closed the connection in
    // order; a byte of reply would give 1 and an error -1.
    EXPECT_EQ(::recv(intruder, &c, 1, 0), 0);
    ::close(intruder);
    EXPECT_EQ(count(gGuestSeen, &Seen::opened), 0u);
    // The real host still gets through.
    EXPECT_TRUE(connect());
}

TEST_F(RtcTcpLink, WhatWasSentBeforeACloseStillArrives) {
    ASSERT_TRUE(connect());
    const Rtc::Backend& b = RtcTcp::kBackend;
    std::string last(60000, 'q');
    // A first byte unlike the rest shows up a message that arrives shifted or without its start.
    last[0] = 'Q';
    EXPECT_TRUE(b.send(mDuel, (const uint8_t*)last.data(), last.size(), false));
    // Nothing waits between the send and the close, so bytes still queued have to be delivered
    // before the connection ends.
    b.close(mHost);
    EXPECT_FALSE(b.send(mDuel, (const uint8_t*)"x", 1, false));
    ASSERT_TRUE(waitFor([] { return count(gGuestSeen, &Seen::closed) == 2; }));
    std::lock_guard<std::mutex> lock(gGuestSeen.m);
    // Exactly one message: the "x" tried after the close must not reach the guest.
    ASSERT_EQ(gGuestSeen.messages.size(), 1u);
    EXPECT_EQ(gGuestSeen.messages[0], "b" + last);
    EXPECT_EQ(gGuestSeen.states.back(), Rtc::PeerState::Closed);
}

TEST_F(RtcTcpLink, AnAnswerNamingNoListenerEndsInFailed) {
    const Rtc::Backend& b = RtcTcp::kBackend;
    b.close(mGuest);  // nobody listens on the answer's port any more
    // Closing reports back from another thread. The guest's first state event is taken as the sign
    // that it has gone through before the host tries the port.
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::mutex> lock(gGuestSeen.m);
        return !gGuestSeen.states.empty();
    }));
    std::string error;
    // The answer is well formed, so this succeeds; the failed connection is reported later, as a
    // state event.
    ASSERT_TRUE(b.setAnswer(mHost, mAnswer, error));
    ASSERT_TRUE(waitFor([] {
        std::lock_guard<std::mutex> lock(gHostSeen.m);
        // The empty check comes first because back() on an empty vector is undefined.
        return !gHostSeen.states.empty() && gHostSeen.states.back() == Rtc::PeerState::Failed;
    }));
    EXPECT_EQ(count(gHostSeen, &Seen::opened), 0u);
}

}  // namespace
