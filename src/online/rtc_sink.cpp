/*
 * Each sink call runs outside the gate's lock while its thread's id stands in the gate's list,
 * which is how a cut on another thread knows what to wait for.
 */
#include "online/rtc_sink.h"

#include <algorithm>

namespace Rtc {

void deliver(SinkGate& gate, const Event& event) {
    const std::thread::id me = std::this_thread::get_id();
    EventSink sink;
    {
        std::lock_guard<std::mutex> lock(gate.m);
        sink = gate.sink;
        if (!sink) return;
        gate.inside.push_back(me);
    }
    sink(event);
    std::lock_guard<std::mutex> lock(gate.m);
    // One entry goes, not all of this thread's: a sink that delivers again has its id in twice.
    gate.inside.erase(std::find(gate.inside.begin(), gate.inside.end(), me));
    gate.left.notify_all();
}

void cut(SinkGate& gate) {
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(gate.m);
    gate.sink = nullptr;
    gate.left.wait(lock, [&] {
        return std::all_of(gate.inside.begin(), gate.inside.end(),
                           [&](const std::thread::id& id) { return id == me; });
    });
}

}  // namespace Rtc
