#pragma once
// Sets the hooks of the folders below the online services to their
// functions: the platform reads its input and clock from the duel.
void InstallOnlineHooks();
