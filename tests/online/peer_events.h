#pragma once
// What the tests of the link backends share: a wait that polls a condition,
// and a sink's event kept as plain values.
#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <string>

#include "online/rtc_backend.h"

namespace PeerEvents {

// Polls `done` every millisecond for up to `ms`; true once it holds.
inline bool waitFor(const std::function<bool()>& done, int ms = 15000) {
    const uint64_t until = SDL_GetTicks() + uint64_t(ms);
    while (SDL_GetTicks() < until) {
        if (done()) return true;
        SDL_Delay(1);
    }
    return done();
}

// What a sink got, as plain values.
struct Got {
    Rtc::EventKind kind;
    int generation;
    Rtc::PeerState peerState;
    Rtc::Channel* channel;
    std::string label;
    bool text;
    std::string data;
    std::string error;
};

}  // namespace PeerEvents
