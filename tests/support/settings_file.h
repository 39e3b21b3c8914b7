#pragma once
// A settings file written the game's own way into a data folder, for a run
// of the game that starts from it.
#include <functional>
#include <string>

#include "resources/settings.h"
#include "support/test_support.h"

namespace TestSupport {

// KorVanth.inf in `folder` (as KORVANTH_DATA names it): the defaults, then
// what `change` sets.
inline void writeSettingsFile(const std::string& folder, const std::function<void()>& change) {
    EnvGuard data("KORVANTH_DATA", folder.c_str());
    Settings::forgetBaseDataDir();
    Settings::setDefaults();
    Settings::frozen = false;
    change();
    Settings::save();
    Settings::forgetBaseDataDir();
}

}  // namespace TestSupport
