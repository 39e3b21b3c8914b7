#include "records/records_hooks.h"

#include "audio/voices.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "records/profile_stats.h"
#include "records/profiles.h"

namespace {

// Reads of the profile's block: open, read, close.
int voicePackOf(int slot) {
    Profiles::open(slot);
    const int n = Profiles::intAt(Profiles::Block::voicePack);
    Profiles::close();
    return n;
}

// Between uses the working block is closed (all zero): the profile is opened
// to read its best level-100 score.
int64_t level100ScoreOf(int slot) {
    Profiles::open(slot);
    const int64_t best = Profiles::int64At(Profiles::Block::level100Score);
    Profiles::close();
    return best;
}

}  // namespace

void InstallRecordsHooks() {
    Voices::profilePack = voicePackOf;
    Hits::secretFound = ProfileStats::secret;
    Hud::bestLevel100Score = level100ScoreOf;
    Level::profileRecords = {ProfileStats::level100,         ProfileStats::secret,
                             ProfileStats::bestHitPercent,   ProfileStats::secretsInOneGame,
                             ProfileStats::highestLevelReached, ProfileStats::addLevels,
                             ProfileStats::mostMoneyHeld};
    PickupEffects::addLevels = ProfileStats::addLevels;
}
