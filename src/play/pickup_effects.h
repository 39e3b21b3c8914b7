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

// The grants the pickups, the memory station's cards and the shop share: each
// raises one count within its cap and counts it into the level's tally, and
// is false (nothing granted) at the cap; the sounds and messages stay the
// caller's.
// One more ship, up to five in the hangar (a count above five is set back to
// five).
bool grantLife(Player& p);
// One armour plate, up to two. `settle` sets a count above two back to two:
// the shop does, while a pickup or card at the cap pays points instead and
// leaves the count alone.
bool grantArmour(Player& p, bool settle);
// Five more seconds for every timed power-up while below the game's most
// (the last grant may pass it). `settle` sets seconds at or past the most
// to the most: a pickup or card does, and then pays points; the shop refuses
// the sale and leaves them.
bool grantTime(Player& p, bool settle);

}  // namespace PickupEffects
