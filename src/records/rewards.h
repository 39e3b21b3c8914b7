#pragma once
// What a profile's records pay in later games: the start rewards of a
// normal game or time trial, the 30 hidden secrets, and the six medals that
// drive the planet ranks (each full set in the open stage raises the highest
// rank the shop may sell).
namespace ProfileStats {

// The medal bits of the profile's medal set; all six are 0x3F.
namespace Medal {
inline constexpr int DrunkStorm = 1;
inline constexpr int StormStreak = 2;
inline constexpr int BonusLevels = 4;
inline constexpr int AllSecrets = 8;
inline constexpr int Milestones = 16;
inline constexpr int ExactMoney = 32;
inline constexpr int All = 0x3F;
}  // namespace Medal

inline constexpr int kSecrets = 30;

void startRewards();
// Secret n (1..30) was found; the caller has set the current player's flag.
void secret(int slot, int n);
// Records one medal bit, moves the sequence and the planet ranks on, saves.
void planetRanks(int slot, int bit);
// On the open block.
void restartMedals();
void scaleBonusLevels(float factor);

}  // namespace ProfileStats
