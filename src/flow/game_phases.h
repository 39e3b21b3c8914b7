#pragma once
// The game-phase machine: the operations that begin and end a game. The
// phase, the mode and the difficulty block they change are the game's
// shared state (game/game_state.h); the music kinds are MusicKind of
// audio/music.h.
#include <cstdint>

#include "audio/music.h"
#include "game/game_state.h"
#include "play/player.h"

namespace Gameplay {

void StartGame(bool newGame);
void ResumeSavedGame();
bool UpdatePhase();  // false ends the main loop
bool gameOver();     // in mode Turns it also hands the turn over
void showGameOver();
void switchPlayers();
void Pause();
void Resume();
// Once per paused frame: moves every running deadline on by the time since
// the last paused frame, so that nothing expires during a pause.
void shiftPausedDeadlines();
void ReturnToTitle();
// The play renderer of the star style: moving pixels, or the flat field for 0.
void choosePlayStars();
void playEndMusic();
void clearEntitiesForBonus();
void initTables();  // the game screen's colour tables, at start-up

// Play clocks, in 100-ns ticks.
int64_t shopClock();
int64_t endPlayClockForSave();
int64_t gameDuration();
void startPlayClockForLoad(int64_t played);
void addProfilePlayTime();
int64_t currentProfileId();  // 0 when no profile is logged in

// The clock of the play-time sums; tests replace it.
extern int64_t (*playClockNow)();

}  // namespace Gameplay
