#pragma once
// The meteor storm bonus stage and its results.
namespace Specials {

// Starts the storm for Game::current.
void startMeteorStorm();

// The storm's speed control: accelerate while fire is held, else slow down.
void meteorThrottle(bool accelerate, bool markSlowed);
// Centre x of the lowest meteor still worth dodging, -1 when none.
float meteorTargetX();

void meteorFrame();
void meteorScreen();
void meteorResultsFrame();
void meteorResultsScreen();

}  // namespace Specials
