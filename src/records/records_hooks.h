#pragma once
// Sets the hooks of the folders below the records to their functions.
void InstallRecordsHooks();
