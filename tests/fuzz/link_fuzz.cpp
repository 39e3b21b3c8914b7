// The duel link's joining of chunks from the other device, on any bytes.
// The input is a list of steps: a raw chunk as it would arrive, a long run
// of payload behind a flag (to reach the size caps fast), a text message, or
// a receive with some capacity. Whatever arrives, the link never holds more
// than its caps and receive never hands out more than it was asked for.
#include <SDL3/SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "online/net_link_state.h"
#include "online/rtc_fake.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

void checkInbox() {
    std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
    uint64_t bytes = 0;
    for (const NetLink::InboxMessage& m : NetLink::inbox) {
        check(m.bytes.size() <= size_t(NetLink::kMaxMessage));
        check(!m.tooBig || m.bytes.empty());
        bytes += m.bytes.size();
    }
    check(bytes == NetLink::inboxBytes);
    check(NetLink::inbox.size() <= size_t(NetLink::kInboxMessages));
    check(NetLink::inboxBytes <= NetLink::kInboxBytes);
    check(NetLink::parts.size() <= size_t(NetLink::kMaxMessage));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool once = [] {
        SDL_SetLogPriorities(SDL_LOG_PRIORITY_CRITICAL);
        NetLink::useBackend(&RtcFake::kBackend);
        return true;
    }();
    (void)once;
    RtcFake::reset();
    check(RtcFake::openLink(size > 0 && data[0] & 1));
    static std::vector<uint8_t> buffer(size_t(NetLink::kMaxMessage) + 1);
    size_t at = 1;
    while (at + 2 <= size) {
        uint8_t op = data[at] & 3;
        size_t n = data[at + 1];
        at += 2;
        if (op == 0 || op == 2) {
            size_t take = n < size - at ? n : size - at;
            RtcFake::sendRaw(data + at, take, op == 2);
            at += take;
        } else if (op == 1 && at < size) {
            // A chunk of n * 1024 payload bytes behind the next byte as its
            // flag, from one buffer made once: what the payload holds does not
            // matter to the caps, and a fresh megabyte each time would cost
            // the run more than the link does.
            static std::vector<uint8_t> chunk(1 + 255 * 1024, 0x5a);
            chunk[0] = data[at++];
            RtcFake::sendRaw(chunk.data(), 1 + n * 1024);
        } else if (op == 3) {
            int capacity = int(n) << (data[at - 2] >> 4);
            int got = NetLink::receive(buffer.data(), capacity);
            check(got >= -1 && got <= capacity);
        }
        checkInbox();
        int s = NetLink::state();
        check(s == NetLink::Open || s == NetLink::Lost);
    }
    while (NetLink::receive(buffer.data(), NetLink::kMaxMessage) != 0) {
    }
    checkInbox();
    NetLink::close();
    RtcFake::reset();
    return 0;
}
