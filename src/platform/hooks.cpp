/*
 * Holds the platform's hooks with the values they start with, and the table that lists them. The
 * duel record starts with functions that report no input and do nothing, so its callers need no
 * null check; the other two hooks start as null.
 */
#include "platform/hooks.h"

namespace {

// No duel: every query answers from this machine.
bool noDuel() { return false; }
bool noKey(int) { return false; }
bool noPlayerKey(int, int) { return false; }
void noPosition(int&, int&) {}
float noWheel() { return 0.0f; }
uint32_t noClock() { return 0; }
void noStep() {}
bool noPanelEvent(const SDL_Event&) { return false; }

}  // namespace

namespace PlatformHooks {

// Filled by position, so the order must follow the fields of Duel; several share a signature, and
// a swap would still compile.
Duel duel = {noDuel,  noKey,   noPlayerKey, noDuel, noDuel, noPosition,
             noWheel, noClock, noClock,     noStep, noStep, noPanelEvent};
void (*beforeQuit)() = nullptr;
void (*messageBox)(const char* title, const char* text) = nullptr;

}  // namespace PlatformHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(PlatformHooks::duel, "online",
                  "input and the clock are the local ones, no duel steps or draws"),
    KORVANTH_HOOK(PlatformHooks::beforeQuit, "audio", "closing the window stops nothing first"),
    KORVANTH_HOOK_WHILE(PlatformHooks::messageBox, "app", "an error shows its box",
                        "the test mode runs"),
};
}  // namespace

std::span<const HookRow> PlatformHookTable() { return kHooks; }
