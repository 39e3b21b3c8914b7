#pragma once
// A link backend over one TCP connection on 127.0.0.1, for duels of two
// processes on one machine (tests, development). Both channels share the
// connection; each message is one frame: a 32-bit little-endian length, the
// channel's stream id, its kind, then the bytes.
//
// The guest listens: its answer names its port, and the host connects to it
// after it got the answer. The first frame proves that the connecting side
// read both descriptions (the offer's key and the answer's key), so no other
// program on the machine can take the guest's place or the host's. Any
// address but 127.0.0.1 is refused.
#include <cstdint>
#include <string>

#include "online/rtc_backend.h"

namespace RtcTcp {

extern const Rtc::Backend kBackend;

inline constexpr uint32_t kMaxFrame = 64 * 1024 + 2;  // a longer frame ends the connection

// The parts of a description.
struct Description {
    std::string key;      // 32 hexadecimal digits
    std::string address;  // the guest's: "127.0.0.1"
    int port = 0;
};
std::string offerText(const std::string& key);
std::string answerText(const std::string& key, int port);
// False with an error text for the player when text is no description of
// this link or names another address than 127.0.0.1 (answers only).
bool parseOffer(const std::string& text, Description& out, std::string& error);
bool parseAnswer(const std::string& text, Description& out, std::string& error);

}  // namespace RtcTcp
