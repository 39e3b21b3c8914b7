#include "test_support.h"

#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace TestSupport {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvanth-test-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    mPath = made ? made : "";
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!mPath.empty()) std::filesystem::remove_all(mPath, ec);
}

EnvGuard::EnvGuard(const char* name, const char* value) : mName(name) {
    if (const char* old = std::getenv(name)) {
        mHad = true;
        mOld = old;
    }
    if (value) setenv(name, value, 1);
    else unsetenv(name);
}

EnvGuard::~EnvGuard() {
    if (mHad) setenv(mName.c_str(), mOld.c_str(), 1);
    else unsetenv(mName.c_str());
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool writeText(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& workDir, int timeoutMs, int termAfterMs) {
    RunResult result;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return result;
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
    auto start = std::chrono::steady_clock::now();
    bool termSent = false;
    int status = 0;
    std::string out;
    for (;;) {
        char buf[4096];
        fd_set set;
        FD_ZERO(&set);
        FD_SET(pipeFd[0], &set);
        timeval tv{0, 20000};
        if (select(pipeFd[0] + 1, &set, nullptr, nullptr, &tv) > 0) {
            ssize_t n = read(pipeFd[0], buf, sizeof buf);
            if (n > 0) out.append(buf, size_t(n));
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        int elapsed = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start).count());
        if (termAfterMs > 0 && !termSent && elapsed >= termAfterMs) {
            kill(pid, SIGTERM);
            termSent = true;
        }
        if (elapsed >= timeoutMs) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
    }
    for (;;) {
        char buf[4096];
        ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    close(pipeFd[0]);
    result.output = out;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

}  // namespace TestSupport
