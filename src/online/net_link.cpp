// The duel link: the shared state, the chunked message service on the "duel"
// channel, the peer's event sink and the close path.
//
// Lock order: the backend is never called with linkLock held. Events come in on
// the backend's threads; the sink checks the generation, then takes linkLock
// only to change state. Sends take gSendLock (never taken by a sink) so the
// chunks of one message never mix with another's.
#include "online/net_link_state.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "online/duel_network.h"
#include "online/rtc_tcp.h"
#include "platform/log_text.h"

namespace NetLink {

std::recursive_mutex& linkLock = *new std::recursive_mutex;
std::atomic<int> linkGeneration{0};
int linkState = Idle;
PeerRef& linkPeer = *new PeerRef;
Rtc::Channel* currentDuelChannel = nullptr;
bool duelChannelOpen = false;
Rtc::Channel* currentChatChannel = nullptr;
bool chatChannelOpen = false;
std::deque<InboxMessage>& inbox = *new std::deque<InboxMessage>;
uint64_t inboxBytes = 0;
std::vector<uint8_t>& parts = *new std::vector<uint8_t>;
bool partsTooBig = false;
std::string& roomCode = *new std::string;
std::string& siteToken = *new std::string;
std::string& guestSiteToken = *new std::string;
std::string& linkError = *new std::string;
std::string& roomList = *new std::string;
bool listening = false;
std::vector<uint8_t>& duelRecord = *new std::vector<uint8_t>;
uint64_t recordBase = 0;
uint64_t recordSent = 0;
bool recordFull = false;
bool isWatched = false;
int waitSeconds = -1;
std::atomic<bool> testAsked{false};

namespace {

std::mutex& gSendLock = *new std::mutex;
std::atomic<const Rtc::Backend*> gBackend{nullptr};
// The joining device's connection, which has no "duel" channel of its own
// and takes the one the host announces. The host takes none: a channel the
// other device opens would stand in for its own.
bool gTakesChannels = false;
// This device ended the link: the other device opened a channel it should
// not. Nothing of the connection counts any more until the next close.
bool gRefused = false;
constexpr const char* kOwnChannelText =
    "THE OTHER DEVICE OPENED A CHANNEL OF ITS OWN - THE LINK WAS ENDED";

// WebRTC unless KORVANTH_DUEL_BACKEND asks for the loopback TCP link of the tests.
const Rtc::Backend* backendFromEnvironment() {
    const char* wanted = std::getenv("KORVANTH_DUEL_BACKEND");
    if (wanted && std::strcmp(wanted, "tcp") == 0) return &RtcTcp::kBackend;
    if (wanted && *wanted && std::strcmp(wanted, "webrtc") != 0)
        SDL_Log("network duel: no link backend \"%s\" in this build; the duel uses webrtc", wanted);
    return &Rtc::webrtcBackend();
}

// Under linkLock. A stale or full inbox ends the link: the other device is
// sending faster than this one can play, or is not playing fair.
void pushMessage(InboxMessage message) {
    if (inbox.size() >= size_t(kInboxMessages) || inboxBytes + message.bytes.size() > kInboxBytes) {
        if (linkState == Open) {
            SDL_Log("network duel: the other device sent more than the inbox holds");
            linkState = Lost;
        }
        return;
    }
    inboxBytes += message.bytes.size();
    inbox.push_back(std::move(message));
}

void peerStateChanged(Rtc::PeerState s) {
    if (s == Rtc::PeerState::Failed && linkState != Open) {
        linkError = "THE DEVICES COULD NOT REACH EACH OTHER";
        linkState = Failed;
    } else if (s == Rtc::PeerState::Closed && linkState == Open) {
        linkState = Lost;
    }
}

// The guest takes the first "duel" channel the host announces and the host
// expects none; any other ends the link, with one line. Every channel costs
// the backend threads and memory, and one that is taken could stand in for
// the duel's own: a device that opens them is not playing the duel.
void channelAnnounced(Rtc::Channel* channel, const char* label, bool* taken, int generation) {
    const std::string name = label ? label : "";
    if (gTakesChannels && !currentDuelChannel && name == "duel") {
        watchChannel(channel, generation);
        if (taken) *taken = true;
        return;
    }
    SDL_Log("network duel: the other device opened a channel \"%s\" of its own; the link ends",
            LogText::printable(name).c_str());
    gRefused = true;
    if (linkState == Open) {
        linkState = Lost;
    } else if (linkState == Hosting || linkState == Joining) {
        linkError = kOwnChannelText;
        linkState = Failed;
    }
}

void channelOpened(Rtc::Channel* channel, int generation) {
    if (channel == currentChatChannel) {
        chatChannelOpen = true;
        chatOpened(generation);
        return;
    }
    if (channel != currentDuelChannel) return;
    duelChannelOpen = true;
    linkState = Open;
    if (!siteToken.empty()) startHostTimers(generation);
}

void channelClosed(Rtc::Channel* channel) {
    if (channel == currentChatChannel) {
        chatChannelOpen = false;
        return;
    }
    if (channel != currentDuelChannel) return;
    duelChannelOpen = false;
    if (linkState == Open) linkState = Lost;
}

}  // namespace

// PeerRef

PeerRef::PeerRef(const Rtc::Backend* backend, Rtc::Peer* peer) : mBackend(backend), mPeer(peer) {}

PeerRef::PeerRef(const PeerRef& other) : mBackend(other.mBackend), mPeer(other.mPeer) {
    if (mPeer) mBackend->retain(mPeer);
}

PeerRef& PeerRef::operator=(const PeerRef& other) {
    if (this != &other) {
        PeerRef copy(other);
        *this = std::move(copy);
    }
    return *this;
}

PeerRef::PeerRef(PeerRef&& other) noexcept : mBackend(other.mBackend), mPeer(other.mPeer) {
    other.mPeer = nullptr;
}

PeerRef& PeerRef::operator=(PeerRef&& other) noexcept {
    if (this != &other) {
        reset();
        mBackend = other.mBackend;
        mPeer = other.mPeer;
        other.mPeer = nullptr;
    }
    return *this;
}

PeerRef::~PeerRef() { reset(); }

void PeerRef::reset() {
    if (mPeer) mBackend->release(mPeer);
    mPeer = nullptr;
}

// Backend choice

const Rtc::Backend& backend() {
    const Rtc::Backend* b = gBackend.load();
    if (!b) {
        b = backendFromEnvironment();
        gBackend.store(b);
    }
    return *b;
}

const Rtc::Backend* useBackend(const Rtc::Backend* b) {
    const Rtc::Backend* old = gBackend.exchange(b);
    return old;
}

// Connection pieces

void fail(int generation, const std::string& text) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    if (!current(generation)) return;
    linkError = text;
    linkState = Failed;
}

