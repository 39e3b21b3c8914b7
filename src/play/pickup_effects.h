#pragma once
// What a collected pickup does for the player Game::current: letters,
// weapons, timed power-ups, money, bombs, power-downs, rank marks, gems and
// the tokens that start a bonus stage or a warp.

struct Player;

void ApplyPickup(int kind);

namespace PickupEffects {

// While a watch is set, the effects' sounds and voices go to it instead of
// the mixer and the speech queue (for tests). sample is the Sfx id, or -1
// for a voice by name.
using SoundWatch = void (*)(int sample, const char* voice);
void setSoundWatch(SoundWatch watch);

// One speed step for the ship, up to sixteen steps above the difficulty's
// start speed; true when the ship was already at the top (the step is kept
// there). The memory station's speed card shares it.
bool raiseSpeed(Player& p);

}  // namespace PickupEffects
