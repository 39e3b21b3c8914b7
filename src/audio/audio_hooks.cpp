#include "audio/audio_hooks.h"

#include "audio/mixer.h"
#include "audio/sfx.h"
#include "platform/platform.h"

void InstallAudioHooks() { Platform::beforeQuit = Audio::shutdown; }