PeerRef newPeer(int generation, std::string& error) {
    // A worker whose connection was closed before it got this far sets up
    // nothing: the backend in place by then may not be the one it began with.
    const Rtc::Backend* chosen;
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        if (!current(generation)) return PeerRef();
        chosen = &backend();
    }
    const Rtc::Backend& b = *chosen;
    Rtc::PeerConfig config = DuelNetwork::peerConfig();
    Rtc::Peer* peer = b.createPeer(config, &onEvent, generation, error);
    if (!peer && error.empty()) error = "THE DUEL LINK COULD NOT BE SET UP";
    return PeerRef(&b, peer);
}

namespace {

Rtc::Channel* makeChannel(const PeerRef& peer, const Rtc::ChannelConfig& config,
                          std::string& error) {
    if (!peer) return nullptr;
    Rtc::Channel* channel = peer.backend()->createChannel(peer.get(), config, error);
    if (!channel && error.empty()) error = "THE DUEL LINK COULD NOT BE SET UP";
    return channel;
}

}  // namespace

Rtc::Channel* duelChannel(const PeerRef& peer, std::string& error) {
    Rtc::ChannelConfig config;
    config.label = "duel";
    return makeChannel(peer, config, error);
}

Rtc::Channel* chatChannel(const PeerRef& peer, std::string& error) {
    Rtc::ChannelConfig config;
    config.label = "chat";
    config.negotiated = true;
    config.id = kChatChannelId;
    return makeChannel(peer, config, error);
}

