#include "audio/hooks.h"

#include "audio/mixer.h"
#include "platform/hooks.h"

namespace {

void noSongEnd() {}
// 0 means no pack, whatever the slot.
int noProfilePack(int) { return 0; }
// No edition installed its files: every file is the base install's.
std::string noModFile(const std::string&) { return std::string(); }
std::string noHdSoundFile(const std::string&, const std::string&) { return std::string(); }

}  // namespace

namespace AudioHooks {

void (*songEnded)() = noSongEnd;
int (*profileVoicePack)(int slot) = noProfilePack;
std::string (*modFile)(const std::string&) = noModFile;
std::string (*hdSoundFile)(const std::string&, const std::string&) = noHdSoundFile;

}  // namespace AudioHooks

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(AudioHooks::songEnded, "flow", "no promotion learns that its song ended"),
    KORVANTH_HOOK(AudioHooks::profileVoicePack, "records", "a profile chooses no voice pack"),
    KORVANTH_HOOK(AudioHooks::modFile, "content", "no file of a fan edition is found"),
    KORVANTH_HOOK(AudioHooks::hdSoundFile, "content", "no sound has an HD file"),
};
}  // namespace

std::span<const HookRow> AudioHookTable() { return kHooks; }

void InstallAudioHooks() { PlatformHooks::beforeQuit = Audio::shutdown; }
