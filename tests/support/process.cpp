// Running a program from a test, on Linux and under wine alike: SDL starts
// it with its output and errors on one pipe, and it is supervised until it
// ends, its event comes or the safety net.
#include "test_support.h"

#include <SDL3/SDL.h>

#include <chrono>
#include <filesystem>
#include <mutex>

namespace TestSupport {

namespace {

// This SDL names no working folder for a new process: the child takes the
// folder the test program is in at its start, so the program moves there
// for the start and back. One start at a time, since tests start programs
// from several threads and the folder is the whole program's.
std::mutex gStartLock;

SDL_Process* start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& workDir) {
    if (argv.empty()) return nullptr;
    std::vector<const char*> args;
    for (const std::string& a : argv) args.push_back(a.c_str());
    args.push_back(nullptr);
    // The test program's environment as it is now, EnvGuards included.
    SDL_Environment* environment = SDL_CreateEnvironment(true);
    if (!environment) return nullptr;
    for (const std::string& e : env) {
        const size_t eq = e.find('=');
        if (eq == std::string::npos)
            SDL_UnsetEnvironmentVariable(environment, e.c_str());
        else
            SDL_SetEnvironmentVariable(environment, e.substr(0, eq).c_str(), e.c_str() + eq + 1,
                                       true);
    }
    SDL_PropertiesID props = SDL_CreateProperties();
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, args.data());
    SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ENVIRONMENT_POINTER, environment);
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_APP);
    SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_TO_STDOUT_BOOLEAN, true);

    SDL_Process* process = nullptr;
    {
        std::lock_guard<std::mutex> lock(gStartLock);
        std::error_code ec;
        const std::filesystem::path before = std::filesystem::current_path(ec);
        bool moved = false;
        if (!workDir.empty()) {
            std::filesystem::current_path(workDir, ec);
            moved = !ec;
        }
        if (workDir.empty() || moved) process = SDL_CreateProcessWithProperties(props);
        if (moved) std::filesystem::current_path(before, ec);
    }
    if (!process) SDL_Log("test support: %s did not start: %s", args[0], SDL_GetError());
    SDL_DestroyProperties(props);
    SDL_DestroyEnvironment(environment);
    return process;
}

// Appends what the child wrote so far; false when nothing was waiting.
bool drain(SDL_IOStream* stream, std::string& out) {
    if (!stream) return false;
    bool any = false;
    char buf[4096];
    for (;;) {
        const size_t n = SDL_ReadIO(stream, buf, sizeof buf);
        if (n == 0) return any;
        out.append(buf, n);
        any = true;
    }
}

int millisSince(std::chrono::steady_clock::time_point start) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start)
                   .count());
}

// Polls the child until it ends. wantTerm is asked each pass whether to
// ask it to stop now; after timeoutMs it is killed.
RunResult supervise(SDL_Process* process, int timeoutMs,
                    const std::function<bool(int, const std::string&)>& wantTerm) {
    RunResult result;
    SDL_IOStream* stream = SDL_GetProcessOutput(process);
    const auto start = std::chrono::steady_clock::now();
    bool termSent = false, killed = false;
    int code = -255;
    std::string out;
    for (;;) {
        if (!drain(stream, out)) SDL_Delay(5);
        if (SDL_WaitProcess(process, false, &code)) break;
        const int elapsed = millisSince(start);
        if (!termSent && wantTerm(elapsed, out)) {
            killed = SDL_KillProcess(process, false);
            termSent = true;
        }
        if (elapsed >= timeoutMs) {
            killed = SDL_KillProcess(process, true) || killed;
            SDL_WaitProcess(process, true, &code);
            result.timedOut = !termSent;
            break;
        }
    }
    // What is left in the pipe, up to its end; a program it started may
    // still hold the pipe open (wine's services, when the first program of
    // a wineserver's session starts them), so a quiet second ends it too.
    auto quietSince = std::chrono::steady_clock::now();
    while (stream && millisSince(quietSince) < 1000) {
        if (drain(stream, out)) {
            quietSince = std::chrono::steady_clock::now();
            continue;
        }
        if (SDL_GetIOStatus(stream) != SDL_IO_STATUS_NOT_READY) break;
        SDL_Delay(5);
    }
    SDL_DestroyProcess(process);
    result.output = out;
#ifdef _WIN32
    // Windows stops a process only by force, with an exit code of the
    // stopper's choosing; a crash ends it with a negative status code.
    if (code >= 0 && !killed) result.exitCode = code;
#else
    (void)killed;
    if (code >= 0)
        result.exitCode = code;
    else if (code != -255)
        result.signal = -code;
#endif
    return result;
}

}  // namespace

RunResult run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
              const std::string& workDir, int timeoutMs, int termAfterMs) {
    SDL_Process* process = start(argv, env, workDir);
    if (!process) return RunResult{};
    return supervise(process, timeoutMs, [termAfterMs](int elapsed, const std::string&) {
        return termAfterMs > 0 && elapsed >= termAfterMs;
    });
}

RunResult runUntil(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& workDir, int safetyMs,
                   const std::function<bool(const std::string& output)>& done) {
    SDL_Process* process = start(argv, env, workDir);
    if (!process) return RunResult{};
    // After the request to stop the game still has its own clean shutdown
    // to make.
    return supervise(process, safetyMs, [&done](int, const std::string& out) { return done(out); });
}

}  // namespace TestSupport
