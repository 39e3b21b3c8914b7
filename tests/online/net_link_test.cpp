// The duel link over the in-process fake backend: chunking, joining, the
// inbox and its caps, the link states and callbacks that come too late.
#include "online/net_link.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <cstring>
#include <vector>

#include "online/net_link_state.h"
#include "online/rtc_fake.h"
#include "platform/log_text.h"
#include "support/log_capture.h"
#include "support/test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Byte i is i * 7 + 3 mod 256, so the values repeat only after 256 bytes. Offset 16000 is 128 into
// that cycle, so a swapped or repeated chunk shows up in a compare.
Bytes pattern(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 3);
    return b;
}

class NetLinkTest : public ::testing::Test {
protected:
    // useBackend hands back the backend it replaces, which TearDown needs to restore.
    void SetUp() override { mOld = NetLink::useBackend(&RtcFake::kBackend); }
    // The link is reset while the fake is still its backend, so whatever it tears down goes to the
    // backend that made it. The earlier backend returns last.
    void TearDown() override {
        NetLink::reset();
        RtcFake::reset();
        NetLink::useBackend(mOld);
    }
    // Every message in the inbox, -1 entries as empty vectors marked in tooBig.
    struct Received {
        // Both vectors share their index. An empty entry in messages is told apart by its result:
        // 0 for an empty message, -1 for one that was dropped.
        std::vector<int> results;
        std::vector<Bytes> messages;
    };
    // Looks into the inbox itself to know when to stop, because receive answers 0 for an empty
    // message as well as for an empty inbox. Stopping at the first 0 would lose what comes after
    // an empty message.
    Received drain(int capacity = NetLink::kMaxMessage) {
        Received r;
        // The extra byte keeps the buffer non-empty even for a capacity of 0.
        Bytes buffer(size_t(capacity) + 1);
        // The bound ends the loop even if receive took nothing out of the inbox.
        for (int guard = 0; guard < 100000; ++guard) {
            {
                std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
                if (NetLink::inbox.empty()) break;
            }
            int n = NetLink::receive(buffer.data(), capacity);
            r.results.push_back(n);
            r.messages.push_back(n > 0 ? Bytes(buffer.begin(), buffer.begin() + n) : Bytes());
        }
        return r;
    }
    const Rtc::Backend* mOld = nullptr;
};

TEST_F(NetLinkTest, MessagesGoOutInChunksOfAtMost16000BytesBehindTheirFlag) {
    struct Case {
        size_t size;
        std::vector<std::pair<size_t, uint8_t>> chunks;  // length with the flag byte, flag
    };
    // The sizes sit on both sides of the chunk limit. 32001 bytes go out as 16000 + 16000 + 1 with
    // flags 1, 1, 0. An exact multiple such as 32000 ends in a full chunk with flag 0, with no
    // empty chunk behind it, and an empty message is still sent as its lone flag byte.
    const Case cases[] = {
        {0, {{1, 0}}},
        {1, {{2, 0}}},
        {16000, {{16001, 0}}},
        {16001, {{16001, 1}, {2, 0}}},
        {32000, {{16001, 1}, {16001, 0}}},
        {32001, {{16001, 1}, {16001, 1}, {2, 0}}},
    };
    ASSERT_TRUE(RtcFake::openLink(true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Bytes message = pattern(c.size);
        EXPECT_TRUE(NetLink::send(message.data(), int(message.size())));
        std::vector<Bytes> chunks = RtcFake::takeChunks();
        ASSERT_EQ(chunks.size(), c.chunks.size());
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].size(), c.chunks[i].first);
            EXPECT_EQ(chunks[i][0], c.chunks[i].second);
        }
        // The chunks joined again must give back the same bytes, which the lengths and flags alone
        // do not prove.
        std::vector<Bytes> whole = RtcFake::takeMessages();
        ASSERT_EQ(whole.size(), 1u);
        EXPECT_EQ(whole[0], message);
    }
}

