/*
 * Carries a peer's data channels over one loopback TCP connection between two programs. The guest
 * listens when it takes the offer and the host connects when it takes the answer; the host's hello
 * must hold both sides' keys, and the guest's welcome then opens the channels. From there a
 * detached I/O thread per peer moves length-prefixed frames between the socket and the sink, while
 * senders only append to the peer's queue under its mutex and wake the thread. Channels of a
 * side's own have to be made before that thread starts.
 */
#include "online/rtc_tcp.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "online/rtc_sink.h"
#include "platform/loopback_socket.h"
#include "platform/system_random.h"

namespace RtcTcp {

namespace {

namespace Net = LoopbackSocket;
using Net::Socket;

// The first line of both descriptions; parseOffer compares it whole, so a device with any other
// text there is refused.
constexpr const char* kVersion = "korvanth-tcp 1";
constexpr const char* kLoopback = "127.0.0.1";
constexpr int kKeyBytes = 16;
// The link's own time-outs are network time and run on this machine's
// clock (SDL's ticks, on the link's thread), also when the game runs on the
// frame clock: a peer that is slow to say hello is slow in real time.
constexpr uint64_t kFlushMs = 1000;  // what was sent may still leave this long after close
constexpr uint64_t kHelloMs = 2000;  // a connecting program must prove itself this fast
constexpr uint64_t kDrainMs = 500;   // the other side's last bytes are read this long at the end
constexpr size_t kOutLimit = 16u << 20;  // queued bytes a peer that stopped reading may hold up

// The kind byte of a frame. Hello goes from host to guest and welcome back before any other frame;
// the numbers go over the connection, so both programs must agree on them.
enum Kind : uint8_t { kBinary = 0, kText = 1, kAnnounce = 2, kHello = 3, kWelcome = 4 };

struct TcpPeer;

// A channel stays in its peer's list until the peer is deleted, so its handle still points to
// memory after the Closed event.
struct TcpChannel {
    TcpPeer* peer = nullptr;
    std::string label;
    bool negotiated = false;
    // The stream byte of the channel's frames, 0 to 255 once the channel is made.
    int id = -1;
    bool open = false;
};

// Memory: the owners' references and the I/O thread's; the owners' last
// release cuts the sink off.
struct TcpPeer {
    std::atomic<int> refs{1};
    std::atomic<int> owners{1};
    Rtc::SinkGate gate;
    int generation = 0;
    // Guards what callers and the I/O thread share, such as the queue, the channel list and the
    // closing flag. It is released before any event goes out, so a sink may call send or closePeer
    // from inside an event.
    std::mutex m;
    bool hosting = false;
    std::string ownKey, otherKey, local;
    int answerPort = 0;
    std::vector<std::unique_ptr<TcpChannel>> channels;
    // The I/O thread watches the first socket; poke writes to the second to end its wait.
    Socket wake[2] = {Net::kNone, Net::kNone};
    Socket listenFd = Net::kNone;
    std::string out;  // frames waiting for the I/O thread
    // running stays set after the I/O thread has ended, so a peer cannot be started a second time.
    bool running = false, established = false, closing = false, ended = false;
    uint64_t closeDeadline = 0;
};

TcpPeer* self(Rtc::Peer* p) { return reinterpret_cast<TcpPeer*>(p); }
TcpChannel* self(Rtc::Channel* c) { return reinterpret_cast<TcpChannel*>(c); }
Rtc::Channel* handle(TcpChannel* c) { return reinterpret_cast<Rtc::Channel*>(c); }

void retain(Rtc::Peer* p) {
    self(p)->owners.fetch_add(1);
    self(p)->refs.fetch_add(1);
}

// The wake sockets close only with the last reference, because the I/O thread may be waiting on
// one and an owner may still poke the other.
void unhold(TcpPeer* peer) {
    if (peer->refs.fetch_sub(1) != 1) return;
    Net::close(peer->listenFd);
    for (Socket fd : peer->wake) Net::close(fd);
    delete peer;
}

void release(Rtc::Peer* p) {
    TcpPeer* peer = self(p);
    // The cut comes before unhold, which may delete the peer and the gate with it. If the I/O
    // thread still holds its reference, it goes on without a sink.
    if (peer->owners.fetch_sub(1) == 1) Rtc::cut(peer->gate);
    unhold(peer);
}

void emitState(TcpPeer* p, Rtc::PeerState s) {
    Rtc::Event e;
    e.kind = Rtc::EventKind::PeerState;
    e.generation = p->generation;
    e.peerState = s;
    Rtc::deliver(p->gate, e);
}

void emitChannel(TcpPeer* p, Rtc::EventKind kind, TcpChannel* c) {
    Rtc::Event e;
    e.kind = kind;
    e.generation = p->generation;
    e.channel = handle(c);
    e.label = c->label.c_str();
    Rtc::deliver(p->gate, e);
}

void emitMessage(TcpPeer* p, TcpChannel* c, bool text, const uint8_t* data, size_t size) {
    Rtc::Event e;
    e.kind = Rtc::EventKind::Message;
    e.generation = p->generation;
    e.channel = handle(c);
    e.label = c->label.c_str();
    e.text = text;
    e.data = data;
    e.size = size;
    Rtc::deliver(p->gate, e);
}

void poke(TcpPeer* p) { Net::poke(p->wake[1]); }

// Four bytes of length, lowest first, then stream, kind and payload. The length counts stream and
// kind too: the text "abc" on stream 1 has length 5 and goes out as 05 00 00 00 01 01 61 62 63,
// nine bytes in all.
std::string frame(int stream, uint8_t kind, const void* data, size_t size) {
    uint32_t len = uint32_t(size + 2);
    std::string f;
    f.reserve(size + 6);
    for (int i = 0; i < 4; ++i) f += char((len >> (8 * i)) & 0xFF);
    f += char(stream & 0xFF);
    f += char(kind);
    f.append((const char*)data, size);
    return f;
}

// Sixteen random bytes as 32 lower-case hex digits, high half first (0xA7 gives "a7"). Empty when
// the system gives no random bytes, which both callers treat as a failed set-up.
std::string newKey() {
    uint8_t bytes[kKeyBytes];
    if (!SystemRandom::fill(bytes, sizeof bytes)) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string key;
    for (uint8_t b : bytes) {
        key += kHex[b >> 4];
        key += kHex[b & 15];
    }
    return key;
}

// The fixed length gives every hello 64 characters, so the guest can compare two joined keys
// without a separator.
bool validKey(const std::string& key) {
    if (key.size() != size_t(2 * kKeyBytes)) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Goes through every character even after a difference, so the time taken does not tell how much
// of a guessed key was right.
bool sameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= unsigned((unsigned char)a[i] ^ (unsigned char)b[i]);
    return diff == 0;
}

// The I/O thread of one peer: connects or listens, proves both sides,
// then carries the frames until the connection or the peer is closed.
class Io {
public:
    explicit Io(TcpPeer* p) : mPeer(p) {}
    void run();

private:
    bool step();
    bool readable(Socket fd);
    bool handleFrame(uint8_t stream, uint8_t kind, const uint8_t* data, size_t size);
    bool candidateFrame(uint8_t kind, const uint8_t* data, size_t size);
    void establish();
    bool flush();
    void end();

