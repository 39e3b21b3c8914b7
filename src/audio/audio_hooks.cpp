/*
 * Lets the platform shut the sound down before quitting, through its hook.
 */
#include "audio/audio_hooks.h"

#include "audio/mixer.h"
#include "audio/sfx.h"
#include "platform/platform.h"
#include "platform/hooks.h"

void InstallAudioHooks() { PlatformHooks::beforeQuit = Audio::shutdown; }