TEST_F(NetLinkTest, ChunksJoinIntoWholeMessagesAndReceiveReportsEachOnce) {
    ASSERT_TRUE(RtcFake::openLink(false));
    // Any flag but 0 means more follow; text and empty binary messages are nothing.
    RtcFake::sendRaw({1, 'a', 'b'});
    RtcFake::sendRaw({'x', 'y'}, true);
    RtcFake::sendRaw({});
    RtcFake::sendRaw({2, 'c'});
    RtcFake::sendRaw({0, 'd'});
    RtcFake::sendRaw({0});  // an empty message
    RtcFake::sendMessage(pattern(40000));
    RtcFake::sendMessage({9, 8, 7});

    Bytes buffer(64);
    EXPECT_EQ(NetLink::receive(buffer.data(), 64), 4);
    EXPECT_EQ(std::memcmp(buffer.data(), "abcd", 4), 0);
    EXPECT_EQ(NetLink::receive(buffer.data(), 64), 0);   // the empty message
    // The message that does not fit leaves the inbox with this call, so a caller gets past it
    // without a larger buffer.
    EXPECT_EQ(NetLink::receive(buffer.data(), 64), -1);  // 40000 bytes do not fit: dropped
    EXPECT_EQ(NetLink::receive(buffer.data(), 64), 3);   // the next one comes
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(NetLink::receive(buffer.data(), 64), 0);  // empty inbox
}

TEST_F(NetLinkTest, AMessageOverOneMebibyteIsDroppedAsItArrives) {
    struct Case {
        size_t size;
        int result;
    };
    // The cap itself still passes and one byte more does not. drain offers room for exactly
    // kMaxMessage bytes.
    const Case cases[] = {{size_t(NetLink::kMaxMessage), NetLink::kMaxMessage},
                          {size_t(NetLink::kMaxMessage) + 1, -1},
                          {size_t(3 * NetLink::kMaxMessage), -1}};
    ASSERT_TRUE(RtcFake::openLink(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        RtcFake::sendMessage(pattern(c.size));
        // A small message behind the large one shows that the end of a dropped message is still
        // recognised and the next one starts cleanly.
        RtcFake::sendMessage({5});
        {
            std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
            // Never more than the cap is held while a message is joined.
            EXPECT_LE(NetLink::inboxBytes, uint64_t(NetLink::kMaxMessage) + 1);
        }
        Received r = drain();
        // A dropped message still takes its place in the inbox, so the receiver learns of it as
        // -1, in order, and the link stays open.
        ASSERT_EQ(r.results.size(), 2u);
        EXPECT_EQ(r.results[0], c.result);
        EXPECT_EQ(r.results[1], 1);
        EXPECT_EQ(NetLink::state(), NetLink::Open);
    }
}

TEST_F(NetLinkTest, AnInboxPastItsCapEndsTheLinkAsLost) {
    ASSERT_TRUE(RtcFake::openLink(false));
    // One-byte messages fill the inbox by count. Exactly kInboxMessages of them fit, and the next
    // one ends the link.
    for (int i = 0; i < NetLink::kInboxMessages; ++i) RtcFake::sendMessage({uint8_t(i)});
    EXPECT_EQ(NetLink::state(), NetLink::Open);
    RtcFake::sendMessage({1});
    EXPECT_EQ(NetLink::state(), NetLink::Lost);
    // Losing the link keeps what had already arrived: the queued messages can still be read,
    // without the one that was too many.
    EXPECT_EQ(int(drain().results.size()), NetLink::kInboxMessages);
}

TEST_F(NetLinkTest, SendNeedsAnOpenDuelChannel) {
    const Bytes one{1};
    EXPECT_FALSE(NetLink::send(one.data(), 1));  // no link
    // With the connect held back, openLink returns false and the link stays in Hosting until
    // connect is called.
    RtcFake::knobs().holdConnect = true;
    EXPECT_FALSE(RtcFake::openLink(true));
    EXPECT_EQ(NetLink::state(), NetLink::Hosting);
    EXPECT_FALSE(NetLink::send(one.data(), 1));  // not open yet
    RtcFake::connect();
    EXPECT_EQ(NetLink::state(), NetLink::Open);
    EXPECT_TRUE(NetLink::send(one.data(), 1));
    RtcFake::closeFar();
    EXPECT_EQ(NetLink::state(), NetLink::Lost);
    EXPECT_FALSE(NetLink::send(one.data(), 1));  // closed again
    EXPECT_FALSE(NetLink::send(nullptr, 5));
}

// Peer states and channel events in the order they reach a hosting link
// that is still waiting for its guest.
TEST_F(NetLinkTest, PeerStatesAndChannelEventsMoveTheLinkState) {
    using PS = Rtc::PeerState;
    struct Step {
        const char* what;
        Rtc::EventKind kind;
        PS peerState;
        int before, after;
    };
    const Step steps[] = {
        {"closed while hosting is nothing", Rtc::EventKind::PeerState, PS::Closed, NetLink::Hosting,
         NetLink::Hosting},
        {"connecting is nothing", Rtc::EventKind::PeerState, PS::Connecting, NetLink::Hosting,
         NetLink::Hosting},
        {"failed before open fails", Rtc::EventKind::PeerState, PS::Failed, NetLink::Hosting,
         NetLink::Failed},
        {"a late open turns failed into open", Rtc::EventKind::Open, PS::New, NetLink::Failed,
         NetLink::Open},
        {"failed while open stays open", Rtc::EventKind::PeerState, PS::Failed, NetLink::Open,
         NetLink::Open},
        {"disconnected stays open", Rtc::EventKind::PeerState, PS::Disconnected, NetLink::Open,
         NetLink::Open},
        {"closed while open is lost", Rtc::EventKind::PeerState, PS::Closed, NetLink::Open,
         NetLink::Lost},
        {"failed after lost fails", Rtc::EventKind::PeerState, PS::Failed, NetLink::Lost,
         NetLink::Failed},
    };
    RtcFake::knobs().holdConnect = true;
    RtcFake::openLink(true);
    // The events are fired at the link's own peer, so they count as belonging to the current
    // connection.
    int peer = RtcFake::newestPeer(&NetLink::onEvent);
    ASSERT_GE(peer, 0);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A row that starts in the wrong state stops the test, since the later rows would mean
        // nothing.
        ASSERT_EQ(NetLink::state(), s.before);
        Rtc::Event e;
        e.kind = s.kind;
        e.peerState = s.peerState;
        e.channel = RtcFake::channelOf(peer, "duel");
        RtcFake::fire(peer, e);
        EXPECT_EQ(NetLink::state(), s.after);
        // The text is checked on both ways into Failed, from Hosting and from Lost.
        if (s.after == NetLink::Failed) {
            EXPECT_EQ(NetLink::text(1), "THE DEVICES COULD NOT REACH EACH OTHER");
        }
    }
}

