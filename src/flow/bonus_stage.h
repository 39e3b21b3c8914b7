#pragma once
// The frame steps that the bonus stages share.
#include <cstdint>

struct Player;

namespace Specials {

extern int introFlareAt;      // ms; earliest time for the next pair of band flares
extern int introFlareKill;    // kill flag of the intro and results band flares
extern int endFlareKill;      // kill flag of the memory station's ending flares
extern int memoryPlayer;      // the slot that plays the memory station (mode Together)

// A calm star field for the stage; the live warp goes into savedWarp.
void saveWarp(Player& p);
void restoreWarp(const Player& from, Player& to);
// The side ships fly off unless the player owns the alien lock.
void releaseSideShips(int slot, int enemyTable);
// The interrupted wave counts as done.
void finishWave(Player& p);
void clearField();
void introLines(int count, int y);
// The stage's music kind and song, unless a user playlist plays.
void stageMusic(int kind, const char* song);

// The decoration bands behind the stages' texts.
namespace Band {
inline constexpr int MemoryIntro = 0;
inline constexpr int MemoryEnding = 1;
inline constexpr int StormIntro = 2;      // also the results of a crash
inline constexpr int StormFinished = 3;
inline constexpr int GemDropIntro = 4;
}  // namespace Band
// Once per drawn frame: flare pairs with flare effects on, else the lines.
void drawBand(int band);

void shiftTimers(uint32_t delta);   // a paused frame's length, ms

}  // namespace Specials
