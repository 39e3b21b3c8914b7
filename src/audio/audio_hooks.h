#pragma once
// Sets the hooks of the folders below the sound to its functions.
void InstallAudioHooks();