TEST_F(NetLinkTest, TheDuelChannelClosingEndsAnOpenLinkAsLost) {
    ASSERT_TRUE(RtcFake::openLink(false));
    int peer = RtcFake::newestPeer(&NetLink::onEvent);
    Rtc::Event e;
    e.kind = Rtc::EventKind::Closed;
    // Same event and same peer, with the channel as the one difference between the two halves of
    // this test.
    e.channel = RtcFake::channelOf(peer, "chat");
    RtcFake::fire(peer, e);
    EXPECT_EQ(NetLink::state(), NetLink::Open);  // only the duel channel counts
    e.channel = RtcFake::channelOf(peer, "duel");
    RtcFake::fire(peer, e);
    EXPECT_EQ(NetLink::state(), NetLink::Lost);
}

TEST_F(NetLinkTest, OnlyTheJoiningDeviceTakesTheDuelChannelTheOtherOneAnnounces) {
    // Once the guest took the host's "duel", no channel stands in for it.
    for (bool asHost : {true, false}) {
        SCOPED_TRACE(asHost ? "host" : "guest");
        ASSERT_TRUE(RtcFake::openLink(asHost));
        int peer = RtcFake::newestPeer(&NetLink::onEvent);
        Rtc::Channel* duel = RtcFake::channelOf(peer, "duel");
        Rtc::Channel* other = RtcFake::channelOf(peer, "chat");
        ASSERT_TRUE(duel && other);
        Rtc::Event e;
        e.kind = Rtc::EventKind::DataChannel;
        // The event carries the chat channel under the label "duel". If the link took it by its
        // label, currentDuelChannel would change and the check below would see it.
        e.channel = other;
        e.label = "duel";
        bool taken = false;
        // The callback answers through this pointer. It points to a local, so the checks rely on
        // fire having finished the callback when it returns.
        e.taken = &taken;
        TestSupport::LogCapture log;
        RtcFake::fire(peer, e);
        EXPECT_FALSE(taken);  // the backend keeps nothing of it
        // Held to the end of the round, close included. That works because the lock is recursive
        // and the same thread may take it again.
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        EXPECT_EQ(NetLink::currentDuelChannel, duel);
        EXPECT_EQ(NetLink::linkState, NetLink::Lost);
        NetLink::close();
    }
    // The first "duel" the host announces is the one the guest takes.
    ASSERT_TRUE(RtcFake::openLink(false));
    const Bytes hello{'H', 6, 0};
    // A guest can send only over an open duel channel, so the message reaching the other side
    // shows that the announced channel was taken.
    ASSERT_TRUE(NetLink::send(hello.data(), int(hello.size())));
    std::vector<Bytes> got = RtcFake::takeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], hello);
}

