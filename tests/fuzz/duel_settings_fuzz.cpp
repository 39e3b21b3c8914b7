// The check of a host's settings block on any values, as the guest meets it
// in a Start: a block is taken only when every field lies in its range
// (the ranges written out here once more, from the fields' meanings), and a
// refused one leaves the guest's own block as it was.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "online/net_duel_state.h"
#include "records/hiscore.h"
#include "resources/byte_io.h"
#include "resources/settings.h"

namespace {

std::vector<uint8_t> gStart;
bool gTaken = false;

bool watchSend(const uint8_t* data, int len) {
    if (len == 1 && data[0] == NetDuel::MessageKind::Accept) gTaken = true;
    return true;
}

int receiveStart(uint8_t* dst, int capacity) {
    if (gStart.empty() || (int)gStart.size() > capacity) return 0;
    std::memcpy(dst, gStart.data(), gStart.size());
    const int n = (int)gStart.size();
    gStart.clear();
    return n;
}

const NetDuel::LinkCalls kLink = {watchSend, receiveStart, [] { return 3; }, nullptr, nullptr,
                                  nullptr,   nullptr,      nullptr,          nullptr, nullptr};

int32_t intOf(const uint8_t* block, uint32_t key) {
    return (int32_t)ByteIO::loadU32(block + (key - Settings::kBase));
}
float floatOf(const uint8_t* block, uint32_t key) {
    float v;
    std::memcpy(&v, block + (key - Settings::kBase), 4);
    return v;
}
bool within(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// What the game indexes and counts with, each for itself.
bool playable(const uint8_t* b) {
    const uint32_t rows[] = {Settings::keyFire,  Settings::keyLeft,   Settings::keyRight,
                             Settings::keyUp,    Settings::keyDown,   Settings::keyRocket,
                             Settings::keyPause, Settings::keyProfile};
    for (uint32_t row : rows)
        if (!within(intOf(b, row), 0, 99) || !within(intOf(b, row + 4), 0, 99)) return false;
    const float stars = floatOf(b, Settings::starCount),
                sparks = floatOf(b, Settings::explosionSparks);
    return within(intOf(b, Settings::difficulty), 0, 3) &&
           within(intOf(b, Settings::inputDevice), 0, 2) &&
           within(intOf(b, Settings::inputDevice + 4), 0, 2) && stars >= 50 && stars <= 3000 &&
           sparks >= 10 && sparks <= 150 && within(intOf(b, Settings::musicVolume), 0, 255) &&
           within(intOf(b, Settings::effectVolume), 0, 255) &&
           within(intOf(b, Settings::voiceVolume), 0, 255) &&
           within(intOf(b, Settings::alienBufferCount), 5, 100) &&
           within(intOf(b, Settings::gameSpeed), 50, 90);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> own = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        Settings::setDefaults();
        return std::vector<uint8_t>(Settings::raw(), Settings::raw() + Settings::kSize);
    }();
    static const std::vector<uint8_t> hall = Hiscore::packed();
    // The input patches the defaults: a u16 offset, then four bytes to put
    // there, again and again; so any field is reached with a short input.
    std::vector<uint8_t> block = own;
    ByteReader patches(data, size);
    while (patches.remaining() >= 6) {
        const size_t at = patches.u16() % (block.size() - 3);
        patches.bytes(block.data() + at, 4);
    }

    NetDuel::reset();
    std::memcpy(Settings::raw(), own.data(), own.size());
    Settings::frozen = false;
    Hiscore::frozen = false;
    NetDuel::setLinkCalls(&kLink);
    gTaken = false;
    gStart.clear();
    ByteAppender out(gStart);
    out.u8(NetDuel::MessageKind::Start);
    for (uint32_t seed = 1; seed <= 5; ++seed) out.u32(seed);
    out.u32(1000);
    out.u8(4);
    out.u32(Settings::kSize);
    out.bytes(block.data(), block.size());
    out.u32((uint32_t)hall.size());
    out.bytes(hall.data(), hall.size());

    NetDuel::isGuest = true;
    NetDuel::beginHandshake();
    NetDuel::poll();
    const bool inRange = Settings::countOutOfRange(block.data(), "fuzz") == 0;
    if (gTaken != inRange) std::abort();
    if (gTaken && (std::memcmp(Settings::raw(), block.data(), block.size()) != 0 ||
                   !playable(Settings::raw())))
        std::abort();
    if (!gTaken && std::memcmp(Settings::raw(), own.data(), own.size()) != 0) std::abort();
    NetDuel::reset();
    return 0;
}
