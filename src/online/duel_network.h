#pragma once
// Where the duel's connection looks for a way to the other device: the STUN
// servers that tell it its public address, and the local addresses it may
// offer. Set from the environment, over built-in defaults:
// - KORVANTH_DUEL_STUN: up to two servers "stun:host:port", comma-separated;
// - KORVANTH_DUEL_NO_STUN=1: no STUN server at all (two devices on one network);
// - KORVANTH_DUEL_ADDRESSES: numeric local addresses, comma-separated; when
//   set, the only ones the connection gathers candidates on.
#include "online/rtc_backend.h"

namespace DuelNetwork {

inline constexpr const char* kStunServers[2] = {"stun:stun.l.google.com:19302",
                                                "stun:stun.cloudflare.com:3478"};

// The configuration of a new peer; entries that are no server or no numeric
// address are left out with one log line each.
Rtc::PeerConfig peerConfig();

}  // namespace DuelNetwork
