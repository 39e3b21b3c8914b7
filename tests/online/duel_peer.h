#pragma once
// The duel tests' other device: a scripted peer behind the lockstep's link
// calls, and a stepped clock whose delay moves time on. The peer can play
// along frame by frame (each FrameInput sent gets the other role's input of
// the same frame back at once) and answer Checks with its own parts.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialog/dialogs.h"
#include "online/duel_check.h"
#include "online/net_duel_state.h"
#include "records/hiscore.h"
#include "resources/byte_io.h"
#include "resources/settings.h"

namespace DuelPeer {

using Bytes = std::vector<uint8_t>;

struct Peer {
    std::deque<Bytes> toUs;     // what the other device sent, oldest first
    std::vector<Bytes> fromUs;  // what this device sent
    int linkState = 3;          // Open
    std::vector<int> waits;     // seconds handed to the overlay
    Bytes record;               // the record bytes handed over
    std::vector<Bytes> diags;
    std::vector<bool> chats;
    std::vector<bool> listens;
    bool typing = false;
    bool playOn = false;
    int received = 0;  // receive calls that gave a message
    // Plays along: the other role's input for each frame this device sends.
    std::function<NetDuel::Input(uint32_t frame)> partner;
    // Answers a Check with these parts (null: no answer).
    std::function<void(uint32_t frame, uint32_t parts[8])> checks;
    uint32_t ms = 100000;
    uint64_t ns = 0;
    int pumps = 0;
    std::function<void(uint32_t ms)> atTick;  // called after each 1 ms delay
};

inline Peer& peer() {
    static Peer gPeer;
    return gPeer;
}

inline Bytes inputMessage(uint32_t frame, const NetDuel::Input& in, bool host) {
    Bytes m;
    NetDuel::Writer out(m);
    out.u8(NetDuel::MessageKind::FrameInput);
    out.u32(frame);
    NetDuel::writeInput(out, in, host);
    return m;
}

inline Bytes checkMessage(uint32_t frame, const uint32_t parts[8]) {
    Bytes m;
    NetDuel::Writer out(m);
    out.u8(NetDuel::MessageKind::Check);
    out.u32(frame);
    for (int i = 0; i < 8; ++i) out.u32(parts[i]);
    return m;
}

inline bool peerSend(const uint8_t* data, int len) {
    Peer& p = peer();
    Bytes m(data, data + len);
    p.fromUs.push_back(m);
    if (len >= 5 && m[0] == NetDuel::MessageKind::FrameInput && p.partner) {
        const uint32_t frame = ByteIO::loadU32(m.data() + 1);
        p.toUs.push_back(inputMessage(frame, p.partner(frame), NetDuel::isGuest));
    }
    if (len == NetDuel::kCheckSize && m[0] == NetDuel::MessageKind::Check && p.checks) {
        const uint32_t frame = ByteIO::loadU32(m.data() + 1);
        uint32_t parts[8];
        for (int i = 0; i < 8; ++i) parts[i] = ByteIO::loadU32(m.data() + 5 + 4 * i);
        p.checks(frame, parts);
        p.toUs.push_back(checkMessage(frame, parts));
    }
    return true;
}

inline int peerReceive(uint8_t* dst, int capacity) {
    Peer& p = peer();
    if (p.toUs.empty()) return 0;
    Bytes m = std::move(p.toUs.front());
    p.toUs.pop_front();
    if ((int)m.size() > capacity) return -1;
    if (!m.empty()) std::memcpy(dst, m.data(), m.size());
    ++p.received;
    return (int)m.size();
}

inline const NetDuel::LinkCalls kPeerLink = {
    peerSend,
    peerReceive,
    [] { return peer().linkState; },
    [](int seconds) { peer().waits.push_back(seconds); },
    [](bool on) { peer().listens.push_back(on); },
    [](const uint8_t* data, int len) {
        peer().record.insert(peer().record.end(), data, data + len);
    },
    [](const uint8_t* data, int len) { peer().diags.emplace_back(data, data + len); },
    [] { return peer().typing; },
    [] { return peer().playOn; },
    [](bool shown) { peer().chats.push_back(shown); },
};

inline const NetDuel::ClockCalls kPeerClock = {
    [] { return peer().ms; },
    [] { return peer().ns; },
    [](uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) {
            ++peer().ms;
            if (peer().atTick) peer().atTick(peer().ms);
        }
    },
    [] { ++peer().pumps; },
};

