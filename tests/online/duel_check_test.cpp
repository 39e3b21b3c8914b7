// The duel's state checks, the random trace, the desync report and the
// host's record, against a scripted other device.
#include "online/duel_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "online/duel_peer.h"
#include "platform/input_script.h"
#include "play/player.h"
#include "resources/random.h"
#include "support/log_capture.h"

namespace {

using namespace DuelPeer;
using NetDuel::Input;
namespace Stage = NetDuel::Stage;

constexpr const char* kApart = "THE TWO GAMES RAN APART - THE DUEL WAS STOPPED";

class DuelCheckTest : public DuelTest {
protected:
    void SetUp() override {
        DuelTest::SetUp();
        Game::phase = Game::Phase::Playing;
        setenv("KORVANTH_KEYS", "", 1);
        setenv("KORVANTH_MOUSE", "0:0:0", 1);
        InputScript::reloadFromEnvironment();
        peer().partner = [](uint32_t) { return Input{}; };
    }
    TestSupport::LogCapture log;
};

// One record entry: its tag and the count of a Repeat or the frame of a Hash.
struct Entry {
    char tag;
    uint32_t value;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const Bytes& record) {
    std::vector<Entry> out;
    size_t at = 0;
    while (at < record.size()) {
        const char tag = (char)record[at];
        switch (tag) {
            case 'S': {
                const uint32_t n = ByteIO::loadU32(record.data() + at + 9);
                out.push_back({tag, n});
                at += 13 + n;
                break;
            }
            case 'F':
                out.push_back({tag, 0});
                at += 27;
                break;
            case 'R':
                out.push_back({tag, record[at + 1]});
                at += 2;
                break;
            case 'H':
                out.push_back({tag, ByteIO::loadU32(record.data() + at + 1)});
                at += 9;
                break;
            case 'E':
                out.push_back({tag, record[at + 1]});
                at += 2;
                break;
            default:
                ADD_FAILURE() << "tag " << int(tag) << " at " << at;
                return out;
        }
    }
    return out;
}

TEST_F(DuelCheckTest, AnIdleDuelRecordsItsFramesAsRepeatsBetweenTheHashes) {
    peer().checks = [](uint32_t, uint32_t*) {};  // the other device agrees
    startHost();
    playTo(90);
    const std::vector<Entry> got = entries(peer().record);
    const size_t startSize = NetDuel::sentStart.size();
    const std::vector<Entry> want = {{'S', (uint32_t)startSize},
                                     {'F', 0},
                                     {'R', 29},
                                     {'H', 30},
                                     {'R', 30},
                                     {'H', 60},
                                     {'R', 30},
                                     {'H', 90}};
    EXPECT_EQ(got, want);
    // The Start entry carries the Start message as sent, after "1.35-1".
    const Bytes& r = peer().record;
    EXPECT_EQ(std::string(r.begin() + 1, r.begin() + 9), std::string("\x06\x00"
                                                                     "1.35-1",
                                                                     8));
    EXPECT_TRUE(std::equal(NetDuel::sentStart.begin(), NetDuel::sentStart.end(), r.begin() + 13));
    // Frame 0's body is 26 zero bytes.
    const size_t frameAt = 13 + startSize;
    EXPECT_TRUE(std::all_of(r.begin() + (std::ptrdiff_t)frameAt + 1,
                            r.begin() + (std::ptrdiff_t)frameAt + 27,
                            [](uint8_t b) { return b == 0; }));
    // A Hash entry holds the state hash of its boundary, the same the Check sent.
    ASSERT_FALSE(sent(NetDuel::MessageKind::Check).empty());
    const Bytes check = sent(NetDuel::MessageKind::Check).back();
    uint32_t parts[8];
    for (int i = 0; i < 8; ++i) parts[i] = ByteIO::loadU32(check.data() + 5 + 4 * i);
    EXPECT_EQ(ByteIO::loadU32(r.data() + r.size() - 4), NetDuel::fnv1a(parts, 8));
    // The end: the pending repeat, then End with 1.
    sendToUs(Bytes{'Q', 1});
    NetDuel::poll();
    const std::vector<Entry> tail = entries(peer().record);
    EXPECT_EQ(tail[tail.size() - 2], (Entry{'R', 1}));
    EXPECT_EQ(tail.back(), (Entry{'E', 1}));
}

TEST_F(DuelCheckTest, AFrameWithNewInputsWritesAFrameEntryAndAStopWithAMessageEndsWithZero) {
    peer().checks = [](uint32_t, uint32_t*) {};
    startHost();
    playTo(5);
    // The guest moves its mouse from frame 10 on.
    peer().partner = [](uint32_t f) {
        Input in{};
        in.mouseX = f >= 10 ? 50 : 0;
        return in;
    };
    playTo(12);
    peer().linkState = 4;
    peer().partner = nullptr;
    NetDuel::frameBoundary();  // frame 13 arrived already: it plays
    NetDuel::frameBoundary();  // ... and so on until the lost link shows
    playTo(100);
    const std::vector<Entry> got = entries(peer().record);
    ASSERT_GE(got.size(), 5u);
    EXPECT_EQ(got[1], (Entry{'F', 0}));
    EXPECT_EQ(got[2], (Entry{'R', 9}));  // frames 1..9
    EXPECT_EQ(got[3], (Entry{'F', 0}));  // frame 10
    EXPECT_EQ(got.back(), (Entry{'E', 0}));
}

TEST_F(DuelCheckTest, EqualFramesRollOverAfter255Repeats) {
    NetDuel::sentStart = {'S', 1, 2};
    NetDuel::recordStart();
    Input host{}, guest{};
    host.mouseX = 3;
    for (int i = 0; i < 1 + 255 + 1 + 4; ++i) NetDuel::recordFrame(host, guest);
    NetDuel::recordHash(40, 0xABCD);
    NetDuel::recordFlush();
    const std::vector<Entry> want = {{'S', 3}, {'F', 0}, {'R', 255}, {'F', 0}, {'R', 4}, {'H', 40}};
    EXPECT_EQ(entries(peer().record), want);
    // The roll-over's second Frame entry repeats the body.
    const Bytes& r = peer().record;
    EXPECT_TRUE(std::equal(r.begin() + 16, r.begin() + 43, r.begin() + 45));
    EXPECT_TRUE(NetDuel::pendingRecord().empty());
}

TEST_F(DuelCheckTest, TheFirstDifferingPartIsNamedLoggedAndShown) {
    struct Case {
        std::vector<int> differ;
        uint32_t frame;
        const char* named;
    };
    const Case cases[] = {
        {{7}, 600, "PLAYER 2 LIVES"},
        {{4, 0}, 90, "RANDOM NUMBERS"},
        {{2, 3}, 30, "PLAYER 1 POSITION"},
        {{1}, 120, "GAME PHASE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        log.lines.clear();
        std::vector<int> differ = c.differ;
        peer().checks = [differ](uint32_t, uint32_t* parts) {
            for (int i : differ) parts[i] ^= 0x10;
        };
        startGuest(4);
        NetDuel::duelFrame = c.frame - 1;  // the boundary of frame c.frame comes next
        NetDuel::startQueued = false;
        NetDuel::checkStep(c.frame);
        NetDuel::poll();
        EXPECT_EQ(NetDuel::duelStage, Stage::Idle);
        const std::string line = "network duel: the games differ at frame " +
                                 std::to_string(c.frame) + " (" + c.named + ")";
        EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), line), log.lines.end());
        EXPECT_TRUE(dialogShows(kApart));
        EXPECT_TRUE(dialogShows(std::string(c.named) + " AT FRAME " + std::to_string(c.frame)));
        EXPECT_EQ(peer().diags.size(), 1u);
        DialogResetAll();
    }
}