    TcpPeer* mPeer;
    Socket mFd = Net::kNone;
    // The connect has been started but its outcome is not known yet; nothing is written until it
    // is.
    bool mConnecting = false;
    bool mCandidate = false;  // mFd is an accepted connection not yet proven
    uint64_t mHelloDeadline = 0;
    // Bytes received that do not yet make a whole frame.
    std::string mIn;
    // The batch being sent. Only the I/O thread touches it, so the socket is written without the
    // peer's lock and senders are not held up.
    std::string mWriting;
    size_t mWritten = 0;
    // Stays true once set, unlike the peer's established flag: end uses it to tell a closed link
    // from one that never came up.
    bool mWasEstablished = false;
};

void Io::run() {
    TcpPeer* p = mPeer;
    // Only the host has a socket from the start. The guest enters the loop with none and waits on
    // its listener.
    if (p->hosting) {
        mFd = Net::connectTo(p->answerPort);
        emitState(p, Rtc::PeerState::Connecting);
        if (mFd == Net::kNone) {
            end();
            return;
        }
        mConnecting = true;
        // Host's key first, then the guest's. The guest builds the same order from its own view,
        // as otherKey + ownKey.
        std::string hello = p->ownKey + p->otherKey;
        mWriting = frame(0, kHello, hello.data(), hello.size());
    }
    while (step()) {
    }
    end();
}

// One round: copy the shared state under the lock, wait on the sockets without it, then act on
// what is ready. False ends the thread's loop.
bool Io::step() {
    TcpPeer* p = mPeer;
    Socket listenFd;
    bool closing, pending;
    uint64_t deadline;
    {
        std::lock_guard<std::mutex> lock(p->m);
        listenFd = p->listenFd;
        closing = p->closing;
        deadline = p->closeDeadline;
        // A new batch is taken only when the last one is fully sent, which keeps the frames in
        // order, and queued frames are not taken for a candidate.
        if (mWriting.size() == mWritten && !p->out.empty() && mFd != Net::kNone && !mCandidate) {
            mWriting.swap(p->out);
            p->out.clear();
            mWritten = 0;
        }
        pending = mWriting.size() > mWritten;
    }
    uint64_t now = SDL_GetTicks();
    // A closing peer lingers only for bytes still to be sent, only until the deadline, and only if
    // the link was up; before that there is nothing to deliver.
    if (closing && (!pending || now >= deadline || !mWasEstablished)) return false;
    Net::Watch fds[3];
    int n = 0;
    fds[n++].socket = p->wake[0];
    int listenAt = -1, fdAt = -1;
    // The listener is watched only while there is no connection, so candidates are tried one at a
    // time.
    if (listenFd != Net::kNone && mFd == Net::kNone) {
        listenAt = n;
        fds[n++].socket = listenFd;
    }
    if (mFd != Net::kNone) {
        fdAt = n;
        fds[n].socket = mFd;
        // A finished connect shows as writable. Otherwise writability is asked for only with bytes
        // to send: an idle connection is nearly always writable, and the wait would return at
        // once, round after round.
        fds[n++].wantOut = mConnecting || pending;
    }
    int timeout = -1;
    if (closing) timeout = int(deadline > now ? deadline - now : 0);
    // A candidate accepted at tick 5000 has until 7000; at tick 5600 the wait is therefore 1400 ms
    // at most.
    if (mCandidate) {
        int t = int(mHelloDeadline > now ? mHelloDeadline - now : 0);
        timeout = timeout < 0 ? t : std::min(timeout, t);
    }
    if (!Net::wait(fds, n, timeout)) return false;
    // Left undrained, the wake socket would stay readable and end every later wait at once.
    if (fds[0].in) Net::drain(p->wake[0]);
    // Checked before anything is read, so a hello that comes in too late does not count. The
    // listener is still open and is watched again in the next round.
    if (mCandidate && SDL_GetTicks() >= mHelloDeadline) {
        Net::close(mFd);
        mFd = Net::kNone;
        mCandidate = false;
        mIn.clear();
        return true;
    }
    if (listenAt >= 0 && fds[listenAt].in) {
        Socket c = Net::acceptFrom(listenFd);
        if (c != Net::kNone) {
            mFd = c;
            mCandidate = true;
            mHelloDeadline = SDL_GetTicks() + kHelloMs;
            // Nothing an earlier candidate sent may be read as part of this one's hello.
            mIn.clear();
        }
        return true;
    }
    // Only the wake socket or the time-out ended the wait; the next round reads the shared state
    // anew.
    if (fdAt < 0) return true;
    const Net::Watch& ev = fds[fdAt];
    if (mConnecting && (ev.out || ev.failed)) {
        // A refused connect ends the thread, and the peer reports Failed.
        if (!Net::connectDone(mFd)) return false;
        mConnecting = false;
    }
    if (ev.out && !mConnecting && !flush()) return false;
    // A failed socket is read as well: the read shows whether the connection has ended or broken.
    if (ev.in || ev.failed) return readable(mFd);
    return true;
}

// Sends until the batch is gone or the socket takes no more. If 60 of 100 bytes went out and the
// next call gives 0, mWritten stays 60 and a later round goes on from there; a negative result
// ends the link.
bool Io::flush() {
    while (mWritten < mWriting.size()) {
        long w = Net::sendSome(mFd, mWriting.data() + mWritten, mWriting.size() - mWritten);
        if (w > 0) {
            mWritten += size_t(w);
            continue;
        }
        return w == 0;
    }
    mWriting.clear();
    mWritten = 0;
    return true;
}

// The end or failure of a connection ends the thread once the other side is proven. For a
// candidate it costs only that connection, and the guest goes back to listening.
bool Io::readable(Socket fd) {
    char buffer[16384];
    long r = Net::receiveSome(fd, buffer, sizeof buffer);
    if (r == 0) {
        if (!mCandidate) return false;
        Net::close(mFd);
        mFd = Net::kNone;
        mCandidate = false;
        mIn.clear();
        return true;
    }
    if (r < 0) {
        // Nothing to read at the moment, which is no failure.
        if (r == -2) return true;
        if (!mCandidate) return false;
        Net::close(mFd);
        mFd = Net::kNone;
        mCandidate = false;
        mIn.clear();
        return true;
    }
    mIn.append(buffer, size_t(r));
    size_t at = 0;
    bool ok = true;
    while (ok && mIn.size() - at >= 4) {
        const uint8_t* h = (const uint8_t*)mIn.data() + at;
        uint32_t len =
            uint32_t(h[0]) | uint32_t(h[1]) << 8 | uint32_t(h[2]) << 16 | uint32_t(h[3]) << 24;
        // Judged before the body has arrived, so a false length cannot make the buffer grow. Below
        // 2 the payload size len - 2 would wrap around; a candidate may send at most 66, the two
        // bytes and two keys of 32 characters.
        if (len < 2 || len > kMaxFrame || (mCandidate && len > 2 + 4 * kKeyBytes)) {
            ok = false;
            break;
        }
        // The rest of the frame is still to come: length 5 needs nine bytes, so with seven in hand
        // the loop stops and keeps them.
        if (mIn.size() - at < 4 + size_t(len)) break;
        // Asked anew for each frame, since a good hello clears the flag and the frames behind it
        // in the same read go to handleFrame. The payload points into mIn, so it lasts only for
        // the call.
        if (mCandidate)
            ok = candidateFrame(h[5], h + 6, len - 2);
        else
            ok = handleFrame(h[4], h[5], h + 6, len - 2);
        at += 4 + size_t(len);
        if (mFd == Net::kNone) {
            // A refused candidate: what it sent after its hello is gone with it.
            mIn.clear();
            return true;
        }
    }
    if (!ok && mCandidate) {
        Net::close(mFd);
        mFd = Net::kNone;
        mCandidate = false;
        mIn.clear();
        return true;
    }
    // Whole frames are removed in one go; the start of an unfinished one stays for the next read.
    mIn.erase(0, at);
    return ok;
}

// The guest's check of a connecting program: its first frame must be the
// hello that holds the offer's key and this answer's key.
bool Io::candidateFrame(uint8_t kind, const uint8_t* data, size_t size) {
    TcpPeer* p = mPeer;
    std::string hello((const char*)data, size);
    bool proven = kind == kHello && sameKey(hello, p->otherKey + p->ownKey);
    if (!proven) return false;
    mCandidate = false;
    {
        // One proven connection is all a peer takes, so the listener goes before the link is
        // announced.
        std::lock_guard<std::mutex> lock(p->m);
        Net::close(p->listenFd);
        p->listenFd = Net::kNone;
    }
    establish();
    return true;
}

// Reached by the guest on a good hello and by the host on the welcome. The welcome has to be the
// guest's first frame, because the host ends the link on anything else before it.
void Io::establish() {
    TcpPeer* p = mPeer;
    std::vector<TcpChannel*> opened;
    {
        std::lock_guard<std::mutex> lock(p->m);
        // Set under the lock that send takes, together with the channels' open flags and the
        // announcements: a message from another thread can only be queued behind them.
        p->established = true;
        // The channels made in band are announced before anything is sent on them.
        std::string announce = p->hosting ? std::string() : frame(0, kWelcome, nullptr, 0);
        for (auto& c : p->channels) {
            if (!c->negotiated)
                announce += frame(c->id, kAnnounce, c->label.data(), c->label.size());
            c->open = true;
            opened.push_back(c.get());
        }
        p->out = announce + p->out;
    }
    mWasEstablished = true;
    // Connected goes out before the channels' Open events, and all of them after the lock is
    // released.
    emitState(p, Rtc::PeerState::Connected);
    for (TcpChannel* c : opened) emitChannel(p, Rtc::EventKind::Open, c);
}

bool Io::handleFrame(uint8_t stream, uint8_t kind, const uint8_t* data, size_t size) {
    TcpPeer* p = mPeer;
    if (!mWasEstablished) {
        // The host waits for the guest's welcome.
        if (!p->hosting || kind != kWelcome) return false;
        establish();
        return true;
    }
    TcpChannel* found = nullptr;
    bool announced = false;
    {
        std::lock_guard<std::mutex> lock(p->m);
        for (auto& c : p->channels)
            if (c->id == stream) found = c.get();
        // An announcement counts only for a free stream number and a label of at most 64 bytes.
        // Any other is passed over without ending the link.
        if (kind == kAnnounce && !found && size <= 64) {
            auto c = std::make_unique<TcpChannel>();
            c->peer = p;
            c->label.assign((const char*)data, size);
            c->id = stream;
            c->open = true;
            found = c.get();
            p->channels.push_back(std::move(c));
            announced = true;
        }
        if (found && !found->open) found = nullptr;
    }
    if (announced) {
        // The channel is made known before it is reported open, so the link can take it first.
        emitChannel(p, Rtc::EventKind::DataChannel, found);
        emitChannel(p, Rtc::EventKind::Open, found);
        return true;
    }
    // A frame for an unknown stream, or of another kind, is dropped and the link goes on.
    if (found && (kind == kBinary || kind == kText))
        emitMessage(p, found, kind == kText, data, size);
    return true;
}

void Io::end() {
    TcpPeer* p = mPeer;
    if (mFd != Net::kNone) {
        // Our side ends with a FIN after the last frame. What the other side
        // still sends is read and dropped until it ends too (briefly): a close
        // with unread bytes would reset the connection, and a reset can cost
        // the other side the frames it has not read yet.
        Net::endSending(mFd);
        // One limit for the whole drain, not for each read: a side that keeps sending cannot hold
        // the thread longer than this.
        uint64_t until = SDL_GetTicks() + kDrainMs;
        char drop[4096];
        for (;;) {
            uint64_t now = SDL_GetTicks();
            Net::Watch f;
            f.socket = mFd;
            if (now >= until || !Net::wait(&f, 1, int(until - now)) || !(f.in || f.failed)) break;
            long r = Net::receiveSome(mFd, drop, sizeof drop);
            if (r == -2) continue;
            if (r <= 0) break;
        }
        Net::close(mFd);
    }
    std::vector<TcpChannel*> closed;
    {
        std::lock_guard<std::mutex> lock(p->m);
        p->ended = true;
        p->established = false;
        p->out.clear();
        Net::close(p->listenFd);
        // Cleared so that unhold does not close the same socket number again, which may belong to
        // another socket by then.
        p->listenFd = Net::kNone;
        for (auto& c : p->channels)
            if (c->open) {
                // Only channels that were open get a Closed event; if the link never came up there
                // are none, and the state event stands alone.
                c->open = false;
                closed.push_back(c.get());
            }
    }
    for (TcpChannel* c : closed) emitChannel(p, Rtc::EventKind::Closed, c);
    emitState(p, mWasEstablished ? Rtc::PeerState::Closed : Rtc::PeerState::Failed);
}

// Called with the peer's lock held and after the keys, the port and the hosting flag are set,
// since run reads those without the lock. The thread's reference is taken before it starts, so an
// owner's release cannot delete the peer under it.
void startIo(TcpPeer* p) {
    p->running = true;
    p->refs.fetch_add(1);
    std::thread([p] {
        Io io(p);
        io.run();
        unhold(p);
    }).detach();
}

// Backend functions

Rtc::Peer* createPeer(const Rtc::PeerConfig& config, Rtc::EventSink sink, int generation,
                      std::string& error) {
    (void)config;  // no STUN and no address choice: this link is loopback only
    auto* p = new TcpPeer;
    // Set before any thread of the peer exists.
    p->gate.sink = sink;
    p->generation = generation;
    if (!Net::wakePair(p->wake)) {
        error = "THE DUEL LINK COULD NOT BE SET UP";
        delete p;
        return nullptr;
    }
    return (Rtc::Peer*)p;
}

Rtc::Channel* createChannel(Rtc::Peer* peer, const Rtc::ChannelConfig& config, std::string& error) {
    TcpPeer* p = self(peer);
    std::lock_guard<std::mutex> lock(p->m);
    auto used = [&](int id) {
        for (auto& c : p->channels)
            if (c->id == id) return true;
        return false;
    };
    int id = config.id;
    // A negotiated channel keeps the caller's id, which must be the same on both sides because it
    // is not announced. Others take the next free number: a host with 1, 3 and 5 in use gets 9.
    if (!config.negotiated) {
        // Like the DTLS roles: the hosting side takes odd ids, the guest even.
        id = p->hosting ? 1 : 0;
        while (used(id) || id == 7) id += 2;
    }
    // The id has to fit the frame's single stream byte, where 256 would turn into 0. Once the I/O
    // thread runs, no channel of this side can be added.
    if (p->running || id < 0 || id > 255 || used(id)) {
        error = "THE DUEL LINK COULD NOT BE SET UP";
        return nullptr;
    }
    auto c = std::make_unique<TcpChannel>();
    c->peer = p;
    c->label = config.label ? config.label : "";
    c->negotiated = config.negotiated;
    c->id = id;
    p->channels.push_back(std::move(c));
    // The handle is the channel's own address, which stays put when the list grows.
    return handle(p->channels.back().get());
}

bool makeOffer(Rtc::Peer* peer, std::string& error) {
    TcpPeer* p = self(peer);
    std::lock_guard<std::mutex> lock(p->m);
    p->hosting = true;
    p->ownKey = newKey();
    if (p->ownKey.empty()) {
        error = "THE DUEL LINK COULD NOT BE SET UP";
        return false;
    }
    // Channels made before the offer were numbered as the guest's: renumber.
    int next = 1;
    // Four channels numbered 0, 2, 4 and 6 become 1, 3, 5 and 9. Negotiated ones keep their ids.
    for (auto& c : p->channels)
        if (!c->negotiated) {
            while (next == 7) next += 2;
            c->id = next;
            next += 2;
        }
    p->local = offerText(p->ownKey);
    return true;
}

bool acceptOffer(Rtc::Peer* peer, const std::string& offer, std::string& error) {
    TcpPeer* p = self(peer);
    Description d;
    if (!parseOffer(offer, d, error)) return false;
    std::lock_guard<std::mutex> lock(p->m);
    if (p->running || p->closing) {
        error = "THE DUEL LINK COULD NOT BE SET UP";
        return false;
    }
    // Goes in as 0 and comes back from listenOn as the port in use, which the answer passes to the
    // host.
    int port = 0;
    p->otherKey = d.key;
    p->ownKey = newKey();
    p->listenFd = p->ownKey.empty() ? Net::kNone : Net::listenOn(port);
    if (p->listenFd == Net::kNone) {
        error = "THE DUEL LINK COULD NOT BE SET UP";
        return false;
    }
    p->local = answerText(p->ownKey, port);
    startIo(p);
    return true;
}

bool setAnswer(Rtc::Peer* peer, const std::string& answer, std::string& error) {
    TcpPeer* p = self(peer);
    Description d;
    if (!parseAnswer(answer, d, error)) return false;
    std::lock_guard<std::mutex> lock(p->m);
    // An answer fits only a peer that has made an offer, and only once: the first one starts the
    // thread.
    if (!p->hosting || p->running || p->closing) {
        error = "THE DUEL LINK COULD NOT BE SET UP";
        return false;
    }
    p->otherKey = d.key;
    p->answerPort = d.port;
    startIo(p);
    return true;
}

// There are no addresses to gather, so this is true as soon as makeOffer or acceptOffer has
// written the description.
bool gatheringComplete(Rtc::Peer* peer) {
    TcpPeer* p = self(peer);
    std::lock_guard<std::mutex> lock(p->m);
    return !p->local.empty();
}

std::string localDescription(Rtc::Peer* peer) {
    TcpPeer* p = self(peer);
    std::lock_guard<std::mutex> lock(p->m);
    return p->local;
}

bool send(Rtc::Channel* channel, const uint8_t* data, size_t size, bool text) {
    // The link never sends an empty message: an empty duel message is its flag byte.
    SDL_assert(size > 0);
    TcpChannel* c = self(channel);
    // The limit counts the stream and kind bytes, as the length check of the reading side does; a
    // larger frame would end the link there.
    if (!c || !data || size == 0 || size + 2 > kMaxFrame) return false;
    TcpPeer* p = c->peer;
    {
        std::lock_guard<std::mutex> lock(p->m);
        // Only what waits in the queue counts, not the batch already taken by the I/O thread. True
        // from here means queued, not delivered.
        if (!p->established || p->closing || !c->open || p->out.size() + size > kOutLimit)
            return false;
        p->out += frame(c->id, text ? kText : kBinary, data, size);
    }
    poke(p);
    return true;
}

// Asks for the end and returns without waiting; the I/O thread sends what is queued and reports
// Closed or Failed. A second call leaves the first deadline in place, and a peer whose thread
// never started gives no such event.
void closePeer(Rtc::Peer* peer) {
    TcpPeer* p = self(peer);
    {
        std::lock_guard<std::mutex> lock(p->m);
        if (p->closing) return;
        p->closing = true;
        p->closeDeadline = SDL_GetTicks() + kFlushMs;
        if (!p->running && p->listenFd != Net::kNone) {
            Net::close(p->listenFd);
            p->listenFd = Net::kNone;
        }
    }
    // The thread may be waiting with no time-out, and would not see the flag without this.
    poke(p);
}

// The first eight lines that are not blank, without a trailing carriage return: "a\r\n\nb" gives
// "a" and "b". The cap bounds the work on a long text from the other device.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size() && out.size() < 8) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) out.push_back(line);
        start = end + 1;
    }
    return out;
}

