/*
 * Plays both ends of a peer connection inside one process. Descriptions are short texts holding a
 * peer's number, which is its position in gPeers; setAnswer looks the guest up by that number,
 * joins the two records and opens their channels. gM guards the peers, the far end and its
 * received data. State changes under gM collect their events, which go out on the calling thread
 * once the lock is released, so a caller sees their effects as soon as the call returns. The
 * registry holds one reference to each peer until reset, which lets tests fire events for peers
 * the link has already released.
 */
#include "online/rtc_fake.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "online/net_link_state.h"

namespace RtcFake {

namespace {

struct FakePeer;

// One end of a channel. Both ends carry the same id, and that is how send finds the receiving end.
// The peer owns the record, so the back pointer holds no reference.
struct FakeChannel {
    FakePeer* peer = nullptr;
    std::string label;
    bool negotiated = false;
    int id = -1;
    bool open = false;
};

struct FakePeer {
    // Starts at one for the creator; createPeer adds the registry's.
    std::atomic<int> refs{1};
    Rtc::EventSink sink = nullptr;
    int generation = 0;
    int index = 0;
    bool hosting = false;
    bool closed = false;
    bool connected = false;
    // Copied from the knob when the peer is made, so a later change of the knob leaves this peer
    // alone.
    int gatherLeft = 0;
    int offeredBy = -1;  // the guest: the host whose offer it took
    std::string local;
    // Not a counted reference; set on both sides by setAnswer and cleared on both by disconnect.
    FakePeer* remote = nullptr;
    // Held by pointer so that the handles given out stay valid when the vector grows.
    std::vector<std::unique_ptr<FakeChannel>> channels;
};

// An event with its receiver, built under gM and kept until the lock is gone.
struct Pending {
    Rtc::EventSink sink;
    Rtc::Event event;
};

// Recursive because newFar holds it while calling createPeer and createChannel, which lock it
// again. This and the lists below are allocated and never freed, so they outlast the destruction
// of static objects at exit.
std::recursive_mutex& gM = *new std::recursive_mutex;
std::vector<FakePeer*>& gPeers = *new std::vector<FakePeer*>;
Knobs gKnobs;
FakePeer* gFar = nullptr;
std::vector<std::vector<uint8_t>>& gFarChunks = *new std::vector<std::vector<uint8_t>>;
std::vector<std::vector<uint8_t>>& gFarMessages = *new std::vector<std::vector<uint8_t>>;
// The payload of a message whose last chunk has not come yet.
std::vector<uint8_t>& gFarParts = *new std::vector<uint8_t>;
std::vector<std::string>& gFarChat = *new std::vector<std::string>;
// The pair setAnswer has wired but not opened under holdConnect; both are set or both are null.
FakePeer* gHeldHost = nullptr;
FakePeer* gHeldGuest = nullptr;

FakePeer* self(Rtc::Peer* p) { return reinterpret_cast<FakePeer*>(p); }
FakeChannel* self(Rtc::Channel* c) { return reinterpret_cast<FakeChannel*>(c); }
Rtc::Channel* handle(FakeChannel* c) { return reinterpret_cast<Rtc::Channel*>(c); }
Rtc::Peer* handle(FakePeer* p) { return reinterpret_cast<Rtc::Peer*>(p); }

// Call it after the scope that locks gM: a sink may take locks of its own, and other threads must
// be able to enter the fake meanwhile. The order of the list is the order the sinks see.
void deliver(std::vector<Pending>& events) {
    for (const Pending& e : events)
        if (e.sink) e.sink(e.event);
    events.clear();
}

Pending stateEvent(FakePeer* p, Rtc::PeerState s) {
    Pending e{p->sink, {}};
    e.event.kind = Rtc::EventKind::PeerState;
    e.event.generation = p->generation;
    e.event.peerState = s;
    return e;
}

// The label points into the channel's own string, so it is good only while the channel exists.
Pending channelEvent(FakePeer* p, Rtc::EventKind kind, FakeChannel* c) {
    Pending e{p->sink, {}};
    e.event.kind = kind;
    e.event.generation = p->generation;
    e.event.channel = handle(c);
    e.event.label = c->label.c_str();
    return e;
}

FakePeer* peerAt(int index) {
    return index >= 0 && index < int(gPeers.size()) ? gPeers[size_t(index)] : nullptr;
}

// "fake-offer N" / "fake-answer N": the peer numbered N.
FakePeer* named(const std::string& text, const char* kind) {
    int index = -1;
    // Catches anything after the number: "fake-offer 3" converts one item and is taken,
    // "fake-offer 3x" converts two and is refused.
    char tail = 0;
    std::string pattern = std::string(kind) + " %d%c";
    if (std::sscanf(text.c_str(), pattern.c_str(), &index, &tail) != 1) return nullptr;
    return peerAt(index);
}

FakeChannel* channelById(FakePeer* p, int id) {
    for (auto& c : p->channels)
        if (c->id == id) return c.get();
    return nullptr;
}

// Under gM: the two peers connect; the events go out after the lock.
void connectPair(FakePeer* host, FakePeer* guest, std::vector<Pending>& events) {
    host->connected = guest->connected = true;
    // Both sides report Connected before the first channel event of either.
    for (FakePeer* p : {host, guest}) {
        events.push_back(stateEvent(p, Rtc::PeerState::Connecting));
        events.push_back(stateEvent(p, Rtc::PeerState::Connected));
    }
    for (auto& c : host->channels) {
        c->open = true;
        events.push_back(channelEvent(host, Rtc::EventKind::Open, c.get()));
        // The guest made its own end of a negotiated channel, which the second loop opens; only
        // in-band channels need a mirror.
        if (c->negotiated) continue;
        auto mirror = std::make_unique<FakeChannel>();
        mirror->peer = guest;
        mirror->label = c->label;
        // The shared id makes messages find the mirror. Its negotiated flag stays false, so the
        // loop below does not open it a second time.
        mirror->id = c->id;
        mirror->open = true;
        FakeChannel* m = mirror.get();
        guest->channels.push_back(std::move(mirror));
        // The announcement precedes Open, so the sink knows the channel before it hears that it
        // opened.
        events.push_back(channelEvent(guest, Rtc::EventKind::DataChannel, m));
        events.push_back(channelEvent(guest, Rtc::EventKind::Open, m));
    }
    for (auto& c : guest->channels)
        if (c->negotiated) {
            c->open = true;
            events.push_back(channelEvent(guest, Rtc::EventKind::Open, c.get()));
        }
}

// Under gM: p goes; its channels and its remote's close.
void disconnect(FakePeer* p, std::vector<Pending>& events) {
    // Null when p was never wired or the other side went first; then only p's side is handled.
    FakePeer* r = p->remote;
    for (FakePeer* side : {p, r}) {
        if (!side) continue;
        for (auto& c : side->channels)
            if (c->open) {
                c->open = false;
                events.push_back(channelEvent(side, Rtc::EventKind::Closed, c.get()));
            }
        // Follows the side's channel events, and is sent only if that side had connected: a pair
        // still held back goes without a word.
        if (side->connected) events.push_back(stateEvent(side, Rtc::PeerState::Closed));
        side->connected = false;
        side->remote = nullptr;
    }
}

// The far end's sink: keeps what it receives.
void farSink(const Rtc::Event& e) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    if (e.kind != Rtc::EventKind::Message || !e.channel) return;
    FakeChannel* c = self(e.channel);
    if (c->label == "chat") {
        if (e.text) gFarChat.emplace_back((const char*)e.data, e.size);
        return;
    }
    if (e.text || e.size == 0) return;
    // Kept with its flag byte, while the message assembled below leaves it out.
    gFarChunks.emplace_back(e.data, e.data + e.size);
    gFarParts.insert(gFarParts.end(), e.data + 1, e.data + e.size);
    // Flag 0 marks the last chunk: {1, 5} and then {0, 6} become the one message {5, 6}.
    if (e.data[0] == 0) {
        gFarMessages.push_back(std::move(gFarParts));
        gFarParts.clear();
    }
}

// Backend functions

Rtc::Peer* createPeer(const Rtc::PeerConfig& config, Rtc::EventSink sink, int generation,
                      std::string& error) {
    (void)config;
    std::lock_guard<std::recursive_mutex> lock(gM);
    if (gKnobs.failCreatePeer) {
        error = "THE FAKE PEER COULD NOT BE MADE";
        return nullptr;
    }
    auto* p = new FakePeer;
    p->sink = sink;
    p->generation = generation;
    // The number used in descriptions. Peers are only appended until reset, so it keeps pointing
    // at this peer.
    p->index = int(gPeers.size());
    p->gatherLeft = gKnobs.gatherPolls;
    // The count is now two, so the caller's release does not free the peer while it is registered.
    p->refs.fetch_add(1);  // the registry's
    gPeers.push_back(p);
    return handle(p);
}

// The new channel starts closed and is opened by connectPair; one made after that stays closed.
Rtc::Channel* createChannel(Rtc::Peer* peer, const Rtc::ChannelConfig& config, std::string& error) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = self(peer);
    if (gKnobs.failCreateChannel || p->closed) {
        error = "THE FAKE CHANNEL COULD NOT BE MADE";
        return nullptr;
    }
    auto c = std::make_unique<FakeChannel>();
    c->peer = p;
    c->label = config.label ? config.label : "";
    c->negotiated = config.negotiated;
    // In-band ids follow the number of channels the peer has: 1 for the first, 3 for the second, 5
    // for the third.
    c->id = config.negotiated ? config.id : 1 + 2 * int(p->channels.size());
    p->channels.push_back(std::move(c));
    return handle(p->channels.back().get());
}

