#pragma once
// The rank promotion ceremony: its music and spoken announcement, the new
// rank's name, insignia and medals over decorations that grow with the rank,
// the fire prompt, and the overlays the frame driver draws over the flushed
// frame.
#include <cstdint>

#include "game/flow_state.h"  // Game::fireShown

namespace Promotion {

extern int promoted;          // player slot being promoted, 0..3
extern bool planet;           // the planet picture overlay is drawn this frame
extern bool congratulations;  // the congratulation text overlay is drawn this frame

// The voice names of the announcement, exactly as the voice list spells them.
extern const char* const kOfficers[5];  // index 1..4; 0 is empty
extern const char* const kCounts[3];
extern const char* const kMetals[3];
extern const char* const kTitles[4];
extern const char* const kPlanets[9];

// The planet glow by row (32 - rank, for ranks 23..32).
inline constexpr int kPlanetRows = 10;
extern const int kGlowSize[kPlanetRows];
extern const uint8_t kGlowR[kPlanetRows];
extern const uint8_t kGlowG[kPlanetRows];
extern const uint8_t kGlowB[kPlanetRows];

inline constexpr uint32_t kLimitMs = 1200000;   // the ceremony's long time limit
inline constexpr uint32_t kFireAfterMs = 4000;  // fire closes it from then on

// Begins the ceremony for a player whose rank has just risen.
void start(int slot);
bool frame();  // a frame of phase Promotion; false ends the program
void screen();
void shiftTimers(uint32_t delta);  // a paused frame's length, ms
void songEnded();                  // the music moved on to its next song
void endAtTitle();
void endAtGameOver();

// Drawn by the frame driver after the blit layers were flushed.
void drawPlanet();
void drawCongratulations();
void drawPausedPlanet();

// The ceremony is under way (the last frame found its time not yet over).
bool shown();

// Says one name of the voice list and waits gapMs after it; tests listen in.
extern void (*speak)(const char* name, int gapMs);

}  // namespace Promotion
