#pragma once
// The enemies' per-frame state machine, their drawing and the one queued
// firing sound of aimed shots and boss volleys.
#include "play/enemy.h"

// Advances every enemy of the table in play by one frame.
void UpdateEnemies();
// Queues the sprites of the table in play into the blit layers.
void DrawEnemies();
// Plays the queued firing sound, at most every second call.
void PlayQueuedSamples();

namespace Enemies {

// The table in play: 0 in mode Together, else Game::current.
int tableInPlay();
// Counts an enemy that left the play for player slot `player` and runs the
// wave test of that slot.
void enemyGone(int player);
// Frees the slot and gives back what its enemy held: its engine sound stops,
// and a hurry-up chaser re-arms the hurry-up countdown. Every route that
// ends an enemy (kill, bomb, leaving, clearing) goes through here.
void endEnemy(int table, int slot);
// The hurry-up countdown after a chaser ended: now + hurryUpInterval of the
// current player in modes Single, Turns and TimeTrial, of player 0 in mode
// Together.
void rearmHurryUp();

// The facing 0..15 (0 up, 4 right, 8 down, 12 left) of a velocity.
int facingOf(float vx, float vy);

}  // namespace Enemies