TEST_F(DuelCheckTest, AChecksSecondSetTriggersTheComparisonAndAgreementCutsTheTrace) {
    // The other device's Check of frame 30 comes before this device took its parts.
    startHost();
    playTo(20);
    uint32_t parts[8];
    NetDuel::takeParts(parts);
    sendToUs(checkMessage(30, parts));
    NetDuel::poll();
    EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    for (int i = 0; i < 40; ++i) {
        RandomInt(0, 10);  // one draw per frame, traced with its frame
        NetDuel::frameBoundary();
        if (NetDuel::duelFrame == 29) {
            ASSERT_EQ(NetDuel::traceFrom(), 0u);
            // The parts of frame 30 are taken from this state: what the other sent.
            NetDuel::takeParts(parts);
            sendToUs(checkMessage(30, parts));
        }
    }
    EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    EXPECT_EQ(NetDuel::traceFrom(), 30u);
    const std::vector<uint32_t>& t = NetDuel::trace();
    ASSERT_FALSE(t.empty());
    ASSERT_EQ(t.size() % 3, 0u);
    for (size_t i = 0; i < t.size(); i += 3) EXPECT_GE(t[i] >> 8, 30u);
    EXPECT_EQ((char)(t[0] & 0xFF), 'I');
}

TEST_F(DuelCheckTest, ACheckOfTheEmptySlotsFrameIsDropped) {
    // 0xFFFFFFFF marks an empty slot, whose parts are zero: a Check of it with
    // zero parts would agree and pin the trace there, any other would stop
    // the duel on a desync that never was.
    startHost();
    playTo(20);
    const uint32_t zero[8] = {}, other[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const uint32_t* parts : {zero, other}) {
        sendToUs(checkMessage(NetDuel::kEmptySlot, parts));
        NetDuel::poll();
        EXPECT_EQ(NetDuel::duelStage, Stage::Running);
        EXPECT_EQ(NetDuel::traceFrom(), 0u);
    }
    EXPECT_TRUE(peer().diags.empty());
    // The checks of real frames still agree and cut the trace.
    peer().checks = [](uint32_t, uint32_t*) {};
    playTo(40);
    EXPECT_EQ(NetDuel::duelStage, Stage::Running);
    EXPECT_EQ(NetDuel::traceFrom(), 30u);
}

