// The hooks of the lower folders, set to the higher folders' functions.
#include "app/hooks.h"

#include "audio/mixer.h"
#include "audio/sample_files.h"
#include "audio/sfx.h"
#include "content/edition.h"
#include "content/hd_edition.h"
#include "flow/debug_keys.h"
#include "online/net_duel.h"
#include "online/net_link.h"
#include "platform/platform.h"
#include "resources/gfx.h"
#include "resources/graphic.h"
#include "resources/screenshot.h"
#include "resources/settings.h"

void InstallHooks() {
    Platform::duel = {NetDuel::active,        NetDuel::keyDown,   NetDuel::mouseLeftDown,
                      NetDuel::mouseRightDown, NetDuel::mousePosition, NetDuel::takeWheel,
                      NetDuel::now,           NetDuel::clockOffset, NetDuel::catchingUp,
                      NetDuel::frameBoundary, NetLink::draw,      NetLink::handleEvent};
    Platform::beforeQuit = Audio::shutdown;
    Screenshot::clickSound = PlayMenuClick;
    HdHooks::upgrade = HdEdition::upgrade;
    HdHooks::pixels = HdEdition::pixels;
    Settings::editionDataDir = Edition::dataDir;
    Gfx::quietLoading = DebugKeys::testMode;
    SampleFiles::modFile = Edition::modFile;
    SampleFiles::hdSoundFile = HdEdition::soundFile;
}
