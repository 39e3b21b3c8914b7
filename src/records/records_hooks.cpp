#include "records/records_hooks.h"

#include "audio/voices.h"
#include "records/profiles.h"
#include "audio/hooks.h"

namespace {

// Reads of the profile's block: open, read, close.
int voicePackOf(int slot) {
    Profiles::open(slot);
    const int n = Profiles::intAt(Profiles::Block::voicePack);
    Profiles::close();
    return n;
}

}  // namespace

void InstallRecordsHooks() { AudioHooks::profileVoicePack = voicePackOf; }
