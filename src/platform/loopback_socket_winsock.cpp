// The loopback link's sockets on Windows: Winsock 2 with WSAPoll. Winsock
// waits on sockets only, so the wake-up pair is a loopback connection.
#include "platform/loopback_socket.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <mutex>

namespace LoopbackSocket {

namespace {
// The port is given in host byte order and swapped here; port 0 asks bind to pick a free one.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

SOCKET raw(Socket s) { return SOCKET(s); }

// Takes over the socket: if it can't be made non-blocking it is closed here, so callers need only
// test for kNone.
Socket nonBlocking(SOCKET s) {
    if (s == INVALID_SOCKET) return kNone;
    u_long on = 1;
    if (ioctlsocket(s, FIONBIO, &on) != 0) {
        closesocket(s);
        return kNone;
    }
    return Socket(s);
}

// Must run straight after the failed call, since a later Winsock call can overwrite the thread's
// last error.
bool transient() {
    const int e = WSAGetLastError();
    return e == WSAEWOULDBLOCK || e == WSAEINTR;
}
}  // namespace

bool startup() {
    static std::once_flag once;
    static bool ready = false;
    // The first caller does the work and the others wait for it; a failure is remembered, not
    // retried.
    std::call_once(once, [] {
        WSADATA data;
        ready = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return ready;
}

Socket connectTo(int port) {
    if (!startup()) return kNone;
    Socket s = nonBlocking(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (s == kNone) return kNone;
    sockaddr_in a = loopback(port);
    // A non-blocking connect normally reports WSAEWOULDBLOCK and finishes later, so the socket
    // returned may still be connecting.
    if (::connect(raw(s), (sockaddr*)&a, sizeof a) != 0 && WSAGetLastError() != WSAEWOULDBLOCK) {
        closesocket(raw(s));
        return kNone;
    }
    return s;
}

// SO_ERROR also reads 0 while the connection is pending, so ask only after wait has reported the
// socket writable or failed.
bool connectDone(Socket socket) {
    int err = 0;
    int len = sizeof err;
    return getsockopt(raw(socket), SOL_SOCKET, SO_ERROR, (char*)&err, &len) == 0 && err == 0;
}

Socket listenOn(int& port) {
    if (!startup()) return kNone;
    Socket s = nonBlocking(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    if (s == kNone) return kNone;
    // Without it another program could bind the same port over ours.
    BOOL exclusive = TRUE;
    setsockopt(raw(s), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char*)&exclusive, sizeof exclusive);
    sockaddr_in a = loopback(0);
    int len = sizeof a;
    // Bound to port 0, so getsockname is what learns the real port; the caller's port is written
    // only on success.
    if (::bind(raw(s), (sockaddr*)&a, sizeof a) != 0 || ::listen(raw(s), 4) != 0 ||
        getsockname(raw(s), (sockaddr*)&a, &len) != 0) {
        closesocket(raw(s));
        return kNone;
    }
    port = ntohs(a.sin_port);
    return s;
}

Socket acceptFrom(Socket listener) {
    return nonBlocking(::accept(raw(listener), nullptr, nullptr));
}

long sendSome(Socket socket, const void* data, size_t size) {
    // Winsock takes an int length, so one call moves at most 1 GiB and the caller must go on from
    // the count returned.
    const int n = size > 0x40000000 ? 0x40000000 : int(size);
    int w = ::send(raw(socket), (const char*)data, n, 0);
    if (w > 0) return long(w);
    // 0 means try again later, -1 that the connection failed.
    return w == SOCKET_ERROR && transient() ? 0 : -1;
}

// 0 is the peer's orderly end of sending, -2 means nothing has arrived yet, and -1 is a failure.
long receiveSome(Socket socket, void* buffer, size_t size) {
    const int n = size > 0x40000000 ? 0x40000000 : int(size);
    int r = ::recv(raw(socket), (char*)buffer, n, 0);
    if (r >= 0) return long(r);
    return transient() ? -2 : -1;
}

void endSending(Socket socket) { ::shutdown(raw(socket), SD_SEND); }

void close(Socket socket) {
    if (socket != kNone) closesocket(raw(socket));
}

bool wait(Watch* watches, int count, int timeoutMs) {
    WSAPOLLFD fds[8];
    // More than 8 watches are refused before any flag is written.
    if (count > 8) return false;
    for (int i = 0; i < count; ++i)
        fds[i] = {
            raw(watches[i].socket),
            short((watches[i].wantIn ? POLLRDNORM : 0) | (watches[i].wantOut ? POLLWRNORM : 0)), 0};
    // A timeout or a transient error still returns true; revents began at 0, so the flags then
    // come out clear.
    if (WSAPoll(fds, ULONG(count), timeoutMs) == SOCKET_ERROR && !transient()) return false;
    for (int i = 0; i < count; ++i) {
        watches[i].in = fds[i].revents & POLLRDNORM;
        watches[i].out = fds[i].revents & POLLWRNORM;
        watches[i].failed = fds[i].revents & (POLLERR | POLLHUP);
    }
    return true;
}

// pair[0] is the reading end and pair[1] the writing end; neither may be used after a false
// return.
bool wakePair(Socket pair[2]) {
    int port = 0;
    Socket listener = listenOn(port);
    if (listener == kNone) return false;
    pair[1] = connectTo(port);
    pair[0] = kNone;
    Watch w;
    w.socket = listener;
    // Only our own connection becomes the reader, not another program's that
    // came first: its port must be the one our connecting socket holds.
    sockaddr_in own{};
    int ownLen = sizeof own;
    bool named = pair[1] != kNone && getsockname(raw(pair[1]), (sockaddr*)&own, &ownLen) == 0;
    // Each try waits up to 100 ms, so 50 tries take about five seconds at most; a stranger's
    // connection uses up one try and is closed.
    for (int tries = 0; named && pair[0] == kNone && tries < 50; ++tries) {
        wait(&w, 1, 100);
        Socket c = acceptFrom(listener);
        sockaddr_in from{};
        int fromLen = sizeof from;
        if (c != kNone && getpeername(raw(c), (sockaddr*)&from, &fromLen) == 0 &&
            from.sin_port == own.sin_port)
            pair[0] = c;
        else
            close(c);
    }
    close(listener);
    if (pair[0] != kNone && pair[1] != kNone) return true;
    close(pair[0]);
    close(pair[1]);
    return false;
}

// The byte's value is irrelevant, as drain discards it. If the send buffer is full, bytes are
// already on their way to wake the reader.
void poke(Socket writer) {
    const char b = 1;
    if (writer != kNone) ::send(raw(writer), &b, 1, 0);
}

// Ends when recv would block, so the reader must be non-blocking; several pokes collapse into one
// wake-up.
void drain(Socket reader) {
    char bytes[64];
    while (::recv(raw(reader), bytes, sizeof bytes, 0) > 0) {
    }
}

// The 16 bytes fit either family's address; only the parse result counts, so a host name or an
// address with a port gives false.
bool isNumericAddress(const std::string& text) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace LoopbackSocket