bool adopt(int generation, const PeerRef& peer, Rtc::Channel* duel, Rtc::Channel* chat) {
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        if (current(generation)) {
            linkPeer = peer;
            currentDuelChannel = duel;
            duelChannelOpen = false;
            currentChatChannel = chat;
            chatChannelOpen = false;
            gTakesChannels = duel == nullptr;
            gRefused = false;
            return true;
        }
    }
    if (peer) peer.backend()->close(peer.get());
    return false;
}

void watchChannel(Rtc::Channel* channel, int generation) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    if (!current(generation)) return;
    currentDuelChannel = channel;
    duelChannelOpen = false;
}

std::string gatheredDescription(const PeerRef& peer) {
    if (!peer) return {};
    const Rtc::Backend* b = peer.backend();
    const Timing& t = timing();
    for (int i = 0; i < t.gatherPasses; ++i) {
        if (b->gatheringComplete(peer.get())) break;
        SDL_Delay(Uint32(t.gatherMs));
    }
    return b->localDescription(peer.get());
}

// Chunks

void addChunk(const uint8_t* data, size_t size) {
    if (size == 0) return;
    bool more = data[0] != 0;
    size_t n = size - 1;
    if (!partsTooBig && parts.size() + n > size_t(kMaxMessage)) {
        partsTooBig = true;
        parts.clear();
        parts.shrink_to_fit();
    }
    if (!partsTooBig) parts.insert(parts.end(), data + 1, data + size);
    if (more) return;
    InboxMessage message;
    message.tooBig = partsTooBig;
    if (!partsTooBig) message.bytes = std::move(parts);
    parts = {};
    partsTooBig = false;
    pushMessage(std::move(message));
}

// The sink

void onEvent(const Rtc::Event& event) {
    // Text and empty messages on the "duel" channel are nothing; checked
    // before the lock, as is the generation, so old peers cost nothing.
    if (!current(event.generation)) return;
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    if (!current(event.generation)) return;
    // A link this device ended stays as it left it, whatever comes after.
    if (gRefused) return;
    switch (event.kind) {
        case Rtc::EventKind::PeerState:
            peerStateChanged(event.peerState);
            break;
        case Rtc::EventKind::DataChannel:
            // The chat channel is negotiated and never comes this way.
            channelAnnounced(event.channel, event.label, event.taken, event.generation);
            break;
        case Rtc::EventKind::Open:
            channelOpened(event.channel, event.generation);
            break;
        case Rtc::EventKind::Closed:
            channelClosed(event.channel);
            break;
        case Rtc::EventKind::Message:
            if (event.channel == currentChatChannel && currentChatChannel) {
                if (event.text)
                    chatMessage(event.generation, std::string((const char*)event.data, event.size));
            } else if (event.channel == currentDuelChannel && currentDuelChannel && !event.text &&
                       event.size > 0) {
                addChunk(event.data, event.size);
            }
            break;
        case Rtc::EventKind::Error:
            if (linkState == Hosting || linkState == Joining) {
                linkError = event.error && *event.error ? event.error
                                                        : "THE DEVICES COULD NOT REACH EACH OTHER";
                linkState = Failed;
            }
            break;
    }
}

// Public operations

int state() {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    return linkState;
}

namespace {

// The open channel of the current connection and a reference to its peer,
// taken under linkLock so the sends can run without it.
bool openChannel(bool chat, PeerRef& peer, Rtc::Channel*& channel) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    channel = chat ? currentChatChannel : currentDuelChannel;
    bool open = chat ? chatChannelOpen : duelChannelOpen;
    if (!channel || !open || !linkPeer) return false;
    peer = linkPeer;
    return true;
}

}  // namespace

