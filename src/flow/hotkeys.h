#pragma once
// The in-game hotkeys, the quit dialog and the profile overview's opening.
// A hotkey acts only when no keyboard-controlled player has bound its key.
#include <cstdint>

namespace Gameplay {

// Quit dialog button ids.
namespace QuitButton {
inline constexpr int QuitGame = 200;
inline constexpr int Retire = 200001;
inline constexpr int QuitToSystem = 201;
inline constexpr int Continue = 202;
}  // namespace QuitButton

// The profile overview cannot be opened or closed again sooner than this.
inline constexpr uint32_t kOverviewLockMs = 750;

// Once per frame of every play phase and bonus stage.
void hotkeys();
// F6 restarts the game music, once per press; one latch for play and pause.
void restartMusicOnF6();
// False when player one's keyboard binds the key as left, right, down, up,
// fire or rocket, or, in the turns and together modes, player two's does.
bool notPlayerKey(int key);
// Closes every dialog, pauses and asks whether to quit.
void openQuitDialog();
// Paused frames: the quit dialog's input, false once the player chose to
// quit to the system; the profile overview's input.
bool quitDialogInput();
void profileOverviewInput();
bool quitDialogOpen();
bool profileOverviewOpen();

// Draws and shows the current screen at once, outside the main loop (the
// voice-pack load, the retire); tests put a recorder here.
extern void (*presentNow)();

// Every latch and flag back to its program-start value (tests).
void resetHotkeys();

}  // namespace Gameplay
