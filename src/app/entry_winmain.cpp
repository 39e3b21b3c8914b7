// The process entry of the Windows GUI subsystem: WinMain hands the command
// line (as UTF-8) to SDL's application runner and so to SDL_main.
// A GUI program has no console, so SDL's own output sends the log to the
// debugger only; when the program was started with its standard error going
// to a file or a pipe (a player's "2>log", the tests under wine), each line
// goes there as well.
#define SDL_MAIN_HANDLED
#include <SDL3/SDL.h>
#include <SDL3/SDL_main.h>

#include <windows.h>

#include <string>

namespace {

SDL_LogOutputFunction gSdlOutput = nullptr;
void* gSdlOutputData = nullptr;
HANDLE gStderr = nullptr;

void logToStderr(void* userdata, int category, SDL_LogPriority priority, const char* message) {
    (void)userdata;
    gSdlOutput(gSdlOutputData, category, priority, message);
    const std::string line = std::string(message ? message : "") + "\n";
    DWORD written = 0;
    WriteFile(gStderr, line.data(), DWORD(line.size()), &written, nullptr);
}

int mainWithLog(int argc, char** argv) {
    gStderr = GetStdHandle(STD_ERROR_HANDLE);
    const DWORD type =
        gStderr && gStderr != INVALID_HANDLE_VALUE ? GetFileType(gStderr) : FILE_TYPE_UNKNOWN;
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
        SDL_GetLogOutputFunction(&gSdlOutput, &gSdlOutputData);
        SDL_SetLogOutputFunction(logToStderr, nullptr);
    }
    return SDL_main(argc, argv);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return SDL_RunApp(0, nullptr, mainWithLog, nullptr);
}
