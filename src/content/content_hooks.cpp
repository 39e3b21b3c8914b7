/*
 * Points the hooks of the resources, audio, records and flow folders at the edition, HD and
 * wave-pack functions, so those folders can call them without including any header from content.
 */
#include "content/content_hooks.h"

#include "audio/sample_files.h"
#include "content/edition.h"
#include "content/hd_edition.h"
#include "content/wave_pack.h"
#include "flow/saved_game.h"
#include "records/hiscore.h"
#include "records/profile_screens.h"
#include "resources/graphic.h"
#include "resources/settings.h"
#include "resources/hooks.h"
#include "audio/hooks.h"
#include "records/hooks.h"
#include "flow/hooks.h"

// Plain assignments: calling it again is harmless, but puts back any hook that was replaced in
// between.
void InstallContentHooks() {
    ResourcesHooks::hdUpgrade = HdEdition::upgrade;
    ResourcesHooks::hdPixels = HdEdition::pixels;
    ResourcesHooks::editionDataDir = Edition::dataDir;
    AudioHooks::modFile = Edition::modFile;
    AudioHooks::hdSoundFile = HdEdition::soundFile;
    RecordsHooks::hiscorePackFile = WavePack::hiscoreFile;
    RecordsHooks::activeWavePack = WavePack::active;
    RecordsHooks::editionDefaults = Edition::newProfile;
    FlowHooks::noteWavePack = WavePack::noteSave;
    FlowHooks::useWavePack = WavePack::useForSave;
}
