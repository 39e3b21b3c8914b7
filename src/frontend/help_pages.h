#pragma once
// The title's information pages 1 to 5: about the game (credits with person
// cards, version, play statistics), the mission, the game controls beside
// the settings panel, the bonuses and weapons, and the hall of fame with an
// entry's details and the online submit button.
#include <cstddef>

void HelpAboutTheGame();
void HelpTheMission();
void HelpGameControls();
void HelpBonusesAndWeapons();
void ScreenHallOfFame();

inline constexpr size_t kInputSummarySize = 160;
// "PL1: MOVE LEFT:... FIRE2:..." for player 0 or 1.
void InputSummary(int player, char buffer[kInputSummarySize]);

// A small dialog about one person of the credits; empty links are left out.
void OpenCard(const char* title, const char* pictureFile, const char* mailLink,
              const char* webLink);

// Until when the controls page shows the input summary and the alien
// buffer's memory hint (ms, Game::now compared unsigned).
extern int inputSummaryUntil;
extern int memoryHintUntil;

namespace HelpPages {

inline constexpr int kSubmitButton = 555;

// The about page's play-time line for a total in 100-ns ticks.
void playTimeLine(long long ticks, char* out, size_t size);
// The card picture, freed at exit or by the tests.
void releaseCard();

}  // namespace HelpPages