inline void sendToUs(const Bytes& m) { peer().toUs.push_back(m); }
inline void sendKind(uint8_t kind) { sendToUs(Bytes{kind}); }

// A Hello with this version; then the game digest given, or none.
inline Bytes hello(const std::string& version = NetDuel::kVersion,
                   const uint8_t* digest = nullptr) {
    Bytes m;
    NetDuel::Writer out(m);
    out.u8(NetDuel::MessageKind::Hello);
    out.u16((uint16_t)version.size());
    out.bytes(version.data(), version.size());
    if (digest) {
        out.u16(NetDuel::kGameDigestSize);
        out.bytes(digest, NetDuel::kGameDigestSize);
    }
    return m;
}

// A host's Start: the seeds, base and delay given, the live settings block
// unless another is given, and the live hall of fame.
inline Bytes startMessage(const uint32_t seeds[5], uint32_t base, uint8_t delay,
                          const uint8_t* block = nullptr) {
    Bytes m;
    NetDuel::Writer out(m);
    out.u8(NetDuel::MessageKind::Start);
    for (int i = 0; i < 5; ++i) out.u32(seeds[i]);
    out.u32(base);
    out.u8(delay);
    out.u32(Settings::kSize);
    out.bytes(block ? block : Settings::raw(), Settings::kSize);
    const Bytes hall = Hiscore::packed();
    out.u32((uint32_t)hall.size());
    out.bytes(hall.data(), hall.size());
    return m;
}

// The messages of one kind this device sent.
inline std::vector<Bytes> sent(uint8_t kind) {
    std::vector<Bytes> out;
    for (const Bytes& m : peer().fromUs)
        if (!m.empty() && m[0] == kind) out.push_back(m);
    return out;
}

// True when an open dialog shows this line.
inline bool dialogShows(const std::string& line) {
    for (int d = 0; d < 10; ++d) {
        const Dialogs::Dialog* slot = Dialogs::slot(d);
        if (!slot || !slot->open) continue;
        for (int i = 0; i < slot->textCount; ++i)
            if (line == slot->texts[i].text) return true;
    }
    return false;
}

// The peer and the clock in place of the link and the machine's.
class DuelTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer() = Peer{};
        NetDuel::reset();
        // A game's block is in range: it was checked when it was read.
        Settings::setDefaults();
        NetDuel::setLinkCalls(&kPeerLink);
        NetDuel::setClockCalls(&kPeerClock);
    }
    void TearDown() override {
        NetDuel::reset();
        peer() = Peer{};
        DialogResetAll();
    }

    // The guest through Hello, a Ping and the host's Start, Running at the end.
    void startGuest(uint8_t delay = 4, uint32_t base = 5000) {
        NetDuel::isGuest = true;
        NetDuel::duelStage = NetDuel::Stage::Joining;
        NetDuel::beginHandshake();
        sendToUs(hello());
        sendKind(NetDuel::MessageKind::Ping);
        const uint32_t seeds[5] = {1, 2, 3, 4, 5};
        sendToUs(startMessage(seeds, base, delay));
        NetDuel::poll();
        ASSERT_EQ(NetDuel::duelStage, NetDuel::Stage::Running);
    }

    // The host through Hello, five round trips of `tripMs` and Accept.
    void startHost(uint32_t tripMs = 0) {
        NetDuel::isGuest = false;
        NetDuel::duelStage = NetDuel::Stage::Hosting;
        NetDuel::beginHandshake();
        sendToUs(hello());
        NetDuel::poll();
        for (int i = 0; i < 5; ++i) {
            peer().ms += tripMs;
            sendKind(NetDuel::MessageKind::Pong);
            NetDuel::poll();
        }
        sendKind(NetDuel::MessageKind::Accept);
        NetDuel::poll();
        ASSERT_EQ(NetDuel::duelStage, NetDuel::Stage::Running);
    }

    // Boundaries until frame `last` was played; the start is taken at frame 0.
    void playTo(uint32_t last) {
        while (NetDuel::active() && (NetDuel::startQueued || NetDuel::duelFrame < last)) {
            NetDuel::frameBoundary();
            NetDuel::startPending();
        }
    }
};

}  // namespace DuelPeer
