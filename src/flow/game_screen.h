#pragma once
// The game screen: the play field drawn back to front, the boss bar, the
// side borders, the pause overlay and the HUD; the on-screen texts of a game
// with their end times; the bonus-level results with the perfect bonus; and
// the pieces the shop, the bonus stages and the promotion reuse; and the
// row of medals beside a rank's insignia, at the promotion and game over.
#include <cstdint>

namespace Gameplay {

// Thousands of points of each rung of the perfect-bonus ladder.
inline constexpr int kPerfectThousands[10] = {10, 25, 50, 100, 250, 500, 1000, 2500, 5000, 10000};
extern int perfectStep;  // rung reached, 0..9; 0 at a game start

void ScreenGame();

// The hotkey notice, for 2000 ms.
void showHotkeyText(const char* text);
// The blinking warning until `until`; its first toggle comes 100 ms from now.
void showBlinkText(const char* text, uint32_t until);
// The get-ready texts, shown until getReadyUntil.
void setGetReadyTexts(const char* ready, const char* level, const char* name);
// The get-ready voice, then the player's name in the two-player modes.
void sayGetReady();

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
void drawShopBackground();

// The random colour table and the flash ramps; once at start-up.
void initTables();

}  // namespace Gameplay

// A row of medal sprites (kind 0 bronze, 1 silver, 2 gold), 19 pixels apart.
void DrawMedals(int x, int y, int kind, int count);
