// Stand-in input-configuration screen: draws nothing.
#include "frontend/config_input.h"

void ScreenConfigInput() { }
