#pragma once
// An in-process link backend for tests: every peer lives in this process,
// descriptions name peers by number, and a description's answer wires two
// peers to each other. Events are delivered at once on the calling thread.
//
// The test plays the other device through the "far end": a peer with a sink
// of its own that keeps what it receives. Knobs make calls fail, refuse
// descriptions or hold the connection back, and any peer made so far can be
// made to fire events late, with its own (possibly old) generation.
#include <cstdint>
#include <string>
#include <vector>

#include "online/rtc_backend.h"

namespace RtcFake {

extern const Rtc::Backend kBackend;

struct Knobs {
    bool failCreatePeer = false;
    bool failCreateChannel = false;
    bool failOffer = false;     // makeOffer fails
    bool refuseOffer = false;   // acceptOffer refuses the description
    bool refuseAnswer = false;  // setAnswer refuses the description
    bool failSend = false;
    int gatherPolls = 0;       // gatheringComplete answers false this many times per peer
    bool holdConnect = false;  // setAnswer wires the peers but opens nothing until connect()
};
Knobs& knobs();

// Forgets every peer (each stays valid while referenced) and the far end,
// and puts the knobs back.
void reset();

// The far end. farAccept takes an offer as the guest would and gives its
// answer ("" when refused); farOffer hosts, offering a "duel" channel in band,
// and farSetAnswer takes the guest's answer. Both far roles make the
// negotiated "chat" channel too.
std::string farAccept(const std::string& offer);
std::string farOffer();
bool farSetAnswer(const std::string& answer);
// Opens the pending connection that holdConnect kept back.
void connect();

// Sets up NetLink's link straight to a new far end, without the site:
// afterwards NetLink::state() is Open (false when it is not). The fake must
// be NetLink's backend.
bool openLink(bool asHost);

// What the far end received, oldest first; each call empties its list.
std::vector<std::vector<uint8_t>> takeMessages();  // whole duel messages
std::vector<std::vector<uint8_t>> takeChunks();    // the binary messages as they came
std::vector<std::string> takeChat();               // text messages on "chat"
// The far end sends: a whole message, chunked as the link chunks; one raw
// binary (or text) message on "duel"; a text on "chat".
void sendMessage(const std::vector<uint8_t>& message);
void sendRaw(const std::vector<uint8_t>& bytes, bool text = false);
void sendRaw(const uint8_t* bytes, size_t size, bool text = false);
void sendChat(const std::string& text);
// The far end opens a channel of its own in band, after the connection
// opened: the other side is told of it (DataChannel) and sees it open.
void farOpenChannel(const char* label);
// The far end goes away: both sides see their channels close and the peer
// connection report Closed.
void closeFar();

// Peers in the order they were made (far ends included), for late events.
int peerCount();
int generationOf(int peer);
Rtc::Channel* channelOf(int peer, const char* label);
bool closed(int peer);  // close was called on it
// Fires event at peer's sink with that peer's generation, even after the
// link let go of the peer: what it tests is the link's own guard against
// events of an earlier connection.
void fire(int peer, Rtc::Event event);
// The index of the newest peer made with this sink.
int newestPeer(Rtc::EventSink sink);

}  // namespace RtcFake
