#pragma once
// The profile overview: one profile's statistics, unlock milestones, medals
// and planets, with the buttons that look after the logged-in profile and the
// small dialogs behind them.
#include <cstdint>

// Button ids of the overview and its dialogs.
namespace OverviewButton {
inline constexpr int Close = 252;
inline constexpr int LogOut = 262;
inline constexpr int DefaultToggle = 263;
inline constexpr int Playlist = 264;
inline constexpr int ResetMenu = 265;
inline constexpr int Backup = 266;
inline constexpr int RestoreAsk = 267;
inline constexpr int Rename = 268;
inline constexpr int Password = 269;
inline constexpr int Reset = 2650;  // + 0..6
inline constexpr int Restore = 2670;
inline constexpr int RenameOk = 2680;
inline constexpr int PasswordOk = 2690;
}  // namespace OverviewButton

// Overview of ProfileSlot::current; fromKey (the quick view of the profile key)
// leaves out every button and the closing hint.
void ShowProfileOverview(bool fromKey);
// An overview is up and not sliding out, whatever showed it: the profile
// key, a login, or the list's VIEW and IN USE.
bool ProfileOverviewUp();
// Acts on one of the overview's ids and answers true; false for any other.
bool HandleOverviewButton(int id);
// The overview's report: the text with " OK " (252).
void ShowOverviewMessage(const char* text);

extern bool quickViewOpen;         // the quick view of the profile key is up
extern uint32_t overviewReopenAt;  // ms; the profile key reopens no sooner
extern bool overviewTabLatch;
extern bool showingOther;  // the overview shows a profile other than the logged-in one