bool makeOffer(Rtc::Peer* peer, std::string& error) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = self(peer);
    if (gKnobs.failOffer) {
        error = "THE FAKE OFFER FAILED";
        return false;
    }
    p->hosting = true;
    p->local = "fake-offer " + std::to_string(p->index);
    return true;
}

bool acceptOffer(Rtc::Peer* peer, const std::string& offer, std::string& error) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = self(peer);
    FakePeer* host = named(offer, "fake-offer");
    // The number must belong to a peer that has made an offer and has not been closed.
    if (gKnobs.refuseOffer || !host || !host->hosting || host->closed) {
        error = "THE OFFER WAS REFUSED";
        return false;
    }
    // Lets setAnswer check that an answer was meant for the host it is given to.
    p->offeredBy = host->index;
    p->local = "fake-answer " + std::to_string(p->index);
    return true;
}

bool setAnswer(Rtc::Peer* peer, const std::string& answer, std::string& error) {
    std::vector<Pending> events;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        FakePeer* p = self(peer);
        FakePeer* guest = named(answer, "fake-answer");
        // With host 0 and guest 1, "fake-answer 1" is accepted on peer 0 only, because guest 1
        // recorded offeredBy 0.
        if (gKnobs.refuseAnswer || !guest || guest->offeredBy != p->index || guest->closed ||
            p->closed) {
            error = "THE ANSWER WAS REFUSED";
            return false;
        }
        // Wired even when the opening is held back, so that connect has only to open the channels.
        p->remote = guest;
        guest->remote = p;
        if (gKnobs.holdConnect) {
            gHeldHost = p;
            gHeldGuest = guest;
        } else {
            connectPair(p, guest, events);
        }
    }
    deliver(events);
    return true;
}

