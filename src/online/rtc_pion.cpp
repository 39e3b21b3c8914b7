#include "online/rtc_pion.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/dtls_fingerprint.h"
#include "online/rtc_sink.h"
#include "platform/log_text.h"

// The Go archive's functions (src/online/pion/glue.go).
extern "C" {
typedef void (*korvanth_pion_sink)(uintptr_t tag, int kind, int channel, int value,
                                   const void* data, size_t size, const char* label);
void korvanthPionStart(korvanth_pion_sink sink);
int korvanthPionPeer(uintptr_t tag, char* stun0, char* stun1, char* addresses, char** failure);
int korvanthPionChannel(int peer, char* label, int negotiated, int id, char** failure);
char* korvanthPionOffer(int peer);
char* korvanthPionAccept(int peer, char* sdp);
char* korvanthPionAnswer(int peer, char* sdp);
int korvanthPionGathered(int peer);
char* korvanthPionDescription(int peer);
int korvanthPionSend(int channel, void* data, size_t size, int text);
void korvanthPionClose(int peer, int flushMs, int closeMs);
}

namespace RtcPion {

namespace {

constexpr int kFlushMs = 1000;        // what was sent may still leave this long after close
constexpr int kChannelCloseMs = 300;  // the channels' own goodbye, before the connection goes
constexpr size_t kMaxDescription = 64 * 1024;
constexpr const char* kUnreachable = "THE DEVICES COULD NOT REACH EACH OTHER";
constexpr const char* kNoDescription = "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS";
constexpr const char* kNoSetUp = "THE DUEL LINK COULD NOT BE SET UP";
constexpr const char* kNotProven =
    "THE OTHER DEVICE COULD NOT PROVE WHO IT IS - THE LINK WAS REFUSED";

// The events of the Go side, as glue.go numbers them.
enum GoEvent : int { kPeerState, kDataChannel, kOpen, kClosed, kMessage, kError, kRefused };

struct PionPeer;

struct PionChannel {
    PionPeer* peer = nullptr;
    int id = 0;  // the Go side's number
    std::string label;
    std::atomic<bool> opened{false};
};

// A peer's memory stays while anything may still call into it: the owners'
// references (NetLink's) and the Go side's, which its teardown drops once
// no event of the peer is under way or to come. The owners' last release
// cuts the sink off.
struct PionPeer {
    std::atomic<int> refs{2};
    std::atomic<int> owners{1};
    Rtc::SinkGate gate;
    int generation = 0;
    int id = 0;    // the Go side's number
    std::mutex m;  // channels
    std::vector<std::unique_ptr<PionChannel>> channels;
    std::atomic<bool> closing{false};
    // The link refused the other device: the teardown sends nothing more.
    std::atomic<bool> hurried{false};
    bool refused = false;  // delivery thread only
};

PionPeer* self(Rtc::Peer* p) { return reinterpret_cast<PionPeer*>(p); }
PionChannel* self(Rtc::Channel* c) { return reinterpret_cast<PionChannel*>(c); }
Rtc::Channel* handle(PionChannel* c) { return reinterpret_cast<Rtc::Channel*>(c); }

void unhold(PionPeer* p) {
    if (p->refs.fetch_sub(1) == 1) delete p;
}

void retain(Rtc::Peer* p) {
    self(p)->owners.fetch_add(1);
    self(p)->refs.fetch_add(1);
}

void release(Rtc::Peer* p) {
    PionPeer* peer = self(p);
    if (peer->owners.fetch_sub(1) == 1) Rtc::cut(peer->gate);
    unhold(peer);
}

PionChannel* addChannel(PionPeer* p, int id, const char* label) {
    auto owned = std::make_unique<PionChannel>();
    PionChannel* c = owned.get();
    c->peer = p;
    c->id = id;
    c->label = label ? label : "";
    std::lock_guard<std::mutex> lock(p->m);
    p->channels.push_back(std::move(owned));
    return c;
}

PionChannel* findChannel(PionPeer* p, int id) {
    std::lock_guard<std::mutex> lock(p->m);
    for (auto& c : p->channels)
        if (c->id == id) return c.get();
    return nullptr;
}

// A text the Go side allocated, taken over.
std::string taken(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// Events, on the Go side's delivery thread of the peer: one at a time, in
// the order pion raised them.

void emit(PionPeer* p, Rtc::Event& e) {
    // After close nothing reaches the link: its generation has moved on too.
    if (p->closing.load()) return;
    e.generation = p->generation;
    Rtc::deliver(p->gate, e);
}

void emitChannel(PionChannel* c, Rtc::EventKind kind) {
    Rtc::Event e;
    e.kind = kind;
    e.channel = handle(c);
    e.label = c->label.c_str();
    emit(c->peer, e);
}

// pion numbers its peer states from 1 (0 is "unknown").
bool peerStateOf(int pionState, Rtc::PeerState& out) {
    constexpr Rtc::PeerState kStates[] = {Rtc::PeerState::New,       Rtc::PeerState::Connecting,
                                          Rtc::PeerState::Connected, Rtc::PeerState::Disconnected,
                                          Rtc::PeerState::Failed,    Rtc::PeerState::Closed};
    if (pionState < 1 || pionState > 6) return false;
    out = kStates[pionState - 1];
    return true;
}

void endAtOnce(PionPeer* p);

// A channel the other device opened is announced before it is kept: one the
// link does not take ends the connection there, so a device that opens
// channel after channel costs nothing more.
void announced(PionPeer* p, int id, const char* label) {
    auto owned = std::make_unique<PionChannel>();
    owned->peer = p;
    owned->id = id;
    owned->label = label ? label : "";
    bool taken = false;
    Rtc::Event e;
    e.kind = Rtc::EventKind::DataChannel;
    e.channel = handle(owned.get());
    e.label = owned->label.c_str();
    e.taken = &taken;
    emit(p, e);
    if (!taken) {
        endAtOnce(p);
        return;
    }
    std::lock_guard<std::mutex> lock(p->m);
    p->channels.push_back(std::move(owned));
}

void onGoEvent(uintptr_t tag, int kind, int channel, int value, const void* data, size_t size,
               const char* label) {
    PionPeer* p = reinterpret_cast<PionPeer*>(tag);
    if (p->closing.load()) return;
    Rtc::Event e;
    switch (kind) {
        case kPeerState:
            // The failure a refusal brings is the refusal's: the link keeps
            // its reason.
            e.kind = Rtc::EventKind::PeerState;
            if (peerStateOf(value, e.peerState) &&
                !(p->refused && e.peerState == Rtc::PeerState::Failed))
                emit(p, e);
            return;
        case kRefused:
            // pion checked the other device's certificate against the
            // fingerprint of its description and ended the handshake.
            p->refused = true;
            SDL_Log(
                "network duel: the other device was refused: "
                "its certificate does not match its description");
            e.kind = Rtc::EventKind::Error;
            e.error = kNotProven;
            emit(p, e);
            return;
        case kDataChannel:
            announced(p, channel, label);
            return;
        default:
            break;
    }
    PionChannel* c = findChannel(p, channel);
    if (!c) return;
    switch (kind) {
        case kOpen:
            if (!c->opened.exchange(true)) emitChannel(c, Rtc::EventKind::Open);
            break;
        case kClosed:
            emitChannel(c, Rtc::EventKind::Closed);
            break;
        case kMessage:
            e.kind = Rtc::EventKind::Message;
            e.channel = handle(c);
            e.text = value != 0;
            e.data = static_cast<const uint8_t*>(data);
            e.size = data ? size : 0;
            emit(p, e);
            break;
        case kError:
            // The label is the other device's choice, the text pion's:
            // neither goes raw into the log.
            SDL_Log("network duel: the \"%s\" channel failed: %s",
                    LogText::printable(c->label).c_str(), LogText::printable(label).c_str());
            e.kind = Rtc::EventKind::Error;
            e.channel = handle(c);
            e.error = kUnreachable;
            emit(p, e);
            break;
        default:
            break;
    }
}

// Backend functions

std::once_flag gStartOnce;

Rtc::Peer* createPeer(const Rtc::PeerConfig& config, Rtc::EventSink sink, int generation,
                      std::string& error) {
    std::call_once(gStartOnce, [] { korvanthPionStart(&onGoEvent); });
    auto* p = new PionPeer;
    p->gate.sink = sink;
    p->generation = generation;
    std::string stun0 = config.stunServers[0], stun1 = config.stunServers[1],
                addresses = config.localAddress;
    char* failure = nullptr;
    p->id = korvanthPionPeer(reinterpret_cast<uintptr_t>(p), stun0.data(), stun1.data(),
                             addresses.data(), &failure);
    if (p->id == 0) {
        SDL_Log("network duel: the link could not be set up: %s",
                LogText::printable(taken(failure)).c_str());
        error = kNoSetUp;
        delete p;
        return nullptr;
    }
    return reinterpret_cast<Rtc::Peer*>(p);
}

Rtc::Channel* createChannel(Rtc::Peer* peer, const Rtc::ChannelConfig& config, std::string& error) {
    PionPeer* p = self(peer);
    std::string label = config.label;
    char* failure = nullptr;
    int id = p->closing.load()
                 ? 0
                 : korvanthPionChannel(p->id, label.data(), config.negotiated, config.id, &failure);
    if (id == 0) {
        if (failure)
            SDL_Log("network duel: the \"%s\" channel could not be made: %s", config.label,
                    LogText::printable(taken(failure)).c_str());
        error = kNoSetUp;
        return nullptr;
    }
    return handle(addChannel(p, id, config.label));
}

// Text that can be a session description with a data channel; pion reads the rest.
bool describes(const std::string& text) {
    if (text.size() > kMaxDescription || text.find('\0') != std::string::npos) return false;
    if (text.compare(0, 4, "v=0\n") != 0 && text.compare(0, 5, "v=0\r\n") != 0) return false;
    return text.find("\nm=application ") != std::string::npos;
}

// The outcome of a Go call that gives null or what failed.
bool succeeded(char* failure, const char* what, std::string& error) {
    if (!failure) return true;
    SDL_Log("network duel: %s was refused: %s", what, LogText::printable(taken(failure)).c_str());
    error = kUnreachable;
    return false;
}

bool makeOffer(Rtc::Peer* peer, std::string& error) {
    PionPeer* p = self(peer);
    if (p->closing.load()) {
        error = kNoSetUp;
        return false;
    }
    return succeeded(korvanthPionOffer(p->id), "the offer", error);
}

bool takeDescription(Rtc::Peer* peer, const std::string& text, bool offer, std::string& error) {
    PionPeer* p = self(peer);
    if (!describes(text)) {
        error = kNoDescription;
        return false;
    }
    if (p->closing.load()) {
        error = kNoSetUp;
        return false;
    }
    // One that holds no fingerprint that could prove the other device is
    // refused as the link's refusal, as on every platform.
    if (const char* fault =
            DtlsFingerprint::fingerprintFault(DtlsFingerprint::fingerprintsIn(text))) {
        SDL_Log("network duel: the other device was refused: %s", fault);
        error = kNotProven;
        return false;
    }
    std::string sdp = text;
    return offer
               ? succeeded(korvanthPionAccept(p->id, sdp.data()), "the other device's offer", error)
               : succeeded(korvanthPionAnswer(p->id, sdp.data()), "the other device's answer",
                           error);
}

bool acceptOffer(Rtc::Peer* peer, const std::string& offer, std::string& error) {
    return takeDescription(peer, offer, true, error);
}

bool setAnswer(Rtc::Peer* peer, const std::string& answer, std::string& error) {
    return takeDescription(peer, answer, false, error);
}

bool gatheringComplete(Rtc::Peer* peer) {
    PionPeer* p = self(peer);
    // Closed: there is nothing more to wait for.
    return p->closing.load() || korvanthPionGathered(p->id) != 0;
}

std::string localDescription(Rtc::Peer* peer) {
    PionPeer* p = self(peer);
    return p->closing.load() ? std::string() : taken(korvanthPionDescription(p->id));
}

bool send(Rtc::Channel* channel, const uint8_t* data, size_t size, bool text) {
    PionChannel* c = self(channel);
    if (!c || !data || size == 0 || c->peer->closing.load()) return false;
    return korvanthPionSend(c->id, const_cast<uint8_t*>(data), size, text) != 0;
}

void closePeer(Rtc::Peer* peer) {
    PionPeer* p = self(peer);
    if (p->closing.exchange(true)) return;
    const bool hurried = p->hurried.load();
    // The Go side's reference goes once its teardown has returned: no
    // event of the peer can come after that.
    std::thread([p, hurried] {
        korvanthPionClose(p->id, hurried ? 0 : kFlushMs, hurried ? 0 : kChannelCloseMs);
        unhold(p);
    }).detach();
}

void endAtOnce(PionPeer* p) {
    p->hurried.store(true);
    closePeer(reinterpret_cast<Rtc::Peer*>(p));
}

}  // namespace

namespace Test {

void channelError(Rtc::Channel* channel, const char* text) {
    PionChannel* c = self(channel);
    onGoEvent(reinterpret_cast<uintptr_t>(c->peer), kError, c->id, 0, nullptr, 0, text);
}

}  // namespace Test

const Rtc::Backend kBackend = {
    "webrtc",          createPeer,       createChannel, makeOffer, acceptOffer, setAnswer,
    gatheringComplete, localDescription, send,          retain,    release,     closePeer,
};

}  // namespace RtcPion

const Rtc::Backend& Rtc::webrtcBackend() { return RtcPion::kBackend; }