bool send(const uint8_t* data, int len) {
    PeerRef peer;
    Rtc::Channel* channel = nullptr;
    if (len < 0 || (len > 0 && !data)) return false;
    if (!openChannel(false, peer, channel)) return false;
    const Rtc::Backend* b = peer.backend();
    std::lock_guard<std::mutex> sending(gSendLock);
    if (len == 0) {
        const uint8_t last = 0;
        b->send(channel, &last, 1, false);
        return true;
    }
    std::vector<uint8_t> chunk;
    chunk.reserve(size_t(std::min(len, kChunkPayload)) + 1);
    for (int offset = 0; offset < len; offset += kChunkPayload) {
        int n = std::min(kChunkPayload, len - offset);
        chunk.assign(1, offset + kChunkPayload < len ? 1 : 0);
        chunk.insert(chunk.end(), data + offset, data + offset + n);
        // A chunk the backend cannot take is not reported: the lockstep
        // notices a lost message as a missing input.
        b->send(channel, chunk.data(), chunk.size(), false);
    }
    return true;
}

bool sendChat(const std::string& text) {
    PeerRef peer;
    Rtc::Channel* channel = nullptr;
    if (text.empty()) return false;
    if (!openChannel(true, peer, channel)) return false;
    std::lock_guard<std::mutex> sending(gSendLock);
    return peer.backend()->send(channel, (const uint8_t*)text.data(), text.size(), true);
}

int receive(uint8_t* dst, int capacity) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    if (inbox.empty()) return 0;
    InboxMessage message = std::move(inbox.front());
    inbox.pop_front();
    inboxBytes -= message.bytes.size();
    if (message.tooBig || message.bytes.size() > size_t(std::max(capacity, 0))) return -1;
    if (!message.bytes.empty()) std::memcpy(dst, message.bytes.data(), message.bytes.size());
    return int(message.bytes.size());
}

void wait(int seconds) {
    std::lock_guard<std::recursive_mutex> lock(linkLock);
    waitSeconds = seconds;
}

void close() {
    std::string code, token, guestToken;
    std::vector<uint8_t> tail;
    uint64_t tailAt = 0;
    PeerRef peer;
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        linkGeneration.fetch_add(1);
        code = roomCode;
        token = siteToken;
        guestToken = guestSiteToken;
        // What the site does not hold yet of a watched duel's record still
        // goes out, End entry included, before the record is emptied.
        if (isWatched && !token.empty() && recordBase + duelRecord.size() > recordSent) {
            tailAt = recordSent;
            tail.assign(duelRecord.begin() + std::ptrdiff_t(recordSent - recordBase),
                        duelRecord.end());
        }
        peer = std::move(linkPeer);
        linkPeer.reset();
        currentDuelChannel = nullptr;
        duelChannelOpen = false;
        currentChatChannel = nullptr;
        chatChannelOpen = false;
        gTakesChannels = false;
        gRefused = false;
        inbox.clear();
        inboxBytes = 0;
        parts.clear();
        partsTooBig = false;
        duelRecord.clear();
        duelRecord.shrink_to_fit();
        recordBase = 0;
        recordSent = 0;
        recordFull = false;
        isWatched = false;
        linkState = Idle;
        linkError.clear();
        guestSiteToken.clear();
        siteToken.clear();
        roomCode.clear();
        waitSeconds = -1;
        chatClosed();
    }
    setTyping(false);
    // The backend flushes what was sent (the final Quit) and tears down on a
    // thread of its own.
    if (peer) peer.backend()->close(peer.get());
    if (!code.empty() && (!token.empty() || !guestToken.empty()))
        startCloseNotice(code, token, guestToken, tailAt, std::move(tail));
}

void reset() {
    close();
    {
        std::lock_guard<std::recursive_mutex> lock(linkLock);
        roomList.clear();
        listening = false;
    }
    useBackend(nullptr);
    timing() = Timing{};
    testAsked.store(false);
}

}  // namespace NetLink
