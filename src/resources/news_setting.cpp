#include "resources/news_setting.h"

#include "resources/settings.h"

namespace News {

FieldPtr<int16_t> setting() { return Settings::shortAt(Settings::newsSetting); }

}  // namespace News
