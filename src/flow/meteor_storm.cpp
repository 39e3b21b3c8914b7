// Stand-in meteor storm: no storm runs yet. Filled in by the storm's code.
#include "flow/meteor_storm.h"

namespace Specials {

void startMeteorStorm() { }

void meteorThrottle(bool accelerate, bool markSlowed) {
    (void)accelerate;
    (void)markSlowed;
}

float meteorTargetX() { return -1.0f; }
void meteorFrame() { }
void meteorScreen() { }
void meteorResultsFrame() { }
void meteorResultsScreen() { }

}  // namespace Specials
