#include "online/rtc_pion.h"

#include <SDL3/SDL.h>

namespace RtcPion {

namespace {

constexpr const char* kNoSetUp = "THE DUEL LINK COULD NOT BE SET UP";

Rtc::Peer* createPeer(const Rtc::PeerConfig&, Rtc::EventSink, int, std::string& error) {
    SDL_Log("network duel: this build has no WebRTC stack yet");
    error = kNoSetUp;
    return nullptr;
}

Rtc::Channel* createChannel(Rtc::Peer*, const Rtc::ChannelConfig&, std::string& error) {
    error = kNoSetUp;
    return nullptr;
}

bool refuse(Rtc::Peer*, std::string& error) {
    error = kNoSetUp;
    return false;
}

bool refuseDescription(Rtc::Peer*, const std::string&, std::string& error) {
    error = kNoSetUp;
    return false;
}

bool gatheringComplete(Rtc::Peer*) { return true; }
std::string localDescription(Rtc::Peer*) { return {}; }
bool send(Rtc::Channel*, const uint8_t*, size_t, bool) { return false; }
void nothing(Rtc::Peer*) {}

}  // namespace

const Rtc::Backend kBackend = {
    "webrtc",         createPeer, createChannel, refuse,  refuseDescription, refuseDescription, gatheringComplete,
    localDescription, send,       nothing,       nothing, nothing,
};

}  // namespace RtcPion

const Rtc::Backend& Rtc::webrtcBackend() { return RtcPion::kBackend; }
