#pragma once
// Collects the lines SDL logs while it lives, and puts the previous log
// output back when it goes.
#include <SDL3/SDL.h>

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

}  // namespace TestSupport
