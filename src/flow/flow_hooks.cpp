#include "flow/flow_hooks.h"

#include "audio/music.h"
#include "flow/promotion.h"

void InstallFlowHooks() { Music::songEnded = Promotion::songEnded; }
