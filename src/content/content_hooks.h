#pragma once
// Sets the hooks of the folders below the editions to their functions.
void InstallContentHooks();
