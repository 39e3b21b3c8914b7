#pragma once
// A peer's event sink behind a gate, for the link's backends: the release of
// a peer's last reference cuts the sink off and waits for the calls still in
// it, so whatever the sink reaches may go once that release has returned.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "online/rtc_backend.h"

namespace Rtc {

struct SinkGate {
    std::mutex m;
    std::condition_variable left;
    EventSink sink = nullptr;
    std::vector<std::thread::id> inside;  // one entry per call under way
};

// Hands event to the sink unless the gate is cut. Calls may run at once on
// several threads; the gate's own lock is not held during a call.
void deliver(SinkGate& gate, const Event& event);

// From here on no call reaches the sink. Waits for the calls under way on
// other threads; a call under way on this thread (a sink that releases its
// peer) is its caller's own business and is not waited for. The caller must
// hold nothing that a sink call waits for.
void cut(SinkGate& gate);

}  // namespace Rtc
