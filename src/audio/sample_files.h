#pragma once
// Finding loose sample files: folder listings keyed by lower-cased name (so
// files match in any letter case), and the edition look-ups, which the tests
// may replace.
#include <map>
#include <string>

namespace SampleFiles {

using Listing = std::map<std::string, std::string>;  // lower-cased -> as on disk

// Lists a folder; a later entry whose lower-cased name equals an earlier
// one replaces it. Empty when the folder cannot be read.
Listing list(const std::string& folder);
// The entry as found on disk for a name in any case, "" when absent.
std::string find(const Listing& listing, const std::string& name);

// A sound named without its extension: the first of name.wav, .mp3 and
// .ogg that decodes. Per extension the fan edition's file under modFolder
// comes first (when modFolder is given), then the listed file of `folder`
// (which ends in a slash). -1 when none loads.
int loadFirst(const std::string& name, const Listing& listing, const std::string& folder,
              const char* modFolder, int maxVoices);

}  // namespace SampleFiles
