/*
 * Gives each hook pointer a default that does nothing, so the game flow can call it without a null
 * test, and lists the pointers in a table beside the effect of leaving them unset. Start-up code
 * may point them elsewhere. The song-ended hook of the audio folder goes the other way: it reaches
 * Promotion only once InstallFlowHooks has run.
 */
#include "flow/hooks.h"

#include "audio/hooks.h"
#include "flow/promotion.h"

namespace {

bool no() { return false; }
void none() {}
void noNote(const std::string&) {}
void keepWaves(Pac&, const std::string&, const std::string&) {}
void noEntry(int, int, Hiscore::Entry&) {}

}  // namespace

namespace FlowHooks {

// A function's address is a constant, so these defaults are in place before any start-up code
// runs.
bool (*duelGuest)() = no;
bool (*duelChatOpen)() = no;
void (*noteWavePack)(const std::string& savePath) = noNote;
void (*useWavePack)(Pac& pac, const std::string& installDir,
                    const std::string& savePath) = keepWaves;
void (*recordOnlineHofEntry)(int table, int player, Hiscore::Entry& entry) = noEntry;
void (*submitOnlineHofInBackground)() = none;

}  // namespace FlowHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(FlowHooks::duelGuest, "online", "this device is never a duel's guest"),
    KORVANTH_HOOK(FlowHooks::duelChatOpen, "online", "no chat is open"),
    KORVANTH_HOOK(FlowHooks::noteWavePack, "content", "no note is written beside a save"),
    KORVANTH_HOOK(FlowHooks::useWavePack, "content", "a resumed game keeps the waves in force"),
    KORVANTH_HOOK(FlowHooks::recordOnlineHofEntry, "online",
                  "no entry is kept for the online hall of fame"),
    KORVANTH_HOOK(FlowHooks::submitOnlineHofInBackground, "online", "nothing is submitted"),
};
}  // namespace

std::span<const HookRow> FlowHookTable() { return kHooks; }

void InstallFlowHooks() { AudioHooks::songEnded = Promotion::songEnded; }
