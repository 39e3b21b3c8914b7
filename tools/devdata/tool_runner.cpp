/*
 * Starts outside programs and waits for them, keeps a temporary folder for as long as an object
 * lives, and shares numbered jobs among threads. The tool check goes through the same launch path
 * as real runs, and failures come back as false or an empty path.
 */
#include "tool_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace DevData {

bool runTool(const std::vector<std::string>& argv, bool quiet) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These point into argv's own strings, which must stay unchanged until the program has
    // started.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno.
    int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so only other errors end it.
        if (errno != EINTR) return false;
    }
    // A program killed by a signal counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool outsideToolsAvailable() {
    const struct {
        const char* name;
        const char* use;
    } kTools[] = {
        {"espeak-ng", "to speak the voice packs"},
        {"lame", "to encode the music"},
    };
    bool all = true;
    for (const auto& t : kTools) {
        if (runTool({t.name, "--version"})) continue;
        std::fprintf(stderr,
                     "devdata: %s is needed %s but could not be run; "
                     "install it (Debian: apt-get install %s)\n",
                     t.name, t.use, t.name);
        all = false;
    }
    return all;
}

ScratchDir::ScratchDir() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/korvanth_devdata.XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data())) path = buf.data();
}

ScratchDir::~ScratchDir() {
    if (path.empty()) return;
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

// The shared counter hands out each index once, so a thread that finishes early takes more. A job
// must not throw, as an exception leaving a thread ends the program.
void parallelFor(int count, int workers, const std::function<void(int)>& job) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) job(i);
    };
    int n = std::max(1, std::min(workers, count));
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too; one worker means no extra thread.
    for (int t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
}

}  // namespace DevData
