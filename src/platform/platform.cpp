// The window, renderer, frame pacing, event pump and game clock over SDL3.
#include "platform/platform.h"

#include "platform/input.h"
#include "platform/item_zoom.h"
#include "platform/pacing.h"
#include "platform/hooks.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kLogicalW = 800;
constexpr int kLogicalH = 600;
constexpr int kOffScreen = -20000;
// The frame clock starts a second in, as SDL's counter reads about then:
// 0 is the game's "no time" and a reading of it is taken again.
constexpr uint64_t kFrameClockStartNs = 1000000000;

SDL_Window* gWindow = nullptr;
SDL_Renderer* gRenderer = nullptr;
uint64_t gNextFrameNs = 0;
uint64_t gFrameNs = 16666666;
uint32_t gFrame = 0;
// The frame clock: the periods of the frames ended so far summed, so that a
// change of rate keeps it continuous. Atomic, so that a reading off the
// game thread is whole.
std::atomic<uint64_t> gFrameClockNs{kFrameClockStartNs};
int gFrameClockSet = -1;  // a test's choice; -1 reads the environment
// The frame whose pumped presses count as held: the frame counter, except
// inside the frame boundary, where the panel's draw and the duel's sample
// still read the frame just built (see flipBackBuffer).
uint32_t gPressFrame = 0;
float gWheel = 0.0f;
SDL_Gamepad* gGamepad = nullptr;
float gItemScale = 1.0f;
SDL_Rect gItemView = {0, 0, kLogicalW, kLogicalH};
Platform::UrlOpener gUrlOpener = nullptr;

bool background() {
    static const bool on = [] {
        const char* value = std::getenv("KORVANTH_BACKGROUND");
        return value && SDL_atoi(value) != 0;
    }();
    return on;
}

bool frameClockFromEnvironment() {
    static const bool on = [] {
        const char* value = std::getenv("KORVANTH_FRAME_CLOCK");
        return value && SDL_atoi(value) != 0;
    }();
    return on;
}

const std::string& shotList() {
    static const std::string list = [] {
        const char* value = std::getenv("KORVANTH_SHOTS");
        return std::string(value ? value : "");
    }();
    return list;
}

bool shotWanted(uint32_t frame) {
    const std::string& list = shotList();
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(at, end - at);
        if (!item.empty() && (uint32_t)SDL_atoi(item.c_str()) == frame) return true;
        at = end + 1;
    }
    return false;
}

void captureFrame(uint32_t frame) {
    if (shotList().empty() || !shotWanted(frame)) return;
    SDL_Surface* pixels = SDL_RenderReadPixels(gRenderer, nullptr);
    if (!pixels) return;
    char name[32];
    std::snprintf(name, sizeof name, "shot_%05u.bmp", (unsigned)frame);
    SDL_SaveBMP(pixels, name);
    SDL_DestroySurface(pixels);
}

void pace() {
    // On the frame clock nothing waits: frames run as fast as they are made.
    if (Platform::frameClock()) return;
    uint64_t sleep = Pacing::sleepFor(SDL_GetTicksNS(), gNextFrameNs);
    if (sleep) SDL_DelayPrecise(sleep);
    gNextFrameNs = Pacing::nextDeadline(SDL_GetTicksNS(), gNextFrameNs, gFrameNs);
}

void present() {
    PlatformHooks::duel.drawPanel();
    SDL_RenderPresent(gRenderer);
}

void clearToBlack() {
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
}

bool fullscreen() { return gWindow && (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN) != 0; }

void handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_QUIT:
            // Closing the window ends the game on the spot; nothing is saved.
            // The audio stream goes first: its thread must not mix into a
            // stream that SDL_Quit and the exit handlers are tearing down.
            if (PlatformHooks::beforeQuit) PlatformHooks::beforeQuit();
            Platform::shutdown();
            std::exit(0);
        case SDL_EVENT_KEY_DOWN:
            Input::notePress(event.key.scancode, gFrame);
            if (event.key.key == SDLK_RETURN && (event.key.mod & SDL_KMOD_ALT) && !event.key.repeat)
                SDL_SetWindowFullscreen(gWindow, !fullscreen());
            break;
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
            Input::noteMouseButton(event.button.button, gFrame);
            break;
        case SDL_EVENT_MOUSE_WHEEL:
            // Positive means away from the user, whatever the system's scroll setting.
            gWheel +=
                event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            break;
        case SDL_EVENT_GAMEPAD_ADDED:
            if (!gGamepad) gGamepad = SDL_OpenGamepad(event.gdevice.which);
            break;
        case SDL_EVENT_GAMEPAD_REMOVED:
            if (gGamepad && SDL_GetGamepadID(gGamepad) == event.gdevice.which) {
                SDL_CloseGamepad(gGamepad);
                gGamepad = nullptr;
            }
            break;
        default:
            break;
    }
}

