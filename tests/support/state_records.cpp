// What a test takes and puts back of the records: the hall of fame, the
// profile logged in and its statistics, the profile overview.
#include "support/game_state.h"

#include <cstdint>
#include <vector>

#include "records/hiscore.h"
#include "records/hooks.h"
#include "records/profile_overview.h"
#include "records/profile_stats.h"
#include "records/profiles.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

void globals(std::vector<GameState::Kept>& out) {
    KEEP(quickViewOpen);
    KEEP(overviewReopenAt);
    KEEP(overviewTabLatch);
    KEEP(showingOther);
    KEEP(Hiscore::frozen);
    KEEP(ProfileSlot::current);
    KEEP(ProfileStats::gameToCount);
    KEEP(GameStats::fastestWave);
    KEEP(GameStats::fastestStorm);
    KEEP(ProfileStats::value);
    KEEP(ProfileStats::text);
}

#undef KEEP

// The hall of fame is held behind its interface.
std::vector<uint8_t> gHiscore;

void take() {
    gHiscore.clear();
    Hiscore::encode(gHiscore);
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallRecordsHooks,
    .globals = globals,
    .take = take,
    .behind = [] { Hiscore::decode(gHiscore.data(), gHiscore.size()); },
});

}  // namespace