// With gatherPolls at 2 a peer answers false, false and then true from there on.
bool gatheringComplete(Rtc::Peer* peer) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = self(peer);
    if (p->gatherLeft > 0) {
        --p->gatherLeft;
        return false;
    }
    return true;
}

// Empty until makeOffer or acceptOffer has succeeded.
std::string localDescription(Rtc::Peer* peer) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    return self(peer)->local;
}

bool send(Rtc::Channel* channel, const uint8_t* data, size_t size, bool text) {
    Pending e{};
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        FakeChannel* c = self(channel);
        if (gKnobs.failSend || size == 0 || !c->open || !c->peer->remote) return false;
        FakePeer* r = c->peer->remote;
        FakeChannel* to = channelById(r, c->id);
        // The sender still gets true, as the message was accepted; it is just not delivered.
        if (!to || !to->open) return true;
        e = channelEvent(r, Rtc::EventKind::Message, to);
        e.event.text = text;
        // Points at the caller's buffer without a copy. That holds because the sink runs before
        // send returns; a sink that wants the bytes later must copy them.
        e.event.data = data;
        e.event.size = size;
    }
    e.sink(e.event);
    return true;
}

void retain(Rtc::Peer* peer) { self(peer)->refs.fetch_add(1); }

void release(Rtc::Peer* peer) {
    FakePeer* p = self(peer);
    // fetch_sub gives the count before the subtraction, so 1 means this was the last reference.
    // The peer's channels go with it.
    if (p->refs.fetch_sub(1) == 1) delete p;
}

