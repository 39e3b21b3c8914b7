#pragma once
// Profile dialogs opened from start-up and from the paused game.
#include <cstdint>

void AskDefaultProfilePassword();
void OfferPresets();
void ShowProfileOverview(bool own);

extern bool gOverviewOpen;
extern uint32_t gOverviewTabAt;   // ms
extern bool gOverviewTabLatch;
extern bool gViewingOther;
