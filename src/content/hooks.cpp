/*
 * Connects the resource, audio, records and flow folders to the edition, HD and wave pack
 * functions by filling their hook pointers, so those folders can call up without including this
 * one.
 */
#include "content/hooks.h"

#include "audio/hooks.h"
#include "content/edition.h"
#include "content/hd_edition.h"
#include "content/wave_pack.h"
#include "flow/hooks.h"
#include "records/hooks.h"
#include "resources/hooks.h"

// No folder above the editions calls down into them through a hook.
std::span<const HookRow> ContentHookTable() { return {}; }

// Plain assignments, so calling it again merely restores the same targets.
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
