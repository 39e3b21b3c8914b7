#pragma once
// The blinking hint line, shared by the pages that show one (the jukebox,
// the input set-up, the name entry of the game over).
#include <cstdint>

extern bool hintBlink;
extern uint32_t hintBlinkAt;  // ms of the last flip
// Flips the hint once more than 450 ms have passed since the last flip.
void StepHintBlink();
