// The game screen and the on-screen texts of a game.
#include "flow/game_screen.h"

#include "resources/text.h"

namespace Gameplay {

int perfectStep = 0;

void ScreenGame() {
    DrawTextMedium("GAME IN PROGRESS", -5000, 290, 1);
}

void showMessage(const char* text, int colour, uint32_t until) { (void)text; (void)colour; (void)until; }
void setMessageText(const char* text) { (void)text; }
void setMessageColour(int colour) { (void)colour; }
void showHotkeyText(const char* text) { (void)text; }
void showBlinkText(const char* text, uint32_t until) { (void)text; (void)until; }
void setGetReadyTexts(const char* ready, const char* level, const char* name) {
    (void)ready; (void)level; (void)name;
}
void sayGetReady() { }
void startBackgroundFlash(int row) { (void)row; }
void stopBackgroundFlash() { }
void resetPauseOverlay() { }
void stepPauseOverlay() { }
void shiftResultsClock(uint32_t delta) { (void)delta; }
void drawScreenBackground(bool effects) { (void)effects; }
void drawScreenMessages() { }
void drawScreenPause() { }
void drawScreenBorders() { }
void drawFlash() { }
void drawGameBackground() { }
void drawShopBackground() { }
void initTables() { }

}  // namespace Gameplay
