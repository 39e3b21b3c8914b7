#include "flow/flow_hooks.h"

#include "audio/music.h"
#include "flow/demo_ai.h"
#include "flow/game_phases.h"
#include "flow/game_screen.h"
#include "flow/gem_drop.h"
#include "flow/memory_station.h"
#include "flow/meteor_storm.h"
#include "flow/promotion.h"
#include "flow/saved_game.h"
#include "play/effects.h"
#include "play/hud.h"
#include "play/level.h"
#include "play/pickup_effects.h"
#include "play/ship_input.h"
#include "records/profile_overview.h"
#include "records/profile_screens.h"

void InstallFlowHooks() {
    Music::songEnded = Promotion::songEnded;

    Effects::startBackgroundFlash = Gameplay::startBackgroundFlash;
    Hud::showMessage = Gameplay::showMessage;
    Hud::setMessageText = Gameplay::setMessageText;
    Hud::setMessageColour = Gameplay::setMessageColour;

    Level::gameOver = Gameplay::gameOver;
    Level::showGameOver = Gameplay::showGameOver;
    Level::switchPlayers = Gameplay::switchPlayers;
    Level::returnToTitle = Gameplay::ReturnToTitle;
    Level::startHurryUp = Gameplay::startHurryUp;
    Level::playGameMusic = Gameplay::playGameMusic;
    Level::currentProfileId = Gameplay::currentProfileId;

    PickupEffects::addGems = Specials::addGems;
    PickupEffects::startGemDrop = Specials::startGemDrop;
    PickupEffects::startMemoryStation = Specials::startMemoryStation;
    PickupEffects::startMeteorStorm = Specials::startMeteorStorm;

    ShipInput::meteorTargetX = Specials::meteorTargetX;
    ShipInput::gemTargetX = Specials::gemTargetX;
    ShipInput::meteorThrottle = Specials::meteorThrottle;
    ShipInput::pilot = {DemoAI::steer,    DemoAI::shipStep,       DemoAI::mayFire,
                        DemoAI::scooping, DemoAI::meteorThrottle, DemoAI::shopMayBuy};

    ProfileOverview::resumeSavedGame = Gameplay::ResumeSavedGame;
    ProfileScreens::saveExists = SaveGame::exists;
}
