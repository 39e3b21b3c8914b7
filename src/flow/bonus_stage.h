#pragma once
// What the three bonus stages share: how a stage takes over from a wave and
// hands it back, the music switch, the decoration bands of their intro,
// results and ending texts, and the pause shift of the stage clocks.
#include <cstdint>

struct Player;

namespace Specials {

// Earliest Game::now for the next pair of decoration flares.
extern int introFlareAt;
// Kill flags handed to the decoration flares: the stage frames write 0 while
// their text is up and 1 otherwise; the flare update empties the pool once
// it sees a non-zero flag and puts the flag back to 0.
extern int introFlareKill;
extern int endFlareKill;  // the memory station's ending flares
// The slot that plays the memory station in mode Together.
extern int memoryPlayer;

// Keeps the live warp and star-field fields in savedWarp and calms the field
// for the stage: no warp in progress, slow straight stars.
void saveWarp(Player& player);
// Puts the saved fields of `source` back into the live fields of `target`.
void restoreWarp(const Player& source, Player& target);
// Hands the side ships' pictures back and frees their enemies, unless the
// player owns the alien lock. `table` is the enemy table they fly in.
void releaseSideShips(int slot, int table);
// Counts the interrupted wave as done, so that the level ends as after any
// cleared wave.
void finishWave(Player& player);
// Empties the play field for a stage and forgets every shot in flight.
void clearField();
// `count` red lines from x 100 to 700, 3 px apart, around y.
void introLines(int count, int y);
// Moves the memory station's running clocks on by a paused time (ms).
void shiftTimers(uint32_t delta);

// The stage's own song, unless the user's playlist plays.
void stageMusic(int kind, const char* song);

// The decoration bands under the stages' texts.
namespace Band {
inline constexpr int MemoryIntro = 0;
inline constexpr int MemoryEnding = 1;
inline constexpr int StormIntro = 2;     // also under the results of a crash
inline constexpr int StormFinished = 3;  // the results of a finished storm
inline constexpr int GemDropIntro = 4;
}  // namespace Band
// Once per drawn frame while the band's text is up: a pair (or two) of line
// flares at most every 8 ms, or, with flare effects off, the lines instead.
void drawBand(int band);

}  // namespace Specials
