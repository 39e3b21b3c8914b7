#pragma once
// Sets the hooks of the folders below the game flow to its functions.
void InstallFlowHooks();
