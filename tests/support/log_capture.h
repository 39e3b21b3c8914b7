#pragma once
// Collects the lines SDL logs while it lives, and puts the previous log
// output back when it goes.
#include <SDL3/SDL.h>

#include <mutex>
#include <string>
#include <vector>

namespace TestSupport {

struct LogCapture {
    std::vector<std::string> lines;
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    LogCapture() {
        SDL_GetLogOutputFunction(&previous, &previousData);
        SDL_SetLogOutputFunction(
            [](void* self, int, SDL_LogPriority, const char* text) {
                static_cast<LogCapture*>(self)->lines.emplace_back(text);
            },
            this);
    }
    ~LogCapture() { SDL_SetLogOutputFunction(previous, previousData); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

// The same for lines logged from any thread (a backend's own among them).
struct ThreadLog {
    std::mutex m;
    std::vector<std::string> lines;
    SDL_LogOutputFunction previous = nullptr;
    void* previousData = nullptr;
    ThreadLog() {
        SDL_GetLogOutputFunction(&previous, &previousData);
        SDL_SetLogOutputFunction(
            [](void* self, int, SDL_LogPriority, const char* text) {
                ThreadLog* log = static_cast<ThreadLog*>(self);
                std::lock_guard<std::mutex> lock(log->m);
                log->lines.emplace_back(text);
            },
            this);
    }
    ~ThreadLog() { SDL_SetLogOutputFunction(previous, previousData); }
    ThreadLog(const ThreadLog&) = delete;
    ThreadLog& operator=(const ThreadLog&) = delete;
    int count(const std::string& line) {
        std::lock_guard<std::mutex> lock(m);
        int n = 0;
        for (const std::string& l : lines) n += l == line;
        return n;
    }
    // The lines that hold part, in order.
    std::vector<std::string> with(const std::string& part) {
        std::lock_guard<std::mutex> lock(m);
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) out.push_back(l);
        return out;
    }
};

}  // namespace TestSupport