// The host expects no channel of the guest's; the guest takes the host's
// first "duel" and no other. Any other channel ends the link with one line,
// and nothing of that connection counts after it.
TEST_F(NetLinkTest, AChannelTheOtherDeviceShouldNotOpenEndsTheLink) {
    struct Case {
        const char* what;
        bool asHost;
        const char* label;
    } cases[] = {
        {"the guest opens a duel channel", true, "duel"},
        {"the guest opens a channel of another name", true, "x"},
        {"the host opens a second duel channel", false, "duel"},
        {"the host opens a chat channel in band", false, "chat"},
        {"a label from outside", true, "\x1b[2J\nnetwork duel: connected as the guest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(RtcFake::openLink(c.asHost));
        Rtc::Channel* duel;
        {
            std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
            duel = NetLink::currentDuelChannel;
        }
        // Capturing starts once the link is open, so the count of lines covers just what the
        // foreign channel causes.
        TestSupport::LogCapture log;
        RtcFake::farOpenChannel(c.label);
        EXPECT_EQ(NetLink::state(), NetLink::Lost);
        // A link that had been open ends as Lost without a text. Before opening, the same event
        // ends in Failed with one.
        EXPECT_EQ(NetLink::text(1), "");
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], "network duel: the other device opened a channel \"" +
                                    LogText::printable(c.label) + "\" of its own; the link ends");
        // More of them, what comes on the duel channel and its states: nothing.
        for (int i = 0; i < 50; ++i) RtcFake::farOpenChannel("duel");
        RtcFake::sendMessage({'H'});
        int peer = RtcFake::newestPeer(&NetLink::onEvent);
        Rtc::Event open;
        open.kind = Rtc::EventKind::Open;
        // The link's real duel channel is used here, so the event is turned down because the
        // connection has ended, not because the channel is unknown.
        open.channel = duel;
        RtcFake::fire(peer, open);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(NetLink::state(), NetLink::Lost);
        {
            std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
            EXPECT_TRUE(NetLink::inbox.empty());
            EXPECT_EQ(NetLink::currentDuelChannel, duel);
        }
        // The next connection starts afresh.
        ASSERT_TRUE(RtcFake::openLink(c.asHost));
        RtcFake::sendMessage({'H'});
        EXPECT_EQ(drain().results, std::vector<int>{1});
        NetLink::close();
    }
}

