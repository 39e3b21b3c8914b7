// What the other device sends, on any bytes, through the duel's real
// handlers: the input is a role and stage byte (guest or host; waiting for
// the link, in the handshake, running from some frame, or idle), then
// messages (a u16 length, then that many bytes), handed over whole, or with
// the top bit of the first byte set as raw chunks through the link's joining
// on the in-process backend, where chat texts come too. Whatever arrives, a
// duel that runs holds a settings block in range, and every received
// position lies on the screen.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "online/duel_check.h"
#include "online/net_duel_state.h"
#include "online/net_link.h"
#include "online/net_link_state.h"
#include "online/rtc_fake.h"
#include "records/hiscore.h"
#include "resources/byte_io.h"
#include "resources/settings.h"

namespace {

std::deque<std::vector<uint8_t>> gMessages;
uint32_t gTicks = 0;

bool sendNothing(const uint8_t*, int) { return true; }

int receiveNext(uint8_t* dst, int capacity) {
    if (gMessages.empty()) return 0;
    std::vector<uint8_t> m = std::move(gMessages.front());
    gMessages.pop_front();
    if ((int)m.size() > capacity) return -1;
    if (!m.empty()) std::memcpy(dst, m.data(), m.size());
    return (int)m.size();
}

const NetDuel::LinkCalls kLink = {sendNothing, receiveNext, [] { return 3; }, nullptr, nullptr,
                                  nullptr,     nullptr,     nullptr,          nullptr, nullptr};
const NetDuel::ClockCalls kClock = {[] { return gTicks; },
                                    [] { return uint64_t(gTicks) * 1000000u; },
                                    [](uint32_t ms) { gTicks += ms; }, [] {}};

void check(bool holds) {
    if (!holds) std::abort();
}

// The checks of what the duel holds are not what is fuzzed: left out of the
// coverage, their loops would cost a run more than the handlers do.
__attribute__((no_sanitize("coverage"))) void checkRemote() {
    for (const NetDuel::Input& r : NetDuel::remoteInputs)
        check(r.mouseX >= 0 && r.mouseX < 800 && r.mouseY >= 0 && r.mouseY < 600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> own = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        NetLink::useBackend(&RtcFake::kBackend);
        Settings::setDefaults();
        return std::vector<uint8_t>(Settings::raw(), Settings::raw() + Settings::kSize);
    }();
    if (size < 1) return 0;
    NetDuel::reset();
    std::memcpy(Settings::raw(), own.data(), own.size());
    Settings::frozen = false;
    Hiscore::frozen = false;
    const bool chunks = (data[0] & 0x80) != 0;
    RtcFake::reset();
    if (chunks) {
        if (!RtcFake::openLink((data[0] & 1) == 0)) std::abort();
    } else {
        NetDuel::setLinkCalls(&kLink);
    }
    NetDuel::setClockCalls(&kClock);
    gMessages.clear();
    gTicks = 1000;

    NetDuel::isGuest = (data[0] & 1) != 0;
    NetDuel::beginHandshake();
    const int before = (data[0] >> 2) & 3;
    if (!(data[0] & 2) && before == 1) {
        // Still waiting for the link: the menu's hosting or joining stage.
        NetDuel::duelStage = NetDuel::isGuest ? NetDuel::Stage::Joining : NetDuel::Stage::Hosting;
    } else if (!(data[0] & 2) && before == 2) {
        NetDuel::duelStage = NetDuel::Stage::Idle;
    }
    if (data[0] & 2) {
        // A duel already running from frame (data[0] >> 2) & 31.
        const uint32_t seeds[5] = {1, 2, 3, 4, 5};
        std::memcpy(NetDuel::startRandom, seeds, sizeof seeds);
        NetDuel::resetChecks();
        NetDuel::duelStage = NetDuel::Stage::Running;
        NetDuel::duelFrame = (data[0] >> 2) & 31;
    }
    ByteReader in(data + 1, size - 1);
    while (in.remaining() >= 2) {
        // Over the link, a length with its top bit set is a text on the
        // "chat" channel: the other player's name or lines.
        const uint16_t word = in.u16();
        const bool chat = chunks && (word & 0x8000) != 0;
        const uint16_t n = chat ? uint16_t(word & 0x7fff) : word;
        std::vector<uint8_t> m(n < in.remaining() ? n : in.remaining());
        in.bytes(m.data(), m.size());
        if (chat)
            RtcFake::sendChat(std::string(m.begin(), m.end()));
        else if (chunks)
            RtcFake::sendRaw(m);
        else
            gMessages.push_back(std::move(m));
    }
    int stage = NetDuel::duelStage;
    for (int round = 0; round < 200 && NetDuel::duelStage != NetDuel::Stage::Idle; ++round) {
        if (!chunks && gMessages.empty()) break;
        NetDuel::poll();
        check(NetDuel::duelStage >= NetDuel::Stage::Idle &&
              NetDuel::duelStage <= NetDuel::Stage::Running);
        // Only a Start changes the block in use: look at it when a duel begins.
        if (NetDuel::duelStage == NetDuel::Stage::Running && stage != NetDuel::Stage::Running)
            check(Settings::countOutOfRange(Settings::raw(), "fuzz") == 0);
        stage = NetDuel::duelStage;
        checkRemote();
        check(NetDuel::inputDelay >= 3 && NetDuel::inputDelay <= 15);
    }
    if (NetDuel::duelStage == NetDuel::Stage::Running)
        check(Settings::countOutOfRange(Settings::raw(), "fuzz") == 0);
    // A guest that ended gave the block it played with back.
    if (NetDuel::duelStage == NetDuel::Stage::Idle)
        check(std::memcmp(Settings::raw(), own.data(), own.size()) == 0);
    NetDuel::reset();
    NetLink::close();
    RtcFake::reset();
    return 0;
}
