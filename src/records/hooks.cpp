/*
 * Gives each hook of the records a starting value that needs nobody to install it: plain functions
 * for four, null for the jukebox. The table lists the same five with their unset behaviour, and
 * the install function fills a hook of the audio code in turn.
 */
#include "records/hooks.h"

#include "audio/hooks.h"
#include "records/hiscore.h"
#include "records/profiles.h"

namespace {

std::string campaignFile() { return Hiscore::kFileName; }

// The hook returns a reference, so the empty string must outlive the call.
const std::string& noPack() {
    static const std::string none;
    return none;
}

void none() {}

}  // namespace

namespace RecordsHooks {

std::string (*hiscorePackFile)() = campaignFile;
const std::string& (*activeWavePack)() = noPack;
void (*editionDefaults)() = none;
// Null unlike the other four, so a caller must test it first.
void (*openJukebox)() = nullptr;
void (*checkNewsAtLogin)() = none;

}  // namespace RecordsHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(RecordsHooks::hiscorePackFile, "content",
                  "the hall of fame is the plain campaign's file"),
    KORVANTH_HOOK(RecordsHooks::activeWavePack, "content", "no wave pack is in force"),
    KORVANTH_HOOK(RecordsHooks::editionDefaults, "content", "a new profile keeps the defaults"),
    KORVANTH_HOOK(RecordsHooks::openJukebox, "frontend",
                  "null: the playlist button only closes the overview"),
    KORVANTH_HOOK(RecordsHooks::checkNewsAtLogin, "online", "a login checks no news"),
};

// Reads of the profile's block: open, read, close.
int voicePackOf(int slot) {
    // Only reads, so the block is closed without a store.
    Profiles::open(slot);
    const int n = Profiles::intAt(Profiles::Block::voicePack);
    Profiles::close();
    return n;
}

}  // namespace

std::span<const HookRow> RecordsHookTable() { return kHooks; }

void InstallRecordsHooks() { AudioHooks::profileVoicePack = voicePackOf; }