TEST_F(NetLinkTest, AChannelOpenedBeforeTheLinkOpensEndsItInFailed) {
    for (bool asHost : {true, false}) {
        SCOPED_TRACE(asHost ? "host" : "guest");
        // Holding the connect keeps the link in Hosting or Joining, so the channel arrives before
        // the link is open.
        RtcFake::knobs().holdConnect = true;
        RtcFake::openLink(asHost);
        ASSERT_EQ(NetLink::state(), asHost ? NetLink::Hosting : NetLink::Joining);
        int peer = RtcFake::newestPeer(&NetLink::onEvent);
        Rtc::Event e;
        e.kind = Rtc::EventKind::DataChannel;
        e.channel = RtcFake::channelOf(peer, "chat");
        e.label = "extra";
        TestSupport::LogCapture log;
        RtcFake::fire(peer, e);
        EXPECT_EQ(NetLink::state(), NetLink::Failed);
        EXPECT_EQ(NetLink::text(1),
                  "THE OTHER DEVICE OPENED A CHANNEL OF ITS OWN - THE LINK WAS ENDED");
        EXPECT_EQ(log.lines.size(), 1u);
        // The link's own channels opening after it change nothing, nor does the peer failing.
        RtcFake::connect();
        Rtc::Event failed;
        failed.kind = Rtc::EventKind::PeerState;
        failed.peerState = Rtc::PeerState::Failed;
        RtcFake::fire(peer, failed);
        EXPECT_EQ(NetLink::state(), NetLink::Failed);
        EXPECT_EQ(NetLink::text(1),
                  "THE OTHER DEVICE OPENED A CHANNEL OF ITS OWN - THE LINK WAS ENDED");
        NetLink::close();
        RtcFake::knobs().holdConnect = false;
    }
}

TEST_F(NetLinkTest, EventsOfAnEarlierConnectionChangeNothing) {
    ASSERT_TRUE(RtcFake::openLink(true));
    int old = RtcFake::newestPeer(&NetLink::onEvent);
    int oldGeneration = RtcFake::generationOf(old);
    NetLink::close();
    EXPECT_TRUE(RtcFake::closed(old));
    // The new link is kept in Hosting because there each of the four events would leave a trace if
    // it counted: another state, a message in the inbox or another duel channel.
    RtcFake::knobs().holdConnect = true;
    RtcFake::openLink(true);  // a new connection, still hosting
    // The generation is what tells the connections apart. Were it equal, the old events would pass
    // as current ones and the test would prove nothing.
    ASSERT_NE(NetLink::linkGeneration.load(), oldGeneration);

    // Flag 0 and one byte make a complete message, which would land in the inbox at once if it
    // were accepted. The event only points at these bytes, so they must outlive the loop.
    const Bytes chunk{0, 42};
    Rtc::Event events[4];
    events[0].kind = Rtc::EventKind::Open;
    events[1].kind = Rtc::EventKind::PeerState;
    events[1].peerState = Rtc::PeerState::Failed;
    events[2].kind = Rtc::EventKind::Message;
    events[2].data = chunk.data();
    events[2].size = chunk.size();
    events[3].kind = Rtc::EventKind::DataChannel;
    events[3].label = "duel";
    for (Rtc::Event& e : events) {
        SCOPED_TRACE(int(e.kind));
        e.channel = RtcFake::channelOf(old, "duel");
        RtcFake::fire(old, e);
        EXPECT_EQ(NetLink::state(), NetLink::Hosting);
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        EXPECT_TRUE(NetLink::inbox.empty());
        EXPECT_NE(NetLink::currentDuelChannel, RtcFake::channelOf(old, "duel"));
    }
}

TEST_F(NetLinkTest, CloseResetsTheConnectionsStateAndKeepsTheList) {
    ASSERT_TRUE(RtcFake::openLink(true));
    RtcFake::sendMessage({1, 2});
    // Gives waitSeconds a value that close has to put back to -1.
    NetLink::wait(12);
    {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        // The fields are set directly so that each has something to clear. text(0) reads the room
        // code, text(1) the error and text(2) the list, and only the list may survive.
        NetLink::roomCode = "1234";
        NetLink::linkError = "X";
        NetLink::roomList = "1234|ANNA";
    }
    const Bytes rec{1, 2, 3};
    NetLink::record(rec.data(), 3);
    int generation = NetLink::linkGeneration.load();
    NetLink::close();
    // The step to the next generation is what makes events still on their way from the closed
    // connection count as old.
    EXPECT_EQ(NetLink::linkGeneration.load(), generation + 1);
    EXPECT_EQ(NetLink::state(), NetLink::Idle);
    EXPECT_EQ(NetLink::text(0), "");
    EXPECT_EQ(NetLink::text(1), "");
    EXPECT_EQ(NetLink::text(2), "1234|ANNA");
    std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
    EXPECT_TRUE(NetLink::inbox.empty());
    EXPECT_TRUE(NetLink::duelRecord.empty());
    EXPECT_EQ(NetLink::waitSeconds, -1);
    EXPECT_FALSE(NetLink::linkPeer);
    EXPECT_EQ(NetLink::currentDuelChannel, nullptr);
}

