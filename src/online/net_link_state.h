#pragma once
// The link's shared state, for the files of NetLink (the link, the site
// signalling, the chat panel) and their tests. Every global here is guarded
// by linkLock, except linkGeneration, which is atomic.
//
// Detached workers may still run while the process exits, so nothing they
// touch is ever destroyed: the globals are plain values, or references to
// objects made once on the heap and kept for the life of the process.
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "online/net_link.h"
#include "online/rtc_backend.h"

namespace NetLink {

// A counted reference to a backend's peer.
class PeerRef {
public:
    PeerRef() = default;
    PeerRef(const Rtc::Backend* backend, Rtc::Peer* peer);  // takes over one reference
    PeerRef(const PeerRef& other);
    PeerRef& operator=(const PeerRef& other);
    PeerRef(PeerRef&& other) noexcept;
    PeerRef& operator=(PeerRef&& other) noexcept;
    ~PeerRef();
    Rtc::Peer* get() const { return mPeer; }
    const Rtc::Backend* backend() const { return mBackend; }
    explicit operator bool() const { return mPeer != nullptr; }
    void reset();

private:
    const Rtc::Backend* mBackend = nullptr;
    Rtc::Peer* mPeer = nullptr;
};

struct InboxMessage {
    std::vector<uint8_t> bytes;
    bool tooBig = false;  // arrived over kMaxMessage: receive gives -1 for it
};

extern std::recursive_mutex& linkLock;
extern std::atomic<int> linkGeneration;
extern int linkState;
extern PeerRef& linkPeer;
extern Rtc::Channel* currentDuelChannel;  // "duel"
extern bool duelChannelOpen;
extern Rtc::Channel* currentChatChannel;  // "chat"
extern bool chatChannelOpen;
extern std::deque<InboxMessage>& inbox;
extern uint64_t inboxBytes;
extern std::vector<uint8_t>& parts;
extern bool partsTooBig;  // the message being joined went past kMaxMessage
extern std::string& roomCode;
extern std::string& siteToken;
extern std::string& guestSiteToken;
extern std::string& linkError;
extern std::string& roomList;
extern bool listening;
extern std::vector<uint8_t>& duelRecord;  // the record from position recordBase on
extern uint64_t recordBase;               // what the site holds before it is freed
extern uint64_t recordSent;               // position up to which the site holds the record
extern bool recordFull;
extern bool isWatched;
extern int waitSeconds;
extern std::atomic<bool> testAsked;  // text(5) was answered

inline constexpr uint64_t kRecordLimit = 16u << 20;  // record bytes kept unsent at most
inline constexpr int kChatChannelId = 7;

// The backend in use: chosen by KORVANTH_DUEL_BACKEND ("webrtc", the default, or "tcp")
// on first use. useBackend (tests) replaces it and returns the previous one;
// null goes back to the environment's choice.
const Rtc::Backend& backend();
const Rtc::Backend* useBackend(const Rtc::Backend* backend);

// True when generation is the current connection's (no lock needed).
inline bool current(int generation) { return linkGeneration.load() == generation; }

// Failed with text (upper case) when generation is current.
void fail(int generation, const std::string& text);

// The pieces of a connection, used by the signalling workers. None holds
// linkLock while it calls the backend.
// No peer, and no error, once the generation is no longer current.
PeerRef newPeer(int generation, std::string& error);
Rtc::Channel* duelChannel(const PeerRef& peer, std::string& error);  // "duel", in band
Rtc::Channel* chatChannel(const PeerRef& peer, std::string& error);  // "chat", negotiated id 7
// Publishes peer and its channels as the current connection's (under
// linkLock); false, with the peer closed, when generation went stale.
bool adopt(int generation, const PeerRef& peer, Rtc::Channel* duel, Rtc::Channel* chat);
// Makes channel the "duel" channel of the current connection (under linkLock).
void watchChannel(Rtc::Channel* channel, int generation);
std::string gatheredDescription(const PeerRef& peer);

// Sends text on the "chat" channel when it is open; false otherwise.
bool sendChat(const std::string& text);

// Joins one chunk into the message under way (linkLock held).
void addChunk(const uint8_t* data, size_t size);

// The event sink of every peer this link makes.
void onEvent(const Rtc::Event& event);

// Waits of the signalling, shortened by tests.
struct Timing {
    int gatherPasses = 50, gatherMs = 50;
    int pollMs = 1000;
    int joinPasses = 200, joinMs = 100;
    int timerMs = 1000;
    int listMs = 2000;
};
Timing& timing();

// Site signalling (net_link_site.cpp).
std::string siteUrl();
void startHostWorker(int generation, const std::string& name, bool isPublic);
void startJoinWorker(int generation, const std::string& code);
void startHostTimers(int generation);
void refreshList();
// The close notice: feeds the record's tail first when tail is not empty.
void startCloseNotice(const std::string& code, const std::string& token,
                      const std::string& guestToken, uint64_t at, std::vector<uint8_t> tail);
// A room code is the site's: only its length is bounded (not empty, at most
// kMaxCode bytes) and it holds no "|" and no control byte (CR and LF among
// them), which the list text uses as separators; it goes percent-encoded
// into every query.
inline constexpr size_t kMaxCode = 32;
bool usableCode(const std::string& code);

// Program-start values (tests): closes the link, forgets the list, the
// backend choice, the test request and the timing.
void reset();

// The chat's side, in the chat panel's file: the "chat" channel's events of
// a connection, and the link's close (with linkLock held). None calls the backend.
void chatOpened(int generation);
void chatMessage(int generation, const std::string& text);
void chatClosed();
void setTyping(bool on);

}  // namespace NetLink
