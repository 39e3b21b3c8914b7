#pragma once
// The memory station bonus stage.
namespace Specials {
bool memoryFrame();   // true while the stage draws its own screen
void memoryScreen();
// Starts the stage for Game::current.
void startMemoryStation();
}  // namespace Specials