void closePeer(Rtc::Peer* peer) {
    std::vector<Pending> events;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        FakePeer* p = self(peer);
        // A second close sends no events.
        if (p->closed) return;
        // Only this peer is marked; the other side loses its connection but does not count as
        // closed.
        p->closed = true;
        // Otherwise connect could later open a pair with a closed peer in it.
        if (gHeldHost == p || gHeldGuest == p) gHeldHost = gHeldGuest = nullptr;
        disconnect(p, events);
    }
    deliver(events);
}

}  // namespace

// Filled by position in the order of Rtc::Backend's fields. The extern declaration in the header
// gives this const object external linkage.
const Rtc::Backend kBackend = {
    "fake",      createPeer, createChannel,     makeOffer,
    acceptOffer, setAnswer,  gatheringComplete, localDescription,
    send,        retain,     release,           closePeer,
};

// The live record: a change counts from the next call that reads it, except gatherPolls, which is
// copied when a peer is made.
Knobs& knobs() { return gKnobs; }

void reset() {
    std::vector<FakePeer*> peers;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        // Empties the registry, so the next peer is number 0 again.
        peers.swap(gPeers);
        gFar = nullptr;
        gHeldHost = gHeldGuest = nullptr;
        gFarChunks.clear();
        gFarMessages.clear();
        gFarParts.clear();
        gFarChat.clear();
        gKnobs = Knobs{};
    }
    // Gives up only the registry's references; a peer the link still holds lives until the link
    // releases it.
    for (FakePeer* p : peers) release(handle(p));
}

namespace {

FakePeer* newFar(bool hosting) {
    std::string error;
    std::lock_guard<std::recursive_mutex> lock(gM);
    bool failPeer = gKnobs.failCreatePeer, failChannel = gKnobs.failCreateChannel;
    // The creation knobs are meant for the link's calls, so they are lifted here and put back
    // below. gM stays held throughout, so no other thread's createPeer sees them lifted.
    gKnobs.failCreatePeer = gKnobs.failCreateChannel = false;
    Rtc::Peer* peer = createPeer(Rtc::PeerConfig{}, &farSink, -1, error);
    FakePeer* p = self(peer);
    // A hosting far end makes "duel" itself; as guest it gets the channel as a mirror when the
    // pair connects.
    if (hosting) createChannel(peer, Rtc::ChannelConfig{"duel", false, -1}, error);
    createChannel(peer, Rtc::ChannelConfig{"chat", true, NetLink::kChatChannelId}, error);
    gKnobs.failCreatePeer = failPeer;
    gKnobs.failCreateChannel = failChannel;
    release(peer);  // the registry keeps it
    // Replaces an earlier far end, which stays in the registry under its number. The pointer needs
    // no reference, since reset clears it along with the registry.
    gFar = p;
    return p;
}

}  // namespace

// Makes a new far end even when the offer is then refused. The refuseOffer knob does apply here,
// as newFar lifts only the creation knobs.
std::string farAccept(const std::string& offer) {
    std::string error;
    FakePeer* p = newFar(false);
    return acceptOffer(handle(p), offer, error) ? p->local : std::string();
}

std::string farOffer() {
    std::string error;
    FakePeer* p = newFar(true);
    bool fail = gKnobs.failOffer;
    // Lifted for this one call, so that failOffer strikes only offers made by the link.
    gKnobs.failOffer = false;
    makeOffer(handle(p), error);
    gKnobs.failOffer = fail;
    return p->local;
}

