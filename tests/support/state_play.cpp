// What a test takes and puts back of the play field: the players, enemies,
// bullets, shots, effects, pickups, the level and its buffer, the star field.
#include "support/game_state.h"

#include <vector>

#include "play/attack_patterns.h"
#include "play/bullets.h"
#include "play/effects.h"
#include "play/enemy.h"
#include "play/flares.h"
#include "play/hits.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/level_buffer.h"
#include "play/mouse_control.h"
#include "play/pickup_effects.h"
#include "play/pickups.h"
#include "play/player.h"
#include "play/ship_draw.h"
#include "play/ship_input.h"
#include "play/shots.h"
#include "play/stars.h"
#include "play/visitors.h"

namespace {

#define KEEP(...) out.push_back(GameState::keep(__VA_ARGS__))

// Names are written out in full for most of the modules, because many are as short as draw, fire
// or shots; only Level, at the end, is opened with a using directive.
void globals(std::vector<GameState::Kept>& out) {
    KEEP(Game::players);
    // Passed by name without a call, so it is DrawStars itself that is kept and not the result of
    // drawing. Hud::draw below is handled the same way.
    KEEP(DrawStars);
    KEEP(Stars::backgroundImage);
    KEEP(Stars::backgroundScroll);
    KEEP(Stars::sinTable);
    KEEP(Stars::cosTable);
    KEEP(Stars::driftAngleX);
    KEEP(Stars::driftAngleY);
    KEEP(Stars::driftAngleZ);
    KEEP(Stars::driftTurnX);
    KEEP(Stars::driftTurnY);
    KEEP(Stars::driftTurnZ);
    KEEP(Stars::driftScaleX);
    KEEP(Stars::driftScaleY);
    KEEP(Stars::driftScaleZ);
    KEEP(Stars::deep);
    KEEP(Stars::flat);
    // These three are function calls, unlike the names around them. Keeping them works only while
    // each returns a reference to its lasting value; returned by value, there would be just a
    // temporary to put back.
    KEEP(Stars::driftX());
    KEEP(Stars::driftY());
    KEEP(Stars::driftZ());
    KEEP(ShipDraw::streakLevel);

    KEEP(Enemies::enemies);
    KEEP(Enemies::alienIndex);
    KEEP(Enemies::bossIndex);
    KEEP(Enemies::idleFrames);
    KEEP(Enemies::rareAlienLevel);
    // The patterns and their count are kept as a pair, since putting back one alone could leave a
    // count that does not fit the table.
    KEEP(Enemies::attackPatterns);
    KEEP(Enemies::attackPatternCount);
    KEEP(Bullets::bright);
    KEEP(Bullets::bullets);
    KEEP(Effects::explosions);
    KEEP(Effects::particles);
    KEEP(Effects::rings);
    KEEP(Effects::debris);
    KEEP(Effects::popups);
    KEEP(Effects::sparksMin);
    KEEP(Effects::debrisCount);
    KEEP(Effects::ringCount);
    KEEP(Flares::flares);
    KEEP(Hits::scoreError);
    KEEP(Hits::hitCount);
    KEEP(Hud::draw);
    KEEP(Hud::timeTrialEndsAt);
    KEEP(Hud::stormPlayer);
    KEEP(Hud::meteorMeterUntil);
    KEEP(Hud::meteorMeterY);
    KEEP(Hud::meteorMeterIn);
    KEEP(Hud::meteorMeterStep);
    KEEP(Hud::meteorMeterValue);
    KEEP(Pickups::noneInView);
    KEEP(Pickups::scoopHeight);
    KEEP(Pickups::scoopSparks);
    KEEP(Pickups::suckAt);
    KEEP(Pickups::maxCash);
    KEEP(Pickups::pickups);
    KEEP(Pickups::weights);
    KEEP(ShipInput::fire);
    KEEP(ShipInput::launch);
    KEEP(Shots::spawnedCount);
    KEEP(Shots::shots);
    KEEP(Shots::shotCount);
    // Keeping these four is only half of the buffer's handling: the release entry at the end of
    // the file also calls RetireBuffer.
    KEEP(LevelBuffer::slots);
    KEEP(LevelBuffer::timeTrialCount);
    KEEP(LevelBuffer::malfunctionCount);
    KEEP(LevelBuffer::timeTrialUnavailable);

    using namespace Level;
    // From here on the bare names are Level's, so this is Level::current and not Game::current or
    // Sfx::current. A global variable of the same name as one of these would make the lookup
    // ambiguous and stop the build.
    KEEP(current);
    KEEP(number);
    KEEP(mirrored);
    KEEP(alienFiles);
    KEEP(aliens);
    KEEP(groupMembers);
    KEEP(groupKills);
    KEEP(idMembers);
    KEEP(idKills);
    KEEP(specialCount);
    KEEP(specialFound);
    KEEP(chaserRockets);
    KEEP(chaserRocketX);
    KEEP(entryIdleCount);
    KEEP(frameCounter);
    KEEP(driftingShots);
    KEEP(fastShots);
    KEEP(rocketUsed);
    KEEP(enemiesFired);
    KEEP(advanced);
    KEEP(perfectStepPending);
    KEEP(markBonusGiven);
    KEEP(rankStepTaken);
    KEEP(setUpDone);
    KEEP(setUpLevel);
    KEEP(sideShipLevelL);
    KEEP(sideShipLevelR);
    KEEP(lastEnemyDrawnAt);
    KEEP(colour);
    KEEP(flareIndex);
    KEEP(explosionSize);
    KEEP(bossLoopFrequency);
    KEEP(bossLoopStep);
    KEEP(bossLoopLow);
    KEEP(bossLoopHigh);
    KEEP(hitPointBonus);
    KEEP(specialHitPointBonus);
    KEEP(loadIndicatorUntil);
    KEEP(extraLivesTally);
    KEEP(armourTally);
    KEEP(hitsTally);
    KEEP(bonusLevelsPlayed);
    KEEP(pickupSecretPending);
    KEEP(magnetUsed);
    KEEP(bulletSpeedDropWeight);
    KEEP(records);
}

#undef KEEP

// MouseControl and PickupEffects are dealt with only here, while Hud, ShipInput, ShipDraw and Hits
// also have variables in globals. A new variable in one of those modules has to be covered by one
// of the two ways.
void reset() {
    Hud::reset();
    ShipInput::reset();
    ShipDraw::reset();
    MouseControl::reset();
    Hits::resetThrottles();
    // Takes away a watch that a test installed, so that later pickups do not call into a test that
    // has ended.
    PickupEffects::setSoundWatch(nullptr);
}

// Designated initialisers must follow the order in which the members are declared, so a new entry
// cannot go just anywhere. The lambda gives release a function without arguments and drops
// whatever RetireBuffer returns.
const bool gAdded = GameState::add({
    .rank = KORVANTH_TEST_FOLDER_RANK,
    .globals = globals,
    .release = [] { LevelBuffer::RetireBuffer(); },
    .reset = reset,
});

}  // namespace
