#pragma once
// The meteor storm bonus stage and its results.
namespace Specials {

// A meteor as the pilot sees it: box and this frame's motion.
struct Falling {
    float x, y, width, height, dx, dy;
    int kind;
};

// Starts the storm for Game::current.
void startMeteorStorm();

// The storm's speed control: accelerate while fire is held, else slow down.
void meteorThrottle(bool accelerate, bool markSlowed);
float meteorSpeed();
// Up to max records of the active meteors in slot order; the count written.
int fallingMeteors(Falling* out, int max);
// Centre x of the lowest meteor still worth dodging, -1 when none.
float meteorTargetX();

void meteorFrame();
void meteorScreen();
void meteorResultsFrame();
void meteorResultsScreen();

}  // namespace Specials
