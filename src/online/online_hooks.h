#pragma once
// Sets the hooks of the folders below the online services to their
// functions: the platform reads its input and clock from the duel; the play
// field, the profiles, the game flow and the title draw and ask the news,
// the online hall of fame and the duel menus.
void InstallOnlineHooks();
