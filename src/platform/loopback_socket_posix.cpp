// The loopback link's sockets on Linux: Berkeley sockets, poll, and a pipe
// to wake the wait.
#include "platform/loopback_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace LoopbackSocket {

namespace {
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Reads errno, so it must directly follow the failed call, before anything else can change it.
bool transient() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }
}  // namespace

bool startup() { return true; }

Socket connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return kNone;
    sockaddr_in a = loopback(port);
    // A non-blocking connect normally reports EINPROGRESS. The socket is then returned while still
    // connecting, and connectDone gives the outcome after a wait.
    if (::connect(fd, (sockaddr*)&a, sizeof a) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return kNone;
    }
    return fd;
}

bool connectDone(Socket socket) {
    // Reading SO_ERROR also clears it, so the outcome should be asked for once per connect.
    int err = 0;
    socklen_t len = sizeof err;
    return getsockopt(int(socket), SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

Socket listenOn(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Port 0 lets the system choose a free port. getsockname then writes the chosen one back into
    // the same address, from which `port` is filled.
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, (sockaddr*)&a, sizeof a) != 0 || ::listen(fd, 4) != 0 ||
        getsockname(fd, (sockaddr*)&a, &len) != 0) {
        if (fd >= 0) ::close(fd);
        return kNone;
    }
    port = ntohs(a.sin_port);
    return fd;
}

Socket acceptFrom(Socket listener) {
    int c = ::accept4(int(listener), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    return c >= 0 ? c : kNone;
}

long sendSome(Socket socket, const void* data, size_t size) {
    // MSG_NOSIGNAL makes a send to a closed connection fail with an error instead of raising
    // SIGPIPE, which would end the process by default.
    ssize_t w = ::send(int(socket), data, size, MSG_NOSIGNAL);
    if (w > 0) return long(w);
    return w < 0 && transient() ? 0 : -1;
}

long receiveSome(Socket socket, void* buffer, size_t size) {
    ssize_t r = ::recv(int(socket), buffer, size, 0);
    if (r >= 0) return long(r);
    return transient() ? -2 : -1;
}

void endSending(Socket socket) { ::shutdown(int(socket), SHUT_WR); }

void close(Socket socket) {
    if (socket != kNone) ::close(int(socket));
}

bool wait(Watch* watches, int count, int timeoutMs) {
    pollfd fds[8];
    // The array on the stack holds 8 entries, so a larger count is refused before anything is
    // written.
    if (count > 8) return false;
    for (int i = 0; i < count; ++i)
        fds[i] = {int(watches[i].socket),
                  short((watches[i].wantIn ? POLLIN : 0) | (watches[i].wantOut ? POLLOUT : 0)), 0};
    // A signal that interrupts the poll isn't a failure: wait returns true with nothing marked
    // ready, and the caller may simply wait again.
    if (::poll(fds, nfds_t(count), timeoutMs) < 0 && errno != EINTR) return false;
    for (int i = 0; i < count; ++i) {
        watches[i].in = fds[i].revents & POLLIN;
        watches[i].out = fds[i].revents & POLLOUT;
        // poll reports these two even when neither direction was asked for.
        watches[i].failed = fds[i].revents & (POLLERR | POLLHUP);
    }
    return true;
}

bool wakePair(Socket pair[2]) {
    int fds[2];
    // Both ends are non-blocking: drain stops once the pipe is empty, and poke can't stall on a
    // full one, which already holds bytes to wake the reader.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    pair[0] = fds[0];
    pair[1] = fds[1];
    return true;
}

void poke(Socket writer) {
    const char b = 1;
    if (writer != kNone) (void)!::write(int(writer), &b, 1);
}

void drain(Socket reader) {
    char bytes[64];
    while (::read(int(reader), bytes, sizeof bytes) > 0) {
    }
}

bool isNumericAddress(const std::string& text) {
    // 16 bytes fit the larger, IPv6 form. Only the success of the parse is used.
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 ||
           inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

}  // namespace LoopbackSocket
