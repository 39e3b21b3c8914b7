#pragma once
// The in-game hotkeys, the quit dialog and the profile overview's opening.

namespace Gameplay {

// Once per frame of every play phase and bonus stage.
void hotkeys();
// Paused frames: the quit dialog's input, false once the player chose to
// quit to the system; the profile overview's input.
bool quitDialogInput();
void profileOverviewInput();
bool quitDialogOpen();
bool profileOverviewOpen();
// Closes every dialog, pauses and opens the quit dialog.
void openQuitDialog();

}  // namespace Gameplay
