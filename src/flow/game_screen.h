#pragma once
// The game screen: the play field, the HUD and the on-screen messages.
namespace Gameplay {
void ScreenGame();
}  // namespace Gameplay