bool farSetAnswer(const std::string& answer) {
    std::string error;
    FakePeer* p;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        p = gFar;
    }
    // Called with gM released, since setAnswer delivers the connection's events before it returns.
    return p && setAnswer(handle(p), answer, error);
}

void connect() {
    std::vector<Pending> events;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        if (!gHeldHost || !gHeldGuest) return;
        connectPair(gHeldHost, gHeldGuest, events);
        // Forgets the pair, so another call does nothing.
        gHeldHost = gHeldGuest = nullptr;
    }
    deliver(events);
}

bool openLink(bool asHost) {
    // The handles are cast to the fake's own records below, which would be wrong for another
    // backend's peers.
    if (std::strcmp(NetLink::backend().name, "fake") != 0) return false;
    NetLink::close();
    int generation;
    {
        // Reads the generation and sets the role under one lock, so the new peer carries the
        // number in force at that moment.
        std::lock_guard<std::recursive_mutex> lock(NetLink::linkLock);
        generation = NetLink::linkGeneration.load();
        NetLink::linkState = asHost ? NetLink::Hosting : NetLink::Joining;
    }
    std::string error;
    NetLink::PeerRef peer = NetLink::newPeer(generation, error);
    if (!peer) return false;
    if (asHost) {
        Rtc::Channel* duel = NetLink::duelChannel(peer, error);
        Rtc::Channel* chat = NetLink::chatChannel(peer, error);
        // The link adopts the peer before the descriptions are exchanged, because setAnswer fires
        // the Open events before it returns.
        if (!NetLink::adopt(generation, peer, duel, chat) || !makeOffer(peer.get(), error))
            return false;
        std::string answer = farAccept(localDescription(peer.get()));
        if (!setAnswer(peer.get(), answer, error)) return false;
    } else {
        std::string offer = farOffer();
        Rtc::Channel* chat = NetLink::chatChannel(peer, error);
        // No duel channel to hand over: the far end hosts, so it arrives as a DataChannel event
        // once the answer is set.
        if (!NetLink::adopt(generation, peer, nullptr, chat) ||
            !acceptOffer(peer.get(), offer, error))
            return false;
        if (!farSetAnswer(localDescription(peer.get()))) return false;
    }
    // No waiting is needed, as the events have already run on this thread. Under holdConnect none
    // have been sent yet.
    return NetLink::state() == NetLink::Open;
}

// Gives whole messages only; the chunks of an unfinished one stay in gFarParts and are completed
// by later ones.
std::vector<std::vector<uint8_t>> takeMessages() {
    std::lock_guard<std::recursive_mutex> lock(gM);
    std::vector<std::vector<uint8_t>> out;
    out.swap(gFarMessages);
    return out;
}

std::vector<std::vector<uint8_t>> takeChunks() {
    std::lock_guard<std::recursive_mutex> lock(gM);
    std::vector<std::vector<uint8_t>> out;
    out.swap(gFarChunks);
    return out;
}

std::vector<std::string> takeChat() {
    std::lock_guard<std::recursive_mutex> lock(gM);
    std::vector<std::string> out;
    out.swap(gFarChat);
    return out;
}

namespace {

// Finds the channel whether or not it is open; on a closed one, send answers false.
Rtc::Channel* farChannel(const char* label) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    if (!gFar) return nullptr;
    for (auto& c : gFar->channels)
        if (c->label == label) return handle(c.get());
    return nullptr;
}

}  // namespace

void sendMessage(const std::vector<uint8_t>& message) {
    Rtc::Channel* c = farChannel("duel");
    if (!c) return;
    const size_t piece = size_t(NetLink::kChunkPayload);
    size_t offset = 0;
    // Runs at least once, so an empty message still goes out as the single flag byte 0.
    do {
        size_t n = std::min(piece, message.size() - offset);
        std::vector<uint8_t> chunk(n + 1);
        // Flag 1 says more follows. A message of exactly piece bytes is one chunk with flag 0; one
        // byte more makes a full chunk with flag 1 and a chunk of one byte with flag 0.
        chunk[0] = offset + piece < message.size() ? 1 : 0;
        if (n) std::memcpy(chunk.data() + 1, message.data() + offset, n);
        send(c, chunk.data(), chunk.size(), false);
        offset += piece;
    } while (offset < message.size());
}

