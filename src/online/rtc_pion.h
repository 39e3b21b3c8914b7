#pragma once
// The duel link's WebRTC backend on pion (Go), the Windows build's stack:
// ICE, DTLS and SCTP data channels in a Go archive linked into the game. The
// Go side only turns pion's callbacks into the seam's events; every rule of
// the link stays on this side.
#include "online/rtc_backend.h"

namespace RtcPion {

extern const Rtc::Backend kBackend;

namespace Test {
// pion's error on a channel, with its text, as the Go side reports it.
void channelError(Rtc::Channel* channel, const char* text);
}  // namespace Test

}  // namespace RtcPion
