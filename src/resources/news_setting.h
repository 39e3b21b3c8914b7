#pragma once
// The player's choice of the news feed, a field of the settings block.
#include <cstdint>

#include "resources/byte_field.h"

namespace NewsSetting {

enum Setting : int16_t { NotAsked = 0, Off = 1, On = 2 };  // any other value counts as off

FieldPtr<int16_t> setting();  // Settings::newsSetting

}  // namespace NewsSetting
