#pragma once
// The duel's link to the other device: one connection with a "duel" channel
// for the lockstep messages and a "chat" channel, arranged through the game's
// web site. Messages of any size travel in chunks; whole messages wait in an
// inbox that the game thread drains. Any thread may call these; each takes
// the link's lock for a short while and none waits for the network.
#include <cstdint>
#include <string>

union SDL_Event;

namespace NetLink {

enum State : int {
    Idle = 0,     // no link
    Hosting = 1,  // host was called
    Joining = 2,  // join was called
    Open = 3,     // the "duel" channel is open
    Lost = 4,     // the link closed after it had been open
    Failed = 5,   // setting up failed; text(1) says why
};

inline constexpr int kChunkPayload = 16000;  // bytes behind each chunk's flag byte
inline constexpr int kMaxMessage = 1 << 20;  // longer messages are dropped on arrival
inline constexpr int kInboxMessages = 8192;  // past these the link counts as lost
inline constexpr uint64_t kInboxBytes = 32u << 20;

int state();
// One message of len >= 0 bytes on the "duel" channel; false, with nothing
// sent, when that channel is not open.
bool send(const uint8_t* data, int len);
// The oldest whole message into dst: its length; 0 when the inbox is empty;
// -1 when it does not fit capacity, or arrived too big, and was dropped.
int receive(uint8_t* dst, int capacity);
// Seconds the waiting overlay shows; -1 hides it.
void wait(int seconds);
// Ends the link: what was sent still leaves (briefly, on another thread),
// the site is told, and every state goes back to Idle in a new generation.
void close();

// Site signalling.
void host(const std::string& name, bool isPublic);
void join(const std::string& code);  // empty or too long: Failed at once
void listen(bool on);                // the list of open games, text(2)
void record(const uint8_t* data, int len);
void diag(const uint8_t* data, int len);
// 0 the room code, 1 the error text, 2 the game list, 4 the default player
// name, 5 the duel test request (once); empty for any other.
std::string text(int which);

// The chat panel and the waiting overlay (the platform's hooks).
bool handleEvent(const SDL_Event& event);  // true: the chat panel took it
void draw();

}  // namespace NetLink
