#pragma once
// The life cycle of the player record (game/player_record.h): new game,
// respawn after a lost ship.
#include "game/player_record.h"

// Respawn shield time by Game::mode (0..6), ms.
inline constexpr int kRespawnShieldMs[7] = {3000, 5000, 3000, 3000, 5000, 5000, 1500};

// Start values of a new game into the slot's record (slot 0..3).
void InitPlayer(int slot);
// Brings a destroyed ship back once its respawn time has passed.
void Respawn(Player& player, int slot);
// What a lost ship costs the player outside the time trial.
void ApplyLossPenalties(Player& player);
