#pragma once
// Sets the hooks of the folders below the front end to its functions.
void InstallFrontendHooks();
