/*
 * Points the audio layer's song-ended hook at the promotion code.
 */
#include "flow/flow_hooks.h"

#include "audio/music.h"
#include "flow/promotion.h"
#include "audio/hooks.h"

void InstallFlowHooks() { AudioHooks::songEnded = Promotion::songEnded; }
