#pragma once
// The hooks of audio/: what the folders above set at start-up where the sound
// must call up, each listed in AudioHookTable(), and the hooks of the folders
// below that the sound sets itself (InstallAudioHooks).
#include <span>
#include <string>

#include "platform/hook_table.h"

namespace AudioHooks {

// A short song that ended ends the promotion's ceremony too; the ceremony is
// the flow's, above the music, which installs this at start-up
// (Promotion::songEnded). Unset, nothing is told.
extern void (*songEnded)();
// The voice pack the logged-in profile chose (0 none); the records install it
// at start-up. Unset, a profile chooses none.
extern int (*profileVoicePack)(int slot);
// The fan edition's file for a relative path, "" when none (Edition::modFile,
// which the editions install at start-up; the music asks it too).
extern std::string (*modFile)(const std::string& relativePath);
// The HD edition's sound for a name in a folder, "" when none (HdEdition::soundFile).
extern std::string (*hdSoundFile)(const std::string& folder, const std::string& name);

}  // namespace AudioHooks

std::span<const HookRow> AudioHookTable();
void InstallAudioHooks();