void setDrawColour(float r, float g, float b, float a) {
    SDL_SetRenderDrawBlendMode(gRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColorFloat(gRenderer, r, g, b, a);
}

}  // namespace

namespace ItemZoom {

View viewport(const View& view, float x, float y, float scale, float factor) {
    float s = factor * scale;
    if (s == 0.0f) return view;
    View out;
    out.x = (int)std::lround((view.x + x) * scale / s - x);
    out.y = (int)std::lround((view.y + y) * scale / s - y);
    out.w = (int)std::lround((view.x + view.w) * scale / s) - out.x;
    out.h = (int)std::lround((view.y + view.h) * scale / s) - out.y;
    return out;
}

}  // namespace ItemZoom

namespace Platform {

bool init() {
    // Audio comes up on its own in the mixer: a machine without a sound
    // device still plays, silently.
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        SDL_Log("SDL_Init: %s", SDL_GetError());
        return false;
    }
    // Headless runs show nothing: the window surface needs no GPU upload, and
    // leaving it out keeps the GL driver from being loaded at all.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && SDL_strcmp(driver, "offscreen") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_WindowFlags flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY;
    if (background()) {
        SDL_SetHint(SDL_HINT_WINDOW_ACTIVATE_WHEN_SHOWN, "0");
        flags |= SDL_WINDOW_HIDDEN | SDL_WINDOW_UTILITY | SDL_WINDOW_NOT_FOCUSABLE;
    }
    if (!SDL_CreateWindowAndRenderer("Korvanth", kLogicalW, kLogicalH, flags, &gWindow,
                                     &gRenderer)) {
        SDL_Log("SDL_CreateWindowAndRenderer: %s", SDL_GetError());
        return false;
    }
    if (background()) {
        SDL_SetWindowPosition(gWindow, kOffScreen, kOffScreen);
        SDL_ShowWindow(gWindow);
    }
    SDL_SetRenderLogicalPresentation(gRenderer, kLogicalW, kLogicalH,
                                     SDL_LOGICAL_PRESENTATION_LETTERBOX);
    // On the frame clock a frame waits for no screen refresh either.
    SDL_SetRenderVSync(gRenderer, frameClock() ? 0 : 1);
    SDL_HideCursor();
    gNextFrameNs = SDL_GetTicksNS() + gFrameNs;
    return true;
}

void shutdown() {
    if (gGamepad) SDL_CloseGamepad(gGamepad);
    gGamepad = nullptr;
    if (gRenderer) SDL_DestroyRenderer(gRenderer);
    gRenderer = nullptr;
    if (gWindow) SDL_DestroyWindow(gWindow);
    gWindow = nullptr;
    SDL_Quit();
}

void processEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (PlatformHooks::duel.panelEvent(event)) continue;
        handleEvent(event);
    }
    seeUsedKeysUp();
}

void flipBackBuffer() {
    ++gFrame;
    gFrameClockNs += gFrameNs;
    captureFrame(gFrame);
    // The chat panel drawn over this frame and the duel's sample of this
    // device belong to the frame just built: they see the presses pumped
    // after the frame before it, as that frame's game did, and not yet
    // those of the pump that follows this boundary. A tap shorter than a
    // frame is thus one frame's press here as in local play.
    present();
    pace();
    clearToBlack();
    PlatformHooks::duel.frameBoundary();
    gPressFrame = gFrame;
}

void presentOverlay() {
    clearToBlack();
    present();
}

void setMaxFrameRate(int fps) { gFrameNs = Pacing::periodFor(fps); }
uint64_t frameNs() { return gFrameNs; }
uint32_t frameCounter() { return gFrame; }
uint32_t pressFrame() { return gPressFrame; }
void resetFrameCounter() {
    gFrame = gPressFrame = 0;
    gFrameClockNs = kFrameClockStartNs;
}

bool frameClock() {
    return gFrameClockSet >= 0 ? gFrameClockSet != 0 : frameClockFromEnvironment();
}
void setFrameClock(int on) { gFrameClockSet = on; }

uint64_t clockNs() { return frameClock() ? gFrameClockNs.load() : SDL_GetTicksNS(); }

