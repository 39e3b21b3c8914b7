#pragma once
// The seam under the duel link: one peer connection with its data channels,
// as a plain record of functions that a backend fills in (the in-process fake
// of the tests, the loopback TCP link, a WebRTC stack).
//
// The rules every backend keeps, and that make it safe to call from threads
// that hold nothing:
// - Its functions are called without NetLink's lock held; they may block
//   briefly (a promise, a connect) but never wait on an event sink.
// - Events go to the sink given to createPeer, from any of the backend's
//   threads, each carrying the generation the peer was made with. A sink
//   only changes state; it never calls back into the backend.
// - close(peer) returns at once: the flush of what was sent (bounded, about a
//   second), the closing of the channels and of the connection happen on the
//   backend's own thread. Events may still come after it, with the old
//   generation; the peer's memory stays valid until the last release.
// - The release of a peer's last reference is the barrier of its sink: once
//   it has returned, no event of that peer reaches the sink, and none is
//   still under way in it (release waits for calls on other threads; a sink
//   that releases its own peer is not waited for). So whatever the sink
//   reaches may be freed right after that release; the caller must hold
//   nothing the sink waits for (NetLink lets go of gLock first).
// - A message is never empty: an empty duel message travels as the single
//   flag byte.
// - A channel the other device announces is the link's only when its sink
//   says so (Event::taken); the link has ended by then. A backend whose
//   channels cost threads or memory (a WebRTC stack) keeps no record of one
//   it left, answers nothing on it and ends the connection at once, as close
//   would but without the flush, so a device that opens channel after
//   channel costs nothing more.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Rtc {

// Opaque: each backend has its own records behind these.
struct Peer;
struct Channel;

// The six states of a peer connection.
enum class PeerState : int { New, Connecting, Connected, Disconnected, Failed, Closed };

enum class EventKind : int {
    PeerState,    // peerState
    DataChannel,  // a channel the other side opened in band: channel, label
    Open,         // channel
    Closed,       // channel
    Message,      // channel, text, data, size
    Error,        // channel (may be null), error
};

struct Event {
    EventKind kind = EventKind::PeerState;
    int generation = 0;
    PeerState peerState = PeerState::New;
    Channel* channel = nullptr;
    const char* label = "";
    bool text = false;
    const uint8_t* data = nullptr;  // valid for the call only
    size_t size = 0;
    const char* error = "";
    // DataChannel only: the sink sets it when the link takes the channel.
    bool* taken = nullptr;
};

using EventSink = void (*)(const Event& event);

struct PeerConfig {
    // ICE servers in the form "stun:host:port"; empty entries are unused,
    // none at all means no STUN.
    std::string stunServers[2];
    // When not empty, the only local addresses candidates are gathered on
    // (numeric, comma-separated).
    std::string localAddress;
    bool iceTcp = false;
};

struct ChannelConfig {
    const char* label = "";
    bool negotiated = false;  // made on both devices with this id, not announced in band
    int id = -1;              // negotiated channels only
};

// Failing calls give false or null and an upper-case error text for the
// player in error.
struct Backend {
    const char* name;
    Peer* (*createPeer)(const PeerConfig& config, EventSink sink, int generation,
                        std::string& error);
    Channel* (*createChannel)(Peer* peer, const ChannelConfig& config, std::string& error);
    // The hosting device: makes the offer its local description and starts gathering.
    bool (*makeOffer)(Peer* peer, std::string& error);
    // The guest: takes the offer, makes the answer its local description, gathers.
    bool (*acceptOffer)(Peer* peer, const std::string& offer, std::string& error);
    // The hosting device: takes the guest's answer; the channels open after it.
    bool (*setAnswer)(Peer* peer, const std::string& answer, std::string& error);
    bool (*gatheringComplete)(Peer* peer);
    // The whole local description with every candidate gathered so far; empty when none.
    std::string (*localDescription)(Peer* peer);
    // One message of size >= 1 on an open channel; false when it could not be queued.
    bool (*send)(Channel* channel, const uint8_t* data, size_t size, bool text);
    void (*retain)(Peer* peer);
    void (*release)(Peer* peer);
    void (*close)(Peer* peer);
};

// The platform's WebRTC stack, which the link uses unless it is told to take
// another: webrtcbin on Linux, pion on Windows.
const Backend& webrtcBackend();

}  // namespace Rtc
