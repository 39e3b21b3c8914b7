/*
 * Gives access to the news choice inside the settings block.
 */
#include "resources/news_setting.h"

#include "resources/settings.h"

namespace NewsSetting {

FieldPtr<int16_t> setting() { return Settings::shortAt(Settings::newsSetting); }

}  // namespace NewsSetting