int getMilliseconds() {
    if (PlatformHooks::duel.active()) return (int)PlatformHooks::duel.now();
    return (int)(localMilliseconds() + PlatformHooks::duel.clockOffset());
}

uint32_t localMilliseconds() { return (uint32_t)(clockNs() / 1000000u); }

void waitMilliseconds(int ms) {
    // No frame ends while this waits, so on the frame clock no time passes:
    // the wait is over at once.
    if (frameClock()) {
        processEvents();
        return;
    }
    const uint64_t start = SDL_GetTicks();
    for (;;) {
        processEvents();
        const uint64_t spent = SDL_GetTicks() - start;
        if (spent >= (uint64_t)ms) return;
        SDL_Delay((uint32_t)std::min<uint64_t>(10, (uint64_t)ms - spent));
    }
}

void setWindowSize(int w, int h) {
    // A size set while fullscreen would come back when leaving fullscreen.
    if (!gWindow || fullscreen()) return;
    SDL_SetWindowSize(gWindow, w, h);
    if (background())
        SDL_SetWindowPosition(gWindow, kOffScreen, kOffScreen);
    else
        SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void setUrlOpener(UrlOpener opener) { gUrlOpener = opener; }

void openUrl(const char* url) {
    if (gUrlOpener) {
        gUrlOpener(url);
        return;
    }
    if (!SDL_OpenURL(url)) {
        SDL_Log("could not open %s: %s", url, SDL_GetError());
        return;
    }
    if (gWindow) SDL_MinimizeWindow(gWindow);
}

void setMouseGrab(bool on) {
    if (gWindow && SDL_GetWindowMouseGrab(gWindow) != on) SDL_SetWindowMouseGrab(gWindow, on);
}

bool cursorHidden() { return gWindow && SDL_GetWindowMouseGrab(gWindow); }

void beginItemZoom(float x, float y, float factor) {
    float sx = 1.0f, sy = 1.0f;
    SDL_GetRenderScale(gRenderer, &sx, &sy);
    gItemScale = sx;
    SDL_GetRenderViewport(gRenderer, &gItemView);
    float s = factor * gItemScale;
    SDL_SetRenderScale(gRenderer, s, s);
    ItemZoom::View view = ItemZoom::viewport({gItemView.x, gItemView.y, gItemView.w, gItemView.h},
                                             x, y, gItemScale, factor);
    SDL_Rect rect = {view.x, view.y, view.w, view.h};
    SDL_SetRenderViewport(gRenderer, &rect);
}

void endItemZoom() {
    SDL_SetRenderScale(gRenderer, gItemScale, gItemScale);
    SDL_SetRenderViewport(gRenderer, &gItemView);
}

void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    setDrawColour(r, g, b, a);
    SDL_FRect rect = {x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, std::fabs(x2 - x1), std::fabs(y2 - y1)};
    SDL_RenderFillRect(gRenderer, &rect);
}

void drawLine(float x1, float y1, float x2, float y2, float r, float g, float b, float a) {
    setDrawColour(r, g, b, a);
    SDL_RenderLine(gRenderer, x1, y1, x2, y2);
}

void drawPixel(float x, float y, float r, float g, float b, float a) {
    setDrawColour(r, g, b, a);
    SDL_RenderPoint(gRenderer, x, y);
}

void drawPixels(const SDL_FPoint* points, int count, float r, float g, float b, float a) {
    if (count <= 0) return;
    setDrawColour(r, g, b, a);
    SDL_RenderPoints(gRenderer, points, count);
}

void useRenderer(SDL_Renderer* renderer) {
    if (!gWindow) gRenderer = renderer;
}

SDL_Renderer* renderer() { return gRenderer; }
SDL_Window* window() { return gWindow; }
SDL_Gamepad* gamepad() { return gGamepad; }

float localTakeWheel() {
    float wheel = gWheel;
    gWheel = 0.0f;
    return wheel;
}

float takeWheel() {
    if (PlatformHooks::duel.active()) return (float)PlatformHooks::duel.takeWheel();
    return localTakeWheel();
}

bool touchInput() { return false; }
bool phoneMenuBar() { return false; }
bool phoneUpright() { return false; }
float dialogButtonScale() { return 1.0f; }
bool wantsDialogZoom() { return false; }
void beginDialogZoom() {}
void endDialogZoom() {}
void wantTextInput(int x, int y, int w, int h, bool on) {
    (void)x;
    (void)y;
    (void)w;
    (void)h;
    (void)on;
}
void syncStorage() {}

}  // namespace Platform
