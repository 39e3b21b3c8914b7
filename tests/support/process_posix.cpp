// Running a program from a test on Linux: fork and exec with its output on
// a pipe, supervised until it ends, its event comes or the safety net.
#include "test_support.h"

#include <poll.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace TestSupport {

namespace {

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::string& workDir, int& readFd) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(pipeFd[1]);
    readFd = pipeFd[0];
    return pid;
}

// Reads what the child wrote within 20 ms.
void drain(int fd, std::string& out) {
    char buf[4096];
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval tv{0, 20000};
    if (select(fd + 1, &set, nullptr, nullptr, &tv) > 0) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) out.append(buf, size_t(n));
    }
}

// Polls the child until it ends. wantTerm is asked each pass whether to
// send SIGTERM now; after timeoutMs the child is killed.
RunResult supervise(pid_t pid, int fd, int timeoutMs,
                    const std::function<bool(int, const std::string&)>& wantTerm) {
    RunResult result;
    auto start = std::chrono::steady_clock::now();
    bool termSent = false;
    int status = 0;
    std::string out;
    for (;;) {
        drain(fd, out);
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        int elapsed = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count());
        if (!termSent && wantTerm(elapsed, out)) {
            kill(pid, SIGTERM);
            termSent = true;
        }
        if (elapsed >= timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = !termSent;
            break;
        }
    }
    // What is left in the pipe, up to its end; a program it started may
    // still hold the pipe open (wine's services, when the first program of
    // a wineserver's session starts them), so a quiet second ends it too.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) break;
        char buf[4096];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    close(fd);
    result.output = out;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& workDir, int timeoutMs, int termAfterMs) {
    int fd = -1;
    pid_t pid = spawn(argv, env, workDir, fd);
    if (pid < 0) return RunResult{};
    return supervise(pid, fd, timeoutMs, [termAfterMs](int elapsed, const std::string&) {
        return termAfterMs > 0 && elapsed >= termAfterMs;
    });
}

RunResult runUntil(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& workDir, int safetyMs,
                   const std::function<bool(const std::string& output)>& done) {
    int fd = -1;
    pid_t pid = spawn(argv, env, workDir, fd);
    if (pid < 0) return RunResult{};
    // After SIGTERM the game still has its own clean shutdown to make.
    RunResult r =
        supervise(pid, fd, safetyMs, [&done](int, const std::string& out) { return done(out); });
    return r;
}

const char* python() {
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

}  // namespace TestSupport
