#pragma once
// The game screen: the play field drawn back to front, the boss bar, the
// side borders, the pause overlay and the HUD; the on-screen texts of a game
// with their end times; the bonus-level results with the perfect bonus; and
// the pieces the shop, the bonus stages and the promotion reuse.
#include <cstdint>

namespace Gameplay {

// Thousands of points of each rung of the perfect-bonus ladder.
inline constexpr int kPerfectThousands[10] = {10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000};
extern int perfectStep;  // rung reached, 0..9; 0 at a game start

void ScreenGame();

// The message line (at most 127 characters) until `until` (a Game::now time);
// colour 8 picks a random colour row every frame.
void showMessage(const char* text, int colour, uint32_t until);
void setMessageText(const char* text);
void setMessageColour(int colour);
// The hotkey notice, for 2000 ms.
void showHotkeyText(const char* text);
// The blinking warning until `until`; its first toggle comes 100 ms from now.
void showBlinkText(const char* text, uint32_t until);
// The get-ready texts, shown until getReadyUntil.
void setGetReadyTexts(const char* ready, const char* level, const char* name);
// The get-ready voice, then the player's name in the two-player modes.
void sayGetReady();

// A 30-frame flash of ramp `row` (0 white, 1 cyan, 2 orange) from frame 0.
void startBackgroundFlash(int row);
void stopBackgroundFlash();

// The pause overlay: a fresh overlay for a new pause, one animation step per
// paused frame.
void resetPauseOverlay();
void stepPauseOverlay();
// Tests start the border from a known scroll (rows 0..479).
void setBorderScroll(float rows);
// Moves the bonus results' count clock on by a pause's length.
void shiftResultsClock(uint32_t delta);

void drawScreenBackground(bool effects);
void drawScreenMessages();
void drawScreenPause();
void drawScreenBorders();
void drawFlash();
void drawGameBackground();
void drawShopBackground();

// The random colour table and the flash ramps; once at start-up.
void initTables();

}  // namespace Gameplay
