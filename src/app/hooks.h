#pragma once
// Where a lower folder must reach a higher one, the higher one's function
// goes into the lower one's hook here, once at start-up before anything
// else runs.

void InstallHooks();
// The start-up's own part of it: the main loop's functions lower folders call.
void InstallAppHooks();