TEST_F(DuelCheckTest, TheReportHoldsTheLayoutAndTheTraceSinceTheLastAgreement) {
    for (bool asGuest : {false, true}) {
        SCOPED_TRACE(asGuest ? "guest" : "host");
        Game::phase = Game::Phase::Playing;  // the row before ended its duel at the title
        NetDuel::reset();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
        peer() = Peer{};
        peer().partner = [](uint32_t) { return Input{}; };
        peer().checks = [](uint32_t frame, uint32_t* parts) {
            if (frame == 60) parts[5] += 1;
        };
        if (asGuest)
            startGuest(5);
        else
            startHost(100);
        const std::vector<uint32_t> seeds(NetDuel::startRandom, NetDuel::startRandom + 5);
        const Bytes block(Settings::raw(), Settings::raw() + Settings::kSize);
        while (NetDuel::active()) {
            NetDuel::frameBoundary();
            NetDuel::startPending();
            RandomNext();
        }
        ASSERT_EQ(peer().diags.size(), 1u);
        const Bytes& r = peer().diags[0];
        ASSERT_GE(r.size(), 4u * 427);
        auto word = [&](size_t i) { return ByteIO::loadU32(r.data() + 4 * i); };
        const uint32_t n = word(426);
        EXPECT_EQ(r.size(), 4u * (427 + n));
        EXPECT_EQ(std::string(r.begin(), r.begin() + 4), "KVDG");
        EXPECT_EQ(word(1), 1u);
        EXPECT_EQ(word(2), asGuest ? 1u : 0u);
        EXPECT_EQ(word(3), 60u);
        EXPECT_EQ(word(4), 30u);
        EXPECT_EQ(word(5), asGuest ? 5u : 6u);
        EXPECT_EQ(word(14 + 5), word(6 + 5) + 1);  // the other device's score part
        for (int i = 0; i < 5; ++i) EXPECT_EQ(word(22 + i), seeds[i]);
        EXPECT_EQ(word(27), 1592u);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), r.begin() + 4 * 28));
        // One draw per played frame from 30 on, each with its frame.
        ASSERT_EQ(n, 3u * 30);
        for (uint32_t i = 0; i < n; i += 3) {
            EXPECT_EQ(word(427 + i) & 0xFF, (uint32_t)'N');
            EXPECT_EQ(word(427 + i) >> 8, 30 + i / 3);
        }
        DialogResetAll();
    }
}

TEST_F(DuelCheckTest, AFullTraceTakesNoFurtherDraws) {
    NetDuel::duelFrame = 7;
    for (int i = 0; i < 150000; ++i) NetDuel::traceRandom('N', 1, 2);
    EXPECT_EQ(NetDuel::trace().size() * 4, 1800000u);
    NetDuel::traceRandom('F', 3, 4);
    EXPECT_EQ(NetDuel::trace().size() * 4, 1800000u);
    EXPECT_EQ(NetDuel::trace().back(), 2u);
    EXPECT_EQ(NetDuel::trace()[0], uint32_t('N') | (7u << 8));
}

TEST(DuelCheckHash, FnvOverWordsAndTheStateHash) {
    EXPECT_EQ(NetDuel::fnv1a(nullptr, 0), 0x811C9DC5u);
    const uint32_t one[1] = {0};
    EXPECT_EQ(NetDuel::fnv1a(one, 1), 0x811C9DC5u * 16777619u);
    const uint32_t two[2] = {1, 2};
    EXPECT_EQ(NetDuel::fnv1a(two, 2), ((0x811C9DC5u ^ 1u) * 16777619u ^ 2u) * 16777619u);
    uint32_t parts[8];
    NetDuel::takeParts(parts);
    EXPECT_EQ(NetDuel::stateHash(), NetDuel::fnv1a(parts, 8));
}

}  // namespace
