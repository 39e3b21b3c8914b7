// Stand-in profile dialogs: without profiles there is no password to ask.
#include "records/profile_screens.h"

bool gOverviewOpen = false;
uint32_t gOverviewTabAt = 0;
bool gOverviewTabLatch = false;
bool gViewingOther = false;

void AskDefaultProfilePassword() { }
void OfferPresets() { }
void ShowProfileOverview(bool own) { (void)own; }
