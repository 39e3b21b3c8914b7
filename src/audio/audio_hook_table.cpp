/*
 * Lists the sound's hooks for the folders above, each row with the folder concerned and what is
 * lost while the hook is unset.
 */
#include "audio/audio_hook_table.h"

#include "audio/music.h"
#include "audio/sample_files.h"
#include "audio/voices.h"

namespace {
const HookRow kHooks[] = {
    KORVANTH_HOOK(Music::songEnded, "flow", "no promotion learns that its song ended"),
    KORVANTH_HOOK(Voices::profilePack, "records", "a profile chooses no voice pack"),
    KORVANTH_HOOK(SampleFiles::modFile, "content", "no file of a fan edition is found"),
    KORVANTH_HOOK(SampleFiles::hdSoundFile, "content", "no sound has an HD file"),
};
}  // namespace

// The array is static, so the returned span stays valid.
std::span<const HookRow> AudioHookTable() { return kHooks; }
