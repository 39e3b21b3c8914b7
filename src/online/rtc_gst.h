#pragma once
// The duel link's WebRTC backend on GStreamer's webrtcbin: one pipeline per
// peer, ICE through libnice, DTLS, SCTP data channels. GStreamer starts on
// the first duel, not with the game.
//
// What webrtcbin does differently from the link's other stacks:
// - it takes one STUN server, as "stun://host:port": the first of the
//   configuration's "stun:host:port" entries is used;
// - the guest makes its own answer (set the offer, create the answer, set it);
// - its callbacks run on its own threads under its own lock, and its teardown
//   joins them: nothing here blocks in a callback, and every promise is
//   waited for, bounded, on the calling worker;
// - its DTLS takes any certificate: the backend itself holds back what comes
//   over the data channels until the other device's certificate matches the
//   a=fingerprint of its description, and ends the link in an error when
//   it does not.
#include <string>
#include <vector>

#include "online/rtc_backend.h"

typedef struct _GstWebRTCDataChannel GstWebRTCDataChannel;

namespace RtcGst {

extern const Rtc::Backend kBackend;

// "stun:host:port" as webrtcbin's "stun://host:port"; empty for anything else.
std::string stunUrl(const std::string& server);

// Test seams.
namespace Test {
// webrtcbin's peer states (GstWebRTCPeerConnectionState) as the backend
// reports them through the peer's sink.
void connectionState(Rtc::Peer* peer, int gstState);
// The channel's own GStreamer object, and the backend's handlers of its
// signals, called as webrtcbin would call them.
GstWebRTCDataChannel* channelObject(Rtc::Channel* channel);
void onOpen(Rtc::Channel* channel);
void onClose(Rtc::Channel* channel);
void onData(Rtc::Channel* channel, const void* data, size_t size);
void onString(Rtc::Channel* channel, const char* text);
void onError(Rtc::Channel* channel, const char* message);
// What comes over a peer's data channels reaches its sink only once the
// other device's DTLS certificate matched its description: trust lets the
// handlers above through on a peer that never connected.
void trust(Rtc::Peer* peer);
// A reference of the backend's own, as each of webrtcbin's handlers holds
// one: it keeps the peer's memory, not its sink.
void keep(Rtc::Peer* peer);
void letGo(Rtc::Peer* peer);
// An element the backend also asks for before it builds a peer; null for none.
void requireElement(const char* name);
// Milliseconds a promise may take; 0 puts back the default.
void setPromiseMs(int ms);
// The next set-up step waits this many milliseconds before webrtcbin is
// asked, as on a busy machine; below 0 webrtcbin is never asked (a step
// that hangs).
void slowNextStep(int ms);
// Peers made and not yet torn down by the reaper.
int livePeers();
}  // namespace Test

}  // namespace RtcGst
