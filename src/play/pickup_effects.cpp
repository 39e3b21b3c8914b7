// The effects of collected pickups.
#include "play/pickup_effects.h"

namespace PickupEffects {

namespace {
SoundWatch gWatch = nullptr;
}  // namespace

void setSoundWatch(SoundWatch watch) { gWatch = watch; }

}  // namespace PickupEffects

// Filled in below as the effects land.
void ApplyPickup(int kind) { (void)kind; }
