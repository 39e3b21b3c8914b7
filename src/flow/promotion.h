#pragma once
// The rank promotion ceremony and its overlays over the finished frame.
#include <cstdint>

namespace Promotion {

extern bool congratulations;
extern bool planet;
extern int fireShown;         // the fire prompt is due
extern int promoted;          // player slot being promoted, 0..3

// Begins the ceremony for the slot. Filled in by the ceremony code.
void start(int slot);
void drawPlanet();
void drawCongratulations();
void drawPausedPlanet();
void songEnded();             // the music moved on to its next song
void endAtTitle();
void endAtGameOver();
void shiftTimers(uint32_t delta);   // a paused frame's length, ms
bool frame();                 // a frame of phase Promotion; false ends the program
void screen();

}  // namespace Promotion
