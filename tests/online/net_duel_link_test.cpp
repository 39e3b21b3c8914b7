// A duel over the real link on the in-process fake backend, the other
// device played by the fake's far end: the handshake, a Start in chunks,
// frames in lockstep with agreeing checks, the record handed to the link,
// and the other device's Quit.
#include "online/net_duel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "dialog/dialogs.h"
#include "game/game_state.h"
#include "online/duel_check.h"
#include "online/net_duel_state.h"
#include "online/net_link.h"
#include "online/net_link_state.h"
#include "online/rtc_fake.h"
#include "platform/input_script.h"
#include "resources/byte_io.h"
#include "resources/settings.h"
#include "support/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace Kind = NetDuel::MessageKind;

class NetDuelLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        mOld = NetLink::useBackend(&RtcFake::kBackend);
        NetDuel::reset();
        Settings::setDefaults();
        Game::phase = Game::Phase::Playing;
        setenv("KORVANTH_KEYS", "", 1);
        setenv("KORVANTH_MOUSE", "0:0:0", 1);
        InputScript::reloadFromEnvironment();
    }
    void TearDown() override {
        NetDuel::reset();
        NetLink::reset();
        RtcFake::reset();
        NetLink::useBackend(mOld);
        DialogResetAll();
    }

    // The far end answers what this device sent: a Pong for each Ping, the
    // guest's input of each frame, the same parts for each Check.
    std::vector<Bytes> answer() {
        std::vector<Bytes> got = RtcFake::takeMessages();
        for (const Bytes& m : got) {
            if (m.empty()) continue;
            if (m[0] == Kind::Ping) RtcFake::sendMessage({Kind::Pong});
            if (m[0] == Kind::FrameInput && m.size() == NetDuel::kHostInputSize) {
                Bytes in(NetDuel::kGuestInputSize, 0);
                in[0] = Kind::FrameInput;
                std::copy(m.begin() + 1, m.begin() + 5, in.begin() + 1);
                RtcFake::sendMessage(in);
            }
            if (m[0] == Kind::Check) RtcFake::sendMessage(m);
        }
        return got;
    }

    const Rtc::Backend* mOld = nullptr;
    TestSupport::LogCapture log;
};

TEST_F(NetDuelLinkTest, AHostPlaysInLockstepWithTheFarEndAndEndsOnItsQuit) {
    ASSERT_TRUE(RtcFake::openLink(true));
    NetDuel::duelStage = NetDuel::Stage::Hosting;
    NetDuel::beginHandshake();
    std::vector<Bytes> got = RtcFake::takeMessages();
    ASSERT_EQ(got.size(), 1u);
    // The version, then the game's digest.
    ASSERT_EQ(got[0].size(), size_t(NetDuel::kHelloSize));
    EXPECT_EQ(Bytes(got[0].begin(), got[0].begin() + 11),
              (Bytes{'H', 6, 0, '1', '.', '3', '5', '-', '1', NetDuel::kGameDigestSize, 0}));
    RtcFake::sendMessage(got[0]);  // the far end runs the same version and game
    Bytes start;
    for (int round = 0; round < 10 && start.empty(); ++round) {
        NetDuel::poll();
        for (const Bytes& m : answer())
            if (m[0] == Kind::Start) start = m;
    }
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(ByteIO::loadU32(start.data() + 26), 1592u);
    RtcFake::sendMessage({Kind::Accept});
    NetDuel::poll();
    ASSERT_TRUE(NetDuel::active());
    for (int i = 0; i < 100 && NetDuel::active(); ++i) {
        NetDuel::frameBoundary();
        NetDuel::startPending();
        answer();
    }
    EXPECT_TRUE(NetDuel::active());
    EXPECT_GE(NetDuel::duelFrame, 99u);
    {
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        ASSERT_FALSE(NetLink::duelRecord.empty());
        EXPECT_EQ(NetLink::duelRecord[0], 'S');
    }
    RtcFake::sendMessage({Kind::Quit, 1});
    NetDuel::frameBoundary();
    EXPECT_FALSE(NetDuel::active());
    EXPECT_EQ(NetLink::state(), NetLink::Idle);
    EXPECT_FALSE(DialogIsOpen());
}

}  // namespace
