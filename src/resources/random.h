#pragma once
// The game's random generator: five 32-bit words, bit-exact on every device
// because the network duel replays the same draws on both sides.
#include <cstdint>

// Every draw can be traced through ResourcesHooks::randomTrace (the duel's
// desync report).

void RandomSeed(uint32_t seed);
uint32_t RandomNext();
int RandomInt(int lo, int hi);  // lo..hi-1; 0 without a step when lo == hi
float RandomFloat(float lo, float hi);
void RandomGetState(uint32_t out[5]);  // order x, y, z, w, v
void RandomSetState(const uint32_t in[5]);
