#pragma once
// The enemies' per-frame state machine, their drawing and the one queued
// firing sound of aimed shots and boss volleys.
#include "play/enemy.h"
#include "play/player.h"

// Advances every enemy of the table in play by one frame.
void UpdateEnemies();
// Queues the sprites of the table in play into the blit layers (drawn in
// play/enemy_draw.cpp).
void DrawEnemies();
// Plays the queued firing sound, at most every second call.
void PlayQueuedSamples();

namespace Enemies {

// The table in play: 0 in mode Together, else Game::current.
int tableInPlay();
// Counts an enemy that left the play for player slot `player` and runs the
// wave test of that slot.
void enemyGone(int player);
// Frees the slot and stops its engine sound. Every route that ends an enemy
// (kill, bomb, leaving, clearing, a side ship destroyed or let go) goes
// through here, so that no loop sound outlives its enemy.
void endEnemy(int table, int slot);
// Stops the engine sound of a slot whose record stays.
void stopLoop(int table, int slot);
// The side ships of p stop flying for it (a warp without the alien lock):
// both flags clear and their loop sounds stop; the records stay as they are.
void dropSideShips(Player& p);
// The hurry-up countdown after a chaser left the screen: now +
// hurryUpInterval of the current player, of player 0 in mode Together.
void rearmHurryUp();

// The facing 0..15 (0 up, 4 right, 8 down, 12 left) of a velocity.
int facingOf(float vx, float vy);

}  // namespace Enemies