void sendRaw(const std::vector<uint8_t>& bytes, bool text) {
    sendRaw(bytes.data(), bytes.size(), text);
}

// Adds no flag byte, so a test can send chunks that sendMessage would not build.
void sendRaw(const uint8_t* bytes, size_t size, bool text) {
    Rtc::Channel* c = farChannel("duel");
    if (!c) return;
    if (size == 0) {
        // An empty message never goes through a backend's send; it arrives
        // as an event of its own.
        Pending e{};
        {
            std::lock_guard<std::recursive_mutex> lock(gM);
            FakePeer* r = gFar->remote;
            FakeChannel* to = r ? channelById(r, self(c)->id) : nullptr;
            if (!to) return;
            // Data stays null and size 0. This path goes around send, so failSend has no effect on
            // it.
            e = channelEvent(r, Rtc::EventKind::Message, to);
            e.event.text = text;
        }
        e.sink(e.event);
        return;
    }
    send(c, bytes, size, text);
}

void sendChat(const std::string& text) {
    Rtc::Channel* c = farChannel("chat");
    // Empty text is dropped here, since send refuses a size of 0.
    if (c && !text.empty()) send(c, (const uint8_t*)text.data(), text.size(), true);
}

void farOpenChannel(const char* label) {
    std::vector<Pending> events;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        FakePeer* r = gFar ? gFar->remote : nullptr;
        if (!r || !gFar->connected) return;
        // Ids of the far end's in-band channels: past every id either side uses.
        int id = 100;
        while (channelById(gFar, id) || channelById(r, id)) ++id;
        // Each side gets a record under the same id, already open. Channels stay in their lists,
        // so a second call on this connection takes another id.
        for (FakePeer* side : {gFar, r}) {
            auto c = std::make_unique<FakeChannel>();
            c->peer = side;
            c->label = label ? label : "";
            c->id = id;
            c->open = true;
            FakeChannel* made = c.get();
            side->channels.push_back(std::move(c));
            // Only the link's side is told of a new channel; the far end opened it and just sees
            // it open.
            if (side == r) events.push_back(channelEvent(r, Rtc::EventKind::DataChannel, made));
            events.push_back(channelEvent(side, Rtc::EventKind::Open, made));
        }
    }
    deliver(events);
}

// Goes through closePeer on the far end alone, so closed() stays false for the link's peer until
// the link closes it.
void closeFar() {
    FakePeer* p;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        p = gFar;
    }
    if (p) closePeer(handle(p));
}

int peerCount() {
    std::lock_guard<std::recursive_mutex> lock(gM);
    return int(gPeers.size());
}

int generationOf(int peer) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = peerAt(peer);
    // A far end also has generation -1, so this value alone does not show that the number is
    // unknown.
    return p ? p->generation : -1;
}

Rtc::Channel* channelOf(int peer, const char* label) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = peerAt(peer);
    if (!p) return nullptr;
    for (auto& c : p->channels)
        if (c->label == label) return handle(c.get());
    return nullptr;
}

bool closed(int peer) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    FakePeer* p = peerAt(peer);
    return p && p->closed;
}

// Takes the event by value because its generation is overwritten; the other fields reach the sink
// as the caller set them.
void fire(int peer, Rtc::Event event) {
    Rtc::EventSink sink = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(gM);
        FakePeer* p = peerAt(peer);
        if (!p) return;
        sink = p->sink;
        event.generation = p->generation;
    }
    if (sink) sink(event);
}

int newestPeer(Rtc::EventSink sink) {
    std::lock_guard<std::recursive_mutex> lock(gM);
    // Searches from the end, since later peers have higher numbers; -1 when no peer has this sink.
    for (int i = int(gPeers.size()) - 1; i >= 0; --i)
        if (gPeers[size_t(i)]->sink == sink) return i;
    return -1;
}

}  // namespace RtcFake
