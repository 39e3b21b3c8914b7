#pragma once
// What the tests of the link backends share: a wait that polls a condition,
// a sink's event kept as plain values, and description changes as whoever
// sits between the devices could make them.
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

// Without its fingerprint lines.
inline std::string stripped(std::string sdp) {
    std::string out;
    size_t at = 0;
    while (at < sdp.size()) {
        size_t end = sdp.find('\n', at);
        end = end == std::string::npos ? sdp.size() : end + 1;
        if (sdp.compare(at, 14, "a=fingerprint:") != 0) out += sdp.substr(at, end - at);
        at = end;
    }
    return out;
}

// Every fingerprint named by an algorithm nobody knows.
inline std::string renamed(std::string sdp) {
    const std::string from = "a=fingerprint:sha-256 ", to = "a=fingerprint:sha-999 ";
    for (size_t at = sdp.find(from); at != std::string::npos; at = sdp.find(from, at + 1))
        sdp.replace(at, from.size(), to);
    return sdp;
}

}  // namespace PeerEvents
