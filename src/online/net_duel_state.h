#pragma once
// The duel's state that the lockstep, the state checks and the duel menus
// share, and the operations they call on each other. Game thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "online/net_duel.h"
#include "resources/byte_io.h"

namespace NetDuel {

using Writer = ByteAppender;  // builds one message
using Reader = ByteReader;    // reads one; a read past the end marks it bad for good

inline constexpr char kVersion[] = "1.35-1";
inline constexpr int kVersionLength = 6;
// The Hello carries, after the version, the digest of what makes two games
// of this version run apart although the Start gives them the same seeds,
// settings and hall of fame. A peer of this version that sends none is
// taken as it is (it reads the version and ignores what follows).
inline constexpr int kGameDigestSize = 32;
inline constexpr int kRing = 256;                 // frames held by each input ring
inline constexpr uint32_t kNoPing = 0xFFFFFFFFu;  // no round trip measured yet
inline constexpr int kDefaultDelay = 4;
inline constexpr int kMaxMessage = 1 << 20;  // the receive buffer
inline constexpr int kMessagesPerPoll = 64;
inline constexpr int kWaitLimitMs = 30000;
inline constexpr int kWaitOverlayMs = 300;
inline constexpr int kScreenW = 800;
inline constexpr int kScreenH = 600;

// Message lengths and the offsets of the Start message's fields.
inline constexpr int kHelloSize = 9 + 2 + kGameDigestSize;
inline constexpr int kHostInputSize = 24;
inline constexpr int kGuestInputSize = 12;
// With the typing key a guest holds at a name entry; a peer that knows no
// typing key reads the first 12 bytes and ignores the rest.
inline constexpr int kGuestTypingInputSize = 13;
inline constexpr int kCheckSize = 37;
inline constexpr int kQuitSize = 6;  // kind, normal, the last frame the sender played
inline constexpr int kStartSeeds = 1;
inline constexpr int kStartBase = 21;
inline constexpr int kStartDelay = 25;
inline constexpr int kStartSettingsSize = 26;
inline constexpr int kStartSettings = 30;
inline constexpr int kStartHallSize = 1622;
inline constexpr int kStartHall = 1626;

// One device's input for one frame.
struct Input {
    uint8_t present;   // 1: sampled or received
    uint16_t buttons;  // the guest's GuestButton bits; 0 from the host
    uint8_t keys[13];  // the host's LegacyKey bitmap; 0 from the guest
    int16_t mouseX, mouseY;
    uint8_t mouseButtons;  // bit 0 left, bit 1 right
    int8_t wheel;          // the host's, -100..100
    // The guest's typing key at a name entry: LegacyKey + 1, 0 for none.
    // The host's keyboard is all in keys.
    uint8_t typing;
};

extern int duelStage;
extern bool isGuest;
extern bool startQueued;

extern Input localInputs[kRing];   // this device's inputs, by frame AND 255
extern Input remoteInputs[kRing];  // the other device's
extern Input nowInput;             // host keys and mouse with the guest's buttons
extern Input guestMouseInput;      // the guest's record of the frame
extern bool guestClicks;           // the guest's mouse drives the game's mouse
extern uint32_t duelFrame;         // the frame being played, 0 before the first
extern int inputDelay;             // input delay in frames

extern uint32_t clockBase;  // the host's clock at its Start, ms
extern uint64_t clockNs;    // frame periods played in the duel so far
extern uint32_t offset;     // added to the local ticks after a duel
extern uint32_t startRandom[5];

// The host's handshake.
extern int pings;
extern uint32_t pingSent;
extern uint32_t pingBest;
extern uint32_t pendingRandom[5];
extern uint32_t pendingBase;
extern int pendingDelay;
extern bool pendingStart;               // a Start went out; Accept may come
extern std::vector<uint8_t> sentStart;  // the Start as sent, kind byte included

extern std::vector<uint8_t> ownSettings;  // the guest's own block while a duel runs

extern bool waitShown;  // the waiting overlay is up and audio paused
extern bool chatPanelShown;
extern int pausedFrames;
extern bool chatPlayOn;

extern std::string detail;  // the second line of the end message

// A Quit that named a frame this device has yet to play: the duel ends once
// it has played it, so both devices play the same frames.
extern bool quitPending;
extern bool quitNormal;
extern uint32_t quitFrame;

// Drains the link: at most 64 messages per call.
void poll();
// The guest's side of Start; the reader stands after the kind byte.
void receiveStart(Reader& in);
// seconds >= 0 shows the waiting overlay with them, -1 hides it.
void showWait(int seconds);
// The link opened: stage Handshake, the ping count reset, Hello out.
void beginHandshake();
void sendQuit(bool normal);
// The digest this device's Hello carries: the edition, the wave pack laid
// over it and the level files and attack patterns the game plays from.
void gameDigest(uint8_t out[kGameDigestSize]);
// The host's input delay for the best round trip (kNoPing: none measured).
int delayFor(uint32_t bestRoundTripMs);

// Message forms (tests and the fuzz target build and read them too).
void writeInput(Writer& out, const Input& in, bool host);
bool readInput(Reader& in, bool host, Input& out);  // false when short

// Of the duel menus: ends a duel in any stage (null message: no end
// dialog; normal goes into the Quit), and forgets the menu's dialog when a
// duel starts.
void finish(const char* message, bool normal);
void forgetMenuDialog();

// What the lockstep calls of the transport, the chat and the machine; tests
// put a scripted peer and a stepped clock in place. Null members keep the
// defaults.
struct LinkCalls {
    bool (*send)(const uint8_t* data, int len);
    int (*receive)(uint8_t* dst, int capacity);
    int (*state)();
    void (*wait)(int seconds);
    void (*listen)(bool on);
    void (*record)(const uint8_t* data, int len);
    void (*diag)(const uint8_t* data, int len);
    bool (*typing)();
    bool (*takePlayOn)();
    void (*chat)(bool shown);
};
struct ClockCalls {
    uint32_t (*ticks)();  // ms
    uint64_t (*ticksNs)();
    void (*delay)(uint32_t ms);
    void (*pumpOverlay)();  // events and the overlay while waiting
};
void setLinkCalls(const LinkCalls* replacement);  // nullptr restores the defaults
void setClockCalls(const ClockCalls* replacement);
const LinkCalls& link();
const ClockCalls& clock();

// Back to the program-start state (tests).
void reset();

}  // namespace NetDuel
