// The gate in front of a peer's sink: once it is cut (the release of the
// peer's last reference), no call reaches the sink and none is under way.
#include "online/rtc_sink.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <atomic>
#include <thread>

namespace {

std::atomic<int> gCalls{0};
std::atomic<bool> gEntered{false};
std::atomic<bool> gFinished{false};
Rtc::SinkGate* gGate = nullptr;

void slowSink(const Rtc::Event&) {
    gEntered = true;
    SDL_Delay(100);
    gCalls.fetch_add(1);
    gFinished = true;
}

void cuttingSink(const Rtc::Event&) {
    gCalls.fetch_add(1);
    Rtc::cut(*gGate);  // a sink that lets go of its own peer
}

TEST(RtcSinkGate, CutWaitsForACallUnderWayOnAnotherThreadAndStopsTheNext) {
    gCalls = 0;
    gEntered = gFinished = false;
    Rtc::SinkGate gate;
    gate.sink = &slowSink;
    std::thread far([&] { Rtc::deliver(gate, Rtc::Event{}); });
    while (!gEntered) SDL_Delay(1);
    Rtc::cut(gate);
    EXPECT_TRUE(gFinished);
    far.join();
    Rtc::deliver(gate, Rtc::Event{});
    EXPECT_EQ(gCalls, 1);
}

TEST(RtcSinkGate, ASinkThatCutsItsOwnGateIsNotWaitedFor) {
    gCalls = 0;
    Rtc::SinkGate gate;
    gGate = &gate;
    gate.sink = &cuttingSink;
    std::thread far([&] {
        Rtc::deliver(gate, Rtc::Event{});
        Rtc::deliver(gate, Rtc::Event{});
    });
    far.join();  // a cut that waited for its own call would never return
    EXPECT_EQ(gCalls, 1);
    gGate = nullptr;
}

}  // namespace
