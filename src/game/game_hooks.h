#pragma once
// Sets the hooks of the folders below the game's state to its functions.
void InstallGameHooks();
