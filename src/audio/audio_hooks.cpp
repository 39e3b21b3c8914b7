#include "audio/audio_hooks.h"

#include "audio/mixer.h"
#include "audio/sfx.h"
#include "game/dialogs.h"
#include "platform/platform.h"
#include "resources/screenshot.h"

namespace {

void dialogOpenSound() { PlaySampleEx(Sfx::maximize, 30000, 200, 0.0f); }
void dialogClickSound() { PlaySampleEx(Sfx::buttonClick, -1, 150, 0.0f); }
void dialogCloseSound() { PlaySampleEx(Sfx::minimize, -1, 200, 0.0f); }

}  // namespace

void InstallAudioHooks() {
    Platform::beforeQuit = Audio::shutdown;
    Screenshot::clickSound = PlayMenuClick;
    Dialogs::openSound = dialogOpenSound;
    Dialogs::clickSound = dialogClickSound;
    Dialogs::closeSound = dialogCloseSound;
    Dialogs::keySound = PlayMenuClick;
}
