// Filled in by the slideshow code.
#include "flow/slideshow.h"

void ShowMissionComplete() { }
