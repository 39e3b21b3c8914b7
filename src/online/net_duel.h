#pragma once
// The network duel's lockstep: two devices play the same game from the same
// inputs, the host as player one and the device that joined (the guest) as
// player two. While a duel runs the platform's input and clock queries answer
// from the values replicated here.
#include <cstdint>

namespace NetDuel {

namespace Stage {
inline constexpr int Idle = 0;
inline constexpr int Hosting = 1;
inline constexpr int Joining = 2;
inline constexpr int Handshake = 3;  // the duel channel is open: Hello, Ping, Start
inline constexpr int Running = 4;    // the duel is played
}  // namespace Stage

// The first byte of every duel message.
namespace MessageKind {
inline constexpr uint8_t Hello = 'H';
inline constexpr uint8_t Ping = 'P';
inline constexpr uint8_t Pong = 'p';
inline constexpr uint8_t Start = 'S';
inline constexpr uint8_t Accept = 'A';
inline constexpr uint8_t FrameInput = 'I';
inline constexpr uint8_t Check = 'C';
inline constexpr uint8_t Quit = 'Q';
}  // namespace MessageKind

// The guest's twelve buttons; the game reads the binding ones back as the
// player-two entry of the same binding.
namespace GuestButton {
inline constexpr uint16_t Left = 0x001;
inline constexpr uint16_t Right = 0x002;
inline constexpr uint16_t Up = 0x004;
inline constexpr uint16_t Down = 0x008;
inline constexpr uint16_t Fire = 0x010;
inline constexpr uint16_t Rocket = 0x020;
inline constexpr uint16_t Pause = 0x040;
inline constexpr uint16_t ProfileKey = 0x080;
inline constexpr uint16_t Escape = 0x100;
inline constexpr uint16_t Space = 0x200;
inline constexpr uint16_t Return = 0x400;
inline constexpr uint16_t PlayOn = 0x800;
}  // namespace GuestButton

// The eight state-hash parts of a check, compared in this order.
namespace HashPart {
inline constexpr int Random = 0;
inline constexpr int Phase = 1;
inline constexpr int Player1Position = 2;
inline constexpr int Player2Position = 3;
inline constexpr int Player1Score = 4;
inline constexpr int Player2Score = 5;
inline constexpr int Player1Lives = 6;
inline constexpr int Player2Lives = 7;
inline constexpr int Count = 8;
}  // namespace HashPart

// Entry tags of the host's duel record.
namespace RecordTag {
inline constexpr uint8_t Start = 'S';
inline constexpr uint8_t Frame = 'F';
inline constexpr uint8_t Repeat = 'R';
inline constexpr uint8_t Hash = 'H';
inline constexpr uint8_t End = 'E';
}  // namespace RecordTag

bool available();      // a duel can be offered; always true
bool active();         // a duel is being played
bool guest();          // active, and this device joined
bool startPending();   // true once after a duel started; prepares the game start
void frameBoundary();  // the lockstep step, once per presented frame
bool chatOpen();
bool chatCursor(int& x, int& y);

// Replicated queries of the frame being played.
bool keyDown(int key);  // LegacyKey
// The key on one player's own device alone: player one's keys are the
// host's keyboard, player two's the guest's typing key and its Escape,
// Space and Return (never its bindings, which play as player two's keys).
bool playerKeyDown(int player, int key);
bool mouseLeftDown();
bool mouseRightDown();
void mousePosition(int& x, int& y);
float takeWheel();       // a second call in the same frame gives 0
uint32_t now();          // the duel's clock, ms
uint32_t clockOffset();  // ms added to the local ticks after a duel

// Puts the settings block now in use into effect (sparks, stars, volumes,
// border, voices): on the guest after the host's block came, and after a
// duel when its own block is back.
void applySettings();

}  // namespace NetDuel
