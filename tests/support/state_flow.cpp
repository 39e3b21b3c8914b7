// What a test takes and puts back of the game flow: the phases' clocks and
// deadlines, game over, the bonus stages, promotion, saved games, the shop,
// the debug keys and the demo pilot.
#include "support/game_state.h"

#include <cstdint>
#include <vector>

#include "flow/bonus_stage.h"
#include "flow/debug_keys.h"
#include "flow/demo_ai.h"
#include "flow/hooks.h"
#include "flow/game_over.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/gem_drop.h"
#include "flow/hotkeys.h"
#include "flow/memory_station.h"
#include "flow/meteor_storm.h"
#include "flow/promotion.h"
#include "flow/saved_game.h"
#include "flow/shop.h"
#include "flow/slideshow.h"
#include "flow/update_phase.h"
#include "resources/random.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

void globals(std::vector<GameState::Kept>& out) {
    KEEP(Game::hiscoreTable);
    {
        using namespace Gameplay;
        KEEP(playClockNow);
        KEEP(presentNow);
        KEEP(perfectStep);
        KEEP(warpStarted);
        KEEP(getReadyShown);
        KEEP(getReady2EndsAt);
    }

    KEEP(GameOver::keyDown);
    KEEP(GameOver::borrowedEntries);
    KEEP(GameOver::borrowedCount);
    KEEP(GameOver::bonus);
    KEEP(GameOver::meteorEntryPos);
    KEEP(GameOver::meteorPlayer);
    KEEP(GameOver::entryTable);
    KEEP(GameOver::entryPos);
    KEEP(GameOver::player);
    KEEP(GameOver::entering);
    KEEP(GameOver::nameSlot);
    KEEP(GameOver::stage);
    KEEP(GameOver::stageSince);
    KEEP(GameOver::stageTimeout);
    KEEP(GameOver::advance);
    KEEP(GameOver::countAt);
    KEEP(GameOver::countStep);
    KEEP(GameOver::counting);
    KEEP(GameOver::hiscoreCheckDue);
    KEEP(GameOver::voiceSaid);
    KEEP(GameOver::tip);
    KEEP(GameOver::sprites);
    KEEP(GameOver::entryName);
    KEEP(GameOver::cursor);
    KEEP(GameOver::keyDelayFrames);
    KEEP(GameOver::autoEnter);
    KEEP(GameOver::backspaceLatch);

    KEEP(Specials::introFlareAt);
    KEEP(Specials::introFlareKill);
    KEEP(Specials::endFlareKill);
    KEEP(Specials::memoryPlayer);
    KEEP(Promotion::promoted);
    KEEP(Game::fireShown);
    KEEP(Promotion::planet);
    KEEP(Promotion::congratulations);
    KEEP(Promotion::speak);
    KEEP(Game::resumePending);
    KEEP(Game::overviewClosed);
    KEEP(Shop::left);
    KEEP(Shop::player);
    KEEP(Game::shopItemCode);
    KEEP(Specials::memoryState());
    KEEP(Specials::stormState());
    out.push_back(
        GameState::keepTable<Specials::Meteor, Specials::kMeteorSlots>(Specials::meteorSlots()));
    out.push_back(GameState::keepTable<Specials::Gem, Specials::kGemSlots>(Specials::gemSlots()));
}

#undef KEEP

// The generator as the test found it (the resources' part puts it back too;
// this part needs it again for the pause overlay).
uint32_t gRandom[5] = {};

void reset() {
    DebugKeys::reset();
    DemoAI::reset();
    Shop::resetAll();
    Gameplay::resetHotkeys();
    Specials::resetGemDrop();
    Specials::setMemoryVoiceWatch(nullptr);
    Slideshow::setIo(nullptr);
    GameOver::clearPending();
}

void behind() {
    // The pause overlay starts from colours drawn from the generator: drawn
    // from the state the test found, then that state back again.
    RandomSetState(gRandom);
    Gameplay::resetPauseOverlay();
    RandomSetState(gRandom);
}

const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .installHooks = InstallFlowHooks,
    .globals = globals,
    .take = [] { RandomGetState(gRandom); },
    .reset = reset,
    .behind = behind,
});

}  // namespace
