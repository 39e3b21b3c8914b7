// Stand-in meteor storm: no storm runs yet. Filled in by the storm's code.
#include "flow/meteor_storm.h"

namespace Specials {

void startMeteorStorm() { }

void meteorThrottle(bool accelerate, bool markSlowed) {
    (void)accelerate;
    (void)markSlowed;
}

// Filled in by the meteor storm code.
float meteorSpeed() { return 0.0f; }
int fallingMeteors(Falling*, int) { return 0; }

float meteorTargetX() { return -1.0f; }
void meteorFrame() { }
void meteorScreen() { }
void meteorResultsFrame() { }
void meteorResultsScreen() { }

}  // namespace Specials
