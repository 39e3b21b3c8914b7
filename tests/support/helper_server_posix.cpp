/*
 * Runs a helper program with its stdin and stdout on pipes and learns its port from the first line
 * it prints. startHelper returns the handle that stopHelper later uses to end and reap the
 * process.
 */
#include "support/helper_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace TestSupport {

HelperServer startHelper(const char*, const std::vector<std::string>& argv) {
    HelperServer server;
    int in[2], out[2];
    if (pipe(in) != 0) return server;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return server;
    }
    std::vector<std::string> args = argv;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // If the child kept this write end, it would hold its own stdin open and never see it
        // close.
        close(in[1]);
        close(out[0]);
        std::vector<char*> cargv;
        for (std::string& a : args) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        execvp(cargv[0], cargv.data());
        // Reached only when execvp fails; the parent then reads end of file and the port stays 0.
        _exit(127);
    }
    close(in[0]);
    // With the parent's write end closed, fgets returns when a child dies without printing.
    close(out[1]);
    server.input = in[1];
    server.process = pid;
    FILE* f = fdopen(out[0], "r");
    char line[32] = {};
    // Blocks until a line or end of file; "8080\n" gives 8080.
    if (pid > 0 && f && fgets(line, sizeof line, f)) server.port = std::atoi(line);
    if (f)
        fclose(f);
    else
        close(out[0]);
    return server;
}

void stopHelper(HelperServer& server) {
    if (server.input >= 0) close(server.input);  // the server ends when its stdin closes
    server.input = -1;
    if (server.process > 0) {
        pid_t pid = pid_t(server.process);
        bool ended = false;
        // Polls 100 times, 20 ms apart, so the server has about two seconds to end by itself
        // before SIGTERM.
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ended) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    // Cleared fields make a second stopHelper do nothing.
    server.process = -1;
    server.port = 0;
}

// Bound once, then closed.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    a.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

bool underWine() { return false; }

// Debian's own Python, whose packages the set-up installs, else whatever
// "python3" the path finds.
const char* python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

}  // namespace TestSupport
