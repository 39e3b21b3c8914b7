// What a test takes and puts back of the resources: the pictures and their
// hit masks, the clip, the text cursor, the generator, the settings block.
#include "support/game_state.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/layers.h"
#include "resources/random.h"
#include "resources/screenshot.h"
#include "resources/settings.h"
#include "resources/text.h"
#include "resources/hooks.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

// The pictures come from the kGraphics table, so a new row there is kept without a line here; the
// hit masks are named one by one.
void globals(std::vector<GameState::Kept>& out) {
    for (const GraphicRow& row : kGraphics) KEEP(*row.target);
    using namespace Gfx;
    KEEP(flareTable);
    KEEP(weaponsHitmask);
    KEEP(fighter1Hitmask);
    KEEP(fighter2Hitmask);
    KEEP(bonusesHitmask);
    KEEP(diamantHitmask);
    KEEP(marksHitmask);
    KEEP(rocketHitmask);
    KEEP(moneyshipHitmask);
    KEEP(moneysucker2Hitmask);
    KEEP(guardHitmask);
    KEEP(meteorsHitmask);
    KEEP(diamantbigHitmask);

    KEEP(Render::clipLeft);
    KEEP(Render::clipTop);
    KEEP(Render::clipRight);
    KEEP(Render::clipBottom);
    KEEP(ResourcesHooks::randomTrace);
    KEEP(Text::cursor);
    KEEP(Text::links);
    KEEP(Text::linkCount);
    KEEP(Screenshot::latch);
    KEEP(Settings::frozen);
    KEEP(Settings::presetsAtStart);
}

#undef KEEP

// State held behind an interface rather than in a global.
uint32_t gRandom[5] = {};
std::vector<uint8_t> gSettings;

// Each call replaces the copy before it: assign takes exactly kSize bytes, which is also the
// length behind writes back.
void take() {
    RandomGetState(gRandom);
    gSettings.assign(Settings::raw(), Settings::raw() + Settings::kSize);
}

// These are put to a fixed state, not to an earlier one, as neither globals nor take saves them.
void reset() {
    Settings::forgetForced();
    DiscardLayers(true);
    Layers::setDrawSink(nullptr);
    Layers::setQueueWatch(nullptr);
    Graphic::useRenderer(nullptr);
}

// Needs take to have run: until then gRandom is five zeros and gSettings is empty. The settings
// are written over in place.
void behind() {
    RandomSetState(gRandom);
    std::memcpy(Settings::raw(), gSettings.data(), gSettings.size());
}

// The initialiser makes the call during static initialisation; gSettings stands above it and so is
// constructed first.
const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .globals = globals,
    .take = take,
    .reset = reset,
    .behind = behind,
    .reread = [] { Settings::forgetBaseDataDir(); },
});

}  // namespace