// "name value" of a line, false when the line has another name.
bool valueOf(const std::string& line, const char* name, std::string& value) {
    size_t n = std::strlen(name);
    // The length check comes first and keeps line[n] in range. It also asks for at least one
    // character after the blank, so "key " alone is refused.
    if (line.size() <= n + 1 || line.compare(0, n, name) != 0 || line[n] != ' ') return false;
    value = line.substr(n + 1);
    return true;
}

constexpr const char* kNoDescription = "THE OTHER DEVICE SENT NO USABLE CONNECTION DETAILS";

}  // namespace

// The entries are matched by position and must keep the order of Rtc::Backend's members.
const Rtc::Backend kBackend = {
    "tcp",       createPeer, createChannel,     makeOffer,
    acceptOffer, setAnswer,  gatheringComplete, localDescription,
    send,        retain,     release,           closePeer,
};

std::string offerText(const std::string& key) {
    return std::string(kVersion) + "\nkey " + key + "\n";
}

// The offer's two lines and a third with the address; parseAnswer finds each by its place, so the
// order matters.
std::string answerText(const std::string& key, int port) {
    return std::string(kVersion) + "\nkey " + key + "\naddress " + kLoopback + " " +
           std::to_string(port) + "\n";
}

bool parseOffer(const std::string& text, Description& out, std::string& error) {
    std::vector<std::string> l = lines(text);
    std::string key;
    // Further lines are ignored, which lets parseAnswer use this check for the first two lines of
    // an answer.
    if (l.size() < 2 || l[0] != kVersion || !valueOf(l[1], "key", key) || !validKey(key)) {
        error = kNoDescription;
        return false;
    }
    out = Description{};
    out.key = key;
    return true;
}

// After a failure past the first check, out already holds the key, so it counts only when this
// returns true.
bool parseAnswer(const std::string& text, Description& out, std::string& error) {
    if (!parseOffer(text, out, error)) return false;
    std::vector<std::string> l = lines(text);
    std::string where;
    if (l.size() < 3 || !valueOf(l[2], "address", where)) {
        error = kNoDescription;
        return false;
    }
    size_t blank = where.find(' ');
    std::string address = where.substr(0, blank);
    std::string port = blank == std::string::npos ? "" : where.substr(blank + 1);
    int value = 0;
    // Five digits keep the value at 99999 or less, so it cannot overflow. "70000" gets through
    // here and fails the range check; "80a" fails at its letter, and a missing port leaves the
    // text empty.
    bool digits = !port.empty() && port.size() <= 5;
    for (char c : port) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > 65535) {
        error = kNoDescription;
        return false;
    }
    if (address != kLoopback) {
        // This link is for two programs on one machine only.
        error = "THE OTHER DEVICE IS NOT ON THIS MACHINE";
        return false;
    }
    out.address = address;
    out.port = value;
    return true;
}

}  // namespace RtcTcp