TEST_F(NetLinkTest, CallsTheBackendRefusesEndInFailedWithAText) {
    struct Case {
        const char* what;
        // A pointer to the knob, so that one loop can switch on a different refusal for each case.
        bool RtcFake::Knobs::*knob;
    };
    const Case cases[] = {{"peer", &RtcFake::Knobs::failCreatePeer},
                          {"channel", &RtcFake::Knobs::failCreateChannel},
                          {"offer", &RtcFake::Knobs::failOffer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the knob of the case before; otherwise the refusals would add up and a later case
        // could fail for an earlier reason.
        RtcFake::reset();
        RtcFake::knobs().*c.knob = true;
        NetLink::timing().pollMs = 1;
        NetLink::host("ANNA", false);
        // The refusal may show only some time after host returns. The loop waits up to 5000 delays
        // of 1 ms and leaves as soon as the state changes.
        for (int i = 0; i < 5000 && NetLink::state() == NetLink::Hosting; ++i) SDL_Delay(1);
        EXPECT_EQ(NetLink::state(), NetLink::Failed);
        EXPECT_FALSE(NetLink::text(1).empty());
        NetLink::close();
    }
}

TEST_F(NetLinkTest, TheRecordFreesWhatTheSiteHoldsAndStopsAtItsCap) {
    TestSupport::LogCapture log;
    const Bytes piece = pattern(1 << 20);
    NetLink::record(piece.data(), int(piece.size()));
    {
        // The site holds the first 100000 bytes: the next record frees them.
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        // Stands for the site having confirmed these bytes. Nothing is freed until the next call
        // of record.
        NetLink::recordSent = 100000;
    }
    NetLink::record(piece.data(), 10);
    {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        // recordBase counts the bytes cut from the front, so a position in the whole record is
        // recordBase plus the index in duelRecord.
        EXPECT_EQ(NetLink::recordBase, 100000u);
        // 1048576 - 100000 + 10 = 948586 bytes remain.
        EXPECT_EQ(NetLink::duelRecord.size(), piece.size() - 100000 + 10);
        // piece[100000] is 99 and piece[0] is 3, so this tells a cut at the front from one at the
        // end.
        EXPECT_EQ(NetLink::duelRecord[0], piece[100000]);
    }
    // Twenty more mebibytes run into the cap. The checks below allow a last piece that is cut as
    // well as one that is left out whole, hence the margin of one piece.
    for (int i = 0; i < 20; ++i) NetLink::record(piece.data(), int(piece.size()));
    std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
    EXPECT_LE(NetLink::duelRecord.size(), NetLink::kRecordLimit);
    EXPECT_GE(NetLink::duelRecord.size(), NetLink::kRecordLimit - piece.size());
    int full = 0;
    for (const std::string& line : log.lines)
        full += line.find("duel record is full") != std::string::npos;
    // Being full is logged once, not again for each later piece that finds no room.
    EXPECT_EQ(full, 1);
}

// Runs without the fixture, as no connection is made, so it resets the link itself at both ends.
TEST(NetLinkText, AnswersItsTextsAndTheTestRequestOnce) {
    TestSupport::EnvGuard unset("KORVANTH_DUEL_TEST", nullptr);
    NetLink::reset();
    EXPECT_EQ(NetLink::text(4), "PC");
    EXPECT_EQ(NetLink::text(3), "");
    EXPECT_EQ(NetLink::text(99), "");
    EXPECT_EQ(NetLink::text(5), "");  // unset: nothing, and nothing used up
    {
        TestSupport::EnvGuard test("KORVANTH_DUEL_TEST", "join:1234");
        EXPECT_EQ(NetLink::text(5), "join:1234");
        // The variable is still set here: the request is used up by being read, so a caller that
        // keeps asking does not start it twice.
        EXPECT_EQ(NetLink::text(5), "");
    }
    NetLink::reset();
}

}  // namespace
