#pragma once
// TCP on 127.0.0.1 for the duel's loopback link, by the rules of the system
// the game runs on (Berkeley sockets, or Winsock), and the wake-up pair
// that lets another thread end a wait early. Every socket is non-blocking.
#include <cstddef>
#include <cstdint>
#include <string>

namespace LoopbackSocket {

using Socket = intptr_t;  // a file descriptor, or Winsock's SOCKET
inline constexpr Socket kNone = -1;

// Once per process before the first socket (Winsock's start); true when ready.
bool startup();

// A connection under way to 127.0.0.1:port; kNone when it failed at once.
Socket connectTo(int port);
// After a wait reported the connecting socket: false when the connect failed.
bool connectDone(Socket socket);
// A socket that listens on 127.0.0.1 on a free port, which goes to `port`.
Socket listenOn(int& port);
// The next connection that waits on a listening socket, or kNone.
Socket acceptFrom(Socket listener);

// > 0: bytes sent; 0: the system takes no more now; -1: the connection failed.
long sendSome(Socket socket, const void* data, size_t size);
// > 0: bytes read; 0: the other side ended; -1: failed; -2: nothing yet.
long receiveSome(Socket socket, void* buffer, size_t size);
void endSending(Socket socket);  // a FIN after what was sent
void close(Socket socket);       // kNone is fine

// What a wait watches on one socket and what it found.
struct Watch {
    Socket socket = kNone;
    bool wantIn = true, wantOut = false;
    bool in = false, out = false, failed = false;
};
// Waits until a watched socket is ready or timeoutMs passed (-1: no limit).
// False when the wait itself failed.
bool wait(Watch* watches, int count, int timeoutMs);

// pair[0] is watched, pair[1] is poked from another thread.
bool wakePair(Socket pair[2]);
void poke(Socket writer);
void drain(Socket reader);

// A numeric IPv4 or IPv6 address, as the system's sockets read one (the
// duel's own address list takes no names).
bool isNumericAddress(const std::string& text);

}  // namespace LoopbackSocket
